/*
 * Computes a signature for each file the scanner lists, on several worker threads at once, and
 * gathers the results in a report. Init prepares settings, inputs and tasks, StartProcess starts
 * the thread that runs ThreadFunc, and StopProcess ends all threads and fills in the report's
 * totals, so a host calls them in that order. ProcessTask signs on the workers, while ThreadFunc
 * alone adds records to the report and hands tasks back. Counters used by several threads are
 * atomic. The pause event holds the manager thread and the workers, so it has to be set before
 * anything waits for them to end.
 */
#include "integrity/TRV_HashManager.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_FileSig.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "engine/TRV_HbkTaskWorkers.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "settings/TRV_FimOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// StartProcessThread and both Unlock calls are given this same text; they have to keep agreeing on
// it.
constexpr const char* kHashThread = "TRV_HashManager::StartProcess";
constexpr const char* kHashOperationName = "Hash Signatures Generation";
constexpr const char* kParamSignatureType = "signature_type";
// Bounds one wait for a finished task, so that the loop in ThreadFunc still looks at the timing
// and the stop event while no file finishes.
constexpr uint32_t kQueueWait = 100;
constexpr uint64_t kRateInterval = 200000;  // microseconds
// Process-log operation tag of a hash.
constexpr uint32_t kLogHash = 3;
constexpr TRV_HbkPerformanceMode kHashPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

// Runs on a worker for each block read, which makes the processed space grow while a large file is
// still being read. ProcessTask passes m_ProcessedSpace as user1 and m_BlockDelay as user2. The
// result is 1 in every case: a stop reaches the reading through the event given to TRV_FileSig,
// not through this function.
int HashProgress(uint64_t /*done*/, uint64_t /*total*/, uint64_t block, void* user1, void* user2)
{
    static_cast<std::atomic<uint64_t>*>(user1)->fetch_add(block);
    const uint32_t delay = user2 ? *static_cast<const uint32_t*>(user2) : 0;
    if (delay)
        TRV_Sleep(delay);
    return 1;
}

uint64_t RowDirs(TRV_HashManager& m) { return m.GetFileScanner()->GetTotalDirs(); }
uint64_t RowFiles(TRV_HashManager& m) { return m.GetTotalFiles(); }
uint64_t RowSpace(TRV_HashManager& m) { return m.GetTotalSpace(); }
uint64_t RowTime(TRV_HashManager& m) { return m.GetProcessTime(); }
uint64_t RowErrors(TRV_HashManager& m) { return m.GetProcessLog()->GetErrorCount(); }

// The three status methods use an index into these rows. "Performance" has no function because its
// value is a rate with decimals, which a uint64_t cannot carry; GetStatusValue formats it. Adding
// or moving a row means checking kPerformanceRow and the 6 of GetStatusCount as well.
constexpr TRV_HbkStatusRow<TRV_HashManager> kStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count, RowDirs},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count, RowFiles},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size, RowSpace},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time, RowTime},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Count, nullptr},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count, RowErrors},
};
constexpr uint32_t kPerformanceRow = 4;
constexpr TRV_HbkStatusTable<TRV_HashManager> kStatusTable{kStatusRows};

}  // namespace

TRV_HashManager::TRV_HashManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Stamp(userConfig),
      m_Report(config, userConfig, profile),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_HASH_MANAGER_TASKS),
      m_ProcessQueue(TRV_HASH_MANAGER_TASKS),
      m_OutputQueue(TRV_HASH_MANAGER_TASKS),
      m_SignatureType(TRV_SIG_SHA256),
      m_PerformanceMode(0),
      m_BlockDelay(0),
      m_Submitted(0),
      m_Completed(0),
      m_ProcessedFiles(0),
      m_ProcessedSpace(0),
      m_ErrorFiles(0),
      m_TotalDirs(0),
      m_ProcessTime(0),
      m_FilesPerSec(0.0),
      m_MBPerSec(0.0),
      m_Finished(0)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_FileScanner.IsObjectValid() &&
                   m_PauseEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() && m_ProcessQueue.IsObjectValid() &&
                   m_OutputQueue.IsObjectValid());
}

TRV_HashManager::~TRV_HashManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    // The event set just before releases a paused thread, which could not come to its end
    // otherwise. The tasks are released last, since scanner and workers hold pointers to them.
    Unlock(kHashThread);
    m_FileScanner.StopAll();
    StopWorkers();
    m_TaskPool.Release();
}

int TRV_HashManager::ResetAll()
{
    ResetProcessState();
    m_ProcessLog.Clear();
    m_Submitted.store(0);
    m_Completed = 0;
    m_ProcessedFiles.store(0);
    m_ProcessedSpace.store(0);
    m_ErrorFiles.store(0);
    m_TotalDirs.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_MBPerSec.store(0.0);
    // While this is 1, StopProcess returns at once; a new run needs it back at 0 to be finished
    // properly.
    m_Finished = 0;
    m_Report.ClearAll();
    return 1;
}

// Each step can refuse the run with 0. The tasks are allocated in the last one, so a refused call
// has not allocated any.
int TRV_HashManager::Init(const TRV_HashOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t flags = inputs.Mode;
    ResetAll();
    m_FileScanner.ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashManager::Init: invalid hash signature settings");
        return 0;
    }
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE);
    m_SignatureType = m_Operation.GetSignatureType();
    std::string name;
    // A keyword that yields 0xFFFFFFFF is passed over and the type of the settings stays in force.
    if (GetProfile() && GetProfile()->GetField(kParamSignatureType, &name)) {
        const uint32_t type = TRV_GetSignatureType(name.c_str());
        if (type != 0xFFFFFFFFu)
            m_SignatureType = type;
    }
    // An unsupported type would fail every file: refused before the run.
    if (!TRV_FimOperation::IsSignatureOffered(m_SignatureType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashManager::ProcessTask: Unsupported signature type - %ld",
                   static_cast<long>(m_SignatureType));
        return 0;
    }
    // ResetAll has cleared the report's type, and the report needs it to turn digests into text.
    m_Report.SetSignatureType(m_SignatureType);
    // Tested before SetupInputs passes the list to the scanner: one missing directory refuses the
    // whole run. An entry without a name is skipped.
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name && !TRV_IsDirExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
            return 0;
        }
    }
    // SetupInputs comes first because it fills m_InputList, from which the stamp then takes its
    // directories.
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, flags,
                                       "No input directories or files specified", &m_InputList) ||
        !m_Stamp.SetInputs(&m_InputList, inputFiles))
        return 0;
    m_Stamp.SetCommandName(kHashOperationName);
    if (TRV_HbkEngineKit::HasExcludeParam(GetProfile()) &&
        !TRV_HbkEngineKit::AddExcludeParams(GetProfile(), &m_FileScanner))
        return 0;
    SetPerformanceMode(options->GetPerfMode());
    // The scanner takes its tasks from the free queue, so no more than the 64 of the pool are
    // between scan and report at a time, however many files there are.
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_ProcessQueue);
    return m_TaskPool.Alloc(TRV_HASH_MANAGER_TASKS, "Cannot alloc TRV_FileTask");
}

int TRV_HashManager::SetPerformanceMode(uint32_t mode)
{
    // A null row means the mode was not applied; block delay and mode then keep their values. The
    // delay is read back from the options only after the call that sets them.
    const TRV_HbkPerformanceMode* row = TRV_HbkEngineKit::ApplyPerformanceMode(
        kHashPerformanceModes, mode, "TRV_HashManager", m_Operation.GetProcessOptions(), &m_FileScanner);
    if (!row)
        return 0;
    m_BlockDelay = m_Operation.GetProcessOptions()->GetBlockDelay();
    m_PerformanceMode = mode;
    return 1;
}

int TRV_HashManager::StartWorkers(uint32_t count)
{
    // The function given to the workers uses this object, so StopWorkers must have run before the
    // object goes.
    return m_Workers.Start(
        count, [this](uint32_t number, TRV_FileTask* task) { ProcessTask(number, task); }, &m_ProcessQueue,
        &m_OutputQueue, &m_PauseEvent, "TRV_HashManager::StartWorkers");
}

void TRV_HashManager::StopWorkers()
{
    m_Workers.Stop();
}

int TRV_HashManager::StartProcess()
{
    // An event left unset by a pause would hold the new threads from the start.
    m_PauseEvent.Set();
    return StartProcessThread(kHashThread, kHashOperationName);
}

uint32_t TRV_HashManager::ThreadFunc()
{
    const uint32_t streams = m_Operation.GetProcessOptions()->GetStreamCount();
    // A stream count of 0 still gives one worker. The scanner starts only if the workers did; if
    // either fails, the loop is skipped and the thread's result is 0.
    int result = StartWorkers(streams ? streams : 1) && m_FileScanner.StartProcess();
    if (result) {
        uint64_t mark = TRV_GetTickCountUs();
        TRV_Event* stopEvent = GetStopEvent();
        for (;;) {
            // Empty queues alone do not end the run: a task a worker is busy with is in neither of
            // them, and only AllFree tells that it has come back.
            if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_ProcessQueue.Count() == 0 &&
                m_OutputQueue.Count() == 0 && m_TaskPool.AllFree())
                break;
            TRV_FileTask* task = nullptr;
            if (m_OutputQueue.PopItem(&task, kQueueWait) && task) {
                m_Report.AddSignature(task);
                m_ProcessedFiles.fetch_add(1);
                if (task->GetStatus() != TRV_STATUS_COMPLETED || task->GetTaskType() == TRV_HASH_TASK_FAILED)
                    m_ErrorFiles.fetch_add(1);
                // Nothing may read the task after this push, because the scanner can fill it with
                // another file at once.
                m_FreeQueue.PushItem(task);
                ++m_Completed;
            }
            if (TRV_GetTickCountUs() - mark >= kRateInterval)
                UpdateTiming(&mark);
            m_TotalDirs.store(m_FileScanner.GetTotalDirs());
            // The pause is waited for before the stop is tested: StopProcess sets the pause event,
            // so a paused run wakes here and finds the stop on the next line.
            m_PauseEvent.Wait(TRV_INFINITE);
            if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
                SetStopped(1);
                break;
            }
        }
        // A failed scanner is no longer running and so ends the loop like a finished one; the
        // difference is recorded here.
        if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
            SetAborted(m_FileScanner.GetAbortStatusCode());
        UpdateTiming(&mark);
        // A stopped or aborted run may leave tasks under way, so only a complete one has its
        // queues and counters compared.
        if (!IsStopped() && !IsAborted()) {
            if (m_OutputQueue.Count() || m_ProcessQueue.Count())
                TRV_REPORT(TRV_LEVEL_ERROR, "Pending tasks in queues: Output - %ld, Process - %ld",
                           static_cast<long>(m_OutputQueue.Count()), static_cast<long>(m_ProcessQueue.Count()));
            if (m_Submitted.load() != m_Completed)
                TRV_REPORT(TRV_LEVEL_ERROR, "Task Counters Mismatch: submitted - %ld, completed - %ld",
                           static_cast<long>(m_Submitted.load()), static_cast<long>(m_Completed));
        }
    }
    SetThreadResult(result);
    return result ? 1 : 0;
}

void TRV_HashManager::UpdateTiming(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // The mark moves by whole milliseconds and the remainder counts next time: after 200700
    // microseconds, elapsed is 200, the mark advances by 200000 and 700 are carried over.
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    uint64_t total = m_ProcessTime.load() + elapsed;
    // Keeps the divisions below from dividing by zero when less than a millisecond has passed.
    if (total == 0)
        total = 1;
    m_ProcessTime.store(total);
    const uint32_t files = m_ProcessedFiles.load();
    m_FilesPerSec.store(files ? CalcFilesPerSec(files, total) : 0.0);
    // Bytes become MiB and milliseconds seconds: 52428800 bytes in 2000 ms are 50 / 2 = 25.
    m_MBPerSec.store(files ? static_cast<double>(m_ProcessedSpace.load()) / (1024.0 * 1024.0) /
                                 (static_cast<double>(total) / 1000.0)
                           : 0.0);
}

void TRV_HashManager::ProcessTask(uint32_t /*worker*/, TRV_FileTask* task)
{
    // The pause event is looked at before the file is read and not between its blocks, so a file
    // already begun is read on during a pause.
    m_PauseEvent.Wait(TRV_INFINITE);
    TRV_FileSig sig(GetStopEvent());
    sig.SetProgressCallback(HashProgress, &m_ProcessedSpace, &m_BlockDelay);
    uint32_t error = 0;
    // Every file is read, an empty one too: its digest is that of empty
    // input.
    if (!sig.CalcSignature(m_SignatureType, task, &error)) {
        task->SetTaskType(TRV_HASH_TASK_FAILED);
        task->SetStatus(TRV_STATUS_FAILED);
        // A stop also breaks off the reading; that is no fault of the file, so no error is logged
        // for it.
        if (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT) {
            // The error names its cause; a link whose target is gone says so.
            const uint32_t code = error ? error : TRV_ERR_ACCESS_DENIED;
            // FailureCause gets the error as it was returned, even a 0 that the entry's own code
            // replaces with TRV_ERR_ACCESS_DENIED.
            m_ProcessLog.AddError(kLogHash, code, task->GetFullName(), "File Access Error: %s",
                                  TRV_FileSig::FailureCause(task->GetFullName(), error).c_str());
        }
    } else {
        task->SetStatus(TRV_STATUS_COMPLETED);
    }
    // Counts failed files too, as m_Completed does in ThreadFunc; the two have to agree at the end
    // of a full run.
    m_Submitted.fetch_add(1);
}

// Ends the threads, then closes the report. A second call changes nothing and returns 1.
int TRV_HashManager::StopProcess(int cancel)
{
    if (m_Finished)
        return 1;
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kHashThread);
    m_FileScanner.StopAll();
    StopWorkers();
    const bool failed = GetProcessStatus() == TRV_STATUS_FAILED;
    // The totals are copied only now that scanner and workers have been stopped, so that they
    // include the last file.
    m_Report.UpdateResults(this);
    m_TaskPool.Release();
    m_FileScanner.ClearWorkingData();
    if (failed && !cancel) {
        // A run whose pipeline could not start stays failed.
        SetStatusString("Operation Failed");
    } else {
        SetFinalStatus(cancel || IsStopped());
    }
    // The report keeps how the run ended (its file and its summary's
    // "Status" row).
    m_Report.SetProcessStatus(GetProcessStatus());
    m_Report.SetStatusString(GetFinalStatusText().c_str());
    LogStopOperation();
    m_Finished = 1;
    SetStopInProgress(0);
    return 1;
}

int TRV_HashManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_HashManager::Continue()
{
    return ContinueRun(&m_PauseEvent, "Operation In Progress, Please Wait ...");
}

int TRV_HashManager::UpdateStatusString()
{
    // Outside a run the text is left alone, so the final one set by StopProcess is not
    // overwritten.
    if (GetProcessStatus() != TRV_STATUS_RUNNING)
        return 1;
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_ProcessedSpace.load(), space, sizeof(space));
    FormatStatusString("Total: %s, Files: %ld", space, static_cast<long>(m_ProcessedFiles.load()));
    return 1;
}

int TRV_HashManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_HashManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (index == kPerformanceRow && buffer && size) {
        snprintf(buffer, size, "%.2f MB/Sec", m_MBPerSec.load());
        return 1;
    }
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_HashManager::GetStatusIcon(uint32_t index)
{
    return index < kStatusTable.GetCount() ? kStatusTable.GetIcon(index) : "ask_16px.png";
}

int TRV_HashManager::SaveReport()
{
    // The check precedes the export, so a refused target is not written to.
    if (!TRV_ReportStoreGuard(GetUserConfig()).Check(m_Operation.GetReportFile(), &m_ProcessLog))
        return 0;
    uint32_t error = 0;
    return m_Report.Export(m_Operation.GetReportFile(), m_Operation.GetReportType(), 5, &error);
}

int TRV_HashManager::SaveState(const char* path)
{
    return SaveReportState(m_Report, path);
}

int TRV_HashManager::LoadState(const char* path)
{
    ClearState();
    return LoadReportState(m_Report, path);
}

// Drops the signature records and paths but not the report's totals and result rows, which
// ResetAll clears through ClearAll.
int TRV_HashManager::ClearState()
{
    return m_Report.ClearData();
}
