#include "fs/TRV_FileWiper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/TRV_Errors.h"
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

    TRV_Event stop(1, 1);
    TRV_FileWiper stopped(nullptr, &stop);
    EXPECT_EQ(stopped.WipeFile(target.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_EQ(ReadWholeFile(target), "keep");
}
