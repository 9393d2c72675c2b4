/*
 * Runs a file list against real files in a temporary directory. Update fills the list from a
 * directory and a name pattern, Sort orders it, and the two Remove calls take entries off the list
 * while their files stay on disk. DeleteFiles then deletes what is still listed, so the entries
 * taken off beforehand are the ones that survive.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Sets access and modification time to the same value, so sorting by either field gives the same
// order.
void Age(const std::string& path, time_t seconds)
{
    struct utimbuf times {seconds, seconds};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// Follows m_Next from the head, so the result shows the list's current order; an empty list gives
// an empty vector.
std::vector<std::string> Names(const TRV_FileList& list)
{
    std::vector<std::string> names;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetName());
    return names;
}

}  // namespace

TEST(TRV_FileList, KeepsTheNewestAndDeletesTheRest)
{
    TempDir dir;
    const char* logs[] = {"harbrook_ops_log_1.txt", "harbrook_ops_log_2.txt", "harbrook_ops_log_3.txt",
                          "harbrook_ops_log_4.txt"};
    // File i gets i + 1 bytes and the time 1000000 + i * 100, so logs[3] is the newest at 1000300.
    for (int i = 0; i < 4; ++i)
        Age(dir.WriteFile(logs[i], std::string(i + 1, 'x')), 1000000 + i * 100);
    dir.WriteFile("notes.txt", "keep me");
    dir.WriteFile(".harbrook_ops_log_9.txt", "hidden");
    ASSERT_EQ(symlink((dir / "notes.txt").c_str(), (dir / "harbrook_ops_log_5.txt").c_str()), 0);

    TRV_FileList list;
    ASSERT_TRUE(list.Update(dir.Path().c_str(), "harbrook_ops_log_*.txt"));
    // The link harbrook_ops_log_5.txt matches the pattern too, yet only the four regular files
    // count.
    EXPECT_EQ(list.Count(), 4u);
    ASSERT_TRUE(list.Sort(TRV_FILE_SORT_MODIFIED, TRV_FILE_SORT_DESCENDING));
    EXPECT_EQ(Names(list), (std::vector<std::string>{logs[3], logs[2], logs[1], logs[0]}));
    // Newest first, the head holds logs[3] and logs[2]; taking them off leaves logs[1] and logs[0]
    // to be deleted.
    EXPECT_EQ(list.RemoveFilesFromHead(2), 2u);
    ASSERT_TRUE(list.DeleteFiles());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(TRV_IsFileExists((dir / logs[3]).c_str()));
    EXPECT_TRUE(TRV_IsFileExists((dir / logs[2]).c_str()));
    EXPECT_FALSE(TRV_IsPathExists((dir / logs[1]).c_str()));
    EXPECT_FALSE(TRV_IsPathExists((dir / logs[0]).c_str()));
    EXPECT_TRUE(TRV_IsFileExists((dir / "notes.txt").c_str()));
    EXPECT_TRUE(TRV_IsPathExists((dir / "harbrook_ops_log_5.txt").c_str()));
    EXPECT_TRUE(TRV_IsFileExists((dir / ".harbrook_ops_log_9.txt").c_str()));
}

TEST(TRV_FileList, SortFieldsAndModes)
{
    TempDir dir;
    // Ascending order differs for each field: a, b, c by name, c, b, a by size and c, a, b by
    // time, so sorting by the wrong one shows.
    Age(dir.WriteFile("b", "22"), 300);
    Age(dir.WriteFile("a", "333"), 200);
    Age(dir.WriteFile("c", "1"), 100);
    TRV_FileList list;
    ASSERT_TRUE(list.Update(dir.Path().c_str(), "*"));
    const struct {
        uint32_t Field;
        uint32_t Mode;
        std::vector<std::string> Order;
    } cases[] = {
        {TRV_FILE_SORT_NAME, TRV_FILE_SORT_ASCENDING, {"a", "b", "c"}},
        {TRV_FILE_SORT_NAME, TRV_FILE_SORT_DESCENDING, {"c", "b", "a"}},
        {TRV_FILE_SORT_SIZE, TRV_FILE_SORT_ASCENDING, {"c", "b", "a"}},
        {TRV_FILE_SORT_MODIFIED, TRV_FILE_SORT_ASCENDING, {"c", "a", "b"}},
        {TRV_FILE_SORT_ACCESSED, TRV_FILE_SORT_DESCENDING, {"b", "a", "c"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(list.Sort(c.Field, c.Mode));
        EXPECT_EQ(Names(list), c.Order) << c.Field << " " << c.Mode;
        EXPECT_EQ(list.GetSortField(), c.Field);
    }
    EXPECT_FALSE(list.Sort(9, 0));
    EXPECT_FALSE(list.Sort(0, 2));
    // Asking for more than the list holds empties it and returns the number really removed.
    EXPECT_EQ(list.RemoveFilesFromHead(10), 3u);
}

TEST(TRV_FileList, FailedDeletesStayListed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes regardless of permissions";
    ReportCapture capture;
    TempDir dir;
    mkdir((dir / "locked").c_str(), 0755);
    std::string file = (dir / "locked") + "/x.log";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    TRV_FileList list;
    ASSERT_TRUE(list.Update((dir / "locked").c_str(), "*.log"));
    // Deleting a name needs write permission on its directory, not on the file; 0555 still allows
    // listing.
    chmod((dir / "locked").c_str(), 0555);
    EXPECT_FALSE(list.DeleteFiles());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(capture.Contains("TRV_FileList::DeleteFiles: Cannot delete file"));
    // Write permission comes back so that the directory's content can be removed again.
    chmod((dir / "locked").c_str(), 0755);
}

TEST(TRV_FileList, RemoveFilesIfKeepsWhatThePredicateAccepts)
{
    TempDir dir;
    for (const char* name : {"a.csv", "b.csv", "keep-c.csv", "keep-d.csv"})
        dir.WriteFile(name, "x");
    TRV_FileList list;
    ASSERT_TRUE(list.Update(dir.Path().c_str(), "*.csv"));
    ASSERT_TRUE(list.Sort(TRV_FILE_SORT_NAME, TRV_FILE_SORT_ASCENDING));
    // A non-zero result keeps the entry. The prefix test works because the predicate gets the bare
    // name, not the path.
    EXPECT_EQ(list.RemoveFilesIf([](const char* name) { return strncmp(name, "keep-", 5) == 0 ? 1 : 0; }), 2u);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"keep-c.csv", "keep-d.csv"}));
    // Taken off the list only: the files stay.
    EXPECT_EQ(dir.Entries().size(), 4u);
}
