// The one-time mode of a job trigger: once, on a date at a time.
// GUI thread only; the trigger belongs to the dialog's caller.
#pragma once

#include "scheduling/TRV_JobTriggerView.h"

class QDateEdit;

class TRV_JobTriggerViewSingle : public TRV_JobTriggerView {
public:
    TRV_JobTriggerViewSingle(QWidget* parent, TRV_JobTrigger* trigger);

    int FillView() override;
    int UpdateTrigger() override;
    int Validate() override;

    QDateEdit* GetDateEdit() const { return m_Date; }
    QTimeEdit* GetTimeEdit() const { return m_Time; }

private:
    QLabel* m_Label;
    QDateEdit* m_Date;
    QTimeEdit* m_Time;
};
