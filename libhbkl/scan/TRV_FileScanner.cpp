#include "scan/TRV_FileScanner.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "config/TRV_HbkConfigUserBase.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "scan/TRV_FileScannerW1.h"
#include "scan/TRV_FileScannerW2.h"
#include "scan/TRV_FileTaskSink.h"
#include "text/TRV_String.h"

namespace {

// Holds the scanner's lock for a scope.
class ScopedLock {
public:
    explicit ScopedLock(TRV_Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(TRV_INFINITE); }
    ~ScopedLock() { m_Mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    TRV_Mutex& m_Mutex;
};

// Longest scan description that still takes an entry (the text holds 260
// characters with its terminator).
constexpr size_t kMaxDescription = 257;

constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

TRV_FileScanner::TRV_FileScanner(TRV_HbkConfigUserBase* userConfig, TRV_ProcessLog* processLog)
    : m_UserConfig(userConfig), m_ProcessLog(processLog)
{
    m_SubTasks = new (std::nothrow) TRV_DataQueue<TRV_FileScanTask*>(TRV_SCAN_SUBTASK_CAPACITY);
    if (!m_SubTasks || !m_SubTasks->GetLock() || !m_SubTasks->GetReady() || !m_Lock.IsObjectValid() ||
        !m_ExcludeList.IsObjectValid())
        return;
    if (m_UserConfig && m_UserConfig->GetAdvancedOption(TRV_SCAN_OPTION_PROTECTED))
        m_ParseDirFlags.store(TRV_SCAN_PARSE_FLAGS | TRV_SCAN_PARSE_PROTECTED);
    SetObjectValid(1);
}

TRV_FileScanner::~TRV_FileScanner()
{
    if (m_ProcessStatus.load() == TRV_STATUS_RUNNING)
        StopAll();
    ClearAll();
    delete m_SubTasks;
}

// ---------------------------------------------------------------- inputs

int TRV_FileScanner::AddInputDirectory(const char* path, uint32_t inputsMode, TRV_List<unsigned long>* listOut)
{
    if (inputsMode == TRV_SCAN_INPUTS_LISTS)
        return DoParseInputDirectory(path, listOut);
    return DoAddInputDirectory(path);
}

int TRV_FileScanner::AddInputFiles(const TRV_List<unsigned long>* list, uint32_t inputsMode,
                                   TRV_List<unsigned long>* listOut)
{
    if (inputsMode == TRV_SCAN_INPUTS_LISTS)
        return DoReadInputFiles(list, listOut);
    return DoAddInputFiles(list);
}

int TRV_FileScanner::RemoveInputDirectory(const char* path)
{
    char normal[TRV_MAX_PATH];
    if (!path || !TRV_NormalizePath(path, normal, sizeof(normal), 1))
        return 0;
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        const TRV_FileScanTask* task = node->m_Item;
        if (task->GetPath() && !task->GetFileList() && strcmp(task->GetPath(), normal) == 0) {
            delete node->m_Item;
            m_ScanTasks.DeleteListItem(node);
            m_ScanTaskCount.fetch_sub(1);
            m_SubmittedScanTasks.fetch_sub(1);
            return 1;
        }
    }
    return 0;
}

int TRV_FileScanner::AddScanTask(TRV_FileScanTask* task)
{
    if (!task || !m_ScanTasks.AddItemToTail(task))
        return 0;
    m_ScanTaskCount.fetch_add(1);
    m_SubmittedScanTasks.fetch_add(1);
    return 1;
}

int TRV_FileScanner::IsScanTaskExists(const char* path)
{
    if (!path)
        return 0;
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        const TRV_FileScanTask* task = node->m_Item;
        if (task->GetPath() && !task->GetFileList() && strcmp(task->GetPath(), path) == 0)
            return 1;
    }
    return 0;
}

int TRV_FileScanner::DoAddInputDirectory(const char* path)
{
    char normal[TRV_MAX_PATH];
    if (!path || !TRV_NormalizePath(path, normal, sizeof(normal), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddInputDirectory: Invalid input directory - %.256s",
                   path ? path : "");
        return 0;
    }
    // An input that is a link, for an engine that deletes or moves: kept
    // as the link, never walked.
    if (m_KeepInputLinks && TRV_IsSymbolicLink(normal)) {
        if (std::find(m_InputLinks.begin(), m_InputLinks.end(), normal) == m_InputLinks.end()) {
            if (m_KeepInputLinks == TRV_SCAN_INPUT_LINKS_LEFT)
                TRV_REPORT(TRV_LEVEL_WARNING, TRV_MSG_SCAN_INPUT_LINK, normal);
            m_InputLinks.emplace_back(normal);
        }
        return 1;
    }
    // Paths are case-sensitive here: "/data" and "/Data" are two inputs.
    if (IsScanTaskExists(normal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_DUPLICATE_INPUT, normal);
        return 0;
    }
    // An input inside another one would be counted twice: the inner one
    // goes (whichever came first), unless it is a disk of its own, which
    // stays an input that the outer walk does not enter. Compared in
    // canonical form; the task keeps the path as given.
    char canonical[TRV_MAX_PATH];
    if (!TRV_GetCanonicalPath(normal, canonical, sizeof(canonical), nullptr))
        TRV_StrnCpy(canonical, normal, sizeof(canonical));
    const bool disk = TRV_IsDiskRoot(canonical) != 0;
    for (auto* node = m_ScanTasks.GetHead(); node;) {
        auto* next = node->m_Next;
        const TRV_FileScanTask* other = node->m_Item;
        char otherCanonical[TRV_MAX_PATH];
        if (other->GetPath() && !other->GetFileList() &&
            !TRV_GetCanonicalPath(other->GetPath(), otherCanonical, sizeof(otherCanonical), nullptr))
            TRV_StrnCpy(otherCanonical, other->GetPath(), sizeof(otherCanonical));
        else if (!other->GetPath() || other->GetFileList())
            otherCanonical[0] = '\0';
        if (otherCanonical[0] && TRV_IsPathInside(canonical, otherCanonical) &&
            (!disk || strcmp(canonical, otherCanonical) == 0)) {
            TRV_REPORT(TRV_LEVEL_WARNING, TRV_MSG_SCAN_NESTED_INPUT, normal, other->GetPath());
            return 1;
        }
        if (otherCanonical[0] && TRV_IsPathInside(otherCanonical, canonical) && !TRV_IsDiskRoot(otherCanonical)) {
            TRV_REPORT(TRV_LEVEL_WARNING, TRV_MSG_SCAN_NESTED_INPUT, other->GetPath(), normal);
            delete node->m_Item;
            m_ScanTasks.DeleteListItem(node);
            m_ScanTaskCount.fetch_sub(1);
            m_SubmittedScanTasks.fetch_sub(1);
        }
        node = next;
    }
    auto* task = new (std::nothrow) TRV_FileScanTask(normal);
    if (!task || !task->IsObjectValid()) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddInputDirectory: Cannot create scan task object");
        return 0;
    }
    if (!AddScanTask(task)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddInputDirectory: Cannot add scan task object");
        return 0;
    }
    return 1;
}

int TRV_FileScanner::DoAddInputFiles(const TRV_List<unsigned long>* list)
{
    if (!list || list->Count() == 0)
        return 1;
    auto* task = new (std::nothrow) TRV_FileScanTask();
    if (!task || !task->IsObjectValid()) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::DoAddInputFiles: Cannot create files scan task object");
        return 0;
    }
    if (!AddScanTask(task)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::DoAddInputFiles: Cannot add files to the scan task object");
        return 0;
    }
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (!task->AddInputFile(node->m_Name))
            return 0;
    }
    return 1;
}

int TRV_FileScanner::DoReadInputFiles(const TRV_List<unsigned long>* list, TRV_List<unsigned long>* listOut)
{
    if (!list)
        return 1;
    for (auto* node = list->GetHead(); node && m_InputLists < m_MaxInputList; node = node->m_Next) {
        const char* path = node->m_Name ? node->m_Name : "";
        if (!DoReadInputFile(path))
            return 0;
        if (listOut)
            listOut->AddItemToTail(1, path);
    }
    return 1;
}

int TRV_FileScanner::DoParseInputDirectory(const char* path, TRV_List<unsigned long>* listOut)
{
    TRV_Dir lists;
    uint32_t error = 0;
    if (!path || !lists.Parse(path, "*.txt", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_PARSE_LIST_DIR, path ? path : "");
        return 0;
    }
    for (auto* node = lists.GetHead(); node && m_InputLists < m_MaxInputList; node = node->m_Next) {
        const char* list = node->m_Item->GetFullPath();
        if (!DoReadInputFile(list))
            return 0;
        if (listOut)
            listOut->AddItemToTail(1, list);
    }
    return 1;
}

int TRV_FileScanner::DoReadInputFile(const char* path)
{
    if (!path || !TRV_IsFileExists(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_NO_LIST_FILE, path ? path : "");
        return 0;
    }
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_OPEN_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_OPEN_LIST_FILE, path);
        return 0;
    }
    auto* task = new (std::nothrow) TRV_FileScanTask();
    if (!task || !task->IsObjectValid()) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::DoReadInputFile: Cannot create files scan task object");
        return 0;
    }
    // One byte more than a path holds, so that a longer line shows as cut.
    std::string line(TRV_MAX_PATH + 1, '\0');
    bool first = true;
    for (;;) {
        error = 0;
        if (!file.ReadString(line.data(), static_cast<uint32_t>(line.size()), &error)) {
            if (error == TRV_ERR_NONE)
                break;
            if (error == TRV_ERR_TRUNCATED)
                continue;  // longer than any path: names nothing
            delete task;
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_READ_LIST_FILE, path);
            return 0;
        }
        if (error == TRV_ERR_TRUNCATED)
            continue;
        const char* entry = line.c_str();
        if (first && strncmp(entry, kUtf8Bom, 3) == 0)
            entry += 3;
        first = false;
        if (!*entry)
            continue;
        if (TRV_IsDirExists(entry)) {
            if (!DoAddInputDirectory(entry)) {
                delete task;
                return 0;
            }
        } else if (TRV_IsFileExists(entry)) {
            if (!task->AddInputFile(entry)) {
                delete task;
                return 0;
            }
        }
    }
    if (!task->GetFileList() || task->GetFileList()->Count() == 0) {
        delete task;
    } else if (!AddScanTask(task)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::DoReadInputFile: Cannot add files scan task object");
        return 0;
    }
    ++m_InputLists;
    return 1;
}

void TRV_FileScanner::SetScanDescription(const char* description)
{
    TRV_StrnCpy(m_ScanDescription, description ? description : "", sizeof(m_ScanDescription));
}

void TRV_FileScanner::BuildScanDescription()
{
    std::string text;
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        const TRV_FileScanTask* task = node->m_Item;
        std::string entry;
        bool directory = false;
        if (task->GetFileList()) {
            char* first = nullptr;
            char dir[TRV_MAX_PATH];
            if (!task->GetFileList()->GetHeadItem(&first) || !TRV_GetDirName(first, dir, sizeof(dir)))
                continue;
            entry = dir;
        } else if (task->GetPath()) {
            entry = task->GetPath();
            directory = true;
        } else {
            continue;
        }
        const size_t length = text.size() + (text.empty() ? 0 : 2) + entry.size();
        if (length > kMaxDescription) {
            if (directory)
                break;
            continue;
        }
        if (!text.empty())
            text += "; ";
        text += entry;
    }
    SetScanDescription(text.c_str());
}

// ----------------------------------------------------------- run control

int TRV_FileScanner::StartProcess()
{
    if (m_ProcessStatus.load() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_ALREADY_RUNNING);
        return 0;
    }
    m_Progress.store(0);
    m_TotalDirs.store(0);
    m_ExcludedDirs.store(static_cast<uint32_t>(m_InputLinks.size()));
    {
        std::lock_guard<std::mutex> lock(m_FollowedLock);
        m_FollowedLinks.clear();
    }
    m_MountPointsLeft.Clear();
    m_SkippedLinks.store(m_KeepInputLinks == TRV_SCAN_INPUT_LINKS_LEFT ? static_cast<uint32_t>(m_InputLinks.size())
                                                                       : 0);
    m_ErrorDirs.store(0);
    m_CompletedScanTasks.store(0);
    m_ErrorTasks.store(0);
    m_TotalSubTasks.store(0);
    m_PendingSubTasks.store(0);
    m_MaxPendingSubTasks.store(0);
    // A scanner started again without ClearAll runs its tasks again from a
    // clean state: whatever a stopped run left in the queue goes first.
    DrainSubTaskQueue();
    m_Cursor = nullptr;
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        node->m_Item->SetStatus(TRV_STATUS_IDLE);
        node->m_Item->SetStatusCode(1);
        while (node->m_Item->GetPendingSubTasks() > 0)
            node->m_Item->DelPendingSubTask();
    }
    m_SubmittedScanTasks.store(m_ScanTasks.Count());
    FindNestedInputRoots();
    FindSkippedFileSystems();
    BuildScanDescription();
    if (m_DirScanMode == TRV_SCAN_MODE_PERFORMANCE) {
        for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
            if (!m_SubTasks->PushItem(node->m_Item)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::StartProcess: Cannot queue scan task - %s",
                           node->m_Item->GetRootPath());
                DrainSubTaskQueue();
                m_ProcessStatus.store(TRV_STATUS_FAILED);
                return 0;
            }
        }
    }
    m_ProcessStatus.store(TRV_STATUS_RUNNING);
    if (!StartScanWorkers()) {
        m_ProcessStatus.store(TRV_STATUS_FAILED);
        DrainSubTaskQueue();
        return 0;
    }
    return 1;
}

int TRV_FileScanner::StartScanWorkers()
{
    // No thread at all would leave the inputs unscanned and the engine
    // waiting for ever: at least one worker runs.
    // An option read from a command file ("-1" is 4294967295) could ask for
    // more threads than the process can create: capped, with a message.
    uint32_t threads = std::max<uint32_t>(m_DirScanThreads, 1);
    if (threads > TRV_SCAN_MAX_THREADS) {
        TRV_REPORT(TRV_LEVEL_WARNING, TRV_MSG_SCAN_THREADS_CAPPED, threads, TRV_SCAN_MAX_THREADS);
        threads = TRV_SCAN_MAX_THREADS;
    }
    uint32_t count = 0;
    // The threads started now: in tolerant mode every worker has an input
    // of its own; in performance mode those the queued inputs need, the
    // others once their directories are queued (a run of a few directories
    // never pays for threads it would not use).
    uint32_t first = 0;
    uint32_t all = 0;
    if (m_DirScanMode == TRV_SCAN_MODE_TOLERANT) {
        count = std::min<uint32_t>(threads, m_ScanTasks.Count());
        first = all = count;
    } else if (m_DirScanMode == TRV_SCAN_MODE_PERFORMANCE) {
        count = threads;
        first = std::clamp<uint32_t>(m_SubTasks ? m_SubTasks->Count() : 1, 1, count);
        all = std::min<uint32_t>(count + std::min<uint32_t>(m_DiskWaitThreads, TRV_SCAN_MAX_THREADS), TRV_SCAN_MAX_THREADS);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INVALID_MODE, m_DirScanMode);
        return 0;
    }
    count = all;
    for (uint32_t i = 0; i < count; ++i) {
        TRV_FileScannerW* worker = nullptr;
        if (m_DirScanMode == TRV_SCAN_MODE_TOLERANT)
            worker = new (std::nothrow) TRV_FileScannerW1(m_InputQueue, m_OutputQueue, this);
        else
            worker = new (std::nothrow) TRV_FileScannerW2(m_InputQueue, m_OutputQueue, this);
        if (!worker || !worker->IsObjectValid()) {
            if (worker)
                worker->Destroy();
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_NO_WORKER);
            StopScanWorkers();
            return 0;
        }
        worker->SetWorkerIndex(i);
        bool listed = false;
        {
            std::lock_guard<std::mutex> workers(m_WorkersLock);
            listed = m_Workers.AddItemToTail(worker) != 0;
        }
        if (!listed) {
            worker->Destroy();
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_NO_WORKER);
            StopScanWorkers();
            return 0;
        }
        m_WorkerSlots.push_back(worker);
    }
    if (m_TaskSink && !m_TaskSink->PrepareWorkers(count)) {
        StopScanWorkers();
        return 0;
    }
    // Every worker is listed before the first starts: the list is read
    // (GetFileTaskCount, from the task callback too) while workers run.
    m_BaseWorkers = std::min(threads, count);
    m_StartedWorkers.store(0);
    m_AllWorkers.store(count);
    {
        std::lock_guard<std::mutex> starts(m_StartLock);
        m_StartsClosed = false;
    }
    if (!StartFirstWorkers(first)) {
        StopScanWorkers();
        return 0;
    }
    return 1;
}

int TRV_FileScanner::StartFirstWorkers(uint32_t count)
{
    // The first workers run at once and may start the next ones from their
    // own threads (a directory they queued) before this loop gets to them:
    // those count, the loop only starts what is still missing.
    std::lock_guard<std::mutex> starts(m_StartLock);
    while (m_StartedWorkers.load() < count) {
        if (!StartNextWorkerLocked(count))
            return 0;
    }
    return 1;
}

int TRV_FileScanner::StartNextWorker(uint32_t limit)
{
    // Called for every queued directory: once the workers run (most of a
    // scan) it takes no lock, and a start that another thread is making
    // is not waited for (a start takes a quarter of a millisecond, and the
    // threads that queued behind it waited on the lock, each woken in turn;
    // the next queued directory asks again).
    if (m_StartedWorkers.load(std::memory_order_relaxed) >= limit)
        return 0;
    std::unique_lock<std::mutex> starts(m_StartLock, std::try_to_lock);
    if (!starts.owns_lock())
        return 0;
    return StartNextWorkerLocked(limit);
}

int TRV_FileScanner::StartNextWorkerLocked(uint32_t limit)
{
    const uint32_t started = m_StartedWorkers.load();
    if (m_StartsClosed || started >= limit || started >= m_WorkerSlots.size())
        return 0;
    if (!m_WorkerSlots[started]->Start())
        return 0;
    m_StartedWorkers.store(started + 1);
    return 1;
}

void TRV_FileScanner::NoteDiskRead()
{
    if (m_SubTasks && m_SubTasks->Count() > 0)
        StartNextWorker(m_AllWorkers.load());
}

void TRV_FileScanner::StopScanWorkers()
{
    // Every worker notices the stop at its next wait: ask them all first, so
    // that they wind down together rather than one after the other.
    {
        std::lock_guard<std::mutex> starts(m_StartLock);
        m_StartsClosed = true;
    }
    uint32_t asked = 0;
    {
        std::lock_guard<std::mutex> workers(m_WorkersLock);
        for (auto* node = m_Workers.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetStopEvent()) {
                node->m_Item->GetStopEvent()->Set();
                ++asked;
            }
        }
    }
    // An idle worker waits for a sub-task on the queue's count: one count
    // more for each lets it see the stop now instead of at the end of its
    // wait step (it finds no item and goes back to its stop test).
    TRV_Semaphore* ready = m_SubTasks ? m_SubTasks->GetReady() : nullptr;
    if (ready && asked)
        ready->ReleaseMany(asked);
    // Taken off the list first: the run's status is read from another
    // thread (GetProcessStatus) while a stop comes.
    std::vector<TRV_FileScannerW*> stopping;
    {
        std::lock_guard<std::mutex> workers(m_WorkersLock);
        TRV_FileScannerW* worker = nullptr;
        while (m_Workers.GetHeadItem(&worker)) {
            m_Workers.DeleteHeadItem();
            stopping.push_back(worker);
        }
    }
    for (TRV_FileScannerW* worker : stopping) {
        worker->Stop();
        worker->Destroy();
    }
    m_WorkerSlots.clear();
    m_AllWorkers.store(0);
    // The workers are gone: the counts none of them took are taken back, so
    // that the queue counts exactly its items again.
    if (ready && asked) {
        const uint32_t items = m_SubTasks->Count();
        const uint32_t counted = ready->GetCount();
        if (counted > items)
            ready->TakeAvailable(counted - items);
    }
}

uint32_t TRV_FileScanner::GetProcessStatus()
{
    const uint32_t status = m_ProcessStatus.load();
    if (status != TRV_STATUS_RUNNING)
        return status;
    {
        std::lock_guard<std::mutex> workers(m_WorkersLock);
        for (auto* node = m_Workers.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetProcessStatus() == TRV_STATUS_FAILED) {
                m_Aborted.store(1);
                m_AbortStatusCode.store(node->m_Item->GetStatusCode());
                return TRV_STATUS_FAILED;
            }
        }
    }
    return m_CompletedScanTasks.load() == m_SubmittedScanTasks.load() ? TRV_STATUS_COMPLETED : TRV_STATUS_RUNNING;
}

int TRV_FileScanner::StopAll()
{
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING)
        return 0;
    StopScanWorkers();
    m_ProcessStatus.store(TRV_STATUS_IDLE);
    m_SubmittedScanTasks.store(0);
    return 1;
}

int TRV_FileScanner::ClearWorkingData()
{
    ClearTaskList();
    m_ExcludeList.ClearAll();
    m_InputLinks.clear();
    return 1;
}

int TRV_FileScanner::ClearAll()
{
    if (m_Workers.Count() > 0) {
        StopScanWorkers();
        if (m_ProcessStatus.load() == TRV_STATUS_RUNNING)
            m_ProcessStatus.store(TRV_STATUS_IDLE);
    }
    return ClearWorkingData();
}

uint32_t TRV_FileScanner::GetFileTaskCount()
{
    uint32_t count = 0;
    std::lock_guard<std::mutex> workers(m_WorkersLock);
    for (auto* node = m_Workers.GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetFileTaskCount();
    return count;
}

void TRV_FileScanner::DrainSubTaskQueue()
{
    if (!m_SubTasks)
        return;
    TRV_FileScanTask* task = nullptr;
    while (m_SubTasks->PopItem(&task, 0)) {
        if (!task->IsRootTask())
            delete task;  // root tasks belong to the task list
    }
}

int TRV_FileScanner::IsNestedInputRoot(uint64_t device, uint64_t inode) const
{
    for (const auto& root : m_NestedInputRoots) {
        if (root.first == device && root.second == inode)
            return 1;
    }
    return 0;
}

int TRV_FileScanner::IsSkippedFileSystem(uint64_t device) const
{
    return m_PseudoFs.IsSkipped(device);
}

void TRV_FileScanner::FindSkippedFileSystems()
{
    m_PseudoFs.Init();
    // One named as an input (or holding one) is walked as that input.
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        const TRV_FileScanTask* task = node->m_Item;
        if (task->GetPath() && !task->GetFileList())
            m_PseudoFs.AddInput(task->GetPath());
    }
}

void TRV_FileScanner::FindNestedInputRoots()
{
    m_NestedInputRoots.clear();
    for (auto* node = m_ScanTasks.GetHead(); node; node = node->m_Next) {
        const TRV_FileScanTask* task = node->m_Item;
        if (!task->GetPath() || task->GetFileList())
            continue;
        tagTRV_FILE_INFO info{};
        if (TRV_GetFileInfo(task->GetPath(), TRV_FILE_INFO_FOLLOW_LINKS, &info, nullptr))
            m_NestedInputRoots.emplace_back(info.Device, info.Inode);
    }
    // Only roots that a walk of another input can reach matter; with one
    // input there is none.
    if (m_NestedInputRoots.size() < 2)
        m_NestedInputRoots.clear();
}

void TRV_FileScanner::ClearTaskList()
{
    m_NestedInputRoots.clear();
    m_Cursor = nullptr;
    DrainSubTaskQueue();
    TRV_FileScanTask* task = nullptr;
    while (m_ScanTasks.GetHeadItem(&task)) {
        m_ScanTasks.DeleteHeadItem();
        delete task;
    }
}

// ------------------------------------------------------------- hand-out

void TRV_FileScanner::UpdateProgress()
{
    const uint32_t submitted = m_SubmittedScanTasks.load();
    if (submitted == 0) {
        m_Progress.store(0);
        return;
    }
    const double percent = static_cast<double>(m_CompletedScanTasks.load()) / submitted * 100.0;
    m_Progress.store(static_cast<uint32_t>(percent));
}

void TRV_FileScanner::CallTaskCallback(TRV_FileScanTask* task, uint32_t event)
{
    if (m_TaskCallback)
        m_TaskCallback(task, event, m_TaskCallbackData);
}

int TRV_FileScanner::GetNextScanTask(TRV_FileScanTask** task)
{
    if (!task)
        return 0;
    TRV_FileScanTask* next = nullptr;
    {
        ScopedLock lock(m_Lock);
        auto* node = m_Cursor ? m_Cursor->m_Next : m_ScanTasks.GetHead();
        if (!node)
            return 0;  // the cursor stays on the last task: the list is exhausted
        m_Cursor = node;
        next = node->m_Item;
    }
    *task = next;
    CallTaskCallback(next, TRV_SCAN_EVENT_TASK_STARTED);
    return 1;
}

int TRV_FileScanner::GetNextTask(TRV_FileScanTask** task, uint32_t milliseconds)
{
    TRV_FileScanTask* next = nullptr;
    if (!task || !m_SubTasks || !m_SubTasks->PopItem(&next, milliseconds))
        return 0;
    if (!next->IsRootTask()) {
        // Root tasks were queued at the start without being counted as
        // pending sub-tasks, so only a sub-task lowers the count.
        ScopedLock lock(m_Lock);
        if (m_PendingSubTasks.load() > 0)
            m_PendingSubTasks.fetch_sub(1);
    }
    *task = next;
    if (next->IsRootTask())
        CallTaskCallback(next, TRV_SCAN_EVENT_TASK_STARTED);
    return 1;
}

int TRV_FileScanner::AddSubTask(TRV_FileScanTask* task, const char* path, uint32_t* error,
                                const tagTRV_FILE_DATE* date, uint32_t attributes, const uint64_t* identity)
{
    if (!task || !path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_FileScanTask* root = task->IsRootTask() ? task : task->GetParent();
    auto* sub = new (std::nothrow) TRV_FileScanTask(path, root, task->GetDepth() + 1);
    if (!sub || !sub->IsObjectValid()) {
        delete sub;
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddSubTask: cannot create sub task object");
        return 0;
    }
    if (date)
        sub->SetDirInfo(attributes, *date);
    if (identity)
        sub->SetDirIdentity(identity[0], identity[1]);
    return QueueSubTask(root, sub, error);
}

int TRV_FileScanner::AddPartTask(TRV_FileScanTask* task, std::string names, int lastPart,
                                 const std::shared_ptr<TRV_ScanPartShare>& share, uint32_t attributes,
                                 const tagTRV_FILE_DATE& date, uint32_t* error)
{
    if (!task || !task->GetPath() || !share) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // A part lists entries of the task's own directory, at its depth.
    TRV_FileScanTask* root = task->IsRootTask() ? task : task->GetParent();
    auto* part = new (std::nothrow) TRV_FileScanTask(task->GetPath(), root, task->GetDepth());
    if (!part || !part->IsObjectValid()) {
        delete part;
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddPartTask: cannot create part task object");
        return 0;
    }
    part->SetDirInfo(attributes, date);
    part->SetPart(std::move(names), lastPart, share);
    return QueueSubTask(root, part, error);
}

int TRV_FileScanner::QueueSubTask(TRV_FileScanTask* root, TRV_FileScanTask* sub, uint32_t* error)
{
    {
        ScopedLock lock(m_Lock);
        root->AddPendingSubTask();
        m_TotalSubTasks.fetch_add(1);
        const uint32_t pending = m_PendingSubTasks.fetch_add(1) + 1;
        if (pending > m_MaxPendingSubTasks.load())
            m_MaxPendingSubTasks.store(pending);
    }
    // The queue keeps every item it accepts, however many wait; it refuses
    // one only when no node can be allocated.
    if (!m_SubTasks->PushItem(sub)) {
        {
            ScopedLock lock(m_Lock);
            root->DelPendingSubTask();
            m_TotalSubTasks.fetch_sub(1);
            if (m_PendingSubTasks.load() > 0)
                m_PendingSubTasks.fetch_sub(1);
        }
        delete sub;
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileScanner::AddSubTask: cannot create sub task object");
        return 0;
    }
    // A queued directory is work for one more of the run's threads.
    if (m_StartedWorkers.load(std::memory_order_relaxed) < m_BaseWorkers)
        StartNextWorker(m_BaseWorkers);
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

int TRV_FileScanner::FinishScanTask(TRV_FileScanTask* task, int ok, uint32_t code)
{
    if (!task)
        return 0;
    {
        ScopedLock lock(m_Lock);
        task->SetStatus(ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
        task->SetStatusCode(code);
        m_CompletedScanTasks.fetch_add(1);
        if (!ok)
            m_ErrorTasks.fetch_add(1);
        UpdateProgress();
    }
    FinishRoot(task);
    return 1;
}

void TRV_FileScanner::FinishRoot(TRV_FileScanTask* root)
{
    CallTaskCallback(root, TRV_SCAN_EVENT_TASK_FINISHED);
    // The idle workers wait for a sub-task on the queue's count: one count
    // for each lets them find the scan done now (they find no item); the
    // stop takes back the counts none of them took.
    if (m_DirScanMode != TRV_SCAN_MODE_PERFORMANCE || !IsScanDone() || !m_SubTasks)
        return;
    if (TRV_Semaphore* ready = m_SubTasks->GetReady())
        ready->ReleaseMany(m_StartedWorkers.load());
}

void TRV_FileScanner::AddHold(TRV_FileScanTask* root)
{
    ScopedLock lock(m_Lock);
    root->AddPendingSubTask();
}

void TRV_FileScanner::ReleaseHold(TRV_FileScanTask* root)
{
    bool completed = false;
    {
        ScopedLock lock(m_Lock);
        root->DelPendingSubTask();
        const uint32_t rootStatus = root->GetStatus();
        completed = root->GetPendingSubTasks() == 0 &&
                    (rootStatus == TRV_STATUS_COMPLETED || rootStatus == TRV_STATUS_FAILED);
        if (completed) {
            m_CompletedScanTasks.fetch_add(1);
            UpdateProgress();
        }
    }
    if (completed)
        FinishRoot(root);
}

int TRV_FileScanner::ReleaseTask(TRV_FileScanTask* task, int ok, uint32_t code)
{
    if (!task)
        return 0;
    TRV_FileScanTask* root = task->GetParent();
    const bool subTask = root != nullptr;
    bool completed = false;
    {
        ScopedLock lock(m_Lock);
        task->SetStatus(ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
        task->SetStatusCode(code);
        if (subTask) {
            root->DelPendingSubTask();
            if (!ok)
                m_ErrorTasks.fetch_add(1);
            const uint32_t rootStatus = root->GetStatus();
            completed = root->GetPendingSubTasks() == 0 &&
                        (rootStatus == TRV_STATUS_COMPLETED || rootStatus == TRV_STATUS_FAILED);
        } else {
            root = task;
            completed = root->GetPendingSubTasks() == 0;
        }
        if (completed) {
            m_CompletedScanTasks.fetch_add(1);
            UpdateProgress();
        }
    }
    if (subTask)
        delete task;
    if (completed)
        FinishRoot(root);
    return 1;
}

void TRV_FileScanner::AddFollowedLink(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_FollowedLock);
    if (m_FollowedLinks.size() < 100)
        m_FollowedLinks.push_back(path);
}

std::vector<std::string> TRV_FileScanner::GetFollowedLinks() const
{
    std::lock_guard<std::mutex> lock(m_FollowedLock);
    return m_FollowedLinks;
}
