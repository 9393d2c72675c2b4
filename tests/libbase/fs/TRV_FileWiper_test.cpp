#include "fs/TRV_FileWiper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_WipeCheck.h"
#include "options/TRV_ProcessOptions.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

TEST(TRV_FileWiper, PassesOfEachMode)
{
    struct Case {
        uint32_t Mode;
        uint32_t Passes;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {6, 7}, {7, 35}, {8, 7}, {9, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_FileWiper::GetPassCount(c.Mode), c.Passes) << c.Mode;
}

TEST(TRV_FileWiper, OverwritesInPlaceKeepingTheSize)
{
    TempDir dir;
    struct Case {
        uint32_t Mode;
        char Last;  // the byte the last pass leaves (0 for random)
    } cases[] = {{0, '\0'}, {1, '\xFF'}, {3, '\xFF'}, {2, 0}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        const std::string path = dir.WriteFile("file", std::string(100001, 'A'));
        TRV_ProcessOptions options;
        options.SetWipeMode(c.Mode);
        TRV_FileWiper wiper(&options, nullptr);
        uint32_t error = 9;
        ASSERT_EQ(wiper.WipeFile(path.c_str(), &error), 1);
        EXPECT_EQ(error, 0u);
        const std::string after = ReadWholeFile(path);
        ASSERT_EQ(after.size(), 100001u);
        if (c.Mode == 0 || c.Mode == 1 || c.Mode == 3)
            EXPECT_EQ(after, std::string(100001, c.Last));
        else
            EXPECT_NE(after.find_first_not_of('A'), std::string::npos);
    }
}

TEST(TRV_FileWiper, RefusesWhatIsNoRegularFileAndStops)
{
    TempDir dir;
    TRV_FileWiper wiper(nullptr, nullptr);
    uint32_t error = 0;
    const std::string target = dir.WriteFile("target", "keep");
    ASSERT_EQ(symlink(target.c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(wiper.WipeFile((dir / "link").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(ReadWholeFile(target), "keep");
    EXPECT_EQ(wiper.WipeFile(dir.Path().c_str(), &error), 0);
    EXPECT_EQ(wiper.WipeFile((dir / "missing").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    // A file with another hard link: its data is the other name's too.
    ASSERT_EQ(link(target.c_str(), (dir / "other name").c_str()), 0);
    EXPECT_EQ(wiper.WipeFile((dir / "other name").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
    EXPECT_EQ(ReadWholeFile(target), "keep");
    ASSERT_EQ(unlink((dir / "other name").c_str()), 0);

    TRV_Event stop(1, 1);
    TRV_FileWiper stopped(nullptr, &stop);
    EXPECT_EQ(stopped.WipeFile(target.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_EQ(ReadWholeFile(target), "keep");
}

// What a wipe can promise is said per volume: copy-on-write and flash
// devices are named, and a copy-on-write volume never counts as in place.
TEST(TRV_FileWiper, VolumeTextsAreHonest)
{
    struct Case {
        tagTRV_WIPE_VOLUME Volume;
        std::vector<std::string> Texts;
        int InPlace;
    };
    const Case cases[] = {
        {{"btrfs", 0, 1, 0, 1, 0, TRV_WIPE_DEVICE_FLASH, "nvme0n1p2"},
         {"Wiping on btrfs (nvme0n1p2) on a solid-state (flash) device", "copies on write",
          "compressed files are never overwritten in place", "remaps blocks"},
         0},
        {{"ext2/ext3/ext4", 1, 0, 0, 0, 0, TRV_WIPE_DEVICE_ROTATIONAL, "sda1"},
         {"on a rotating disk", "files are overwritten in place", "journal"},
         1},
        {{"f2fs", 0, 0, 1, 1, 0, TRV_WIPE_DEVICE_UNKNOWN, ""}, {"appends every write to a log"}, 0},
        {{"tmpfs", 0, 0, 0, 0, 1, TRV_WIPE_DEVICE_UNKNOWN, ""}, {"lives in memory"}, 1},
    };
    TempDir tmp;
    const std::string path = tmp / "f";
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("data", file);
    fclose(file);
    for (const Case& c : cases) {
        const std::string text = TRV_DescribeWipeVolume(c.Volume);
        for (const std::string& part : c.Texts)
            EXPECT_NE(text.find(part), std::string::npos) << text;
        std::string reason;
        EXPECT_EQ(TRV_IsWipeInPlace(path.c_str(), c.Volume, &reason), c.InPlace) << c.Volume.FsType << " " << reason;
    }
    EXPECT_STREQ(TRV_GetWipeModeDescr(TRV_WIPE_GUTMANN), "Peter Gutmann (35 Passes)");
    EXPECT_STREQ(TRV_GetWipeModeDescr(99), "1 Pass (Zeros)");
}
