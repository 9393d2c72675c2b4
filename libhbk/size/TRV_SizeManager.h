// TRV_SizeManager: the engine of the "Disk Space Analysis" operation. It
// scans the input directories and files with the file scanner, inserts
// every directory and every file that passes the settings' rules into its
// size report's tree, counts what it sees, processes and excludes, evaluates
// the size actions when the run stops, hands the report to the report
// manager and then carries out the settings' report actions (save or export
// the report, store it in report-database tables, e-mail it).
//
// Owners: the task manager for an analysis task, the command-line utility
// and the GUI for local runs. The manager owns its settings copy, report,
// process log, scanner and the tree builder its scanner's workers hand
// their file tasks to.
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue,
// StopProcess, AddReport and polls counters and status rows; the engine
// thread runs DoProcess, which starts the scan and watches it; the scan's
// workers insert into the report's tree and count, each on its own thread
// (TRV_SizeTreeBuilder), and the tree is complete once the scan is. The
// counters are atomics, so an owner may read them while the run goes on.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TRV_EngineInputs.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTreeBuilder.h"
#include "threads/TRV_Event.h"

class TRV_ReportAction;
class TRV_SearchRuleList;
class TRV_SizeReporter;
class TRV_StringList;

// The operation's name in the crash log, and the thread's name.
constexpr const char* TRV_SIZE_MANAGER_OPERATION = "Disk Space Analysis";
constexpr const char* TRV_SIZE_MANAGER_THREAD = "TRV_SizeManager::StartProcess";
// Texts of the run.
constexpr const char* TRV_SIZE_STATUS_RUNNING = "Scanning In Progress, Please Wait ...";
constexpr const char* TRV_SIZE_STATUS_START_FAILED = "Error Starting Scanning Process";
constexpr const char* TRV_SIZE_MSG_NO_INPUTS = "No input directories to analyze.";
constexpr const char* TRV_SIZE_MSG_NO_NAME = "File Without Name Detected";
constexpr const char* TRV_SIZE_MSG_INVALID_MODE = "TRV_SizeManager::SetPerformanceMode: invalid performance mode - %ld";
// The run parameter that names directories to exclude.
constexpr const char* TRV_SIZE_PARAM_EXCLUDE_DIR = "exclude_dir";
// The user option that asks for backup privileges while scanning.
constexpr const char* TRV_SIZE_OPTION_ADMIN_SCAN = "Request Admin Scanning Permissions";
// Process-log item type of the engine's own errors.
constexpr uint32_t TRV_SIZE_LOG_ERROR = 1;

class TRV_SizeManager : public TRV_HbkProcessManager {
public:
    TRV_SizeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_SizeManager() override;
    TRV_SizeManager(const TRV_SizeManager&) = delete;
    TRV_SizeManager& operator=(const TRV_SizeManager&) = delete;

    // Prepares a run: copies the settings, expands and adds the inputs,
    // sets the excludes, prepares the rules and the tree builder. flags:
    // the inputs mode, given unchanged to the input expansion and to the
    // scanner. 1, or 0 (reported).
    int Init(const TRV_SizeOperation* operation, const TRV_EngineInputs& inputs);

    // ---- the thread and the run
    uint32_t ThreadFunc() override;
    int DoProcess();

    // ---- TRV_HbkProcessManager
    // Stores the report through the report manager (the input directories
    // the tree lacks are added first), then runs the settings' report
    // actions when the run completed (with or without errors). 1 with the
    // stored report's id; 0 with the id 0xFFFFFFFF.
    int AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent) override;
    int SaveState(const char* path) override;
    int LoadState(const char* path) override;
    int ClearState() override;
    // Mode 0 no delays, 1 FileDelay 1 and BlockDelay 1, 2 FileDelay 10 and
    // BlockDelay 20; another mode: 0, nothing changed.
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
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return m_Builder.GetTotalFiles(); }
    uint64_t GetTotalSpace() override { return m_Builder.GetTotalSpace(); }
    uint32_t GetProcessFiles() override { return m_Builder.GetProcessFiles(); }
    uint64_t GetProcessSpace() override { return m_Builder.GetProcessSpace(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(std::memory_order_relaxed); }
    TRV_ConfigObj* GetResults() override { return m_SizeReport.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_SizeReport; }
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    // Releases the working data and clears the report's tree data. 1.
    int ClearAll();
    // Releases the scanner's working data. 1.
    int ClearWorkingData();

    // Expands "$COMMAND" tokens of a title or label into the command name;
    // blanks between tokens collapse to one. Always writes the buffer. 1.
    int CopyStringEx(const char* text, char* buffer, uint32_t size) const;

    // ---- accessors
    TRV_SizeOperation* GetSizeOperation() { return &m_SizeOperation; }
    TRV_SizeReport* GetSizeReport() { return &m_SizeReport; }
    TRV_FileScanner* GetFileScanner() { return &m_FileScanner; }
    TRV_List<uint32_t>* GetInputList() { return &m_InputList; }
    uint32_t GetTotalDirs() const { return m_TotalDirs.load(std::memory_order_relaxed); }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs.load(std::memory_order_relaxed); }
    uint32_t GetExcludedFiles() const { return m_Builder.GetExcludedFiles(); }
    uint64_t GetExcludedSpace() const { return m_Builder.GetExcludedSpace(); }
    double GetFilesPerSec() const { return m_FilesPerSec.load(std::memory_order_relaxed); }
    uint64_t GetStartTime() const { return m_StartTime.load(); }
    uint64_t GetStopTime() const { return m_StopTime.load(); }
    uint32_t GetTriggeredActions() const { return m_TriggeredActions.load(); }
    // Runs the settings' report actions on the finished report, in list
    // order: the server when it stores the report (its report store and
    // id given), the utility after its run (none: an action that saves
    // into the report store fails). 0 when one failed, each failure
    // reported with the action's description.
    int ExecuteReportActions(TRV_HbkReportManager* reportManager, uint32_t reportId, TRV_Event* stopEvent);

protected:
    int InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles, uint32_t flags);
    int InitExcludeDirs();
    int InitParamsExcludeDirs();
    int ClearSizeTree();
    int ExecuteReportActionSave(TRV_HbkReportManager* reportManager, uint32_t reportId, TRV_Event* stopEvent,
                                TRV_ReportAction* action, int filterActive);
    // The saving action's report into the report database, or into the
    // file of its format and destination, through the reporter.
    int SaveReportToDatabase(TRV_SizeReporter* reporter);
    int SaveReportFile(TRV_SizeReporter* reporter, TRV_ReportAction* action);
    int ExecuteReportActionSend(TRV_HbkReportManager* reportManager, uint32_t reportId, TRV_Event* stopEvent,
                                TRV_ReportAction* action);
    int ExecuteReportActionSendInline(TRV_ReportAction* action, const char* subject);
    int ExecuteReportActionSendAttachment(TRV_ReportAction* action, const char* subject);
    // One task inserted on the calling thread while no run goes on (as a
    // scan worker hands it over): a directory is inserted, a file tested,
    // counted and inserted. The tree is totalled when the next run ends.
    void ProcessTask(TRV_FileTask* task);

private:
    // Adds the elapsed time to ProcessTime and recomputes the rate.
    void UpdateProcessTime(uint64_t* mark);
    void CopyScannerCounters();
    // The scanner's word that a root task finished: the run loop looks at
    // once whether the scan is done.
    static int OnScanEvent(TRV_FileScanTask* task, uint32_t event, void* data);
    void ResetCounters();
    // Connects to the user's SMTP server and sends the body (and the
    // attachment, when given) to the action's recipients; the failures are
    // reported. 1 when the message went out.
    int SendReportMail(TRV_ReportAction* action, const char* subject, const TRV_StringList* body,
                       uint32_t bodyFormat, const char* attachment, uint32_t attachmentFormat);

    std::atomic<uint32_t> m_Progress{0xFFFFFFFFu};
    TRV_ProcessLog m_ProcessLog;
    TRV_SizeOperation m_SizeOperation;
    TRV_SizeReport m_SizeReport;
    TRV_SearchRuleList* m_RuleList = nullptr;
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_ExcludedDirs{0};
    std::atomic<uint64_t> m_StartTime{0};
    std::atomic<uint64_t> m_StopTime{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint32_t> m_TriggeredActions{0};
    TRV_Event m_PauseEvent;
    // Wakes the run loop before its next look: the scan ended or a stop is
    // asked for.
    TRV_Event m_WakeEvent{0, 0};
    // Inserts and counts what the scanner's workers find (the scanner's
    // task sink: it goes after the scanner).
    TRV_SizeTreeBuilder m_Builder;
    TRV_FileScanner m_FileScanner;
    TRV_List<uint32_t> m_InputList;
};
