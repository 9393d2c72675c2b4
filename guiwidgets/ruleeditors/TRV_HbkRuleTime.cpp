#include "ruleeditors/TRV_HbkRuleTime.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleTime.h"

namespace {

constexpr TRV_HbkRuleOperator kTimeOperators[] = {
    {"Today", 14},        {"During This Week", 15}, {"During This Month", 16}, {"During This Year", 17},
    {"In Future", 18},    {"More Than", 2},         {"Less Than", 1},          {"More or Equal", 4},
    {"Less or Equal", 3}, {"In Range", 5},          {"Out Of Range", 6},       {"Equals", 0},
    {"Not Equal", 7}};
constexpr int kTimeMaximum = 100000;
constexpr TRV_SearchRuleOperatorItem kRowTimeOperators[] = {
    {"Today", 14},        {"This Week", 15},  {"This Month", 16},     {"This Year", 17}, {"In Future", 18},
    {"More Than", 2},     {"Less Than", 1},   {"More or Equal", 4},   {"Less or Equal", 3},
    {"In Range", 5},      {"Out Of Range", 6}, {"Equals", 0},         {"Not Equal", 7}};
// The row's upper bound of a range takes larger numbers than its start.
constexpr int kRowRangeMaximum = 1000000;

int RangeMaximum(bool inRow)
{
    return inRow ? kRowRangeMaximum : kTimeMaximum;
}

// Today, this week, this month, this year, in future: no value.
bool IsRelativeOperator(int op)
{
    return op >= 14 && op <= 18;
}

}  // namespace

TRV_HbkRuleTime::TRV_HbkRuleTime(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow()) {
        AddRowOperatorBox(kRowTimeOperators, TRV_CountOf(kRowTimeOperators));
        m_FirstSpin = AddRowSpin(kTimeMaximum, "", "", Carried);
    } else {
        AddOperatorBox(kTimeOperators, TRV_CountOf(kTimeOperators), 120);
        m_FirstSpin = AddSpin(kTimeMaximum, 0, "", 1);
    }
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleTime::TimeOperatorChanged);
    m_UnitBox = new QComboBox(this);
    m_UnitBox->setFixedHeight(24);
    if (!IsInRow())
        m_UnitBox->setMinimumWidth(70);
    SetControl(ControlUnits, m_UnitBox);
    for (const char* unit : {"Days", "Weeks", "Months", "Years", "Hours", "Minutes", "Seconds"})
        m_UnitBox->addItem(unit);
    m_Layout.addWidget(m_UnitBox, 0);
    m_Guard = 0;
    TimeOperatorChanged(0);
}

QSpinBox* TRV_HbkRuleTime::GetSecondSpin() const
{
    return RangeSpin();
}

void TRV_HbkRuleTime::TimeOperatorChanged(int)
{
    if (m_Guard)
        return;
    int op = CurrentOperator();
    bool relative = IsRelativeOperator(op);
    if (relative)
        ShowRange(false, nullptr);
    else
        ApplySpinOperator("TRV_HbkRuleTime::TimeOperatorChanged", RangeMaximum(IsInRow()), 0, "");
    if (relative || IsOneValueOperator(op) || IsRangeOperator(op)) {
        m_FirstSpin->setEnabled(!relative);
        m_UnitBox->setEnabled(!relative);
    }
}

void TRV_HbkRuleTime::ApplyOperator()
{
    TimeOperatorChanged(0);
}

int TRV_HbkRuleTime::Validate()
{
    if (RowControlsMissing("ValidateRuleTime", m_FirstSpin, true))
        return 0;
    QSpinBox* second = RangeSpin();
    return ValidateRange(m_FirstSpin->value(), second ? second->value() : 0, "The specified time range values are equal.",
                         "The specified time range is invalid.");
}

int TRV_HbkRuleTime::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule);
    int op = CurrentOperator();
    if (!IsRelativeOperator(op) && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleTime", "time", op)
                         : Unsupported("TRV_HbkRuleTime::UpdateSearchRule", op);
    if (!time)
        return 0;
    time->SetOperator(static_cast<uint32_t>(op));
    if (IsRelativeOperator(op)) {
        time->SetTime1(0);
        time->SetUnits(0);
        return 1;
    }
    time->SetTime1(static_cast<uint32_t>(m_FirstSpin->value()));
    time->SetUnits(static_cast<uint32_t>(std::max(0, m_UnitBox->currentIndex())));
    if (IsRangeOperator(op) && RangeSpin())
        time->SetTime2(static_cast<uint32_t>(RangeSpin()->value()));
    return 1;
}

int TRV_HbkRuleTime::UpdateWidget(TRV_SearchRule* rule)
{
    auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule);
    if (!time)
        return 0;
    int op = static_cast<int>(time->GetOperator());
    if (!IsInRow() && !IsRelativeOperator(op) && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleTime::UpdateWidget", op);
    SelectOperator(time->GetOperator());
    if (IsRelativeOperator(op)) {
        m_FirstSpin->setValue(0);
        m_UnitBox->setCurrentIndex(0);
        return 1;
    }
    m_FirstSpin->setValue(static_cast<int>(std::min<uint32_t>(time->GetTime1(), kTimeMaximum)));
    m_UnitBox->setCurrentIndex(static_cast<int>(time->GetUnits()));
    if (IsRangeOperator(op) && RangeSpin())
        RangeSpin()->setValue(static_cast<int>(std::min<uint32_t>(time->GetTime2(), RangeMaximum(IsInRow()))));
    return 1;
}
