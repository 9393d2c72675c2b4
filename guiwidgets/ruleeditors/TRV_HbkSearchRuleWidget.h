// The base of the per-kind rule widgets: one row of controls in which the
// user sets a rule's operator and values. Two hosts show them: the criteria
// chooser, in the kind's own words, and the rule row (TRV_SearchRuleControl),
// in the row's words and limits (the row's host settings given at creation).
// A host creates the widget for a rule type code (TRV_HbkSearchRuleFact),
// checks the values (Validate), loads a rule into the controls (UpdateWidget)
// and writes the controls into a rule of that code (UpdateSearchRule). The
// widget keeps no pointer to any rule; its controls are its Qt children. GUI
// thread only.
#pragma once

#include <QHBoxLayout>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRule;
class TRV_ToolButton;

// One operator entry of a kind widget: its label and operator code.
struct TRV_HbkRuleOperator {
    const char* Label;
    uint32_t Code;
};

// One entry of a rule row's operator box: its label and operator code (-1:
// an entry without item data).
struct TRV_SearchRuleOperatorItem {
    const char* Label;
    int Code;
};

// The rule row's operators of the number kinds (size, lengths, depth) and
// of the date and time-of-day kinds.
inline constexpr TRV_SearchRuleOperatorItem TRV_kRowNumberOperators[] = {
    {"More Than", 2}, {"Less Than", 1},    {"More or Equal", 4}, {"Less Or Equal", 3},
    {"In Range", 5},  {"Out Of Range", 6}, {"Equals", 0},        {"Not Equal", 7}};
inline constexpr TRV_SearchRuleOperatorItem TRV_kRowDateOperators[] = {
    {"Equals", 0},         {"Not Equal", 7},       {"Older Than", 1}, {"Recent Than", 2},
    {"Older or Equal", 3}, {"Recent or Equal", 4}, {"In Range", 5},   {"Out Of Range", 6}};

// What a kind widget in a rule row takes from its row: the product
// configuration for the dialogs it opens and the row's kind mode.
struct tagTRV_RULE_ROW_HOST {
    TRV_HbkConfig* Config;
    uint32_t KindMode;
};

class TRV_HbkSearchRuleWidget : public QWidget {
public:
    // The controls that a rule row shows to its callers by name.
    enum Control : uint32_t {
        ControlValue,
        ControlCommand,
        ControlSpin,
        ControlUnits,
        ControlDate,
        ControlTime,
        ControlTag,
        ControlOption,
        ControlSelect,
        ControlRangeLabel,
        ControlRangeSpin,
        ControlRangeDate,
        ControlRangeTime,
        ControlCount
    };
    // Whether a control takes over, when the rule row switches kinds, what
    // the same control of the kind before held: the number of the numeric
    // kinds (size, lengths, depth, relative times), the date of the date
    // kinds and the time of day of the hour kinds. Every other control
    // starts from its kind's own values.
    enum Carry : bool { Fresh = false, Carried = true };

    // Without a row host the widget is the chooser's.
    TRV_HbkSearchRuleWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                            const tagTRV_RULE_ROW_HOST* row = nullptr);
    ~TRV_HbkSearchRuleWidget() override;

    // 1 when the entered values may be stored; otherwise shows the kind's
    // message and gives 0.
    virtual int Validate();
    // Writes the operator and values into a rule of the widget's code.
    virtual int UpdateSearchRule(TRV_SearchRule* rule) = 0;
    // Sets the controls from a rule of a code that the kind serves.
    virtual int UpdateWidget(TRV_SearchRule* rule) = 0;

    uint32_t GetRuleType() const { return m_RuleType; }
    QComboBox* GetOperatorBox() const { return m_OperatorBox; }

    // Validate with the message boxes over the owner instead of the parent.
    int ValidateOver(QWidget* owner);
    // The action of the kind's "..." button (a selection dialog, the nested
    // rules or the meta search dialogs); 0 for a kind without one or when
    // the dialog is cancelled.
    virtual int SelectValue() { return 0; }
    // Shows the widgets of the current operator again (the range editors,
    // the relative times' disabled number).
    virtual void ApplyOperator() {}
    // A control by name; null when the kind has none (or, for the range
    // ones, no range operator is chosen).
    QWidget* GetControl(Control control) const;
    bool IsInRow() const { return m_InRow; }
    // The row's kind switch: each carried control takes the value, text,
    // current item, date and time or checked state of the previous kind's
    // control of its name when that one is carried too and of its class
    // (a number is held to the new range).
    void TakeCarriedControls(const TRV_HbkSearchRuleWidget& previous);

protected:
    // The controls are added left to right with their stretch factor; every
    // control is 24 pixels high.
    QLabel* AddLabel(const char* text, int minWidth);
    QComboBox* AddOperatorBox(const TRV_HbkRuleOperator* items, int count, int minWidth, int stretch = 0);
    QLineEdit* AddEdit(int maxLength, int stretch, const char* text = "", bool readOnly = false);
    // The current operator's code (-1 without a current item), and making
    // current the item of a code (none when no item has it).
    int CurrentOperator() const;
    void SelectOperator(uint32_t op);
    // The message box of a refused value over the host; gives 0.
    int Refuse(const char* text) const;
    // Level-5 log of an operator outside the kind's set; gives 0.
    int Unsupported(const char* operation, long op) const;
    static std::string Utf8(const QLineEdit* edit);

    // The rule row's controls: its operator box (118 wide, or as wide as the
    // longest entry), its value edit, spin box and "..." button; each is
    // registered as the row's control (the spin box carried or fresh).
    QComboBox* AddRowOperatorBox(const TRV_SearchRuleOperatorItem* items, int count);
    QLineEdit* AddRowEdit(Control control, bool readOnly, const char* text);
    QSpinBox* AddRowSpin(int maximum, const char* prefix, const char* suffix, Carry carry);
    TRV_ToolButton* AddRowSelectButton();
    // Adds a filled box as the row's option box (108 wide, or as wide as its
    // longest entry).
    void AddRowOptionBox(QComboBox* box);
    void SetControl(Control control, QWidget* widget, Carry carry = Fresh)
    {
        m_Controls[control] = widget;
        m_Carried[control] = carry;
    }
    // The row's refusal of a state its widgets cannot be in: a critical box
    // that names the check; gives 0. RowControlsMissing shows it, and gives
    // 1, in a row whose check would read a missing control: the first one,
    // or (withRange) the range editor under a range operator.
    int Internal(const char* check) const;
    int RowControlsMissing(const char* check, const QWidget* first, bool withRange) const;
    // The row's log of an operator outside a store's set; gives 0.
    int RowUnsupported(const char* method, const char* noun, int op) const;
    TRV_HbkConfig* RowConfig() const { return m_RowHost.Config; }
    // The row offers every kind: its category tree shows every plug-in.
    int RowOffersAll() const;

    // The numeric and time kinds: a spin box of 0 to the maximum; the
    // "To:" label and the second editor of a range, which stand at layout
    // positions 2 and 3 while a range operator is chosen (make builds the
    // editor when none exists; an existing one keeps its value).
    QSpinBox* AddSpin(int maximum, int value, const char* suffix, int stretch);
    void ShowRange(bool shown, const std::function<QWidget*()>& make);
    // The operator slot of the spin box kinds: a range operator shows the
    // second spin box (0 to the maximum, the value and suffix given), a
    // one-value operator removes it; any other code is logged.
    void ApplySpinOperator(const char* operation, int maximum, int value, const char* suffix);
    QSpinBox* RangeSpin() const;
    // A range operator (In Range, Out Of Range), a one-value one (0 to 4, 7).
    static bool IsRangeOperator(int op) { return op == 5 || op == 6; }
    static bool IsOneValueOperator(int op) { return (op >= 0 && op <= 4) || op == 7; }
    // The checks of a range that the rule rows make too: equal ends and a
    // start after the end are refused.
    int ValidateRange(long long first, long long second, const char* equal, const char* invalid) const;

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_RuleType;
    bool m_InRow;
    tagTRV_RULE_ROW_HOST m_RowHost = {};
    QHBoxLayout m_Layout;
    QComboBox* m_OperatorBox = nullptr;
    // 1 while a constructor fills the operator box, so that the operator
    // slot ignores the signals of the filling.
    int m_Guard = 0;
    QLabel* m_ToLabel = nullptr;
    QWidget* m_RangeEditor = nullptr;

private:
    QWidget* m_Controls[ControlCount] = {};
    Carry m_Carried[ControlCount] = {};
    QWidget* m_MessageOwner = nullptr;
    bool m_HasMessageOwner = false;
};

template <size_t N>
constexpr int TRV_CountOf(const TRV_SearchRuleOperatorItem (&)[N])
{
    return static_cast<int>(N);
}

template <size_t N>
constexpr int TRV_CountOf(const TRV_HbkRuleOperator (&)[N])
{
    return static_cast<int>(N);
}
