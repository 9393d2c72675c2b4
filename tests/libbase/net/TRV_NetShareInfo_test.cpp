/*
 * Takes a TRV_NetShareInfo through Serialize and Deserialize and watches above all what becomes of
 * its password. By default it is stored in protected form; with a second argument of 0 a marker
 * stands in its place, and reading that marker back keeps the password the object already has.
 * Values that cannot be decoded or are too long leave an empty password, and the reports must not
 * contain the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "net/TRV_NetShareInfo.h"
#include "support/ReportCapture.h"

TEST(TRV_NetShareInfo, DefaultsAndKeys)
{
    TRV_NetShareInfo share;
    TRV_ConfigObj object;
    ASSERT_TRUE(share.Serialize(&object));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"ShareId", "0"},         {"Status", "10"},      {"TotalDiskSpace", "0"},    {"FreeDiskSpace", "0"},
                {"AutoConnect", "0"},     {"AssignDriveLetter", "0"}, {"DriveLetter", ""},   {"ShareName", ""},
                {"UseCustomLogin", "0"},  {"UserName", ""},      {"Password", ""}};
    // The count ties the table to Serialize: a key added there without a row here fails the test.
    ASSERT_EQ(object.GetFieldCount(), sizeof(keys) / sizeof(keys[0]));
    for (const auto& k : keys) {
        ASSERT_NE(object.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(object.GetField(k.Key), k.Value) << k.Key;
    }
}

TEST(TRV_NetShareInfo, PasswordIsStoredProtectedAndReadBack)
{
    TRV_NetShareInfo share;
    share.SetShareId(5);
    share.SetStatus(1);
    share.SetTotalDiskSpace(100);
    share.SetFreeDiskSpace(40);
    share.SetAutoConnect(1);
    share.SetAssignDriveLetter(1);
    share.SetDriveLetter("/mnt/public");
    share.SetShareName("//files/public");
    share.SetUseCustomLogin(1);
    share.SetUserName("svc");
    share.SetPassword("s3cret!");
    TRV_ConfigObj object;
    ASSERT_TRUE(share.Serialize(&object));
    const char* stored = object.GetField("Password");
    ASSERT_NE(stored, nullptr);
    // The stored text must be recognized as protected and, checked separately, must not contain
    // the clear password.
    EXPECT_TRUE(TRV_IsProtectedValue(stored));
    EXPECT_EQ(std::string(stored).find("s3cret"), std::string::npos);

    TRV_NetShareInfo read;
    ASSERT_TRUE(read.Deserialize(&object));
    EXPECT_STREQ(read.GetPassword(), "s3cret!");
    EXPECT_EQ(read.GetShareId(), 5u);
    EXPECT_EQ(read.GetStatus(), 1u);
    EXPECT_EQ(read.GetTotalDiskSpace(), 100u);
    EXPECT_EQ(read.GetFreeDiskSpace(), 40u);
    EXPECT_EQ(read.GetAutoConnect(), 1);
    EXPECT_EQ(read.GetAssignDriveLetter(), 1);
    EXPECT_STREQ(read.GetDriveLetter(), "/mnt/public");
    EXPECT_STREQ(read.GetShareName(), "//files/public");
    EXPECT_EQ(read.GetUseCustomLogin(), 1);
    EXPECT_STREQ(read.GetUserName(), "svc");
}

TEST(TRV_NetShareInfo, ClearPasswordsLoadAndMarkersKeep)
{
    TRV_ConfigObj clear;
    // A value that is not in protected form is taken as the password itself, so files with clear
    // passwords still load.
    clear.AddField("Password", "old-clear", 0);
    TRV_NetShareInfo share;
    ASSERT_TRUE(share.Deserialize(&clear));
    EXPECT_STREQ(share.GetPassword(), "old-clear");

    TRV_ConfigObj forClient;
    ASSERT_TRUE(share.Serialize(&forClient, 0));
    // The marker only says that a password is set; the password itself is not sent.
    EXPECT_STREQ(forClient.GetField("Password"), TRV_PASSWORD_UNCHANGED_MARKER);
    ASSERT_TRUE(share.Deserialize(&forClient));
    EXPECT_STREQ(share.GetPassword(), "old-clear");

    TRV_NetShareInfo none;
    TRV_ConfigObj empty;
    ASSERT_TRUE(none.Serialize(&empty, 0));
    // With no password the field stays empty and gets no marker, so the receiver can tell the two
    // cases apart.
    EXPECT_STREQ(empty.GetField("Password"), "");
}

TEST(TRV_NetShareInfo, UndecodablePasswordIsReportedNotLogged)
{
    ReportCapture capture;
    std::string stored;
    // Protected under a different key, the value has the right form but cannot be decoded by the
    // share.
    ASSERT_TRUE(TRV_ProtectValue("topsecret", stored, "another-key"));
    TRV_ConfigObj object;
    object.AddField("ShareName", "//h/s", 0);
    object.AddField("Password", stored.c_str(), 0);
    TRV_NetShareInfo share;
    // Set beforehand so that the result can be told apart: a failed decode clears the old
    // password, while Deserialize still succeeds and loads the other fields.
    share.SetPassword("before");
    ASSERT_TRUE(share.Deserialize(&object));
    EXPECT_STREQ(share.GetShareName(), "//h/s");
    EXPECT_STREQ(share.GetPassword(), "");
    EXPECT_TRUE(capture.Contains("TRV_NetShareInfo::Deserialize: Cannot decrypt the stored password"));
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.Text.find("topsecret"), std::string::npos);

    std::string longPassword(300, 'p');
    // A password of 300 characters is refused as a whole and not cut to fit.
    EXPECT_FALSE(share.SetPassword(longPassword.c_str()));
    EXPECT_STREQ(share.GetPassword(), "");
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.Text.find("ppppp"), std::string::npos);
}

TEST(TRV_NetShareInfo, DriveTextAndCopies)
{
    TRV_NetShareInfo share;
    share.SetDriveLetter("/mnt/x");
    // The letter is stored, but the text shows dashes until the share is marked to use it.
    EXPECT_STREQ(share.GetDriveLetterText(), "--");
    share.SetAssignDriveLetter(1);
    EXPECT_STREQ(share.GetDriveLetterText(), "/mnt/x");
    share.SetPassword("pw");
    TRV_NetShareInfo copy(share);
    EXPECT_STREQ(copy.GetPassword(), "pw");
    EXPECT_STREQ(copy.GetDriveLetter(), "/mnt/x");
}
