// TRV_ClsPreviewProcW: one worker of the classification preview processor
// (TRV_ClsPreviewProc, whose class comment states the guarantees). It takes
// tasks from the processor's task ring and carries out the run's action on
// each file: a symbolic link in the destination tree, a copy (small files
// by the copy routine, files of 1 MiB or more through its write thread with
// four aligned 256 KiB blocks, or into a ZIP archive), a move or
// move-and-link (the copy verified before the source goes), a deletion, or
// an in-place ZIP archive. Each file is reached from the report's input
// that holds it through the walker (TRV_TreeWalker: no link on the way, the
// directory held open), read through one descriptor checked against what
// the walk saw, and removed only while it is still that file; a file no
// input holds is not acted on. Copies and archives are written to a temporary
// file beside their destination (TRV_SafeCopy) that takes the final name
// only when complete, so nothing cut short ever stands under a final name.
// Every failure goes to the processor's process log; failures that must end
// the run set the processor's abort event.
//
// Destination names: "<root>/<group>/.../<class>/<name>", then
// "<base>_cls(n).<ext>" for n = 1 to 999999; links "<name>.lnk" and
// "<name>_cls(n).lnk". A name is taken by renaming the finished copy to it
// (or creating the link) where nothing is, under the processor's
// destination lock, so two workers (or another program) never get one name,
// and nothing existing is replaced.
//
// Threads: the worker thread and its write thread share two 64-slot rings
// of copy blocks and three events. Made, started, stopped and deleted by
// the processor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsPreviewProc.h"
#include "containers/TRV_FastDataQueue.h"
#include "fs/TRV_CopyBuffer.h"
#include "fs/TRV_TreeWalker.h"
#include "threads/TRV_ThreadObj.h"

class TRV_BeneathDir;
class TRV_File;
class TRV_HbkPathHash;
class TRV_ProcessOptions;
class TRV_SafeCopy;
struct tagTRV_FILE_INFO;

// Files of this size or more go through the block copy.
constexpr uint64_t TRV_CLS_BLOCK_COPY_SIZE = 0x100000;
constexpr uint32_t TRV_CLS_PREVIEW_COPY_BUFFER = 0x40000;
constexpr uint32_t TRV_CLS_PREVIEW_COPY_BUFFERS = 4;
constexpr uint32_t TRV_CLS_WRITE_QUEUE = 64;
// The highest number of a unique name.
constexpr uint32_t TRV_CLS_UNIQUE_NAME_LIMIT = 999999;

class TRV_ClsPreviewProcW : public TRV_ThreadObj {
public:
    TRV_ClsPreviewProcW(TRV_ClsPreviewProc* processor, TRV_FastDataQueue<tagTRV_CLS_PREVIEW_TASK*>* taskQueue,
                        TRV_Event* pauseEvent, TRV_Event* destLock, TRV_Event* abortEvent, TRV_HbkPathHash* pathHash,
                        TRV_ProcessLog* processLog);
    ~TRV_ClsPreviewProcW() override;
    TRV_ClsPreviewProcW(const TRV_ClsPreviewProcW&) = delete;
    TRV_ClsPreviewProcW& operator=(const TRV_ClsPreviewProcW&) = delete;

    // Starts the worker and its write thread. 0 (reported) when running or
    // when a thread cannot start.
    int Start();
    // Stops both threads (a copy in progress is abandoned and its partial
    // file removed). 1.
    int Stop();
    uint32_t ThreadFunc() override;

    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    // 10 idle, 11 running, 1 finished.
    uint32_t GetStatus() const { return m_Status.load(); }
    int IsRunning() const { return m_Status.load() == TRV_STATUS_RUNNING; }
    uint32_t GetActionCount() const { return m_ActionCount; }

    // ---- one task (the worker's steps; 1 when the action succeeded)
    int DoLinkTask(tagTRV_CLS_PREVIEW_TASK* task);
    int DoCopyTask(tagTRV_CLS_PREVIEW_TASK* task);
    int DoDeleteTask(tagTRV_CLS_PREVIEW_TASK* task);
    int DoCompressTask(tagTRV_CLS_PREVIEW_TASK* task);

    // The body of the write thread.
    uint32_t WriteThreadFunc();

private:
    class WriteThread;
    enum class Reserve { File, Link };
    enum class Entry { File, FileOrLink };

    int InitCopyBuffers();
    int ReleaseCopyBuffers();
    int StopWriteThread();
    // The task's source path into task->SourcePath; 0 (logged) when the
    // name is no single name or the directory is unknown.
    int BuildSourcePath(tagTRV_CLS_PREVIEW_TASK* task, const char* message);
    // The task's file reached from the report's input that holds it through
    // the walker (every directory on the way opened relative to the one
    // before, never through a link): it must be a regular file; its
    // device, inode and size and those of its directory go to check, so
    // that every later step acts on this file only, and its root (what
    // the walker walks from) to root. With Entry::FileOrLink a symbolic
    // link is taken too, as the link (a deletion removes the link, a link
    // names it). 0, logged under message ("The directory changed during
    // the operation" for a directory on the way that is a link by now, or
    // no directory). An action that takes the file from its place (move,
    // move and link, delete, compress in place) leaves a file whose way
    // from the input passes a mount point (another file system, a bind
    // mount) and says which: TRV_ClsPreviewProc::kTaskLeft, nothing done.
    int ReachSource(tagTRV_CLS_PREVIEW_TASK* task, const char* message, Entry entry, std::string* root,
                    tagTRV_TREE_FILE_CHECK* check, tagTRV_FILE_INFO* info);
    // Opens the reached file for reading into source (relative to the
    // directory the walker holds, no link followed) and checks that it is
    // the one reached; path then names the open file itself
    // (/proc/self/fd/N) for the readers that take a path. 0, logged under
    // message.
    int OpenSource(tagTRV_CLS_PREVIEW_TASK* task, const char* message, const tagTRV_TREE_FILE_CHECK& check,
                   TRV_SafeCopy* source, std::string* path);
    // 1 when the reached file still is the one check names, as it was
    // (size, modification date).
    int IsUnchanged(tagTRV_CLS_PREVIEW_TASK* task, const tagTRV_TREE_FILE_CHECK& check,
                    const tagTRV_FILE_INFO& before, tagTRV_FILE_INFO* after, uint32_t* error);
    // The destination directory, created and checked under the lock, then
    // held (held) as reached from the held destination root without
    // following a link: what is written there is written through it.
    int PrepareDestDirectory(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size, TRV_BeneathDir* held);
    // The destination directory (held already, or prepared here), then the
    // first free name taken there (by the finished copy, or by the link to
    // the source), into task->DestPath.
    int BuildDestFileName(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size, Reserve reserve,
                          int zipName, TRV_BeneathDir* held, TRV_SafeCopy* copy = nullptr);
    int BuildDestDirectory(tagTRV_CLS_PREVIEW_TASK* task, char* directory, uint32_t size);
    int DoSmallCopy(TRV_SafeCopy* copy);
    // source: the path that opens the file; shown: the file's path as a
    // person reads it (messages, the archive's member name).
    int DoDbCopy(const char* source, const char* shown, const char* destination, uint32_t jobId,
                 const TRV_ProcessOptions* options);
    int DoZipCopy(const char* source, const char* shown, const char* archive, uint32_t* crc, uint64_t* size,
                  const char* prefix);
    // 1 when the two files hold the same bytes.
    int SameContent(const char* first, const char* second, uint32_t* error);
    // The member name of a file inside an archive: its absolute path
    // without the leading "/".
    static int ZipMemberName(const char* source, std::string* member);
    void ReportWorkerError(const char* message, const char* path, uint32_t code, int endsRun);
    // The write thread's steps.
    void CloseDestFile(int removeIncomplete);
    void AbortWriteJob(TRV_CopyBuffer* buffer, const char* message, uint32_t error);
    int IsStopSet();

    TRV_ClsPreviewProc* m_Processor;
    TRV_FastDataQueue<tagTRV_CLS_PREVIEW_TASK*>* m_TaskQueue;
    TRV_Event* m_PauseEvent;
    TRV_Event* m_DestLock;
    TRV_Event* m_AbortEvent;
    TRV_HbkPathHash* m_PathHash;
    // Reaches the sources (worker thread).
    TRV_TreeWalker m_Walker;
    [[maybe_unused]] TRV_ProcessLog* m_ProcessLog;
    int32_t m_Index = -1;
    std::atomic<uint32_t> m_Status{TRV_STATUS_IDLE};
    uint32_t m_ActionCount = 0;
    TRV_CopyBuffer m_OwnBuffer;
    std::vector<std::unique_ptr<TRV_CopyBuffer>> m_Blocks;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_FreeBuffers;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_WriteQueue;
    TRV_Event m_WriteDone;
    TRV_Event m_WriteError;
    TRV_Event m_WriterExit;
    std::unique_ptr<WriteThread> m_Writer;
    // Write-thread state.
    std::unique_ptr<TRV_File> m_DestFile;
    std::string m_DestPath;
    uint32_t m_FailedJob = 0xFFFFFFFFu;
    uint32_t m_OpenJob = 0xFFFFFFFFu;
    uint64_t m_WritePos = 0;
    std::atomic<int> m_WriterBusy{0};
};
