// TRV_FileScout: a count-only scan - the file scanner over a list of input
// directories, counting the files found and their total size with the
// process time and the rate, without touching any file. The delete
// engine's pipeline reduced to the scanner and the scout's thread: 64 file
// tasks circulate between the free pool and the scanner's output queue.
// There is no report and no result object.
//
// Threads: the owner runs Init, StartProcess, Pause, Continue, the getters
// and StopProcess; the scout's thread runs DoProcess; the scanner has its
// own threads. The counters are written by the scout's thread only.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkTaskPool.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "threads/TRV_Event.h"

constexpr uint32_t TRV_FILE_SCOUT_TASKS = 64;

class TRV_FileScout : public TRV_HbkProcessManager {
public:
    TRV_FileScout(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_FileScout(const TRV_FileScout&) = delete;
    TRV_FileScout& operator=(const TRV_FileScout&) = delete;
    ~TRV_FileScout() override;

    // The inputs on the scanner (each must exist: "The specified input
    // directory (%s) does not exist"), the tasks made; a new session. 1, or
    // 0 (reported).
    int Init(const TRV_List<uint32_t>* inputDirs, uint32_t inputsMode);

    uint32_t ThreadFunc() override;
    int SetPerformanceMode(uint32_t) override { return 1; }
    uint32_t GetPerformanceMode() override { return 0xFFFFFFFFu; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ProcessLog.GetErrorCount(); }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_TotalFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return nullptr; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override { return 4; }
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    // The value of a status row; "NA" and 0 for another number.
    int GetStatusValue(uint32_t index, char* buffer);
    using TRV_HbkProcessManager::GetStatusValue;

    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    void SetFilesPerSec(double rate) { m_FilesPerSec.store(rate); }
    void SetTotalFiles(uint32_t files) { m_TotalFiles.store(files); }
    void SetTotalSpace(uint64_t space) { m_TotalSpace.store(space); }
    void SetProcessTime(uint64_t time) { m_ProcessTime.store(time); }
    int GetCanceled() const { return m_Canceled.load(); }
    void SetCanceled(int canceled) { m_Canceled.store(canceled); }
    uint32_t GetSessionId() const { return m_SessionId; }
    int DoProcess();
    // Deletes the tasks still in the pool and the output queue. 1.
    int ClearAll();

private:
    void AddElapsed(uint64_t* mark);

    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<int> m_Canceled{0};
    uint32_t m_SessionId = 0;
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_OutputQueue;
    TRV_ProcessLog m_ProcessLog;
    TRV_FileScanner m_FileScanner;
    TRV_HbkTaskPool m_TaskPool;
};
