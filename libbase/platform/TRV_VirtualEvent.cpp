#include "platform/TRV_VirtualEvent.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"
#include "threads/TRV_SpinWait.h"

TRV_VirtualEvent::TRV_VirtualEvent(int manualReset, int initiallySet)
    : m_ManualReset(manualReset != 0), m_Signaled(initiallySet != 0)
{
    SetObjectValid(1);
}

TRV_VirtualEvent::~TRV_VirtualEvent() = default;

bool TRV_VirtualEvent::TakeSignal()
{
    bool expected = true;
    return m_Signaled.compare_exchange_strong(expected, false, std::memory_order_acquire);
}

uint32_t TRV_VirtualEvent::SettledSignal()
{
    // The setter makes the signal visible inside the lock: once the lock is
    // free it is done with the event, which the waiter may then destroy (a
    // "done" event on the stack of the thread that waits for it).
    std::lock_guard<std::mutex> settle(m_Lock);
    return TRV_WAIT_OBJECT;
}

uint32_t TRV_VirtualEvent::Wait(uint32_t milliseconds)
{
    if (!m_ManualReset) {
        // An auto-reset event taken and given back within microseconds (one
        // used as a lock) is taken here, without the lock or a sleep.
        if (milliseconds == 0)
            return TakeSignal() ? SettledSignal() : TRV_WAIT_TIMEOUT;
        if (TRV_SpinWait([this] { return TakeSignal(); }))
            return SettledSignal();
    } else if (milliseconds == 0) {
        return m_Signaled.load(std::memory_order_acquire) ? SettledSignal() : TRV_WAIT_TIMEOUT;
    }
    std::unique_lock<std::mutex> lock(m_Lock);

    // A waiter is released by the signal, or by a pulse that came after it
    // started waiting (for auto reset only while the pulse has a release
    // left). An auto-reset signal is consumed by the check that sees it.
    const uint64_t generation = m_PulseGeneration;
    bool tookSignal = false;
    auto released = [&] {
        if (m_ManualReset)
            return m_Signaled.load(std::memory_order_acquire) || m_PulseGeneration != generation;
        if (TakeSignal()) {
            tookSignal = true;
            return true;
        }
        return m_PulseGeneration != generation && m_PulseReleases > 0;
    };
    ++m_Waiters;
    bool done = true;
    if (milliseconds == TRV_INFINITE) {
        m_Changed.wait(lock, released);
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        done = m_Changed.wait_until(lock, deadline, released);
    }
    --m_Waiters;
    if (!done)
        return TRV_WAIT_TIMEOUT;
    if (!m_ManualReset && !tookSignal)
        --m_PulseReleases;
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualEvent::Set()
{
    // Woken inside the lock: a released waiter may destroy the event as soon
    // as it returns, so nothing here may touch the event after the unlock.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Signaled.store(true, std::memory_order_release);
    if (m_Waiters == 0)
        return 1;
    // An auto-reset signal releases one waiter, so one is woken; waking all
    // of them (an event used as a lock) only has the others sleep again.
    if (m_ManualReset)
        m_Changed.notify_all();
    else
        m_Changed.notify_one();
    return 1;
}

int TRV_VirtualEvent::Pulse()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Signaled = false;
    if (m_Waiters == 0)
        return 1;
    ++m_PulseGeneration;
    m_PulseReleases = m_ManualReset ? 0 : 1;
    m_Changed.notify_all();
    return 1;
}

int TRV_VirtualEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Signaled = false;
    return 1;
}

TRV_VirtualEvent* TRV_CreateEvent(int manualReset, int initiallySet)
{
    return new (std::nothrow) TRV_VirtualEvent(manualReset, initiallySet);
}
