/*
 * Lists the server's space monitors and keeps the rows in step with the polled status.
 * UpdateViewEx compares the status id with that of the last pass: a different id rebuilds the
 * rows, the same id refreshes them in place. Column 0 of a row stores the monitor id and column 1
 * the report status last drawn, both under Qt::UserRole. Adding, editing or moving a monitor
 * successfully sets m_LastStatusId to 0xFFFFFFFF, which makes the next poll with a differing id
 * rebuild the list.
 */
#include "sidebar/TRV_MultiViewMonitors.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cinttypes>
#include <cstdio>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "sidebar/TRV_MonitorsViewWidget.h"
#include "spacemonitors/TRV_ClientMonitorsDlg.h"
#include "text/TRV_String.h"

TRV_MultiViewMonitors::TRV_MultiViewMonitors(TRV_MultiView* view) : TRV_MultiViewTool(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_MonitorsViewWidget(this, this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_List, 1);
    m_List->setIconSize(QSize(16, 16));
    m_List->setColumnCount(4);
    m_List->setHeaderLabels({"", "Disk", "Total", "Free"});
    const int widths[] = {24, 64, 72, 20};
    for (int i = 0; i < 4; ++i)
        m_List->header()->resizeSection(i, widths[i]);
    layout->addWidget(m_List, 1);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_MultiViewMonitors::MonitorClicked);
}

// Uses the dialog's mapping, so a state has the same icon in the side bar and in the monitors
// window.
const char* TRV_MultiViewMonitors::StatusIcon(uint32_t repStatus)
{
    return TRV_ClientMonitorsDlg::StatusIcon(repStatus);
}

int TRV_MultiViewMonitors::InitView()
{
    return 1;
}

int TRV_MultiViewMonitors::ResetView()
{
    ClearView();
    // Forgets the last id along with the rows. With the old id kept, a poll carrying that same id
    // would take the refresh path, which adds no rows, and the list would stay empty.
    m_LastStatusId = 0xFFFFFFFFu;
    return 1;
}

int TRV_MultiViewMonitors::ClearView()
{
    m_List->clear();
    return 1;
}

// The id is recorded after the list has been brought up to date, and not at all when there is no
// monitors object. If the id goes from 4 to 5 in such a poll, 4 stays recorded, and the next poll
// that brings the object still rebuilds.
int TRV_MultiViewMonitors::UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus)
{
    uint32_t id = 0;
    serverStatus->GetField("MonitorsStatusId", &id);
    if (!monitorsStatus)
        return 1;
    if (id == m_LastStatusId)
        UpdateMonitorList(monitorsStatus);
    else
        FillMonitorList(monitorsStatus);
    m_LastStatusId = id;
    return 1;
}

int TRV_MultiViewMonitors::FillMonitorList(TRV_ConfigObj* monitors)
{
    m_List->clear();
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; monitors->GetFieldByIndex(i, &field); ++i) {
        // Plain fields can stand among the monitor objects; the cast below is valid just for
        // fields that pass this test.
        if (!field->IsConfigObj())
            continue;
        auto* monitor = static_cast<TRV_ConfigObj*>(field);
        uint32_t id = 0;
        monitor->GetField("Id", &id);
        const char* path = monitor->GetField("Path");
        auto* item = new QTreeWidgetItem(m_List);
        item->setText(1, QString::fromUtf8(path ? path : ""));
        item->setToolTip(1, item->text(1));
        // Passed as a new row so that the icon is set without comparing. The user data of column 1
        // is still empty and reads as 0, so a report status of 0 would otherwise look unchanged
        // and leave the row without an icon.
        UpdateMonitorItem(item, monitor, 1);
        item->setData(0, Qt::UserRole, id);
    }
    return 1;
}

// Finds a row's monitor by its id written in decimal: id 12 looks up the object named "12". A row
// without such an object keeps its last texts, and monitors that have no row are not added; that
// takes FillMonitorList.
int TRV_MultiViewMonitors::UpdateMonitorList(TRV_ConfigObj* monitors)
{
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, item->data(0, Qt::UserRole).toUInt());
        if (TRV_ConfigObj* monitor = monitors->GetConfigObj(name))
            UpdateMonitorItem(item, monitor, 0);
    }
    return 1;
}

int TRV_MultiViewMonitors::UpdateMonitorItem(QTreeWidgetItem* item, TRV_ConfigObj* monitor, int newRow)
{
    // These starting values give "--" for the sizes and the idle icon if the fields do not replace
    // them.
    uint32_t status = 10, repStatus = 7;
    monitor->GetField("Status", &status);
    monitor->GetField("RepStatus", &repStatus);
    // Sizes are shown for status 1 alone; in another state the old figures are replaced by dashes,
    // so they do not pass for current ones.
    if (status == 1) {
        uint64_t total = 0, free = 0;
        monitor->GetField("Total", &total);
        monitor->GetField("Free", &free);
        char text[260];
        TRV_FormatSize(total, text, sizeof(text));
        item->setText(2, QString::fromUtf8(text));
        TRV_FormatSize(free, text, sizeof(text));
        item->setText(3, QString::fromUtf8(text));
    } else {
        item->setText(2, "--");
        item->setText(3, "--");
    }
    // The icon is loaded again just when the report status changes, since this runs for the listed
    // rows at each poll.
    if (!newRow && item->data(1, Qt::UserRole).toUInt() == repStatus)
        return 1;
    item->setIcon(0, QIcon(StatusIcon(repStatus)));
    item->setData(1, Qt::UserRole, repStatus);
    return 1;
}

int TRV_MultiViewMonitors::ShowMonitorsMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/add_16px.png"), "Add Monitor ...", this, &TRV_MultiViewMonitors::AddMonitor);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/chart_16px.png"), "View Monitor ...", this, &TRV_MultiViewMonitors::ViewMonitor);
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit Monitor ...", this, &TRV_MultiViewMonitors::EditMonitor);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/move_up_16px.png"), "Move Monitor Up", this, &TRV_MultiViewMonitors::MoveMonitorUp);
    menu.addAction(QIcon(":/images/move_down_16px.png"), "Move Monitor Down", this,
                   &TRV_MultiViewMonitors::MoveMonitorDown);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete Monitor", this, &TRV_MultiViewMonitors::DeleteMonitor);
    menu.addAction("Delete All Monitors", this, &TRV_MultiViewMonitors::DeleteAllMonitors);
    // exec() returns after the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
    return 1;
}

// A row can stay current after it is deselected, so both are tested. The id is left unwritten when
// 0 is returned.
int TRV_MultiViewMonitors::SelectedMonitor(uint32_t* id) const
{
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return 0;
    *id = item->data(0, Qt::UserRole).toUInt();
    return 1;
}

void TRV_MultiViewMonitors::MonitorClicked(QTreeWidgetItem*, int)
{
    ViewMonitor();
}

void TRV_MultiViewMonitors::AddMonitor()
{
    if (!GetMainWindow()->CheckConnected())
        return;
    // The new row is not inserted here; clearing the last id lets the next poll bring it in at the
    // server's position.
    if (TRV_ClientMonitorsDlg::RunAddMonitor(this, GetMainWindow()->GetServerConfig(), GetMainWindow()->GetInterface()))
        m_LastStatusId = 0xFFFFFFFFu;
}

void TRV_MultiViewMonitors::ViewMonitor()
{
    uint32_t id = 0;
    // The row is tested first, so without a selection the connection is not checked at all.
    if (!SelectedMonitor(&id) || !GetMainWindow()->CheckConnected())
        return;
    TRV_ClientMonitorsDlg::RunViewMonitor(this, GetMainWindow()->GetServerConfig(), GetMainWindow()->GetInterface(), id);
}

void TRV_MultiViewMonitors::EditMonitor()
{
    uint32_t id = 0;
    if (!SelectedMonitor(&id) || !GetMainWindow()->CheckConnected())
        return;
    if (TRV_ClientMonitorsDlg::RunEditMonitor(this, GetMainWindow()->GetServerConfig(), GetMainWindow()->GetInterface(),
                                              id))
        m_LastStatusId = 0xFFFFFFFFu;
}

void TRV_MultiViewMonitors::MoveMonitorUp()
{
    uint32_t id = 0;
    if (!SelectedMonitor(&id) || !GetMainWindow()->CheckConnected())
        return;
    // The move is done on the server, and the rows keep their order until the rebuild.
    if (GetMainWindow()->GetInterface()->MoveSpaceMonitorUp(id))
        m_LastStatusId = 0xFFFFFFFFu;
}

void TRV_MultiViewMonitors::MoveMonitorDown()
{
    uint32_t id = 0;
    if (!SelectedMonitor(&id) || !GetMainWindow()->CheckConnected())
        return;
    if (GetMainWindow()->GetInterface()->MoveSpaceMonitorDown(id))
        m_LastStatusId = 0xFFFFFFFFu;
}

void TRV_MultiViewMonitors::DeleteMonitor()
{
    // The id is taken before the question is asked, so the answer applies to the monitor selected
    // at that moment even if a poll rebuilds the list meanwhile.
    uint32_t id = 0;
    if (!SelectedMonitor(&id) || !GetMainWindow()->CheckConnected())
        return;
    // Deleting is not undone: asked first, as for all monitors.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Are you sure you want to delete the selected monitor?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The interface is fetched after the answer, not held across the prompt. The row stays until a
    // poll brings a different status id or the view is reset.
    if (GetMainWindow()->GetInterface())
        GetMainWindow()->GetInterface()->DeleteSpaceMonitor(id);
}

void TRV_MultiViewMonitors::DeleteAllMonitors()
{
    if (!GetMainWindow()->CheckConnected())
        return;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Are you sure you want to delete all monitors?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (GetMainWindow()->GetInterface())
        GetMainWindow()->GetInterface()->DeleteAllSpaceMonitors();
}
