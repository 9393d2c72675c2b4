/*
 * Lists the seven days of the week above a time edit. The base does the filling, checking and
 * storing, guided by the description from WeeklyDays.
 */
#include "scheduling/TRV_JobTriggerViewWeekly.h"

#include <QTimeEdit>
#include <QTreeWidget>

#include "jobs/TRV_JobTrigger.h"

namespace {

// Days count from 1 to 7, and that number goes to GetWeekDay for the row text, to
// IsWeekDaySelected for the tick and, as text, to SetWeekDays.
const TRV_JobTriggerView::DayListKind& WeeklyDays()
{
    static const TRV_JobTriggerView::DayListKind kind = {
        "Day of Week",
        7,
        [](uint32_t day) { return QString("Every %1").arg(TRV_JobTrigger::GetWeekDay(day)); },
        &TRV_JobTrigger::IsWeekDaySelected,
        &TRV_JobTrigger::SetWeekDays,
        TRV_TRIGGER_WEEKLY,
        "Please, select at least one day of week."};
    return kind;
}

}  // namespace

TRV_JobTriggerViewWeekly::TRV_JobTriggerViewWeekly(QWidget* parent, TRV_JobTrigger* trigger)
    : TRV_JobTriggerView(parent, trigger)
{
    // The list is added first and so stands above the time edit.
    m_Days = AddDayList(WeeklyDays());
    m_Time = AddTimeEdit();
}

int TRV_JobTriggerViewWeekly::FillView()
{
    return FillDays(WeeklyDays(), m_Days, m_Time);
}

int TRV_JobTriggerViewWeekly::UpdateTrigger()
{
    return UpdateDays(WeeklyDays(), m_Days, m_Time);
}

int TRV_JobTriggerViewWeekly::Validate()
{
    return ValidateDays(WeeklyDays(), m_Days);
}
