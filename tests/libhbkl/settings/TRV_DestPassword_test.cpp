/*
 * Protects passwords with TRV_ProtectDestPassword and reads them back with TRV_ReadDestPassword.
 * The reader also passes clear values through, gives an empty password for text made with another
 * key, and refuses a value that does not fit the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_Protect.h"
#include "core/TRV_Types.h"
#include "settings/TRV_DestPassword.h"
#include "support/ReportCapture.h"

TEST(DestPassword, ProtectedFormReadsBack)
{
    // Clear texts hold a character the stored (encoded) form never has, so
    // "not found in the stored form" cannot be an accident of the random bytes.
    for (const char* clear : {"", "p!", "p\xC3\xA4ss with spaces & <marks>"}) {
        std::string stored;
        ASSERT_EQ(TRV_ProtectDestPassword(clear, stored), 1);
        EXPECT_EQ(TRV_IsProtectedValue(stored.c_str()), 1);
        // The empty string is found at position 0 of every string, so this check would fail for
        // it.
        if (*clear) {
            EXPECT_EQ(stored.find(clear), std::string::npos);
        }
        // Starting from "old" shows that an empty password really overwrites the buffer.
        char buffer[TRV_MAX_NAME] = "old";
        ASSERT_EQ(TRV_ReadDestPassword(stored.c_str(), buffer, sizeof(buffer), "Test"), 1);
        EXPECT_STREQ(buffer, clear);
    }
    // Each write is encrypted afresh.
    std::string first;
    std::string second;
    TRV_ProtectDestPassword("same", first);
    TRV_ProtectDestPassword("same", second);
    EXPECT_NE(first, second);
}

TEST(DestPassword, ClearForeignAndOverlongValues)
{
    char buffer[TRV_MAX_NAME] = "old";
    ASSERT_EQ(TRV_ReadDestPassword("plain", buffer, sizeof(buffer), "Test"), 1);
    EXPECT_STREQ(buffer, "plain");

    std::string foreign;
    ASSERT_EQ(TRV_ProtectValue("elsewhere", foreign, "other-key"), 1);
    ReportCapture capture;
    // A value made with another key still returns 1; only the empty buffer and the report tell it
    // apart.
    ASSERT_EQ(TRV_ReadDestPassword(foreign.c_str(), buffer, sizeof(buffer), "Test"), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(capture.Contains("Test: Destination password cannot be decrypted on this machine, set it again"));

    // With its terminator this needs one byte more than the buffer holds.
    const std::string overlong(TRV_MAX_NAME, 'x');
    char kept[TRV_MAX_NAME] = "kept";
    EXPECT_EQ(TRV_ReadDestPassword(overlong.c_str(), kept, sizeof(kept), "Test"), 0);
    EXPECT_STREQ(kept, "kept");
    EXPECT_TRUE(capture.Contains("Test: Destination password longer than 259 bytes"));
    for (const auto& message : capture.Messages()) {
        EXPECT_EQ(message.Text.find("elsewhere"), std::string::npos);
        EXPECT_EQ(message.Text.find(overlong), std::string::npos);
    }
}
