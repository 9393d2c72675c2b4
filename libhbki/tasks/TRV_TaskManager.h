// TRV_TaskManager: runs every operation of the server as a task. The server
// controller makes one at start-up and keeps it for its whole run. It owns
// the task list and one thread, the manager thread; every change of a task's
// status happens on that thread. Other threads (agents, the controller, the
// web interface, action controllers) queue commands in its command queue of
// 256; the manager thread takes what is queued (up to a burst) per pass of
// its loop, carries it out, saves the task list once for all of it (when it
// has a state file) and only then answers, so that a task whose start was
// answered is on disk and outlives a kill; between bursts it watches the
// running tasks, starts pending ones by
// priority while fewer than "MaxActiveTasks" run (tasks that run until
// stopped, TRV_OP_CONTINUOUS, take no place), cancels everything when
// physical memory runs low, and triggers the user's periodic jobs.
//
// When a task stops, the manager stores its report, writes its error log,
// task log and system-log entry and sends its notification, as the user
// configuration asks.
//
// Calling order: construct, Init, then requests from any thread, then StopAll
// (the destructor calls it).
//
// Threads and lifetimes:
// - The task list is guarded by a reader-writer lock: the manager thread
//   takes it exclusively to add, unlink or delete tasks; readers on other
//   threads take it shared (GetTask, ForEachTask, SerializeTasks,
//   BuildStatusString). Tasks are counted: a TRV_TaskRef that GetTask,
//   StartTask or ExecuteCommand hands out keeps its task readable after the
//   manager deleted it.
// - The counters are atomics and change on the manager thread only, each
//   following the task's previous status.
// - A command accepted by SendCommand is either carried out or, at
//   shut-down, dropped with its task data answered 0 and its task's Ready
//   event set, so no caller waits on a stopped manager. Callers wait in
//   bounded steps (WaitTaskData, WaitTaskReady).
// - The user configuration's lists (saved commands, periodic jobs, counters)
//   are read and changed under the configuration's own lock
//   (TRV_HbkConfigUser::GetLock), taken for short steps only: callers must
//   not hold that lock while they call the task manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskData.h"
#include "tasks/TRV_TaskList.h"
#include "tasks/TRV_TaskRef.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ActionCtrl;
class TRV_AttrOperation;
class TRV_CmpOperation;
class TRV_DelOperation;
class TRV_BatchCommandList;
class TRV_BatchTask;
class TRV_ClsOperation;
class TRV_Command;
class TRV_CommandGroup;
class TRV_ConfigObj;
class TRV_DupManager;
class TRV_DupOperation;
class TRV_CopyOperation;
class TRV_FimOperation;
class TRV_HashOperation;
class TRV_HsmOperation;
class TRV_RtsOperation;
class TRV_ScopyOperation;
class TRV_SsyncOperation;
class TRV_SyncOperation;
class TRV_PZipOperation;
class TRV_ZipOperation;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkProcessManager;
class TRV_HbkReportManager;
class TRV_MonOperation;
class TRV_SearchOperation;
class TRV_PerfOperation;
class TRV_SizeOperation;
class TRV_TikaClientManager;

// Opcodes of the command queue.
constexpr uint32_t TRV_TASK_CMD_STOP = 0;
constexpr uint32_t TRV_TASK_CMD_START = 1;
constexpr uint32_t TRV_TASK_CMD_PAUSE = 2;
constexpr uint32_t TRV_TASK_CMD_CONTINUE = 3;
constexpr uint32_t TRV_TASK_CMD_DELETE = 4;
constexpr uint32_t TRV_TASK_CMD_STOP_ALL = 5;
constexpr uint32_t TRV_TASK_CMD_START_BATCH = 6;
constexpr uint32_t TRV_TASK_CMD_STOP_BATCH = 7;

// Capacity of the command queue.
constexpr uint32_t TRV_TASK_QUEUE_SIZE = 256;

// The refusal of a start when the task list is full of tasks that cannot
// make room (running, pending or shown) and the active tasks fill their
// limit; with both limits and the settings that raise them.
constexpr const char* TRV_MSG_TASK_QUEUE_FULL =
    "The task queue is full: it holds the maximum number of tasks (%lu, the setting MaxTaskCount) and the maximum "
    "number of active tasks run (%lu, the setting MaxActiveTasks). Increase a limit in the 'Options' dialog or "
    "close one of the currently active tasks and try again.";

// The refusal of a start that would change files in the server's
// read-only mode: the command's name and what its settings make it do
// ("(it moves ...)").
constexpr const char* TRV_MSG_READ_ONLY_START_WHY =
    "the server is in read-only mode: a command that changes files cannot be started - %s (it %s)";
// A task that changes files taken up from the queue or continued after the
// mode went on (its name and what it does): it does not run.
constexpr const char* TRV_MSG_READ_ONLY_TAKE_UP =
    "the server is in read-only mode: a task that changes files cannot be started or continued - %s (it %s)";
// A task that changes files running when the mode went on: it is stopped.
constexpr const char* TRV_MSG_READ_ONLY_STOPPED =
    "the server is in read-only mode: a running task that changes files was stopped - %s (it %s)";
// The status text of a task the mode stopped or did not take up.
constexpr const char* TRV_TASK_STOPPED_READ_ONLY = "Canceled: the server is in read-only mode";

// The most task list entries the state file keeps.
constexpr uint32_t TRV_TASK_STATE_ENTRIES = 100;

// The status text of a task a former run of the server left unfinished.
constexpr const char* TRV_TASK_ABORTED_BY_STOP = "Aborted: the server stopped";

// Events of the task process callback: a task started (value: its new
// status), stopped (value: its final status), its report stored (value:
// the report id).
constexpr uint32_t TRV_TASK_EVENT_START = 0;
constexpr uint32_t TRV_TASK_EVENT_STOP = 1;
constexpr uint32_t TRV_TASK_EVENT_REPORT = 2;

// Kinds of task notification.
constexpr const char* TRV_TASK_NOTIFY_ERROR = "Error";
constexpr const char* TRV_TASK_NOTIFY_STATUS = "Status";

// What ExecuteCommand by name may run: saved commands only (callers that
// pass on a name from outside: web and remote clients), or also the path of
// a command file (the local utility and stored settings).
constexpr int TRV_TASK_SAVED_COMMANDS_ONLY = 0;
constexpr int TRV_TASK_ALLOW_COMMAND_FILES = 1;

using TRV_TaskProcessCallback = int (*)(uint32_t taskId, uint32_t event, uint32_t value, void* userData);

// One queued command; made by the sender, freed by the manager thread.
struct tagTRV_TASK_CMD {
    uint32_t OpCode;
    uint32_t Id;
    TRV_Task* Task;         // the new task of a start (the command holds a reference)
    TRV_TaskData* TaskData; // the caller's reply slot, or null
    // The task whose ready event waits for this command (a reference): the
    // listed task a command is about, or the new task of a start.
    TRV_Task* Waited = nullptr;
    int Result = 0; // what carrying it out gave, answered in TaskData
};

class TRV_TaskManager : public TRV_ThreadObj {
    // The task kinds run the executors and the stops of their rows.
    friend class TRV_TaskKinds;

public:
    // The configurations, the profile, the report manager and the batch
    // command list (null: no batch commands) are not owned.
    TRV_TaskManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_HbkReportManager* reportManager, TRV_BatchCommandList* batchCommands);
    ~TRV_TaskManager() override;

    TRV_TaskManager(const TRV_TaskManager&) = delete;
    TRV_TaskManager& operator=(const TRV_TaskManager&) = delete;

    // Where the task list is kept across restarts (the server's data
    // directory; empty, the default: nowhere). Set before Init. The list's
    // newest TRV_TASK_STATE_ENTRIES entries are written there whenever a
    // task is added, changes its status or goes; Init lists those of the
    // former run again, as ended: one that was running, paused, pending or
    // idle when that run stopped (a kill included) as aborted, "Aborted: the
    // server stopped", with its task log record as the configuration asks.
    void SetStateFile(const std::string& path) { m_StateFile = path; }
    // Starts the manager thread (1 also when it runs already); "Cannot start
    // task manager." and 0 when it cannot. periodicJobsOff 1 switches the
    // periodic jobs off (the server passes 0).
    int Init(int periodicJobsOff);
    // Shut-down: stops the thread, deletes every task (running ones
    // canceled, their reports stored when the advanced option "Save Running
    // Tasks Before Shutdown" is on) and drops the queued commands. 1.
    int StopAll();
    // 1 while commands are accepted (between Init and StopAll).
    int IsRunning() const { return m_Accepting.load() ? 1 : 0; }

    // ---- requests from any thread: 1 when queued
    int StopTask(uint32_t taskId);
    int PauseTask(uint32_t taskId);
    int ContinueTask(uint32_t taskId);
    int DeleteTask(uint32_t taskId);
    int StopAllTasks();
    int StartBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData);
    int StopBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData);

    // Waits for the answer to a queued command in bounded steps: 1 when
    // answered, 0 when the time ran out (TRV_INFINITE: no limit).
    int WaitTaskData(TRV_TaskData* taskData, uint32_t milliseconds);
    // Waits until the manager has handled the last command about the task
    // (its Ready event): 1, or 0 when the time ran out.
    int WaitTaskReady(const TRV_TaskRef& task, uint32_t milliseconds);

    // ---- readers from any thread
    // The task with that id, held: 1, or 0 (out emptied) when there is none.
    int GetTask(uint32_t taskId, TRV_TaskRef* task) const;
    // Calls the function for every listed task, oldest first, under the
    // shared lock (the function must not call back into the manager's
    // writers).
    void ForEachTask(const std::function<void(TRV_Task*)>& function) const;
    // TRV_TaskList::Serialize of the list under the shared lock.
    int SerializeTasks(uint32_t n, TRV_ConfigObj* parent) const;
    // "No Active Tasks", or "2 Running, 1 Paused, 1 Failed Tasks" and so on
    // (a paused task is not counted as running), with the
    // icon code (3, 1 for running or completed, 5 for failed). 1.
    int BuildStatusString(uint32_t* iconCode, char* buffer, uint32_t size) const;

    uint32_t GetTasksStatus() const { return m_TasksStatus.load(); }
    uint32_t GetPendingTaskCount() const { return m_PendingTasks.load(); }
    uint32_t GetRunningTaskCount() const { return m_RunningTasks.load(); }
    uint32_t GetCompletedTaskCount() const { return m_CompletedTasks.load(); }
    uint32_t GetErrorTaskCount() const { return m_FailedTasks.load(); }
    uint32_t GetRunningMonitorCount() const { return m_RunningMonitors.load(); }
    uint32_t GetCommandCount() const { return m_CommandCount.load(); }
    uint32_t GetTaskCount() const;
    void UpdateTasksStatus() { m_TasksStatus.fetch_add(1); }

    void SetTaskProcessCallback(TRV_TaskProcessCallback callback, void* userData);
    // The server's read-only mode, asked at every start (null, the default:
    // no such mode, as in the utility). While it answers 1, no task that
    // changes files (its command's settings, TRV_CommandChangesFiles; else
    // its kind, TRV_OP_CHANGES_FILES) starts, whoever asks: a client, the
    // web interface, a periodic job, a batch command, a space monitor's
    // action or a command group for its member; none is taken up from the
    // queue or continued, and one that runs is stopped (StopChangingTasks).
    // Each task's engine threads hold a read-only gate (MakeGate).
    void SetReadOnlyCheck(std::function<int()> check);
    // 1 while the read-only mode is on.
    int IsReadOnlyNow() const;
    // The one check of that mode: 1 (reported, with the reason and the
    // name) when a task of the type may not start now, else 0. A saved
    // command's start decides by what its settings do (changes, from
    // TRV_CommandChangesFiles), held for the task it makes by a
    // StartingCommand on the starting thread; other tasks by their kind.
    int RefusesStart(uint32_t type, const char* name) const;
    int RefusesStart(uint32_t type, const char* name, const std::string& changes) const;
    // The same decision when a task that waited (pending, idle or paused)
    // is taken up or continued: 1 (reported) when the mode is on and the
    // task changes files.
    int RefusesTakeUp(const TRV_Task* task) const;
    // What a task of the type does to files when no command's settings
    // decide it (a second stage, a preview's process): its kind's flag.
    static std::string KindChanges(uint32_t type);
    // The read-only gate of a new task (TRV_ReadOnlyGate: closed while the
    // mode is on; the server's own directories stay writable); null when
    // the manager has no mode.
    std::shared_ptr<TRV_ReadOnlyGate> MakeGate(const char* name) const;
    // While a saved command's start runs on this thread, the task of its
    // type that StartTask makes carries what its settings do to files.
    class StartingCommand {
    public:
        StartingCommand(uint32_t type, std::string changes);
        ~StartingCommand();
        StartingCommand(const StartingCommand&) = delete;
        StartingCommand& operator=(const StartingCommand&) = delete;
        // What the task of the type being made does; null when no start of
        // a command of that type runs on this thread.
        static const std::string* ChangesOf(uint32_t type);

    private:
        uint32_t m_Type;
        std::string m_Changes;
        StartingCommand* m_Outer;
    };
    TRV_TikaClientManager* GetTikaManager() const { return m_TikaManager.load(); }
    void SetTikaManager(TRV_TikaClientManager* manager) { m_TikaManager.store(manager); }
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetProfile() const { return m_Profile; }
    TRV_HbkReportManager* GetReportManager() const { return m_ReportManager; }

    // ---- creating tasks
    // Wraps a prepared engine manager into a task and hands it to the
    // manager thread (direct 1: the caller is the manager thread and the
    // task starts now). Makes room under "MaxTaskCount" by deleting the
    // oldest finished task that is not visible. On success the engine
    // belongs to the task and *task holds it; on 0 the engine stays the
    // caller's and *task is empty. replacedTaskId (0xFFFFFFFF for none) is
    // deleted once the new task is accepted.
    int StartTask(uint32_t taskType, TRV_HbkProcessManager* manager, const char* commandName, uint32_t startMode,
                  uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl, TRV_TaskRef* task,
                  uint32_t replacedTaskId);
    // A duplicates removal task (type 11) for the files selected in a
    // finished duplicates search ("No selected duplicate files found." when
    // none is).
    int DoDupProc(TRV_DupManager* search, TRV_DupOperation* operation, const char* name, TRV_TaskRef* task,
                  uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);

    // ---- running commands
    // What a client's start of a saved command came to.
    enum class SavedStart { Failed, Submitted, AlreadyRunning, Resumed };
    // A client's start of a saved command, decided once under the
    // manager's start lock: the command's top-level task that has not ended
    // answers (idle, pending or running: AlreadyRunning; paused: it goes on,
    // Resumed) with its id; otherwise start makes a new task (Submitted)
    // and gives its id once the task is listed, before the next start is
    // decided. Failed when start fails (it reports why). So no two callers
    // are told that one new task is theirs.
    SavedStart StartSavedCommand(const char* name, const std::function<int(uint32_t* taskId)>& start,
                                 uint32_t* taskId);
    // Runs a saved command by its exact name, or, with
    // TRV_TASK_ALLOW_COMMAND_FILES, a command file by path. A saved command
    // already running as a top-level task is not started again: 1 with *task
    // empty. Inputs modes 0 and 3 take the command's saved inputs, 1 and 2
    // the caller's lists, which must both be given.
    int ExecuteCommand(const char* name, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                       uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task,
                       int allowCommandFiles = TRV_TASK_SAVED_COMMANDS_ONLY);
    // Runs a loaded command (the name is used in messages).
    int ExecuteCommand(TRV_Command* command, const char* name, TRV_List<uint32_t>* inputDirs,
                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId, int direct,
                       TRV_TaskRef* task);
    // Starts every member of a command group ("group command id" as their
    // command group id); the first member that fails ends the call with 0.
    // *count receives the number started.
    int DoExecuteCommandGroup(TRV_CommandGroup* group, TRV_List<uint32_t>* inputDirs,
                              TRV_List<uint32_t>* inputFiles, const char* name, uint32_t startMode,
                              uint32_t groupCommandId, int direct, uint32_t* count);

    // Do operations of the engines whose start is their own: build the
    // engine, Init it with copies of the settings and lists (the caller
    // keeps its own), StartTask it. The action controller (null: the task
    // makes its own) belongs to the task once it is accepted. The engines
    // that run on inputs with nothing of their own to start are started by
    // their task kind's row (TRV_TaskKinds::RunEngine).
    int DoSearch(TRV_SearchOperation* operation, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                 uint32_t inputsMode, const char* name, TRV_TaskRef* task, uint32_t startMode,
                 uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    int DoBenchmark(TRV_PerfOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                    uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // A directory compare (task type 22) under the command name.
    int DoCompare(TRV_CmpOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                  uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // A disk change monitor (task type 10) of the input directories; it runs
    // until stopped.
    int DoMonitor(TRV_MonOperation* operation, TRV_List<uint32_t>* inputDirs, const char* name, TRV_TaskRef* task,
                  uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // The id of an unfinished change monitor task that watches one of the
    // directories (byte for byte), or TRV_NO_ID.
    uint32_t FindMonitorTask(TRV_List<uint32_t>* directories) const;
    // 1 when no unfinished change monitor watches one of the directories;
    // otherwise "One or more specified directories already monitored by
    // task - N" and 0.
    int CheckMonitorOverlap(TRV_List<uint32_t>* directories) const;
    // File organizing (task type 1) of the inputs: every file to the first
    // organize command that matches it.
    int DoOrganize(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                   uint32_t inputsMode, const char* name, TRV_TaskRef* task, uint32_t startMode,
                   uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // The organizing preview (type 12): plans what organizing would do.
    int DoOrganizeScan(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                       uint32_t inputsMode, const char* name, TRV_TaskRef* task, uint32_t startMode,
                       uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // Carries out a finished organizing preview's plan (type 13); the new
    // task replaces the preview task, which stays when the start fails.
    int DoOrganizeProc(TRV_HsmOperation* operation, TRV_Task* preview, TRV_TaskRef* task, uint32_t startMode,
                       uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // A file copy, or a move when the process options say so (type 6
    // both).
    int DoCopy(TRV_CopyOperation* operation, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
               const char* name, TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
               TRV_ActionCtrl* actionCtrl);
    // A file synchronization (type 9) of the settings' directory pairs.
    int DoSync(TRV_SyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
               uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // Carries out a finished synchronization preview's plan (type 9) in
    // place of the preview task.
    int DoSyncProc(TRV_SyncOperation* operation, TRV_Task* preview, TRV_TaskRef* task, uint32_t startMode,
                   uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // File integrity (type 14): update 1 creates or refreshes the command's
    // state file, 0 verifies the inputs against it (which must exist).
    int DoFim(uint32_t commandId, TRV_FimOperation* operation, TRV_List<uint32_t>* inputDirs,
              TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name, uint32_t update,
              TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // Secure synchronization (type 19) with a peer server.
    int DoSsync(TRV_SsyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // The disk cleaner's scan (type 15) of the system's folders of
    // disposable files.
    int DoCleanUpScan(const char* name, TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                      TRV_ActionCtrl* actionCtrl);
    // Deletes what a finished cleaner scan selected (type 16); the new task
    // replaces the scan task, which stays when the start fails.
    int DoCleanUpProc(const char* name, TRV_Task* scan, TRV_TaskRef* task, uint32_t startMode,
                      uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);
    // Real-time synchronization (type 23); it runs until stopped.
    int DoRealTimeSync(TRV_RtsOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                       uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl);

    uint32_t ThreadFunc() override;

protected:
    // The only way into the queue, from any thread.
    int SendCommand(uint32_t opCode, uint32_t id, TRV_Task* task, TRV_TaskData* taskData, int resetReady);

    // ---- on the manager thread
    // Takes the queued commands (waiting up to the time for the first, then
    // what is queued behind it, up to a burst), carries them out, saves the
    // task list once and answers them. The number taken.
    uint32_t TakeCommands(uint32_t milliseconds);
    // Carries the command out; its answer waits for Answer.
    int CarryOut(tagTRV_TASK_CMD* command);
    // Answers a command carried out (its reply slot and its task's ready
    // event) and frees it.
    void Answer(tagTRV_TASK_CMD* command);
    int DoStartTask(TRV_Task* task);
    int DoStartTask(TRV_Task* task, int fromPending);
    int DoPauseTask(TRV_Task* task);
    int DoPauseTask(uint32_t taskId);
    int DoContinueTask(uint32_t taskId);
    int DoDeleteTask(TRV_Task* task, int saveReport);
    int DoDeleteTask(uint32_t taskId, int saveReport);
    int DoStopAllTasks();
    int DoPauseAllTasks();
    int DoStopTask(TRV_Task* task, int cancel, int saveReport);
    int DoStopTask(uint32_t taskId);
    int DoStopSearchTask(TRV_Task* task, int cancel);
    int DoStopClassifyTask(TRV_Task* task, int cancel);
    int DoStopAnalyzeTask(TRV_Task* task, int cancel);
    int DoStopDuplicatesTask(TRV_Task* task, int cancel);
    // The compare command's post actions when the compare found changes.
    int DoStopCompareTask(TRV_Task* task, int cancel);
    int DoStopMonitorTask(TRV_Task* task, int cancel);
    // The hash report to the settings' output file, canceled or not.
    int DoStopHashTask(TRV_Task* task, int cancel);
    // A verification's actions when it found changed files.
    int DoStopFimTask(TRV_Task* task, int cancel);
    int CheckRunningTasks();
    int CheckRunningMonitor(TRV_Task* task);
    // The oldest ended task no client shows, other than keep. 1 when found.
    int GetTaskForDelete(uint32_t* taskId, const TRV_Task* keep = nullptr) const;
    // Deletes the oldest ended tasks but keep while the list holds more
    // than "MaxTaskCount"; on the manager's thread only.
    void TrimTaskList(const TRV_Task* keep);
    int StartNextTask();
    // The mode is on: every running task that changes files is stopped,
    // with the reason; 1 when one was.
    int StopChangingTasks();
    // A waiting task the mode keeps from running ends canceled, with the
    // reason as its status.
    void CancelForReadOnly(TRV_Task* task);
    int CheckFreeMemory();
    int CheckPeriodicJobs();
    int ManageBatchTasks();
    int ManageActiveTasks();
    int ManagePendingTasks();
    int DoStartBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData);
    int DoStopBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData);

    // ---- executors of the command types with an engine
    int ExecuteCommandGroup(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                            uint32_t startMode, int direct);
    int ExecuteSearchCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                             uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteClsCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteSizeCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteAttrCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecutePerfCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                           TRV_TaskRef* task);
    int ExecuteDupCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    // Input directories only: a monitor takes no input files.
    int ExecuteMonitorCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, uint32_t startMode,
                              uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteCompareCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                              TRV_TaskRef* task);
    int ExecuteDeleteCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                             uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    // File organizing (type 1): no preview, organized at once.
    int ExecuteHsmCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteHashCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    // File copy (type 6) and file move (type 7).
    int ExecuteCopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    // Synchronization scans and synchronizes in one run.
    int ExecuteSyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                           TRV_TaskRef* task);
    // Integrity verification against the stored signatures.
    int ExecuteFimCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteScopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                            uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteSsyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                            TRV_TaskRef* task);
    int ExecuteRtsCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                          TRV_TaskRef* task);
    // Compression preview (type 24) and ZIP compression (type 25).
    int ExecutePZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);
    int ExecuteZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task);

    // ---- records of a stopping task (each 1 or 0; failures change nothing)
    int SaveProcessLog(TRV_Task* task);
    int SaveTasksLog(TRV_Task* task);
    int SendErrorToEventLog(TRV_Task* task);
    int SendWarningToEventLog(TRV_Task* task);
    int SendTaskNotification(TRV_Task* task, const char* kind, const char* recipients);

private:
    int FindTaskLocked(uint32_t taskId, TRV_Task** task) const;
    void AddToList(TRV_Task* task);
    void UnlinkFromList(TRV_Task* task);
    void LeaveCounters(TRV_Task* task, uint32_t previousStatus);
    void CallProcessCallback(uint32_t taskId, uint32_t event, uint32_t value);
    // "MaxActiveTasks" (1 without a user configuration).
    uint32_t GetActiveLimit() const;
    // The running tasks that end by themselves: those that take a place
    // under the limit.
    uint32_t GetRunningFiniteCount() const;
    int ActiveLimitAllows() const;
    // 1 for a task that runs until stopped (TRV_OP_CONTINUOUS).
    static int IsContinuous(const TRV_Task* task);
    void DrainQueue();
    // The tasks of the state file, listed as ended (Init).
    void RestoreState();
    // Writes the state file when the list changed since the last write.
    void SaveState();
    // A command carried out or dropped no longer holds its task's ready event.
    static void EndWaited(tagTRV_TASK_CMD* command);
    // 1 for the status of a task that has not ended: idle, pending, running
    // or paused.
    static int IsActiveStatus(uint32_t status);
    // 1 for running or paused; for failed or aborted; for an end that
    // completed (canceled, with errors or with changes found included).
    static int IsRunningStatus(uint32_t status);
    static int IsFailedStatus(uint32_t status);
    static int IsCompletedStatus(uint32_t status);
    // Lowers a counter that is above 0.
    static void Lower(std::atomic<uint32_t>& counter);
    // The advanced option's value as a number (0 when it is not set), read
    // under the configuration's lock.
    static int AdvancedNumber(TRV_HbkConfigUser* userConfig, const char* name);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_HbkReportManager* m_ReportManager;
    std::atomic<TRV_TikaClientManager*> m_TikaManager{nullptr};
    int m_PeriodicJobsOff = 0;
    std::function<int()> m_ReadOnlyCheck;
    // Held while a client's start of a saved command is decided and made.
    std::mutex m_SavedStartLock;
    mutable std::mutex m_ReadOnlyCheckLock;
    TRV_FastDataQueue<tagTRV_TASK_CMD*> m_Queue;
    // Held while a command is pushed and while the manager stops accepting,
    // so no command lands in the queue after it has been drained.
    std::mutex m_QueueGate;
    std::atomic<int> m_Accepting{0};
    std::atomic<uint32_t> m_TasksStatus{0};
    std::atomic<uint32_t> m_PendingTasks{0};
    std::atomic<uint32_t> m_RunningTasks{0};
    std::atomic<uint32_t> m_CompletedTasks{0};
    std::atomic<uint32_t> m_FailedTasks{0};
    std::atomic<uint32_t> m_RunningMonitors{0};
    std::atomic<uint32_t> m_RunningContinuous{0};
    std::string m_StateFile;
    // The m_TasksStatus value the state file holds (manager thread, Init,
    // StopAll).
    uint32_t m_SavedStatus = 0;
    int m_StateSaved = 0;
    int m_StateWritable = 1;
    std::atomic<uint32_t> m_CommandCount{0};
    mutable std::shared_mutex m_ListLock;
    TRV_TaskList m_TaskList;
    std::mutex m_CallbackLock;
    TRV_TaskProcessCallback m_ProcessCallback = nullptr;
    void* m_ProcessCallbackData = nullptr;
    TRV_BatchCommandList* m_BatchCommands;
    uint32_t m_NextBatchTaskNumber = 0;
    // Batch tasks waiting for their start and those running, in order; the
    // items refer to tasks the batch commands own (manager thread only,
    // under the batch command list's lock).
    TRV_List<TRV_BatchTask*> m_PendingBatch;
    TRV_List<TRV_BatchTask*> m_ActiveBatch;
};
