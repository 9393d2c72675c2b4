// The main window's 500 ms tick: new client errors open the message console,
// the background update check is collected, the server is polled (status,
// side bar, commands view, tray, server log) also while dialogs and result
// windows are open, and a lost connection is made again every tenth tick.
#include "shell/TRV_ClientGui.h"

#include <QFont>
#include <QStackedWidget>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "logs/TRV_HbkLog.h"
#include "records/TRV_ExeVersion.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_CommandView.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "text/TRV_String.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManager.h"

namespace {

// Milliseconds a poll waits for each reply: a server that stops answering
// half-way holds the window this long, not the dialogs' full time-out.
constexpr uint32_t kPollReplyTimeout = 3000;

// The interface's reply time-out for the poll's scope.
class PollTimeout {
public:
    explicit PollTimeout(TRV_HarbrookInterface* remote) : m_Remote(remote), m_Saved(remote->GetReplyTimeout())
    {
        m_Remote->SetReplyTimeout(kPollReplyTimeout);
    }
    ~PollTimeout() { m_Remote->SetReplyTimeout(m_Saved); }
    PollTimeout(const PollTimeout&) = delete;
    PollTimeout& operator=(const PollTimeout&) = delete;

private:
    TRV_HarbrookInterface* m_Remote;
    uint32_t m_Saved;
};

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
    if (m_Interface && !m_ConnectionLost)
        UpdateServerStatus();
    // A lost connection is made again on the same interface object, so the
    // windows open over it keep working once the server is back; a window
    // without one connects when no modal action runs. A disconnect by the
    // user stays until the user connects.
    if (m_TickCount != 0 && m_TickCount % 10 == 0 && !m_LoginRefused && !m_UserDisconnected) {
        if (m_ConnectionLost)
            Reconnect();
        else if (!m_Interface && m_BusyCounter == 0)
            QTimer::singleShot(100, this, &TRV_ClientGui::DefaultConnect);
    }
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

int TRV_ClientGui::UpdateServerStatus()
{
    if (!m_Interface)
        return 0;
    PollTimeout timeout(m_Interface.get());
    TRV_ConfigObj* server = nullptr;
    TRV_ConfigObj* commands = nullptr;
    TRV_ConfigObj* monitors = nullptr;
    if (!m_Interface->GetServerStatusEx(&server, &commands, &monitors)) {
        delete server;
        delete commands;
        delete monitors;
        ShowConnectionLost();
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> serverObject(server), commandsObject(commands), monitorsObject(monitors);
    // The server's read-only mode is followed while connected: its product
    // configuration is read every second poll (a failed read changes
    // nothing; a lost connection shows in the status poll), while no open
    // window works on the copy.
    if (m_TickCount % 2 == 0 && m_BusyCounter == 0 && m_Interface->GetProductConfig(m_ServerConfig.get()))
        ApplyReadOnlyMode();
    const uint32_t commandsStatusId = StatusField(server, "CommandsStatusId", 0);
    const uint32_t tasksStatus = StatusField(server, "TasksStatus", 0);
    const uint32_t lastMessageId = StatusField(server, "LastMessageId", 0xFFFFFFFFu);
    const uint32_t statusCode = StatusField(server, "StatusCode", 0);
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
    if (lastMessageId != m_LastMessageId && m_LogView) {
        TRV_HbkLog fetched(m_ClientUserConfig.get(), 1000, 0);
        uint32_t sessionId = 0;
        if (m_Interface->GetDebugLog(m_LastMessageId, 1000, &sessionId, &fetched))
            m_LogView->UpdateLog(&fetched, sessionId, &m_LastMessageId);
    }
    return 1;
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
    m_CommandView->clear();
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
        UpdateCommandItem(item, command, 1);
    }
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
    if (force || status != item->data(1, Qt::UserRole).toUInt()) {
        item->setIcon(0, QIcon(CommandIconOf(status)));
        const char* date = command->GetField("StartDate");
        const char* time = command->GetField("StartTime");
        item->setText(2, date && *date && time && *time
                             ? QString::fromUtf8(date) + "\n" + QString::fromUtf8(time)
                             : QString("NA"));
        const char* text = command->GetField("StatusString");
        item->setText(4, text && *text ? QString::fromUtf8(text) : QString("NA"));
        item->setData(1, Qt::UserRole, status);
    }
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
