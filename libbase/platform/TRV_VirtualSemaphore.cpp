#include "platform/TRV_VirtualSemaphore.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"
#include "threads/TRV_SpinWait.h"

TRV_VirtualSemaphore::TRV_VirtualSemaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_Count(initialCount), m_Maximum(maximumCount)
{
    SetObjectValid(1);
}

TRV_VirtualSemaphore::~TRV_VirtualSemaphore() = default;

uint32_t TRV_VirtualSemaphore::Wait(uint32_t milliseconds)
{
    // A count that arrives within a few microseconds is taken without going
    // to sleep: hand-offs between busy threads then cost no wake-up.
    if (milliseconds != 0)
        TRV_SpinWait([this] { return m_Count.load(std::memory_order_relaxed) > 0; });
    std::unique_lock<std::mutex> lock(m_Lock);
    auto available = [this] { return m_Count.load(std::memory_order_relaxed) > 0; };
    if (!available()) {
        if (milliseconds == 0)
            return TRV_WAIT_TIMEOUT;
        // Counted as asleep so that a release wakes only as many as it feeds.
        ++m_Waiters;
        bool taken = true;
        if (milliseconds == TRV_INFINITE) {
            m_Released.wait(lock, available);
        } else {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            taken = m_Released.wait_until(lock, deadline, available);
        }
        --m_Waiters;
        if (!taken)
            return TRV_WAIT_TIMEOUT;
    }
    --m_Count;
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualSemaphore::Release()
{
    return ReleaseMany(1);
}

int TRV_VirtualSemaphore::ReleaseMany(uint32_t count)
{
    if (count == 0)
        return 1;
    uint32_t sleeping = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Count > UINT32_MAX - count)
            return 0;
        m_Count += count;
        sleeping = m_Waiters;
    }
    // Wake no one when no one sleeps, and no more than the new counts feed:
    // the others would only find the count taken and sleep again.
    if (sleeping == 0)
        return 1;
    if (count >= sleeping) {
        m_Released.notify_all();
    } else {
        for (uint32_t i = 0; i < count; ++i)
            m_Released.notify_one();
    }
    return 1;
}

uint32_t TRV_VirtualSemaphore::TakeAvailable(uint32_t maximum)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    const uint32_t taken = count < maximum ? count : maximum;
    m_Count -= taken;
    return taken;
}

uint32_t TRV_VirtualSemaphore::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Count.load(std::memory_order_relaxed);
}

TRV_VirtualSemaphore* TRV_CreateSemaphore(uint32_t initialCount, uint32_t maximumCount)
{
    if (maximumCount == 0 || initialCount > maximumCount)
        return nullptr;
    return new (std::nothrow) TRV_VirtualSemaphore(initialCount, maximumCount);
}
