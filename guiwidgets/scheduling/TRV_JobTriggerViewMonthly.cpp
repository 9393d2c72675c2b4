/*
 * Lists the days 1 to 31 with a time edit beneath and leaves filling, checking and storing to the
 * day list functions of the base, which it steers through one description.
 */
#include "scheduling/TRV_JobTriggerViewMonthly.h"

#include <QTimeEdit>
#include <QTreeWidget>

#include "jobs/TRV_JobTrigger.h"

namespace {

// Every call returns the same static description, so the list is filled, checked and stored by the
// same rules. Row 31 reads "Every 31 Day of Month".
const TRV_JobTriggerView::DayListKind& MonthlyDays()
{
    static const TRV_JobTriggerView::DayListKind kind = {
        "Day of Month",
        31,
        [](uint32_t day) { return QString("Every %1 Day of Month").arg(day); },
        &TRV_JobTrigger::IsMonthDaySelected,
        &TRV_JobTrigger::SetMonthDays,
        TRV_TRIGGER_MONTHLY,
        "Please, select at least one day of month."};
    return kind;
}

}  // namespace

TRV_JobTriggerViewMonthly::TRV_JobTriggerViewMonthly(QWidget* parent, TRV_JobTrigger* trigger)
    : TRV_JobTriggerView(parent, trigger)
{
    m_Days = AddDayList(MonthlyDays());
    m_Time = AddTimeEdit();
}

int TRV_JobTriggerViewMonthly::FillView()
{
    return FillDays(MonthlyDays(), m_Days, m_Time);
}

int TRV_JobTriggerViewMonthly::UpdateTrigger()
{
    return UpdateDays(MonthlyDays(), m_Days, m_Time);
}

int TRV_JobTriggerViewMonthly::Validate()
{
    return ValidateDays(MonthlyDays(), m_Days);
}
