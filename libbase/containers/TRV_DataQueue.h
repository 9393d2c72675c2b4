// A TRV_Queue made safe for any number of producer and consumer threads: a
// mutex guards the inner queue and a semaphore counts its items, so a consumer
// waits for work with a time-out (the frame is TRV_SyncQueue). The queue owns
// its mutex, semaphore and nodes, never its items: owners drain it (PopItem
// with time-out 0 until it gives 0) and delete what they get before
// destroying it. PushItem gives 0 (the item stays the caller's) when the
// queue has no mutex or semaphore or no node can be allocated.
//
// The count has no effective maximum (the semaphore never refuses a release),
// so a push that gives 1 is always popped later, however many items wait; the
// capacity given to the constructor only sizes the semaphore's nominal
// maximum.
#pragma once

#include <cstdint>

#include "containers/TRV_Queue.h"
#include "containers/TRV_SyncQueue.h"

template <typename T>
class TRV_DataQueue : public TRV_SyncQueue<T, TRV_Queue<T>> {
public:
    explicit TRV_DataQueue(uint32_t capacity) : TRV_SyncQueue<T, TRV_Queue<T>>(capacity) {}
};
