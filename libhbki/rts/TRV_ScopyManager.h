// TRV_ScopyManager: secure copy of local files and directories into a
// directory of another Harbrook server over the remote interface's TLS
// channel (TRV_SecureTransfer). The engine thread walks the inputs (each
// input directory arrives under its own name, IN/sub/a.txt as
// DEST/IN/sub/a.txt; a file given directly as DEST/a.txt, and a second
// input file of the same name under a name of its own, "a_copy(1).txt"),
// creates the directories over its own connection and hands the files to
// the upload workers (TRV_ScopyWorker), each with its own connection; the
// server keeps a file only when it arrived complete, with the source's
// time and permission bits, and applies the overwrite mode. A file that
// cannot be sent stays an error of the run; too many (the user's limits
// with "Abort Operation if Too Many Errors") or a full disk abort it.
//
// Threads: the host's, the engine thread, the workers; counters are
// atomics, the file queue has its own lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_ExcludeList.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "logs/TRV_ProcessLog.h"
#include "rts/TRV_SecureTransfer.h"
#include "settings/TRV_ScopyOperation.h"
#include "threads/TRV_Event.h"

class TRV_ScopyWorker;

// One file for a worker.
struct tagTRV_SCOPY_TASK {
    std::string Local;
    std::string Remote;
    uint64_t Size = 0;
};

class TRV_ScopyManager : public TRV_HbkProcessManager {
public:
    TRV_ScopyManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_ScopyManager() override;
    TRV_ScopyManager(const TRV_ScopyManager&) = delete;
    TRV_ScopyManager& operator=(const TRV_ScopyManager&) = delete;

    // Prepares a run, the workers connected; 0 (reported) when it cannot.
    int Init(const TRV_ScopyOperation* operation, const TRV_EngineInputs& inputs);
    int StartProcess() override;
    int StopProcess(int cancel) override;
    uint32_t ThreadFunc() override;
    int ResetAll() override;
    int Pause() override;
    int Continue() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_Operation.GetProcessOptions()->GetPerfMode(); }
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessedSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- for the workers
    int ConnectToServer(TRV_SecureTransfer* transfer, uint32_t* error);
    int GetNextTask(uint32_t timeout, tagTRV_SCOPY_TASK* task);
    // A file done: ok, skipped (kept by the overwrite mode) or failed.
    void ReleaseTask(const tagTRV_SCOPY_TASK& task, int ok, uint32_t code);
    void AddSpace(uint64_t processed, uint64_t copied)
    {
        m_ProcessedSpace.fetch_add(processed);
        m_CopiedSpace.fetch_add(copied);
    }
    int AddProcessError(const char* text, const char* name, uint32_t code);
    uint32_t GetOverwriteMode() const { return m_Operation.GetProcessOptions()->GetOverwriteMode(); }
    uint32_t GetCopiedFiles() const { return m_CopiedFiles.load(); }
    uint64_t GetCopiedSpace() const { return m_CopiedSpace.load(); }
    double GetPerformance() const { return m_Performance.load(); }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    const TRV_ScopyOperation* GetOperation() const { return &m_Operation; }
    const std::string& GetDestDirectory() const { return m_DestDirectory; }

private:
    int DoProcess();
    int CopyDirectory(const std::string& local, const std::string& remote, uint32_t depth);
    int QueueFile(const std::string& local, const std::string& remote, uint64_t size);
    int CreateDestDir(const std::string& remote);
    int CheckSearchRules(const std::string& directory, const char* name, uint64_t size, uint64_t modified,
                         uint32_t attributes);
    void ReleaseWorkers();
    int IsStopped();

    TRV_ScopyOperation m_Operation;
    TRV_ConfigObj m_Results;
    TRV_ProcessLog m_ProcessLog;
    TRV_ExcludeList m_ExcludeList;
    TRV_PseudoFsFilter m_PseudoFs;
    TRV_SecureTransfer m_DirTransfer;
    tagTRV_SECURE_DEST m_Dest;
    std::string m_DestDirectory;
    std::vector<std::string> m_InputDirs;
    std::vector<std::string> m_InputFiles;
    std::set<std::string> m_DirectNames;
    std::list<std::unique_ptr<TRV_ScopyWorker>> m_Workers;

    std::mutex m_QueueLock;
    std::condition_variable m_QueueReady;
    std::condition_variable m_QueueSpace;
    std::deque<tagTRV_SCOPY_TASK> m_Queue;
    std::atomic<uint32_t> m_InFlight{0};
    // Set while the run may go on; reset while it is paused.
    TRV_Event m_RunGate{1, 1};

    std::atomic<uint32_t> m_Progress{0xFFFFFFFFu};
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessedFiles{0};
    std::atomic<uint64_t> m_ProcessedSpace{0};
    std::atomic<uint32_t> m_CopiedFiles{0};
    std::atomic<uint64_t> m_CopiedSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    std::atomic<double> m_Performance{0};
    std::atomic<double> m_Throughput{0};
    std::atomic<uint64_t> m_ProcessTime{0};
};
