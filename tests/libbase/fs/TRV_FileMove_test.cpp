#include "fs/TRV_FileMove.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A directory on another file system than /tmp, when the machine has one.
std::string OtherFileSystemDir()
{
    struct stat tmp {};
    struct stat shm {};
    if (stat("/tmp", &tmp) != 0 || stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev)
        return "";
    char pattern[] = "/dev/shm/hbk_move_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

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
    const std::string other = OtherFileSystemDir();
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
    unlink(to.c_str());
    rmdir(other.c_str());
}
