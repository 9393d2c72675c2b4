/*
 * Puts a thread to sleep on a 32-bit word and wakes such threads through the raw futex system
 * call, turning an absolute deadline into the relative timeout it takes.
 */
#include "platform/TRV_Futex.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex word is 32 bits");

bool TRV_FutexWait(std::atomic<uint32_t>* word, uint32_t expected, std::chrono::steady_clock::time_point deadline)
{
    timespec relative{};
    timespec* timeout = nullptr;
    if (deadline != std::chrono::steady_clock::time_point::max()) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // With 1.5 s left, 1500000000 ns splits into tv_sec 1 and tv_nsec 500000000.
        relative.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
        relative.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        timeout = &relative;
    }
    // FUTEX_WAIT takes a relative time on the monotonic clock.
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
    // The call's result is not looked at: a sleep that timed out also gives true, and the next
    // call with the same deadline gives false.
    return true;
}

void TRV_FutexWake(std::atomic<uint32_t>* word, uint32_t count)
{
    // The kernel reads the count as a signed int, so larger values are capped.
    int n = count > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
}
