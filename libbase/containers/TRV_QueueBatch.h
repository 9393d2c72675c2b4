// Several items through a TRV_SyncQueue (TRV_FastDataQueue, TRV_DataQueue)
// in one step, by the queue's own protocol (the ring changed only under its
// lock, the semaphore counting every item): one lock, one semaphore change
// and at most one wake-up for the batch, where an item at a time costs a
// wake-up of a sleeping consumer for every item.
#pragma once

#include <cstdint>

#include "core/TRV_Types.h"

// Pushes as many of the count items as the queue takes; gives how many (the
// rest stay the caller's).
template <typename SyncQueue, typename T>
uint32_t TRV_PushItems(SyncQueue* queue, T* items, uint32_t count)
{
    auto* lock = queue->GetLock();
    auto* ready = queue->GetReady();
    if (!lock || !ready || count == 0 || lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    uint32_t pushed = 0;
    while (pushed < count && queue->GetQueue()->PushItem(items[pushed]))
        ++pushed;
    lock->Unlock();
    ready->ReleaseMany(pushed);
    return pushed;
}

// Waits up to the time-out (TRV_INFINITE: no limit; 0: a poll) for at
// least one item and takes what is queued, up to maximum; gives how many
// items it wrote (0 when none came). Consumers that all take this way are
// woken one at a time: a batch pushed wakes one of them, who wakes the next
// only when it leaves items behind (no crowd woken for one batch).
template <typename SyncQueue, typename T>
uint32_t TRV_PopItems(SyncQueue* queue, T* items, uint32_t maximum, uint32_t milliseconds)
{
    auto* lock = queue->GetLock();
    auto* ready = queue->GetReady();
    if (!lock || !ready || maximum == 0)
        return 0;
    const uint32_t counted = ready->TakeAtLeast(1, maximum, milliseconds);
    if (counted == 0)
        return 0;
    if (lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT) {
        ready->ReleaseMany(counted);
        return 0;
    }
    uint32_t popped = 0;
    while (popped < counted && queue->GetQueue()->PopItem(&items[popped]))
        ++popped;
    lock->Unlock();
    return popped;
}
