/*
 * Checks the built-in defaults of TRV_NetSettings and how Load changes them from a config object.
 * The second load starts from what the first one left, so the order of the two blocks matters.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetSettings.h"
#include "support/ReportCapture.h"

TEST(TRV_NetSettings, DefaultsAndAReadThatFailsLeavesThemAsTheyWere)
{
    TRV_NetSettings settings;
    EXPECT_EQ(settings.TlsEnabled, 1u);
    EXPECT_EQ(settings.MaxMessageSize, TRV_NET_DEFAULT_MAX_MESSAGE);
    EXPECT_EQ(settings.HandshakeTimeout, 5000u);
    EXPECT_EQ(settings.LoginTimeout, 0u);
    EXPECT_EQ(settings.BindAddress, "");

    // Absent keys keep their values.
    TRV_ConfigObj some("Transport", nullptr);
    some.AddField("BindAddress", "127.0.0.1", 1);
    some.AddField("LoginTimeout", 9000u, 1);
    ASSERT_EQ(settings.Load(&some), 1);
    EXPECT_EQ(settings.BindAddress, "127.0.0.1");
    EXPECT_EQ(settings.LoginTimeout, 9000u);
    EXPECT_EQ(settings.HandshakeTimeout, 5000u);

    // A value not of its kind fails the read, the keys before it included.
    TRV_ConfigObj bad("Transport", nullptr);
    // This value and the address below are valid and differ from what the settings hold. Had Load
    // stored values as it went along, the checks on TlsEnabled and BindAddress would show it.
    bad.AddField("TlsEnabled", 0u, 1);
    bad.AddField("BindAddress", "::1", 1);
    bad.AddField("MaxMessageSize", "large", 1);
    ReportCapture reports;
    EXPECT_EQ(settings.Load(&bad), 0);
    EXPECT_TRUE(reports.Contains("invalid value of MaxMessageSize - large"));
    EXPECT_EQ(settings.TlsEnabled, 1u);
    EXPECT_EQ(settings.BindAddress, "127.0.0.1");
    EXPECT_EQ(settings.MaxMessageSize, TRV_NET_DEFAULT_MAX_MESSAGE);
}
