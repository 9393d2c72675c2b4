/*
 * Binds the relative time rules to the shared spin box base and adds operators that need no
 * number. ReadTime and WriteTime convert between a TRV_SearchRuleTime and tagTRV_SPIN_VALUES, and
 * kTimeKind passes them on together with IsRelative. An operator change runs TimeOperatorChanged
 * and then ApplyOperator, where the base handles the range controls before this class enables or
 * disables the number and the unit.
 */
#include "ruleeditors/TRV_HbkRuleTime.h"

#include <QComboBox>
#include <QSpinBox>

#include "rules/kinds/TRV_SearchRuleTime.h"

namespace {

constexpr TRV_HbkRuleOperator kTimeOperators[] = {
    {"Today", 14},        {"During This Week", 15}, {"During This Month", 16}, {"During This Year", 17},
    {"In Future", 18},    {"More Than", 2},         {"Less Than", 1},          {"More or Equal", 4},
    {"Less or Equal", 3}, {"In Range", 5},          {"Out Of Range", 6},       {"Equals", 0},
    {"Not Equal", 7}};
constexpr TRV_SearchRuleOperatorItem kRowTimeOperators[] = {
    {"Today", 14},        {"This Week", 15},  {"This Month", 16},     {"This Year", 17}, {"In Future", 18},
    {"More Than", 2},     {"Less Than", 1},   {"More or Equal", 4},   {"Less or Equal", 3},
    {"In Range", 5},      {"Out Of Range", 6}, {"Equals", 0},         {"Not Equal", 7}};

// Today, this week, this month, this year, in future.
bool IsRelative(int op)
{
    // Relies on the codes 14 to 18 being exactly the relative operators in both tables; a new one
    // outside that span would be treated as needing a number.
    return op >= 14 && op <= 18;
}

bool ReadTime(TRV_SearchRule* rule, tagTRV_SPIN_VALUES* values)
{
    auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule);
    if (!time)
        return false;
    *values = {time->GetOperator(), time->GetTime1(), time->GetUnits(), time->GetTime2()};
    return true;
}

// For "Today" the base passes operator 14 with First and Units 0 and no range, so the rule gets
// time 0 and unit 0 and keeps its old range end.
bool WriteTime(TRV_SearchRule* rule, const tagTRV_SPIN_VALUES& values, bool range)
{
    auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule);
    if (!time)
        return false;
    time->SetOperator(values.Op);
    time->SetTime1(static_cast<uint32_t>(values.First));
    time->SetUnits(values.Units);
    if (range)
        time->SetTime2(static_cast<uint32_t>(values.Second));
    return true;
}

constexpr tagTRV_SPIN_KIND kTimeKind = {
    .Kind = "Time",
    .Slot = "TimeOperatorChanged",
    .RowNoun = "time",
    .Operators = kTimeOperators,
    .OperatorCount = TRV_CountOf(kTimeOperators),
    .OperatorStretch = 0,
    .RowOperators = kRowTimeOperators,
    .RowOperatorCount = TRV_CountOf(kRowTimeOperators),
    .Suffix = "",
    .Maximum = 100000,
    .RowMaximum = 100000,
    .Value = 0,
    .RangeMaximum = 100000,
    // The row's upper bound of a range takes larger numbers than its start.
    .RowRangeMaximum = 1000000,
    .RangeValue = 0,
    .RowRangeValue = 0,
    .EqualText = "The specified time range values are equal.",
    .InvalidText = "The specified time range is invalid.",
    .ReadRule = ReadTime,
    .WriteRule = WriteTime,
    .IsValueFree = IsRelative};

}  // namespace

TRV_HbkRuleTime::TRV_HbkRuleTime(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSpinKind(parent, userConfig, ruleType, row, kTimeKind)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleTime::TimeOperatorChanged);
    // The order is part of the stored value, since the base saves the index: "Hours" is unit 4.
    AddUnitBox({"Days", "Weeks", "Months", "Years", "Hours", "Minutes", "Seconds"});
    // The operator box was filled before the connection was made, so the first entry is applied by
    // hand. It has to follow AddUnitBox, as ApplyOperator uses the unit box.
    TimeOperatorChanged(0);
}

void TRV_HbkRuleTime::TimeOperatorChanged(int)
{
    ApplyOperator();
}

void TRV_HbkRuleTime::ApplyOperator()
{
    // Repeated here because the base's own check returns only from the base method.
    if (m_Guard)
        return;
    TRV_HbkRuleSpinKind::ApplyOperator();
    int op = CurrentOperator();
    bool free = IsValueFree(op);
    // Any other operator leaves the enabled state as it was.
    if (free || IsOneValueOperator(op) || IsRangeOperator(op)) {
        GetFirstSpin()->setEnabled(!free);
        UnitBox()->setEnabled(!free);
    }
}

