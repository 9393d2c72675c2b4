#include "search/TRV_SearchEngine.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "commands/TRV_CommandInputs.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkReportSave.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_Users.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchWorker.h"
#include "search/export/TRV_SearchReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_SpinWait.h"

namespace {

constexpr uint32_t kQueueWait = 100;
// Bytes of listed files a worker that reads them takes at once at most
// (always one file at least).
constexpr uint64_t kShareBytes = 256 * 1024;
// Process time and rate are refreshed at least this often (microseconds).
constexpr uint64_t kRateInterval = 200000;
// File tasks made before a run starts, and made more at a time while the
// run keeps all of them busy and its workers wait for listed files: a
// record is some 33 KB, and making all of them was most of the fixed cost
// of a small search (and a tenth of a large one's page faults). Each
// record touches some eight pages when it is made: four first ones keep
// a search of few files from paying for sixteen.
constexpr uint32_t kFirstTasks = 4;
constexpr uint32_t kMoreTasks = 16;
// Names of a directory a scan thread reads at a time when the rules read the
// files (its files then go to no other thread): a large file is one share,
// and the threads that ended their parts take the next ones.
constexpr uint32_t kReadPartNames = 4;
constexpr const char* kUnknownOwner = "Unknown";
constexpr const char* kOptionAdminScan = "Request Admin Scanning Permissions";
constexpr const char* kOptionAbortOnErrors = "Abort Operation if Too Many Errors";
constexpr uint32_t kFlagShowUsers = 0x04;
constexpr uint32_t kFlagLogCommonErrors = 0x20;
constexpr uint32_t kFlagSignature = 0x40;

using StatusRow = TRV_HbkStatusRow<TRV_SearchEngine>;
using Kind = TRV_HbkStatusKind;
constexpr StatusRow kStatusRows[] = {
    {"Results", "select_16px.png", Kind::Count, [](TRV_SearchEngine& e) -> uint64_t { return e.GetResultCount(); }},
    {"Disk Space", "hard_disk_16px.png", Kind::Size, [](TRV_SearchEngine& e) { return e.GetResultSpace(); }},
    {"Total Dirs", "folder_16px.png", Kind::Count, [](TRV_SearchEngine& e) -> uint64_t { return e.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", Kind::Count,
     [](TRV_SearchEngine& e) -> uint64_t { return e.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", Kind::Size, [](TRV_SearchEngine& e) { return e.GetTotalSpace(); }},
    {"Process Time", "time_16px.png", Kind::Time, [](TRV_SearchEngine& e) { return e.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr,
     [](TRV_SearchEngine& e) { return e.GetFilesPerSec(); }},
    {"Excluded Dirs", "lock_center_16px.png", Kind::Count,
     [](TRV_SearchEngine& e) -> uint64_t { return e.GetExcludedDirs(); }},
    {"Errors", "file_action_16px.png", Kind::Count,
     [](TRV_SearchEngine& e) -> uint64_t { return e.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_SearchEngine> kStatusTable {kStatusRows};

template <typename T, typename V>
void Add(std::atomic<T>& counter, V value)
{
    counter.fetch_add(static_cast<T>(value), std::memory_order_relaxed);
}

// Errors that a search meets on ordinary trees (a file that vanished, one
// it may not read): logged only with search flag 0x20.
bool IsCommonError(uint32_t error)
{
    switch (error) {
    case TRV_ERR_ACCESS_DENIED:
    case TRV_ERR_NOT_FOUND:
    case TRV_ERR_PATH_TOO_LONG:
    case TRV_ERR_RETRY_LATER:
        return true;
    default:
        return error == TRV_TranslateOsError(EACCES) || error == TRV_TranslateOsError(EPERM) ||
               error == TRV_TranslateOsError(ENOENT) || error == TRV_TranslateOsError(ELOOP) ||
               error == TRV_TranslateOsError(ENAMETOOLONG) || error == TRV_TranslateOsError(EBUSY) ||
               error == TRV_TranslateOsError(ETXTBSY);
    }
}

}  // namespace

TRV_SearchEngine::TRV_SearchEngine(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, params),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_SEARCH_ENGINE_TASKS),
      m_FoundQueue(TRV_SEARCH_ENGINE_TASKS)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                           m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_FileScanner.IsObjectValid() &&
                           m_PauseEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() &&
                           m_FoundQueue.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_SearchEngine::~TRV_SearchEngine()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    m_WakeEvent.Set();
    Unlock(TRV_SEARCH_ENGINE_THREAD);
    m_FileScanner.StopAll();
    ReleaseWorkers();
    ClearAll();
}

void TRV_SearchEngine::SetResultsSignature(const char* text)
{
    TRV_StrnCpy(m_ResultsSignature, text ? text : "", sizeof(m_ResultsSignature));
}

// ---- preparing a run

int TRV_SearchEngine::Init(const TRV_SearchOperation* operation, const TRV_List<uint32_t>* inputDirs,
                           const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode,
                           TRV_TikaClientManager* tikaManager)
{
    ResetAll();
    m_FileScanner.ClearAll();
    TRV_HbkConfigUser* user = GetUserConfig();
    if (user && user->GetAdvancedOption(kOptionAdminScan)) {
        uint32_t error = 0;
        TRV_EnableBackupPrivileges(&error);
    }
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchEngine::Init: invalid file search settings");
        return 0;
    }
    if (user) {
        TRV_ConfigObj* globalExcludes = user->GetExcludeDirs();
        if (globalExcludes->GetFieldCount() && !m_Operation.GetExcludeDirs()->GetFieldCount() &&
            !m_Operation.GetExcludeDirs()->SetContent(globalExcludes))
            return 0;
    }
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    // Directory items are listed only when directories can match.
    const uint32_t mode = m_Operation.GetSearchMode();
    m_FileScanner.SetSubmitDirs(mode == TRV_SEARCH_MODE_ALL || mode == TRV_SEARCH_MODE_DIRS ? 1 : 0);
    m_FileScanner.SetUpdateUserNames(0);
    if (!InitInputs(inputDirs, inputFiles, inputsMode) || !InitExcludeDirs())
        return 0;
    m_SearchFlags = m_Operation.GetSearchFlags();
    m_MaxSearchResult = m_Operation.GetMaxSearchResult();
    m_Report.SetShowUsers((m_SearchFlags & kFlagShowUsers) ? 1 : 0);
    TRV_UserInfo* unknown = nullptr;
    if (!m_Report.GetUserList()->AddUser(kUnknownOwner, &unknown))
        return 0;
    if (!m_Operation.Init(GetConfig(), GetProfile(), tikaManager))
        return 0;
    m_ReadsFiles = (m_Operation.GetSearchRules()->GetFileAccess() & TRV_RULE_ACCESS_CONTENT) ? 1 : 0;
    SetPerformanceMode(options->GetPerfMode());
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_FoundQueue);
    // The scan threads evaluate the rules themselves where they list the
    // files: rules quick to evaluate always; rules that read the files when
    // the scan is parallel, with every directory's files shared among the
    // threads a few names at a time (one thread a stream at least), so that
    // each thread reads the next files without waiting for another thread
    // to hand them over. A sequential scan hands the files to the workers.
    const uint32_t streams = std::max<uint32_t>(options->GetStreamCount(), 1);
    const uint32_t scanners = std::max<uint32_t>(m_FileScanner.GetDirScanThreads(), 1);
    const bool shared = m_FileScanner.GetDirScanMode() == TRV_SCAN_MODE_PERFORMANCE && std::max(streams, scanners) > 1;
    m_UsesSink = !m_ReadsFiles || shared;
    m_FileScanner.SetPartNames(m_ReadsFiles && m_UsesSink ? kReadPartNames : 0);
    if (m_ReadsFiles && m_UsesSink)
        m_FileScanner.SetDirScanThreads(std::min(std::max(streams, scanners), TRV_SCAN_MAX_THREADS));
    m_FileScanner.SetTaskSink(m_UsesSink ? this : nullptr);
    m_FileScanner.SetTaskCallback(&TRV_SearchEngine::OnScanEvent, this);
    if (!AllocTasks())
        return 0;
    ReleaseWorkers();
    const uint32_t threads = options->GetStreamCount() ? options->GetStreamCount() : 1;
    for (uint32_t i = 0; i < threads; ++i) {
        auto worker = std::unique_ptr<TRV_SearchWorker>(
            new (std::nothrow) TRV_SearchWorker(this, &m_Operation, &m_PauseEvent));
        if (!worker || !worker->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create find worker");
            ReleaseWorkers();
            ReleaseTasks();
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_SearchEngine::InitInputs(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                 uint32_t inputsMode)
{
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, inputsMode,
                                       TRV_SEARCH_MSG_NO_INPUTS, &m_InputList))
        return 0;
    return m_Operation.SetInputs(&m_InputList, inputFiles);
}

int TRV_SearchEngine::InitExcludeDirs()
{
    return TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs());
}

int TRV_SearchEngine::AllocTasks()
{
    ReleaseTasks();
    if (!m_FreeQueue.Setup(TRV_SEARCH_ENGINE_TASKS) || !m_FoundQueue.Setup(TRV_SEARCH_ENGINE_TASKS))
        return 0;
    // Room for every task: the list is never moved while workers add to it.
    try {
        m_Tasks.reserve(TRV_SEARCH_ENGINE_TASKS);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_GrowFailed.store(0);
    if (!AddTasks(kFirstTasks)) {
        ReleaseTasks();
        return 0;
    }
    return 1;
}

int TRV_SearchEngine::AddTasks(uint32_t count)
{
    const uint32_t first = static_cast<uint32_t>(m_Tasks.size());
    const uint32_t end = std::min<uint32_t>(TRV_SEARCH_ENGINE_TASKS, first + count);
    for (uint32_t id = first; id < end; ++id) {
        auto task = std::unique_ptr<TRV_FileTask>(new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_SCAN));
        if (!task || !task->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc TRV_FileTask");
            return 0;
        }
        task->SetId(id);
        // In the list before the scanner can take it.
        m_Tasks.push_back(std::move(task));
        m_TaskCount.store(static_cast<uint32_t>(m_Tasks.size()));
        if (!m_FreeQueue.PushItem(m_Tasks.back().get())) {
            m_Tasks.pop_back();
            m_TaskCount.store(static_cast<uint32_t>(m_Tasks.size()));
            return 0;
        }
        UpdateSpareTasks();
    }
    return 1;
}

bool TRV_SearchEngine::WantsMoreTasks()
{
    const uint32_t made = m_TaskCount.load(std::memory_order_relaxed);
    if (made >= TRV_SEARCH_ENGINE_TASKS || m_FreeQueue.Count() >= made / 4)
        return false;
    // Free tasks run low; more help only while the listed files do not
    // keep every worker busy. Listed files waiting beyond that would each
    // hold a task (33 KB to clear) and be searched no sooner.
    const uint32_t workers = std::max<uint32_t>(m_StartedWorkers.load(std::memory_order_relaxed), 1);
    return m_FoundQueue.Count() < workers;
}

void TRV_SearchEngine::GrowTasks()
{
    if (m_GrowFailed.load(std::memory_order_relaxed))
        return;
    std::unique_lock<std::mutex> grow(m_GrowLock, std::try_to_lock);
    if (!grow.owns_lock())
        return;
    if (WantsMoreTasks() && !AddTasks(kMoreTasks))
        m_GrowFailed.store(1);
}

void TRV_SearchEngine::ReleaseTasks()
{
    // The queues hold only pointers into m_Tasks: drain them, then free.
    TRV_FileTask* task = nullptr;
    while (m_FoundQueue.PopItem(&task, 0)) {
    }
    while (m_FreeQueue.PopItem(&task, 0)) {
    }
    m_Tasks.clear();
    m_TaskCount.store(0);
}

int TRV_SearchEngine::StartWorkers(uint32_t count)
{
    const auto end = std::min<uint32_t>(count, static_cast<uint32_t>(m_Workers.size()));
    for (uint32_t index = m_StartedWorkers.load(); index < end; ++index) {
        if (!m_Workers[index]->Start(index)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create find worker");
            return 0;
        }
        m_StartedWorkers.store(index + 1);
        m_RunWorkers.store(index + 1);
        UpdateSpareTasks();
    }
    return 1;
}

void TRV_SearchEngine::UpdateSpareTasks()
{
    // What the scanner may wait for: the tasks made less one a started
    // worker holds while it searches (at least one).
    const uint32_t made = m_TaskCount.load(std::memory_order_relaxed);
    const uint32_t busy = m_StartedWorkers.load(std::memory_order_relaxed);
    m_FreeQueue.SetSpareItems(made > busy ? made - busy : 1);
}

void TRV_SearchEngine::ReleaseWorkers()
{
    // Every worker is told first, so that they end together; those that
    // wait for listed tasks are woken at once rather than at their next
    // look (the counts stand for no task: the queue is set up anew for a
    // run).
    for (auto& worker : m_Workers)
        worker->Signal();
    if (!m_Workers.empty() && m_FoundQueue.GetReady())
        m_FoundQueue.GetReady()->ReleaseMany(static_cast<uint32_t>(m_Workers.size()) * TRV_SEARCH_WORKER_BATCH);
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    m_StartedWorkers.store(0);
}

uint32_t TRV_SearchEngine::TakeTasks(TRV_FileTask** tasks, uint32_t maximum, uint32_t milliseconds)
{
    if (!maximum)
        return 0;
    uint32_t taken = 0;
    if (m_ReadsFiles) {
        TRV_Semaphore* ready = m_FoundQueue.GetReady();
        if (ready->Wait(milliseconds) != TRV_WAIT_OBJECT)
            return 0;
        // At most a fair share of what is listed: a worker that took more
        // would keep files that idle workers could search (long files
        // each, in a content search).
        const uint32_t workers = std::max<uint32_t>(m_StartedWorkers.load(std::memory_order_relaxed), 1);
        uint32_t share = (m_FoundQueue.Count() + workers - 1) / workers;
        share = share < 1 ? 1 : (share > maximum ? maximum : share);
        // ... and no more bytes than a moment's reading: large files go
        // one at a time, so that no worker is left with several while the
        // others have ended (small files still go many together). Looked
        // at and taken in one hold of the lock (the scanner and the other
        // workers wait for it): the queue holds at least the counts, which
        // are added after the tasks.
        TRV_Mutex* lock = m_FoundQueue.GetLock();
        lock->Lock(TRV_INFINITE);
        uint64_t bytes = 0;
        uint32_t wanted = 0;
        TRV_FileTask* next = nullptr;
        while (wanted < share && (wanted == 0 || bytes < kShareBytes) &&
               m_FoundQueue.GetQueue()->PeekItem(wanted, &next)) {
            bytes += next->GetSize();
            ++wanted;
        }
        const uint32_t count = 1 + ready->TakeAvailable(std::max<uint32_t>(wanted, 1) - 1);
        while (taken < count && m_FoundQueue.GetQueue()->PopItem(&tasks[taken]))
            ++taken;
        lock->Unlock();
    } else {
        // Quick rules: what the scanner hands out together goes to the one
        // worker it wakes.
        taken = TRV_PopItems(&m_FoundQueue, tasks, maximum, milliseconds);
    }
    Add(m_SubmittedTasks, taken);
    if (!taken)
        return 0;
    // Files listed while workers have not started: the run loop starts them.
    if (m_StartedWorkers.load(std::memory_order_relaxed) < m_Workers.size())
        m_WakeEvent.Set();
    // Free tasks running low while workers wait: the scanner waits for them.
    if (WantsMoreTasks())
        GrowTasks();
    return taken;
}

// ---- settings

int TRV_SearchEngine::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, mode, "TRV_SearchEngine",
                                                m_Operation.GetProcessOptions(), &m_FileScanner))
        return 0;
    m_PerformanceMode = mode;
    return 1;
}

uint32_t TRV_SearchEngine::GetPerformanceMode()
{
    return m_Operation.GetProcessOptions()->GetPerfMode();
}

// ---- the run

void TRV_SearchEngine::ResetCounters()
{
    for (auto* counter : {&m_SubmittedTasks, &m_CompletedTasks, &m_TotalDirs, &m_ExcludedDirs, &m_TotalFiles,
                          &m_ResultCount, &m_TotalErrors, &m_ConsErrors})
        counter->store(0);
    for (auto* counter : {&m_TotalSpace, &m_ResultSpace, &m_ProcessTime})
        counter->store(0);
    m_FilesPerSec.store(0.0);
    m_LimitReached.store(0);
    m_ResultsSignature[0] = '\0';
    m_PathDigests.clear();
}

int TRV_SearchEngine::ResetAll()
{
    ResetProcessState();
    ResetCounters();
    m_ProcessLog.Clear();
    m_InputList.Clear();
    m_Report.ClearAll();
    return 1;
}

int TRV_SearchEngine::ClearWorkingData()
{
    ReleaseWorkers();
    ReleaseTasks();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_SearchEngine::ClearAll()
{
    const uint32_t submitted = m_SubmittedTasks.load();
    const uint32_t completed = m_CompletedTasks.load();
    ResetCounters();
    m_SubmittedTasks.store(submitted);
    m_CompletedTasks.store(completed);
    ClearWorkingData();
    m_Report.ClearAll();
    return 1;
}

int TRV_SearchEngine::StartProcess()
{
    m_PauseEvent.Set();
    // The scan starts here, beside the run's thread: its first thread lists
    // while the run's thread starts (on a busy machine each new thread waits
    // for a processor, and the scan started from the run's thread began one
    // such wait later). Its threads watch the run's stop event: that of the
    // run about to start. (A run whose thread still runs is refused below,
    // and its scan left alone.)
    m_ScanStart = 0;
    if (TRV_Event* stop = GetStopEvent(); stop && Wait(0) != TRV_WAIT_TIMEOUT) {
        stop->Reset();
        m_ScanStart = m_FileScanner.StartProcess() ? 1 : -1;
    }
    if (!StartProcessThread(TRV_SEARCH_ENGINE_THREAD, TRV_SEARCH_ENGINE_OPERATION)) {
        if (m_ScanStart > 0)
            m_FileScanner.StopAll();
        m_ScanStart = 0;
        SetStatusString(TRV_SEARCH_STATUS_START_FAILED);
        return 0;
    }
    return 1;
}

uint32_t TRV_SearchEngine::ThreadFunc()
{
    if (DoProcess()) {
        SetThreadResult(1);
        return 1;
    }
    SetThreadResult(0);
    m_FileScanner.StopAll();
    ClearAll();
    return 0;
}

void TRV_SearchEngine::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.store(m_ProcessTime.load() + elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

int TRV_SearchEngine::IsRunDone()
{
    return m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_FoundQueue.Count() == 0 &&
           m_FreeQueue.Count() >= m_TaskCount.load();
}

int TRV_SearchEngine::DoProcess()
{
    m_RunWorkers.store(0);
    // The scan first (unless StartProcess started it): its thread lists
    // while the first worker starts.
    const int scanStart = m_ScanStart;
    m_ScanStart = 0;
    if (scanStart < 0 || (scanStart == 0 && !m_FileScanner.StartProcess()) || (!m_UsesSink && !StartWorkers(1)))
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    TRV_HbkConfigUser* user = GetUserConfig();
    const int abortOnErrors = user && user->GetAdvancedOption(kOptionAbortOnErrors) ? 1 : 0;
    const uint32_t maxTotalErrors = user ? user->GetMaxTotalErrors() : TRV_INFINITE;
    const uint32_t maxConsErrors = user ? user->GetMaxConsErrors() : TRV_INFINITE;
    for (;;) {
        if (IsRunDone())
            break;
        m_TotalDirs.store(m_FileScanner.GetTotalDirs());
        m_ExcludedDirs.store(m_FileScanner.GetExcludedDirs());
        // The workers take the listed tasks; this thread watches the run,
        // woken when the first files are taken, when the scan or its last
        // task ends, or when a stop comes.
        m_WakeEvent.Wait(kQueueWait / 10);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        // Files listed that no worker took yet: as many more workers join,
        // and at least as many again as run (a run that lists none, or no
        // more than its first worker takes, never starts them). The listed
        // files are no more than the free tasks the run has made so far,
        // which grow only as the workers take them: starting no more than
        // were listed took a dozen milliseconds to get every worker of a
        // large search reading.
        const uint32_t waiting = m_FoundQueue.Count();
        const uint32_t started = m_StartedWorkers.load();
        if (!m_UsesSink && waiting > 0 && started < m_Workers.size() &&
            !StartWorkers(std::max(started + waiting, 2 * started)))
            return 0;
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (abortOnErrors && m_TotalErrors.load() > maxTotalErrors) {
            SetAborted(TRV_ERR_TOO_MANY_ERRORS);
            break;
        }
        if (abortOnErrors && m_ConsErrors.load() > maxConsErrors) {
            SetAborted(TRV_ERR_TOO_MANY_CONSEC);
            break;
        }
    }
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    m_TotalDirs.store(m_FileScanner.GetTotalDirs());
    m_ExcludedDirs.store(m_FileScanner.GetExcludedDirs());
    UpdateProcessTime(&mark);
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    return 1;
}

int TRV_SearchEngine::ReleaseTask(TRV_FileTask* task, int evaluated, const tagTRV_SEARCH_RESULT* result)
{
    if (!task)
        return 1;
    return ReleaseTasks(&task, &evaluated, result, 1);
}

int TRV_SearchEngine::ReleaseTasks(TRV_FileTask** tasks, const int* evaluated, const tagTRV_SEARCH_RESULT* results,
                                   uint32_t count)
{
    if (!tasks || !evaluated || count == 0)
        return 1;
    // A worker's batch at a time.
    if (count > TRV_SEARCH_WORKER_BATCH) {
        for (uint32_t first = 0; first < count; first += TRV_SEARCH_WORKER_BATCH) {
            const uint32_t part = count - first < TRV_SEARCH_WORKER_BATCH ? count - first : TRV_SEARCH_WORKER_BATCH;
            ReleaseTasks(tasks + first, evaluated + first, results ? results + first : nullptr, part);
        }
        return 1;
    }
    RecordTasks(tasks, evaluated, results, count);
    // The batch goes back in one step: a waiting scan worker is woken once
    // for all of it.
    TRV_PushItems(&m_FreeQueue, tasks, count);
    // The last tasks of a finished scan: the run is done.
    if (m_FileScanner.GetCompletedScanTasks() == m_FileScanner.GetSubmittedScanTasks() &&
        m_FreeQueue.Count() >= m_TaskCount.load())
        m_WakeEvent.Set();
    return 1;
}

void TRV_SearchEngine::RecordTasks(TRV_FileTask** tasks, const int* evaluated, const tagTRV_SEARCH_RESULT* results,
                                   uint32_t count)
{
    // What a match needs besides the counters is found before the lock:
    // the exclusion, the owner and the digest of the path.
    struct MatchInfo {
        bool Kept = false;
        char Owner[TRV_MAX_NAME];
        std::array<uint8_t, 20> Digest;
    };
    MatchInfo matches[TRV_SEARCH_WORKER_BATCH];
    for (uint32_t i = 0; i < count; ++i) {
        const char* path = tasks[i]->GetFullName();
        if (!evaluated[i] || !results || results[i].State != TRV_SEARCH_STATE_MATCH ||
            m_FileScanner.GetExcludeList()->IsFileNameExcluded(path))
            continue;
        MatchInfo& match = matches[i];
        match.Kept = true;
        match.Owner[0] = '\0';
        if ((m_SearchFlags & kFlagShowUsers) && !TRV_GetFileUser(path, match.Owner, sizeof(match.Owner)))
            match.Owner[0] = '\0';
        if (m_SearchFlags & kFlagSignature) {
            TRV_SigSha1 sha;
            sha.Init();
            sha.Update(path);
            sha.Finish();
            memcpy(match.Digest.data(), sha.GetDigest(), match.Digest.size());
        }
    }
    // The log and the report are changed under the lock; a batch without a
    // match or an error to log (most of a content search's) changes only
    // the counters and does not wait for the other workers.
    bool logged = false;
    for (uint32_t i = 0; i < count && !logged; ++i)
        logged = matches[i].Kept || (!evaluated[i] && (!results || results[i].Status != TRV_ERR_STOPPED));
    {
        std::unique_lock<std::mutex> lock(m_ResultsLock, std::defer_lock);
        if (logged) {
            // Held for a moment only: a thread that finds it taken tries
            // again a while before it sleeps. Asleep, it waited for a
            // processor again once woken, which on a busy machine was
            // longer than every other thread's hold together.
            if (!TRV_SpinWait([&lock] { return lock.try_lock(); }))
                lock.lock();
        }
        for (uint32_t i = 0; i < count; ++i) {
            TRV_FileTask* task = tasks[i];
            const tagTRV_SEARCH_RESULT* result = results ? &results[i] : nullptr;
            const uint32_t error = result ? result->Status : TRV_ERR_GENERIC;
            if (evaluated[i] || error == TRV_ERR_STOPPED) {
                m_ConsErrors.store(0);
            } else if (!IsCommonError(error) || (m_SearchFlags & kFlagLogCommonErrors)) {
                m_ProcessLog.AddError(TRV_SEARCH_LOG_OPERATION, error, task->GetFullName(), "%s",
                                      result ? result->ErrorText : "");
                Add(m_TotalErrors, 1);
                Add(m_ConsErrors, 1);
            }
            if (matches[i].Kept) {
                // Every match counts, also one beyond the limit of search
                // results: the limit cuts what the report keeps, never the
                // search. Only the kept results are signed, so that the
                // signature describes the stored report.
                Add(m_ResultCount, 1);
                Add(m_ResultSpace, task->GetSize());
                uint32_t addError = 0;
                if (m_Report.AddResult(&m_Operation, task, matches[i].Owner, result, &addError)) {
                    if (m_SearchFlags & kFlagSignature) {
                        try {
                            m_PathDigests.push_back(matches[i].Digest);
                        } catch (const std::bad_alloc&) {
                        }
                    }
                } else if (addError == TRV_SEARCH_RESULT_LIMIT) {
                    m_LimitReached.store(1);
                } else {
                    // A match the report could not store is lost: the run says so.
                    m_ProcessLog.AddError(TRV_SEARCH_LOG_OPERATION, addError ? addError : TRV_ERR_NO_MEMORY,
                                          task->GetFullName(), "%s", "Cannot store the search result");
                    Add(m_TotalErrors, 1);
                    Add(m_ConsErrors, 1);
                }
            }
            Add(m_CompletedTasks, 1);
            if (task->GetTaskType() == TRV_FILE_TASK_SCAN) {
                Add(m_TotalFiles, 1);
                Add(m_TotalSpace, task->GetSize());
            }
        }
    }
}

int TRV_SearchEngine::PrepareWorkers(uint32_t count)
{
    if (count == 0 || count > TRV_SCAN_MAX_THREADS)
        return 0;
    try {
        if (m_SinkLanes.size() < count)
            m_SinkLanes.resize(count);
        for (SinkLane& lane : m_SinkLanes) {
            if (!lane.Results)
                lane.Results.reset(new tagTRV_SEARCH_RESULT[TRV_SEARCH_SINK_BATCH]);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int TRV_SearchEngine::TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code)
{
    if (worker >= m_SinkLanes.size()) {
        *code = TRV_ERR_INVALID;
        return 0;
    }
    TRV_Event* stop = GetStopEvent();
    m_PauseEvent.Wait(TRV_INFINITE);
    if (stop->Wait(0) == TRV_WAIT_OBJECT) {
        *code = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    SinkLane& lane = m_SinkLanes[worker];
    for (uint32_t first = 0; first < count; first += TRV_SEARCH_SINK_BATCH) {
        const uint32_t part = std::min(count - first, TRV_SEARCH_SINK_BATCH);
        Add(m_SubmittedTasks, part);
        for (uint32_t i = 0; i < part; ++i)
            lane.Evaluated[i] = m_Operation.Evaluate(tasks[first + i], stop, &lane.Results[i]);
        RecordTasks(tasks + first, lane.Evaluated, lane.Results.get(), part);
    }
    return 1;
}

int TRV_SearchEngine::OnScanEvent(TRV_FileScanTask*, uint32_t event, void* data)
{
    if (event == TRV_SCAN_EVENT_TASK_FINISHED)
        static_cast<TRV_SearchEngine*>(data)->m_WakeEvent.Set();
    return 1;
}

void TRV_SearchEngine::FinishSignature()
{
    if (!(m_SearchFlags & kFlagSignature) || m_ResultCount.load() == 0)
        return;
    std::sort(m_PathDigests.begin(), m_PathDigests.end());
    TRV_SigSha1 sha;
    sha.Init();
    for (const auto& digest : m_PathDigests)
        sha.Update(digest.data(), digest.size());
    sha.Finish();
    char text[TRV_MAX_NAME] = {};
    sha.BuildSigString(text, sizeof(text));
    SetResultsSignature(text);
}

int TRV_SearchEngine::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    m_WakeEvent.Set();
    Unlock(TRV_SEARCH_ENGINE_THREAD);
    m_FileScanner.StopAll();
    ReleaseWorkers();
    FinishSignature();
    m_Report.UpdateResults(this);
    ClearWorkingData();
    if (cancel)
        SetStopped(1);
    // A run whose work failed stays failed: only a cancel turns it into
    // another state.
    if (IsStopped() || GetProcessStatus() != TRV_STATUS_FAILED) {
        SetFinalStatus(IsStopped());
        UpdateStatusString();
    }
    // The report keeps how the run ended (its file and its summary's
    // "Status" row).
    m_Report.SetProcessStatus(GetProcessStatus());
    m_Report.SetStatusString(GetFinalStatusText().c_str());
    // A text search that could not look inside documents says so.
    if (const std::string missed = m_Operation.DescribeTextNotExtracted(); !missed.empty())
        TRV_REPORT(TRV_LEVEL_WARNING, "%s: %s", m_Operation.GetCommandName(), missed.c_str());
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_SearchEngine::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_SearchEngine::Continue()
{
    return ContinueRun(&m_PauseEvent, nullptr);
}

// ---- counters and status

int TRV_SearchEngine::UpdateStatusString()
{
    if (IsAborted()) {
        char description[TRV_HBK_STATUS_TEXT];
        TRV_GetErrorDescr(GetAbortCode(), description, sizeof(description));
        FormatStatusString(TRV_HBK_STATUS_ABORTED_FORMAT, description);
        return 1;
    }
    const char* prefix = "";
    switch (GetProcessStatus()) {
    case TRV_STATUS_COMPLETED:
        prefix = "Search Completed: ";
        break;
    case TRV_STATUS_RUNNING:
        prefix = "Searching: ";
        break;
    case TRV_STATUS_CANCELED:
        prefix = "Search Canceled: ";
        break;
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        prefix = "Search Completed With Errors: ";
        break;
    default:
        break;
    }
    // Past the limit of search results, every match the run found (the
    // report keeps only the limit). A report whose data went back to the
    // store holds no result at all: the count it had then.
    uint32_t results = m_Report.GetResultCount() ? m_Report.GetLiveResultCount() : m_ClearedResults.load();
    if (m_LimitReached.load())
        results = m_ResultCount.load();
    FormatStatusString("%s%" PRIu32 " Total Files, %" PRIu32 " Result%s", prefix, m_TotalFiles.load(), results,
                       results == 1 ? "" : "s");
    return 1;
}

int TRV_SearchEngine::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t results = m_ResultCount.load();
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_ResultSpace.load(), space, sizeof(space));
    snprintf(buffer, size, "Results: %" PRIu32 " File%s, %s", results, results == 1 ? "" : "s", space);
    return 1;
}

uint32_t TRV_SearchEngine::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_SearchEngine::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_SearchEngine::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_SearchEngine::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}

int TRV_SearchEngine::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = m_TotalFiles.load();
    counters->TotalSpace = m_TotalSpace.load();
    counters->MatchingFiles = m_ResultCount.load();
    counters->MatchingSpace = m_ResultSpace.load();
    return 1;
}

// ---- reports

int TRV_SearchEngine::SaveState(const char* path)
{
    return SaveReportState(m_Report, path);
}

int TRV_SearchEngine::LoadState(const char* path)
{
    return LoadReportState(m_Report, path);
}

int TRV_SearchEngine::ClearState()
{
    if (m_Report.GetResultCount())
        m_ClearedResults.store(m_Report.GetLiveResultCount());
    m_Report.ClearData();
    return 1;
}

int TRV_SearchEngine::SaveReport()
{
    if (m_Operation.GetReportFormat() == TRV_REPORT_FORMAT_ODBC)
        return SaveToDatabase();
    return SaveReport(m_Operation.GetReportFormat(), m_Operation.GetReportMode(), m_Operation.GetReportFile());
}

int TRV_SearchEngine::SaveReport(uint32_t format, uint32_t mode, const char* target)
{
    return TRV_HbkSaveReportFile<TRV_SearchReporter>(*this, &m_Report, format, mode, target, TRV_SEARCH_REPORT_KIND);
}

int TRV_SearchEngine::SaveToDatabase()
{
    return TRV_HbkSaveReportToDatabase<TRV_SearchReporter>(*this, &m_Report);
}
