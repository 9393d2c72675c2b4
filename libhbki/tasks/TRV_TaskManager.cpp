#include "tasks/TRV_TaskManager.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "attrib/TRV_AttrManager.h"
#include "classify/TRV_ClsManager.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_SystemLog.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupAnalyzer.h"
#include "dup/TRV_DupManager.h"
#include "dup/TRV_DupReport.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileSystem.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "monitor/TRV_MonManager.h"
#include "process/TRV_MemoryStatus.h"
#include "perf/TRV_PerfManager.h"
#include "search/TRV_SearchActionsCtrl.h"
#include "search/TRV_SearchEngine.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "size/TRV_SizeActionCtrl.h"
#include "compare/TRV_CmpManager.h"
#include "integrity/TRV_FimActionCtrl.h"
#include "integrity/TRV_FimManager.h"
#include "integrity/TRV_HashManager.h"
#include "organize/TRV_HsmEngine.h"
#include "organize/TRV_HsmPreviewProc.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "rts/TRV_RtsManager.h"
#include "rts/TRV_ScopyManager.h"
#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_SyncManager.h"
#include "delete/TRV_DelManager.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_DelOperation.h"
#include "tasks/TRV_CmpActionCtrl.h"
#include "size/TRV_SizeManager.h"
#include "size/TRV_SizeReport.h"
#include "tasks/TRV_BatchCommandList.h"
#include "tasks/TRV_TaskLog.h"
#include "settings/TRV_TaskNotification.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipManager.h"
#include "zip/TRV_ZipManager.h"

namespace {

// Waits of the manager thread for a command: idle, and while tasks run or
// wait; the memory guard and the batch steps run about once a second.
constexpr uint32_t kQueueWait = 100;
constexpr uint32_t kBusyQueueWait = 10;
constexpr uint64_t kSlowStepUs = 1000000;
constexpr uint64_t kMegabyte = 1048576;
constexpr const char* kSaveRunningTasksOption = "Save Running Tasks Before Shutdown";
constexpr const char* kEventLogErrorsOption = "Send Errors to the System Event Log";
constexpr const char* kEventLogWarningsOption = "Send Warnings to the System Event Log";
constexpr const char* kDuplicatesProcessName = "Duplicates Process";

// Reads a command type's settings from the saved command; settings that do
// not read refuse the command with the type's message (its "%s" the
// command's name).
template <class Settings>
int ReadCommandSettings(TRV_Command* command, Settings* settings, const char* message)
{
    if (settings->Deserialize(command->GetData()))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, message, command->GetName());
    return 0;
}

// The same for the types whose settings fall back to their defaults.
template <class Settings>
void ReadCommandSettingsOrDefaults(TRV_Command* command, Settings* settings)
{
    if (!settings->Deserialize(command->GetData()))
        settings->InitDefaultOptions();
}

int IsRunningStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED ? 1 : 0;
}

int IsActiveStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING || IsRunningStatus(status) ? 1 : 0;
}

int IsFailedStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_FAILED || status == TRV_TASK_STATUS_ABORTED ? 1 : 0;
}

int IsCompletedStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_COMPLETED || status == TRV_TASK_STATUS_CANCELED ||
                   status == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS || status == TRV_TASK_STATUS_CHANGES_DETECTED
               ? 1
               : 0;
}

// Lowers a counter that is above 0.
void Lower(std::atomic<uint32_t>& counter)
{
    uint32_t value = counter.load();
    while (value > 0 && !counter.compare_exchange_weak(value, value - 1)) {
    }
}

// The advanced option's value as a number (0 when it is not set), read
// under the configuration's lock.
int AdvancedNumber(TRV_HbkConfigUser* userConfig, const char* name)
{
    if (!userConfig)
        return 0;
    std::lock_guard<std::mutex> lock(userConfig->GetLock());
    return userConfig->GetAdvancedOption(name);
}

} // namespace

TRV_TaskManager::TRV_TaskManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                 TRV_HbkReportManager* reportManager, TRV_BatchCommandList* batchCommands)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_ReportManager(reportManager),
      m_Queue(TRV_TASK_QUEUE_SIZE),
      m_BatchCommands(batchCommands)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_Queue.GetLock() && m_Queue.GetReady() ? 1 : 0);
}

TRV_TaskManager::~TRV_TaskManager()
{
    StopAll();
}

// ---------------------------------------------------------------- start-up and shut-down

int TRV_TaskManager::Init(int periodicJobsOff)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING)
        return 1;
    m_PeriodicJobsOff = periodicJobsOff;
    std::lock_guard<std::mutex> gate(m_QueueGate);
    uint32_t error = 0;
    if (!IsObjectValid() || !Lock("TRV_TaskManager::Init", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start task manager.");
        return 0;
    }
    m_Accepting.store(1);
    return 1;
}

int TRV_TaskManager::StopAll()
{
    const int save = AdvancedNumber(m_UserConfig, kSaveRunningTasksOption) ? 1 : 0;
    {
        // From here no command enters the queue.
        std::lock_guard<std::mutex> gate(m_QueueGate);
        m_Accepting.store(0);
    }
    if (GetThreadStatus() == TRV_STATUS_RUNNING)
        Unlock(__FILE__);
    // The manager thread has ended: this thread deletes the tasks.
    for (;;) {
        TRV_Task* task = nullptr;
        if (!m_TaskList.GetHeadItem(&task))
            break;
        DoDeleteTask(task, save);
    }
    DrainQueue();
    return 1;
}

void TRV_TaskManager::DrainQueue()
{
    tagTRV_TASK_CMD* command = nullptr;
    while (m_Queue.PopItem(&command, 0) && command) {
        if (command->TaskData) {
            // Answered, so that no caller waits for a command that will
            // never be carried out.
            command->TaskData->SetStatus(0);
            command->TaskData->GetReady()->Set();
        }
        if (TRV_Task* task = command->Task) {
            if (command->OpCode == TRV_TASK_CMD_START) {
                task->SetStatus(TRV_TASK_STATUS_CANCELED);
                task->SetStatusString("Canceled");
            }
            task->MarkReady();
            task->Release();
        }
        EndWaited(command);
        delete command;
        command = nullptr;
    }
}

// ---------------------------------------------------------------- the queue

void TRV_TaskManager::EndWaited(tagTRV_TASK_CMD* command)
{
    if (TRV_Task* waited = command->Waited) {
        command->Waited = nullptr;
        waited->EndCommand();
        waited->Release();
    }
}

int TRV_TaskManager::SendCommand(uint32_t opCode, uint32_t id, TRV_Task* task, TRV_TaskData* taskData,
                                 int resetReady)
{
    std::lock_guard<std::mutex> gate(m_QueueGate);
    if (!m_Accepting.load()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SendCommand: Task manager is not running.");
        return 0;
    }
    auto* command = new (std::nothrow) tagTRV_TASK_CMD{opCode, id, task, taskData};
    if (!command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SendCommand: Cannot alloc command object");
        return 0;
    }
    if (resetReady && !task) {
        std::shared_lock<std::shared_mutex> lock(m_ListLock);
        TRV_Task* listed = nullptr;
        if (FindTaskLocked(id, &listed)) {
            listed->AddRef();
            listed->BeginCommand();
            command->Waited = listed;
        }
    }
    if (task)
        task->AddRef();
    if (!m_Queue.PushItem(command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager: command queue overflow");
        if (task)
            task->Release();
        EndWaited(command);
        delete command;
        return 0;
    }
    return 1;
}

int TRV_TaskManager::StopTask(uint32_t taskId)
{
    return SendCommand(TRV_TASK_CMD_STOP, taskId, nullptr, nullptr, 1);
}

int TRV_TaskManager::PauseTask(uint32_t taskId)
{
    return SendCommand(TRV_TASK_CMD_PAUSE, taskId, nullptr, nullptr, 1);
}

int TRV_TaskManager::ContinueTask(uint32_t taskId)
{
    return SendCommand(TRV_TASK_CMD_CONTINUE, taskId, nullptr, nullptr, 1);
}

int TRV_TaskManager::DeleteTask(uint32_t taskId)
{
    return SendCommand(TRV_TASK_CMD_DELETE, taskId, nullptr, nullptr, 1);
}

int TRV_TaskManager::StopAllTasks()
{
    return SendCommand(TRV_TASK_CMD_STOP_ALL, TRV_NO_ID, nullptr, nullptr, 1);
}

int TRV_TaskManager::StartBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData)
{
    if (!m_BatchCommands) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::StartBatchCommand: batch command list is not set");
        return 0;
    }
    return SendCommand(TRV_TASK_CMD_START_BATCH, batchCommandId, nullptr, taskData, 0);
}

int TRV_TaskManager::StopBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData)
{
    if (!m_BatchCommands) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::StopBatchCommand: batch command list is not set");
        return 0;
    }
    return SendCommand(TRV_TASK_CMD_STOP_BATCH, batchCommandId, nullptr, taskData, 0);
}

int TRV_TaskManager::WaitTaskData(TRV_TaskData* taskData, uint32_t milliseconds)
{
    if (!taskData)
        return 0;
    const uint64_t start = TRV_GetTickCountUs();
    for (;;) {
        if (taskData->Wait(kQueueWait) == 1)
            return 1;
        if (milliseconds != TRV_INFINITE && (TRV_GetTickCountUs() - start) / 1000 >= milliseconds)
            return 0;
    }
}

int TRV_TaskManager::WaitTaskReady(const TRV_TaskRef& task, uint32_t milliseconds)
{
    if (!task)
        return 0;
    const uint64_t start = TRV_GetTickCountUs();
    for (;;) {
        if (task->GetReady()->Wait(kQueueWait) == 1)
            return 1;
        if (milliseconds != TRV_INFINITE && (TRV_GetTickCountUs() - start) / 1000 >= milliseconds)
            return 0;
    }
}

// ---------------------------------------------------------------- readers

int TRV_TaskManager::FindTaskLocked(uint32_t taskId, TRV_Task** task) const
{
    TRV_Task* found = nullptr;
    if (!m_TaskList.GetItem(taskId, &found) || !found)
        return 0;
    if (task)
        *task = found;
    return 1;
}

int TRV_TaskManager::GetTask(uint32_t taskId, TRV_TaskRef* task) const
{
    if (task)
        task->Reset(nullptr);
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    TRV_Task* found = nullptr;
    if (!FindTaskLocked(taskId, &found))
        return 0;
    if (task)
        task->Reset(found);
    return 1;
}

void TRV_TaskManager::ForEachTask(const std::function<void(TRV_Task*)>& function) const
{
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next)
        function(node->m_Item);
}

int TRV_TaskManager::SerializeTasks(uint32_t n, TRV_ConfigObj* parent) const
{
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    return m_TaskList.Serialize(n, parent);
}

uint32_t TRV_TaskManager::GetTaskCount() const
{
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    return m_TaskList.Count();
}

int TRV_TaskManager::BuildStatusString(uint32_t* iconCode, char* buffer, uint32_t size) const
{
    if (!buffer || !size)
        return 0;
    uint32_t icon = 3;
    buffer[0] = '\0';
    const uint32_t count = GetTaskCount();
    if (!count) {
        TRV_StrnCpy(buffer, "No Active Tasks", size);
    } else {
        std::string line;
        auto append = [&](uint32_t value, const char* word) {
            if (!value)
                return;
            char part[64];
            snprintf(part, sizeof(part), "%s%ld %s", line.empty() ? "" : ", ", static_cast<long>(value), word);
            line += part;
        };
        const uint32_t running = GetRunningTaskCount();
        const uint32_t completed = GetCompletedTaskCount();
        const uint32_t failed = GetErrorTaskCount();
        append(running, "Running");
        append(completed, "Completed");
        append(GetPendingTaskCount(), "Pending");
        append(failed, "Failed");
        if (running || completed)
            icon = 1;
        if (failed)
            icon = 5;
        line += count > 1 ? " Tasks" : " Task";
        TRV_StrnCpy(buffer, line.c_str(), size);
    }
    if (iconCode)
        *iconCode = icon;
    return 1;
}

void TRV_TaskManager::SetTaskProcessCallback(TRV_TaskProcessCallback callback, void* userData)
{
    std::lock_guard<std::mutex> lock(m_CallbackLock);
    m_ProcessCallback = callback;
    m_ProcessCallbackData = userData;
}

void TRV_TaskManager::CallProcessCallback(uint32_t taskId, uint32_t event, uint32_t value)
{
    TRV_TaskProcessCallback callback = nullptr;
    void* data = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_CallbackLock);
        callback = m_ProcessCallback;
        data = m_ProcessCallbackData;
    }
    if (callback)
        callback(taskId, event, value, data);
}

// ---------------------------------------------------------------- the manager thread

uint32_t TRV_TaskManager::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    if (stop->Wait(0) == 1)
        return 1;
    uint64_t lastSlowStep = 0;
    for (uint64_t pass = 0;; ++pass) {
        // While tasks run or wait the thread looks at them often, so that a
        // finished task frees its place at once; idle, it sleeps longer.
        const int busy = m_RunningTasks.load() > 0 || m_PendingTasks.load() > 0;
        tagTRV_TASK_CMD* command = nullptr;
        if (m_Queue.PopItem(&command, busy ? kBusyQueueWait : kQueueWait) && command)
            CarryOut(command);
        const uint64_t now = TRV_GetTickCountUs();
        const int slowStep = pass == 0 || now - lastSlowStep >= kSlowStepUs;
        if (slowStep)
            lastSlowStep = now;
        if (m_RunningTasks.load() > 0) {
            CheckRunningTasks();
            if (slowStep)
                CheckFreeMemory();
        }
        while (m_PendingTasks.load() > 0 && ActiveLimitAllows() && StartNextTask()) {
        }
        if (!m_PeriodicJobsOff)
            CheckPeriodicJobs();
        if (slowStep)
            ManageBatchTasks();
        if (stop->Wait(0) == 1)
            break;
    }
    return 1;
}

int TRV_TaskManager::ActiveLimitAllows() const
{
    uint32_t limit = 1;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        limit = m_UserConfig->GetMaxActiveTasks();
    }
    return m_RunningTasks.load() < limit ? 1 : 0;
}

int TRV_TaskManager::CarryOut(tagTRV_TASK_CMD* command)
{
    if (command->TaskData)
        command->TaskData->SetStatus(TRV_STATUS_RUNNING);
    int result = 0;
    switch (command->OpCode) {
    case TRV_TASK_CMD_STOP:
        result = DoStopTask(command->Id);
        break;
    case TRV_TASK_CMD_START:
        result = DoStartTask(command->Task);
        break;
    case TRV_TASK_CMD_PAUSE:
        result = DoPauseTask(command->Id);
        break;
    case TRV_TASK_CMD_CONTINUE:
        result = DoContinueTask(command->Id);
        break;
    case TRV_TASK_CMD_DELETE:
        result = DoDeleteTask(command->Id, 0);
        break;
    case TRV_TASK_CMD_STOP_ALL:
        result = DoStopAllTasks();
        break;
    case TRV_TASK_CMD_START_BATCH:
        result = DoStartBatchCommand(command->Id, command->TaskData);
        break;
    case TRV_TASK_CMD_STOP_BATCH:
        result = DoStopBatchCommand(command->Id, command->TaskData);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ThreadFunc: Unsupported OpCode - %lu",
                   static_cast<unsigned long>(command->OpCode));
        break;
    }
    if (command->TaskData) {
        command->TaskData->SetStatus(result ? 1 : 0);
        command->TaskData->GetReady()->Set();
    }
    if (command->Task)
        command->Task->Release();
    EndWaited(command);
    delete command;
    m_CommandCount.fetch_add(1);
    return result;
}

void TRV_TaskManager::AddToList(TRV_Task* task)
{
    std::unique_lock<std::shared_mutex> lock(m_ListLock);
    uint32_t id = TRV_NO_ID;
    task->AddRef();
    if (!m_TaskList.AddItemToTail(task, &id)) {
        task->Release();
        return;
    }
    task->SetTaskId(id);
}

void TRV_TaskManager::UnlinkFromList(TRV_Task* task)
{
    std::unique_lock<std::shared_mutex> lock(m_ListLock);
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item == task) {
            m_TaskList.DeleteListItem(node);
            return;
        }
    }
}

int TRV_TaskManager::DoStartTask(TRV_Task* task)
{
    if (!task)
        return 0;
    AddToList(task);
    if (task->IsUserCommand() && m_UserConfig) {
        const std::string name = task->GetCommandName();
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info)
            info->SetTaskId(task->GetTaskId());
    }
    const uint32_t running = m_RunningTasks.load();
    if (task->GetStartMode() != 1 && running > 0 && running != m_RunningMonitors.load()) {
        task->SetStatus(TRV_TASK_STATUS_PENDING);
        task->SetStatusString("Pending");
        m_PendingTasks.fetch_add(1);
    } else {
        DoStartTask(task, 0);
    }
    task->MarkReady();
    m_TasksStatus.fetch_add(1);
    return 1;
}

int TRV_TaskManager::DoStartTask(TRV_Task* task, int /*fromPending*/)
{
    // The counters follow the status the task leaves, whatever the caller.
    const uint32_t previous = task->GetStatus();
    task->SetStartTime(TRV_GetAbsTime());
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    const int started = engine && engine->StartProcess() ? 1 : 0;
    task->SetStatus(started ? TRV_TASK_STATUS_RUNNING : TRV_TASK_STATUS_FAILED);
    task->SetStatusString(started ? "Running" : "Error");
    const std::string name = task->GetCommandName();
    if (task->IsUserCommand() && m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info) {
            if (started)
                info->UpdateStartDateTime();
            else
                info->SetRunning(0);
        }
    }
    if (previous == TRV_TASK_STATUS_PENDING)
        Lower(m_PendingTasks);
    if (started) {
        m_RunningTasks.fetch_add(1);
        if (task->GetTaskType() == TRV_TASK_TYPE_MONITOR)
            m_RunningMonitors.fetch_add(1);
    } else {
        m_FailedTasks.fetch_add(1);
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s: %s", started ? "Start Command" : "Cannot Start", name.c_str());
    CallProcessCallback(task->GetTaskId(), TRV_TASK_EVENT_START, task->GetStatus());
    m_TasksStatus.fetch_add(1);
    return 1;
}

int TRV_TaskManager::DoPauseTask(TRV_Task* task)
{
    if (task->GetStatus() == TRV_TASK_STATUS_RUNNING) {
        if (TRV_HbkProcessManager* engine = task->GetProcessManager())
            engine->Pause();
        task->SetStatus(TRV_TASK_STATUS_PAUSED);
        task->SetStatusString("Paused");
    }
    task->MarkReady();
    m_TasksStatus.fetch_add(1);
    return 1;
}

int TRV_TaskManager::DoPauseTask(uint32_t taskId)
{
    TRV_Task* task = nullptr;
    if (!FindTaskLocked(taskId, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoPauseTask: Invalid task id - %ld", static_cast<long>(taskId));
        return 0;
    }
    return DoPauseTask(task);
}

int TRV_TaskManager::DoContinueTask(uint32_t taskId)
{
    TRV_Task* task = nullptr;
    if (!FindTaskLocked(taskId, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoContinueTask: Invalid task id - %ld",
                   static_cast<long>(taskId));
        return 0;
    }
    const uint32_t status = task->GetStatus();
    if (status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING) {
        DoStartTask(task, 1);
    } else if (status == TRV_TASK_STATUS_PAUSED) {
        if (TRV_HbkProcessManager* engine = task->GetProcessManager())
            engine->Continue();
        task->SetStatus(TRV_TASK_STATUS_RUNNING);
        task->SetStatusString("Running");
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoContinueTask: Invalid task status - %ld",
                   static_cast<long>(status));
        task->MarkReady();
        return 0;
    }
    task->MarkReady();
    m_TasksStatus.fetch_add(1);
    return 1;
}

void TRV_TaskManager::LeaveCounters(TRV_Task* task, uint32_t previousStatus)
{
    (void)task;
    if (previousStatus == TRV_TASK_STATUS_PENDING)
        Lower(m_PendingTasks);
    else if (IsFailedStatus(previousStatus))
        Lower(m_FailedTasks);
    else if (IsCompletedStatus(previousStatus))
        Lower(m_CompletedTasks);
}

int TRV_TaskManager::DoDeleteTask(TRV_Task* task, int saveReport)
{
    if (!task)
        return 0;
    // Held until the end: readers may hold the task too.
    TRV_TaskRef hold(task);
    UnlinkFromList(task);
    if (IsRunningStatus(task->GetStatus()))
        DoStopTask(task, 1, saveReport);
    LeaveCounters(task, task->GetStatus());
    task->MarkReady();
    // The list's reference; the engine goes with the last one.
    task->Release();
    m_TasksStatus.fetch_add(1);
    return 1;
}

int TRV_TaskManager::DoDeleteTask(uint32_t taskId, int saveReport)
{
    TRV_Task* task = nullptr;
    if (!FindTaskLocked(taskId, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoDeleteTask: Invalid task id - %ld", static_cast<long>(taskId));
        return 0;
    }
    return DoDeleteTask(task, saveReport);
}

int TRV_TaskManager::DoStopAllTasks()
{
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        if (IsActiveStatus(node->m_Item->GetStatus())) {
            DoStopTask(node->m_Item, 1, 1);
            m_CommandCount.fetch_add(1);
        }
    }
    return 1;
}

int TRV_TaskManager::DoPauseAllTasks()
{
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        if (IsRunningStatus(node->m_Item->GetStatus())) {
            DoPauseTask(node->m_Item);
            m_CommandCount.fetch_add(1);
        }
    }
    return 1;
}

// ---------------------------------------------------------------- stopping

int TRV_TaskManager::DoStopTask(uint32_t taskId)
{
    TRV_Task* task = nullptr;
    if (!FindTaskLocked(taskId, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStopTask: Invalid task id - %ld", static_cast<long>(taskId));
        return 0;
    }
    if (IsRunningStatus(task->GetStatus()))
        DoStopTask(task, 1, 1);
    else
        task->MarkReady();
    return 1;
}

int TRV_TaskManager::DoStopTask(TRV_Task* task, int cancel, int saveReport)
{
    const uint32_t previous = task->GetStatus();
    if (!IsActiveStatus(previous)) {
        task->MarkReady();
        return 1;
    }
    const uint32_t type = task->GetTaskType();
    const int effective = type == TRV_TASK_TYPE_MONITOR || type == TRV_TASK_TYPE_RTSYNC ? 0 : cancel;
    task->GetReady()->Reset();
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    // An engine that never started (a pending or idle task) has nothing to
    // stop.
    if (engine && IsRunningStatus(previous))
        engine->StopProcess(effective);
    else if (engine && effective)
        engine->SetProcessStatus(TRV_STATUS_CANCELED);
    const uint32_t totalFiles = engine ? engine->GetTotalFiles() : 0;
    const uint64_t totalSpace = engine ? engine->GetTotalSpace() : 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->AddTotalFiles(totalFiles);
        m_UserConfig->AddTotalSpace(totalSpace);
    }
    TRV_ProcessLog* log = engine ? engine->GetProcessLog() : nullptr;
    task->SetErrorCount(log ? log->GetErrorCount() : 0);

    if (engine && IsRunningStatus(previous)) {
        switch (type) {
        case TRV_TASK_TYPE_SEARCH:
            DoStopSearchTask(task, effective);
            break;
        case TRV_TASK_TYPE_CLASSIFY:
            DoStopClassifyTask(task, effective);
            break;
        case TRV_TASK_TYPE_ANALYZE:
            DoStopAnalyzeTask(task, effective);
            break;
        case TRV_TASK_TYPE_DUPLICATES:
            DoStopDuplicatesTask(task, effective);
            break;
        case TRV_TASK_TYPE_COMPARE:
            DoStopCompareTask(task, effective);
            break;
        case TRV_TASK_TYPE_MONITOR:
            DoStopMonitorTask(task, effective);
            break;
        case TRV_TASK_TYPE_HASH:
            DoStopHashTask(task, effective);
            break;
        case TRV_TASK_TYPE_FIM:
            DoStopFimTask(task, effective);
            break;
        case TRV_TASK_TYPE_ATTRIBUTES:
        case TRV_TASK_TYPE_SCOPY:
        case TRV_TASK_TYPE_SSYNC:
        case TRV_TASK_TYPE_PERF:
        case TRV_TASK_TYPE_ZIP:
            task->SetShowResults(1);
            break;
        case TRV_TASK_TYPE_PZIP:
            task->SetShowResults(totalFiles > 0 ? 1 : 0);
            break;
        default:
            break;
        }
    }

    uint32_t reportId = TRV_NO_ID;
    if (saveReport && engine && IsRunningStatus(previous)) {
        if (task->AddReport(m_ReportManager, &reportId, GetStopEvent()) && reportId != TRV_NO_ID)
            CallProcessCallback(task->GetTaskId(), TRV_TASK_EVENT_REPORT, reportId);
    }
    const int hasErrors = task->GetErrorCount() > 0 ? 1 : 0;
    int saveProcessLogs = 0;
    int saveTasksLogs = 0;
    int sendErrors = 0;
    int sendStatus = 0;
    std::string errorAddress;
    std::string statusAddress;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        saveProcessLogs = m_UserConfig->GetSaveProcessLogs();
        saveTasksLogs = m_UserConfig->GetSaveTasksLogs();
        sendErrors = m_UserConfig->GetSendErrorNotifications();
        sendStatus = m_UserConfig->GetSendStatusNotifications();
        errorAddress = m_UserConfig->GetErrorNotificationsAddress();
        statusAddress = m_UserConfig->GetStatusNotificationsAddress();
    }
    if (hasErrors && saveProcessLogs)
        SaveProcessLog(task);

    // The status the notification, the logs and the counters describe.
    const uint32_t engineStatus = engine ? engine->GetProcessStatus() : TRV_TASK_STATUS_FAILED;
    const uint32_t status = effective ? TRV_TASK_STATUS_CANCELED : engineStatus;
    if (hasErrors && sendErrors) {
        if (!engine || !engine->GetSendErrorNotifications())
            SendTaskNotification(task, TRV_TASK_NOTIFY_ERROR, errorAddress.c_str());
    } else if (sendStatus && (!engine || !engine->GetSendStatusNotifications())) {
        SendTaskNotification(task, TRV_TASK_NOTIFY_STATUS, statusAddress.c_str());
    }
    task->SetStatus(status);
    if (effective) {
        task->SetStatusString("Canceled");
    } else if (IsFailedStatus(engineStatus)) {
        task->SetStatusString("Failed");
    } else if (engineStatus == TRV_TASK_STATUS_COMPLETED || engineStatus == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS ||
               engineStatus == TRV_TASK_STATUS_CHANGES_DETECTED) {
        task->SetStatusString("Completed");
    } else if (engineStatus == TRV_TASK_STATUS_CANCELED) {
        task->SetStatusString("Canceled");
    } else {
        task->SetStatusString("Invalid Status");
    }
    if (saveTasksLogs)
        SaveTasksLog(task);

    // The counters leave the status the task had and count the one it ends
    // with.
    if (IsRunningStatus(previous)) {
        Lower(m_RunningTasks);
        if (type == TRV_TASK_TYPE_MONITOR)
            Lower(m_RunningMonitors);
    } else if (previous == TRV_TASK_STATUS_PENDING) {
        Lower(m_PendingTasks);
    }
    if (IsFailedStatus(status))
        m_FailedTasks.fetch_add(1);
    else if (IsCompletedStatus(status))
        m_CompletedTasks.fetch_add(1);

    if (IsFailedStatus(status) && AdvancedNumber(m_UserConfig, kEventLogErrorsOption))
        SendErrorToEventLog(task);
    else if (hasErrors && AdvancedNumber(m_UserConfig, kEventLogWarningsOption))
        SendWarningToEventLog(task);

    const std::string name = task->GetCommandName();
    if (task->IsTopLevelCommand() && task->IsUserCommand() && m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info) {
            info->SetRunning(0);
            info->SetTotalFiles(totalFiles);
            info->SetTotalSpace(totalSpace);
            info->SetReportId(reportId);
        }
    }
    task->MarkReady();
    CallProcessCallback(task->GetTaskId(), TRV_TASK_EVENT_STOP, status);
    m_TasksStatus.fetch_add(1);
    TRV_REPORT(TRV_LEVEL_INFO, "Stop Command: %s", name.c_str());
    return 1;
}

int TRV_TaskManager::DoStopSearchTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_SearchEngine*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_SearchOperation* settings = engine->GetSearchOperation();
    const uint32_t count = engine->GetResultCount();
    int result = 1;
    if (!cancel) {
        if (count > 0 && settings->GetSaveReport())
            engine->SaveReport();
        if (settings->GetTriggeredActions(count)) {
            TRV_SearchActionsCtrl actions(m_Config, m_UserConfig, m_Profile, engine->GetActionCtrl());
            uint32_t userCommands = 0;
            if (!actions.StartProcess() || !actions.ExecuteActions(engine, &userCommands)) {
                engine->SetProcessStatus(TRV_STATUS_FAILED);
                result = 0;
            } else {
                task->SetStartedCommands(userCommands > 0 ? 1 : 0);
                while (actions.GetActiveActions())
                    TRV_Sleep(100);
            }
            actions.StopAll();
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(count);
    engine->GetSearchReport()->SetChanged(1);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), engine->GetTotalFiles(), engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopClassifyTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_ClsManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_ClsOperation* settings = engine->GetClsOperation();
    const uint32_t files = engine->GetTotalFiles();
    int result = 1;
    if (!cancel && settings->GetProcessMode() == 0 && files > 0 && settings->GetSaveReport())
        result = engine->SaveReport();
    task->SetShowResults(settings->GetProcessMode() == 0 && files > 0 ? 1 : 0);
    task->SetResultCount(files);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), files, engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopAnalyzeTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_SizeManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_SizeOperation* settings = engine->GetSizeOperation();
    TRV_SizeReport* report = engine->GetSizeReport();
    int result = 1;
    if (!cancel && settings->GetActionList()->GetActionsMode() == TRV_SIZE_ACTIONS_EXECUTE &&
        report->GetActionCount()) {
        TRV_SizeActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(report, engine->GetActionCtrl(), &userCommands)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            result = 0;
        }
        task->SetStartedCommands(userCommands > 0 ? 1 : 0);
    }
    const uint32_t files = engine->GetTotalFiles();
    task->SetShowResults(files > 0 ? 1 : 0);
    task->SetResultCount(files);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), files, engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::DoStopDuplicatesTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_DupManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_DupOperation* settings = engine->GetDupOperation();
    TRV_DupReport* report = engine->GetDupReport();
    int result = 1;
    if (!cancel) {
        if (report->GetSetCount() && settings->GetSaveReport())
            engine->SaveReport();
        if (settings->GetActionCount() > 0) {
            TRV_DupAnalyzer analyzer(m_Config, m_UserConfig, m_Profile);
            analyzer.AnalyzeDuplicates(settings, report);
            report->UpdateSelectedCounters();
            if (engine->GetSelectedActionCount() > 0 && settings->GetActionsMode() == 1) {
                TRV_TaskRef removal;
                if (!DoDupProc(engine, settings, kDuplicatesProcessName, &removal, 0, TRV_NO_ID, 0, nullptr)) {
                    result = 0;
                } else {
                    task->SetStartedCommands(1);
                    report->RemoveSelectedSets();
                    report->UpdateSelectedCounters();
                }
            }
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(report->GetSetCount());
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->GetInputStats()->Update(settings->GetInputs(), engine->GetTotalFiles(), engine->GetTotalSpace());
    }
    return result;
}

int TRV_TaskManager::CheckRunningTasks()
{
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        TRV_Task* task = node->m_Item;
        const uint32_t status = task->GetStatus();
        if (task->GetTaskType() == TRV_TASK_TYPE_MONITOR && status == TRV_TASK_STATUS_RUNNING)
            CheckRunningMonitor(task);
        TRV_HbkProcessManager* engine = task->GetProcessManager();
        if (IsRunningStatus(task->GetStatus()) && engine && engine->GetProcessStatus() != TRV_STATUS_RUNNING) {
            DoStopTask(task, 0, 1);
            m_CommandCount.fetch_add(1);
        }
    }
    return 1;
}

int TRV_TaskManager::CheckRunningMonitor(TRV_Task* task)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    if (!engine || !engine->IsActionRequired())
        return 1;
    auto* monitor = dynamic_cast<TRV_MonManager*>(engine);
    task->ExecuteEventCallback(0);
    DoPauseTask(task->GetTaskId());
    engine->ExecuteAction();
    // A new session: the monitor's rules and excluded directories stay.
    if (monitor)
        monitor->Reset();
    DoContinueTask(task->GetTaskId());
    task->ExecuteEventCallback(1);
    return 1;
}

// ---------------------------------------------------------------- limits, pending tasks, periodic jobs

int TRV_TaskManager::GetTaskForDelete(uint32_t* taskId) const
{
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        TRV_Task* task = node->m_Item;
        if (!IsActiveStatus(task->GetStatus()) && !task->IsVisible()) {
            if (taskId)
                *taskId = task->GetTaskId();
            return 1;
        }
    }
    return 0;
}

int TRV_TaskManager::StartTask(uint32_t taskType, TRV_HbkProcessManager* manager, const char* commandName,
                               uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl,
                               TRV_TaskRef* out, uint32_t replacedTaskId)
{
    if (out)
        out->Reset(nullptr);
    if (!manager)
        return 0;
    uint32_t maxTasks = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        maxTasks = m_UserConfig->GetMaxTaskCount();
    }
    if (GetTaskCount() >= maxTasks) {
        uint32_t oldest = TRV_NO_ID;
        if (!GetTaskForDelete(&oldest)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "You have reached the maximum number of active tasks.");
            TRV_REPORT(TRV_LEVEL_ERROR, "Open the 'Options' dialog and increase the limit or close");
            TRV_REPORT(TRV_LEVEL_ERROR, "one of the currently active tasks and try again.");
            return 0;
        }
        if (!(direct ? DoDeleteTask(oldest, 0) : DeleteTask(oldest)))
            return 0;
    }
    auto* task = new (std::nothrow) TRV_Task(this);
    if (!task || !task->IsObjectValid()) {
        if (task)
            task->Release();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::StartTask: Cannot create task object");
        return 0;
    }
    task->SetTaskType(taskType);
    task->SetProcessManager(manager);
    task->SetStartMode(startMode);
    task->SetCommandGroupId(commandGroupId);
    task->SetStopEvent(GetStopEvent());
    const int named = commandName && *commandName ? 1 : 0;
    if (named) {
        task->SetCommandName(commandName);
        task->SetUserCommand(1);
    }
    if (!task->Init(actionCtrl)) {
        task->Release();
        return 0;
    }
    if (replacedTaskId != TRV_NO_ID) {
        if (direct)
            DoDeleteTask(replacedTaskId, 0);
        else
            DeleteTask(replacedTaskId);
    }
    // The running mark is set before the start is handed over, so that a
    // start that fails at once clears it for good.
    auto mark = [&](int32_t running) {
        if (!named || commandGroupId != TRV_NO_ID || !m_UserConfig)
            return;
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(commandName, &info) && info)
            info->SetRunning(running);
    };
    mark(1);
    task->SetOwnsProcessManager(1);
    if (direct) {
        DoStartTask(task);
    } else if (!SendCommand(TRV_TASK_CMD_START, TRV_NO_ID, task, nullptr, 0)) {
        mark(0);
        // The engine and a given action controller stay the caller's.
        task->SetOwnsProcessManager(0);
        if (actionCtrl)
            task->ReturnActionCtrl();
        manager->SetActionCtrl(nullptr);
        task->Release();
        return 0;
    }
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->AddTotalTasks();
        m_UserConfig->UpdateTasksStats(taskType);
    }
    if (out)
        out->Reset(task);
    task->Release();
    return 1;
}

int TRV_TaskManager::DoDupProc(TRV_DupManager* search, TRV_DupOperation* operation, const char* name,
                               TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                               TRV_ActionCtrl* actionCtrl)
{
    (void)operation;
    if (task)
        task->Reset(nullptr);
    if (!search || !search->GetDupReport()->GetSelectedFiles()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No selected duplicate files found.");
        return 0;
    }
    auto* removal = new (std::nothrow) TRV_DupActionProc(m_Config, m_UserConfig, m_Profile);
    if (!removal)
        return 0;
    if (!removal->IsObjectValid() || !removal->Init(search->GetDupReport()) ||
        !StartTask(TRV_TASK_TYPE_DUPLICATES_REMOVAL, removal, name, startMode, commandGroupId, direct, actionCtrl,
                   task, TRV_NO_ID)) {
        removal->Destroy();
        return 0;
    }
    return 1;
}

int TRV_TaskManager::StartNextTask()
{
    TRV_Task* next = nullptr;
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        TRV_Task* task = node->m_Item;
        if (task->GetStatus() == TRV_TASK_STATUS_PENDING && (!next || task->GetPriority() > next->GetPriority()))
            next = task;
    }
    if (!next)
        return 0;
    m_CommandCount.fetch_add(1);
    DoStartTask(next, 1);
    return 1;
}

int TRV_TaskManager::CheckFreeMemory()
{
    uint32_t minimum = 0;
    int check = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        check = m_UserConfig->GetCheckFreeMemory();
        minimum = m_UserConfig->GetMinFreeMemory();
    }
    if (!check)
        return 0;
    tagTRV_MEMORY_STATUS memory{};
    if (!TRV_GetMemoryStatus(&memory))
        return 0;
    if (memory.AvailPhys >= static_cast<uint64_t>(minimum) * kMegabyte)
        return 0;
    TRV_REPORT(TRV_LEVEL_ERROR, "Not enough system memory (less than %lu MB)", static_cast<unsigned long>(minimum));
    TRV_REPORT(TRV_LEVEL_ERROR, "Canceling all running tasks ...");
    DoStopAllTasks();
    return 1;
}

int TRV_TaskManager::CheckPeriodicJobs()
{
    if (!m_UserConfig)
        return 0;
    const uint64_t now = TRV_GetAbsTime();
    if (!now)
        return 0;
    struct ReadyJob {
        std::string Name;
        uint32_t Priority;
        uint32_t ExecMode;
        std::vector<uint32_t> Commands;
    };
    std::vector<ReadyJob> ready;
    {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_JobList* jobs = m_UserConfig->GetJobList();
        for (auto* node = jobs->GetHead(); node; node = node->m_Next) {
            TRV_Job* job = node->m_Item;
            if (!job || !job->IsEnabled() || !job->IsReady(now))
                continue;
            ReadyJob entry{job->GetJobName(), job->GetPriority(), job->GetExecMode(), {}};
            for (auto* command = job->GetCommands()->GetHead(); command; command = command->m_Next)
                entry.Commands.push_back(command->m_Item);
            job->Start(now);
            ready.push_back(std::move(entry));
        }
    }
    uint32_t visited = 0;
    for (const ReadyJob& job : ready) {
        TRV_REPORT(TRV_LEVEL_INFO, "Trigger Periodic Job: %s", job.Name.c_str());
        for (uint32_t commandId : job.Commands) {
            std::string name;
            int skip = 1;
            {
                std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
                TRV_CommandInfo* info = nullptr;
                if (m_UserConfig->GetCommandList()->GetCommandInfo(commandId, &info) && info && !info->IsRunning()) {
                    name = info->GetName();
                    skip = 0;
                }
            }
            if (!skip) {
                const uint32_t startMode = job.ExecMode == 1 || (job.Priority == 2 && visited == 0) ? 1 : 0;
                TRV_TaskRef started;
                if (!ExecuteCommand(name.c_str(), nullptr, nullptr, startMode, TRV_NO_ID, 1, &started,
                                    TRV_TASK_ALLOW_COMMAND_FILES))
                    TRV_REPORT(TRV_LEVEL_ERROR, "%s - cannot start command - %s", job.Name.c_str(), name.c_str());
                else if (started)
                    started->SetPriority(job.Priority);
            }
            ++visited;
        }
    }
    return 1;
}

namespace {

// Saved command types a batch command runs: search, classification, disk
// space and duplicates.
bool IsBatchAnalysis(uint32_t type)
{
    return type == 0 || type == 2 || type == 3 || type == 4;
}

struct BatchRunItem {
    uint32_t CommandId;
    uint32_t GroupId;
    std::string Name;
};

}  // namespace

int TRV_TaskManager::ManageBatchTasks()
{
    if (!m_BatchCommands)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(m_BatchCommands->GetLock());
    ManageActiveTasks();
    ManagePendingTasks();
    return 1;
}

int TRV_TaskManager::ManageActiveTasks()
{
    for (auto* node = m_ActiveBatch.GetHead(); node;) {
        auto* next = node->m_Next;
        TRV_BatchTask* batchTask = node->m_Item;
        TRV_BatchCommand* command = nullptr;
        m_BatchCommands->GetCommand(batchTask->GetBatchCommandId(), &command);
        TRV_TaskRef task;
        const uint32_t processTaskId = batchTask->GetProcessTaskId();
        const int found = processTaskId != TRV_NO_ID && GetTask(processTaskId, &task) && task;
        const uint32_t status = found ? task->GetStatus() : 0;
        if (found && (status == 10 || status == 11 || status == 12 || status == 14)) {
            node = next;
            continue;
        }
        if (!found)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManageActiveTasks: invalid task id - %lu",
                       static_cast<unsigned long>(processTaskId));
        batchTask->SetProcessStatus(status);
        if (found)
            batchTask->SetReportId(task->GetReportId());
        if (command) {
            command->AddCompletedTask();
            // A task that failed or was aborted counts as an error: a batch
            // command is not completed while one of its scans failed.
            if (!found || status == 0 || status == 24)
                command->AddErrorTask();
            command->DelRunningTask();
            command->UpdateTasksStatus();
            command->UpdateProcessStatus();
        }
        m_ActiveBatch.DeleteListItem(node);
        if (batchTask->GetProcessCommandId() != TRV_NO_ID && m_UserConfig) {
            std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
            m_UserConfig->GetCommandList()->DeleteCommand(batchTask->GetProcessCommandId());
        }
        if (found)
            DoDeleteTask(processTaskId, 0);
        node = next;
    }
    return 1;
}

int TRV_TaskManager::ManagePendingTasks()
{
    const uint32_t limit = m_UserConfig && m_UserConfig->GetMaxBatchTasks() ? m_UserConfig->GetMaxBatchTasks() : 1;
    if (!m_PendingBatch.GetHead() || m_ActiveBatch.Count() >= limit)
        return 1;
    TRV_BatchTask* batchTask = m_PendingBatch.GetHead()->m_Item;
    m_PendingBatch.DeleteHeadItem();
    m_ActiveBatch.AddItemToHead(batchTask, batchTask->GetBatchTaskId());
    // Any failure below leaves status 0; the next check of the active list
    // counts it as an error and removes the copy made so far.
    batchTask->SetProcessStatus(0);
    char copyName[TRV_MAX_PATH] = {};
    std::vector<std::string> inputs;
    for (auto* share = batchTask->GetShareList()->GetHead(); share; share = share->m_Next)
        inputs.emplace_back(share->m_Name);
    {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        TRV_CommandInfo* info = nullptr;
        if (batchTask->GetCommandGroupId() == TRV_NO_ID) {
            if (!list->GetCommandInfo(batchTask->GetParentCommandId(), &info) || !info) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: invalid parent command id - %lu",
                           static_cast<unsigned long>(batchTask->GetParentCommandId()));
                return 0;
            }
            snprintf(copyName, sizeof(copyName), "%s - %s (%lu)", info->GetName(), batchTask->GetHostName(),
                     static_cast<unsigned long>(batchTask->GetBatchTaskId()));
            if (!list->CopyCommand(info->GetName(), copyName)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: cannot copy command - %s", copyName);
                return 0;
            }
        } else {
            if (!list->GetCommandInfo(batchTask->GetCommandGroupId(), &info) || !info) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: invalid command group id - %lu",
                           static_cast<unsigned long>(batchTask->GetCommandGroupId()));
                return 0;
            }
            snprintf(copyName, sizeof(copyName), "%s - %s (%lu)", batchTask->GetParentCommandName(),
                     batchTask->GetHostName(), static_cast<unsigned long>(batchTask->GetBatchTaskId()));
            if (!list->CopyCommandFromGroup(info->GetName(), batchTask->GetParentCommandName(), copyName)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: cannot copy sub command - %s",
                           copyName);
                return 0;
            }
        }
        TRV_CommandInfo* copy = nullptr;
        if (!list->GetCommandInfo(copyName, &copy) || !copy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: cannot get process command - %s", copyName);
            return 0;
        }
        // Known at once, so that a later failure removes the copy.
        batchTask->SetProcessCommandId(copy->GetId());
        TRV_List<uint32_t> dirs;
        TRV_List<uint32_t> files;
        for (const std::string& path : inputs)
            dirs.AddItemToTail(0u, path.c_str());
        if (!list->SetCommandInputs(copyName, &dirs, &files, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: cannot set input directories for command - %s",
                       copyName);
            return 0;
        }
    }
    TRV_TaskRef task;
    if (!ExecuteCommand(copyName, nullptr, nullptr, 1, TRV_NO_ID, 1, &task) || !task) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - cannot start command - %s", batchTask->GetParentCommandName(), copyName);
        return 0;
    }
    batchTask->SetProcessStatus(11);
    batchTask->SetProcessTaskId(task->GetTaskId());
    TRV_BatchCommand* command = nullptr;
    if (m_BatchCommands->GetCommand(batchTask->GetBatchCommandId(), &command) && command) {
        command->AddRunningTask();
        command->UpdateTasksStatus();
    }
    return 1;
}

int TRV_TaskManager::DoStartBatchCommand(uint32_t batchCommandId, TRV_TaskData* taskData)
{
    std::lock_guard<std::recursive_mutex> guard(m_BatchCommands->GetLock());
    TRV_BatchCommand* batch = nullptr;
    if (!m_BatchCommands->GetCommand(batchCommandId, &batch) || !batch) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: invalid batch command id - %lu",
                   static_cast<unsigned long>(batchCommandId));
        return 0;
    }
    // The tasks of a run in progress are still in the pending and active
    // lists: a new start waits until it has ended or been stopped.
    if (batch->GetProcessStatus() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: the batch command is already running - %s",
                   batch->GetCommandName());
        return 0;
    }
    batch->ClearTasks();

    std::vector<BatchRunItem> items;
    for (auto* node = batch->GetCommandList()->GetHead(); node; node = node->m_Next) {
        TRV_Command group(m_UserConfig);
        uint32_t type = 0, id = 0;
        bool isGroup = false;
        {
            std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
            TRV_CommandInfo* info = nullptr;
            if (!m_UserConfig->GetCommandList()->GetCommandInfo(node->m_Name, &info) || !info) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s - invalid command name - %s", batch->GetCommandName(), node->m_Name);
                continue;
            }
            type = info->GetType();
            id = info->GetId();
            if (type == 21) {
                isGroup = true;
                if (!m_UserConfig->GetCommandList()->LoadCommand(info, &group)) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: cannot load command group - %s",
                               node->m_Name);
                    return 0;
                }
            }
        }
        if (IsBatchAnalysis(type)) {
            items.push_back({id, TRV_NO_ID, node->m_Name});
        } else if (isGroup) {
            TRV_CommandGroup members(m_UserConfig);
            if (!members.Deserialize(group.GetData())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: Cannot load command group - %s",
                           node->m_Name);
                return 0;
            }
            for (auto* member = members.GetHead(); member; member = member->m_Next) {
                if (member->m_Item && IsBatchAnalysis(member->m_Item->GetType()))
                    items.push_back({member->m_Item->GetId(), id, member->m_Item->GetName()});
            }
        }
    }
    if (items.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No analysis commands in batch command - %s", batch->GetCommandName());
        return 0;
    }
    const uint32_t mode = batch->GetProcessMode();
    if (mode != 0 && mode != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: invalid batch command process mode - %lu",
                   static_cast<unsigned long>(mode));
        return 0;
    }
    TRV_BatchTaskList* tasks = batch->GetTaskList();
    auto addTask = [&](const BatchRunItem& item, const TRV_BatchHost* host, TRV_BatchTask** task) {
        if (!tasks->AddTask(m_NextBatchTaskNumber, batch->GetCommandId(), item.GroupId, item.CommandId,
                            item.Name.c_str(), host->GetHostId(), host->GetHostName(), task) ||
            !*task) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: cannot add batch task object");
            return 0;
        }
        ++m_NextBatchTaskNumber;
        (*task)->SetProcessStatus(14);
        return 1;
    };
    for (const BatchRunItem& item : items) {
        for (auto* hostNode = batch->GetHostList()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
            const TRV_BatchHost* host = hostNode->m_Item;
            if (mode == 0) {
                TRV_BatchTask* task = nullptr;
                if (!addTask(item, host, &task))
                    return 0;
                for (auto* share = host->GetShareList()->GetHead(); share; share = share->m_Next) {
                    if (!task->AddShare(share->m_Name, nullptr))
                        return 0;
                }
            } else {
                for (auto* share = host->GetShareList()->GetHead(); share; share = share->m_Next) {
                    TRV_BatchTask* task = nullptr;
                    if (!addTask(item, host, &task) || !task->AddShare(share->m_Name, nullptr))
                        return 0;
                }
            }
        }
    }
    if (taskData && taskData->GetOutput() && !tasks->Serialize(taskData->GetOutput(), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: cannot serialize batch tasks for - %s",
                   batch->GetCommandName());
        return 0;
    }
    if (!tasks->AddTasksToTail(&m_PendingBatch)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStartBatchCommand: cannot submit batch tasks for - %s",
                   batch->GetCommandName());
        return 0;
    }
    batch->SetSubmittedTasks(tasks->Count());
    batch->SetRunningTasks(0);
    batch->SetProcessStatus(tasks->Count() ? 11 : 10);
    batch->UpdateSessionId();
    batch->UpdateTasksStatus();
    return 1;
}

int TRV_TaskManager::DoStopBatchCommand(uint32_t batchCommandId, TRV_TaskData* /*taskData*/)
{
    std::lock_guard<std::recursive_mutex> guard(m_BatchCommands->GetLock());
    TRV_BatchCommand* batch = nullptr;
    if (!m_BatchCommands->GetCommand(batchCommandId, &batch) || !batch) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStopBatchCommand: invalid batch command id - %lu",
                   static_cast<unsigned long>(batchCommandId));
        return 0;
    }
    if (batch->GetProcessStatus() != 11)
        return 1;
    for (auto* node = m_PendingBatch.GetHead(); node;) {
        auto* next = node->m_Next;
        if (node->m_Item->GetBatchCommandId() == batchCommandId) {
            node->m_Item->SetProcessStatus(17);
            batch->AddCompletedTask();
            m_PendingBatch.DeleteListItem(node);
        }
        node = next;
    }
    for (auto* node = m_ActiveBatch.GetHead(); node;) {
        auto* next = node->m_Next;
        TRV_BatchTask* batchTask = node->m_Item;
        if (batchTask->GetBatchCommandId() == batchCommandId) {
            m_ActiveBatch.DeleteListItem(node);
            TRV_TaskRef task;
            if (batchTask->GetProcessTaskId() != TRV_NO_ID && GetTask(batchTask->GetProcessTaskId(), &task) && task) {
                DoStopTask(task.Get(), 1, 0);
                DoDeleteTask(batchTask->GetProcessTaskId(), 0);
            }
            if (batchTask->GetProcessCommandId() != TRV_NO_ID) {
                std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
                m_UserConfig->GetCommandList()->DeleteCommand(batchTask->GetProcessCommandId());
            }
            batchTask->SetProcessStatus(17);
            batch->AddCompletedTask();
        }
        node = next;
    }
    batch->UpdateTasksStatus();
    batch->SetRunningTasks(0);
    batch->SetProcessStatus(17);
    return 1;
}

// ---------------------------------------------------------------- running commands

int TRV_TaskManager::ExecuteCommand(const char* name, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                                    uint32_t startMode, uint32_t commandGroupId, int direct, TRV_TaskRef* task,
                                    int allowCommandFiles)
{
    if (task)
        task->Reset(nullptr);
    const char* text = name ? name : "";
    TRV_Command command(m_UserConfig);
    int found = 0;
    if (m_UserConfig && *text) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        TRV_CommandInfo* info = nullptr;
        if (list->GetCommandInfo(text, &info) && info) {
            // Already running as a top-level task: nothing more to start.
            if (info->IsRunning())
                return 1;
            if (!list->LoadCommand(info, &command))
                return 0;
            found = 1;
        }
    }
    if (!found) {
        if (allowCommandFiles == TRV_TASK_ALLOW_COMMAND_FILES && *text && TRV_IsFileExists(text)) {
            if (!command.Load(m_Profile, text)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load command file - %s", text);
                return 0;
            }
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", text);
            return 0;
        }
    }
    return ExecuteCommand(&command, text, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
}

int TRV_TaskManager::ExecuteCommand(TRV_Command* command, const char* name, TRV_List<uint32_t>* inputDirs,
                                    TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                    int direct, TRV_TaskRef* task)
{
    if (task)
        task->Reset(nullptr);
    if (!command)
        return 0;
    const char* text = name ? name : command->GetName();
    TRV_List<uint32_t> savedDirs;
    TRV_List<uint32_t> savedFiles;
    const uint32_t mode = command->GetInputsMode();
    if (mode == TRV_INPUTS_SAVED_LIST || mode == TRV_INPUTS_FD_LIST) {
        if (!command->GetInputs(&savedDirs, &savedFiles))
            return 0;
        inputDirs = &savedDirs;
        inputFiles = &savedFiles;
    } else if (!inputDirs || !inputFiles) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No inputs specified for command - %s", text);
        return 0;
    }
    const uint32_t type = command->GetType();
    switch (type) {
    case TRV_TASK_TYPE_SEARCH:
        return ExecuteSearchCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_CLASSIFY:
        return ExecuteClsCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_ANALYZE:
        return ExecuteSizeCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_DUPLICATES:
        return ExecuteDupCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_GROUP:
        return ExecuteCommandGroup(command, inputDirs, inputFiles, startMode, direct);
    case TRV_TASK_TYPE_ATTRIBUTES:
        return ExecuteAttrCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_PERF:
        return ExecutePerfCommand(command, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_PZIP:
        return ExecutePZipCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_ZIP:
        return ExecuteZipCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_COMPARE:
        return ExecuteCompareCommand(command, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_DELETE:
        return ExecuteDeleteCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_MONITOR:
        return ExecuteMonitorCommand(command, inputDirs, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_ORGANIZE:
        return ExecuteHsmCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_HASH:
        return ExecuteHashCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_COPY:
    case TRV_TASK_TYPE_MOVE:
        return ExecuteCopyCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_SYNC:
        return ExecuteSyncCommand(command, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_FIM:
        return ExecuteFimCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_SCOPY:
        return ExecuteScopyCommand(command, inputDirs, inputFiles, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_SSYNC:
        return ExecuteSsyncCommand(command, startMode, commandGroupId, direct, task);
    case TRV_TASK_TYPE_RTSYNC:
        return ExecuteRtsCommand(command, startMode, commandGroupId, direct, task);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ExecuteCommand: Unsupported command type - %ld",
                   static_cast<long>(type));
        return 0;
    }
}

int TRV_TaskManager::ExecuteCommandGroup(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                         TRV_List<uint32_t>* inputFiles, uint32_t startMode, int direct)
{
    TRV_CommandGroup group(m_UserConfig);
    if (!group.Deserialize(command->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command group - %s", command->GetName());
        return 0;
    }
    uint32_t count = 0;
    return DoExecuteCommandGroup(&group, inputDirs, inputFiles, command->GetName(), startMode, command->GetId(),
                                 direct, &count);
}

int TRV_TaskManager::DoExecuteCommandGroup(TRV_CommandGroup* group, TRV_List<uint32_t>* inputDirs,
                                           TRV_List<uint32_t>* inputFiles, const char* /*name*/, uint32_t startMode,
                                           uint32_t groupCommandId, int direct, uint32_t* count)
{
    if (!group)
        return 0;
    uint32_t started = 0;
    for (auto* node = group->GetHead(); node; node = node->m_Next) {
        TRV_Command* member = node->m_Item;
        if (!member)
            return 0;
        const uint32_t mode = member->GetInputsMode();
        const int external = mode == TRV_INPUTS_USER_PARAMS || mode == TRV_INPUTS_CURRENT_DIR;
        TRV_TaskRef memberTask;
        if (!ExecuteCommand(member, member->GetName(), external ? inputDirs : nullptr,
                            external ? inputFiles : nullptr, startMode, groupCommandId, direct, &memberTask))
            return 0;
        ++started;
    }
    if (count)
        *count = started;
    return 1;
}

int TRV_TaskManager::ExecuteSearchCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode,
                                          uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    TRV_SearchOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading search command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoSearch(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task, startMode,
                    commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteClsCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    TRV_ClsOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    return DoClassify(inputDirs, inputFiles, command->GetInputsMode(), &settings, command->GetName(), task, startMode,
                      commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteSizeCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    TRV_SizeOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    settings.SetCommandId(command->GetId());
    settings.SetCommandName(command->GetName());
    return DoAnalyze(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task, startMode,
                     commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteAttrCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    TRV_AttrOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecuteAttrCommand: cannot load ATTR operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoAttributes(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task,
                        startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecutePerfCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                        TRV_TaskRef* task)
{
    TRV_PerfOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading perf command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoBenchmark(&settings, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteDupCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    TRV_DupOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    return DoDuplicates(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task,
                        startMode, commandGroupId, direct, nullptr);
}

namespace {

// The common shape of a Do operation: the engine built on the three
// configurations, its Init, then StartTask; the engine is destroyed when
// either fails.
template <class Engine, class InitStep>
int StartEngine(TRV_TaskManager* manager, uint32_t type, InitStep init, const char* name, TRV_TaskRef* task,
                uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl,
                uint32_t replacedTaskId = TRV_NO_ID)
{
    if (task)
        task->Reset(nullptr);
    auto* engine = new (std::nothrow) Engine(manager->GetConfig(), manager->GetUserConfig(), manager->GetProfile());
    if (!engine)
        return 0;
    if (!engine->IsObjectValid() || !init(engine) ||
        !manager->StartTask(type, engine, name, startMode, commandGroupId, direct, actionCtrl, task,
                            replacedTaskId)) {
        engine->Destroy();
        return 0;
    }
    return 1;
}

} // namespace

int TRV_TaskManager::DoSearch(TRV_SearchOperation* operation, TRV_List<uint32_t>* inputDirs,
                              TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                              TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                              TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SearchEngine* engine) {
        return engine->Init(operation, inputDirs, inputFiles, inputsMode, GetTikaManager());
    };
    return StartEngine<TRV_SearchEngine>(this, TRV_TASK_TYPE_SEARCH, init, name, task, startMode, commandGroupId,
                                         direct, actionCtrl);
}

int TRV_TaskManager::DoClassify(TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles, uint32_t inputsMode,
                                TRV_ClsOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                                uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_ClsManager* engine) { return engine->Init(inputDirs, inputFiles, inputsMode, operation); };
    return StartEngine<TRV_ClsManager>(this, TRV_TASK_TYPE_CLASSIFY, init, name, task, startMode, commandGroupId,
                                       direct, actionCtrl);
}

int TRV_TaskManager::DoAnalyze(TRV_SizeOperation* operation, TRV_List<uint32_t>* inputDirs,
                               TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                               TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                               TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SizeManager* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_SizeManager>(this, TRV_TASK_TYPE_ANALYZE, init, name, task, startMode, commandGroupId,
                                        direct, actionCtrl);
}

int TRV_TaskManager::DoDuplicates(TRV_DupOperation* operation, TRV_List<uint32_t>* inputDirs,
                                  TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                  TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                  TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_DupManager* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_DupManager>(this, TRV_TASK_TYPE_DUPLICATES, init, name, task, startMode, commandGroupId,
                                       direct, actionCtrl);
}

int TRV_TaskManager::DoAttributes(TRV_AttrOperation* operation, TRV_List<uint32_t>* inputDirs,
                                  TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                  TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                  TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_AttrManager* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_AttrManager>(this, TRV_TASK_TYPE_ATTRIBUTES, init, name, task, startMode, commandGroupId,
                                        direct, actionCtrl);
}

int TRV_TaskManager::DoBenchmark(TRV_PerfOperation* operation, const char* name, TRV_TaskRef* task,
                                 uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_PerfManager* engine) { return engine->Init(operation); };
    return StartEngine<TRV_PerfManager>(this, TRV_TASK_TYPE_PERF, init, name, task, startMode, commandGroupId,
                                        direct, actionCtrl);
}

int TRV_TaskManager::DoCompare(TRV_CmpOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                               uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_CmpManager* engine) { return engine->Init(operation, name); };
    return StartEngine<TRV_CmpManager>(this, TRV_TASK_TYPE_COMPARE, init, name, task, startMode, commandGroupId,
                                       direct, actionCtrl);
}

namespace {

// The name a second stage runs under: the preview's command name, or its
// task type's description when it has none.
std::string PreviewName(const TRV_Task* preview)
{
    std::string name = preview->GetCommandName();
    return name.empty() ? std::string(preview->GetTaskTypeDescription()) : name;
}

} // namespace

int TRV_TaskManager::DoOrganize(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs,
                                TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_HsmEngine* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode, name); };
    return StartEngine<TRV_HsmEngine>(this, TRV_TASK_TYPE_ORGANIZE, init, name, task, startMode, commandGroupId,
                                      direct, actionCtrl);
}

int TRV_TaskManager::DoOrganizeScan(TRV_HsmOperation* operation, TRV_List<uint32_t>* inputDirs,
                                    TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name,
                                    TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_HsmPreviewScan* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_HsmPreviewScan>(this, TRV_TASK_TYPE_ORGANIZE_SCAN, init, name, task, startMode,
                                           commandGroupId, direct, actionCtrl);
}

int TRV_TaskManager::DoOrganizeProc(TRV_HsmOperation* operation, TRV_Task* preview, TRV_TaskRef* task,
                                    uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    if (!preview)
        return 0;
    const std::string name = PreviewName(preview);
    const uint32_t reportId = preview->GetReportId();
    auto init = [&](TRV_HsmPreviewProc* engine) {
        return engine->Init(operation, name.c_str()) && engine->LoadState(m_ReportManager, reportId);
    };
    return StartEngine<TRV_HsmPreviewProc>(this, TRV_TASK_TYPE_ORGANIZE_PROCESS, init, name.c_str(), task,
                                           startMode, commandGroupId, direct, actionCtrl, preview->GetTaskId());
}

int TRV_TaskManager::DoHash(TRV_HashOperation* operation, TRV_List<uint32_t>* inputDirs,
                            TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name, TRV_TaskRef* task,
                            uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_HashManager* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_HashManager>(this, TRV_TASK_TYPE_HASH, init, name, task, startMode, commandGroupId,
                                        direct, actionCtrl);
}

int TRV_TaskManager::DoCopy(TRV_CopyOperation* operation, TRV_List<uint32_t>* inputDirs,
                            TRV_List<uint32_t>* inputFiles, const char* name, TRV_TaskRef* task, uint32_t startMode,
                            uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_CopyManager* engine) { return engine->Init(operation, inputDirs, inputFiles); };
    return StartEngine<TRV_CopyManager>(this, TRV_TASK_TYPE_COPY, init, name, task, startMode, commandGroupId, direct,
                                        actionCtrl);
}

int TRV_TaskManager::DoSync(TRV_SyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                            uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SyncManager* engine) { return engine->Init(operation, name, 1); };
    return StartEngine<TRV_SyncManager>(this, TRV_TASK_TYPE_SYNC, init, name, task, startMode, commandGroupId, direct,
                                        actionCtrl);
}

int TRV_TaskManager::DoSyncProc(TRV_SyncOperation* operation, TRV_Task* preview, TRV_TaskRef* task,
                                uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    if (!preview)
        return 0;
    const std::string name = PreviewName(preview);
    const uint32_t reportId = preview->GetReportId();
    auto init = [&](TRV_SyncManager* engine) {
        return engine->Init(operation, name.c_str(), 1) && engine->LoadState(m_ReportManager, reportId);
    };
    return StartEngine<TRV_SyncManager>(this, TRV_TASK_TYPE_SYNC, init, name.c_str(), task, startMode,
                                        commandGroupId, direct, actionCtrl, preview->GetTaskId());
}

int TRV_TaskManager::DoFim(uint32_t commandId, TRV_FimOperation* operation, TRV_List<uint32_t>* inputDirs,
                           TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name, uint32_t update,
                           TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                           TRV_ActionCtrl* actionCtrl)
{
    if (!update) {
        // A verification needs the state an update stored.
        char dataFile[4096] = {};
        if (!TRV_FimOperation::BuildDataFileName(m_UserConfig, commandId, dataFile, sizeof(dataFile)))
            return 0;
        if (!TRV_IsFileExists(dataFile)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file integrity verification operation.");
            TRV_REPORT(TRV_LEVEL_ERROR, "The file system state file does not exist.");
            return 0;
        }
    }
    const uint32_t mode = update ? TRV_FIM_MODE_UPDATE : TRV_FIM_MODE_VERIFY;
    auto init = [&](TRV_FimManager* engine) {
        return engine->Init(commandId, operation, inputDirs, inputFiles, inputsMode, mode);
    };
    return StartEngine<TRV_FimManager>(this, TRV_TASK_TYPE_FIM, init, name, task, startMode, commandGroupId, direct,
                                       actionCtrl);
}

int TRV_TaskManager::DoScopy(TRV_ScopyOperation* operation, TRV_List<uint32_t>* inputDirs,
                             TRV_List<uint32_t>* inputFiles, uint32_t inputsMode, const char* name, TRV_TaskRef* task,
                             uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_ScopyManager* engine) { return engine->Init(operation, inputDirs, inputFiles, inputsMode); };
    return StartEngine<TRV_ScopyManager>(this, TRV_TASK_TYPE_SCOPY, init, name, task, startMode, commandGroupId,
                                         direct, actionCtrl);
}

int TRV_TaskManager::DoSsync(TRV_SsyncOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                             uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_SsyncManager* engine) { return engine->Init(operation, name); };
    return StartEngine<TRV_SsyncManager>(this, TRV_TASK_TYPE_SSYNC, init, name, task, startMode, commandGroupId,
                                         direct, actionCtrl);
}

int TRV_TaskManager::DoRealTimeSync(TRV_RtsOperation* operation, const char* name, TRV_TaskRef* task,
                                    uint32_t startMode, uint32_t commandGroupId, int direct,
                                    TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_RtsManager* engine) { return engine->Init(operation, name); };
    return StartEngine<TRV_RtsManager>(this, TRV_TASK_TYPE_RTSYNC, init, name, task, startMode, commandGroupId,
                                       direct, actionCtrl);
}

int TRV_TaskManager::DoDelete(TRV_DelOperation* operation, TRV_List<uint32_t>* inputDirs,
                              TRV_List<uint32_t>* inputFiles, const char* name, TRV_TaskRef* task, uint32_t startMode,
                              uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_DelManager* engine) { return engine->Init(operation, inputDirs, inputFiles); };
    return StartEngine<TRV_DelManager>(this, TRV_TASK_TYPE_DELETE, init, name, task, startMode, commandGroupId, direct,
                                       actionCtrl);
}

int TRV_TaskManager::DoMonitor(TRV_MonOperation* operation, TRV_List<uint32_t>* inputDirs, const char* name,
                               TRV_TaskRef* task, uint32_t startMode, uint32_t commandGroupId, int direct,
                               TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_MonManager* engine) { return engine->Init(operation, inputDirs); };
    return StartEngine<TRV_MonManager>(this, TRV_TASK_TYPE_MONITOR, init, name, task, startMode, commandGroupId,
                                       direct, actionCtrl);
}

uint32_t TRV_TaskManager::FindMonitorTask(TRV_List<uint32_t>* directories) const
{
    uint32_t found = TRV_NO_ID;
    ForEachTask([&](TRV_Task* task) {
        if (found != TRV_NO_ID || task->GetTaskType() != TRV_TASK_TYPE_MONITOR || !IsActiveStatus(task->GetStatus()))
            return;
        auto* engine = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
        if (engine && engine->AreDirsMonitored(directories))
            found = task->GetTaskId();
    });
    return found;
}

int TRV_TaskManager::CheckMonitorOverlap(TRV_List<uint32_t>* directories) const
{
    const uint32_t watching = FindMonitorTask(directories);
    if (watching == TRV_NO_ID)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "One or more specified directories already monitored by task - %ld",
               static_cast<long>(watching));
    return 0;
}

int TRV_TaskManager::ExecuteMonitorCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, uint32_t startMode,
                                           uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    TRV_MonOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading monitor command - %s"))
        return 0;
    if (!CheckMonitorOverlap(inputDirs))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoMonitor(&settings, inputDirs, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::DoStopMonitorTask(TRV_Task* task, int /*cancel*/)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    task->SetShowResults(1);
    task->SetResultCount(engine ? engine->GetTotalFiles() : 0);
    return 1;
}

int TRV_TaskManager::ExecuteHsmCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    TRV_HsmOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading organize command - %s"))
        return 0;
    settings.SetProcessMode(1);
    return DoOrganize(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task, startMode,
                      commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteHashCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    TRV_HashOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    return DoHash(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task, startMode,
                  commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteCopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    TRV_CopyOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading copy/move command - %s"))
        return 0;
    settings.SyncFrom(command);
    settings.GetProcessOptions()->SetDoMove(command->GetType() == TRV_TASK_TYPE_MOVE ? 1 : 0);
    return DoCopy(&settings, inputDirs, inputFiles, command->GetName(), task, startMode, commandGroupId, direct,
                  nullptr);
}

int TRV_TaskManager::ExecuteSyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                        TRV_TaskRef* task)
{
    TRV_SyncOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading sync command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    settings.SetProcessMode(2);
    return DoSync(&settings, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteFimCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    TRV_FimOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    settings.SetCommandName(command->GetName());
    return DoFim(command->GetId(), &settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), 0,
                 task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteScopyCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                         TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                         int direct, TRV_TaskRef* task)
{
    TRV_ScopyOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecuteScopyCommand: cannot load SCOPY operation"))
        return 0;
    return DoScopy(&settings, inputDirs, inputFiles, command->GetInputsMode(), command->GetName(), task, startMode,
                   commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteSsyncCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId,
                                         int direct, TRV_TaskRef* task)
{
    TRV_SsyncOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecuteSsyncCommand: cannot load SSYNC operation"))
        return 0;
    return DoSsync(&settings, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteRtsCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId, int direct,
                                       TRV_TaskRef* task)
{
    TRV_RtsOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "Error loading real-time sync command - %s"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoRealTimeSync(&settings, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::DoStopHashTask(TRV_Task* task, int /*cancel*/)
{
    auto* engine = dynamic_cast<TRV_HashManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    const TRV_HashOperation* settings = engine->GetHashOperation();
    if (settings->GetSaveReport()) {
        uint32_t error = 0;
        if (!engine->GetHashReport()->Export(settings->GetReportFile(), settings->GetReportType(), 5, &error))
            return 0;
    }
    task->SetShowResults(1);
    return 1;
}

int TRV_TaskManager::DoStopFimTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_FimManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    int result = 1;
    const TRV_FimOperation* settings = engine->GetFimOperation();
    if (!cancel && engine->GetProcessMode() == TRV_FIM_MODE_VERIFY && engine->GetChangedFiles() > 0 &&
        settings->GetActionList()->GetEnabledActions() > 0) {
        TRV_FimActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(settings, engine->GetFimReport(), engine->GetActionCtrl(), &userCommands)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            result = 0;
        }
        task->SetStartedCommands(userCommands > 0 ? 1 : 0);
    }
    task->SetShowResults(1);
    return result;
}

int TRV_TaskManager::ExecuteCompareCommand(TRV_Command* command, uint32_t startMode, uint32_t commandGroupId,
                                           int direct, TRV_TaskRef* task)
{
    TRV_CmpOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecuteCmpCommand: cannot load CMP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoCompare(&settings, command->GetName(), task, startMode, commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteDeleteCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                          TRV_List<uint32_t>* inputFiles, uint32_t startMode,
                                          uint32_t commandGroupId, int direct, TRV_TaskRef* task)
{
    TRV_DelOperation settings(m_UserConfig);
    ReadCommandSettingsOrDefaults(command, &settings);
    settings.SyncFrom(command);
    return DoDelete(&settings, inputDirs, inputFiles, command->GetName(), task, startMode, commandGroupId, direct,
                    nullptr);
}

int TRV_TaskManager::DoStopCompareTask(TRV_Task* task, int cancel)
{
    auto* engine = dynamic_cast<TRV_CmpManager*>(task->GetProcessManager());
    if (!engine)
        return 0;
    TRV_CmpReport* report = engine->GetCmpReport();
    const int enabled = engine->GetCmpOperation()->GetActionList()->GetEnabledActions() > 0;
    int result = 1;
    if (!cancel && enabled && report->GetTotalChanges() > 0) {
        TRV_CmpActionCtrl actions(m_Config, m_UserConfig, m_Profile);
        uint32_t userCommands = 0;
        if (!actions.ExecuteActions(engine->GetCmpOperation(), report, engine->GetActionCtrl(), &userCommands)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            result = 0;
        } else {
            task->SetStartedCommands(userCommands > 0 ? 1 : 0);
        }
    }
    task->SetShowResults(1);
    task->SetResultCount(report->GetChangeCount());
    return result;
}

int TRV_TaskManager::DoPZip(TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles, uint32_t inputsMode,
                            TRV_PZipOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                            uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_PZipManager* engine) { return engine->Init(inputDirs, inputFiles, inputsMode, operation); };
    return StartEngine<TRV_PZipManager>(this, TRV_TASK_TYPE_PZIP, init, name, task, startMode, commandGroupId, direct,
                                        actionCtrl);
}

int TRV_TaskManager::DoZip(TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles, uint32_t inputsMode,
                           TRV_ZipOperation* operation, const char* name, TRV_TaskRef* task, uint32_t startMode,
                           uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl)
{
    auto init = [&](TRV_ZipManager* engine) { return engine->Init(inputDirs, inputFiles, inputsMode, operation); };
    return StartEngine<TRV_ZipManager>(this, TRV_TASK_TYPE_ZIP, init, name, task, startMode, commandGroupId, direct,
                                       actionCtrl);
}

int TRV_TaskManager::ExecutePZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        int direct, TRV_TaskRef* task)
{
    TRV_PZipOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecutePZipCommand: cannot load PZIP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoPZip(inputDirs, inputFiles, command->GetInputsMode(), &settings, command->GetName(), task, startMode,
                  commandGroupId, direct, nullptr);
}

int TRV_TaskManager::ExecuteZipCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                       TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                       int direct, TRV_TaskRef* task)
{
    TRV_ZipOperation settings(m_UserConfig);
    if (!ReadCommandSettings(command, &settings, "TRV_TaskManager::ExecuteZipCommand: cannot load ZIP operation"))
        return 0;
    settings.SetCommandName(command->GetName());
    return DoZip(inputDirs, inputFiles, command->GetInputsMode(), &settings, command->GetName(), task, startMode,
                 commandGroupId, direct, nullptr);
}

// ---------------------------------------------------------------- records of a stopping task

int TRV_TaskManager::SaveProcessLog(TRV_Task* task)
{
    return TRV_TaskLog(m_Config, m_UserConfig).SaveProcessLog(task);
}

int TRV_TaskManager::SaveTasksLog(TRV_Task* task)
{
    return TRV_TaskLog(m_Config, m_UserConfig).SaveTasksLog(task);
}

namespace {

int WriteEventLogEntry(TRV_HbkConfig* config, TRV_Task* task, uint32_t offset, uint32_t level, const char* format)
{
    const uint32_t productType = config ? config->GetProductType() : 0;
    const char* source = TRV_HbkGetProductName(productType);
    char text[TRV_MAX_NAME * 2];
    snprintf(text, sizeof(text), format, task->GetCommandName().c_str());
    return TRV_SystemLog(source ? source : "", productType * 200 + offset, level, text);
}

} // namespace

int TRV_TaskManager::SendErrorToEventLog(TRV_Task* task)
{
    return WriteEventLogEntry(m_Config, task, 0, TRV_LEVEL_ERROR, "Harbrook Operation Failed: %s");
}

int TRV_TaskManager::SendWarningToEventLog(TRV_Task* task)
{
    return WriteEventLogEntry(m_Config, task, 1, TRV_LEVEL_WARNING, "Harbrook Operation Completed With Errors: %s");
}

int TRV_TaskManager::SendTaskNotification(TRV_Task* task, const char* kind, const char* recipients)
{
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    TRV_ProcessLog* log = engine ? engine->GetProcessLog() : nullptr;
    int enabled = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        enabled = m_UserConfig->GetEnableEmail();
    }
    if (!enabled || !task->GetActionCtrl())
        return 1;
    const std::string name = task->GetCommandName();
    const uint32_t status = engine ? engine->GetProcessStatus() : TRV_TASK_STATUS_FAILED;
    const char* titleFormat = "%s - Successfully Completed";
    switch (status) {
    case TRV_TASK_STATUS_FAILED:
        titleFormat = "%s - Operation Failed";
        break;
    case TRV_TASK_STATUS_CANCELED:
        titleFormat = "%s - Operation Canceled";
        break;
    case TRV_TASK_STATUS_COMPLETED_WITH_ERRORS:
        titleFormat = "%s - Completed With Errors";
        break;
    case TRV_TASK_STATUS_CHANGES_DETECTED:
        titleFormat = "%s - Completed With Changes";
        break;
    case TRV_TASK_STATUS_ABORTED:
        titleFormat = "%s - Operation Aborted";
        break;
    default:
        break;
    }
    char title[TRV_MAX_NAME * 2];
    snprintf(title, sizeof(title), titleFormat, name.c_str());
    char subject[TRV_MAX_NAME * 3];
    snprintf(subject, sizeof(subject), "Harbrook %s Notification: %s", kind ? kind : "", title);
    uint32_t icon = 3;
    switch (status) {
    case TRV_TASK_STATUS_FAILED:
    case TRV_TASK_STATUS_ABORTED:
        icon = 5;
        break;
    case TRV_TASK_STATUS_COMPLETED:
        icon = 1;
        break;
    case TRV_TASK_STATUS_RUNNING:
    case TRV_TASK_STATUS_PAUSED:
    case TRV_TASK_STATUS_CANCELED:
    case TRV_TASK_STATUS_COMPLETED_WITH_ERRORS:
    case TRV_TASK_STATUS_CHANGES_DETECTED:
        icon = 4;
        break;
    default:
        break;
    }
    TRV_TaskNotification notification;
    if (!notification.Open(title, 0, icon))
        return 0;
    if (TRV_ConfigObj* results = engine ? engine->GetResults() : nullptr)
        notification.AddSummary(results);
    if (log && log->GetErrorCount() > 0) {
        char errorsTitle[TRV_MAX_NAME];
        snprintf(errorsTitle, sizeof(errorsTitle), "%s Errors", task->GetTaskTypeDescription());
        if (!log->ExportReport(errorsTitle, 0, notification.GetText()))
            return 0;
    }
    if (!notification.Close())
        return 0;
    return task->GetActionCtrl()->SendNotification(m_UserConfig, recipients, subject, notification.GetText(), 0);
}
