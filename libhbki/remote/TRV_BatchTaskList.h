// TRV_BatchTaskList: the batch tasks of a batch command's latest start, in
// the order they were made (item id = BatchTaskId). Owns its tasks.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "remote/TRV_BatchTask.h"

class TRV_ConfigObj;

class TRV_BatchTaskList : public TRV_List<TRV_BatchTask*> {
public:
    TRV_BatchTaskList();
    ~TRV_BatchTaskList() override;
    TRV_BatchTaskList(const TRV_BatchTaskList&) = delete;
    TRV_BatchTaskList& operator=(const TRV_BatchTaskList&) = delete;

    // Creates and appends a task; the out task (may be null) is the new one.
    int AddTask(uint32_t id, uint32_t batchCommandId, uint32_t commandGroupId, uint32_t parentCommandId,
                const char* parentCommandName, uint32_t hostId, const char* hostName, TRV_BatchTask** task);
    // Appends (or pushes at the head, so in reverse order) an item for every
    // task to the other list; the items refer to the same tasks.
    int AddTasksToTail(TRV_List<TRV_BatchTask*>* list) const;
    int AddTasksToHead(TRV_List<TRV_BatchTask*>* list) const;
    int DeleteTask(uint32_t id);
    int ClearAll();

    // One sub-object per task named by its BatchTaskId, in list order.
    int Serialize(TRV_ConfigObj* object, int withShares) const;
    int Deserialize(const TRV_ConfigObj* object);
};
