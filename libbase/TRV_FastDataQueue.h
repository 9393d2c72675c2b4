// A TRV_FastQueue ring made safe for any number of producer and consumer
// threads: a mutex guards the ring and a semaphore counts its items. Pushes
// beyond the capacity are refused with 0 (the item stays the caller's). The
// queue owns its ring, mutex and semaphore, never its items: owners drain it
// before destroying it. Setup prepares it for a new run and must not run
// while other threads use it.
#pragma once

#include <cstdint>
#include <new>

#include "TRV_FastQueue.h"
#include "TRV_Mutex.h"
#include "TRV_Object.h"
#include "TRV_Reporter.h"
#include "TRV_Semaphore.h"
#include "TRV_Types.h"

template <typename T>
class TRV_FastDataQueue : public TRV_Object {
public:
    explicit TRV_FastDataQueue(uint32_t capacity) : m_Queue(capacity)
    {
        m_Lock = new (std::nothrow) TRV_Mutex();
        if (m_Lock && !m_Lock->IsObjectValid()) {
            m_Lock->Destroy();
            m_Lock = nullptr;
        }
        m_Ready = NewSemaphore(0, capacity);
        SetObjectValid(1);
    }

    ~TRV_FastDataQueue() override
    {
        if (m_Lock)
            m_Lock->Destroy();
        if (m_Ready)
            m_Ready->Destroy();
    }

    TRV_FastDataQueue(const TRV_FastDataQueue&) = delete;
    TRV_FastDataQueue& operator=(const TRV_FastDataQueue&) = delete;

    // 1 when stored; 0 when the ring is full or the queue is unusable.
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

    // Prepares the queue for a new run. A new capacity replaces the array by
    // an empty one; the same capacity keeps the array and what it holds. The
    // semaphore is made anew, counting the items held (0 for a drained queue).
    int Setup(uint32_t capacity)
    {
        if (capacity != m_Queue.m_Capacity || !m_Queue.IsObjectValid()) {
            if (!m_Queue.Allocate(capacity))
                return 0;
        }
        if (m_Ready) {
            m_Ready->Destroy();
            m_Ready = nullptr;
        }
        m_Ready = NewSemaphore(m_Queue.m_Count, capacity);
        if (!m_Ready) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create semaphore");
            return 0;
        }
        return 1;
    }

    // Items held now (a snapshot taken under the mutex).
    uint32_t Count()
    {
        if (!m_Lock || m_Lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
            return 0;
        uint32_t count = m_Queue.Count();
        m_Lock->Unlock();
        return count;
    }

    uint32_t GetCapacity() const { return m_Queue.GetCapacity(); }
    TRV_Mutex* GetLock() { return m_Lock; }
    TRV_Semaphore* GetReady() { return m_Ready; }
    TRV_FastQueue<T>* GetQueue() { return &m_Queue; }

protected:
    TRV_Mutex* m_Lock = nullptr;
    TRV_Semaphore* m_Ready = nullptr;
    TRV_FastQueue<T> m_Queue;

private:
    bool Usable() const { return m_Lock && m_Ready && m_Queue.IsObjectValid(); }

    // Maximum capacity + 1, as the ring never holds more than its capacity.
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
};
