/*
 * Passes changes from producer to consumer through a locked deque. The producer gets a numbered
 * change from GetEmptyChange, fills it in and gives it to AddChange; the consumer takes it with
 * GetNextChange and ends with ReleaseChange.
 */
#include "rts/TRV_RtsChangeQueue.h"

#include <chrono>

#include "core/TRV_Reporter.h"

TRV_RtsChangeQueue::TRV_RtsChangeQueue()
{
    ResetAll();
    SetObjectValid(1);
}

TRV_RtsChangeQueue::~TRV_RtsChangeQueue()
{
    ClearAll();
}

// Restarts the numbering only; queued changes stay.
int TRV_RtsChangeQueue::ResetAll()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_NextChangeId = 0;
    return 1;
}

int TRV_RtsChangeQueue::GetEmptyChange(TRV_RtsChange** change)
{
    auto* made = new TRV_RtsChange();
    std::lock_guard<std::mutex> guard(m_Lock);
    made->ChangeId = m_NextChangeId++;
    *change = made;
    return 1;
}

int TRV_RtsChangeQueue::AddChange(TRV_RtsChange* change)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // On 0 the queue has not taken the change, so the caller still owns it and must release
        // it.
        if (!change || m_Queue.size() >= TRV_RTS_CHANGE_QUEUE_CAPACITY)
            return 0;
        m_Queue.push_back(change);
    }
    m_Ready.notify_one();
    return 1;
}

int TRV_RtsChangeQueue::GetNextChange(uint32_t timeout, TRV_RtsChange** change)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // The condition is checked before waiting and after each wake-up, so a change queued earlier
    // is returned at once. On time-out the output pointer is left untouched.
    if (!m_Ready.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return !m_Queue.empty(); }))
        return 0;
    *change = m_Queue.front();
    m_Queue.pop_front();
    return 1;
}

int TRV_RtsChangeQueue::ReleaseChange(TRV_RtsChange* change)
{
    // Must not be given a change that is still queued, or ClearAll would delete it a second time.
    delete change;
    return 1;
}

int TRV_RtsChangeQueue::ClearAll()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (TRV_RtsChange* change : m_Queue)
        delete change;
    m_Queue.clear();
    return 1;
}

uint32_t TRV_RtsChangeQueue::GetPendingChanges() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_Queue.size());
}
