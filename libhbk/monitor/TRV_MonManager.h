// TRV_MonManager: runs one disk change monitoring operation. It watches each
// input directory of a TRV_MonOperation with one file-system monitor,
// filters each change by the excluded directories and the operation's
// file-matching rules, records it in its TRV_MonReport with the item's
// size, attributes and owner, keeps the change count, total size, process
// time and change rate, and tells its host when the operation's actions are
// due (a number of changes, a change rate, a time-out). The host then calls
// ExecuteAction, which hands a copy of the report to the action controller,
// and Reset, which starts a new session while monitoring goes on.
//
// Nothing is dropped in silence: the change list is bounded (without actions
// by "MaxChange", with actions by the larger of "MaxChange" and the change
// trigger, at most TRV_MON_MAX_LIST_CHANGES) and every change it no longer
// holds is counted (GetDroppedChanges, "Dropped Changes" in the report);
// when the action queue is full the session is kept and the actions are
// asked for again at the next poll; a queue overflow of the kernel and a
// directory left unwatched (a system limit) are process-log errors, and the
// status line says the monitoring is incomplete. Time spent paused counts
// neither in the process time nor in the rate and the time-out.
//
// Threads: the host's thread (Init, start, stop, pause, polls, actions,
// Reset), the manager's thread (timing), one thread per file-system monitor
// (MonitorCallback) and the action controller's. The manager lock
// (GetReady) guards the report and the counters; any other thread that
// reads the report holds it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_MonActionCtrl.h"
#include "monitor/TRV_MonExcludeDirs.h"
#include "monitor/TRV_MonReport.h"
#include "settings/TRV_MonOperation.h"
#include "threads/TRV_Event.h"

class TRV_FileSystemMonitor;
class TRV_SearchRuleList;
struct tagTRV_FILE_INFO;
struct tagTRV_FSMON_CHANGE;

// The most changes a session's list holds when actions empty it.
constexpr uint32_t TRV_MON_MAX_LIST_CHANGES = 1000000;
// The process time before which the change-rate trigger is not tested.
constexpr uint64_t TRV_MON_RATE_SETTLE_TIME = 10000;

class TRV_MonManager : public TRV_HbkProcessManager {
public:
    TRV_MonManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_MonManager() override;
    TRV_MonManager(const TRV_MonManager&) = delete;
    TRV_MonManager& operator=(const TRV_MonManager&) = delete;

    // Prepares a session on a copy of the operation and the input
    // directories; 0 (reported) without inputs, for a missing input, bad
    // rules or excluded directories, or an action controller that cannot
    // start.
    int Init(TRV_MonOperation* operation, TRV_List<uint32_t>* inputDirs);

    // ---- TRV_HbkProcessManager
    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_HbkProcessManager::Destroy(); }
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    int IsActionRequired() override;
    int ExecuteAction() override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return m_TotalChanges.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSize.load(); }
    uint32_t GetProcessFiles() override { return m_TotalChanges.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSize.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;

    // Ends the session and starts a new one (the excluded directories
    // stay). While actions wait for room in the full action queue the
    // session is kept and 0 is returned.
    int Reset();
    // The report's and the counters' data.
    int ClearAll();
    // One change of a file-system monitor (its thread). 1 when recorded or
    // ignored, 0 when it could not be recorded.
    int MonitorCallback(tagTRV_FSMON_CHANGE* change);
    // 1 when a directory of the list is one of the inputs (byte for byte).
    int AreDirsMonitored(TRV_List<uint32_t>* directories);

    TRV_MonReport* GetMonReport() { return &m_Report; }
    // The ids of the oldest change kept and of the one after the newest, as
    // the monitor status tells a client. Once the ended task's report is
    // stored and its changes dropped from memory (SaveState, ClearState),
    // the window the changes had, until a LoadState or a new session. Under
    // GetReady.
    void GetChangeWindow(uint32_t* startId, uint32_t* stopId) const;
    TRV_MonActionCtrl* GetMonActionCtrl() { return &m_ActionCtrl; }
    const TRV_MonOperation* GetMonOperation() const { return &m_Operation; }
    TRV_MonExcludeDirs* GetExcludeDirs() { return &m_ExcludeDirs; }
    TRV_Event* GetReady() { return &m_Lock; }
    uint32_t GetSessionId() const { return m_SessionId; }
    void SetSessionId(uint32_t id) { m_SessionId = id; }
    double GetChangeRate() const { return m_ChangeRate.load(); }
    double GetFilesPerSec() const { return m_ChangeRate.load() / 60.0; }
    uint32_t GetDroppedChanges() const { return m_DroppedChanges.load(); }
    // Directories the monitors could not watch (system limits, errors),
    // also once the run ended.
    uint32_t GetUnwatchedDirs() const;
    uint32_t GetOverflows() const;
    // 1 when the last ExecuteAction found the action queue full (the
    // session is kept for the next try).
    int IsActionDeferred() const { return m_ActionDeferred.load(); }
    static const char* GetChangeDescription(const tagTRV_MONITOR_CHANGE* change);
    // 1 once the run's directories are watched (until the run ends).
    int IsWatching() const { return m_Watching.load(); }
    // Waits until the change count is no longer seen, the watch ended or
    // the time passed; 0 when the run does not watch (any more).
    int WaitForChange(uint32_t seen, uint32_t milliseconds);

protected:
    // Sets the session's monitoring time (a restored session) and its rate.
    void RestoreProcessTime(uint64_t milliseconds);
    int Evaluate(const char* path, const char* directory, const char* name, const char* owner,
                 const tagTRV_FILE_INFO* info);
    int StartWorkers();
    void StopWorkers();
    // 1 when every monitor's status is the status.
    int VerifyWorkersStatus(uint32_t status);
    int DoMonitor();

private:
    static int Callback(tagTRV_FSMON_CHANGE* change, void* context);
    static void NoticeCallback(uint32_t kind, const char* message, void* context);
    // The list's bound of the session.
    uint32_t GetListLimit() const;
    void UpdateRate();
    // Drops the stored report's changes from memory, remembering the stop
    // id they reached. Under m_Lock.
    void DropChanges();

    TRV_MonOperation m_Operation;
    TRV_Event m_PauseEvent;
    std::atomic<int> m_Paused{0};
    TRV_MonActionCtrl m_ActionCtrl;
    TRV_MonReport m_Report;
    TRV_List<uint32_t> m_Inputs;
    TRV_MonExcludeDirs m_ExcludeDirs;
    // The monitors of the run (the manager's thread starts and stops them;
    // the host reads their counters).
    mutable std::mutex m_MonitorsLock;
    // Wakes WaitForChange: a change counted, the watch ended.
    std::mutex m_ChangeLock;
    std::condition_variable m_ChangeCounted;
    std::vector<std::unique_ptr<TRV_FileSystemMonitor>> m_Monitors;
    // What the monitors of the run that ended could not watch.
    std::atomic<uint32_t> m_StoppedUnwatched{0};
    TRV_SearchRuleList* m_Rules = nullptr;
    TRV_ProcessLog m_ProcessLog;
    TRV_Event m_Lock;
    // The report's stop id when its changes were dropped after storing;
    // TRV_NO_ID while the report holds them.
    uint32_t m_DroppedStopId = TRV_NO_ID;
    uint32_t m_SessionId = 0;
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_ChangeRate{0.0};
    std::atomic<uint64_t> m_TotalSize{0};
    std::atomic<uint32_t> m_TotalChanges{0};
    std::atomic<uint32_t> m_DroppedChanges{0};
    std::atomic<int> m_ActionDeferred{0};
    std::atomic<int> m_Watching{0};
    int m_LimitWarned = 0;
};
