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

// A queue of one worker: one job of the given time sets the average, then
// the worker is held until Open. Ran counts the jobs that ran, Refused
// those refused.
class TRV_HttpWorkQueueTest : public ::testing::Test {
protected:
    void StartHeld(uint32_t longestWaitMs, int firstJobMs)
    {
        ASSERT_EQ(m_Queue.Start(1, 100), 1);
        m_Queue.SetLongestWait(longestWaitMs);
        ASSERT_EQ(m_Queue.Submit(JobOf(
                                     [this, firstJobMs] {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(firstJobMs));
                                         ++m_Ran;
                                     },
                                     &m_Refused),
                                 nullptr),
                  1);
        ASSERT_TRUE(test_support::Eventually([&] { return m_Ran == 1; }));
        std::shared_future<void> opened = m_Gate.get_future().share();
        ASSERT_EQ(m_Queue.Submit(JobOf([opened] { opened.wait(); }, &m_Refused), nullptr), 1);
        ASSERT_TRUE(test_support::Eventually([&] { return m_Queue.GetWaiting() == 0; }));
    }
    void Open()
    {
        if (!m_Opened.exchange(true))
            m_Gate.set_value();
    }
    // A failed case may leave the worker held.
    void TearDown() override
    {
        Open();
        m_Queue.Stop();
    }

    TRV_HttpWorkQueue m_Queue;
    std::atomic<int> m_Ran{0};
    std::atomic<int> m_Refused{0};

private:
    std::promise<void> m_Gate;
    std::atomic<bool> m_Opened{false};
};

}  // namespace

// Work whose turn would come later than the longest wait, at the average
// time of a job, is refused while the queue still has room: its client is
// told the wait, never kept hanging behind a slow queue. A known client's
// work still gets in.
TEST_F(TRV_HttpWorkQueueTest, WorkThatWouldWaitPastTheLongestWaitIsRefused)
{
    // One job of at least 50 ms sets the average; the worker is held: new
    // work lines up behind it until its wait passes 2 s: at 50 ms or more
    // a job, fewer than 40 of the 100 places (urgent work counts only the
    // urgent work ahead of it).
    StartHeld(2000, 50);
    ASSERT_FALSE(HasFatalFailure());
    int admitted[2] = {0, 0};
    for (int i = 0; i < 100; ++i)
        admitted[i % 2] += m_Queue.Submit(JobOf([] {}, &m_Refused, i % 2 == 1), nullptr);
    for (const int urgent : {0, 1}) {
        EXPECT_GE(admitted[urgent], 1) << urgent;
        EXPECT_LT(admitted[urgent], 40) << urgent;
    }
    EXPECT_LE(admitted[0], admitted[1]) << "ordinary work waits behind the urgent work too";
    EXPECT_EQ(m_Queue.GetWaiting(), static_cast<uint32_t>(admitted[0] + admitted[1]));
    EXPECT_EQ(m_Refused, 0) << "a refused Submit runs nothing; none was displaced";
    // The wait new work is told covers the line it would join.
    EXPECT_GE(m_Queue.GetWaitSeconds(), 2u);
    EXPECT_EQ(m_Queue.Submit(JobOf([] {}, &m_Refused, false, true), nullptr), 1);
    Open();
    ASSERT_TRUE(test_support::Eventually([&] { return m_Queue.GetWaiting() == 0; }));
}

// The average only foretells: work let in because the jobs ahead seemed
// quick, whose turn comes after it waited longer than the longest wait
// (the job ahead took far longer), is refused at its turn, not run; its
// client hears at once instead of waiting for the run as well. A known
// client's work still runs, and so does work that came in after the slow
// job ended.
TEST_F(TRV_HttpWorkQueueTest, WorkWhoseTurnComesPastTheLongestWaitIsRefusedThen)
{
    // A job of no time sets the average: the line ahead looks short.
    StartHeld(200, 0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_Queue.Submit(JobOf([&] { ++m_Ran; }, &m_Refused), nullptr), 1);
    ASSERT_EQ(m_Queue.Submit(JobOf([&] { ++m_Ran; }, &m_Refused, true), nullptr), 1);
    ASSERT_EQ(m_Queue.Submit(JobOf([&] { ++m_Ran; }, &m_Refused, false, true), nullptr), 1);
    // Held past the longest wait (a busy machine only holds it longer).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Open();
    ASSERT_TRUE(test_support::Eventually([&] { return m_Ran + m_Refused == 4; }));
    EXPECT_EQ(m_Refused, 2) << "the ordinary and the urgent work waited too long";
    EXPECT_EQ(m_Ran, 2) << "the first job and the known client's";
    // Work that comes in after the slow job ended gets in and runs.
    m_Queue.SetLongestWait(10000);
    ASSERT_EQ(m_Queue.Submit(JobOf([&] { ++m_Ran; }, &m_Refused), nullptr), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return m_Ran == 3; }));
}
