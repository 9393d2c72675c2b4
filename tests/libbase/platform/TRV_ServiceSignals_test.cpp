/*
 * Checks that signals sent to the process turn into service requests that can be polled, taken one
 * by one or waited for. The fixture installs the handling and drains old requests before a test,
 * then removes it afterwards. Pending requests are reached through static calls and so are shared
 * by the tests; one left behind would show up in the next.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/TRV_ServiceSignals.h"

namespace {

class ServiceSignalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TRV_ServiceSignals::Install(), 1);
        while (TRV_ServiceSignals::Take() != TRV_SERVICE_SIGNAL_NONE) {
        }
    }
    void TearDown() override { TRV_ServiceSignals::Remove(); }
};

TEST_F(ServiceSignalsTest, EachSignalBecomesItsRequest)
{
    struct {
        int Signal;
        uint32_t Request;
    } cases[] = {{SIGTERM, TRV_SERVICE_SIGNAL_STOP},
                 {SIGINT, TRV_SERVICE_SIGNAL_STOP},
                 {SIGHUP, TRV_SERVICE_SIGNAL_RESTART},
                 {SIGUSR1, TRV_SERVICE_SIGNAL_PAUSE},
                 {SIGUSR2, TRV_SERVICE_SIGNAL_CONTINUE}};
    for (const auto& c : cases) {
        raise(c.Signal);
        EXPECT_EQ(TRV_ServiceSignals::IsPending(), 1) << c.Signal;
        EXPECT_EQ(TRV_ServiceSignals::Take(), c.Request) << c.Signal;
        EXPECT_EQ(TRV_ServiceSignals::Take(), TRV_SERVICE_SIGNAL_NONE) << c.Signal;
    }
}

TEST_F(ServiceSignalsTest, StopIsTakenBeforeARestartThatCameFirst)
{
    raise(SIGHUP);
    raise(SIGTERM);
    EXPECT_EQ(TRV_ServiceSignals::Take(), TRV_SERVICE_SIGNAL_STOP);
    EXPECT_EQ(TRV_ServiceSignals::Take(), TRV_SERVICE_SIGNAL_RESTART);
}

TEST_F(ServiceSignalsTest, WaitWakesOnASignalFromAnotherThreadAndTimesOutWithout)
{
    const auto start = std::chrono::steady_clock::now();
    // With nothing pending the wait runs its full time; 45 ms is accepted for 50 so that rounding
    // does not fail the test.
    EXPECT_EQ(TRV_ServiceSignals::Wait(50), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));

    std::thread sender([] { kill(getpid(), SIGTERM); });
    // Wait only tells that a request is there; the Take below still finds it.
    EXPECT_EQ(TRV_ServiceSignals::Wait(10000), 1);
    sender.join();
    EXPECT_EQ(TRV_ServiceSignals::Take(), TRV_SERVICE_SIGNAL_STOP);
}

}  // namespace

