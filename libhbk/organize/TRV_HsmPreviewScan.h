// TRV_HsmPreviewScan: the first half of organizing with a preview. It scans
// the inputs of an organizing operation as the organizing engine does but
// touches no file: for every scanned file that passes the operation's own
// rules its workers (TRV_HsmPreviewScanW) find the first organizing command
// whose rules match, and the pair becomes a selected planned action of the
// run's report (TRV_HsmReport, type 206), which is the product of the run.
// No action log, no privileges, no abort on errors.
//
// Owners: the task manager (task type 12) and the tests: Init, StartProcess,
// poll, StopProcess, then the report (GetReport / SaveState). Threads as in
// the organizing engine; ReleaseTask adds to the report under the counter
// lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "organize/TRV_HsmReport.h"
#include "organize/TRV_HsmTaskPool.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_HsmOperation.h"
#include "threads/TRV_Event.h"

class TRV_HbkReportManager;
class TRV_HsmCommand;
class TRV_HsmPreviewScanW;

constexpr const char* TRV_HSM_SCAN_STATUS_RUNNING = "Scanning In Progress, Please Wait ...";

class TRV_HsmPreviewScan : public TRV_HbkProcessManager {
public:
    TRV_HsmPreviewScan(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_HsmPreviewScan() override;
    TRV_HsmPreviewScan(const TRV_HsmPreviewScan&) = delete;
    TRV_HsmPreviewScan& operator=(const TRV_HsmPreviewScan&) = delete;

    int Init(const TRV_HsmOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode);
    // A worker gives back a task with the command that matched it (or none).
    int ReleaseTask(TRV_FileTask* task, const TRV_HsmCommand* command);

    // The report into the report manager under a new id, then emptied.
    using TRV_HbkProcessManager::LoadState;
    using TRV_HbkProcessManager::SaveState;
    int SaveState(TRV_HbkReportManager* reportManager, uint32_t* reportId);
    int LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId);

    // ---- the run
    uint32_t ThreadFunc() override;
    int DoProcess();
    int ClearWorkingData();
    int ClearAll();

    // ---- TRV_HbkProcessManager
    int ClearState() override;
    // 0: no delays; 1: file delay 1 ms, block delay 1; 2: 10 and 20.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) { m_Progress.store(progress); }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override;
    uint64_t GetTotalSpace() override;
    uint32_t GetProcessFiles() override;
    uint64_t GetProcessSpace() override;
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    TRV_HsmOperation* GetOperation() { return &m_Operation; }
    TRV_ProcessOptions* GetProcessOptions() { return m_Operation.GetProcessOptions(); }
    TRV_HsmReport* GetHsmReport() { return &m_Report; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }

private:
    int CheckRules(const TRV_SearchRuleList* rules, TRV_FileTask* task);
    int StartWorkers();
    void ReleaseWorkers();
    void UpdateProcessTime(uint64_t* mark);

    friend class TRV_HsmPreviewScanW;

    TRV_HsmOperation m_Operation;
    TRV_ProcessLog m_ProcessLog;
    TRV_FileScanner m_FileScanner;
    TRV_HsmReport m_Report;
    TRV_Event m_PauseEvent;
    std::mutex m_CountersLock;
    TRV_HsmTaskPool m_Pool;
    std::vector<std::unique_ptr<TRV_HsmPreviewScanW>> m_Workers;
    TRV_List<uint32_t> m_InputList;
    int m_HasRules = 0;
    uint32_t m_PerformanceMode = 0;
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint32_t> m_Progress{0xFFFFFFFFu};
};
