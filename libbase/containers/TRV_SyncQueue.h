// TRV_SyncQueue: the thread-safe frame shared by TRV_DataQueue (a list) and
// TRV_FastDataQueue (a ring): an inner queue (Queue: PushItem, PopItem,
// Count, IsObjectValid) guarded by a mutex, with a semaphore that counts its
// items so that a consumer waits for work with a time-out. Any number of
// producer and consumer threads. Owns its mutex, semaphore and inner queue,
// never the items: owners drain it before destroying it. Owners may use the
// mutex, semaphore and inner queue directly (GetLock, GetReady, GetQueue):
// change the queue only with the mutex held, release the semaphore once per
// item added after unlocking, and wait on it before taking an item.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_Mutex.h"
#include "threads/TRV_Semaphore.h"

template <typename T, typename Queue>
class TRV_SyncQueue : public TRV_Object {
public:
    ~TRV_SyncQueue() override
    {
        if (m_Lock)
            m_Lock->Destroy();
        if (m_Ready)
            m_Ready->Destroy();
    }

    TRV_SyncQueue(const TRV_SyncQueue&) = delete;
    TRV_SyncQueue& operator=(const TRV_SyncQueue&) = delete;

    // 1 when queued; 0 (the item stays the caller's) when the inner queue
    // refuses it or the queue is unusable.
    int PushItem(T item)
    {
        if (!Usable() || m_Lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
            return 0;
        int pushed = m_Queue.PushItem(item);
        m_Lock->Unlock();
        if (!pushed)
            return 0;
        m_Ready->Release();
        return 1;
    }

    // Waits up to the time-out (TRV_INFINITE: no limit; 0: a poll) for an
    // item; 1 and the oldest item, or 0 when none came.
    int PopItem(T* item, uint32_t milliseconds)
    {
        if (!Usable() || m_Ready->Wait(milliseconds) != TRV_WAIT_OBJECT)
            return 0;
        if (m_Lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
            return 0;
        int popped = m_Queue.PopItem(item);
        m_Lock->Unlock();
        return popped;
    }

    // Items queued now (a snapshot taken under the mutex).
    uint32_t Count()
    {
        if (!m_Lock || m_Lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
            return 0;
        uint32_t count = m_Queue.Count();
        m_Lock->Unlock();
        return count;
    }

    TRV_Mutex* GetLock() { return m_Lock; }
    TRV_Semaphore* GetReady() { return m_Ready; }
    Queue* GetQueue() { return &m_Queue; }

protected:
    // The semaphore's nominal maximum is capacity + 1; queueArgs go to the
    // inner queue's constructor.
    template <typename... QueueArgs>
    explicit TRV_SyncQueue(uint32_t capacity, QueueArgs&&... queueArgs)
        : m_Queue(std::forward<QueueArgs>(queueArgs)...)
    {
        m_Lock = new (std::nothrow) TRV_Mutex();
        if (m_Lock && !m_Lock->IsObjectValid()) {
            m_Lock->Destroy();
            m_Lock = nullptr;
        }
        m_Ready = NewSemaphore(0, capacity);
        SetObjectValid(1);
    }

    bool Usable() const { return m_Lock && m_Ready && m_Queue.IsObjectValid(); }

    static TRV_Semaphore* NewSemaphore(uint32_t initial, uint32_t capacity)
    {
        uint32_t maximum = capacity == UINT32_MAX ? capacity : capacity + 1;
        auto* semaphore = new (std::nothrow) TRV_Semaphore(initial, maximum);
        if (semaphore && !semaphore->IsObjectValid()) {
            semaphore->Destroy();
            semaphore = nullptr;
        }
        return semaphore;
    }

    TRV_Mutex* m_Lock = nullptr;
    TRV_Semaphore* m_Ready = nullptr;
    Queue m_Queue;
};
