#include "fs/TRV_ScannedDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A tree root/d (mode 0750) as the scan listed it, then: root/d as it was,
// root/d exchanged for a link to a directory elsewhere (mode 0711), or
// another directory at root/d; read by a walk that follows no link and by
// a path that follows links. Only the scan's directory is held, and its
// details are read through what is held.
TEST(ScannedDirTest, HoldsOnlyTheDirectoryTheScanListed)
{
    enum class Then { Same, Link, Other };
    struct Case {
        const char* Name;
        Then Change;
        int FollowLinks;
        int Held;
    };
    const Case cases[] = {
        {"same_walked", Then::Same, 0, 1},      {"same_by_path", Then::Same, 1, 1},
        {"link_walked", Then::Link, 0, 0},      {"link_by_path", Then::Link, 1, 0},
        {"other_walked", Then::Other, 0, 0},    {"other_by_path", Then::Other, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string root = dir / "root";
        const std::string scanned = root + "/d";
        const std::string elsewhere = dir / "elsewhere";
        fs::create_directories(scanned);
        fs::create_directories(elsewhere);
        ASSERT_EQ(chmod(scanned.c_str(), 0750), 0);
        ASSERT_EQ(chmod(elsewhere.c_str(), 0711), 0);
        struct stat seen {};
        ASSERT_EQ(stat(scanned.c_str(), &seen), 0);
        if (c.Change == Then::Link) {
            fs::rename(scanned, root + "/d.old");
            fs::create_directory_symlink(elsewhere, scanned);
        } else if (c.Change == Then::Other) {
            fs::rename(scanned, root + "/d.old");
            fs::create_directories(scanned);
        }
        TRV_ScannedDir held;
        uint32_t error = 0;
        const int opened = held.Open(root, scanned, seen.st_dev, seen.st_ino, c.FollowLinks, &error);
        EXPECT_EQ(opened, c.Held);
        if (!c.Held) {
            EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
            continue;
        }
        struct stat read {};
        ASSERT_EQ(stat(held.GetReadPath().c_str(), &read), 0);
        EXPECT_EQ(read.st_ino, seen.st_ino);
        EXPECT_EQ(read.st_mode & 07777, 0750u);
    }
}

// One holder serves the directories of a tree one after another (a sync
// holds each new directory's source so): each is held only while it is the
// directory the scan listed, whatever the one before it was, and its own
// details are read, not those of the one held before.
TEST(ScannedDirTest, OneHolderHoldsEachDirectoryOfATreeInTurn)
{
    TempDir dir;
    const std::string root = dir / "root";
    const std::string elsewhere = dir / "elsewhere";
    const char* names[] = {"a/b", "a/c", "a/d", "e/f", "a/g"};
    const mode_t modes[] = {0750, 0700, 0711, 0755, 0705};
    struct stat seen[5] = {};
    fs::create_directories(elsewhere);
    for (int i = 0; i < 5; ++i) {
        fs::create_directories(root + "/" + names[i]);
        ASSERT_EQ(chmod((root + "/" + names[i]).c_str(), modes[i]), 0);
        ASSERT_EQ(stat((root + "/" + names[i]).c_str(), &seen[i]), 0);
    }
    // Since the scan: a/d exchanged for a link to a directory elsewhere,
    // a/g for another directory.
    fs::rename(root + "/a/d", root + "/a/d.old");
    fs::create_directory_symlink(elsewhere, root + "/a/d");
    fs::rename(root + "/a/g", root + "/a/g.old");
    fs::create_directories(root + "/a/g");
    const int held[] = {1, 1, 0, 1, 0};
    TRV_ScannedDir holder;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        uint32_t error = 0;
        const int opened = holder.Open(root, root + "/" + names[i], seen[i].st_dev, seen[i].st_ino, 0, &error);
        EXPECT_EQ(opened, held[i]);
        if (!held[i]) {
            EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
            continue;
        }
        struct stat read {};
        ASSERT_EQ(stat(holder.GetReadPath().c_str(), &read), 0);
        EXPECT_EQ(read.st_ino, seen[i].st_ino);
        EXPECT_EQ(read.st_mode & 07777, modes[i]);
    }
    holder.Close();
    EXPECT_TRUE(holder.GetReadPath().empty());
}

}  // namespace
