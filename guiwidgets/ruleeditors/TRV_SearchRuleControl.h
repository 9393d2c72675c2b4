// One criterion row of the rule editors: a strip that edits one file-matching
// rule. From left to right a kind box ("File Name", "File Size", ...) and the
// kind's widget, made by the kind widget factory (TRV_HbkSearchRuleFact) in
// the row's words: an operator box and value widgets (text fields, spin boxes
// with units, date and time fields, read-only summaries with a "..." button
// that opens a selection dialog).
//
// The row fills from a rule (SetRule), checks its values (Validate) and
// writes them into a rule list (AddRule, UpdateRule); the kind widget does
// each for its kind. Rules and lists passed in belong to the caller. The row
// owns its kind widget, and so the nested rule list of kind "Nested Rules"
// and the command rule of kind "Meta Search". GUI thread only.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "ruleeditors/TRV_HbkSearchRuleFact.h"
#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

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
class TRV_SearchRuleList;
class TRV_ToolButton;

// Kind modes: all 41 kinds; without the kinds that read contents, run
// programs or check permissions (33); any other value also hides the
// attribute, creation-time and access-time kinds (23).
constexpr uint32_t TRV_RULE_KINDS_ALL = 0;
constexpr uint32_t TRV_RULE_KINDS_QUICK = 2;
constexpr uint32_t TRV_RULE_KINDS_NAMES = 1;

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
    QComboBox* GetOperatorBox() const { return m_Kind ? m_Kind->GetOperatorBox() : nullptr; }
    QLineEdit* GetValueEdit() const;
    QLineEdit* GetCommandEdit() const;
    QSpinBox* GetValueSpin() const;
    QSpinBox* GetRangeSpin() const;
    QLabel* GetRangeLabel() const;
    QComboBox* GetUnitsBox() const;
    QDateEdit* GetDateEdit() const;
    QDateEdit* GetRangeDateEdit() const;
    QTimeEdit* GetTimeEdit() const;
    QTimeEdit* GetRangeTimeEdit() const;
    QComboBox* GetTagBox() const;
    QComboBox* GetOptionBox() const;
    TRV_ToolButton* GetSelectButton() const;
    uint32_t GetAttributeMask() const;
    uint32_t GetWeekDayMask() const;
    TRV_SearchRuleList* GetNestedRules() const;
    // The current kind's widget.
    TRV_HbkSearchRuleWidget* GetKindWidget() const { return m_Kind; }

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
    // The "..." button's dialog of the current kind: the selection dialogs,
    // the nested rules and the meta search; each runs the kind widget's.
    int SelectAttributes();
    int SelectWeekDays();
    int SelectDacl();
    int SelectCategory();
    int SelectSelection();
    int EditCompositeRule();
    int EditCmdExRule();

private:
    // Replaces the kind widget by one of the kind, which takes over the
    // carried controls of the one before (TakeCarriedControls); 0 (nothing
    // changed) for a code without a kind widget.
    int BuildKind(uint32_t ruleType);
    template <class Widget>
    Widget* Control(TRV_HbkSearchRuleWidget::Control control) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_FactoryOption;
    uint32_t m_KindMode;
    uint32_t m_CurrentKind = 0xFFFFFFFFu;
    TRV_HbkSearchRuleFact m_Widgets;
    QHBoxLayout* m_Layout;
    QComboBox* m_KindBox = nullptr;
    TRV_HbkSearchRuleWidget* m_Kind = nullptr;
    int m_Rebuilding = 0;
};
