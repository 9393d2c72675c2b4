// The kernel's wait-on-address (futex) for the platform mutex and
// semaphore: a thread sleeps while a 32-bit word holds a value and is woken
// by a thread that changed it. Only the slow path of a hand-off sleeps; a
// free lock or an available count costs one atomic operation. Private to
// one process.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Sleeps while *word == expected, for at most until the deadline (a
// deadline of time_point::max() waits without limit). Gives false when the
// deadline has passed, true otherwise (woken, the value differed, or a
// signal: the caller looks at the word again).
bool TRV_FutexWait(std::atomic<uint32_t>* word, uint32_t expected, std::chrono::steady_clock::time_point deadline);
// Wakes up to count threads asleep on the word.
void TRV_FutexWake(std::atomic<uint32_t>* word, uint32_t count);
