#include "fs/TRV_TreeRemover.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_TreeDelete.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void WriteRemoverFile(const TempDir& tmp, const std::string& name, const std::string& data)
{
    fs::create_directories(fs::path(tmp / name).parent_path());
    tmp.WriteFile(name, data);
}

// Files of several directories one after another, then the directories
// they leave: each goes, a directory still holding one stays, a link on
// the way is never walked through, a file that changed since the scan
// stays.
TEST(TreeRemoverTest, RemovesScannedFilesAndEmptiedDirectories)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    for (const char* name : {"root/a/one", "root/a/two", "root/a/b/three", "root/c/four", "outside/precious"})
        WriteRemoverFile(tmp, name, "xy");
    fs::create_directory_symlink(tmp / "outside", root + "/c/link");
    TRV_TreeRemover remover;
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK two = {0, 0, 2};
    for (const char* name : {"/a/one", "/a/b/three", "/a/two", "/c/four"})
        EXPECT_TRUE(remover.RemoveScanned(root.c_str(), (root + name).c_str(), &two, &error)) << name << " " << error;
    EXPECT_FALSE(fs::exists(root + "/a/one"));
    EXPECT_FALSE(fs::exists(root + "/c/four"));

    // Through the link: not a directory of the tree.
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/c/link/precious").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_TranslateOsError(ENOTDIR));
    EXPECT_TRUE(fs::exists(tmp / "outside/precious"));
    // Outside the tree, the root itself: refused.
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (tmp / "outside/precious").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), root.c_str(), &two, &error));
    // Another size than the scan saw: not the scanned file.
    WriteRemoverFile(tmp, "root/c/grown", "xyz");
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/c/grown").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_TRUE(fs::exists(root + "/c/grown"));

    EXPECT_TRUE(remover.RemoveDirectory(root.c_str(), (root + "/a/b").c_str(), &error)) << error;
    EXPECT_TRUE(remover.RemoveDirectory(root.c_str(), (root + "/a").c_str(), &error)) << error;
    EXPECT_FALSE(remover.RemoveDirectory(root.c_str(), (root + "/c").c_str(), &error));
    EXPECT_EQ(error, TRV_ERR_DIR_NOT_EMPTY);
    EXPECT_FALSE(fs::exists(root + "/a"));
    EXPECT_TRUE(fs::exists(root + "/c/link"));
}

// A directory replaced after the remover opened it: the file is looked for
// once more from the root and found in the new one; the old one, moved out
// of the tree, keeps its file.
TEST(TreeRemoverTest, ReplacedDirectoryIsWalkedAgain)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    WriteRemoverFile(tmp, "root/d/first", "1");
    WriteRemoverFile(tmp, "root/d/second", "2");
    TRV_TreeRemover remover;
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK one = {0, 0, 1};
    ASSERT_TRUE(remover.RemoveScanned(root.c_str(), (root + "/d/first").c_str(), &one, &error));
    fs::rename(root + "/d", tmp / "moved");
    WriteRemoverFile(tmp, "root/d/third", "3");
    EXPECT_TRUE(remover.RemoveScanned(root.c_str(), (root + "/d/third").c_str(), &one, &error)) << error;
    EXPECT_FALSE(fs::exists(root + "/d/third"));
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/d/second").c_str(), &one, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(fs::exists(tmp / "moved/second"));
    // The plain function is the same removal.
    WriteRemoverFile(tmp, "root/d/fourth", "4");
    EXPECT_TRUE(TRV_DeleteScannedInTree(root.c_str(), (root + "/d/fourth").c_str(), &one, &error));
    EXPECT_FALSE(fs::exists(root + "/d/fourth"));
}

}  // namespace
