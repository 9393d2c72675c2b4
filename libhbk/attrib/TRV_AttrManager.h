// TRV_AttrManager: the attribute and date change engine. The scanner lists
// the inputs (directories come through as tasks of their own), the manager
// thread filters the files through the command's rules and hands files and
// directories to a pool of TRV_AttrWorker threads, which switch attribute
// bits on and off and set the dates the settings ask for. Exactly 64 file
// tasks circulate through the free pool, the scan queue and the worker
// queue. There is no report file: counters, the process log and a small
// "Results" object.
//
// Threads: the owner (task manager or console) runs Init, StartProcess,
// StopProcess and polls; the manager thread runs the loop; the workers
// call ReleaseTask. Counters change under the counter mutex and are read
// through atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_AttrOperation.h"
#include "threads/TRV_Event.h"

class TRV_AttrWorker;
class TRV_FileTask;

// File tasks circulating in one run.
constexpr uint32_t TRV_ATTR_MANAGER_TASKS = 64;
// Process-log operation type of a failed change.
constexpr uint32_t TRV_ATTR_LOG_TYPE = 13;

class TRV_AttrManager : public TRV_HbkProcessManager {
public:
    TRV_AttrManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_AttrManager(const TRV_AttrManager&) = delete;
    TRV_AttrManager& operator=(const TRV_AttrManager&) = delete;
    ~TRV_AttrManager() override;

    // Copies the settings, sets up the scanner on the inputs, allocates the
    // tasks and starts the workers. 1, or 0 (reported).
    int Init(const TRV_AttrOperation* operation, const TRV_EngineInputs& inputs);

    uint32_t ThreadFunc() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // Empties the queues, ends the workers and clears the scanner's data.
    int ClearWorkingData();
    int ClearAll() { return ClearWorkingData(); }
    const TRV_AttrOperation* GetAttrOperation() const { return &m_Operation; }
    void AddTotalSpace(uint64_t bytes);
    // Every results field, "%-30s - %s" (or "%-30s" for an empty value).
    void ShowResults(FILE* stream);
    // Waits up to 100 ms for a scanned task that passes the filter: 1 with
    // the task, 0 (a failing task went back to the free pool).
    int GetNextTask(TRV_FileTask** task);

    // Called by the workers: counts the task and puts it back in the pool.
    void ReleaseTask(TRV_FileTask* task);
    uint32_t GetDirectories() const { return m_ProcessedDirs.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }

private:
    int AllocTasks();
    void ClearQueues();
    int InitWorkers(uint32_t count);
    void ReleaseWorkers();
    int DoProcess();
    int PassesFilter(TRV_FileTask* task);
    int CheckSearchRules(TRV_FileTask* task);
    void AddElapsed(uint64_t* mark);
    void FillResults();

    TRV_ProcessLog m_ProcessLog;
    TRV_AttrOperation m_Operation;
    TRV_ConfigObj m_Results;
    TRV_FileScanner m_FileScanner;
    TRV_Event m_PauseEvent;
    std::mutex m_CounterLock;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ScanQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_WorkerQueue;
    TRV_HbkTaskPool m_TaskPool;
    std::vector<std::unique_ptr<TRV_AttrWorker>> m_Workers;
    TRV_List<uint32_t> m_InputList;
    int m_HasRules;
    uint32_t m_PerformanceMode;
    uint32_t m_ConsErrors;
    std::atomic<uint32_t> m_ProcessedFiles;
    std::atomic<uint32_t> m_ProcessedDirs;
    std::atomic<uint32_t> m_ErrorFiles;
    std::atomic<uint64_t> m_TotalSpace;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_FilesPerSec;
    std::atomic<uint32_t> m_Progress;
};
