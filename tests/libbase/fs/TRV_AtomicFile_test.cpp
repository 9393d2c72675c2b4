#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(AtomicFile, CommitReplacesTheTargetFromATemporaryBesideIt)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    std::ofstream(path) << "old";

    TRV_AtomicFile file;
    ASSERT_EQ(file.Create(path.c_str(), nullptr, 0640), 1);
    EXPECT_EQ(fs::path(file.GetTempPath()).parent_path(), fs::path(dir.Path()));
    std::string big(200000, 'n');  // more than the write buffer
    ASSERT_EQ(file.Write(big, nullptr), 1);
    ASSERT_EQ(file.Write("!", 1, nullptr), 1);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(dir.Entries().size(), 2u);

    uint32_t error = 1;
    ASSERT_EQ(file.Commit(&error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(ReadWholeFile(path), big + "!");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.txt"});
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(file.IsOpen(), 0);
    EXPECT_EQ(file.Commit(&error), 0);
}

TEST(AtomicFile, AnUncommittedFileIsDropped)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    {
        TRV_AtomicFile file;
        ASSERT_EQ(file.Create(path.c_str(), nullptr), 1);
        file.Write("x", 1, nullptr);
    }
    EXPECT_TRUE(dir.Entries().empty());

    TRV_AtomicFile file;
    ASSERT_EQ(file.Create(path.c_str(), nullptr), 1);
    file.Abort();
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(file.Write("x", 1, nullptr), 0);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    std::ofstream(path) << "old";

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limited = old;
    limited.rlim_cur = 1000;
    sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    TRV_AtomicFile file;
    int created = file.Create(path.c_str(), nullptr);
    std::string big(100000, 'n');
    uint32_t writeError = 0;
    int written = file.Write(big, &writeError);
    uint32_t error = 0;
    int committed = file.Commit(&error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(created, 1);
    EXPECT_EQ(written, 0);
    EXPECT_NE(writeError, 0u);
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(error, writeError);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.txt"});
}

TEST(AtomicFile, CreateRefusesBadTargets)
{
    TempDir dir;
    TRV_AtomicFile file;
    uint32_t error = 0;
    EXPECT_EQ(file.Create((dir / "missing/target").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(file.Create("", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(file.Create((dir.Path() + "/").c_str(), &error), 0);
    for (size_t length : {256, 5000}) {
        std::string longName(length, 'a');
        EXPECT_EQ(file.Create((dir / longName).c_str(), &error), 0);
        EXPECT_EQ(error, TRV_ERR_PATH_TOO_LONG);
    }
    // The longest name a directory takes still gets a temporary beside it.
    std::string longest(255, 'b');
    ASSERT_EQ(file.Create((dir / longest).c_str(), &error), 1);
    ASSERT_EQ(file.Commit(&error), 1);
    EXPECT_TRUE(fs::exists(dir / longest));
    fs::remove(dir / longest);

    // A directory in the target's place cannot be replaced: the commit fails.
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "sub/keep") << "k";
    ASSERT_EQ(file.Create((dir / "sub").c_str(), &error), 1);
    file.Write("x", 1, nullptr);
    EXPECT_EQ(file.Commit(&error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sub"});
}
