#include "fs/TRV_FileMove.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/TRV_Errors.h"
#include "support/BindMount.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A directory on another file system than /tmp, when the machine has one
// (empty Path() when not), removed with what came into it.
class OtherFileSystemDir {
public:
    OtherFileSystemDir()
    {
        struct stat tmp {};
        struct stat shm {};
        if (stat("/tmp", &tmp) != 0 || stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev)
            return;
        char pattern[] = "/dev/shm/hbk_move_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~OtherFileSystemDir()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    OtherFileSystemDir(const OtherFileSystemDir&) = delete;
    OtherFileSystemDir& operator=(const OtherFileSystemDir&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

}  // namespace

TEST(TRV_FileMove, MovesWithoutReplacing)
{
    TempDir dir;
    const std::string from = dir.WriteFile("from", "content");
    ASSERT_EQ(TRV_MoveFile(from.c_str(), (dir / "to").c_str()), 1);
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(ReadWholeFile(dir / "to"), "content");

    const std::string other = dir.WriteFile("other", "second");
    uint32_t error = 0;
    EXPECT_EQ(TRV_MoveFile(other.c_str(), (dir / "to").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(dir / "to"), "content");
    EXPECT_EQ(ReadWholeFile(other), "second");
}

TEST(TRV_FileMove, CopyIntoANewFileOnly)
{
    TempDir dir;
    const std::string from = dir.WriteFile("from", std::string(200000, 'q'));
    chmod(from.c_str(), 0640);
    ASSERT_EQ(TRV_CopyFileNew(from.c_str(), (dir / "copy").c_str()), 1);
    EXPECT_EQ(ReadWholeFile(dir / "copy"), std::string(200000, 'q'));
    struct stat st {};
    ASSERT_EQ(stat((dir / "copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    uint32_t error = 0;
    EXPECT_EQ(TRV_CopyFileNew(from.c_str(), (dir / "copy").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    ASSERT_EQ(symlink(from.c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(TRV_CopyFileNew((dir / "link").c_str(), (dir / "fromlink").c_str(), &error), 0);
    EXPECT_FALSE(Exists(dir / "fromlink"));
}

TEST(TRV_FileMove, AcrossFileSystemsCopiesAndRemoves)
{
    const OtherFileSystemDir otherDir;
    const std::string& other = otherDir.Path();
    if (other.empty())
        GTEST_SKIP() << "no second file system";
    TempDir dir;
    const std::string from = dir.WriteFile("from", "across");
    const std::string to = other + "/to";
    EXPECT_EQ(TRV_MoveFile(from.c_str(), to.c_str()), 1);
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(ReadWholeFile(to), "across");
    // And back onto a name that is taken: nothing moves.
    const std::string taken = dir.WriteFile("taken", "mine");
    uint32_t error = 0;
    EXPECT_EQ(TRV_MoveFile(to.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(to), "across");
    EXPECT_EQ(ReadWholeFile(taken), "mine");
}

// A directory moved whole by one rename, or not at all: never over an entry
// that is there, never a link in its place, never another directory than
// the one named, never across file systems.
TEST(TRV_FileMove, DirectoryWhole)
{
    const OtherFileSystemDir otherDir;
    const std::string& other = otherDir.Path();
    const struct {
        const char* Name;
        const char* Source;  // "dir", or "link" (a link to a directory)
        bool Taken;          // an entry of the new name is there
        bool WrongInode;
        bool Across;
        const char* Mounted;  // "" or what is mounted at tree/sub: "tmpfs", "bind" (of another directory)
        uint32_t Error;       // 0: moved
    } cases[] = {
        {"moved", "dir", false, false, false, "", 0},
        {"name taken", "dir", true, false, false, "", TRV_ERR_ALREADY_EXISTS},
        {"a link", "link", false, false, false, "", TRV_ERR_DIR_CHANGED},
        {"another directory", "dir", false, true, false, "", TRV_ERR_DIR_CHANGED},
        {"another file system", "dir", false, false, true, "", TRV_TranslateOsError(EXDEV)},
        // A rename would carry the mount along: it stays, and so does the tree.
        {"a file system mounted below", "dir", false, false, false, "tmpfs", TRV_TranslateOsError(EBUSY)},
        {"a bind mount below", "dir", false, false, false, "bind", TRV_TranslateOsError(EBUSY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Across && other.empty())
            continue;
        if (*c.Mounted && geteuid() != 0)
            continue;
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "tree").c_str(), 0755), 0);
        dir.WriteFile("tree/f", "content");
        ASSERT_EQ(mkdir((dir / "dest").c_str(), 0755), 0);
        std::unique_ptr<ScratchMount> mounted;
        if (std::string(c.Mounted) == "tmpfs") {
            mounted = std::make_unique<ScratchMount>(dir / "tree/sub");
        } else if (*c.Mounted) {
            ASSERT_EQ(mkdir((dir / "elsewhere").c_str(), 0755), 0);
            ASSERT_EQ(mkdir((dir / "tree/sub").c_str(), 0755), 0);
            mounted = std::make_unique<BindMount>(dir / "elsewhere", dir / "tree/sub");
        }
        if (mounted && !mounted->Mounted())
            continue;
        std::string source = dir / "tree";
        if (std::string(c.Source) == "link") {
            ASSERT_EQ(symlink("tree", (dir / "alias").c_str()), 0);
            source = dir / "alias";
        }
        if (c.Taken) {
            ASSERT_EQ(mkdir((dir / "dest/tree").c_str(), 0755), 0);
        }
        struct stat seen {};
        ASSERT_EQ(stat((dir / "tree").c_str(), &seen), 0);
        const std::string destDir = c.Across ? other : dir / "dest";
        uint32_t error = 12345;
        const int moved = TRV_MoveDirectoryWhole(source.c_str(), destDir.c_str(), "tree", seen.st_dev,
                                                 seen.st_ino + (c.WrongInode ? 1 : 0), &error);
        EXPECT_EQ(moved, c.Error ? 0 : 1);
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(Exists(dir / "tree/f"), c.Error != 0);
        struct stat now {};
        EXPECT_EQ(stat((destDir + "/tree").c_str(), &now) == 0 && now.st_ino == seen.st_ino, c.Error == 0);
        // Moved along or not, the mount ends with its guard.
        mounted.reset();
        EXPECT_EQ(MountPointsBelow(dir.Path()), std::vector<std::string>{});
    }
}

// The mount guards of the tests end a mount wherever it went: a rename of a
// directory above it (a move that should have been refused) carries it along.
TEST(TRV_FileMove, MountGuardsFollowARename)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "tree").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "tree/bnd").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "elsewhere").c_str(), 0755), 0);
    dir.WriteFile("elsewhere/kept", "kept");
    {
        const ScratchMount memory(dir / "tree/mnt");
        const BindMount bound(dir / "elsewhere", dir / "tree/bnd");
        if (!memory.Mounted() || !bound.Mounted())
            GTEST_SKIP() << "cannot mount here: " << strerror(memory.Mounted() ? bound.Error() : memory.Error());
        ASSERT_EQ(rename((dir / "tree").c_str(), (dir / "moved").c_str()), 0);
        ASSERT_EQ(MountPointsBelow(dir.Path()), (std::vector<std::string>{dir / "moved/mnt", dir / "moved/bnd"}));
    }
    EXPECT_EQ(MountPointsBelow(dir.Path()), std::vector<std::string>{});
    EXPECT_EQ(ReadWholeFile(dir / "elsewhere/kept"), "kept");
}
