/*
 * Edits an interval as a number and a unit. The position in the unit box serves as the unit code
 * in both directions, so the entries have to stay in the order of TRV_TRIGGER_UNIT_TEXTS.
 */
#include "scheduling/TRV_JobTriggerViewPeriodic.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "jobs/TRV_JobTrigger.h"
#include "opdialogs/TRV_SettingBinder.h"

TRV_JobTriggerViewPeriodic::TRV_JobTriggerViewPeriodic(QWidget* parent, TRV_JobTrigger* trigger)
    : TRV_JobTriggerView(parent, trigger)
{
    m_Label = AddLabel(TRV_TRIGGER_PERIODIC_LABEL);
    m_Value = new QSpinBox(this);
    m_Value->setFixedHeight(24);
    TRV_BindSpin<TRV_JobTrigger>(m_Value, "TimeValue");
    m_Value->setValue(10);
    m_Layout->addWidget(m_Value);
    m_Units = new QComboBox(this);
    m_Units->setFixedHeight(24);
    for (const char* unit : TRV_TRIGGER_UNIT_TEXTS)
        m_Units->addItem(unit);
    m_Layout->addWidget(m_Units);
    m_Layout->addStretch(1);
}

// The stored value is capped at INT_MAX before the cast: 3000000000 would otherwise turn negative
// and end at the low end of the range instead of the high one.
int TRV_JobTriggerViewPeriodic::FillView()
{
    // The spin box keeps the value within its range: a stored 0 shows as 1.
    m_Value->setValue(static_cast<int>(std::min<uint32_t>(m_Trigger->GetTimeValue(), INT_MAX)));
    // A unit code beyond the entries leaves the box without a selection, index -1, which
    // UpdateTrigger stores as minutes.
    m_Units->setCurrentIndex(static_cast<int>(m_Trigger->GetTimeUnits()));
    return 1;
}

int TRV_JobTriggerViewPeriodic::UpdateTrigger()
{
    m_Trigger->SetMode(TRV_TRIGGER_PERIODIC);
    m_Trigger->SetTimeValue(static_cast<uint32_t>(m_Value->value()));
    m_Trigger->SetTimeUnits(m_Units->currentIndex() < 0 ? TRV_TRIGGER_UNIT_MINUTE
                                                        : static_cast<uint32_t>(m_Units->currentIndex()));
    return 1;
}

int TRV_JobTriggerViewPeriodic::Validate()
{
    return 1;
}
