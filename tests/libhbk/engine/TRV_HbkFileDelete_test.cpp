#include "engine/TRV_HbkFileDelete.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "options/TRV_ProcessOptions.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

TEST(TRV_HbkDeleteFile, DeletesWithAndWithoutWiping)
{
    TempDir dir;
    TRV_ProcessOptions wipe;
    wipe.SetDoWipe(1);
    wipe.SetWipeMode(2);
    TRV_ProcessOptions noWipe;
    struct Case {
        const char* Name;
        const TRV_ProcessOptions* Options;
        uint32_t Attributes;
    } cases[] = {
        {"plain", nullptr, TRV_FILE_ATTRIBUTE_NORMAL},
        {"no options, read-only bits", nullptr, TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_HIDDEN},
        {"options without wiping", &noWipe, TRV_FILE_ATTRIBUTE_READONLY},
        {"wiped", &wipe, TRV_FILE_ATTRIBUTE_ARCHIVE},
        {"wiped read-only", &wipe, TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_SYSTEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.WriteFile("victim", std::string(100000, 'x'));
        if (c.Attributes & TRV_FILE_ATTRIBUTE_READONLY)
            chmod(path.c_str(), 0444);
        uint32_t error = 77;
        EXPECT_EQ(TRV_HbkDeleteFile(path.c_str(), c.Attributes, c.Options, nullptr, &error), 1);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(TRV_IsPathExists(path.c_str()), 0);
    }
}

TEST(TRV_HbkDeleteFile, WipeNeverOverwritesTheDataOfOtherNames)
{
    // A hard link keeps the inode alive: a wipe would overwrite the data of
    // that other name. The file is kept, with the error, and the other
    // name reads as before.
    TempDir dir;
    const std::string path = dir.WriteFile("secret", std::string(70000, 'S'));
    ASSERT_EQ(link(path.c_str(), (dir / "other").c_str()), 0);
    TRV_ProcessOptions options;
    options.SetDoWipe(1);
    options.SetWipeMode(1);  // zeros, then ones
    uint32_t error = 0;
    EXPECT_EQ(TRV_HbkDeleteFile(path.c_str(), 0, &options, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
    EXPECT_EQ(TRV_IsPathExists(path.c_str()), 1);
    EXPECT_TRUE(ReadWholeFile(dir / "other") == std::string(70000, 'S'));
}

TEST(TRV_HbkDeleteFile, FailuresKeepTheFileAndGiveTheError)
{
    TempDir dir;
    TRV_ProcessOptions options;
    options.SetDoWipe(1);
    uint32_t error = 0;
    EXPECT_EQ(TRV_HbkDeleteFile((dir / "missing").c_str(), 0, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);

    // A set stop event ends the wipe before the delete.
    const std::string path = dir.WriteFile("kept", "data");
    TRV_Event stop(1, 1);
    EXPECT_EQ(TRV_HbkDeleteFile(path.c_str(), 0, &options, &stop, &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_EQ(TRV_IsPathExists(path.c_str()), 1);

    // A link is never wiped through (its target keeps its data).
    const std::string target = dir.WriteFile("target", "keep me");
    ASSERT_EQ(symlink(target.c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(TRV_HbkDeleteFile((dir / "link").c_str(), 0, &options, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(ReadWholeFile(target), "keep me");
}
