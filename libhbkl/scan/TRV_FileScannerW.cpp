#include "scan/TRV_FileScannerW.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "config/TRV_HbkConfigUserBase.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_ExcludeList.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_CrashLog.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileScanTask.h"
#include "scan/TRV_FileTaskSink.h"
#include "text/TRV_String.h"

namespace {

// Folders that only the system may read: access to them is denied on
// purpose, so skipping them is no error.
bool IsSystemFolder(const char* path)
{
    return path && (strstr(path, "System Volume Information") || strstr(path, "lost+found"));
}

// Longest wait, in milliseconds, on an empty free queue between two tests
// of the stop event.
constexpr uint32_t kMaxFreeTaskPause = 8;

// Milliseconds between two attempts to hand tasks to a full ready queue.
constexpr uint32_t kFullQueueRetry = 10;

size_t JoinLength(const char* path)
{
    size_t length = strlen(path);
    while (length > 0 && path[length - 1] == '/')
        --length;
    return length;
}

}  // namespace

TRV_FileScannerW::TRV_FileScannerW(TRV_FastDataQueue<TRV_FileTask*>* inputQueue,
                                   TRV_FastDataQueue<TRV_FileTask*>* outputQueue, TRV_FileScanner* scanner)
    : m_InputQueue(inputQueue), m_OutputQueue(outputQueue), m_Scanner(scanner)
{
    // A scan with a task sink needs no queue.
    if (!m_Scanner || (!m_Scanner->GetTaskSink() && (!m_InputQueue || !m_OutputQueue))) {
        SetObjectValid(0);
        return;
    }
    m_ExcludeList = m_Scanner->GetExcludeList();
    m_ProcessLog = m_Scanner->GetProcessLog();
    m_SubmitDirs = m_Scanner->GetSubmitDirs();
    m_SubmitDirsComp = m_Scanner->GetSubmitDirsComp();
    m_UpdateUserNames = m_Scanner->GetUpdateUserNames();
    m_UpdateDirUserNames = m_Scanner->GetUpdateDirUserNames();
    m_UserConfig = m_Scanner->GetUserConfig();
    m_Sink = m_Scanner->GetTaskSink();
    // With a sink the worker fills tasks of its own, made when it starts
    // (a worker that a run never starts costs none).
    if (m_Sink)
        m_BatchLimit = TRV_SCAN_SINK_BATCH;
    if (m_UserConfig) {
        m_FollowLinks = m_UserConfig->GetAdvancedOption(TRV_SCAN_OPTION_FOLLOW_LINKS);
        m_ShowScanningErrors = m_UserConfig->GetAdvancedOption(TRV_SCAN_OPTION_SHOW_ERRORS);
        m_DetectRecursion = m_UserConfig->GetAdvancedOption(TRV_SCAN_OPTION_DETECT_RECURSION);
        m_AbortOnCriticalErrors = m_UserConfig->GetAdvancedOption(TRV_SCAN_OPTION_ABORT_ON_CRITICAL);
        m_CrashLogging = m_UserConfig->GetAdvancedOption(TRV_CRASHLOG_OPTION);
    }
    // Valid once the thread object has its stop event (the base's word).
}

TRV_FileScannerW::~TRV_FileScannerW()
{
    Unlock(__FILE__);
}

int TRV_FileScannerW::MakeOwnTasks()
{
    if (!m_Sink)
        return 1;
    // Every held task of a batch and one more (a directory's own task) are
    // out of the free ones at most. Made here, by the worker's own thread,
    // not by the thread that starts it: that one is listing a directory
    // (it starts a worker for each directory it queues), and the records
    // (some 33 KB each) took it a third of a millisecond for every worker.
    // They come in one block: each thread's heap grows by changing the
    // protection of its memory, which holds up every other thread's page
    // faults, and a growth for each record had the starting workers wait
    // for one another.
    if (m_OwnTasks)
        return 1;
    const uint32_t count = m_BatchLimit + 1;
    std::unique_ptr<TRV_FileTask[]> tasks(new (std::nothrow) TRV_FileTask[count]);
    bool valid = tasks != nullptr;
    for (uint32_t i = 0; valid && i < count; ++i)
        valid = tasks[i].IsObjectValid() != 0;
    try {
        if (valid)
            m_FreeOwnTasks.reserve(count);
    } catch (const std::bad_alloc&) {
        valid = false;
    }
    if (!valid) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_START_THREAD);
        m_StatusCode.store(TRV_ERR_NO_MEMORY);
        SetThreadStatus(TRV_STATUS_FAILED);
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i)
        m_FreeOwnTasks.push_back(&tasks[i]);
    m_OwnTasks = std::move(tasks);
    return 1;
}

int TRV_FileScannerW::DoStart(const char* callerName)
{
    if (Wait(0) == TRV_WAIT_TIMEOUT) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s: Already running", callerName);
        return 0;
    }
    m_FileTaskCount.store(0);
    SetThreadStatus(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    if (!Lock(callerName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_START_THREAD);
        return 0;
    }
    return 1;
}

int TRV_FileScannerW::DoStop()
{
    if (Wait(0) != TRV_WAIT_TIMEOUT)
        return 1;
    SetThreadStatus(TRV_STATUS_IDLE);
    Unlock(__FILE__);
    return 1;
}

// --------------------------------------------------------- error handler

void TRV_FileScannerW::AddLogEntry(const char* path, uint32_t code, const char* message)
{
    if (!m_ProcessLog)
        return;
    char name[TRV_MAX_PATH];
    TRV_BuildShortName(path ? path : "", TRV_SCAN_LOG_NAME_LENGTH, name, sizeof(name));
    char description[TRV_MAX_NAME];
    if (!message) {
        TRV_GetErrorDescr(code, description, sizeof(description));
        message = description;
    }
    m_ProcessLog->AddError(TRV_SCAN_LOG_TYPE, code, name, "%s", message);
}

int TRV_FileScannerW::HandleScanError(const char* path, uint32_t code, uint32_t* outCode)
{
    switch (code) {
    case TRV_ERR_NO_DEST_DISK:
    case TRV_ERR_NOT_FOUND:
        return 1;
    case TRV_ERR_ACCESS_DENIED:
        if (IsSystemFolder(path))
            return 1;
        [[fallthrough]];
    case TRV_ERR_RECURSIVE_DIR:
    case TRV_ERR_RECURSIVE_LINK:
        if (m_ShowScanningErrors)
            AddLogEntry(path, code, nullptr);
        return 1;
    case TRV_ERR_CRITICAL:
    case TRV_ERR_STOP_REQUESTED:
        if (outCode)
            *outCode = code;
        return 0;
    case TRV_ERR_EMPTY_NAME:
        AddLogEntry(path, code, TRV_MSG_SCAN_EMPTY_NAME);
        return 1;
    default:
        m_StatusCode.store(code);
        AddLogEntry(path, code, nullptr);
        if (m_AbortOnCriticalErrors) {
            if (outCode)
                *outCode = TRV_ERR_CRITICAL;
            return 0;
        }
        return 1;
    }
}

int TRV_FileScannerW::HandleDirError(const char* path, uint32_t code, uint32_t* outCode)
{
    const bool gone = code == TRV_ERR_NOT_FOUND || code == TRV_ERR_NO_DEST_DISK;
    const bool onPurpose = code == TRV_ERR_ACCESS_DENIED && IsSystemFolder(path);
    if (!gone && !onPurpose)
        m_Scanner->AddErrorDir();
    // A directory that cannot be opened or listed leaves a gap in the
    // results: it is an error of the run whatever "Show File Scanning
    // Errors" says (that option still decides for single files).
    if (code == TRV_ERR_ACCESS_DENIED && !onPurpose) {
        AddLogEntry(path, code, nullptr);
        return 1;
    }
    return HandleScanError(path, code, outCode);
}

// ------------------------------------------------------------ task flow

int TRV_FileScannerW::GetFreeTask(TRV_FileTask** task, uint32_t* code)
{
    return GetFreeTasks(task, 1, code) == 1 ? 1 : 0;
}

uint32_t TRV_FileScannerW::GetFreeTasks(TRV_FileTask** tasks, uint32_t count, uint32_t* code)
{
    if (m_Sink) {
        // The sink gives every task back before the worker fills more, so
        // that its own are enough.
        uint32_t taken = 0;
        while (taken < count && !m_FreeOwnTasks.empty()) {
            tasks[taken] = m_FreeOwnTasks.back();
            m_FreeOwnTasks.pop_back();
            tasks[taken++]->Reset(TRV_FILE_TASK_SCAN);
        }
        if (taken == 0)
            *code = TRV_ERR_INVALID;
        return taken;
    }
    // The queue's own protocol: a count taken from its semaphore for every
    // item, the ring changed only under its lock.
    TRV_Semaphore* ready = m_InputQueue->GetReady();
    TRV_Mutex* lock = m_InputQueue->GetLock();
    if (!ready || !lock || count == 0) {
        *code = TRV_ERR_INVALID;
        return 0;
    }
    // No free task means the engine is behind: the worker waits on the free
    // queue for the next task given back and takes what else has come back
    // with it in the same step. Engines give their tasks back a batch at a
    // time (one wake for the batch); the stop event is tested between waits.
    uint32_t counted = ready->TakeAvailable(count);
    // Nothing is waited for while filled tasks are held back: the engine
    // may be waiting for exactly those.
    if (counted == 0 && HasHeldTasks() && !FlushHeldTasks(code))
        return 0;
    // An engine that gives tasks back one at a time would otherwise wake a
    // waiting worker (a system call on its side) for every task: the worker
    // sleeps until a share of the free queue has come back: half the tasks
    // that can come back (one worker waits at a time, below; a share of a
    // thirtieth, as when every worker waited, woke it for every task or two
    // an engine that reads files gave back). Of those that can come back,
    // not of the queue's room:
    // an engine that makes its pool as the run needs it, and whose workers
    // each hold a task, may have fewer spare than a share of the room, and
    // a worker waiting for more would sleep its full pause again and again
    // while the engine's workers wait for files.
    const uint32_t share = std::max<uint32_t>(1, m_InputQueue->GetSpareItems() / 2);
    const uint32_t wanted = std::min(count, share);
    if (counted == 0) {
        // One worker at a time waits for a share (and looks at the stop
        // event between its pauses); the others wait for it without a
        // time-out. Many workers that each took what had come back when
        // their pause ran out took a few tasks each, behind an engine slower
        // than the scan, every one a hand-over and a wake-up of the engine.
        // The waiter holds no filled task (they went out above), and it
        // lets the next one in as soon as it has any.
        std::lock_guard<std::mutex> gate(m_Scanner->GetFreeTaskGate());
        while (counted == 0) {
            if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
                *code = TRV_ERR_STOP_REQUESTED;
                return 0;
            }
            counted = ready->TakeAtLeast(wanted, count, kMaxFreeTaskPause);
        }
    }
    uint32_t taken = 0;
    lock->Lock(TRV_INFINITE);
    while (taken < counted && m_InputQueue->GetQueue()->PopItem(&tasks[taken]))
        ++taken;
    lock->Unlock();
    for (uint32_t i = 0; i < taken; ++i)
        tasks[i]->Reset(TRV_FILE_TASK_SCAN);
    if (taken == 0)
        *code = TRV_ERR_INVALID;
    return taken;
}

int TRV_FileScannerW::SubmitTask(TRV_FileTask* task, uint32_t* code)
{
    return SubmitTasks(&task, 1, code);
}

int TRV_FileScannerW::SubmitTasks(TRV_FileTask** tasks, uint32_t count, uint32_t* code)
{
    // In the order they were filled: the held tasks first.
    if (HasHeldTasks() && !FlushHeldTasks(code)) {
        GiveBack(tasks, count);
        return 0;
    }
    return SubmitNow(tasks, count, code);
}

void TRV_FileScannerW::GiveBack(TRV_FileTask** tasks, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (m_Sink)
            m_FreeOwnTasks.push_back(tasks[i]);
        else
            m_InputQueue->PushItem(tasks[i]);
    }
}

int TRV_FileScannerW::FlushHeldTasks(uint32_t* code)
{
    if (m_HeldCount == 0)
        return 1;
    const uint32_t count = m_HeldCount;
    TRV_FileScanTask* root = m_HeldRoot;
    m_HeldCount = 0;
    m_HeldRoot = nullptr;
    const int ok = SubmitNow(m_Held, count, code);
    if (root)
        m_Scanner->ReleaseHold(root);
    return ok;
}

int TRV_FileScannerW::SubmitNow(TRV_FileTask** tasks, uint32_t count, uint32_t* code)
{
    if (m_Sink) {
        const int ok = m_Sink->TakeTasks(m_WorkerIndex, tasks, count, code);
        if (ok)
            m_FileTaskCount.fetch_add(count, std::memory_order_relaxed);
        GiveBack(tasks, count);
        return ok;
    }
    TRV_Semaphore* ready = m_OutputQueue->GetReady();
    TRV_Mutex* lock = m_OutputQueue->GetLock();
    if (!ready || !lock) {
        GiveBack(tasks, count);
        return HandleScanError(tasks[0]->GetFullName(), TRV_ERR_INVALID, code);
    }
    uint32_t pushed = 0;
    bool reported = false;
    for (;;) {
        const uint32_t before = pushed;
        lock->Lock(TRV_INFINITE);
        while (pushed < count && m_OutputQueue->GetQueue()->PushItem(tasks[pushed]))
            ++pushed;
        lock->Unlock();
        ready->ReleaseMany(pushed - before);
        m_FileTaskCount.fetch_add(pushed - before, std::memory_order_relaxed);
        if (pushed == count)
            return 1;
        // A ready queue smaller than the pool: wait until the engine has
        // taken tasks rather than lose any.
        if (!reported) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScannerW::SubmitTask: the ready queue is full - %.256s",
                       tasks[pushed]->GetFullName());
            reported = true;
        }
        if (GetStopEvent()->Wait(kFullQueueRetry) == TRV_WAIT_OBJECT) {
            GiveBack(tasks + pushed, count - pushed);
            *code = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
    }
}

int TRV_FileScannerW::WaitFileDelay(uint32_t* code)
{
    if (GetStopEvent()->Wait(m_Scanner->GetFileDelay()) == TRV_WAIT_OBJECT) {
        *code = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    return 1;
}

void TRV_FileScannerW::AddCrashLogLine(const char* path)
{
    if (!m_CrashLogging || !m_UserConfig)
        return;
    if (TRV_CrashLog* log = m_UserConfig->GetCrashLog())
        log->AddMessage(0, "%-20s %s", TRV_CRASHLOG_DIRECTORY, path);
}

void TRV_FileScannerW::InitScanDir(ScanDir* dir, const char* path, uint32_t attributes, const tagTRV_FILE_DATE& date,
                                   const char* scanRoot, const tagTRV_FILE_SYSTEM_INFO* fileSystemInfo)
{
    dir->Path = path;
    dir->JoinLength = JoinLength(path);
    dir->PathLength = strlen(path);
    dir->Attributes = attributes;
    dir->Date = date;
    dir->ScanRoot = scanRoot;
    dir->FileSystemInfo = fileSystemInfo;
    dir->UserName[0] = '\0';
    dir->Device = 0;
    dir->Inode = 0;
    if (m_UpdateDirUserNames && !TRV_GetFileUser(path, dir->UserName, sizeof(dir->UserName)))
        dir->UserName[0] = '\0';
}

int TRV_FileScannerW::IsPlainEntry(const ScanDir& dir, const tagTRV_DIR_ITEM* item) const
{
    return item->Name && item->Name[0] && dir.JoinLength + 1 + item->NameLength < m_PathLimit;
}

void TRV_FileScannerW::FillFileTask(TRV_FileTask* task, const ScanDir& dir, const tagTRV_DIR_ITEM* item, int last)
{
    tagTRV_FILE_INFO_EX* info = task->GetFileInfo();
    memcpy(info->FullName, dir.Path, dir.JoinLength);
    info->FullName[dir.JoinLength] = '/';
    memcpy(info->FullName + dir.JoinLength + 1, item->Name, item->NameLength + 1);
    // The lengths are known: copied without measuring them again (the
    // setters, which measure and check, take what does not fit).
    if (item->NameLength < sizeof(info->FileName))
        memcpy(info->FileName, item->Name, item->NameLength + 1);
    else
        task->SetFileName(item->Name);
    if (dir.PathLength < sizeof(info->DirName))
        memcpy(info->DirName, dir.Path, dir.PathLength + 1);
    else
        task->SetDirName(dir.Path);
    task->SetScanRoot(dir.ScanRoot);
    task->SetScanMode(0);
    info->Size = item->Size;
    info->FileDate = {item->CreationDate, item->ModificationDate, item->LastAccessDate};
    task->SetAttributes(item->Attributes);
    task->SetLinkFile(item->LinkFlag ? 1 : 0);
    task->SetHardLinks(item->HardLinks ? item->HardLinks : 1);
    task->SetLastFileInDirectory(last && dir.EndsListing ? 1 : 0);
    task->SetDirAttributes(dir.Attributes);
    task->SetDirDate(dir.Date);
    task->SetScanIdentity(item->Device, item->Inode, dir.Device, dir.Inode);
    uint64_t sizeOnDisk = item->Size;
    if (m_Scanner->GetUpdateSizeOnDisk()) {
        // The allocated size of the entry where the listing read it, else
        // the size in whole blocks of the file system.
        sizeOnDisk = (m_Scanner->GetParseDirFlags() & TRV_DIR_PARSE_DETAILS)
                         ? item->SizeOnDisk
                         : TRV_GetSizeOnDisk(item->Size, dir.FileSystemInfo);
    }
    task->SetSizeOnDisk(sizeOnDisk);
    task->SetStatus(TRV_FILE_TASK_STATUS_FILLED);
    task->ExtractFileExtension();
    if (m_UpdateUserNames)
        task->DoUpdateUserName();
    if (m_UpdateDirUserNames)
        task->SetDirUserName(dir.UserName);
}

int TRV_FileScannerW::ProduceFileTask(const ScanDir& dir, const tagTRV_DIR_ITEM* item, int last, uint32_t* code)
{
    if (!item->Name || !item->Name[0])
        return HandleScanError(dir.Path, TRV_ERR_EMPTY_NAME, code);
    if (!IsPlainEntry(dir, item)) {
        std::string fullName = std::string(dir.Path, dir.JoinLength) + "/" + item->Name;
        if (!HandleScanError(fullName.c_str(), TRV_ERR_PATH_TOO_LONG, code))
            return 0;
        return WaitFileDelay(code);
    }
    TRV_FileTask* task = nullptr;
    if (!GetFreeTask(&task, code))
        return 0;
    FillFileTask(task, dir, item, last);
    if (!SubmitTask(task, code))
        return 0;
    return WaitFileDelay(code);
}

uint32_t TRV_FileScannerW::ListingFlags() const
{
    return m_Scanner->GetParseDirFlags() | (m_Scanner->GetStopAtMountPoints() ? TRV_DIR_PARSE_MOUNTED_FILES_APART : 0);
}

int TRV_FileScannerW::ProduceFileTasks(const ScanDir& dir, const TRV_Directory& listing, uint32_t* code)
{
    // A file bind-mounted into the tree from elsewhere is a mount point as
    // a mounted directory is: what it shows is not the run's to delete,
    // wipe or move.
    for (const std::string& name : listing.GetMountedFiles()) {
        std::string path(dir.Path, dir.JoinLength);
        path.push_back('/');
        path.append(name);
        m_Scanner->GetMountPointsLeft()->Add(path);
    }
    const tagTRV_DIR_ITEM* item = listing.GetFileList()->First;
    if (m_Scanner->GetFileDelay() != 0) {
        // Throttled: one file, then the delay.
        for (; item; item = item->Next) {
            if (!ProduceFileTask(dir, item, item->Next == nullptr, code))
                return 0;
        }
        return 1;
    }
    // Held tasks of another root go out first: each hold keeps one root.
    if (HasHeldTasks() && m_HeldRoot != m_HoldRoot && !FlushHeldTasks(code))
        return 0;
    TRV_FileTask* tasks[TRV_SCAN_BATCH];
    while (item) {
        if (!IsPlainEntry(dir, item)) {
            if (!ProduceFileTask(dir, item, item->Next == nullptr, code))
                return 0;
            item = item->Next;
            continue;
        }
        uint32_t wanted = 0;
        for (const tagTRV_DIR_ITEM* next = item;
             next && m_HeldCount + wanted < m_BatchLimit && IsPlainEntry(dir, next); next = next->Next)
            ++wanted;
        const uint32_t taken = GetFreeTasks(tasks, wanted, code);
        if (taken == 0)
            return 0;
        if (m_HeldCount == 0 && m_HoldRoot) {
            m_Scanner->AddHold(m_HoldRoot);
            m_HeldRoot = m_HoldRoot;
        }
        for (uint32_t i = 0; i < taken; ++i, item = item->Next) {
            FillFileTask(tasks[i], dir, item, item->Next == nullptr);
            m_Held[m_HeldCount++] = tasks[i];
        }
        if (m_HeldCount >= m_BatchLimit && !FlushHeldTasks(code))
            return 0;
        if (!WaitFileDelay(code))
            return 0;
    }
    return 1;
}

int TRV_FileScannerW::ProduceDirTask(const ScanDir& dir, uint32_t taskType, uint32_t* code)
{
    TRV_FileTask* task = nullptr;
    if (!GetFreeTask(&task, code))
        return 0;
    task->SetTaskType(taskType);
    task->SetFullName(dir.Path);
    task->SetDirName(dir.Path);
    tagTRV_FILE_INFO_EX* info = task->GetFileInfo();
    if (!TRV_GetSubDirName(dir.Path, info->FileName, sizeof(info->FileName)))
        info->FileName[0] = '\0';
    task->SetAttributes(dir.Attributes);
    task->SetDirAttributes(dir.Attributes);
    task->SetFileDate(dir.Date);
    task->SetDirDate(dir.Date);
    task->SetScanRoot(dir.ScanRoot);
    task->SetScanMode(0);
    task->SetSize(0);
    task->SetSizeOnDisk(0);
    task->SetScanIdentity(dir.Device, dir.Inode, dir.Device, dir.Inode);
    task->SetLastFileInDirectory(0);
    task->SetStatus(TRV_FILE_TASK_STATUS_FILLED);
    if (m_UpdateUserNames)
        task->DoUpdateUserName();
    if (m_UpdateDirUserNames)
        task->SetDirUserName(dir.UserName);
    return SubmitTask(task, code);
}

int TRV_FileScannerW::FillDirectFileTask(const char* path, const ScanDir& dir, uint32_t* code)
{
    tagTRV_FILE_INFO entry{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(path, 0, &entry, &error))
        return HandleScanError(path, error, code);
    TRV_FileTask* task = nullptr;
    if (!GetFreeTask(&task, code))
        return 0;
    task->SetDirectScan(1);
    task->SetFullName(path);
    task->SetFileName(TRV_GetFileName(path));
    task->SetDirName(dir.Path);
    task->SetScanRoot(dir.Path);
    task->SetScanMode(1);
    task->SetSize(entry.Size);
    task->SetAttributes(entry.Attributes);
    task->SetFileDate(entry.FileDate);
    task->SetLinkFile((entry.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) ? 1 : 0);
    task->SetHardLinks(entry.HardLinks ? entry.HardLinks : 1);
    task->SetSizeOnDisk(m_Scanner->GetUpdateSizeOnDisk() ? entry.SizeOnDisk : entry.Size);
    task->SetDirAttributes(dir.Attributes);
    task->SetDirDate(dir.Date);
    task->SetScanIdentity(entry.Device, entry.Inode, dir.Device, dir.Inode);
    task->SetLastFileInDirectory(0);
    task->SetStatus(TRV_FILE_TASK_STATUS_FILLED);
    task->ExtractFileExtension();
    if (m_UpdateUserNames)
        task->DoUpdateUserName();
    if (m_UpdateDirUserNames)
        task->SetDirUserName(dir.UserName);
    return SubmitTask(task, code);
}

int TRV_FileScannerW::ProcessFilesTask(TRV_FileScanTask* task, int strictDirInfo, uint32_t* code)
{
    TRV_List<char*>* files = task->GetFileList();
    // Files of one directory usually follow each other: its information is
    // read once for the run of them.
    std::string currentDir;
    bool haveDir = false;
    tagTRV_FILE_SYSTEM_INFO fileSystem{};
    ScanDir dir;
    for (auto* node = files ? files->GetHead() : nullptr; node; node = node->m_Next) {
        const char* path = node->m_Item;
        if (strlen(path) >= m_PathLimit) {
            if (!HandleScanError(path, TRV_ERR_PATH_TOO_LONG, code))
                return 0;
            continue;
        }
        char dirPath[TRV_MAX_PATH];
        if (!TRV_GetDirName(path, dirPath, sizeof(dirPath))) {
            if (!HandleScanError(path, TRV_ERR_GENERIC, code))
                return 0;
            continue;
        }
        if (!haveDir || currentDir != dirPath) {
            haveDir = false;
            currentDir = dirPath;
            uint32_t error = 0;
            const tagTRV_FILE_SYSTEM_INFO* fileSystemInfo = nullptr;
            if (m_Scanner->GetUpdateSizeOnDisk()) {
                if (!TRV_GetFileSystemInfo(dirPath, &fileSystem, &error)) {
                    if (!HandleScanError(dirPath, error, code))
                        return 0;
                    continue;
                }
                fileSystemInfo = &fileSystem;
            }
            const bool diskRoot = TRV_IsDiskRoot(dirPath) != 0;
            tagTRV_FILE_INFO dirInfo{};
            if (!diskRoot && !TRV_GetFileInfo(dirPath, TRV_FILE_INFO_FOLLOW_LINKS, &dirInfo, &error)) {
                if (strictDirInfo) {
                    if (!HandleScanError(dirPath, error, code))
                        return 0;
                    continue;
                }
                dirInfo = tagTRV_FILE_INFO{};  // unknown: zero times, not made-up ones
            }
            InitScanDir(&dir, currentDir.c_str(), diskRoot ? 0 : dirInfo.Attributes,
                        diskRoot ? tagTRV_FILE_DATE{0, 0, 0} : dirInfo.FileDate, currentDir.c_str(), fileSystemInfo);
            if (diskRoot)
                dir.UserName[0] = '\0';
            dir.Device = dirInfo.Device;
            dir.Inode = dirInfo.Inode;
            haveDir = true;
        }
        if (!FillDirectFileTask(path, dir, code))
            return 0;
        if (!WaitFileDelay(code))
            return 0;
    }
    return 1;
}

int TRV_FileScannerW::PrepareSubDir(const ScanDir& dir, const tagTRV_DIR_ITEM* item, std::string* path,
                                    int* verdict, uint32_t* code)
{
    *verdict = 1;
    if (item->LinkFlag && !m_FollowLinks) {
        m_Scanner->AddExcludedDir();
        m_Scanner->AddSkippedLink();
        return 0;
    }
    if (m_Scanner->IsNestedInputRoot(item->Device, item->Inode))
        return 0;  // an input of its own, scanned as such
    path->assign(dir.Path, dir.JoinLength);
    path->push_back('/');
    path->append(item->Name, item->NameLength);
    // A run that deletes leaves every mount point below its input as it
    // is (a bind mount has the device of the tree: the mount table's
    // mark tells), and says so.
    if (m_Scanner->GetStopAtMountPoints() && !item->LinkFlag && TRV_IsMountRoot(path->c_str())) {
        m_Scanner->AddExcludedDir();
        m_Scanner->GetMountPointsLeft()->Add(*path);
        return 0;
    }
    // A pseudo file system mounted below the input (/proc, /sys, /dev, a
    // tmpfs): never entered.
    if (m_Scanner->IsSkippedFileSystem(item->Device)) {
        m_Scanner->AddExcludedDir();
        return 0;
    }
    if (path->size() >= m_PathLimit) {
        m_Scanner->AddErrorDir();
        *verdict = HandleScanError(path->c_str(), TRV_ERR_DIR_TOO_LONG, code);
        return 0;
    }
    if (m_ExcludeList && m_ExcludeList->GetCount() > 0 && m_ExcludeList->IsDirExcluded(path->c_str())) {
        m_Scanner->AddExcludedDir();
        return 0;
    }
    if (item->LinkFlag && IsLinkLoop(path->c_str())) {
        m_Scanner->AddExcludedDir();
        *verdict = HandleScanError(path->c_str(), TRV_ERR_RECURSIVE_LINK, code);
        return 0;
    }
    if (item->LinkFlag) {
        // Followed: the engine says which links it followed.
        m_Scanner->AddFollowedLink(*path);
    }
    return 1;
}

int TRV_FileScannerW::IsLinkLoop(const char* path)
{
    // A followed link loops when it leads back to a directory of its own
    // path (as the scan reached it, through earlier links too): the same
    // device and inode as one of the directories above it.
    tagTRV_FILE_INFO target{};
    if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &target, nullptr))
        return 0;
    std::string above = path;
    for (;;) {
        const size_t slash = above.rfind('/');
        if (slash == std::string::npos)
            return 0;
        above.resize(slash == 0 ? 1 : slash);
        tagTRV_FILE_INFO info{};
        if (TRV_GetFileInfo(above.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, nullptr) &&
            info.Device == target.Device && info.Inode == target.Inode)
            return 1;
        if (above == "/")
            return 0;
    }
}
