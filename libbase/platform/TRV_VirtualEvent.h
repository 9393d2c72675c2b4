// The platform event: a manual- or auto-reset event over a mutex and a
// condition variable, waited on with a steady clock. Created by
// TRV_CreateEvent and owned (deleted) by whoever created it, normally a
// TRV_Event wrapper. Thread-safe: any thread may wait, set, pulse or reset.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_VirtualEvent : public TRV_Object {
public:
    TRV_VirtualEvent(int manualReset, int initiallySet);
    ~TRV_VirtualEvent() override;

    TRV_VirtualEvent(const TRV_VirtualEvent&) = delete;
    TRV_VirtualEvent& operator=(const TRV_VirtualEvent&) = delete;

    // 1 when the event is (or becomes) signalled within the time, 15 when the
    // time ran out; TRV_INFINITE waits without limit. Passing an auto-reset
    // event resets it.
    virtual uint32_t Wait(uint32_t milliseconds);
    // Signals the event: a manual-reset event stays signalled until Reset and
    // releases every waiter; an auto-reset event releases one waiter.
    virtual int Set();
    // Releases the threads waiting now (all for manual reset, one for auto
    // reset) and leaves the event not signalled; with no waiter it does nothing.
    virtual int Pulse();
    virtual int Reset();

private:
    // Auto reset: turns the signal off when it is on; true for the one
    // thread that did.
    bool TakeSignal();
    // A signal taken without the lock: waits for a setter still inside it.
    uint32_t SettledSignal();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    const bool m_ManualReset;
    // Set only under m_Lock; atomic so that a look without waiting (the
    // usual stop check) takes no lock, and so that an auto-reset signal is
    // taken by exactly one thread, with the lock or without it.
    std::atomic<bool> m_Signaled;
    uint32_t m_Waiters = 0;
    uint64_t m_PulseGeneration = 0;  // grows with every pulse
    uint32_t m_PulseReleases = 0;    // auto reset: waiters a pulse may still release
};

// A new event, or null when it cannot be made. The caller deletes it.
TRV_VirtualEvent* TRV_CreateEvent(int manualReset, int initiallySet);
