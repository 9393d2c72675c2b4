/*
 * A recursive lock built on one atomic word and a futex. Lock tries a single exchange, then a
 * short spin, then sleeps; Unlock wakes a sleeper only if the word says that there may be one.
 * Owner and depth are kept beside the word and changed only by the thread that holds it.
 */
#include "platform/TRV_VirtualMutex.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"
#include "platform/TRV_Futex.h"
#include "threads/TRV_SpinWait.h"

TRV_VirtualMutex::TRV_VirtualMutex()
{
    SetObjectValid(1);
}

TRV_VirtualMutex::~TRV_VirtualMutex() = default;

uint32_t TRV_VirtualMutex::Lock(uint32_t milliseconds)
{
    const std::thread::id self = std::this_thread::get_id();
    // Relaxed order is enough: only this thread ever stores its own id, so a stale value cannot
    // look like ownership.
    if (m_Owner.load(std::memory_order_relaxed) == self) {
        ++m_Depth;
        return TRV_WAIT_OBJECT;
    }
    uint32_t state = 0;
    if (!m_State.compare_exchange_strong(state, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (milliseconds == 0)
            return TRV_WAIT_TIMEOUT;
        // Held for a short step (the usual case): watch it for a moment.
        bool taken = false;
        if (TRV_SpinWait([this] { return m_State.load(std::memory_order_relaxed) == 0; })) {
            // The failed exchange above wrote the value it found into state, so the expected 0 is
            // set again.
            state = 0;
            taken = m_State.compare_exchange_strong(state, 1, std::memory_order_acquire, std::memory_order_relaxed);
        }
        if (!taken) {
            const auto deadline = milliseconds == TRV_INFINITE
                                      ? std::chrono::steady_clock::time_point::max()
                                      : std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            // Marked as waited for (2), so that the owner's Unlock wakes one
            // sleeper; taken when it was free.
            while (m_State.exchange(2, std::memory_order_acquire) != 0) {
                // Each round marks the word 2 again. If A holds it (1), B swaps in 2 and sleeps;
                // A's Unlock swaps in 0, sees 2 and wakes B, whose next swap returns 0 and owns
                // the mutex.
                if (!TRV_FutexWait(&m_State, 2, deadline))
                    return TRV_WAIT_TIMEOUT;
            }
        }
    }
    m_Owner.store(self, std::memory_order_relaxed);
    m_Depth = 1;
    return TRV_WAIT_OBJECT;
}

int TRV_VirtualMutex::Unlock()
{
    if (m_Owner.load(std::memory_order_relaxed) != std::this_thread::get_id() || m_Depth == 0)
        return 0;
    if (--m_Depth > 0)
        return 1;
    // Cleared while the word is still held; afterwards it could erase the next owner's id.
    m_Owner.store(std::thread::id(), std::memory_order_relaxed);
    if (m_State.exchange(0, std::memory_order_release) == 2)
        TRV_FutexWake(&m_State, 1);
    return 1;
}

TRV_VirtualMutex* TRV_CreateMutex()
{
    return new (std::nothrow) TRV_VirtualMutex();
}
