/*
 * Runs the files of a selection in a classification report through worker threads and keeps the
 * counters for the display. Init checks the operation and stores the selection, StartProcess
 * starts the thread, and DoProcess there makes a fixed set of tasks, starts the workers and walks
 * the selection. Each file takes a task from the free queue, goes through the task queue to a
 * worker and comes back by ReleaseTask. The walking thread applies a task's result to the report
 * when it next meets that task, so ReleaseTask itself leaves the report's lists alone. StopProcess
 * releases a pause, ends the threads and then builds the result rows.
 */
#include "classify/TRV_ClsPreviewProc.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "classify/TRV_ClsPreviewProcW.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "logs/TRV_ProcessOp.h"
#include "reports/TRV_HbkFilePool.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// How long HandOut waits for a free task before it looks at stop and abort again.
constexpr uint32_t kPoll = 100;
// While files are handed out or drained, the rates are renewed no sooner than this after the last
// time, so at most about five times a second.
constexpr uint64_t kRateInterval = 200000;  // microseconds
constexpr uint32_t kLogCls = 0;
constexpr uint32_t kLogCopy = 5;
constexpr const char* kThreadName = "TRV_ClsPreviewProc::StartProcess";

struct StatusRow {
    const char* Name;
    const char* Icon;
};
// The row order is tied to the switch in GetStatusValue, and the bound 4 in the status methods is
// the number of rows; a row added or moved here needs both changed.
constexpr StatusRow kStatusRows[] = {
    {"Total Files", "file_attr_16px.png"},
    {"Total Space", "hard_disk_16px.png"},
    {"Performance", "ram_disk_16px.png"},
    {"Process Time", "time_16px.png"},
};

// The range test relies on the link, copy and move modes having neighbouring values. Init in turn
// takes an accepted mode up to TRV_CLS_PREVIEW_MOVE_AND_LINK as one that needs a destination
// directory.
bool IsPreviewMode(uint32_t mode)
{
    return (mode >= TRV_CLS_PREVIEW_LINK && mode <= TRV_CLS_PREVIEW_MOVE_AND_LINK) ||
           mode == TRV_CLS_PREVIEW_DELETE || mode == TRV_CLS_PREVIEW_COMPRESS;
}

}  // namespace

// m_DestLock is an event used as a lock: signalled means free, and Init gives it its one signal.
// The object is valid only when the base, the log, the three events and both queues are.
TRV_ClsPreviewProc::TRV_ClsPreviewProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                       TRV_ProcessLog* /*processLog*/)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Results("Results", nullptr),
      m_PauseEvent(1, 1),
      m_DestLock(0, 0),
      m_AbortEvent(1, 1),
      m_TaskQueue(TRV_CLS_PREVIEW_QUEUE),
      m_FreeQueue(TRV_CLS_PREVIEW_QUEUE)
{
    if (!m_PauseEvent.IsObjectValid() || !m_DestLock.IsObjectValid() || !m_AbortEvent.IsObjectValid())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
    const int valid = TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                      m_PauseEvent.IsObjectValid() && m_DestLock.IsObjectValid() && m_AbortEvent.IsObjectValid() &&
                      m_TaskQueue.IsObjectValid() && m_FreeQueue.IsObjectValid();
    SetObjectValid(valid ? 1 : 0);
}

TRV_ClsPreviewProc::~TRV_ClsPreviewProc()
{
    // A walk that is paused waits without limit in UpdateProcStatus, so the pause has to be lifted
    // before the threads are ended. ClearAll comes last because StopWorkers still takes its stop
    // tasks from the report's pool, and ClearAll drops m_Report.
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorkers();
    ClearAll();
}

// Puts the object back to the state before Init. No worker may be running, as the queues, the
// registry and the report pointer go away under it.
int TRV_ClsPreviewProc::ResetAll()
{
    ResetProcessState();
    for (auto* counter :
         {&m_Progress, &m_TotalFiles, &m_ProcessedFiles, &m_ErrorFiles, &m_Submitted, &m_Released, &m_XattrsNotSet})
        counter->store(0);
    for (auto* counter : {&m_TotalSpace, &m_ProcessSpace, &m_ProcessTime})
        counter->store(0);
    m_FilesPerSec.store(0.0);
    m_MountPointsLeft.Clear();
    m_Operation = nullptr;
    m_Report = nullptr;
    m_Selection = nullptr;
    m_ProcessMode = 0;
    m_DestRoot[0] = '\0';
    m_CanonicalRoot[0] = '\0';
    m_SelectionFiles = 0;
    m_SelectionSpace = 0;
    m_TasksInCirculation = 0;
    m_Results.Clear();
    m_ProcessLog.Clear();
    m_HandedOut.clear();
    // The tasks live in the report's memory pool, so the leftover pointers are dropped here and
    // not freed.
    tagTRV_CLS_PREVIEW_TASK* task = nullptr;
    while (m_TaskQueue.PopItem(&task, 0)) {
    }
    while (m_FreeQueue.PopItem(&task, 0)) {
    }
    {
        // Directories checked in one run are not taken over into the next; together with the
        // emptied canonical root this makes ValidateDestPath look at them afresh.
        std::lock_guard<std::mutex> lock(m_RegistryLock);
        m_Registry.Clear();
    }
    m_AbortEvent.Reset();
    return 1;
}

int TRV_ClsPreviewProc::ClearAll()
{
    return ResetAll();
}

int TRV_ClsPreviewProc::Init(TRV_ClsOperation* operation, TRV_ClsReport* report, tagTRV_CLS_SELECT* selection)
{
    // Resetting first means that a refused Init leaves m_Operation null, and DoProcess then
    // returns 0 without starting a worker.
    ResetAll();
    if (!operation || !report || !selection) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProc::Init: invalid parameters");
        return 0;
    }
    const uint32_t mode = operation->GetProcessMode();
    if (!IsPreviewMode(mode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProc::Init: invalid process mode - %" PRIu32, mode);
        return 0;
    }
    // The destination must be an absolute path. Delete and compress leave m_DestRoot empty, and
    // ValidateDestPath returns 0 for an empty root.
    if (mode <= TRV_CLS_PREVIEW_MOVE_AND_LINK) {
        const char* root = operation->GetActionValue();
        if (!root || root[0] != '/' || !TRV_NormalizePath(root, m_DestRoot, sizeof(m_DestRoot), 1)) {
            m_DestRoot[0] = '\0';
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProc::Init: invalid destination directory - %s",
                       root ? root : "");
            return 0;
        }
    }
    m_Inputs.clear();
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH];
        // Inputs that are not absolute, or do not normalize, are left out; InputRootOf then finds
        // no match through them.
        if (node->m_Name && node->m_Name[0] == '/' && TRV_NormalizePath(node->m_Name, path, sizeof(path), 1))
            m_Inputs.push_back({path, node->m_Item == TRV_INPUT_FILE ? 1 : 0});
    }
    m_Operation = operation;
    m_Report = report;
    m_Selection = selection;
    m_ProcessMode = mode;
    m_SelectionFiles = selection->FileCount;
    m_SelectionSpace = selection->TotalSpace;
    // The lock starts free; a stale signal cannot let two workers in,
    // since an auto-reset event lets one waiter through per signal.
    while (m_DestLock.Wait(0) == TRV_WAIT_OBJECT) {
    }
    m_DestLock.Set();
    return 1;
}

// The first matching input in the report's order decides. A file input matches its own path only,
// a directory input anything in its tree; with inputs /data and /data/a, the path /data/a/x is
// matched by whichever was listed first. Empty when no input matches.
std::string TRV_ClsPreviewProc::InputRootOf(const char* path) const
{
    for (const InputRoot& input : m_Inputs) {
        if (input.File ? input.Path == (path ? path : "") : TRV_IsPathInTree(input.Path.c_str(), path) != 0)
            return TRV_TreeWalker::RootOf(input.File ? "" : input.Path.c_str(), path, 0);
    }
    return std::string();
}

int TRV_ClsPreviewProc::StartProcess()
{
    // Signalled means not paused: without this the first wait in UpdateProcStatus would hold the
    // walk.
    m_PauseEvent.Set();
    if (!StartProcessThread(kThreadName, "File Classification Preview")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProc::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(TRV_CLS_PREVIEW_RUNNING);
    return 1;
}

uint32_t TRV_ClsPreviewProc::ThreadFunc()
{
    const int ok = DoProcess();
    SetThreadResult(ok);
    return ok ? 1 : 0;
}

int TRV_ClsPreviewProc::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_ClsPreviewProc::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_CLS_PREVIEW_RUNNING);
}

// Tells whether a finished file leaves the report. Move-and-link is not among these modes, so its
// files stay listed. HandOut and ApplyResult both depend on the answer.
int TRV_ClsPreviewProc::RemovesFiles() const
{
    return m_ProcessMode == TRV_CLS_PREVIEW_MOVE || m_ProcessMode == TRV_CLS_PREVIEW_DELETE;
}

// Tests the event without waiting and turns it into the aborted state. ReportWorkerError sets its
// own code before it signals, so that code is kept; TRV_ERR_STOP_REQUESTED is used only when no
// abort was recorded yet.
int TRV_ClsPreviewProc::IsAbortSet()
{
    if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT) {
        if (!IsAborted())
            SetAborted(TRV_ERR_STOP_REQUESTED);
        return 1;
    }
    return 0;
}

// ---- the run

int TRV_ClsPreviewProc::FillOutputQueue()
{
    const uint32_t streams = m_Operation->GetProcessOptions()->GetStreamCount();
    // The number of tasks limits how far the walk can run ahead of the workers. A stream count of
    // 0 is taken as one worker, as in StartWorkers.
    const uint32_t wanted = (streams ? streams : 1) * TRV_CLS_PREVIEW_TASKS_PER_WORKER;
    // No more tasks than a queue has slots, so that pushing a task back to either queue finds
    // room.
    for (uint32_t i = 0; i < wanted && m_TasksInCirculation < TRV_CLS_PREVIEW_QUEUE; ++i) {
        auto* task = reinterpret_cast<tagTRV_CLS_PREVIEW_TASK*>(
            m_Report->GetMemPool()->AllocBuffer(sizeof(tagTRV_CLS_PREVIEW_TASK)));
        if (!task)
            return 0;
        memset(task, 0, sizeof(*task));
        // -1 means no result to apply; ApplyResult acts on 1 alone.
        task->Result = -1;
        if (!m_FreeQueue.PushItem(task))
            break;
        ++m_TasksInCirculation;
    }
    return 1;
}

// All workers start or none stay: when one fails, it is deleted and those already running are
// stopped before 0 is returned.
int TRV_ClsPreviewProc::StartWorkers()
{
    const uint32_t streams = m_Operation->GetProcessOptions()->GetStreamCount();
    for (uint32_t i = 0; i < (streams ? streams : 1); ++i) {
        auto* worker = new (std::nothrow) TRV_ClsPreviewProcW(this, &m_TaskQueue, &m_PauseEvent, &m_DestLock,
                                                              &m_AbortEvent, m_Report->GetPathHash(), &m_ProcessLog);
        if (!worker || !worker->IsObjectValid() || !worker->Start()) {
            delete worker;
            StopWorkers();
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsProc::DoPreviewProc: Cannot start process threads");
            return 0;
        }
        worker->SetIndex(static_cast<int32_t>(i));
        m_Workers.AddItemToTail(worker, i);
    }
    return 1;
}

// Can be called repeatedly (end of DoProcess, StopProcess, destructor); with no workers left it
// returns at once. Each worker is offered a stop task first, then stopped and deleted one by one.
void TRV_ClsPreviewProc::StopWorkers()
{
    if (!m_Workers.Count())
        return;
    for (uint32_t i = 0; i < m_Workers.Count() && m_Report; ++i) {
        // Stop tasks are allocated anew instead of taken from the free queue, which may be empty
        // while the workers are busy. Kind 0 marks a stop, Kind 1 a file.
        auto* stop = reinterpret_cast<tagTRV_CLS_PREVIEW_TASK*>(
            m_Report->GetMemPool()->AllocBuffer(sizeof(tagTRV_CLS_PREVIEW_TASK)));
        if (!stop)
            break;
        memset(stop, 0, sizeof(*stop));
        stop->Kind = 0;
        stop->Result = -1;
        // A full ring: the worker ends by its own stop below.
        m_TaskQueue.PushItem(stop);
    }
    while (TRV_ListItem<TRV_ClsPreviewProcW*>* head = m_Workers.GetHead()) {
        TRV_ClsPreviewProcW* worker = head->m_Item;
        m_Workers.DeleteListItem(head);
        worker->Stop();
        delete worker;
    }
}

// Adds the time since mark to the process time, in milliseconds.
void TRV_ClsPreviewProc::UpdateRates(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // Only whole milliseconds are counted and mark moves on by just those, so the rest is not
    // lost: after 200700 microseconds, 200 ms are added, mark advances by 200000 and 700 remain
    // for the next call.
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    const uint64_t total = m_ProcessTime.load() + elapsed;
    m_ProcessTime.store(total);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), total));
    // Progress goes by bytes: 3 GiB done of 4 GiB selected gives 75. A selection of 0 bytes skips
    // the division, and its progress is set at the end of DoProcess.
    if (m_SelectionSpace) {
        const uint64_t progress = m_ProcessSpace.load() * 100 / m_SelectionSpace;
        m_Progress.store(static_cast<uint32_t>(progress > 100 ? 100 : progress));
    }
}

// Takes a removed file out of its group and class. This runs on the thread that walks those lists,
// so a removal cannot happen in the middle of the walk's step to the next item.
void TRV_ClsPreviewProc::ApplyResult(tagTRV_CLS_PREVIEW_TASK* task)
{
    const int32_t result = task->Result;
    // Cleared before anything else, because DrainFreeTasks puts tasks back and meets them again; a
    // result left in place would remove the same file twice.
    task->Result = -1;
    if (result != 1 || !RemovesFiles() || !task->File || !task->Class || !task->Item)
        return;
    const int matched = task->File->Filter == 1;
    if (task->Group)
        task->Group->RemoveFile(matched, task->File);
    if (task->Class->GetFileCount())
        task->Class->RemoveFile(matched, task->Item);
}

// Applies the results of the tasks that are back without using the tasks up.
void TRV_ClsPreviewProc::DrainFreeTasks()
{
    tagTRV_CLS_PREVIEW_TASK* task = nullptr;
    std::vector<tagTRV_CLS_PREVIEW_TASK*> taken;
    // The queue is emptied before anything goes back. Pushing each task back inside this loop
    // would refill the queue and the loop would not end.
    while (m_FreeQueue.PopItem(&task, 0)) {
        ApplyResult(task);
        taken.push_back(task);
    }
    for (tagTRV_CLS_PREVIEW_TASK* back : taken)
        m_FreeQueue.PushItem(back);
}

// Called after each file: counts it, holds the walk during a pause and keeps the configured delay
// between files. 0 tells the callers to end the walk.
int TRV_ClsPreviewProc::UpdateProcStatus(uint64_t* mark, uint64_t fileSize)
{
    // These totals count files handed out, not files finished; the latter are counted in
    // ReleaseTask.
    m_TotalFiles.fetch_add(1);
    m_TotalSpace.fetch_add(fileSize);
    if (TRV_GetTickCountUs() - *mark >= kRateInterval)
        UpdateRates(mark);
    m_PauseEvent.Wait(TRV_INFINITE);
    TRV_Event* stop = GetStopEvent();
    // The delay is a wait on the stop event, so a stop cuts it short.
    if (stop->Wait(m_Operation->GetProcessOptions()->GetFileDelay()) == TRV_WAIT_OBJECT)
        return 0;
    return IsAbortSet() ? 0 : 1;
}

// Gives one file to the workers, waiting for a free task when all are in use. 0 when the walk must
// end.
int TRV_ClsPreviewProc::HandOut(uint64_t* mark, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls,
                                TRV_ListItem<tagTRV_HBK_FILE_EX*>* item)
{
    // A selection can reach an item twice, for example through a group and its sub-group. When
    // files are removed, the second visit is skipped and counts as done, as the item may already
    // have left the report.
    if (RemovesFiles() && !m_HandedOut.insert(item).second)
        return 1;
    tagTRV_HBK_FILE_EX* file = item->m_Item;
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        tagTRV_CLS_PREVIEW_TASK* task = nullptr;
        if (!m_FreeQueue.PopItem(&task, kPoll) || !task) {
            if (IsAbortSet())
                return 0;
            continue;
        }
        // The task still carries the result of its last file, which must reach the report before
        // the fields below are overwritten.
        ApplyResult(task);
        task->Kind = 1;
        task->SourcePath[0] = '\0';
        task->DestPath[0] = '\0';
        task->File = file;
        task->Class = cls;
        task->Group = group;
        task->Item = item;
        task->Result = -1;
        // Counted before the push, since a worker may release the task before this thread runs on;
        // m_Released thus never gets ahead of m_Submitted.
        m_Submitted.fetch_add(1);
        if (!m_TaskQueue.PushItem(task)) {
            // Cannot happen with fewer tasks than slots; keep the count right.
            m_Submitted.fetch_sub(1);
            m_FreeQueue.PushItem(task);
            return 0;
        }
        break;
    }
    return UpdateProcStatus(mark, file ? file->Size : 0);
}

// Hands out the files of one class. A class without a pool, or without matching files when only
// selected ones are wanted, counts as done; 0 comes only from HandOut.
int TRV_ClsPreviewProc::ProcessClass(uint64_t* mark, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls)
{
    const int selectedOnly = m_Selection->SelectedOnly;
    if (selectedOnly && cls->GetFilterFiles() == 0)
        return 1;
    TRV_HbkFilePool* pool = cls->GetFilePool();
    if (!pool)
        return 1;
    for (auto* item = pool->GetFileList()->GetHead(); item;) {
        // The next item first: this one may leave the pool.
        auto* next = item->m_Next;
        if (item->m_Item && (!selectedOnly || item->m_Item->Filter == 1) && !HandOut(mark, group, cls, item))
            return 0;
        item = next;
    }
    return 1;
}

int TRV_ClsPreviewProc::ProcessClassList(uint64_t* mark, TRV_ClsResultsGroup* group,
                                         TRV_List<TRV_ClsResultsClass*>* classes)
{
    for (auto* node = classes->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && !ProcessClass(mark, group, node->m_Item))
            return 0;
    }
    return 1;
}

// With group A holding B and D, and B holding C, the classes are processed in the order C, B, D,
// A.
int TRV_ClsPreviewProc::ProcessGroup(uint64_t* mark, TRV_ClsResultsGroup* top)
{
    // Sub-groups first, depth first, then the group's own classes; walked
    // with a stack (the nesting comes from stored reports).
    struct Level {
        TRV_ClsResultsGroup* Group;
        TRV_ListItem<TRV_ClsResultsGroup*>* Next;
    };
    const int selectedOnly = m_Selection->SelectedOnly;
    Level stack[TRV_CLS_RESULTS_MAX_DEPTH + 1];
    uint32_t depth = 0;
    stack[depth++] = {top, top->GetGroupList()->GetHead()};
    while (depth) {
        Level& level = stack[depth - 1];
        // A push writes at index depth, at most TRV_CLS_RESULTS_MAX_DEPTH, which is the last slot.
        // On a full stack deeper groups are not entered, but the classes of the current one are
        // still processed.
        if (level.Next && depth <= TRV_CLS_RESULTS_MAX_DEPTH) {
            TRV_ClsResultsGroup* sub = level.Next->m_Item;
            // Moved on before the sub-group is pushed, so that the walk goes on with the next
            // sibling when it comes back to this level.
            level.Next = level.Next->m_Next;
            if (sub && !(selectedOnly && sub->GetFilterFiles() == 0))
                stack[depth++] = {sub, sub->GetGroupList()->GetHead()};
            continue;
        }
        if (!ProcessClassList(mark, level.Group, level.Group->GetClassList()))
            return 0;
        --depth;
    }
    return 1;
}

// Runs on the process thread from start to end: tasks, workers, walk, drain, stop, final figures.
// Gives 1 when the selection could be walked and the run was not aborted.
int TRV_ClsPreviewProc::DoProcess()
{
    if (!m_Operation || !m_Report || !m_Selection)
        return 0;
    if (!FillOutputQueue())
        return 0;
    if (!StartWorkers())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    // Becomes 0 only when the selection itself is unusable (no parent, unknown mode), which also
    // skips the drain. A walk cut short by a stop or an abort leaves it at 1; those are read from
    // the events.
    int walked = 1;
    switch (m_Selection->SelectMode) {
    case TRV_CLS_SELECT_FILES: {
        TRV_ClsResultsGroup* group = nullptr;
        TRV_ClsResultsClass* cls = nullptr;
        // Files do not name their parents, so the first group and the first class of the selection
        // are taken as the parents of all listed files.
        m_Selection->GroupList.GetHeadItem(&group);
        m_Selection->ClassList.GetHeadItem(&cls);
        if (!group || !cls) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", !group ? "Parent group is not selected." : "Parent class is not selected.");
            walked = 0;
            break;
        }
        for (auto* node = m_Selection->FileList.GetHead(); node && walked; node = node->m_Next) {
            TRV_ListItem<tagTRV_HBK_FILE_EX*>* item = node->m_Item;
            if (!item || !item->m_Item || (m_Selection->SelectedOnly && item->m_Item->Filter != 1))
                continue;
            if (!HandOut(&mark, group, cls, item))
                break;
        }
        break;
    }
    case TRV_CLS_SELECT_CLASSES: {
        TRV_ClsResultsGroup* group = nullptr;
        m_Selection->GroupList.GetHeadItem(&group);
        if (!group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Parent group is not selected.");
            walked = 0;
            break;
        }
        ProcessClassList(&mark, group, &m_Selection->ClassList);
        break;
    }
    case TRV_CLS_SELECT_GROUPS:
        for (auto* node = m_Selection->GroupList.GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !ProcessGroup(&mark, node->m_Item))
                break;
        }
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsProc::DoPreviewProc: invalid select mode - %" PRIu32,
                   m_Selection->SelectMode);
        walked = 0;
        break;
    }
    // Drain: every task handed out comes back (or the run ends by stop or
    // abort). Workers that ended cannot hand tasks back: a run whose
    // workers are all gone stops waiting.
    TRV_Event* stop = GetStopEvent();
    // An empty task queue is not enough, because a task being worked on has left it: with 10
    // submitted, 9 released and nothing queued, one file is still with a worker.
    while (walked && stop->Wait(0) != TRV_WAIT_OBJECT &&
           (m_TaskQueue.Count() || m_Released.load() != m_Submitted.load())) {
        if (IsAbortSet())
            break;
        int running = 0;
        for (auto* node = m_Workers.GetHead(); node; node = node->m_Next)
            running |= node->m_Item->IsRunning();
        if (!running)
            break;
        // Results are applied while waiting too, so the report follows the run and not just its
        // end.
        DrainFreeTasks();
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateRates(&mark);
        stop->Wait(10);
    }
    // The workers end before the last drain, so that tasks they release while stopping are still
    // applied to the report.
    StopWorkers();
    DrainFreeTasks();
    // Called for its effect: an abort signalled late by a worker must be recorded before the
    // progress and the return value are derived from it.
    IsAbortSet();
    UpdateRates(&mark);
    // A run shorter than a millisecond counts as 1 ms, so the rate is calculated over a time that
    // is not zero.
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    m_Progress.store(IsAborted() ? 0 : 100);
    return walked && !IsAborted();
}

// ---- the workers' side

int TRV_ClsPreviewProc::ReleaseTask(tagTRV_CLS_PREVIEW_TASK* task, int success)
{
    // Called when a worker is done with a task. After the push the task belongs to the walking
    // thread, which may refill it at once, so the caller must not touch it again.
    if (!task)
        return 0;
    // kTaskLeft is a third outcome: it counts neither as processed nor as an error, and its Result
    // of 0 keeps the file in the report.
    task->Result = success == 1 ? 1 : 0;
    if (success == 1)
        m_ProcessedFiles.fetch_add(1);
    else if (success != kTaskLeft)
        m_ErrorFiles.fetch_add(1);
    // Counted before the task is back, so the drain never sees it early.
    m_Released.fetch_add(1);
    m_FreeQueue.PushItem(task);
    return 1;
}

void TRV_ClsPreviewProc::ReportWorkerError(const char* message, const char* path, uint32_t code, int endsRun)
{
    // The message goes through "%s", so a percent sign in it is not read as a format.
    m_ProcessLog.AddError(8, code, path ? path : "", "%s", message ? message : "");
    if (endsRun) {
        // The code is set before the event, so whoever sees the event finds the real reason and
        // IsAbortSet does not replace it.
        SetAborted(code);
        m_AbortEvent.Set();
    }
}

// Makes sure a destination directory exists inside the destination root, creating it if needed.
// Workers may call it at the same time. On refusal it returns 0, with the reason logged.
int TRV_ClsPreviewProc::ValidateDestPath(const char* directory, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!directory || !m_DestRoot[0])
        return 0;
    {
        // A directory that passed once is answered from the registry for the rest of the run. The
        // lock is given up before the file system work, so other directories do not wait for it.
        std::lock_guard<std::mutex> lock(m_RegistryLock);
        uint32_t value = 0;
        if (m_Registry.GetItem(directory, &value))
            return 1;
    }
    // Returns 0 so that a failing step can log, set the code and leave in one statement.
    auto refuse = [&](uint32_t code, const char* text) {
        if (error)
            *error = code;
        m_ProcessLog.AddError(kLogCls, code, directory, "Cannot Create Directory (%s)", text);
        return 0;
    };
    auto create = [&](const char* path) {
        uint32_t osError = 0;
        if (TRV_IsDirExists(path) || TRV_CreateDirectory(path, &osError))
            return 1;
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(osError, description, sizeof(description));
        return refuse(osError, description);
    };
    // The root first: its canonical form bounds every directory below.
    if (!TRV_IsPathInside(directory, m_DestRoot))
        return refuse(TRV_ERR_INVALID_PARAM, "outside the destination directory");
    uint32_t canonicalError = 0;
    {
        std::lock_guard<std::mutex> lock(m_RegistryLock);
        // The first caller creates and resolves the root under the lock; the others wait for it
        // and then use the stored result. A failure leaves it empty, so the next call tries again.
        if (!m_CanonicalRoot[0]) {
            if (!create(m_DestRoot))
                return 0;
            if (!TRV_GetCanonicalPath(m_DestRoot, m_CanonicalRoot, sizeof(m_CanonicalRoot), &canonicalError)) {
                m_CanonicalRoot[0] = '\0';
                return refuse(canonicalError, "cannot resolve the destination directory");
            }
        }
    }
    // Nothing is made through a link that leads out of the root: the
    // deepest part that exists is checked before, the directory after.
    auto inside = [&](const char* path) {
        char canonical[TRV_MAX_PATH];
        return TRV_GetCanonicalPath(path, canonical, sizeof(canonical), &canonicalError) &&
               TRV_IsPathInside(canonical, m_CanonicalRoot);
    };
    // Climbs to the deepest part that exists: for /dst/a/b/c with only /dst/a present it tries c,
    // then b, and stops at /dst/a. A path that is its own parent ends the climb.
    char existing[TRV_MAX_PATH];
    TRV_StrnCpy(existing, directory, sizeof(existing));
    while (!TRV_IsPathExists(existing)) {
        char parent[TRV_MAX_PATH];
        if (!TRV_GetDirName(existing, parent, sizeof(parent)) || strcmp(parent, existing) == 0)
            break;
        TRV_StrnCpy(existing, parent, sizeof(existing));
    }
    if (!inside(existing))
        return refuse(TRV_ERR_INVALID_PARAM, "outside the destination directory");
    // Each level below the root is made from its parent's descriptor, the
    // root held open: a directory of the way exchanged for a link since the
    // look above is no way out of the tree (the link is replaced, as the
    // copy's own walk replaces one).
    if (strcmp(directory, m_DestRoot) != 0) {
        TRV_BeneathDir top;
        TRV_BeneathDir made;
        uint32_t madeError = 0;
        if (!top.Open(TRV_GetWalkRoot(m_DestRoot), m_DestRoot, 0, &madeError) ||
            !made.OpenFrom(top, directory, 1, &madeError)) {
            // A link met on the way is reported like a path outside the root, not as a system
            // error.
            if (madeError == TRV_ERR_LINK_IN_PATH || madeError == TRV_ERR_INVALID_PARAM)
                return refuse(TRV_ERR_INVALID_PARAM, "outside the destination directory");
            char description[TRV_MAX_NAME] = {};
            TRV_GetErrorDescr(madeError, description, sizeof(description));
            return refuse(madeError, description);
        }
    }
    if (!inside(directory))
        return refuse(TRV_ERR_INVALID_PARAM, "outside the destination directory");
    std::lock_guard<std::mutex> lock(m_RegistryLock);
    uint32_t value = 0;
    // Looked up again, because another worker may have registered the same directory while the
    // lock was free; that counts as success.
    if (!m_Registry.GetItem(directory, &value) && !m_Registry.AddItem(1u, directory)) {
        m_ProcessLog.AddError(kLogCopy, TRV_ERR_NO_MEMORY, directory, "Cannot Register Destination Directory");
        if (error)
            *error = 0;
        return 0;
    }
    return 1;
}

// ---- stop and status

int TRV_ClsPreviewProc::StopProcess(int cancel)
{
    // Lifts the pause and ends the process thread before the workers, then reads the counters, so
    // the result rows show final numbers.
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorkers();
    char text[TRV_MAX_NAME];
    // Emptied first, so that a second stop does not list the rows twice.
    m_Results.Clear();
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    m_Results.AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    m_Results.AddField("Total Space", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, GetProcessedFiles());
    m_Results.AddField("Processed Files", text, 1);
    TRV_FormatSize(GetProcessedSpace(), text, sizeof(text));
    m_Results.AddField("Processed Space", text, 1);
    m_MountPointsLeft.Report(&m_Results);
    TRV_HbkEngineKit::SayXattrsNotSet(m_XattrsNotSet.load(), TRV_PROCESS_OP_CLS, &m_Results, &m_ProcessLog);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 1);
    snprintf(text, sizeof(text), "%.2f Files/Sec", m_FilesPerSec.load());
    m_Results.AddField("Performance", text, 1);
    // What remains for the else branch is a run that failed without an abort, such as a selection
    // with no parent class.
    if (cancel || IsAborted() || GetProcessStatus() == TRV_STATUS_COMPLETED)
        SetFinalStatus(cancel);
    else
        SetStatusString("Operation Failed");
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_ClsPreviewProc::UpdateStatusString()
{
    FormatStatusString("Total Files: %ld, Processed: %ld, Perf: %.2f Files/sec", static_cast<long>(GetTotalFiles()),
                       static_cast<long>(GetProcessedFiles()), m_FilesPerSec.load());
    return 1;
}

// Gives the row's name and a starting value of "0"; the live value comes from GetStatusValue. Both
// buffers must hold TRV_HBK_STATUS_TEXT bytes.
int TRV_ClsPreviewProc::GetStatusInfo(uint32_t index, char* name, char* value)
{
    if (index >= 4 || !name || !value)
        return 0;
    TRV_StrnCpy(name, kStatusRows[index].Name, TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
    return 1;
}

int TRV_ClsPreviewProc::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (index >= 4 || !buffer || !size)
        return 0;
    switch (index) {
    case 0:
        snprintf(buffer, size, "%" PRIu32, GetTotalFiles());
        break;
    case 1:
        TRV_FormatSize(GetTotalSpace(), buffer, size);
        break;
    case 2:
        snprintf(buffer, size, "%.2f Files/Sec", m_FilesPerSec.load());
        break;
    // Only index 3, the process time, gets here, as larger ones were refused above.
    default:
        TRV_FormatTime(GetProcessTime(), buffer, size);
        break;
    }
    return 1;
}

const char* TRV_ClsPreviewProc::GetStatusIcon(uint32_t index)
{
    return index < 4 ? kStatusRows[index].Icon : TRV_HBK_STATUS_ICON_DEFAULT;
}

// Prints the rows built by StopProcess until an index has no field, so before a stop there is
// nothing to print. A field with an empty value is printed as its name alone.
int TRV_ClsPreviewProc::ShowResults()
{
    for (uint32_t i = 0;; ++i) {
        TRV_Field* field = nullptr;
        if (!m_Results.GetFieldByIndex(i, &field) || !field)
            break;
        const char* value = field->GetValue();
        if (value && *value)
            printf("%-30s - %s\n", field->GetName(), value);
        else
            printf("%-30s\n", field->GetName());
    }
    fflush(stdout);
    return 1;
}
