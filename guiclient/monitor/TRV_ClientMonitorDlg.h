// TRV_ClientMonitorDlg: the client's live window over a disk change monitor
// task that runs on the connected server. The window keeps a copy of the
// server's changes in a change report of its own: once a second it asks
// the server for the monitor's status and, when the server holds newer
// changes, for at most 1000 of them from the first id the copy lacks; a new
// monitoring session on the server (a reset) empties the copy and the
// window starts over. Everything else - the change list, the categories
// and their filters, the change actions, the clipboard copies, the
// database export, the saved reports and the charts - is the change
// monitor window's (TRV_MonProcessDlg) over that copy.
//
// The opener keeps the configurations, "Params" and the server interface
// alive while the window exists, calls UpdateDialog, shows the window with
// exec only when that returned 1, and destroys it afterwards. Closing the
// window never stops the monitor on the server. GUI thread only; the
// window's display feeder and classifier run their own threads.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/TRV_MonProcessDlg.h"
#include "results/TRV_ResultWindowOpener.h"
#include "settings/TRV_MonOperation.h"

class TRV_HarbrookInterface;

class TRV_ClientMonitorDlg : public TRV_MonProcessDlg {
    Q_OBJECT
public:
    TRV_ClientMonitorDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* params, TRV_HarbrookInterface* server, const char* commandName,
                         uint32_t taskId);
    ~TRV_ClientMonitorDlg() override;

    // The opener's steps: the window built, filled and, when UpdateDialog
    // succeeded, shown. With an owner it stands modeless beside the parent
    // (the owner keeps what it was opened from, and must close it before
    // the server connection goes) and the call returns at once; without,
    // it runs modal and is destroyed. For a task that has ended (ended
    // nonzero) the server first loads the task's saved state, the window
    // takes its report state, and the server drops the loaded state once
    // the window is gone; when a request fails nothing is shown. 1 when the
    // window was shown.
    static int Follow(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_HarbrookInterface* server, const char* commandName, uint32_t taskId, int ended,
                      const TRV_ResultWindowOwner* owner = nullptr);

    // Loads the command, starts the classification, the display and the
    // 100 ms timer. 0 (logged) when the server's status, the command or
    // its settings cannot be had or an engine does not start.
    int UpdateDialog() override;

    // The window's copy of the server's changes (for the opener and the tests).
    TRV_MonReport* GetChangeReport() const { return GetReport(); }
    const TRV_MonOperation* GetMonOperation() const { return &m_Operation; }
    uint32_t GetTaskId() const { return m_TaskId; }
    uint32_t GetSessionId() const { return m_SessionId; }
    // The status-bar labels: state text, total, current, filtered, actions.
    QLabel* GetStateLabel() const { return GetStatusBarLabel(0); }
    QLabel* GetTotalLabel() const { return GetStatusBarLabel(1); }
    QLabel* GetCurrentLabel() const { return GetStatusBarLabel(2); }
    QLabel* GetFilteredLabel() const { return GetStatusBarLabel(3); }
    QLabel* GetMonitorActionsLabel() const { return GetStatusBarLabel(4); }

    // The name the status bar gives a monitor state.
    static const char* StateName(uint32_t status);

public slots:
    void CloseDialog() override;
    void ContinueMonitor() override;
    void PauseMonitor() override;
    void StopMonitor() override;
    void ResetMonitor() override;

protected:
    // The server's status: the state and its buttons, the counters, a new
    // session, and the next changes fetched. 0 when a request failed (the
    // window is then closed).
    int UpdateStatusBar() override;
    void UpdateTick() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The server began a new session: the copy, the rows, the categories
    // and the filter start over. 1 when classification and display run.
    int ResetView();
    // Fetches the changes after the copy's newest and trims the copy to
    // the monitor's limit. 0 when the request failed.
    int FetchChanges(uint32_t startId, uint32_t stopId);
    // The server's report state into the copy: of the stopped monitor
    // (final, taken once), or of the running one for what the copy holds
    // so far. 1 when it was read.
    int TakeReportState(int final);
    // Stops the timer and the engines and rejects the window.
    void DoCloseDialog();

    TRV_HarbrookInterface* m_Server;
    std::string m_CommandName;
    uint32_t m_TaskId;
    TRV_MonOperation m_Operation;
    unsigned m_Tick = 0;
    uint32_t m_SessionId = 0xFFFFFFFFu;
    int m_Closed = 0;
    // The server holds the ended task's loaded state for this window.
    int m_DropStateOnClose = 0;
    int m_StateTaken = 0;
    // The newest change the running monitor's state was taken for.
    uint32_t m_StateStopId = 0;
};
