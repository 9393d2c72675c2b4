// TRV_SearchEngine: runs one file search. The file scanner lists the
// operation's inputs into a fixed pool of file tasks; search workers
// (TRV_SearchWorker, the operation's stream count of them) take the listed
// tasks, evaluate each against the operation's rules and hand every match to
// the run's report (TRV_SearchReport). The engine keeps the run's counters,
// status texts and status rows, stops at the result limit, on cancel or
// when too many errors occur, finishes the report when it is stopped, and
// stores the report as a report file, in the report database or as a state
// file.
//
// Owners: the task manager and the command-line utility (one engine per
// run: Init, StartProcess, poll, StopProcess, then SaveReport and the result
// actions). The engine owns its settings copy, report, process log, scanner,
// workers, queues and tasks.
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue,
// StopProcess and polls; the engine thread (DoProcess) watches the run; the
// scanner's threads list; the workers evaluate and call ReleaseTask, which
// updates the report and the counters under the results lock. Counters are
// atomics, read without the lock.
//
// Rules that read only names and entry data are evaluated where the scan
// finds the files: the engine is the scanner's task sink, each scan thread
// evaluates its own batch and records it, and no search worker starts (no
// hand-over of a file from one thread to another). Rules that read the
// files go through the queues to the search workers, which share the reads.
//
// The results signature (search flag 0x40) is the SHA-1 of the stored
// results' full paths taken in sorted order, so equal results give equal
// signatures whatever order the workers found them in.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "digest/TRV_SigSha1.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileTaskSink.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "threads/TRV_Event.h"

class TRV_SearchWorker;
class TRV_TikaClientManager;
struct tagTRV_SEARCH_RESULT;

// Most file tasks of a run (and the capacity of each task queue).
constexpr uint32_t TRV_SEARCH_ENGINE_TASKS = 256;
// Tasks a scan worker's batch is evaluated in at most, with the engine as
// the scanner's sink.
constexpr uint32_t TRV_SEARCH_SINK_BATCH = 32;
constexpr const char* TRV_SEARCH_ENGINE_OPERATION = "File Search";
constexpr const char* TRV_SEARCH_ENGINE_THREAD = "TRV_SearchEngine::StartProcess";
constexpr const char* TRV_SEARCH_STATUS_RUNNING = "Search In Progress, Please Wait ...";
constexpr const char* TRV_SEARCH_STATUS_START_FAILED = "Unable to start process";
constexpr const char* TRV_SEARCH_MSG_NO_INPUTS = "No input directories to search.";
// Process-log operation code of the file search.
constexpr uint32_t TRV_SEARCH_LOG_OPERATION = 15;

class TRV_SearchEngine : public TRV_HbkProcessManager, public TRV_FileTaskSink {
public:
    TRV_SearchEngine(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_SearchEngine() override;
    TRV_SearchEngine(const TRV_SearchEngine&) = delete;
    TRV_SearchEngine& operator=(const TRV_SearchEngine&) = delete;

    // Prepares a run: settings copy, inputs (expanded with the inputs mode),
    // excludes, the rules, the tasks and the workers. 1, or 0 (reported).
    int Init(const TRV_SearchOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, TRV_TikaClientManager* tikaManager);

    // ---- the run
    uint32_t ThreadFunc() override;
    int DoProcess();
    // A worker gives back a task it took: evaluated is Evaluate's result.
    // Counts it, logs a failed evaluation and stores a match. 1.
    int ReleaseTask(TRV_FileTask* task, int evaluated, const tagTRV_SEARCH_RESULT* result);
    // The same for count tasks at once (evaluated and results in the same
    // order): one lock of the results and one wake-up of the scanner for
    // the batch. 1.
    int ReleaseTasks(TRV_FileTask** tasks, const int* evaluated, const tagTRV_SEARCH_RESULT* results,
                     uint32_t count);

    // ---- TRV_FileTaskSink (rules that do not read the files)
    int PrepareWorkers(uint32_t count) override;
    // Evaluates the scan worker's tasks on its thread and records them as
    // ReleaseTasks does; 0 with 100123 once the run is stopped.
    int TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code) override;

    // ---- TRV_HbkProcessManager
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    // 0: no delays; 1: file delay 1 ms, block delay 1; 2: 10 and 20.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override;
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_TotalErrors.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ResultCount.load(); }
    uint64_t GetProcessSpace() override { return m_ResultSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // Drops the tasks, the workers and the scanner's working data. 1.
    int ClearWorkingData();
    // Counters, signature, working data and report cleared. 1.
    int ClearAll();

    // ---- reports
    // By the operation's report format: 4 the database, else a file.
    int SaveReport();
    int SaveReport(uint32_t format, uint32_t mode, const char* target);
    int SaveToDatabase();

    // ---- accessors
    TRV_SearchOperation* GetSearchOperation() { return &m_Operation; }
    TRV_SearchReport* GetSearchReport() { return &m_Report; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs.load(); }
    uint32_t GetResultCount() const { return m_ResultCount.load(); }
    // Whether the limit of search results cut the report: a match was
    // refused at the limit (the search went on and counted it).
    int IsResultLimitReached() const { return m_LimitReached.load(); }
    uint32_t GetMaxSearchResult() const { return m_MaxSearchResult; }
    uint64_t GetResultSpace() const { return m_ResultSpace.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetTotalErrors() const { return m_TotalErrors.load(); }
    void SetTotalErrors(uint32_t count) { m_TotalErrors.store(count); }
    uint32_t GetConsErrors() const { return m_ConsErrors.load(); }
    void SetConsErrors(uint32_t count) { m_ConsErrors.store(count); }
    uint32_t GetSubmittedTasks() const { return m_SubmittedTasks.load(); }
    // The search workers the last run started (none when the scan threads
    // evaluated the rules).
    uint32_t GetStartedWorkers() const { return m_RunWorkers.load(); }
    uint32_t GetCompletedTasks() const { return m_CompletedTasks.load(); }
    const char* GetResultsSignature() const { return m_ResultsSignature; }
    int IsResultsSignatureSet() const { return m_ResultsSignature[0] ? 1 : 0; }
    void SetResultsSignature(const char* text);
    // Takes the next batch of listed tasks for a worker, waiting at most
    // the time-out for the first. With rules that read files: up to maximum
    // and to its share of the listed ones. With rules that read only names
    // and entry data (quick to evaluate): up to maximum of what is listed,
    // the workers woken one at a time, so that the batch a scan worker
    // hands out wakes one worker rather than every worker for a few files.
    // The count taken.
    uint32_t TakeTasks(TRV_FileTask** tasks, uint32_t maximum, uint32_t milliseconds);
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }

private:
    int InitInputs(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode);
    int InitExcludeDirs();
    int AllocTasks();
    // Makes up to count more file tasks (up to the queues' capacity) and
    // hands them to the scanner; 0 when one cannot be made.
    int AddTasks(uint32_t count);
    // A run that keeps most of its tasks busy gets more, up to the queues'
    // capacity (a small one never pays for them): called by the workers as
    // they take tasks, so that the scanner lists on at once, one worker
    // making them at a time.
    void GrowTasks();
    // Tells the free queue how many tasks can come back to it at once.
    void UpdateSpareTasks();
    // Whether more file tasks would let the workers search sooner.
    bool WantsMoreTasks();
    void ReleaseTasks();
    // Counts and stores what a batch found (ReleaseTasks without giving the
    // tasks back).
    void RecordTasks(TRV_FileTask** tasks, const int* evaluated, const tagTRV_SEARCH_RESULT* results,
                     uint32_t count);
    // Starts the workers not running yet, up to count of them in all: a run
    // starts one, the others once the scanner has listed files for them.
    int StartWorkers(uint32_t count);
    void ReleaseWorkers();
    void ResetCounters();
    void UpdateProcessTime(uint64_t* mark);
    int IsRunDone();
    // The scanner's word that a root task finished: the run loop looks at
    // once whether the run is done.
    static int OnScanEvent(TRV_FileScanTask* task, uint32_t event, void* data);
    void FinishSignature();

    TRV_ProcessLog m_ProcessLog;
    TRV_SearchOperation m_Operation;
    TRV_SearchReport m_Report;
    TRV_FileScanner m_FileScanner;
    TRV_Event m_PauseEvent;
    // Wakes the run loop before its next look: the scan or the last task
    // of a run ended, or a stop is asked for.
    TRV_Event m_WakeEvent{0, 0};
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_FoundQueue;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
    std::atomic<uint32_t> m_TaskCount{0};  // m_Tasks.size(), for the workers
    std::mutex m_GrowLock;                 // one GrowTasks at a time
    std::atomic<int> m_GrowFailed{0};      // a task could not be made: no more tries
    std::vector<std::unique_ptr<TRV_SearchWorker>> m_Workers;
    std::atomic<uint32_t> m_StartedWorkers{0};  // the first of m_Workers
    std::atomic<uint32_t> m_RunWorkers{0};      // started by the last run
    // With the engine as the scanner's sink: each scan worker's results and
    // evaluation marks (a batch at a time).
    struct SinkLane {
        std::unique_ptr<tagTRV_SEARCH_RESULT[]> Results;
        int Evaluated[TRV_SEARCH_SINK_BATCH] = {};
    };
    std::vector<SinkLane> m_SinkLanes;
    bool m_UsesSink = false;
    // How StartProcess (on the caller's thread) started the scan of the run
    // about to start: 1 started, -1 failed, 0 left to the run's thread.
    int m_ScanStart = 0;
    TRV_List<uint32_t> m_InputList;
    std::mutex m_ResultsLock;
    // Per-result digests of the stored paths (flag 0x40), sorted at stop.
    std::vector<std::array<uint8_t, 20>> m_PathDigests;
    uint32_t m_SearchFlags = 0;
    // The rules read the files themselves (TRV_RULE_ACCESS_CONTENT).
    int m_ReadsFiles = 1;
    uint32_t m_MaxSearchResult = 0;
    std::atomic<int> m_LimitReached{0};
    uint32_t m_PerformanceMode = TRV_HBK_NO_PERFORMANCE_MODE;
    std::atomic<uint32_t> m_SubmittedTasks{0};
    std::atomic<uint32_t> m_CompletedTasks{0};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_ExcludedDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ResultCount{0};
    // The live results when the report's data was last let go (a server
    // task keeps its report in the store): the status still counts them.
    std::atomic<uint32_t> m_ClearedResults{0};
    std::atomic<uint64_t> m_ResultSpace{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint32_t> m_TotalErrors{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    char m_ResultsSignature[TRV_MAX_NAME] = {};
};
