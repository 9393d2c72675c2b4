// TRV_SsyncManager: secure synchronization of a local source directory with
// a directory of another Harbrook server, reached over the remote
// interface's TLS channel (TRV_SecureTransfer). Scan workers
// (TRV_SsyncScanner) list each source directory and its remote counterpart
// and decide by the sync mode what to transfer or delete; sync workers
// (TRV_SsyncWorker) carry the actions out, each over its own connection.
// A bounded action queue holds the scanners back while the workers are
// busy. The run ends when every directory is scanned and every action done.
//
// Modes: SD (0) mirrors the source, SUD (1) updates newer files and deletes
// what the source lacks, SAD (2) only adds and updates, STW (3) and STA (4)
// work both ways, the newer side winning. STW deletes an item found on one
// side only when the last completed run saw it on both sides (a small
// state file per command, TRV_SyncPairState) and it is unchanged since: a
// file with the size and time that run recorded, a directory whose every
// file is so. An item it never saw is new and is copied across, and so is
// one changed since (a file of an older state without a size and time
// counts as changed), so neither side's new items and edits are lost. A preview
// carries nothing out: it lists the actions (GetPreviewActions). Pre- and
// post-sync commands run as argument vectors without a shell; one that
// fails or ends with a non-zero exit code fails the run.
//
// Safety: remote names come only through the transport's checked listing
// (plain names); every local path built from them stays inside the
// canonical source root (a local directory that is a link out of it is
// refused); local deletions never leave the tree (TRV_DeleteInTree).
//
// Threads: the host's (Init, StartProcess, polling, StopProcess), the
// engine thread, the scan workers and the sync workers; counters are
// atomics, the queues and the scan list have their own locks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_SyncPairState.h"
#include "fs/TRV_ExcludeList.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "logs/TRV_ProcessLog.h"
#include "rts/TRV_SecureTransfer.h"
#include "rts/TRV_SsyncAction.h"
#include "rts/TRV_SsyncLog.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "threads/TRV_Event.h"

class TRV_SsyncScanner;
class TRV_SsyncWorker;

class TRV_SsyncManager : public TRV_HbkProcessManager {
public:
    TRV_SsyncManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_SsyncManager() override;
    TRV_SsyncManager(const TRV_SsyncManager&) = delete;
    TRV_SsyncManager& operator=(const TRV_SsyncManager&) = delete;

    // Prepares a run; 0 (reported, status 0) when the operation cannot run.
    int Init(const TRV_SsyncOperation* operation, const char* commandName);
    int StartProcess() override;
    int StopProcess(int cancel) override;
    uint32_t ThreadFunc() override;
    int ResetAll() override;
    int Pause() override;
    int Continue() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_Operation.GetProcessOptions()->GetPerfMode(); }
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetErrorFiles() override { return m_ErrorCount.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_SyncFiles.load(); }
    uint64_t GetProcessSpace() override { return m_SyncSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    // The mount points below a directory the run removed that it left,
    // with all they show ("Mount Points Left").
    TRV_MountPointsLeft* GetMountPointsLeft() { return &m_MountPointsLeft; }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- for the scan and sync workers
    int ConnectToServer(TRV_SecureTransfer* transfer, uint32_t* error);
    int AddScanDir(const std::string& path, uint32_t depth);
    int GetNextScanDir(uint32_t timeout, std::string* path, uint32_t* depth);
    void ScanTaskCompleted();
    // Queues an action, waiting while the queue is full; 0 with 100120
    // when the run stops meanwhile.
    int Enqueue(uint32_t type, const std::string& local, const std::string& remote, uint64_t size, int replaces,
                uint32_t* error);
    int GetNextAction(uint32_t timeout, TRV_SsyncAction** action);
    int ReleaseAction(TRV_SsyncAction* action, int ok);
    // The remote path of a local path below the source root and back.
    std::string BuildDestName(const std::string& local) const;
    std::string BuildLocalName(const std::string& remote) const;
    // The path below the source root ("" for the root).
    std::string Relative(const std::string& local) const;
    // 1 when a local path built from remote names may be written: it and
    // its parent lie inside the source root, no link leading out.
    int IsLocalPathSafe(const std::string& local) const;
    int EvaluateFile(const std::string& directory, const char* name, uint64_t size, uint64_t modified,
                     uint32_t attributes);
    int IsDirExcluded(const std::string& local, const std::string& remote) const;
    // 1 for a local directory on a pseudo file system (/proc, a tmpfs ...)
    // that the source root does not lie on: never walked.
    int IsPseudoFs(uint64_t device) const { return m_PseudoFs.IsSkipped(device); }
    int AddProcessError(const char* text, const char* path, uint32_t code);
    int HandleParseError(const char* text, const char* path, uint32_t code);
    // The two-way state: an item on both sides after this run, and whether
    // the last completed run saw it so.
    void RecordBoth(const std::string& local, int directory);
    int WasOnBothSides(const std::string& local, int directory) const;
    // A file on both sides after this run, with the size and time both have
    // then; and 1 when the last completed run left it so with this size and
    // time (a state without them knows of no such file).
    void RecordBothFile(const std::string& local, uint64_t size, uint64_t time);
    int IsUnchangedSinceLastRun(const std::string& local, uint64_t size, uint64_t time) const;
    int IsPreview() const { return m_Operation.GetPreviewMode() ? 1 : 0; }
    void AddPreview(const std::string& line);
    std::vector<std::string> GetPreviewActions() const;

    void AddTotalDirs(uint32_t n) { m_TotalDirs.fetch_add(n); }
    void AddTotalFiles(uint32_t n, uint64_t bytes)
    {
        m_TotalFiles.fetch_add(n);
        m_TotalSpace.fetch_add(bytes);
    }
    void AddSyncDirs(uint32_t n) { m_SyncDirs.fetch_add(n); }
    void AddSyncFiles(uint32_t n, uint64_t bytes)
    {
        m_SyncFiles.fetch_add(n);
        m_SyncSpace.fetch_add(bytes);
    }

    const TRV_SsyncOperation* GetSsyncOperation() const { return &m_Operation; }
    TRV_SsyncLog* GetSyncLog() { return &m_SyncLog; }
    const std::string& GetSourceRoot() const { return m_SourceRoot; }
    const std::string& GetDestRoot() const { return m_DestRoot; }
    uint32_t GetFileDelay() const { return m_Operation.GetProcessOptions()->GetFileDelay(); }
    uint32_t GetSyncFiles() const { return m_SyncFiles.load(); }
    uint64_t GetSyncSpace() const { return m_SyncSpace.load(); }
    uint32_t GetSyncDirs() const { return m_SyncDirs.load(); }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetPendingOperations() const { return m_QueuedActions.load() - m_ReleasedActions.load(); }
    int IsStopping() const;

private:
    int DoProcess();
    int ExecuteActionCommand(const char* commandLine, uint32_t* error);
    void StopWorkers();
    void ClearWorkingData();
    int Fail(uint32_t error);

    TRV_SsyncOperation m_Operation;
    TRV_ConfigObj m_Results;
    TRV_ProcessLog m_ProcessLog;
    TRV_SsyncLog m_SyncLog;
    TRV_ExcludeList m_ExcludeList;
    TRV_PseudoFsFilter m_PseudoFs;
    TRV_MountPointsLeft m_MountPointsLeft;
    TRV_SyncPairState m_State;
    tagTRV_SECURE_DEST m_Dest;
    std::string m_SourceRoot;
    std::string m_DestRoot;
    std::list<std::unique_ptr<TRV_SsyncScanner>> m_Scanners;
    std::list<std::unique_ptr<TRV_SsyncWorker>> m_Workers;

    mutable std::mutex m_ScanLock;
    std::condition_variable m_ScanReady;
    std::vector<std::pair<std::string, uint32_t>> m_ScanDirs;
    std::atomic<uint32_t> m_SubmittedScanDirs{0};
    std::atomic<uint32_t> m_CompletedScanDirs{0};
    std::atomic<uint32_t> m_PeakScanDirs{0};

    std::mutex m_QueueLock;
    std::condition_variable m_QueueReady;
    std::condition_variable m_QueueSpace;
    std::deque<TRV_SsyncAction*> m_Queue;
    std::atomic<uint32_t> m_QueuedActions{0};
    std::atomic<uint32_t> m_ReleasedActions{0};

    // Set while the run may go on; reset while it is paused.
    TRV_Event m_RunGate{1, 1};

    mutable std::mutex m_PreviewLock;
    std::vector<std::string> m_Preview;

    std::atomic<int> m_Stopping{0};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_SyncDirs{0};
    std::atomic<uint32_t> m_SyncFiles{0};
    std::atomic<uint64_t> m_SyncSpace{0};
    std::atomic<uint32_t> m_ErrorCount{0};
    std::atomic<double> m_FilesPerSec{0};
    std::atomic<uint64_t> m_ProcessTime{0};
};
