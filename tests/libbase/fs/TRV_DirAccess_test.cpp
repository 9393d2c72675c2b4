// A directory that can be listed passes; a missing path and a file do not,
// each with its reason.
#include "fs/TRV_DirAccess.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

TEST(DirAccess, TellsListableDirectoriesFromTheRest)
{
    TempDir dir;
    std::ofstream(dir / "file.txt") << "x";
    uint32_t error = 0;
    EXPECT_EQ(TRV_IsDirAccessible(dir.Path().c_str(), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(TRV_IsDirAccessible((dir / "missing").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_IsDirAccessible((dir / "file.txt").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_TranslateOsError(ENOTDIR));
    EXPECT_EQ(TRV_IsDirAccessible("", &error), 0);
}
