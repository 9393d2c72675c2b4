#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/ReportCapture.h"
#include "threads/TRV_Semaphore.h"

namespace {

// The time a wait that a release should end is given: far more than any
// loaded machine takes to wake it.
constexpr uint32_t kSemaphoreWakeWaitMs = 60000;

}  // namespace

TEST(TRV_Semaphore, RefusedCountsLeaveAnInvalidWrapperThatAnswersZero)
{
    struct Case {
        uint32_t Initial;
        uint32_t Maximum;
    };
    for (const Case& c : {Case{2, 1}, Case{0, 0}}) {
        ReportCapture capture;
        TRV_Semaphore semaphore(c.Initial, c.Maximum);
        EXPECT_EQ(semaphore.IsObjectValid(), 0u);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
        EXPECT_EQ(capture.Messages()[0].Text, "Cannot create TRV_VirtualSemaphore");
        EXPECT_EQ(semaphore.Wait(0), 0u);
        EXPECT_EQ(semaphore.Release(), 0);
        EXPECT_EQ(semaphore.GetCount(), 0u);
    }
}

TEST(TRV_Semaphore, CountsReleasesAndWaits)
{
    TRV_Semaphore semaphore(1, 3);
    ASSERT_EQ(semaphore.IsObjectValid(), 1u);
    EXPECT_EQ(semaphore.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(semaphore.Wait(0), TRV_WAIT_TIMEOUT);
    EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.GetCount(), 2u);
    EXPECT_EQ(semaphore.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(semaphore.Wait(10), TRV_WAIT_OBJECT);
    EXPECT_EQ(semaphore.GetCount(), 0u);
}

// Releases past the maximum are never refused: a count that was released
// must always be waitable, or a queue item would be lost.
TEST(TRV_Semaphore, ReleasePastTheMaximumKeepsEveryCount)
{
    TRV_Semaphore semaphore(0, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.GetCount(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(semaphore.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(semaphore.Wait(0), TRV_WAIT_TIMEOUT);
}

TEST(TRV_Semaphore, TimedWaitEndsEarlyOnARelease)
{
    TRV_Semaphore semaphore(0, 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(semaphore.Wait(100), TRV_WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(99));

    TRV_Semaphore started(0, 1);
    uint32_t result = 0;
    std::thread waiter([&] {
        started.Release();
        result = semaphore.Wait(kSemaphoreWakeWaitMs);
    });
    ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    start = std::chrono::steady_clock::now();
    semaphore.Release();
    waiter.join();
    EXPECT_EQ(result, TRV_WAIT_OBJECT);
    // Woken by the release, not by the end of its time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSemaphoreWakeWaitMs));
}

// A release wakes only as many sleepers as it has counts for: releases of
// one and of several counts, each smaller than the number asleep, still
// reach every waiter, and no count is left over or taken twice.
TEST(TRV_Semaphore, PartialReleasesReachEverySleeper)
{
    constexpr int kWaiters = 6;
    TRV_Semaphore semaphore(0, kWaiters);
    TRV_Semaphore started(0, kWaiters);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            started.Release();
            if (semaphore.Wait(10000) == TRV_WAIT_OBJECT)
                ++woken;
        });
    }
    for (int i = 0; i < kWaiters; ++i)
        ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.ReleaseMany(2), 1);
    EXPECT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.ReleaseMany(2), 1);
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), kWaiters);
    EXPECT_EQ(semaphore.GetCount(), 0u);
}

// A waiter for several counts is not fed by releases that leave fewer
// there; the one that reaches the number wakes it and it takes what is
// there (up to its maximum). When the time runs out it takes what is there,
// maybe nothing.
TEST(TRV_Semaphore, TakeAtLeastWaitsForTheWantedNumber)
{
    TRV_Semaphore semaphore(0, 100);
    TRV_Semaphore started(0, 1);
    std::atomic<uint32_t> result{UINT32_MAX};
    std::thread waiter([&] {
        started.Release();
        result = semaphore.TakeAtLeast(5, 8, kSemaphoreWakeWaitMs);
    });
    ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(semaphore.Release(), 1);
    EXPECT_EQ(semaphore.GetCount(), 4u);  // nothing taken below the number
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(semaphore.ReleaseMany(2), 1);
    waiter.join();
    // Woken by the release that reached the number, not by the end of its
    // time (which would take what is there too).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSemaphoreWakeWaitMs));
    EXPECT_EQ(result.load(), 6u);
    EXPECT_EQ(semaphore.GetCount(), 0u);

    // Enough there already: taken at once, up to the maximum.
    ASSERT_EQ(semaphore.ReleaseMany(10), 1);
    EXPECT_EQ(semaphore.TakeAtLeast(5, 8, 10000), 8u);
    // Too few: the time-out takes them, or gives 0 when none is there.
    EXPECT_EQ(semaphore.TakeAtLeast(5, 8, 20), 2u);
    EXPECT_EQ(semaphore.TakeAtLeast(5, 8, 20), 0u);
    EXPECT_EQ(semaphore.TakeAtLeast(1, 0, 20), 0u);
}

// Counts released while waiters time out, poll and take batches: every
// count is either taken exactly once (a wait that gave 1, or TakeAvailable)
// or still there at the end; none is lost or taken twice.
TEST(TRV_Semaphore, CountsSurviveRacingTimeOutsAndBatches)
{
    constexpr int kReleases = 20000;
    TRV_Semaphore semaphore(0, kReleases);
    std::atomic<bool> done{false};
    std::atomic<int64_t> taken{0};
    std::vector<std::thread> takers;
    for (uint32_t wait : {0u, 1u, 2u, 50u}) {
        takers.emplace_back([&, wait] {
            while (!done.load()) {
                const uint32_t result = semaphore.Wait(wait);
                ASSERT_TRUE(result == TRV_WAIT_OBJECT || result == TRV_WAIT_TIMEOUT) << result;
                if (result == TRV_WAIT_OBJECT)
                    taken.fetch_add(1);
            }
        });
    }
    takers.emplace_back([&] {
        while (!done.load())
            taken.fetch_add(semaphore.TakeAvailable(3));
    });
    takers.emplace_back([&] {
        while (!done.load())
            taken.fetch_add(semaphore.TakeAtLeast(4, 6, 1));
    });
    std::vector<std::thread> releasers;
    for (int r = 0; r < 2; ++r) {
        releasers.emplace_back([&, r] {
            // One releases one count at a time, the other 1 to 4 at once.
            int left = kReleases / 2;
            for (int i = 0; left > 0; ++i) {
                const uint32_t n = r == 0 ? 1 : std::min<uint32_t>(1 + i % 4, static_cast<uint32_t>(left));
                ASSERT_EQ(n == 1 ? semaphore.Release() : semaphore.ReleaseMany(n), 1);
                left -= static_cast<int>(n);
            }
        });
    }
    for (std::thread& t : releasers)
        t.join();
    done = true;
    for (std::thread& t : takers)
        t.join();
    EXPECT_EQ(taken.load() + semaphore.GetCount(), kReleases);
}
