#include "containers/TRV_QueueBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "containers/TRV_FastDataQueue.h"

// Batches keep the order, stop at the ring's capacity and at the maximum
// asked for; an empty queue gives nothing once the time is out.
TEST(TRV_QueueBatch, BatchesKeepOrderAndLimits)
{
    TRV_FastDataQueue<uintptr_t> queue(4);
    uintptr_t in[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(TRV_PushItems(&queue, in, 5), 4u);
    EXPECT_EQ(queue.Count(), 4u);
    uintptr_t out[8] = {};
    ASSERT_EQ(TRV_PopItems(&queue, out, 3, 0), 3u);
    EXPECT_EQ(out[0], 1u);
    EXPECT_EQ(out[2], 3u);
    ASSERT_EQ(TRV_PopItems(&queue, out, 8, 0), 1u);
    EXPECT_EQ(out[0], 4u);
    EXPECT_EQ(TRV_PopItems(&queue, out, 8, 20), 0u);
    // Single items and batches share the count.
    EXPECT_EQ(queue.PushItem(7), 1);
    uintptr_t one = 0;
    ASSERT_EQ(queue.PopItem(&one, 0), 1);
    EXPECT_EQ(one, 7u);
    EXPECT_EQ(TRV_PopItems(&queue, out, 8, 0), 0u);
}

// Consumers asleep on the queue: one batch pushed reaches every one of them
// (the first woken passes what it leaves on to the next), nothing is lost.
TEST(TRV_QueueBatch, SleepingConsumersShareOneBatch)
{
    TRV_FastDataQueue<uintptr_t> queue(16);
    std::atomic<uint32_t> received{0};
    std::vector<std::thread> consumers;
    for (int i = 0; i < 3; ++i) {
        consumers.emplace_back([&queue, &received] {
            uintptr_t item = 0;
            if (TRV_PopItems(&queue, &item, 1, 5000) == 1)
                received.fetch_add(1);
        });
    }
    // Give the consumers time to go to sleep; a consumer not yet asleep
    // takes its item all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    uintptr_t batch[] = {10, 11, 12};
    EXPECT_EQ(TRV_PushItems(&queue, batch, 3), 3u);
    for (std::thread& consumer : consumers)
        consumer.join();
    EXPECT_EQ(received.load(), 3u);
    EXPECT_EQ(queue.Count(), 0u);
}
