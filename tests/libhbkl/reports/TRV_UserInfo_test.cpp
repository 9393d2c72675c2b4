/*
 * Checks one owner record: its defaults, the counting of files and space, and its way through a
 * configuration object and back, including an object that lacks some keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "reports/TRV_UserInfo.h"

TEST(UserInfo, AnOwnerCountsFilesAndRoundTripsItsKeys)
{
    TRV_UserInfo empty("");
    EXPECT_STREQ(empty.GetUserName(), "");
    EXPECT_EQ(empty.GetUserId(), 0xFFFFFFFFu);

    TRV_UserInfo info("DOMAIN\\alice smith");
    info.AddFile(100);
    info.AddFile(23);
    EXPECT_EQ(info.GetTotalFiles(), 2u);
    EXPECT_EQ(info.GetTotalSpace(), 123u);
    info.SetUserId(4);
    // Above the 32-bit limit of 4294967295, so a narrowed total would show in the text and after
    // reading back.
    info.SetTotalSpace(6000000000ull);
    TRV_ConfigObj object("U", nullptr);
    ASSERT_EQ(info.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("UserName"), "DOMAIN\\alice smith");
    EXPECT_STREQ(object.GetField("UserId"), "4");
    EXPECT_STREQ(object.GetField("TotalFiles"), "2");
    EXPECT_STREQ(object.GetField("TotalSpace"), "6000000000");

    TRV_UserInfo back;
    back.SetTotalFiles(7);
    // Only the name is present here: reading it must leave the count of 7 set above untouched.
    TRV_ConfigObj partial("P", nullptr);
    partial.AddField("UserName", "bob", 0);
    ASSERT_EQ(back.Deserialize(&partial), 1);
    EXPECT_STREQ(back.GetUserName(), "bob");
    EXPECT_EQ(back.GetTotalFiles(), 7u);
    ASSERT_EQ(back.Deserialize(&object), 1);
    EXPECT_STREQ(back.GetUserName(), "DOMAIN\\alice smith");
    EXPECT_EQ(back.GetUserId(), 4u);
    EXPECT_EQ(back.GetTotalSpace(), 6000000000ull);
    EXPECT_EQ(back.Deserialize(nullptr), 0);
}
