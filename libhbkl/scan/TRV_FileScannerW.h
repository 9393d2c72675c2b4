// A scan worker: one thread of the file scanner that lists directories,
// fills the engine's free file tasks with what it finds and hands them to
// the engine's ready queue. TRV_FileScannerW1 (scan mode 0) walks whole root
// tasks depth-first; TRV_FileScannerW2 (scan mode 1) takes one directory at
// a time from the scanner's shared queue. This base holds what both kinds
// share: their settings, the one error handler that decides every
// per-item failure, and the filling of file and directory tasks.
//
// The scanner creates, starts, stops and deletes its workers from the
// engine's thread; the worker's own thread runs ThreadFunc. The status, the
// status code and the produced count may be read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ExcludeList;
class TRV_FileScanTask;
class TRV_FileScanner;
class TRV_FileTask;
class TRV_FileTaskSink;
class TRV_HbkConfigUserBase;
class TRV_ProcessLog;

// Advanced options the workers read ("Enable Crash Log File" is
// TRV_CRASHLOG_OPTION).
constexpr const char* TRV_SCAN_OPTION_FOLLOW_LINKS = "Process Directory Links and Junctions";
constexpr const char* TRV_SCAN_OPTION_SHOW_ERRORS = "Show File Scanning Errors";
constexpr const char* TRV_SCAN_OPTION_DETECT_RECURSION = "Detect Recursive Directories";
constexpr const char* TRV_SCAN_OPTION_ABORT_ON_CRITICAL = "Abort Operation on Critical Errors";

// Operation type of the workers' process-log entries ("SCAN").
constexpr uint32_t TRV_SCAN_LOG_TYPE = 11;
// Longest name of a process-log entry.
constexpr uint32_t TRV_SCAN_LOG_NAME_LENGTH = 250;
// Milliseconds of each wait for a free task or a queued directory.
constexpr uint32_t TRV_SCAN_WAIT_STEP = 100;
// Most files of a directory filled and handed out together (without a file
// delay): one lock of each queue and one wake-up of the engine per batch
// rather than per file.
constexpr uint32_t TRV_SCAN_BATCH = 32;
// The batch of a scan with a task sink: the sink takes it at once, so a
// small one is enough, and each worker keeps few tasks of its own.
constexpr uint32_t TRV_SCAN_SINK_BATCH = 8;
// A directory with more entries than this is read in parts by every worker
// (high-performance mode, more than one thread), each part this many names.
constexpr uint32_t TRV_SCAN_WIDE_DIR = 4096;
constexpr uint32_t TRV_SCAN_PART_NAMES = 4096;
// Recursion thresholds of the high-performance mode: a directory at this
// depth or deeper whose name occurs this often in its own path.
constexpr uint32_t TRV_SCAN_RECURSION_DEPTH = 3;
constexpr uint32_t TRV_SCAN_RECURSION_REPEAT = 3;

constexpr const char* TRV_MSG_SCAN_EMPTY_NAME = "Empty File Name In Directory";
constexpr const char* TRV_MSG_SCAN_START_THREAD = "Cannot start file scanning thread";

class TRV_FileScannerW : public TRV_ThreadObj {
public:
    // Copies the scanner's settings and reads the advanced options; invalid
    // without a scanner, or without either queue when the scanner has no
    // task sink.
    TRV_FileScannerW(TRV_FastDataQueue<TRV_FileTask*>* inputQueue, TRV_FastDataQueue<TRV_FileTask*>* outputQueue,
                     TRV_FileScanner* scanner);
    ~TRV_FileScannerW() override;

    uint32_t ThreadFunc() override = 0;
    // Starts the thread: 1, or 0 when it runs already or cannot be made.
    virtual int Start() = 0;
    // Stops the thread and waits for it (status 10); 1.
    virtual int Stop() = 0;
    // 10 created or stopped, 11 running, 1 ended, 0 failed on a critical
    // error with "Abort Operation on Critical Errors" on.
    virtual uint32_t GetProcessStatus() = 0;
    // The code of the last critical error (all bits set when none).
    virtual uint32_t GetStatusCode() = 0;
    // File and directory tasks handed out since Start.
    virtual uint32_t GetFileTaskCount() = 0;

    // Decides a failure on the path: 1 to go on with the next item, or 0 to
    // end the current task with *outCode. Not found: silently on. Access
    // denied: silently on under "System Volume Information" or "lost+found",
    // else as an unreadable or recursive directory (logged with "Show File
    // Scanning Errors" on). Critical error and stop: end. Empty name: logged.
    // Anything else is critical: logged, kept as the status code, and it
    // ends the task with 100116 when "Abort Operation on Critical Errors" is
    // on.
    int HandleScanError(const char* path, uint32_t code, uint32_t* outCode);

    int32_t GetFollowLinks() const { return m_FollowLinks; }
    int32_t GetShowScanningErrors() const { return m_ShowScanningErrors; }
    int32_t GetDetectRecursion() const { return m_DetectRecursion; }
    int32_t GetAbortOnCriticalErrors() const { return m_AbortOnCriticalErrors; }
    int32_t GetCrashLogging() const { return m_CrashLogging; }

    // The worker's number among the scan's workers (0 first), given before
    // it starts; a task sink is called with it.
    void SetWorkerIndex(uint32_t index) { m_WorkerIndex = index; }
    uint32_t GetWorkerIndex() const { return m_WorkerIndex; }

    // 1 when the directory at the path (reached through links too) is one of
    // the directories above it on that path: the same device and inode.
    static int IsLinkLoop(const char* path);

protected:
    // The directory whose entries are being turned into tasks.
    struct ScanDir {
        const char* Path = nullptr;
        size_t JoinLength = 0;  // bytes of Path kept before the "/" of a full name
        size_t PathLength = 0;  // strlen(Path)
        uint32_t Attributes = 0;
        tagTRV_FILE_DATE Date = {0, 0, 0};
        const char* ScanRoot = nullptr;
        const tagTRV_FILE_SYSTEM_INFO* FileSystemInfo = nullptr;
        char UserName[TRV_MAX_NAME] = {};
        // The directory the listing read (0 and 0: unknown).
        uint64_t Device = 0;
        uint64_t Inode = 0;
        // 0 when other parts of a wide directory's listing follow: no file
        // of this part is the directory's last.
        int EndsListing = 1;
    };

    int DoStart(const char* callerName);
    // The tasks a worker with a sink fills: made once, by its own thread as
    // it starts (ThreadFunc's first step). 0, with the thread failed, when
    // they cannot be made.
    int MakeOwnTasks();
    int DoStop();

    // Prepares the directory's own part of a ScanDir (owner looked up when
    // directory owner names are on).
    void InitScanDir(ScanDir* dir, const char* path, uint32_t attributes, const tagTRV_FILE_DATE& date,
                     const char* scanRoot, const tagTRV_FILE_SYSTEM_INFO* fileSystemInfo);
    // Takes a free task (reset for a file), waiting in steps; 0 with 100123
    // once the stop event is set.
    int GetFreeTask(TRV_FileTask** task, uint32_t* code);
    // Takes at least one and at most count free tasks: waits for the first
    // as GetFreeTask does, then takes only what is there. Gives how many
    // (0 with 100123 once the stop event is set).
    uint32_t GetFreeTasks(TRV_FileTask** tasks, uint32_t count, uint32_t* code);
    // Hands a filled task to the engine (after the held ones) and counts it.
    int SubmitTask(TRV_FileTask* task, uint32_t* code);
    // Hands filled tasks to the engine under one lock of its ready queue.
    int SubmitTasks(TRV_FileTask** tasks, uint32_t count, uint32_t* code);
    // File tasks of small directories are gathered (held) across
    // directories and handed out a batch at a time: one lock of the ready
    // queue and at most one wake-up of the engine for many directories. The
    // held tasks go out when the batch is full, before any other task, and
    // before the worker waits for anything (a free task, a directory) or
    // ends. A mode 1 worker names the root of the directory at hand: held
    // tasks of a root keep it (and the scan) from completing until they are
    // out. 1, or 0 with the code (tasks that could not go out are given
    // back to the free queue).
    int FlushHeldTasks(uint32_t* code);
    int HasHeldTasks() const { return m_HeldCount > 0; }
    void SetHoldRoot(TRV_FileScanTask* root) { m_HoldRoot = root; }
    // Waits FileDelay milliseconds on the stop event; 0 with 100123 when it
    // is set.
    int WaitFileDelay(uint32_t* code);
    void AddCrashLogLine(const char* path);

    // Every Produce and Process step gives 1 to go on, or 0 with the code
    // that ends the task (already decided by the error handler).
    int ProduceFileTask(const ScanDir& dir, const tagTRV_DIR_ITEM* item, int last, uint32_t* code);
    // The files of a listing, in listing order.
    int ProduceFileTasks(const ScanDir& dir, const TRV_Directory& listing, uint32_t* code);
    // The scanner's listing flags; a run that stops at mount points lists a
    // file that is a mount root apart (ProduceFileTasks leaves it, and says
    // so among the mount points left).
    uint32_t ListingFlags() const;
    int ProduceDirTask(const ScanDir& dir, uint32_t taskType, uint32_t* code);
    // The single files of a files task. strictDirInfo: a directory whose
    // times cannot be read goes to the error handler (else they stay 0).
    int ProcessFilesTask(TRV_FileScanTask* task, int strictDirInfo, uint32_t* code);

    // What becomes of a subdirectory entry: 1 with its path when it is to be
    // scanned; 0 when it is skipped, with *verdict (1 go on, 0 end with
    // *code). Counts skipped links and excluded directories.
    int PrepareSubDir(const ScanDir& dir, const tagTRV_DIR_ITEM* item, std::string* path, int* verdict,
                      uint32_t* code);
    // A listing failure of a directory: counted as unreadable unless the
    // directory is gone or skipped on purpose; a denied one is always
    // logged, the others are decided by the handler.
    int HandleDirError(const char* path, uint32_t code, uint32_t* outCode);

    TRV_FastDataQueue<TRV_FileTask*>* m_InputQueue;
    TRV_FastDataQueue<TRV_FileTask*>* m_OutputQueue;
    std::atomic<uint32_t> m_FileTaskCount{0};
    TRV_ExcludeList* m_ExcludeList = nullptr;
    TRV_FileScanner* m_Scanner;
    TRV_ProcessLog* m_ProcessLog = nullptr;
    int32_t m_SubmitDirs = 0;
    int32_t m_SubmitDirsComp = 0;
    int32_t m_FollowLinks = 0;
    int32_t m_ShowScanningErrors = 0;
    int32_t m_DetectRecursion = 0;
    int32_t m_UpdateUserNames = 0;
    int32_t m_UpdateDirUserNames = 0;
    uint32_t m_PathLimit = TRV_MAX_PATH;
    int32_t m_AbortOnCriticalErrors = 0;
    std::atomic<uint32_t> m_StatusCode{TRV_NO_ID};
    int32_t m_CrashLogging = 0;
    TRV_HbkConfigUserBase* m_UserConfig = nullptr;

private:
    // Hands filled tasks to the engine in one step (SubmitTasks without the
    // held ones first).
    int SubmitNow(TRV_FileTask** tasks, uint32_t count, uint32_t* code);
    // Tasks that did not go out go back where they came from: the free
    // queue, or the worker's own tasks when the scan has a sink.
    void GiveBack(TRV_FileTask** tasks, uint32_t count);

    // With the scanner's task sink: the worker's own file tasks (as many as
    // a batch held plus one) and those of them free now.
    TRV_FileTaskSink* m_Sink = nullptr;
    uint32_t m_WorkerIndex = 0;
    std::unique_ptr<TRV_FileTask[]> m_OwnTasks;  // m_BatchLimit + 1 of them, made in one block
    std::vector<TRV_FileTask*> m_FreeOwnTasks;

    TRV_FileTask* m_Held[TRV_SCAN_BATCH] = {};
    uint32_t m_HeldCount = 0;
    uint32_t m_BatchLimit = TRV_SCAN_BATCH;  // files held at most (TRV_SCAN_SINK_BATCH with a sink)
    TRV_FileScanTask* m_HoldRoot = nullptr;   // root of the directory at hand (mode 1)
    TRV_FileScanTask* m_HeldRoot = nullptr;   // root the held tasks keep from completing

    void AddLogEntry(const char* path, uint32_t code, const char* message);
    // 1 when the entry makes a file task without the error handler.
    int IsPlainEntry(const ScanDir& dir, const tagTRV_DIR_ITEM* item) const;
    void FillFileTask(TRV_FileTask* task, const ScanDir& dir, const tagTRV_DIR_ITEM* item, int last);
    int FillDirectFileTask(const char* path, const ScanDir& dir, uint32_t* code);
};
