// Follows one batch command of the connected server: asks its state and
// counters once a second, lists its batch tasks (server, command, shares,
// state) and starts or stops the whole batch command. Every remote call
// that fails closes the window (logged); the batch command stays on the
// server and its tasks keep running when the window closes. The interface
// is the main window's. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QTreeWidgetItem;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetMenuView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_BatchProcessDlg : public QDialog {
    Q_OBJECT

public:
    TRV_BatchProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_HarbrookInterface* server, const char* batchCommandName);
    ~TRV_BatchProcessDlg() override;

    int UpdateDialog();
    int UpdateStatus();
    int FillTasksView();
    int UpdateTasksView();

    // The row texts of a process status (icon, row text, status line text,
    // status line code).
    static const char* StatusIcon(uint32_t status);
    static const char* StatusText(uint32_t status);
    static const char* StatusLine(uint32_t status, uint32_t* code);

    TRV_NetMenuView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    TRV_ToolButton* GetStartButton() const { return m_Start; }
    TRV_ToolButton* GetStopButton() const { return m_Stop; }
    QLabel* GetCounter(int index) const { return m_Counters[index]; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void StartProcess();
    void StopProcess();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Server;
    std::string m_Name;
    TRV_StatusLabel* m_StatusLabel;
    TRV_NetMenuView* m_View;
    TRV_ToolButton* m_Start;
    TRV_ToolButton* m_Stop;
    QLabel* m_Counters[4];
    int m_TimerId = -1;
    int64_t m_LastSession = -1;
    int64_t m_LastTasksStatus = -1;
};
