// The small modal dialog in which the GUI action controller runs a custom
// command: the program starts without a shell (an argument vector), is
// polled every 200 ms and, with auto-close, the dialog accepts once it has
// ended. Cancel or Esc rejects at once without stopping the program; the
// process object goes with the dialog. Only TRV_ActionCtrlGui creates it.
// GUI thread only.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_Process;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ExecDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ExecDlg(QWidget* parent, int autoClose);
    ~TRV_ExecDlg() override;
    TRV_ExecDlg(const TRV_ExecDlg&) = delete;
    TRV_ExecDlg& operator=(const TRV_ExecDlg&) = delete;

    // Starts the program (arguments[0]) with its arguments and the poll
    // timer; 1 when both run. A program that cannot start is shown to the
    // user with its error number; the other failures are reported.
    int ExecuteCommand(const std::vector<std::string>& arguments);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    uint32_t m_Width = 440;
    uint32_t m_Height = 112;
    int m_TimerId = 0;
    int m_AutoClose;
    TRV_Process* m_Process = nullptr;
    TRV_StatusLabel* m_Status;
    TRV_ToolButton* m_Cancel;
};
