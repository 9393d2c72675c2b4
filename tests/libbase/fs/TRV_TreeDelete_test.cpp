#include "fs/TRV_TreeDelete.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_FileWiper.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_TreeWalker.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

TEST(TreeDeleteTest, PathInTreeByWholeComponents)
{
    struct Case {
        const char* Root;
        const char* Path;
        int Inside;
    };
    const Case cases[] = {{"/d", "/d", 1},           {"/d", "/d/x", 1},    {"/d", "/dx", 0},
                          {"/d", "/d/../x", 0},      {"/d", "/d/./x", 0},  {"/d", "/d//x", 0},
                          {"/", "/anything", 1},     {"/d/", "/d/x", 0},   {"/d", "relative", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_IsPathInTree(c.Root, c.Path), c.Inside) << c.Root << " " << c.Path;
}

TEST(TreeDeleteTest, RemovesInsideAndNeverThroughALink)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    const std::string outside = tmp / "outside";
    std::filesystem::create_directories(root + "/dir");
    std::filesystem::create_directories(outside);
    tmp.WriteFile("root/dir/file", "x");
    tmp.WriteFile("outside/file", "precious");
    std::filesystem::create_directory_symlink(outside, root + "/link");
    uint32_t error = 0;
    // A component that is a link is not walked through.
    EXPECT_FALSE(TRV_DeleteInTree(root.c_str(), (root + "/link/file").c_str(), 0, &error));
    EXPECT_EQ(error, TRV_ERR_LINK_IN_PATH);  // the true reason, not "not found"
    EXPECT_TRUE(std::filesystem::exists(outside + "/file"));
    // The link itself goes as a link.
    EXPECT_TRUE(TRV_DeleteInTree(root.c_str(), (root + "/link").c_str(), 0, &error));
    EXPECT_TRUE(std::filesystem::exists(outside + "/file"));
    EXPECT_FALSE(std::filesystem::is_symlink(root + "/link"));
    // Outside the tree, the root itself, a path not normalised: refused.
    EXPECT_FALSE(TRV_DeleteInTree(root.c_str(), (outside + "/file").c_str(), 0, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_FALSE(TRV_DeleteInTree(root.c_str(), root.c_str(), 1, &error));
    EXPECT_FALSE(TRV_DeleteInTree(root.c_str(), (root + "/dir/../../outside/file").c_str(), 0, &error));
    EXPECT_TRUE(std::filesystem::exists(outside + "/file"));
    // A directory with entries stays; emptied, it goes.
    EXPECT_FALSE(TRV_DeleteInTree(root.c_str(), (root + "/dir").c_str(), 1, &error));
    EXPECT_TRUE(TRV_DeleteInTree(root.c_str(), (root + "/dir/file").c_str(), 0, &error));
    EXPECT_TRUE(TRV_DeleteInTree(root.c_str(), (root + "/dir").c_str(), 1, &error));
    EXPECT_FALSE(std::filesystem::exists(root + "/dir"));
}

TEST(TreeDeleteTest, PseudoFileSystemsAndFileTimes)
{
    EXPECT_EQ(TRV_IsPseudoFileSystem("/proc"), 1);
    // A container or chroot may leave /sys an empty directory of the root file system.
    if (std::filesystem::exists("/sys/kernel")) {
        EXPECT_EQ(TRV_IsPseudoFileSystem("/sys"), 1);
    }
    // The source tree is on a disk (a temporary directory may be a tmpfs).
    EXPECT_EQ(TRV_IsPseudoFileSystem(HBK_TEST_DATA_DIR), 0);
    TempDir tmp;
    const std::string file = tmp.WriteFile("f", "x");
    const uint64_t when = TRV_UnixTimeToAbsTime(1700000000, 123456700);
    ASSERT_TRUE(TRV_SetFileTimes(file.c_str(), when, when));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456700);
    uint32_t error = 0;
    EXPECT_FALSE(TRV_SetFileTimes((tmp / "missing").c_str(), when, when, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
}

// The modes of a directory removal: the whole tree (a link inside removed as
// a link, its target untouched), only what is empty, or everything inside
// with the directory kept.
TEST(TreeDeleteTest, DirectoryRemovalModes)
{
    TempDir tmp;
    const std::string tree = tmp / "tree";
    std::filesystem::create_directories(tree + "/a/b");
    std::filesystem::create_directories(tree + "/empty/deeper");
    std::filesystem::create_directories(tmp / "outside");
    std::ofstream(tree + "/a/b/f") << "12345";
    std::ofstream(tmp / "outside/keep") << "k";
    std::filesystem::create_directory_symlink(tmp / "outside", tree + "/link");

    tagTRV_DELETE_STATUS status{};
    EXPECT_EQ(TRV_DeleteDirectoryEx2(tree.c_str(), TRV_DELETE_DIR_EMPTY, &status), 0);
    EXPECT_EQ(status.Error, TRV_ERR_DIR_NOT_EMPTY);
    EXPECT_EQ(status.Dirs, 2u);  // empty/deeper and empty
    EXPECT_TRUE(std::filesystem::exists(tree + "/a/b/f"));
    EXPECT_FALSE(std::filesystem::exists(tree + "/empty"));

    EXPECT_EQ(TRV_DeleteDirectoryEx2(tree.c_str(), TRV_DELETE_DIR_CLEAR, &status), 1);
    EXPECT_TRUE(std::filesystem::exists(tree));
    EXPECT_TRUE(std::filesystem::is_empty(tree));
    EXPECT_EQ(status.Files, 2u);  // the file and the link
    EXPECT_EQ(status.Space, 5u);
    EXPECT_TRUE(std::filesystem::exists(tmp / "outside/keep"));

    EXPECT_EQ(TRV_DeleteDirectoryEx2(tree.c_str(), TRV_DELETE_DIR_TREE, &status), 1);
    EXPECT_FALSE(std::filesystem::exists(tree));
    EXPECT_EQ(TRV_DeleteDirectoryEx2(tree.c_str(), TRV_DELETE_DIR_TREE, &status), 0);
    EXPECT_EQ(status.Error, TRV_ERR_NOT_FOUND);
}

// A whole directory inside a tree: hidden names, a FIFO and a link to a
// directory outside go (the link as a link); the bytes are the regular
// files'; a directory reached through a link or outside the tree stays.
TEST(TreeDeleteTest, DirectoryInTreeGoesWithEverythingInIt)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    std::filesystem::create_directories(root + "/d/sub/.hidden");
    std::filesystem::create_directories(tmp / "outside");
    tmp.WriteFile("root/d/a", "123");
    tmp.WriteFile("root/d/sub/.hidden/b", "4567");
    tmp.WriteFile("outside/keep", "precious");
    ASSERT_EQ(mkfifo((root + "/d/sub/fifo").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink(tmp / "outside", root + "/d/sub/link");
    std::filesystem::create_directory_symlink(root + "/d", root + "/alias");

    uint32_t error = 0;
    uint64_t bytes = 0;
    EXPECT_EQ(TRV_DeleteTreeInTree(root.c_str(), (root + "/alias").c_str(), &bytes, &error), 0);
    EXPECT_EQ(TRV_DeleteTreeInTree(root.c_str(), (tmp / "outside").c_str(), &bytes, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(TRV_DeleteTreeInTree(root.c_str(), root.c_str(), &bytes, &error), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/d/a"));

    EXPECT_EQ(TRV_DeleteTreeInTree(root.c_str(), (root + "/d").c_str(), &bytes, &error), 1);
    EXPECT_EQ(error, TRV_ERR_NONE);
    EXPECT_EQ(bytes, 7u);
    EXPECT_FALSE(std::filesystem::exists(root + "/d"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "outside/keep"));
    EXPECT_EQ(TRV_DeleteTreeInTree(root.c_str(), (root + "/d").c_str(), nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
}

}  // namespace

namespace {

// What is mounted in a tree (a file bind-mounted over one of the tree's
// own, a bind mount of a directory elsewhere, a tmpfs) is refused by every
// act that removes, wipes or opens for writing inside the tree, as busy
// (TRV_IsMountPointKept), and named by the mount point it lies below; the
// tree's own file goes, and a listing for a deleting run lists the mounted
// file apart.
TEST(TreeDeleteTest, NothingMountedInTheTreeIsRemovedOrWiped)
{
    PrivateMounts own;
    if (!own.Active())
        GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
    TempDir tmp;
    const std::string tree = tmp / "tree";
    std::filesystem::create_directories(tmp / "other/sub");
    std::filesystem::create_directories(tree);
    tmp.WriteFile("precious", "precious source data");
    tmp.WriteFile("other/o.txt", "other");
    tmp.WriteFile("other/sub/s.txt", "deep");
    tmp.WriteFile("tree/bf.txt", "own");
    tmp.WriteFile("tree/plain.txt", "plain");
    std::filesystem::create_directories(tree + "/bnd");
    BindMount file(tmp / "precious", tree + "/bf.txt");
    BindMount dir(tmp / "other", tree + "/bnd");
    ScratchMount memory(tree + "/mnt");
    ASSERT_TRUE(file.Mounted() && dir.Mounted() && memory.Mounted()) << strerror(file.Error());
    tmp.WriteFile("tree/mnt/m.txt", "memory");

    TRV_Directory listing;
    uint32_t error = 0;
    ASSERT_TRUE(listing.Parse(tree.c_str(), "*", TRV_DIR_PARSE_DEFAULT | TRV_DIR_PARSE_MOUNTED_FILES_APART, 0, 0,
                              &error));
    EXPECT_EQ(listing.GetMountedFiles(), std::vector<std::string>{"bf.txt"});
    EXPECT_TRUE(listing.IsFileExists("plain.txt"));
    EXPECT_FALSE(listing.IsFileExists("bf.txt"));

    struct Case {
        const char* Path;
        const char* MountPoint;
    };
    for (const Case& c : {Case{"bf.txt", "bf.txt"}, Case{"bnd/o.txt", "bnd"}, Case{"bnd/sub/s.txt", "bnd"},
                          Case{"mnt/m.txt", "mnt"}}) {
        SCOPED_TRACE(c.Path);
        const std::string path = tree + "/" + c.Path;
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        const tagTRV_TREE_FILE_CHECK check{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                                           static_cast<uint64_t>(st.st_size), 0, 0};
        EXPECT_EQ(TRV_FindMountPointInTree(tree.c_str(), path.c_str()), tree + "/" + c.MountPoint);
        error = 0;
        EXPECT_EQ(TRV_DeleteInTree(tmp.Path().c_str(), path.c_str(), 0, &error, tree.c_str()), 0);
        EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
        error = 0;
        EXPECT_EQ(TRV_DeleteScannedInTree(tree.c_str(), path.c_str(), &check, &error), 0);
        EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // The file bind-mounted itself: no wipe either way it is reached.
    const std::string bound = tree + "/bf.txt";
    struct stat st {};
    ASSERT_EQ(lstat(bound.c_str(), &st), 0);
    const tagTRV_TREE_FILE_CHECK check{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                                       static_cast<uint64_t>(st.st_size), 0, 0};
    TRV_FileWiper wiper(nullptr, nullptr);
    TRV_TreeWalker walker;
    error = 0;
    EXPECT_EQ(wiper.WipeScanned(&walker, tree.c_str(), bound.c_str(), &check, nullptr, nullptr, &error), 0);
    EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
    error = 0;
    EXPECT_EQ(wiper.WipeFile(bound.c_str(), &error), 0);
    EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
    EXPECT_EQ(walker.OpenScanned(tree.c_str(), bound.c_str(), &check, O_WRONLY, &error), -1);
    EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
    EXPECT_EQ(walker.RenameScanned(tree.c_str(), bound.c_str(), &check, (tree + "/renamed").c_str(), 0, &error), 0);
    EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;

    // A directory below a mount point is left as that mount point.
    std::vector<std::string> left;
    EXPECT_EQ(TRV_DeleteTreeInTree(tmp.Path().c_str(), (tree + "/bnd/sub").c_str(), nullptr, &error, &left,
                                   tree.c_str()),
              1);
    EXPECT_EQ(left, std::vector<std::string>{tree + "/bnd"});
    // The tree's own file goes; what the mounts show stays whole.
    EXPECT_EQ(TRV_DeleteInTree(tmp.Path().c_str(), (tree + "/plain.txt").c_str(), 0, &error, tree.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(tree + "/plain.txt"));
    std::ifstream in(tmp / "precious");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious source data");
    EXPECT_TRUE(std::filesystem::exists(tmp / "other/sub/s.txt"));
    EXPECT_TRUE(std::filesystem::exists(tree + "/mnt/m.txt"));
}

}  // namespace
