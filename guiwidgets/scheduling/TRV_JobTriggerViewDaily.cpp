/*
 * Shows a label and a time edit, and stores the daily mode together with the chosen time.
 */
#include "scheduling/TRV_JobTriggerViewDaily.h"

#include <QLabel>
#include <QTimeEdit>

#include "jobs/TRV_JobTrigger.h"

TRV_JobTriggerViewDaily::TRV_JobTriggerViewDaily(QWidget* parent, TRV_JobTrigger* trigger)
    : TRV_JobTriggerView(parent, trigger)
{
    m_Label = AddLabel("Execute Selected Commands Every Day At:");
    m_Time = AddTimeEdit();
    m_Layout->addStretch(1);
}

int TRV_JobTriggerViewDaily::FillView()
{
    LoadTime(m_Time);
    return 1;
}

int TRV_JobTriggerViewDaily::UpdateTrigger()
{
    m_Trigger->SetMode(TRV_TRIGGER_DAILY);
    return StoreTime(m_Time);
}

int TRV_JobTriggerViewDaily::Validate()
{
    // A time edit holds a valid time whatever the user types, so nothing can be refused.
    return 1;
}
