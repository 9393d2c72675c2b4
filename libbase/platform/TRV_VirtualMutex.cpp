#include "platform/TRV_VirtualMutex.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"
#include "threads/TRV_SpinWait.h"

TRV_VirtualMutex::TRV_VirtualMutex()
{
    SetObjectValid(1);
}

TRV_VirtualMutex::~TRV_VirtualMutex() = default;

uint32_t TRV_VirtualMutex::Lock(uint32_t milliseconds)
{
    const std::thread::id self = std::this_thread::get_id();
    // Held by another thread for a short step (the usual case): watch it for
    // a moment before sleeping.
    if (milliseconds != 0 && m_Owner.load(std::memory_order_relaxed) != self)
        TRV_SpinWait([this] { return m_Depth.load(std::memory_order_relaxed) == 0; });
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Depth > 0 && m_Owner.load(std::memory_order_relaxed) == self) {
        ++m_Depth;
        return TRV_WAIT_OBJECT;
    }
    auto free = [this] { return m_Depth.load(std::memory_order_relaxed) == 0; };
    if (!free()) {
        if (milliseconds == 0)
            return TRV_WAIT_TIMEOUT;
        ++m_Waiters;
        bool taken = true;
        if (milliseconds == TRV_INFINITE) {
            m_Released.wait(lock, free);
        } else {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            taken = m_Released.wait_until(lock, deadline, free);
        }
        --m_Waiters;
        if (!taken)
            return TRV_WAIT_TIMEOUT;
    }
    m_Owner.store(self, std::memory_order_relaxed);
    m_Depth.store(1, std::memory_order_relaxed);
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualMutex::Unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Depth == 0 || m_Owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
            return 0;
        if (--m_Depth > 0)
            return 1;
        m_Owner.store(std::thread::id(), std::memory_order_relaxed);
        if (m_Waiters == 0)
            return 1;
    }
    m_Released.notify_one();
    return 1;
}

TRV_VirtualMutex* TRV_CreateMutex()
{
    return new (std::nothrow) TRV_VirtualMutex();
}
