// TRV_TaskManager: the batch commands: their start, their steps while they
// run, and their stop.
#include "tasks/TRV_TaskManager.h"

#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Reporter.h"
#include "commands/TRV_CommandList.h"
#include "remote/TRV_BatchCommandList.h"
#include "config/TRV_HbkConfigUser.h"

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

namespace {

// Saved command types a batch command runs: search, classification, disk
// space and duplicates.
bool IsBatchAnalysis(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_BATCH_ANALYSIS) == 1;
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
            if (TRV_OperationHas(type, TRV_OP_GROUP)) {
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
