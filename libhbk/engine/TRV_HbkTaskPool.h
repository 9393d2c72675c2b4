// TRV_HbkTaskPool: the fixed set of file tasks that one engine run
// circulates through its queues (free, scanned, processed ...): each task
// is in exactly one queue or one stage at a time, and the pool owns them
// all. Used on the owner's thread between runs (Fill, Clear); the queues
// carry the tasks while a run goes on.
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
    ~TRV_HbkTaskPool();
    TRV_HbkTaskPool(const TRV_HbkTaskPool&) = delete;
    TRV_HbkTaskPool& operator=(const TRV_HbkTaskPool&) = delete;

    // Empties the queues (whatever they hold, null wake-ups included) and
    // deletes every task.
    void Clear(std::initializer_list<Queue*> queues);
    // count new scan tasks, ids 0 to count - 1, on the free queue. When one
    // cannot be made, failText is reported, the tasks made so far are
    // deleted (after the free queue is emptied) and the result is 0.
    int Fill(Queue* freeQueue, uint32_t count, const char* failText);

private:
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
};
