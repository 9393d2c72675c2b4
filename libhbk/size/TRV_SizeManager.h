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
// process log, scanner, queues and the 64 file tasks that circulate between
// the free-task queue, the scanner's workers and the output queue.
//
// Threads: the owner's thread calls Init, StartProcess, Pause, Continue,
// StopProcess, AddReport and polls counters and status rows; the engine
// thread runs DoProcess. Counters are atomics written by the engine thread
// only, so an owner may read them while the run goes on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"

class TRV_ReportAction;
class TRV_SearchRuleList;
class TRV_StringList;

// Number of file tasks circulating during a run (and the queues' capacity).
constexpr uint32_t TRV_SIZE_MANAGER_TASKS = 128;
// The operation's name in the crash log, and the thread's name.
constexpr const char* TRV_SIZE_MANAGER_OPERATION = "Disk Space Analysis";
constexpr const char* TRV_SIZE_MANAGER_THREAD = "TRV_SizeManager::StartProcess";
// Texts of the run.
constexpr const char* TRV_SIZE_STATUS_RUNNING = "Scanning In Progress, Please Wait ...";
constexpr const char* TRV_SIZE_STATUS_START_FAILED = "Error Starting Scanning Process";
constexpr const char* TRV_SIZE_MSG_NO_INPUTS = "No input directories to analyze.";
constexpr const char* TRV_SIZE_MSG_NO_TASK = "Cannot alloc TRV_FileTask";
constexpr const char* TRV_SIZE_MSG_NO_NAME = "File Without Name Detected";
constexpr const char* TRV_SIZE_MSG_INVALID_MODE = "TRV_SizeManager::SetPerformanceMode: invalid performance mode - %ld";
constexpr const char* TRV_SIZE_MSG_PENDING_TASKS = "Pending tasks in queues: Output - %ld";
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
    // sets the excludes, prepares the rules and the 64 file tasks. flags:
    // the inputs mode, given unchanged to the input expansion and to the
    // scanner. 1, or 0 (reported) with no tasks held.
    int Init(const TRV_SizeOperation* operation, const TRV_List<uint32_t>* inputDirs,
             const TRV_List<uint32_t>* inputFiles, uint32_t flags);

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
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(std::memory_order_relaxed); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(std::memory_order_relaxed); }
    uint32_t GetProcessFiles() override { return m_ProcessFiles.load(std::memory_order_relaxed); }
    uint64_t GetProcessSpace() override { return m_ProcessSpace.load(std::memory_order_relaxed); }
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
    // Releases the file tasks and the scanner's working data. 1.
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
    void AddProcessSpace(uint64_t bytes) { Add(m_ProcessSpace, bytes); }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs.load(std::memory_order_relaxed); }
    void SetExcludedDirs(uint32_t count) { m_ExcludedDirs.store(count); }
    uint32_t GetExcludedFiles() const { return m_ExcludedFiles.load(std::memory_order_relaxed); }
    void SetExcludedFiles(uint32_t count) { m_ExcludedFiles.store(count); }
    uint64_t GetExcludedSpace() const { return m_ExcludedSpace.load(std::memory_order_relaxed); }
    void SetExcludedSpace(uint64_t bytes) { m_ExcludedSpace.store(bytes); }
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
    int ValidateFileTask(TRV_FileTask* task);
    int CheckSearchRules(TRV_FileTask* task);
    int AllocTasks();
    int ReleaseTasks();
    int ReleaseTask(TRV_FileTask* task);
    // Puts a batch of processed tasks back into the free-task queue.
    int ReleaseTasks(TRV_FileTask** tasks, uint32_t count);
    int ClearQueues();
    int ClearSizeTree();
    int ExecuteReportActionSave(TRV_HbkReportManager* reportManager, uint32_t reportId, TRV_Event* stopEvent,
                                TRV_ReportAction* action, int filterActive);
    int ExecuteReportActionSend(TRV_HbkReportManager* reportManager, uint32_t reportId, TRV_Event* stopEvent,
                                TRV_ReportAction* action);
    int ExecuteReportActionSendInline(TRV_ReportAction* action, const char* subject);
    int ExecuteReportActionSendAttachment(TRV_ReportAction* action, const char* subject);
    // One task taken from the output queue: a directory is inserted, a file
    // tested, counted and inserted.
    void ProcessTask(TRV_FileTask* task);

private:
    template <typename T, typename V>
    static void Add(std::atomic<T>& counter, V value)
    {
        counter.store(counter.load(std::memory_order_relaxed) + static_cast<T>(value), std::memory_order_relaxed);
    }
    // Adds the elapsed time to ProcessTime and recomputes the rate.
    void UpdateProcessTime(uint64_t* mark);
    void CopyScannerCounters();
    void ResetCounters();
    // Connects to the user's SMTP server and sends the body (and the
    // attachment, when given) to the action's recipients; the failures are
    // reported. 1 when the message went out.
    int SendReportMail(TRV_ReportAction* action, const char* subject, const TRV_StringList* body,
                       uint32_t bodyFormat, const char* attachment, uint32_t attachmentFormat);
    // Empties a queue (the tasks stay in m_Tasks).
    static void DrainQueue(TRV_FastDataQueue<TRV_FileTask*>* queue);

    std::atomic<uint32_t> m_Progress{0xFFFFFFFFu};
    TRV_ProcessLog m_ProcessLog;
    TRV_SizeOperation m_SizeOperation;
    TRV_SizeReport m_SizeReport;
    TRV_SearchRuleList* m_RuleList = nullptr;
    std::atomic<uint32_t> m_TotalDirs{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_ProcessFiles{0};
    std::atomic<uint64_t> m_ProcessSpace{0};
    std::atomic<uint32_t> m_ExcludedDirs{0};
    std::atomic<uint32_t> m_ExcludedFiles{0};
    std::atomic<uint64_t> m_ExcludedSpace{0};
    std::atomic<uint64_t> m_StartTime{0};
    std::atomic<uint64_t> m_StopTime{0};
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
    std::atomic<uint32_t> m_TriggeredActions{0};
    TRV_Event m_PauseEvent;
    TRV_FastDataQueue<TRV_FileTask*> m_FreeQueue;
    TRV_FastDataQueue<TRV_FileTask*> m_OutputQueue;
    TRV_FileScanner m_FileScanner;
    TRV_List<uint32_t> m_InputList;
    // Inserts a file that passed: straight into its directory's node when
    // that was found before, else from the root. 1 when the tree holds it.
    int InsertFile(TRV_FileTask* task);
    // Adds a scanned directory: below its parent's node when that was found
    // before, else from the root. 1 when the tree holds it.
    int InsertDirectory(TRV_FileTask* task);
    // The node of a directory path kept before, or null.
    TRV_SizeTree* KnownDirectory(std::string_view path);
    // Keeps the tree node of a directory path for the files that follow
    // (found from the root when node is null).
    void RememberDirectory(const char* path, TRV_SizeTree* node = nullptr);
    // Empties the directory nodes kept for the run (with the tree's data).
    void ForgetDirectories();

    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
    };
    // The tree nodes of the directories files were inserted into during the
    // run (nodes are never freed while a run fills the tree); emptied
    // whenever the report's data is.
    std::unordered_map<std::string, TRV_SizeTree*, PathHash, std::equal_to<>> m_DirNodes;
    // The directory of the last file inserted and its node.
    std::string m_LastDir;
    TRV_SizeTree* m_LastNode = nullptr;
    // The file tasks of the run, whichever queue or worker holds them.
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
};
