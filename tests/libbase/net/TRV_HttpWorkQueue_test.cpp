#include "net/TRV_HttpWorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "support/Eventually.h"

namespace {

TRV_HttpWorkQueue::Job JobOf(std::function<void()> run, std::atomic<int>* refused, bool urgent = false,
                             bool known = false)
{
    TRV_HttpWorkQueue::Job job;
    job.Run = std::move(run);
    job.Refuse = [refused] { ++*refused; };
    job.Urgent = urgent;
    job.Known = known;
    return job;
}

}  // namespace

// Work whose turn would come later than the longest wait, at the average
// time of a job, is refused while the queue still has room: its client is
// told the wait, never kept hanging behind a slow queue. A known client's
// work still gets in.
TEST(TRV_HttpWorkQueue, WorkThatWouldWaitPastTheLongestWaitIsRefused)
{
    TRV_HttpWorkQueue queue;
    ASSERT_EQ(queue.Start(1, 100), 1);
    queue.SetLongestWait(2000);
    std::atomic<int> refused{0};
    // One job of at least 50 ms sets the average.
    std::atomic<int> ran{0};
    ASSERT_EQ(queue.Submit(JobOf(
                               [&] {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                   ++ran;
                               },
                               &refused),
                           nullptr),
              1);
    ASSERT_TRUE(test_support::Eventually([&] { return ran == 1; }));
    // The worker is held; new work lines up behind it until its wait
    // passes 2 s: at 50 ms or more a job, fewer than 40 of the 100 places
    // (urgent work counts only the urgent work ahead of it).
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    ASSERT_EQ(queue.Submit(JobOf([opened] { opened.wait(); }, &refused), nullptr), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return queue.GetWaiting() == 0; }));
    int admitted[2] = {0, 0};
    for (int i = 0; i < 100; ++i)
        admitted[i % 2] += queue.Submit(JobOf([] {}, &refused, i % 2 == 1), nullptr);
    for (const int urgent : {0, 1}) {
        EXPECT_GE(admitted[urgent], 1) << urgent;
        EXPECT_LT(admitted[urgent], 40) << urgent;
    }
    EXPECT_LE(admitted[0], admitted[1]) << "ordinary work waits behind the urgent work too";
    EXPECT_EQ(queue.GetWaiting(), static_cast<uint32_t>(admitted[0] + admitted[1]));
    EXPECT_EQ(refused, 0) << "a refused Submit runs nothing; none was displaced";
    // The wait new work is told covers the line it would join.
    EXPECT_GE(queue.GetWaitSeconds(), 2u);
    EXPECT_EQ(queue.Submit(JobOf([] {}, &refused, false, true), nullptr), 1);
    gate.set_value();
    ASSERT_TRUE(test_support::Eventually([&] { return queue.GetWaiting() == 0; }));
    queue.Stop();
}

// The average only foretells: work let in because the jobs ahead seemed
// quick, whose turn comes after it waited longer than the longest wait
// (the job ahead took far longer), is refused at its turn, not run; its
// client hears at once instead of waiting for the run as well. A known
// client's work still runs, and so does work that came in after the slow
// job ended.
TEST(TRV_HttpWorkQueue, WorkWhoseTurnComesPastTheLongestWaitIsRefusedThen)
{
    TRV_HttpWorkQueue queue;
    ASSERT_EQ(queue.Start(1, 100), 1);
    queue.SetLongestWait(200);
    std::atomic<int> refused{0};
    std::atomic<int> ran{0};
    // A job of no time sets the average: the line ahead looks short.
    ASSERT_EQ(queue.Submit(JobOf([&] { ++ran; }, &refused), nullptr), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return ran == 1; }));
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    ASSERT_EQ(queue.Submit(JobOf([opened] { opened.wait(); }, &refused), nullptr), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return queue.GetWaiting() == 0; }));
    ASSERT_EQ(queue.Submit(JobOf([&] { ++ran; }, &refused), nullptr), 1);
    ASSERT_EQ(queue.Submit(JobOf([&] { ++ran; }, &refused, true), nullptr), 1);
    ASSERT_EQ(queue.Submit(JobOf([&] { ++ran; }, &refused, false, true), nullptr), 1);
    // Held past the longest wait (a busy machine only holds it longer).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gate.set_value();
    ASSERT_TRUE(test_support::Eventually([&] { return ran + refused == 4; }));
    EXPECT_EQ(refused, 2) << "the ordinary and the urgent work waited too long";
    EXPECT_EQ(ran, 2) << "the first job and the known client's";
    // Work that comes in after the slow job ended gets in and runs.
    queue.SetLongestWait(10000);
    ASSERT_EQ(queue.Submit(JobOf([&] { ++ran; }, &refused), nullptr), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return ran == 3; }));
    queue.Stop();
}
