/*
 * Moves scanned files from the scanner through the rule check to the workers and keeps the counts,
 * abort state and results of the run. Init must succeed before StartProcess; the engine thread
 * then loops in DoProcess, taking tasks from the pool, filtering them and pushing them to the work
 * queue. Workers hand tasks back through ReleaseTask, which updates the counters and can end the
 * loop through the abort event. The run event holds the loop while paused, so whatever ends a run
 * sets it first. StopProcess ends the workers before it collects results and writes the logs.
 */
#include "organize/TRV_HsmEngine.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Privileges.h"
#include "logs/TRV_ProcessOp.h"
#include "organize/TRV_HsmActionRunner.h"
#include "organize/TRV_HsmLogManager.h"
#include "organize/TRV_HsmStatusRows.h"
#include "organize/TRV_HsmWorker.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Handed to TakeScanned as its wait, so that the engine loop comes back to its stop and abort
// checks when no file arrives.
constexpr uint32_t kQueueWait = 100;
// Process time and rate are refreshed at most this often (microseconds).
constexpr uint64_t kRateInterval = 50000;
// The same string goes to StartProcessThread and to both Unlock calls, so these must stay in step.
constexpr const char* kThreadName = "TRV_HsmEngine::StartProcess";
// Date format of the "Results".
constexpr uint32_t kDateFormat = 1027;

// The delays of the organizing performance modes: full speed, medium, low.
constexpr TRV_HbkPerformanceMode kPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

constexpr const auto& kStatusTable = TRV_HsmStatusRows<TRV_HsmEngine>::kTable;

}  // namespace

// The scanner is given the address of the process log, so m_ProcessLog has to stay declared before
// m_FileScanner: members are built in the order of declaration.
TRV_HsmEngine::TRV_HsmEngine(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params),
      m_Operation(userConfig),
      m_ProcessLog(userConfig),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_Results("Results", nullptr),
      m_RunEvent(1, 1),
      m_AbortEvent(1, 0)
{
    // One invalid member makes the whole engine invalid; an owner can test this object alone.
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_Operation.IsObjectValid() &&
                           m_ProcessLog.IsObjectValid() && m_FileScanner.IsObjectValid() && m_RunEvent.IsObjectValid() &&
                           m_AbortEvent.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_HsmEngine::~TRV_HsmEngine()
{
    // The threads use the members: they end before the members go.
    m_RunEvent.Set();
    // The run event had to be set first: a paused DoProcess waits on it without limit and would
    // not reach its stop check.
    Unlock(kThreadName);
    m_FileScanner.StopAll();
    ClearAll();
}

// ---- preparing a run

int TRV_HsmEngine::Init(const TRV_HsmOperation* operation, const TRV_List<uint32_t>* inputDirs,
                        const TRV_List<uint32_t>* inputFiles, uint32_t flags, const char* commandName)
{
    // Counters, events and logs of an earlier run are cleared before the settings are checked, so
    // a refused Init also wipes the previous results.
    ResetAll();
    m_FileScanner.ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmEngine::Init: invalid file organizing settings");
        return 0;
    }
    // Must come before the action log is set up, because the log builds its file name from this
    // command name. A null commandName keeps the operation's own.
    m_Operation.SetCommandName(commandName ? commandName : operation->GetCommandName());
    if (!TRV_HsmTaskPool::PrepareCommands(&m_Operation, GetConfig(), GetProfile(), "Unable to init HSM command - %s"))
        return 0;
    if (m_Operation.GetSaveProcessLog() && !m_HsmLog.Init(GetUserConfig(), &m_Operation))
        return 0;
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    // Also fills m_HasRules, which decides whether GetNextTasks tests each file against the
    // operation's rules.
    if (!TRV_HsmTaskPool::PrepareScanner(&m_FileScanner, &m_Operation, GetConfig(), GetUserConfig(), GetProfile(),
                                         inputDirs, inputFiles, flags, &m_InputList, &m_HasRules))
        return 0;
    TRV_HsmActionRunner::ElevatePermissions(&m_Operation, &m_ProcessLog);
    SetPerformanceMode(options->GetPerfMode());
    // The pool comes before the workers, since each worker is built with the pool's work queue.
    if (!m_Pool.Alloc(&m_FileScanner))
        return 0;
    // InitWorkers can fail after some workers have started, so those are stopped before the pool
    // they use is released.
    if (!InitWorkers()) {
        ReleaseWorkers();
        m_Pool.Release();
        return 0;
    }
    return 1;
}

int TRV_HsmEngine::InitWorkers()
{
    // A repeated Init must not add its workers to those of the last one.
    ReleaseWorkers();
    // A run without a stream could never end: one stream at least.
    const uint32_t streams = m_Operation.GetProcessOptions()->GetStreamCount() ? m_Operation.GetProcessOptions()->GetStreamCount() : 1;
    // A stream count of 0 starts one worker with index 0; a count of 4 starts workers 0 to 3.
    for (uint32_t i = 0; i < streams; ++i) {
        auto worker = std::unique_ptr<TRV_HsmWorker>(
            new (std::nothrow) TRV_HsmWorker(this, m_Pool.Work(), &m_ProcessLog, &m_RunEvent, &m_Operation));
        // A worker joins m_Workers only once started; one that fails here is destroyed by its
        // unique_ptr on return, and the earlier ones are left for the caller to release.
        if (!worker || !worker->IsObjectValid() || !worker->Start()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create copy worker");
            return 0;
        }
        worker->SetIndex(static_cast<int32_t>(i));
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_HsmEngine::ReleaseWorkers()
{
    // Pushes one cancel item per running worker, so three running workers get three items, and
    // does so before the first Stop, letting them wind down side by side.
    for (auto& worker : m_Workers) {
        // The workers end also without: Stop sets their stop events.
        if (worker->GetStatus() == TRV_HSM_WORKER_RUNNING && !m_Pool.PushCancel())
            break;
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    // Destroys the workers only after each has been stopped. With no workers the whole method does
    // nothing, so it can be called repeatedly.
    m_Workers.clear();
    return 1;
}

// ---- settings

int TRV_HsmEngine::SetPerformanceMode(uint32_t mode)
{
    // The mode is applied to the process options and the scanner together. DoProcess reads the
    // file delay from those options on each pass, so a changed delay counts from the next pass on.
    return TRV_HbkEngineKit::ApplyPerformanceMode(kPerformanceModes, mode, "TRV_HsmEngine",
                                                  m_Operation.GetProcessOptions(), &m_FileScanner)
               ? 1
               : 0;
}

uint32_t TRV_HsmEngine::GetPerformanceMode()
{
    return m_Operation.GetProcessOptions()->GetPerfMode();
}

// ---- the run

int TRV_HsmEngine::ResetAll()
{
    ResetProcessState();
    // Action ids restart too: GetNextActionId returns the value before the increment, so the first
    // action of a run has id 0.
    for (auto* counter : {&m_Progress, &m_TotalFiles, &m_ProcessFiles, &m_ErrorFiles, &m_ConsErrors, &m_NextActionId,
                          &m_XattrsNotSet, &m_ModesNotKept})
        counter->store(0);
    m_TotalSpace.store(0);
    m_ProcessSpace.store(0);
    m_ProcessTime.store(0);
    m_Performance.store(0.0);
    // An abort leaves this event set; without the reset the next run would end on its first pass.
    m_AbortEvent.Reset();
    m_Results.Clear();
    m_DestTable.Clear();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_HsmEngine::StartProcess()
{
    // A pause left over from before would otherwise block the new thread at its first wait.
    m_RunEvent.Set();
    if (!StartProcessThread(kThreadName, TRV_HSM_OPERATION_NAME)) {
        SetStatusString(TRV_HSM_STATUS_START_FAILED);
        return 0;
    }
    return 1;
}

int TRV_HsmEngine::Pause()
{
    // Clears the way for a hold, not an end: DoProcess stops at its wait on the run event, and the
    // workers were given the same event.
    return PauseRun(&m_RunEvent);
}

int TRV_HsmEngine::Continue()
{
    return ContinueRun(&m_RunEvent, TRV_HSM_STATUS_RUNNING);
}

int TRV_HsmEngine::UpdateStatusString()
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING && m_RunEvent.Wait(0) != TRV_WAIT_OBJECT)
        return 1;  // paused: the paused text stays
    // Total counts succeeded and failed files alike. Of 10 released tasks with 2 failed and 1 that
    // needed no work, this shows 10 and 7.
    FormatStatusString("Total Files: %" PRId32 ", Processed: %" PRId32 ", Perf: %.2f Files/sec",
                       static_cast<int32_t>(m_TotalFiles.load()), static_cast<int32_t>(m_ProcessFiles.load()),
                       m_Performance.load());
    return 1;
}

int TRV_HsmEngine::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    // Clears the fields not filled below. The four values are read one by one without the lock, so
    // during a run they can belong to slightly different moments.
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = GetTotalFiles();
    counters->TotalSpace = GetTotalSpace();
    counters->ProcessedFiles = GetProcessFiles();
    counters->ProcessedSpace = GetProcessSpace();
    return 1;
}

// Returns 1 either way; the outcome travels through SetThreadResult. DoProcess gives 0 only when
// the scanner does not start, and then the workers and the pool are released here.
uint32_t TRV_HsmEngine::ThreadFunc()
{
    if (DoProcess()) {
        SetThreadResult(1);
        return 1;
    }
    SetThreadResult(0);
    m_FileScanner.StopAll();
    ClearAll();
    return 1;
}

int TRV_HsmEngine::CheckSearchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    // Preset to no match, so a file passes only if the rule check both succeeds and reports a
    // match.
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_STATUS_IDLE;
    return m_Operation.GetSearchRules()->DoProcess(task, GetStopEvent(), 0, &result) &&
                   result.State == TRV_SEARCH_STATE_MATCH
               ? 1
               : 0;
}

// Filters the array in place. As kept never passes i, no unread entry is overwritten: of four
// tasks with the second rejected, slots 0 to 2 hold the first, third and fourth, and 3 is
// returned.
uint32_t TRV_HsmEngine::GetNextTasks(TRV_FileTask** tasks, uint32_t maximum)
{
    const uint32_t taken = m_Pool.TakeScanned(tasks, maximum, kQueueWait);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < taken; ++i) {
        TRV_FileTask* task = tasks[i];
        if (!task)
            continue;
        if (task->GetTaskType() != TRV_FILE_TASK_SCAN) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmEngine::DoProcess: Invalid task type - %ld",
                       static_cast<long>(task->GetTaskType()));
            // The pool has a fixed number of tasks, so a rejected one must return to the free
            // queue or it is lost to the scanner.
            m_Pool.Free()->PushItem(task);
        } else if (m_HasRules && !CheckSearchRules(task)) {
            // Not one of the operation's files: counted nowhere.
            m_Pool.Free()->PushItem(task);
        } else {
            tasks[kept++] = task;
        }
    }
    return kept;
}

void TRV_HsmEngine::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // Whole milliseconds only; the mark advances by just that much, so the rest carries over.
    // After 52700 microseconds, 52 are added, the mark moves by 52000 and 700 remain for the next
    // call.
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    // A separate load and store is enough because only the engine thread updates the time during a
    // run.
    m_ProcessTime.store(m_ProcessTime.load() + elapsed);
    m_Performance.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

int TRV_HsmEngine::DoProcess()
{
    if (!m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    TRV_FileTask* tasks[TRV_HSM_ENGINE_TASKS] = {};
    bool done = false;
    // The result is kept in done: it is true only when the pool reports the end, while leaving by
    // stop or abort keeps it false for the steps after the loop.
    while (!(done = m_Pool.IsDone(m_FileScanner.GetProcessStatus()))) {
        // The files scanned so far go to the workers together: one wake-up
        // for all of them, and the files of a directory next to each other
        // for a worker to take together. A per-file delay hands them one by
        // one.
        const uint32_t delay = m_Operation.GetProcessOptions()->GetFileDelay();
        const uint32_t count = GetNextTasks(tasks, delay ? 1 : TRV_HSM_ENGINE_TASKS);
        if (count)
            m_Pool.PushWork(tasks, count);
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        // While paused the loop stands here. The tasks taken in this pass are already with the
        // workers.
        m_RunEvent.Wait(TRV_INFINITE);
        // The wait for a stop doubles as the delay between files, so a stop cuts the delay short;
        // with a delay of 0 it is a plain test.
        if (stopEvent->Wait(delay) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        // ReleaseTask records the abort code before it sets this event, so nothing more needs to
        // be recorded here.
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
            break;
    }
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    // Called after an incomplete run as well, so that the list is emptied and nothing carries over
    // into the next run.
    RemoveSettledSources(done);
    // Every file is in: the copied directories take their sources' times.
    if (done)
        m_DestTable.RestoreDirTimes(&m_ProcessLog);
    // Adds the time since the last refresh, which may be shorter than the refresh interval.
    UpdateProcessTime(&mark);
    // A run of less than a millisecond counts as 1, so the rate below is not worked out from a
    // time of zero.
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    m_Performance.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    return 1;
}

void TRV_HsmEngine::SettleRemoval(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                  const std::string& destination)
{
    // Several workers can arrive here at once. Source and destination are copied, but the command
    // is kept as a pointer and must stay valid until RemoveSettledSources has run.
    std::lock_guard<std::mutex> lock(m_SettleLock);
    m_Settling.push_back(Settling{source, command, destination});
}

void TRV_HsmEngine::RemoveSettledSources(bool done)
{
    std::vector<Settling> settling;
    {
        std::lock_guard<std::mutex> lock(m_SettleLock);
        // Taking the whole list in one swap keeps the lock short; the removals then run without
        // it.
        settling.swap(m_Settling);
    }
    // After a stop or abort the entries are simply dropped and their sources stay in place.
    if (!done || settling.empty())
        return;
    tagTRV_HSM_ACTION_CONTEXT context;
    context.StopEvent = GetStopEvent();
    context.DestTable = &m_DestTable;
    context.ProcessLog = &m_ProcessLog;
    context.ClassName = "TRV_HsmEngine";
    TRV_HsmActionRunner runner(context);
    for (const Settling& one : settling) {
        std::string message;
        uint32_t error = 0;
        if (runner.RemoveSettled(one.Source, one.Command, one.Destination, &message, &error))
            continue;
        m_ProcessLog.AddError(TRV_PROCESS_OP_HSM, error, one.Source.FullName.c_str(), "%s", message.c_str());
        // Only the error count rises here: the totals are left alone and the abort limits are not
        // tested.
        m_ErrorFiles.fetch_add(1);
    }
    runner.End();
}

// A null task is accepted and ignored. Called from several worker threads; a nonzero task status
// means success.
int TRV_HsmEngine::ReleaseTask(int processed, TRV_FileTask* task)
{
    if (!task)
        return 1;
    if (task->GetStatus() != 0) {
        std::lock_guard<std::mutex> lock(m_CountersLock);
        m_TotalFiles.fetch_add(1);
        m_TotalSpace.fetch_add(task->GetSize());
        if (processed) {
            m_ProcessFiles.fetch_add(1);
            m_ProcessSpace.fetch_add(task->GetSize());
        }
        // Any success ends the row of errors, even one that needed no work: fail, fail, success,
        // fail leaves 3 errors in total but 1 in a row.
        m_ConsErrors.store(0);
    } else {
        // A failed action never leaves a partial destination (copies are
        // committed whole), and one it completed and could not finish was
        // removed by the action itself while the source stayed.
        m_ProcessLog.AddError(TRV_PROCESS_OP_HSM, task->GetStatusCode(), task->GetErrorObjectName(), "%s",
                              task->GetErrorDescription());
        uint32_t errors = 0;
        uint32_t consecutive = 0;
        {
            // The new values are taken under the lock, so the limits below are tested against the
            // counts this very failure produced.
            std::lock_guard<std::mutex> lock(m_CountersLock);
            m_TotalFiles.fetch_add(1);
            errors = m_ErrorFiles.fetch_add(1) + 1;
            consecutive = m_ConsErrors.fetch_add(1) + 1;
        }
        // A full disk aborts the run whatever the abort option says.
        if (task->GetStatusCode() == TRV_ERR_DISK_FULL) {
            SetAborted(TRV_ERR_DISK_FULL);
            m_AbortEvent.Set();
        }
        TRV_HbkConfigUser* user = GetUserConfig();
        const int abortOnErrors = user && user->GetAdvancedOption(TRV_HSM_OPTION_ABORT) != 0;
        // The limit itself is still allowed: with a maximum of 10, the 11th error aborts. When
        // both limits are passed, the total one gives the code.
        if (abortOnErrors && errors > user->GetMaxTotalErrors()) {
            SetAborted(TRV_ERR_TOO_MANY_ERRORS);
            m_AbortEvent.Set();
        } else if (abortOnErrors && consecutive > user->GetMaxConsErrors()) {
            SetAborted(TRV_ERR_TOO_MANY_CONSEC);
            m_AbortEvent.Set();
        }
    }
    // Must stay last: once in the free queue the task can be reused for another file, so its
    // status, size and error texts are read before.
    m_Pool.Free()->PushItem(task);
    return 1;
}

// Needs the workers ended, so that the counters are final, and the scanner's working data still
// present.
void TRV_HsmEngine::FillResults()
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char dateText[64] = {};
    TRV_HbkFormatDateString(&date, kDateFormat, dateText, sizeof(dateText));
    char timeText[64] = {};
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    char totalSpace[64] = {};
    TRV_FormatSize(m_TotalSpace.load(), totalSpace, sizeof(totalSpace));
    char processSpace[64] = {};
    TRV_FormatSize(m_ProcessSpace.load(), processSpace, sizeof(processSpace));
    char processTime[64] = {};
    TRV_FormatTime(m_ProcessTime.load(), processTime, sizeof(processTime));
    // Stopping twice must not list each field twice.
    m_Results.Clear();
    m_Results.AddField("Date", dateText, 0);
    m_Results.AddField("Time", timeText, 0);
    m_Results.AddField("Total Files", m_TotalFiles.load(), 0);
    m_Results.AddField("Total Space", totalSpace, 0);
    m_Results.AddField("Processed Files", m_ProcessFiles.load(), 0);
    m_Results.AddField("Processed Space", processSpace, 0);
    m_Results.AddField("Process Time", processTime, 0);
    m_Results.AddField("Performance", TRV_FormatString("%.2f Files/Sec", m_Performance.load()).c_str(), 0);
    // Appears only when there is something to tell: 1 gives "1 entry; " and 3 gives "3 entries; "
    // before the text.
    if (const uint32_t modes = m_ModesNotKept.load())
        m_Results.AddField(TRV_HBK_FIELD_MODES_NOT_KEPT,
                           (std::to_string(modes) + (modes == 1 ? " entry; " : " entries; ") + TRV_HBK_TEXT_MODES_NOT_KEPT)
                               .c_str(),
                           0);
    m_FileScanner.GetMountPointsLeft()->Report(&m_Results);
    TRV_HbkEngineKit::SayXattrsNotSet(m_XattrsNotSet.load(), TRV_PROCESS_OP_HSM, &m_Results, nullptr);
}

void TRV_HsmEngine::ShowResults()
{
    for (uint32_t i = 0; i < m_Results.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!m_Results.GetFieldByIndex(i, &field) || !field)
            continue;
        const char* value = field->GetValue();
        if (value && value[0])
            printf("%-30s - %s\n", field->GetName(), value);
        else
            printf("%-30s\n", field->GetName());
    }
}

// The workers go before the pool, whose queue they use. Counters, results and process log are
// kept, so the owner can still read them after the stop.
int TRV_HsmEngine::ClearWorkingData()
{
    ReleaseWorkers();
    m_Pool.Release();
    m_DestTable.Clear();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_HsmEngine::StopProcess(int cancel)
{
    TRV_HsmLogManager logManager(GetConfig(), GetUserConfig());
    SetStopInProgress(1);
    // Frees a paused engine thread so that it can see the stop.
    m_RunEvent.Set();
    Unlock(kThreadName);
    m_FileScanner.StopAll();
    // Once the workers are gone no ReleaseTask can change the counters that FillResults reads
    // next.
    ReleaseWorkers();
    FillResults();
    TRV_HbkEngineKit::SayXattrsNotSet(m_XattrsNotSet.load(), TRV_PROCESS_OP_HSM, nullptr, &m_ProcessLog);
    // Only after FillResults, which still asks the scanner for its mount points.
    ClearWorkingData();
    if (cancel)
        SetStopped(1);
    // A cancel overrides a failure; a failed run that was not cancelled keeps its failed status
    // and only gets the text.
    if (cancel || GetProcessStatus() != TRV_STATUS_FAILED)
        SetFinalStatus(cancel);
    else
        SetStatusString("Operation Failed");
    // The workers have ended, so these are the last lines of the run. The argument 1 also asks for
    // old logs to be cleaned up.
    if (m_Operation.GetSaveProcessLog())
        m_HsmLog.Flush(1);
    if (m_Operation.GetSaveTaskLog())
        logManager.SaveTaskLog(this, &m_Operation);
    if (m_ProcessLog.GetErrorCount() && m_Operation.GetSaveErrorLog())
        logManager.SaveErrorLog(this, &m_Operation);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

uint32_t TRV_HsmEngine::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_HsmEngine::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_HsmEngine::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    // The table is shared by all engines, so the engine whose values are wanted is passed along.
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_HsmEngine::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}
