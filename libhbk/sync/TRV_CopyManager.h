// TRV_CopyManager: the engine of the file copy and move operation. It copies
// every file of the inputs that the operation's rules accept into each of
// one or more destination directories, recreating the input directory's own
// name and the tree below it, and for a move deletes each source file once
// every copy of it ended complete and verified, then the source directories
// that the run emptied.
//
// The manager's thread runs the process loop: a fixed pool of 64 file tasks
// circulates between the scanner (free queue in, scanned queue out) and the
// loop, which fans each accepted file out into one copy task per
// destination on the process queue (64 entries per destination) for the
// copy workers (TRV_CopyWorker), creates the destination directories of
// the directory tasks, and keeps the rates. Workers hand every finished
// copy back through ReleaseTask, which counts it, logs it, applies the
// error limits and completes a move; a file task returns to the free queue
// only after its last copy, so all 64 free means no copy is in progress.
//
// Safety: a move never removes a source before all its copies are done;
// with one destination on the same file system it is a rename (of each
// input directory whole, as mv does, where its copy does not exist yet and
// nothing asks for work per file: no rules, excluded directories, copy log,
// compression or input lists), across file
// systems (or with several destinations) a verified copy followed by the
// removal of the source; the cleanup of a move removes only directories
// that this run visited and that are empty by then, deepest first, never a
// file-system root or mount point; it is skipped after a stop, an abort, a
// time limit, any error, or with rules. Commands before and after the copy
// run from an argument vector without a shell. A run whose scanner cannot
// start fails; a time limit ends the run with its own status text.
//
// Threads: the owner's (Init, start, stop, polling), the manager's own,
// the scanner's and the workers'. Counters are atomics; the pending file
// tasks and the move's bookkeeping are behind the task-list lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_TreeDelete.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyLog.h"
#include "sync/TRV_CopyRunState.h"
#include "sync/TRV_DirAffinity.h"
#include "threads/TRV_Event.h"

class TRV_CopyTask;
class TRV_CopyWorker;
class TRV_FileTask;
class TRV_ProcessOptions;
class TRV_ScannedDir;
class TRV_SearchRuleList;

// File tasks circulating in one run.
constexpr uint32_t TRV_COPY_MANAGER_TASKS = 512;
// Workers that make the small files (below TRV_DIR_AFFINITY_MAX_SIZE) of a
// run from local inputs into an ext2/3/4 destination when there are more
// workers than this: the file system makes its inodes under locks and in
// blocks that every creator shares, so that more creators at once cost
// more processor time per file (15 spend half as much again as 4) for
// little wall time. The other workers copy the large files.
constexpr uint32_t TRV_COPY_SMALL_FILE_WORKERS = 4;
// Status text of a run that its time limit ended.
constexpr const char* TRV_COPY_STATUS_TIME_LIMIT = "Operation Stopped, Time Limit Reached";
// A run in which every file's copy failed and none was copied or skipped.
constexpr const char* TRV_COPY_STATUS_NONE_COPIED = "No File Could Be Copied";

class TRV_CopyManager : public TRV_HbkProcessManager {
public:
    TRV_CopyManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_CopyManager() override;
    TRV_CopyManager(const TRV_CopyManager&) = delete;
    TRV_CopyManager& operator=(const TRV_CopyManager&) = delete;

    // ---- set-up and running
    // Prepares a run of the operation (its own copy) on the inputs; files
    // may be null. 1, or 0 (reported; a missing or uncreatable destination
    // also sends the notifications).
    int Init(const TRV_CopyOperation* operation, const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files);
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t ThreadFunc() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }

    // ---- the process loop (manager's thread)
    int DoProcess();
    int AddCopyTask(TRV_FileTask* task, uint32_t* error);
    void AbandonCopies(uint32_t id, uint32_t queued);
    int GetNextTask(uint32_t scannerStatus, TRV_FileTask** task);
    int CheckSearchRules(TRV_FileTask* task);
    // The destination directory of a directory task under one destination
    // root, created when missing.
    int CreateDestDir(TRV_ProcessOptions* options, TRV_FileTask* directory, const char* destRoot, uint32_t* error);
    virtual int CreateDestDir(TRV_ProcessOptions* options, const char* source, const char* dest, uint32_t* error);
    // A source directory as the scan found it, for the reads of its own
    // details (TRV_ScannedDir): its path, the root it is reached from (""
    // and links followed: by its path), what the scan saw of it.
    struct ScannedSource {
        std::string Path;
        std::string Root;
        uint64_t Device = 0;
        uint64_t Inode = 0;
        int FollowLinks = 1;
    };
    int CreateDestDir(TRV_ProcessOptions* options, const ScannedSource& source, const char* dest, uint32_t* error);
    // Holds the directory scanned names (TRV_ScannedDir) for the reads of
    // its details.
    static int HoldScanned(const ScannedSource& scanned, TRV_ScannedDir* held, uint32_t* error);
    // After the last write into them, deepest first: the directories the
    // run created get their source's permission bits (made 0700, private
    // while their contents go in, as cp -a does), owner and ACL as the
    // options ask, and times where they take them.
    void RestoreDirTimes();
    // Runs a command line without a shell, waiting for it in steps of
    // 100 ms and ending it on a stop (100120); an empty one fails with
    // 100138. 1, or 0 with the error.
    int ExecuteActionCommand(const char* command, uint32_t* error);

    // ---- for the workers (any thread)
    // A finished copy task (READY, ERROR or skipped IDLE); it is kept for
    // the copies of later files.
    int ReleaseTask(TRV_CopyTask* task);
    void AddSpace(uint64_t ready, uint64_t copied);
    TRV_FastDataQueue<TRV_CopyTask*>* GetProcessQueue() { return &m_ProcessQueue; }
    // The queue worker index takes its copies from: the small files' queue
    // for the first GetSmallFileWorkers() workers, else the process queue.
    TRV_FastDataQueue<TRV_CopyTask*>* GetWorkerQueue(uint32_t index)
    {
        return index < m_SmallFileWorkers ? &m_SmallQueue : &m_ProcessQueue;
    }
    // How many workers make the small files alone (0: every worker takes
    // every copy).
    uint32_t GetSmallFileWorkers() const { return m_SmallFileWorkers; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_CopyOperation* GetCopyOperation() { return &m_Operation; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    uint32_t GetDestCount() const { return static_cast<uint32_t>(m_DestDirs.size()); }
    const std::vector<std::string>& GetDestDirs() const { return m_DestDirs; }
    // What the run's workers share (hard links, what could not be kept).
    TRV_CopyRunState* GetRunState() { return &m_RunState; }
    // Which worker makes the entries of a directory (nullptr with one
    // worker).
    TRV_DirAffinity<TRV_CopyTask>* GetDirAffinity() { return m_Affinity.get(); }
    // FIFOs, sockets and devices are made (the user's option "Copy, Sync
    // System Files and Directories"), else left out and counted.
    int GetMakeSpecial() const { return m_MakeSpecial; }

    // ---- notifications and results
    int SendNotifications();
    int GetSendErrorNotifications() override { return m_Operation.GetSendErrorNotifications(); }
    int GetSendStatusNotifications() override { return m_Operation.GetSendStatusNotifications(); }
    void ShowResults(FILE* stream);
    // The summary object of the notifications.
    int BuildSummary(TRV_ConfigObj* summary);
    static uint64_t CalcFileSizeOnDisk(uint64_t cluster, uint64_t size);
    // "Failed" for 0 and 24, "Completed" 1 ... (the task-log word).
    static const char* GetProcessStatusName(uint32_t status);
    int IsTimeLimitReached() const { return m_TimeLimitReached.load(); }

    // ---- status for pollers
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_TotalFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint32_t GetReadyFiles() const { return m_ReadyFiles.load(); }
    uint64_t GetReadySpace() const { return m_ReadySpace.load(); }
    uint32_t GetCopyFiles() const { return m_CopyFiles.load(); }
    // 1 when the ended run copied no file and each one failed (its results'
    // "Note": "No File Could Be Copied"): the utility's exit code is 1.
    int IsNoneCopied() const { return m_NoneCopied; }
    uint64_t GetCopySpace() const { return m_CopySpace.load(); }
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    uint64_t GetSizeOnDisk() const { return m_SizeOnDisk.load(); }
    double GetMBPerSec() const { return m_MBPerSec.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetProgress() override { return static_cast<uint32_t>(m_Progress.load()); }
    void SetProgress(int32_t progress) { m_Progress.store(progress); }
    int IsProgressReported() override;
    int UpdateStatusString() override;
    int BuildProgressString(char* buffer, uint32_t size) override;
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override { return 8; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

private:
    // A file whose copies are under way. The workers change it without a
    // lock: the last copy to end (Remaining down to 0) gives the file task
    // back.
    struct Pending {
        std::atomic<TRV_FileTask*> Task{nullptr};
        std::atomic<uint32_t> Remaining{0};
        std::atomic<int> Failed{0};       // a copy ended in error or was skipped
        std::atomic<int> SourceGone{0};   // moved by a rename
    };
    // The files under way by their file task's place in the pool, each
    // place used again by the next file of that task: nothing is made or
    // removed per file, and a worker finds its file's entry without a lock.
    // An entry is there while its Task is set.
    class PendingTable {
    public:
        // Room for the pool's tasks (no run under way); 0 when it cannot
        // be made.
        int Setup(uint32_t count);
        // The entry of a file task of the pool, taken for its file.
        Pending* Start(uint32_t id, TRV_FileTask* task, uint32_t copies);
        // The entry of a file under way, nullptr when none.
        Pending* find(uint32_t id)
        {
            return id < m_Count && m_Entries[id].Task.load(std::memory_order_acquire) ? &m_Entries[id] : nullptr;
        }
        void erase(Pending* entry);
        void clear();

    private:
        std::unique_ptr<Pending[]> m_Entries;
        uint32_t m_Count = 0;
    };

    int AllocTasks();
    int ReleaseTasks();
    // A copy task as new: one a worker gave back, else a new one (nullptr
    // when none can be made). Manager's thread.
    TRV_CopyTask* TakeCopyTask(uint32_t taskType);
    // A copy task done with, kept for the next file (any thread).
    void KeepCopyTask(TRV_CopyTask* task);
    // Deletes the copy tasks kept (no copy in progress).
    void FreeCopyTasks();
    int ClearQueues();
    // The run's workers; localInputs: every input is on a local disk or in
    // memory (a condition of the small files' own workers).
    int InitWorkers(int localInputs);
    int ReleaseWorkers();
    void ClearAll();
    int FailInit(uint32_t error, const char* path, const char* what, const char* status);
    int RunCommand(int32_t execute, const char* command, const char* when);
    void UpdateRates(uint64_t* mark);
    void DeleteSource(TRV_FileTask* task);
public:
    // Tests: called with each copy's committed name as the worker gives it
    // back (before its source may be removed), as a driver that garbles an
    // entry after its rename would change it; nullptr: none.
    static void SetCopyReleasedHookForTest(void (*hook)(const char* dest));

private:
    // A move's source as its removal needs it, kept past its file task.
    struct SourceToRemove {
        std::string ScanRoot;
        std::string FullName;
        tagTRV_TREE_FILE_CHECK Check{};
        uint32_t Attributes = 0;
        uint64_t Modification = 0;
        std::vector<std::string> Dests;  // its copies, as committed
    };
    void DeleteSourceOf(const SourceToRemove& source);
    // Onto a FUSE volume (a stick's driver may garble a directory's entries
    // as its files are renamed) a move removes its sources only once every
    // copy is written and renamed: each source whose copies all read back
    // as they were written.
    void DeleteSettledSources();
    // A move into one destination: each input directory whose copy is not
    // there yet is renamed there whole when both are on one file system,
    // its entries counted as moved, and left out of the scan; the others
    // go file by file.
    void MoveWholeInputs();
    // Counts the directories and files of a tree a move renamed whole.
    void CountMovedTree(const std::string& tree);
    void DeleteEmptiedDirectories();
    void AddError(uint32_t error, const char* path, const char* format);
    // The copy tasks AddCopyTask made, to the workers in one step.
    void FlushCopies();
    // Copies to a queue; one it refuses is given up (its file task counted
    // failed).
    void QueueCopies(TRV_FastDataQueue<TRV_CopyTask*>* queue, TRV_CopyTask** copies, uint32_t count);

    TRV_ProcessLog m_ProcessLog;
    TRV_CopyOperation m_Operation;
    TRV_FileScanner m_FileScanner;
    TRV_ConfigObj m_Results;
    TRV_Event m_PauseEvent;
    TRV_Event m_AbortEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_ScannedTaskQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeTaskQueue;
    TRV_FastDataQueue<TRV_CopyTask*> m_ProcessQueue;
    // The small files' copies when some workers make them alone.
    TRV_FastDataQueue<TRV_CopyTask*> m_SmallQueue;
    uint32_t m_SmallFileWorkers = 0;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
    std::vector<std::unique_ptr<TRV_CopyWorker>> m_Workers;
    std::unique_ptr<TRV_DirAffinity<TRV_CopyTask>> m_Affinity;
    // The scanned file tasks of the last batch (those from m_TakenAt on
    // not looked at yet) and the copy tasks waiting for FlushCopies.
    std::vector<TRV_FileTask*> m_Taken;
    size_t m_TakenAt = 0;
    std::vector<TRV_CopyTask*> m_Outgoing;
    std::vector<std::string> m_DestDirs;
    TRV_CopyLog m_CopyLog;
    std::mutex m_TaskListLock;
    PendingTable m_PendingFileTasks;
    // The copy tasks given back: by the workers onto m_FreeCopies (a list
    // through TRV_CopyTask's link, pushed to without a lock), taken by the
    // manager's thread all at once into m_SpareCopies.
    std::atomic<TRV_CopyTask*> m_FreeCopies{nullptr};
    TRV_CopyTask* m_SpareCopies = nullptr;
    // The source directories a move entered: each with its input (the
    // scan's root) and what the scan saw of it, for their removal once
    // emptied.
    std::map<std::string, std::pair<std::string, tagTRV_TREE_FILE_CHECK>> m_VisitedDirs;
    // Directories (source, copy) that get their source's times once the
    // run's writes are done: those the run made when it keeps times, and
    // every one it entered with "Preserve Directories Timestamps".
    struct DirToFinish {
        ScannedSource Source;
        std::string Dest;
        int Created = 0;
        int Timed = 0;
        // The source's times as they were before the run wrote (or a move
        // took) anything.
        tagTRV_FILE_INFO Times{};
    };
    std::vector<DirToFinish> m_TimedDirs;
    TRV_List<uint32_t> m_InputList;
    int m_AbortOnCritical = 0;
    int m_FollowLinks = 0;  // "Process Directory Links and Junctions", as the workers read it
    int m_RulesActive = 0;
    int m_Move = 0;
    // A destination is on a FUSE volume: the move's sources wait for the
    // end of the copies (DeleteSettledSources).
    int m_SettleOnDest = 0;
    std::mutex m_SettleLock;
    std::map<uint32_t, std::vector<std::string>> m_SettlingDests;  // by file task id
    std::vector<SourceToRemove> m_Settled;
    int m_MakeSpecial = 0;
    TRV_CopyRunState m_RunState;
    int m_Finished = 0;
    uint32_t m_PerformanceMode = 0;
    uint32_t m_FileDelay = 0;
    uint64_t m_ClusterSize = 0;
    std::atomic<int> m_TimeLimitReached{0};
    std::atomic<int> m_CommandFailed{0};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ReadyFiles{0};
    std::atomic<uint64_t> m_ReadySpace{0};
    std::atomic<uint32_t> m_CopyFiles{0};
    std::atomic<uint64_t> m_CopySpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    int m_NoneCopied = 0;
    std::atomic<uint32_t> m_ConsErrors{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<uint64_t> m_SizeOnDisk{0};
    std::atomic<double> m_MBPerSec{0.0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<int32_t> m_Progress{-1};
};
