/*
 * Lists a scratch directory through TRV_Dir and compares the names, in list order, with what the
 * mode and the mask should let through. Parse fills a linked list that the Names helper walks. The
 * mode must be set before the Parse it is meant for, and a new Parse drops the entries of the one
 * before.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_Dir.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Names(const TRV_Dir& dir)
{
    std::vector<std::string> names;
    // The nodes are taken as they stand, unsorted, so the callers check the order as well.
    for (auto* node = dir.GetHead(); node; node = node->m_Next) {
        EXPECT_STREQ(node->m_Name, node->m_Item->GetName());
        names.push_back(node->m_Item->GetName());
    }
    return names;
}

}  // namespace

TEST(TRV_Dir, ListsMatchingEntriesInNameOrder)
{
    TempDir dir;
    dir.WriteFile("b.qly", "12");
    dir.WriteFile("a.qly", "1");
    dir.WriteFile("c.txt", "");
    dir.WriteFile(".hidden.qly", "");
    mkdir((dir / "d.qly").c_str(), 0755);
    ASSERT_EQ(symlink("a.qly", (dir / "e.qly").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "f.qly").c_str(), 0600), 0);

    TRV_Dir listing;
    uint32_t error = 99;
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*.qly", &error));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"a.qly", "b.qly", "e.qly"}));
    // 1 byte for a.qly, 2 for b.qly and 1 for e.qly: the link counts with its target's size, not
    // with the 5 characters of its own text.
    EXPECT_EQ(listing.GetSize(), 4);
    EXPECT_STREQ(listing.GetMask(), "*.qly");
    EXPECT_STREQ(listing.GetPath(), dir.Path().c_str());
    TRV_DirEntry* entry = nullptr;
    ASSERT_TRUE(listing.GetItem("b.qly", &entry));
    EXPECT_EQ(entry->GetFullPath(), dir / "b.qly");
    EXPECT_EQ(entry->GetSize(), 2u);

    listing.SetMode(TRV_DIR_LIST_DIRS);
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*.qly", &error));
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"d.qly"}));
    listing.SetMode(TRV_DIR_LIST_ALL);
    // A null mask matches every name, yet the hidden file and the pipe stay out.
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), nullptr, &error));
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"a.qly", "b.qly", "c.txt", "d.qly", "e.qly"}));
    // A mask that itself starts with a dot brings in the hidden name, which "*.qly" left out.
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), ".*", &error));
    EXPECT_EQ(Names(listing), (std::vector<std::string>{".hidden.qly"}));
}

TEST(TRV_Dir, FailuresAndEmptyResults)
{
    TempDir dir;
    TRV_Dir listing;
    uint32_t error = 0;
    // No match is a success with an empty list, unlike the missing directory below.
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*.txt", &error));
    EXPECT_EQ(listing.Count(), 0u);
    EXPECT_FALSE(listing.Parse((dir / "missing").c_str(), "*", &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(listing.Count(), 0u);
    EXPECT_FALSE(listing.Parse(nullptr, "*", &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}
