#include "classify/TRV_ClsManagerW.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <cerrno>

#include "classify/TRV_ClsManager.h"
#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Signature.h"
#include "engine/TRV_HbkFileDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_SafeCopy.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "process/TRV_CommandLine.h"
#include "process/TRV_Process.h"
#include "reports/TRV_HbkFilePool.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_Mutex.h"
#include "threads/TRV_Semaphore.h"
#include "settings/TRV_ClsOperation.h"

namespace {

constexpr uint32_t kPoll = 100;
// Most files a recording worker takes from the process queue at once.
constexpr uint32_t kBatch = 64;
// Longest wait (ms) for a recording worker's batch to fill; what is ready
// then is taken, so the last files of a run wait no longer than this.
constexpr uint32_t kGather = 10;
// Most files a recording worker keeps queued for the results (their tasks
// given back) before it waits for the results' lock.
constexpr size_t kMaxPending = 4096;
constexpr uint32_t kNoName = UINT32_MAX;
constexpr uint32_t kQueueCapacity = 64;
constexpr uint32_t kWriterExitWait = 5000;
constexpr uint32_t kNoJob = 0xFFFFFFFFu;
// Commands of the copy blocks.
constexpr uint32_t kCommandData = 0;
constexpr uint32_t kCommandStop = 2;
constexpr uint32_t kCommandAbort = 3;
constexpr const char* kLinkExtension = "lnk";

std::string UniqueName(const std::string& directory, const std::string& base, const char* extension, uint32_t n)
{
    std::string name = directory + "/" + base + "_cls(" + std::to_string(n) + ")";
    if (extension && *extension)
        name += std::string(".") + extension;
    return name;
}

}  // namespace

class TRV_ClsManagerW::WriteThread : public TRV_ThreadObj {
public:
    explicit WriteThread(TRV_ClsManagerW* worker) : m_Worker(worker) {}
    ~WriteThread() override { Unlock(__FILE__); }
    WriteThread(const WriteThread&) = delete;
    WriteThread& operator=(const WriteThread&) = delete;
    uint32_t ThreadFunc() override { return m_Worker->WriteThreadFunc(); }

private:
    TRV_ClsManagerW* m_Worker;
};

// Holds the run's destination lock (an automatic-reset event) for its scope.
class TRV_ClsManagerW::DestLock {
public:
    explicit DestLock(TRV_Event* event) : m_Event(event) { m_Event->Wait(TRV_INFINITE); }
    ~DestLock() { m_Event->Set(); }
    DestLock(const DestLock&) = delete;
    DestLock& operator=(const DestLock&) = delete;

private:
    TRV_Event* m_Event;
};

TRV_ClsManagerW::TRV_ClsManagerW(TRV_ClsManager* manager)
    : m_Manager(manager),
      m_Operation(manager->GetClsOperation()),
      m_Module(manager->GetModule()),
      m_ProcessLog(manager->GetProcessLog()),
      m_ProcessQueue(manager->GetProcessQueue()),
      m_PauseEvent(manager->GetPauseEvent()),
      m_DestReady(manager->GetDestReady()),
      m_AbortEvent(manager->GetAbortEvent()),
      m_ProcessMode(manager->GetClsOperation()->GetProcessMode()),
      m_ProcessUserNames(manager->GetClsOperation()->GetProcessUserNames() ? 1 : 0),
      m_WriteQueue(kQueueCapacity),
      m_FreeQueue(kQueueCapacity),
      m_WriteDone(1, 0),
      m_WriteError(1, 0),
      m_WriterExit(1, 1),
      m_WriteThread(new WriteThread(this))
{
    int valid = TRV_ThreadObj::IsObjectValid() && m_WriteQueue.IsObjectValid() && m_FreeQueue.IsObjectValid() &&
                m_WriteDone.IsObjectValid() && m_WriteError.IsObjectValid() && m_WriterExit.IsObjectValid() &&
                m_WriteThread->IsObjectValid();
    if (m_ProcessMode == TRV_CLS_PROCESS_CLASSIFY)
        m_EntryPool = manager->GetClsReport()->AddWorkerPool();
    if (valid && !InitCopyBuffers()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_CopyBuffer");
        valid = 0;
    }
    SetObjectValid(valid ? 1 : 0);
}

TRV_ClsManagerW::~TRV_ClsManagerW()
{
    Stop();
    delete m_WriteThread;
    ReleaseCopyBuffers();
}

int TRV_ClsManagerW::InitCopyBuffers()
{
    uint32_t error = 0;
    if (!m_OwnBuffer.Init(TRV_CLS_COPY_BUFFER, &error))
        return 0;
    m_Buffers.resize(TRV_CLS_COPY_BUFFERS);
    for (TRV_CopyBuffer& buffer : m_Buffers) {
        if (!buffer.Init(TRV_CLS_COPY_BUFFER, &error) || !m_FreeQueue.PushItem(&buffer))
            return 0;
    }
    return 1;
}

void TRV_ClsManagerW::ReleaseCopyBuffers()
{
    TRV_CopyBuffer* buffer = nullptr;
    while (m_WriteQueue.PopItem(&buffer, 0)) {
    }
    while (m_FreeQueue.PopItem(&buffer, 0)) {
    }
    m_Buffers.clear();
    m_OwnBuffer.Release();
}

// ---- threads

int TRV_ClsManagerW::Start()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ClsManagerW::Start: Already running");
        return 0;
    }
    m_ActionCounter = 0;
    m_Status.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    // The writer first: the process thread hands it blocks and stops it.
    // Only copies write through it; a worker that records, links or runs
    // commands has none (its exit stays signalled).
    if (UsesWriter()) {
        m_WriterExit.Reset();
        if (!m_WriteThread->Lock("TRV_ClsManagerW::WriteThread", &error)) {
            m_WriterExit.Set();
            m_Status.store(TRV_STATUS_IDLE);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsManagerW::Start: Cannot start CLS worker write thread (ERR:%lu)",
                       static_cast<unsigned long>(error));
            return 0;
        }
    }
    if (!Lock("TRV_ClsManagerW::Start", &error)) {
        StopWriteThread();
        m_WriteThread->Unlock(__FILE__);
        m_Status.store(TRV_STATUS_IDLE);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start CLS worker process thread");
        return 0;
    }
    return 1;
}

int TRV_ClsManagerW::Stop()
{
    Unlock(__FILE__);
    // The process thread stopped the writer on its way out; one that does
    // not end in time is told through its own stop event.
    if (m_WriterExit.Wait(kWriterExitWait) != TRV_WAIT_OBJECT)
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ClsManagerW::Stop: write thread exit timeout !!!");
    m_WriteThread->Unlock(__FILE__);
    return 1;
}

bool TRV_ClsManagerW::UsesWriter() const
{
    return m_ProcessMode != TRV_CLS_PROCESS_CLASSIFY && m_ProcessMode != TRV_CLS_PROCESS_LINK &&
           m_ProcessMode != TRV_CLS_PROCESS_EXECUTE;
}

int TRV_ClsManagerW::IsStopSet()
{
    return GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

uint32_t TRV_ClsManagerW::ThreadFunc()
{
    // Recording files is cheap, so a worker takes the ready tasks in
    // batches (a share of half the pool, so that every worker gets some and
    // the workers, each holding its batch only while it classifies it, leave
    // the scanners the other half; but never under half a batch, since
    // wake-ups that bring few files cost more than the files, and workers
    // beyond the scanners' pace would only add wake-ups) and gives them back
    // in one step; a worker that copies, moves or runs a command takes one
    // file at a time, leaving the others to the workers that are free.
    const uint32_t workers = std::max<uint32_t>(1, m_Operation->GetProcessOptions()->GetStreamCount());
    const uint32_t limit = m_ProcessMode == TRV_CLS_PROCESS_CLASSIFY
                               ? std::clamp<uint32_t>(m_Manager->GetTaskCount() / (2 * workers), kBatch / 2, kBatch)
                               : 1;
    TRV_Semaphore* ready = m_ProcessQueue->GetReady();
    TRV_Mutex* lock = m_ProcessQueue->GetLock();
    TRV_FileTask* batch[kBatch];
    bool running = true;
    while (running) {
        // A recording worker sleeps until half a batch is ready (or a
        // moment passes) and takes up to a whole one: a release that does
        // not fill half a batch wakes no one, so idle workers stay asleep
        // instead of each taking a file or two (the wake-ups cost more
        // than recording the files). With files still to record it does
        // not sleep at all.
        const uint32_t counted =
            limit > 1 ? ready->TakeAtLeast(limit / 2, limit, m_Held.empty() && m_Pending.empty() ? kGather : 0)
                      : (ready->Wait(kPoll) == TRV_WAIT_OBJECT ? 1 : 0);
        if (counted) {
            uint32_t taken = 0;
            lock->Lock(TRV_INFINITE);
            while (taken < counted && m_ProcessQueue->GetQueue()->PopItem(&batch[taken]))
                ++taken;
            lock->Unlock();
            uint32_t next = 0;
            while (next < taken) {
                TRV_FileTask* task = batch[next++];
                // Empty entries only wake the worker up.
                if (!task)
                    continue;
                int passed = 0;
                int ok = 0;
                const size_t first = m_Pending.size();
                const int go_on = ProcessTask(task, &passed, &ok);
                if (DetachTask(task, first))
                    m_Done.push_back({task, passed, ok});
                else
                    m_Held.push_back({task, passed, ok});
                if (!go_on) {
                    running = false;
                    break;
                }
            }
            // The scanners need the tasks more than the results need the
            // files: they go back before the files are recorded.
            if (!m_Done.empty()) {
                m_Manager->ReleaseTaskBatch(m_Done.data(), static_cast<uint32_t>(m_Done.size()));
                m_Done.clear();
            }
            // The files go into the results when no other worker is
            // adding; a worker that finds the results busy goes on with
            // its next batch and adds both then (waiting for the results
            // only with two batches of tasks held or many files queued),
            // so that workers seldom wait for one another.
            if (!FlushHeld(!running || m_Held.size() > limit || m_Pending.size() > kMaxPending))
                running = false;
            // Tasks this worker no longer reaches go back for the others
            // (or the manager's drain).
            while (next < taken) {
                if (batch[next])
                    m_ProcessQueue->PushItem(batch[next]);
                ++next;
            }
            if (!running)
                break;
        } else if ((!m_Held.empty() || !m_Pending.empty()) && !FlushHeld(true)) {
            break;
        }
        if (m_Manager->IsPaused()) {
            if (!FlushHeld(true))
                break;
            m_PauseEvent->Wait(TRV_INFINITE);
        }
        if (IsStopSet())
            break;
    }
    FlushHeld(true);
    StopWriteThread();
    if (m_Status.load() != TRV_STATUS_FAILED)
        m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}

// ---- one file

int TRV_ClsManagerW::CheckFileName(TRV_FileTask* task)
{
    if (task->GetFileName() && *task->GetFileName())
        return 1;
    char shortName[TRV_MAX_PATH];
    TRV_BuildShortName(task->GetDirName() ? task->GetDirName() : "", 250, shortName, sizeof(shortName));
    ReportWorkerError("File Without Name Detected", shortName, TRV_ERR_GENERIC, 0);
    return 0;
}

int TRV_ClsManagerW::MatchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!const_cast<TRV_ClsOperation*>(m_Operation)->GetSearchRules()->DoProcess(task, GetStopEvent(), 0, &result))
        return 0;
    return result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

int TRV_ClsManagerW::ProcessTask(TRV_FileTask* task, int* passedOut, int* okOut)
{
    m_Classes.Clear();
    int passed = CheckFileName(task);
    *passedOut = 0;
    *okOut = 0;
    if (m_ProcessMode == TRV_CLS_PROCESS_MOVE_AND_LINK) {
        // Links (and files named as links) stay where they are.
        const char* extension = TRV_GetExtension(task->GetFileName());
        if (task->IsLinkFile() || (extension && strcmp(extension, kLinkExtension) == 0))
            passed = 0;
    }
    if (m_Operation->GetRuleCount() && !MatchRules(task))
        passed = 0;
    int ok = 1;
    if (passed) {
        if (m_ProcessUserNames)
            task->DoUpdateUserName();
        if (!m_Module->DoClassify(task, GetStopEvent(), &m_Classes)) {
            const int stopping = IsStopSet();
            if (!stopping)
                m_Manager->AbortRun(TRV_ERR_GENERIC);
            *passedOut = passed;
            *okOut = stopping;
            return 0;
        }
        if (m_Classes.Count() && m_ProcessMode == TRV_CLS_PROCESS_CLASSIFY) {
            // Recorded with the rest of the batch (RecordBatch).
            const uint32_t filesPerClass = m_Operation->GetFilesPerClass();
            for (auto* node = m_Classes.GetHead(); node; node = node->m_Next) {
                TRV_ListItem<tagTRV_HBK_FILE_EX*>* entry = nullptr;
                if (m_EntryPool && filesPerClass && !IsKnownFull(node->m_Item))
                    entry = TRV_HbkFilePool::PrepareEntry(m_EntryPool, task);
                m_Pending.push_back({node->m_Item, task, entry});
            }
        } else if (m_Classes.Count()) {
            ok = DoActions(task, &m_Classes);
        }
    }
    *passedOut = passed;
    *okOut = ok;
    if (!ok && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT)
        return 0;
    return 1;
}

int TRV_ClsManagerW::FlushHeld(bool wait)
{
    if (m_Held.empty() && m_Pending.empty())
        return 1;
    int recorded = 0;
    if (!RecordBatch(m_Held.data(), static_cast<uint32_t>(m_Held.size()), wait, &recorded))
        recorded = -1;
    if (recorded == 0)
        return 1;
    if (!m_Held.empty())
        m_Manager->ReleaseTaskBatch(m_Held.data(), static_cast<uint32_t>(m_Held.size()));
    m_Held.clear();
    return recorded > 0 ? 1 : 0;
}

bool TRV_ClsManagerW::IsKnownFull(const TRV_ClsClass* cls) const
{
    return std::find(m_FullClasses.begin(), m_FullClasses.end(), cls) != m_FullClasses.end();
}

bool TRV_ClsManagerW::DetachTask(const TRV_FileTask* task, size_t first)
{
    if (first == m_Pending.size())
        return true;
    if (!m_EntryPool)
        return false;
    const uint32_t filesPerClass = m_Operation->GetFilesPerClass();
    for (size_t i = first; i < m_Pending.size(); ++i) {
        if (!m_Pending[i].entry && filesPerClass && !IsKnownFull(m_Pending[i].pluginClass))
            return false;
    }
    // Files of one directory come one after another: its name is kept once.
    const char* dir = task->GetDirName() ? task->GetDirName() : "";
    if (m_LastDir == kNoName || strcmp(m_Names.c_str() + m_LastDir, dir) != 0) {
        m_LastDir = static_cast<uint32_t>(m_Names.size());
        m_Names.append(dir);
        m_Names.push_back('\0');
    }
    uint32_t user = kNoName;
    const char* owner = task->GetUserName();
    if (owner && *owner) {
        user = static_cast<uint32_t>(m_Names.size());
        m_Names.append(owner);
        m_Names.push_back('\0');
    }
    m_PendingNames.resize(m_Pending.size());
    for (size_t i = first; i < m_Pending.size(); ++i) {
        m_Pending[i].task = nullptr;
        m_Pending[i].sizeOnDisk = task->GetSizeOnDisk();
        m_PendingNames[i] = {m_LastDir, user};
    }
    // Counted before the task goes back, so that the run cannot end
    // between the two.
    const uint32_t count = static_cast<uint32_t>(m_Pending.size() - first);
    m_Detached += count;
    m_Manager->AddUnrecorded(count);
    return true;
}

int TRV_ClsManagerW::RecordBatch(TRV_ClsManager::FinishedTask* finished, uint32_t count, bool wait, int* recorded)
{
    *recorded = 1;
    if (m_Pending.empty())
        return 1;
    TRV_ClsReport* report = m_Manager->GetClsReport();
    TRV_ClsResultsModule* results = report->GetResultsModule();
    const uint32_t pending = static_cast<uint32_t>(m_Pending.size());
    for (uint32_t i = 0; m_Detached && i < pending; ++i) {
        if (!m_Pending[i].task) {
            m_Pending[i].dirName = m_Names.c_str() + m_PendingNames[i].dir;
            m_Pending[i].userName = m_PendingNames[i].user == kNoName ? "" : m_Names.c_str() + m_PendingNames[i].user;
        }
    }
    uint32_t added = 0;
    if (wait) {
        added = results->AddFiles(m_Operation->GetFilesPerClass(), m_Module, m_Pending.data(), pending,
                                  report->GetMemPool(), report->GetPathHash(), report->GetUserList(),
                                  &m_FullClasses);
    } else if (!results->TryAddFiles(m_Operation->GetFilesPerClass(), m_Module, m_Pending.data(), pending,
                                      report->GetMemPool(), report->GetPathHash(), report->GetUserList(),
                                      &m_FullClasses, &added)) {
        *recorded = 0;
        return 1;
    }
    int ok = 1;
    if (added < pending) {
        // A file the tree could not take fails the run; it and the files
        // after it count as failed.
        m_Manager->AbortRun(TRV_ERR_GENERIC);
        m_Status.store(TRV_STATUS_FAILED);
        // Files whose tasks went back were counted as done already: they
        // count as failed now.
        uint32_t failedDetached = 0;
        const TRV_FileTask* failed = nullptr;
        for (uint32_t i = added; i < pending; ++i) {
            if (!m_Pending[i].task)
                ++failedDetached;
            else if (!failed)
                failed = m_Pending[i].task;
        }
        m_Manager->CountFailedFiles(failedDetached);
        bool after = false;
        for (uint32_t i = 0; failed && i < count; ++i) {
            after = after || finished[i].task == failed;
            if (after)
                finished[i].ok = 0;
        }
        ok = 0;
    }
    m_Pending.clear();
    m_PendingNames.clear();
    m_Names.clear();
    m_LastDir = kNoName;
    m_Manager->RemoveUnrecorded(m_Detached);
    m_Detached = 0;
    return ok;
}

int TRV_ClsManagerW::DoActions(TRV_FileTask* task, TRV_List<TRV_ClsClass*>* classes)
{
    const bool move = m_ProcessMode == TRV_CLS_PROCESS_MOVE || m_ProcessMode == TRV_CLS_PROCESS_MOVE_AND_LINK;
    int result = 1;
    bool skipped = false;
    std::vector<std::string> copies;
    for (auto* node = classes->GetHead(); node && !skipped; node = node->m_Next) {
        if (m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT) {
            skipped = true;
            break;
        }
        m_Groups.Clear();
        m_Module->GetClassGroups(node->m_Item, &m_Groups);
        for (auto* group = m_Groups.GetHead(); group; group = group->m_Next) {
            if (m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT || IsStopSet()) {
                skipped = true;
                break;
            }
            int done = 0;
            switch (m_ProcessMode) {
            case TRV_CLS_PROCESS_LINK:
                done = DoLinkFile(task, group->m_Item, node->m_Item);
                break;
            case TRV_CLS_PROCESS_EXECUTE:
                done = DoExecute(task, group->m_Item, node->m_Item);
                break;
            default: {
                std::string destination;
                done = DoCopyFile(m_ActionCounter, task, group->m_Item, node->m_Item, move ? 1 : 0, &destination);
                if (done)
                    copies.push_back(destination);
                break;
            }
            }
            ++m_ActionCounter;
            // A file fails when any of its actions failed.
            if (!done) {
                result = 0;
                // A move that cannot make one of its copies stops there.
                if (move) {
                    skipped = true;
                    break;
                }
            }
        }
    }
    if (!move || copies.empty())
        return result;
    if (result && !skipped)
        return FinishMove(task, copies);
    // The move did not complete: the source keeps the data, the copies
    // made of it go.
    for (const std::string& copy : copies)
        TRV_DeleteFile(copy.c_str());
    return result;
}

int TRV_ClsManagerW::FinishMove(TRV_FileTask* task, const std::vector<std::string>& copies)
{
    // Reached from its input through the walker: never through a link, only
    // in the directory the scan listed it from.
    uint32_t error = 0;
    TRV_TreeWalker walker;
    if (!TRV_HbkDeleteScanned(&walker, task->GetScanRoot(), task->GetFullName(), task->GetTreeCheck(),
                              task->GetAttributes(), m_Operation->GetProcessOptions(), GetStopEvent(), &error)) {
        // The copies stay: the source may have been changed by a wipe.
        ReportWorkerError("Error Deleting Source File", task->GetFullName(), error, 0);
        return 0;
    }
    if (m_ProcessMode != TRV_CLS_PROCESS_MOVE_AND_LINK)
        return 1;
    const std::string link = std::string(task->GetFullName()) + "." + kLinkExtension;
    if (!TRV_CreateSymbolicLink(copies.front().c_str(), link.c_str(), &error)) {
        ReportWorkerError("Error Creating Link File", link.c_str(), error, 1);
        return 0;
    }
    return 1;
}

// ---- destinations

int TRV_ClsManagerW::BuildClassDir(TRV_ClsClassGroup* group, TRV_ClsClass* cls, std::string* directory)
{
    std::vector<const TRV_ClsClassGroup*> levels;
    for (const TRV_ClsClassGroup* level = group; level; level = level->GetParentGroup())
        levels.push_back(level);
    std::string path = m_Manager->GetDestRoot();
    if (path == "/")
        path.clear();
    std::string component;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        TRV_ClsManager::BuildDestComponent((*it)->GetGroupName(), &component);
        path += "/" + component;
    }
    TRV_ClsManager::BuildDestComponent(cls->GetClassName(), &component);
    path += "/" + component;
    *directory = path;
    return 1;
}

int TRV_ClsManagerW::PrepareClassDir(TRV_ClsClassGroup* group, TRV_ClsClass* cls, std::string* directory)
{
    BuildClassDir(group, cls, directory);
    DestLock lock(m_DestReady);
    uint32_t error = 0;
    if (!m_Manager->ValidateDestPath(directory->c_str(), &error)) {
        ReportWorkerError("Cannot Create Destination Directory", directory->c_str(), error, 1);
        return 0;
    }
    return 1;
}

int TRV_ClsManagerW::BuildDestFileName(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls,
                                       Claim claim, std::string* destination, TRV_SafeCopy* copy)
{
    std::string directory;
    BuildClassDir(group, cls, &directory);
    DestLock lock(m_DestReady);
    uint32_t error = 0;
    if (!m_Manager->ValidateDestPath(directory.c_str(), &error)) {
        ReportWorkerError("Cannot Create Destination Directory", directory.c_str(), error, 1);
        return 0;
    }
    std::string name;
    TRV_ClsManager::BuildDestComponent(task->GetFileName(), &name);
    std::string base = name;
    const char* extension = kLinkExtension;
    if (claim != Claim::Link) {
        const char* dot = TRV_GetExtension(name.c_str());
        extension = dot;
        if (dot)
            base = name.substr(0, static_cast<size_t>(dot - name.c_str()) - 1);
    }
    std::string candidate = directory + "/" + base + (claim == Claim::Link ? ".lnk" : "");
    if (claim != Claim::Link)
        candidate = directory + "/" + name;
    for (uint32_t n = 1;; ++n) {
        int claimed = 0;
        switch (claim) {
        case Claim::File:
            // The finished copy takes the name; never over an existing entry.
            claimed = copy->Commit(candidate.c_str(), 0, &error);
            break;
        case Claim::Link:
            claimed = TRV_CreateSymbolicLink(task->GetFullName(), candidate.c_str(), &error);
            break;
        case Claim::LinkCopy:
            claimed = TRV_CopyLinkFile(task->GetFullName(), candidate.c_str(), &error);
            break;
        }
        if (claimed) {
            *destination = candidate;
            return 1;
        }
        if (error != TRV_ERR_ALREADY_EXISTS) {
            if (claim == Claim::File)
                ReportWorkerError("Error Writing File", candidate.c_str(), error, 1);
            else if (claim == Claim::Link)
                ReportWorkerError("Error Creating Link File", candidate.c_str(), error, 1);
            else
                ReportWorkerError("Cannot Copy Link File", task->GetFullName(), error, 1);
            return 0;
        }
        if (n >= TRV_CLS_MAX_UNIQUE) {
            ReportWorkerError("Error Generating Unique File Name", candidate.c_str(), TRV_ERR_GENERIC, 1);
            return 0;
        }
        candidate = UniqueName(directory, base, extension, n);
    }
}

int TRV_ClsManagerW::DoLinkFile(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls)
{
    std::string destination;
    return BuildDestFileName(task, group, cls, Claim::Link, &destination, nullptr);
}

// ---- copies

int TRV_ClsManagerW::DoCopyFile(uint32_t jobId, TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls,
                                int verify, std::string* destination)
{
    if (task->IsLinkFile())
        return BuildDestFileName(task, group, cls, Claim::LinkCopy, destination, nullptr);
    const char* source = task->GetFullName();
    tagTRV_FILE_INFO before{};
    uint32_t error = 0;
    TRV_RawFile input;
    uint64_t size = 0;
    if (!TRV_GetFileInfo(source, TRV_FILE_INFO_FOLLOW_LINKS, &before, &error) ||
        !input.OpenRead(source, 0, &error) || !input.GetSize(&size, &error)) {
        ReportWorkerError("Cannot Open File", source, error, 0);
        return 0;
    }
    // The content goes to a temporary file in the class directory, which
    // takes the file's name only when complete.
    std::string directory;
    if (!PrepareClassDir(group, cls, &directory))
        return 0;
    std::string name;
    TRV_ClsManager::BuildDestComponent(task->GetFileName(), &name);
    TRV_SafeCopy copy;
    if (!copy.Create((directory + "/" + name).c_str(), &error)) {
        ReportWorkerError("Cannot Create File", (directory + "/" + name).c_str(), error, 1);
        return 0;
    }
    // Written, read back and finished through the descriptor the copy was
    // made with (its path in /proc), never through its name.
    const std::string held = copy.GetHeldPath();
    const char* target = held.c_str();
    uint32_t crc = 0;
    int copied = 0;
    // The kind of copy follows the size the file has now, not the one the
    // scan saw.
    if (size < TRV_CLS_LARGE_FILE) {
        auto going = [this](uint64_t) { return IsStopSet() ? 0 : 1; };
        copied = copy.CopyFrom(source, &error, going);
        if (!copied && error != TRV_ERR_STOPPED)
            ReportWorkerError("Error Writing File", (directory + "/" + name).c_str(), error, 1);
    } else {
        copied = copy.SetSource(source, &error) ? DoDbCopy(&input, source, target, size, jobId, &crc) : 0;
        if (!copied && error)
            ReportWorkerError("Cannot Open File", source, error, 0);
        if (copied && verify && !VerifyCopy(source, target, size, crc, before))
            return 0;
    }
    input.Close();
    if (!copied)
        return 0;
    const uint32_t metaData = m_Operation->GetProcessOptions()->GetCopyMetaData() & TRV_COPY_META_ALL;
    if (metaData && !TRV_CopyFileMetaData(source, target, metaData, &error)) {
        ReportWorkerError("Cannot Copy Meta Data", (directory + "/" + name).c_str(), error, 1);
        return 0;
    }
    if (verify && size < TRV_CLS_LARGE_FILE) {
        // The small copy is checked by the copy routine: the source
        // unchanged, the copy of the same content.
        if (!copy.Verify(&error)) {
            ReportWorkerError("Copy Verification Failed", source, error ? error : TRV_ERR_VERIFY_FAILED, 0);
            return 0;
        }
    }
    return BuildDestFileName(task, group, cls, Claim::File, destination, &copy);
}

TRV_CopyBuffer* TRV_ClsManagerW::TakeFreeBuffer(int* stopped)
{
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (m_FreeQueue.PopItem(&buffer, kPoll) && buffer)
            return buffer;
        if (IsStopSet() || m_WriteError.Wait(0) == TRV_WAIT_OBJECT) {
            *stopped = 1;
            return nullptr;
        }
    }
}

int TRV_ClsManagerW::QueueAbort(uint32_t jobId)
{
    // The writer gives every block back, so a free one always comes.
    TRV_CopyBuffer* buffer = nullptr;
    while (!m_FreeQueue.PopItem(&buffer, kPoll) || !buffer) {
    }
    buffer->SetCommand(kCommandAbort);
    buffer->SetTaskId(jobId);
    buffer->SetActiveLength(0);
    return m_WriteQueue.PushItem(buffer);
}

int TRV_ClsManagerW::DoDbCopy(TRV_RawFile* input, const char* source, const char* destination, uint64_t size,
                              uint32_t jobId, uint32_t* crc)
{
    TRV_RawFile direct;
    uint32_t error = 0;
    if (!direct.OpenRead(source, 1, &error)) {
        ReportWorkerError("Error Accessing Source File", source, error, 0);
        TRV_DeleteFile(destination);
        return 0;
    }
    m_WriteDone.Reset();
    m_WriteError.Reset();
    const uint32_t blockDelay = m_Operation->GetProcessOptions()->GetBlockDelay();
    const uint32_t invalid = TRV_TranslateOsError(EINVAL);
    uint64_t position = 0;
    int queued = 0;
    int failed = 0;
    while (position < size) {
        int stopped = 0;
        TRV_CopyBuffer* buffer = TakeFreeBuffer(&stopped);
        if (!buffer) {
            failed = 1;
            break;
        }
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(size - position, buffer->GetBufferLength()));
        uint32_t got = 0;
        int read = 0;
        if (want == buffer->GetBufferLength() && direct.IsDirect()) {
            read = direct.ReadAt(buffer->GetDataBuffer(), want, position, &got, &error);
            if (!read && error == invalid)
                read = input->ReadAt(buffer->GetDataBuffer(), want, position, &got, &error);
        } else {
            read = input->ReadAt(buffer->GetDataBuffer(), want, position, &got, &error);
        }
        if (!read || got != want) {
            // A short read: the file shrank while it was copied.
            ReportWorkerError("Error Reading Source File", source, read ? TRV_ERR_VERIFY_DIFFERENT : error, 0);
            m_FreeQueue.PushItem(buffer);
            failed = 1;
            break;
        }
        *crc = TRV_CalcBufferCrc(*crc, buffer->GetDataBuffer(), got);
        buffer->SetCommand(kCommandData);
        buffer->SetTaskId(jobId);
        buffer->SetTask(nullptr);
        buffer->SetFirstBuffer(position == 0);
        buffer->SetDestFileName(destination);
        buffer->SetFilePos(position);
        buffer->SetLastBuffer(position + got == size);
        buffer->SetActiveLength(got);
        if (!m_WriteQueue.PushItem(buffer)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsManagerW::DoDbCopy: WriteQueue Push Error");
            m_FreeQueue.PushItem(buffer);
            failed = 1;
            break;
        }
        queued = 1;
        position += got;
        if ((blockDelay && GetStopEvent()->Wait(blockDelay) == TRV_WAIT_OBJECT) ||
            m_WriteError.Wait(0) == TRV_WAIT_OBJECT) {
            failed = 1;
            break;
        }
    }
    direct.Close();
    while (!failed) {
        if (m_WriteDone.Wait(kPoll) == TRV_WAIT_OBJECT)
            break;
        if (IsStopSet() || m_WriteError.Wait(0) == TRV_WAIT_OBJECT)
            failed = 1;
    }
    if (!failed)
        return 1;
    // The writer deletes what it wrote of a failed job; a job it never saw
    // leaves only the claimed empty file.
    if (m_WriteError.Wait(0) != TRV_WAIT_OBJECT) {
        if (queued)
            QueueAbort(jobId);
        else
            TRV_DeleteFile(destination);
    }
    return 0;
}

int TRV_ClsManagerW::VerifyCopy(const char* source, const char* destination, uint64_t size, uint32_t crc,
                                const tagTRV_FILE_INFO& before)
{
    tagTRV_FILE_INFO after{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(source, TRV_FILE_INFO_FOLLOW_LINKS, &after, &error) || after.Size != before.Size ||
        after.FileDate.ModificationDate != before.FileDate.ModificationDate) {
        ReportWorkerError("Source File Changed During Copy", source, TRV_ERR_VERIFY_DIFFERENT, 0);
        return 0;
    }
    TRV_RawFile copy;
    uint64_t copySize = 0;
    if (!copy.OpenRead(destination, 0, &error) || !copy.GetSize(&copySize, &error)) {
        ReportWorkerError("Copy Verification Failed", destination, error ? error : TRV_ERR_VERIFY_FAILED, 0);
        return 0;
    }
    uint32_t check = 0;
    uint64_t position = 0;
    uint8_t* data = m_OwnBuffer.GetDataBuffer();
    while (copySize == size && position < copySize) {
        uint32_t got = 0;
        if (!copy.ReadAt(data, m_OwnBuffer.GetBufferLength(), position, &got, &error) || got == 0)
            break;
        check = TRV_CalcBufferCrc(check, data, got);
        position += got;
    }
    if (copySize != size || position != size || check != crc) {
        ReportWorkerError("Copy Verification Failed", destination, TRV_ERR_VERIFY_DIFFERENT, 0);
        return 0;
    }
    return 1;
}

// ---- the write thread

void TRV_ClsManagerW::CloseDestFiles(int deleteFile)
{
    m_DestDirect.Close();
    m_DestBuffered.Close();
    if (deleteFile && !m_JobDest.empty())
        TRV_DeleteFile(m_JobDest.c_str());
    m_JobOpen = 0;
    m_JobDest.clear();
}

void TRV_ClsManagerW::AbortWriteJob(TRV_CopyBuffer* buffer, const char* message, uint32_t error)
{
    m_FailedJob = buffer->GetTaskId();
    if (m_JobDest.empty())
        m_JobDest = buffer->GetDestFileName();
    const std::string destination = m_JobDest;
    CloseDestFiles(1);
    ReportWorkerError(message, destination.c_str(), error, 1);
    m_WriteError.Set();
}

uint32_t TRV_ClsManagerW::WriteThreadFunc()
{
    const uint32_t invalid = TRV_TranslateOsError(EINVAL);
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (!m_WriteQueue.PopItem(&buffer, kPoll) || !buffer) {
            if (m_WriteThread->GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
                break;
            continue;
        }
        const uint32_t command = buffer->GetCommand();
        if (command == kCommandStop) {
            m_FreeQueue.PushItem(buffer);
            break;
        }
        if (command == kCommandAbort) {
            if (m_JobOpen && m_JobId == buffer->GetTaskId())
                CloseDestFiles(1);
            m_FailedJob = buffer->GetTaskId();
            m_FreeQueue.PushItem(buffer);
            continue;
        }
        if (buffer->IsFirstBuffer()) {
            // A job left open by a reader that failed is not a copy.
            if (m_JobOpen)
                CloseDestFiles(1);
            m_FailedJob = kNoJob;
            uint32_t error = 0;
            m_JobDest = buffer->GetDestFileName();
            if (!m_DestDirect.OpenWrite(buffer->GetDestFileName(), 1, &error) ||
                !m_DestBuffered.OpenWrite(buffer->GetDestFileName(), 0, &error)) {
                AbortWriteJob(buffer, "Cannot create destination file", error);
                m_FreeQueue.PushItem(buffer);
                continue;
            }
            m_JobOpen = 1;
            m_JobId = buffer->GetTaskId();
        } else if (buffer->GetTaskId() == m_FailedJob || !m_JobOpen || m_JobId != buffer->GetTaskId()) {
            m_FreeQueue.PushItem(buffer);
            continue;
        }
        uint32_t error = 0;
        const uint32_t length = buffer->GetActiveLength();
        int written = 0;
        if (length == buffer->GetBufferLength() && m_DestDirect.IsDirect()) {
            written = m_DestDirect.WriteAt(buffer->GetDataBuffer(), length, buffer->GetFilePos(), &error);
            if (!written && error == invalid)
                written = m_DestBuffered.WriteAt(buffer->GetDataBuffer(), length, buffer->GetFilePos(), &error);
        } else {
            written = m_DestBuffered.WriteAt(buffer->GetDataBuffer(), length, buffer->GetFilePos(), &error);
        }
        if (!written) {
            AbortWriteJob(buffer, "Error Writing File", error);
            m_FreeQueue.PushItem(buffer);
            continue;
        }
        if (buffer->IsLastBuffer()) {
            const int closed = m_DestDirect.Close(&error) && m_DestBuffered.Close(&error);
            if (!closed) {
                AbortWriteJob(buffer, "Error Writing File", error);
                m_FreeQueue.PushItem(buffer);
                continue;
            }
            m_JobOpen = 0;
            m_JobDest.clear();
            m_FreeQueue.PushItem(buffer);
            m_WriteDone.Set();
            continue;
        }
        m_FreeQueue.PushItem(buffer);
    }
    // Stopped: a job still open is not a copy.
    if (m_JobOpen)
        CloseDestFiles(1);
    m_WriterExit.Set();
    return 1;
}

void TRV_ClsManagerW::StopWriteThread()
{
    if (m_WriteThread->GetThreadStatus() != TRV_STATUS_RUNNING)
        return;
    TRV_CopyBuffer* buffer = nullptr;
    while (!m_FreeQueue.PopItem(&buffer, kPoll) || !buffer) {
        if (m_WriterExit.Wait(0) == TRV_WAIT_OBJECT)
            return;
    }
    buffer->SetTaskId(kNoJob);
    buffer->SetCommand(kCommandStop);
    m_WriteQueue.PushItem(buffer);
    m_WriterExit.Wait(TRV_INFINITE);
}

// ---- custom commands

int TRV_ClsManagerW::DoExecute(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls)
{
    const char* command = m_Operation->GetActionValue() ? m_Operation->GetActionValue() : "";
    std::vector<std::string> argv;
    if (!TRV_SplitCommandLine(command, &argv) || argv.empty()) {
        ReportWorkerError("Error Error Executing Custom Command", command, TRV_ERR_NOT_FOUND, 1);
        return 0;
    }
    char groupPath[TRV_MAX_PATH] = "";
    uint32_t length = 0;
    group->BuildFullFilePath(groupPath, sizeof(groupPath), &length);
    // The class path and the file path are arguments of their own, never
    // parts of a command line.
    argv.push_back(std::string(groupPath) + "/" + cls->GetClassName());
    argv.push_back(task->GetFullName());
    TRV_Process process;
    uint32_t error = 0;
    if (!process.Execute(argv, nullptr, 0, &error)) {
        ReportWorkerError("Error Error Executing Custom Command", command, TRV_ERR_NOT_FOUND, 1);
        return 0;
    }
    while (process.Wait(kPoll) == TRV_WAIT_TIMEOUT) {
        if (IsStopSet()) {
            process.Terminate();
            return 1;
        }
    }
    int32_t code = 0;
    if (process.GetExitCode(&code) && code != 0) {
        char message[TRV_MAX_NAME];
        snprintf(message, sizeof(message), "Custom Command Failed (Exit Code %ld)", static_cast<long>(code));
        ReportWorkerError(message, task->GetFullName(), TRV_ERR_ACTION_FAILED, 0);
        return 0;
    }
    return 1;
}

void TRV_ClsManagerW::ReportWorkerError(const char* message, const char* path, uint32_t error, int fatal)
{
    m_ProcessLog->AddError(TRV_CLS_LOG_HSM, error, path ? path : "", "%s", message);
    if (fatal)
        m_Manager->AbortRun(error);
}
