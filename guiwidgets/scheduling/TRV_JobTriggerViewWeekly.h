// The weekly mode of a job trigger: on the ticked days of the week at a time.
// GUI thread only; the trigger belongs to the dialog's caller.
#pragma once

#include "scheduling/TRV_JobTriggerView.h"

class TRV_JobTriggerViewWeekly : public TRV_JobTriggerView {
public:
    TRV_JobTriggerViewWeekly(QWidget* parent, TRV_JobTrigger* trigger);

    int FillView() override;
    int UpdateTrigger() override;
    int Validate() override;

    QTimeEdit* GetTimeEdit() const { return m_Time; }
    QTreeWidget* GetDayList() const { return m_Days; }

private:
    QTimeEdit* m_Time;
    QTreeWidget* m_Days;
};
