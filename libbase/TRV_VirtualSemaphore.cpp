#include "TRV_VirtualSemaphore.h"

#include <chrono>
#include <new>

#include "TRV_Types.h"

TRV_VirtualSemaphore::TRV_VirtualSemaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_Count(initialCount), m_Maximum(maximumCount)
{
    SetObjectValid(1);
}

TRV_VirtualSemaphore::~TRV_VirtualSemaphore() = default;

uint32_t TRV_VirtualSemaphore::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    auto available = [this] { return m_Count > 0; };
    if (milliseconds == TRV_INFINITE) {
        m_Released.wait(lock, available);
    } else if (milliseconds == 0) {
        if (!available())
            return TRV_WAIT_TIMEOUT;
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        if (!m_Released.wait_until(lock, deadline, available))
            return TRV_WAIT_TIMEOUT;
    }
    --m_Count;
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualSemaphore::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Count == UINT32_MAX)
            return 0;
        ++m_Count;
    }
    m_Released.notify_one();
    return 1;
}

int TRV_VirtualSemaphore::ReleaseMany(uint32_t count)
{
    if (count == 0)
        return 1;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Count > UINT32_MAX - count)
            return 0;
        m_Count += count;
    }
    if (count == 1)
        m_Released.notify_one();
    else
        m_Released.notify_all();
    return 1;
}

uint32_t TRV_VirtualSemaphore::TakeAvailable(uint32_t maximum)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const uint32_t taken = m_Count < maximum ? m_Count : maximum;
    m_Count -= taken;
    return taken;
}

uint32_t TRV_VirtualSemaphore::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Count;
}

TRV_VirtualSemaphore* TRV_CreateSemaphore(uint32_t initialCount, uint32_t maximumCount)
{
    if (maximumCount == 0 || initialCount > maximumCount)
        return nullptr;
    return new (std::nothrow) TRV_VirtualSemaphore(initialCount, maximumCount);
}
