// The content comparison of two listed files: same bytes, a difference
// anywhere (the last byte of a block included), one file longer, a link or
// a file exchanged since it was listed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fs/TRV_FileContents.h"
#include "support/TempDir.h"

namespace {

void WriteContent(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

struct ContentCase {
    const char* What;
    std::string First;
    std::string Second;
    int Same;
};

}  // namespace

TEST(FileContents, SameOnlyForTheSameBytes)
{
    const std::string block(65536, 'b');
    const ContentCase cases[] = {
        {"empty", "", "", 1},
        {"same", "base\nAAAA\n", "base\nAAAA\n", 1},
        {"one size, other bytes", "base\nAAAA\n", "base\nBBBB\n", 0},
        {"one longer", "abc", "abcd", 0},
        {"last byte of a block", block + "x", block + "y", 0},
        {"two blocks, same", block + block + "z", block + block + "z", 1},
    };
    TempDir tmp;
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.What);
        WriteContent(tmp / "one", c.First);
        WriteContent(tmp / "two", c.Second);
        EXPECT_EQ(TRV_IsSameFileContent((tmp / "one").c_str(), 0, 0, (tmp / "two").c_str(), 0, 0), c.Same);
    }
}

TEST(FileContents, ALinkOrAnotherFileIsNeverTheListedOne)
{
    TempDir tmp;
    WriteContent(tmp / "one", "same");
    WriteContent(tmp / "two", "same");
    struct stat info {};
    ASSERT_EQ(stat((tmp / "one").c_str(), &info), 0);
    const auto device = static_cast<uint64_t>(info.st_dev);
    const auto inode = static_cast<uint64_t>(info.st_ino);
    EXPECT_EQ(TRV_IsSameFileContent((tmp / "one").c_str(), device, inode, (tmp / "two").c_str(), 0, 0), 1);
    // Exchanged since the listing: another inode at the name.
    EXPECT_EQ(TRV_IsSameFileContent((tmp / "two").c_str(), device, inode, (tmp / "one").c_str(), 0, 0), 0);
    // A link is never followed.
    std::filesystem::create_symlink(tmp / "one", tmp / "link");
    EXPECT_EQ(TRV_IsSameFileContent((tmp / "link").c_str(), 0, 0, (tmp / "one").c_str(), 0, 0), 0);
    EXPECT_EQ(TRV_IsSameFileContent((tmp / "missing").c_str(), 0, 0, (tmp / "one").c_str(), 0, 0), 0);
}
