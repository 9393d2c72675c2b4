#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/TRV_HbkText.h"

TEST(HbkText, CopyTextCutsOnCharacterBoundaries)
{
    char field[6];
    EXPECT_EQ(TRV_HbkCopyText(field, sizeof(field), "abcde"), 1);
    EXPECT_STREQ(field, "abcde");
    EXPECT_EQ(TRV_HbkCopyText(field, sizeof(field), "abcdef"), 0);
    EXPECT_STREQ(field, "abcde");
    // "é" (two bytes) would not fit whole after "abcd".
    EXPECT_EQ(TRV_HbkCopyText(field, sizeof(field), "abcd\xc3\xa9"), 0);
    EXPECT_STREQ(field, "abcd");
    EXPECT_EQ(TRV_HbkCopyText(field, sizeof(field), "abc\xc3\xa9"), 1);
    EXPECT_STREQ(field, "abc\xc3\xa9");
    EXPECT_EQ(TRV_HbkCopyText(field, sizeof(field), nullptr), 1);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(TRV_HbkCopyText(field, 0, "x"), 0);
}

TEST(HbkText, CopyPathRefusesWhatDoesNotFit)
{
    char field[8] = "/keep";
    EXPECT_EQ(TRV_HbkCopyPath(field, sizeof(field), "/a/b/cd"), 1);
    EXPECT_STREQ(field, "/a/b/cd");
    EXPECT_EQ(TRV_HbkCopyPath(field, sizeof(field), "/a/b/cde"), 0);
    EXPECT_STREQ(field, "/a/b/cd");
    EXPECT_EQ(TRV_HbkCopyPath(field, sizeof(field), nullptr), 1);
    EXPECT_STREQ(field, "");
}
