#include "ruleeditors/TRV_HbkRuleHour.h"

#include <QComboBox>
#include <QTimeEdit>

#include <cstdio>

#include "rules/kinds/TRV_SearchRuleHour.h"

namespace {

constexpr TRV_HbkRuleOperator kHourOperators[] = {{"More Recent Than", 2}, {"Older Than", 1},  {"Recent or Equal", 4},
                                                  {"Older or Equal", 3},   {"In Range", 5},    {"Out Of Range", 6},
                                                  {"Equals", 0},           {"Not Equal", 7}};


QTimeEdit* NewTimeEdit(QWidget* parent)
{
    auto* edit = new QTimeEdit(QTime::currentTime(), parent);
    edit->setFixedHeight(24);
    return edit;
}

void HourText(const QTime& time, char* text, size_t size)
{
    snprintf(text, size, "%.2d:%.2d:%.2d", time.hour(), time.minute(), time.second());
}

}  // namespace

TRV_HbkRuleHour::TRV_HbkRuleHour(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_Guard = 1;
    if (IsInRow())
        AddRowOperatorBox(TRV_kRowDateOperators, TRV_CountOf(TRV_kRowDateOperators));
    else
        AddOperatorBox(kHourOperators, TRV_CountOf(kHourOperators), 160);
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleHour::TimeOperatorChanged);
    m_FirstTime = NewTimeEdit(this);
    m_Layout.addWidget(m_FirstTime, 1);
    SetControl(ControlTime, m_FirstTime, Carried);
    m_Guard = 0;
    TimeOperatorChanged(0);
}

QTimeEdit* TRV_HbkRuleHour::GetSecondTime() const
{
    return qobject_cast<QTimeEdit*>(m_RangeEditor);
}

void TRV_HbkRuleHour::TimeOperatorChanged(int)
{
    if (m_Guard)
        return;
    int op = CurrentOperator();
    if (IsRangeOperator(op))
        ShowRange(true, [this]() -> QWidget* { return NewTimeEdit(this); });
    else if (IsOneValueOperator(op))
        ShowRange(false, nullptr);
    else
        Unsupported("TRV_HbkRuleHour::TimeOperatorChanged", op);
}

void TRV_HbkRuleHour::ApplyOperator()
{
    TimeOperatorChanged(0);
}

int TRV_HbkRuleHour::Validate()
{
    if (RowControlsMissing("ValidateRuleHour", m_FirstTime, true))
        return 0;
    QTimeEdit* second = GetSecondTime();
    return ValidateRange(m_FirstTime->time().msecsSinceStartOfDay() / 1000,
                         second ? second->time().msecsSinceStartOfDay() / 1000 : 0,
                         IsInRow() ? "The specified date range values are equal."
                                   : "The specified time range values are equal.",
                         IsInRow() ? "The specified date range is invalid." : "The specified time range is invalid.");
}

int TRV_HbkRuleHour::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* hour = dynamic_cast<TRV_SearchRuleHour*>(rule);
    int op = CurrentOperator();
    if (!IsOneValueOperator(op) && !IsRangeOperator(op))
        return IsInRow() ? RowUnsupported("UpdateRuleHour", "rule", op)
                         : Unsupported("TRV_HbkRuleHour::UpdateSearchRule", op);
    if (!hour)
        return 0;
    char text[32];
    hour->SetOperator(static_cast<uint32_t>(op));
    HourText(m_FirstTime->time(), text, sizeof(text));
    hour->SetTime1(text);
    if (IsRangeOperator(op) && GetSecondTime()) {
        HourText(GetSecondTime()->time(), text, sizeof(text));
        hour->SetTime2(text);
    }
    return hour->Init(nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
}

int TRV_HbkRuleHour::UpdateWidget(TRV_SearchRule* rule)
{
    auto* hour = dynamic_cast<TRV_SearchRuleHour*>(rule);
    if (!hour)
        return 0;
    int op = static_cast<int>(hour->GetOperator());
    if (!IsInRow() && !IsOneValueOperator(op) && !IsRangeOperator(op))
        return Unsupported("TRV_HbkRuleHour::UpdateWidget", op);
    SelectOperator(hour->GetOperator());
    const tagTRV_TIME* first = hour->GetTimeOfDay1();
    m_FirstTime->setTime(QTime(first->Hour, first->Minute, first->Second));
    if (IsRangeOperator(op) && GetSecondTime()) {
        const tagTRV_TIME* second = hour->GetTimeOfDay2();
        GetSecondTime()->setTime(QTime(second->Hour, second->Minute, second->Second));
    }
    return 1;
}
