/*
 * Shows the live state of one service: a summary line, its servers and its debug log. Init polls
 * once and, on success, starts a one-second timer that repeats UpdateStatus. Two ids held between
 * polls limit the work: the servers id chooses between rebuilding the list and refreshing its
 * rows, and the last message id tells whether to fetch log messages. Double-clicking a row opens
 * the dialog of that server over the same borrowed connection, which must outlive both dialogs.
 */
#include "tika/TRV_TikaStatusDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QSplitter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cinttypes>
#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaInterface.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "host/TRV_TikaLog.h"
#include "host/TRV_TikaServer.h"
#include "host/TRV_TikaServerList.h"
#include "settings/TRV_TikaService.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tika/TRV_TikaLogView.h"
#include "tika/TRV_TikaServerDlg.h"
#include "tika/TRV_TikaServersView.h"
#include "tika/TRV_TikaStatusUpdateLock.h"

namespace {

// Only 0 and 11 have icons of their own; idle, inactive, pending and unknown states share the
// third.
const char* ServerIconOf(uint32_t status)
{
    return status == 0 ? ":/images/error_16px.png" : status == 11 ? ":/images/ready_16px.png" : ":/images/idle_16px.png";
}

// Fills the columns that change from poll to poll. Icon, port and server id are left to the
// callers.
void SetServerFigures(QTreeWidgetItem* item, const TRV_TikaServer* server)
{
    char text[260];
    item->setText(2, TRV_TikaStatusDlg::ServerStateText(server->GetProcessStatus()));
    TRV_FormatSize(server->GetMemoryUsage(), text, sizeof(text));
    item->setText(3, QString::fromUtf8(text));
    TRV_FormatSize(server->GetReadData() + server->GetWriteData(), text, sizeof(text));
    item->setText(4, QString::fromUtf8(text));
    TRV_FormatCount(server->GetReadIOPS() + server->GetWriteIOPS(), text, sizeof(text));
    item->setText(5, QString::fromUtf8(text));
    if (server->GetUpTime()) {
        TRV_FormatTime(server->GetUpTime(), text, sizeof(text));
        item->setText(6, QString::fromUtf8(text));
    } else {
        // Up time 0 is taken as having no up time, not as a duration.
        item->setText(6, "---");
    }
}

}  // namespace

const char* TRV_TikaStatusDlg::ServerStateText(uint32_t status)
{
    switch (status) {
    case 0:
        return "Error";
    case 1:
        return "Inactive";
    case 10:
        return "Idle";
    case 11:
        return "Active";
    case 14:
        return "Pending";
    default:
        return "Unknown";
    }
}

// Maps a process state to the code the status label takes: error 0 gives 5, active 11 gives 3,
// pending 14 gives 4 and the rest, such as idle 10, give 7. UpdateStatus uses the same 3 and 7 for
// some and no active servers.
uint32_t TRV_TikaStatusDlg::ServerStateCode(uint32_t status)
{
    return status == 0 ? 5 : status == 11 ? 3 : status == 14 ? 4 : 7;
}

TRV_TikaStatusDlg::TRV_TikaStatusDlg(QWidget* parent, TRV_TikaService* service, TRV_TikaInterface* connection)
    : QDialog(parent), m_Service(service), m_Connection(connection)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString("%1 - Tika Service Status").arg(QString::fromUtf8(service->GetHostName())));
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(7, "No Active Tika Servers");
    layout->addWidget(m_Status);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_View = new TRV_TikaServersView(splitter, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    m_View->setColumnCount(7);
    m_View->setHeaderLabels({"", "Port", "Status", "Memory", "Data", "IOPS", "Up Time"});
    // Six widths for seven columns: Up Time, the last, is not sized here.
    const int widths[] = {24, 80, 80, 80, 80, 80};
    for (int i = 0; i < 6; ++i)
        m_View->header()->resizeSection(i, widths[i]);
    m_Log = new TRV_TikaLogView(splitter);
    layout->addWidget(splitter, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_TikaStatusDlg::ItemClicked);
    connect(m_Log, &TRV_TikaLogView::ClearLog, this, &TRV_TikaStatusDlg::ClearServiceDebugLog);
    setMinimumSize(600, 340);
    resize(600, 340);
    close->setFocus();
}

TRV_TikaStatusDlg::~TRV_TikaStatusDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

// On 0 no timer runs, and the dialog should not be shown.
int TRV_TikaStatusDlg::Init()
{
    if (!UpdateStatus())
        return 0;
    m_TimerId = startTimer(1000);
    return 1;
}

int TRV_TikaStatusDlg::UpdateStatus()
{
    TRV_ConfigObj* status = nullptr;
    TRV_ConfigObj* servers = nullptr;
    if (!m_Connection->GetServiceStatusEx(&status, &servers)) {
        // Either object may have been set before the call failed, so both are deleted.
        delete status;
        delete servers;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaStatusDlg::UpdateStatus: cannot get the Tika service status");
        return 0;
    }
    // These own both objects until the function returns; the raw pointers used below stay valid
    // for that time.
    std::unique_ptr<TRV_ConfigObj> statusObject(status), serversObject(servers);
    // Defaults for a missing status object or field. With active at 0 the label reads "No Active
    // Tika Servers".
    uint32_t lastMessageId = 0xFFFFFFFFu, serversStatusId = 0xFFFFFFFFu, active = 0;
    if (status) {
        status->GetField("LastMessageId", &lastMessageId);
        status->GetField("ServersStatusId", &serversStatusId);
        status->GetField("ActiveServers", &active);
    }
    if (active)
        m_Status->SetStatusStringEx(3, "%" PRIu32 " Active Tika Server%s", active, active == 1 ? "" : "s");
    else
        m_Status->SetStatusString(7, "No Active Tika Servers");
    // An unchanged id means the same set of servers, so rows are refreshed in place and keep the
    // selection. If the id goes from 7 to 8, the list is rebuilt. The results of both calls are
    // ignored: an unreadable server list does not end the polling.
    if (serversStatusId == m_ServersStatusId)
        UpdateServerList(servers);
    else
        FillServerList(servers);
    m_ServersStatusId = serversStatusId;
    // After a failed fetch the ids still differ, so the next poll asks again from the same
    // position.
    if (m_LastMessageId != lastMessageId) {
        TRV_TikaLog log(500, 0);
        if (m_Connection->GetDebugLog(m_LastMessageId, 500, &log))
            m_Log->UpdateLog(&log, &m_LastMessageId);
    }
    return 1;
}

int TRV_TikaStatusDlg::FillServerList(TRV_ConfigObj* servers)
{
    // Cleared before the data is checked, so null or unreadable data leaves an empty list.
    m_View->clear();
    TRV_TikaServerList list;
    if (!servers || !list.Deserialize(servers))
        return 0;
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        const TRV_TikaServer* server = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(ServerIconOf(server->GetProcessStatus())));
        // The id stored here is how UpdateServerList finds the row's server and how ItemClicked
        // knows which one to open.
        item->setData(0, Qt::UserRole, server->GetServerId());
        item->setText(1, QString::number(server->GetPortNumber()));
        SetServerFigures(item, server);
    }
    return 1;
}

// Matches rows to servers by id, not by position, so the order of the received list does not
// matter. Rows are neither added nor removed: a row without a match keeps its last figures. Null
// or unreadable data changes nothing and returns 0.
int TRV_TikaStatusDlg::UpdateServerList(TRV_ConfigObj* servers)
{
    TRV_TikaServerList list;
    if (!servers || !list.Deserialize(servers))
        return 0;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        for (auto* node = list.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetServerId() == item->data(0, Qt::UserRole).toUInt()) {
                SetServerFigures(item, node->m_Item);
                // The icon follows the state too (not only at a rebuild).
                item->setIcon(0, QIcon(ServerIconOf(node->m_Item->GetProcessStatus())));
                break;
            }
        }
    }
    return 1;
}

void TRV_TikaStatusDlg::timerEvent(QTimerEvent* event)
{
    // Ticks are dropped, not queued, while m_Busy is above zero; the next free tick brings the
    // dialog up to date.
    if (event->timerId() != m_TimerId || m_Busy > 0)
        return;
    if (!UpdateStatus()) {
        // The timer goes first, so that no tick can fail again and open a second box while this
        // one is up.
        killTimer(m_TimerId);
        m_TimerId = -1;
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot communicate with the Tika service.");
        reject();
    }
}

void TRV_TikaStatusDlg::ItemClicked(QTreeWidgetItem*, int)
{
    // Declared first so that it lives until the function returns. That spans exec(), whose event
    // loop keeps delivering this dialog's timer events while the server dialog polls over the same
    // connection.
    TRV_TikaStatusUpdateLock lock(this);
    QTreeWidgetItem* item = m_View->currentItem();
    // The current item can exist without being selected; nothing is opened then.
    if (!item || !item->isSelected())
        return;
    TRV_TikaServerDlg dialog(this, m_Connection, item->data(0, Qt::UserRole).toUInt());
    // The server may be unreachable by now; if the first poll fails, the dialog is never shown.
    if (dialog.Init())
        dialog.exec();
}

void TRV_TikaStatusDlg::ClearServiceDebugLog()
{
    m_Connection->ClearDebugLog();
    // The view has already emptied itself when its signal led here; this call covers direct
    // callers, and clearing twice does no harm.
    m_Log->ResetLog();
    // Forgets the position in the old log. The next poll fetches again if the service reports any
    // other last id.
    m_LastMessageId = 0xFFFFFFFFu;
}
