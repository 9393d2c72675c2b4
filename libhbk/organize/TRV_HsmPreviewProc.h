// TRV_HsmPreviewProc: the second half of organizing with a preview. It loads
// a stored organizing preview report (TRV_HsmReport) by id and carries out
// exactly the actions whose selection flag is 1, on a pool of workers
// (TRV_HsmPreviewProcW) that perform them as the organizing workers do
// (TRV_HsmActionRunner), without verification.
//
// The report comes back from a client and is outside input: of an action
// only its selection flag, command id and file are taken. The action type,
// the destination and the program come from the command of that id in the
// execution's own operation; an action whose stored type differs from its
// command's, whose command is gone, or whose file does not lie under one of
// the operation's input directories (or is not one of its input files;
// canonical paths compared) is refused as a failed action with a
// process-log entry. The report is not changed.
//
// Owners: the task manager (task type 13): Init, LoadState, StartProcess,
// poll, StopProcess. Threads: the owner's, the manager thread (the walk of
// the action list), one worker thread per stream; counters under the
// counter lock, the destination table under its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "organize/TRV_HsmDestNames.h"
#include "organize/TRV_HsmDestTable.h"
#include "organize/TRV_HsmLog.h"
#include "organize/TRV_HsmReport.h"
#include "settings/TRV_HsmOperation.h"
#include "threads/TRV_Event.h"

class TRV_HbkReportManager;
class TRV_HsmPreviewProcW;

class TRV_HsmPreviewProc : public TRV_HbkProcessManager {
public:
    TRV_HsmPreviewProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_HsmPreviewProc() override;
    TRV_HsmPreviewProc(const TRV_HsmPreviewProc&) = delete;
    TRV_HsmPreviewProc& operator=(const TRV_HsmPreviewProc&) = delete;

    // The operation (its inputs included) under the name; the action log
    // when the operation keeps one. 1 or 0.
    int Init(const TRV_HsmOperation* operation, const char* name);
    // Loads the report of the id wholly. 1 or 0.
    using TRV_HbkProcessManager::LoadState;
    int LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId);
    // The same from a report file (the tests, the utility).
    int LoadReportFile(const char* path);

    // ---- called by the workers
    // A worker is done with an action: its token back, the counters. 1.
    int ReleaseAction(tagTRV_HSM_PREVIEW_ACTION* action, int success);
    void AddProcessSpace(uint64_t size);
    // The checked source of an action and its command: 1, or 0 with the
    // outcome described (the action is refused).
    int ResolveAction(const tagTRV_HSM_PREVIEW_ACTION* action, tagTRV_HSM_SOURCE* source,
                      const TRV_HsmCommand** command, std::string* description, uint32_t* code);
    // Logs a failed action (operation 8) and applies the abort rules.
    void LogFailure(uint32_t code, const std::string& object, const std::string& description);
    uint32_t GetNextActionId() { return m_NextActionId.fetch_add(1); }

    // ---- the run
    uint32_t ThreadFunc() override;
    int DoPreviewProc();

    // ---- TRV_HbkProcessManager
    int ClearState() override { return m_Report.ClearAll(); }
    int ClearAll() { return m_Report.ClearAll(); }
    // 0: no delays; 1: file delay 5 ms, block delay 1; 2: 50 and 20.
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override { return m_PerformanceMode; }
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 1; }
    int UpdateStatusString() override;
    uint32_t GetErrorFiles() override { return m_ErrorFiles.load(); }
    uint32_t GetTotalFiles() override { return m_ProcessFiles.load(); }
    uint64_t GetTotalSpace() override { return m_ProcessSpace.load(); }
    uint32_t GetProcessFiles() override { return m_ProcessFiles.load(); }
    uint64_t GetProcessSpace() override { return m_ProcessSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // ---- accessors
    TRV_HsmOperation* GetOperation() { return &m_Operation; }
    TRV_HsmReport* GetHsmReport() { return &m_Report; }
    TRV_HsmLog* GetHsmLog() { return &m_HsmLog; }
    TRV_HsmDestTable* GetDestTable() { return &m_DestTable; }
    // The run's count of extended attributes its copies could not be given.
    std::atomic<uint32_t>* GetXattrsNotSet() { return &m_XattrsNotSet; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    TRV_Event* GetAbortEvent() { return &m_AbortEvent; }
    TRV_FastDataQueue<tagTRV_HSM_PREVIEW_ACTION*>* GetWorkerQueue() { return &m_WorkerQueue; }
    uint32_t GetConsErrors() const { return m_ConsErrors.load(); }
    // The selected actions met by the walk and their size.
    uint32_t GetSelectedTotal() const { return m_TotalFiles.load(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(); }

private:
    int StartWorkers();
    void StopWorkers();
    void UpdateRate(uint64_t* mark);
    void FillResults();
    int IsInsideInputs(const std::string& path) const;

    TRV_HsmOperation m_Operation;
    TRV_ProcessLog m_ProcessLog;
    TRV_HsmLog m_HsmLog;
    TRV_HsmReport m_Report;
    TRV_HsmDestTable m_DestTable;
    TRV_ConfigObj m_Results;
    TRV_Event m_PauseEvent;
    TRV_Event m_AbortEvent;
    std::mutex m_CountersLock;
    TRV_FastDataQueue<tagTRV_HSM_PREVIEW_ACTION*> m_WorkerQueue;
    TRV_FastDataQueue<tagTRV_HSM_PREVIEW_ACTION*> m_TokenQueue;
    std::vector<std::unique_ptr<TRV_HsmPreviewProcW>> m_Workers;
    // The operation's inputs in canonical form.
    std::vector<std::string> m_InputDirs;
    std::vector<std::string> m_InputFiles;
    uint32_t m_PerformanceMode = 0;
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_XattrsNotSet{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    uint32_t m_FilesToProcess = 0;
    uint64_t m_SpaceToProcess = 0;
    std::atomic<uint32_t> m_Submitted{0};
    std::atomic<uint32_t> m_Completed{0};
    std::atomic<uint32_t> m_NextActionId{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<uint32_t> m_Progress{0};
};
