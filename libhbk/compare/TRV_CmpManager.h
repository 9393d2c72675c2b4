// TRV_CmpManager: one directory compare - a source tree against a
// destination tree, every difference a change in the compare report's
// change list (TRV_CmpReport). The unit of work is a directory pair
// (tagTRV_CMP_ACTION): Init queues the top pair, the compare workers
// (TRV_CmpWorker, one per stream of the process options) take pairs from
// one queue, compare the entries and queue one pair per source
// subdirectory. The manager's thread starts the workers, keeps time and
// waits until no pair is queued or in work; a pair is released only after
// its worker queued the pairs below it, so the run cannot end early.
//
// A stop while pairs are still queued or in work ends the compare as
// canceled (17), whatever the caller asked: a half-done compare is never
// reported as a complete one.
//
// Threads: the owner (task manager or console) runs Init, StartProcess,
// StopProcess and polls; the manager's thread runs DoProcess; the workers
// call CompareDirectories, GetNextAction, ReleaseAction and AddCounters.
// Counters are atomics added under the counters mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "compare/TRV_CmpReport.h"
#include "containers/TRV_DataQueue.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "logs/TRV_ProcessLog.h"
#include "settings/TRV_CmpOperation.h"
#include "threads/TRV_Event.h"

class TRV_CmpWorker;

// One queued unit of work: a directory pair (type 1) or the cancel that
// ends a worker (type 0). The paths live in the same block.
constexpr uint32_t TRV_CMP_ACTION_CANCEL = 0;
constexpr uint32_t TRV_CMP_ACTION_COMPARE = 1;
struct tagTRV_CMP_ACTION {
    uint32_t ActionType;
    uint32_t Depth;
    int32_t CheckExtras;
    char* SourceDir;
    char* DestDir;
};

// Pending directory pairs the queue takes.
constexpr uint32_t TRV_CMP_QUEUE_CAPACITY = 1000000;

class TRV_CmpManager : public TRV_HbkProcessManager {
public:
    TRV_CmpManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_CmpManager(const TRV_CmpManager&) = delete;
    TRV_CmpManager& operator=(const TRV_CmpManager&) = delete;
    ~TRV_CmpManager() override;

    // Copies the settings under the command name and queues the top pair.
    // 0 (reported) without a command name, when the rules cannot be set up
    // or the top pair cannot be queued (100119 for an empty path).
    int Init(const TRV_CmpOperation* operation, const char* commandName, uint32_t* error = nullptr);

    // ---- TRV_HbkProcessManager
    uint32_t ThreadFunc() override;
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override;
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    // The pseudo file systems (/proc, /sys, a tmpfs) below the two trees,
    // which the workers do not enter; set by Init.
    const TRV_PseudoFsFilter& GetPseudoFsFilter() const { return m_PseudoFs; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessedSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- the workers' calls
    // Queues a directory pair; 0 with 100119 (empty path), 100137 (no
    // memory) or 100138 (the queue refused it).
    int CompareDirectories(const char* sourceDir, const char* destDir, uint32_t depth, int checkExtras,
                           uint32_t* error);
    // The oldest queued action within the time-out; 0 when none came.
    int GetNextAction(tagTRV_CMP_ACTION** action, uint32_t timeoutMs);
    // Frees a taken action and counts it released. 1.
    int ReleaseAction(tagTRV_CMP_ACTION* action);
    void AddCounters(uint32_t totalDirs, uint32_t totalFiles, uint64_t totalSpace, uint32_t processedDirs,
                     uint32_t processedFiles, uint64_t processedSpace, uint32_t changes, uint32_t changedDirs,
                     uint32_t changedFiles, uint64_t changedSpace);

    // ---- accessors
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    uint32_t GetProcessedDirs() const { return m_ProcessedDirs.load(); }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles.load(); }
    uint64_t GetProcessedSpace() const { return m_ProcessedSpace.load(); }
    uint32_t GetChangedDirs() const { return m_ChangedDirs.load(); }
    uint32_t GetChangedFiles() const { return m_ChangedFiles.load(); }
    uint64_t GetChangedSpace() const { return m_ChangedSpace.load(); }
    uint32_t GetTotalChanges() const { return m_TotalChanges.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetConsErrors() const { return 0; }
    uint32_t GetAbortOnCriticalErrors() const { return m_AbortOnCriticalErrors; }
    TRV_CmpReport* GetCmpReport() { return &m_Report; }
    TRV_CmpOperation* GetCmpOperation() { return &m_Operation; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    // 1 when the last run left pairs uncompared because it was stopped.
    int IsIncomplete() const { return m_Incomplete.load(); }
    // Clears the report and the log and empties the queue. 1.
    int ClearAll();

private:
    int DoProcess();
    int StartWorkers();
    int StopWorkers();
    void ClearProcessData();
    void AddElapsed(uint64_t* mark);
    int HasPendingWork();

    int32_t m_AbortOnCriticalErrors = 0;
    TRV_PseudoFsFilter m_PseudoFs;
    TRV_Event m_PauseEvent;
    std::atomic<uint32_t> m_QueuedActions{0};
    std::atomic<uint32_t> m_ReleasedActions{0};
    std::mutex m_CounterLock;
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessedDirs{0};
    std::atomic<uint32_t> m_ProcessedFiles{0};
    std::atomic<uint64_t> m_ProcessedSpace{0};
    std::atomic<uint32_t> m_TotalChanges{0};
    std::atomic<uint32_t> m_ChangedDirs{0};
    std::atomic<uint32_t> m_ChangedFiles{0};
    std::atomic<uint64_t> m_ChangedSpace{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<int> m_Incomplete{0};
    TRV_ProcessLog m_ProcessLog;
    TRV_CmpOperation m_Operation;
    TRV_CmpReport m_Report;
    TRV_DataQueue<tagTRV_CMP_ACTION*> m_Queue;
    std::vector<std::unique_ptr<TRV_CmpWorker>> m_Workers;
};
