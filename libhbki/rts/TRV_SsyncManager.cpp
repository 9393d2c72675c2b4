/*
 * Drives a secure sync from its settings to its logs. Init checks and stores the settings,
 * StartProcess launches the engine thread, and DoProcess starts the sync workers and scanners and
 * supervises them. Directories to scan and actions to carry out pass through two lists with
 * separate locks; pairs of counters, submitted against completed and queued against released, tell
 * when no work is left. StopProcess must follow a run, since it ends the thread, fills the results
 * and writes the logs.
 */
#include "rts/TRV_SsyncManager.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "logs/TRV_ProcessOp.h"
#include "process/TRV_CommandLine.h"
#include "process/TRV_RunProgram.h"
#include "rts/TRV_SsyncLogManager.h"
#include "rts/TRV_SsyncScanner.h"
#include "rts/TRV_SsyncWorker.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Milliseconds between two looks of the supervising loop, and also the longest time Enqueue sleeps
// before it checks for a stop again.
constexpr uint32_t kSsyncSupervise = 100;
constexpr uint64_t kSsyncRateInterval = 200;
// The largest queue length Init accepts: 1 to 64 pass, 0 and 65 are refused. With 0, Enqueue would
// find the queue full at once and wait until the run is stopped.
constexpr uint32_t kMaxActionQueue = 64;
// A pre- or post-sync command may run this long (ms) and print this much.
constexpr uint32_t kActionCommandTimeout = 3600000;
// Upper limit given for the captured output, 1 MiB.
constexpr uint32_t kActionCommandOutput = 1024 * 1024;

// The row order is the index the status getters use. Count, Size and Time rows read through the
// integer getter; the Rate row leaves that null and has a second getter that returns a double.
const TRV_HbkStatusRow<TRV_SsyncManager> kSsyncStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Sync Files", "file_process_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetSyncFiles(); }},
    {"Sync Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetSyncSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Rate, nullptr,
     [](TRV_SsyncManager& m) { return m.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SsyncManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_SsyncManager> kSsyncStatus{kSsyncStatusRows};

}  // namespace

TRV_SsyncManager::TRV_SsyncManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_Operation(userConfig),
      m_Results("Results", nullptr),
      m_ProcessLog(userConfig)
{
    SetProcessStatus(TRV_STATUS_IDLE);
    ResetAll();
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid());
}

TRV_SsyncManager::~TRV_SsyncManager()
{
    // A run still active is stopped as cancelled, because its threads use this object.
    const uint32_t status = GetProcessStatus();
    if (status == TRV_STATUS_RUNNING || status == 12)
        StopProcess(1);
    ClearWorkingData();
}

// Brings both counter pairs back to zero together; a leftover in one of them would keep DoProcess
// from seeing the end of the next run. Not to be called while workers are active.
int TRV_SsyncManager::ResetAll()
{
    ResetProcessState();
    m_Stopping = 0;
    m_SubmittedScanDirs = 0;
    m_CompletedScanDirs = 0;
    m_PeakScanDirs = 0;
    m_QueuedActions = 0;
    m_ReleasedActions = 0;
    m_TotalDirs = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_SyncDirs = 0;
    m_SyncFiles = 0;
    m_SyncSpace = 0;
    m_ErrorCount = 0;
    m_FilesPerSec = 0;
    m_ProcessTime = 0;
    m_Results.Clear();
    m_MountPointsLeft.Clear();
    m_ProcessLog.Clear();
    {
        // The preview list has a lock of its own, as GetPreviewActions may read it from another
        // thread.
        std::lock_guard<std::mutex> guard(m_PreviewLock);
        m_Preview.clear();
    }
    return 1;
}

// Returns 0 in every case, so that DoProcess can record the error and leave in one statement.
int TRV_SsyncManager::Fail(uint32_t error)
{
    SetAborted(error);
    return 0;
}

// Checks the settings, then prepares what the run needs: paths, destination, sync log, exclude
// list, search rules and, in two-way mode, the stored state. The source and destination checks
// both run even if the first one fails, so one call reports both problems; the later checks are
// skipped once something is invalid.
int TRV_SsyncManager::Init(const TRV_SsyncOperation* operation, const char* commandName)
{
    const uint32_t status = GetProcessStatus();
    if (status == TRV_STATUS_RUNNING || status == 12) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::Init: already running");
        return 0;
    }
    if (!commandName || !commandName[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::Init: command name is not set");
        return 0;
    }
    ResetAll();
    ClearWorkingData();
    // The settings are taken over into m_Operation, and the rest of the run reads them from there.
    if (!operation || !m_Operation.SetContent(operation)) {
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    m_Operation.SetCommandName(commandName);
    char source[TRV_MAX_PATH] = {};
    uint32_t error = 0;
    int valid = 1;
    if (!m_Operation.GetSourceDirectory()[0]) {
        AddProcessError("Source Directory is Empty", "NA", TRV_ERR_INVALID_PARAM);
        valid = 0;
    } else if (!TRV_GetCanonicalPath(m_Operation.GetSourceDirectory(), source, sizeof(source), &error) ||
               !TRV_IsDirExists(source)) {
        AddProcessError("Source Directory Does Not Exist", m_Operation.GetSourceDirectory(), TRV_ERR_NO_DEST_DISK);
        valid = 0;
    }
    char dest[TRV_MAX_PATH] = {};
    // An empty path, a relative one and one that cannot be normalized are all refused here, under
    // the same message.
    if (!m_Operation.GetDestDirectory()[0] || m_Operation.GetDestDirectory()[0] != '/' ||
        !TRV_NormalizePath(m_Operation.GetDestDirectory(), dest, sizeof(dest), 1)) {
        AddProcessError("Destination Directory is Empty", "NA", TRV_ERR_INVALID_PARAM);
        valid = 0;
    }
    // Without a scan worker, a sync worker or room for one action nothing
    // could ever be done.
    if (valid && (m_Operation.GetScanWorkers() == 0 || m_Operation.GetSyncWorkers() == 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::Init: the number of scan and sync workers must be at least 1");
        valid = 0;
    }
    if (valid && (m_Operation.GetActionQueueLength() == 0 || m_Operation.GetActionQueueLength() > kMaxActionQueue)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::InitActionQueue: cannot add action object");
        valid = 0;
    }
    if (valid && m_Operation.GetSyncMode() > TRV_SSYNC_MODE_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::SyncSourceFiles: unsupported sync mode - %" PRIu32, m_Operation.GetSyncMode());
        valid = 0;
    }
    if (!valid) {
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    // The source root is kept in canonical form. IsLocalPathSafe compares canonical parents with
    // it, and Relative cuts by its length, so local names must be built from this value.
    m_SourceRoot = source;
    m_DestRoot = dest;
    m_PseudoFs.Init();
    m_PseudoFs.AddInput(source);
    m_Dest.Host = m_Operation.GetDestHost();
    m_Dest.Port = static_cast<uint16_t>(m_Operation.GetDestPort());
    m_Dest.User = m_Operation.GetDestUser();
    m_Dest.Password = m_Operation.GetDestPassword();
    if (m_Operation.GetSaveSyncLog() && !m_SyncLog.Init(GetUserConfig(), &m_Operation))
        return 0;
    SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
    if (!m_ExcludeList.SetExcludeList(m_Operation.GetExcludeDirs())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::Init: cannot init exclude directories");
        return 0;
    }
    if (m_Operation.GetRuleCount() &&
        !m_Operation.GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr))
        return 0;
    // The state file name depends on the command, the source root and the destination as
    // host:port:path, for instance "srv:8094:/data".
    if (m_Operation.GetSyncMode() == TRV_SYNC_MODE_STW) {
        // The two-way state of this command, source and destination.
        const std::string remote = m_Dest.Host + ":" + std::to_string(m_Dest.Port) + ":" + m_DestRoot;
        const char* data = GetUserConfig() ? GetUserConfig()->GetDataDirectory() : "";
        const std::string key = std::string("ssync ") + commandName;
        const std::string file = TRV_SyncPairState::BuildFileName(data, key.c_str(), {{m_SourceRoot, remote}});
        if (file.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_SYNC_STATE_NO_DATA_DIR);
            return 0;
        }
        if (!m_State.Load(file)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the two-way state of the command - %s", commandName);
            return 0;
        }
    }
    return 1;
}

int TRV_SsyncManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(TRV_SECURE_PERFORMANCE_MODES, mode, "TRV_SsyncManager",
                                                  m_Operation.GetProcessOptions(), nullptr) != nullptr;
}

// Expects that Init has returned 1; it checks only that no run is active.
int TRV_SsyncManager::StartProcess()
{
    const uint32_t status = GetProcessStatus();
    if (status == TRV_STATUS_RUNNING || status == 12) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::StartProcess: already running");
        return 0;
    }
    // Opened before the thread starts, so a pause left from an earlier run cannot hold the new
    // one.
    m_RunGate.Set();
    if (!StartProcessThread("TRV_SsyncManager::StartProcess", "Secure File Sync"))
        return 0;
    SetStatusString(TRV_SECURE_STATUS_RUNNING);
    return 1;
}

// A run that was stopped also comes back from DoProcess with 1 and is marked completed for the
// moment; StopProcess sets the final status afterwards.
uint32_t TRV_SsyncManager::ThreadFunc()
{
    const int ok = DoProcess();
    SetProcessStatus(ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    return ok ? 1 : 0;
}

// Splits the line into arguments, runs the program on the calling thread and waits for it. An
// empty line or one that cannot be split gives TRV_ERR_INVALID; an exit code other than 0, say 2,
// gives TRV_ERR_ACTION_FAILED.
int TRV_SsyncManager::ExecuteActionCommand(const char* commandLine, uint32_t* error)
{
    std::vector<std::string> argv;
    char reason[TRV_MAX_NAME] = {};
    if (!commandLine || !commandLine[0] || !TRV_SplitCommandLine(commandLine, &argv, reason, sizeof(reason)) ||
        argv.empty()) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    int32_t exitCode = 0;
    std::string output;
    if (!TRV_RunProgram(argv, kActionCommandTimeout, kActionCommandOutput, &exitCode, &output, error))
        return 0;
    if (exitCode != 0) {
        // A command that failed fails the run.
        *error = TRV_ERR_ACTION_FAILED;
        TRV_REPORT(TRV_LEVEL_ERROR, "The command ended with the exit code %" PRId32 " - %s", exitCode, commandLine);
        return 0;
    }
    return 1;
}

int TRV_SsyncManager::DoProcess()
{
    using Clock = std::chrono::steady_clock;
    // Taken before the pre-sync command, so its duration is part of the process time; the
    // post-sync command runs after the last accounting and is not.
    Clock::time_point counter = Clock::now();
    uint32_t error = 0;
    // A failing pre-sync command ends the run before a worker exists or a directory is scanned.
    if (m_Operation.GetExecutePreSyncAction() && !ExecuteActionCommand(m_Operation.GetPreSyncAction(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute pre-sync action (ERR:%" PRIu32 ") - %s", error, m_Operation.GetPreSyncAction());
        return Fail(error);
    }
    Continue();
    // The sync workers start ahead of the scanners, so there is already someone to empty the queue
    // when the first actions arrive.
    for (uint32_t i = 0; i < m_Operation.GetSyncWorkers(); ++i) {
        auto worker = std::make_unique<TRV_SsyncWorker>(this);
        worker->SetWorkerId(i);
        if (!worker->IsObjectValid() || !worker->StartProcess(&error)) {
            if (!worker->IsObjectValid())
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::StartSyncWorkers: Cannot create sync worker - %" PRIu32, i);
            // Stops the workers already in the list; the one that failed was not added and is
            // destroyed by its unique_ptr.
            StopWorkers();
            return Fail(error ? error : TRV_ERR_NO_MEMORY);
        }
        m_Workers.push_back(std::move(worker));
    }
    // The root is submitted before the loop below begins. Otherwise all four counters could still
    // be 0, and the run would count as finished before it started.
    AddScanDir(m_SourceRoot, 0);
    for (uint32_t i = 0; i < m_Operation.GetScanWorkers(); ++i) {
        auto scanner = std::make_unique<TRV_SsyncScanner>(this);
        scanner->SetWorkerId(i);
        if (!scanner->IsObjectValid() || !scanner->StartProcess(&error)) {
            if (!scanner->IsObjectValid())
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncManager::StartScanWorkers: Cannot create scan worker - %" PRIu32, i);
            StopWorkers();
            return Fail(error ? error : TRV_ERR_NO_MEMORY);
        }
        m_Scanners.push_back(std::move(scanner));
    }
    // Adds the time since the last call and derives the average rate over the whole run: 500 files
    // in 2000 ms give 250 files per second.
    auto account = [&] {
        const uint64_t elapsed = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - counter).count());
        counter = Clock::now();
        m_ProcessTime.fetch_add(elapsed);
        const uint64_t time = m_ProcessTime.load();
        m_FilesPerSec = time ? m_TotalFiles.load() / (static_cast<double>(time) / 1000.0) : 0.0;
    };
    while (GetStopEvent()->Wait(kSsyncSupervise) != 1) {
        if (static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - counter).count()) >=
            kSsyncRateInterval)
            account();
        // The scan counters are compared first, and && keeps that order. Once the scans are
        // complete, the scanners queue nothing more, so equal action counters then mean the end;
        // tested the other way round, an action queued in between could be missed.
        if (m_CompletedScanDirs.load() == m_SubmittedScanDirs.load() &&
            m_ReleasedActions.load() == m_QueuedActions.load())
            break;
    }
    account();
    // A run shorter than a millisecond is shown as 1 ms instead of none.
    if (!m_ProcessTime.load())
        m_ProcessTime = 1;
    // Remembered for the steps below: a stopped run neither executes the post-sync command nor
    // replaces the two-way state.
    const int stopped = GetStopEvent()->Wait(0) == 1;
    StopWorkers();
    if (!stopped && m_Operation.GetExecutePostSyncAction() &&
        !ExecuteActionCommand(m_Operation.GetPostSyncAction(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute post-sync action (ERR:%" PRIu32 ") - %s", error,
                   m_Operation.GetPostSyncAction());
        return Fail(error);
    }
    // What both sides hold is the next two-way run's reference, once a run
    // went through without an error.
    if (!stopped && !IsPreview() && m_Operation.GetSyncMode() == TRV_SYNC_MODE_STW && !m_ErrorCount.load()) {
        if (!m_State.Save(&error))
            AddProcessError("Cannot Save the Two-Way State", m_SourceRoot.c_str(), error);
    }
    return 1;
}

// Ends the scanners first and the sync workers second. A scanner may be waiting in Enqueue for
// room in a full queue, and the workers still running can make that room.
void TRV_SsyncManager::StopWorkers()
{
    {
        // Passing through the lock once makes sure that a scanner which has just tested for a stop
        // in Enqueue is really waiting when the notification comes.
        std::lock_guard<std::mutex> guard(m_QueueLock);
    }
    m_QueueSpace.notify_all();
    m_ScanReady.notify_all();
    while (!m_Scanners.empty()) {
        m_Scanners.front()->StopProcess();
        m_Scanners.pop_front();
    }
    m_QueueReady.notify_all();
    while (!m_Workers.empty()) {
        m_Workers.front()->StopAll();
        m_Workers.pop_front();
    }
}

// True from the start of StopProcess, even before the stop event is set. Wait(0) only polls and
// does not block; the cast is there because GetStopEvent is not const.
int TRV_SsyncManager::IsStopping() const
{
    return m_Stopping.load() || const_cast<TRV_SsyncManager*>(this)->GetStopEvent()->Wait(0) == 1;
}

// Ends the run, then builds the results, sets the final status and writes the logs, in that order.
// The totals are read and the queue is emptied after Unlock, so the engine thread and its workers
// must be finished by then.
int TRV_SsyncManager::StopProcess(int cancel)
{
    m_Stopping = 1;
    // Opens the gate of a paused run; threads waiting there can then see the stop.
    Continue();
    m_QueueSpace.notify_all();
    Unlock(__FILE__);
    char text[TRV_MAX_NAME];
    TRV_SecureTransfer::AddRunResults(&m_Results, "Sync", m_TotalFiles.load(), m_TotalSpace.load(), m_SyncFiles.load(),
                                      m_SyncSpace.load(), m_ProcessTime.load());
    snprintf(text, sizeof(text), "%.0f Files/Sec", m_FilesPerSec.load());
    m_Results.AddField("Performance", text, 1);
    if (IsPreview())
        m_Results.AddField("Preview Actions", static_cast<uint32_t>(GetPreviewActions().size()), 1);
    m_MountPointsLeft.Report(&m_Results);
    // Drops what a stopped run left undone. The results above come from the counters and do not
    // need the lists.
    ClearWorkingData();
    SetFinalStatus(cancel);
    TRV_SsyncLogManager logManager(GetConfig(), GetUserConfig());
    if (m_Operation.GetSaveSyncLog())
        m_SyncLog.Flush(1);
    if (m_Operation.GetSaveTaskLog())
        logManager.SaveTaskLog(this);
    // The error log is written only when the option is on and there is an error to put in it.
    if (m_ProcessLog.GetErrorCount() && m_Operation.GetSaveErrorLog())
        logManager.SaveErrorLog(this);
    LogStopOperation();
    m_Stopping = 0;
    return 1;
}

// Actions still queued belong to the queue and are deleted here; one already taken belongs to its
// worker until ReleaseAction. The two locks are taken one after the other, not nested, so no lock
// order has to be kept.
void TRV_SsyncManager::ClearWorkingData()
{
    {
        std::lock_guard<std::mutex> guard(m_QueueLock);
        for (TRV_SsyncAction* action : m_Queue)
            delete action;
        m_Queue.clear();
    }
    std::lock_guard<std::mutex> guard(m_ScanLock);
    m_ScanDirs.clear();
}

int TRV_SsyncManager::Pause()
{
    return PauseRun(&m_RunGate);
}

int TRV_SsyncManager::Continue()
{
    m_RunGate.Set();
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        SetStatusString(TRV_SECURE_STATUS_RUNNING);
    return 1;
}

int TRV_SsyncManager::ConnectToServer(TRV_SecureTransfer* transfer, uint32_t* error)
{
    return transfer->Connect("TRV_SsyncManager", m_Dest, GetUserConfig(), error);
}

// Hands a directory to the scanners and counts it as submitted. Scanners use it for the
// subdirectories they find, DoProcess for the root, which therefore counts in the total as well.
int TRV_SsyncManager::AddScanDir(const std::string& path, uint32_t depth)
{
    {
        std::lock_guard<std::mutex> guard(m_ScanLock);
        m_ScanDirs.emplace_back(path, depth);
        // Raised under the lock, before a scanner can take the directory, so the completed count
        // cannot get ahead of the submitted one.
        m_SubmittedScanDirs.fetch_add(1);
        if (m_ScanDirs.size() > m_PeakScanDirs.load())
            m_PeakScanDirs = static_cast<uint32_t>(m_ScanDirs.size());
    }
    m_TotalDirs.fetch_add(1);
    m_ScanReady.notify_one();
    return 1;
}

// Waits first at the pause gate and then for a directory, each up to the timeout, so 100 ms can
// become 200. A 0 means nothing was available yet, not that the scan is over; *path and *depth are
// then unchanged.
int TRV_SsyncManager::GetNextScanDir(uint32_t timeout, std::string* path, uint32_t* depth)
{
    if (m_RunGate.Wait(timeout) != 1)
        return 0;
    std::unique_lock<std::mutex> lock(m_ScanLock);
    if (!m_ScanReady.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return !m_ScanDirs.empty(); }))
        return 0;
    // The most recently found directory first: the list stays short.
    *path = m_ScanDirs.back().first;
    *depth = m_ScanDirs.back().second;
    m_ScanDirs.pop_back();
    return 1;
}

// Must be called once for each directory taken, after its subdirectories and actions have been
// added. Too early, the supervising loop could end with work left; omitted, it would wait until a
// stop.
void TRV_SsyncManager::ScanTaskCompleted()
{
    m_CompletedScanDirs.fetch_add(1);
}

// Creates the action, waits for room and appends it. On success the queue owns it; on a stop it is
// deleted and the call returns 0 with TRV_ERR_STOPPED.
int TRV_SsyncManager::Enqueue(uint32_t type, const std::string& local, const std::string& remote, uint64_t size,
                              int replaces, uint32_t* error)
{
    auto* action = new TRV_SsyncAction();
    action->ActionType = type;
    // A deletion carries only the path of the side it touches; the other name stays empty.
    action->SourceName = type == TRV_SSYNC_DELETE_DEST_DIR || type == TRV_SSYNC_DELETE_DEST_FILE ? "" : local;
    action->DestName = type == TRV_SSYNC_DELETE_SOURCE_DIR || type == TRV_SSYNC_DELETE_SOURCE_FILE ? "" : remote;
    action->FileSize = size;
    action->ReplacesFile = replaces ? 1 : 0;
    // Relies on the numbering of the types: 1 to 4 are the transfers, after which both sides hold
    // the entry, and 5 to 8 are the deletions, which are not recorded.
    if (type <= TRV_SSYNC_DOWNLOAD_FILE)
        RecordBoth(local, type == TRV_SSYNC_UPLOAD_DIR || type == TRV_SSYNC_DOWNLOAD_DIR);
    std::unique_lock<std::mutex> lock(m_QueueLock);
    // The back-pressure on the scanners: a full queue waits for a worker.
    while (m_Queue.size() >= m_Operation.GetActionQueueLength()) {
        if (IsStopping()) {
            delete action;
            *error = TRV_ERR_STOPPED;
            return 0;
        }
        // Wakes at the latest after kSsyncSupervise ms even without a notification, so that the
        // stop test above is repeated.
        m_QueueSpace.wait_for(lock, std::chrono::milliseconds(kSsyncSupervise));
    }
    // Numbered under the lock, so the ids start at 0 and follow the queue order. The count also
    // rises before a worker can take and release the action.
    action->ActionId = m_QueuedActions.fetch_add(1);
    m_Queue.push_back(action);
    lock.unlock();
    m_QueueReady.notify_one();
    return 1;
}

// Passes the oldest action and its ownership to the caller, who has to give it back through
// ReleaseAction. On a timeout it returns 0 and leaves *action alone.
int TRV_SsyncManager::GetNextAction(uint32_t timeout, TRV_SsyncAction** action)
{
    std::unique_lock<std::mutex> lock(m_QueueLock);
    if (!m_QueueReady.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return !m_Queue.empty(); }))
        return 0;
    *action = m_Queue.front();
    m_Queue.pop_front();
    lock.unlock();
    m_QueueSpace.notify_one();
    return 1;
}

// In a preview the log status is "PREVIEW" whatever ok says.
int TRV_SsyncManager::ReleaseAction(TRV_SsyncAction* action, int ok)
{
    if (m_Operation.GetSaveSyncLog())
        m_SyncLog.AddAction(action, IsPreview() ? "PREVIEW" : ok ? "READY" : "ERROR");
    delete action;
    // Counted last: once the counters match, the supervising loop may end the run, and by then the
    // log line is added and the action gone.
    m_ReleasedActions.fetch_add(1);
    return 1;
}

// Cuts the source root and the slash after it: with root "/data", "/data/x/y" becomes "x/y". The
// root "/" already ends in its slash, so only one character goes and "/etc" becomes "etc". The
// root itself gives "". Only the length is tested; the path must lie below the root.
std::string TRV_SsyncManager::Relative(const std::string& local) const
{
    if (local.size() <= m_SourceRoot.size())
        return std::string();
    return local.substr(m_SourceRoot == "/" ? 1 : m_SourceRoot.size() + 1);
}

// Maps a local path to its remote counterpart: with the roots "/data" and "/backup", "/data/x"
// becomes "/backup/x". A destination root of "/" is joined without another slash, giving "/x" and
// not "//x".
std::string TRV_SsyncManager::BuildDestName(const std::string& local) const
{
    const std::string relative = Relative(local);
    if (relative.empty())
        return m_DestRoot;
    return m_DestRoot == "/" ? m_DestRoot + relative : m_DestRoot + "/" + relative;
}

// The reverse of BuildDestName; a path no longer than the destination root maps to the source
// root.
std::string TRV_SsyncManager::BuildLocalName(const std::string& remote) const
{
    if (remote.size() <= m_DestRoot.size())
        return m_SourceRoot;
    const std::string relative = remote.substr(m_DestRoot == "/" ? 1 : m_DestRoot.size() + 1);
    return m_SourceRoot == "/" ? m_SourceRoot + relative : m_SourceRoot + "/" + relative;
}

// Tells whether a local path may be touched: it must lie below the source root, and the root
// itself is refused.
int TRV_SsyncManager::IsLocalPathSafe(const std::string& local) const
{
    if (!TRV_IsPathInTree(m_SourceRoot.c_str(), local.c_str()) || local == m_SourceRoot)
        return 0;
    // The parent, as the file system resolves it, must still lie inside
    // the source root: a directory replaced by a link out of it is refused.
    char parent[TRV_MAX_PATH] = {};
    char canonical[TRV_MAX_PATH] = {};
    uint32_t error = 0;
    // With the root "/data" and "/data/sub" turned into a link to "/etc", the parent of
    // "/data/sub/f" resolves to "/etc" and the path is refused, although its text lies inside the
    // root.
    if (!TRV_GetDirName(local.c_str(), parent, sizeof(parent)) ||
        !TRV_GetCanonicalPath(parent, canonical, sizeof(canonical), &error) ||
        !TRV_IsPathInside(canonical, m_SourceRoot.c_str()))
        return 0;
    tagTRV_FILE_INFO info{};
    // The entry itself may be missing or a file; never a link.
    if (TRV_GetFileInfo(local.c_str(), 0, &info, &error) && (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    return 1;
}

// Applies the search rules to one file without opening a scan task; without rules every file is
// accepted.
int TRV_SsyncManager::EvaluateFile(const std::string& directory, const char* name, uint64_t size,
                                   uint64_t modified, uint32_t attributes)
{
    if (!m_Operation.GetRuleCount())
        return 1;
    // Joined without doubling the slash when the directory is "/". The directory must not be
    // empty, because back() needs a last character.
    const std::string full = directory.back() == '/' ? directory + name : directory + "/" + name;
    TRV_FileTask task;
    task.SetTaskType(1);
    task.SetFullName(full.c_str());
    task.SetFileName(name);
    task.SetDirName(directory.c_str());
    // Upper-cased, as the scanners give it: the extension rules compare so.
    task.ExtractFileExtension();
    task.SetSize(size);
    task.SetModificationDate(modified);
    task.SetAttributes(attributes);
    // Preset to no match, so a result the rules leave untouched rejects the file; a failing
    // DoProcess rejects it too.
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return m_Operation.GetSearchRules()->DoProcess(&task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

// A match on either side is enough, so an exclude entry may name the local or the remote path.
int TRV_SsyncManager::IsDirExcluded(const std::string& local, const std::string& remote) const
{
    return m_ExcludeList.IsDirExcluded(local.c_str()) || m_ExcludeList.IsDirExcluded(remote.c_str());
}

// Adds the description of the code to the text and writes both to the process log. Null text or
// path becomes "". The count raised here also keeps DoProcess from saving the two-way state.
int TRV_SsyncManager::AddProcessError(const char* text, const char* path, uint32_t code)
{
    char description[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, description, sizeof(description));
    m_ProcessLog.AddError(TRV_PROCESS_OP_SYNC, code, path ? path : "", "%s (%s)", text ? text : "", description);
    m_ErrorCount.fetch_add(1);
    return 1;
}

// Returns 1 when the error may be ignored, namely a requested stop or denied access to a path
// containing "System Volume Information". Anything else is recorded and returns 0.
int TRV_SsyncManager::HandleParseError(const char* text, const char* path, uint32_t code)
{
    if (code == TRV_ERR_STOP_REQUESTED ||
        (code == TRV_ERR_ACCESS_DENIED && path && strstr(path, "System Volume Information")))
        return 1;
    AddProcessError(text, path, code);
    return 0;
}

// Does nothing outside the two-way mode. The path is stored relative to the source root, so one
// entry stands for both sides.
void TRV_SsyncManager::RecordBoth(const std::string& local, int directory)
{
    if (m_Operation.GetSyncMode() == TRV_SYNC_MODE_STW)
        m_State.Record(0, Relative(local), directory);
}

// Answers from the state of an earlier run; without one it returns 0, and nothing counts as
// formerly present.
int TRV_SsyncManager::WasOnBothSides(const std::string& local, int directory) const
{
    return m_State.HasState() && m_State.Contains(0, Relative(local), directory);
}

void TRV_SsyncManager::RecordBothFile(const std::string& local, uint64_t size, uint64_t time)
{
    if (m_Operation.GetSyncMode() == TRV_SYNC_MODE_STW)
        m_State.RecordFile(0, Relative(local), size, time);
}

// Size and time must both equal the recorded values exactly; a file the state does not know counts
// as changed.
int TRV_SsyncManager::IsUnchangedSinceLastRun(const std::string& local, uint64_t size, uint64_t time) const
{
    uint64_t lastSize = 0;
    uint64_t lastTime = 0;
    return m_State.HasState() && m_State.FindFile(0, Relative(local), &lastSize, &lastTime) && lastSize == size &&
           lastTime == time;
}

void TRV_SsyncManager::AddPreview(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_PreviewLock);
    m_Preview.push_back(line);
}

// Returns a copy made under the lock, so the caller can read it while workers go on adding lines.
std::vector<std::string> TRV_SsyncManager::GetPreviewActions() const
{
    std::lock_guard<std::mutex> guard(m_PreviewLock);
    return m_Preview;
}

// Shows what the scan has found so far, not what has been synchronized; BuildProgressString gives
// the latter.
int TRV_SsyncManager::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), space, sizeof(space));
    FormatStatusString("Total: %" PRIu32 " Files, %s, Performance: %.0f Files/Sec", m_TotalFiles.load(), space,
                       m_FilesPerSec.load());
    return 1;
}

// Clears the structure before filling it, so fields this engine does not set hold nothing from an
// earlier use.
int TRV_SsyncManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalDirs = m_TotalDirs.load();
    counters->TotalFiles = m_TotalFiles.load();
    counters->TotalSpace = m_TotalSpace.load();
    counters->ErrorFiles = m_ErrorCount.load();
    counters->SyncDirs = m_SyncDirs.load();
    counters->SyncFiles = m_SyncFiles.load();
    counters->SyncSpace = m_SyncSpace.load();
    return 1;
}

int TRV_SsyncManager::BuildProgressString(char* buffer, uint32_t size)
{
    return FormatFilesProgress("Synchronized", m_SyncFiles.load(), m_SyncSpace.load(), buffer, size);
}

// This and the three getters below only pass on to the kSsyncStatus table, so a new status row
// needs an entry in kSsyncStatusRows and no change here.
uint32_t TRV_SsyncManager::GetStatusCount()
{
    return kSsyncStatus.GetCount();
}

int TRV_SsyncManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kSsyncStatus.GetInfo(index, name, value);
}

int TRV_SsyncManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kSsyncStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_SsyncManager::GetStatusIcon(uint32_t index)
{
    return kSsyncStatus.GetIcon(index);
}
