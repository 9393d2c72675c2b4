/*
 * Drives a thread object through its life: Lock starts the thread, ThreadFunc is its body, Wait
 * watches for its end, and Unlock requests a stop and joins. The body has to cooperate by watching
 * the stop event. One helper class steps until stopped and can be paused; the other runs a
 * function given by the test. Semaphores and events order the test against the thread, so most
 * checks do not depend on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

#include "core/TRV_Errors.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_Semaphore.h"
#include "threads/TRV_ThreadObj.h"

namespace {

// A worker in the engines' style: runs steps while its pause event is set,
// checks its stop event between steps.
class Worker : public TRV_ThreadObj {
public:
    // The pause event is manual-reset and starts set, so the worker steps at once. Reset pauses it
    // and Set lets it go on.
    Worker() : m_Pause(1, 1), m_Started(0, 1000), m_Stepped(0, 1000000), m_PausedSeen(0, 1000) {}
    // The thread must be joined here, in the derived class: ThreadFunc uses members that are
    // destroyed as soon as this body ends.
    ~Worker() override { Unlock(__FILE__); }

    uint32_t ThreadFunc() override
    {
        m_Started.Release();
        bool reportedPause = false;
        while (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT) {
            // The wait is limited to 20 ms so that a paused worker still returns to the loop
            // condition and notices a stop. While the event is set, the wait returns without
            // delay.
            if (m_Pause.Wait(20) != TRV_WAIT_OBJECT) {
                // Reports once per pause, not once per 20 ms round; a step clears the flag for the
                // next pause.
                if (!reportedPause)
                    m_PausedSeen.Release();
                reportedPause = true;
                continue;
            }
            reportedPause = false;
            ++m_Steps;
            m_Stepped.Release();
            // Paces the steps at about 1 ms but ends early on a stop. The result can be ignored
            // because the stop event stays set after a wait, and the loop condition sees it again.
            GetStopEvent()->Wait(1);
        }
        return 7;
    }

    TRV_Event m_Pause;
    TRV_Semaphore m_Started;
    TRV_Semaphore m_Stepped;
    TRV_Semaphore m_PausedSeen;
    // Atomic because the test reads it while the worker counts.
    std::atomic<int> m_Steps{0};
};

// Runs a function once as its body.
class OneShot : public TRV_ThreadObj {
public:
    // The body receives the object itself, so that it can reach the stop event, set the status or
    // call Unlock from inside the thread.
    explicit OneShot(std::function<uint32_t(OneShot&)> body, int com = 0) : TRV_ThreadObj(com), m_Body(std::move(body)) {}
    ~OneShot() override { Unlock(__FILE__); }
    uint32_t ThreadFunc() override { return m_Body(*this); }

    std::function<uint32_t(OneShot&)> m_Body;
};

}  // namespace

TEST(TRV_ThreadObj, DefaultsAndWaitWithoutThread)
{
    OneShot thread([](OneShot&) { return 0u; }, 1);
    EXPECT_EQ(thread.IsObjectValid(), 1u);
    // With no thread started, Wait answers 0 at once, even without a time limit, instead of
    // blocking for ever.
    EXPECT_EQ(thread.Wait(0), 0u);
    EXPECT_EQ(thread.Wait(TRV_INFINITE), 0u);
    EXPECT_EQ(thread.GetThreadStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(thread.GetExitTimeout(), TRV_INFINITE);
    EXPECT_EQ(thread.GetReportThreadErrors(), 1);
    EXPECT_EQ(thread.NeedWindowsCOM(), 1);
    EXPECT_EQ(thread.Unlock(__FILE__), 1);  // nothing to stop
    thread.SetExitTimeout(500);
    thread.SetReportThreadErrors(0);
    EXPECT_EQ(thread.GetExitTimeout(), 500u);
    EXPECT_EQ(thread.GetReportThreadErrors(), 0);
}

TEST(TRV_ThreadObj, StartPauseContinueStop)
{
    Worker worker;
    // An arbitrary start value, to show that a successful Lock writes TRV_ERR_NONE.
    uint32_t error = 99;
    ASSERT_EQ(worker.Lock("Worker::Start", &error), 1);
    EXPECT_EQ(error, TRV_ERR_NONE);
    ASSERT_EQ(worker.m_Started.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(worker.GetThreadStatus(), TRV_STATUS_RUNNING);
    ASSERT_EQ(worker.m_Stepped.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(worker.Wait(30), TRV_WAIT_TIMEOUT);

    // Pause: the worker notices and takes no further step.
    worker.m_Pause.Reset();
    ASSERT_EQ(worker.m_PausedSeen.Wait(5000), TRV_WAIT_OBJECT);
    // Once the pause is reported no step is under way, as the same thread does both. Counts left
    // from earlier steps are drained, so the 100 ms wait below could only be ended by a new step.
    while (worker.m_Stepped.Wait(0) == TRV_WAIT_OBJECT) {
    }
    int steps = worker.m_Steps.load();
    EXPECT_EQ(worker.m_Stepped.Wait(100), TRV_WAIT_TIMEOUT);
    EXPECT_EQ(worker.m_Steps.load(), steps);

    // Continue: steps again.
    worker.m_Pause.Set();
    ASSERT_EQ(worker.m_Stepped.Wait(5000), TRV_WAIT_OBJECT);

    ASSERT_EQ(worker.Unlock(__FILE__), 1);
    EXPECT_EQ(worker.GetStopEvent()->Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(worker.Wait(0), TRV_WAIT_OBJECT);
    // The body returned 7, so a return value other than 0 does not make the run a failure.
    EXPECT_EQ(worker.GetThreadStatus(), TRV_STATUS_COMPLETED);

    // A second run after the stop: the stop event is clear again.
    ASSERT_EQ(worker.Lock("Worker::Start", &error), 1);
    // The first run's only start count was taken above, so this one comes from the second run.
    ASSERT_EQ(worker.m_Started.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(worker.GetStopEvent()->Wait(0), TRV_WAIT_TIMEOUT);
    ASSERT_EQ(worker.Unlock(__FILE__), 1);
}

TEST(TRV_ThreadObj, LockRefusesWhileRunning)
{
    ReportCapture capture;
    Worker worker;
    uint32_t error = 0;
    ASSERT_EQ(worker.Lock("first", &error), 1);
    // The refused call changes error but leaves the first run going, and its name argument ends up
    // in the report.
    EXPECT_EQ(worker.Lock("second", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    EXPECT_TRUE(capture.Contains("TRV_ThreadObj::Lock: Thread already running - second"));
    worker.Unlock(__FILE__);
}

TEST(TRV_ThreadObj, ThreadThatEndsByItself)
{
    // Declared before the thread object so that it outlives it: the body uses it by reference, and
    // the object's destructor joins the body. Holding the body here also makes the 20 ms time-out
    // certain.
    TRV_Event go(1, 0);
    OneShot thread([&](OneShot&) {
        go.Wait(TRV_INFINITE);
        return 3u;
    });
    ASSERT_EQ(thread.Lock("OneShot", nullptr), 1);
    EXPECT_EQ(thread.Wait(20), TRV_WAIT_TIMEOUT);
    go.Set();
    EXPECT_EQ(thread.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(thread.GetThreadStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(thread.GetStopEvent()->Wait(0), TRV_WAIT_TIMEOUT);  // nobody asked it to stop
}

TEST(TRV_ThreadObj, StatusSetByTheBodyStays)
{
    OneShot thread([](OneShot& self) {
        self.SetThreadStatus(TRV_STATUS_ABORTED);
        return 0u;
    });
    ASSERT_EQ(thread.Lock("OneShot", nullptr), 1);
    ASSERT_EQ(thread.Wait(5000), TRV_WAIT_OBJECT);
    // The end of the run must not replace the body's own status with TRV_STATUS_COMPLETED.
    EXPECT_EQ(thread.GetThreadStatus(), TRV_STATUS_ABORTED);
}

TEST(TRV_ThreadObj, ExceptionInTheBodyFailsTheThread)
{
    ReportCapture capture;
    // The return type is spelled out because a body that only throws would be deduced as void and
    // not fit the function type. The exception has to be caught inside the thread, as one that
    // leaves a thread's function ends the program.
    OneShot thread([](OneShot&) -> uint32_t { throw std::runtime_error("disk gone"); });
    ASSERT_EQ(thread.Lock("OneShot", nullptr), 1);
    ASSERT_EQ(thread.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(thread.GetThreadStatus(), TRV_STATUS_FAILED);
    EXPECT_TRUE(capture.Contains("Thread ended with an exception - disk gone"));
}

TEST(TRV_ThreadObj, UnlockWarnsAfterTheExitTimeoutAndStillJoins)
{
    ReportCapture capture;
    OneShot thread([](OneShot& self) {
        self.GetStopEvent()->Wait(TRV_INFINITE);
        // Nobody sets this event, so the wait serves as a 150 ms sleep, well past the 10 ms exit
        // timeout.
        TRV_Event never(1, 0);
        never.Wait(150);  // slow to wind down
        return 0u;
    });
    thread.SetExitTimeout(10);
    ASSERT_EQ(thread.Lock("OneShot", nullptr), 1);
    ASSERT_EQ(thread.Unlock("caller.cpp"), 1);
    // A zero wait finds the thread ended, so Unlock went on waiting after its warning.
    EXPECT_EQ(thread.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_TRUE(capture.Contains("TRV_ThreadObj::Unlock: Thread did not end within 10 ms, waiting - caller.cpp"));
}

TEST(TRV_ThreadObj, UnlockFromTheThreadItselfOnlyRequestsTheStop)
{
    int result = 0;
    OneShot thread([&](OneShot& self) {
        // A thread cannot join itself, so Unlock has to return here with only the stop event set.
        // The test then uses Wait, not Unlock, so that the set event can only come from this call.
        result = self.Unlock(__FILE__);
        return 0u;
    });
    ASSERT_EQ(thread.Lock("OneShot", nullptr), 1);
    ASSERT_EQ(thread.Wait(5000), TRV_WAIT_OBJECT);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(thread.GetStopEvent()->Wait(0), TRV_WAIT_OBJECT);
}

TEST(TRV_ThreadObj, DestroyStopsAndJoinsARunningThread)
{
    TRV_Semaphore ended(0, 1);
    auto* thread = new OneShot([&](OneShot& self) {
        self.GetStopEvent()->Wait(TRV_INFINITE);
        ended.Release();
        return 0u;
    });
    ASSERT_EQ(thread->Lock("OneShot", nullptr), 1);
    thread->Destroy();
    // Waits no time at all: the count is there only if Destroy returned after the body had
    // finished.
    EXPECT_EQ(ended.Wait(0), TRV_WAIT_OBJECT);
}
