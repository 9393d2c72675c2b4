// A short busy wait before a thread goes to sleep on a lock or a count: a
// hand-off that comes within a few microseconds then costs no sleep and no
// wake-up. Used by the platform mutex and semaphore.
#pragma once

#include <cstdint>
#include <thread>

// Pause rounds of one busy wait (a few microseconds at most): long enough to
// cover a short critical section, short enough not to take the CPU from the
// thread that holds the lock.
constexpr uint32_t TRV_SPIN_ROUNDS = 100;

inline void TRV_CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Watches ready() for at most TRV_SPIN_ROUNDS pause rounds; true as soon as
// it holds. ready() must read atomics only: no lock is held.
template <typename Ready>
bool TRV_SpinWait(Ready ready)
{
    for (uint32_t round = 0; round < TRV_SPIN_ROUNDS; ++round) {
        if (ready())
            return true;
        TRV_CpuRelax();
    }
    return ready();
}
