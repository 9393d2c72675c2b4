/*
 * Exercises a mutex that its owner may lock repeatedly, first step by step and then under
 * contention. Ownership belongs to a thread, so whether others are kept out is asked from a second
 * thread. The contention tests change a plain counter under the lock and compare totals after
 * joining the workers, where a lost update shows as a difference.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "threads/TRV_Mutex.h"
#include "threads/TRV_Semaphore.h"

namespace {

// Asks from a new thread because the caller may own the mutex, and its own Lock would then
// succeed. The join comes before result is read, so it needs no atomic. A lock that succeeds is
// given back by default on the thread that took it, as only the owner can unlock.
uint32_t LockFromOtherThread(TRV_Mutex& mutex, uint32_t milliseconds, bool unlock = true)
{
    uint32_t result = 0;
    std::thread other([&] {
        result = mutex.Lock(milliseconds);
        if (result == TRV_WAIT_OBJECT && unlock)
            mutex.Unlock();
    });
    other.join();
    return result;
}

}  // namespace

TEST(TRV_Mutex, OwnerMayLockAgainOthersWait)
{
    TRV_Mutex mutex;
    ASSERT_EQ(mutex.IsObjectValid(), 1u);
    EXPECT_EQ(mutex.Lock(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(mutex.Lock(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(LockFromOtherThread(mutex, 0), TRV_WAIT_TIMEOUT);

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LockFromOtherThread(mutex, 60), TRV_WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(59));

    // Two locks need two unlocks: this one takes the level from 2 to 1, so the other thread still
    // times out.
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(LockFromOtherThread(mutex, 0), TRV_WAIT_TIMEOUT);  // one level still held
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(LockFromOtherThread(mutex, 0), TRV_WAIT_OBJECT);
}

TEST(TRV_Mutex, OnlyTheOwnerUnlocks)
{
    TRV_Mutex mutex;
    EXPECT_EQ(mutex.Unlock(), 0);
    ASSERT_EQ(mutex.Lock(TRV_INFINITE), TRV_WAIT_OBJECT);
    // Starts at -1 so that the 0 expected below can only come from the refused Unlock.
    int foreign = -1;
    std::thread other([&] { foreign = mutex.Unlock(); });
    other.join();
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(LockFromOtherThread(mutex, 0), TRV_WAIT_TIMEOUT);
    EXPECT_EQ(mutex.Unlock(), 1);
}

TEST(TRV_Mutex, AWaitingLockGetsTheMutexWhenReleased)
{
    TRV_Mutex mutex;
    TRV_Semaphore started(0, 10);
    ASSERT_EQ(mutex.Lock(TRV_INFINITE), TRV_WAIT_OBJECT);
    uint32_t result = 0;
    std::thread waiter([&] {
        started.Release();
        result = mutex.Lock(5000);
        mutex.Unlock();
    });
    // The signal is given before the waiter calls Lock, so the unlock may come before or after it
    // blocks. Both orders must give it the mutex.
    ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    mutex.Unlock();
    waiter.join();
    EXPECT_EQ(result, TRV_WAIT_OBJECT);
}

TEST(TRV_Mutex, GuardsACounterAcrossThreads)
{
    TRV_Mutex mutex;
    int64_t counter = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int n = 0; n < 5000; ++n) {
                // A failed assertion returns from this lambda only, so that worker stops early and
                // the total falls short of 4 * 5000.
                ASSERT_EQ(mutex.Lock(TRV_INFINITE), TRV_WAIT_OBJECT);
                ++counter;
                mutex.Unlock();
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(counter, 20000);
}

// Timed and polling locks racing with unlocks: every lock that gave 1 holds
// the mutex alone (the counter sees no lost update), every other answer is
// 15, and a lock that ran out leaves the mutex usable for the rest.
TEST(TRV_Mutex, TimedLocksUnderContentionKeepTheMutexExclusive)
{
    TRV_Mutex mutex;
    int64_t counter = 0;
    std::atomic<int64_t> taken{0};
    std::vector<std::thread> workers;
    for (uint32_t wait : {0u, 1u, 1u, TRV_INFINITE, TRV_INFINITE, 0u}) {
        workers.emplace_back([&, wait] {
            for (int n = 0; n < 3000; ++n) {
                const uint32_t result = mutex.Lock(wait);
                ASSERT_TRUE(result == TRV_WAIT_OBJECT || result == TRV_WAIT_TIMEOUT) << result;
                // How many attempts time out differs from run to run, so the total is compared
                // with taken and not with a fixed number.
                if (result != TRV_WAIT_OBJECT)
                    continue;
                ++counter;
                taken.fetch_add(1, std::memory_order_relaxed);
                mutex.Unlock();
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(counter, taken.load());
    // A zero wait succeeds only if no worker left the mutex held.
    EXPECT_EQ(mutex.Lock(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(mutex.Unlock(), 1);
}
