#include "platform/TRV_VirtualEvent.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"

TRV_VirtualEvent::TRV_VirtualEvent(int manualReset, int initiallySet)
    : m_ManualReset(manualReset != 0), m_Signaled(initiallySet != 0)
{
    SetObjectValid(1);
}

TRV_VirtualEvent::~TRV_VirtualEvent() = default;

uint32_t TRV_VirtualEvent::Wait(uint32_t milliseconds)
{
    if (milliseconds == 0 && !m_Signaled.load(std::memory_order_acquire))
        return TRV_WAIT_TIMEOUT;
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Signaled && milliseconds == 0)
        return TRV_WAIT_TIMEOUT;

    // A waiter is released by the signal, or by a pulse that came after it
    // started waiting (for auto reset only while the pulse has a release left).
    const uint64_t generation = m_PulseGeneration;
    auto released = [&] {
        return m_Signaled ||
               (m_PulseGeneration != generation && (m_ManualReset || m_PulseReleases > 0));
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
    if (m_Signaled) {
        if (!m_ManualReset)
            m_Signaled = false;
    } else if (!m_ManualReset) {
        --m_PulseReleases;
    }
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Signaled = true;
        if (m_Waiters == 0)
            return 1;
    }
    m_Changed.notify_all();
    return 1;
}

int TRV_VirtualEvent::Pulse()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Signaled = false;
        if (m_Waiters == 0)
            return 1;
        ++m_PulseGeneration;
        m_PulseReleases = m_ManualReset ? 0 : 1;
    }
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
