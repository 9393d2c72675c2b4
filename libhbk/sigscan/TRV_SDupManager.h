// TRV_SDupManager: the hash signature scan. The scanner lists the inputs,
// a pool of workers (TRV_FileProcessor) computes one signature of every
// file with the chosen algorithm, and the manager thread counts the
// finished files and measures the run: directories, files, bytes hashed,
// unreadable files, time, files and MB (1,048,576 bytes) per second. Its
// report keeps nothing of the signatures. 64 file tasks circulate through
// the free, scanned and hashed queues.
//
// Threads: the owner runs Init, StartProcess, StopProcess and polls; the
// manager thread, the scanner's threads and the workers run the scan. The
// bytes total and the submitted count change under the counter mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_SDupOperation.h"
#include "sigscan/TRV_SDupReport.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_FileProcessor.h"

class TRV_FileTask;

constexpr uint32_t TRV_SDUP_MANAGER_TASKS = 64;

class TRV_SDupManager : public TRV_HbkProcessManager {
public:
    TRV_SDupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_SDupManager(const TRV_SDupManager&) = delete;
    TRV_SDupManager& operator=(const TRV_SDupManager&) = delete;
    ~TRV_SDupManager() override;

    int Init(const TRV_SDupOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode);

    uint32_t ThreadFunc() override;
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
    uint32_t GetProgress() override { return TRV_NO_ID; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_TotalFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // Hashes the file of a task on a worker thread.
    int ProcessTask(uint32_t worker, TRV_FileTask* task);
    // Bytes of a hashing step (the signature calculator's progress).
    void AddHashedBytes(uint64_t bytes);

    int ClearAll();
    int ClearWorkingData();
    TRV_SDupReport* GetSDupReport() { return &m_Report; }
    const TRV_SDupOperation* GetOperation() const { return &m_Operation; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    double GetMBPerSec() const { return m_MBPerSec.load(); }
    uint32_t GetSignatureType() const { return m_SignatureType; }

private:
    int InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                        uint32_t inputsMode);
    int AllocTasks();
    void ClearQueues();
    int DoProcess();
    void UpdateRates(uint64_t* mark);

    TRV_ProcessLog m_ProcessLog;
    TRV_FileScanner m_FileScanner;
    TRV_FileProcessor m_Processor;
    TRV_SDupOperation m_Operation;
    TRV_SDupReport m_Report;
    TRV_Event m_RunGate;
    std::mutex m_CounterLock;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_ScannedQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_HashedQueue;
    TRV_HbkTaskPool m_TaskPool;
    TRV_List<uint32_t> m_InputList;
    uint32_t m_PerformanceMode;
    uint32_t m_BlockDelay;
    uint32_t m_SignatureType;
    uint32_t m_Submitted;
    uint32_t m_Completed;
    std::atomic<uint32_t> m_TotalDirs;
    std::atomic<uint32_t> m_TotalFiles;
    std::atomic<uint32_t> m_ErrorFiles;
    std::atomic<uint64_t> m_TotalSpace;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_FilesPerSec;
    std::atomic<double> m_MBPerSec;
};
