// The main window's 500 ms tick: new client errors open the message console,
// the background update check is collected, and the poller is asked for the
// server's state, also while dialogs and result windows are open; its result
// (status, side bar, commands view, tray, server log) arrives in
// ShowServerStatus. While the connection is lost the poller tries every
// tenth tick; once the server answers again the window's own connection is
// made again.
#include "shell/TRV_ClientGui.h"

#include <QFont>
#include <QIcon>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "logs/TRV_HbkLog.h"
#include "records/TRV_ExeVersion.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_CommandView.h"
#include "shell/TRV_ServerPoller.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "text/TRV_String.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManager.h"

namespace {

uint32_t StatusField(TRV_ConfigObj* object, const char* name, uint32_t missing)
{
    uint32_t value = missing;
    if (object)
        object->GetField(name, &value);
    return value;
}

const char* CommandIconOf(uint32_t status)
{
    switch (status) {
    case 0:
    case 23:
    case 24:
        return ":/images/command_errors_48px.png";
    case 1:
        return ":/images/command_ready_48px.png";
    case 11:
        return ":/images/command_running_48px.png";
    case 12:
        return ":/images/command_paused_48px.png";
    case 14:
        return ":/images/command_pending_48px.png";
    case 17:
    case 22:
        return ":/images/command_warning_48px.png";
    default:
        return ":/images/command_48px.png";
    }
}

}  // namespace

void TRV_ClientGui::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    if (!m_HiddenInTray && !m_ConsoleOpen && m_MessageLog->GetErrorCount() > m_ErrorsSeen) {
        ViewMessageConsole();
        m_ErrorsSeen = m_MessageLog->GetErrorCount();
    }
    CollectUpdateCheck();
    const bool reconnectTick = m_TickCount != 0 && m_TickCount % 10 == 0;
    if (m_Poller && !m_LoginRefused && (!m_ConnectionLost || reconnectTick)) {
        // The product configuration every second poll, while no open window
        // works on the copy; the server log when the last status names a
        // newer message than the view shows.
        const int readConfig = m_TickCount % 2 == 0 && m_BusyCounter == 0;
        const int readLog = m_LogView && m_ServerLastMessageId != m_LastMessageId;
        m_Poller->Poll(readConfig, readLog, m_LastMessageId);
    }
    // A window without a connection connects when no modal action runs. A
    // disconnect by the user stays until the user connects.
    if (reconnectTick && !m_LoginRefused && !m_UserDisconnected && !m_Interface && m_BusyCounter == 0)
        QTimer::singleShot(100, this, &TRV_ClientGui::DefaultConnect);
    ++m_TickCount;
}

void TRV_ClientGui::CollectUpdateCheck()
{
    if (!m_UpdateManager || m_UpdateManager->GetProcessStatus() == 11)
        return;
    if (m_UpdateManager->GetProcessStatus() == 1 &&
        m_Update->GetAbsVersion() > TRV_GetAbsVersion(TRV_CLIENT_VERSION) && m_UpdateButton) {
        m_UpdateStack->setCurrentWidget(m_UpdateButton);
        m_UpdateButton->show();
    }
    m_UpdateManager->StopAll();
    m_UpdateManager.reset();
}

void TRV_ClientGui::ShowServerStatus(std::shared_ptr<TRV_ServerPollResult> result)
{
    // A result of a poller already replaced (a new connection) is dropped.
    if (!m_Interface || sender() != m_Poller.get())
        return;
    if (!result->Ok) {
        if (result->Refused)
            m_LoginRefused = 1;
        ShowConnectionLost();
        return;
    }
    // The server answers again: the window's own connection is made again
    // in place (the same interface object, which open windows may hold);
    // so is a connection closed under a call the user cancelled.
    if ((m_ConnectionLost || !m_Interface->GetNetTransport()->Connected()) && !Reconnect())
        return;
    TRV_ConfigObj* server = result->Server.get();
    TRV_ConfigObj* commands = result->Commands.get();
    TRV_ConfigObj* monitors = result->Monitors.get();
    // The server's read-only mode is followed while connected (a failed
    // read changes nothing), while no open window works on the copy.
    if (result->ProductConfig && m_BusyCounter == 0 && m_ServerConfig->Deserialize(result->ProductConfig.get()))
        ApplyReadOnlyMode();
    const uint32_t commandsStatusId = StatusField(server, "CommandsStatusId", 0);
    const uint32_t tasksStatus = StatusField(server, "TasksStatus", 0);
    const uint32_t statusCode = StatusField(server, "StatusCode", 0);
    m_ServerLastMessageId = StatusField(server, "LastMessageId", 0xFFFFFFFFu);
    const char* statusText = server ? server->GetField("StatusString") : nullptr;
    char statusString[260] = {};
    TRV_StrnCpy(statusString, statusText ? statusText : "", sizeof(statusString));
    if (m_SideBar && server)
        m_SideBar->UpdateViews(server, monitors);
    // The rows are rebuilt only while no modal action runs (it may hold
    // one of them); until then the rows there are updated in place.
    if (commands) {
        if (commandsStatusId == m_LastCommandsStatusId || m_BusyCounter > 0)
            UpdateCommandItems(commands);
        else
            FillCommandItems(commands);
    }
    if (m_BusyCounter == 0)
        m_LastCommandsStatusId = commandsStatusId;
    if (tasksStatus != m_LastTasksStatus) {
        m_LastTasksStatus = tasksStatus;
        ShowStatusIcon(statusCode, statusString);
        char text[300];
        snprintf(text, sizeof(text), "Harbrook Client\n%s", statusString);
        SetClientStatus(statusCode == 3 ? 1 : static_cast<int>(statusCode), text);
    }
    if (result->DebugLog && m_LogView) {
        TRV_HbkLog fetched(m_ClientUserConfig.get(), 1000, 0);
        if (fetched.Deserialize(result->DebugLog.get()))
            m_LogView->UpdateLog(&fetched, result->LogSessionId, &m_LastMessageId);
    }
}

int TRV_ClientGui::FillCommandList()
{
    TRV_ConfigObj* list = nullptr;
    if (!m_Interface || !m_Interface->GetCommandStatusList(&list)) {
        delete list;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::FillCommandList: Cannot get commands status list.");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> owned(list);
    return FillCommandItems(list);
}

int TRV_ClientGui::FillCommandItems(TRV_ConfigObj* commands)
{
    // The chosen commands stay chosen when the rows are built again (after
    // a move, a rename, another client's change), found by their ids.
    QSet<uint32_t> selected;
    for (QTreeWidgetItemIterator it(m_CommandView, QTreeWidgetItemIterator::Selected); *it; ++it)
        selected.insert((*it)->data(0, Qt::UserRole).toUInt());
    const QTreeWidgetItem* current = m_CommandView->currentItem();
    const uint32_t currentId = current ? current->data(0, Qt::UserRole).toUInt() : 0xFFFFFFFFu;
    const bool hadFocus = m_CommandView->hasFocus();
    m_CommandView->clear();
    QTreeWidgetItem* newCurrent = nullptr;
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; commands->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            continue;
        auto* command = static_cast<TRV_ConfigObj*>(field);
        auto* item = new QTreeWidgetItem(m_CommandView);
        QFont font = item->font(1);
        font.setWeight(QFont::Bold);
        item->setFont(1, font);
        item->setForeground(1, QColor("#305070"));
        item->setData(0, Qt::UserRole, StatusField(command, "Id", 0xFFFFFFFFu));
        const char* name = command->GetField("Name");
        item->setText(1, QString::fromUtf8(name ? name : ""));
        item->setData(1, Qt::UserRole, StatusField(command, "StatusCode", 0));
        // The name shows the icon of the command's kind.
        const TRV_OperationKind* kind = TRV_FindOperationKind(StatusField(command, "Type", 0xFFFFFFFFu));
        if (kind && kind->Icon)
            item->setIcon(1, QIcon(kind->Icon));
        UpdateCommandItem(item, command, 1);
        const uint32_t id = item->data(0, Qt::UserRole).toUInt();
        if (selected.contains(id))
            item->setSelected(true);
        if (id == currentId)
            newCurrent = item;
    }
    if (newCurrent) {
        m_CommandView->setCurrentItem(newCurrent, 0, QItemSelectionModel::NoUpdate);
        m_CommandView->scrollToItem(newCurrent);
    }
    if (hadFocus)
        m_CommandView->setFocus();
    return 1;
}

int TRV_ClientGui::UpdateCommandItems(TRV_ConfigObj* commands)
{
    for (int i = 0; i < m_CommandView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_CommandView->topLevelItem(i);
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, item->data(0, Qt::UserRole).toUInt());
        TRV_ConfigObj* command = commands->GetConfigObj(name);
        if (command)
            UpdateCommandItem(item, command, 0);
    }
    return 1;
}

int TRV_ClientGui::UpdateCommandItem(QTreeWidgetItem* item, TRV_ConfigObj* command, int force)
{
    const uint32_t status = StatusField(command, "StatusCode", 0);
    const char* date = command->GetField("StartDate");
    const char* time = command->GetField("StartTime");
    const QString start =
        date && *date && time && *time ? QString::fromUtf8(date) + "\n" + QString::fromUtf8(time) : QString("NA");
    const char* text = command->GetField("StatusString");
    const QString statusText = text && *text ? QString::fromUtf8(text) : QString("NA");
    // A run that started and ended between two polls leaves the status as
    // it was: its new start (and result) still show.
    if (force || status != item->data(1, Qt::UserRole).toUInt())
        item->setIcon(0, QIcon(CommandIconOf(status)));
    if (item->text(2) != start)
        item->setText(2, start);
    if (item->text(4) != statusText)
        item->setText(4, statusText);
    item->setData(1, Qt::UserRole, status);
    uint32_t files = 0;
    uint64_t space = 0;
    if (command->GetField("TotalFiles", &files) && command->GetField("TotalSpace", &space)) {
        if (files) {
            char size[260];
            TRV_FormatSize(space, size, sizeof(size));
            item->setText(3, QString("%1 File%2\n%3").arg(files).arg(files == 1 ? "" : "s").arg(size));
        } else {
            item->setText(3, "No Files");
        }
    } else {
        item->setText(3, "NA");
    }
    return 1;
}

int TRV_ClientGui::ClearCommandSelection()
{
    m_CommandView->clearSelection();
    m_CommandView->clearFocus();
    return 1;
}
