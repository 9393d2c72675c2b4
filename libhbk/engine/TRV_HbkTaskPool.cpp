#include "engine/TRV_HbkTaskPool.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"

TRV_HbkTaskPool::TRV_HbkTaskPool() = default;

TRV_HbkTaskPool::TRV_HbkTaskPool(Queue* freeQueue, std::initializer_list<Queue*> stageQueues)
    : m_FreeQueue(freeQueue), m_StageQueues(stageQueues)
{
}

TRV_HbkTaskPool::~TRV_HbkTaskPool()
{
    Release();
}

void TRV_HbkTaskPool::Drain(Queue* queue)
{
    TRV_FileTask* task = nullptr;
    while (queue->PopItem(&task, 0)) {
    }
}

void TRV_HbkTaskPool::Clear(std::initializer_list<Queue*> queues)
{
    for (Queue* queue : queues)
        Drain(queue);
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

void TRV_HbkTaskPool::Release()
{
    for (Queue* queue : m_StageQueues)
        Drain(queue);
    if (m_FreeQueue)
        Drain(m_FreeQueue);
    m_Tasks.clear();
}

int TRV_HbkTaskPool::AllFree() const
{
    return m_FreeQueue && m_FreeQueue->Count() >= m_Tasks.size() ? 1 : 0;
}

int TRV_HbkTaskPool::Alloc(uint32_t count, const char* failText)
{
    Release();
    if (!m_FreeQueue || !m_FreeQueue->Setup(count))
        return 0;
    for (Queue* queue : m_StageQueues) {
        if (!queue->Setup(count))
            return 0;
    }
    m_Tasks.reserve(count);
    if (!Fill(m_FreeQueue, count, failText)) {
        Release();
        return 0;
    }
    return 1;
}
