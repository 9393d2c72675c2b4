/*
 * Gives the mode views their shared controls and the code that moves times and day lists between
 * those controls and the trigger. Times travel as "hh:mm" text through LoadTime and StoreTime. The
 * day functions take a DayListKind, whose member pointers select the trigger's weekly or monthly
 * accessors, so one implementation serves both lists. FillDays builds the rows, and ValidateDays
 * and UpdateDays read them back through TickedDays.
 */
#include "scheduling/TRV_JobTriggerView.h"

#include <QHeaderView>
#include <QLabel>
#include <QTime>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "jobs/TRV_JobTrigger.h"

TRV_JobTriggerView::TRV_JobTriggerView(QWidget* parent, TRV_JobTrigger* trigger) : QWidget(parent), m_Trigger(trigger)
{
    m_Layout = new QVBoxLayout(this);
    // The dialog's own layout already sets margins around the view.
    m_Layout->setContentsMargins(0, 0, 0, 0);
}

QLabel* TRV_JobTriggerView::AddLabel(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setFixedHeight(24);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setIndent(2);
    m_Layout->addWidget(label);
    return label;
}

QTimeEdit* TRV_JobTriggerView::AddTimeEdit()
{
    auto* edit = new QTimeEdit(this);
    edit->setDisplayFormat("HH:mm");
    edit->setFixedHeight(24);
    edit->setTime(QTime::currentTime());
    m_Layout->addWidget(edit);
    return edit;
}

void TRV_JobTriggerView::LoadTime(QTimeEdit* edit) const
{
    char text[260];
    if (!m_Trigger->BuildTimeString(text, sizeof(text)))
        return;
    // Without an AM/PM part "hh" counts from 00 to 23, so six in the evening is read as "18:00",
    // the form StoreTime writes.
    const QTime time = QTime::fromString(QString::fromUtf8(text), "hh:mm");
    if (time.isValid())
        edit->setTime(time);
}

int TRV_JobTriggerView::StoreTime(const QTimeEdit* edit)
{
    return m_Trigger->SetTime(edit->time().toString("hh:mm").toUtf8().constData());
}

QTreeWidget* TRV_JobTriggerView::AddDayList(const DayListKind& kind)
{
    auto* list = new QTreeWidget(this);
    TRV_GuiSetupList(list, 1);
    list->setHeaderHidden(true);
    list->setColumnCount(2);
    list->setHeaderLabels({QString(), QString::fromUtf8(kind.Header)});
    list->setColumnWidth(0, 24);
    list->setColumnWidth(1, 100);
    m_Layout->addWidget(list, 1);
    return list;
}

int TRV_JobTriggerView::FillDays(const DayListKind& kind, QTreeWidget* list, QTimeEdit* time)
{
    // Keeps a repeated fill from listing the days twice.
    list->clear();
    for (uint32_t day = 1; day <= kind.Count; ++day) {
        auto* item = new QTreeWidgetItem(list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, (m_Trigger->*kind.Selected)(day) ? Qt::Checked : Qt::Unchecked);
        // The number is stored with the row, so TickedDays need not derive it from the position:
        // row 0 holds day 1.
        item->setData(0, Qt::UserRole, day);
        item->setText(1, kind.Text(day));
    }
    LoadTime(time);
    return 1;
}

int TRV_JobTriggerView::UpdateDays(const DayListKind& kind, const QTreeWidget* list, const QTimeEdit* time)
{
    m_Trigger->SetMode(kind.Mode);
    // Refused days end the update before the time is stored.
    if (!(m_Trigger->*kind.Store)(TickedDays(list).c_str()))
        return 0;
    return StoreTime(time);
}

int TRV_JobTriggerView::ValidateDays(const DayListKind& kind, const QTreeWidget* list)
{
    if (!TickedDays(list).empty())
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kind.NoDay);
    return 0;
}

// Ticked rows for days 1, 3 and 5 give "1 3 5". With no tick the string is empty, which
// ValidateDays takes as its sign to refuse.
std::string TRV_JobTriggerView::TickedDays(const QTreeWidget* list)
{
    std::string days;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        if (!days.empty())
            days += ' ';
        days += std::to_string(item->data(0, Qt::UserRole).toUInt());
    }
    return days;
}
