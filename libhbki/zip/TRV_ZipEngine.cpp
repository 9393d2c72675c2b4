/*
 * Runs a ZIP job over its inputs as a pipeline with a fixed pool of file tasks. A task goes from
 * the free queue to the scanner, through the scan queue to the run thread in DoProcess, which
 * counts and filters it, then through the worker queue to the workers and back to the free queue
 * in ReleaseTask. InitRun has to succeed before StartProcess, and StopProcess ends the threads
 * before it fills the results. The counters are atomic, so status calls can read them during the
 * run, while m_CountersLock groups updates that belong together.
 */
#include "zip/TRV_ZipEngine.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Privileges.h"
#include "process/TRV_CpuCount.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "zip/TRV_ZipEngineWorker.h"

namespace {

constexpr const char* kOptionAdminScan = "Request Admin Scanning Permissions";
constexpr const char* kNoInputs = "No input directories to process.";
constexpr uint32_t kScanQueueWait = 100;
constexpr uint64_t kRateInterval = 50;  // milliseconds
// Parse-directory flags of the scanner for these engines.
constexpr uint32_t kZipParseDirFlags = 7;
// Automatic workers: not before this much run time, and after the first
// only with this much run time per worker added and a rate this much
// higher than at the last addition.
constexpr uint64_t kAutoWorkerStart = 5000;
constexpr uint64_t kAutoWorkerSecondsEach = 5;
constexpr double kAutoWorkerGain = 1.2;
// Full speed, low, lowest: file delay and block delay in milliseconds.
constexpr TRV_HbkPerformanceMode kZipPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

struct StatusRow {
    const char* Name;
    const char* Icon;
};
// The position in this table is the status index. GetStatusValue answers the same indexes with a
// switch, so a new or moved row needs the matching change there.
constexpr StatusRow kStatusRows[] = {
    {"Total Dirs", "folder_16px.png"},          {"Total Files", "file_attr_16px.png"},
    {"Total Space", "hard_disk_16px.png"},      {"Processed Files", "file_attr_16px.png"},
    {"Processed Space", "hard_disk_16px.png"},  {"Compressed Space", "hard_disk_16px.png"},
    {"Saved Disk Space", "hard_disk_16px.png"}, {"Process Time", "time_16px.png"},
    {"Performance", "performance_16px.png"},    {"Errors", "file_action_16px.png"},
};
constexpr uint32_t kStatusRowCount = sizeof(kStatusRows) / sizeof(kStatusRows[0]);

// No elapsed time gives 0 instead of a division by zero. 300 files in 1500 ms give 200 per second.
double PerSecond(double amount, uint64_t milliseconds)
{
    return milliseconds ? amount / (static_cast<double>(milliseconds) / 1000.0) : 0.0;
}

}  // namespace

TRV_ZipEngine::TRV_ZipEngine(const char* className, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ClassName(className),
      m_Results("Results", nullptr),
      m_ProcessLog(userConfig),
      m_PauseEvent(1, 1),
      m_ScanQueue(TRV_ZIP_ENGINE_TASKS),
      m_WorkerQueue(TRV_ZIP_ENGINE_TASKS),
      m_FreeQueue(TRV_ZIP_ENGINE_TASKS),
      m_FileScanner(userConfig, &m_ProcessLog)
{
    SetStatusString("Idle");
    // A constructor cannot return a failure, so one invalid part marks the whole engine invalid.
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_FileScanner.IsObjectValid() && m_PauseEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() &&
                   m_ScanQueue.IsObjectValid() && m_WorkerQueue.IsObjectValid());
}

TRV_ZipEngine::~TRV_ZipEngine()
{
    // The members of a derived class are already gone here, so a derived class whose members the
    // threads use has to call StopThreads in its own destructor. A second call then finds no
    // workers left.
    StopThreads();
}

void TRV_ZipEngine::StopThreads()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    Unlock(m_ClassName);
    m_FileScanner.StopAll();
    ClearWorkingData();
}

// Clears the figures of the previous run. Some of the fields are plain variables written here
// without a lock, so no run or worker thread may be active.
int TRV_ZipEngine::ResetAll()
{
    ResetProcessState();
    m_TotalDirs.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessFiles.store(0);
    m_ProcessSpace.store(0);
    m_CompressSpace.store(0);
    m_ProcessTime.store(0);
    m_MBPerSec.store(0.0);
    m_FilesPerSec.store(0.0);
    m_ErrorFiles.store(0);
    m_Progress.store(0);
    m_ConsErrors = 0;
    m_WorkersAdded = 0;
    m_RateAtAddition = 0.0;
    m_AutoWorkers = 0;
    m_RulesActive = 0;
    m_Results.Clear();
    m_ProcessLog.Clear();
    return 1;
}

// Prepares a run in a fixed order: scanner, inputs, tasks, workers and at last the search rules.
// It returns 0 at the first failure, and the later failures also undo what was started before
// them.
int TRV_ZipEngine::InitRun(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                           uint32_t inputsMode)
{
    TRV_HbkConfigUser* user = GetUserConfig();
    TRV_Operation* operation = GetOperation();
    // The result is not checked: without the extra privileges the run goes on with the rights it
    // has.
    if (user && user->GetAdvancedOption(kOptionAdminScan)) {
        uint32_t error = 0;
        TRV_EnableBackupPrivileges(&error);
    }
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    m_FileScanner.ClearAll();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    // A run that moves its files into archives never follows an input
    // that is a link.
    m_FileScanner.SetKeepInputLinks(options->GetDoMove() ? TRV_SCAN_INPUT_LINKS_LEFT : TRV_SCAN_INPUT_LINKS_FOLLOWED);
    // Nor does it take what a file system mounted below an input shows (a
    // bind mount too): such a mount point stays whole, and the run says so.
    m_FileScanner.SetStopAtMountPoints(options->GetDoMove() ? 1 : 0);
    // Up to here this call has made neither tasks nor workers, so a failure can return without any
    // undoing.
    if (!TRV_HbkEngineKit::SetupInputs(user, &m_FileScanner, inputDirs, inputFiles, inputsMode, kNoInputs,
                                       &m_InputList))
        return 0;
    operation->SetInputs(inputDirs, inputFiles);
    if (!TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, operation->GetExcludeDirs()))
        return 0;
    m_FileScanner.SetSubmitDirs(0);
    // The scanner fills tasks taken from the free queue. With the fixed pool this bounds how far
    // it can run ahead of the workers, and so the memory used.
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetParseDirFlags(kZipParseDirFlags);
    m_FileScanner.SetOutputQueue(&m_ScanQueue);
    if (!AllocTasks())
        return 0;
    // Some workers may be running when a later one fails. They are released before the queues are
    // cleared, so that no thread still uses a task that is being removed.
    if (!InitWorkers()) {
        ReleaseWorkers();
        ClearQueues();
        return 0;
    }
    TRV_SearchRuleList* rules = operation->GetSearchRules();
    if (!rules->Init(GetConfig(), user, GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Init: cannot initialize file matching rules", m_ClassName);
        ReleaseWorkers();
        ClearQueues();
        return 0;
    }
    // Without rules the check is skipped and files go straight to the workers.
    m_RulesActive = rules->GetRuleCount() ? 1 : 0;
    return 1;
}

int TRV_ZipEngine::AllocTasks()
{
    // Tasks of an earlier run go first. Each queue is then set up for the whole pool, so any one
    // of them can hold all the tasks at once.
    ClearQueues();
    if (!m_FreeQueue.Setup(TRV_ZIP_ENGINE_TASKS) || !m_ScanQueue.Setup(TRV_ZIP_ENGINE_TASKS) ||
        !m_WorkerQueue.Setup(TRV_ZIP_ENGINE_TASKS))
        return 0;
    const std::string failText = std::string(m_ClassName) + "::AllocTasks: Cannot alloc file task object";
    return m_TaskPool.Fill(&m_FreeQueue, TRV_ZIP_ENGINE_TASKS, failText.c_str());
}

void TRV_ZipEngine::ClearQueues()
{
    m_TaskPool.Clear({&m_FreeQueue, &m_ScanQueue, &m_WorkerQueue});
}

int TRV_ZipEngine::InitWorkers()
{
    // A stream count of 0 means automatic: the run starts with one worker, and on a machine with
    // more than one CPU AddWorkersOnDemand may add others. A count of 4 starts four workers and
    // leaves the number fixed.
    const uint32_t streams = GetOperation()->GetProcessOptions()->GetStreamCount();
    const uint32_t count = streams ? streams : 1;
    m_AutoWorkers = !streams && TRV_GetOnlineCpuCount() > 1 ? 1 : 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t error = 0;
        if (!AddWorker(&error))
            return 0;
    }
    return 1;
}

int TRV_ZipEngine::AddWorker(uint32_t* error)
{
    std::unique_ptr<TRV_ZipEngineWorker> worker = CreateWorker();
    if (!worker || !worker->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddWorker: Cannot create ZIP preview process thread", m_ClassName);
        return 0;
    }
    // On failure the local unique_ptr destroys the worker, so only started workers enter the list.
    if (!worker->Start(error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddWorker: Cannot start ZIP preview process thread", m_ClassName);
        return 0;
    }
    // The lock covers just the list, not the creation and start above. Reading the size and
    // appending under one lock makes the id equal to the worker's index.
    std::lock_guard<std::mutex> lock(m_WorkersLock);
    worker->SetWorkerId(static_cast<int32_t>(m_Workers.size()));
    m_Workers.push_back(std::move(worker));
    return 1;
}

uint32_t TRV_ZipEngine::GetWorkerCount() const
{
    std::lock_guard<std::mutex> lock(m_WorkersLock);
    return static_cast<uint32_t>(m_Workers.size());
}

void TRV_ZipEngine::ReleaseWorkers()
{
    // The list is moved out under the lock and the workers are stopped outside it, so a thread
    // that asks for the worker count meanwhile does not block the shutdown. Another call finds an
    // empty list.
    std::vector<std::unique_ptr<TRV_ZipEngineWorker>> workers;
    {
        std::lock_guard<std::mutex> lock(m_WorkersLock);
        workers.swap(m_Workers);
    }
    // All workers are signalled before the first one is waited for, so they wind down side by side
    // and not one after another.
    for (auto& worker : workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
    }
    for (auto& worker : workers)
        worker->Stop();
}

int TRV_ZipEngine::ClearWorkingData()
{
    // The workers end first, because they may still hold tasks from the queues cleared next.
    ReleaseWorkers();
    ClearQueues();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_ZipEngine::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kZipPerformanceModes, mode, m_ClassName,
                                                GetOperation()->GetProcessOptions(), nullptr))
        return 0;
    // Recorded only after the mode was applied, so a refused mode leaves the old value.
    m_PerformanceMode = mode;
    return 1;
}

// ---- the run

int TRV_ZipEngine::StartProcess()
{
    // A pause left from an earlier run would block the new run thread at its first wait.
    m_PauseEvent.Set();
    if (!StartProcessThread(m_ClassName, TRV_ZIP_OPERATION_NAME)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartProcess: cannot start process thread (ERR:%lu)", m_ClassName, 0ul);
        SetStatusString("Error");
        return 0;
    }
    SetStatusString(TRV_ZIP_STATUS_RUNNING);
    return 1;
}

uint32_t TRV_ZipEngine::ThreadFunc()
{
    const int result = DoProcess();
    // The thread itself returns 1 in each case; the outcome travels through SetThreadResult. It is
    // 0 only when the scanner did not start, while stops and aborts are recorded separately.
    SetThreadResult(result);
    if (!result)
        ClearAll();
    return 1;
}

int TRV_ZipEngine::CheckSearchRules(TRV_FileTask* task)
{
    // The result starts as no match, and both a successful check and a match are required, so a
    // check that fails or is stopped drops the file.
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return GetOperation()->GetSearchRules()->DoProcess(task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

void TRV_ZipEngine::UpdateRates(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // Only whole milliseconds are counted, and the mark moves by just that much. After 50700
    // microseconds 50 ms are added and 700 microseconds stay for the next call, so rounding loses
    // no time over a long run.
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    const uint64_t time = m_ProcessTime.fetch_add(elapsed) + elapsed;
    m_FilesPerSec.store(PerSecond(m_ProcessFiles.load(), time));
    m_MBPerSec.store(PerSecond(static_cast<double>(m_ProcessSpace.load()) / 1048576.0, time));
    // The total is known once the scanner is done; an empty total gives 0.
    if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_TotalSpace.load()) {
        // Capped at 100, and otherwise whole percents: 30 MB of 120 MB give 25.
        const uint64_t done = m_ProcessSpace.load();
        const uint64_t total = m_TotalSpace.load();
        m_Progress.store(static_cast<uint32_t>(done >= total ? 100 : done * 100 / total));
    }
}

void TRV_ZipEngine::AddWorkersOnDemand()
{
    const uint32_t workers = GetWorkerCount();
    const uint64_t time = m_ProcessTime.load();
    // The first extra worker needs 5000 ms of run time, more waiting tasks than workers and a CPU
    // to spare. These conditions hold for later additions too.
    if (!m_AutoWorkers || m_WorkerQueue.Count() <= workers || workers >= TRV_GetOnlineCpuCount() ||
        time < kAutoWorkerStart)
        return;
    const double rate = m_MBPerSec.load();
    // Later additions must also have paid off. After one addition the run needs 10 seconds, as 10
    // / 2 reaches 5, and a rate more than 1.2 times the one noted then: above 120 MB/s if it was
    // 100. After two it needs 15 seconds.
    if (m_RateAtAddition != 0.0 &&
        !((time / 1000) / (m_WorkersAdded + 1) >= kAutoWorkerSecondsEach && rate > 0.0 &&
          rate / m_RateAtAddition > kAutoWorkerGain))
        return;
    uint32_t error = 0;
    // AddWorker reports its own failure and the run goes on with the workers it has; the attempt
    // is counted either way.
    AddWorker(&error);
    ++m_WorkersAdded;
    m_RateAtAddition = rate;
}

int TRV_ZipEngine::DoProcess()
{
    // This is the only failure that returns 0. A stop or an abort later on is noted in the run's
    // state, and the method still returns 1.
    if (!m_FileScanner.StartProcess())
        return 0;
    const uint32_t fileDelay = GetOperation()->GetProcessOptions()->GetFileDelay();
    TRV_Event* stopEvent = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    uint64_t rateMark = mark;
    // A task held by a worker is in none of the queues, so only the free queue's count shows that
    // it is still out. Each branch below must therefore pass its task on exactly once; a lost task
    // would keep the loop from ending by itself.
    while (m_FileScanner.GetProcessStatus() == TRV_STATUS_RUNNING || m_WorkerQueue.Count() ||
           m_ScanQueue.Count() || m_FreeQueue.Count() < TRV_ZIP_ENGINE_TASKS) {
        TRV_FileTask* task = nullptr;
        // The wait is limited so that the rates, the pause and the stop are still looked at while
        // no file arrives.
        if (m_ScanQueue.PopItem(&task, kScanQueueWait) && task) {
            if (task->GetTaskType() != TRV_FILE_TASK_SCAN) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoProcess: invalid file task type - %lu", m_ClassName,
                           static_cast<unsigned long>(task->GetTaskType()));
                m_FreeQueue.PushItem(task);
            } else if (IsOwnOutput(task)) {
                // Given back before the counting, so such a file does not appear in the totals.
                m_FreeQueue.PushItem(task);
            } else {
                m_TotalFiles.fetch_add(1);
                AddTotalSpace(task->GetSize());
                // The rules come after the counting, so the totals include files that no rule lets
                // through.
                if (m_RulesActive && !CheckSearchRules(task))
                    m_FreeQueue.PushItem(task);
                else
                    m_WorkerQueue.PushItem(task);
            }
        }
        m_TotalDirs.store(m_FileScanner.GetTotalDirs());
        // Two marks are needed: rateMark spaces the updates at least 50 ms apart, and mark tracks
        // the time already added to the run.
        if ((TRV_GetTickCountUs() - rateMark) / 1000 >= kRateInterval) {
            UpdateRates(&mark);
            rateMark = TRV_GetTickCountUs();
        }
        // A pause holds the loop here without a time limit. The stop test follows directly, so a
        // stop given during a pause takes effect as soon as the event is set.
        m_PauseEvent.Wait(TRV_INFINITE);
        // The wait also acts as the delay per file: 0 merely polls the stop event, while 50 slows
        // each pass by up to 50 ms.
        if (stopEvent->Wait(fileDelay) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (GetAbortCode() != TRV_HBK_NO_ABORT_CODE) {
            SetAborted(GetAbortCode());
            break;
        }
        AddWorkersOnDemand();
    }
    // A scanner failure becomes the reason for the abort only if none is set yet, so the first
    // cause is kept.
    if (GetAbortCode() == TRV_HBK_NO_ABORT_CODE && m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    m_TotalDirs.store(m_FileScanner.GetTotalDirs());
    UpdateRates(&mark);
    // A run shorter than a millisecond is shown as 1 ms and not as no time at all.
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    // Workers add bytes block by block, so a run without a finished file could otherwise show a
    // rate.
    if (!m_ProcessFiles.load()) {
        m_FilesPerSec.store(0.0);
        m_MBPerSec.store(0.0);
    }
    // Files dropped by the rules count in the total but are not processed, so the computed value
    // can end below 100.
    m_Progress.store(100);
    return 1;
}

void TRV_ZipEngine::AddTotalSpace(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    m_TotalSpace.fetch_add(bytes);
}

void TRV_ZipEngine::AddProcessSpace(uint64_t processed, uint64_t compressed)
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    m_ProcessSpace.fetch_add(processed);
    m_CompressSpace.fetch_add(compressed);
}

void TRV_ZipEngine::AddErrorFile()
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    m_ErrorFiles.fetch_add(1);
}

uint64_t TRV_ZipEngine::GetSavedDiskSpace() const
{
    const uint64_t processed = m_ProcessSpace.load();
    const uint64_t compressed = m_CompressSpace.load();
    // Compressed data can be larger than its source, and the two loads can fall between a worker's
    // two additions. The comparison returns 0 then, where the unsigned subtraction would wrap:
    // 1000 read and 1010 produced give 0.
    return compressed < processed ? processed - compressed : 0;
}

int TRV_ZipEngine::ProcessError(const char* message, const char* path, uint32_t code)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(code, description, sizeof(description));
    // Only writes the log entry and accepts a null message or path; the error counters are left to
    // the caller.
    m_ProcessLog.AddError(TRV_ZIP_LOG_TYPE, code, path ? path : "", "%s (%s)", message ? message : "", description);
    return 1;
}

int TRV_ZipEngine::ReleaseTask(TRV_FileTask* task, uint64_t compressedSize)
{
    if (task->GetStatus() != TRV_FILE_TASK_STATUS_FAILED) {
        // FileDone runs with this lock held. The mutex is not recursive, so FileDone must not call
        // AddProcessSpace, AddTotalSpace or AddErrorFile, which would deadlock.
        std::lock_guard<std::mutex> lock(m_CountersLock);
        m_ProcessFiles.fetch_add(1);
        m_ConsErrors = 0;
        FileDone(task, compressedSize);
    } else if (task->GetStatusCode() != TRV_ERR_STOPPED) {
        // A task ended by a stop reaches neither branch, so it counts neither as processed nor as
        // an error.
        const char* description = task->GetErrorDescription();
        if (description && *description)
            m_ProcessLog.AddError(TRV_ZIP_LOG_TYPE, task->GetStatusCode(), task->GetErrorObjectName(), "%s",
                                  description);
        else
            ProcessError("Cannot Process File", task->GetFullName(), task->GetStatusCode());
        uint32_t errors = 0;
        uint32_t consecutive = 0;
        {
            // Both values are copied under the lock, so CheckErrorLimits gets a matching pair and
            // runs without it. After two failures, a success and another failure they are 3 and 1.
            std::lock_guard<std::mutex> lock(m_CountersLock);
            errors = m_ErrorFiles.fetch_add(1) + 1;
            consecutive = ++m_ConsErrors;
        }
        CheckErrorLimits(errors, consecutive);
    }
    // The task's texts belong to this file only.
    task->SetErrorDescription("");
    task->SetErrorObjectName("");
    // Has to come last: from here on the scanner may take the task and refill it.
    m_FreeQueue.PushItem(task);
    return 1;
}

void TRV_ZipEngine::FillResults()
{
    m_Results.Clear();
    char text[TRV_MAX_NAME];
    snprintf(text, sizeof(text), "%" PRIu32, m_TotalFiles.load());
    m_Results.AddField("Total Files", text, 0);
    TRV_FormatSize(m_TotalSpace.load(), text, sizeof(text));
    m_Results.AddField("Total Space", text, 0);
    snprintf(text, sizeof(text), "%" PRIu32, m_ProcessFiles.load());
    m_Results.AddField("Processed Files", text, 0);
    TRV_FormatSize(m_ProcessSpace.load(), text, sizeof(text));
    m_Results.AddField("Processed Space", text, 0);
    TRV_FormatSize(m_CompressSpace.load(), text, sizeof(text));
    m_Results.AddField("Compressed Space", text, 0);
    // The field is left out, not shown as 0, when nothing was saved or the run failed.
    if (m_CompressSpace.load() < m_ProcessSpace.load() && !IsRunFailed()) {
        TRV_FormatSize(GetSavedDiskSpace(), text, sizeof(text));
        m_Results.AddField("Saved Disk Space", text, 0);
    }
    TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 0);
    // The format has to take two doubles, files per second and then MB per second.
    snprintf(text, sizeof(text), GetPerformanceFormat(), m_FilesPerSec.load(), m_MBPerSec.load());
    m_Results.AddField("Performance", text, 0);
    m_FileScanner.GetMountPointsLeft()->Report(&m_Results);
    snprintf(text, sizeof(text), "%" PRIu32, m_ProcessLog.GetErrorCount());
    m_Results.AddField("Errors", text, 0);
}

int TRV_ZipEngine::StopProcess(int cancel)
{
    SetStopInProgress(1);
    // DoProcess waits on this event without a time limit, so a paused run would not reach its stop
    // test unless the event is set first.
    m_PauseEvent.Set();
    Unlock(m_ClassName);
    const uint32_t threadStatus = GetProcessStatus();
    m_FileScanner.StopAll();
    ReleaseWorkers();
    ClearQueues();
    FinishRun();
    // Placed after the threads have ended, so the counters are final, and before ClearWorkingData,
    // because it still asks the scanner for the mount points left out.
    FillResults();
    ClearWorkingData();
    // A failed run is reported as failed unless the user cancelled; otherwise the status read
    // above, before the cleanup, is used.
    FinishStop(cancel, !cancel && IsRunFailed() ? TRV_STATUS_FAILED : threadStatus);
    return 1;
}

int TRV_ZipEngine::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_ZipEngine::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_ZIP_STATUS_RUNNING);
}

// ---- status texts

int TRV_ZipEngine::UpdateStatusString()
{
    char processed[TRV_MAX_NAME];
    TRV_FormatSize(m_ProcessSpace.load(), processed, sizeof(processed));
    FormatStatusString("Processed: %s, Files: %" PRIu32 ", Perf: %.0f Files/Sec, %.2f MB/sec", processed,
                       m_ProcessFiles.load(), m_FilesPerSec.load(), m_MBPerSec.load());
    return 1;
}

int TRV_ZipEngine::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    char processed[TRV_MAX_NAME];
    char compressed[TRV_MAX_NAME];
    char saved[TRV_MAX_NAME];
    TRV_FormatSize(m_ProcessSpace.load(), processed, sizeof(processed));
    TRV_FormatSize(m_CompressSpace.load(), compressed, sizeof(compressed));
    TRV_FormatSize(GetSavedDiskSpace(), saved, sizeof(saved));
    const uint32_t files = m_ProcessFiles.load();
    snprintf(buffer, size, "Processed: %" PRIu32 " File%s, %s - Compressed: %s - Saved: %s", files,
             files == 1 ? "" : "s", processed, compressed, saved);
    return 1;
}

uint32_t TRV_ZipEngine::GetStatusCount()
{
    return kStatusRowCount;
}

int TRV_ZipEngine::GetStatusInfo(uint32_t index, char* name, char* value)
{
    if (!name || !value)
        return 0;
    // No sizes are passed, so both buffers must have room for TRV_HBK_STATUS_TEXT characters. An
    // unknown index fills them with "NA" and returns 0; a known one gets "0" as its starting
    // value.
    const int known = index < kStatusRowCount;
    TRV_StrnCpy(name, known ? kStatusRows[index].Name : "NA", TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, known ? "0" : "NA", TRV_HBK_STATUS_TEXT);
    return known;
}

int TRV_ZipEngine::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    char text[TRV_HBK_STATUS_TEXT];
    // The text is built in a local buffer and then copied within the caller's size. The case
    // numbers are the positions in kStatusRows.
    switch (index) {
    case 0:
        snprintf(text, sizeof(text), "%" PRIu32, m_TotalDirs.load());
        break;
    case 1:
        snprintf(text, sizeof(text), "%" PRIu32, m_TotalFiles.load());
        break;
    case 2:
        TRV_FormatSize(m_TotalSpace.load(), text, sizeof(text));
        break;
    case 3:
        snprintf(text, sizeof(text), "%" PRIu32, m_ProcessFiles.load());
        break;
    case 4:
        TRV_FormatSize(m_ProcessSpace.load(), text, sizeof(text));
        break;
    case 5:
        TRV_FormatSize(m_CompressSpace.load(), text, sizeof(text));
        break;
    case 6:
        TRV_FormatSize(GetSavedDiskSpace(), text, sizeof(text));
        break;
    case 7:
        TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
        break;
    case 8:
        snprintf(text, sizeof(text), "%.2f MB/Sec", m_MBPerSec.load());
        break;
    case 9:
        snprintf(text, sizeof(text), "%" PRIu32, m_ProcessLog.GetErrorCount());
        break;
    default:
        TRV_StrnCpy(buffer, "NA", size);
        return 0;
    }
    TRV_StrnCpy(buffer, text, size);
    return 1;
}

const char* TRV_ZipEngine::GetStatusIcon(uint32_t index)
{
    return index < kStatusRowCount ? kStatusRows[index].Icon : TRV_HBK_STATUS_ICON_DEFAULT;
}
