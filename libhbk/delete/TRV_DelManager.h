// TRV_DelManager: one "File Delete" operation. The file scanner lists the
// inputs into file tasks, the manager's thread moves them to the delete
// workers (TRV_DelWorker), which delete (or wipe and delete) the files the
// rules select and hand each task back (ReleaseTask): 64 tasks circulate
// through three bounded queues. Directories go as their last file goes;
// StopProcess then removes what is left and records the report
// (TRV_DelReport), the delete log, the results signature and the e-mail
// notifications.
//
// Deletions stay inside the inputs: files are removed relative to their
// input, never through a link; a whole input tree is removed (walking with
// openat and unlinkat, links removed as links) only after a complete,
// non-selective run that did not wipe. After a cancel, an abort, a wipe or a
// selective run only directories left empty are removed, bottom-up. A disk
// root ("/" or a mount point) is emptied, never removed. An input that does
// not exist is an error of the run, not a silent success.
//
// Threads: the owner runs Init, StartProcess, Pause, Continue, the getters
// and StopProcess; the manager's thread runs DoProcess; the workers call
// ReleaseTask. Counters change under the counters mutex and are read
// through atomics.
#pragma once

#include <atomic>
#include <deque>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "delete/TRV_DelReport.h"
#include "digest/TRV_SigSha1.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "fs/TRV_WipeCheck.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_DelOperation.h"
#include "threads/TRV_Event.h"

class TRV_DelWorker;
class TRV_FileTask;
class TRV_LogManager;
class TRV_TreeWalker;

// File tasks circulating in one run.
constexpr uint32_t TRV_DEL_MANAGER_TASKS = 64;

class TRV_DelManager : public TRV_HbkProcessManager {
public:
    TRV_DelManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_DelManager(const TRV_DelManager&) = delete;
    TRV_DelManager& operator=(const TRV_DelManager&) = delete;
    ~TRV_DelManager() override;

    // Copies the settings, sets up the scanner on the inputs, the rules, the
    // delete log, the tasks and the workers. 1 when ready to start; 0
    // (reported) otherwise.
    int Init(const TRV_DelOperation* operation, const TRV_EngineInputs& inputs);

    // ---- TRV_HbkProcessManager
    uint32_t ThreadFunc() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_Operation.GetProcessOptions()->GetPerfMode(); }
    int GetSendErrorNotifications() override { return m_Operation.GetSendErrorNotifications(); }
    int GetSendStatusNotifications() override { return m_Operation.GetSendStatusNotifications(); }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_DeletedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_DeletedSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return m_Report.GetProcessLog(); }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- the workers' call: counts the task, removes its directory when
    // it was the last file there (through the worker's remover when given),
    // logs and signs it, and puts it back (or, without giveBack, leaves that
    // to GiveBackTasks, which puts back a worker's batch in one step).
    // succeeded: 1 deleted, 0 failed, -1 kept as a mount point left.
    void ReleaseTask(TRV_FileTask* task, int matched, int succeeded, TRV_TreeWalker* remover = nullptr,
                     int giveBack = 1);
    void GiveBackTasks(TRV_FileTask** tasks, uint32_t count);

    TRV_DelReport* GetDelReport() { return &m_Report; }
    TRV_DelOperation* GetDelOperation() { return &m_Operation; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    const char* GetResultsSignature() const { return m_ResultsSignature; }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    uint32_t GetDeletedDirs() const { return m_DeletedDirs.load(); }
    uint32_t GetDeletedFiles() const { return m_DeletedFiles.load(); }
    uint64_t GetDeletedSpace() const { return m_DeletedSpace.load(); }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs.load(); }
    uint32_t GetExcludedFiles() const { return m_ExcludedFiles.load(); }
    uint64_t GetExcludedSpace() const { return m_ExcludedSpace.load(); }
    uint64_t GetStartTime() const { return m_StartTime; }
    uint64_t GetStopTime() const { return m_StopTime; }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    void SetProgress(uint32_t progress) { m_Progress.store(progress); }
    int IsSelective() const { return m_Selective; }
    // What the wipe could promise on the volume of the first input (empty
    // without a wipe).
    const std::string& GetWipeNote() const { return m_WipeNote; }
    const tagTRV_WIPE_VOLUME* GetWipeVolume(const char* path);
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }

    // Prints every result field ("%-30s - %s"). 1.
    int ShowResults();
    int ClearWorkingData();
    int ClearAll();

private:
    int DoProcess();
    int AllocTasks();
    void ClearQueues();
    int InitWorkers(uint32_t count);
    void ReleaseWorkers();
    // complete: the run ended neither canceled nor aborted.
    int ClearPendingDeleteDirs(int complete);
    // 1 when the input directory was kept (error) only for a mount point
    // below it that the scan left.
    int HoldsMountPointLeft(const std::string& dir, uint32_t error);
    int DeleteInputDirectories();
    int DeleteLoadedInputsFiles();
    int SendNotifications();
    int BuildSummary(TRV_ConfigObj* summary);
    void AddElapsed(uint64_t* mark);
    // The scanner's excluded directories, without the input links the run
    // removes.
    uint32_t ExcludedDirsOfScan();
    void CheckErrorLimits(uint32_t errors, uint32_t consecutive);

    TRV_DelReport m_Report;
    TRV_DelOperation m_Operation;
    TRV_FileScanner m_FileScanner;
    TRV_Event m_PauseEvent;
    std::mutex m_CounterLock;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ScanQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_WorkerQueue;
    TRV_HbkTaskPool m_TaskPool;
    std::vector<std::unique_ptr<TRV_DelWorker>> m_Workers;
    TRV_List<unsigned long> m_LoadedLists;
    std::vector<std::string> m_InputDirs;
    // Inputs that are symbolic links: removed as links, never followed.
    std::vector<std::string> m_InputLinks;
    std::mutex m_PendingLock;
    // Directories left holding entries when their last file went, each
    // with the walk's root it is reached from (its input's parent).
    std::vector<std::pair<std::string, std::string>> m_PendingDirs;
    std::unique_ptr<TRV_LogManager> m_DeleteLog;
    TRV_SigSha1 m_Signer;
    char m_ResultsSignature[TRV_MAX_NAME] = {};
    int m_Selective = 0;
    uint32_t m_WorkerCount = 1;
    uint32_t m_ConsErrors = 0;
    uint64_t m_StartTime = 0;
    uint64_t m_StopTime = 0;
    std::mutex m_VolumeLock;
    std::deque<std::pair<uint64_t, tagTRV_WIPE_VOLUME>> m_Volumes;  // addresses stay while it grows
    std::string m_WipeNote;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_DeletedDirs{0};
    std::atomic<uint32_t> m_DeletedFiles{0};
    std::atomic<uint64_t> m_DeletedSpace{0};
    std::atomic<uint32_t> m_ExcludedDirs{0};
    std::atomic<uint32_t> m_ExcludedFiles{0};
    std::atomic<uint64_t> m_ExcludedSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_ErrorCount{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
};
