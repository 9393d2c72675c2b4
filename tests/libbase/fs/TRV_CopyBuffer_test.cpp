/*
 * Checks that a buffer hands out aligned memory, keeps its active length within the allocation and
 * can be copied. A copy gets memory of its own but keeps the same task pointer. Releasing the
 * original must therefore leave the copy's bytes readable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "fs/TRV_CopyBuffer.h"

TEST(TRV_CopyBuffer, AlignedMemoryAndActiveLength)
{
    TRV_CopyBuffer buffer;
    EXPECT_EQ(buffer.GetDataBuffer(), nullptr);
    EXPECT_FALSE(buffer.Init(0));
    ASSERT_TRUE(buffer.Init(10000));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetDataBuffer()) % TRV_COPY_BUFFER_ALIGNMENT, 0u);
    EXPECT_EQ(buffer.GetBufferLength(), 10000u);
    // A length beyond the allocation is cut to it: 20000 asked of a 10000 byte buffer gives 10000.
    buffer.SetActiveLength(20000);
    EXPECT_EQ(buffer.GetActiveLength(), 10000u);
    EXPECT_TRUE(buffer.Release());
    EXPECT_EQ(buffer.GetDataBuffer(), nullptr);
    EXPECT_EQ(buffer.GetBufferLength(), 0u);
}

TEST(TRV_CopyBuffer, CopiesOwnTheirDataAndShareTheTask)
{
    TRV_CopyBuffer buffer;
    ASSERT_TRUE(buffer.Init(16));
    memcpy(buffer.GetDataBuffer(), "0123456789", 10);
    // Only 10 of the 16 bytes are filled, and the copy must report this active length, not the
    // allocated one.
    buffer.SetActiveLength(10);
    buffer.SetCommand(3);
    buffer.SetFirstBuffer(1);
    buffer.SetLastTask(1);
    buffer.SetTaskId(8);
    auto* task = reinterpret_cast<TRV_FileTask*>(&buffer);  // any pointer: not owned
    buffer.SetTask(task);
    buffer.SetDestFileName("/backup/a");
    buffer.SetFilePos(4096);

    TRV_CopyBuffer copy(buffer);
    ASSERT_NE(copy.GetDataBuffer(), buffer.GetDataBuffer());
    EXPECT_EQ(memcmp(copy.GetDataBuffer(), "0123456789", 10), 0);
    EXPECT_EQ(copy.GetActiveLength(), 10u);
    EXPECT_EQ(copy.GetCommand(), 3u);
    EXPECT_EQ(copy.IsFirstBuffer(), 1);
    EXPECT_EQ(copy.IsLastBuffer(), 0);
    EXPECT_EQ(copy.IsLastTask(), 1);
    EXPECT_EQ(copy.GetTaskId(), 8u);
    EXPECT_EQ(copy.GetTask(), task);
    EXPECT_STREQ(copy.GetDestFileName(), "/backup/a");
    EXPECT_EQ(copy.GetFilePos(), 4096u);

    // Assigning from a buffer that was never initialised must leave neither the old memory nor the
    // old task behind.
    TRV_CopyBuffer empty;
    copy = empty;
    EXPECT_EQ(copy.GetDataBuffer(), nullptr);
    EXPECT_EQ(copy.GetTask(), nullptr);
    // Releasing one side leaves the other's data intact.
    TRV_CopyBuffer second(buffer);
    buffer.Release();
    EXPECT_EQ(memcmp(second.GetDataBuffer(), "0123", 4), 0);
}
