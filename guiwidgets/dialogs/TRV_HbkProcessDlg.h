// The modal dialog in which the GUI runs a file operation locally: it polls
// an engine manager (already started by the caller, not owned) every 200 ms,
// shows its status text, its status lines and, when the manager reports it,
// a progress bar; it pauses, continues and stops the operation, opens its
// error log, and closes itself 500 ms after a clean end when asked to.
//
// The caller starts the manager, constructs the dialog, sets the auto-close
// options, calls the status list's Init with the manager, StartProcess and
// exec(), then reads the manager's results and destroys the dialog. GUI
// thread only; the manager runs its own threads and is only polled.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class TRV_HbkConfigUser;
class TRV_HbkProcessManager;
class TRV_HbkStatusList;
class TRV_ProgressBar;
class TRV_StatusLabelEx;
class TRV_ToolButton;

class TRV_HbkProcessDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_HbkProcessDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_HbkProcessManager* manager,
                      const char* title);

    // Polling starts; Pause is the focused button. 1.
    int StartProcess();

    // Options the caller sets before StartProcess: close after a clean end,
    // close also after a run over no files, and an outside switch that
    // must be non-zero for the dialog to close by itself (null: none).
    void SetAutoClose(int autoClose) { m_AutoClose = autoClose; }
    void SetCloseWhenEmpty(int closeWhenEmpty) { m_CloseWhenEmpty = closeWhenEmpty; }
    void SetCloseSwitch(int* closeSwitch) { m_CloseSwitch = closeSwitch; }

    TRV_HbkStatusList* GetStatusList() const { return m_StatusList; }
    TRV_StatusLabelEx* GetStatusLabel() const { return m_Status; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetContinueButton() const { return m_Continue; }
    TRV_ToolButton* GetPauseButton() const { return m_Pause; }
    TRV_ToolButton* GetStopButton() const { return m_Stop; }
    TRV_ToolButton* GetErrorsButton() const { return m_Errors; }
    TRV_ToolButton* GetCloseButton() const { return m_Close; }
    int GetDialogState() const { return m_State; }

public slots:
    void StopProcess();
    void PauseProcess();
    void ContinueProcess();
    void ShowErrors();
    void CloseDialog();

protected:
    int UpdateStatus();
    int DoStopProcess(int canceled);
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int IsRunning() const;
    const char* ProductName() const;

    int m_TimerId = -1;
    int m_LastStatus = -1;
    const char* m_Title;
    int m_AutoClose = 0;
    int m_CloseWhenEmpty = 0;
    int* m_CloseSwitch = nullptr;
    TRV_StatusLabelEx* m_Status;
    TRV_ProgressBar* m_Progress = nullptr;
    TRV_HbkStatusList* m_StatusList;
    int m_Paused = 0;
    int m_State = 11;
    TRV_HbkProcessManager* m_Manager;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ToolButton* m_Continue;
    TRV_ToolButton* m_Pause;
    TRV_ToolButton* m_Stop;
    TRV_ToolButton* m_Errors;
    TRV_ToolButton* m_Close;
};
