/*
 * Fills the directory list by hand and from size reports, then checks which entries it keeps,
 * their order and the text file written from it. The list runs from the smallest size at the head
 * to the largest at the tail, and a full list drops its head to make room. Most checks turn on
 * equal sizes, where the order of adding decides the place.
 */
#include "reportstore/TRV_SqlDirList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/SizeTestSupport.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Reads from head to tail, so the sizes come out in ascending order.
std::vector<uint64_t> Sizes(const TRV_SqlDirList& list)
{
    std::vector<uint64_t> sizes;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        sizes.push_back(node->m_Item->Size);
    return sizes;
}

// Reads from tail to head, largest first, and writes "NA" where an entry has no owner.
std::vector<std::string> Lines(const TRV_SqlDirList& list)
{
    std::vector<std::string> lines;
    for (auto* node = list.GetTail(); node; node = node->m_Prev) {
        const tagTRV_SQL_DIR* d = node->m_Item;
        lines.push_back(std::string(d->HostName) + "|" + (d->UserName ? d->UserName : "NA") + "|" + d->Path + "|" +
                        std::to_string(d->Size) + "|" + std::to_string(d->Files));
    }
    return lines;
}

}  // namespace

TEST(SqlDirList, KeepsTheLargestDirectoriesInSizeOrder)
{
    TRV_SqlDirList list;
    EXPECT_EQ(list.GetMaxDirCount(), 100u);
    // Zero is not taken as a limit; the previous value of 100 stays.
    list.SetMaxDirCount(0);
    EXPECT_EQ(list.GetMaxDirCount(), 100u);
    list.SetMaxDirCount(3);
    // The 1 is accepted while there is room and drops out when 7 arrives as the fourth entry: 1 5
    // 9 becomes 5 7 9.
    for (uint64_t size : {5, 1, 9, 7})
        EXPECT_EQ(list.AddDir("h", nullptr, ("/d" + std::to_string(size)).c_str(), size, 1), 1) << size;
    EXPECT_EQ(Sizes(list), (std::vector<uint64_t>{5, 7, 9}));
    // As small as the smallest of a full list: refused.
    EXPECT_EQ(list.AddDir("h", nullptr, "/again5", 5, 1), 0);
    EXPECT_EQ(list.AddDir("h", nullptr, "/four", 4, 1), 0);
    // Equal sizes: before the equal entry, except at the largest.
    EXPECT_EQ(list.AddDir("h", nullptr, "/seven", 7, 1), 1);
    // /seven goes in front of /d7 and the 5 drops out.
    EXPECT_EQ(Sizes(list), (std::vector<uint64_t>{7, 7, 9}));
    EXPECT_STREQ(list.GetHead()->m_Item->Path, "/seven");
    EXPECT_EQ(list.AddDir("h", nullptr, "/nine", 9, 1), 1);
    // /nine goes behind /d9 as the new tail. The entry pushed out is /seven, the head, which
    // leaves /d7 there.
    EXPECT_EQ(Sizes(list), (std::vector<uint64_t>{7, 9, 9}));
    EXPECT_STREQ(list.GetTail()->m_Item->Path, "/nine");
    EXPECT_STREQ(list.GetHead()->m_Item->Path, "/d7");
    // Owners: an empty name counts as none.
    EXPECT_EQ(list.AddDir("h", "", "/big", 100, 1), 1);
    EXPECT_EQ(list.GetTail()->m_Item->UserName, nullptr);
}

TEST(SqlDirList, ReportsGiveTheirDirectoriesWithOwnersAndTheTextReport)
{
    TRV_SizeReport first(nullptr, nullptr, nullptr);
    FillReport(&first);
    TRV_SizeReport second(nullptr, nullptr, nullptr);
    // Same content as the first report; only the host name set next tells their entries apart.
    FillReport(&second);
    second.SetHostName("host-2");
    TRV_List<TRV_SizeReport*> reports;
    reports.AddItemToTail(&first);
    reports.AddItemToTail(&second);

    TRV_SqlDirList list;
    // Each report has / and /srv with 4161 bytes and /srv/share with 4156, so the six places are
    // just filled and smaller directories find no room.
    list.SetMaxDirCount(6);
    ASSERT_EQ(list.ProcessReportList(&reports), 1);
    // The same directories of the two reports, each twice: the three largest of each.
    std::vector<std::string> lines = Lines(list);
    EXPECT_EQ(lines[0], "host-2|alice|/srv|4161|6");  // the later of equal largest entries goes last
    // Sorted by text because the order among equal sizes depends on the order of adding; the check
    // is about which entries are kept.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"host-1|alice|/srv/share|4156|5", "host-1|alice|/srv|4161|6",
                                               "host-1|alice|/|4161|6", "host-2|alice|/srv/share|4156|5",
                                               "host-2|alice|/srv|4161|6", "host-2|alice|/|4161|6"}));
    TRV_SqlDirList small;
    // More places than the report has directories, so nothing is dropped for lack of room.
    small.SetMaxDirCount(100);
    ASSERT_EQ(small.ProcessReport(&first), 1);
    // Every directory below the root once; "x" holds a file without an owner.
    std::vector<std::string> all = Lines(small);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"host-1|NA|/srv/share/a b/x|30|2", "host-1|alice|/srv/share|4156|5",
                                             "host-1|alice|/srv|4161|6", "host-1|alice|/|4161|6",
                                             "host-1|bob|/srv/other|5|1", "host-1|bob|/srv/share/a b|60|4"}));

    TempDir dir;
    const std::string file = dir / "top.txt";
    ASSERT_EQ(list.SaveReportText(file.c_str()), 1);
    const std::vector<std::string> written = SplitLines(ReadText(file));
    ASSERT_EQ(written.size(), 6u);
    // Tab-separated columns: host, owner, files, size, path. Files come before size here, unlike
    // in Lines.
    EXPECT_EQ(written[0], "host-2\talice\t6\t4161\t/srv");
    EXPECT_EQ(written[5], "host-2\talice\t5\t4156\t/srv/share");  // equal sizes: the later before

    // A null list counts as no reports: the call succeeds and the six earlier entries are gone.
    ASSERT_EQ(list.ProcessReportList(nullptr), 1);
    EXPECT_EQ(list.Count(), 0u);
    ReportCapture capture;
    // Saving an empty list fails with a message and must not leave an empty file behind.
    EXPECT_EQ(list.SaveReportText((dir / "empty.txt").c_str()), 0);
    EXPECT_TRUE(capture.Contains("No data to save report"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.txt"));
}
