#include "delete/TRV_DelManager.h"


#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "delete/TRV_DelWorker.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkRunNotification.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_LogManager.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kDelManagerThread = "TRV_DelManager::StartProcess";
constexpr const char* kDelOperationName = "File Delete";
constexpr const char* kDelRunning = "Operation In Progress, Please Wait ...";
constexpr const char* kDelAbortOnErrors = "Abort Operation if Too Many Errors";
// The longest wait for scanned files between two looks at the end of the
// run (the last worker's task coming back wakes no one).
constexpr uint32_t kDelQueueWait = 10;
constexpr uint64_t kDelRateInterval = 200;  // milliseconds
// Files, subdirectories, details, devices and the like, hidden names.
constexpr uint32_t kDelParseDirFlags = 31;
constexpr uint32_t kDelLogFlush = 1000;
// Full speed, medium, low: file delay and block delay in milliseconds.
constexpr TRV_HbkPerformanceMode kDelPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

const TRV_HbkStatusRow<TRV_DelManager> kDelStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_DelManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_DelManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_DelManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Deleted Files", "file_minus_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_DelManager& m) -> uint64_t { return m.GetDeletedFiles(); }},
    {"Deleted Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_DelManager& m) -> uint64_t { return m.GetDeletedSpace(); }},
    {"Excluded Files", "file_idle_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_DelManager& m) -> uint64_t { return m.GetExcludedFiles(); }},
    {"Excluded Space", "hard_disk_idle_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_DelManager& m) -> uint64_t { return m.GetExcludedSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_DelManager& m) -> uint64_t { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Rate, nullptr,
     [](TRV_DelManager& m) { return m.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_DelManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_DelManager> kDelStatus{kDelStatusRows};

std::string DelErrorDescr(uint32_t code)
{
    char text[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, text, sizeof(text));
    return text;
}

std::string DelNormal(const char* path)
{
    char normal[TRV_MAX_PATH] = {};
    TRV_NormalizePath(path ? path : "", normal, sizeof(normal), 0);
    return normal;
}

}  // namespace

TRV_DelManager::TRV_DelManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_Report(config, userConfig, profile),
      m_Operation(userConfig),
      m_FileScanner(userConfig, m_Report.GetProcessLog()),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_DEL_MANAGER_TASKS),
      m_ScanQueue(TRV_DEL_MANAGER_TASKS),
      m_WorkerQueue(TRV_DEL_MANAGER_TASKS),
      m_DeleteLog(std::make_unique<TRV_LogManager>(config, userConfig))
{
    if (!m_PauseEvent.IsObjectValid())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_Report.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_FileScanner.IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_FreeQueue.IsObjectValid() && m_ScanQueue.IsObjectValid() && m_WorkerQueue.IsObjectValid());
}

TRV_DelManager::~TRV_DelManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    Unlock(kDelManagerThread);
    m_FileScanner.StopAll();
    ClearAll();
}

int TRV_DelManager::ResetAll()
{
    ResetProcessState();
    m_Progress.store(0);
    m_Selective = 0;
    m_StartTime = 0;
    m_StopTime = 0;
    m_TotalDirs.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_DeletedDirs.store(0);
    m_DeletedFiles.store(0);
    m_DeletedSpace.store(0);
    m_ExcludedDirs.store(0);
    m_ExcludedFiles.store(0);
    m_ExcludedSpace.store(0);
    m_ErrorFiles.store(0);
    m_ErrorCount.store(0);
    m_ConsErrors = 0;
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Signer.Reset();
    m_ResultsSignature[0] = '\0';
    m_Report.GetProcessLog()->Clear();
    m_LoadedLists.Clear();
    m_InputDirs.clear();
    m_InputLinks.clear();
    m_PendingDirs.clear();
    m_WipeNote.clear();
    {
        std::lock_guard<std::mutex> lock(m_VolumeLock);
        m_Volumes.clear();
    }
    return 1;
}

int TRV_DelManager::Init(const TRV_DelOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    ResetAll();
    m_FileScanner.ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelManager::Init: invalid delete settings");
        return 0;
    }
    TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_WorkerCount = options->GetStreamCount() ? options->GetStreamCount() : 1;
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    m_FileScanner.SetParseDirFlags(kDelParseDirFlags);
    // An input that is a link goes as a link: its target is never walked.
    m_FileScanner.SetKeepInputLinks(TRV_SCAN_INPUT_LINKS_REMOVED);
    // What a file system mounted below an input shows is not deleted.
    m_FileScanner.SetStopAtMountPoints(1);
    if (!TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs())) {
        SendNotifications();
        return 0;
    }
    const uint32_t inputsMode = m_Operation.GetInputsMode();
    // The scanner's list holds other items: the names are copied over (a
    // cast of one list to the other reads past each node).
    TRV_List<unsigned long> files;
    for (auto* node = inputFiles ? inputFiles->GetHead() : nullptr; node; node = node->m_Next) {
        if (!files.AddItemToTail(node->m_Item, node->m_Name)) {
            SendNotifications();
            return 0;
        }
    }
    if (files.Count() && !m_FileScanner.AddInputFiles(&files, inputsMode, &m_LoadedLists)) {
        SendNotifications();
        return 0;
    }
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (!node->m_Name)
            continue;
        if (!TRV_IsPathExists(node->m_Name)) {
            // A mistyped input is no silent success: it is an error of the run.
            TRV_REPORT(TRV_LEVEL_WARNING, "The specified input directory (%s) does not exist", node->m_Name);
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, TRV_ERR_NOT_FOUND, node->m_Name,
                                               "Input Directory Does Not Exist");
            continue;
        }
        if (!m_FileScanner.AddInputDirectory(node->m_Name, inputsMode, &m_LoadedLists)) {
            SendNotifications();
            return 0;
        }
        if (inputsMode != TRV_SCAN_INPUTS_LISTS && !TRV_IsSymbolicLink(node->m_Name))
            m_InputDirs.push_back(DelNormal(node->m_Name));
    }
    m_InputLinks = m_FileScanner.GetInputLinks();
    m_Operation.SetInputs(inputDirs, inputFiles);
    SetPerformanceMode(options->GetPerfMode());
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_ScanQueue);
    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    m_Selective = rules->GetRuleCount() || m_Operation.GetExcludeDirs()->GetFieldCount() ||
                          TRV_HbkEngineKit::HasExcludeParam(GetProfile())
                      ? 1
                      : 0;
    if (!rules->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr)) {
        SendNotifications();
        return 0;
    }
    if (m_Operation.GetSaveLog() &&
        !m_DeleteLog->Init("delete", kDelLogFlush, m_Operation.GetLogFormat(),
                           static_cast<int32_t>(m_Operation.GetLogMode()), m_Operation.GetLogHistory(),
                           m_Operation.GetLogDirectory())) {
        SendNotifications();
        return 0;
    }
    if (!AllocTasks())
        return 0;
    if (!InitWorkers(m_WorkerCount)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create worker object");
        ReleaseWorkers();
        ClearQueues();
        return 0;
    }
    if (m_Operation.GetSaveResultsSignature())
        m_Signer.Init();
    if (options->GetDoWipe() && !m_InputDirs.empty()) {
        const tagTRV_WIPE_VOLUME* volume = GetWipeVolume(m_InputDirs.front().c_str());
        if (volume)
            m_WipeNote = TRV_DescribeWipeVolume(*volume);
    }
    return 1;
}

const tagTRV_WIPE_VOLUME* TRV_DelManager::GetWipeVolume(const char* path)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(path, 0, &info, &error))
        return nullptr;
    std::lock_guard<std::mutex> lock(m_VolumeLock);
    for (const auto& known : m_Volumes)
        if (known.first == info.Device)
            return &known.second;
    tagTRV_WIPE_VOLUME volume;
    if (!TRV_GetWipeVolume(path, &volume, &error))
        return nullptr;
    m_Volumes.emplace_back(info.Device, volume);
    return &m_Volumes.back().second;
}

int TRV_DelManager::AllocTasks()
{
    ClearQueues();
    if (!m_FreeQueue.Setup(TRV_DEL_MANAGER_TASKS) || !m_ScanQueue.Setup(TRV_DEL_MANAGER_TASKS) ||
        !m_WorkerQueue.Setup(TRV_DEL_MANAGER_TASKS * 2))
        return 0;
    return m_TaskPool.Fill(&m_FreeQueue, TRV_DEL_MANAGER_TASKS, "Cannot alloc TRV_FileTask");
}

void TRV_DelManager::ClearQueues()
{
    m_TaskPool.Clear({&m_FreeQueue, &m_ScanQueue, &m_WorkerQueue});
}

int TRV_DelManager::InitWorkers(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_DelWorker>(this, &m_WorkerQueue, GetProfile(), m_Report.GetProcessLog(),
                                                      &m_Operation, &m_PauseEvent);
        if (!worker->IsObjectValid() || !worker->Start(static_cast<int>(i)))
            return 0;
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_DelManager::ReleaseWorkers()
{
    m_PauseEvent.Set();
    // Every worker told to stop, then woken by an empty task each, so that
    // none waits out its time-out on the queue.
    for (auto& worker : m_Workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
    }
    std::vector<TRV_FileTask*> wakeUps(m_Workers.size(), nullptr);
    if (!wakeUps.empty())
        TRV_PushItems(&m_WorkerQueue, wakeUps.data(), static_cast<uint32_t>(wakeUps.size()));
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
}

int TRV_DelManager::ClearWorkingData()
{
    ReleaseWorkers();
    ClearQueues();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_DelManager::ClearAll()
{
    m_Signer.Reset();
    ClearWorkingData();
    return m_Report.ClearAll();
}

int TRV_DelManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(kDelPerformanceModes, mode, "TRV_DelManager",
                                                 m_Operation.GetProcessOptions(), &m_FileScanner)
               ? 1
               : 0;
}

// ---- the run

int TRV_DelManager::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kDelManagerThread, kDelOperationName)) {
        SetStatusString("Unable to start process");
        return 0;
    }
    SetStatusString(kDelRunning);
    return 1;
}

uint32_t TRV_DelManager::ThreadFunc()
{
    const int result = DoProcess();
    SetThreadResult(result);
    if (!result)
        ClearWorkingData();
    return result ? 1 : 0;
}

void TRV_DelManager::AddElapsed(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.fetch_add(elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

int TRV_DelManager::DoProcess()
{
    m_StartTime = TRV_GetAbsTime();
    if (!m_FileScanner.StartProcess())
        return 0;
    TRV_Event* stop = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    while (m_FileScanner.GetProcessStatus() == TRV_STATUS_RUNNING || m_WorkerQueue.Count() ||
           m_ScanQueue.Count() || m_FreeQueue.Count() < TRV_DEL_MANAGER_TASKS) {
        // What the scanner has queued goes to the workers in one step: one
        // wake of a worker per batch rather than per file.
        TRV_FileTask* batch[TRV_DEL_MANAGER_TASKS];
        const uint32_t taken = TRV_PopItems(&m_ScanQueue, batch, TRV_DEL_MANAGER_TASKS, kDelQueueWait);
        if (taken)
            TRV_PushItems(&m_WorkerQueue, batch, taken);
        if ((TRV_GetTickCountUs() - mark) / 1000 >= kDelRateInterval)
            AddElapsed(&mark);
        m_TotalDirs.store(m_FileScanner.GetTotalDirs());
        m_ExcludedDirs.store(ExcludedDirsOfScan());
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stop->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (IsAborted())
            break;
    }
    if (!IsAborted() && m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    AddElapsed(&mark);
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    m_TotalDirs.store(m_FileScanner.GetTotalDirs());
    m_ExcludedDirs.store(ExcludedDirsOfScan());
    m_Progress.store(100);
    return 1;
}

uint32_t TRV_DelManager::ExcludedDirsOfScan()
{
    // The scanner counts the inputs that are links among the excluded
    // directories; a run without rules removes them (as links) instead.
    const uint32_t excluded = m_FileScanner.GetExcludedDirs();
    const uint32_t links = m_Selective ? 0 : static_cast<uint32_t>(m_InputLinks.size());
    return excluded > links ? excluded - links : 0;
}

void TRV_DelManager::CheckErrorLimits(uint32_t errors, uint32_t consecutive)
{
    TRV_HbkConfigUser* user = GetUserConfig();
    if (!user || !user->GetAdvancedOption(kDelAbortOnErrors) || IsAborted())
        return;
    if (errors > user->GetMaxTotalErrors())
        SetAborted(TRV_ERR_TOO_MANY_ERRORS);
    else if (consecutive > user->GetMaxConsErrors())
        SetAborted(TRV_ERR_TOO_MANY_CONSEC);
}

void TRV_DelManager::ReleaseTask(TRV_FileTask* task, int matched, int succeeded, TRV_TreeWalker* remover,
                                 int giveBack)
{
    uint32_t errors = 0;
    uint32_t consecutive = 0;
    {
        std::lock_guard<std::mutex> lock(m_CounterLock);
        m_TotalFiles.fetch_add(1);
        m_TotalSpace.fetch_add(task->GetSize());
        if (matched && succeeded > 0) {
            m_DeletedFiles.fetch_add(1);
            m_DeletedSpace.fetch_add(task->GetSize());
        }
        if (!matched) {
            m_ExcludedFiles.fetch_add(1);
            m_ExcludedSpace.fetch_add(task->GetSize());
        }
        if (!succeeded && task->GetStatusCode() == TRV_ERR_DIR_CHANGED && remover &&
            remover->RefusedForAKnownChange()) {
            // A file of a directory found changed before (moved away, or
            // covered by a mount): an error of the run, its directory
            // counted once toward the limits.
            m_ErrorFiles.fetch_add(1);
        } else if (!succeeded) {
            m_ErrorFiles.fetch_add(1);
            errors = m_ErrorCount.fetch_add(1) + 1;
            consecutive = ++m_ConsErrors;
        } else {
            m_ConsErrors = 0;
        }
        if (m_Operation.GetSaveResultsSignature() && matched && succeeded > 0)
            m_Signer.Update(task->GetFullName());
    }
    if (!succeeded && errors)
        CheckErrorLimits(errors, consecutive);
    // The directory goes with its last file; an input itself is left to the
    // end of the run.
    if (task->IsLastFileInDirectory() && (!m_Selective || m_Operation.GetDeleteEmptyDirs())) {
        const char* directory = task->GetDirName();
        const char* root = task->GetScanRoot();
        const std::string dir = DelNormal(directory);
        const std::string normalRoot = root && *root ? DelNormal(root) : std::string();
        if (!normalRoot.empty() && dir != normalRoot && TRV_IsPathInTree(normalRoot.c_str(), dir.c_str())) {
            // Relative to the directories the worker holds open, walked from
            // the input's parent: the input itself is opened without
            // following a link too (an input exchanged for a link since is
            // no way to a directory elsewhere). A mount point refuses (busy)
            // and is kept: it is looked for only then.
            const std::string walkRoot = TRV_GetWalkRoot(normalRoot);
            uint32_t error = 0;
            const int removed = remover ? remover->RemoveDirectory(walkRoot.c_str(), dir.c_str(), &error)
                                        : TRV_DeleteInTree(walkRoot.c_str(), dir.c_str(), 1, &error);
            if (removed) {
                m_DeletedDirs.fetch_add(1);
            } else if (TRV_IsDiskRoot(dir.c_str())) {
                // A mounted file system's root stays, emptied.
            } else if (error == TRV_ERR_DIR_NOT_EMPTY) {
                if (!m_Selective || m_Operation.GetDeleteEmptyDirs()) {
                    std::lock_guard<std::mutex> lock(m_PendingLock);
                    m_PendingDirs.emplace_back(walkRoot, dir);
                }
            } else if (error != TRV_ERR_NOT_FOUND) {
                m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, error, dir.c_str(), "Cannot Delete Directory (%s)",
                                                   DelErrorDescr(error).c_str());
            }
        }
    }
    if (m_Operation.GetSaveLog() && matched && succeeded >= 0)
        m_DeleteLog->AddItem("DELETE", succeeded ? "OK" : "ERROR", task->GetFullName());
    if (giveBack)
        m_FreeQueue.PushItem(task);
}

void TRV_DelManager::GiveBackTasks(TRV_FileTask** tasks, uint32_t count)
{
    if (count)
        TRV_PushItems(&m_FreeQueue, tasks, count);
}

int TRV_DelManager::ClearPendingDeleteDirs(int complete)
{
    std::vector<std::pair<std::string, std::string>> pending;
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        pending.swap(m_PendingDirs);
    }
    // Deepest first, so that a parent is tried after its children.
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    uint32_t left = 0;
    TRV_TreeWalker walker;
    for (const auto& [walkRoot, dir] : pending) {
        tagTRV_DELETE_STATUS status{};
        // Only what the run left empty: a pending directory still holding
        // entries keeps them (files the run did not reach are never taken
        // with it). Reached as the worker reaches it, then emptied through
        // the name its held parent gives it.
        uint32_t reached = 0;
        std::string entry;
        if (walker.OpenParent(walkRoot.c_str(), dir.c_str(), nullptr, &reached))
            entry = walker.EntryPath(TRV_GetFileName(dir.c_str()));
        const int removed = !entry.empty() && TRV_DeleteDirectoryEx2(entry.c_str(), TRV_DELETE_DIR_EMPTY, &status);
        if (entry.empty())
            status.Error = reached ? reached : TRV_ERR_DIR_CHANGED;
        if (removed) {
            m_DeletedDirs.fetch_add(status.Dirs);
        } else if (status.Error == TRV_ERR_DIR_NOT_EMPTY && (m_Selective || !complete)) {
            // Files the rules kept, or that a stopped run did not reach,
            // keep their directory: that is no error.
            m_DeletedDirs.fetch_add(status.Dirs);
        } else if (HoldsMountPointLeft(dir, status.Error)) {
            m_DeletedDirs.fetch_add(status.Dirs);
        } else if (status.Error != TRV_ERR_NOT_FOUND) {
            m_DeletedDirs.fetch_add(status.Dirs);
            ++left;
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, status.Error, dir.c_str(),
                                               "Cannot Delete Directory (%s)", DelErrorDescr(status.Error).c_str());
        }
    }
    if (left)
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to delete %ld directories", static_cast<long>(left));
    return left ? 0 : 1;
}

int TRV_DelManager::HoldsMountPointLeft(const std::string& dir, uint32_t error)
{
    // Kept for a mount point the run left (and says): no error. After a
    // wipe only directories left empty go: one holding a mount point is
    // not empty.
    if (!TRV_IsMountPointKept(error) && error != TRV_ERR_DIR_NOT_EMPTY)
        return 0;
    for (const std::string& mountPoint : m_FileScanner.GetMountPointsLeft()->GetPaths()) {
        if (TRV_IsPathInside(mountPoint.c_str(), dir.c_str()))
            return 1;
    }
    return 0;
}

int TRV_DelManager::DeleteInputDirectories()
{
    int ok = 1;
    const bool wiped = m_Operation.GetProcessOptions()->GetDoWipe() != 0;
    // A file the run could not or would not delete (another user's in a
    // sticky directory, one changed since the scan) stays: a recursive
    // removal would take it after all.
    const bool filesLeft = m_ErrorFiles.load() != 0;
    for (const std::string& dir : m_InputDirs) {
        const bool diskRoot = TRV_IsDiskRoot(dir.c_str()) != 0;
        // A recursive removal would take files unwiped: after a wipe only
        // the directories left empty go.
        const uint32_t mode = wiped || filesLeft ? TRV_DELETE_DIR_EMPTY
                              : diskRoot         ? TRV_DELETE_DIR_CLEAR
                                                 : TRV_DELETE_DIR_TREE;
        tagTRV_DELETE_STATUS status{};
        std::vector<std::string> dirLinks;
        const int removed = TRV_DeleteDirectoryEx2(dir.c_str(), mode, &status, &dirLinks);
        // A link to a directory has nothing to wipe and is not followed: it
        // stays, and says so.
        for (const std::string& link : wiped ? dirLinks : std::vector<std::string>())
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, TRV_ERR_ACTION_FAILED, link.c_str(), "%s",
                                               TRV_DEL_DIR_LINK_KEPT);
        if (!removed && status.Error != TRV_ERR_NOT_FOUND && !HoldsMountPointLeft(dir, status.Error)) {
            ok = 0;
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, status.Error, dir.c_str(), "Cannot %s Directory (%s)",
                                               diskRoot ? "Clear" : "Delete", DelErrorDescr(status.Error).c_str());
        }
        m_DeletedDirs.fetch_add(status.Dirs);
        // What the removal takes that the scan did not list (links to
        // directories, not followed) counts in the total as well.
        m_TotalFiles.fetch_add(status.Files);
        m_TotalSpace.fetch_add(status.Space);
        m_DeletedFiles.fetch_add(status.Files);
        m_DeletedSpace.fetch_add(status.Space);
    }
    // The link itself, not what it points at: a file, counted as the links
    // inside the inputs are (its own size).
    for (const std::string& link : m_InputLinks) {
        uint32_t error = 0;
        tagTRV_FILE_INFO info{};
        if (!TRV_GetFileInfo(link.c_str(), 0, &info, &error)) {
            if (error != TRV_ERR_NOT_FOUND) {
                ok = 0;
                m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, error, link.c_str(), "Cannot Delete File (%s)",
                                                   DelErrorDescr(error).c_str());
            }
            continue;
        }
        m_TotalFiles.fetch_add(1);
        m_TotalSpace.fetch_add(info.Size);
        if (wiped) {
            // As a link to a directory inside the inputs: nothing to wipe,
            // not followed, kept.
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, TRV_ERR_ACTION_FAILED, link.c_str(), "%s",
                                               TRV_DEL_DIR_LINK_KEPT);
            continue;
        }
        if (TRV_DeleteFile(link.c_str(), &error)) {
            m_DeletedFiles.fetch_add(1);
            m_DeletedSpace.fetch_add(info.Size);
        } else if (error != TRV_ERR_NOT_FOUND) {
            ok = 0;
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, error, link.c_str(), "Cannot Delete File (%s)",
                                               DelErrorDescr(error).c_str());
        }
    }
    return ok;
}

int TRV_DelManager::DeleteLoadedInputsFiles()
{
    int ok = 1;
    for (auto* node = m_LoadedLists.GetHead(); node; node = node->m_Next) {
        uint32_t error = 0;
        if (node->m_Name && !TRV_DeleteFile(node->m_Name, &error)) {
            ok = 0;
            m_Report.GetProcessLog()->AddError(TRV_DEL_LOG_TYPE, error, node->m_Name, "Cannot Delete Input Files (%s)",
                                               DelErrorDescr(error).c_str());
        }
    }
    return ok;
}

int TRV_DelManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kDelManagerThread);
    m_FileScanner.StopAll();
    const uint32_t threadStatus = GetProcessStatus();
    ReleaseWorkers();
    ClearQueues();
    const bool complete = !cancel && !IsAborted() && !IsStopped();
    if (!m_PendingDirs.empty())
        ClearPendingDeleteDirs(complete);
    if (complete) {
        if (!m_Selective)
            DeleteInputDirectories();
        if (m_Operation.GetInputsMode() == TRV_SCAN_INPUTS_LISTS && m_Operation.GetDeleteInputsFiles())
            DeleteLoadedInputsFiles();
    }
    m_StopTime = TRV_GetAbsTime();
    if (m_Operation.GetSaveLog()) {
        m_DeleteLog->Flush();
        m_DeleteLog->ClearAll();
    }
    if (m_Operation.GetSaveResultsSignature() && m_DeletedFiles.load()) {
        m_Signer.Finish();
        m_Signer.BuildSigString(m_ResultsSignature, sizeof(m_ResultsSignature));
    }
    m_FileScanner.ClearWorkingData();
    if (!cancel && threadStatus == TRV_STATUS_FAILED && !IsAborted()) {
        SetProcessStatus(TRV_STATUS_FAILED);
        SetStatusString("Operation Failed");
    } else {
        // A stop that did not ask to cancel still leaves work undone.
        SetFinalStatus(cancel || (IsStopped() && !IsAborted()));
    }
    m_Report.UpdateResults(this);
    LogStopOperation();
    SendNotifications();
    SetStopInProgress(0);
    return 1;
}

int TRV_DelManager::BuildSummary(TRV_ConfigObj* summary)
{
    char date[64] = {};
    char clock[64] = {};
    TRV_HbkGetNowTexts(1027, date, sizeof(date), clock, sizeof(clock));
    char host[TRV_MAX_NAME] = {};
    TRV_GetHostName(host, sizeof(host));
    char text[TRV_MAX_NAME];
    summary->Clear();
    int ok = summary->AddField("Date", date, 0) && summary->AddField("Time", clock, 0) &&
             summary->AddField("Host Name", host, 0) &&
             summary->AddField("Delete Command", m_Operation.GetCommandName(), 0) &&
             summary->AddField("Process Status", GetStatusString().c_str(), 0) &&
             summary->AddField("Total Dirs", std::to_string(m_TotalDirs.load()).c_str(), 1) &&
             summary->AddField("Total Files", std::to_string(m_TotalFiles.load()).c_str(), 1);
    TRV_FormatSize(m_TotalSpace.load(), text, sizeof(text));
    ok = ok && summary->AddField("Total Space", text, 1) &&
         summary->AddField("Deleted Files", std::to_string(m_DeletedFiles.load()).c_str(), 1);
    TRV_FormatSize(m_DeletedSpace.load(), text, sizeof(text));
    ok = ok && summary->AddField("Deleted Space", text, 1);
    TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
    ok = ok && summary->AddField("Process Time", text, 1);
    snprintf(text, sizeof(text), "%.0f Files/Sec", m_FilesPerSec.load());
    ok = ok && summary->AddField("Performance", text, 1) &&
         summary->AddField("Errors", std::to_string(GetProcessLog()->GetErrorCount()).c_str(), 0);
    return ok ? 1 : 0;
}

int TRV_DelManager::SendNotifications()
{
    const tagTRV_HBK_RUN_NOTIFY notify = {
        m_Operation.GetSendErrorNotifications(),  m_Operation.GetErrorNotificationsAddress(),
        m_Operation.GetErrorNotificationsOptions(), m_Operation.GetSendStatusNotifications(),
        m_Operation.GetStatusNotificationsAddress(), m_Operation.GetStatusNotificationsOptions(),
    };
    return TRV_HbkSendRunNotification(GetUserConfig(), notify, IsAborted(), m_Operation.GetCommandName(),
                                      GetStatusString().c_str(), GetProcessLog(), "File Delete Errors",
                                      [this](TRV_ConfigObj* summary) { return BuildSummary(summary); });
}

int TRV_DelManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_DelManager::Continue()
{
    return ContinueRun(&m_PauseEvent, kDelRunning);
}

int TRV_DelManager::UpdateStatusString()
{
    char text[TRV_HBK_STATUS_TEXT];
    BuildProgressString(text, sizeof(text));
    SetStatusString(text);
    return 1;
}

int TRV_DelManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t total = m_TotalFiles.load();
    const uint32_t deleted = m_DeletedFiles.load();
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_DeletedSpace.load(), space, sizeof(space));
    snprintf(buffer, size, "Total: %" PRIu32 " File%s, Deleted: %" PRIu32 " File%s, %s", total, total == 1 ? "" : "s",
             deleted, deleted == 1 ? "" : "s", space);
    return 1;
}

int TRV_DelManager::ShowResults()
{
    ShowResultFields(m_Report.GetResults(), stdout);
    return 1;
}

uint32_t TRV_DelManager::GetStatusCount()
{
    return kDelStatus.GetCount();
}

int TRV_DelManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kDelStatus.GetInfo(index, name, value);
}

int TRV_DelManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kDelStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_DelManager::GetStatusIcon(uint32_t index)
{
    return kDelStatus.GetIcon(index);
}
