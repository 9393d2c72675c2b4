#include "fs/TRV_ReplaceFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/TempDir.h"

namespace {

uint32_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

// The replacement takes the permissions of the file it replaces, 0644 for a
// new one; an abandoned one leaves nothing behind.
TEST(TRV_ReplaceFile, KeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    std::string kept = dir.WriteFile("kept.txt", "old");
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    std::string temp;
    uint32_t error = 0;
    ASSERT_EQ(TRV_CreateReplacement(kept.c_str(), &temp, &error), 1) << error;
    EXPECT_EQ(temp.rfind(dir.Path() + "/", 0), 0u);
    ASSERT_EQ(TRV_CommitReplacement(temp, kept.c_str(), &error), 1);
    EXPECT_EQ(ModeOf(kept), 0640u);

    std::string fresh = dir / "fresh.txt";
    ASSERT_EQ(TRV_CreateReplacement(fresh.c_str(), &temp, &error), 1);
    ASSERT_EQ(TRV_CommitReplacement(temp, fresh.c_str(), &error), 1);
    EXPECT_EQ(ModeOf(fresh), 0644u);

    ASSERT_EQ(TRV_CreateReplacement(fresh.c_str(), &temp, &error), 1);
    TRV_AbandonReplacement(temp);
    EXPECT_EQ(dir.Entries().size(), 2u);

    EXPECT_EQ(TRV_CreateReplacement((dir / "none/x").c_str(), &temp, &error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(TRV_CreateReplacement((dir.Path() + "/").c_str(), &temp, &error), 0);
}
