#include "dialogs/TRV_HbkProcessDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_HbkStatusList.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "engine/TRV_HbkProcessManager.h"
#include "status/TRV_StatusLabelEx.h"

namespace {

// The status line's colour of a process status; 0 for a status the dialog
// does not know.
uint32_t ProcessStatusCode(uint32_t status)
{
    switch (status) {
    case TRV_STATUS_FAILED:
    case TRV_STATUS_CANCELED:
    case TRV_STATUS_ABORTED:
        return 5;
    case TRV_STATUS_COMPLETED:
        return 1;
    case TRV_STATUS_IDLE:
        return 3;
    case TRV_STATUS_RUNNING:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
    case 23:
        return 4;
    default:
        return 0;
    }
}

// The word of a final status in the title and the log.
const char* EndWord(uint32_t status)
{
    switch (status) {
    case TRV_STATUS_FAILED:
    case TRV_STATUS_ABORTED:
        return "Failed";
    case TRV_STATUS_COMPLETED:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
    case 23:
        return "Completed";
    case TRV_STATUS_CANCELED:
        return "Canceled";
    default:
        return "Invalid Status";
    }
}

TRV_ToolButton* NewProcessButton(QWidget* parent, const char* caption, unsigned long width, const char* icon)
{
    TRV_ToolButton* button = new TRV_ToolButton(parent, caption, width);
    if (icon)
        button->SetSmallIcon(icon);
    return button;
}

}  // namespace

TRV_HbkProcessDlg::TRV_HbkProcessDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_HbkProcessManager* manager,
                                     const char* title)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_Title(title), m_Manager(manager), m_UserConfig(userConfig)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : "Processing ..."));
    QVBoxLayout* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabelEx(this);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(4, "Operation In Progress, Please Wait ...");
    layout->addWidget(m_Status);
    m_StatusList = new TRV_HbkStatusList(this, 180);
    layout->addWidget(m_StatusList, 1);
    int progress = manager && manager->IsProgressReported();
    if (progress) {
        layout->addSpacing(2);
        m_Progress = new TRV_ProgressBar(this);
        m_Progress->setFixedHeight(12);
        m_Progress->setRange(0, 100);
        m_Progress->setValue(0);
        layout->addWidget(m_Progress);
    }
    layout->addWidget(TRV_GuiNewLine(this, 10));
    QHBoxLayout* row = new QHBoxLayout();
    m_Continue = NewProcessButton(this, "Continue", 80, ":/images/preview_16px.png");
    m_Pause = NewProcessButton(this, "Pause", 66, ":/images/pause.png");
    m_Stop = NewProcessButton(this, "Stop", 60, ":/images/stop.png");
    m_Errors = NewProcessButton(this, "Errors", 64, ":/images/errors_16px.png");
    m_Close = NewProcessButton(this, "Close", 60, nullptr);
    m_Continue->setEnabled(false);
    m_Pause->setEnabled(false);
    m_Errors->setEnabled(false);
    m_Close->setEnabled(false);
    row->addWidget(m_Continue);
    row->addWidget(m_Pause);
    row->addWidget(m_Stop);
    row->addStretch();
    row->addWidget(m_Errors);
    row->addStretch();
    row->addWidget(m_Close);
    layout->addLayout(row);
    connect(m_Continue, &QToolButton::clicked, this, &TRV_HbkProcessDlg::ContinueProcess);
    connect(m_Pause, &QToolButton::clicked, this, &TRV_HbkProcessDlg::PauseProcess);
    connect(m_Stop, &QToolButton::clicked, this, &TRV_HbkProcessDlg::StopProcess);
    connect(m_Errors, &QToolButton::clicked, this, &TRV_HbkProcessDlg::ShowErrors);
    connect(m_Close, &QToolButton::clicked, this, &TRV_HbkProcessDlg::CloseDialog);
    setFixedSize(460, progress ? 348 : 320);
    SetObjectValid(1);
}

const char* TRV_HbkProcessDlg::ProductName() const
{
    return TRV_HbkGetProductName(m_UserConfig ? m_UserConfig->GetProductType() : 0);
}

int TRV_HbkProcessDlg::IsRunning() const
{
    return m_State == TRV_STATUS_RUNNING && m_Manager && m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING &&
           !m_Manager->IsStopInProgress();
}

int TRV_HbkProcessDlg::StartProcess()
{
    m_State = TRV_STATUS_RUNNING;
    m_Pause->setEnabled(true);
    m_Pause->setFocus();
    m_Continue->setEnabled(false);
    m_Close->setEnabled(false);
    m_TimerId = startTimer(200);
    if (m_TimerId == 0)
        m_TimerId = -1;
    return 1;
}

void TRV_HbkProcessDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Manager) {
        QDialog::timerEvent(event);
        return;
    }
    if (m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING || m_Manager->IsStopInProgress()) {
        UpdateStatus();
        return;
    }
    killTimer(m_TimerId);
    m_TimerId = -1;
    m_State = static_cast<int>(m_Manager->GetProcessStatus());
    DoStopProcess(0);
}

int TRV_HbkProcessDlg::UpdateStatus()
{
    if (!m_Manager)
        return 1;
    uint32_t status = m_Manager->GetProcessStatus();
    if (static_cast<int>(status) != m_LastStatus) {
        uint32_t code = ProcessStatusCode(status);
        if (code == 0) {
            code = 5;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkProcessDlg::UpdateStatus: Invalid process status - %ld", static_cast<long>(status));
        }
        m_Status->SetStatusString(code, m_Manager->GetStatusString().c_str());
        if (!m_Manager->IsProgressReported())
            m_Status->SetActive(status == TRV_STATUS_RUNNING ? 1 : 0);
        m_LastStatus = static_cast<int>(status);
    }
    TRV_ProcessLog* log = m_Manager->GetProcessLog();
    m_Errors->setEnabled(log && log->GetOperationCount() > 0);
    m_StatusList->Update(m_Manager);
    if (m_Progress && m_Manager->IsProgressReported())
        m_Progress->setValue(static_cast<int>(m_Manager->GetProgress()));
    return 1;
}

void TRV_HbkProcessDlg::PauseProcess()
{
    if (!IsRunning())
        return;
    m_Manager->Pause();
    m_Paused = 1;
    m_Continue->setEnabled(true);
    m_Continue->setFocus();
    m_Pause->setEnabled(false);
    m_Status->SetStatusString(4, m_Manager->GetStatusString().c_str());
    if (!m_Manager->IsProgressReported())
        m_Status->SetActive(0);
    if (!m_Title)
        setWindowTitle("Paused ...");
    TRV_REPORT(TRV_LEVEL_INFO, "%s: Operation Paused", ProductName());
}

void TRV_HbkProcessDlg::ContinueProcess()
{
    if (!m_Paused || !m_Manager)
        return;
    m_Paused = 0;
    m_Manager->Continue();
    m_Pause->setEnabled(true);
    m_Pause->setFocus();
    m_Continue->setEnabled(false);
    m_Status->SetStatusString(4, m_Manager->GetStatusString().c_str());
    if (!m_Manager->IsProgressReported())
        m_Status->SetActive(1);
    if (!m_Title)
        setWindowTitle("Processing ...");
    TRV_REPORT(TRV_LEVEL_INFO, "%s: Resume Command ...", ProductName());
}

void TRV_HbkProcessDlg::StopProcess()
{
    if (!IsRunning())
        return;
    int pausedHere = 0;
    if (!m_Paused) {
        PauseProcess();
        pausedHere = 1;
    }
    QMessageBox::StandardButton answer =
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", "Operation in progress, do you want to cancel?",
                               QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        if (m_TimerId != -1)
            killTimer(m_TimerId);
        m_TimerId = -1;
        DoStopProcess(1);
        return;
    }
    if (pausedHere && m_State == TRV_STATUS_RUNNING && m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING)
        ContinueProcess();
}

int TRV_HbkProcessDlg::DoStopProcess(int canceled)
{
    if (!m_Manager)
        return 1;
    if (!m_Manager->IsStopInProgress())
        m_Manager->StopProcess(canceled);
    UpdateStatus();
    uint32_t status = m_Manager->GetProcessStatus();
    const bool warnings = !canceled && m_Manager->HasWarnings();
    if (canceled) {
        if (!m_Title)
            setWindowTitle("Operation Canceled");
        TRV_REPORT(TRV_LEVEL_WARNING, "Operation Canceled");
    } else {
        // A run that kept something to look at (a two-way sync's
        // conflicts) says so and stays open, as one with errors does.
        QString text = warnings ? QString("Operation Completed With Warnings")
                                : QString("Operation %1").arg(EndWord(status));
        if (!m_Title)
            setWindowTitle(text);
        if (warnings)
            m_Status->SetStatusString(4, m_Manager->GetStatusString().c_str());
        TRV_REPORT(status == TRV_STATUS_COMPLETED && !warnings ? 3 : 4, "%s", text.toUtf8().constData());
    }
    m_State = static_cast<int>(status);
    if (!canceled && !warnings && m_AutoClose && (m_Manager->GetTotalFiles() != 0 || m_CloseWhenEmpty) &&
        m_Manager->GetErrorFiles() == 0 && (!m_CloseSwitch || *m_CloseSwitch))
        QTimer::singleShot(500, this, &QDialog::accept);
    m_Close->setEnabled(true);
    m_Close->setFocus();
    m_Continue->setEnabled(false);
    m_Pause->setEnabled(false);
    m_Stop->setEnabled(false);
    return 1;
}

void TRV_HbkProcessDlg::ShowErrors()
{
    if (!m_Manager)
        return;
    TRV_ProcessLogDlg dialog(this, m_Manager->GetProcessLog());
    dialog.exec();
}

void TRV_HbkProcessDlg::CloseDialog()
{
    accept();
}

void TRV_HbkProcessDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        StopProcess();
    event->ignore();
}
