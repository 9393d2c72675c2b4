// The modal window that follows one task of the connected server: the
// task's status line, one row per status value of its engine, a progress
// bar when the engine reports a percentage, and Start, Pause, Stop, speed,
// Errors and Hide. It polls the task every 500 ms through the main window's
// interface object and keeps no task data but the command name, task type
// and progress flag read once by InitDialog. Hiding it leaves the task
// running. The configurations and the interface are borrowed. GUI thread
// only.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

#include "core/TRV_Object.h"

class QComboBox;
class TRV_ClientGui;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkStatusList;
class TRV_ProgressBar;
class TRV_StatusLabelEx;
class TRV_ToolButton;

class TRV_ClientProcessDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClientProcessDlg(QWidget* parent, TRV_ClientGui* owner, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_HarbrookInterface* remote, uint32_t taskId, int autoClose);
    ~TRV_ClientProcessDlg() override;
    TRV_ClientProcessDlg(const TRV_ClientProcessDlg&) = delete;
    TRV_ClientProcessDlg& operator=(const TRV_ClientProcessDlg&) = delete;

    // Task info, status rows, the first poll and the timer; 1 when the
    // dialog is ready to run.
    int InitDialog();
    int InitStatusList();
    // One poll; fromTimer: called by the 500 ms timer. 0 when it failed
    // (the dialog then closes itself).
    int UpdateStatus(int fromTimer);
    int UpdateStatusValues(TRV_ConfigObj* values);

    static constexpr const char* kStopQuestion = "Operation in progress, do you want to cancel?";

    uint32_t GetTaskId() const { return m_TaskId; }
    int GetTaskStatus() const { return m_TaskStatus; }
    int IsRunning() const { return m_Running; }
    const char* GetCommandName() const { return m_CommandName; }
    TRV_StatusLabelEx* GetStatusLabel() const { return m_Status; }
    TRV_HbkStatusList* GetStatusList() const { return m_StatusList; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetStartButton() const { return m_Start; }
    TRV_ToolButton* GetPauseButton() const { return m_Pause; }
    TRV_ToolButton* GetStopButton() const { return m_Stop; }
    QComboBox* GetSpeedBox() const { return m_Speed; }
    TRV_ToolButton* GetErrorsButton() const { return m_Errors; }
    TRV_ToolButton* GetHideButton() const { return m_Hide; }

public slots:
    void StartProcess();
    void PauseProcess();
    void StopProcess();
    void ShowErrors();
    void CloseDialog();
    void PerfModeChanged(int index);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TRV_ClientGui* m_Owner;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Interface;
    TRV_StatusLabelEx* m_Status = nullptr;
    TRV_ProgressBar* m_Progress = nullptr;
    TRV_HbkStatusList* m_StatusList = nullptr;
    TRV_ToolButton* m_Start = nullptr;
    TRV_ToolButton* m_Pause = nullptr;
    TRV_ToolButton* m_Stop = nullptr;
    QComboBox* m_Speed = nullptr;
    TRV_ToolButton* m_Errors = nullptr;
    TRV_ToolButton* m_Hide = nullptr;
    int m_TimerId = -1;
    int m_TaskStatus = -1;
    int m_ShownStatus = -1;
    uint32_t m_TaskId;
    int m_TaskType = -1;
    char m_CommandName[260] = "";
    int m_ProgressReported = 0;
    int m_Running = 0;
    int m_Initialised = 0;
    QString m_ShownText;
    int m_AutoClose;
    // Stop paused the task to ask: No resumes only a task paused here.
    int m_PausedToAsk = 0;
};
