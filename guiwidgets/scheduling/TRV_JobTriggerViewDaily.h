// The daily mode of a job trigger: every day at a time.
// GUI thread only; the trigger belongs to the dialog's caller.
#pragma once

#include "scheduling/TRV_JobTriggerView.h"

class TRV_JobTriggerViewDaily : public TRV_JobTriggerView {
public:
    TRV_JobTriggerViewDaily(QWidget* parent, TRV_JobTrigger* trigger);

    int FillView() override;
    int UpdateTrigger() override;
    int Validate() override;

    QTimeEdit* GetTimeEdit() const { return m_Time; }

private:
    QLabel* m_Label;
    QTimeEdit* m_Time;
};
