/*
 * Tests a pool that cuts buffers from pages of 32768 usable bytes and does not take single buffers
 * back. A request that does not fit the rest of the current page goes to another page. Reset keeps
 * the pages and serves them again in the same order, while ClearAll gives them up. The other cases
 * cover oversized requests, alignment and the growth of a large pool.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "containers/TRV_MemPool1.h"
#include "support/ReportCapture.h"

TEST(TRV_MemPool1, AFullPageThenANewOne)
{
    TRV_MemPool1 pool;
    ASSERT_EQ(pool.IsObjectValid(), 1u);
    EXPECT_EQ(pool.GetPageCount(), 0u);
    uint8_t* whole = pool.AllocBuffer(32768);
    ASSERT_NE(whole, nullptr);
    memset(whole, 0xAB, 32768);  // the whole page is usable
    EXPECT_EQ(pool.GetPageCount(), 1u);
    uint8_t* one = pool.AllocBuffer(1);
    ASSERT_NE(one, nullptr);
    // The first request used its page to the last byte, so a single further byte needs a second
    // page.
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_EQ(pool.GetAllocatedLength(), 32769u);
    EXPECT_EQ(pool.GetHeldLength(), 2u * TRV_MEMPOOL1_PAGE_SIZE);
}

TEST(TRV_MemPool1, RefusesLengthsAboveAPage)
{
    ReportCapture capture;
    TRV_MemPool1 pool;
    EXPECT_EQ(pool.AllocBuffer(32769), nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
    EXPECT_EQ(capture.Messages()[0].Text, "TRV_MemPool1: Unsupported buffer length - 32769");
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    // The length is refused before a page is opened, so both counts stay at 0.
    EXPECT_EQ(pool.GetPageCount(), 0u);
}

TEST(TRV_MemPool1, FortyByteRecordsPack819ToAPage)
{
    TRV_MemPool1 pool;
    std::vector<uint8_t*> buffers;
    // 40 is a multiple of 8, so no padding falls between records. 819 * 40 = 32760 leaves 8 bytes,
    // too few for the 820th.
    for (int i = 0; i < 820; ++i)
        buffers.push_back(pool.AllocBuffer(40));
    for (int i = 0; i < 819; ++i)
        ASSERT_EQ(buffers[i], buffers[0] + 40 * i);
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_NE(buffers[819], buffers[0] + 40 * 819);
    EXPECT_EQ(pool.GetAllocatedLength(), 820u * 40u);

    // Giving back one buffer is answered with 0 and changes no count.
    EXPECT_EQ(pool.ReleaseBuffer(buffers[3]), 0);
    EXPECT_EQ(pool.GetAllocatedLength(), 820u * 40u);
}

// Records with 64-bit fields and pointers are carved from the pool: every
// buffer starts on an 8-byte boundary (the sanitizer checks the accesses).
TEST(TRV_MemPool1, BuffersAreAlignedForRecords)
{
    struct Record {
        uint64_t Size;
        const char* Name;
    };
    TRV_MemPool1 pool;
    for (uint32_t length : {1u, 3u, 13u, 0u, 16u, 7u}) {
        SCOPED_TRACE(length);
        // A length of 0 must also yield a non-null, aligned buffer.
        uint8_t* buffer = pool.AllocBuffer(length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 8, 0u);
        auto* record = static_cast<Record*>(static_cast<void*>(pool.AllocBuffer(sizeof(Record))));
        record->Size = length;
        record->Name = "x";
    }
    // 1 + 3 + 13 + 0 + 16 + 7 = 40: lengths count as requested, without the padding that alignment
    // adds.
    EXPECT_EQ(pool.GetAllocatedLength(), 40u + 6u * sizeof(Record));
}

TEST(TRV_MemPool1, ResetReusesThePagesAndClearAllFreesThem)
{
    TRV_MemPool1 pool;
    ASSERT_EQ(pool.Init(), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    // Two requests of 20000 bytes exceed one page, so each takes its own; the first uses the page
    // that Init opened.
    uint8_t* first = pool.AllocBuffer(20000);
    uint8_t* second = pool.AllocBuffer(20000);
    uint8_t* third = pool.AllocBuffer(20000);
    EXPECT_EQ(pool.GetPageCount(), 3u);

    ASSERT_EQ(pool.Reset(), 1);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    EXPECT_EQ(pool.GetPageCount(), 3u);
    EXPECT_EQ(pool.AllocBuffer(20000), first);
    EXPECT_EQ(pool.AllocBuffer(20000), second);
    EXPECT_EQ(pool.AllocBuffer(20000), third);
    // Reset kept three pages, so the fourth request has to open a new one.
    EXPECT_NE(pool.AllocBuffer(20000), nullptr);
    EXPECT_EQ(pool.GetPageCount(), 4u);
    EXPECT_EQ(pool.GetAllocatedLength(), 80000u);

    ASSERT_EQ(pool.ClearAll(), 1);
    EXPECT_EQ(pool.GetPageCount(), 0u);
    EXPECT_EQ(pool.GetHeldLength(), 0u);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    EXPECT_NE(pool.AllocBuffer(8), nullptr);
    EXPECT_EQ(pool.GetPageCount(), 1u);

    // Init on a pool already in use starts it over with one empty page.
    ASSERT_EQ(pool.Init(), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
}

TEST(TRV_MemPool1, UsableThroughThePoolInterface)
{
    TRV_MemPool* pool = new TRV_MemPool1();
    uint8_t* buffer = pool->AllocBuffer(100);
    ASSERT_NE(buffer, nullptr);
    memset(buffer, 0, 100);
    EXPECT_EQ(pool->GetAllocatedLength(), 100u);
    pool->Destroy();
}

// A pool grown past its heap pages takes the further pages from mapped
// blocks: every page whole and apart from the others, aligned; Reset
// reuses them in order; ClearAll gives heap pages and blocks back (the
// sanitizer sees a block page passed to free) and the pool starts again.
TEST(TRV_MemPool1, LargePoolTakesPagesFromBlocks)
{
    constexpr uint32_t kPages = TRV_MEMPOOL1_HEAP_PAGES + 150;  // past the heap pages and two blocks
    TRV_MemPool1 pool;
    // The second round shows that the pool can grow through heap pages and blocks again after
    // ClearAll.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t*> pages;
        for (uint32_t i = 0; i < kPages; ++i) {
            uint8_t* page = pool.AllocBuffer(TRV_MEMPOOL1_PAGE_DATA);
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(page) % TRV_MEMPOOL1_ALIGNMENT, 0u);
            // The fill is i cut to a byte, so neighbouring pages differ. The bytes are read back
            // only after all pages are filled, which makes an overlap between neighbours visible.
            memset(page, static_cast<int>(i), TRV_MEMPOOL1_PAGE_DATA);
            pages.push_back(page);
        }
        EXPECT_EQ(pool.GetPageCount(), kPages);
        for (uint32_t i = 0; i < kPages; ++i) {
            ASSERT_EQ(pages[i][0], static_cast<uint8_t>(i));
            ASSERT_EQ(pages[i][TRV_MEMPOOL1_PAGE_DATA - 1], static_cast<uint8_t>(i));
        }
        // Blocks bring several pages at once, so more may be held than is in use and only a lower
        // bound can be checked.
        EXPECT_GE(pool.GetHeldLength(), uint64_t{kPages} * TRV_MEMPOOL1_PAGE_DATA);

        ASSERT_EQ(pool.Reset(), 1);
        for (uint32_t i = 0; i < kPages; ++i)
            ASSERT_EQ(pool.AllocBuffer(TRV_MEMPOOL1_PAGE_DATA), pages[i]);
        EXPECT_EQ(pool.GetPageCount(), kPages);

        ASSERT_EQ(pool.ClearAll(), 1);
        EXPECT_EQ(pool.GetPageCount(), 0u);
        EXPECT_EQ(pool.GetHeldLength(), 0u);
    }
}
