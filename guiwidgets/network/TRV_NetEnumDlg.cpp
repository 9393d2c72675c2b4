#include "network/TRV_NetEnumDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetEnumManager.h"
#include "status/TRV_StatusLabelEx.h"
#include "text/TRV_Time.h"

namespace {

const char* LevelIcon(uint32_t level)
{
    switch (level) {
    case 2: return ":/images/led_blue_16px.png";
    case 3: return ":/images/ready_16px.png";
    case 4: return ":/images/warning_16px.png";
    default: return ":/images/error_16px.png";
    }
}

}  // namespace

TRV_NetEnumDlg::TRV_NetEnumDlg(QWidget* parent, TRV_NetEnumManager* manager, int progressBar, int acceptWhenCompleted)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint), m_Manager(manager), m_Log(manager->GetNetEnumLog()),
      m_AcceptWhenCompleted(acceptWhenCompleted)
{
    setModal(true);
    setWindowTitle("Network Search In Progress, Please Wait ...");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    const bool running = m_Manager->IsRunning() != 0;

    m_StatusLabel = new TRV_StatusLabelEx(this);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(4, "Searching Servers and NAS Storage Devices ...");
    if (!progressBar && running)
        m_StatusLabel->SetActive(1);
    layout->addWidget(m_StatusLabel);

    m_LogView = new QTreeWidget(this);
    TRV_GuiSetupList(m_LogView, 1);
    m_LogView->setHeaderLabels({"", "Date", "Time", "Network Resource", "Message"});
    m_LogView->setColumnWidth(0, 22);
    m_LogView->setColumnWidth(1, 90);
    m_LogView->setColumnWidth(2, 70);
    m_LogView->setColumnWidth(3, 180);
    layout->addWidget(m_LogView, 1);

    if (progressBar) {
        m_ProgressBar = new TRV_ProgressBar(this);
        m_ProgressBar->setFixedHeight(12);
        m_ProgressBar->setRange(0, 100);
        m_ProgressBar->setValue(0);
        layout->addWidget(m_ProgressBar);
    } else {
        layout->addWidget(TRV_GuiNewLine(this, 10));
    }

    auto* row = new QHBoxLayout();
    m_SaveButton = new TRV_ToolButton(this, "Save Log ...", 96);
    m_SaveButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_SaveButton->setEnabled(false);
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_NetEnumDlg::SaveLog);
    row->addWidget(m_SaveButton);
    m_Counters = new QLabel(this);
    m_Counters->setFixedHeight(24);
    m_Counters->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Counters->setAlignment(Qt::AlignCenter);
    row->addWidget(m_Counters, 1);
    m_CloseButton = new TRV_ToolButton(this, running ? "Cancel" : "Close", 60);
    connect(m_CloseButton, &QToolButton::clicked, this, &TRV_NetEnumDlg::CloseDialog);
    row->addWidget(m_CloseButton);
    layout->addLayout(row);
    m_CloseButton->setFocus();
    resize(580, 320);
    setMinimumSize(580, 320);
    SetObjectValid(1);
}

TRV_NetEnumDlg::~TRV_NetEnumDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

int TRV_NetEnumDlg::StartProcess()
{
    m_TimerId = startTimer(200);
    if (m_TimerId == 0) {
        m_TimerId = -1;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumDlg::StartProcess: Cannot start update timer");
        return 0;
    }
    return 1;
}

void TRV_NetEnumDlg::SetFinalTitle(uint32_t status)
{
    setWindowTitle(status == TRV_STATUS_COMPLETED  ? "Network Search Completed"
                   : status == TRV_STATUS_CANCELED ? "Network Search Canceled"
                                                   : "Network Search Error");
}

void TRV_NetEnumDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    const uint32_t status = m_Manager->GetProcessStatus();
    if (static_cast<int64_t>(status) != m_LastStatus) {
        char text[TRV_MAX_NAME];
        m_Manager->GetStatusString(text, sizeof(text));
        m_StatusLabel->SetStatusString(m_Manager->GetRepStatus(), text);
        m_LastStatus = status;
    }
    char counters[260];
    m_Manager->BuildStatusStringEx(counters, sizeof(counters));
    m_Counters->setText(QString::fromUtf8(counters));
    UpdateLogView();
    if (m_ProgressBar)
        m_ProgressBar->setValue(static_cast<int>(m_Manager->GetProgress()));
    if (status == TRV_STATUS_RUNNING)
        return;
    m_StatusLabel->SetActive(0);
    SetFinalTitle(status);
    killTimer(m_TimerId);
    m_TimerId = -1;
    m_CloseButton->setText("Close");
    if (m_ProgressBar)
        m_ProgressBar->setValue(100);
    if (status == TRV_STATUS_COMPLETED && m_AcceptWhenCompleted)
        accept();
}

int TRV_NetEnumDlg::UpdateDialog()
{
    const uint32_t status = m_Manager->GetProcessStatus();
    char text[TRV_MAX_NAME];
    m_Manager->GetStatusString(text, sizeof(text));
    m_StatusLabel->SetStatusString(m_Manager->GetRepStatus(), text);
    m_LastStatus = status;
    char counters[260];
    m_Manager->BuildStatusStringEx(counters, sizeof(counters));
    m_Counters->setText(QString::fromUtf8(counters));
    if (m_ProgressBar)
        m_ProgressBar->setValue(static_cast<int>(m_Manager->GetProgress()));
    SetFinalTitle(status);
    UpdateLogView();
    m_SaveButton->setEnabled(true);
    m_CloseButton->setEnabled(true);
    return 1;
}

int TRV_NetEnumDlg::AddLogMessage(tagTRV_NET_ENUM_MESSAGE* message)
{
    auto* item = new QTreeWidgetItem(m_LogView);
    item->setIcon(0, QIcon(LevelIcon(message->Level)));
    char date[260];
    TRV_FormatDateString(&message->Date, 0, date, sizeof(date));
    char time[260];
    snprintf(time, sizeof(time), "%02u:%02u:%02u", message->Time.Hour, message->Time.Minute, message->Time.Second);
    item->setText(1, QString::fromUtf8(date));
    item->setText(2, QString::fromUtf8(time));
    item->setText(3, QString::fromUtf8(message->Resource));
    item->setText(4, QString::fromUtf8(message->Message));
    m_LogView->scrollToItem(item);
    return 1;
}

int TRV_NetEnumDlg::UpdateLogView()
{
    const int64_t newest = m_Log->GetLastMessageId();
    if (newest == 0 || newest == m_LastMessageId)
        return 1;
    // The GUI thread never blocks on the search's log: while a worker holds
    // it, the next tick tries again.
    if (m_Log->GetReady()->Wait(0) != TRV_WAIT_OBJECT)
        return 1;
    auto* node = m_Log->GetHead();
    if (m_LastMessageId != -1) {
        auto* last = m_Log->GetTail();
        while (last && static_cast<int64_t>(last->m_Id) != m_LastMessageId)
            last = last->m_Prev;
        node = last ? last->m_Next : nullptr;
    }
    for (; node; node = node->m_Next) {
        AddLogMessage(node->m_Item);
        m_LastMessageId = node->m_Id;
    }
    m_Log->GetReady()->Set();
    return 1;
}

void TRV_NetEnumDlg::CloseDialog()
{
    if (m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING) {
        if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   "The network search operation is still in progress.\nDo you want to cancel the "
                                   "search operation?",
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        m_Manager->StopAll();
    }
    if (m_Manager->GetProcessStatus() == TRV_STATUS_COMPLETED)
        accept();
    else
        reject();
}

void TRV_NetEnumDlg::SaveLog()
{
    QString answer = TRV_GuiPrompt::Current()->GetSaveFileName(this, "Save Log File", TRV_GuiDefaultDirectory(), "*.txt");
    if (answer.isEmpty())
        return;
    char path[TRV_MAX_PATH];
    uint32_t error = 0;
    if (!TRV_NormalizePath(answer.toUtf8().constData(), path, sizeof(path), 0) || !m_Log->Save(path, &error))
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString("Cannot save log file (ERR:%1) - %2").arg(error).arg(answer));
}
