#include "fs/TRV_BeneathDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBeneathText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A tree "root" with root/real/deep, a link root/link to a directory
// outside, and root/file; each case opens one directory below the root.
TEST(BeneathDirTest, OpensBelowTheRootNeverThroughALink)
{
    struct Case {
        const char* Name;
        const char* Dir;  // below the root ("" for the root itself)
        int Create;
        int Opened;
        uint32_t Error;
        const char* Made;  // a directory that is then real, below the root
    };
    const Case cases[] = {
        {"root", "", 0, 1, TRV_ERR_NONE, nullptr},
        {"existing", "/real/deep", 0, 1, TRV_ERR_NONE, "real/deep"},
        {"missing", "/real/new", 0, 0, TRV_ERR_NOT_FOUND, nullptr},
        {"missing_made", "/real/new/newer", 1, 1, TRV_ERR_NONE, "real/new/newer"},
        {"link", "/link", 0, 0, TRV_ERR_LINK_IN_PATH, nullptr},
        {"link_on_the_way", "/link/inside", 0, 0, TRV_ERR_LINK_IN_PATH, nullptr},
        {"link_replaced", "/link/inside", 1, 1, TRV_ERR_NONE, "link/inside"},
        {"file_on_the_way", "/file/x", 1, 0, TRV_ERR_NOT_FOUND, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir tmp;
        const std::string root = tmp / "root";
        fs::create_directories(root + "/real/deep");
        fs::create_directories(tmp / "outside");
        tmp.WriteFile("outside/keep", "kept");
        tmp.WriteFile("root/file", "f");
        fs::create_directory_symlink(tmp / "outside", root + "/link");
        TRV_BeneathDir dir;
        uint32_t error = 12345;
        EXPECT_EQ(dir.Open(root, root + c.Dir, c.Create, &error), c.Opened);
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(dir.IsOpen(), c.Opened);
        if (c.Made) {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(root + "/" + c.Made)));
        }
        // What the link pointed at is as it was.
        EXPECT_EQ(ReadBeneathText(tmp / "outside/keep"), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "outside"), fs::directory_iterator()), 1);
    }
    TempDir tmp;
    fs::create_directories(tmp / "root");
    TRV_BeneathDir dir;
    uint32_t error = 0;
    EXPECT_EQ(dir.Open(tmp / "root", tmp / "elsewhere", 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_FALSE(fs::exists(tmp / "elsewhere"));
}

// A directory swapped for a link after it was opened: what is written
// through the open directory still lands in it, never at the link's
// target; messages show the plain path.
TEST(BeneathDirTest, WritesReachTheOpenedDirectoryAfterASwap)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    fs::create_directories(root + "/sub");
    fs::create_directories(tmp / "victim");
    TRV_BeneathDir dir;
    uint32_t error = 0;
    ASSERT_EQ(dir.Open(root, root + "/sub", 0, &error), 1);
    fs::rename(root + "/sub", root + "/moved");
    fs::create_directory_symlink(tmp / "victim", root + "/sub");
    const std::string entry = dir.EntryPath("f.txt");
    {
        std::ofstream out(entry, std::ios::binary);
        out << "written";
    }
    EXPECT_EQ(ReadBeneathText(root + "/moved/f.txt"), "written");
    EXPECT_FALSE(fs::exists(tmp / "victim/f.txt"));
    EXPECT_EQ(dir.ShownPath(entry), root + "/sub/f.txt");
    EXPECT_EQ(dir.ShownPath("/other/path"), "/other/path");
}

}  // namespace
