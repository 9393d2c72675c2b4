/*
 * Checks that the resident size lies between zero and the virtual size and follows memory that is
 * really used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "process/TRV_MemoryUsage.h"

TEST(TRV_MemoryUsage, ResidentBelowVirtualAndGrowsWithUse)
{
    uint64_t rss = 0;
    uint64_t vsz = 0;
    ASSERT_TRUE(TRV_GetMemoryUsage(&rss, &vsz));
    EXPECT_GT(rss, 0u);
    EXPECT_GE(vsz, rss);
    EXPECT_EQ(rss % 1024, 0u);
    // Touch 64 MiB: the resident figure follows.
    const size_t size = 64u << 20;
    std::unique_ptr<char[]> block(new char[size]);
    // Allocated pages need not be resident until they are written.
    memset(block.get(), 1, size);
    uint64_t after = 0;
    ASSERT_TRUE(TRV_GetMemoryUsage(&after, nullptr));
    // Half the block leaves room for other pages dropped meanwhile.
    EXPECT_GE(after, rss + size / 2);
    EXPECT_EQ(block[size - 1], 1);
}
