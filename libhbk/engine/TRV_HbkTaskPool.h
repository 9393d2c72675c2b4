// TRV_HbkTaskPool: the fixed set of file tasks an engine run circulates
// through its ring queues (free tasks first, then the stages it feeds).
// The pool owns the tasks; the queues only point at them, so a task taken
// from a queue belongs to whoever took it until it is put back. Set up and
// released on the manager's thread while no worker runs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "containers/TRV_FastDataQueue.h"

class TRV_FileTask;

class TRV_HbkTaskPool {
public:
    using Queue = TRV_FastDataQueue<TRV_FileTask*>;

    // The free queue and the queues of the stages, each set up at the
    // pool's capacity by Alloc and emptied by Release.
    TRV_HbkTaskPool(Queue* freeQueue, std::initializer_list<Queue*> stageQueues);
    TRV_HbkTaskPool(const TRV_HbkTaskPool&) = delete;
    TRV_HbkTaskPool& operator=(const TRV_HbkTaskPool&) = delete;
    ~TRV_HbkTaskPool();

    // Releases the previous tasks, sets every queue up for count tasks and
    // puts tasks 0 to count - 1 (their ids) into the free queue. 0 when a
    // queue or a task cannot be made (failText reported) and nothing is
    // left allocated.
    int Alloc(uint32_t count, const char* failText);
    // Empties every queue and deletes the tasks.
    void Release();
    // Tasks made by the last Alloc.
    uint32_t Count() const { return static_cast<uint32_t>(m_Tasks.size()); }
    // 1 when every task is back in the free queue.
    int AllFree() const;
    // The task of an id (0 to Count() - 1), or null.
    TRV_FileTask* GetTask(uint32_t id) const { return id < m_Tasks.size() ? m_Tasks[id].get() : nullptr; }

    // Takes every item out of a queue without waiting.
    static void Drain(Queue* queue);

private:
    Queue* m_FreeQueue;
    std::vector<Queue*> m_StageQueues;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
};
