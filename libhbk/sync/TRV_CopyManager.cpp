#include "sync/TRV_CopyManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkActionCommand.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkFileDelete.h"
#include "engine/TRV_HbkRunNotification.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileMove.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeOverlap.h"
#include "fs/TRV_ScannedDir.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_Users.h"
#include "fs/TRV_Xattrs.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScannerW.h"
#include "sync/TRV_CopyInputsCheck.h"
#include "sync/TRV_CopyLogManager.h"
#include "sync/TRV_CopyTask.h"
#include "sync/TRV_CopyWorker.h"
#include "sync/TRV_SyncTypes.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kCopyThread = "TRV_CopyManager::StartProcess";
constexpr const char* kCopyOperationName = "File Copy";
constexpr const char* kRunningText = "Operation In Progress, Please Wait ...";
constexpr uint32_t kOpCopy = 5;  // process-log operation "COPY"
constexpr uint32_t kQueueWait = 100;
constexpr uint64_t kRateInterval = 50000;  // microseconds
constexpr TRV_HbkPerformanceMode kCopyPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};
constexpr uint32_t kSecurityFlags = TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL;

// The file system of the path, 0 when unknown.
uint64_t FileSystemKind(const char* path)
{
    tagTRV_FILE_SYSTEM_INFO info{};
    uint32_t error = 0;
    return path && TRV_GetFileSystemInfo(path, &info, &error) ? info.Kind : 0;
}

// The file system of the path or, while it is not made yet, of its nearest
// ancestor that is there.
uint64_t NearestKind(std::string path)
{
    for (;;) {
        if (const uint64_t kind = FileSystemKind(path.c_str()))
            return kind;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || path.size() <= 1)
            return 0;
        path.resize(slash ? slash : 1);
    }
}

// Whether every input is read from a local disk or memory (ext2/3/4, XFS,
// Btrfs, tmpfs): a file of a network file system is a round trip to open
// and read, which many workers at once hide.
int InputsAreLocal(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files)
{
    constexpr uint64_t kLocal[] = {TRV_FILE_SYSTEM_EXT, 0x58465342, 0x9123683E, 0x01021994};
    for (const TRV_List<uint32_t>* list : {dirs, files}) {
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next) {
            const uint64_t kind = FileSystemKind(node->m_Name);
            if (std::find(std::begin(kLocal), std::end(kLocal), kind) == std::end(kLocal))
                return 0;
        }
    }
    return 1;
}

struct StatusRow {
    const char* Name;
    const char* Icon;
};
constexpr StatusRow kStatusRows[] = {
    {"Total Dirs", "folder_16px.png"},      {"Total Files", "file_attr_16px.png"},
    {"Total Space", "hard_disk_16px.png"},  {"Copied Files", "file_copy_16px.png"},
    {"Copied Space", "hard_disk_16px.png"}, {"Process Time", "time_16px.png"},
    {"Performance", "ram_disk_16px.png"},   {"Errors", "file_action_16px.png"},
};

std::string SizeText(uint64_t bytes)
{
    char text[64];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TimeText(uint64_t milliseconds)
{
    char text[64];
    TRV_FormatTime(milliseconds, text, sizeof(text));
    return text;
}

}  // namespace

TRV_CopyManager::TRV_CopyManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_Results("Results", nullptr),
      m_PauseEvent(1, 1),
      m_AbortEvent(1, 0),
      m_ScannedTaskQueue(TRV_COPY_MANAGER_TASKS),
      m_FreeTaskQueue(TRV_COPY_MANAGER_TASKS),
      m_ProcessQueue(TRV_COPY_MANAGER_TASKS),
      m_SmallQueue(TRV_COPY_MANAGER_TASKS)
{
    m_AbortOnCritical = userConfig && userConfig->GetAdvancedOption("Abort Operation on Critical Errors") ? 1 : 0;
    m_FollowLinks = userConfig && userConfig->GetAdvancedOption("Process Directory Links and Junctions") ? 1 : 0;
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_FileScanner.IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_AbortEvent.IsObjectValid() && m_ScannedTaskQueue.IsObjectValid() &&
                   m_FreeTaskQueue.IsObjectValid() && m_ProcessQueue.IsObjectValid() &&
                   m_SmallQueue.IsObjectValid());
}

TRV_CopyManager::~TRV_CopyManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    Unlock(kCopyThread);
    m_FileScanner.StopAll();
    ClearAll();
}

int TRV_CopyManager::ResetAll()
{
    ResetProcessState();
    m_DestDirs.clear();
    m_TimedDirs.clear();
    m_AbortEvent.Reset();
    m_Results.Clear();
    m_ProcessLog.Clear();
    for (auto* counter : {&m_TotalDirs, &m_TotalFiles, &m_ReadyFiles, &m_CopyFiles, &m_ErrorFiles, &m_ConsErrors})
        counter->store(0);
    for (auto* counter : {&m_TotalSpace, &m_ReadySpace, &m_CopySpace, &m_ProcessTime, &m_SizeOnDisk})
        counter->store(0);
    m_MBPerSec.store(0.0);
    m_FilesPerSec.store(0.0);
    m_Progress.store(-1);
    m_TimeLimitReached.store(0);
    m_CommandFailed.store(0);
    m_ClusterSize = 0;
    m_Finished = 0;
    m_PendingFileTasks.clear();
    m_VisitedDirs.clear();
    m_RunState.Clear();
    return 1;
}

void TRV_CopyManager::AddError(uint32_t error, const char* path, const char* format)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog.AddError(kOpCopy, error, path, format, description);
}

int TRV_CopyManager::FailInit(uint32_t error, const char* path, const char* what, const char* status)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot Start Copy Operation (%s) - %s", what, path);
    m_ProcessLog.AddError(kOpCopy, error, path, "%s", what);
    SetStatusString(status);
    SetAborted(error);
    SendNotifications();
    return 0;
}

int TRV_CopyManager::Init(const TRV_CopyOperation* operation, const TRV_List<uint32_t>* dirs,
                          const TRV_List<uint32_t>* files)
{
    ResetAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::Init: invalid file copy settings");
        return 0;
    }
    m_Operation.SetCommandName(operation->GetCommandName());
    TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_Move = options->GetDoMove() ? 1 : 0;
    m_SettleOnDest = 0;
    // The ends are checked before a destination is made: the server runs
    // saved commands that no dialog or utility checked.
    if ((dirs && dirs->Count()) || (files && files->Count())) {
        if (const char* problem = TRV_CopyInputsCheck::Problem(m_Operation.GetDestDirList(), dirs, files))
            return FailInit(TRV_ERR_INVALID_PARAM, "NA", problem, "Invalid Destination Directory, Operation Aborted");
    }
    for (auto* node = m_Operation.GetDestDirList()->GetHead(); node; node = node->m_Next) {
        char normal[TRV_MAX_PATH];
        if (!node->m_Name || !TRV_NormalizePath(node->m_Name, normal, sizeof(normal), 1))
            continue;
        // A destination given as a link stays that link: nothing is
        // written through it.
        std::string link;
        if (TRV_EndsInSymbolicLink(normal, &link)) {
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
            return FailInit(TRV_ERR_LINK_IN_PATH, normal, "Destination Directory Is a Symbolic Link",
                            "Destination Directory Is a Symbolic Link, Operation Aborted");
        }
        if (!TRV_IsDirExists(normal)) {
            uint32_t error = 0;
            if (TRV_IsDiskRoot(normal))
                return FailInit(TRV_ERR_NO_DEST_DISK, normal, "Destination Disk Does Not Exist",
                                "Destination Disk Does Not Exist, Operation Aborted");
            if (!TRV_CreateDirectory(normal, &error))
                return FailInit(error, normal, "Cannot Create Destination Directory",
                                "Cannot Create Destination Directory, Operation Aborted");
        }
        tagTRV_FILE_SYSTEM_INFO info{};
        uint32_t error = 0;
        if (TRV_GetFileSystemInfo(normal, &info, &error) && !m_ClusterSize)
            m_ClusterSize = info.BlockSize;
        m_DestDirs.push_back(normal);
    }
    if (m_DestDirs.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is missing.");
        return 0;
    }
    if (!m_ProcessQueue.Setup(TRV_COPY_MANAGER_TASKS * GetDestCount()) ||
        !m_SmallQueue.Setup(TRV_COPY_MANAGER_TASKS * GetDestCount())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::Init: cannot setup process queue");
        return 0;
    }
    // The user's default rules and excluded directories where the command
    // has none.
    TRV_HbkConfigUser* user = GetUserConfig();
    if (user && m_Operation.GetRuleCount() == 0 && user->GetRules()->GetRuleCount() > 0)
        m_Operation.GetSearchRules()->SetContent(user, user->GetRules());
    if (user && m_Operation.GetExcludeDirs()->GetFieldCount() == 0 && user->GetExcludeDirs()->GetFieldCount() > 0)
        m_Operation.GetExcludeDirs()->SetContent(user->GetExcludeDirs());

    ClearAll();
    m_FileScanner.ClearAll();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE);
    if (!TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs()))
        return 0;
    m_FileScanner.SetSubmitDirs(1);
    // A move never follows an input that is a link: the files it would
    // remove are not the input's own.
    m_FileScanner.SetKeepInputLinks(m_Move ? TRV_SCAN_INPUT_LINKS_LEFT : TRV_SCAN_INPUT_LINKS_FOLLOWED);
    // Nor does it take what a file system mounted below an input shows (a
    // bind mount too): such a mount point stays with all it holds, and the
    // run says so.
    m_FileScanner.SetStopAtMountPoints(m_Move);
    for (auto* node = dirs ? dirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name && !TRV_IsDirExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
            return 0;
        }
    }
    if (!TRV_HbkEngineKit::SetupInputs(user, &m_FileScanner, dirs, files, m_Operation.GetInputsMode(),
                                       "No source directories or files specified.", &m_InputList))
        return 0;
    if (m_Operation.GetSaveCopyLog() && !m_CopyLog.Init(user, &m_Operation))
        return 0;
    if (options->GetCopyMetaData() & kSecurityFlags) {
        uint32_t error = 0;
        if (!TRV_EnableBackupPrivileges(&error))
            AddError(error, "NA", "Cannot Enable Backup Privileges (%s)");
    }
    if (!SetPerformanceMode(options->GetPerfMode()))
        return 0;
    // FIFOs, sockets and devices are always listed: made with the user's
    // option, else left out and counted, never dropped without a word.
    m_MakeSpecial = user && user->GetAdvancedOption("Copy, Sync System Files and Directories") ? 1 : 0;
    // Links to directories are copied as links, unless the user's option
    // asks to follow them.
    const int follow = user && user->GetAdvancedOption(TRV_SCAN_OPTION_FOLLOW_LINKS);
    m_FileScanner.SetParseDirFlags(31 | (follow ? 0 : TRV_DIR_PARSE_DIR_LINKS_AS_FILES));
    m_FileScanner.SetInputQueue(&m_FreeTaskQueue);
    m_FileScanner.SetOutputQueue(&m_ScannedTaskQueue);
    if (!AllocTasks()) {
        ReleaseTasks();
        return 0;
    }
    if (!InitWorkers(InputsAreLocal(dirs, files))) {
        ReleaseWorkers();
        ReleaseTasks();
        return 0;
    }
    if (!m_Operation.GetSearchRules()->Init(GetConfig(), user, GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::Init: cannot initialize file matching rules");
        return 0;
    }
    m_RulesActive = m_Operation.GetRuleCount() > 0 ? 1 : 0;
    return 1;
}

int TRV_CopyManager::PendingTable::Setup(uint32_t count)
{
    if (count != m_Count) {
        m_Entries.reset(new (std::nothrow) Pending[count]);
        m_Count = m_Entries ? count : 0;
    }
    clear();
    return m_Count == count ? 1 : 0;
}

TRV_CopyManager::Pending* TRV_CopyManager::PendingTable::Start(uint32_t id, TRV_FileTask* task, uint32_t copies)
{
    if (id >= m_Count || m_Entries[id].Task.load(std::memory_order_relaxed))
        return nullptr;
    Pending& entry = m_Entries[id];
    entry.Remaining.store(copies, std::memory_order_relaxed);
    entry.Failed.store(0, std::memory_order_relaxed);
    entry.SourceGone.store(0, std::memory_order_relaxed);
    // The copies reach the workers through the process queue, after this.
    entry.Task.store(task, std::memory_order_release);
    return &entry;
}

void TRV_CopyManager::PendingTable::erase(Pending* entry)
{
    if (entry)
        entry->Task.store(nullptr, std::memory_order_release);
}

void TRV_CopyManager::PendingTable::clear()
{
    for (uint32_t i = 0; i < m_Count; ++i)
        m_Entries[i].Task.store(nullptr, std::memory_order_relaxed);
}

int TRV_CopyManager::AllocTasks()
{
    if (!m_FreeTaskQueue.Setup(TRV_COPY_MANAGER_TASKS) || !m_ScannedTaskQueue.Setup(TRV_COPY_MANAGER_TASKS))
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_TaskListLock);
        if (!m_PendingFileTasks.Setup(TRV_COPY_MANAGER_TASKS))
            return 0;
    }
    for (uint32_t id = 0; id < TRV_COPY_MANAGER_TASKS; ++id) {
        auto* task = new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_SCAN);
        if (!task || !task->IsObjectValid()) {
            delete task;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc TRV_FileTask");
            return 0;
        }
        task->SetId(id);
        m_Tasks.emplace_back(task);
        if (!m_FreeTaskQueue.PushItem(task))
            return 0;
    }
    return 1;
}

int TRV_CopyManager::ClearQueues()
{
    TRV_CopyTask* copy = nullptr;
    for (auto* queue : {&m_ProcessQueue, &m_SmallQueue}) {
        while (queue->PopItem(&copy, 0)) {
            if (copy)
                copy->Destroy();
        }
    }
    TRV_FileTask* task = nullptr;
    while (m_FreeTaskQueue.PopItem(&task, 0)) {
    }
    while (m_ScannedTaskQueue.PopItem(&task, 0)) {
    }
    return 1;
}

int TRV_CopyManager::ReleaseTasks()
{
    ClearQueues();
    FreeCopyTasks();
    std::lock_guard<std::mutex> lock(m_TaskListLock);
    m_PendingFileTasks.clear();
    m_Tasks.clear();
    return 1;
}

int TRV_CopyManager::InitWorkers(int localInputs)
{
    const uint32_t streams = std::max<uint32_t>(m_Operation.GetProcessOptions()->GetStreamCount(), 1);
    const std::string runTag = TRV_CopyRoutines::NewRunTag();
    m_SmallFileWorkers =
        streams > TRV_COPY_SMALL_FILE_WORKERS && !m_DestDirs.empty() && localInputs ? TRV_COPY_SMALL_FILE_WORKERS : 0;
    for (const std::string& dest : m_DestDirs) {
        const uint64_t kind = FileSystemKind(dest.c_str());
        if (kind != TRV_FILE_SYSTEM_EXT)
            m_SmallFileWorkers = 0;
        if (NearestKind(dest) == TRV_FILE_SYSTEM_FUSE)
            m_SettleOnDest = 1;
    }
    if (streams > 1) {
        m_Affinity.reset(new (std::nothrow) TRV_DirAffinity<TRV_CopyTask>(streams));
        if (!m_Affinity) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::InitWorkers: Cannot create the directory affinity");
            return 0;
        }
    }
    for (uint32_t i = 0; i < streams; ++i) {
        auto worker = std::make_unique<TRV_CopyWorker>(this);
        worker->SetWorkerIndex(static_cast<int>(i), runTag);
        if (!worker->GetInitState() || !worker->Start()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::InitWorkers: Cannot create copy worker - %" PRIu32, i);
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_CopyManager::ReleaseWorkers()
{
    int result = 1;
    for (auto& worker : m_Workers) {
        if (worker->GetStatus() != TRV_STATUS_RUNNING)
            continue;
        auto* cancel = new (std::nothrow) TRV_CopyTask(TRV_COPY_TASK_CANCEL);
        if (!cancel) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::ReleaseWorkers: Cannot create copy cancel task");
            result = 0;
            continue;
        }
        if (!GetWorkerQueue(static_cast<uint32_t>(worker->GetWorkerIndex()))->PushItem(cancel))
            cancel->Destroy();
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    m_Affinity.reset();
    return result;
}

void TRV_CopyManager::ClearAll()
{
    ReleaseWorkers();
    ReleaseTasks();
    m_FileScanner.ClearWorkingData();
}

int TRV_CopyManager::SetPerformanceMode(uint32_t mode)
{
    const TRV_HbkPerformanceMode* row = TRV_HbkEngineKit::ApplyPerformanceMode(
        kCopyPerformanceModes, mode, "TRV_CopyManager", m_Operation.GetProcessOptions(), &m_FileScanner);
    if (!row)
        return 0;
    m_FileDelay = m_Operation.GetProcessOptions()->GetFileDelay();
    m_PerformanceMode = mode;
    return 1;
}

int TRV_CopyManager::IsProgressReported()
{
    return m_Operation.GetProcessOptions()->GetShowProgress() ? 1 : 0;
}

// ---- the run

int TRV_CopyManager::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kCopyThread, kCopyOperationName))
        return 0;
    SetStatusString(kRunningText);
    return 1;
}

uint32_t TRV_CopyManager::ThreadFunc()
{
    const int result = DoProcess();
    SetThreadResult(result);
    return result ? 1 : 0;
}

int TRV_CopyManager::ExecuteActionCommand(const char* command, uint32_t* error)
{
    return TRV_HbkExecuteActionCommand(command, GetStopEvent(), error);
}

int TRV_CopyManager::RunCommand(int32_t execute, const char* command, const char* when)
{
    if (!execute)
        return 1;
    uint32_t error = 0;
    if (!ExecuteActionCommand(command, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute %s-copy command (ERR:%" PRIu32 ") - %s", when, error,
                   command ? command : "");
        m_CommandFailed.store(1);
        SetAborted(error);
        return 0;
    }
    return 1;
}

void TRV_CopyManager::UpdateRates(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    const uint64_t total = m_ProcessTime.fetch_add(elapsed) + elapsed;
    if (!total)
        return;
    const double seconds = static_cast<double>(total) / 1000.0;
    m_FilesPerSec.store(static_cast<double>(m_ReadyFiles.load()) / seconds);
    m_MBPerSec.store(static_cast<double>(m_CopySpace.load()) / 1048576.0 / seconds);
    // The progress once the scanner has found every file: the bytes done
    // of the bytes found (every destination counted).
    const uint64_t found = m_TotalSpace.load();
    if (IsProgressReported() && m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && found)
        m_Progress.store(static_cast<int32_t>(std::min<uint64_t>(100, m_ReadySpace.load() * 100 / found)));
}

int TRV_CopyManager::DoProcess()
{
    if (!RunCommand(m_Operation.GetExecutePreCopyCommand(), m_Operation.GetPreCopyCommand(), "pre"))
        return 0;
    uint64_t limit = 0;
    if (m_Operation.GetStopAfter())
        limit = static_cast<uint64_t>(m_Operation.GetStopAfterTimeValue()) *
                (m_Operation.GetStopAfterTimeUnits() == TRV_COPY_STOP_MINUTES ? 60000u : 3600000u);
    // The run's time includes the inputs a move renames whole.
    uint64_t mark = TRV_GetTickCountUs();
    MoveWholeInputs();
    if (!m_FileScanner.StartProcess()) {
        // A run that never began fails (it is no success).
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::DoProcess: Cannot start the file scanner");
        SetAborted(m_FileScanner.GetAbortStatusCode() != TRV_HBK_NO_ABORT_CODE ? m_FileScanner.GetAbortStatusCode()
                                                                              : TRV_ERR_CRITICAL);
        return 0;
    }
    // What each destination is: a directory the scan enters that is one
    // (a mount below an input that shows it, made after the check) stops
    // the run before anything is written into it.
    std::vector<std::pair<uint64_t, uint64_t>> destIds;
    for (const std::string& dest : m_DestDirs) {
        tagTRV_FILE_INFO info{};
        uint32_t infoError = 0;
        if (TRV_GetFileInfo(dest.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &infoError))
            destIds.emplace_back(info.Device, info.Inode);
    }
    TRV_Event* stopEvent = GetStopEvent();
    for (;;) {
        const uint32_t scannerStatus = m_FileScanner.GetProcessStatus();
        if (scannerStatus != TRV_STATUS_RUNNING && m_ProcessQueue.Count() == 0 && m_SmallQueue.Count() == 0 &&
            m_ScannedTaskQueue.Count() == 0 &&
            m_FreeTaskQueue.Count() >= TRV_COPY_MANAGER_TASKS)
            break;
        TRV_FileTask* task = nullptr;
        if (GetNextTask(scannerStatus, &task)) {
            switch (task->GetTaskType()) {
            case TRV_FILE_TASK_SCAN: {
                uint32_t error = 0;
                if (!AddCopyTask(task, &error)) {
                    SetAborted(error);
                    m_AbortEvent.Set();
                }
                break;
            }
            case TRV_FILE_TASK_DIR_ENTER: {
                tagTRV_FILE_INFO entered{};
                uint32_t infoError = 0;
                if (TRV_GetFileInfo(task->GetFullName(), 0, &entered, &infoError) &&
                    std::find(destIds.begin(), destIds.end(), std::make_pair(entered.Device, entered.Inode)) !=
                        destIds.end()) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "The destination directory is located in a source directory. - %s",
                               task->GetFullName());
                    SetAborted(TRV_ERR_RECURSIVE_DIR);
                    m_AbortEvent.Set();
                    m_FreeTaskQueue.PushItem(task);
                    break;
                }
                for (const std::string& dest : m_DestDirs) {
                    uint32_t error = 0;
                    if (!CreateDestDir(m_Operation.GetProcessOptions(), task, dest.c_str(), &error) &&
                        m_AbortOnCritical) {
                        SetAborted(error);
                        m_AbortEvent.Set();
                    }
                    m_TotalDirs.fetch_add(1);
                }
                if (m_Move) {
                    std::lock_guard<std::mutex> lock(m_TaskListLock);
                    m_VisitedDirs.emplace(task->GetFullName(),
                                          std::make_pair(std::string(task->GetScanRoot()), task->GetTreeCheck()));
                }
                m_FreeTaskQueue.PushItem(task);
                break;
            }
            default:
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::DoProcess: Invalid task type - %" PRIu32,
                           task->GetTaskType());
                m_FreeTaskQueue.PushItem(task);
                break;
            }
        }
        if (TRV_GetTickCountUs() - mark >= kRateInterval) {
            UpdateRates(&mark);
            if (limit && m_ProcessTime.load() >= limit) {
                m_TimeLimitReached.store(1);
                break;
            }
        }
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(m_FileDelay) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT) {
            if (!IsAborted())
                SetAborted(TRV_ERR_STOP_REQUESTED);
            break;
        }
    }
    // Copies made before a stop go to the queue, whose owner drains it;
    // file tasks taken and not looked at stay the pool's.
    FlushCopies();
    m_Taken.clear();
    m_TakenAt = 0;
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    // A move's scan does not enter the mount points below its inputs: one
    // that shows a destination (a mount made after the check) stops the
    // run as the scan of a copy that enters it does. Nothing was written
    // through it.
    for (const std::string& mountPoint : m_FileScanner.GetMountPointsLeft()->GetPaths()) {
        for (const std::string& dest : m_DestDirs) {
            if (!IsAborted() && TRV_IsTreeOverlap(mountPoint.c_str(), dest.c_str())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "The destination directory is located in a source directory. - %s",
                           mountPoint.c_str());
                SetAborted(TRV_ERR_RECURSIVE_DIR);
            }
        }
    }
    UpdateRates(&mark);
    if (!m_ProcessTime.load()) {
        // A run shorter than a millisecond counts as one, its rates too.
        m_ProcessTime.store(1);
        UpdateRates(&mark);
    }
    if (!m_TotalFiles.load()) {
        m_FilesPerSec.store(0.0);
        m_MBPerSec.store(0.0);
    }
    m_Progress.store(100);
    if (!RunCommand(m_Operation.GetExecutePostCopyCommand(), m_Operation.GetPostCopyCommand(), "post"))
        return 0;
    return 1;
}

void TRV_CopyManager::MoveWholeInputs()
{
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    if (!m_Move || m_DestDirs.size() != 1 || m_RulesActive || m_FileScanner.GetExcludeList()->GetCount() ||
        m_Operation.GetSaveCopyLog() || options->IsCompressedCopy() || m_Operation.GetInputsMode() == TRV_SCAN_INPUTS_LISTS)
        return;
    const std::string& dest = m_DestDirs.front();
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item != TRV_INPUT_DIRECTORY || !node->m_Name)
            continue;
        char input[TRV_MAX_PATH];
        char name[TRV_MAX_PATH];
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_NormalizePath(node->m_Name, input, sizeof(input), 1) || TRV_IsDiskRoot(input) ||
            !TRV_GetSubDirName(input, name, sizeof(name)) || !name[0] || !TRV_GetFileInfo(input, 0, &info, &error) ||
            !(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) || (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // The ends meet now (a mount made after the check): the scan file
        // by file meets it and stops the run.
        if (TRV_IsTreeOverlap(input, dest.c_str()))
            continue;
        // Another file system, a copy of the directory there already, or a
        // mount point below it (left where it is): file by file, as the
        // options say.
        if (!TRV_MoveDirectoryWhole(input, dest.c_str(), name, info.Device, info.Inode, &error))
            continue;
        m_FileScanner.RemoveInputDirectory(node->m_Name);
        CountMovedTree(dest == "/" ? dest + name : dest + "/" + name);
    }
}

void TRV_CopyManager::CountMovedTree(const std::string& tree)
{
    constexpr uint32_t kParse = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS |
                                TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN | TRV_DIR_PARSE_DIR_LINKS_AS_FILES;
    std::vector<std::string> pending{tree};
    while (!pending.empty()) {
        const std::string dir = pending.back();
        pending.pop_back();
        m_TotalDirs.fetch_add(1);
        TRV_Directory list;
        uint32_t error = 0;
        if (!list.Parse(dir.c_str(), "*", kParse, 0, 0, &error))
            continue;
        for (const tagTRV_DIR_ITEM* item = list.GetFileList()->First; item; item = item->Next) {
            m_TotalFiles.fetch_add(1);
            m_TotalSpace.fetch_add(item->Size);
            m_ReadyFiles.fetch_add(1);
            m_ReadySpace.fetch_add(item->Size);
            m_CopyFiles.fetch_add(1);
            m_SizeOnDisk.fetch_add(CalcFileSizeOnDisk(m_ClusterSize, item->Size));
        }
        for (const tagTRV_DIR_ITEM* item = list.GetDirList()->First; item; item = item->Next)
            pending.push_back(dir + "/" + item->Name);
    }
}

int TRV_CopyManager::GetNextTask(uint32_t /*scannerStatus*/, TRV_FileTask** task)
{
    // What the scanner handed over is taken a batch at a time, and the
    // copies made of a batch go to the workers together before the next
    // wait: one wake-up for a batch rather than one for every file.
    if (m_TakenAt == m_Taken.size()) {
        FlushCopies();
        m_Taken.resize(TRV_COPY_MANAGER_TASKS);
        m_Taken.resize(TRV_PopItems(&m_ScannedTaskQueue, m_Taken.data(), TRV_COPY_MANAGER_TASKS, kQueueWait));
        m_TakenAt = 0;
        if (m_Taken.empty())
            return 0;
    }
    TRV_FileTask* next = m_Taken[m_TakenAt++];
    if (!next)
        return 0;
    if (next->GetTaskType() != TRV_FILE_TASK_SCAN || !m_RulesActive || CheckSearchRules(next)) {
        *task = next;
        return 1;
    }
    m_FreeTaskQueue.PushItem(next);
    return 0;
}

int TRV_CopyManager::CheckSearchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (m_Operation.GetSearchRules()->DoProcess(task, GetStopEvent(), 0, &result) &&
        result.State == TRV_SEARCH_STATE_MATCH)
        return 1;
    m_TotalFiles.fetch_add(1);
    m_TotalSpace.fetch_add(task->GetSize());
    return 0;
}

int TRV_CopyManager::AddCopyTask(TRV_FileTask* task, uint32_t* error)
{
    // A file task is known by its place in the pool; its entry is free, as
    // the task came back only after the last copy of its file before.
    const uint32_t id = task->GetId();
    if (id >= m_Tasks.size() || m_Tasks[id].get() != task || !m_PendingFileTasks.Start(id, task, GetDestCount())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::AddCopyTask: invalid file task id - %" PRIu32, id);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    // The copies go to the workers only after this (FlushCopies): until
    // then no copy of this file can end and give the file task back, so
    // its fields are read as they are.
    const char* root = task->GetScanRoot();
    const uint32_t rootLength = static_cast<uint32_t>(strlen(root));
    const uint64_t size = task->GetSize();
    uint32_t queued = 0;
    for (const std::string& dest : m_DestDirs) {
        TRV_CopyTask* copy = TakeCopyTask(TRV_COPY_TASK_FILE);
        if (!copy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::AddCopyTask: Cannot create copy task object");
            *error = TRV_ERR_NO_MEMORY;
            AbandonCopies(id, queued);
            return 0;
        }
        copy->SetTaskId(id);
        copy->SetFileSize(size);
        copy->SetScanRoot(root);
        copy->SetScanRootLength(rootLength);
        copy->SetDirectScan(task->IsDirectScan());
        copy->SetSourceDirName(task->GetDirName());
        copy->SetSourceFileName(task->GetFullName());
        copy->SetSourceCheck(task->GetTreeCheck());
        copy->SetDestDirectory(dest.c_str());
        try {
            m_Outgoing.push_back(copy);
        } catch (const std::bad_alloc&) {
            KeepCopyTask(copy);
            *error = TRV_ERR_NO_MEMORY;
            AbandonCopies(id, queued);
            return 0;
        }
        ++queued;
        m_TotalFiles.fetch_add(1);
        m_TotalSpace.fetch_add(size);
    }
    return 1;
}

TRV_CopyTask* TRV_CopyManager::TakeCopyTask(uint32_t taskType)
{
    if (!m_SpareCopies)
        m_SpareCopies = m_FreeCopies.exchange(nullptr, std::memory_order_acquire);
    if (TRV_CopyTask* copy = m_SpareCopies) {
        m_SpareCopies = copy->GetNextFree();
        copy->Reset(taskType);
        return copy;
    }
    return new (std::nothrow) TRV_CopyTask(taskType);
}

void TRV_CopyManager::KeepCopyTask(TRV_CopyTask* task)
{
    // Many workers push, only the manager's thread takes, and it takes the
    // whole list at once: a plain exchange of the head suffices.
    TRV_CopyTask* head = m_FreeCopies.load(std::memory_order_relaxed);
    do {
        task->SetNextFree(head);
    } while (!m_FreeCopies.compare_exchange_weak(head, task, std::memory_order_release, std::memory_order_relaxed));
}

void TRV_CopyManager::FreeCopyTasks()
{
    TRV_CopyTask* copy = m_FreeCopies.exchange(nullptr, std::memory_order_acquire);
    while (copy) {
        TRV_CopyTask* next = copy->GetNextFree();
        copy->Destroy();
        copy = next;
    }
    while (m_SpareCopies) {
        TRV_CopyTask* next = m_SpareCopies->GetNextFree();
        m_SpareCopies->Destroy();
        m_SpareCopies = next;
    }
}

void TRV_CopyManager::FlushCopies()
{
    if (m_Outgoing.empty())
        return;
    // The scanner's threads hand over files of several directories mixed:
    // the copies go to the workers a directory after the other, so that a
    // worker takes files of one directory together and makes their entries
    // alone (TRV_DirAffinity).
    std::stable_sort(m_Outgoing.begin(), m_Outgoing.end(), [](const TRV_CopyTask* a, const TRV_CopyTask* b) {
        const int source = strcmp(a->GetSourceDirName(), b->GetSourceDirName());
        return source ? source < 0 : strcmp(a->GetDestDirectory(), b->GetDestDirectory()) < 0;
    });
    const uint32_t count = static_cast<uint32_t>(m_Outgoing.size());
    uint32_t small = 0;
    if (m_SmallFileWorkers) {
        // The small files to the workers that make them, in the same order.
        const auto large = std::stable_partition(m_Outgoing.begin(), m_Outgoing.end(), [](const TRV_CopyTask* copy) {
            return copy->GetFileSize() < TRV_DIR_AFFINITY_MAX_SIZE;
        });
        small = static_cast<uint32_t>(large - m_Outgoing.begin());
        QueueCopies(&m_SmallQueue, m_Outgoing.data(), small);
    }
    QueueCopies(&m_ProcessQueue, m_Outgoing.data() + small, count - small);
    m_Outgoing.clear();
}

void TRV_CopyManager::QueueCopies(TRV_FastDataQueue<TRV_CopyTask*>* queue, TRV_CopyTask** copies, uint32_t count)
{
    if (!count)
        return;
    const uint32_t pushed = TRV_PushItems(queue, copies, count);
    for (uint32_t i = pushed; i < count; ++i) {
        TRV_CopyTask* copy = copies[i];
        if (queue->PushItem(copy))
            continue;
        // Never while the queue holds every file task: a copy it refuses is
        // given up, and its file task goes back once nothing else of it
        // is queued.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::AddCopyTask: Process queue overflow");
        const uint32_t id = copy->GetTaskId();
        copy->Destroy();
        TRV_FileTask* back = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_TaskListLock);
            if (Pending* pending = m_PendingFileTasks.find(id)) {
                pending->Failed = 1;
                if (pending->Remaining && --pending->Remaining == 0) {
                    back = pending->Task;
                    m_PendingFileTasks.erase(pending);
                }
            }
        }
        if (back)
            m_FreeTaskQueue.PushItem(back);
    }
}

// A file whose copies could be queued only in part: the workers hand the
// file task back after the copies that were queued, or it goes back now
// when none is left; a move keeps its source, as not every copy was made.
void TRV_CopyManager::AbandonCopies(uint32_t id, uint32_t queued)
{
    TRV_FileTask* back = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_TaskListLock);
        Pending* pending = m_PendingFileTasks.find(id);
        if (!pending)
            return;
        pending->Failed = 1;
        if ((pending->Remaining -= GetDestCount() - queued) == 0) {
            back = pending->Task;
            m_PendingFileTasks.erase(pending);
        }
    }
    if (back)
        m_FreeTaskQueue.PushItem(back);
}

int TRV_CopyManager::CreateDestDir(TRV_ProcessOptions* options, TRV_FileTask* directory, const char* destRoot,
                                   uint32_t* error)
{
    const std::string path = directory->GetFullName();
    const std::string root = directory->GetScanRoot();
    if (TRV_IsDiskRoot(path.c_str()) && path == root)
        return 1;
    char own[TRV_MAX_PATH] = "";
    if (!TRV_GetSubDirName(root.c_str(), own, sizeof(own)))
        own[0] = '\0';
    std::string relative = own;
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
        std::string below = path.substr(root.size());
        if (!below.empty() && below[0] == '/')
            below.erase(0, 1);
        relative += (relative.empty() || below.empty() ? "" : "/") + below;
    }
    std::string dest = destRoot;
    if (dest.size() > 1 && dest.back() == '/')
        dest.pop_back();
    if (!relative.empty())
        dest += (dest == "/" ? "" : "/") + relative;
    // Its details are read from the directory the scan listed, reached as
    // the workers reach its files.
    const int followLinks = m_FollowLinks && !options->GetDoMove() ? 1 : 0;
    ScannedSource scanned{path, TRV_TreeWalker::RootOf(root.c_str(), path.c_str(), 1), directory->GetDirDevice(),
                          directory->GetDirInode(), followLinks};
    return CreateDestDir(options, scanned, dest.c_str(), error);
}

int TRV_CopyManager::CreateDestDir(TRV_ProcessOptions* options, const char* source, const char* dest,
                                   uint32_t* error)
{
    return CreateDestDir(options, ScannedSource{source ? source : "", std::string(), 0, 0, 1}, dest, error);
}

int TRV_CopyManager::CreateDestDir(TRV_ProcessOptions* options, const ScannedSource& scanned, const char* dest,
                                   uint32_t* error)
{
    // Made below its destination without following a link: a link that
    // stands where the directory belongs is replaced by it (as rsync -a
    // does), so that no copy is written through it.
    const auto root = std::find_if(m_DestDirs.begin(), m_DestDirs.end(),
                                   [dest](const std::string& d) { return TRV_IsPathInTree(d.c_str(), dest) != 0; });
    TRV_BeneathDir made;
    uint32_t created = 0;
    if (root == m_DestDirs.end())
        *error = TRV_ERR_INVALID_PARAM;
    if (root == m_DestDirs.end() || !made.Open(*root, dest, 1, error, &created, 0700)) {
        AddError(*error, dest, "Cannot Create Directory (%s)");
        return 0;
    }
    const uint32_t metaData = options->GetCopyMetaData();
    const int timed = (created && (metaData & TRV_COPY_META_FILE_TIMES)) || (metaData & TRV_COPY_META_DIR_TIMES);
    TRV_ScannedDir held;
    if ((created || timed) && !HoldScanned(scanned, &held, error)) {
        // Another directory than the scan's (a link to one elsewhere) lends
        // the copy nothing.
        AddError(*error, dest, "Cannot Copy Directory Meta Data (%s)");
        return 0;
    }
    const char* source = held.GetReadPath().c_str();
    if (created || timed) {
        DirToFinish finish{scanned, dest, created ? 1 : 0, timed ? 1 : 0, {}};
        if (timed && !TRV_GetFileInfo(source, 0, &finish.Times, error))
            finish.Timed = 0;
        m_TimedDirs.push_back(finish);
    }
    if (created) {
        uint32_t notSet = 0;
        if (TRV_CopyXattrs(source, made.EntryPath(".").c_str(), &notSet, error) && notSet)
            m_RunState.AddXattrsNotSet(notSet);
        // Without the owner option a directory made as root is root's: said
        // when its source belongs to someone else.
        // The source as looked at for its times above where it was; the
        // copy through the descriptor that made it.
        tagTRV_FILE_INFO from{};
        tagTRV_FILE_INFO to{};
        const int known = timed && m_TimedDirs.back().Timed;
        if (known)
            from = m_TimedDirs.back().Times;
        if (!(metaData & TRV_COPY_META_OWNER) && m_RunState.IsSuperUser() &&
            (known || TRV_GetFileInfo(source, 0, &from, nullptr)) &&
            TRV_GetOpenFileInfo(made.GetFd(), dest, &to, nullptr) && (from.Uid != to.Uid || from.Gid != to.Gid))
            m_RunState.AddOwnerNotKept();
    }
    return 1;
}

int TRV_CopyManager::HoldScanned(const ScannedSource& scanned, TRV_ScannedDir* held, uint32_t* error)
{
    const int byPath = scanned.FollowLinks || scanned.Root.empty();
    return held->Open(byPath ? scanned.Path : scanned.Root, scanned.Path, scanned.Device, scanned.Inode, byPath, error);
}

void TRV_CopyManager::RestoreDirTimes()
{
    // After the last write into them (a file written into a directory
    // changes its time), children before their parents (the list is in
    // the order of the walk), so that a parent's bits never keep the run
    // out of its children; the copy is reached without following a link.
    const uint32_t flags = m_Operation.GetProcessOptions()->GetCopyMetaData() & kSecurityFlags;
    for (auto dir = m_TimedDirs.rbegin(); dir != m_TimedDirs.rend(); ++dir) {
        const auto root = std::find_if(m_DestDirs.begin(), m_DestDirs.end(), [&dir](const std::string& d) {
            return TRV_IsPathInTree(d.c_str(), dir->Dest.c_str()) != 0;
        });
        if (root == m_DestDirs.end())
            continue;
        TRV_BeneathDir copy;
        uint32_t error = 0;
        if (!copy.Open(*root, dir->Dest, 0, &error)) {
            AddError(error, dir->Dest.c_str(), "Cannot Copy Directory Meta Data (%s)");
            continue;
        }
        const std::string path = copy.EntryPath(".");
        TRV_ScannedDir source;
        if (dir->Created && !HoldScanned(dir->Source, &source, &error)) {
            AddError(error, dir->Dest.c_str(), "Cannot Copy Directory Meta Data (%s)");
            continue;
        }
        // A file system without permission bits (FAT, exFAT) keeps the rest.
        if (dir->Created && !TRV_CopyFileMetaData(source.GetReadPath().c_str(), path.c_str(),
                                                  flags | TRV_COPY_META_ATTRIBUTES | TRV_COPY_META_MODE_IF_KEPT,
                                                  &error)) {
            AddError(error, dir->Dest.c_str(), "Cannot Copy Directory Meta Data (%s)");
            continue;
        }
        if (dir->Created && TRV_IsModeNotKeptError(error))
            m_RunState.AddModeNotKept();
        if (dir->Timed && !TRV_SetFileTimesOf(path.c_str(), dir->Times, &error))
            AddError(error, dir->Dest.c_str(), "Cannot Copy Directory Meta Data (%s)");
    }
    m_TimedDirs.clear();
}

void TRV_CopyManager::AddSpace(uint64_t ready, uint64_t copied)
{
    m_ReadySpace.fetch_add(ready);
    m_CopySpace.fetch_add(copied);
}

uint64_t TRV_CopyManager::CalcFileSizeOnDisk(uint64_t cluster, uint64_t size)
{
    if (!cluster || !size || cluster == size)
        return size;
    if (size < cluster)
        return cluster;
    return (size + cluster - 1) / cluster * cluster;
}

namespace {

std::atomic<void (*)(const char*)> g_CopyReleasedHook{nullptr};

}  // namespace

void TRV_CopyManager::SetCopyReleasedHookForTest(void (*hook)(const char* dest))
{
    g_CopyReleasedHook.store(hook);
}

void TRV_CopyManager::DeleteSource(TRV_FileTask* task)
{
    SourceToRemove source;
    source.ScanRoot = task->GetScanRoot();
    source.FullName = task->GetFullName();
    source.Check = task->GetTreeCheck();
    source.Attributes = task->GetAttributes();
    source.Modification = task->GetFileInfo()->FileDate.ModificationDate;
    DeleteSourceOf(source);
}

void TRV_CopyManager::DeleteSourceOf(const SourceToRemove& source)
{
    // Reached from its input through the walker: never through a link, only
    // in the directory the scan listed it from, only while it is that file.
    uint32_t error = 0;
    TRV_TreeWalker walker;
    // A file written to since the scan (while it was copied) holds what
    // no copy holds: it stays, said, as one whose size changed does.
    const tagTRV_TREE_FILE_CHECK check = source.Check;
    const char* name = source.FullName.c_str();
    const std::string root = TRV_TreeWalker::RootOf(source.ScanRoot.c_str(), name, 0);
    tagTRV_FILE_INFO now{};
    if (!root.empty() && walker.OpenParent(root.c_str(), name, &check, &error) &&
        TRV_GetFileInfoAt(walker.GetDirFd(), TRV_GetFileName(name), 0, &now, &error) &&
        !(now.Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT)) &&
        now.FileDate.ModificationDate != source.Modification) {
        m_ProcessLog.AddError(kOpCopy, TRV_ERR_INVALID_FILE, name, "%s",
                              "Cannot Delete File (The file changed while it was copied: kept)");
        return;
    }
    error = 0;
    if (!TRV_HbkDeleteScanned(&walker, source.ScanRoot.c_str(), name, check, source.Attributes,
                              m_Operation.GetProcessOptions(), GetStopEvent(), &error))
        AddError(error, name, "Cannot Delete File (%s)");
}

void TRV_CopyManager::DeleteSettledSources()
{
    std::vector<SourceToRemove> settled;
    {
        std::lock_guard<std::mutex> lock(m_SettleLock);
        settled.swap(m_Settled);
        m_SettlingDests.clear();
    }
    for (const SourceToRemove& source : settled) {
        // Each copy read by its name now that its directory's renames are
        // done: the source goes only while every one holds its bytes.
        int same = !source.Dests.empty();
        for (const std::string& dest : source.Dests) {
            uint32_t error = 0;
            if (!TRV_FilesReadSame(source.FullName.c_str(), dest.c_str(), &error)) {
                char description[TRV_MAX_NAME];
                TRV_GetErrorDescr(error, description, sizeof(description));
                m_ProcessLog.AddError(kOpCopy, error, dest.c_str(),
                                      "Cannot Verify Destination File (%s: the source is kept)", description);
                m_ErrorFiles.fetch_add(1);
                same = 0;
            }
        }
        if (same)
            DeleteSourceOf(source);
    }
}

int TRV_CopyManager::ReleaseTask(TRV_CopyTask* task)
{
    const uint32_t status = task->GetProcessStatus();
    if (m_Operation.GetSaveCopyLog() && (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_FAILED))
        m_CopyLog.AddCopyTask(task);
    // No lock: the file's entry is changed by atomic steps, and the copy
    // that brings Remaining down to 0 (seeing what every other copy of the
    // file wrote before its own step) gives the file task back.
    Pending* found = m_PendingFileTasks.find(task->GetTaskId());
    uint32_t remaining = found ? found->Remaining.load(std::memory_order_relaxed) : 0;
    if (status == TRV_STATUS_COMPLETED) {
        if (void (*hook)(const char*) = g_CopyReleasedHook.load())
            hook(task->GetDestFileName());
    }
    if (found) {
        Pending& pending = *found;
        // A copy in error or skipped keeps the source.
        if (status != TRV_STATUS_COMPLETED)
            pending.Failed.store(1, std::memory_order_relaxed);
        else if (m_SettleOnDest && m_Move && !task->IsSourceMoved()) {
            std::lock_guard<std::mutex> lock(m_SettleLock);
            m_SettlingDests[task->GetTaskId()].push_back(task->GetDestFileName());
        }
        if (task->IsSourceMoved())
            pending.SourceGone.store(1, std::memory_order_relaxed);
        while (remaining &&
               !pending.Remaining.compare_exchange_weak(remaining, remaining - 1, std::memory_order_acq_rel,
                                                        std::memory_order_relaxed)) {
        }
    }
    if (!remaining) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyManager::ReleaseTask: invalid file task id - %" PRIu32,
                   task->GetTaskId());
        task->Destroy();
        return 0;
    }
    TRV_FileTask* fileTask = nullptr;
    int deleteSource = 0;
    if (remaining == 1) {
        Pending& pending = *found;
        fileTask = pending.Task.load(std::memory_order_relaxed);
        // A move removes its source only when every copy of it ended
        // complete (and verified).
        deleteSource = m_Move && !pending.Failed.load(std::memory_order_relaxed) &&
                       !pending.SourceGone.load(std::memory_order_relaxed);
        m_PendingFileTasks.erase(found);
    }
    // Counted before the file task goes back, so that the run is not seen
    // done before its last file is counted.
    if (status == TRV_STATUS_FAILED) {
        if (task->GetStatusCode() != TRV_ERR_STOPPED) {
            m_ProcessLog.AddError(kOpCopy, task->GetStatusCode(), task->GetErrorObjectName(), "%s",
                                  task->GetErrorDescription());
            const uint32_t errors = m_ErrorFiles.fetch_add(1) + 1;
            const uint32_t consecutive = m_ConsErrors.fetch_add(1) + 1;
            TRV_HbkConfigUser* user = GetUserConfig();
            const int limits = user && user->GetAdvancedOption("Abort Operation if Too Many Errors");
            if (task->GetStatusCode() == TRV_ERR_DISK_FULL) {
                SetAborted(TRV_ERR_DISK_FULL);
                m_AbortEvent.Set();
            } else if (limits && errors > user->GetMaxTotalErrors()) {
                SetAborted(TRV_ERR_TOO_MANY_ERRORS);
                m_AbortEvent.Set();
            } else if (limits && consecutive > user->GetMaxConsErrors()) {
                SetAborted(TRV_ERR_TOO_MANY_CONSEC);
                m_AbortEvent.Set();
            }
        }
    } else {
        m_ReadyFiles.fetch_add(1);
        m_SizeOnDisk.fetch_add(CalcFileSizeOnDisk(m_ClusterSize, task->GetFileSize()));
        // Written only when it changes: the workers share the counters.
        if (m_ConsErrors.load(std::memory_order_relaxed))
            m_ConsErrors.store(0);
        if (status == TRV_STATUS_COMPLETED)
            m_CopyFiles.fetch_add(1);
    }
    KeepCopyTask(task);
    if (!fileTask)
        return 1;
    if (m_SettleOnDest && m_Move) {
        std::lock_guard<std::mutex> lock(m_SettleLock);
        auto dests = m_SettlingDests.find(task->GetTaskId());
        if (deleteSource && dests != m_SettlingDests.end()) {
            SourceToRemove source;
            source.ScanRoot = fileTask->GetScanRoot();
            source.FullName = fileTask->GetFullName();
            source.Check = fileTask->GetTreeCheck();
            source.Attributes = fileTask->GetAttributes();
            source.Modification = fileTask->GetFileInfo()->FileDate.ModificationDate;
            source.Dests = std::move(dests->second);
            m_Settled.push_back(std::move(source));
            deleteSource = 0;
        }
        if (dests != m_SettlingDests.end())
            m_SettlingDests.erase(dests);
    }
    if (deleteSource)
        DeleteSource(fileTask);
    m_FreeTaskQueue.PushItem(fileTask);
    return 1;
}

void TRV_CopyManager::DeleteEmptiedDirectories()
{
    // Deepest first, so that a parent emptied by its children goes too. A
    // directory that still holds something (a file that stayed, an
    // excluded directory) was not emptied by this run and stays.
    std::vector<std::string> directories;
    for (const auto& visited : m_VisitedDirs)
        directories.push_back(visited.first);
    std::sort(directories.begin(), directories.end(), [](const std::string& a, const std::string& b) {
        const auto depth = [](const std::string& s) { return std::count(s.begin(), s.end(), '/'); };
        return depth(a) != depth(b) ? depth(a) > depth(b) : a > b;
    });
    const uint32_t notEmpty = TRV_ERR_DIR_NOT_EMPTY;
    uint32_t failed = 0;
    for (const std::string& directory : directories) {
        if (directory.empty() || directory == "/" || TRV_IsDiskRoot(directory.c_str()))
            continue;
        // The directory the scan entered, reached from its input's parent
        // without following a link (the input itself goes too once
        // emptied): one exchanged since is left alone.
        const auto& [scanRoot, seen] = m_VisitedDirs.at(directory);
        const std::string walkRoot = TRV_GetWalkRoot(scanRoot.empty() ? directory : scanRoot);
        uint32_t error = TRV_ERR_INVALID_PARAM;
        TRV_TreeWalker walker;
        const int removed =
            walkRoot != directory &&
            walker.OpenDirectory(walkRoot.c_str(), directory.c_str(), seen.DirDevice, seen.DirInode, &error) &&
            walker.RemoveDirectory(walkRoot.c_str(), directory.c_str(), &error);
        if (!removed && error != notEmpty && error != TRV_ERR_ALREADY_EXISTS) {
            ++failed;
            AddError(error, directory.c_str(), "Cannot Delete Directory (%s)");
        }
    }
    if (failed)
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to delete %ld directories", static_cast<long>(failed));
}

int TRV_CopyManager::StopProcess(int cancel)
{
    if (m_Finished)
        return 1;
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kCopyThread);
    m_FileScanner.StopAll();
    ReleaseWorkers();
    ClearQueues();
    const bool failed = GetProcessStatus() == TRV_STATUS_FAILED;
    const bool canceled = cancel || IsStopped();
    // Every copy is written and renamed now: the sources a move onto a
    // FUSE volume kept until then go (a canceled run keeps them).
    if (canceled) {
        std::lock_guard<std::mutex> lock(m_SettleLock);
        m_Settled.clear();
        m_SettlingDests.clear();
    } else {
        DeleteSettledSources();
    }
    // Also after a failure: a directory made private stays so only while
    // its contents go in.
    RestoreDirTimes();
    // The cleanup of a move: only after a complete run without errors.
    if (!canceled && !failed && m_Move && !IsAborted() && !m_RulesActive && !m_TimeLimitReached.load() &&
        m_ErrorFiles.load() == 0)
        DeleteEmptiedDirectories();

    char date[64] = "";
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    TRV_FormatDateString(&today, 1027, date, sizeof(date));
    char perf[128];
    snprintf(perf, sizeof(perf), "%.0f Files/Sec, %.2f MB/Sec", m_FilesPerSec.load(), m_MBPerSec.load());
    m_Results.Clear();
    m_Results.AddField("Date", date, 1);
    m_Results.AddField("Time", TRV_RunLog::TimeText().c_str(), 1);
    m_Results.AddField("Total Dirs", std::to_string(m_TotalDirs.load()).c_str(), 1);
    m_Results.AddField("Total Files", std::to_string(m_TotalFiles.load()).c_str(), 1);
    m_Results.AddField("Total Space", SizeText(m_TotalSpace.load()).c_str(), 1);
    m_Results.AddField("Copied Files", std::to_string(m_CopyFiles.load()).c_str(), 1);
    m_Results.AddField("Copied Space", SizeText(m_CopySpace.load()).c_str(), 1);
    m_Results.AddField("Size On Disk", SizeText(m_SizeOnDisk.load()).c_str(), 1);
    m_Results.AddField("Process Mode", m_Move ? "Move" : "Copy", 1);
    m_Results.AddField("Process Time", TimeText(m_ProcessTime.load()).c_str(), 1);
    m_Results.AddField("Performance", perf, 1);
    // The run's errors, as its status counts them: the files that failed
    // and what was left out (special files, extended attributes not set).
    m_RunState.Report(nullptr, &m_ProcessLog, kOpCopy);
    m_Results.AddField("Errors", std::to_string(m_ProcessLog.GetErrorCount()).c_str(), 1);
    // Links are copied as links; an input given as a link to a directory
    // that a move leaves is said so.
    if (const uint32_t skipped = m_FileScanner.GetSkippedLinks())
        m_Results.AddField(TRV_HBK_FIELD_SKIPPED_LINKS, std::to_string(skipped).c_str(), 1);
    // The links to directories the scan followed, and where they led.
    for (const std::string& link : m_FileScanner.GetFollowedLinks()) {
        char target[TRV_MAX_PATH] = {};
        uint32_t error = 0;
        m_RunState.AddFollowedLink(link, TRV_GetCanonicalPath(link.c_str(), target, sizeof(target), &error)
                                             ? std::string(target)
                                             : std::string("?"));
    }
    m_RunState.Report(&m_Results, nullptr, kOpCopy);
    m_FileScanner.GetMountPointsLeft()->Report(&m_Results);
    // Not one file copied, each one failed (a destination that takes no
    // file, as a volume whose renames all fail): said, not left to the
    // list of errors alone.
    m_NoneCopied = !canceled && !failed && m_ErrorFiles.load() > 0 && m_ReadyFiles.load() == 0 ? 1 : 0;
    if (m_NoneCopied)
        m_Results.AddField("Note", TRV_COPY_STATUS_NONE_COPIED, 1);
    ClearAll();

    if (failed && !cancel && !IsAborted()) {
        // A run that could not start its pipeline stays failed.
        SetStatusString("Operation Failed");
    } else if (failed && !cancel) {
        SetFinalStatus(0);
        SetProcessStatus(TRV_STATUS_ABORTED);
    } else if (canceled) {
        SetFinalStatus(1);
    } else if (m_TimeLimitReached.load()) {
        // Files may be left uncopied: never a plain success.
        m_Results.AddField("Note", TRV_COPY_STATUS_TIME_LIMIT, 1);
        SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
        SetStatusString(TRV_COPY_STATUS_TIME_LIMIT);
    } else {
        SetFinalStatus(0);
    }
    LogStopOperation();

    if (m_Operation.GetSaveCopyLog())
        m_CopyLog.Flush(1);
    TRV_CopyLogManager logs(GetConfig(), GetUserConfig());
    logs.SaveTaskLog(this);
    if (m_ProcessLog.GetErrorCount() > 0)
        logs.SaveErrorLog(this);
    SendNotifications();
    m_Finished = 1;
    SetStopInProgress(0);
    return 1;
}

int TRV_CopyManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_CopyManager::Continue()
{
    return ContinueRun(&m_PauseEvent, kRunningText);
}

// ---- status

int TRV_CopyManager::UpdateStatusString()
{
    FormatStatusString("Total: %s, Files: %" PRIu32 ", Perf: %.0f Files/Sec, %.2f MB/sec",
                       SizeText(m_TotalSpace.load()).c_str(), m_TotalFiles.load(), m_FilesPerSec.load(),
                       m_MBPerSec.load());
    return 1;
}

int TRV_CopyManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t total = m_TotalFiles.load();
    const uint32_t copied = m_CopyFiles.load();
    snprintf(buffer, size, "Total: %" PRIu32 " File%s, %s: %" PRIu32 " File%s, %s", total, total == 1 ? "" : "s",
             m_Move ? "Moved" : "Copied", copied, copied == 1 ? "" : "s", SizeText(m_TotalSpace.load()).c_str());
    return 1;
}

int TRV_CopyManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    if (index >= GetStatusCount() || !name || !value)
        return 0;
    TRV_StrnCpy(name, kStatusRows[index].Name, TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
    return 1;
}

int TRV_CopyManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    switch (index) {
    case 0:
        snprintf(buffer, size, "%" PRIu32, m_TotalDirs.load());
        return 1;
    case 1:
        snprintf(buffer, size, "%" PRIu32, m_TotalFiles.load());
        return 1;
    case 2:
        return TRV_FormatSize(m_TotalSpace.load(), buffer, size);
    case 3:
        snprintf(buffer, size, "%" PRIu32, m_CopyFiles.load());
        return 1;
    case 4:
        return TRV_FormatSize(m_CopySpace.load(), buffer, size);
    case 5:
        return TRV_FormatTime(m_ProcessTime.load(), buffer, size);
    case 6:
        snprintf(buffer, size, "%.0f Files/Sec, %.1f MB/Sec", m_FilesPerSec.load(), m_MBPerSec.load());
        return 1;
    case 7:
        snprintf(buffer, size, "%" PRIu32, m_ProcessLog.GetErrorCount());
        return 1;
    default:
        return 0;
    }
}

const char* TRV_CopyManager::GetStatusIcon(uint32_t index)
{
    return index < GetStatusCount() ? kStatusRows[index].Icon : TRV_HBK_STATUS_ICON_DEFAULT;
}

const char* TRV_CopyManager::GetProcessStatusName(uint32_t status)
{
    return TRV_RunLogManager::GetProcessStatusName(status);
}

void TRV_CopyManager::ShowResults(FILE* stream)
{
    ShowResultFields(&m_Results, stream);
}

// ---- notifications

int TRV_CopyManager::BuildSummary(TRV_ConfigObj* summary)
{
    char host[TRV_MAX_NAME] = "";
    TRV_GetHostName(host, sizeof(host));
    char perf[128];
    snprintf(perf, sizeof(perf), "%.0f Files/Sec, %.2f MB/Sec", m_FilesPerSec.load(), m_MBPerSec.load());
    summary->Clear();
    return summary->AddField("Date", TRV_RunLog::DateText("/").c_str(), 0) &&
           summary->AddField("Time", TRV_RunLog::TimeText().c_str(), 0) && summary->AddField("Host Name", host, 0) &&
           summary->AddField("Copy Command", m_Operation.GetCommandName(), 0) &&
           summary->AddField("Process Status", GetStatusString().c_str(), 0) &&
           summary->AddField("Total Dirs", std::to_string(m_TotalDirs.load()).c_str(), 1) &&
           summary->AddField("Total Files", std::to_string(m_TotalFiles.load()).c_str(), 1) &&
           summary->AddField("Total Space", SizeText(m_TotalSpace.load()).c_str(), 1) &&
           summary->AddField("Copied Files", std::to_string(m_CopyFiles.load()).c_str(), 1) &&
           summary->AddField("Copied Space", SizeText(m_CopySpace.load()).c_str(), 1) &&
           summary->AddField("Process Time", TimeText(m_ProcessTime.load()).c_str(), 1) &&
           summary->AddField("Performance", perf, 1) &&
           summary->AddField("Errors", std::to_string(m_ProcessLog.GetErrorCount()).c_str(), 0);
}

int TRV_CopyManager::SendNotifications()
{
    const tagTRV_HBK_RUN_NOTIFY notify = {
        m_Operation.GetSendErrorNotifications(),  m_Operation.GetErrorNotificationsAddress(),
        m_Operation.GetErrorNotificationsOptions(), m_Operation.GetSendStatusNotifications(),
        m_Operation.GetStatusNotificationsAddress(), m_Operation.GetStatusNotificationsOptions(),
    };
    return TRV_HbkSendRunNotification(GetUserConfig(), notify, IsAborted(), m_Operation.GetCommandName(),
                                      GetStatusString().c_str(), &m_ProcessLog, "File Copy Errors",
                                      [this](TRV_ConfigObj* summary) { return BuildSummary(summary); });
}
