// The plain listings of one directory: the regular files only, or every
// entry, nothing followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_DirNames.h"
#include "support/TempDir.h"

TEST(DirNames, FilesOnlyOrEveryEntry)
{
    TempDir tmp;
    const std::string dir = tmp / "d";
    std::filesystem::create_directories(dir + "/sub");
    std::ofstream(dir + "/file") << "x";
    ASSERT_EQ(symlink("file", (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);

    // The stale name shows that a listing replaces the vector's content instead of adding to it.
    std::vector<std::string> names = {"left over"};
    ASSERT_TRUE(TRV_GetDirFileNames(dir.c_str(), &names));
    // The link leads to a regular file yet is left out: the entry's own type counts, not its
    // target's.
    EXPECT_EQ(names, std::vector<std::string>{"file"});
    ASSERT_TRUE(TRV_GetDirEntryNames(dir.c_str(), &names));
    // The system gives entries in no fixed order, so they are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "link", "pipe", "sub"}));

    uint32_t error = 0;
    EXPECT_FALSE(TRV_GetDirEntryNames((tmp / "missing").c_str(), &names, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    // A failed listing also empties the vector, which still held four names.
    EXPECT_TRUE(names.empty());
}
