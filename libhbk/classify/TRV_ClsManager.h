// TRV_ClsManager: the engine of the "File Classification" operation. It
// scans the inputs with the file scanner and has its workers
// (TRV_ClsManagerW) classify every scanned file with one classification
// plug-in and either record it in the report's result tree (process mode
// 0) or act on it once per class and group: link it (1), copy it (2), move
// it (3), move it and leave a link behind (4) into per-class directories
// under the destination root, or run a command with the class path and the
// file path (5). When the run stops the counters move into the report,
// which the manager can save as a report file or into the report database.
//
// Destinations: every group and class name becomes exactly one directory
// name below the destination root (BuildDestComponent), and every class
// directory is checked to resolve inside the root before anything is
// written into it. Names are claimed by creating the file or link where
// nothing exists yet, so an existing file is never replaced.
//
// Owners: the task manager, the command-line utility and the GUI. The
// manager owns its settings copy, report, process log, scanner, plug-in,
// workers, queues and the 256 file tasks (the task array is their only
// owner; the queues only point at them).
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue,
// StopProcess and polls; the engine thread runs DoProcess; every worker has
// a process thread and a write thread. The counters are updated under the
// counter lock of the status values and read without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "classify/TRV_ClsReport.h"
#include "classify/TRV_ClsStatusValues.h"
#include "clsmodel/TRV_ClsModule.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_ClsOperation.h"
#include "threads/TRV_Event.h"

class TRV_ClsManagerW;

// File tasks of a run at the least (and the capacity of the task queues);
// a run of many scanner threads makes TRV_CLS_MANAGER_SCANNER_TASKS for
// each of them.
constexpr uint32_t TRV_CLS_MANAGER_TASKS = 256;
constexpr uint32_t TRV_CLS_MANAGER_SCANNER_TASKS = 64;
constexpr const char* TRV_CLS_MANAGER_OPERATION = "File Classification";
constexpr const char* TRV_CLS_MANAGER_THREAD = "TRV_ClsManager::StartProcess";
constexpr const char* TRV_CLS_STATUS_RUNNING = "Classification In Progress, Please Wait ...";
constexpr const char* TRV_CLS_MSG_NO_INPUTS = "No input directories to classify.";
constexpr const char* TRV_CLS_STATUS_START_FAILED = "Error Starting Scanning Process";
constexpr const char* TRV_CLS_STATUS_IDLE = "Idle";

// Process-log operation codes of the run's items.
constexpr uint32_t TRV_CLS_LOG_CLS = 0;
constexpr uint32_t TRV_CLS_LOG_COPY = 5;
constexpr uint32_t TRV_CLS_LOG_HSM = 8;

// Task type of the stop entries of the process queue.
constexpr uint32_t TRV_CLS_TASK_STOP = 0;

class TRV_ClsManager : public TRV_HbkProcessManager {
public:
    TRV_ClsManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_ClsManager() override;
    TRV_ClsManager(const TRV_ClsManager&) = delete;
    TRV_ClsManager& operator=(const TRV_ClsManager&) = delete;

    // Prepares a run: settings copy, destination root, scanner, inputs,
    // excludes, plug-in, rules and the 256 file tasks. 1, or 0 (reported);
    // the next Init starts again from ResetAll.
    int Init(const TRV_ClsOperation* operation, const TRV_EngineInputs& inputs);

    // ---- the thread and the run
    uint32_t ThreadFunc() override;
    int DoProcess();

    // ---- services of the workers
    // Counts one finished file and gives its task back. passed: the file
    // went through the filters; ok: every action on it succeeded. 1.
    int ReleaseTask(TRV_FileTask* task, int passed, int ok);
    // One finished file of a worker's batch.
    struct FinishedTask {
        TRV_FileTask* task;
        int passed;
        int ok;
    };
    // As ReleaseTask for every file of a batch: the counters change under
    // one lock and the tasks go back in one step, so that a waiting scan
    // worker is woken once for all of them. 1.
    int ReleaseTaskBatch(const FinishedTask* finished, uint32_t count);
    // Files whose tasks went back before they were recorded in the results
    // (a recording worker keeps what it needs of them): the run ends only
    // once they are recorded too.
    void AddUnrecorded(uint32_t count) { m_Unrecorded.fetch_add(count, std::memory_order_relaxed); }
    void RemoveUnrecorded(uint32_t count) { m_Unrecorded.fetch_sub(count, std::memory_order_release); }
    // Files already counted as done that the results could not take: error
    // files.
    void CountFailedFiles(uint32_t count);
    // Creates the class directory below the destination root (each missing
    // level) and registers it; a directory that does not resolve inside the
    // root is refused. Call with the destination lock held. 1, or 0 with
    // the error number (logged).
    int ValidateDestPath(const char* directory, uint32_t* error);
    // A fatal error of a worker: the error code becomes the run's abort
    // code and the abort event is set; the run ends as aborted.
    void AbortRun(uint32_t error);
    // The name as one directory or file name component: "/", "\", control
    // characters and NUL become "_", "." and ".." become "_" and "__", an
    // empty name "_", and the result is cut to 255 bytes (not inside a
    // UTF-8 sequence). 1.
    static int BuildDestComponent(const char* name, std::string* component);

    // ---- TRV_HbkProcessManager
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    // 0: no delays; 1: file delay 1 ms, block delay 1 ms; 2: 10 and 20.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override;
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override { return m_Status.UpdateCounters(counters); }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_Status.GetErrorFiles(); }
    uint32_t GetTotalFiles() override { return m_Status.GetTotalFiles(); }
    uint64_t GetTotalSpace() override { return m_Status.GetTotalSpace(); }
    uint32_t GetProcessFiles() override { return m_Status.GetProcessFiles(); }
    uint64_t GetProcessSpace() override { return m_Status.GetProcessSpace(); }
    uint64_t GetProcessTime() override { return m_Status.GetProcessTime(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    uint32_t GetStatusCount() override { return TRV_CLS_STATUS_LINES; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- reports
    // By the settings' ReportFormat (4: the report database).
    int SaveReport();
    int SaveReport(uint32_t format, uint32_t mode, const char* target);
    int SaveToDatabase();
    // Expands "$COMMAND" in a title or label into the command name. 1.
    int CopyStringEx(const char* text, char* buffer, uint32_t size) const;

    // ---- accessors
    TRV_ClsReport* GetClsReport() { return &m_Report; }
    TRV_ClsOperation* GetClsOperation() { return &m_Operation; }
    const TRV_ClsOperation* GetClsOperation() const { return &m_Operation; }
    TRV_ClsModule* GetModule() { return &m_Module; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    TRV_ClsStatusValues* GetStatusValues() { return &m_Status; }
    TRV_Event* GetDestReady() { return &m_DestReady; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_FastDataQueue<TRV_FileTask*>* GetProcessQueue() { return &m_ProcessQueue; }
    // File tasks of the run (made by Init).
    uint32_t GetTaskCount() const { return m_TaskPool.Count(); }
    int IsPaused() const { return m_Paused.load(); }
    // The canonical destination root of modes 1 to 4 ("" otherwise).
    const std::string& GetDestRoot() const { return m_DestRoot; }
    uint32_t GetTotalDirs() const { return m_Status.GetTotalDirs(); }
    uint32_t GetExcludedDirs() const { return m_Status.GetExcludedDirs(); }
    uint32_t GetExcludedFiles() const { return m_Status.GetExcludedFiles(); }
    uint64_t GetExcludedSpace() const { return m_Status.GetExcludedSpace(); }
    double GetFilesPerSec() const { return m_Status.GetFilesPerSec(); }
    uint32_t GetTotalClasses() const { return m_Status.GetTotalClasses(); }
    uint32_t GetUnknownFiles() const { return m_Status.GetUnknownFiles(); }
    uint32_t GetSubmittedTasks() const { return m_Submitted; }
    uint32_t GetCompletedTasks() const { return m_Completed; }
    uint32_t GetWorkerCount() const { return static_cast<uint32_t>(m_Workers.size()); }

protected:
    int InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                        uint32_t inputsMode);
    int InitParamsExcludeDirs(TRV_ConfigObj* params);
    int InitProfileExcludeDirs(TRV_ConfigObj* excludeDirs);
    int InitDestination();
    int InitPlugin();
    int AllocTasks();
    void ReleaseTasks();
    int ClearWorkingData();
    int ClearAll();

private:
    int StartWorkers();
    void StopWorkers();
    int ClearQueues();
    void UpdateProcessTime(uint64_t* mark);
    void CopyScannerCounters();

    TRV_ProcessLog m_ProcessLog;
    TRV_ClsOperation m_Operation;
    TRV_ClsReport m_Report;
    TRV_ClsStatusValues m_Status;
    TRV_FileScanner m_FileScanner;
    TRV_ClsModule m_Module;
    TRV_Event m_PauseEvent;
    TRV_Event m_DestReady;
    TRV_Event m_AbortEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ProcessQueue;
    TRV_HbkTaskPool m_TaskPool{&m_FreeQueue, {&m_ProcessQueue}};
    std::vector<std::unique_ptr<TRV_ClsManagerW>> m_Workers;
    // Destination directories made and checked during the run.
    TRV_NameHashTable<uint32_t> m_DestDirs;
    std::mutex m_DestDirsLock;
    std::string m_DestRoot;
    std::atomic<uint32_t> m_ErrorCode{TRV_HBK_NO_ABORT_CODE};
    std::atomic<int> m_Paused{0};
    uint32_t m_Submitted = 0;
    uint32_t m_Completed = 0;
    std::atomic<uint32_t> m_Unrecorded{0};
};
