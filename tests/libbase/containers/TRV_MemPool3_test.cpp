#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "containers/TRV_MemPool3.h"
#include "support/ReportCapture.h"

// The largest request a page serves and the first it refuses; every
// buffer starts on an 8-byte boundary.
TEST(TRV_MemPool3, LargestServedAndFirstRefusedRequests)
{
    struct Case {
        const char* Title;
        std::vector<uint32_t> Before;
        uint32_t Length;
        bool Served;
        uint32_t Pages;
    };
    const Case cases[] = {
        {"a whole page", {}, 16376, true, 1},
        {"one byte more", {}, 16377, false, 1},
        {"a whole page behind any data opens a page", {1}, 16376, true, 2},
        {"the rest of a page", {100}, 16384 - 112 - 8, true, 1},
        {"one byte more than the rest", {100}, 16384 - 112 - 8 + 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        ReportCapture capture;
        TRV_MemPool3 pool;
        ASSERT_EQ(pool.Init(), 1);
        for (uint32_t length : c.Before)
            ASSERT_NE(pool.AllocBuffer(length), nullptr);
        uint8_t* buffer = pool.AllocBuffer(c.Length);
        EXPECT_EQ(buffer != nullptr, c.Served);
        EXPECT_EQ(pool.GetPageCount(), c.Pages);
        EXPECT_EQ(pool.GetUsedMemory(), c.Pages * 16400ull);
        if (buffer) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 8, 0u);
            memset(buffer, 0x33, c.Length);
        } else {
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0].Text, "TRV_MemPool3: Unsupported buffer length - 16377");
        }
    }
}

// Releasing every buffer of an older page frees it at once; the current
// page stays even when empty; the allocated length never goes down.
TEST(TRV_MemPool3, PagesGoWhenTheirBuffersDo)
{
    TRV_MemPool3 pool;
    ASSERT_EQ(pool.Init(), 1);
    std::vector<uint8_t*> first;
    for (uint32_t length = 1; length < 20; ++length) {
        first.push_back(pool.AllocBuffer(length));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first.back()) % 8, 0u);
        *reinterpret_cast<uint64_t*>(first.back()) = length;  // 8 usable bytes even for a 1-byte request
    }
    uint8_t* big = pool.AllocBuffer(16376);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.GetPageCount(), 2u);
    for (uint8_t* buffer : first)
        EXPECT_EQ(pool.ReleaseBuffer(buffer), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    EXPECT_EQ(pool.ReleaseBuffer(big), 1);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    EXPECT_EQ(pool.GetAllocatedLength(), 190u + 16376u);
    EXPECT_NE(pool.AllocBuffer(10), nullptr);
}
