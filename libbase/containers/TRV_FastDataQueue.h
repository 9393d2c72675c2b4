// A TRV_FastQueue ring made safe for any number of producer and consumer
// threads: a mutex guards the ring and a semaphore counts its items (the
// frame is TRV_SyncQueue). Pushes beyond the capacity are refused with 0
// (the item stays the caller's). The queue owns its ring, mutex and
// semaphore, never its items: owners drain it before destroying it. Setup
// prepares it for a new run and must not run while other threads use it.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastQueue.h"
#include "containers/TRV_SyncQueue.h"
#include "core/TRV_Reporter.h"

template <typename T>
class TRV_FastDataQueue : public TRV_SyncQueue<T, TRV_FastQueue<T>> {
    using Base = TRV_SyncQueue<T, TRV_FastQueue<T>>;

public:
    explicit TRV_FastDataQueue(uint32_t capacity) : Base(capacity, capacity), m_SpareItems(capacity) {}

    // Prepares the queue for a new run. A new capacity replaces the array by
    // an empty one; the same capacity keeps the array and what it holds. The
    // semaphore is made anew, counting the items held (0 for a drained queue).
    int Setup(uint32_t capacity)
    {
        if (capacity != this->m_Queue.m_Capacity || !this->m_Queue.IsObjectValid()) {
            if (!this->m_Queue.Allocate(capacity))
                return 0;
        }
        if (this->m_Ready) {
            this->m_Ready->Destroy();
            this->m_Ready = nullptr;
        }
        this->m_Ready = Base::NewSemaphore(this->m_Queue.m_Count, capacity);
        if (!this->m_Ready) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create semaphore");
            return 0;
        }
        m_SpareItems.store(capacity, std::memory_order_relaxed);
        return 1;
    }

    uint32_t GetCapacity() const { return this->m_Queue.GetCapacity(); }

    // How many items can come back to the queue while its takers wait: the
    // free queue of a pool whose owner makes items as they are needed, and
    // whose own threads each hold one while they work, sets it to the items
    // made less those its threads hold (a taker that waits for a share of
    // them then waits for what can come back, not for room that holds
    // nothing). The capacity until set; any thread may read it.
    void SetSpareItems(uint32_t items) { m_SpareItems.store(items, std::memory_order_relaxed); }
    uint32_t GetSpareItems() const
    {
        const uint32_t items = m_SpareItems.load(std::memory_order_relaxed);
        return items < GetCapacity() ? items : GetCapacity();
    }

private:
    std::atomic<uint32_t> m_SpareItems{0};
};
