// TRV_SearchActionsCtrl: carries out the result actions of a finished file
// search on a thread of its own: e-mail notifications with the results,
// report files, the export into the report database, custom commands and
// saved user commands. ExecuteActions queues a record
// (TRV_SearchActionResult, with its own clone of the report) for every
// enabled action whose condition holds for the results; the thread works
// through the queue and calls the host's TRV_ActionCtrl for mail, commands
// and following exports. Hosts (the task manager, the command-line utility)
// start it, call ExecuteActions, wait until GetActiveActions is 0 and stop
// it. The list keeps at most MaxAction records: older finished ones go.
//
// Safe forms: a custom command is split into words once (no shell) and run
// by the host as an argument list; a report-file target with no value goes
// to the user's directory, never to the root of a disk.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "search/TRV_SearchActionResults.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchAction;
class TRV_SearchEngine;
class TRV_SearchOperation;
class TRV_SearchReport;

constexpr uint32_t TRV_SEARCH_ACTIONS_QUEUE = 64;
constexpr uint32_t TRV_SEARCH_ACTIONS_MAX = 20;
constexpr const char* TRV_SEARCH_ACTIONS_NOT_ACTIVE = "Harbrook search actions controller is not active.";

class TRV_SearchActionsCtrl : public TRV_ThreadObj {
public:
    TRV_SearchActionsCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                          TRV_ActionCtrl* host);
    ~TRV_SearchActionsCtrl() override;
    TRV_SearchActionsCtrl(const TRV_SearchActionsCtrl&) = delete;
    TRV_SearchActionsCtrl& operator=(const TRV_SearchActionsCtrl&) = delete;

    int StartProcess();
    // Stops the thread (a running export ends) and joins it. 1.
    int StopAll();
    // Drops the queued records and every record of the list. 1.
    int ClearAll();
    // Queues the engine's triggered actions; *userCommands (may be null)
    // gets the user commands queued. 0 at the first failure (what was
    // queued before stays).
    int ExecuteActions(TRV_SearchEngine* engine, uint32_t* userCommands);

    int SendNotification(TRV_SearchReport* report, TRV_SearchOperation* operation, TRV_SearchAction* action);
    int SaveReportFile(TRV_SearchReport* report, TRV_SearchOperation* operation, TRV_SearchAction* action);
    int ExportToDatabase(TRV_SearchReport* report, TRV_SearchOperation* operation, TRV_SearchAction* action);
    int ExecuteCustomCommand(TRV_SearchOperation* operation, TRV_SearchAction* action);
    int ExecuteUserCommand(TRV_SearchOperation* operation, TRV_SearchAction* action);

    uint32_t ThreadFunc() override;
    int ResetCounters();

    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    uint32_t GetExecutedActions() const { return m_ExecutedActions.load(); }
    uint32_t GetMaxAction() const { return m_MaxAction; }
    void SetMaxAction(uint32_t count) { m_MaxAction = count; }
    int GetEnableDebugReports() const { return m_EnableDebugReports; }
    void SetEnableDebugReports(int enable) { m_EnableDebugReports = enable; }
    int GetAutoTestMode() const { return m_AutoTestMode; }
    void SetAutoTestMode(int mode) { m_AutoTestMode = mode; }
    TRV_SearchActionResults* GetActionList() { return &m_ActionList; }
    TRV_FastDataQueue<TRV_SearchActionResult*>* GetActionQueue() { return &m_ActionQueue; }
    uint32_t GetActionCount() const { return m_ActionList.Count(); }
    uint32_t GetSubmittedActions() const { return m_ActionList.GetSubmittedActions(); }
    uint32_t GetCompletedActions() const { return m_ActionList.GetCompletedActions(); }
    uint32_t GetActiveActions() const { return m_ActionList.GetActiveActions(); }

protected:
    int DoSendNotification(TRV_SearchActionResult* record);
    int DoSaveReport(TRV_SearchActionResult* record);
    int DoExportToDatabase(TRV_SearchActionResult* record);
    int DoExecuteCustomCommand(const char* command);
    int DoExecuteUserCommand(const char* name);

private:
    // Appends and queues a filled record; the overflow message when the
    // queue is full. 1, or 0 with the record destroyed.
    int Submit(TRV_SearchActionResult* record, const char* overflow);
    int Carry(TRV_SearchActionResult* record);

    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_ExecutedActions{0};
    uint32_t m_MaxAction = TRV_SEARCH_ACTIONS_MAX;
    int m_EnableDebugReports = 1;
    int m_AutoTestMode = 0;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_ActionCtrl* m_Host;
    TRV_SearchActionResults m_ActionList;
    TRV_FastDataQueue<TRV_SearchActionResult*> m_ActionQueue;
};
