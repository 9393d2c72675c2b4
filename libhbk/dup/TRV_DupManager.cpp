/*
 * Finds files with equal content in stages: by size, then for larger files by a checksum of the
 * head, then by a signature of the whole content, so that a file is read only once a second one
 * shares its group. The scanner and the hashing workers both put tasks on the output queue; the
 * process thread takes them off, and its handlers pick the next pass or give the task back. During
 * a run that thread alone builds the size, checksum and signature records, which live in a memory
 * pool. Init has to succeed before StartProcess, and StopProcess joins the threads before it turns
 * the records into report sets and drops them.
 */
#include "dup/TRV_DupManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_CommandInputs.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkReportSave.h"
#include "digest/TRV_FileSig.h"
#include "dup/TRV_DupHashWorker.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Privileges.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The longest wait of the loop on the output queue: short, so that the end
// of a scan is noticed at once (the stop and pause tests follow each wait).
constexpr uint32_t kQueueWait = 10;
// Process time and rate are refreshed at least this often (microseconds).
constexpr uint64_t kRateInterval = 200000;
// Credited with the files of a set whose owner name could not be found; Init adds it to the
// report's user list before the scan starts.
constexpr const char* kUnknownOwner = "Unknown";
constexpr const char* kReportBaseName = "Duplicate Files";
constexpr const char* kParamMaxDupSet = "max_dup_set";
constexpr const char* kParamMinWastedSpace = "min_wasted_space";
constexpr const char* kParamMinLength = "min_length";
constexpr const char* kParamHeadLength = "l";
constexpr const char* kParamSignatureType = "signature_type";
constexpr const char* kOptionAdminScan = "Request Admin Scanning Permissions";

// Length is in bytes. It is the least a hashed task must bring, and the number of bytes that are
// copied, compared and later printed as hex, so it has to match the digest that Code selects.
struct SignatureKind {
    uint32_t Code;
    const char* Name;
    uint32_t Length;
};
constexpr SignatureKind kSignatureKinds[] = {
    {TRV_SIG_SHA256, "SHA256", 32}, {TRV_SIG_SHA1, "SHA1", 20},       {TRV_SIG_MD5, "MD5", 16},
    {TRV_SIG_BLAKE2S, "BLAKE2S", 32}, {TRV_SIG_BLAKE2B, "BLAKE2B", 64}, {TRV_SIG_SHA512, "SHA512", 64},
};

// The duplicates search reads every candidate whole, so its delays are
// longer than those of the engines that read a file at most once.
constexpr TRV_HbkPerformanceMode kPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

using StatusRow = TRV_HbkStatusRow<TRV_DupManager>;
using Kind = TRV_HbkStatusKind;
// A row's position is the index that the status methods take, so a row put in the middle shifts
// those after it. The performance row has no whole-number getter and gives its rate through the
// second, floating-point one.
constexpr StatusRow kStatusRows[] = {
    {"Total Dirs", "folder_16px.png", Kind::Count, [](TRV_DupManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", Kind::Count,
     [](TRV_DupManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", Kind::Size, [](TRV_DupManager& m) { return m.GetTotalSpace(); }},
    {"Processed Files", "file_attr_16px.png", Kind::Count,
     [](TRV_DupManager& m) -> uint64_t { return m.GetProcessedFiles(); }},
    {"Processed Space", "hard_disk_16px.png", Kind::Size, [](TRV_DupManager& m) { return m.GetProcessedSpace(); }},
    {"Duplicate Files", "dup_files_16px.png", Kind::Count,
     [](TRV_DupManager& m) -> uint64_t { return m.GetDupFiles(); }},
    {"Duplicate Space", "duplicates_16px.png", Kind::Size, [](TRV_DupManager& m) { return m.GetDupSpace(); }},
    {"Process Time", "time_16px.png", Kind::Time, [](TRV_DupManager& m) { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr,
     [](TRV_DupManager& m) { return m.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", Kind::Count,
     [](TRV_DupManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_DupManager> kStatusTable {kStatusRows};

// A separate load and store would lose counts if two threads added at once. It is enough here
// because the counters it serves are raised by the process thread alone, while other threads at
// most read them.
template <typename T, typename V>
void Add(std::atomic<T>& counter, V value)
{
    counter.store(counter.load(std::memory_order_relaxed) + static_cast<T>(value), std::memory_order_relaxed);
}

// The signature pass's progress: bytes hashed count as processed space; the
// block delay of the performance mode slows the reading down.
int SignatureProgress(uint64_t done, uint64_t total, uint64_t block, void* user1, void* user2)
{
    auto* manager = static_cast<TRV_DupManager*>(user1);
    // The delay travels as the pointer value itself, the way ProcessTask packs it; it is not an
    // address and must not be read through.
    const uint32_t delay = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user2));
    manager->ProgressCallback(done, total, block);
    if (delay)
        TRV_Sleep(delay);
    return 1;
}

}  // namespace

TRV_DupManager::TRV_DupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_DUP_MANAGER_TASKS),
      m_ProcessQueue(TRV_DUP_MANAGER_TASKS),
      m_OutputQueue(TRV_DUP_MANAGER_TASKS)
{
    // The constructor cannot return an error, so a failure of the base, a member or the memory
    // pool only marks the object invalid. The caller has to ask IsObjectValid before it uses the
    // engine.
    int valid = TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_FileScanner.IsObjectValid() &&
                m_PauseEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() && m_ProcessQueue.IsObjectValid() &&
                m_OutputQueue.IsObjectValid();
    // Every task of the run can be outgoing at once, never more.
    m_Outgoing.reserve(TRV_DUP_MANAGER_TASKS);
    if (!m_MemPool.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::TRV_DupManager: Cannot create memory pool");
        valid = 0;
    }
    SetObjectValid(valid ? 1 : 0);
}

TRV_DupManager::~TRV_DupManager()
{
    // The threads use the members: they end before the members go.
    Unlock(TRV_DUP_MANAGER_THREAD);
    // The process thread has ended by now, so nothing hands out new work while the scanner and
    // then the workers stop. The records go last, because a worker may still hold a task that
    // points to one.
    m_FileScanner.StopAll();
    StopWorkers();
    ClearAll();
}

// ---- parameters

int TRV_DupManager::SetSignatureType(uint32_t type)
{
    // Type and length change together, so the length in use fits the type in use. An unknown code
    // is reported and leaves the earlier pair as it was.
    for (const SignatureKind& kind : kSignatureKinds) {
        if (kind.Code == type) {
            m_SignatureType = kind.Code;
            m_SignatureLength = kind.Length;
            return 1;
        }
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Invalid signature type - %ld", static_cast<long>(static_cast<int32_t>(type)));
    return 0;
}

// The names are compared exactly, case included. Null or an unknown name selects SHA256 and does
// not keep the type set before: "SHA1" gives a length of 20 bytes, "sha1" gives SHA256 with 32.
int TRV_DupManager::SetSignatureTypeName(const char* name)
{
    for (const SignatureKind& kind : kSignatureKinds) {
        if (name && strcmp(kind.Name, name) == 0)
            return SetSignatureType(kind.Code);
    }
    return SetSignatureType(TRV_SIG_SHA256);
}

// Init calls this after it has set the defaults and the operation's own values, so a field present
// in the profile wins over both. A field that is absent leaves its value alone.
void TRV_DupManager::ReadProfile()
{
    TRV_ConfigObj* profile = GetProfile();
    if (!profile)
        return;
    uint32_t sets = 0;
    if (profile->GetField(kParamMaxDupSet, &sets))
        SetMaxDupSet(sets);
    uint64_t wasted = 0;
    if (profile->GetField(kParamMinWastedSpace, &wasted))
        m_MinWastedSpace = wasted;
    uint64_t minLength = 0;
    if (profile->GetField(kParamMinLength, &minLength))
        m_MinLength = minLength;
    // A head length of 0 is ignored: a checksum over no bytes would be the same for every file and
    // tell none apart.
    uint32_t head = 0;
    if (profile->GetField(kParamHeadLength, &head) && head)
        m_HeadLength = head;
    std::string name;
    if (profile->GetField(kParamSignatureType, &name))
        SetSignatureTypeName(name.c_str());
}

// ---- preparing a run

int TRV_DupManager::Init(const TRV_DupOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t flags = inputs.Mode;
    ResetAll();
    m_FileScanner.ClearAll();
    ReleaseTasks();
    TRV_HbkConfigUser* user = GetUserConfig();
    if (user && user->GetAdvancedOption(kOptionAdminScan)) {
        // The error is not looked at: without the privileges the run goes on and reads what the
        // current user may read.
        uint32_t error = 0;
        TRV_EnableBackupPrivileges(&error);
    }
    // Everything below takes its settings from m_Operation and not from the argument, so this step
    // has to come before them.
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::Init: invalid duplicate files search settings");
        return 0;
    }
    if (user) {
        TRV_SearchRuleList* globalRules = user->GetRules();
        // The user's global rules and excluded directories are a fallback and are not merged: they
        // apply only when the operation has none of its own. With one rule in the operation and
        // ten global ones, the one rule decides. The two lists are tested separately.
        if (globalRules->GetRuleCount() && !m_Operation.GetRuleCount() &&
            !m_Operation.GetSearchRules()->SetContent(user, globalRules))
            return 0;
        TRV_ConfigObj* globalExcludes = user->GetExcludeDirs();
        if (globalExcludes->GetFieldCount() && !m_Operation.GetExcludeDirs()->GetFieldCount() &&
            !m_Operation.GetExcludeDirs()->SetContent(globalExcludes))
            return 0;
    }

    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    // A starting value that ReadProfile may replace. With 1 no set is held back, because a set has
    // at least two files of at least one byte each.
    m_MinWastedSpace = 1;
    // This is no lower limit for the search. Files up to this size are still compared, but they
    // are read whole in one pass instead of head first; HandleNewFile makes the choice.
    m_MinLength = TRV_DUP_DEFAULT_MIN_LENGTH;
    SetMaxDupSet(m_Operation.GetMaxDupFileSet());
    m_FileScanner.ClearAll();
    SetSignatureType(m_Operation.GetSignatureType());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    // Owners are looked up by the hashing passes, for candidates only.
    m_FileScanner.SetUpdateUserNames(0);
    // Duplicates are removed, moved or linked by this run's actions or by
    // a later removal from its report: an input that is a link is not
    // followed, so that no copy is ever reached through another name.
    m_FileScanner.SetKeepInputLinks(TRV_SCAN_INPUT_LINKS_LEFT);
    // Actions of this run remove or replace duplicates: what a file system
    // mounted below an input shows is left whole, and said.
    m_FileScanner.SetStopAtMountPoints(m_Operation.GetActionList()->Count() ? 1 : 0);
    m_ProcessUserNames = m_Operation.GetProcessUserNames() ? 1 : 0;

    TRV_UserInfo* unknown = nullptr;
    // The records live in the pool: their indexes go with it.
    m_Sizes.clear();
    m_Crcs.clear();
    m_Identities.clear();
    if (!m_Report.GetUserList()->AddUser(kUnknownOwner, &unknown) || !m_MemPool.Reset())
        return 0;
    ReadProfile();

    if (!InitParamsInput(inputDirs, inputFiles, flags))
        return 0;
    if (!InitExcludeDirs())
        return 0;
    // Points into m_Operation, which owns the list; ResetAll sets the pointer back to null before
    // the next run is prepared.
    m_RuleList = m_Operation.GetSearchRules();
    if (!m_RuleList->Init(GetConfig(), user, GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::Init: cannot initialize file matching rules");
        return 0;
    }

    StopWorkers();
    // A stream count of 0 still gives one worker, since without any the submitted tasks would
    // never come back. The workers are only created here; DoProcess starts their threads.
    const uint32_t threads = options->GetStreamCount() ? options->GetStreamCount() : 1;
    for (uint32_t i = 0; i < threads; ++i) {
        auto worker = std::make_unique<TRV_DupHashWorker>(this, i, &m_ProcessQueue, &m_OutputQueue, &m_PauseEvent);
        if (!worker->IsObjectValid())
            return 0;
        m_Workers.push_back(std::move(worker));
    }
    SetPerformanceMode(options->GetPerfMode());
    // The tasks go round in a ring. The scanner takes empty ones from the free queue and puts
    // filled ones on the same output queue the workers use, so the process thread has a single
    // queue to wait on.
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_OutputQueue);
    return AllocTasks();
}

int TRV_DupManager::InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                    uint32_t flags)
{
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, flags,
                                       TRV_DUP_MSG_NO_INPUTS, &m_InputList))
        return 0;
    return m_Operation.SetInputs(&m_InputList, inputFiles);
}

int TRV_DupManager::InitExcludeDirs()
{
    return TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs());
}

int TRV_DupManager::AllocTasks()
{
    return m_TaskPool.Alloc(TRV_DUP_MANAGER_TASKS, "TRV_DupManager::AllocTasks: Cannot alloc TRV_FileTask");
}

void TRV_DupManager::ReleaseTasks()
{
    m_TaskPool.Release();
}

// Drops the work that was not done but keeps the size, checksum and signature records, which
// StopProcess still needs for the report. The workers must have ended, or they would go on taking
// tasks from the process queue while it is drained.
int TRV_DupManager::ClearQueues()
{
    m_Pending.clear();
    m_Outgoing.clear();
    TRV_HbkTaskPool::Drain(&m_ProcessQueue);
    return 1;
}

// The tasks, the pending list and the indexes all hold pointers into the memory pool, so they are
// emptied before the pool is reset. The report is left alone: StopProcess calls this right after
// filling it.
int TRV_DupManager::ClearWorkingData()
{
    ReleaseTasks();
    m_Pending.clear();
    m_Outgoing.clear();
    m_Sizes.clear();
    m_Crcs.clear();
    m_Identities.clear();
    m_PathHash.ClearAll();
    m_MemPool.Reset();
    m_FileScanner.ClearWorkingData();
    return 1;
}

// Unlike ClearWorkingData this empties the report too, so it serves a failed run and the
// destructor, not the normal end of a run.
int TRV_DupManager::ClearAll()
{
    ClearWorkingData();
    m_Report.ClearData();
    m_FoundSets = 0;
    return 1;
}

void TRV_DupManager::StopWorkers()
{
    // Every worker is told first and woken by an empty entry, so that they
    // end together instead of one poll interval after another.
    for (auto& worker : m_Workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
        m_ProcessQueue.PushItem(nullptr);
    }
    for (auto& worker : m_Workers)
        worker->Unlock(__FILE__);
    m_Workers.clear();
    // The wake-up entries left in the queue go with the next drain
    // (ClearQueues, ReleaseTasks).
}

int TRV_DupManager::StartWorkers()
{
    // When one worker cannot start, those before it are already running. They are left so here;
    // ThreadFunc ends them through StopWorkers when DoProcess returns 0.
    for (auto& worker : m_Workers) {
        uint32_t error = 0;
        if (!worker->Lock("TRV_DupHashWorker", &error))
            return 0;
    }
    return 1;
}

void TRV_DupManager::ResetCounters()
{
    for (auto* counter : {&m_TotalDirs, &m_TotalFiles, &m_ProcessedFiles, &m_DupSets, &m_DupFiles, &m_ErrorFiles})
        counter->store(0);
    for (auto* counter : {&m_TotalSpace, &m_ProcessedSpace, &m_DupSpace, &m_StartTime, &m_StopTime, &m_ProcessTime})
        counter->store(0);
    m_FilesPerSec.store(0.0);
    m_Submitted = 0;
    m_Completed = 0;
}

int TRV_DupManager::ResetAll()
{
    ResetProcessState();
    ResetCounters();
    m_ProcessLog.Clear();
    m_RuleList = nullptr;
    m_InputList.Clear();
    m_Report.ClearAll();
    return 1;
}

// An invalid mode changes neither the block delay nor the stored mode. The delay is read back from
// the process options that were handed to ApplyPerformanceMode, not from the returned row;
// ProcessTask passes it on to the progress callback.
int TRV_DupManager::SetPerformanceMode(uint32_t mode)
{
    const TRV_HbkPerformanceMode* row = TRV_HbkEngineKit::ApplyPerformanceMode(
        kPerformanceModes, mode, "TRV_DupManager", m_Operation.GetProcessOptions(), &m_FileScanner);
    if (!row)
        return 0;
    m_BlockDelay = m_Operation.GetProcessOptions()->GetBlockDelay();
    m_PerformanceMode = mode;
    return 1;
}

// ---- the run

int TRV_DupManager::StartProcess()
{
    // A set pause event means "run". It is set before the thread starts, because the process
    // thread and the workers wait on it and a pause left from an earlier run would hold them.
    m_PauseEvent.Set();
    if (!StartProcessThread(TRV_DUP_MANAGER_THREAD, TRV_DUP_MANAGER_OPERATION)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::StartProcess: cannot start process thread (ERR:%lu)", 0ul);
        SetStatusString(TRV_DUP_STATUS_START_FAILED);
        return 0;
    }
    SetStatusString(TRV_DUP_STATUS_RUNNING);
    return 1;
}

// A result of 1 keeps the records for StopProcess, and that includes a run that was stopped or
// whose scan failed, so the sets found until then are still reported. Only a failure in the
// engine's own work clears everything here, and StopProcess then finds no records to build sets
// from.
uint32_t TRV_DupManager::ThreadFunc()
{
    if (DoProcess()) {
        SetThreadResult(1);
        return 1;
    }
    // A failed run stays failed (StopProcess keeps the status 0).
    SetThreadResult(0);
    m_FileScanner.StopAll();
    StopWorkers();
    ClearAll();
    return 0;
}

// Adds the time since the mark in whole milliseconds and moves the mark by just that much, so the
// remainder counts next time. With 200700 microseconds gone, 200 ms are added, the mark moves by
// 200000 and 700 are carried over. A total of 0 becomes 1, so that the rate is not worked out over
// a time of zero.
void TRV_DupManager::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    uint64_t total = m_ProcessTime.load() + elapsed;
    if (total == 0)
        total = 1;
    m_ProcessTime.store(total);
    m_FilesPerSec.store(CalcFilesPerSec(GetTotalFiles(), total));
}

int TRV_DupManager::DoProcess()
{
    if (!StartWorkers() || !m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    m_StartTime.store(TRV_GetAbsTime());
    TRV_Event* stopEvent = GetStopEvent();
    const uint32_t taskCount = m_TaskPool.Count();
    int result = 1;
    for (;;) {
        // Empty queues alone do not prove the end, since a task that a worker is hashing is in
        // none of them. That task shows in the free queue: with one still out it holds taskCount -
        // 1 entries, and the loop goes on. So every task must find its way back there, on error
        // paths too.
        if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_ProcessQueue.Count() == 0 &&
            m_OutputQueue.Count() == 0 && m_Pending.empty() && m_FreeQueue.Count() >= taskCount)
            break;
        TRV_FileTask* tasks[TRV_DUP_MANAGER_TASKS];
        const uint32_t count = TRV_PopItems(&m_OutputQueue, tasks, TRV_DUP_MANAGER_TASKS, kQueueWait);
        for (uint32_t i = 0; i < count && result; ++i)
            result = HandleTask(tasks[i]);
        FlushOutgoing();
        if (!result)
            break;
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        m_TotalDirs.store(m_FileScanner.GetTotalDirs());
        // A pause blocks the process thread here, between two batches. StopProcess sets this
        // event, which lets a paused run reach the stop test below.
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    // A failed scan marks the run as aborted but does not change the result, so the duplicates
    // found before the failure are kept.
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    m_TotalDirs.store(m_FileScanner.GetTotalDirs());
    m_StopTime.store(TRV_GetAbsTime());
    UpdateProcessTime(&mark);
    // Only a run that came to its natural end must have empty queues and equal counters. A
    // stopped, aborted or failed one leaves work behind as a matter of course, so it is not
    // checked.
    if (result && !IsStopped() && !IsAborted()) {
        const uint32_t output = m_OutputQueue.Count();
        const uint32_t process = m_ProcessQueue.Count();
        if (output || process || !m_Pending.empty())
            TRV_REPORT(TRV_LEVEL_ERROR, "Pending tasks in queues: Output - %ld, Process - %ld, Pending - %ld",
                       static_cast<long>(output), static_cast<long>(process), static_cast<long>(m_Pending.size()));
        if (m_Submitted != m_Completed)
            TRV_REPORT(TRV_LEVEL_ERROR, "Task Counters Mismatch: submitted - %ld, completed - %ld",
                       static_cast<long>(m_Submitted), static_cast<long>(m_Completed));
    }
    return result;
}

int TRV_DupManager::HandleTask(TRV_FileTask* task)
{
    // The type names the pass the task has just been through: a new file comes from the scanner,
    // the others from the workers. Each handler takes the task over and must either submit it
    // again or release it; a task that is dropped would keep the end test of DoProcess from being
    // met.
    switch (task->GetTaskType()) {
    case TRV_DUP_TASK_NEW:
        // Empty files and links are counted, never compared; so is a
        // writer's temporary (of a run at work or of one killed): it is no
        // user's file, and the next writer in its directory removes a
        // killed run's, so that an action on it would fail.
        if (task->GetSize() == 0 || task->IsLinkFile() || TRV_AtomicFile::WriterOfTempName(task->GetFileName())) {
            Add(m_TotalFiles, 1);
            return ReleaseTask(task);
        }
        return HandleNewFile(task);
    case TRV_DUP_TASK_CRC:
        return HandleCrc(task);
    case TRV_DUP_TASK_SIG:
        return HandleSignature(task, 0);
    case TRV_DUP_TASK_CRC_SIG:
        return HandleSignature(task, 1);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::DoProcess: Invalid task type - %ld",
                   static_cast<long>(task->GetTaskType()));
        ReleaseTask(task);
        return 0;
    }
}

// Returns 1 only for a match. An error while the rules are applied counts as no match, so the file
// is left out of the search and the run goes on.
int TRV_DupManager::CheckSearchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!m_RuleList->DoProcess(task, GetStopEvent(), 0, &result))
        return 0;
    return result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

int TRV_DupManager::HandleNewFile(TRV_FileTask* task)
{
    // Kept in a local because Submit resets the task before it sets the size again.
    const uint64_t size = task->GetSize();
    Add(m_TotalFiles, 1);
    Add(m_TotalSpace, size);
    // A file the rules turn down is already in the totals but does not reach the processed files,
    // so the two counts differ by such files, among others.
    if (m_RuleList && m_RuleList->GetRuleCount() && !CheckSearchRules(task))
        return ReleaseTask(task);
    tagTRV_DUP_SIZE* record = nullptr;
    tagTRV_DUP_FILE* file = nullptr;
    const uint32_t pathId = m_PathHash.GetPathId(task->GetDirName());
    if (!GetSize(size, &record) || pathId == TRV_NO_ID || !CreateDupFile(pathId, task, &file)) {
        ReleaseTask(task);
        return 0;
    }
    file->SizeRecord = record;
    Add(m_ProcessedFiles, 1);
    ++record->FileCount;
    if (!record->FirstFile) {
        // The first file of a size is read only when a second one comes.
        record->FirstFile = file;
        return ReleaseTask(task);
    }
    // The choice depends on the size alone, so all files of one size take the same route, and a
    // head checksum never meets one from the single pass under the same size record. With a limit
    // of 1000, two files of 1000 bytes are read whole at once, while two of 1001 bytes first have
    // their heads compared.
    const uint32_t type = size > m_MinLength ? TRV_DUP_TASK_CRC : TRV_DUP_TASK_CRC_SIG;
    if (!Submit(task, file, size, type, 0))
        return 0;
    // The first file gave its task back when it was the only one of its size, so it now has to be
    // read as well. For three files A, B and C of one size, A only leaves a record, B is submitted
    // and puts A on the pending list, and C is submitted alone.
    if (record->FileCount == 2)
        return AddPendingTask(record->FirstFile, type, 0, size);
    return 1;
}

int TRV_DupManager::HandleCrc(TRV_FileTask* task)
{
    ++m_Completed;
    auto* file = static_cast<tagTRV_DUP_FILE*>(task->GetUserData());
    file->HardLinks = task->GetHardLinks();
    // A file that could not be read gets no checksum record and so drops out of the search. That
    // is an error of one file, not of the run, and the return value is that of the release.
    if (task->GetStatus() != TRV_FILE_TASK_STATUS_FILLED) {
        Add(m_ErrorFiles, 1);
        return ReleaseTask(task);
    }
    // Every checksum value counts, 0 included: a successful pass is valid.
    const uint64_t size = task->GetSize();
    const uint32_t crc = task->GetCrc();
    tagTRV_DUP_CRC* crcRecord = nullptr;
    if (!GetCrc(file->SizeRecord, crc, &crcRecord, 1)) {
        ReleaseTask(task);
        return 0;
    }
    file->CrcRecord = crcRecord;
    ++crcRecord->FileCount;
    // The same scheme as for sizes: a checksum seen once costs no further reading. The second file
    // with it goes on to the signature pass and pulls the first one along through the pending
    // list.
    if (!crcRecord->FirstFile) {
        crcRecord->FirstFile = file;
        return ReleaseTask(task);
    }
    if (!Submit(task, file, size, TRV_DUP_TASK_SIG, crc))
        return 0;
    if (crcRecord->FileCount == 2)
        return AddPendingTask(crcRecord->FirstFile, TRV_DUP_TASK_SIG, crc, size);
    return 1;
}

int TRV_DupManager::HandleSignature(TRV_FileTask* task, int withCrc)
{
    ++m_Completed;
    auto* file = static_cast<tagTRV_DUP_FILE*>(task->GetUserData());
    file->HardLinks = task->GetHardLinks();
    // A signature shorter than the selected type needs is treated like a failed read, because the
    // copy below takes m_SignatureLength bytes whatever the task holds.
    if (task->GetStatus() != TRV_FILE_TASK_STATUS_FILLED || task->GetSigLength() < m_SignatureLength) {
        Add(m_ErrorFiles, 1);
        return ReleaseTask(task);
    }
    tagTRV_DUP_SIZE* record = file->SizeRecord;
    // A file read whole after its head has its checksum record already.
    tagTRV_DUP_CRC* crcRecord = withCrc ? nullptr : file->CrcRecord;
    // After a head pass the record is at hand and nothing is looked up. After the single pass it
    // is found or created here, and the file is counted in it, which HandleCrc did for the other
    // route.
    int ok = crcRecord || GetCrc(record, task->GetCrc(), &crcRecord, withCrc);
    if (ok && withCrc)
        ++crcRecord->FileCount;
    uint8_t* bytes = ok ? m_MemPool.AllocBuffer(m_SignatureLength) : nullptr;
    if (bytes) {
        memcpy(bytes, task->GetSignature(), m_SignatureLength);
        // The owner's name, like the signature bytes, is copied into the pool before the task is
        // released, because the task may be given to another file at once.
        if (m_ProcessUserNames)
            file->Owner = PoolText(task->GetUserName());
        ok = AddSignature(crcRecord, record, bytes, file);
    } else {
        ok = 0;
    }
    ReleaseTask(task);
    return ok;
}

// Takes the task over in every case. If the path cannot be built or set, the task goes back to the
// free queue here, so a caller that gets 0 must not release it a second time.
int TRV_DupManager::Submit(TRV_FileTask* task, tagTRV_DUP_FILE* file, uint64_t size, uint32_t type, uint32_t crc)
{
    task->Reset(type);
    char path[TRV_MAX_PATH];
    if (!BuildFullName(file, path, sizeof(path)) || !task->SetFullName(path)) {
        m_FreeQueue.PushItem(task);
        return 0;
    }
    // The task may have carried a different file until now (see ReleaseTask), so what belongs to
    // the file is set again from its record. The user data leads the worker and the later handlers
    // back to that record.
    task->SetSize(size);
    task->SetCrc(crc);
    task->SetUserData(file);
    task->SetHardLinks(file->HardLinks);
    task->SetFileDate(file->Date);
    task->SetAttributes(file->Attributes);
    m_Outgoing.push_back(task);
    ++m_Submitted;
    return 1;
}

// Runs after each batch, a failed one included. A task left in this list would be in no queue, so
// no worker would take it and DoProcess would wait for it without end.
void TRV_DupManager::FlushOutgoing()
{
    // The process queue holds every task of the run: it takes them all.
    const uint32_t count = static_cast<uint32_t>(m_Outgoing.size());
    const uint32_t pushed = count ? TRV_PushItems(&m_ProcessQueue, m_Outgoing.data(), count) : 0;
    for (uint32_t i = pushed; i < count; ++i)
        m_FreeQueue.PushItem(m_Outgoing[i]);
    m_Outgoing.clear();
}

// Queues a file that has no task of its own at the moment. The callers do this right after a
// successful Submit, so at least one task is under way that can pick the file up when it is
// released. The file counts as submitted from here on.
int TRV_DupManager::AddPendingTask(tagTRV_DUP_FILE* file, uint32_t type, uint32_t crc, uint64_t size)
{
    try {
        m_Pending.push_back({file, size, type, crc});
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(tagTRV_DUP_PENDING)));
        return 0;
    }
    ++m_Submitted;
    return 1;
}

// Pending files go before new ones: a task returns to the scanner's free queue only when none
// waits. The count is lowered first because Submit raises it again; with one file submitted and
// one pending it goes from 2 to 1 and back to 2.
int TRV_DupManager::ReleaseTask(TRV_FileTask* task)
{
    if (m_Pending.empty())
        return m_FreeQueue.PushItem(task);
    const tagTRV_DUP_PENDING pending = m_Pending.front();
    m_Pending.pop_front();
    // The pending file was counted as submitted when it was queued.
    --m_Submitted;
    return Submit(task, pending.File, pending.Size, pending.TaskType, pending.Crc);
}

int TRV_DupManager::GetSize(uint64_t size, tagTRV_DUP_SIZE** record)
{
    auto found = m_Sizes.find(size);
    if (found != m_Sizes.end()) {
        *record = found->second;
        return 1;
    }
    // The pool hands out raw bytes, so the record is zeroed before use, which gives it empty lists
    // and a count of 0. It is freed only with the whole pool, even when it could not be put in the
    // index.
    auto* created = reinterpret_cast<tagTRV_DUP_SIZE*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_SIZE)));
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupSize");
        return 0;
    }
    *created = {};
    created->Size = size;
    try {
        m_Sizes.emplace(size, created);
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupSize");
        return 0;
    }
    *record = created;
    return 1;
}

// The key joins size and checksum: checksum 7 at 4096 bytes and checksum 7 at 8192 bytes are two
// records. With create 0 it only looks up, and an unknown key returns 0 without a report.
int TRV_DupManager::GetCrc(tagTRV_DUP_SIZE* size, uint32_t crc, tagTRV_DUP_CRC** record, int create)
{
    const CrcKey key{size->Size, crc};
    auto found = m_Crcs.find(key);
    if (found != m_Crcs.end()) {
        *record = found->second;
        return 1;
    }
    if (!create)
        return 0;
    auto* created = reinterpret_cast<tagTRV_DUP_CRC*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_CRC)));
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::GetCrc: cannot alloc CRC structure");
        return 0;
    }
    *created = {};
    created->Crc = crc;
    try {
        m_Crcs.emplace(key, created);
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::GetCrc: cannot alloc CRC structure");
        return 0;
    }
    // Linked only after the index took the record, so list and index hold the same ones. The index
    // serves the lookups during the run, the list serves BuildSetList.
    if (size->Last)
        size->Last->Next = created;
    else
        size->First = created;
    size->Last = created;
    ++size->CrcCount;
    *record = created;
    return 1;
}

// Null stands both for an empty text and for a pool that gave no memory. CreateDupFile fails on
// it, so a record always has a name, while for an owner it leads to the unknown one. The copied
// length includes the closing zero.
const char* TRV_DupManager::PoolText(const char* text)
{
    if (!text || !*text)
        return nullptr;
    const size_t length = strlen(text) + 1;
    auto* copy = reinterpret_cast<char*>(m_MemPool.AllocBuffer(static_cast<uint32_t>(length)));
    if (copy)
        memcpy(copy, text, length);
    return copy;
}

int TRV_DupManager::CreateDupFile(uint32_t pathId, const TRV_FileTask* task, tagTRV_DUP_FILE** file)
{
    auto* created = reinterpret_cast<tagTRV_DUP_FILE*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_FILE)));
    const char* name = created ? PoolText(task->GetFileName()) : nullptr;
    if (!created || !name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(tagTRV_DUP_FILE)));
        return 0;
    }
    *created = {};
    // Device, inode, owner and the checksum record stay zero until later passes fill them.
    // AddSignature takes a device and inode that are both 0 as an unknown identity.
    created->PathId = pathId;
    created->Attributes = task->GetAttributes();
    created->HardLinks = task->GetHardLinks() ? task->GetHardLinks() : 1;
    created->Name = name;
    created->Date = *task->GetFileDate();
    *file = created;
    return 1;
}

int TRV_DupManager::BuildFullName(const tagTRV_DUP_FILE* file, char* buffer, uint32_t length) const
{
    const char* dir = m_PathHash.GetPath(file->PathId);
    if (!dir) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid path id - %ld", static_cast<long>(file->PathId));
        return 0;
    }
    return TRV_PathJoin(dir, file->Name, buffer, length);
}

// Called once for each file, when it becomes part of a set of two or more; a file without a twin
// is credited to nobody. When the user cannot be added the file stays in its set without the
// credit.
void TRV_DupManager::CreditOwner(tagTRV_DUP_FILE* file, uint64_t size)
{
    if (!m_ProcessUserNames)
        return;
    TRV_UserInfo* info = nullptr;
    if (!m_Report.GetUserList()->AddUser(file->Owner ? file->Owner : kUnknownOwner, &info) || !info)
        return;
    file->UserId = info->GetUserId();
    info->AddFile(size);
}

int TRV_DupManager::AddSignature(tagTRV_DUP_CRC* crc, tagTRV_DUP_SIZE* size, const uint8_t* bytes,
                                 tagTRV_DUP_FILE* file)
{
    if (!bytes) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::AddSignature: signature buffer is invalid");
        return 0;
    }
    // The list holds the signatures found under one size and checksum. Two files with the same
    // checksum but different content end here as two entries, each with its own files, and form no
    // set.
    tagTRV_DUP_SIGNATURE* signature = crc->First;
    while (signature && memcmp(signature->Bytes, bytes, m_SignatureLength) != 0)
        signature = signature->Next;
    if (!signature) {
        signature = reinterpret_cast<tagTRV_DUP_SIGNATURE*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_SIGNATURE)));
        if (!signature) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::AddSignature: cannot alloc signature structure");
            return 0;
        }
        *signature = {};
        // Keeps the caller's buffer and makes no copy, so it must come from the pool and live as
        // long as the record.
        signature->Bytes = const_cast<uint8_t*>(bytes);
        signature->Size = size;
        if (crc->Last)
            crc->Last->Next = signature;
        else
            crc->First = signature;
        crc->Last = signature;
        ++crc->SignatureCount;
    }
    // Another name or path of a file already in a set is no duplicate of
    // it: a hard link, or the same file reached twice (a bind mount, a file
    // given as an input inside an input directory). Its identity comes from
    // the descriptor its content was read through.
    if (file->Device || file->Inode) {
        try {
            // The insert tests and records the identity in one step. If two names both lead to
            // device 8, inode 42, the first is added and the second returns here, so the count
            // stays at 1 and no set appears. The return value is 1 because this is no failure.
            if (!m_Identities.insert({file->Device, file->Inode}).second)
                return 1;
        } catch (const std::bad_alloc&) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::AddSignature: cannot alloc file identity");
            return 0;
        }
    }
    file->Next = nullptr;
    if (signature->Last)
        signature->Last->Next = file;
    else
        signature->First = file;
    signature->Last = file;
    ++signature->FileCount;
    // The first file counts as the one to keep, so n equal files give n - 1 duplicates. Three
    // files of 1000 bytes make one set, 2 duplicates and 2000 bytes of duplicate space, yet all
    // three owners are credited: the first file's only now, as it had no twin before.
    if (signature->FileCount == 2) {
        Add(m_DupSets, 1);
        Add(m_DupFiles, 1);
        Add(m_DupSpace, size->Size);
        // Each file counts for its own owner.
        CreditOwner(signature->First, size->Size);
        CreditOwner(file, size->Size);
    } else if (signature->FileCount > 2) {
        Add(m_DupFiles, 1);
        Add(m_DupSpace, size->Size);
        CreditOwner(file, size->Size);
    }
    return 1;
}

// ---- hashing (worker threads)

int TRV_DupManager::ProgressCallback(uint64_t /*done*/, uint64_t /*total*/, uint64_t block)
{
    // Several workers report progress at the same time, so this counter needs a true atomic add.
    m_ProcessedSpace.fetch_add(block, std::memory_order_relaxed);
    return 1;
}

int TRV_DupManager::ProcessTask(uint32_t /*worker*/, TRV_FileTask* task)
{
    // Runs on a worker thread. Its outcome travels in the task's status, and the return value is
    // always 1. It writes device and inode into the file's record without a lock, which works
    // because the process thread reads them only after the task has come back through the output
    // queue.
    TRV_FileSig sig(GetStopEvent());
    uint32_t error = 0;
    int ok = 0;
    const uint32_t type = task->GetTaskType();
    // What the file is once read, through its descriptor (see below).
    tagTRV_FILE_INFO info{};
    if (type == TRV_DUP_TASK_SIG || type == TRV_DUP_TASK_CRC_SIG) {
        sig.SetProgressCallback(SignatureProgress, this, reinterpret_cast<void*>(static_cast<uintptr_t>(m_BlockDelay)));
        // Reading stops at the size the scan found: a file that grew since
        // shows by its size afterwards.
        sig.SetReadLimit(task->GetSize());
        sig.SetFileInfoAfter(&info);
    }
    switch (type) {
    case TRV_DUP_TASK_CRC:
        ok = sig.CalcCRCHead(task, m_HeadLength, &error);
        break;
    case TRV_DUP_TASK_SIG:
        ok = sig.CalcSignature(m_SignatureType, task, &error);
        break;
    case TRV_DUP_TASK_CRC_SIG:
        switch (m_SignatureType) {
        case TRV_SIG_SHA256:
            ok = sig.CalcCRCSHA256(task, &error);
            break;
        case TRV_SIG_SHA1:
            ok = sig.CalcCRCSHA1(task, &error);
            break;
        case TRV_SIG_MD5:
            ok = sig.CalcCRCMD5(task, &error);
            break;
        case TRV_SIG_BLAKE2S:
            ok = sig.CalcCRCBlake2S(task, &error);
            break;
        case TRV_SIG_BLAKE2B:
            ok = sig.CalcCRCBlake2B(task, &error);
            break;
        case TRV_SIG_SHA512:
            ok = sig.CalcCRCSHA512(task, &error);
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::ProcessTask: Unsupported CTR signature type - %ld",
                       static_cast<long>(m_SignatureType));
            break;
        }
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::ProcessTask: invalid task type - %ld", static_cast<long>(type));
        break;
    }
    // A read cut short by a stop is marked as failed like any other, but it is not logged, since
    // the file itself is not at fault.
    const bool stopping = GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT;
    const char* message = TRV_DUP_MSG_FILE_ACCESS;
    if (ok && type != TRV_DUP_TASK_CRC) {
        // The file read must still be the one the scan found: a file changed
        // since (or while it was read) is left out of every set.
        auto* file = static_cast<tagTRV_DUP_FILE*>(task->GetUserData());
        if (info.Size != task->GetSize() ||
            info.FileDate.ModificationDate != task->GetFileDate()->ModificationDate) {
            ok = 0;
            error = 0;
            message = TRV_DUP_MSG_FILE_CHANGED;
        } else {
            file->Device = info.Device;
            file->Inode = info.Inode;
            // The link count goes through the task because HandleSignature copies it from there
            // into the record. A count of 0 is taken as 1, as in CreateDupFile.
            task->SetHardLinks(info.HardLinks ? info.HardLinks : 1);
            if (m_ProcessUserNames)
                task->DoUpdateUserName();
        }
    }
    if (!ok && !stopping)
        m_ProcessLog.AddError(TRV_DUP_LOG_FILE, error, task->GetFullName(), "%s", message);
    task->SetStatus(ok ? TRV_FILE_TASK_STATUS_FILLED : TRV_FILE_TASK_STATUS_FAILED);
    return 1;
}

// ---- results

int TRV_DupManager::BuildSetList(TRV_Event* stopEvent)
{
    struct Candidate {
        tagTRV_DUP_SIGNATURE* Signature;
        uint64_t Space;
    };
    // Walks the records without a lock, so the process thread and the workers must have ended.
    // Only pointers to the signatures are gathered and sorted; the records stay where they are.
    std::vector<Candidate> candidates;
    try {
        for (const auto& entry : m_Sizes) {
            for (tagTRV_DUP_CRC* crc = entry.second->First; crc; crc = crc->Next) {
                for (tagTRV_DUP_SIGNATURE* s = crc->First; s; s = s->Next) {
                    // Every copy counts here, the first included: three files of 1000 bytes give
                    // 3000, where the duplicate space counter holds 2000. The factor is widened to
                    // 64 bits so that the product is not cut to 32.
                    const uint64_t space = static_cast<uint64_t>(s->FileCount) * entry.second->Size;
                    if (s->FileCount > 1 && space >= m_MinWastedSpace)
                        candidates.push_back({s, space});
                }
            }
        }
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory",
                   static_cast<long>(candidates.size() * sizeof(Candidate)));
        return 0;
    }
    // Largest first; equal spaces in signature order, so that a run gives
    // the same order every time.
    const uint32_t length = m_SignatureLength;
    std::sort(candidates.begin(), candidates.end(), [length](const Candidate& a, const Candidate& b) {
        // Two files of 6000 bytes and three of 4000 both take 12000, so the next test decides and
        // puts the set with the larger files first.
        if (a.Space != b.Space)
            return a.Space > b.Space;
        if (a.Signature->Size->Size != b.Signature->Size->Size)
            return a.Signature->Size->Size > b.Signature->Size->Size;
        return memcmp(a.Signature->Bytes, b.Signature->Bytes, length) < 0;
    });
    // Taken before the list is cut, so it tells how many sets met the conditions. With 1200 found
    // and a limit of 1000 it holds 1200, and the report gets the 1000 largest.
    m_FoundSets = static_cast<uint32_t>(std::min<size_t>(candidates.size(), UINT32_MAX));
    if (candidates.size() > m_MaxDupSet)
        candidates.resize(m_MaxDupSet);
    TRV_HbkPathHash* reportPaths = m_Report.GetPathHash();
    for (const Candidate& candidate : candidates) {
        TRV_DupSet* set = nullptr;
        if (!m_Report.AddSet(&set))
            return 0;
        std::string hex;
        hex.reserve(length * 2);
        char pair[3];
        // Two upper-case digits for each byte, with a leading zero: byte 10 becomes "0A", and a
        // 32-byte signature gives 64 characters.
        for (uint32_t i = 0; i < length; ++i) {
            snprintf(pair, sizeof(pair), "%.2X", candidate.Signature->Bytes[i]);
            hex += pair;
        }
        const uint64_t size = candidate.Signature->Size->Size;
        set->SetSignature(hex.c_str());
        set->SetDiskSpace(candidate.Space);
        set->SetFileSize(size);
        for (tagTRV_DUP_FILE* f = candidate.Signature->First; f; f = f->Next) {
            TRV_DupFile* file = nullptr;
            // The report numbers its directories in a table of its own, so the engine's id is
            // turned into the path and looked up or added there. The engine's table is emptied
            // after the run.
            const uint32_t pathId = reportPaths->GetPathId(m_PathHash.GetPath(f->PathId));
            if (pathId == TRV_NO_ID || !set->AddFile(TRV_NO_ID, &file) || !file->SetName(f->Name))
                return 0;
            file->SetUserId(f->UserId);
            file->SetPathId(pathId);
            file->SetDate(f->Date);
            file->SetFileSize(size);
            file->SetAttributes(f->Attributes);
        }
        if (!set->Init(&m_Operation, stopEvent))
            return 0;
    }
    return 1;
}

uint32_t TRV_DupManager::GetSelectedActionCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Report.GetSetList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetActionType() != TRV_DUP_ACTION_NONE && node->m_Item->GetSelectedFileCount())
            ++count;
    }
    return count;
}

int TRV_DupManager::StopProcess(int cancel)
{
    // The order matters. The pause event is set so that paused threads can see the stop, then the
    // process thread, the scanner and the workers end, and only then are the records read and
    // afterwards dropped. The in-progress mark covers all of it.
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(TRV_DUP_MANAGER_THREAD);
    m_FileScanner.StopAll();
    StopWorkers();
    ClearQueues();
    // A failure here is reported but does not end the stop: the sets added before it stay in the
    // report, and the status and counters below are still brought up to date.
    if (!BuildSetList(nullptr))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::StopProcess: cannot build the duplicate sets");
    ClearWorkingData();
    // A run whose work failed stays failed: only a cancel turns it into
    // another state.
    if (cancel || GetProcessStatus() != TRV_STATUS_FAILED)
        SetFinalStatus(cancel);
    m_Report.UpdateSelectedCounters();
    m_Report.UpdateResults(this);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_DupManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_DupManager::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_DUP_STATUS_RUNNING);
}

// ---- counters and status

int TRV_DupManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = GetTotalFiles();
    counters->TotalSpace = GetTotalSpace();
    counters->DupSets = GetDupSets();
    counters->DupFiles = GetDupFiles();
    counters->WastedSpace = GetDupSpace();
    counters->SelectedFiles = m_Report.GetSelectedFiles();
    counters->SelectedSpace = m_Report.GetSelectedSpace();
    counters->ActionCount = m_Operation.GetActionCount();
    return 1;
}

int TRV_DupManager::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    TRV_FormatSize(GetDupSpace(), space, sizeof(space));
    FormatStatusString("Total: %ld Files, Duplicates: %ld Files, %s", static_cast<long>(GetTotalFiles()),
                       static_cast<long>(GetDupFiles()), space);
    return 1;
}

int TRV_DupManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t files = GetDupFiles();
    int written = snprintf(buffer, size, "Duplicates: %ld File%s, ", static_cast<long>(files), files == 1 ? "" : "s");
    // snprintf returns the length the whole text needs, which may exceed the buffer. "Duplicates:
    // 3 Files, " needs 21 characters: with a size of 20 the text is cut to 19 and no space figure
    // is added, as 21 is not below 19. A negative result counts as nothing written.
    const uint32_t used = written < 0 ? 0 : static_cast<uint32_t>(written);
    if (used < size - 1)
        TRV_FormatSize(GetDupSpace(), buffer + used, size - used);
    return 1;
}

uint32_t TRV_DupManager::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_DupManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_DupManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_DupManager::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}

// ---- task state and saving

int TRV_DupManager::SaveState(const char* path)
{
    return SaveReportState(m_Report, path);
}

int TRV_DupManager::LoadState(const char* path)
{
    return LoadReportState(m_Report, path);
}

int TRV_DupManager::ClearState()
{
    return m_Report.ClearData();
}

int TRV_DupManager::AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* /*stopEvent*/)
{
    // Set first, so that a caller whose report could not be added does not go on with an old id.
    // The pointer may be null when the id is not wanted.
    if (reportId)
        *reportId = TRV_NO_ID;
    uint32_t id = TRV_NO_ID;
    if (!reportManager || !reportManager->AddReport(&m_Report, nullptr, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupManager::AddReport: cannot add duplicate files report");
        return 0;
    }
    if (reportId)
        *reportId = id;
    return 1;
}

int TRV_DupManager::SaveReport()
{
    // The database way takes neither a mode nor a target file, so it branches off before the other
    // overload is called.
    if (m_Operation.GetReportFormat() == TRV_REPORT_FORMAT_ODBC)
        return SaveToDatabase();
    return SaveReport(m_Operation.GetReportFormat(), m_Operation.GetReportMode(), m_Operation.GetReportFile());
}

int TRV_DupManager::SaveReport(uint32_t format, uint32_t mode, const char* target)
{
    return TRV_HbkSaveReportFile<TRV_DupReporter>(*this, &m_Report, format, mode, target, kReportBaseName);
}

int TRV_DupManager::SaveToDatabase()
{
    return TRV_HbkSaveReportToDatabase<TRV_DupReporter>(*this, &m_Report);
}

int TRV_DupManager::CopyStringEx(const char* text, char* buffer, uint32_t size) const
{
    return ExpandCommandText(text, m_Operation.GetCommandName(), buffer, size);
}
