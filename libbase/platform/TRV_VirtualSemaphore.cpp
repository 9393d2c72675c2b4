#include "platform/TRV_VirtualSemaphore.h"

#include <chrono>
#include <new>

#include "core/TRV_Types.h"
#include "platform/TRV_Futex.h"
#include "threads/TRV_SpinWait.h"

TRV_VirtualSemaphore::TRV_VirtualSemaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_Count(initialCount), m_Maximum(maximumCount)
{
    SetObjectValid(1);
}

TRV_VirtualSemaphore::~TRV_VirtualSemaphore() = default;

namespace {

// Takes one count when there is one.
bool TakeOne(std::atomic<uint32_t>& count)
{
    uint32_t value = count.load(std::memory_order_seq_cst);
    while (value > 0) {
        if (count.compare_exchange_weak(value, value - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    }
    return false;
}

}  // namespace

uint32_t TRV_VirtualSemaphore::Wait(uint32_t milliseconds)
{
    if (TakeOne(m_Count))
        return TRV_WAIT_OBJECT;
    if (milliseconds == 0)
        return TRV_WAIT_TIMEOUT;
    // A count that arrives within a moment is taken without going to sleep.
    if (TRV_SpinWait([this] { return m_Count.load(std::memory_order_relaxed) > 0; }) && TakeOne(m_Count))
        return TRV_WAIT_OBJECT;
    const auto deadline = milliseconds == TRV_INFINITE
                              ? std::chrono::steady_clock::time_point::max()
                              : std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Counted as asleep before the count is looked at again: a release that
    // adds after that look sees the sleeper and wakes it (both sequentially
    // consistent), and the futex sleeps only while the count is still 0.
    m_Waiters.fetch_add(1, std::memory_order_seq_cst);
    uint32_t result = TRV_WAIT_OBJECT;
    for (;;) {
        if (TakeOne(m_Count))
            break;
        if (!TRV_FutexWait(&m_Count, 0, deadline)) {
            // The time ran out; a count that came at the last moment is
            // still taken rather than left to a later waiter's wake-up.
            if (!TakeOne(m_Count))
                result = TRV_WAIT_TIMEOUT;
            break;
        }
    }
    m_Waiters.fetch_sub(1, std::memory_order_seq_cst);
    return result;
}

int TRV_VirtualSemaphore::Release()
{
    return ReleaseMany(1);
}

int TRV_VirtualSemaphore::ReleaseMany(uint32_t count)
{
    if (count == 0)
        return 1;
    uint32_t value = m_Count.load(std::memory_order_relaxed);
    do {
        if (value > UINT32_MAX - count)
            return 0;
    } while (!m_Count.compare_exchange_weak(value, value + count, std::memory_order_seq_cst,
                                            std::memory_order_relaxed));
    // Wake no one when no one sleeps, and no more than the new counts feed.
    const uint32_t sleeping = m_Waiters.load(std::memory_order_seq_cst);
    if (sleeping > 0)
        TRV_FutexWake(&m_Count, count < sleeping ? count : sleeping);
    // Those who wait for several counts: one of them when the count reaches
    // the number (it wakes the next one when it leaves enough for another;
    // a sleeper saw less than the number, so the count has reached it again
    // since it went to sleep).
    if (m_BatchWaiters.load(std::memory_order_seq_cst) > 0) {
        const uint32_t wanted = m_BatchWanted.load(std::memory_order_relaxed);
        if (value < wanted && value + count >= wanted)
            WakeBatchWaiter();
    }
    return 1;
}

void TRV_VirtualSemaphore::WakeBatchWaiter()
{
    m_BatchSequence.fetch_add(1, std::memory_order_seq_cst);
    TRV_FutexWake(&m_BatchSequence, 1);
}

uint32_t TRV_VirtualSemaphore::TakeAtLeast(uint32_t wanted, uint32_t maximum, uint32_t milliseconds)
{
    if (maximum == 0)
        return 0;
    if (wanted == 0)
        wanted = 1;
    if (wanted > maximum)
        wanted = maximum;
    if (m_Count.load(std::memory_order_relaxed) >= wanted || milliseconds == 0)
        return TakeAvailable(maximum);
    const auto deadline = milliseconds == TRV_INFINITE
                              ? std::chrono::steady_clock::time_point::max()
                              : std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Counted as asleep, with the wanted number, before the count is looked
    // at again: a release that reaches the number after that look sees the
    // sleeper and changes the word it sleeps on (all sequentially
    // consistent), so the futex does not sleep through it.
    m_BatchWanted.store(wanted, std::memory_order_relaxed);
    m_BatchWaiters.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
        const uint32_t sequence = m_BatchSequence.load(std::memory_order_seq_cst);
        if (m_Count.load(std::memory_order_seq_cst) >= wanted)
            break;
        if (!TRV_FutexWait(&m_BatchSequence, sequence, deadline))
            break;
    }
    m_BatchWaiters.fetch_sub(1, std::memory_order_seq_cst);
    const uint32_t taken = TakeAvailable(maximum);
    // Woken alone: enough left for another sleeper is passed on to it.
    if (m_BatchWaiters.load(std::memory_order_seq_cst) > 0 &&
        m_Count.load(std::memory_order_seq_cst) >= m_BatchWanted.load(std::memory_order_relaxed))
        WakeBatchWaiter();
    return taken;
}

uint32_t TRV_VirtualSemaphore::TakeAvailable(uint32_t maximum)
{
    uint32_t value = m_Count.load(std::memory_order_relaxed);
    uint32_t taken = 0;
    do {
        taken = value < maximum ? value : maximum;
        if (taken == 0)
            return 0;
    } while (!m_Count.compare_exchange_weak(value, value - taken, std::memory_order_acquire,
                                            std::memory_order_relaxed));
    return taken;
}

uint32_t TRV_VirtualSemaphore::GetCount()
{
    return m_Count.load(std::memory_order_acquire);
}

TRV_VirtualSemaphore* TRV_CreateSemaphore(uint32_t initialCount, uint32_t maximumCount)
{
    if (maximumCount == 0 || initialCount > maximumCount)
        return nullptr;
    return new (std::nothrow) TRV_VirtualSemaphore(initialCount, maximumCount);
}
