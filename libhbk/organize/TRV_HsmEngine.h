// TRV_HsmEngine: runs one file organizing operation. The file scanner lists
// the operation's inputs into a fixed pool of 64 file tasks; the files that
// pass the operation's own rules go to the organizing workers
// (TRV_HsmWorker, one per stream), each of which gives a file to the first
// organizing command whose rules match it and carries out that command's
// action (TRV_HsmActionRunner). The engine keeps the counters, the status
// texts and rows, the "Results" object, the abort rules (too many errors in
// total or in a row, no space left), the destination directories made in
// this run, the action log (TRV_HsmLog) and, when the run stops, the task
// and error logs (TRV_HsmLogManager). It makes no report.
//
// Owners: the task manager and the command-line utility (Init,
// StartProcess, poll, StopProcess, delete). The engine owns its copy of the
// settings, the scanner, the tasks, queues and workers.
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue and
// StopProcess and polls; the engine thread (DoProcess) moves the listed
// files to the workers; the workers call ReleaseTask, which counts under the
// counters lock. Counters are atomics, read without the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "organize/TRV_HsmDestNames.h"
#include "organize/TRV_HsmDestTable.h"
#include "organize/TRV_HsmLog.h"
#include "organize/TRV_HsmTaskPool.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_HsmOperation.h"
#include "threads/TRV_Event.h"

class TRV_HsmWorker;

constexpr uint32_t TRV_HSM_ENGINE_TASKS = TRV_HSM_POOL_TASKS;
constexpr const char* TRV_HSM_OPERATION_NAME = "File Organizing";
constexpr const char* TRV_HSM_STATUS_RUNNING = "Operation In Progress, Please Wait ...";
constexpr const char* TRV_HSM_STATUS_START_FAILED = "Unable to start process";
constexpr const char* TRV_HSM_MSG_NO_COMMANDS = "No file organizing operations defined.";
constexpr const char* TRV_HSM_MSG_NO_INPUT_DIR = "The specified input directory (%s) does not exist";
constexpr const char* TRV_HSM_OPTION_ABORT = "Abort Operation if Too Many Errors";

class TRV_HsmEngine : public TRV_HbkProcessManager {
public:
    TRV_HsmEngine(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_HsmEngine() override;
    TRV_HsmEngine(const TRV_HsmEngine&) = delete;
    TRV_HsmEngine& operator=(const TRV_HsmEngine&) = delete;

    // Prepares a run: the settings copied under the command name, the
    // commands validated and prepared, the action log, the inputs, the
    // excluded directories, the rules, the tasks and the workers. 1, or 0
    // (reported; nothing is left running).
    int Init(const TRV_HsmOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t flags, const char* commandName);

    // ---- called by the workers
    // A worker gives back a task: counts it (processed: the action did the
    // work), logs a failed one and applies the abort rules. 1.
    int ReleaseTask(int processed, TRV_FileTask* task);
    uint32_t GetNextActionId() { return m_NextActionId.fetch_add(1); }
    // A copy kept without its permission bits (said once: "Modes Not Kept").
    void AddModeNotKept() { m_ModesNotKept.fetch_add(1); }
    TRV_HsmDestTable* GetDestTable() { return &m_DestTable; }
    // The run's count of extended attributes its copies could not be given.
    std::atomic<uint32_t>* GetXattrsNotSet() { return &m_XattrsNotSet; }
    // A move onto a FUSE volume: the source is removed at the run's end,
    // once every copy is renamed, while its copy reads back as written
    // (tagTRV_HSM_ACTION_CONTEXT::SettleRemoval).
    void SettleRemoval(const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                       const std::string& destination);

    // ---- the run
    uint32_t ThreadFunc() override;
    int DoProcess();
    int ClearWorkingData();
    int ClearAll() { return ClearWorkingData(); }

    // ---- TRV_HbkProcessManager
    int SetPerformanceMode(uint32_t mode) override;
    uint32_t GetPerformanceMode() override;
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) override;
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
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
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
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    TRV_HsmLog* GetHsmLog() { return &m_HsmLog; }
    TRV_HsmOperation* GetOperation() { return &m_Operation; }
    TRV_Event* GetRunEvent() { return &m_RunEvent; }
    double GetPerformance() const { return m_Performance.load(); }
    double GetFilesPerSec() const { return m_Performance.load(); }
    uint32_t GetConsErrors() const { return m_ConsErrors.load(); }
    // Prints every "Results" field as "%-30s - %s\n" ("%-30s\n" when empty).
    void ShowResults();

private:
    int CheckSearchRules(TRV_FileTask* task);
    int InitWorkers();
    int ReleaseWorkers();
    // The scanned tasks waiting (at most maximum) that are the operation's
    // files, the others handed back; the count kept.
    uint32_t GetNextTasks(TRV_FileTask** tasks, uint32_t maximum);
    void FillResults();
    void UpdateProcessTime(uint64_t* mark);

    TRV_HsmOperation m_Operation;
    TRV_ProcessLog m_ProcessLog;
    TRV_FileScanner m_FileScanner;
    TRV_HsmLog m_HsmLog;
    TRV_HsmDestTable m_DestTable;
    struct Settling {
        tagTRV_HSM_SOURCE Source;
        const TRV_HsmCommand* Command = nullptr;
        std::string Destination;
    };
    std::mutex m_SettleLock;
    std::vector<Settling> m_Settling;
    // The settled sources removed (every file is in) or, after a stop,
    // kept.
    void RemoveSettledSources(bool done);
    TRV_ConfigObj m_Results;
    TRV_Event m_RunEvent;
    TRV_Event m_AbortEvent;
    std::mutex m_CountersLock;
    TRV_HsmTaskPool m_Pool;
    std::vector<std::unique_ptr<TRV_HsmWorker>> m_Workers;
    TRV_List<uint32_t> m_InputList;
    int m_HasRules = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint32_t> m_ErrorFiles{0};
    std::atomic<uint32_t> m_XattrsNotSet{0};
    std::atomic<uint32_t> m_ConsErrors{0};
    std::atomic<uint32_t> m_NextActionId{0};
    std::atomic<uint32_t> m_ModesNotKept{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_Performance{0.0};
};
