/*
 * Fills a pool with more records than 16 bits can count, then reads some back by index and checks
 * the refusals past the end and after ClearAll.
 */
#include "integrity/TRV_HashSigPool.h"

#include <gtest/gtest.h>

#include "containers/TRV_MemPool1.h"
#include "support/ReportCapture.h"

// Records are found by their index across lists, pages and slots, and an
// index outside the pool is refused.
TEST(HashSigPool, IndexesReachEveryRecord)
{
    TRV_MemPool1 memory;
    ASSERT_EQ(memory.Init(), 1);
    TRV_HashSigPool pool;
    const uint32_t count = 65537 + 3;
    for (uint32_t i = 0; i < count; ++i) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        ASSERT_EQ(pool.AddSignature(&memory, &record), 1);
        EXPECT_EQ(record->Status, 0u);
        EXPECT_EQ(record->FileName, nullptr);
        // Each record carries its own index, so a lookup that lands on the wrong record shows.
        record->DirectoryId = i;
    }
    EXPECT_EQ(pool.GetSigCount(), count);
    // The picks lie on both sides of 256 and 65536, plus the last record, 65539.
    for (uint32_t index : {0u, 1u, 255u, 256u, 65535u, 65536u, 65537u, count - 1}) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        ASSERT_EQ(pool.GetSignature(index, &record), 1) << index;
        EXPECT_EQ(record->DirectoryId, index);
    }
    ReportCapture capture;
    tagTRV_HASH_SIGNATURE* record = nullptr;
    EXPECT_EQ(pool.GetSignature(count, &record), 0);
    EXPECT_TRUE(capture.Contains("Invalid file index - " + std::to_string(count)));
    pool.ClearAll();
    EXPECT_EQ(pool.GetSignature(0, &record), 0);
}
