// TRV_SyncManager: the engine manager of file synchronization. Its host
// (the task manager, the command-line utility) constructs it, gives it a
// copy of the operation with Init, optionally loads a stored preview
// (LoadState), starts it and polls it; StopProcess settles the final
// status and the report's results.
//
// The manager's thread runs one of three procedures by the process mode:
// a preview scan (0) plans the run into the report's action list; a
// preview sync (1) carries out the selected actions of a loaded preview; a
// stream sync (2) scans and carries out at once. File copies go to the
// workers (TRV_SyncWorker); directory creations and deletions are the
// manager's own, and file deletions too but in a stream sync, where the
// scanning thread that found the file (or a mirror's tree that only the
// destination has) deletes it (DeleteScannedFile, FinishTreeFileDeletion).
// Three queues of 256 action records connect the scanner, the manager and
// the workers; in a stream sync the records circulate
// through the free queue, so a slow copy throttles the scan.
//
// Safety: the source and destination trees must not be the same or nested
// (canonical paths); deletions go through TRV_DeleteInTree relative to
// their pair's destination root and never follow a link; a replayed
// preview is checked action by action against the operation's current
// pairs (directories inside their roots, plain file names); an unknown
// directory id fails its action and never becomes a path. The two-way mode
// keeps a state file per command (TRV_SyncPairState) so that an item only
// found on the destination side is deleted only when the last completed
// run saw it on both sides, and a file changed on both sides since is a
// conflict whose two edits are both kept. The one-way modes that delete
// keep only the roots in it (a source not mounted has another device). A
// file is deleted only as the scan saw it (size and times), renamed aside
// for its last check (TRV_TreeWalker::RemoveScannedUnchanged), by one
// walker kept across the run's deletions on each thread that deletes.
//
// Threads: the host's (set-up, polling, stop), the manager's own, the
// scanner's (and its scan workers), the workers, the directory time
// restorer. Counters are atomics or behind the counters lock; the report's
// pool and path hash behind the report's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_ScannedDir.h"
#include "fs/TRV_TreeWalker.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_CopyRunState.h"
#include "sync/TRV_DirAffinity.h"
#include "sync/TRV_SyncDirTime.h"
#include "sync/TRV_SyncLog.h"
#include "engine/TRV_SyncPairState.h"
#include "sync/TRV_SyncTempJournal.h"
#include "sync/TRV_SyncReport.h"
#include "sync/TRV_SyncTypes.h"
#include "threads/TRV_Event.h"

class TRV_HbkReportManager;
struct tagTRV_FILE_INFO;
class TRV_SyncScanner;
class TRV_SyncWorker;

// The queues' room, and the actions in flight of a stream sync with several
// workers: enough for a directory's files to go to one worker while the
// others copy those of other directories.
constexpr uint32_t TRV_SYNC_QUEUE_CAPACITY = 2048;

class TRV_SyncManager : public TRV_HbkProcessManager {
public:
    TRV_SyncManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_SyncManager() override;
    TRV_SyncManager(const TRV_SyncManager&) = delete;
    TRV_SyncManager& operator=(const TRV_SyncManager&) = delete;

    // ---- set-up
    // Prepares one run of the operation under the command name; 0
    // (reported) when the name is empty or the pairs are not valid.
    int Init(const TRV_SyncOperation* operation, const char* commandName, int clearReport);
    // Builds and checks the pairs ("SyncDirs").
    int ValidateSyncOperation();
    int ResetAll() override { return ResetAll(1); }
    int ResetAll(int clearReport);
    // The stored preview of the report manager (process modes 0 and 1).
    int LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId);
    // A preview scan's report to the report manager, then the report
    // cleared.
    int SaveState(TRV_HbkReportManager* reportManager, uint32_t* error);
    // The same with a native report file (".qrp").
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    int SetPerformanceMode(uint32_t mode) override;
    // The two-way state the planner's preview scan recorded: saved when
    // this manager carries that plan out whole without errors.
    void TakePlannedState(TRV_SyncManager* planner);
    // What a preview's scan saw of each action's directories and file (the
    // plan file keeps none of it), taken before the plan is stored, and
    // given to the manager that loaded that plan (the same actions in the
    // same order; it stops at one that is not).
    struct PlannedSeen {
        uint32_t ActionId;
        int32_t ActionType;
        tagTRV_SYNC_SEEN Seen;
    };
    std::vector<PlannedSeen> GetPlannedSeen();
    void TakePlannedSeen(const std::vector<PlannedSeen>& seen);
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }

    // ---- running
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t ThreadFunc() override;

    // ---- for scanners and workers (any thread)
    // A record for the scan: from the pool (preview scan, with back
    // pressure), from the free queue (stream sync), none in a preview sync.
    int GetAction(tagTRV_SYNC_ACTION** action, uint32_t timeout);
    int PushScanAction(tagTRV_SYNC_ACTION* action);
    int PopWorkerAction(tagTRV_SYNC_ACTION** action, uint32_t timeout);
    // A worker returns a copy action it carried out (ok 1), failed (0) or
    // left out (2: a file bind-mounted at its target, or a special file).
    int ReleaseAction(tagTRV_SYNC_ACTION* action, int ok, uint64_t bytes, double seconds, double rate);
    void AddSyncSpace(uint64_t bytes);
    // Ends the run as aborted with the error (too many errors, a full disk).
    void AbortRun(uint32_t errorCode);
    static uint64_t CalcFileSizeOnDisk(uint64_t clusterSize, uint64_t size);
    // 1 when the action may be carried out for the operation's current
    // pairs: its directories inside their pair's roots, its name a plain
    // file name. A stored preview is checked with it before any action.
    int IsActionInPairs(const tagTRV_SYNC_ACTION* action);
    // A stream sync's file deletion carried out by the scanning thread that
    // found it, through that thread's walker (kept across its deletions, so
    // that each directory is walked and checked once), as the manager's
    // own thread carries out the others: checked, logged and counted the
    // same way. No record of the queues goes back and forth for it.
    // The record is the caller's (its action id is given here).
    int DeleteScannedFile(tagTRV_SYNC_ACTION* action, TRV_TreeWalker* walker);
    // What a deletion done elsewhere (a scanning thread removing a whole
    // destination-only tree) comes to, as for the deletions here: the file
    // path of the directory, removed (ok) or not with the error, logged and
    // counted; the directory path removed or not, logged (0 when the run
    // stops on it). The record's action id is given here.
    void FinishTreeFileDeletion(tagTRV_SYNC_ACTION* action, const std::string& directory, const std::string& path,
                                int ok, uint32_t error)
    {
        action->ActionId = m_NextActionId++;
        FinishFileDeletion(action, directory, path, ok, error);
    }
    int FinishTreeDirDeletion(tagTRV_SYNC_ACTION* action, const std::string& path, int ok, uint32_t error)
    {
        action->ActionId = m_NextActionId++;
        return FinishDirDeletion(action, path, ok, error);
    }
    // The destination root of the pair that holds the path, or "".
    std::string FindDestRoot(const std::string& path) const;
    // Two-way: what a copy of this run left at path (the file it wrote,
    // looked at once written: size, modification time, inode and change
    // time) goes into the record with it, where the record holds that size
    // and time for it (coarse: times of 2 seconds); a file found changed at
    // path while the run acted on it (a deletion or a replacement refused)
    // is marked changed on its side, so that the next run syncs it whether
    // or not this one completes.
    void NoteWritten(const std::string& path, uint64_t size, const tagTRV_FILE_INFO& info, int coarse);
    void NoteChanged(const std::string& path);

    // ---- accessors
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_SyncReport* GetSyncReport() { return &m_Report; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    TRV_SyncOperation* GetSyncOperation() { return &m_Operation; }
    TRV_SyncLog* GetSyncLog() { return &m_SyncLog; }
    TRV_ConfigObj* GetSyncDirs() { return &m_SyncDirs; }
    const std::vector<std::pair<std::string, std::string>>& GetPairs() const { return m_Pairs; }
    TRV_SyncPairState* GetPairState() { return m_UseState ? &m_PairState : nullptr; }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    // The tag of this run's temporaries (TRV_CopyRoutines::NewRunTag) and
    // the run's start in nanoseconds since 1970: a temporary of another run
    // left before the start by a writer that is gone is stale.
    const std::string& GetRunTag() const { return m_RunTag; }
    // The root of the tree that holds a path the run writes to: the
    // destination of its pair, or the source (two-way copies back; the
    // trees of a run never nest); "" when no pair holds it.
    std::string FindWriteRoot(const std::string& path) const;
    // The pair whose root holds path, the side (1: the destination) and the
    // path below the root; 0 when none holds it.
    int FindPairOf(const std::string& path, uint32_t* pair, int* destSide, std::string* relative) const;
    int64_t GetRunStart() const { return m_RunStart; }
    static const char* GetProcessModeName(uint32_t mode);
    double GetFilesPerSec() const { return m_FilesPerSec; }
    double GetMBPerSec() const { return m_MBPerSec; }
    uint64_t GetDestSizeOnDisk() const { return m_DestSizeOnDisk; }
    uint32_t GetConsErrors() const { return m_ConsErrors.load(); }
    uint32_t GetMaxPendingScans() const { return m_MaxPendingScans; }
    uint32_t GetSubmitted() const { return m_Submitted; }

    // ---- status for pollers
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetErrorFiles() const { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override;
    uint64_t GetTotalSpace() override;
    uint32_t GetProcessFiles() override { return GetSyncFiles(); }
    uint64_t GetProcessSpace() override { return GetSyncSpace(); }
    uint32_t GetSyncFiles();
    uint64_t GetSyncSpace();
    uint64_t GetProcessTime() override { return m_ProcessTime; }
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED ? 1 : 0; }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    // What the run's workers share (hard links, what could not be kept).
    TRV_CopyRunState* GetRunState() { return &m_RunState; }
    // The temporaries the pair's runs recorded before making them.
    TRV_SyncTempJournal* GetTempJournal() { return &m_TempJournal; }
    // Says what settling one aside name did (the scanner's, SettleFound).
    void SaySettled(const TRV_SyncTempJournal::Settlement& settled);
    // A worker's copy attempt failed (tried again or not): its temporary
    // may be left, so the journal's compaction reads this run's
    // directories too.
    void NoteFailedCopyAttempt() { m_FailedAttempts.store(1); }
    // Which worker makes the entries of a directory (a stream sync with
    // several workers; nullptr otherwise).
    TRV_DirAffinity<tagTRV_SYNC_ACTION>* GetDirAffinity() { return m_Affinity.get(); }
    // FIFOs, sockets and devices are made (the user's option "Copy, Sync
    // System Files and Directories"), else left out and counted.
    int GetMakeSpecial() const { return m_MakeSpecial; }
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    int UpdateStatusString() override;
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override { return 6; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

private:
    int AddSyncPair(const std::string& source, const std::string& dest);
    int CheckOverlap(const std::string& source, const std::string& dest);
    int CreateDestination(const std::string& dest);
    int DoPreviewScan();
    int DoPreviewProc();
    int DoStreamProc();
    TRV_SyncScanner* CreateSyncScanner();
    int FillOutputQueue(uint32_t count);
    int StartWorkers();
    int StopWorkers();
    int ExecuteActionCommand(const char* commandLine, uint32_t* error);
    // The command line before or after the run (when: "pre", "post").
    int RunSyncCommand(int execute, const char* commandLine, const char* when);
    int RunPreSyncCommand();
    int RunPostSyncCommand();
    // The manager's own actions; 0 ends the procedure.
    int CreateDirectory(const tagTRV_SYNC_ACTION* action, int stream, const char* procedure);
    // Removes the entry at path (below root) when it is neither a directory
    // nor a link, never following it; 1 when nothing is in the way now.
    static int ReplaceNonDirectory(const std::string& root, const std::string& path, uint32_t* error);
    // Renames the link at path (below root) to its conflict name as the
    // action tells it (TRV_SYNC_FLAG_KEEP_LINK); 1 when done or when no
    // link stands there now.
    int KeepLinkAside(const std::string& root, const std::string& path, const tagTRV_SYNC_ACTION* action,
                      uint32_t* error);
    int DeleteFile(const tagTRV_SYNC_ACTION* action, TRV_TreeWalker* walker);
    int DeleteDirectory(const tagTRV_SYNC_ACTION* action, const char* procedure);
    void FinishFileDeletion(const tagTRV_SYNC_ACTION* action, const std::string& directory, const std::string& path,
                            int ok, uint32_t error);
    int FinishDirDeletion(const tagTRV_SYNC_ACTION* action, const std::string& path, int ok, uint32_t error);
    void UpdateRates(uint64_t* mark, int progress, int megabytes);
    void FinalRates(uint64_t mark, int megabytes);
    // The pause, then the stop (with the file delay) and the abort.
    int LoopGate(int waitStop, int testAbort);
    void Drain(uint64_t* mark, int progress);
    void AddDirTime(const std::string& from, const std::string& to);
    // Whether the times of a destination directory are put back after the
    // run writes into it: every directory with "Preserve Directories
    // Timestamps", else the directories this run created (their times were
    // copied from the source when made; what goes into them afterwards
    // must not undo that).
    bool KeepsDirTime(uint32_t destDirId);
    // Hands the restorer the pairs whose destination this run created.
    void KeepNewDestRootTimes();
    // 0 (reported) when the run has no data directory to keep its record
    // in; a record that cannot be read is a first run (a warning).
    int LoadPairState();
    // Settles what stopped runs of the pair left aside (TRV_SyncTempJournal::
    // SettleLeft) before this run looks at the trees, and says it.
    void SettleAsides();
    void SavePairState();
    // A run that does not save the state writes the files it found changed
    // into the one read (TRV_SyncPairState::SaveMarks).
    void SavePairMarks();
    bool IsTwoWayMode() const;
    // Every action of the loaded plan selected.
    int IsWholePlan();
    // The synchronization log's line of an action carried out.
    void LogAction(const tagTRV_SYNC_ACTION* action, int ok, double seconds, double rate);

    TRV_SyncOperation m_Operation;
    TRV_SyncReport m_Report;
    TRV_ProcessLog m_ProcessLog;
    TRV_Event m_PauseEvent;
    TRV_Event m_AbortEvent;
    // Set by a worker that gives an action back while the run drains (the
    // last one then wakes the drain at once, not at its next look).
    TRV_Event m_ReleasedEvent;
    std::atomic<int> m_Draining{0};
    std::mutex m_CountersLock;
    TRV_FastDataQueue<tagTRV_SYNC_ACTION*> m_ActionQueue;
    TRV_FastDataQueue<tagTRV_SYNC_ACTION*> m_WorkerQueue;
    TRV_FastDataQueue<tagTRV_SYNC_ACTION*> m_FreeQueue;
    std::vector<std::unique_ptr<TRV_SyncWorker>> m_Workers;
    std::unique_ptr<TRV_DirAffinity<tagTRV_SYNC_ACTION>> m_Affinity;
    TRV_SyncDirTime m_DirTime;
    TRV_SyncLog m_SyncLog;
    TRV_ConfigObj m_SyncDirs;
    std::vector<std::pair<std::string, std::string>> m_Pairs;
    TRV_SyncPairState m_PairState;
    TRV_SyncTempJournal m_TempJournal;
    int m_UseState = 0;
    int m_PlannedState = 0;
    uint32_t m_ProcessMode = 0xFFFFFFFFu;
    std::string m_RunTag;
    int64_t m_RunStart = 0;
    uint32_t m_PerformanceMode = 0;
    int m_Failed = 0;
    int m_AbortOnCritical = 0;
    int m_FollowLinks = 0;  // "Process Directory Links and Junctions", as the workers read it
    int m_DirTimes = 0;
    int m_MakeSpecial = 0;
    TRV_CopyRunState m_RunState;
    // The deletions' walker (the manager's thread only): the directories
    // of the last file or directory deleted stay open for the next one,
    // within one run.
    TRV_TreeWalker m_Deleter;
    // The source directories of the new directories (the manager's thread
    // only): held from one to the next, within one run.
    TRV_ScannedDir m_ScannedSource;
    std::mutex m_CreatedLock;
    std::unordered_set<uint32_t> m_CreatedDirs;  // path ids of the directories this run made
    std::vector<std::string> m_NewDestRoots;      // pair destinations made by ValidateSyncOperation
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<int> m_FailedAttempts{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    std::atomic<uint32_t> m_SyncFiles{0};
    std::atomic<uint64_t> m_SyncSpace{0};
    std::atomic<uint32_t> m_Released{0};
    std::atomic<uint32_t> m_NextActionId{0};
    uint32_t m_Submitted = 0;
    uint32_t m_MaxPendingScans = 0;
    std::atomic<uint64_t> m_ProcessTime{0};
    double m_FilesPerSec = 0.0;
    double m_MBPerSec = 0.0;
    uint64_t m_DestSizeOnDisk = 0;
    uint64_t m_ClusterSize = 0;
};
