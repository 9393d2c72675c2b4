// TRV_RtsChangeQueue: the hand-over of changes from the real-time sync's
// monitor (producer) to its engine thread (consumer), first in, first out,
// at most 1,000,000 changes. Numbers the changes it makes 0, 1, 2 ... so
// that the two halves of a rename carry consecutive numbers. Any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "core/TRV_Object.h"
#include "rts/TRV_RtsChange.h"

constexpr uint32_t TRV_RTS_CHANGE_QUEUE_CAPACITY = 1000000;

class TRV_RtsChangeQueue : public TRV_Object {
public:
    TRV_RtsChangeQueue();
    ~TRV_RtsChangeQueue() override;
    TRV_RtsChangeQueue(const TRV_RtsChangeQueue&) = delete;
    TRV_RtsChangeQueue& operator=(const TRV_RtsChangeQueue&) = delete;

    int ResetAll();
    // A cleared change with the next number; 1.
    int GetEmptyChange(TRV_RtsChange** change);
    // Appends the change (the queue owns it); 0 when the queue is full.
    int AddChange(TRV_RtsChange* change);
    // The oldest change, waiting up to timeout ms; 0 on time-out.
    int GetNextChange(uint32_t timeout, TRV_RtsChange** change);
    int ReleaseChange(TRV_RtsChange* change);
    // Deletes every queued change; 1.
    int ClearAll();
    uint32_t GetPendingChanges() const;

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<TRV_RtsChange*> m_Queue;
    uint32_t m_NextChangeId = 0;
};
