#include "actions/TRV_ExecDlg.h"

#include <QTimerEvent>

#include <new>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "process/TRV_Process.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr const char* kExecRunning = "Executing Action Command, Please Wait ...";

}  // namespace

TRV_ExecDlg::TRV_ExecDlg(QWidget* parent, int autoClose)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_AutoClose(autoClose)
{
    setModal(true);
    setWindowTitle("Executing Action Command ...");
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setGeometry(10, 10, 420, 58);
    m_Status->SetStatusString(3, kExecRunning);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    m_Cancel->setGeometry(190, 78, 60, 24);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Cancel->setFocus();
    setFixedSize(static_cast<int>(m_Width), static_cast<int>(m_Height));
    SetObjectValid(1);
}

TRV_ExecDlg::~TRV_ExecDlg()
{
    delete m_Process;
}

int TRV_ExecDlg::ExecuteCommand(const std::vector<std::string>& arguments)
{
    if (m_Process) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExecDlg::ExecuteCommand: already running.");
        return 0;
    }
    m_Process = new (std::nothrow) TRV_Process();
    if (!m_Process || !m_Process->IsObjectValid()) {
        delete m_Process;
        m_Process = nullptr;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExecDlg::ExecuteCommand: Cannot create process object");
        return 0;
    }
    uint32_t error = 0;
    if (arguments.empty() || !m_Process->Execute(arguments, nullptr, 0, &error)) {
        std::string line;
        for (const std::string& word : arguments)
            line += (line.empty() ? "" : " ") + word;
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                               QString("Error Executing Command (ERR:%1) - '%2'")
                                   .arg(error)
                                   .arg(QString::fromUtf8(line.c_str())));
        delete m_Process;
        m_Process = nullptr;
        return 0;
    }
    m_TimerId = startTimer(200);
    if (m_TimerId == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExecDlg::ExecuteCommand: Cannot start update timer");
        return 0;
    }
    return 1;
}

void TRV_ExecDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Process) {
        QDialog::timerEvent(event);
        return;
    }
    if (m_Process->Wait(0) == TRV_WAIT_OBJECT) {
        m_Status->SetStatusString(1, "Command Completed");
        setWindowTitle("Ready");
        killTimer(m_TimerId);
        m_TimerId = 0;
        m_Cancel->setEnabled(true);
        if (m_AutoClose)
            accept();
        return;
    }
    m_Status->SetStatusString(4, kExecRunning);
}
