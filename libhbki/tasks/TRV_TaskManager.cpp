#include "tasks/TRV_TaskManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_SystemLog.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "monitor/TRV_MonManager.h"
#include "remote/TRV_BatchCommandList.h"
#include "tasks/TRV_TaskLog.h"
#include "settings/TRV_TaskNotification.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "search/TRV_SearchActionsCtrl.h"
#include "settings/actions/TRV_ActionCtrl.h"

namespace {

// Waits of the manager thread for a command: idle, and while tasks run or
// wait; the memory guard and the batch steps run about once a second.
constexpr uint32_t kQueueWait = 100;
constexpr uint32_t kBusyQueueWait = 10;
constexpr uint64_t kSlowStepUs = 1000000;
constexpr const char* kSaveRunningTasksOption = "Save Running Tasks Before Shutdown";

} // namespace

int TRV_TaskManager::IsRunningStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED ? 1 : 0;
}

int TRV_TaskManager::IsFailedStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_FAILED || status == TRV_TASK_STATUS_ABORTED ? 1 : 0;
}

int TRV_TaskManager::IsCompletedStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_COMPLETED || status == TRV_TASK_STATUS_CANCELED ||
                   status == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS || status == TRV_TASK_STATUS_CHANGES_DETECTED
               ? 1
               : 0;
}

void TRV_TaskManager::Lower(std::atomic<uint32_t>& counter)
{
    uint32_t value = counter.load();
    while (value > 0 && !counter.compare_exchange_weak(value, value - 1)) {
    }
}

int TRV_TaskManager::AdvancedNumber(TRV_HbkConfigUser* userConfig, const char* name)
{
    if (!userConfig)
        return 0;
    std::lock_guard<std::mutex> lock(userConfig->GetLock());
    return userConfig->GetAdvancedOption(name);
}

int TRV_TaskManager::IsActiveStatus(uint32_t status)
{
    return status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING || IsRunningStatus(status) ? 1 : 0;
}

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

int TRV_TaskManager::Init(int periodicJobsOff)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING)
        return 1;
    m_PeriodicJobsOff = periodicJobsOff;
    RestoreState();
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
    // What was still running or waiting is listed after the restart as
    // stopped with the server.
    SaveState();
    m_StateFile.clear();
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
        // A paused task holds its running slot: it is counted as paused.
        uint32_t paused = 0;
        ForEachTask([&paused](TRV_Task* task) { paused += task->GetStatus() == TRV_TASK_STATUS_PAUSED ? 1 : 0; });
        const uint32_t running = GetRunningTaskCount() - std::min(paused, GetRunningTaskCount());
        const uint32_t completed = GetCompletedTaskCount();
        const uint32_t failed = GetErrorTaskCount();
        append(running, "Running");
        append(paused, "Paused");
        append(completed, "Completed");
        append(GetPendingTaskCount(), "Pending");
        append(failed, "Failed");
        if (running || paused || completed)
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

void TRV_TaskManager::SetReadOnlyCheck(std::function<int()> check)
{
    std::lock_guard<std::mutex> lock(m_ReadOnlyCheckLock);
    m_ReadOnlyCheck = std::move(check);
}

namespace {

// The innermost saved command's start running on this thread.
thread_local TRV_TaskManager::StartingCommand* t_Starting = nullptr;

}  // namespace

std::string TRV_TaskManager::KindChanges(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_CHANGES_FILES) ? "deletes, moves or changes the files it works on"
                                                         : std::string();
}

TRV_TaskManager::StartingCommand::StartingCommand(uint32_t type, std::string changes)
    : m_Type(type), m_Changes(std::move(changes)), m_Outer(t_Starting)
{
    t_Starting = this;
}

TRV_TaskManager::StartingCommand::~StartingCommand()
{
    t_Starting = m_Outer;
}

const std::string* TRV_TaskManager::StartingCommand::ChangesOf(uint32_t type)
{
    return t_Starting && t_Starting->m_Type == type ? &t_Starting->m_Changes : nullptr;
}

int TRV_TaskManager::IsReadOnlyNow() const
{
    std::lock_guard<std::mutex> lock(m_ReadOnlyCheckLock);
    return m_ReadOnlyCheck && m_ReadOnlyCheck() ? 1 : 0;
}

int TRV_TaskManager::RefusesStart(uint32_t type, const char* name) const
{
    const std::string* changes = StartingCommand::ChangesOf(type);
    return RefusesStart(type, name, changes ? *changes : KindChanges(type));
}

int TRV_TaskManager::RefusesStart(uint32_t /*type*/, const char* name, const std::string& changes) const
{
    if (changes.empty() || !IsReadOnlyNow())
        return 0;
    TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_READ_ONLY_START_WHY, name && *name ? name : "(unnamed)", changes.c_str());
    return 1;
}

std::shared_ptr<TRV_ReadOnlyGate> TRV_TaskManager::MakeGate(const char* name) const
{
    std::function<int()> check;
    {
        std::lock_guard<std::mutex> lock(m_ReadOnlyCheckLock);
        check = m_ReadOnlyCheck;
    }
    // No mode, no gate (the utility's own runs).
    if (!check)
        return nullptr;
    // The server's own files stay writable only where a writer of them
    // holds an own-state scope (TRV_ReadOnlyGate.h), on every thread alike.
    return std::make_shared<TRV_ReadOnlyGate>(std::move(check),
                                              std::string("the task ") + (name && *name ? name : "(unnamed)"));
}

int TRV_TaskManager::RefusesTakeUp(const TRV_Task* task) const
{
    if (!task)
        return 0;
    const std::string changes = task->GetChangesFiles();
    if (changes.empty() || !IsReadOnlyNow())
        return 0;
    const std::string name = task->GetCommandName();
    TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_READ_ONLY_TAKE_UP, name.empty() ? "(unnamed)" : name.c_str(),
               changes.c_str());
    return 1;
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

uint32_t TRV_TaskManager::ThreadFunc()
{
    // The manager keeps the server's own state (the task list, the reports,
    // the commands' last runs); the tasks' own steps run without it.
    TRV_OwnStateScope own;
    TRV_Event* stop = GetStopEvent();
    if (stop->Wait(0) == 1)
        return 1;
    uint64_t lastSlowStep = 0;
    for (uint64_t pass = 0;; ++pass) {
        // While tasks run or wait the thread looks at them often, so that a
        // finished task frees its place at once; idle, it sleeps longer.
        const int busy = m_RunningTasks.load() > 0 || m_PendingTasks.load() > 0;
        TakeCommands(busy ? kBusyQueueWait : kQueueWait);
        const uint64_t now = TRV_GetTickCountUs();
        const int slowStep = pass == 0 || now - lastSlowStep >= kSlowStepUs;
        if (slowStep)
            lastSlowStep = now;
        if (m_RunningTasks.load() > 0) {
            if (IsReadOnlyNow())
                StopChangingTasks();
            CheckRunningTasks();
            if (slowStep)
                CheckFreeMemory();
        }
        TrimTaskList(nullptr);
        while (m_PendingTasks.load() > 0 && ActiveLimitAllows() && StartNextTask()) {
        }
        if (!m_PeriodicJobsOff)
            CheckPeriodicJobs();
        if (slowStep)
            ManageBatchTasks();
        SaveState();
        if (stop->Wait(0) == 1)
            break;
    }
    return 1;
}

uint32_t TRV_TaskManager::GetActiveLimit() const
{
    uint32_t limit = 1;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        limit = m_UserConfig->GetMaxActiveTasks();
    }
    return limit;
}

uint32_t TRV_TaskManager::GetRunningFiniteCount() const
{
    const uint32_t running = m_RunningTasks.load();
    const uint32_t continuous = m_RunningContinuous.load();
    return running > continuous ? running - continuous : 0;
}

int TRV_TaskManager::ActiveLimitAllows() const
{
    return GetRunningFiniteCount() < GetActiveLimit() ? 1 : 0;
}

int TRV_TaskManager::IsContinuous(const TRV_Task* task)
{
    return TRV_OperationHas(task->GetTaskType(), TRV_OP_CONTINUOUS);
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
    command->Result = result;
    m_CommandCount.fetch_add(1);
    return result;
}

void TRV_TaskManager::Answer(tagTRV_TASK_CMD* command)
{
    if (command->TaskData) {
        command->TaskData->SetStatus(command->Result ? 1 : 0);
        command->TaskData->GetReady()->Set();
    }
    if (command->Task)
        command->Task->Release();
    EndWaited(command);
    delete command;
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
    TrimTaskList(task);
    if (task->IsUserCommand() && m_UserConfig) {
        const std::string name = task->GetCommandName();
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info)
            info->SetTaskId(task->GetTaskId());
    }
    // A task that runs until stopped never waits; one that ends by itself
    // waits while the finite tasks already fill "MaxActiveTasks", and says
    // so.
    const uint32_t running = GetRunningFiniteCount();
    const uint32_t limit = GetActiveLimit();
    if (task->GetStartMode() != 1 && !IsContinuous(task) && running > 0 && running >= limit) {
        char waiting[TRV_TASK_TEXT];
        snprintf(waiting, sizeof(waiting), "Pending: %lu of MaxActiveTasks %lu running",
                 static_cast<unsigned long>(running), static_cast<unsigned long>(limit));
        task->SetStatus(TRV_TASK_STATUS_PENDING);
        task->SetStatusString(waiting);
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
    task->SetEndedWithWarnings(0);
    task->SetLeftOut({});
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    int started = 0;
    {
        // The engine's threads, made here, hold the task's gate; its start
        // has none of the server's own state.
        TRV_ThreadGateScope gate(task->GetGate());
        TRV_NoOwnStateScope none;
        started = engine && engine->StartProcess() ? 1 : 0;
    }
    task->SetStatus(started ? TRV_TASK_STATUS_RUNNING : TRV_TASK_STATUS_FAILED);
    task->SetStatusString(started ? "Running" : "Error");
    const std::string name = task->GetCommandName();
    if (task->IsUserCommand() && m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info) {
            if (started) {
                info->UpdateStartDateTime();
            } else {
                info->SetRunning(0);
                info->SetLastStatus(TRV_TASK_STATUS_FAILED);
            }
        }
    }
    if (previous == TRV_TASK_STATUS_PENDING)
        Lower(m_PendingTasks);
    if (started) {
        m_RunningTasks.fetch_add(1);
        if (IsContinuous(task))
            m_RunningContinuous.fetch_add(1);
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
    // A task that waited is asked again: the mode may have gone on since.
    if ((status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING || status == TRV_TASK_STATUS_PAUSED) &&
        RefusesTakeUp(task)) {
        // A paused task stays paused (it continues once the mode is off);
        // one that never ran ends, with the reason.
        if (status != TRV_TASK_STATUS_PAUSED)
            CancelForReadOnly(task);
        task->MarkReady();
        m_TasksStatus.fetch_add(1);
        return 0;
    }
    if (status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING) {
        DoStartTask(task, 1);
    } else if (status == TRV_TASK_STATUS_PAUSED) {
        TRV_ThreadGateScope gate(task->GetGate());
        TRV_NoOwnStateScope none;
        if (TRV_HbkProcessManager* engine = task->GetProcessManager())
            engine->Continue();
        task->SetStatus(TRV_TASK_STATUS_RUNNING);
        task->SetStatusString("Running");
    } else {
        // A resume that comes after the task started or ended by itself (a
        // client's start of a pending command under load) is no fault.
        TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_TaskManager::DoContinueTask: Invalid task status - %ld",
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

void TRV_TaskManager::RestoreState()
{
    if (m_StateFile.empty() || !TRV_IsPathExists(m_StateFile.c_str()))
        return;
    TRV_ConfigObj saved("TaskList", nullptr);
    uint32_t error = 0;
    if (!saved.Load(m_StateFile.c_str(), nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the task list of the former run (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), m_StateFile.c_str());
        return;
    }
    int saveTasksLogs = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        saveTasksLogs = m_UserConfig->GetSaveTasksLogs();
    }
    uint32_t nextId = 1;
    for (uint32_t index = 0; index < saved.GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        auto* entry = saved.GetFieldByIndex(index, &field) && field && field->IsConfigObj()
                          ? static_cast<TRV_ConfigObj*>(field)
                          : nullptr;
        if (!entry)
            continue;
        // The new task's one reference is the list's.
        TRV_Task* task = new (std::nothrow) TRV_Task(this);
        if (!task)
            continue;
        int listed = 0;
        if (task->IsObjectValid() && task->Deserialize(entry) && task->GetTaskId() != TRV_NO_ID) {
            std::unique_lock<std::shared_mutex> lock(m_ListLock);
            listed = m_TaskList.AddItemToTail(task, task->GetTaskId());
        }
        if (!listed) {
            task->Release();
            continue;
        }
        nextId = std::max(nextId, task->GetTaskId() + 1);
        if (IsActiveStatus(task->GetStatus())) {
            task->SetStatus(TRV_TASK_STATUS_ABORTED);
            task->SetStatusString(TRV_TASK_ABORTED_BY_STOP);
            TRV_REPORT(TRV_LEVEL_WARNING, "%s: %s", TRV_TASK_ABORTED_BY_STOP, task->GetCommandName().c_str());
            if (saveTasksLogs)
                SaveTasksLog(task);
        }
        if (IsFailedStatus(task->GetStatus()))
            m_FailedTasks.fetch_add(1);
        else if (IsCompletedStatus(task->GetStatus()))
            m_CompletedTasks.fetch_add(1);
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_ListLock);
        m_TaskList.SetNextItemId(nextId);
    }
    m_TasksStatus.fetch_add(1);
}

void TRV_TaskManager::SaveState()
{
    TRV_OwnStateScope own;
    const uint32_t status = m_TasksStatus.load();
    if (m_StateFile.empty() || (m_StateSaved && status == m_SavedStatus))
        return;
    TRV_ConfigObj list("TaskList", nullptr);
    if (!SerializeTasks(TRV_TASK_STATE_ENTRIES - 1, &list))
        return;
    uint32_t error = 0;
    const int saved = list.Save(m_StateFile.c_str(), nullptr, &error);
    // A failure is said once, not at every change.
    if (!saved && m_StateWritable)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the task list (ERR:%lu) - %s", static_cast<unsigned long>(error),
                   m_StateFile.c_str());
    m_StateWritable = saved;
    m_SavedStatus = status;
    m_StateSaved = 1;
}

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
