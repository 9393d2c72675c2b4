/*
 * Compares a volume query with a direct statvfs call on the same directory, then reuses the filled
 * result for the failing calls, so figures left over from a success would show.
 */
#include "fs/TRV_VolumeSpace.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"
#include "support/Eventually.h"

// The figures are statvfs's; a missing path and a null path fail with
// zeroed figures, and no helper call stays behind.
TEST(VolumeSpace, ReadsStatvfsFiguresAndFailsCleanly)
{
    TempDir dir;
    tagTRV_VOLUME_SPACE space{};
    uint32_t error = 1;
    ASSERT_EQ(TRV_GetVolumeSpace(dir.Path().c_str(), 5000, &space, &error), 1);
    EXPECT_EQ(error, 0u);
    struct statvfs info {};
    ASSERT_EQ(statvfs(dir.Path().c_str(), &info), 0);
    // Block counts are in units of f_frsize; the cast makes the product 64 bits wide.
    EXPECT_EQ(space.TotalBytes, static_cast<uint64_t>(info.f_blocks) * info.f_frsize);
    // Free space can change between the two calls, so it is only bounded, not compared.
    EXPECT_LE(space.FreeBytes, space.TotalBytes);
    EXPECT_EQ(space.ReadOnly, (info.f_flag & ST_RDONLY) ? 1 : 0);

    space.TotalBytes = 7;
    EXPECT_EQ(TRV_GetVolumeSpace((dir.Path() + "/missing").c_str(), 5000, &space, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(space.TotalBytes, 0u);
    EXPECT_EQ(TRV_GetVolumeSpace(nullptr, 5000, &space, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_TRUE(test_support::Eventually([] { return TRV_GetVolumeSpaceHungCalls() == 0; }));
}
