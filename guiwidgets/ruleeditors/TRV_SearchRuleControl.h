// One criterion row of the rule editors: a strip that edits one file-matching
// rule. From left to right a kind box ("File Name", "File Size", ...), an
// operator box and value widgets that change with the kind (text fields,
// spin boxes with units, date and time fields, read-only summaries with a
// "..." button that opens a selection dialog).
//
// The row fills from a rule (SetRule), checks its values (Validate) and
// writes them into a rule list (AddRule, UpdateRule). Rules and lists passed
// in belong to the caller. The row owns its widgets, its nested rule list
// (kind "Nested Rules") and its command rule (kind "Meta Search"). GUI
// thread only.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "ruleeditors/TRV_SearchRuleSelection.h"

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRule;
class TRV_SearchRuleCmdEx;
class TRV_SearchRuleList;
class TRV_ToolButton;

// Kind modes: all 41 kinds; without the kinds that read contents, run
// programs or check permissions (33); any other value also hides the
// attribute, creation-time and access-time kinds (23).
constexpr uint32_t TRV_RULE_KINDS_ALL = 0;
constexpr uint32_t TRV_RULE_KINDS_QUICK = 2;
constexpr uint32_t TRV_RULE_KINDS_NAMES = 1;

// One entry of an operator box: its label and operator code (-1: an entry
// without item data).
struct TRV_SearchRuleOperatorItem {
    const char* Label;
    int Code;
};

class TRV_SearchRuleControl : public QWidget {
    Q_OBJECT

public:
    TRV_SearchRuleControl(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          uint32_t factoryOption, uint32_t kindMode);
    ~TRV_SearchRuleControl() override;

    // Checks the row's values for its kind; a bad value is told in a message
    // box over the parent and gives 0.
    int Validate(QWidget* parent);
    // Shows the rule: selects its kind and loads its values. 0 for a rule
    // type without a row kind.
    int SetRule(TRV_SearchRule* rule);
    // Appends a new rule of the row's kind to the list with the row's values.
    int AddRule(TRV_SearchRuleList* list);
    // Stores the row into the list's child with the id; when the kinds
    // differ the child is replaced, at the same place, by a new rule of the
    // row's kind (made before the old one is deleted, so a failure loses
    // nothing). 0 when the id is not in the list or a store fails.
    int UpdateRule(TRV_SearchRuleList* list, uint32_t ruleId);

    // The current kind's rule type code, and selecting a kind by its code
    // (0 when the row does not offer it).
    uint32_t GetRuleTypeCode() const;
    int SetRuleType(uint32_t ruleType);

    // The widgets, for the dialogs' looks and the tests (null when the
    // current kind does not use them).
    QComboBox* GetKindBox() const { return m_KindBox; }
    QComboBox* GetOperatorBox() const { return m_OperatorBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    QLineEdit* GetCommandEdit() const { return m_CommandEdit; }
    QSpinBox* GetValueSpin() const { return m_ValueSpin; }
    QSpinBox* GetRangeSpin() const { return m_RangeSpin; }
    QLabel* GetRangeLabel() const { return m_RangeLabel; }
    QComboBox* GetUnitsBox() const { return m_UnitsBox; }
    QDateEdit* GetDateEdit() const { return m_DateEdit; }
    QDateEdit* GetRangeDateEdit() const { return m_RangeDateEdit; }
    QTimeEdit* GetTimeEdit() const { return m_TimeEdit; }
    QTimeEdit* GetRangeTimeEdit() const { return m_RangeTimeEdit; }
    QComboBox* GetTagBox() const { return m_TagBox; }
    QComboBox* GetOptionBox() const { return m_OptionBox; }
    TRV_ToolButton* GetSelectButton() const { return m_SelectButton; }
    uint32_t GetAttributeMask() const { return m_Selection.GetAttributeMask(); }
    uint32_t GetWeekDayMask() const { return m_Selection.GetWeekDayMask(); }
    TRV_SearchRuleList* GetNestedRules() const { return m_NestedRules.get(); }

    // The words of the attribute bits ("ARCHIVE READONLY") and the names of
    // the week days ("Sunday Saturday"), one blank between them.
    static int BuildAttrMaskDescription(uint32_t mask, char* buffer, uint32_t size);
    static int BuildWDayMaskDescription(uint32_t mask, char* buffer, uint32_t size);
    // A HEX pattern: one to two hexadecimal digits per blank-separated word,
    // at most 260 words; the message that refuses any other text.
    static bool IsHexPatternText(const std::string& text);
    static constexpr const char* kHexPatternMessage =
        "Enter the HEX pattern as byte values of one or two hexadecimal digits (00 to FF) separated by blanks.";

signals:
    void ReturnPressed();

protected slots:
    void RuleTypeChanged(int index);
    void OperatorChanged(int index);
    void SelectValue();
    void EnterPressed();

protected:
    int AddRuleType(const char* label, uint32_t ruleType);
    // Stores the row into a rule of the current kind (protected form).
    int UpdateRule(TRV_SearchRule* rule);
    int SelectAttributes();
    int SelectWeekDays();
    int SelectDacl();
    int SelectCategory();
    // The selection dialog of the current kind (each of the four above);
    // on OK the value edit shows the new selection.
    int SelectSelection();
    int EditCompositeRule();
    int EditCmdExRule();

private:
    // The value widgets of a kind, as bits.
    enum Slot : uint32_t {
        SlotCommand = 0x1,
        SlotValue = 0x2,
        SlotSpin = 0x4,
        SlotUnits = 0x8,
        SlotDate = 0x10,
        SlotTime = 0x20,
        SlotTag = 0x40,
        SlotOption = 0x80,
        SlotSelect = 0x100,
    };

    int BuildKind(uint32_t ruleType);
    void PrepareKind(uint32_t ruleType, const TRV_SearchRuleOperatorItem* operators, int count, uint32_t slots);
    void MakeValueEdit(bool readOnly, const char* text);
    void MakeSpin(int maximum, const char* prefix, const char* suffix);
    void MakeUnits(const char* const* names, int count);
    void ApplyRangeOperator(uint32_t ruleType, uint32_t op);
    void RemoveRange();
    int CurrentOperator() const;
    void SelectOperator(uint32_t op);
    int Refuse(QWidget* parent, const char* text);
    int Internal(QWidget* parent, const char* check);
    int ValidateRange(QWidget* parent, int first, int second, const char* equal, const char* invalid);
    int LoadRule(TRV_SearchRule* rule);
    int StoreRule(TRV_SearchRule* rule);
    void ShowCountSummary();
    void ShowSelection();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_FactoryOption;
    uint32_t m_KindMode;
    uint32_t m_CurrentKind = 0xFFFFFFFFu;
    QHBoxLayout* m_Layout;
    QComboBox* m_KindBox = nullptr;
    QComboBox* m_OperatorBox = nullptr;
    QLineEdit* m_CommandEdit = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
    QSpinBox* m_ValueSpin = nullptr;
    QSpinBox* m_RangeSpin = nullptr;
    QLabel* m_RangeLabel = nullptr;
    QComboBox* m_UnitsBox = nullptr;
    QDateEdit* m_DateEdit = nullptr;
    QDateEdit* m_RangeDateEdit = nullptr;
    QTimeEdit* m_TimeEdit = nullptr;
    QTimeEdit* m_RangeTimeEdit = nullptr;
    QComboBox* m_TagBox = nullptr;
    QComboBox* m_OptionBox = nullptr;
    TRV_ToolButton* m_SelectButton = nullptr;
    int m_Rebuilding = 0;
    // The value of the attribute, week-day, permission and category kinds.
    TRV_SearchRuleSelection m_Selection;
    std::unique_ptr<TRV_SearchRuleList> m_NestedRules;
    std::unique_ptr<TRV_SearchRuleCmdEx> m_CmdExRule;
};
