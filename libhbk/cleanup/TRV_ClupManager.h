// TRV_ClupManager: the disk cleanup. In mode 0 (scan) it builds one
// category per well-known folder of disposable files, lists their files on
// a TRV_ClupWorker, orders the categories by space and selects them up to
// level 1; the task manager stores the report. In mode 1 (cleanup) the
// stored scan report is loaded (LoadState) and the worker deletes the files
// of the selected categories - each only when it is still the file the
// scan saw, reached from its category's folder without following a link.
//
// Threads: the owner runs Init, StartProcess, StopProcess and polls; the
// manager thread follows the worker. Totals change under the counter lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "cleanup/TRV_ClupReport.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_MountPointsLeft.h"
#include "logs/TRV_ProcessLog.h"
#include "threads/TRV_Event.h"

class TRV_ClupWorker;

constexpr uint32_t TRV_CLUP_MODE_SCAN = 0;
constexpr uint32_t TRV_CLUP_MODE_CLEANUP = 1;
// Process-log operation type of a failed delete.
constexpr uint32_t TRV_CLUP_LOG_DELETE = 9;

class TRV_ClupManager : public TRV_HbkProcessManager {
public:
    TRV_ClupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_ClupManager(const TRV_ClupManager&) = delete;
    TRV_ClupManager& operator=(const TRV_ClupManager&) = delete;
    ~TRV_ClupManager() override;

    // Stores the mode and, in every mode but cleanup, builds the category
    // list. 0 only when that fails.
    int Init(uint32_t mode);

    uint32_t ThreadFunc() override;
    int AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent) override;
    int ClearState() override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 1; }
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
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // The stored scan report of the id through the report manager.
    using TRV_HbkProcessManager::LoadState;
    int LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId);
    int ClearAll();
    void SetWipeMode(int doWipe, uint32_t wipeMode);
    void AddTotals(uint32_t files, uint64_t space);
    void AddErrorFile() { m_ErrorFiles.fetch_add(1); }
    // The mount points below a category's folder the scan left: what they
    // show is never offered for cleaning ("Mount Points Left").
    TRV_MountPointsLeft* GetMountPointsLeft() { return &m_MountPointsLeft; }

    uint32_t GetProcessMode() const { return m_Mode; }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }
    uint32_t GetSelectedFiles() const { return m_Report.GetSelectedFiles(); }
    uint64_t GetSelectedSpace() const { return m_Report.GetSelectedSpace(); }
    TRV_List<TRV_ClupTask*>* GetTaskList() { return m_Report.GetTaskList(); }
    TRV_ClupReport* GetClupReport() { return &m_Report; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    int GetDoWipe() const { return m_DoWipe; }
    uint32_t GetWipeMode() const { return m_WipeMode; }

private:
    void UpdateRate();
    void UpdateProgress();
    const char* ModeWord() const { return m_Mode == TRV_CLUP_MODE_CLEANUP ? "Cleanup" : "Scanning"; }

    TRV_ProcessLog m_ProcessLog;
    TRV_ClupReport m_Report;
    TRV_Event m_PauseEvent;
    std::mutex m_CounterLock;
    std::unique_ptr<TRV_ClupWorker> m_Worker;
    uint32_t m_Mode;
    int m_DoWipe;
    uint32_t m_WipeMode;
    uint64_t m_TimerStart;
    std::atomic<uint32_t> m_Progress;
    std::atomic<uint32_t> m_TotalFiles;
    std::atomic<uint64_t> m_TotalSpace;
    std::atomic<uint32_t> m_ErrorFiles;
    TRV_MountPointsLeft m_MountPointsLeft;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_FilesPerSec;
};
