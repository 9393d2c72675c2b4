// TRV_HbkTaskPool: the fixed set of file tasks that one engine run
// circulates through its ring queues (free tasks first, then the stages it
// feeds: scanned, processed ...): each task is in exactly one queue or one
// stage at a time, and the pool owns them all; the queues only point at
// them. Used on the owner's thread between runs while no worker runs.
//
// A pool made with its queues sets them up and fills them itself (Alloc,
// Release); a pool made without them is given the queues on each call
// (Fill, Clear).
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

    TRV_HbkTaskPool();
    // The free queue and the queues of the stages (the pool's to set up and
    // empty); they must outlive the pool.
    TRV_HbkTaskPool(Queue* freeQueue, std::initializer_list<Queue*> stageQueues);
    TRV_HbkTaskPool(const TRV_HbkTaskPool&) = delete;
    TRV_HbkTaskPool& operator=(const TRV_HbkTaskPool&) = delete;
    // Empties the pool's own queues (when it has them) and deletes the tasks.
    ~TRV_HbkTaskPool();

    // Empties the queues (whatever they hold, null wake-ups included) and
    // deletes every task.
    void Clear(std::initializer_list<Queue*> queues);
    // count new scan tasks, ids 0 to count - 1, on the free queue. When one
    // cannot be made, failText is reported, the tasks made so far are
    // deleted (after the free queue is emptied) and the result is 0.
    int Fill(Queue* freeQueue, uint32_t count, const char* failText);

    // With the pool's own queues: releases the previous tasks, sets every
    // queue up for count tasks and fills the free queue (Fill). 0 when a
    // queue or a task cannot be made; nothing is left allocated then.
    int Alloc(uint32_t count, const char* failText);
    // Empties the pool's own queues and deletes the tasks.
    void Release();
    // Tasks made by the last Fill or Alloc.
    uint32_t Count() const { return static_cast<uint32_t>(m_Tasks.size()); }
    // 1 when every task is back in the pool's free queue.
    int AllFree() const;

    // Takes every item out of a queue without waiting.
    static void Drain(Queue* queue);

private:
    Queue* m_FreeQueue = nullptr;
    std::vector<Queue*> m_StageQueues;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
};
