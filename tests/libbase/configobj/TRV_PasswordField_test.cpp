/*
 * Checks how a password passes between a character buffer of fixed size and the "Password" field
 * of a config object. Writing stores empty text, the unchanged marker or a protected value;
 * reading reverses that and may keep what the buffer already holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "support/ReportCapture.h"

TEST(TRV_PasswordField, StoredFormsAndTheirReading)
{
    // With WithPasswords at 0 a real password is replaced by the marker, while an empty one is
    // stored as empty either way. The marker itself is never protected.
    const struct {
        const char* Password;
        int WithPasswords;
        bool Protected;
        const char* Stored;  // when not protected
    } cases[] = {
        {"", 1, false, ""},
        {"", 0, false, ""},
        {"pw", 0, false, TRV_PASSWORD_UNCHANGED_MARKER},
        {TRV_PASSWORD_UNCHANGED_MARKER, 1, false, TRV_PASSWORD_UNCHANGED_MARKER},
        {"pw", 1, true, nullptr},
    };
    for (const auto& c : cases) {
        TRV_ConfigObj object;
        ASSERT_TRUE(TRV_SerializePassword(&object, c.Password, c.WithPasswords));
        const char* stored = object.GetField("Password");
        ASSERT_NE(stored, nullptr);
        if (c.Protected) {
            EXPECT_TRUE(TRV_IsProtectedValue(stored));
            char field[32] = "";
            ASSERT_TRUE(TRV_DeserializePassword(&object, field, sizeof(field), "test"));
            EXPECT_STREQ(field, c.Password);
        } else {
            EXPECT_STREQ(stored, c.Stored);
        }
    }
}

TEST(TRV_PasswordField, MarkerKeepsAndBadValuesEmpty)
{
    TRV_ConfigObj marker;
    marker.AddField("Password", TRV_PASSWORD_UNCHANGED_MARKER, 0);
    char field[16] = "held";
    ASSERT_TRUE(TRV_DeserializePassword(&marker, field, sizeof(field), "test"));
    EXPECT_STREQ(field, "held");
    // An empty buffer has nothing to keep, so here the marker text itself is copied in.
    char empty[32] = "";
    ASSERT_TRUE(TRV_DeserializePassword(&marker, empty, sizeof(empty), "test"));
    EXPECT_STREQ(empty, TRV_PASSWORD_UNCHANGED_MARKER);
    // A missing field counts as success and keeps the buffer, just as the marker does.
    TRV_ConfigObj none;
    ASSERT_TRUE(TRV_DeserializePassword(&none, field, sizeof(field), "test"));
    EXPECT_STREQ(field, "held");

    ReportCapture capture;
    TRV_ConfigObj tooLong;
    std::string stored;
    // This text has 32 characters, but the buffer has room for 15 and the zero. Reading then fails
    // and empties the buffer instead of cutting the password short.
    ASSERT_TRUE(TRV_ProtectValue("a-password-longer-than-the-field", stored));
    tooLong.AddField("Password", stored.c_str(), 0);
    EXPECT_FALSE(TRV_DeserializePassword(&tooLong, field, sizeof(field), "Owner::Read"));
    EXPECT_STREQ(field, "");
    EXPECT_TRUE(capture.Contains("Owner::Read: Stored password too long"));
    // The report names the caller but must not carry any of the password.
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.Text.find("a-password"), std::string::npos);
}
