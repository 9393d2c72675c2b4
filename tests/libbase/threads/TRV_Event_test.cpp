#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "threads/TRV_Event.h"
#include "threads/TRV_Semaphore.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ElapsedMs(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Pulses until a waiter reported through done, giving the result of the
// last wait on done (a pulse only reaches threads already waiting).
uint32_t PulseUntilReleased(TRV_Event& event, TRV_Semaphore& done)
{
    for (int i = 0; i < 500; ++i) {
        event.Pulse();
        if (done.Wait(10) == TRV_WAIT_OBJECT)
            return TRV_WAIT_OBJECT;
    }
    return TRV_WAIT_TIMEOUT;
}

}  // namespace

TEST(TRV_Event, ManualResetStaysSetUntilReset)
{
    TRV_Event event(1, 1);
    ASSERT_EQ(event.IsObjectValid(), 1u);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(event.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(event.Reset(), 1);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
    EXPECT_EQ(event.Set(), 1);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
}

TEST(TRV_Event, AutoResetIsConsumedByOneWait)
{
    TRV_Event event(0, 1);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
    event.Set();
    event.Set();  // a second set before a wait does not count twice
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
}

TEST(TRV_Event, TimedWaitRunsOutAfterTheTime)
{
    TRV_Event event(1, 0);
    // A wait of no time answers (one that waited would never come back); a
    // timed one runs out no sooner than its time (how much later is the
    // machine's load).
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
    const auto start = Clock::now();
    EXPECT_EQ(event.Wait(100), TRV_WAIT_TIMEOUT);
    EXPECT_GE(ElapsedMs(start), 99);
}

TEST(TRV_Event, SetFromAnotherThreadReleasesEveryManualWaiter)
{
    TRV_Event event(1, 0);
    TRV_Semaphore done(0, 100);
    std::vector<std::thread> waiters;
    std::atomic<int> released{0};
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            if (event.Wait(TRV_INFINITE) == TRV_WAIT_OBJECT)
                ++released;
            done.Release();
        });
    }
    event.Set();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(done.Wait(5000), TRV_WAIT_OBJECT);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 4);
    EXPECT_EQ(event.Wait(0), TRV_WAIT_OBJECT);  // still set
}

TEST(TRV_Event, AutoResetSetReleasesOneWaiterAtATime)
{
    TRV_Event event(0, 0);
    TRV_Semaphore done(0, 100);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&] {
            EXPECT_EQ(event.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
            done.Release();
        });
    }
    event.Set();
    EXPECT_EQ(done.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(done.Wait(100), TRV_WAIT_TIMEOUT);  // the other still waits
    event.Set();
    EXPECT_EQ(done.Wait(5000), TRV_WAIT_OBJECT);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(event.Wait(0), TRV_WAIT_TIMEOUT);
}

TEST(TRV_Event, PulseReleasesCurrentWaitersAndLeavesTheEventClear)
{
    TRV_Event idle(1, 1);
    idle.Pulse();  // no waiter: nothing but the reset
    EXPECT_EQ(idle.Wait(0), TRV_WAIT_TIMEOUT);

    TRV_Event manual(1, 0);
    TRV_Semaphore done(0, 100);
    std::thread waiter([&] {
        EXPECT_EQ(manual.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        done.Release();
    });
    EXPECT_EQ(PulseUntilReleased(manual, done), TRV_WAIT_OBJECT);
    waiter.join();
    EXPECT_EQ(manual.Wait(0), TRV_WAIT_TIMEOUT);

    TRV_Event automatic(0, 0);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&] {
            EXPECT_EQ(automatic.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
            done.Release();
        });
    }
    EXPECT_EQ(PulseUntilReleased(automatic, done), TRV_WAIT_OBJECT);
    EXPECT_EQ(done.Wait(100), TRV_WAIT_TIMEOUT);  // one pulse, one waiter
    EXPECT_EQ(PulseUntilReleased(automatic, done), TRV_WAIT_OBJECT);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(automatic.Wait(0), TRV_WAIT_TIMEOUT);
}

TEST(TRV_Event, AutoResetEventServesAsALock)
{
    TRV_Event lock(0, 0);
    lock.Set();
    EXPECT_EQ(lock.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(lock.Wait(0), TRV_WAIT_TIMEOUT);
    lock.Set();

    // Half of the takers wait without limit, half with a time limit (the
    // two ways of waiting consume the signal apart); never two inside.
    int64_t counter = 0;  // guarded by the event alone
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            for (int n = 0; n < 5000; ++n) {
                if (i % 2) {
                    while (lock.Wait(1) != TRV_WAIT_OBJECT) {
                    }
                } else {
                    ASSERT_EQ(lock.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
                }
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                ++counter;
                inside.fetch_sub(1);
                lock.Set();
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(counter, 20000);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(lock.Wait(0), TRV_WAIT_OBJECT);  // given back once, after the last
    EXPECT_EQ(lock.Wait(0), TRV_WAIT_TIMEOUT);
}

// A "done" event the waiting thread destroys as soon as it is released, as
// a command's caller does: the setter must be finished with the event by
// then (every kind of wait that can see the signal).
TEST(TRV_Event, TheReleasedWaiterMayDestroyTheEventAtOnce)
{
    struct Case {
        int ManualReset;
        uint32_t Wait;
    } cases[] = {{0, TRV_INFINITE}, {0, 5000}, {1, TRV_INFINITE}, {1, 5000}};
    for (const Case& c : cases) {
        for (int round = 0; round < 200; ++round) {
            auto* event = new TRV_Event(c.ManualReset, 0);
            std::thread setter([event] { event->Set(); });
            EXPECT_EQ(event->Wait(c.Wait), TRV_WAIT_OBJECT);
            delete event;
            setter.join();
        }
        // A zero wait that finds the signal.
        for (int round = 0; round < 200; ++round) {
            auto* event = new TRV_Event(c.ManualReset, 0);
            std::thread setter([event] { event->Set(); });
            while (event->Wait(0) != TRV_WAIT_OBJECT)
                std::this_thread::yield();
            delete event;
            setter.join();
        }
    }
}
