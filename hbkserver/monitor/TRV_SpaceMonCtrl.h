// TRV_SpaceMonCtrl: the server's disk space monitor. It watches the free
// space of the disks, shares and directories of the user configuration's
// space monitor list: every enabled monitor is checked at its own interval
// by the input workers, the result sets the monitor's status (Normal,
// Warning, Error, Offline), counts consecutive failures and disables a
// monitor that keeps failing, and the first action whose condition holds
// sets the severity and, when it fires, goes to the output workers (mail,
// command). Monitors with a periodic disk space analysis get a saved
// analysis command that runs every AnalyzeFrequency hours.
//
// The server controller owns it, starts it last at start-up and stops it
// first at shut-down. The agents edit the monitor list while it runs; the
// list's change stamp tells the controller to rebuild its check records.
//
// Threads: the controller thread (bookkeeping, wakes every 100 ms), the
// input workers (they measure, so that a slow or hung mount holds up
// nobody: each volume call has a time limit and a call that runs out of
// it is a failed check) and the output workers (present only while fired
// actions wait). The monitor list and the saved commands are read and
// written under the user configuration's lock, as the agents do;
// commands are started after that lock is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "containers/TRV_DataQueue.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HarbrookCtrl;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SpaceMon;
class TRV_SpaceMonAction;
class TRV_SpaceMonInputWorker;
class TRV_SpaceMonList;
class TRV_SpaceMonOutputTask;
class TRV_SpaceMonOutputWorker;

// CheckState of a record besides the check results 1 (success) and 0
// (failure).
constexpr uint32_t TRV_SPACEMON_CHECK_IDLE = 10;
constexpr uint32_t TRV_SPACEMON_CHECK_QUEUED = 14;
// Interval of a failing check that was slow to fail (seconds) and what
// counts as slow (milliseconds).
constexpr uint32_t TRV_SPACEMON_SLOW_RETRY = 60;
constexpr double TRV_SPACEMON_SLOW_CHECK = 1000.0;
// Monitor severities besides those of TRV_SpaceMon.h.
constexpr uint32_t TRV_SPACEMON_REP_OFFLINE = 7;
// Capacity of the output task queue.
constexpr uint32_t TRV_SPACEMON_OUTPUT_QUEUE = 1000000;

// The check record of one enabled monitor.
struct tagTRV_SPACE_MONITOR {
    int32_t Active;
    uint32_t MonitorId;
    uint32_t CheckInterval;  // seconds
    uint32_t CheckState;     // 10 idle, 14 queued; 1 or 0 once measured
    uint32_t ErrorCode;
    uint32_t LastResult;  // 10 before the first check
    char Path[TRV_MAX_PATH];
    double CheckDuration;  // milliseconds of the last check's volume calls
    uint64_t CheckTime;    // absolute seconds of the last check, 0 before the first
    uint64_t TotalSpace;
    uint64_t FreeSpace;
    double FreePercent;
    int32_t ReadOnly;
};

class TRV_SpaceMonCtrl : public TRV_ThreadObj {
public:
    // The server controller may be null (no commands are started then).
    TRV_SpaceMonCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HarbrookCtrl* controller);
    ~TRV_SpaceMonCtrl() override;
    TRV_SpaceMonCtrl(const TRV_SpaceMonCtrl&) = delete;
    TRV_SpaceMonCtrl& operator=(const TRV_SpaceMonCtrl&) = delete;

    // With createDefaults and an empty list, one monitor "Disk %s Monitor"
    // per local disk first. 0 when it runs already or cannot start.
    int StartProcess(int createDefaults, uint32_t inputWorkers, uint32_t outputWorkers);
    int StopAll();
    uint32_t ThreadFunc() override;

    // Queues a fired action (the monitor is copied with its actions).
    int AddOutputTask(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action);
    // Called by an output worker once it has processed the task: deletes it
    // and counts it. 1.
    int CompleteOutputTask(TRV_SpaceMonOutputTask* task);
    // Command type 0 of an action: the monitor's default disk space
    // analysis "Disk Space Monitor - <path>", made on first use.
    int ExecuteDefaultCommand(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action);
    // Command type 1: the saved command named by the action.
    int ExecuteCustomCommand(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action);

    // ---- the controller loop's steps (the loop calls them with the
    // current time in absolute seconds; tests with their own)
    int RestartMonitors();
    int InitMonitors();
    int UpdateMonitors(uint64_t now);
    int ProcessMonitorUpdates(uint64_t now);
    // The first action of the monitor whose condition holds (null when
    // none); actions before it that do not hold lose their trigger state.
    TRV_SpaceMonAction* CheckMonitorActions(TRV_SpaceMon* monitor);
    // Advances the action's trigger state; 1 when it fires now.
    int CheckActionRepeat(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action, uint64_t now);
    int ClearQueues();
    int FreeMonitorRecords();
    int StartInputWorkers();
    int StartOutputWorkers();
    int StopInputWorkers();
    int StopOutputWorkers();

    // ---- parts the workers use
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_HarbrookCtrl* GetController() const { return m_Controller; }
    TRV_FastDataQueue<tagTRV_SPACE_MONITOR*>* GetInputQueue() { return &m_InputQueue; }
    TRV_FastDataQueue<tagTRV_SPACE_MONITOR*>* GetResultQueue() { return &m_ResultQueue; }
    TRV_DataQueue<TRV_SpaceMonOutputTask*>* GetOutputQueue() { return &m_OutputQueue; }

    // ---- state (tests and status)
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    uint32_t GetRecordCount() const { return m_RecordCount; }
    tagTRV_SPACE_MONITOR* GetRecord(uint32_t index) const
    {
        return index < m_RecordCount ? &m_Records[index] : nullptr;
    }
    uint32_t GetSubmittedCount() const { return m_Submitted.load(); }
    uint32_t GetCompletedCount();
    uint32_t GetInputWorkerCount() const { return m_InputWorkers.Count(); }
    uint32_t GetOutputWorkerCount() const { return m_OutputWorkers.Count(); }
    // The time limit of one volume call of the input workers (ms).
    uint32_t GetVolumeTimeout() const { return m_VolumeTimeout.load(); }
    void SetVolumeTimeout(uint32_t milliseconds) { m_VolumeTimeout.store(milliseconds); }

private:
    // Adds the default monitors of the local disks; 0 when the disks
    // cannot be listed.
    int CreateDefaultMonitors();
    // Makes sure the monitor's analysis command exists in the saved
    // commands (the caller holds the user configuration's lock).
    int CheckAnalysisCommand(TRV_SpaceMon* monitor);
    // Starts a saved command by name; its task id, or TRV_NO_ID.
    uint32_t StartCommandByName(const char* name);
    // Continues or leaves alone the task a saved command already has;
    // 1 (with *handled) when nothing more is to be done.
    int ResumeCommandTask(const char* name, int* handled);
    // Loads the saved command of that name and starts it.
    int RunSavedCommand(const char* name, const char* loadMessage);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookCtrl* m_Controller;
    TRV_SpaceMonList* m_Monitors;
    std::atomic<uint32_t> m_ProcessStatus;
    uint32_t m_LastMonitorsStatus;
    uint32_t m_InputWorkerCount;
    uint32_t m_OutputWorkerCount;
    tagTRV_SPACE_MONITOR* m_Records;
    uint32_t m_RecordCount;
    TRV_FastDataQueue<tagTRV_SPACE_MONITOR*> m_InputQueue;
    TRV_FastDataQueue<tagTRV_SPACE_MONITOR*> m_ResultQueue;
    TRV_List<TRV_SpaceMonInputWorker*> m_InputWorkers;
    TRV_List<TRV_SpaceMonOutputWorker*> m_OutputWorkers;
    TRV_DataQueue<TRV_SpaceMonOutputTask*> m_OutputQueue;
    std::atomic<uint32_t> m_Submitted;
    uint32_t m_Completed;
    std::mutex m_CounterLock;
    std::atomic<uint32_t> m_VolumeTimeout;
};
