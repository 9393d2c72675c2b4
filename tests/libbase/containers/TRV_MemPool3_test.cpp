/*
 * Tests a pool whose buffers can be released one at a time. Each buffer takes 8 extra bytes for
 * the address of its page, and a page that is no longer current is freed with its last buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "containers/TRV_MemPool3.h"
#include "support/ReportCapture.h"

TEST(TRV_MemPool3, TheLargestBufferTakesAFreshPageAndOneByteMoreIsRefused)
{
    TRV_MemPool3 pool;
    ASSERT_EQ(pool.Init(), 1);
    // Init already opens a page, and used memory counts pages in full, whatever has been cut from
    // them.
    EXPECT_EQ(pool.GetUsedMemory(), 16400u);
    uint8_t* small = pool.AllocBuffer(10);
    ASSERT_NE(small, nullptr);
    // 16376 plus 8 for the page address is 16384, a page's whole room, so the 10 bytes cut before
    // force a second page.
    uint8_t* largest = pool.AllocBuffer(TRV_MEMPOOL3_MAX_BUFFER);
    ASSERT_NE(largest, nullptr);
    memset(largest, 0x5A, TRV_MEMPOOL3_MAX_BUFFER);  // the whole buffer is usable
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_EQ(pool.GetUsedMemory(), 2u * 16400u);
    EXPECT_EQ(pool.GetAllocatedLength(), 10u + 16376u);

    ReportCapture capture;
    EXPECT_EQ(pool.AllocBuffer(16377), nullptr);
    EXPECT_TRUE(capture.Contains("TRV_MemPool3: Unsupported buffer length - 16377"));
    EXPECT_EQ(pool.GetPageCount(), 2u);
}

TEST(TRV_MemPool3, AnOlderPageIsFreedWithItsLastBufferTheCurrentPageIsKept)
{
    TRV_MemPool3 pool;
    ASSERT_EQ(pool.Init(), 1);
    std::vector<uint8_t*> first;
    // 1000 bytes take 1008 with the page address: 16 fit a page.
    for (int i = 0; i < 16; ++i)
        first.push_back(pool.AllocBuffer(1000));
    EXPECT_EQ(pool.GetPageCount(), 1u);
    // 16 * 1008 = 16128 leaves 256 of 16384 bytes, so the 17th buffer opens a second page, which
    // becomes the current one.
    uint8_t* second = pool.AllocBuffer(1000);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pool.GetPageCount(), 2u);

    for (size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_EQ(pool.ReleaseBuffer(first[i]), 1);
    EXPECT_EQ(pool.GetPageCount(), 2u);  // one buffer still holds the page
    EXPECT_EQ(pool.ReleaseBuffer(first.back()), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    EXPECT_EQ(pool.GetUsedMemory(), 16400u);

    EXPECT_EQ(pool.ReleaseBuffer(second), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);  // the current page stays
    EXPECT_EQ(pool.GetAllocatedLength(), 17u * 1000u);  // releases do not lower it
    EXPECT_NE(pool.AllocBuffer(100), nullptr);
    EXPECT_EQ(pool.GetPageCount(), 1u);
}

TEST(TRV_MemPool3, BuffersOfOddLengthsStartOnEightByteBoundariesAndDoNotOverlap)
{
    TRV_MemPool3 pool;
    ASSERT_EQ(pool.Init(), 1);
    std::vector<std::pair<uint8_t*, uint32_t>> buffers;
    for (uint32_t length : {1u, 3u, 7u, 9u, 13u, 0u, 24u, 5u}) {
        uint8_t* buffer = pool.AllocBuffer(length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 8, 0u) << length;
        // The lengths all differ, so a buffer filled with its own length shows whether a neighbour
        // wrote into it.
        memset(buffer, static_cast<int>(length), length);
        buffers.emplace_back(buffer, length);
    }
    // A 64-bit record is written and read in place.
    auto* record = reinterpret_cast<uint64_t*>(buffers[2].first);
    *record = 0x1122334455667788ull;
    EXPECT_EQ(*record, 0x1122334455667788ull);
    // Buffer 2 no longer holds its fill, so the check starts behind it.
    for (size_t i = 3; i < buffers.size(); ++i)
        for (uint32_t b = 0; b < buffers[i].second; ++b)
            EXPECT_EQ(buffers[i].first[b], buffers[i].second);
    for (auto& [buffer, length] : buffers)
        EXPECT_EQ(pool.ReleaseBuffer(buffer), 1);
}
