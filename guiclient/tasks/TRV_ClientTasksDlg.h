// The task list of the connected server (at most 100 tasks), refreshed every
// 500 ms while open: the whole list when the server's task-list counter
// moved, else the figures of the running tasks. Continue, pause, stop and
// delete the selected tasks, show a task's error log, and open a task: its
// progress window, its monitor window or its results (through the main
// window's result steps). The configurations, rule set and interface are
// borrowed. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_ClientGui;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleSet;
class TRV_StatusLabel;
class TRV_TaskView;
class TRV_ToolButton;

class TRV_ClientTasksDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ClientTasksDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* params, TRV_SearchRuleSet* ruleSet, TRV_HarbrookInterface* remote);
    ~TRV_ClientTasksDlg() override;
    TRV_ClientTasksDlg(const TRV_ClientTasksDlg&) = delete;
    TRV_ClientTasksDlg& operator=(const TRV_ClientTasksDlg&) = delete;

    // The first fill and the refresh timer; 1 when the list was read.
    int FillDialog();
    int UpdateDialog(int force);
    int FillTaskList();
    int UpdateTaskList();
    int TasksContextMenuEvent(QContextMenuEvent* event);
    // The task progress window over the task, the refresh resting meanwhile.
    int ShowTaskProgress(uint32_t taskId, int autoClose);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_TaskView* GetView() const { return m_View; }
    TRV_ToolButton* GetContinueButton() const { return m_Continue; }
    TRV_ToolButton* GetPauseButton() const { return m_Pause; }
    TRV_ToolButton* GetStopButton() const { return m_Stop; }
    TRV_ToolButton* GetViewButton() const { return m_ViewButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_Delete; }
    TRV_ToolButton* GetHideButton() const { return m_Hide; }
    int IsRefreshEnabled() const { return m_RefreshEnabled; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ContinueTask();
    void PauseTask();
    void StopTask();
    void ViewTask();
    void ViewProcessLog();
    void DeleteTask();

protected:
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The selected tasks in view order; the walk ends at the first failure.
    void ActOnSelected(const char* nothingSelected, const char* question,
                       int (*act)(TRV_HarbrookInterface* remote, uint32_t taskId), const char* failure);

    TRV_ClientGui* m_Window;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleSet* m_RuleSet;
    TRV_HarbrookInterface* m_Interface;
    TRV_StatusLabel* m_Status = nullptr;
    TRV_TaskView* m_View = nullptr;
    TRV_ToolButton* m_Continue = nullptr;
    TRV_ToolButton* m_Pause = nullptr;
    TRV_ToolButton* m_Stop = nullptr;
    TRV_ToolButton* m_ViewButton = nullptr;
    TRV_ToolButton* m_Delete = nullptr;
    TRV_ToolButton* m_Hide = nullptr;
    int m_TimerId = -1;
    uint32_t m_LastTasksStatus = 0xFFFFFFFFu;
    int m_RefreshEnabled = 1;
};
