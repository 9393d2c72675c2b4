// The platform semaphore: an atomic count, waited on (futex) with a steady
// clock. The maximum given at creation is kept for
// information only: Release never fails because of it, so a count can never
// be dropped silently. Created by TRV_CreateSemaphore and deleted by its
// creator, normally a TRV_Semaphore. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_VirtualSemaphore : public TRV_Object {
public:
    TRV_VirtualSemaphore(uint32_t initialCount, uint32_t maximumCount);
    ~TRV_VirtualSemaphore() override;

    TRV_VirtualSemaphore(const TRV_VirtualSemaphore&) = delete;
    TRV_VirtualSemaphore& operator=(const TRV_VirtualSemaphore&) = delete;

    // 1 when a count was taken within the time, 15 when the time ran out;
    // TRV_INFINITE waits without limit.
    virtual uint32_t Wait(uint32_t milliseconds);
    // Adds one count; 0 only when the count cannot grow any more (2^32 - 1).
    virtual int Release();
    // The current count (a snapshot).
    virtual uint32_t GetCount();
    // Adds count counts at once (waking the waiters); 0 when the count
    // cannot grow that much (nothing added).
    int ReleaseMany(uint32_t count);
    // Takes up to maximum counts that are there now, without waiting;
    // gives how many were taken.
    uint32_t TakeAvailable(uint32_t maximum);
    // Takes up to maximum counts once at least `wanted` are there, waiting
    // up to the time-out; when it runs out, takes what is there (maybe
    // nothing). Gives how many were taken. A waiter here is woken once the
    // count reaches the wanted number, not by every release, so that one
    // who gives counts back one at a time does not wake it each time.
    // Waiters of one semaphore should want the same number (the last
    // one's is used for all).
    uint32_t TakeAtLeast(uint32_t wanted, uint32_t maximum, uint32_t milliseconds);

    uint32_t GetMaximumCount() const { return m_Maximum; }

private:
    // Wakes one sleeper of TakeAtLeast (the word it sleeps on changes, so
    // one about to sleep does not).
    void WakeBatchWaiter();

    // Taken and given with atomic operations; only a Wait that finds no count
    // sleeps (futex on the count), and a release wakes only when someone
    // sleeps, no more threads than it adds counts.
    std::atomic<uint32_t> m_Count;
    std::atomic<uint32_t> m_Waiters{0};  // threads in the sleeping part of Wait
    // TakeAtLeast's sleepers: how many, the count that wakes them and the
    // word they sleep on (changed by the release that wakes them).
    std::atomic<uint32_t> m_BatchWaiters{0};
    std::atomic<uint32_t> m_BatchWanted{1};
    std::atomic<uint32_t> m_BatchSequence{0};
    const uint32_t m_Maximum;
};

// A new semaphore, or null when it cannot be made: a maximum of 0 or an
// initial count above the maximum is refused.
TRV_VirtualSemaphore* TRV_CreateSemaphore(uint32_t initialCount, uint32_t maximumCount);
