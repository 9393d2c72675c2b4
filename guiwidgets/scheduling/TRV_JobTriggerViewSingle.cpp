#include "scheduling/TRV_JobTriggerViewSingle.h"

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QTimeEdit>

#include "common/TRV_GuiPrompt.h"
#include "jobs/TRV_JobTrigger.h"

namespace {

constexpr int kDaysAhead = 365;

}  // namespace

TRV_JobTriggerViewSingle::TRV_JobTriggerViewSingle(QWidget* parent, TRV_JobTrigger* trigger)
    : TRV_JobTriggerView(parent, trigger)
{
    m_Label = AddLabel("Execute Selected Commands One Time Only:");
    m_Date = new QDateEdit(this);
    m_Date->setDisplayFormat("dd-MMM-yyyy");
    m_Date->setCalendarPopup(true);
    m_Date->setFixedHeight(24);
    const QDate today = QDate::currentDate();
    m_Date->setDateRange(today, today.addDays(kDaysAhead));
    m_Date->setDate(today);
    m_Layout->addWidget(m_Date);
    m_Time = AddTimeEdit();
    m_Layout->addStretch(1);
}

// A stored day before today (a run that is over) is shown as it is, not
// moved to today: Validate then asks for a day to come, so that opening and
// saving the job cannot reschedule the run without the user seeing it.
int TRV_JobTriggerViewSingle::FillView()
{
    char text[260];
    if (m_Trigger->BuildDateString(text, sizeof(text))) {
        const QDate date = QDate::fromString(QString::fromUtf8(text), "yyyy/MM/dd");
        if (date.isValid()) {
            if (date < m_Date->minimumDate())
                m_Date->setMinimumDate(date);
            m_Date->setDate(date);
        }
    }
    LoadTime(m_Time);
    return 1;
}

int TRV_JobTriggerViewSingle::UpdateTrigger()
{
    m_Trigger->SetMode(TRV_TRIGGER_ONE_TIME);
    if (!m_Trigger->SetDate(m_Date->date().toString("yyyy/MM/dd").toUtf8().constData()))
        return 0;
    return StoreTime(m_Time);
}

int TRV_JobTriggerViewSingle::Validate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = m_Date->date();
    if (date > now.date() || (date == now.date() && m_Time->time() > now.time()))
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected time is in the past.");
    return 0;
}
