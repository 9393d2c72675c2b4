// TRV_ZipEngine: what the compression preview engine (TRV_PZipManager) and
// the ZIP compression engine (TRV_ZipManager) share: the scanner on the
// run's inputs and excluded directories, the rule filter, a fixed pool of
// 64 file tasks circulating free queue -> scanner -> scanner output queue ->
// engine thread -> worker queue -> worker -> ReleaseTask -> free queue,
// worker threads (TRV_ZipEngineWorker) added on demand while the rate
// rises, the counters, the error limits, the pause event, the results
// object, the status texts and the ten status rows.
//
// A derived engine copies its settings into its own operation, prepares
// what it needs (PrepareRun) and calls InitRun; it makes the workers
// (CreateWorker), takes each measured file (FileDone, under the counters
// lock) and finishes its run in StopProcess between the stop of the
// threads and the final status (FinishRun).
//
// Threads: the owner (task manager, utility) runs Init, StartProcess,
// StopProcess and polls; the engine thread runs the loop; the workers call
// ReleaseTask and add to the byte counters. Counters are atomics changed
// under the counters lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "threads/TRV_Event.h"

class TRV_FileTask;
class TRV_Operation;
class TRV_ZipEngineWorker;

// File tasks circulating in one run, and the capacity of each queue.
constexpr uint32_t TRV_ZIP_ENGINE_TASKS = 64;
// Process-log operation type of a failed file.
constexpr uint32_t TRV_ZIP_LOG_TYPE = 16;
// Crash-log name of both engines' runs.
constexpr const char* TRV_ZIP_OPERATION_NAME = "Compression";
constexpr const char* TRV_ZIP_STATUS_RUNNING = "Operation In Progress, Please Wait ...";

// Per-file progress of a worker (the preview's and the archive writer's):
// path, file size, compressed bytes so far (the archive writer leaves it
// 0), percentage, state (10 starting, 11 in progress, 1 done, 0 failed),
// error code and a last word written 0.
struct tagTRV_PZIP_PROGRESS_INFO {
    const char* Path;
    uint64_t FileSize;
    uint64_t CompressedBytes;
    uint32_t Percentage;
    uint32_t State;
    uint32_t ErrorCode;
    uint32_t Reserved;
};
using tagTRV_ZIP_PROGRESS_INFO = tagTRV_PZIP_PROGRESS_INFO;
using TRV_ZipProgressFunc = int (*)(tagTRV_PZIP_PROGRESS_INFO* info, void* userData);

class TRV_ZipEngine : public TRV_HbkProcessManager {
public:
    TRV_ZipEngine(const char* className, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                  TRV_ConfigObj* profile);
    TRV_ZipEngine(const TRV_ZipEngine&) = delete;
    TRV_ZipEngine& operator=(const TRV_ZipEngine&) = delete;
    ~TRV_ZipEngine() override;

    uint32_t ThreadFunc() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 1; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint32_t GetFoundFiles() const { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    void SetTotalDirs(uint32_t dirs) { m_TotalDirs.store(dirs); }
    uint64_t GetCompressSpace() const { return m_CompressSpace.load(); }
    // Processed minus compressed bytes when that is positive, else 0.
    uint64_t GetSavedDiskSpace() const;
    double GetMBPerSec() const { return m_MBPerSec.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    int IsCanceled() const { return IsStopped(); }
    void SetCanceled(int canceled) { SetStopped(canceled); }
    void AddTotalSpace(uint64_t bytes);
    // Bytes a worker read and produced (under the counters lock).
    void AddProcessSpace(uint64_t processed, uint64_t compressed);
    uint32_t GetWorkerCount() const;

    // Called by a worker for every task it took: counts it (measured, or an
    // error unless the work was stopped) and returns it to the free queue.
    int ReleaseTask(TRV_FileTask* task, uint64_t compressedSize);
    // A failed file in the process log: "%s (%s)" of the message and the
    // code's description. 1.
    int ProcessError(const char* message, const char* path, uint32_t code);

    void SetProgressCallback(TRV_ZipProgressFunc callback, void* userData)
    {
        m_ProgressCallback = callback;
        m_ProgressUserData = userData;
    }
    TRV_ZipProgressFunc GetProgressCallback() const { return m_ProgressCallback; }
    void* GetProgressUserData() const { return m_ProgressUserData; }

    TRV_FastDataQueue<TRV_FileTask*>* GetWorkerQueue() { return &m_WorkerQueue; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    // Counters lock of the workers' additions and the report insertions.
    std::mutex& GetCountersLock() { return m_CountersLock; }

    int ClearWorkingData();
    int ClearAll() { return ClearWorkingData(); }

protected:
    // The derived engine's own copy of the settings.
    virtual TRV_Operation* GetOperation() = 0;
    // A new worker of the engine (not started); null when it cannot be made.
    virtual std::unique_ptr<TRV_ZipEngineWorker> CreateWorker() = 0;
    // A file measured or compressed without error, under the counters lock.
    virtual void FileDone(TRV_FileTask* /*task*/, uint64_t /*compressedSize*/) {}
    // After the threads stopped and the queues emptied, before the results
    // and the final status: close what the run opened.
    virtual void FinishRun() {}
    // 1 when the run, its threads stopped and FinishRun done, did not do
    // what was asked (no file found, an archive not written): it ends
    // failed and claims no saved space.
    virtual int IsRunFailed() const { return 0; }
    // The results' "Performance" form: files and megabytes per second.
    virtual const char* GetPerformanceFormat() const = 0;
    // 1 when the engine thread must leave the file out (the run's own
    // output).
    virtual int IsOwnOutput(const TRV_FileTask* /*task*/) { return 0; }

    // Steps of Init after the settings were copied: backup permissions, the
    // scanner on the inputs and the excluded directories, the task pool,
    // the workers and the rules. 1 or 0 (reported).
    int InitRun(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode);
    const char* GetClassName() const { return m_ClassName; }
    // Ends the engine's thread, the scanner and the workers: the first step
    // of a derived engine's destructor, before its own members go.
    void StopThreads();
    // A file found failed after it was counted (its source could not be
    // deleted): one more error file.
    void AddErrorFile();

private:
    int AllocTasks();
    void ClearQueues();
    int InitWorkers();
    int AddWorker(uint32_t* error);
    void ReleaseWorkers();
    int DoProcess();
    int CheckSearchRules(TRV_FileTask* task);
    void UpdateRates(uint64_t* mark);
    void AddWorkersOnDemand();
    void FillResults();

    const char* m_ClassName;
    TRV_ConfigObj m_Results;
    TRV_ProcessLog m_ProcessLog;
    std::mutex m_CountersLock;
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_ScanQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_WorkerQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_HbkTaskPool m_TaskPool;
    TRV_FileScanner m_FileScanner;
    std::vector<std::unique_ptr<TRV_ZipEngineWorker>> m_Workers;
    mutable std::mutex m_WorkersLock;
    TRV_List<uint32_t> m_InputList;
    int m_RulesActive = 0;
    int m_AutoWorkers = 0;
    uint32_t m_WorkersAdded = 0;
    double m_RateAtAddition = 0.0;
    uint32_t m_PerformanceMode = 0;
    uint32_t m_ConsErrors = 0;
    TRV_ZipProgressFunc m_ProgressCallback = nullptr;
    void* m_ProgressUserData = nullptr;
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint64_t> m_CompressSpace{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_MBPerSec{0.0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_Progress{0};
};
