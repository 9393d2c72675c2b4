// TRV_RtsManager: real-time synchronization. From its start it keeps a
// destination directory a live mirror of a source directory until it is
// stopped: the monitor (TRV_RtsMonitor) reports each change of the source
// tree, the engine thread turns it into at most one sync action (copy a
// file, rename, delete, create a directory), the action manager merges and
// orders the actions and postpones those that must wait, and SyncThreads
// workers carry them out on the destination.
//
// A new file is copied once its first writes end (the close after them),
// not at its creation as well: until then it waits, in order, at most
// 200 ms (a file made without writes, a link of another name). Any rename
// or deletion first hands every waiting file over, so that the actions
// keep the order of the changes.
//
// The tree is read whole when the run starts (the files missing from the
// destination or different in size or time are copied, so that actions
// left unsynced by an earlier stop are completed) and again, deletions
// included, after the kernel dropped changes (queue overflow). A directory
// that cannot be watched (a system limit) or a watch that dies ends the
// run with an error. Actions still queued or postponed at the stop are
// logged as not synchronized. Errors are counted; a run with errors ends
// with status 22.
//
// A source file of several names stays one file of those names in the
// destination (TRV_RtsLinkNames): the first name brought up to date is
// copied and the others linked to the copy, on the first reading of the
// tree and for every later change of any of them; a name that appears
// later is linked to the copy of the others. The directories the run makes
// take their source's times once the writes into them have ended for half
// a second, and again after every later write (TRV_SyncDirTime, flushed at
// the stop); with the directory-times flag (0x100, "-copy_dtime") every
// destination directory the run writes into does.
//
// Safety: the two trees must not be the same or nested, by device and
// inode of each and its ancestors, at the start and for every directory
// that appears in the source during the run; every destination
// path is built below the destination root and deletions never leave it
// or follow a link (TRV_DeleteInTree).
//
// Threads: the host's (Init, StartProcess, polling, StopProcess), the
// engine thread, the monitor's, the action manager's retry thread and the
// workers. Counters are atomics; the process log has its own lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "logs/TRV_ProcessLog.h"
#include "sync/TRV_CopyRunState.h"
#include "rts/TRV_RtsActionManager.h"
#include "rts/TRV_RtsChangeQueue.h"
#include "rts/TRV_RtsLinkNames.h"
#include "rts/TRV_RtsLog.h"
#include "rts/TRV_RtsMonitor.h"
#include "settings/TRV_RtsOperation.h"
#include "sync/TRV_SyncDirTime.h"

class TRV_RtsWorker;
struct tagTRV_FILE_INFO;

// The operation's flag bits the engine reads.
constexpr uint32_t TRV_RTS_FLAG_SYSTEM_FILES = 0x1000;
constexpr uint32_t TRV_RTS_FLAG_HIDDEN_FILES = 0x2000;
constexpr uint32_t TRV_RTS_FLAG_DIR_TIMES = 0x100;

class TRV_RtsManager : public TRV_HbkProcessManager {
public:
    TRV_RtsManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_RtsManager() override;
    TRV_RtsManager(const TRV_RtsManager&) = delete;
    TRV_RtsManager& operator=(const TRV_RtsManager&) = delete;

    // Prepares a run of the operation under the command name; 0 (reported)
    // for an operation that cannot run (no source, no destination, nested
    // trees, no sync thread, a log directory missing, rules that fail).
    int Init(const TRV_RtsOperation* operation, const char* commandName);
    int StartProcess() override;
    int StopProcess(int cancel) override;
    uint32_t ThreadFunc() override;
    int ResetAll() override;
    int Reset();
    int ClearAll();
    int Pause() override { return 1; }
    int Continue() override { return 1; }
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_SyncFiles.load(); }
    uint64_t GetTotalSpace() override { return m_SyncSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override { return 7; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;
    // "MonitorStatus", "SyncThreads", "TotalActions" ... for the status of
    // a running task.
    int GetStatusInfo(TRV_ConfigObj* status);
    int IsRunning() const;
    uint32_t GetPendingOperations() const;

    // ---- used by the workers and the action manager
    void AddDirs(uint32_t count) { m_TotalDirs.fetch_add(count); }
    void AddFiles(uint32_t count) { m_SyncFiles.fetch_add(count); }
    void AddFiles(uint32_t count, uint64_t bytes)
    {
        m_SyncFiles.fetch_add(count);
        m_SyncSpace.fetch_add(bytes);
    }
    // Appends "<text> (<description of the code>)" for the path to the
    // process log and counts the error; 1.
    int AddProcessError(const char* text, const char* path, uint32_t code, int unused);
    // What could not be kept (extended attributes not set, special files
    // left out), said at the stop.
    TRV_CopyRunState* GetRunState() { return &m_RunState; }
    // A special file that the run does not make (no system-files option):
    // named in the log and counted.
    void LeaveOut(const std::string& path);
    // An action given back by a worker (or unrun at the stop): logged and
    // counted.
    void ActionReleased(TRV_RtsAction* action);
    // An action put off for a retry: logged.
    void ActionPostponed(TRV_RtsAction* action);
    // Removes a destination directory with everything below it, inside the
    // destination tree; 1, or 0 with the error.
    int DeleteDestTree(const char* path, uint32_t* error);
    const std::string& GetDestRoot() const { return m_DestRoot; }
    const std::string& GetSourceRoot() const { return m_SourceRoot; }

    // ---- names of one file, directory times (the workers)
    TRV_RtsLinkNames* GetLinkNames() { return &m_LinkNames; }
    // The other names of the source file at path (info: its details) that
    // the destination mirrors. A file met outside a reading of the tree
    // whose other names are not known yet has them looked for in the
    // source tree (not with rules: the names found would not be checked
    // against them); they are known from then on.
    std::vector<std::string> OtherNames(const std::string& path, const tagTRV_FILE_INFO& info);
    // The destination directory dest was made by the run: its times follow
    // its source's from now on.
    void DirCreated(const std::string& dest);
    // An entry of the destination directory dir was written, renamed or
    // removed: its source's times are put back once it is left alone, for
    // a directory the run made or with the directory-times flag.
    void DirWritten(const std::string& dir);

    // The destination path of a changed source path (its first rootLength
    // characters are the watched root).
    std::string BuildDestName(const std::string& path, uint32_t rootLength) const;
    // 1 when the item's attributes leave it out (hidden or system items
    // unless the operation takes them).
    int SkipChange(uint32_t attributes) const;
    // 1 when hidden items are left out and a name of path below the
    // watched root (its first rootLength characters) begins with '.': what
    // lies in a hidden directory is left out with it.
    int IsHiddenBelowRoot(const std::string& path, uint32_t rootLength) const;
    // A hidden entry of the source left out: counted once per run, and
    // said at its end.
    void LeaveOutHidden(const std::string& path);
    // A destination entry that did not get its source's owner or group
    // (the owner option off, as root): counted once per run.
    void OwnerNotKept(const std::string& dest);
    uint32_t GetHiddenLeftOut() const { return m_HiddenLeftOut.load(); }
    // Reads the source tree and queues what the destination lacks (files
    // missing or different in size or time, directories missing) and, with
    // deletions, what it holds that the source does not. 1, or 0 when the
    // source cannot be read.
    int Rescan(int deletions);

    // ---- one change (the engine thread)
    int EvaluateChange(const TRV_RtsChange* change);
    int ProcessChange(const TRV_RtsChange* change, tagTRV_RTS_ACTION_DATA* data);
    int AddSyncAction(const tagTRV_RTS_ACTION_DATA* data);

    TRV_RtsLog* GetSyncLog() { return &m_SyncLog; }
    TRV_RtsMonitor* GetMonitor() { return &m_Monitor; }
    TRV_RtsChangeQueue* GetChangeQueue() { return &m_ChangeQueue; }
    TRV_RtsActionManager* GetActionManager() { return &m_ActionManager; }
    const TRV_RtsOperation* GetRtsOperation() const { return &m_Operation; }
    uint32_t GetWorkerCount() const { return static_cast<uint32_t>(m_Workers.size()); }
    uint32_t GetTotalActions() const { return m_TotalActions.load(); }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    uint32_t GetSyncFiles() const { return m_SyncFiles.load(); }
    uint64_t GetSyncSpace() const { return m_SyncSpace.load(); }
    double GetChangeRate() const { return m_ChangeRate.load(); }
    uint32_t GetConsErrors() const { return m_ConsErrors.load(); }
    uint32_t GetUnsyncedActions() const { return m_Unsynced.load(); }
    const std::string& GetFailure() const { return m_Failure; }

private:
    int DoProcess();
    int StartWorkers();
    void StopWorkers();
    void UpdateResults();
    void RescanDirectory(const std::string& source, const std::string& dest, int deletions, uint32_t depth);
    // One change from the queue: its action added, or a new file held
    // back until its close.
    void TakeChange(const TRV_RtsChange* change);
    // Whether the directory at path (with this device and inode) is the
    // destination root or holds it: noted in m_DestInSource, and the run
    // then ends with an error.
    int IsDestInSource(const std::string& path, uint64_t device, uint64_t inode, int ancestors);
    // Hands the new files held back longer than the settle time (all with
    // all = 1) to the action manager.
    void ReleaseNewFiles(int all);
    // The names in the source tree of the file (device, inode, links), but
    // path; the walk ends once they are all found.
    std::vector<std::string> FindNames(const std::string& path, const tagTRV_FILE_INFO& info);
    // The id of a directory's path for the directory-time restorer.
    uint32_t DirId(const std::string& path);
    int DirPath(uint32_t id, std::string* path);

    // A new file held back: its path, the watched root's length and when
    // it came; Number tells a later entry of the same path apart.
    struct tagNEW_FILE {
        std::string Path;
        uint32_t RootLength = 0;
        std::chrono::steady_clock::time_point Since;
        uint64_t Number = 0;
    };

    TRV_RtsOperation m_Operation;
    TRV_ConfigObj m_Results;
    TRV_ProcessLog m_ProcessLog;
    TRV_RtsChangeQueue m_ChangeQueue;
    TRV_RtsMonitor m_Monitor;
    // Pseudo file systems below the source (/proc, a tmpfs ...): not read.
    TRV_PseudoFsFilter m_PseudoFs;
    TRV_RtsActionManager m_ActionManager;
    TRV_RtsLog m_SyncLog;
    TRV_RtsLinkNames m_LinkNames;
    TRV_SyncDirTime m_DirTime;
    // The directory paths the restorer knows by id, and the destination
    // directories the run made.
    std::mutex m_DirLock;
    std::unordered_map<std::string, uint32_t> m_DirIds;
    std::vector<std::string> m_DirPaths;
    std::unordered_set<std::string> m_CreatedDirs;
    int m_DirTimes = 0;
    int m_DestRootMade = 0;
    std::atomic<int> m_Rescanning{0};
    std::list<std::unique_ptr<TRV_RtsWorker>> m_Workers;
    // The engine thread's alone.
    std::deque<tagNEW_FILE> m_NewFiles;
    std::unordered_map<std::string, uint64_t> m_NewFileNumbers;
    uint64_t m_NewFileCount = 0;
    std::atomic<uint32_t> m_NewFilesWaiting{0};
    std::string m_SourceRoot;
    std::string m_DestRoot;
    // The destination root's device and inode, and whether it was met
    // inside the source during the run (the engine thread's alone).
    uint64_t m_DestDevice = 0;
    uint64_t m_DestInode = 0;
    std::string m_DestInSource;
    std::string m_Failure;
    int m_SyncSystemFiles = 0;
    int m_SyncHiddenFiles = 0;
    std::atomic<double> m_ChangeRate{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<uint32_t> m_TotalActions{0};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_SyncFiles{0};
    TRV_CopyRunState m_RunState;
    std::atomic<uint64_t> m_SyncSpace{0};
    std::atomic<uint32_t> m_ProcessFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    std::atomic<uint32_t> m_Unsynced{0};
    std::mutex m_HiddenLock;
    std::unordered_set<std::string> m_HiddenSeen;
    std::unordered_set<std::string> m_OwnersSeen;
    std::atomic<uint32_t> m_HiddenLeftOut{0};
    std::atomic<int> m_Started{0};
    char m_ErrorText[TRV_MAX_NAME] = {};
};
