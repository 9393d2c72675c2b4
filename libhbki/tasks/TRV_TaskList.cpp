/*
 * Empties a task list and moves it to and from configuration objects, one child object per task.
 * The list owns one reference per task, so each path that unlinks or fails to list a task also
 * releases it.
 */
#include "tasks/TRV_TaskList.h"

#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

int TRV_TaskList::ClearAll()
{
    while (Node* node = GetHead()) {
        TRV_Task* task = node->m_Item;
        // The node goes first, so the list never holds a task whose reference was already dropped.
        DeleteListItem(node);
        if (task)
            task->Release();
    }
    return 1;
}

int TRV_TaskList::Serialize(uint32_t n, TRV_ConfigObj* parent) const
{
    if (!parent)
        return 0;
    Node* node = GetTail();
    if (!node)
        return 1;
    // With five tasks and n = 2 this walks back from the fifth to the third, and tasks 3, 4 and 5
    // are written; n = 0 writes just the newest.
    for (uint32_t steps = 0; steps < n && node->m_Prev; ++steps)
        node = node->m_Prev;
    for (; node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(node->m_Item->GetTaskId()));
        auto* child = new (std::nothrow) TRV_ConfigObj(name, parent);
        if (!child || !child->IsObjectValid()) {
            delete child;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskList::Serialize: unable to create task object");
            return 0;
        }
        if (!node->m_Item->Serialize(child) || !parent->AddField(child)) {
            delete child;
            return 0;
        }
    }
    return 1;
}

int TRV_TaskList::Deserialize(const TRV_ConfigObj* parent)
{
    // The old tasks go before the parent is checked, so a null parent returns 0 with the list
    // empty.
    ClearAll();
    if (!parent)
        return 0;
    for (uint32_t index = 0; index < parent->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!parent->GetFieldByIndex(index, &field))
            continue;
        auto* child = dynamic_cast<TRV_ConfigObj*>(field);
        if (!child)
            continue;
        auto* task = new (std::nothrow) TRV_Task(nullptr);
        if (!task || !task->IsObjectValid()) {
            if (task)
                task->Release();
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskList::Deserialize: cannot create task object");
            return 0;
        }
        if (!task->Deserialize(child) || !AddItemToTail(task, task->GetTaskId())) {
            task->Release();
            return 0;
        }
    }
    return 1;
}
