// The control port's brake on failed logins, on a clock the test moves: the
// delay doubles with each failure of an address or a name, the lock-out
// refuses the address unchecked for its time (the name only slows other
// addresses), a success clears both, and attempts in flight count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "agents/TRV_HbkLoginGuard.h"
#include "support/CheapVerifiers.h"

// The accounts the server tests of this executable make get cheap password
// verifiers (the programs they start log in with them).
REGISTER_CHEAP_VERIFIERS_ENV();

namespace {

class HbkLoginGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_HbkLoginGuard::Settings settings;
        settings.DelayMilliseconds = 100;
        settings.LockoutFailures = 4;
        settings.LockoutSeconds = 60;
        m_Guard.Configure(settings);
        m_Guard.SetClock([this] { return m_Now; });
    }

    void Fail(int times, const std::string& address = "192.0.2.1", const std::string& name = "admin")
    {
        for (int i = 0; i < times; ++i)
            m_Guard.Failed(address, name);
    }

    TRV_HbkLoginGuard m_Guard;
    int64_t m_Now = 1000000;
};

}  // namespace

TEST_F(HbkLoginGuard, EachFailureDoublesTheWaitOfItsAddressAndName)
{
    struct Case {
        int Failures;
        uint32_t Wait;
    } cases[] = {{0, 0}, {1, 100}, {2, 200}, {3, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Failures);
        m_Guard.Succeeded("192.0.2.1", "admin");
        Fail(c.Failures);
        // The same name from another address and another name from the same
        // address wait as long.
        EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), c.Wait);
        EXPECT_EQ(m_Guard.GetWait("198.51.100.9", "admin"), c.Wait);
        EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "other"), c.Wait);
        EXPECT_EQ(m_Guard.GetWait("198.51.100.9", "other"), 0u);
        EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "admin", nullptr), 0);
    }
    // The wait runs from the last failure.
    m_Now += 150;
    EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), 250u);
    m_Now += 250;
    EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), 0u);
}

TEST_F(HbkLoginGuard, TheLockOutLastsItsTimeThenCountsAfresh)
{
    Fail(4);
    uint32_t seconds = 0;
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "admin", &seconds), 1);
    EXPECT_EQ(seconds, 60u);
    // That address is locked out of every name; another address is not
    // locked out of that name, only slowed.
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "other", nullptr), 1);
    EXPECT_EQ(m_Guard.IsLockedOut("198.51.100.9", "admin", nullptr), 0);
    EXPECT_EQ(m_Guard.GetWait("198.51.100.9", "admin"), 800u);
    EXPECT_EQ(m_Guard.IsLockedOut("198.51.100.9", "other", nullptr), 0);
    m_Now += 59000;
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "admin", &seconds), 1);
    EXPECT_EQ(seconds, 1u);
    m_Now += 1000;
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "admin", nullptr), 0);
    EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), 0u);
    Fail(1);
    EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), 100u);
}

TEST_F(HbkLoginGuard, ASuccessClearsItsAddressAndName)
{
    Fail(3);
    Fail(3, "198.51.100.9", "bob");
    m_Guard.Succeeded("192.0.2.1", "admin");
    EXPECT_EQ(m_Guard.GetWait("192.0.2.1", "admin"), 0u);
    EXPECT_EQ(m_Guard.GetWait("198.51.100.9", "bob"), 400u);
}

// The failures of a name from many addresses never lock out an address that
// has not failed: they slow it, a few seconds at most.
TEST_F(HbkLoginGuard, ANamesFailuresElsewhereOnlySlowAnAddressThatHasNotFailed)
{
    for (int i = 0; i < 40; ++i)
        Fail(1, "192.0.2." + std::to_string(i + 1));
    uint32_t wait = 0, seconds = 0;
    int nameWaited = 0;
    EXPECT_EQ(m_Guard.Begin("198.51.100.9", "admin", &wait, &seconds, &nameWaited), TRV_HbkLoginGuard::Turn::Wait);
    EXPECT_EQ(wait, TRV_HbkLoginGuard::kMaxNameWaitMilliseconds);
    EXPECT_EQ(nameWaited, 1);
    m_Now += wait;
    EXPECT_EQ(m_Guard.Begin("198.51.100.9", "admin", &wait, &seconds, &nameWaited), TRV_HbkLoginGuard::Turn::Go);
    m_Guard.Finish("198.51.100.9", "admin", 1);
    EXPECT_EQ(m_Guard.GetWait("198.51.100.9", "admin"), 0u);
}

// A login from an address a client logged in from before is not held back
// by the name's failures elsewhere; its own failures still slow it.
TEST_F(HbkLoginGuard, ANamesFailuresElsewhereDoNotSlowAProvenAddress)
{
    for (int i = 0; i < 40; ++i)
        Fail(1, "192.0.2." + std::to_string(i + 1));
    uint32_t wait = 0, seconds = 0;
    int nameWaited = 0;
    EXPECT_EQ(m_Guard.Begin("198.51.100.9", "admin", &wait, &seconds, &nameWaited, 1), TRV_HbkLoginGuard::Turn::Go);
    EXPECT_EQ(wait, 0u);
    m_Guard.Finish("198.51.100.9", "admin", 0);
    nameWaited = 0;
    EXPECT_EQ(m_Guard.Begin("198.51.100.9", "admin", &wait, &seconds, &nameWaited, 1), TRV_HbkLoginGuard::Turn::Wait);
    EXPECT_EQ(wait, 100u) << "the delay of its own failure, not the name's";
}

// Failures from new addresses while a login waits do not renew its wait:
// the name's failures elsewhere hold one login back once, a few seconds at
// most; a login that comes later waits for them afresh.
TEST_F(HbkLoginGuard, ANamesFailuresElsewhereHoldALoginBackOnce)
{
    for (int i = 0; i < 8; ++i)
        Fail(1, "192.0.2." + std::to_string(i + 1));
    uint32_t wait = 0, seconds = 0;
    int nameWaited = 0;
    uint32_t waited = 0;
    int rounds = 0;
    for (; rounds < 10; ++rounds) {
        const TRV_HbkLoginGuard::Turn turn = m_Guard.Begin("198.51.100.9", "admin", &wait, &seconds, &nameWaited);
        if (turn == TRV_HbkLoginGuard::Turn::Go)
            break;
        ASSERT_EQ(turn, TRV_HbkLoginGuard::Turn::Wait);
        // Another address fails just before the wait is over.
        m_Now += wait - 1;
        waited += wait;
        Fail(1, "192.0.2." + std::to_string(100 + rounds));
        m_Now += 1;
    }
    EXPECT_EQ(rounds, 1);
    EXPECT_LE(waited, TRV_HbkLoginGuard::kMaxNameWaitMilliseconds);
    int another = 0;
    EXPECT_EQ(m_Guard.Begin("203.0.113.5", "admin", &wait, &seconds, &another), TRV_HbkLoginGuard::Turn::Wait);
    EXPECT_EQ(wait, TRV_HbkLoginGuard::kMaxNameWaitMilliseconds);
}

// Each attempt counts from the moment it is let through: of eight at once
// only the lock-out's number reach their check, whatever they turn out.
TEST_F(HbkLoginGuard, AttemptsInFlightCountAgainstTheLimit)
{
    TRV_HbkLoginGuard::Settings settings;
    settings.DelayMilliseconds = 0;
    settings.LockoutFailures = 5;
    settings.LockoutSeconds = 60;
    m_Guard.Configure(settings);
    int checked = 0, lockedOut = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t wait = 0, seconds = 0;
        int nameWaited = 0;
        const TRV_HbkLoginGuard::Turn turn = m_Guard.Begin("192.0.2.1", "admin", &wait, &seconds, &nameWaited);
        checked += turn == TRV_HbkLoginGuard::Turn::Go;
        lockedOut += turn == TRV_HbkLoginGuard::Turn::LockedOut;
    }
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(lockedOut, 3);
    // A success among those checked clears the address.
    m_Guard.Finish("192.0.2.1", "admin", 1);
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "admin", nullptr), 0);
}

// A wait longer than a login sleeps out refuses the login unchecked, with
// the seconds to wait; shorter ones are waited.
TEST_F(HbkLoginGuard, ALongWaitRefusesTheLoginWithItsTime)
{
    TRV_HbkLoginGuard::Settings settings;
    settings.DelayMilliseconds = 1000;
    settings.LockoutFailures = 5;
    settings.LockoutSeconds = 300;
    m_Guard.Configure(settings);
    struct Case {
        int Failures;
        TRV_HbkLoginGuard::Turn Turn;
        uint32_t Wait;
        uint32_t Seconds;
    } cases[] = {
        {1, TRV_HbkLoginGuard::Turn::Wait, 1000, 0},
        {2, TRV_HbkLoginGuard::Turn::Wait, 2000, 0},
        {3, TRV_HbkLoginGuard::Turn::Delayed, 0, 4},
        {5, TRV_HbkLoginGuard::Turn::LockedOut, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Failures);
        m_Guard.Succeeded("192.0.2.1", "admin");
        Fail(c.Failures);
        uint32_t wait = 0, seconds = 0;
        int nameWaited = 0;
        EXPECT_EQ(m_Guard.Begin("192.0.2.1", "admin", &wait, &seconds, &nameWaited), c.Turn);
        EXPECT_EQ(wait, c.Wait);
        EXPECT_EQ(seconds, c.Seconds);
    }
}
