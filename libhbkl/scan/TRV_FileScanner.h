// The file scanner: turns an operation's inputs (directories, single files,
// or text files that list inputs) into a stream of file tasks for an engine.
// The engine owns the scanner, fills its exclude list, adds the inputs,
// hands it its free queue (input) and ready queue (output) of pooled file
// tasks, starts it and polls GetProcessStatus while it takes the ready
// tasks and gives them back. The scanner owns no thread itself: it holds the
// settings, the root scan tasks, the queue of directory sub-tasks, the
// counters and the workers (TRV_FileScannerW1 for the fault-tolerant mode 0,
// where each worker walks whole input trees; TRV_FileScannerW2 for the
// high-performance mode 1, where every directory is a task of its own on one
// shared queue).
//
// Run control and inputs belong to the engine's thread; the hand-out members
// (GetNextScanTask, GetNextTask, AddSubTask, FinishScanTask, ReleaseTask)
// and the Add* counters are called by the workers. The lock guards the
// cursor, the counters and the root tasks' pending counts; it is never held
// while waiting on a queue. Not copied.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "containers/TRV_DataQueue.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "fs/TRV_ExcludeList.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "scan/TRV_FileScanTask.h"
#include "threads/TRV_Mutex.h"

class TRV_ConfigObj;
class TRV_FileScannerW;
class TRV_FileTask;
class TRV_FileTaskSink;
class TRV_HbkConfigUserBase;
class TRV_ProcessLog;

// Scan modes (DirScanMode).
constexpr uint32_t TRV_SCAN_MODE_TOLERANT = 0;     // "Fault Tolerant": a worker walks a whole input
constexpr uint32_t TRV_SCAN_MODE_PERFORMANCE = 1;  // "High Performance": one task per directory
// The inputs mode in which input directories hold input-list files ("*.txt")
// and input files are input-list files.
constexpr uint32_t TRV_SCAN_INPUTS_LISTS = 3;
constexpr uint32_t TRV_SCAN_SUBTASK_CAPACITY = 1000000;
constexpr uint32_t TRV_SCAN_MAX_INPUT_LIST = 1000000;
// Parse flags given to every listing (files, subdirectories, details and
// names starting with "."), plus devices, FIFOs and sockets with the option.
constexpr uint32_t TRV_SCAN_PARSE_FLAGS = 23;
constexpr uint32_t TRV_SCAN_PARSE_PROTECTED = 8;
constexpr const char* TRV_SCAN_OPTION_PROTECTED = "Show Protected System Files";
// Events of the task callback.
constexpr uint32_t TRV_SCAN_EVENT_TASK_STARTED = 0;   // a root scan task was handed to a worker
constexpr uint32_t TRV_SCAN_EVENT_TASK_FINISHED = 1;  // a root scan task finished

// Messages.
constexpr const char* TRV_MSG_SCAN_DUPLICATE_INPUT = "Duplicate input directory - %s";
// How an engine that deletes or moves takes an input that is a link.
constexpr int32_t TRV_SCAN_INPUT_LINKS_FOLLOWED = 0;  // walked as the named input
constexpr int32_t TRV_SCAN_INPUT_LINKS_LEFT = 1;      // not walked, left as it is
constexpr int32_t TRV_SCAN_INPUT_LINKS_REMOVED = 2;   // not walked, removed by the engine as a link
constexpr const char* TRV_MSG_SCAN_INPUT_LINK = "Input directory is a symbolic link, not followed - %s";
constexpr const char* TRV_MSG_SCAN_NESTED_INPUT = "Input directory inside another input is scanned once - %s (in %s)";
constexpr const char* TRV_MSG_SCAN_ALREADY_RUNNING = "TRV_FileScanner::StartProcess: Already running";
constexpr const char* TRV_MSG_SCAN_INVALID_MODE = "TRV_FileScanner::StartScanWorkers: invalid dir scan mode - %" PRIu32;
constexpr const char* TRV_MSG_SCAN_THREADS_CAPPED =
    "TRV_FileScanner::StartScanWorkers: %" PRIu32 " directory scan threads asked for; %" PRIu32 " are used";
// The most directory scan threads one scan starts, whatever its options ask:
// more than the largest machines have cores, fewer than a process can create.
constexpr uint32_t TRV_SCAN_MAX_THREADS = 256;
constexpr const char* TRV_MSG_SCAN_NO_WORKER = "TRV_FileScanner::StartScanWorkers: Cannot create file scan worker object";
constexpr const char* TRV_MSG_SCAN_NO_LIST_FILE = "The specified inputs file does not exist - %s";
constexpr const char* TRV_MSG_SCAN_OPEN_LIST_FILE = "Cannot open the specified inputs file - %s";
constexpr const char* TRV_MSG_SCAN_READ_LIST_FILE = "Cannot read the specified inputs file - %s";
constexpr const char* TRV_MSG_SCAN_PARSE_LIST_DIR = "Cannot parse inputs directory - %s";

// Called on a worker's thread, outside the scanner's lock.
using TRV_ScanTaskCallback = int (*)(TRV_FileScanTask* task, uint32_t event, void* data);

class TRV_FileScanner : public TRV_Object {
public:
    // userConfig may be null (every advanced option off).
    TRV_FileScanner(TRV_HbkConfigUserBase* userConfig, TRV_ProcessLog* processLog);
    ~TRV_FileScanner() override;
    TRV_FileScanner(const TRV_FileScanner&) = delete;
    TRV_FileScanner& operator=(const TRV_FileScanner&) = delete;

    // ---- inputs (engine thread, before StartProcess)
    // With inputs mode 3 the path is a directory of input-list files,
    // otherwise a directory to scan. listOut (may be null) receives the path
    // of every input-list file read, as node names. 1 or 0 (reported).
    int AddInputDirectory(const char* path, uint32_t inputsMode, TRV_List<unsigned long>* listOut);
    // The node names of the list are the paths: with inputs mode 3 each is
    // an input-list file, otherwise they form one files task.
    int AddInputFiles(const TRV_List<unsigned long>* list, uint32_t inputsMode, TRV_List<unsigned long>* listOut);
    // Takes the input directory path (as added) out of the scan: an input
    // the engine has dealt with whole. 1 when it was an input.
    int RemoveInputDirectory(const char* path);
    // Appends a root scan task (the scanner takes it over); 1, or 0 when no
    // node can be made (the task stays the caller's).
    int AddScanTask(TRV_FileScanTask* task);
    // 1 when a directory task of exactly this path (byte for byte) exists.
    int IsScanTaskExists(const char* path);

    // ---- run control (engine thread)
    // 1 when the workers run; 0 (reported) when already running or no
    // worker could be started (status 0).
    int StartProcess();
    // 11 while running, 1 when every submitted root task completed, 0 when a
    // worker failed (IsAborted, GetAbortStatusCode) or the start failed.
    uint32_t GetProcessStatus();
    // Stops and deletes the workers, status 10: 1; 0 when not running.
    int StopAll();
    // Deletes every scan task and clears the exclude list.
    int ClearWorkingData();
    // Deletes the workers, then ClearWorkingData.
    int ClearAll();
    // File and directory tasks the workers produced in this run.
    uint32_t GetFileTaskCount();

    // ---- hand-out of scan tasks (workers)
    // Mode 0: the next root scan task in list order; 0 when none is left.
    int GetNextScanTask(TRV_FileScanTask** task);
    // Mode 1: the oldest queued task, waiting up to the time-out; 0 when
    // none came.
    int GetNextTask(TRV_FileScanTask** task, uint32_t milliseconds);
    // Mode 1: queues a sub-task for the directory below the task's root.
    // 0 with 100137 (reported) when it cannot be made. date (may be null):
    // the directory's own times and attributes as the parent's listing read
    // them (the worker then reads them no more).
    // identity (may be null): the device and inode of the directory's entry
    // in that listing (its own listing is checked against them).
    int AddSubTask(TRV_FileScanTask* task, const char* path, uint32_t* error, const tagTRV_FILE_DATE* date = nullptr,
                   uint32_t attributes = 0, const uint64_t* identity = nullptr);
    // Mode 1: queues a part of a wide directory (the task's own directory):
    // the names of the entries it lists, each followed by a zero byte,
    // whether they end the listing, and the directory's times and
    // attributes. 0 with 100137 (reported) when it cannot be made.
    int AddPartTask(TRV_FileScanTask* task, std::string names, int lastPart,
                    const std::shared_ptr<TRV_ScanPartShare>& share,
                    uint32_t attributes, const tagTRV_FILE_DATE& date, uint32_t* error);
    // Mode 0: records a processed root task.
    int FinishScanTask(TRV_FileScanTask* task, int ok, uint32_t code);
    // Mode 1: records a processed task; a sub-task is deleted here. A root
    // completes once its own processing and all its sub-tasks are released.
    int ReleaseTask(TRV_FileScanTask* task, int ok, uint32_t code);
    // Mode 1: a worker keeps filled file tasks of the root's directories
    // to hand them out together with later ones; the root does not complete
    // (nor does the scan) before the worker has handed them out and ended
    // the hold.
    void AddHold(TRV_FileScanTask* root);
    void ReleaseHold(TRV_FileScanTask* root);

    // ---- settings
    TRV_HbkConfigUserBase* GetUserConfig() const { return m_UserConfig; }
    TRV_ProcessLog* GetProcessLog() const { return m_ProcessLog; }
    void SetProcessLog(TRV_ProcessLog* log) { m_ProcessLog = log; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    void SetParams(TRV_ConfigObj* params) { m_Params = params; }
    TRV_ExcludeList* GetExcludeList() { return &m_ExcludeList; }
    TRV_List<TRV_FileScannerW*>* GetScannerList() { return &m_Workers; }
    TRV_List<TRV_FileScanTask*>* GetScanTaskList() { return &m_ScanTasks; }
    TRV_FastDataQueue<TRV_FileTask*>* GetInputQueue() const { return m_InputQueue; }
    void SetInputQueue(TRV_FastDataQueue<TRV_FileTask*>* queue) { m_InputQueue = queue; }
    TRV_FastDataQueue<TRV_FileTask*>* GetOutputQueue() const { return m_OutputQueue; }
    void SetOutputQueue(TRV_FastDataQueue<TRV_FileTask*>* queue) { m_OutputQueue = queue; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    // With a sink (the engine's; null: none) the workers hand their file
    // tasks to it on their own threads and use neither queue for them.
    // Set before StartProcess.
    TRV_FileTaskSink* GetTaskSink() const { return m_TaskSink; }
    void SetTaskSink(TRV_FileTaskSink* sink) { m_TaskSink = sink; }
    void SetTaskCallback(TRV_ScanTaskCallback callback, void* data)
    {
        m_TaskCallback = callback;
        m_TaskCallbackData = data;
    }

    const char* GetScanDescription() const { return m_ScanDescription; }
    // Keeps at most 259 bytes.
    void SetScanDescription(const char* description);
    uint32_t GetDirScanMode() const { return m_DirScanMode; }
    void SetDirScanMode(uint32_t mode) { m_DirScanMode = mode; }
    uint32_t GetDirScanThreads() const { return m_DirScanThreads; }
    void SetDirScanThreads(uint32_t threads) { m_DirScanThreads = threads; }
    // Threads beyond GetDirScanThreads that join a run (high performance
    // mode) only while its directories come from the disk, not the cache:
    // a scanner then mostly waits for a directory's blocks, and more of
    // them keep more reads going at once. 0 (none) by default; set before
    // StartProcess.
    uint32_t GetDiskWaitThreads() const { return m_DiskWaitThreads; }
    void SetDiskWaitThreads(uint32_t threads) { m_DiskWaitThreads = threads; }
    // Held by the one worker that waits for the engine's free tasks; the
    // others wait for it, asleep.
    std::mutex& GetFreeTaskGate() { return m_FreeTaskGate; }
    // The worker threads the last run started (those its first directories
    // need, the rest as directories were queued).
    uint32_t GetStartedWorkers() const { return m_StartedWorkers.load(); }
    // 1 while a disk-wait thread could still join (a worker then tells
    // NoteDiskRead whether its directory was read from the disk).
    int HasDiskWaitRoom() const { return m_StartedWorkers.load(std::memory_order_relaxed) < m_AllWorkers ? 1 : 0; }
    // A worker's directory was read from the disk: one more thread joins
    // while directories wait in the queue.
    void NoteDiskRead();
    // Names of a directory read by one worker at most (high performance
    // mode, more than one thread): the names past them are queued in parts
    // of as many for every worker. 0 (the default): TRV_SCAN_WIDE_DIR and
    // parts of TRV_SCAN_PART_NAMES, so that only wide directories are
    // shared. An engine that does much work for each file it is handed on
    // the workers' threads sets a few, so that the files of one directory
    // are shared among the workers. Set before StartProcess.
    uint32_t GetPartNames() const { return m_PartNames; }
    void SetPartNames(uint32_t names) { m_PartNames = names; }
    uint32_t GetMaxInputList() const { return m_MaxInputList; }
    void SetMaxInputList(uint32_t count) { m_MaxInputList = count; }
    uint32_t GetFileDelay() const { return m_FileDelay.load(std::memory_order_relaxed); }
    void SetFileDelay(uint32_t milliseconds) { m_FileDelay.store(milliseconds, std::memory_order_relaxed); }
    uint32_t GetParseDirFlags() const { return m_ParseDirFlags.load(std::memory_order_relaxed); }
    void SetParseDirFlags(uint32_t flags) { m_ParseDirFlags.store(flags, std::memory_order_relaxed); }
    int32_t GetSubmitDirs() const { return m_SubmitDirs; }
    void SetSubmitDirs(int32_t submit) { m_SubmitDirs = submit; }
    int32_t GetSubmitDirsComp() const { return m_SubmitDirsComp; }
    void SetSubmitDirsComp(int32_t submit) { m_SubmitDirsComp = submit; }
    int32_t GetUpdateSizeOnDisk() const { return m_UpdateSizeOnDisk.load(std::memory_order_relaxed); }
    void SetUpdateSizeOnDisk(int32_t update) { m_UpdateSizeOnDisk.store(update, std::memory_order_relaxed); }
    int32_t GetUpdateUserNames() const { return m_UpdateUserNames; }
    void SetUpdateUserNames(int32_t update) { m_UpdateUserNames = update; }
    int32_t GetUpdateDirUserNames() const { return m_UpdateDirUserNames; }
    void SetUpdateDirUserNames(int32_t update) { m_UpdateDirUserNames = update; }
    // Set by the engines that delete or move what they scan, before the
    // inputs are added (TRV_SCAN_INPUT_LINKS_*): an input directory that
    // is a symbolic link is then not walked (what it points at is no part
    // of the run). It is kept as a link among GetInputLinks and counted
    // among the excluded directories of every run; one the engine leaves
    // is also said (a warning) and counted among the skipped links, one it
    // removes as a link is not.
    int32_t GetKeepInputLinks() const { return m_KeepInputLinks; }
    void SetKeepInputLinks(int32_t keep) { m_KeepInputLinks = keep; }
    const std::vector<std::string>& GetInputLinks() const { return m_InputLinks; }
    // Set by the engines that delete what they scan: a directory below an
    // input that is a mount point (another file system, or a bind mount of
    // a directory of any, TRV_IsMountRoot) is not entered, counted among
    // the excluded directories and kept among GetMountPointsLeft, for the
    // engine to say ("Mount Points Left").
    int32_t GetStopAtMountPoints() const { return m_StopAtMountPoints; }
    void SetStopAtMountPoints(int32_t stop) { m_StopAtMountPoints = stop; }
    TRV_MountPointsLeft* GetMountPointsLeft() { return &m_MountPointsLeft; }
    const TRV_MountPointsLeft* GetMountPointsLeft() const { return &m_MountPointsLeft; }

    // ---- counters
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    void SetTotalDirs(uint32_t count) { m_TotalDirs.store(count); }
    void AddTotalDir() { m_TotalDirs.fetch_add(1, std::memory_order_relaxed); }
    // Directories skipped because excluded, or links that are not followed.
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs.load(); }
    void AddExcludedDir() { m_ExcludedDirs.fetch_add(1, std::memory_order_relaxed); }
    // Of those, the links to directories that were not followed (each also
    // an excluded directory): what an engine that keeps links as links
    // reports as skipped.
    uint32_t GetSkippedLinks() const { return m_SkippedLinks.load(); }
    void AddSkippedLink() { m_SkippedLinks.fetch_add(1, std::memory_order_relaxed); }
    // The links to directories the scan followed ("Process Directory Links
    // and Junctions"), as its paths reached them, for the engine to say;
    // the first 100 are kept. Any thread.
    void AddFollowedLink(const std::string& path);
    std::vector<std::string> GetFollowedLinks() const;
    // Directories whose entries could not be read (unreadable, path too
    // long, out of memory); a directory that vanished or a system folder
    // skipped on purpose is not counted. An engine that finds this or
    // ErrorTasks above 0 ends "completed with errors".
    uint32_t GetErrorDirs() const { return m_ErrorDirs.load(); }
    void AddErrorDir() { m_ErrorDirs.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetProgress() const { return m_Progress.load(); }
    uint32_t GetScanTasks() const { return m_ScanTaskCount.load(); }
    uint32_t GetSubmittedScanTasks() const { return m_SubmittedScanTasks.load(); }
    uint32_t GetCompletedScanTasks() const { return m_CompletedScanTasks.load(); }
    uint32_t GetErrorTasks() const { return m_ErrorTasks.load(); }
    // 1 once every input of a running parallel scan is done: its workers
    // then leave without waiting for the stop (the run's end no longer
    // waits for each of them to be woken and get a processor).
    int IsScanDone() const
    {
        const uint32_t submitted = m_SubmittedScanTasks.load();
        return submitted > 0 && m_CompletedScanTasks.load() == submitted ? 1 : 0;
    }
    uint32_t GetInputLists() const { return m_InputLists; }
    uint32_t GetTotalSubTasks() const { return m_TotalSubTasks.load(); }
    void SetTotalSubTasks(uint32_t count) { m_TotalSubTasks.store(count); }
    uint32_t GetPendingSubTasks() const { return m_PendingSubTasks.load(); }
    void SetPendingSubTasks(uint32_t count) { m_PendingSubTasks.store(count); }
    uint32_t GetMaxPendingSubTasks() const { return m_MaxPendingSubTasks.load(); }
    void SetMaxPendingSubTasks(uint32_t count) { m_MaxPendingSubTasks.store(count); }
    // 1 when the directory (device and inode) is an input of its own that
    // lies inside another input (a disk mounted below another input's
    // directory): the walk of the outer input does not descend into it.
    int IsNestedInputRoot(uint64_t device, uint64_t inode) const;
    // 1 when a directory of that device (st_dev) is the root of a pseudo
    // file system (/proc, /sys, /dev, a tmpfs ...) that is no input of
    // this run: the walk does not enter it. Decided once at the start from
    // the mount table.
    int IsSkippedFileSystem(uint64_t device) const;
    int32_t IsAborted() const { return m_Aborted.load(); }
    uint32_t GetAbortStatusCode() const { return m_AbortStatusCode.load(); }

protected:
    int DoAddInputDirectory(const char* path);
    int DoParseInputDirectory(const char* path, TRV_List<unsigned long>* listOut);
    int DoAddInputFiles(const TRV_List<unsigned long>* list);
    int DoReadInputFiles(const TRV_List<unsigned long>* list, TRV_List<unsigned long>* listOut);
    int DoReadInputFile(const char* path);
    void BuildScanDescription();
    int StartScanWorkers();
    void StopScanWorkers();
    void ClearTaskList();

private:
    void UpdateProgress();
    void CallTaskCallback(TRV_FileScanTask* task, uint32_t event);
    // An input's scan ended: the engine is told, and once every input is
    // done the idle workers are woken to leave.
    void FinishRoot(TRV_FileScanTask* root);
    void DrainSubTaskQueue();
    // Counts a new sub-task of the root and queues it (deleted when it
    // cannot be queued). 1, or 0 with 100137 (reported).
    int QueueSubTask(TRV_FileScanTask* root, TRV_FileScanTask* sub, uint32_t* error);
    // Starts the next listed worker whose thread has not run yet, while
    // fewer than limit run. 1 when one was started.
    int StartNextWorker(uint32_t limit);
    int StartNextWorkerLocked(uint32_t limit);  // m_StartLock held
    // Starts workers until count run (or all listed do), those the running
    // ones started meanwhile included. 0 when one could not start or the
    // stop has begun.
    int StartFirstWorkers(uint32_t count);
    // The inputs that are disks below another input (IsNestedInputRoot).
    void FindNestedInputRoots();
    // The pseudo file systems the walk leaves out (IsSkippedFileSystem).
    void FindSkippedFileSystems();

    TRV_HbkConfigUserBase* m_UserConfig;
    TRV_ProcessLog* m_ProcessLog;
    TRV_ConfigObj* m_Params = nullptr;
    TRV_ExcludeList m_ExcludeList;
    std::atomic<uint32_t> m_ExcludedDirs{0};
    std::atomic<uint32_t> m_SkippedLinks{0};
    mutable std::mutex m_FollowedLock;
    std::vector<std::string> m_FollowedLinks;
    std::atomic<uint32_t> m_ErrorDirs{0};
    TRV_List<TRV_FileScannerW*> m_Workers;
    // The listed workers in start order; the first m_StartedWorkers run.
    // Starts (from the workers' threads too) and the stop take m_StartLock;
    // once the stop has begun no worker starts.
    std::vector<TRV_FileScannerW*> m_WorkerSlots;
    std::mutex m_StartLock;
    // Guards m_Workers' links: listed and unlisted by the run's owner, read
    // by the thread that watches the run.
    std::mutex m_WorkersLock;
    std::mutex m_FreeTaskGate;
    bool m_StartsClosed = true;
    std::atomic<uint32_t> m_StartedWorkers{0};
    uint32_t m_BaseWorkers = 0;  // started as directories are queued
    std::atomic<uint32_t> m_AllWorkers{0};  // with the disk-wait threads
    uint32_t m_DiskWaitThreads = 0;
    TRV_List<TRV_FileScanTask*> m_ScanTasks;
    std::vector<std::pair<uint64_t, uint64_t>> m_NestedInputRoots;  // device, inode
    TRV_PseudoFsFilter m_PseudoFs;
    int32_t m_KeepInputLinks = 0;
    int32_t m_StopAtMountPoints = 0;
    TRV_MountPointsLeft m_MountPointsLeft;
    std::vector<std::string> m_InputLinks;
    TRV_DataQueue<TRV_FileScanTask*>* m_SubTasks = nullptr;
    TRV_ListItem<TRV_FileScanTask*>* m_Cursor = nullptr;
    TRV_FastDataQueue<TRV_FileTask*>* m_InputQueue = nullptr;
    TRV_FastDataQueue<TRV_FileTask*>* m_OutputQueue = nullptr;
    TRV_Mutex m_Lock;
    std::atomic<uint32_t> m_FileDelay{0};
    std::atomic<uint32_t> m_ProcessStatus{TRV_STATUS_IDLE};
    std::atomic<uint32_t> m_ParseDirFlags{TRV_SCAN_PARSE_FLAGS};
    uint32_t m_DirScanThreads = 1;
    uint32_t m_DirScanMode = TRV_SCAN_MODE_TOLERANT;
    uint32_t m_MaxInputList = TRV_SCAN_MAX_INPUT_LIST;
    uint32_t m_PartNames = 0;
    uint32_t m_InputLists = 0;
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ScanTaskCount{0};
    std::atomic<uint32_t> m_SubmittedScanTasks{0};
    std::atomic<uint32_t> m_CompletedScanTasks{0};
    std::atomic<uint32_t> m_ErrorTasks{0};
    std::atomic<uint32_t> m_TotalSubTasks{0};
    std::atomic<uint32_t> m_PendingSubTasks{0};
    std::atomic<uint32_t> m_MaxPendingSubTasks{0};
    std::atomic<int32_t> m_Aborted{0};
    std::atomic<uint32_t> m_AbortStatusCode{TRV_NO_ID};
    int32_t m_SubmitDirs = 0;
    int32_t m_SubmitDirsComp = 0;
    std::atomic<int32_t> m_UpdateSizeOnDisk{0};
    int32_t m_UpdateUserNames = 0;
    int32_t m_UpdateDirUserNames = 0;
    char m_ScanDescription[TRV_MAX_NAME] = {};
    TRV_ScanTaskCallback m_TaskCallback = nullptr;
    void* m_TaskCallbackData = nullptr;
    TRV_FileTaskSink* m_TaskSink = nullptr;
};
