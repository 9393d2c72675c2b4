// The periodic mode of a job trigger: every so many minutes or hours.
// GUI thread only; the trigger belongs to the dialog's caller.
#pragma once

#include "scheduling/TRV_JobTriggerView.h"

class QComboBox;
class QSpinBox;

class TRV_JobTriggerViewPeriodic : public TRV_JobTriggerView {
public:
    TRV_JobTriggerViewPeriodic(QWidget* parent, TRV_JobTrigger* trigger);

    int FillView() override;
    int UpdateTrigger() override;
    int Validate() override;

    QSpinBox* GetSpinBox() const { return m_Value; }
    QComboBox* GetUnitsCombo() const { return m_Units; }

private:
    QLabel* m_Label;
    QSpinBox* m_Value;
    QComboBox* m_Units;
};
