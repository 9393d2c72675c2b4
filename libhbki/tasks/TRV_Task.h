// TRV_Task: one run of one operation on the server. It wraps the engine
// manager that does the work with what the task manager, the agents and the
// clients need: an id, a type, a status with its texts, the report id,
// counters, the command it came from, and the action controller that sends
// its notifications and starts its user commands.
//
// Status codes (TRV_TASK_STATUS_*) are the engines' process status codes
// plus 12 paused, 14 pending and 23 changes detected; type codes
// (TRV_TASK_TYPE_*) are the operation types, 0 to 25, one row each in
// TRV_OperationKinds.
//
// Ownership: a task is a counted object. The task manager's list holds one
// reference; readers on other threads hold theirs through TRV_TaskRef. The
// last Release deletes the task, and with it the engine manager once the
// task manager has taken that over (SetOwnsProcessManager), and the action
// controller. Copies are not made: a copy would share the owned event and
// controller.
//
// Threads: status, counters and flags change only on the task manager
// thread (the action controller writes the status text) and are atomics;
// the texts sit behind a small lock and are read by copy, so readers may
// poll while the manager thread works.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_Event.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkProcessManager;
class TRV_HbkReportManager;
class TRV_ProgressObj;
class TRV_ReadOnlyGate;
class TRV_TaskManager;

// Task status codes.
constexpr uint32_t TRV_TASK_STATUS_FAILED = 0;
constexpr uint32_t TRV_TASK_STATUS_COMPLETED = 1;
constexpr uint32_t TRV_TASK_STATUS_IDLE = 10;
constexpr uint32_t TRV_TASK_STATUS_RUNNING = 11;
constexpr uint32_t TRV_TASK_STATUS_PAUSED = 12;
constexpr uint32_t TRV_TASK_STATUS_PENDING = 14;
constexpr uint32_t TRV_TASK_STATUS_CANCELED = 17;
constexpr uint32_t TRV_TASK_STATUS_COMPLETED_WITH_ERRORS = 22;
constexpr uint32_t TRV_TASK_STATUS_CHANGES_DETECTED = 23;
constexpr uint32_t TRV_TASK_STATUS_ABORTED = 24;

// Task type codes: the operation types of TRV_OperationKinds.h (a task
// runs a saved command under the command's own type).
constexpr uint32_t TRV_TASK_TYPE_SEARCH = TRV_CMD_SEARCH;
constexpr uint32_t TRV_TASK_TYPE_ORGANIZE = TRV_CMD_ORGANIZE;
constexpr uint32_t TRV_TASK_TYPE_CLASSIFY = TRV_CMD_CLASSIFY;
constexpr uint32_t TRV_TASK_TYPE_ANALYZE = TRV_CMD_ANALYZE;
constexpr uint32_t TRV_TASK_TYPE_DUPLICATES = TRV_CMD_DUPLICATES;
constexpr uint32_t TRV_TASK_TYPE_HASH = TRV_CMD_HASH;
constexpr uint32_t TRV_TASK_TYPE_COPY = TRV_CMD_COPY;
constexpr uint32_t TRV_TASK_TYPE_MOVE = TRV_CMD_MOVE;
constexpr uint32_t TRV_TASK_TYPE_DELETE = TRV_CMD_DELETE;
constexpr uint32_t TRV_TASK_TYPE_SYNC = TRV_CMD_SYNC;
constexpr uint32_t TRV_TASK_TYPE_MONITOR = TRV_CMD_MONITOR;
constexpr uint32_t TRV_TASK_TYPE_DUPLICATES_REMOVAL = TRV_CMD_DUPLICATES_REMOVAL;
constexpr uint32_t TRV_TASK_TYPE_ORGANIZE_SCAN = TRV_CMD_ORGANIZE_SCAN;
constexpr uint32_t TRV_TASK_TYPE_ORGANIZE_PROCESS = TRV_CMD_ORGANIZE_PROCESS;
constexpr uint32_t TRV_TASK_TYPE_FIM = TRV_CMD_FIM;
constexpr uint32_t TRV_TASK_TYPE_CLEANER_SCAN = TRV_CMD_CLEANER_SCAN;
constexpr uint32_t TRV_TASK_TYPE_CLEANER_PROCESS = TRV_CMD_CLEANER_PROCESS;
constexpr uint32_t TRV_TASK_TYPE_ATTRIBUTES = TRV_CMD_ATTRIBUTES;
constexpr uint32_t TRV_TASK_TYPE_SCOPY = TRV_CMD_SCOPY;
constexpr uint32_t TRV_TASK_TYPE_SSYNC = TRV_CMD_SSYNC;
constexpr uint32_t TRV_TASK_TYPE_PERF = TRV_CMD_PERF;
constexpr uint32_t TRV_TASK_TYPE_GROUP = TRV_CMD_GROUP;
constexpr uint32_t TRV_TASK_TYPE_COMPARE = TRV_CMD_COMPARE;
constexpr uint32_t TRV_TASK_TYPE_RTSYNC = TRV_CMD_RTSYNC;
constexpr uint32_t TRV_TASK_TYPE_PZIP = TRV_CMD_PZIP;
constexpr uint32_t TRV_TASK_TYPE_ZIP = TRV_CMD_ZIP;

// Capacity of the command name, status and progress texts.
constexpr uint32_t TRV_TASK_TEXT = TRV_MAX_NAME;

// Called around the actions of a change monitor with code 0 (before) and
// 1 (after); its result is returned by ExecuteEventCallback.
using TRV_TaskEventCallback = int (*)(uint32_t code, void* userData);

class TRV_Task : public TRV_Object {
public:
    // A new task: id and type 0xFFFFFFFF, status 10 "Idle", priority 1, no
    // report (0xFFFFFFFF), the Ready event made (manual reset, set) and one
    // reference, the creator's. The task manager may be null (a task read
    // back from a serialized list).
    explicit TRV_Task(TRV_TaskManager* taskManager);

    TRV_Task(const TRV_Task&) = delete;
    TRV_Task& operator=(const TRV_Task&) = delete;

    // ---- references
    void AddRef() { m_References.fetch_add(1); }
    // Drops one reference; the last deletes the task.
    void Release();
    // Destroy drops the creator's reference.
    void Destroy() override { Release(); }

    // Takes the controller (a null one makes a TRV_TaskActionCtrl; "TRV_Task::Init:
    // Cannot create task action controller" and 0 when that fails), sets the
    // start time, hands the controller to the engine, points the controller
    // at this task and resets the Ready event. The process manager must be
    // set. From here the task owns the controller. 1.
    int Init(TRV_ActionCtrl* actionCtrl);
    // Lets go of the controller Init was given without destroying it: a task
    // the manager did not take leaves it to the starter, who frees it.
    void ReturnActionCtrl();

    // Reports of the engine in the report manager (1 success, 0 failure):
    // AddReport stores it (out id 0xFFFFFFFF when there is none), SaveReport
    // writes it under the report id, LoadReport reads it back, DeleteReport
    // removes it, ClearReport drops the engine's report state.
    int AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent);
    int SaveReport(TRV_HbkReportManager* reportManager);
    int LoadReport(TRV_HbkReportManager* reportManager, TRV_ProgressObj* progress);
    int DeleteReport(TRV_HbkReportManager* reportManager);
    int ClearReport();

    int ExecuteEventCallback(uint32_t code);

    // The command name, or the type description when there is none.
    std::string GetCommandName() const;
    std::string GetTaskDescription() const { return GetCommandName(); }
    const char* GetTaskTypeDescription() const { return GetTaskTypeDescription(GetTaskType()); }
    const char* GetTaskTypeName() const { return GetTaskTypeName(GetTaskType()); }
    uint32_t GetRepStatus() const { return GetRepStatus(GetStatus()); }
    // The status texts; a run that completed with something to look at (a
    // two-way sync's conflicts, entries it left out) says "Completed With
    // Warnings".
    const char* GetRepStatusString() const;
    const char* GetShortRepStatusString() const;
    // 1 when the run completed and its engine's final text said it did so
    // with warnings (kept from the run's end on, SetEndedWithWarnings).
    int HasWarnings() const;
    void SetEndedWithWarnings(int warnings) { m_EndedWithWarnings.store(warnings ? 1 : 0); }
    // What the run left out as its engine's results count it ("Hidden
    // Entries Left Out", "Special Files Left Out", "Owners and Groups Not
    // Kept", "Mount Points Left", "Extended Attributes Not Set"): the
    // fields taken from the results at the run's end (LeftOutOf), and one
    // line "Name - value; Name - value" ("" for none).
    using LeftOutList = std::vector<std::pair<std::string, std::string>>;
    static LeftOutList LeftOutOf(TRV_ConfigObj* results);
    void SetLeftOut(const LeftOutList& fields);
    LeftOutList GetLeftOut() const;
    std::string GetLeftOutText() const;
    // What the run's end counted, kept with the task's record: a task read
    // back after a restart has no engine to ask.
    uint32_t GetTotalFiles() const { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() const { return m_TotalSpace.load(); }
    uint32_t GetConflicts() const { return m_Conflicts.load(); }
    void SetTotals(uint32_t files, uint64_t space, uint32_t conflicts)
    {
        m_TotalFiles.store(files);
        m_TotalSpace.store(space);
        m_Conflicts.store(conflicts);
    }
    // The kept end as results fields: "Conflicts" (when there were any) and
    // what was left out, each added where the results do not hold it.
    void AddKeptResults(TRV_ConfigObj* results) const;
    static const char* GetTaskTypeDescription(uint32_t type);
    static const char* GetTaskTypeName(uint32_t type);
    static uint32_t GetRepStatus(uint32_t status);
    static const char* GetRepStatusString(uint32_t status);
    static const char* GetShortRepStatusString(uint32_t status);
    // Those of a status a command's last run ended with when its task is
    // gone (warnings: it completed with something to look at).
    static const char* GetShortRepStatusString(uint32_t status, int warnings);

    // Status tests (1 or 0).
    int IsRunning() const;
    int IsActive() const;
    int IsCompleted() const;
    int IsFailed() const;
    int IsCancelable() const;
    int IsTopLevelCommand() const { return GetCommandGroupId() == TRV_NO_ID ? 1 : 0; }
    int CheckStatus(uint32_t status) const;

    // The fourteen fields "TaskId" ... "ReportId" (error count and progress
    // text refreshed from the engine first), then what the run's end kept:
    // "TotalFiles", "TotalSpace", "Conflicts", "Warnings", "LeftOut" (one
    // line) and "LeftOutFields" (one field each). 1.
    int Serialize(TRV_ConfigObj* object);
    // The same keys back; a missing key leaves its field. 1.
    int Deserialize(const TRV_ConfigObj* object);

    // ---- fields
    uint32_t GetTaskId() const { return m_TaskId.load(); }
    void SetTaskId(uint32_t id) { m_TaskId.store(id); }
    uint32_t GetTaskType() const { return m_TaskType.load(); }
    void SetTaskType(uint32_t type) { m_TaskType.store(type); }
    uint32_t GetStatus() const { return m_Status.load(); }
    void SetStatus(uint32_t status) { m_Status.store(status); }
    uint32_t GetLastStatus() const { return m_LastStatus.load(); }
    void SetLastStatus(uint32_t status) { m_LastStatus.store(status); }
    uint64_t GetStartTime() const { return m_StartTime.load(); }
    void SetStartTime(uint64_t time) { m_StartTime.store(time); }
    uint32_t GetStartMode() const { return m_StartMode.load(); }
    void SetStartMode(uint32_t mode) { m_StartMode.store(mode); }
    uint32_t GetCommandGroupId() const { return m_CommandGroupId.load(); }
    void SetCommandGroupId(uint32_t id) { m_CommandGroupId.store(id); }
    uint32_t GetErrorCount() const { return m_ErrorCount.load(); }
    void SetErrorCount(uint32_t count) { m_ErrorCount.store(count); }
    uint32_t GetResultCount() const { return m_ResultCount.load(); }
    void SetResultCount(uint32_t count) { m_ResultCount.store(count); }
    uint32_t GetReportId() const { return m_ReportId.load(); }
    uint32_t GetPriority() const { return m_Priority.load(); }
    void SetPriority(uint32_t priority) { m_Priority.store(priority); }
    int32_t IsPaused() const { return m_Paused.load(); }
    int32_t GetShowResults() const { return m_ShowResults.load(); }
    void SetShowResults(int32_t show) { m_ShowResults.store(show); }
    int32_t GetStartedCommands() const { return m_StartedCommands.load(); }
    void SetStartedCommands(int32_t started) { m_StartedCommands.store(started); }
    // The task whose end started this one (a duplicates search's removal);
    // TRV_NO_ID for a task started by a client or a job.
    uint32_t GetParentTaskId() const { return m_ParentTaskId.load(); }
    void SetParentTaskId(uint32_t taskId) { m_ParentTaskId.store(taskId); }
    int32_t IsVisible() const { return m_Visible.load(); }
    void SetVisible(int32_t visible) { m_Visible.store(visible); }
    int32_t IsUserCommand() const { return m_UserCommand.load(); }
    void SetUserCommand(int32_t user) { m_UserCommand.store(user); }
    TRV_Event* GetReady() const { return m_Ready; }
    // The ready event follows the commands sent for this task: a command
    // sent while an earlier one is still being carried out keeps it reset
    // until that command is carried out too.
    void BeginCommand();
    void EndCommand();
    void MarkReady();
    TRV_Event* GetStopEvent() const { return m_StopEvent; }
    void SetStopEvent(TRV_Event* event) { m_StopEvent = event; }

    // What the task's run does to files, as its start decided it from the
    // command's settings (empty: it changes none); the server's read-only
    // mode refuses to take up, continue or keep running a task that does.
    void SetChangesFiles(const std::string& changes);
    std::string GetChangesFiles() const;
    // The read-only gate its engine's threads hold (null: none), set before
    // the task is handed to the manager.
    void SetGate(std::shared_ptr<TRV_ReadOnlyGate> gate) { m_Gate = std::move(gate); }
    const std::shared_ptr<TRV_ReadOnlyGate>& GetGate() const { return m_Gate; }

    // Texts, copied in and out under the task's text lock.
    int SetCommandName(const char* name);
    std::string GetStatusString() const;
    int GetStatusString(char* buffer, uint32_t size) const;
    int SetStatusString(const char* text);
    std::string GetProgressString() const;
    int SetProgressString(const char* text);

    TRV_TaskManager* GetTaskManager() const { return m_TaskManager; }
    TRV_ActionCtrl* GetActionCtrl() const { return m_ActionCtrl; }
    TRV_HbkProcessManager* GetProcessManager() const { return m_ProcessManager; }
    void SetProcessManager(TRV_HbkProcessManager* manager) { m_ProcessManager = manager; }
    // Set by the task manager once it owns the engine: the engine is then
    // destroyed with the task's last reference.
    void SetOwnsProcessManager(int owns) { m_OwnsProcessManager = owns ? 1 : 0; }
    void SetEventCallback(TRV_TaskEventCallback callback, void* userData);

private:
    ~TRV_Task() override;

    std::atomic<int32_t> m_References{1};
    std::atomic<uint32_t> m_TaskId{TRV_NO_ID};
    std::atomic<uint32_t> m_TaskType{TRV_NO_ID};
    std::atomic<uint32_t> m_Status{TRV_TASK_STATUS_IDLE};
    std::atomic<uint32_t> m_LastStatus{TRV_TASK_STATUS_IDLE};
    LeftOutList m_LeftOut;  // guarded by m_TextLock
    std::atomic<int> m_EndedWithWarnings{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint32_t> m_Conflicts{0};
    std::atomic<int> m_FromRecord{0};  // read back by Deserialize
    std::atomic<uint64_t> m_StartTime{0};
    std::atomic<uint32_t> m_StartMode{0};
    std::atomic<uint32_t> m_CommandGroupId{TRV_NO_ID};
    std::atomic<uint32_t> m_ErrorCount{0};
    std::atomic<uint32_t> m_ResultCount{0};
    std::atomic<uint32_t> m_ReportId{TRV_NO_ID};
    std::atomic<uint32_t> m_Priority{1};
    std::atomic<int32_t> m_Paused{0};
    std::atomic<int32_t> m_ShowResults{0};
    std::atomic<int32_t> m_StartedCommands{0};
    std::atomic<uint32_t> m_ParentTaskId{TRV_NO_ID};
    std::atomic<int32_t> m_Visible{0};
    std::atomic<int32_t> m_UserCommand{0};
    TRV_Event* m_Ready = nullptr;
    std::mutex m_ReadyLock;
    uint32_t m_Outstanding = 0; // commands sent and not yet carried out
    TRV_Event* m_StopEvent = nullptr;
    mutable std::mutex m_TextLock;
    char m_CommandName[TRV_TASK_TEXT] = {};
    std::string m_ChangesFiles;
    std::shared_ptr<TRV_ReadOnlyGate> m_Gate;
    char m_StatusString[TRV_TASK_TEXT] = {};
    char m_ProgressString[TRV_TASK_TEXT] = {};
    TRV_TaskManager* m_TaskManager;
    TRV_ActionCtrl* m_ActionCtrl = nullptr;
    TRV_HbkProcessManager* m_ProcessManager = nullptr;
    int32_t m_OwnsProcessManager = 0;
    // Set by the task's owner while the manager's thread may call it.
    mutable std::mutex m_EventLock;
    TRV_TaskEventCallback m_EventCallback = nullptr;
    void* m_EventUserData = nullptr;
};
