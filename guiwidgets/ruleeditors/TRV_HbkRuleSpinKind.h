// The base of the kind widgets whose value is a number in a spin box (size,
// lengths, depth, relative times): the operator box, the number, and for a
// range "To:" and a second spin box. A kind gives its operators, limits,
// unit and texts (tagTRV_SPIN_KIND) and moves the numbers between a rule of
// its class and the controls. GUI thread only.
#pragma once

#include <QStringList>

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

// What a rule of a spin kind holds: the operator, the number (or the
// range's start), the unit's index and the range's end.
struct tagTRV_SPIN_VALUES {
    uint32_t Op = 0;
    uint64_t First = 0;
    uint32_t Units = 0;
    uint64_t Second = 0;
};

// The chooser's operators of the number kinds (size, lengths, depth).
inline constexpr TRV_HbkRuleOperator TRV_kNumberOperators[] = {
    {"More Than", 2},  {"Less Than", 1},    {"More or Equal", 4}, {"Less Or Equal", 3},
    {"In Range", 5},   {"Out Of Range", 6}, {"Equals", 0},        {"Not Equal", 7}};

// What differs between the spin kinds, chooser and row alike; the
// operators are the number kinds' unless a kind gives its own.
struct tagTRV_SPIN_KIND {
    // The kind's word in its log and check names ("Depth": "ValidateRuleDepth",
    // "TRV_HbkRuleDepth::UpdateWidget"), its operator slot and the rule row's
    // noun for an operator outside its set.
    const char* Kind;
    const char* Slot;
    const char* RowNoun;
    const TRV_HbkRuleOperator* Operators = TRV_kNumberOperators;
    int OperatorCount = TRV_CountOf(TRV_kNumberOperators);
    int OperatorStretch = 1;
    const TRV_SearchRuleOperatorItem* RowOperators = TRV_kRowNumberOperators;
    int RowOperatorCount = TRV_CountOf(TRV_kRowNumberOperators);
    // The spin boxes' unit text; the first spin's maximum and start value;
    // the second spin's maximum and start value.
    const char* Suffix;
    int Maximum;
    int RowMaximum;
    int Value;
    int RangeMaximum;
    int RowRangeMaximum;
    int RangeValue;
    int RowRangeValue;
    // Validate's refusals of a range with equal ends and of a reversed one.
    const char* EqualText;
    const char* InvalidText;
    // Reading a rule of the kind's class (false for another class), writing
    // one (the range's end only with range).
    bool (*ReadRule)(TRV_SearchRule* rule, tagTRV_SPIN_VALUES* values);
    bool (*WriteRule)(TRV_SearchRule* rule, const tagTRV_SPIN_VALUES& values, bool range);
    // The kind's own operators that take no number; null for none.
    bool (*IsValueFree)(int op) = nullptr;
};

class TRV_HbkRuleSpinKind : public TRV_HbkSearchRuleWidget {
public:
    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    // A range operator shows "To:" and the second spin box, a one-value
    // operator removes them, a value-free one removes them too.
    void ApplyOperator() override;

    QSpinBox* GetFirstSpin() const { return m_FirstSpin; }
    QSpinBox* GetSecondSpin() const { return RangeSpin(); }

protected:
    // Adds the operator box and the first spin box.
    TRV_HbkRuleSpinKind(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                        const tagTRV_RULE_ROW_HOST* row, const tagTRV_SPIN_KIND& kind);

    // Adds the unit box after the first spin box.
    QComboBox* AddUnitBox(const QStringList& units);
    QComboBox* UnitBox() const { return m_UnitBox; }
    bool IsValueFree(int op) const { return m_Kind.IsValueFree && m_Kind.IsValueFree(op); }

private:
    bool IsKindOperator(int op) const { return IsValueFree(op) || IsOneValueOperator(op) || IsRangeOperator(op); }
    std::string LogName(const char* member) const;

    const tagTRV_SPIN_KIND& m_Kind;
    QSpinBox* m_FirstSpin = nullptr;
    QComboBox* m_UnitBox = nullptr;
};
