#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "containers/TRV_MemPool2.h"
#include "support/ReportCapture.h"

namespace {

bool Aligned(const void* buffer)
{
    return reinterpret_cast<uintptr_t>(buffer) % TRV_MEMPOOL2_ALIGNMENT == 0;
}

}  // namespace

// The largest request a page serves and the first it refuses, on a fresh
// pool and behind buffers already cut from the current page.
TEST(TRV_MemPool2, LargestServedAndFirstRefusedRequests)
{
    struct Case {
        const char* Title;
        std::vector<uint32_t> Before;  // served first
        uint32_t Length;
        bool Served;
        uint32_t Pages;  // pages afterwards
    };
    const Case cases[] = {
        {"a whole page", {}, 16376, true, 1},
        {"one byte more than a page", {}, 16377, false, 1},
        {"nothing", {}, 0, true, 1},
        {"the rest of a page", {100}, 16384 - 8 - 104 - 8, true, 1},
        {"one byte more than the rest opens a page", {100}, 16384 - 8 - 104 - 8 + 1, true, 2},
        {"a whole page behind one byte opens a page", {1}, 16376, true, 2},
        {"eight-byte steps fill a page exactly", std::vector<uint32_t>(1023, 8), 8, true, 1},
        {"and one more opens the next", std::vector<uint32_t>(1024, 8), 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        ReportCapture capture;
        TRV_MemPool2 pool;
        ASSERT_EQ(pool.Init(), 1);
        uint64_t before = 0;
        for (uint32_t length : c.Before) {
            ASSERT_NE(pool.AllocBuffer(length), nullptr);
            before += length;
        }
        uint8_t* buffer = pool.AllocBuffer(c.Length);
        EXPECT_EQ(buffer != nullptr, c.Served);
        EXPECT_EQ(pool.GetPageCount(), c.Pages);
        if (c.Served) {
            EXPECT_TRUE(Aligned(buffer));
            memset(buffer, 0x5A, c.Length);  // every byte is usable
            EXPECT_EQ(TRV_MemPool2::GetBufferLength(buffer), c.Length);
            EXPECT_EQ(pool.GetAllocatedLength(), before + c.Length);
            EXPECT_TRUE(capture.Messages().empty());
        } else {
            EXPECT_EQ(pool.GetAllocatedLength(), before);
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
            EXPECT_EQ(capture.Messages()[0].Text, "TRV_MemPool2: Unsupported buffer length - 16377");
        }
    }
}

// Buffers of any length start on an 8-byte boundary, so records with
// 64-bit fields can live in them.
TEST(TRV_MemPool2, EveryBufferIsAligned)
{
    TRV_MemPool2 pool;
    ASSERT_EQ(pool.Init(), 1);
    for (uint32_t length = 0; length < 200; ++length) {
        auto* buffer = pool.AllocBuffer(length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(Aligned(buffer)) << length;
        if (length >= sizeof(uint64_t))
            *reinterpret_cast<uint64_t*>(buffer) = length;
    }
}

// A released buffer is handed out again for a request of at most its
// length from its size class; it keeps its recorded length, and the
// allocated length counts the buffers out, never wrapping.
TEST(TRV_MemPool2, ReleasedBuffersAreReused)
{
    TRV_MemPool2 pool;
    ASSERT_EQ(pool.Init(), 1);
    uint8_t* hundred = pool.AllocBuffer(100);
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(pool.GetAllocatedLength(), 100u);
    ASSERT_EQ(pool.ReleaseBuffer(hundred), 1);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    uint32_t classes = 0;
    uint32_t pages = 0;
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(classes, 1u);
    EXPECT_EQ(pages, 1u);

    // A longer request of the same class is not served by it.
    uint8_t* longer = pool.AllocBuffer(101);
    EXPECT_NE(longer, hundred);
    uint8_t* again = pool.AllocBuffer(70);
    EXPECT_EQ(again, hundred);
    EXPECT_EQ(TRV_MemPool2::GetBufferLength(again), 100u);
    EXPECT_EQ(pool.GetReuseCount(), 1u);
    EXPECT_EQ(pool.GetAllocCount(), 2u);
    EXPECT_EQ(pool.GetAllocatedLength(), 201u);
    // The released page emptied and went at once.
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(classes, 0u);
    EXPECT_EQ(pages, 0u);

    // Released again, it is filed under 100's class and the counter falls
    // back without wrapping.
    ASSERT_EQ(pool.ReleaseBuffer(again), 1);
    ASSERT_EQ(pool.ReleaseBuffer(longer), 1);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    EXPECT_EQ(pool.AllocBuffer(100), hundred);
}

// The 257th release into one class opens a second released page; taking
// the buffers back empties and frees the pages.
TEST(TRV_MemPool2, ReleasedPagesGrowAndShrink)
{
    TRV_MemPool2 pool;
    ASSERT_EQ(pool.Init(), 1);
    std::vector<uint8_t*> buffers;
    for (int i = 0; i < 257; ++i) {
        buffers.push_back(pool.AllocBuffer(16));
        ASSERT_NE(buffers.back(), nullptr);
    }
    uint32_t classes = 0;
    uint32_t pages = 0;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(pool.ReleaseBuffer(buffers[i]), 1);
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(pages, 1u);
    ASSERT_EQ(pool.ReleaseBuffer(buffers[256]), 1);
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(classes, 1u);
    EXPECT_EQ(pages, 2u);
    for (int i = 0; i < 257; ++i)
        ASSERT_NE(pool.AllocBuffer(16), nullptr);
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(pages, 0u);
    EXPECT_EQ(pool.GetReuseCount(), 257u);
    EXPECT_EQ(pool.GetAllocatedLength(), 257u * 16u);

    // ClearAll and Reset give everything back; Reset leaves a page ready.
    ASSERT_EQ(pool.ReleaseBuffer(buffers[0]), 1);
    ASSERT_EQ(pool.Reset(), 1);
    pool.GetReleasedCounts(&classes, &pages);
    EXPECT_EQ(classes, 0u);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    EXPECT_EQ(pool.GetAllocatedLength(), 0u);
    EXPECT_EQ(pool.GetReuseCount(), 0u);
}
