/*
 * Polls one server of a service and shows its state, figures and log. Init makes the first poll
 * and starts the one-second timer only if that succeeds, so the caller should run the dialog only
 * when Init returns 1. Each tick repeats UpdateStatus, which fetches log messages only when the
 * reported last message id differs from the one held here. The first failed tick stops the polling
 * and closes the dialog. The connection is borrowed and must outlive the dialog.
 */
#include "tika/TRV_TikaServerDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaInterface.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "host/TRV_TikaLog.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tika/TRV_TikaLogView.h"
#include "tika/TRV_TikaStatusDlg.h"

TRV_TikaServerDlg::TRV_TikaServerDlg(QWidget* parent, TRV_TikaInterface* connection, unsigned long serverId)
    : QDialog(parent), m_Connection(connection), m_ServerId(serverId)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Tika Server Status");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(7, "Tika Server Status");
    layout->addWidget(m_Status);
    m_Log = new TRV_TikaLogView(this);
    layout->addWidget(m_Log, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout;
    const char* captions[] = {"Memory:", "Data:", "IOPS:"};
    for (int i = 0; i < 3; ++i) {
        m_Figures[i] = new QLabel(captions[i], this);
        m_Figures[i]->setFixedHeight(24);
        m_Figures[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(m_Figures[i], 1);
    }
    row->addSpacing(10);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(close);
    row->addStretch(1);
    layout->addLayout(row);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_Log, &TRV_TikaLogView::ClearLog, this, &TRV_TikaServerDlg::ClearServerDebugLog);
    setMinimumSize(640, 360);
    resize(640, 360);
    close->setFocus();
}

TRV_TikaServerDlg::~TRV_TikaServerDlg()
{
    // The id is -1 when Init never started the timer or when timerEvent has already stopped it.
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_TikaServerDlg::Init()
{
    if (!UpdateStatus())
        return 0;
    m_TimerId = startTimer(1000);
    return 1;
}

int TRV_TikaServerDlg::UpdateStatus()
{
    const uint32_t id = static_cast<uint32_t>(m_ServerId);
    TRV_ConfigObj* received = nullptr;
    if (!m_Connection->GetServerStatusEx(id, &received)) {
        // A failed call may still have set the object, and deleting null is harmless.
        delete received;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaStatusDlg::UpdateStatus: cannot get the Tika server status - %lu", m_ServerId);
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> status(received);
    // These zeros stand for any field not received. With no status object at all, process 0 is
    // displayed as "Error" and the up time is left out.
    uint32_t process = 0, lastMessageId = 0;
    uint64_t upTime = 0, readIops = 0, writeIops = 0, readData = 0, writeData = 0, memory = 0;
    if (status) {
        status->GetField("ProcessStatus", &process);
        status->GetField("LastMessageId", &lastMessageId);
        status->GetField("UpTime", &upTime);
        status->GetField("ReadIOPS", &readIops);
        status->GetField("WriteIOPS", &writeIops);
        status->GetField("ReadData", &readData);
        status->GetField("WriteData", &writeData);
        status->GetField("MemoryUsage", &memory);
    }
    // The static helpers of the status dialog are shared, so a server has the same state text here
    // as in the servers list.
    const char* state = TRV_TikaStatusDlg::ServerStateText(process);
    const uint32_t code = TRV_TikaStatusDlg::ServerStateCode(process);
    char text[260];
    if (upTime) {
        TRV_FormatTime(upTime, text, sizeof(text));
        m_Status->SetStatusStringEx(code, "Tika Server Status - %s, Up Time - %s", state, text);
    } else {
        m_Status->SetStatusStringEx(code, "Tika Server Status - %s", state);
    }
    TRV_FormatSize(memory, text, sizeof(text));
    m_Figures[0]->setText(QString("Memory: %1").arg(QString::fromUtf8(text)));
    // Reads and writes are added into one figure; the I/O rate below is treated alike.
    TRV_FormatSize(readData + writeData, text, sizeof(text));
    m_Figures[1]->setText(QString("Data: %1").arg(QString::fromUtf8(text)));
    TRV_FormatCount(readIops + writeIops, text, sizeof(text));
    m_Figures[2]->setText(QString("IOPS: %1").arg(QString::fromUtf8(text)));
    // A failed log fetch does not fail the poll. m_LastMessageId then keeps its old value, the ids
    // still differ, and the next tick tries again. On success UpdateLog moves the id on.
    if (m_LastMessageId != lastMessageId) {
        TRV_TikaLog log(500, 0);
        if (m_Connection->GetServerLog(id, m_LastMessageId, 500, &log))
            m_Log->UpdateLog(&log, &m_LastMessageId);
    }
    return 1;
}

void TRV_TikaServerDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    if (!UpdateStatus()) {
        // Stop the timer before prompting: a message box that runs its own event loop would go on
        // receiving ticks, and each failing one would open another box.
        killTimer(m_TimerId);
        m_TimerId = -1;
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot communicate with the Tika service.");
        reject();
    }
}

// Reached through the log view's signal, which is sent after the view has emptied itself, so only
// the remote log is left to clear.
void TRV_TikaServerDlg::ClearServerDebugLog()
{
    m_Connection->ClearServerLog(static_cast<uint32_t>(m_ServerId));
}
