#include "engine/TRV_HbkTaskPool.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"

TRV_HbkTaskPool::TRV_HbkTaskPool() = default;

TRV_HbkTaskPool::~TRV_HbkTaskPool() = default;

void TRV_HbkTaskPool::Clear(std::initializer_list<Queue*> queues)
{
    TRV_FileTask* task = nullptr;
    for (Queue* queue : queues) {
        while (queue->PopItem(&task, 0)) {
        }
    }
    m_Tasks.clear();
}

int TRV_HbkTaskPool::Fill(Queue* freeQueue, uint32_t count, const char* failText)
{
    for (uint32_t id = 0; id < count; ++id) {
        auto* task = new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_SCAN);
        if (!task || !task->IsObjectValid() || !freeQueue->PushItem(task)) {
            delete task;
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", failText);
            Clear({freeQueue});
            return 0;
        }
        task->SetId(id);
        m_Tasks.emplace_back(task);
    }
    return 1;
}
