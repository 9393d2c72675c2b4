// TRV_HashManager: the "Hash Signatures Generation" operation. The scanner
// lists the inputs, a pool of worker threads reads every file once and
// computes its signature of the chosen type (SHA-256, SHA-1, MD5, BLAKE2s,
// BLAKE2b, SHA-512; an empty file gets the digest of empty input), and the
// manager thread records each file in the report (TRV_HashReport). A fixed
// pool of 64 file tasks circulates: free queue, scanner, process queue, a
// worker, output queue, the manager thread, free queue. Hosts poll and
// finish a run with StopProcess. The profile's "signature_type" (a keyword)
// replaces the settings' type, "exclude_dir" the excluded directories.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "containers/TRV_FastDataQueue.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "engine/TRV_HbkTaskWorkers.h"
#include "integrity/TRV_HashReport.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_Operation.h"
#include "threads/TRV_Event.h"

class TRV_FileTask;

constexpr uint32_t TRV_HASH_MANAGER_TASKS = 64;

class TRV_HashManager : public TRV_HbkProcessManager {
public:
    TRV_HashManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_HashManager(const TRV_HashManager&) = delete;
    TRV_HashManager& operator=(const TRV_HashManager&) = delete;
    ~TRV_HashManager() override;

    // Prepares a run on the inputs. Input and exclude directories must
    // exist; a signature type the engine does not offer is refused here. 1,
    // or 0 (reported).
    int Init(const TRV_HashOperation* operation, const TRV_EngineInputs& inputs);

    uint32_t ThreadFunc() override;
    // Signs the file of a task on a worker thread.
    void ProcessTask(uint32_t worker, TRV_FileTask* task);

    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return TRV_INFINITE; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetTotalSpace() override { return m_ProcessedSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessedFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessedSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }

    uint32_t GetStatusCount() override { return 6; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    TRV_HashReport* GetHashReport() { return &m_Report; }
    const TRV_HashOperation* GetHashOperation() const { return &m_Operation; }
    // The run's own report (the settings' report file and type), never over
    // a file of the user's report store (TRV_ReportStoreGuard, reported).
    // 1 when written.
    int SaveReport();
    // The inputs of the run, for the report's stamp.
    const TRV_Operation* GetStampOperation() const { return &m_Stamp; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    uint32_t GetSignatureCount() const { return m_Report.GetSignatureCount(); }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    // MiB read per second.
    double GetMBPerSec() const { return m_MBPerSec.load(); }

private:
    int StartWorkers(uint32_t count);
    void StopWorkers();
    void UpdateTiming(uint64_t* mark);

    TRV_ProcessLog m_ProcessLog;
    TRV_HashOperation m_Operation;
    TRV_Operation m_Stamp;
    TRV_HashReport m_Report;
    TRV_FileScanner m_FileScanner;
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ProcessQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_OutputQueue;
    TRV_HbkTaskPool m_TaskPool{&m_FreeQueue, {&m_ProcessQueue, &m_OutputQueue}};
    TRV_HbkTaskWorkers m_Workers;
    TRV_List<uint32_t> m_InputList;
    uint32_t m_SignatureType;
    uint32_t m_PerformanceMode;
    uint32_t m_BlockDelay;
    std::atomic<uint32_t> m_Submitted;
    uint32_t m_Completed;
    std::atomic<uint32_t> m_ProcessedFiles;
    std::atomic<uint64_t> m_ProcessedSpace;
    std::atomic<uint32_t> m_ErrorFiles;
    std::atomic<uint32_t> m_TotalDirs;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_FilesPerSec;
    std::atomic<double> m_MBPerSec;
    int m_Finished;
};
