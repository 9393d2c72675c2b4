#include "fs/TRV_FileLink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

// Links are made only where nothing is; a rename over a name replaces it in
// one step.
TEST(TRV_FileLink, LinksNeverReplaceAndRenameOverDoes)
{
    TempDir dir;
    const std::string file = dir.WriteFile("file", "data");
    const std::string taken = dir.WriteFile("taken", "keep");
    uint32_t error = 0;
    EXPECT_EQ(TRV_CreateSymbolicLink(file.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(TRV_CreateHardLink(file.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(taken), "keep");
    ASSERT_EQ(TRV_CreateHardLink(file.c_str(), (dir / "hard").c_str(), &error), 1);
    ASSERT_EQ(TRV_CreateSymbolicLink(file.c_str(), (dir / "soft").c_str(), &error), 1);
    EXPECT_EQ(std::filesystem::read_symlink(dir / "soft").string(), file);
    ASSERT_EQ(TRV_RenameOver((dir / "hard").c_str(), taken.c_str(), &error), 1);
    struct stat a {}, b {};
    ASSERT_EQ(stat(file.c_str(), &a), 0);
    ASSERT_EQ(stat(taken.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(TRV_RenameOver((dir / "missing").c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_CreateHardLink(nullptr, taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}
