#include "dialogs/TRV_ProgressDlg.h"

#include <QHBoxLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "status/TRV_StatusLabel.h"
#include "threads/TRV_ProgressObj.h"

TRV_ProgressDlg::TRV_ProgressDlg(QWidget* parent, TRV_ProgressObj* worker, int autoClose, int progressBar)
    : TRV_ProgressDlg(parent, worker, autoClose, progressBar, 0)
{
}

TRV_ProgressDlg::TRV_ProgressDlg(QWidget* parent, TRV_ProgressObj* worker, int autoClose, int progressBar,
                                 int cancelButton)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_AutoClose(autoClose), m_Worker(worker), m_CancelButton(cancelButton)
{
    setModal(true);
    setWindowTitle("Operation In Progress, Please Wait ...");
    m_Layout = new QVBoxLayout(this);
    m_Layout->setSpacing(8);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Layout->addWidget(m_Status, 1);
    ShowWorkerStatus();
    if (progressBar) {
        m_Progress = new TRV_ProgressBar(this);
        m_Progress->setFixedHeight(12);
        m_Progress->setRange(0, 100);
        m_Progress->setValue(0);
        m_Layout->addWidget(m_Progress);
    } else {
        m_Layout->addWidget(TRV_GuiNewLine(this, 12));
    }
    QHBoxLayout* row = new QHBoxLayout();
    m_Button = new TRV_ToolButton(this, cancelButton ? "Cancel" : "Close", 60);
    row->addStretch();
    row->addWidget(m_Button);
    row->addStretch();
    m_Layout->addLayout(row);
    if (!cancelButton) {
        m_Button->setEnabled(false);
        m_Button->setFocus();
    }
    connect(m_Button, &QToolButton::clicked, this, &TRV_ProgressDlg::CloseDialog);
    setFixedSize(400, 124);
    SetObjectValid(1);
}

int TRV_ProgressDlg::StartProcess()
{
    m_TimerId = startTimer(200);
    if (m_TimerId == 0) {
        if (m_CancelButton)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProgressDlgEx::StartExport: Cannot start update timer");
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProgressDlg::StartExport: Cannot start update timer");
        return 0;
    }
    return 1;
}

void TRV_ProgressDlg::CloseDialog()
{
    if (m_Worker && m_Worker->IsCompleted())
        accept();
    else
        reject();
}

void TRV_ProgressDlg::ShowWorkerStatus()
{
    if (m_Worker)
        m_Status->SetStatusString(m_Worker->GetRepStatus(), m_Worker->GetStatusString());
}

void TRV_ProgressDlg::WorkerEnded()
{
    killTimer(m_TimerId);
    m_TimerId = 0;
    if (m_CancelButton)
        m_Button->setText("Close");
    else
        m_Button->setEnabled(true);
}

void TRV_ProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Worker) {
        QDialog::timerEvent(event);
        return;
    }
    uint32_t status = m_Worker->GetProcessStatus();
    ShowWorkerStatus();
    if (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS) {
        setWindowTitle("Ready");
        if (m_Progress)
            m_Progress->setValue(100);
        WorkerEnded();
        if (m_AutoClose && m_Worker->IsCompleted())
            accept();
    } else if (status == TRV_STATUS_FAILED) {
        setWindowTitle("Error");
        if (m_Progress)
            m_Progress->setValue(0);
        WorkerEnded();
    } else if (m_Progress) {
        m_Progress->setValue(static_cast<int>(m_Worker->GetProgress()));
    }
}
