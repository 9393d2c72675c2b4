/*
 * Carries out a preview run's file actions on a worker thread: it takes tasks from the shared
 * queue, links, copies, moves, deletes or archives one file per task, and hands the task back with
 * its result. An action first reaches its source through the directory walk and keeps that
 * directory held in m_Walker, so the later open, recheck and deletion depend on ReachSource having
 * run before them. Copies are written to a temporary file that gets its final name at the end.
 * Large copies use a second thread: the worker fills blocks and queues them, the writer empties
 * them and returns them through m_FreeBuffers, and three events report a finished job, a failed
 * job and the writer's exit.
 */
#include "classify/TRV_ClsPreviewProcW.h"


#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_ZipFile.h"
#include "engine/TRV_HbkFileDelete.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_CompressedFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_Xattrs.h"
#include "fs/TRV_TreeDelete.h"
#include "options/TRV_ProcessOptions.h"
#include "reports/TRV_HbkPathHash.h"
#include "settings/TRV_ClsOperation.h"
#include "text/TRV_String.h"

namespace {

// Upper bound of a single wait in the polling loops, so that a stop, an abort or the writer's exit
// is noticed between two waits.
constexpr uint32_t kPoll = 100;
// How long Stop waits for the writer to finish by itself; after that it logs a warning and ends
// the writer through its stop event.
constexpr uint32_t kWriterExitWait = 5000;
// The commands travel in the blocks themselves, through the same queue as the data, so the writer
// needs no second channel to listen on.
constexpr uint32_t kCommandData = 0;
constexpr uint32_t kCommandStop = 2;
// Drops a job whose reading failed: the writer removes its partial file.
constexpr uint32_t kCommandAbortJob = 3;
// Stands for "no job" in m_OpenJob and m_FailedJob. Job ids are action counts starting at 0, so 0
// is a real job and cannot serve as the empty mark.
constexpr uint32_t kNoJob = 0xFFFFFFFFu;
// Longest name component made from a group or class name.
constexpr size_t kMaxComponent = 255;

// Holds the processor's destination lock (an auto-reset event) from
// construction until Release or destruction.
class DestLock {
public:
    // A successful wait consumes the signal, which keeps the other workers out until Set. The lock
    // is not recursive: a thread that builds a second DestLock while holding one waits for itself
    // forever.
    explicit DestLock(TRV_Event* lock) : m_Lock(lock) { m_Lock->Wait(TRV_INFINITE); }
    ~DestLock() { Release(); }
    DestLock(const DestLock&) = delete;
    DestLock& operator=(const DestLock&) = delete;
    // May be called more than once. The pointer is cleared after the first Set, because another
    // Set from the destructor could open the lock while a different worker holds it.
    void Release()
    {
        if (m_Lock)
            m_Lock->Set();
        m_Lock = nullptr;
    }

private:
    TRV_Event* m_Lock;
};

// A group or class name as one path component.
std::string Component(const char* name)
{
    char buffer[TRV_MAX_PATH];
    // A null or empty name becomes "_", so a nameless group or class still gets a directory of its
    // own level.
    TRV_NormalizeFileName(name && *name ? name : "_", buffer, sizeof(buffer));
    std::string text = buffer;
    if (text.size() > kMaxComponent) {
        // The limit counts bytes. Example: if a two-byte character occupies bytes 254 and 255,
        // text[255] is a continuation byte, the cut moves back to 254 and the whole character is
        // dropped.
        size_t cut = kMaxComponent;
        // Never in the middle of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// Accepts a name that stays inside the directory it is joined to. Null, empty, "." and ".." are
// refused, as is anything with a separator.
bool SingleName(const char* name)
{
    return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

// Given to the ZIP writer together with the processor. The data pointer must have been passed as a
// TRV_ClsPreviewProc*, because a cast back from void* does not adjust a base class pointer.
// Stopping goes through the stop event handed over beside it, not through this return value.
int ProgressCallback(uint64_t bytes, void* data)
{
    static_cast<TRV_ClsPreviewProc*>(data)->AddProcessSpace(bytes);
    return 1;
}

}  // namespace

// The write thread: a thread object whose body is the worker's writer.
class TRV_ClsPreviewProcW::WriteThread : public TRV_ThreadObj {
public:
    explicit WriteThread(TRV_ClsPreviewProcW* owner) : m_Owner(owner) {}
    // Done here and not left to the base class: the thread's body is this class's virtual
    // ThreadFunc, which must not run once this part of the object is gone.
    ~WriteThread() override { Unlock(__FILE__); }
    WriteThread(const WriteThread&) = delete;
    WriteThread& operator=(const WriteThread&) = delete;
    uint32_t ThreadFunc() override { return m_Owner->WriteThreadFunc(); }

private:
    TRV_ClsPreviewProcW* m_Owner;
};

// The pointers are borrowed and must outlive the worker. No thread starts here; a failed set-up
// shows only in the object's validity, which has to be checked before Start.
TRV_ClsPreviewProcW::TRV_ClsPreviewProcW(TRV_ClsPreviewProc* processor,
                                         TRV_FastDataQueue<tagTRV_CLS_PREVIEW_TASK*>* taskQueue,
                                         TRV_Event* pauseEvent, TRV_Event* destLock, TRV_Event* abortEvent,
                                         TRV_HbkPathHash* pathHash, TRV_ProcessLog* processLog)
    : m_Processor(processor),
      m_TaskQueue(taskQueue),
      m_PauseEvent(pauseEvent),
      m_DestLock(destLock),
      m_AbortEvent(abortEvent),
      m_PathHash(pathHash),
      m_ProcessLog(processLog),
      m_FreeBuffers(TRV_CLS_WRITE_QUEUE),
      m_WriteQueue(TRV_CLS_WRITE_QUEUE),
      m_WriteDone(1, 1),
      m_WriteError(1, 1),
      m_WriterExit(1, 1),
      m_Writer(std::make_unique<WriteThread>(this))
{
    if (!m_WriteDone.IsObjectValid() || !m_WriteError.IsObjectValid() || !m_WriterExit.IsObjectValid())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
    // InitCopyBuffers stands last in the chain, so memory for the blocks is taken only when
    // everything else is valid. The path hash is not required here; BuildSourcePath fails the
    // single task when it is null.
    const int valid = TRV_ThreadObj::IsObjectValid() && m_Processor && m_TaskQueue && m_PauseEvent && m_DestLock &&
                      m_AbortEvent && m_FreeBuffers.IsObjectValid() && m_WriteQueue.IsObjectValid() &&
                      m_WriteDone.IsObjectValid() && m_WriteError.IsObjectValid() && m_WriterExit.IsObjectValid() &&
                      InitCopyBuffers();
    SetObjectValid(valid ? 1 : 0);
}

// Both threads have to be finished before the blocks are freed, because the queues and the threads
// use plain pointers to them. Stop comes first so that the worker can still shut the writer down
// in the regular way.
TRV_ClsPreviewProcW::~TRV_ClsPreviewProcW()
{
    Stop();
    Unlock(__FILE__);
    m_Writer.reset();
    ReleaseCopyBuffers();
}

// m_Blocks owns the blocks, while m_FreeBuffers and m_WriteQueue pass around plain pointers.
// m_OwnBuffer never enters the queues; the worker's thread has it to itself for comparing files.
int TRV_ClsPreviewProcW::InitCopyBuffers()
{
    if (!m_OwnBuffer.Init(TRV_CLS_PREVIEW_COPY_BUFFER)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_CopyBuffer");
        return 0;
    }
    for (uint32_t i = 0; i < TRV_CLS_PREVIEW_COPY_BUFFERS; ++i) {
        auto block = std::make_unique<TRV_CopyBuffer>();
        if (!block->Init(TRV_CLS_PREVIEW_COPY_BUFFER) || !m_FreeBuffers.PushItem(block.get())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_CopyBuffer");
            return 0;
        }
        m_Blocks.push_back(std::move(block));
    }
    return 1;
}

// The queues are emptied before the blocks are destroyed, so that no pointer to a freed block
// stays behind in them. Neither thread may be running.
int TRV_ClsPreviewProcW::ReleaseCopyBuffers()
{
    TRV_CopyBuffer* buffer = nullptr;
    while (m_FreeBuffers.PopItem(&buffer, 0)) {
    }
    while (m_WriteQueue.PopItem(&buffer, 0)) {
    }
    m_Blocks.clear();
    m_OwnBuffer.Release();
    return 1;
}

int TRV_ClsPreviewProcW::Start()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ClsPreviewProcW::Start: Already running");
        return 0;
    }
    // Job ids start again at 0 with every start; DoDbCopy uses this counter to tell the blocks of
    // one file from those of another.
    m_ActionCount = 0;
    m_Status = TRV_STATUS_RUNNING;
    // Must precede the writer's start: a signal left from an earlier run would tell
    // StopWriteThread and the abort of a copy that the writer is already gone.
    m_WriterExit.Reset();
    uint32_t error = 0;
    if (!Lock("TRV_ClsPreviewProcW::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start CLS preview process thread");
        m_Status = TRV_STATUS_IDLE;
        return 0;
    }
    if (!m_Writer->Lock("TRV_ClsPreviewProcW::WriteThread", &error)) {
        // The worker's thread is already running at this point and is ended again, since without a
        // writer nobody would empty the blocks of a large copy.
        Unlock(__FILE__);
        m_Status = TRV_STATUS_IDLE;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProcW::Start: Cannot start write thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

// The worker ends before the writer, because a copy that is being broken off still needs the
// writer to drop its job, and because the worker sends the stop command at its end. Does nothing
// when neither thread runs.
int TRV_ClsPreviewProcW::Stop()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || m_Writer->GetThreadStatus() == TRV_STATUS_RUNNING) {
        // A worker that ended by itself has TRV_STATUS_COMPLETED, which is not overwritten here.
        if (m_Status.load() == TRV_STATUS_RUNNING)
            m_Status = TRV_STATUS_IDLE;
        Unlock(__FILE__);
        if (m_WriterExit.Wait(kWriterExitWait) != TRV_WAIT_OBJECT)
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ClsPreviewProcW::Stop: write thread exit timeout !!!");
        // The writer ends on its stop event too, removing a partial file.
        m_Writer->Unlock(__FILE__);
    }
    return 1;
}

// Asks without waiting. A missing stop event counts as stopped, so no loop can go on without a way
// to end it.
int TRV_ClsPreviewProcW::IsStopSet()
{
    TRV_Event* stop = GetStopEvent();
    return !stop || stop->Wait(0) == TRV_WAIT_OBJECT;
}

// A task with a file goes back through ReleaseTask whether it succeeded, failed or was left alone,
// because the tasks circulate and a lost one would be missing for the rest of the run. The mode is
// read once, before the first task.
uint32_t TRV_ClsPreviewProcW::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    const uint32_t mode = m_Processor->GetClsOperation() ? m_Processor->GetClsOperation()->GetProcessMode() : 0;
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        tagTRV_CLS_PREVIEW_TASK* task = nullptr;
        if (m_TaskQueue->PopItem(&task, kPoll) && task) {
            // The stop task ends this worker and is not handed back.
            if (task->Kind == 0)
                break;
            int result = 0;
            switch (mode) {
            case TRV_CLS_PREVIEW_LINK:
                result = DoLinkTask(task);
                break;
            case TRV_CLS_PREVIEW_COPY:
            case TRV_CLS_PREVIEW_MOVE:
            case TRV_CLS_PREVIEW_MOVE_AND_LINK:
                result = DoCopyTask(task);
                break;
            case TRV_CLS_PREVIEW_DELETE:
                result = DoDeleteTask(task);
                break;
            case TRV_CLS_PREVIEW_COMPRESS:
                result = DoCompressTask(task);
                break;
            default:
                // The task still goes back, and the run ends.
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProcW::ThreadFunc: Invalid CLS Process Mode - %" PRIu32,
                           mode);
                ReportWorkerError("Invalid CLS Process Mode", "", TRV_ERR_INVALID_PARAM, 1);
                break;
            }
            // Counted after the action, so the first task copies as job 0 and the second as job 1.
            // A task starts at most one write job, which makes the number unique within the run.
            ++m_ActionCount;
            m_Processor->ReleaseTask(task, result);
            // A failure alone does not end the worker; it leaves only when the abort event is set
            // as well. Otherwise it goes on with the next task.
            if (!result && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT)
                break;
        }
        // The pause event is signalled while the run may proceed. A pause therefore takes hold
        // between two files and not within one, and a stop still gets through during it.
        while (m_PauseEvent->Wait(kPoll) != TRV_WAIT_OBJECT && stop->Wait(0) != TRV_WAIT_OBJECT) {
        }
    }
    // Sent from the worker's own thread after its last task, when no copy can be waiting for the
    // writer any more.
    StopWriteThread();
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_ClsPreviewProcW::StopWriteThread()
{
    if (m_Writer->GetThreadStatus() != TRV_STATUS_RUNNING)
        return 1;
    // The command needs a block to travel in, so one is awaited from the free queue. If the writer
    // has already left, there is nobody to tell and the wait ends.
    TRV_CopyBuffer* buffer = nullptr;
    // Every block comes back: the writer serves the queue until the stop.
    while (!m_FreeBuffers.PopItem(&buffer, kPoll) || !buffer) {
        if (m_WriterExit.Wait(0) == TRV_WAIT_OBJECT)
            return 1;
    }
    buffer->SetCommand(kCommandStop);
    buffer->SetTaskId(kNoJob);
    m_WriteQueue.PushItem(buffer);
    // Without a time limit: the writer has the command in its queue and sets the event as its last
    // act, after closing its file.
    m_WriterExit.Wait(TRV_INFINITE);
    return 1;
}

void TRV_ClsPreviewProcW::ReportWorkerError(const char* message, const char* path, uint32_t code, int endsRun)
{
    m_Processor->ReportWorkerError(message, path, code, endsRun);
}

// ---- paths

int TRV_ClsPreviewProcW::BuildSourcePath(tagTRV_CLS_PREVIEW_TASK* task, const char* message)
{
    // The report stores directory and name apart; the directory is looked up by its id. A relative
    // directory or a name with a separator is refused, since the result could lie somewhere other
    // than the report says.
    const tagTRV_HBK_FILE_EX* file = task->File;
    const char* directory = file && m_PathHash ? m_PathHash->GetPath(file->PathId) : nullptr;
    if (!file || !directory || directory[0] != '/' || !SingleName(file->FileName) ||
        !TRV_PathJoin(directory, file->FileName, task->SourcePath, sizeof(task->SourcePath))) {
        // An empty path marks the task as having no usable source; PrepareDestDirectory tests for
        // this.
        task->SourcePath[0] = '\0';
        ReportWorkerError(message, file && file->FileName ? file->FileName : "", TRV_ERR_INVALID_PARAM, 0);
        return 0;
    }
    return 1;
}

// Returns 1 when the file was reached, 0 after a reported failure, or kTaskLeft. Callers must
// compare with 1, since kTaskLeft is 2 and counts as true as well. On success m_Walker holds the
// parent directory, and check carries the device and inode of both file and directory for the
// later steps.
int TRV_ClsPreviewProcW::ReachSource(tagTRV_CLS_PREVIEW_TASK* task, const char* message, Entry entry,
                                     std::string* root, tagTRV_TREE_FILE_CHECK* check, tagTRV_FILE_INFO* info)
{
    if (!BuildSourcePath(task, message))
        return 0;
    *root = m_Processor->InputRootOf(task->SourcePath);
    if (root->empty()) {
        // Only files of the report's own inputs, whatever the report names.
        ReportWorkerError(message, task->SourcePath, TRV_ERR_INVALID_PARAM, 0);
        return 0;
    }
    uint32_t error = 0;
    tagTRV_FILE_INFO directory{};
    // The directory and the file are both queried relative to the held descriptor, so the two
    // answers belong together even if the path is redirected in the meantime.
    if (!m_Walker.OpenParent(root->c_str(), task->SourcePath, nullptr, &error) ||
        !TRV_GetFileInfoAt(m_Walker.GetDirFd(), ".", 0, &directory, &error) ||
        !TRV_GetFileInfoAt(m_Walker.GetDirFd(), task->File->FileName, 0, info, &error)) {
        ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : message, task->SourcePath, error,
                          0);
        return 0;
    }
    // Directories are refused for every action. A symbolic link passes for linking and deleting,
    // which concern the entry itself, but not for copying and archiving, which read content.
    const uint32_t refused =
        TRV_FILE_ATTRIBUTE_DIRECTORY | (entry == Entry::FileOrLink ? 0u : TRV_FILE_ATTRIBUTE_REPARSE_POINT);
    if (info->Attributes & refused) {
        ReportWorkerError(message, task->SourcePath, TRV_ERR_INVALID_PARAM, 0);
        return 0;
    }
    *check = {info->Device, info->Inode, info->Size, directory.Device, directory.Inode};
    // What a file system mounted below the input shows (a bind mount too)
    // is not the input's to take away.
    const uint32_t mode = m_Processor->GetClsOperation()->GetProcessMode();
    // These modes take the file from its place. Linking and plain copying leave it there, so for
    // them a mount point makes no difference.
    if (mode == TRV_CLS_PREVIEW_MOVE || mode == TRV_CLS_PREVIEW_MOVE_AND_LINK || mode == TRV_CLS_PREVIEW_DELETE ||
        mode == TRV_CLS_PREVIEW_COMPRESS) {
        const std::string mountPoint = m_Walker.HeldMountPoint();
        if (!mountPoint.empty()) {
            m_Processor->LeaveMountPoint(mountPoint);
            return TRV_ClsPreviewProc::kTaskLeft;
        }
        // Nor is a file bind-mounted over one of the input's own.
        if (info->MountRoot) {
            // Here the mount point is the file itself and not a directory above it, so the file's
            // own path is recorded.
            m_Processor->LeaveMountPoint(task->SourcePath);
            return TRV_ClsPreviewProc::kTaskLeft;
        }
    }
    return 1;
}

// Opens the name in the held directory and then compares the opened file with what ReachSource
// saw, as the entry may have been exchanged between the two steps. The path returned names the
// descriptor, for example "/proc/self/fd/7" for descriptor 7, and is valid only while source keeps
// it open.
int TRV_ClsPreviewProcW::OpenSource(tagTRV_CLS_PREVIEW_TASK* task, const char* message,
                                    const tagTRV_TREE_FILE_CHECK& check, TRV_SafeCopy* source, std::string* path)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO opened{};
    if (source->OpenSourceAt(m_Walker.GetDirFd(), task->File->FileName, &error)) {
        *path = "/proc/self/fd/" + std::to_string(source->GetSourceFd());
        // Entries in /proc/self/fd are links, so they must be followed here; otherwise the device
        // and inode of the link would be compared, not those of the file.
        if (TRV_GetFileInfo(path->c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &opened, &error) &&
            opened.Device == check.Device && opened.Inode == check.Inode)
            return 1;
        // When both calls succeed but the identity differs, no error code has been set, so one is
        // supplied for the report.
        if (!error)
            error = TRV_ERR_INVALID_FILE;
    }
    ReportWorkerError(message, task->SourcePath, error, 0);
    return 0;
}

// Walks to the file again, this time holding the directory against check, and compares identity,
// size and modification time with the state before reading. A plain difference may leave error at
// 0, so the callers substitute a code. It also refreshes m_Walker, and after supplies the
// attributes for the deletion that follows.
int TRV_ClsPreviewProcW::IsUnchanged(tagTRV_CLS_PREVIEW_TASK* task, const tagTRV_TREE_FILE_CHECK& check,
                                     const tagTRV_FILE_INFO& before, tagTRV_FILE_INFO* after, uint32_t* error)
{
    return m_Walker.OpenParent(m_Processor->InputRootOf(task->SourcePath).c_str(), task->SourcePath, &check,
                               error) &&
           TRV_GetFileInfoAt(m_Walker.GetDirFd(), task->File->FileName, 0, after, error) &&
           after->Device == check.Device && after->Inode == check.Inode && after->Size == before.Size &&
           after->FileDate.ModificationDate == before.FileDate.ModificationDate;
}

// Example: root "/out", group B inside group A and class C give "/out/A/B/C". The chain is
// collected from the innermost group outwards and therefore joined in reverse.
int TRV_ClsPreviewProcW::BuildDestDirectory(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size)
{
    std::vector<const TRV_ClsResultsGroup*> groups;
    for (const TRV_ClsResultsGroup* group = task->Group; group; group = group->GetParentGroup()) {
        groups.push_back(group);
        // Also ends the walk if a chain of parents should lead back to itself.
        if (groups.size() > TRV_CLS_RESULTS_MAX_DEPTH)
            return 0;
    }
    std::string path = m_Processor->GetDestinationRoot();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        // A root of "/" already ends in a separator and gets no second one.
        if (path.empty() || path.back() != '/')
            path += '/';
        path += Component((*it)->GetGroupName());
    }
    if (path.empty() || path.back() != '/')
        path += '/';
    path += Component(task->Class ? task->Class->GetClassName() : nullptr);
    // Equality is too long as well, because the terminating zero needs a byte.
    if (path.size() >= size)
        return 0;
    memcpy(directory, path.c_str(), path.size() + 1);
    return 1;
}

// Runs under the destination lock, so workers heading for the same class directory create it one
// after the other. A destination that cannot be prepared ends the run; an unusable source path
// fails just this task.
int TRV_ClsPreviewProcW::PrepareDestDirectory(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size,
                                              TRV_BeneathDir* held)
{
    DestLock lock(m_DestLock);
    if (!task->SourcePath[0] && !BuildSourcePath(task, "Cannot Open File"))
        return 0;
    if (!BuildDestDirectory(task, directory, size)) {
        ReportWorkerError("Cannot Create Destination Directory", task->SourcePath, TRV_ERR_PATH_TOO_LONG, 1);
        return 0;
    }
    uint32_t error = 0;
    // Has to come before the opening below, which expects the root to exist already.
    if (!m_Processor->ValidateDestPath(directory, &error)) {
        ReportWorkerError("Cannot Create Destination Directory", directory, error, 1);
        return 0;
    }
    // Reached as the copy reaches its targets: the root from its parent,
    // each directory below it opened without following a link (a link put
    // in a class directory's place is replaced by the directory), and held:
    // the links, copies and names below are made in it, not by the path.
    const std::string root = m_Processor->GetDestinationRoot();
    TRV_BeneathDir top;
    // A link met on the way down is reported as a changed directory, since the directories were
    // checked a moment before.
    if (!top.Open(TRV_GetWalkRoot(root), root, 0, &error) || !held->OpenFrom(top, directory, 1, &error)) {
        ReportWorkerError("Cannot Create Destination Directory", directory,
                          error == TRV_ERR_LINK_IN_PATH ? TRV_ERR_DIR_CHANGED : error, 1);
        return 0;
    }
    return 1;
}

// Gives the file its final name: it makes the link, or commits the finished copy, under the first
// name that is free. When held is already open, the caller must have filled directory with the
// matching path.
int TRV_ClsPreviewProcW::BuildDestFileName(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size,
                                           Reserve reserve, int zipName, TRV_BeneathDir* held, TRV_SafeCopy* copy)
{
    task->DestPath[0] = '\0';
    if (!held->IsOpen() && !PrepareDestDirectory(task, directory, size, held))
        return 0;
    // Taken after PrepareDestDirectory has returned, because that method takes the same lock and
    // would otherwise wait forever.
    DestLock lock(m_DestLock);
    const char* name = task->File->FileName;
    std::string first = reserve == Reserve::Link ? std::string(name) + ".lnk"
                                                 : (zipName ? std::string(name) + ".zip" : std::string(name));
    char base[TRV_MAX_PATH] = {};
    char extension[TRV_MAX_PATH] = {};
    // The whole file name is the base of a link. "a.txt" gives "a.txt.lnk" and then
    // "a.txt_cls(1).lnk", whereas a copy puts the number before the extension: "a.txt", then
    // "a_cls(1).txt".
    if (reserve == Reserve::Link) {
        TRV_StrnCpy(base, name, sizeof(base));
        TRV_StrnCpy(extension, "lnk", sizeof(extension));
    } else {
        TRV_SplitFileName(first.c_str(), nullptr, 0, base, sizeof(base), extension, sizeof(extension));
    }
    char candidate[TRV_MAX_PATH];
    uint32_t error = 0;
    // Number 0 stands for the unnumbered name, so up to TRV_CLS_UNIQUE_NAME_LIMIT + 1 names are
    // tried.
    for (uint32_t number = 0; number <= TRV_CLS_UNIQUE_NAME_LIMIT; ++number) {
        std::string leaf = number == 0 ? first
                                       : std::string(base) + "_cls(" + std::to_string(number) + ")" +
                                             (extension[0] ? std::string(".") + extension : std::string());
        if (!TRV_PathJoin(directory, leaf.c_str(), candidate, sizeof(candidate))) {
            ReportWorkerError("Error Generating Unique File Name", directory, TRV_ERR_PATH_TOO_LONG, 1);
            return 0;
        }
        // In the held directory, whatever its path names meanwhile.
        const std::string entry = held->EntryPath(leaf);
        // Merely saves a useless attempt. The lock does not hold back other programs, so a name
        // can still be taken after this test; the creation then fails with TRV_ERR_ALREADY_EXISTS
        // and the next number follows.
        if (TRV_IsPathExists(entry.c_str()))
            continue;
        // A link is made where nothing is; a finished copy takes the name
        // where nothing is (never over an existing entry).
        const int made = reserve == Reserve::Link ? TRV_CreateSymbolicLink(task->SourcePath, entry.c_str(), &error)
                                                  : copy->Commit(candidate, 0, &error);
        if (made) {
            // The task records the readable path, although the entry was made through the held
            // directory.
            TRV_StrnCpy(task->DestPath, candidate, sizeof(task->DestPath));
            return 1;
        }
        if (error == TRV_ERR_ALREADY_EXISTS)
            continue;
        if (reserve == Reserve::Link)
            ReportWorkerError("Error Creating Link File", candidate, error, 1);
        else
            ReportWorkerError("Cannot Create File", candidate, TRV_ERR_CANNOT_CREATE, 1);
        return 0;
    }
    ReportWorkerError("Error Generating Unique File Name", candidate, TRV_ERR_GENERIC, 1);
    return 0;
}

int TRV_ClsPreviewProcW::ZipMemberName(const char* source, std::string* member)
{
    // The absolute path without its leading separators, whatever file
    // system holds it.
    if (!source || source[0] != '/')
        return 0;
    // "/data/a.txt" becomes "data/a.txt", while "/" leaves nothing and fails. Writing and
    // verifying an archive both take the member's name from here, so the two agree.
    while (*source == '/')
        ++source;
    *member = source;
    return !member->empty();
}

// ---- actions

int TRV_ClsPreviewProcW::DoLinkTask(tagTRV_CLS_PREVIEW_TASK* task)
{
    // The link names the file's path: made only when that path leads to
    // the file through the report's input, no link on the way.
    std::string root;
    tagTRV_TREE_FILE_CHECK check{};
    tagTRV_FILE_INFO info{};
    const int reached = ReachSource(task, "Cannot Open File", Entry::FileOrLink, &root, &check, &info);
    // Passes on both a failure and kTaskLeft unchanged.
    if (reached != 1)
        return reached;
    char directory[TRV_MAX_PATH];
    TRV_BeneathDir held;
    if (!BuildDestFileName(task, directory, sizeof(directory), Reserve::Link, 0, &held))
        return 0;
    // No bytes were moved, but progress is measured against the bytes of the selection, so the
    // file's recorded size is counted.
    m_Processor->AddProcessSpace(task->File->Size);
    return 1;
}

int TRV_ClsPreviewProcW::DoCopyTask(tagTRV_CLS_PREVIEW_TASK* task)
{
    // Read and removed only through the directory the walk reached, from
    // the report's input: never through a link put on the way.
    std::string root;
    tagTRV_TREE_FILE_CHECK check{};
    tagTRV_FILE_INFO before{};
    const int reached = ReachSource(task, "Cannot Open File", Entry::File, &root, &check, &before);
    if (reached != 1)
        return reached;
    TRV_ClsOperation* operation = m_Processor->GetClsOperation();
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    const uint32_t mode = operation->GetProcessMode();
    // A file that is already compressed is copied as it is, even when archives are asked for.
    const int zip = options->IsCompressedCopy() && !TRV_IsCompressedFile(task->SourcePath);
    uint32_t error = 0;
    // The content goes to a temporary file in the class directory, which
    // takes its final name only when complete (and, for a move, verified).
    char directory[TRV_MAX_PATH];
    TRV_BeneathDir held;
    if (!PrepareDestDirectory(task, directory, sizeof(directory), &held))
        return 0;
    const std::string first = zip ? std::string(task->File->FileName) + ".zip" : std::string(task->File->FileName);
    char firstPath[TRV_MAX_PATH];
    TRV_SafeCopy copy;
    // No return below removes the temporary file by hand; that is left to the TRV_SafeCopy object,
    // which goes out of scope without a commit.
    if (!TRV_PathJoin(directory, first.c_str(), firstPath, sizeof(firstPath)) ||
        !copy.CreateAt(held.GetFd(), directory, first.c_str(), &error)) {
        ReportWorkerError("Cannot Create File", firstPath, TRV_ERR_CANNOT_CREATE, 1);
        return 0;
    }
    // The source, opened once, is the copy's own (its mode and times go to
    // the copy) unless an archive is made of it; the readers that take a
    // path open that very file.
    TRV_SafeCopy reader;
    std::string source;
    if (!OpenSource(task, "Cannot Open File", check, zip ? &reader : &copy, &source))
        return 0;
    // The copy is written, read back and finished through the descriptor it
    // was made with (its path in /proc), never through its name.
    const std::string written = "/proc/self/fd/" + std::to_string(copy.GetTempFd());
    const char* destination = written.c_str();
    uint32_t crc = 0;
    uint64_t zipped = 0;
    int copied = 0;
    if (zip) {
        // The source belongs to the reader in this case, so the archive has no mode to take over
        // and gets a fixed one.
        copy.SetMode(0644);
        copied = DoZipCopy(source.c_str(), task->SourcePath, destination, &crc, &zipped, "DoZipCopy");
    } else if (task->File->Size >= TRV_CLS_BLOCK_COPY_SIZE) {
        // Both events are cleared before the first block is queued, or the outcome of an earlier
        // job would be taken for that of this one.
        m_WriteDone.Reset();
        m_WriteError.Reset();
        copied = copy.SetSource(task->File->FileName, &error) &&
                 DoDbCopy(source.c_str(), task->SourcePath, destination, m_ActionCount, options);
    } else {
        copied = DoSmallCopy(&copy);
    }
    if (!copied)
        return 0;
    // Follows the content, because writing would change the modification time again, and precedes
    // the commit, so the file appears under its name with its metadata in place.
    if (options->GetCopyMetaData() &&
        !TRV_CopyFileMetaDataTo(source.c_str(), copy.GetTempFd(), options->GetCopyMetaData(), &error)) {
        ReportWorkerError("Cannot Copy Meta Data", firstPath, error, 1);
        return 0;
    }
    // Extended attributes as -copy and "cp -a" keep them; those that cannot
    // be set are counted and said once for the run.
    uint32_t notSet = 0;
    uint32_t xattrError = 0;
    if (TRV_CopyXattrsTo(source.c_str(), copy.GetTempFd(), &notSet, &xattrError) && notSet && m_Processor)
        m_Processor->AddXattrsNotSet(notSet);
    const int move = mode == TRV_CLS_PREVIEW_MOVE || mode == TRV_CLS_PREVIEW_MOVE_AND_LINK;
    tagTRV_FILE_INFO after{};
    // Only a move goes on to remove the source, so a plain copy is spared the second reading.
    // Example: a source that grew from 100 to 120 bytes during the copy fails IsUnchanged and
    // stays where it is.
    if (move) {
        // The source goes only when the copy holds what it holds now.
        int verified = IsUnchanged(task, check, before, &after, &error);
        if (verified && zip) {
            // The bytes put into the archive must match the file's present size, and the member is
            // then read back against the CRC taken while it was written.
            std::string member;
            verified = ZipMemberName(task->SourcePath, &member) && zipped == after.Size &&
                       TRV_ZipFile::VerifyMember(destination, member.c_str(), zipped, crc, &error);
        } else if (verified) {
            verified = SameContent(source.c_str(), destination, &error);
        }
        if (!verified) {
            // A mere difference leaves error at 0 and is given its own code. The run goes on with
            // the next file.
            ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error)
                                                           : "Copy Verification Failed, Source Kept",
                              task->SourcePath, error ? error : TRV_ERR_VERIFY_DIFFERENT, 0);
            return 0;
        }
    }
    // The name is taken last, so nothing incomplete or unverified appears under it. The directory
    // is held already and is not prepared a second time.
    if (!BuildDestFileName(task, directory, sizeof(directory), Reserve::File, zip, &held, &copy))
        return 0;
    if (!move)
        return 1;
    const char* copyPath = task->DestPath;
    // The copy has its final name by now; if the deletion fails, copy and source both remain.
    if (!TRV_HbkDeleteScanned(&m_Walker, root.c_str(), task->SourcePath, check, after.Attributes, options,
                              GetStopEvent(), &error)) {
        ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : "Error Deleting Source File",
                          task->SourcePath, error, 0);
        return 0;
    }
    if (mode == TRV_CLS_PREVIEW_MOVE_AND_LINK) {
        // Beside the source, in the directory the walk reached.
        const std::string link = std::string(task->SourcePath) + ".lnk";
        // This held is the link's path in the source's directory and hides the destination
        // directory of the same name above.
        const std::string held = m_Walker.EntryPath((std::string(task->File->FileName) + ".lnk").c_str());
        if (held.empty() || !TRV_CreateSymbolicLink(copyPath, held.c_str(), &error)) {
            ReportWorkerError("Error Creating Link File", link.c_str(), held.empty() ? TRV_ERR_NOT_FOUND : error, 1);
            return 0;
        }
    }
    return 1;
}

// Compares block by block until both files end together. Files of different length fail at the
// first block whose counts differ, and two empty files are equal. The second file needs a buffer
// of its own, because m_OwnBuffer holds the first.
int TRV_ClsPreviewProcW::SameContent(const char* first, const char* second, uint32_t* error)
{
    TRV_File a;
    TRV_File b;
    if (!a.Open(first, TRV_FILE_OPEN_READ_ONLY, error) || !b.Open(second, TRV_FILE_OPEN_READ_ONLY, error))
        return 0;
    std::vector<char> other(TRV_CLS_PREVIEW_COPY_BUFFER);
    uint8_t* mine = m_OwnBuffer.GetDataBuffer();
    for (;;) {
        uint32_t got = 0;
        uint32_t gotOther = 0;
        if (!a.Read(mine, TRV_CLS_PREVIEW_COPY_BUFFER, &got, error) ||
            !b.Read(other.data(), TRV_CLS_PREVIEW_COPY_BUFFER, &gotOther, error))
            return 0;
        if (got != gotOther || memcmp(mine, other.data(), got) != 0) {
            *error = TRV_ERR_VERIFY_DIFFERENT;
            return 0;
        }
        if (got == 0)
            return 1;
        // Looked at after each equal block, so a stop does not have to wait for the end of a large
        // file.
        if (IsStopSet()) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
}

int TRV_ClsPreviewProcW::DoSmallCopy(TRV_SafeCopy* copy)
{
    uint64_t counted = 0;
    // To the end of the file, whatever size the report recorded.
    auto progress = [&](uint64_t copied) {
        // The callback receives the running total, so just the increase is added: totals of 100
        // and 250 add 100 and then 150.
        m_Processor->AddProcessSpace(copied - counted);
        counted = copied;
        return IsStopSet() ? 0 : 1;
    };
    uint32_t error = 0;
    if (!copy->CopyOpenSource(&error, progress)) {
        // A stop is not a failure of the file and is not reported as one.
        if (error != TRV_ERR_STOPPED)
            ReportWorkerError("Error Writing File", copy->GetTarget(), error, 1);
        return 0;
    }
    return 1;
}

// The reading half of a large copy. It fills free blocks and queues them, and since their number
// is fixed, it has to wait whenever the writer falls behind. The source path names a descriptor,
// so messages use shown. Write errors are reported by the writer; here they merely end the copy.
int TRV_ClsPreviewProcW::DoDbCopy(const char* source, const char* shown, const char* destination, uint32_t jobId,
                                  const TRV_ProcessOptions* options)
{
    TRV_File in;
    uint32_t error = 0;
    if (!in.Open(source, TRV_FILE_OPEN_READ_ONLY, &error)) {
        ReportWorkerError("Error Accessing Source File", shown, error, 0);
        return 0;
    }
    // Tells the writer to drop the job (and its partial file) and waits
    // until it has, so the caller may reuse or remove the name.
    auto abortJob = [&]() {
        TRV_CopyBuffer* buffer = nullptr;
        while (!m_FreeBuffers.PopItem(&buffer, kPoll) || !buffer) {
            if (m_WriterExit.Wait(0) == TRV_WAIT_OBJECT)
                return;
        }
        // Cleared before the command is queued, so a signal that is already there does not pass
        // for the answer to it.
        m_WriteDone.Reset();
        buffer->SetCommand(kCommandAbortJob);
        buffer->SetTaskId(jobId);
        m_WriteQueue.PushItem(buffer);
        while (m_WriteDone.Wait(kPoll) != TRV_WAIT_OBJECT) {
            if (m_WriterExit.Wait(0) == TRV_WAIT_OBJECT)
                return;
        }
    };
    int first = 1;
    int queued = 0;
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (!m_FreeBuffers.PopItem(&buffer, kPoll) || !buffer) {
            // No block is free at the moment. That is normal while the writer is busy, so the loop
            // tries again unless the run stops or the writer has failed.
            if (IsStopSet() || m_WriteError.Wait(0) == TRV_WAIT_OBJECT) {
                if (queued)
                    abortJob();
                return 0;
            }
            continue;
        }
        uint32_t got = 0;
        if (!in.Read(buffer->GetDataBuffer(), buffer->GetBufferLength(), &got, &error)) {
            // Returned before abortJob, which itself needs a free block to carry its command.
            m_FreeBuffers.PushItem(buffer);
            ReportWorkerError("Error Reading Source File", shown, error, 0);
            // If nothing has been queued, the writer has never heard of this job and there is
            // nothing to drop.
            if (queued)
                abortJob();
            return 0;
        }
        buffer->SetCommand(kCommandData);
        buffer->SetTaskId(jobId);
        buffer->SetFirstBuffer(first);
        // A short read is the end of the file, whatever size was recorded.
        buffer->SetLastBuffer(got < buffer->GetBufferLength());
        // Example: a file of exactly two full blocks gives a third read of 0 bytes. That empty
        // block still goes out as the last one, because it is what makes the writer flush, close
        // and signal.
        buffer->SetActiveLength(got);
        if (!buffer->SetDestFileName(destination) || !m_WriteQueue.PushItem(buffer)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProcW::DoDbCopy: WriteQueue Push Error");
            m_FreeBuffers.PushItem(buffer);
            if (queued)
                abortJob();
            return 0;
        }
        queued = 1;
        first = 0;
        // Must agree with the last-block flag set above: leaving the loop without a last block
        // would mean waiting for a done signal that nobody sends.
        if (got < TRV_CLS_PREVIEW_COPY_BUFFER)
            break;
        TRV_Event* stop = GetStopEvent();
        // The delay between blocks is spent waiting on the stop event, so a stop cuts it short.
        if ((options->GetBlockDelay() && stop->Wait(options->GetBlockDelay()) == TRV_WAIT_OBJECT) || IsStopSet() ||
            m_WriteError.Wait(0) == TRV_WAIT_OBJECT) {
            abortJob();
            return 0;
        }
    }
    in.Close();
    // All blocks are queued; now the writer decides the result. A write error sets its own event
    // and not the done event, so both are polled.
    for (;;) {
        if (m_WriteError.Wait(0) == TRV_WAIT_OBJECT)
            return 0;
        if (m_WriteDone.Wait(kPoll) == TRV_WAIT_OBJECT)
            return 1;
        if (IsStopSet()) {
            abortJob();
            return 0;
        }
    }
}

// Ends whatever job is open and resets the writer's state. The file is removed only on request and
// only if one was open, so a call with nothing open is harmless.
void TRV_ClsPreviewProcW::CloseDestFile(int removeIncomplete)
{
    if (m_DestFile) {
        m_DestFile->Close();
        m_DestFile.reset();
        if (removeIncomplete && !m_DestPath.empty())
            TRV_DeleteFile(m_DestPath.c_str());
    }
    m_DestPath.clear();
    m_OpenJob = kNoJob;
    m_WritePos = 0;
    m_WriterBusy = 0;
}

// Marks the job as failed, so that its blocks still in the queue are skipped. The error event
// comes last, when the file is closed, because the reading side moves on as soon as it sees it.
// The block remains with the caller, who has to return it.
void TRV_ClsPreviewProcW::AbortWriteJob(TRV_CopyBuffer* buffer, const char* message, uint32_t error)
{
    m_FailedJob = buffer->GetTaskId();
    // Copied before CloseDestFile clears m_DestPath, as the message below still needs it.
    const std::string path = m_DestPath.empty() ? buffer->GetDestFileName() : m_DestPath;
    CloseDestFile(1);
    ReportWorkerError(message, path.c_str(), error, 1);
    m_WriteError.Set();
}

// The writing half of a large copy. Whatever becomes of a block, it goes back to m_FreeBuffers on
// every path; a block kept here would starve the reader, and StopWriteThread could wait for one
// without end.
uint32_t TRV_ClsPreviewProcW::WriteThreadFunc()
{
    TRV_Event* stop = m_Writer->GetStopEvent();
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (!m_WriteQueue.PopItem(&buffer, kPoll) || !buffer) {
            // The stop event is looked at only when the queue yields nothing, so blocks already
            // queued are served first.
            if (stop->Wait(0) == TRV_WAIT_OBJECT)
                break;
            continue;
        }
        const uint32_t command = buffer->GetCommand();
        if (command == kCommandStop) {
            m_FreeBuffers.PushItem(buffer);
            break;
        }
        if (command == kCommandAbortJob) {
            // A job that has already been completed is no longer open, and its file is left alone.
            if (m_OpenJob == buffer->GetTaskId())
                CloseDestFile(1);
            m_FailedJob = buffer->GetTaskId();
            m_FreeBuffers.PushItem(buffer);
            // Set even when there was nothing to close, because the reading side waits for this
            // answer.
            m_WriteDone.Set();
            continue;
        }
        if (command != kCommandData) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProcW::WriteThreadFunc: unsupported buffer command - %ld",
                       static_cast<long>(command));
            m_FreeBuffers.PushItem(buffer);
            continue;
        }
        // Drops what is left in the queue of a failed job. A first block is let through, since it
        // begins a new job and clears the mark.
        if (buffer->GetTaskId() == m_FailedJob && !buffer->IsFirstBuffer()) {
            m_FreeBuffers.PushItem(buffer);
            continue;
        }
        uint32_t error = 0;
        if (buffer->IsFirstBuffer()) {
            // A job left unfinished is not a complete file.
            CloseDestFile(1);
            m_FailedJob = kNoJob;
            m_DestPath = buffer->GetDestFileName();
            m_DestFile = std::make_unique<TRV_File>();
            // Opened and not created: DoCopyTask has already made the temporary file that this
            // path leads to.
            if (!m_DestFile->Open(m_DestPath.c_str(), TRV_FILE_OPEN_EXISTING, &error)) {
                AbortWriteJob(buffer, "Cannot create destination file", error);
                m_FreeBuffers.PushItem(buffer);
                continue;
            }
            m_OpenJob = buffer->GetTaskId();
            m_WriterBusy = 1;
        }
        // Without an open file of the same job, the block has nowhere to go and is returned
        // unused.
        if (!m_DestFile || m_OpenJob != buffer->GetTaskId()) {
            m_FreeBuffers.PushItem(buffer);
            continue;
        }
        uint32_t written = 0;
        // The last block may be empty, when the file's length is a multiple of the block size; it
        // then serves only to finish the job.
        if (buffer->GetActiveLength() &&
            !m_DestFile->Write(buffer->GetDataBuffer(), buffer->GetActiveLength(), &written, &error)) {
            AbortWriteJob(buffer, "Error Writing File", error);
            m_FreeBuffers.PushItem(buffer);
            continue;
        }
        m_WritePos += written;
        m_Processor->AddProcessSpace(written);
        if (buffer->IsLastBuffer()) {
            // Flushed and closed before the done signal, because the worker then goes on to read
            // the copy back and give it its name. If the flush fails, AbortWriteJob does the
            // closing.
            const int flushed = m_DestFile->Flush() && m_DestFile->Close();
            if (!flushed) {
                AbortWriteJob(buffer, "Error Writing File", TRV_ERR_ACTION_FAILED);
                m_FreeBuffers.PushItem(buffer);
                continue;
            }
            m_DestFile.reset();
            m_DestPath.clear();
            m_OpenJob = kNoJob;
            m_WritePos = 0;
            m_WriterBusy = 0;
            m_FreeBuffers.PushItem(buffer);
            m_WriteDone.Set();
            continue;
        }
        m_FreeBuffers.PushItem(buffer);
    }
    // Reached with a job still open when a stop came in the middle of a file; the partial file is
    // removed. The exit event follows, so whoever waits for it can count on the file being closed.
    CloseDestFile(1);
    m_WriterExit.Set();
    return 1;
}

// Writes one file into a new archive and returns the CRC and byte count that VerifyMember needs
// later. The content comes from source, a descriptor's path, so the member's name and the messages
// are taken from shown. The method name is used in the log alone.
int TRV_ClsPreviewProcW::DoZipCopy(const char* source, const char* shown, const char* archive, uint32_t* crc,
                                   uint64_t* size, const char* method)
{
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    std::string member;
    if (!ZipMemberName(shown, &member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPreviewProcW::%s: Cannot get disk name from - %s", method, shown);
        return 0;
    }
    uint32_t error = 0;
    if (!zip.Create(archive, &error)) {
        ReportWorkerError("Cannot Create ZIP Archive", archive, error, 1);
        return 0;
    }
    if (!zip.AddFile(source, member.c_str(), GetStopEvent(), ProgressCallback, m_Processor, crc, size, &error)) {
        zip.Abort();
        if (error != TRV_ERR_STOPPED)
            ReportWorkerError("Cannot Add File to ZIP Archive", shown, error, 1);
        return 0;
    }
    // The directory of a ZIP archive stands at its end, so the archive can be read back and
    // verified only after a successful close.
    if (!zip.Close(&error)) {
        ReportWorkerError("Cannot Close ZIP File", archive, error, 1);
        return 0;
    }
    return 1;
}

int TRV_ClsPreviewProcW::DoDeleteTask(tagTRV_CLS_PREVIEW_TASK* task)
{
    std::string root;
    tagTRV_TREE_FILE_CHECK check{};
    tagTRV_FILE_INFO info{};
    // A symbolic link is accepted, and check then carries the link's own identity, not that of the
    // file it leads to.
    const int reached = ReachSource(task, "Error Accessing File", Entry::FileOrLink, &root, &check, &info);
    if (reached != 1)
        return reached;
    uint32_t error = 0;
    TRV_ClsOperation* operation = m_Processor->GetClsOperation();
    if (!TRV_HbkDeleteScanned(&m_Walker, root.c_str(), task->SourcePath, check, info.Attributes,
                              operation->GetProcessOptions(), GetStopEvent(), &error)) {
        ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : "Error Deleting File",
                          task->SourcePath, error, 0);
        return 0;
    }
    m_Processor->AddProcessSpace(task->File->Size);
    return 1;
}

int TRV_ClsPreviewProcW::DoCompressTask(tagTRV_CLS_PREVIEW_TASK* task)
{
    if (!BuildSourcePath(task, "Cannot Access File"))
        return 0;
    // Counts as done with nothing changed, so the run's progress still covers the file.
    if (TRV_IsCompressedFile(task->SourcePath)) {
        m_Processor->AddProcessSpace(task->File->Size);
        return 1;
    }
    // Read and removed only through the directory the walk reached; the
    // archive is made there too.
    std::string root;
    tagTRV_TREE_FILE_CHECK check{};
    tagTRV_FILE_INFO before{};
    const int reached = ReachSource(task, "Cannot Access File", Entry::File, &root, &check, &before);
    if (reached != 1)
        return reached;
    const TRV_ProcessOptions* options = m_Processor->GetClsOperation()->GetProcessOptions();
    uint32_t error = 0;
    char archive[TRV_MAX_PATH];
    const std::string zipName = std::string(task->File->FileName) + ".zip";
    // The same entry by two names: held leads through the directory the walk reached and is used
    // for all file operations, while archive is the readable path for messages and the task.
    const std::string held = m_Walker.EntryPath(zipName.c_str());
    // snprintf returns the length the full text would have had, so a value that reaches the
    // buffer's size means the path was cut off.
    if (snprintf(archive, sizeof(archive), "%s.zip", task->SourcePath) >= static_cast<int>(sizeof(archive)) ||
        held.empty()) {
        // held is empty only where /proc does not name the walk's directory.
        task->DestPath[0] = '\0';
        ReportWorkerError("Cannot Create ZIP Archive", task->SourcePath,
                          held.empty() ? TRV_ERR_NOT_FOUND : TRV_ERR_PATH_TOO_LONG, 0);
        return 0;
    }
    // The source, opened once; the archive reads that very file.
    TRV_SafeCopy reader;
    std::string source;
    if (!OpenSource(task, "Cannot Access File", check, &reader, &source))
        return 0;
    // The archive is written under a temporary name and takes its name only
    // when complete and verified; an existing file of that name is never
    // replaced.
    TRV_SafeCopy copy;
    // Tested early to avoid compressing in vain. Unlike a copy in the destination tree, a taken
    // name gets no number: this file fails and the run continues.
    if (TRV_IsPathExists(held.c_str()) || !copy.Create(held.c_str(), &error)) {
        ReportWorkerError("Cannot Create ZIP Archive", archive,
                          TRV_IsPathExists(held.c_str()) ? TRV_ERR_ALREADY_EXISTS : error, 0);
        return 0;
    }
    copy.SetMode(0644);
    // Written, read back and finished through the descriptor the archive
    // was made with (its path in /proc), never through its name.
    const std::string written = "/proc/self/fd/" + std::to_string(copy.GetTempFd());
    // Until the archive has its name, the task carries the descriptor's path; the readable one
    // replaces it after the commit.
    TRV_StrnCpy(task->DestPath, written.c_str(), sizeof(task->DestPath));
    uint32_t crc = 0;
    uint64_t size = 0;
    if (!DoZipCopy(source.c_str(), task->SourcePath, task->DestPath, &crc, &size, "DoCompressTask"))
        return 0;
    // The file goes only when the archive holds what the file holds now.
    std::string member;
    ZipMemberName(task->SourcePath, &member);
    tagTRV_FILE_INFO after{};
    // Example: a file that was 500 bytes long when archived and has since grown fails the
    // comparison and is kept. The call also renews the walk's hold on the directory for the commit
    // and the deletion.
    const int verified = IsUnchanged(task, check, before, &after, &error) && after.Size == size &&
                         TRV_ZipFile::VerifyMember(task->DestPath, member.c_str(), size, crc, &error);
    if (!verified) {
        ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error)
                                                       : "Compressed File Verification Failed, File Kept",
                          task->SourcePath, error ? error : TRV_ERR_VERIFY_DIFFERENT, 0);
        return 0;
    }
    if (options->GetCopyMetaData() &&
        !TRV_CopyFileMetaDataTo(source.c_str(), copy.GetTempFd(), options->GetCopyMetaData(), &error))
        ReportWorkerError("Cannot Copy File Meta Data", task->SourcePath, error, 1);
    if (!copy.Commit(held.c_str(), options->GetCopyMetaData() ? TRV_SAFE_COPY_KEEP_META : 0, &error)) {
        ReportWorkerError("Cannot Create ZIP Archive", archive, error, 0);
        return 0;
    }
    TRV_StrnCpy(task->DestPath, archive, sizeof(task->DestPath));
    // Comes after the commit, so at no moment is the content without a name on disk. If the
    // deletion fails, the file and its archive stand side by side.
    if (!TRV_HbkDeleteScanned(&m_Walker, root.c_str(), task->SourcePath, check, after.Attributes, options,
                              GetStopEvent(), &error)) {
        ReportWorkerError(error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : "Cannot Delete File",
                          task->SourcePath, error, 0);
        return 0;
    }
    return 1;
}
