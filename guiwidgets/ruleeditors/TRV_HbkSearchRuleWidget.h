// The base of the per-kind rule widgets that the criteria chooser shows: one
// row of controls in which the user sets a rule's operator and values. A host
// creates the widget for a rule type code (TRV_HbkSearchRuleFact), checks the
// values (Validate), loads a rule into the controls (UpdateWidget) and writes
// the controls into a rule of that code (UpdateSearchRule). The widget keeps
// no pointer to any rule; its controls are its Qt children. GUI thread only.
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
class TRV_HbkConfigUser;
class TRV_SearchRule;

// One operator entry of a kind widget: its label and operator code.
struct TRV_HbkRuleOperator {
    const char* Label;
    uint32_t Code;
};

class TRV_HbkSearchRuleWidget : public QWidget {
public:
    TRV_HbkSearchRuleWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType);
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
    QHBoxLayout m_Layout;
    QComboBox* m_OperatorBox = nullptr;
    // 1 while a constructor fills the operator box, so that the operator
    // slot ignores the signals of the filling.
    int m_Guard = 0;
    QLabel* m_ToLabel = nullptr;
    QWidget* m_RangeEditor = nullptr;
};

template <size_t N>
constexpr int TRV_CountOf(const TRV_HbkRuleOperator (&)[N])
{
    return static_cast<int>(N);
}
