/*
 * A recursive mutex with a timeout: m_Lock is held only briefly to guard the owner and depth, and
 * waiters sleep on m_Released until the depth is 0.
 */
#include "TRV_VirtualMutex.h"

#include <chrono>
#include <new>

#include "TRV_Types.h"

TRV_VirtualMutex::TRV_VirtualMutex()
{
    SetObjectValid(1);
}

TRV_VirtualMutex::~TRV_VirtualMutex() = default;

uint32_t TRV_VirtualMutex::Lock(uint32_t milliseconds)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_Lock);
    // The owner only goes deeper, and needs one Unlock for each Lock.
    if (m_Depth > 0 && m_Owner == self) {
        ++m_Depth;
        return TRV_WAIT_OBJECT;
    }
    auto free = [this] { return m_Depth == 0; };
    if (milliseconds == TRV_INFINITE) {
        m_Released.wait(lock, free);
    } else if (milliseconds == 0) {
        if (!free())
            return TRV_WAIT_TIMEOUT;
    } else {
        // A fixed deadline keeps early wake-ups from lengthening the wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        if (!m_Released.wait_until(lock, deadline, free))
            return TRV_WAIT_TIMEOUT;
    }
    m_Owner = self;
    m_Depth = 1;
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualMutex::Unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Depth == 0 || m_Owner != std::this_thread::get_id())
            return 0;
        if (--m_Depth > 0)
            return 1;
        m_Owner = std::thread::id();
    }
    // Notifying after m_Lock is released lets the woken thread take it at once.
    m_Released.notify_one();
    return 1;
}

TRV_VirtualMutex* TRV_CreateMutex()
{
    return new (std::nothrow) TRV_VirtualMutex();
}
