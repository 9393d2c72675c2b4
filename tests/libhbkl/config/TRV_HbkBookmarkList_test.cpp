#include <gtest/gtest.h>

#include <string>

#include "config/TRV_HbkBookmarkList.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

TEST(TRV_HbkBookmarkList, DuplicateNamesAreRefusedSeparatorsNot)
{
    ReportCapture capture;
    TRV_HbkBookmarkList list;
    ASSERT_TRUE(list.AddBookmark("Home", "/home/u", nullptr));
    EXPECT_FALSE(list.AddBookmark("Home", "/other", "F4"));
    EXPECT_TRUE(capture.Contains("TRV_HbkConfigUser::AddBookmark: Duplicate bookmark name - Home"));
    EXPECT_EQ(list.Count(), 1u);
    ASSERT_TRUE(list.AddBookmarkSeparator());
    ASSERT_TRUE(list.AddBookmarkSeparator());
    EXPECT_EQ(list.Count(), 3u);
    TRV_HbkBookmark* separator = nullptr;
    ASSERT_TRUE(list.GetBookmark(uint32_t(1), &separator));
    EXPECT_EQ(separator->GetType(), 0u);
    EXPECT_STREQ(separator->GetName(), TRV_BOOKMARK_SEPARATOR_TEXT);
    EXPECT_EQ(std::string(separator->GetAddress()), std::string(36, '-'));
    EXPECT_FALSE(list.IsBookmarkExists(TRV_BOOKMARK_SEPARATOR_TEXT));
    EXPECT_TRUE(list.AddBookmark(TRV_BOOKMARK_SEPARATOR_TEXT, "/x", nullptr));
}

TEST(TRV_HbkBookmarkList, IdsAndLookups)
{
    ReportCapture capture;
    TRV_HbkBookmarkList list;
    ASSERT_TRUE(list.AddBookmark("A", "/a", ""));
    ASSERT_TRUE(list.AddBookmark("B", "/b", "Ctrl+2"));
    ASSERT_TRUE(list.AddBookmark("C", "/c", nullptr));
    TRV_HbkBookmark* bookmark = nullptr;
    const char* names[] = {"A", "B", "C"};
    for (uint32_t id = 0; id < 3; ++id) {
        ASSERT_TRUE(list.GetBookmark(id, &bookmark));
        EXPECT_STREQ(bookmark->GetName(), names[id]);
        EXPECT_EQ(bookmark->GetId(), id);
    }
    EXPECT_STREQ(bookmark->GetShortcut(), "");
    EXPECT_FALSE(list.GetBookmark("b", &bookmark));
    EXPECT_FALSE(list.GetBookmark(static_cast<const char*>(nullptr), &bookmark));
    EXPECT_FALSE(list.IsBookmarkExists(nullptr));
    ASSERT_TRUE(list.GetBookmarkByKey("Ctrl+2", &bookmark));
    EXPECT_STREQ(bookmark->GetName(), "B");
    // An empty key never matches, even though A and C have no shortcut.
    EXPECT_FALSE(list.GetBookmarkByKey("", &bookmark));
    EXPECT_FALSE(list.GetBookmarkByKey(nullptr, &bookmark));

    EXPECT_FALSE(list.DeleteBookmark(9));
    EXPECT_TRUE(capture.Contains("Invalid bookmark id - 9"));
    EXPECT_TRUE(list.DeleteBookmark(1));
    EXPECT_TRUE(list.ClearBookmarks());
    EXPECT_EQ(list.GetNextBookmarkId(), 0);
    ASSERT_TRUE(list.AddBookmark("D", "/d", nullptr));
    ASSERT_TRUE(list.GetBookmark("D", &bookmark));
    EXPECT_EQ(bookmark->GetId(), 0u);
}

TEST(TRV_HbkBookmarkList, ReloadContinuesAfterTheLargestId)
{
    TRV_HbkBookmarkList list;
    list.AddBookmark("A", "/a", nullptr);
    list.AddBookmark("B", "/b", nullptr);
    list.AddBookmarkSeparator();
    list.AddBookmark("C", "/c", "F4");
    list.DeleteBookmark(1);
    TRV_ConfigObj root("QuilConf", nullptr);
    ASSERT_TRUE(list.SerializeBookmarks(&root));
    const TRV_ConfigObj* stored = root.GetConfigObj("Bookmarks");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetFieldCount(), 3u);
    const TRV_ConfigObj* separator = stored->GetConfigObj("2");
    ASSERT_NE(separator, nullptr);
    EXPECT_STREQ(separator->GetField("Type"), "0");
    EXPECT_STREQ(separator->GetField("Name"), TRV_BOOKMARK_SEPARATOR_TEXT);
    EXPECT_STREQ(separator->GetField("Address"), TRV_BOOKMARK_SEPARATOR_TEXT);

    TRV_HbkBookmarkList read;
    read.AddBookmark("Old", "/old", nullptr);
    ASSERT_TRUE(read.DeserializeBookmarks(&root));
    EXPECT_EQ(read.Count(), 3u);
    EXPECT_FALSE(read.IsBookmarkExists("Old"));
    EXPECT_TRUE(read.IsBookmarkExists("C"));
    EXPECT_EQ(read.GetNextBookmarkId(), 4);
    ASSERT_TRUE(read.AddBookmark("E", "/e", nullptr));
    TRV_HbkBookmark* e = nullptr;
    read.GetBookmark("E", &e);
    EXPECT_EQ(e->GetId(), 4u);

    // Without a "Bookmarks" child the list is empty and the load succeeds.
    TRV_ConfigObj empty;
    ASSERT_TRUE(read.DeserializeBookmarks(&empty));
    EXPECT_EQ(read.Count(), 0u);
    EXPECT_EQ(read.GetNextBookmarkId(), 0);

    // A stored bookmark with id 0 alone still makes the next id 1.
    TRV_HbkBookmarkList one;
    one.AddBookmark("Z", "/z", nullptr);
    TRV_ConfigObj zero;
    one.SerializeBookmarks(&zero);
    ASSERT_TRUE(read.DeserializeBookmarks(&zero));
    EXPECT_EQ(read.GetNextBookmarkId(), 1);
}

TEST(TRV_HbkBookmarkList, UnreadableBookmarkFailsTheLoad)
{
    ReportCapture capture;
    TRV_ConfigObj root;
    TRV_ConfigObj* list = root.AddConfigObj("Bookmarks");
    list->AddConfigObj("0")->AddField("Name", "Good", 0);
    list->AddConfigObj("1")->AddField("Address", ("/" + std::string(5000, 'x')).c_str(), 0);
    TRV_HbkBookmarkList read;
    EXPECT_FALSE(read.DeserializeBookmarks(&root));
    EXPECT_TRUE(capture.Contains("TRV_HbkConfigUser::DeserializeBookmarks: Cannot deserialize bookmark object"));
    EXPECT_EQ(read.Count(), 1u);
}

TEST(TRV_HbkBookmarkList, LongAddressIsRefusedOnAdd)
{
    ReportCapture capture;
    TRV_HbkBookmarkList list;
    std::string address = "/" + std::string(5000, 'x');
    EXPECT_FALSE(list.AddBookmark("Long", address.c_str(), nullptr));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetNextBookmarkId(), 0);
}
