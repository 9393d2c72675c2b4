// The selection statistics scout: counts below directories and of files,
// links not followed unless asked, and a smallest file that is larger than
// 256 MiB (the start value must not hide it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Eventually.h"
#include "support/TempDir.h"
#include "fs/TRV_SelectScout.h"

namespace {

void WriteSized(const std::string& path, size_t size)
{
    // The stream is flushed and closed when the function returns, so the scout finds the full
    // size; a size of 0 still creates the file.
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

// Explore's counts are read only after this has seen the status leave 11; false means it did not.
bool ScoutFinished(const TRV_SelectScout& scout)
{
    return test_support::Eventually([&] { return scout.GetProcessStatus() != 11; });
}

}  // namespace

TEST(SelectScout, CountsDirectoriesFilesAndLinks)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "top/a/b");
    WriteSized(dir / "top/one", 10);
    WriteSized(dir / "top/a/two", 0);
    WriteSized(dir / "top/a/b/three", 30);
    // The link leads to a sibling, not to a parent, so following it visits a's content twice but
    // never loops.
    std::filesystem::create_directory_symlink(dir / "top/a", dir / "top/link");
    TRV_List<unsigned long> directories, files;
    directories.AddItemToTail(0ul, (dir / "top").c_str());
    for (int follow : {0, 1}) {
        TRV_SelectScout scout(follow);
        ASSERT_EQ(scout.Explore(&directories, &files, 24), 1);
        ASSERT_TRUE(ScoutFinished(scout));
        EXPECT_EQ(scout.GetDirLinks(), 1ul);
        // Followed, the link adds b once more but is not itself counted as a directory: top, a, b
        // and link/b make 4.
        EXPECT_EQ(scout.GetSelectedDirs(), follow ? 4ul : 3ul) << follow;
        EXPECT_EQ(scout.GetSelectedFiles(), follow ? 5ul : 3ul);
        // 10 + 0 + 30 is 40; through the link, two and three count again, adding 0 + 30.
        EXPECT_EQ(scout.GetSelectedSpace(), follow ? 70u : 40u);
        EXPECT_EQ(scout.GetZeroLengthFiles(), follow ? 2ul : 1ul);
        EXPECT_EQ(scout.GetMinFileSize(), 0u);
        EXPECT_EQ(scout.GetMaxFileSize(), 30u);
        EXPECT_EQ(scout.GetMaxLevel(), 2ul);
    }
}

TEST(SelectScout, ASmallestFileAbove256MiBIsKept)
{
    TempDir dir;
    const std::string big = dir / "big.img";
    WriteSized(big, 0);
    // Growing the empty file sets its length without writing 300 MiB of data.
    std::filesystem::resize_file(big, 300ull << 20);
    TRV_List<unsigned long> directories, files;
    files.AddItemToTail(0ul, big.c_str());
    TRV_SelectScout scout(0);
    ASSERT_EQ(scout.Explore(&directories, &files, 24), 1);
    ASSERT_TRUE(ScoutFinished(scout));
    EXPECT_EQ(scout.GetSelectedFiles(), 1ul);
    EXPECT_EQ(scout.GetMinFileSize(), 300ull << 20);
}
