/*
 * Supplies the time-of-day parts of a clock rule widget: how to create an edit, read it as a
 * number or text, and show a rule's times. kHourKind passes these functions and the messages to
 * the base class, which takes them in its constructor. The class itself only connects the operator
 * box to ApplyOperator and gives typed access to the two edits.
 */
#include "ruleeditors/TRV_HbkRuleHour.h"

#include <QComboBox>
#include <QTimeEdit>

#include <cstdio>

#include "rules/kinds/TRV_SearchRuleHour.h"

namespace {

QDateTimeEdit* NewTimeEdit(QWidget* parent)
{
    auto* edit = new QTimeEdit(QTime::currentTime(), parent);
    edit->setFixedHeight(24);
    return edit;
}

TRV_SearchRuleClock* OwnHour(TRV_SearchRule* rule)
{
    return dynamic_cast<TRV_SearchRuleHour*>(rule);
}

// Seconds since midnight, with milliseconds dropped: 01:02:03 gives 3723.
long long HourNumber(const QDateTimeEdit* edit)
{
    return edit->time().msecsSinceStartOfDay() / 1000;
}

void HourText(const QDateTimeEdit* edit, char* text, size_t size)
{
    QTime time = edit->time();
    snprintf(text, size, "%.2d:%.2d:%.2d", time.hour(), time.minute(), time.second());
}

// The static_cast is unchecked, so the rule must be one that OwnHour accepts.
void ShowHour(const TRV_SearchRuleClock* rule, bool second, QDateTimeEdit* edit)
{
    auto* hours = static_cast<const TRV_SearchRuleHour*>(rule);
    const tagTRV_TIME* time = second ? hours->GetTimeOfDay2() : hours->GetTimeOfDay1();
    edit->setTime(QTime(time->Hour, time->Minute, time->Second));
}

// The rule row refuses a range of times in the words of its dates.
constexpr tagTRV_CLOCK_KIND kHourKind = {
    .Kind = "Hour",
    .RowNoun = "rule",
    .NewEdit = NewTimeEdit,
    .EqualText = "The specified time range values are equal.",
    .InvalidText = "The specified time range is invalid.",
    .RowEqualText = "The specified date range values are equal.",
    .RowInvalidText = "The specified date range is invalid.",
    .OwnRule = OwnHour,
    .EditNumber = HourNumber,
    .EditText = HourText,
    .ShowReference = ShowHour};

}  // namespace

TRV_HbkRuleHour::TRV_HbkRuleHour(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleClockKind(parent, userConfig, ruleType, row, kHourKind, ControlTime)
{
    connect(m_OperatorBox, &QComboBox::currentIndexChanged, this, &TRV_HbkRuleHour::TimeOperatorChanged);
    // The box was filled before the connection existed, so the slot is called once by hand to
    // apply the starting operator. The index argument is ignored.
    TimeOperatorChanged(0);
}

QTimeEdit* TRV_HbkRuleHour::GetFirstTime() const
{
    return qobject_cast<QTimeEdit*>(FirstEdit());
}

// Null when there is no range editor or it is not a QTimeEdit.
QTimeEdit* TRV_HbkRuleHour::GetSecondTime() const
{
    return qobject_cast<QTimeEdit*>(m_RangeEditor);
}

void TRV_HbkRuleHour::TimeOperatorChanged(int)
{
    ApplyOperator();
}
