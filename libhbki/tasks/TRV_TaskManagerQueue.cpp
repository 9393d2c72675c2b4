// TRV_TaskManager: the command queue (what other threads send the manager
// thread), starting tasks, and the limits: deleting finished tasks, the
// pending tasks, the memory guard and the periodic jobs.
#include "tasks/TRV_TaskManager.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "process/TRV_MemoryStatus.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "text/TRV_Time.h"
#include "remote/TRV_BatchCommandList.h"

namespace {

// Held as 64 bits so that CheckFreeMemory compares whole byte counts: a minimum of 4096 MB is
// 4294967296 bytes, which would wrap to 0 in 32 bits.
constexpr uint64_t kMegabyte = 1048576;
// The most commands one pass takes, saved and answered together.
constexpr uint32_t kCommandBurst = 32;

} // namespace

// Pays back what SendCommand took for the waited task: one BeginCommand and one reference. The
// pointer is cleared first, so a second call on the same command does nothing. EndCommand comes
// before Release because that release may drop the last reference to the task.
void TRV_TaskManager::EndWaited(tagTRV_TASK_CMD* command)
{
    if (TRV_Task* waited = command->Waited) {
        command->Waited = nullptr;
        waited->EndCommand();
        waited->Release();
    }
}

// Queues one command for the manager's thread. A return of 1 means only that the command is in the
// queue, not that it was carried out. A start passes the task itself; the other senders here pass
// an id and set resetReady, so that the listed task is marked as having a command under way.
int TRV_TaskManager::SendCommand(uint32_t opCode, uint32_t id, TRV_Task* task, TRV_TaskData* taskData,
                                 int resetReady)
{
    // Held from the accepting check to the push, so sends from several threads go through one at a
    // time.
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
    // The task is marked before the push: a caller that waits right after sending, as
    // StartSavedCommand does, then waits for this command and does not find the task ready from
    // before. An id that is not in the list is still queued, with no task to wait on.
    if (resetReady && !task) {
        std::shared_lock<std::shared_mutex> lock(m_ListLock);
        TRV_Task* listed = nullptr;
        if (FindTaskLocked(id, &listed)) {
            listed->AddRef();
            listed->BeginCommand();
            command->Waited = listed;
        }
    }
    // Two references are taken because two fields point to the task: one goes with the command's
    // task pointer, the other with Waited, which EndWaited gives back.
    if (task) {
        task->AddRef();
        // The start is answered once the saved list holds the task.
        task->AddRef();
        task->BeginCommand();
        command->Waited = task;
    }
    if (!m_Queue.PushItem(command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager: command queue overflow");
        // Undoes both references in turn, this one for the command's task pointer and EndWaited
        // for the other, along with its BeginCommand. For a command sent by id, EndWaited alone
        // has anything to undo.
        if (task)
            task->Release();
        EndWaited(command);
        delete command;
        return 0;
    }
    return 1;
}

// Takes up to kCommandBurst commands in three steps: carry out all, save once, answer all. With 40
// commands queued, one pass takes at most 32 and writes the state once for them; the rest wait for
// the next pass. Returns how many were taken, 0 when none came in the given time, and then nothing
// is saved.
uint32_t TRV_TaskManager::TakeCommands(uint32_t milliseconds)
{
    tagTRV_TASK_CMD* commands[kCommandBurst] = {};
    const uint32_t taken = TRV_PopItems(&m_Queue, commands, kCommandBurst, milliseconds);
    for (uint32_t index = 0; index < taken; ++index) {
        if (commands[index])
            CarryOut(commands[index]);
    }
    // A start answered before the list that holds it is on disk would be
    // lost to a kill that comes in between: one save for the whole burst,
    // then the answers.
    if (taken)
        SaveState();
    for (uint32_t index = 0; index < taken; ++index) {
        if (commands[index])
            Answer(commands[index]);
    }
    return taken;
}

// Like the other senders by id below, this returns once the command is queued, so the task may
// still be running when the caller gets 1. A caller that needs the result has to wait for the task
// to be ready.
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
    // Refused at once, to the caller, when the task may not go on now; the
    // manager's thread asks again as it takes the command.
    {
        // The lock ends with this block because SendCommand takes m_ListLock again for a command
        // sent by id, and one thread must not lock a std::shared_mutex twice. An unknown id is not
        // refused here; its command is queued all the same.
        std::shared_lock<std::shared_mutex> lock(m_ListLock);
        TRV_Task* task = nullptr;
        if (FindTaskLocked(taskId, &task) && task && RefusesTakeUp(task))
            return 0;
    }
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

// Finds the first task from the head of the list that is neither active nor visible, and is not
// the one to keep. It hands out an id and no pointer, since the list lock is gone on return and
// the task could go with it. With a null taskId it only tells whether such a task exists, which is
// how StartTask uses it.
int TRV_TaskManager::GetTaskForDelete(uint32_t* taskId, const TRV_Task* keep) const
{
    std::shared_lock<std::shared_mutex> lock(m_ListLock);
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        TRV_Task* task = node->m_Item;
        if (task != keep && !IsActiveStatus(task->GetStatus()) && !task->IsVisible()) {
            if (taskId)
                *taskId = task->GetTaskId();
            return 1;
        }
    }
    return 0;
}

// Deletes finished tasks until the list is within its limit, sparing the one in keep. The limit is
// not forced: with a limit of 10, 12 tasks listed and one of them deletable, it stops at 11.
// Without a user configuration the limit is 0, so each task that may be deleted goes.
void TRV_TaskManager::TrimTaskList(const TRV_Task* keep)
{
    uint32_t maxTasks = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        maxTasks = m_UserConfig->GetMaxTaskCount();
    }
    uint32_t oldest = TRV_NO_ID;
    while (GetTaskCount() > maxTasks && GetTaskForDelete(&oldest, keep)) {
        // A failed delete ends the loop; the next search would pick the same task again and never
        // finish.
        if (!DoDeleteTask(oldest, 0))
            break;
    }
}

// Starts a saved command unless a top-level user task of that name is already active: a paused one
// is continued, another is reported as running. It waits for the manager's thread to take up the
// continue, so it must not be called on that thread, which would then wait for itself.
TRV_TaskManager::SavedStart TRV_TaskManager::StartSavedCommand(const char* name,
                                                               const std::function<int(uint32_t*)>& start,
                                                               uint32_t* taskId)
{
    if (!name || !*name || !taskId)
        return SavedStart::Failed;
    // Held to the end, through the start or the wait. Two callers with the same name could
    // otherwise both find nothing active and start the command twice.
    std::lock_guard<std::mutex> decided(m_SavedStartLock);
    TRV_TaskRef active;
    {
        // Only the search runs under the list lock; ContinueTask below takes it again. The
        // reference in active keeps the task alive once the lock is released. If several tasks
        // match, the last one in the list is used.
        std::shared_lock<std::shared_mutex> lock(m_ListLock);
        for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
            TRV_Task* task = node->m_Item;
            if (task->IsUserCommand() && task->IsTopLevelCommand() && IsActiveStatus(task->GetStatus()) &&
                task->GetCommandName() == name)
                active.Reset(task);
        }
    }
    if (!active)
        return start(taskId) ? SavedStart::Submitted : SavedStart::Failed;
    *taskId = active->GetTaskId();
    if (active->GetStatus() != TRV_TASK_STATUS_PAUSED)
        return SavedStart::AlreadyRunning;
    if (!ContinueTask(active->GetTaskId()))
        return SavedStart::Failed;
    // Taken up before the next start is decided, which then finds it running.
    while (!WaitTaskReady(active, 100)) {
        if (!IsRunning())
            break;
    }
    // The manager's thread may have refused it meanwhile (the read-only mode).
    if (active->GetStatus() == TRV_TASK_STATUS_PAUSED || !IsActiveStatus(active->GetStatus()))
        return SavedStart::Failed;
    return SavedStart::Resumed;
}

// Checks the limits, builds the task and hands it to the manager's thread, or starts it here when
// direct is set. On a return of 0 the engine in manager still belongs to the caller; on 1 the task
// owns it. The function's own reference to the task is released on each way out.
int TRV_TaskManager::StartTask(uint32_t taskType, TRV_HbkProcessManager* manager, const char* commandName,
                               uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl,
                               TRV_TaskRef* out, uint32_t replacedTaskId)
{
    // Cleared before any check, so a refused start leaves no earlier task in the caller's
    // reference.
    if (out)
        out->Reset(nullptr);
    // What the task does to files: its command's settings when a saved
    // command's start makes it, else its kind.
    const std::string* starting = StartingCommand::ChangesOf(taskType);
    const std::string changes = starting ? *starting : KindChanges(taskType);
    if (!manager || RefusesStart(taskType, commandName, changes))
        return 0;
    uint32_t maxTasks = 0;
    uint32_t maxActive = 1;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        maxTasks = m_UserConfig->GetMaxTaskCount();
        maxActive = m_UserConfig->GetMaxActiveTasks();
    }
    // A full list makes room when the task is taken up (DoStartTask), on
    // the manager's thread: starts from several threads at once would all
    // pick the same oldest task here and leave the list growing. A list
    // full of active tasks still takes one that has a place to run now;
    // the list is trimmed back as tasks end.
    const int placeToRun = m_RunningTasks.load() + m_PendingTasks.load() < maxActive;
    if (GetTaskCount() >= maxTasks && !GetTaskForDelete(nullptr) && !placeToRun) {
        // One line: a client shows the last message of a refusal.
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_TASK_QUEUE_FULL, static_cast<unsigned long>(maxTasks),
                   static_cast<unsigned long>(maxActive));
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
    task->SetChangesFiles(changes);
    task->SetGate(MakeGate(commandName));
    task->SetProcessManager(manager);
    task->SetStartMode(startMode);
    task->SetCommandGroupId(commandGroupId);
    task->SetStopEvent(GetStopEvent());
    // An empty name counts as none: the task is then not a user command and no running mark is
    // set.
    const int named = commandName && *commandName ? 1 : 0;
    if (named) {
        task->SetCommandName(commandName);
        task->SetUserCommand(1);
    }
    if (!task->Init(actionCtrl)) {
        task->Release();
        return 0;
    }
    // Comes after Init, so that a task that cannot be set up leaves the one it would replace in
    // the list. A direct start deletes at once, any other sends the delete to the manager's thread
    // ahead of the start.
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
    // Ownership passes only now: the returns above release the task, and the caller still needs
    // the engine then. It is set before the hand-over because the task may run, and end, before
    // SendCommand returns.
    task->SetOwnsProcessManager(1);
    if (direct) {
        DoStartTask(task);
    } else if (!SendCommand(TRV_TASK_CMD_START, TRV_NO_ID, task, nullptr, 0)) {
        mark(0);
        // The engine and a given action controller stay the caller's.
        task->SetOwnsProcessManager(0);
        if (actionCtrl)
            task->ReturnActionCtrl();
        // The engine outlives the task on this path, so its pointer to the action controller is
        // cleared before the task is released.
        manager->SetActionCtrl(nullptr);
        task->Release();
        return 0;
    }
    // Reached only by tasks that were handed over; the refusals above have returned and are not
    // counted.
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->AddTotalTasks();
        m_UserConfig->UpdateTasksStats(taskType);
    }
    // The caller's reference is taken before the function drops its own, as a task that ended at
    // once may have no other left.
    if (out)
        out->Reset(task);
    task->Release();
    return 1;
}

// Starts the pending task with the highest priority. The comparison is strict, so among equals the
// one nearer the head goes first: of priorities 1, 2, 2 the first 2 is taken. Returns 0 only when
// nothing is pending; a task canceled for the read-only mode also gives 1, since the queue moved
// on.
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
    // Asked again as it leaves the queue: the mode may have gone on since.
    if (RefusesTakeUp(next)) {
        CancelForReadOnly(next);
        return 1;
    }
    DoStartTask(next, 1);
    return 1;
}

// Stops all tasks when free physical memory falls below the configured minimum, and returns 1 only
// then. If the check is off or the memory status cannot be read it returns 0, so a failed reading
// never cancels work.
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
    // A minimum of 256 MB is 268435456 bytes; exactly that much free still passes. The cast makes
    // the product 64 bits wide.
    if (memory.AvailPhys >= static_cast<uint64_t>(minimum) * kMegabyte)
        return 0;
    TRV_REPORT(TRV_LEVEL_ERROR, "Not enough system memory (less than %lu MB)", static_cast<unsigned long>(minimum));
    TRV_REPORT(TRV_LEVEL_ERROR, "Canceling all running tasks ...");
    DoStopAllTasks();
    return 1;
}

// Works in two steps: the ready jobs are copied under the configuration lock, then their commands
// are started without it. The second step takes the same mutex for each command, and a std::mutex
// cannot be locked twice by one thread. Returns 1 once the jobs were checked, even if none was
// ready.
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
    // A job's command is the one the stored list holds now (another program
    // may have renamed or deleted it).
    m_UserConfig->TakeInFileChanges();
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
            // Marked as started under the same lock and with the same time as the IsReady check,
            // before any of its commands runs. A command that later fails to start does not undo
            // this.
            job->Start(now);
            ready.push_back(std::move(entry));
        }
    }
    uint32_t visited = 0;
    for (const ReadyJob& job : ready) {
        TRV_REPORT(TRV_LEVEL_INFO, "Trigger Periodic Job: %s", job.Name.c_str());
        for (uint32_t commandId : job.Commands) {
            std::string name;
            // Stays 1 for a command that is gone from the list or still running, so a job that
            // comes round again does not start a second copy. The name is copied, as info may not
            // be used once the lock is released.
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
                // ExecMode 1 gives start mode 1 to each command of the job. Otherwise only the
                // very first command of this check gets it, and only if its job has priority 2:
                // visited runs on across jobs and counts skipped commands too. Two ready jobs of
                // priority 2 with ExecMode 0 thus give 1 to the first command of the first job and
                // 0 to the rest.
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

// Goes through the active batch tasks and settles those whose process task has ended or is gone:
// the result is counted in the batch command, then the list entry, the copied command and the
// process task are removed.
int TRV_TaskManager::ManageActiveTasks()
{
    for (auto* node = m_ActiveBatch.GetHead(); node;) {
        // Read before anything else, as DeleteListItem below removes the node the loop stands on.
        auto* next = node->m_Next;
        TRV_BatchTask* batchTask = node->m_Item;
        TRV_BatchCommand* command = nullptr;
        // If the batch command is no longer there, command stays null: the counting is skipped,
        // but the entry, the copy and the task are still cleaned up.
        m_BatchCommands->GetCommand(batchTask->GetBatchCommandId(), &command);
        TRV_TaskRef task;
        const uint32_t processTaskId = batchTask->GetProcessTaskId();
        const int found = processTaskId != TRV_NO_ID && GetTask(processTaskId, &task) && task;
        const uint32_t status = found ? task->GetStatus() : 0;
        // These four statuses leave the entry in place for a later pass; any other one settles it.
        // A missing task gets status 0, so it never waits here and is counted both as completed
        // and as an error.
        if (found && (status == 10 || status == 11 || status == 12 || status == 14)) {
            node = next;
            continue;
        }
        if (!found)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManageActiveTasks: invalid task id - %lu",
                       static_cast<unsigned long>(processTaskId));
        batchTask->SetProcessStatus(status);
        // The report id is kept in the batch task because the process task that holds it is
        // deleted below.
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

// Moves at most one batch task per call from the pending to the active list, copies its command
// under a name of its own, points the copy at the task's shares and starts it. Returns 1 also when
// nothing is pending or the active list is full, and 0 when a step fails.
int TRV_TaskManager::ManagePendingTasks()
{
    // A configured limit of 0 counts as 1, so pending batch tasks still move.
    const uint32_t limit = m_UserConfig && m_UserConfig->GetMaxBatchTasks() ? m_UserConfig->GetMaxBatchTasks() : 1;
    if (!m_PendingBatch.GetHead() || m_ActiveBatch.Count() >= limit)
        return 1;
    // The item is read before its node goes. It joins the active list before any step that can
    // fail, because ManageActiveTasks looks only there.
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
        // Without a group the parent is found by its own id and copied whole. With one, the id
        // names the group, and the command inside it is found by its name.
        if (batchTask->GetCommandGroupId() == TRV_NO_ID) {
            if (!list->GetCommandInfo(batchTask->GetParentCommandId(), &info) || !info) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::ManagePendingTasks: invalid parent command id - %lu",
                           static_cast<unsigned long>(batchTask->GetParentCommandId()));
                return 0;
            }
            // The batch task's id keeps the copies for one host apart: command "Nightly", host
            // "web1" and id 7 give "Nightly - web1 (7)".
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
        // Each share becomes an input directory of the copy; the list of files is passed empty.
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
    // Runs after the block that holds the configuration lock, since StartTask takes the same
    // mutex. A start that gives back no task counts as failed too: without its id the batch task
    // could not be followed.
    if (!ExecuteCommand(copyName, nullptr, nullptr, 1, TRV_NO_ID, 1, &task) || !task) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - cannot start command - %s", batchTask->GetParentCommandName(), copyName);
        return 0;
    }
    // One of the statuses ManageActiveTasks leaves alone. It replaces the 0 set above and stands
    // until that method writes the task's final status.
    batchTask->SetProcessStatus(11);
    batchTask->SetProcessTaskId(task->GetTaskId());
    TRV_BatchCommand* command = nullptr;
    if (m_BatchCommands->GetCommand(batchTask->GetBatchCommandId(), &command) && command) {
        command->AddRunningTask();
        command->UpdateTasksStatus();
    }
    return 1;
}
