#include "remote/TRV_BatchTaskList.h"

#include <cstdio>
#include <memory>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_BatchTaskList::TRV_BatchTaskList() = default;

TRV_BatchTaskList::~TRV_BatchTaskList()
{
    ClearAll();
}

int TRV_BatchTaskList::AddTask(uint32_t id, uint32_t batchCommandId, uint32_t commandGroupId,
                               uint32_t parentCommandId, const char* parentCommandName, uint32_t hostId,
                               const char* hostName, TRV_BatchTask** task)
{
    auto made = std::make_unique<TRV_BatchTask>();
    made->SetBatchTaskId(id);
    made->SetBatchCommandId(batchCommandId);
    made->SetCommandGroupId(commandGroupId);
    made->SetParentCommandId(parentCommandId);
    made->SetParentCommandName(parentCommandName);
    made->SetHostId(hostId);
    made->SetHostName(hostName);
    if (!AddItemToTail(made.get(), id))
        return 0;
    if (task)
        *task = made.get();
    made.release();
    return 1;
}

int TRV_BatchTaskList::AddTasksToTail(TRV_List<TRV_BatchTask*>* list) const
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (!list->AddItemToTail(node->m_Item, node->m_Item->GetBatchTaskId()))
            return 0;
    }
    return 1;
}

int TRV_BatchTaskList::AddTasksToHead(TRV_List<TRV_BatchTask*>* list) const
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (!list->AddItemToHead(node->m_Item, node->m_Item->GetBatchTaskId()))
            return 0;
    }
    return 1;
}

int TRV_BatchTaskList::DeleteTask(uint32_t id)
{
    TRV_BatchTask* task = nullptr;
    if (!DeleteItem(id, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchTaskList::DeleteTask: invalid task id - %lu", static_cast<unsigned long>(id));
        return 0;
    }
    delete task;
    return 1;
}

int TRV_BatchTaskList::ClearAll()
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    return 1;
}

int TRV_BatchTaskList::Serialize(TRV_ConfigObj* object, int withShares) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(node->m_Item->GetBatchTaskId()));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, withShares))
            return 0;
    }
    return 1;
}

int TRV_BatchTaskList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t index = 0; index < object->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(index, &field) || !field || !field->IsConfigObj())
            continue;
        auto task = std::unique_ptr<TRV_BatchTask>(new (std::nothrow) TRV_BatchTask());
        if (!task) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchTaskList::Deserialize: cannot create task object");
            return 0;
        }
        if (!task->Deserialize(static_cast<const TRV_ConfigObj*>(field)) ||
            !AddItemToTail(task.get(), task->GetBatchTaskId()))
            return 0;
        task.release();
    }
    return 1;
}
