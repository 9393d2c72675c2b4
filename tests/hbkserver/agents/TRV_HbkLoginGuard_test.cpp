// The control port's brake on failed logins, on a clock the test moves: the
// delay doubles with each failure of an address or a name, the lock-out
// refuses them unchecked for its time, a success clears both.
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
    // Another address is locked out of that name, and that address out of
    // every name.
    EXPECT_EQ(m_Guard.IsLockedOut("198.51.100.9", "admin", nullptr), 1);
    EXPECT_EQ(m_Guard.IsLockedOut("192.0.2.1", "other", nullptr), 1);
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
