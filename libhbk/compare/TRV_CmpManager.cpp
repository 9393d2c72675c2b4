/*
 * Compares two directory trees with a pool of workers fed from one action queue, while the
 * manager's own thread waits for the end. Init resets the run, copies the operation and queues the
 * top pair, so it has to come before StartProcess. The run is over when the queue is empty and as
 * many actions were released as were queued. StopProcess ends the thread and the workers, drains
 * the queue, and settles the final status before the report takes its results.
 */
#include "compare/TRV_CmpManager.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "compare/TRV_CmpWorker.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kCmpManagerThread = "TRV_CmpManager::StartProcess";
constexpr const char* kCmpOperationName = "Directory Compare";
constexpr const char* kCmpRunning = "Operation In Progress, Please Wait ...";
constexpr const char* kCmpAbortOnCritical = "Abort Operation on Critical Errors";
constexpr uint32_t kCmpPoll = 100;
// Full speed, medium, low: file delay and block delay in milliseconds.
constexpr TRV_HbkPerformanceMode kCmpPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

// The place of a row is the index the status getters take. The Rate row has no integer reader and
// supplies its value through the second, floating-point one.
const TRV_HbkStatusRow<TRV_CmpManager> kCmpStatusRows[] = {
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Changed Files", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetChangedFiles(); }},
    {"Changed Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetChangedSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Rate, nullptr,
     [](TRV_CmpManager& m) { return m.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_CmpManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_CmpManager> kCmpStatus{kCmpStatusRows};

// The struct and both texts share one block, so a single free releases the action. A source needs
// a dest with it; without a source both pointers stay null, which is how a cancel action is made.
// The size is set even when the allocation fails, for the caller's message.
tagTRV_CMP_ACTION* NewCmpAction(uint32_t type, const char* source, const char* dest, size_t* size)
{
    const size_t sourceLength = source ? strlen(source) + 1 : 0;
    const size_t destLength = dest ? strlen(dest) + 1 : 0;
    *size = sizeof(tagTRV_CMP_ACTION) + sourceLength + destLength;
    auto* action = static_cast<tagTRV_CMP_ACTION*>(malloc(*size));
    if (!action)
        return nullptr;
    memset(action, 0, sizeof(*action));
    action->ActionType = type;
    char* texts = reinterpret_cast<char*>(action + 1);
    if (source) {
        memcpy(texts, source, sourceLength);
        action->SourceDir = texts;
        memcpy(texts + sourceLength, dest, destLength);
        action->DestDir = texts + sourceLength;
    }
    return action;
}

}  // namespace

TRV_CmpManager::TRV_CmpManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_PauseEvent(1, 1),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_Queue(TRV_CMP_QUEUE_CAPACITY)
{
    if (userConfig)
        m_AbortOnCriticalErrors = userConfig->GetAdvancedOption(kCmpAbortOnCritical);
    // A constructor cannot return a failure, so one part that did not come up marks the whole
    // manager invalid.
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_ProcessLog.IsObjectValid() && m_Operation.IsObjectValid() && m_Report.IsObjectValid() &&
                   m_Queue.IsObjectValid());
}

TRV_CmpManager::~TRV_CmpManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    // The process thread goes first because it fills and empties m_Workers itself, and no lock
    // guards that vector.
    Unlock(kCmpManagerThread);
    StopWorkers();
    ClearAll();
}

int TRV_CmpManager::Init(const TRV_CmpOperation* operation, const char* commandName, uint32_t* error)
{
    uint32_t ignored = 0;
    // Gives the code below a place to write the error even when the caller passed none.
    uint32_t* out = error ? error : &ignored;
    if (!commandName || !*commandName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::Init: command name is not set");
        *out = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Must come before the first pair is queued, as it drains the queue and zeroes both action
    // counts. The command name is checked earlier, so an empty one leaves the previous results
    // untouched.
    ResetAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        *out = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    m_Operation.SetCommandName(commandName);
    // The mode is read from the options just copied in, so this has to follow SetContent.
    SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
    if (!m_Operation.GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr)) {
        *out = TRV_ERR_INVALID;
        return 0;
    }
    m_PseudoFs.Init();
    m_PseudoFs.AddInput(m_Operation.GetSourceDir());
    m_PseudoFs.AddInput(m_Operation.GetDestDir());
    return CompareDirectories(m_Operation.GetSourceDir(), m_Operation.GetDestDir(), 0, 1, out);
}

int TRV_CmpManager::CompareDirectories(const char* sourceDir, const char* destDir, uint32_t depth, int checkExtras,
                                       uint32_t* error)
{
    if (!sourceDir || !*sourceDir || !destDir || !*destDir) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::CompareDirectories: one or more input parameters are invalid");
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    size_t size = 0;
    tagTRV_CMP_ACTION* action = NewCmpAction(TRV_CMP_ACTION_COMPARE, sourceDir, destDir, &size);
    if (!action) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::CompareDirectories: cannot allocate %lu bytes of memory",
                   static_cast<unsigned long>(size));
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    action->Depth = depth;
    action->CheckExtras = checkExtras ? 1 : 0;
    // Counted before any worker can take it, so the run never sees every
    // queued action released while this one is on its way.
    m_QueuedActions.fetch_add(1);
    if (!m_Queue.PushItem(action)) {
        // Takes back the count made above: an action that never entered the queue is never
        // released, and the run would wait for it without end.
        m_QueuedActions.fetch_sub(1);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::CompareDirectories: action queue overflow");
        *error = TRV_ERR_INVALID;
        // The queue did not take the action, so it is still owned here.
        free(action);
        return 0;
    }
    return 1;
}

// On 1 the caller owns the action and has to pass it to ReleaseAction, or the run keeps counting
// it as in work. A timeout or a null item gives 0 and leaves the output unchanged.
int TRV_CmpManager::GetNextAction(tagTRV_CMP_ACTION** action, uint32_t timeoutMs)
{
    tagTRV_CMP_ACTION* item = nullptr;
    if (!action || !m_Queue.PopItem(&item, timeoutMs) || !item)
        return 0;
    *action = item;
    return 1;
}

int TRV_CmpManager::ReleaseAction(tagTRV_CMP_ACTION* action)
{
    free(action);
    // This marks the pair as finished, so pairs found inside it must be queued before this call;
    // otherwise the counts could meet while work is still to come.
    m_ReleasedActions.fetch_add(1);
    return 1;
}

void TRV_CmpManager::AddCounters(uint32_t totalDirs, uint32_t totalFiles, uint64_t totalSpace,
                                 uint32_t processedDirs, uint32_t processedFiles, uint64_t processedSpace,
                                 uint32_t changes, uint32_t changedDirs, uint32_t changedFiles, uint64_t changedSpace)
{
    // Keeps the ten additions of one worker together against those of another. Readers do not take
    // this lock and rely on each counter being atomic.
    std::lock_guard<std::mutex> lock(m_CounterLock);
    m_TotalDirs.fetch_add(totalDirs);
    m_TotalFiles.fetch_add(totalFiles);
    m_TotalSpace.fetch_add(totalSpace);
    m_ProcessedDirs.fetch_add(processedDirs);
    m_ProcessedFiles.fetch_add(processedFiles);
    m_ProcessedSpace.fetch_add(processedSpace);
    m_TotalChanges.fetch_add(changes);
    m_ChangedDirs.fetch_add(changedDirs);
    m_ChangedFiles.fetch_add(changedFiles);
    m_ChangedSpace.fetch_add(changedSpace);
}

int TRV_CmpManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalDirs = m_TotalDirs.load();
    counters->TotalFiles = m_TotalFiles.load();
    counters->TotalSpace = m_TotalSpace.load();
    counters->ProcessedDirs = m_ProcessedDirs.load();
    counters->ProcessedFiles = m_ProcessedFiles.load();
    counters->ProcessedSpace = m_ProcessedSpace.load();
    counters->ChangedDirs = m_ChangedDirs.load();
    counters->ChangedFiles = m_ChangedFiles.load();
    counters->ChangedSpace = m_ChangedSpace.load();
    counters->ErrorFiles = 0;
    return 1;
}

// ---- state

int TRV_CmpManager::ClearState()
{
    return m_Report.ClearAll();
}

// A compare keeps no state on disk: the path is ignored and the call only clears the report.
// LoadState does the same and gives 1.
int TRV_CmpManager::SaveState(const char* path)
{
    (void)path;
    return ClearState();
}

int TRV_CmpManager::LoadState(const char* path)
{
    (void)path;
    ClearState();
    return 1;
}

void TRV_CmpManager::ClearProcessData()
{
    tagTRV_CMP_ACTION* action = nullptr;
    // A timeout of 0 takes what is there without waiting. These actions are freed without being
    // counted as released, so whether work was pending has to be asked before this call.
    while (m_Queue.PopItem(&action, 0))
        free(action);
}

int TRV_CmpManager::ClearAll()
{
    m_Report.ClearAll();
    m_ProcessLog.Clear();
    ClearProcessData();
    return 1;
}

int TRV_CmpManager::ResetAll()
{
    // Copied out and put back after the reset, so the status text survives it.
    const std::string status = GetStatusString();
    ResetProcessState();
    SetStatusString(status.c_str());
    m_QueuedActions.store(0);
    m_ReleasedActions.store(0);
    m_TotalDirs.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessedDirs.store(0);
    m_ProcessedFiles.store(0);
    m_ProcessedSpace.store(0);
    m_TotalChanges.store(0);
    m_ChangedDirs.store(0);
    m_ChangedFiles.store(0);
    m_ChangedSpace.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Incomplete.store(0);
    return ClearAll();
}

int TRV_CmpManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(kCmpPerformanceModes, mode, "TRV_CmpManager",
                                                 m_Operation.GetProcessOptions(), nullptr)
               ? 1
               : 0;
}

uint32_t TRV_CmpManager::GetPerformanceMode()
{
    return m_Operation.GetProcessOptions()->GetPerfMode();
}

// ---- the run

int TRV_CmpManager::StartProcess()
{
    // A pause left from an earlier run would otherwise hold the new workers.
    m_PauseEvent.Set();
    if (!StartProcessThread(kCmpManagerThread, kCmpOperationName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(kCmpRunning);
    return 1;
}

uint32_t TRV_CmpManager::ThreadFunc()
{
    const int result = DoProcess();
    SetThreadResult(result);
    return result ? 1 : 0;
}

int TRV_CmpManager::StartWorkers()
{
    // A stream count of 0 would start no worker and never end: one at least.
    uint32_t count = m_Operation.GetProcessOptions()->GetStreamCount();
    if (!count)
        count = 1;
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_CmpWorker>(this, &m_Operation, &m_PauseEvent, &m_ProcessLog);
        if (!worker->IsObjectValid() || !worker->Start()) {
            // The failed worker is not in m_Workers yet, so it is dropped here and StopWorkers
            // ends those started before it. The run gets all its workers or none.
            worker.reset();
            StopWorkers();
            return 0;
        }
        worker->SetIndex(static_cast<int>(i));
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_CmpManager::StopWorkers()
{
    // One cancel per worker: with four workers four are pushed, so that each can find one. If the
    // queue is full the cancel is freed, and the worker is still told to stop below.
    for (size_t i = 0; i < m_Workers.size(); ++i) {
        size_t size = 0;
        tagTRV_CMP_ACTION* cancel = NewCmpAction(TRV_CMP_ACTION_CANCEL, nullptr, nullptr, &size);
        if (!cancel) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpManager::StopWorkers: cannot alloc cancel action");
            break;
        }
        if (!m_Queue.PushItem(cancel))
            free(cancel);
    }
    // A worker waiting on the pause event has to be let through before it can end.
    m_PauseEvent.Set();
    for (auto& worker : m_Workers)
        worker->Stop();
    // Emptying the vector makes a further call do next to nothing, which matters because
    // DoProcess, StopProcess and the destructor each call this.
    m_Workers.clear();
    return 1;
}

int TRV_CmpManager::HasPendingWork()
{
    // An empty queue is not enough, as a worker may hold the last pair and still queue more from
    // it. With 3 queued, 2 released and nothing waiting, 2 < 3 keeps the run going.
    return m_Queue.Count() > 0 || m_ReleasedActions.load() < m_QueuedActions.load();
}

void TRV_CmpManager::AddElapsed(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.fetch_add(elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

int TRV_CmpManager::DoProcess()
{
    if (!StartWorkers())
        return 0;
    TRV_Event* stop = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    for (;;) {
        if ((TRV_GetTickCountUs() - mark) / 1000 >= kCmpPoll)
            AddElapsed(&mark);
        // This wait is also the polling interval. Stop is looked at before the pending work, so a
        // stopped run is marked as such even when its last pair has just finished.
        if (stop->Wait(kCmpPoll) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            // Pairs still queued or in work: the compare is not complete.
            if (HasPendingWork())
                m_Incomplete.store(1);
            break;
        }
        if (!HasPendingWork())
            break;
    }
    // Adds the last part of an interval, before the workers are stopped, so the time that takes is
    // not counted.
    AddElapsed(&mark);
    StopWorkers();
    // Also 1 for a stopped run; m_Incomplete carries the difference to StopProcess.
    return 1;
}

int TRV_CmpManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kCmpManagerThread);
    StopWorkers();
    // Asked before ClearProcessData empties the queue, which would hide the pairs left in it.
    if (HasPendingWork() && GetProcessStatus() == TRV_STATUS_RUNNING)
        m_Incomplete.store(1);
    ClearProcessData();
    const uint32_t threadStatus = GetProcessStatus();
    // Work left undone is given the same final status as a cancel, even when the caller did not
    // ask for one.
    if (cancel || m_Incomplete.load()) {
        SetFinalStatus(1);
    } else if (threadStatus == TRV_STATUS_COMPLETED || threadStatus == TRV_STATUS_RUNNING) {
        SetFinalStatus(0);
    } else {
        // Reached when the thread ended without success, for example because StartWorkers gave 0.
        SetStatusString("Operation Failed");
    }
    // Runs after the workers have ended and the status is settled, so the report takes final
    // figures.
    m_Report.UpdateResults(this);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_CmpManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_CmpManager::Continue()
{
    return ContinueRun(&m_PauseEvent, kCmpRunning);
}

int TRV_CmpManager::UpdateStatusString()
{
    char total[TRV_MAX_NAME];
    char changed[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), total, sizeof(total));
    TRV_FormatSize(m_ChangedSpace.load(), changed, sizeof(changed));
    // The rate is the one AddElapsed last stored; it is not worked out again here.
    FormatStatusString("Total: %ld Files, %s, Changed: %ld Files, %s, Perf: %.2f Files/sec",
                       static_cast<long>(m_TotalFiles.load()), total, static_cast<long>(m_ChangedFiles.load()),
                       changed, m_FilesPerSec.load());
    return 1;
}

int TRV_CmpManager::BuildProgressString(char* buffer, uint32_t size)
{
    return TRV_HbkProcessManager::BuildProgressString(buffer, size);
}

uint32_t TRV_CmpManager::GetStatusCount()
{
    return kCmpStatus.GetCount();
}

int TRV_CmpManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kCmpStatus.GetInfo(index, name, value);
}

int TRV_CmpManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    // Only the value needs the manager, because the row's reader is called on it; names and icons
    // come from the table alone.
    return kCmpStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_CmpManager::GetStatusIcon(uint32_t index)
{
    return kCmpStatus.GetIcon(index);
}
