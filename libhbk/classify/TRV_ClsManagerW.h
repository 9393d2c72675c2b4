// TRV_ClsManagerW: one worker of a classification run. Its process thread
// takes scanned file tasks from the manager's process queue, filters them,
// has the plug-in classify them and records or acts on each file once per
// class and group (see TRV_ClsManager); its write thread writes the blocks
// of large copies while the process thread reads ahead.
//
// Copies (TRV_SafeCopy): the content goes to a temporary file in the class
// directory, which takes its final name only when complete, so that a stop,
// a failure or a kill never leaves a file cut short under a copy's name. A
// file below 1 MiB is copied by the copy routine (a reflink or a kernel copy
// where the file system can); a larger one is a job of 256 KiB blocks (4 in
// flight) that the write thread writes into the temporary file. A move deletes its source only after
// every copy of the file was made and verified (same size, same content,
// source unchanged meanwhile), and leaves its link once, to the first copy;
// a move that fails removes the copies it made and keeps the source.
//
// Errors: source-side errors make the file an error file and the run goes
// on; destination-side errors, naming, links, metadata and commands that
// cannot start end the run (TRV_ClsManager::AbortRun).
//
// Threads: the manager starts and stops both threads; the queues, events
// and copy buffers belong to the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "classify/TRV_ClsManager.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "fs/TRV_CopyBuffer.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_RawFile.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

class TRV_BeneathDir;
class TRV_ClsClass;
class TRV_ClsClassGroup;
class TRV_ClsManager;
class TRV_ClsModule;
class TRV_ClsOperation;
class TRV_FileTask;
class TRV_ProcessLog;
class TRV_SafeCopy;

// Files of this size and larger are copied in blocks by the write thread.
constexpr uint64_t TRV_CLS_LARGE_FILE = 1048576;
// Copy block length and blocks per worker.
constexpr uint32_t TRV_CLS_COPY_BUFFER = 262144;
constexpr uint32_t TRV_CLS_COPY_BUFFERS = 4;
// Unique names: "<base>_cls(<n>).<ext>" with n up to this bound.
constexpr uint32_t TRV_CLS_MAX_UNIQUE = 1000000;

class TRV_ClsManagerW : public TRV_ThreadObj {
public:
    explicit TRV_ClsManagerW(TRV_ClsManager* manager);
    ~TRV_ClsManagerW() override;
    TRV_ClsManagerW(const TRV_ClsManagerW&) = delete;
    TRV_ClsManagerW& operator=(const TRV_ClsManagerW&) = delete;

    // Starts both threads. 0 when already running or a thread cannot start.
    int Start();
    // Stops both threads (the write thread after its stop command). 1.
    int Stop();

    uint32_t ThreadFunc() override;
    uint32_t WriteThreadFunc();

    // 10 idle, 11 running, 1 ended, 0 ended on a results failure.
    uint32_t GetStatus() const { return m_Status.load(); }
    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }

private:
    class WriteThread;
    class DestLock;
    enum class Claim { File, Link, LinkCopy };

    // One file task: filters, classification, actions, release. 0 when the
    // thread is to end.
    // One file; its outcome goes into passed and ok, the caller gives the
    // task back. 0 when the worker must end (the run failed or stops).
    int ProcessTask(TRV_FileTask* task, int* passed, int* ok);
    // Records the classes of the held files (queued by ProcessTask in
    // record mode) into the report's result tree under one add lock. With
    // wait false only when no other worker holds that lock: recorded is 0
    // when one did (nothing recorded, the files stay held), else 1. 0 when
    // the tree failed: the run is aborted and the files not recorded are
    // marked failed.
    int RecordBatch(TRV_ClsManager::FinishedTask* finished, uint32_t count, bool wait, int* recorded);
    // Records the held files (see RecordBatch) and gives their tasks back;
    // with wait false the files stay held when the results are busy. 0
    // when the tree failed.
    int FlushHeld(bool wait);
    // After ProcessTask: whether the task can go back before its files are
    // recorded (its queued files from first on then keep its directory,
    // owner and size instead of the task). A task with nothing to record
    // can; one whose file needs an item that could not be made cannot.
    bool DetachTask(const TRV_FileTask* task, size_t first);
    // Whether the results told this worker that the class keeps no more
    // files (its files need no prepared entry).
    bool IsKnownFull(const TRV_ClsClass* cls) const;
    int CheckFileName(TRV_FileTask* task);
    int MatchRules(TRV_FileTask* task);
    // The actions of modes 1 to 5 on one file; the file's result.
    int DoActions(TRV_FileTask* task, TRV_List<TRV_ClsClass*>* classes);
    // The class directory of a class in a group (root, group path, class).
    int BuildClassDir(TRV_ClsClassGroup* group, TRV_ClsClass* cls, std::string* directory);
    // The class directory, created and checked under the destination lock,
    // then held (held) as reached from the destination root without
    // following a link: what is made there is made through it.
    int PrepareClassDir(TRV_ClsClassGroup* group, TRV_ClsClass* cls, std::string* directory, TRV_BeneathDir* held);
    // The same for a directory built already, the lock taken.
    int HoldClassDir(const std::string& directory, TRV_BeneathDir* held);
    // Picks the first free name for the file in the class directory (held
    // already, or held here) and claims it (the finished copy takes it, or
    // the link, or the copied link is made there) under the destination
    // lock. 1 with the name.
    int BuildDestFileName(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls, Claim claim,
                          std::string* destination, TRV_SafeCopy* copy, TRV_BeneathDir* held);
    int DoLinkFile(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls);
    // A copy into the class directory; with verify (moves) the copy is
    // checked against the source. 1 with the destination name.
    int DoCopyFile(uint32_t jobId, TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls, int verify,
                   std::string* destination);
    int DoExecute(TRV_FileTask* task, TRV_ClsClassGroup* group, TRV_ClsClass* cls);
    // Deletes the source of a move and, in mode 4, links to the first copy.
    int FinishMove(TRV_FileTask* task, const std::vector<std::string>& copies);
    // The block copy of a large file from the open source into the
    // temporary file; crc: the CRC-32 of what was read. A destination not
    // completed is deleted.
    int DoDbCopy(TRV_RawFile* input, const char* source, const char* destination, uint64_t size, uint32_t jobId,
                 uint32_t* crc);
    // The source unchanged since before the copy, the copy of its size and
    // checksum.
    int VerifyCopy(const char* source, const char* destination, uint64_t size, uint32_t crc,
                   const tagTRV_FILE_INFO& before);
    // Hands a block to the write thread.
    int QueueAbort(uint32_t jobId);
    TRV_CopyBuffer* TakeFreeBuffer(int* stopped);
    void AbortWriteJob(TRV_CopyBuffer* buffer, const char* message, uint32_t error);
    void CloseDestFiles(int deleteFile);
    void StopWriteThread();
    // Whether the process mode copies files (through the write thread).
    bool UsesWriter() const;
    void ReportWorkerError(const char* message, const char* path, uint32_t error, int fatal);
    int InitCopyBuffers();
    void ReleaseCopyBuffers();
    int IsStopSet();

    TRV_ClsManager* m_Manager;
    const TRV_ClsOperation* m_Operation;
    TRV_ClsModule* m_Module;
    TRV_ProcessLog* m_ProcessLog;
    TRV_FastDataQueue<TRV_FileTask*>* m_ProcessQueue;
    TRV_Event* m_PauseEvent;
    TRV_Event* m_DestReady;
    TRV_Event* m_AbortEvent;
    uint32_t m_ProcessMode;
    int m_ProcessUserNames;
    std::atomic<uint32_t> m_Status{10};
    int32_t m_Index = -1;
    uint32_t m_ActionCounter = 0;
    TRV_CopyBuffer m_OwnBuffer;
    std::vector<TRV_CopyBuffer> m_Buffers;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_WriteQueue;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_FreeQueue;
    TRV_Event m_WriteDone;
    TRV_Event m_WriteError;
    TRV_Event m_WriterExit;
    WriteThread* m_WriteThread;
    TRV_List<TRV_ClsClass*> m_Classes;
    // Record mode: the classes of the batch's files, recorded together.
    std::vector<TRV_ClsResultsModule::BatchFile> m_Pending;
    // The processed tasks of the files in m_Pending (and of the files that
    // needed no recording), given back once they are recorded.
    std::vector<TRV_ClsManager::FinishedTask> m_Held;
    // Tasks done with (DetachTask), given back after each batch.
    std::vector<TRV_ClsManager::FinishedTask> m_Done;
    // Where the directory and owner names of the queued files whose tasks
    // went back start in m_Names (by the index of m_Pending; the names are
    // set into those files just before they are recorded, as m_Names may
    // move while it grows); how many such files are queued.
    struct NameOffsets {
        uint32_t dir;
        uint32_t user;
    };
    std::vector<NameOffsets> m_PendingNames;
    std::string m_Names;
    uint32_t m_LastDir = UINT32_MAX;
    uint32_t m_Detached = 0;
    // The entries of recorded files are made here, outside the tree's add
    // lock (the report's pool for this worker); classes known to keep no
    // more files get none.
    TRV_MemPool* m_EntryPool = nullptr;
    std::vector<const TRV_ClsClass*> m_FullClasses;
    TRV_List<TRV_ClsClassGroup*> m_Groups;

    // The write thread's job (its own state).
    TRV_RawFile m_DestDirect;
    TRV_RawFile m_DestBuffered;
    std::string m_JobDest;
    uint32_t m_JobId = 0;
    int m_JobOpen = 0;
    uint32_t m_FailedJob = 0xFFFFFFFFu;
};
