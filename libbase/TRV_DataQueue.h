// A TRV_Queue made safe for any number of producer and consumer threads: a
// mutex guards the inner queue and a semaphore counts its items, so a consumer
// waits for work with a time-out. The queue owns its mutex, semaphore and
// nodes, never its items: owners drain it (PopItem with time-out 0 until it
// gives 0) and delete what they get before destroying it. Owners may use the
// mutex, semaphore and inner queue directly (GetLock, GetReady, GetQueue):
// change the queue only with the mutex held, release the semaphore once per
// item added after unlocking, and wait on it before taking an item.
//
// The count has no effective maximum (the semaphore never refuses a release),
// so a push that gives 1 is always popped later, however many items wait; the
// capacity given to the constructor only sizes the semaphore's nominal
// maximum.
#pragma once

#include <cstdint>
#include <new>

#include "TRV_Mutex.h"
#include "TRV_Object.h"
#include "TRV_Queue.h"
#include "TRV_Semaphore.h"
#include "TRV_Types.h"

template <typename T>
class TRV_DataQueue : public TRV_Object {
public:
    explicit TRV_DataQueue(uint32_t capacity)
    {
        m_Lock = new (std::nothrow) TRV_Mutex();
        if (m_Lock && !m_Lock->IsObjectValid()) {
            m_Lock->Destroy();
            m_Lock = nullptr;
        }
        uint32_t maximum = capacity == UINT32_MAX ? capacity : capacity + 1;
        m_Ready = new (std::nothrow) TRV_Semaphore(0, maximum);
        if (m_Ready && !m_Ready->IsObjectValid()) {
            m_Ready->Destroy();
            m_Ready = nullptr;
        }
        SetObjectValid(1);
    }

    ~TRV_DataQueue() override
    {
        if (m_Lock)
            m_Lock->Destroy();
        if (m_Ready)
            m_Ready->Destroy();
    }

    TRV_DataQueue(const TRV_DataQueue&) = delete;
    TRV_DataQueue& operator=(const TRV_DataQueue&) = delete;

    // 1 when queued; 0 (the item stays the caller's) when the queue has no
    // mutex or semaphore or no node can be allocated.
    int PushItem(T item)
    {
        if (!m_Lock || !m_Ready || m_Lock->Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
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
        if (!m_Lock || !m_Ready || m_Ready->Wait(milliseconds) != TRV_WAIT_OBJECT)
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
    TRV_Queue<T>* GetQueue() { return &m_Queue; }

protected:
    TRV_Mutex* m_Lock = nullptr;
    TRV_Semaphore* m_Ready = nullptr;
    TRV_Queue<T> m_Queue;
};
