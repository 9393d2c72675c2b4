/*
 * Checks that a queue gives pointers back first in, first out, and that destroying it leaves the
 * objects they point to alone.
 */
#include <gtest/gtest.h>

#include "containers/TRV_Queue.h"

TEST(TRV_Queue, ItemsComeOutInPushOrder)
{
    TRV_Queue<const char*> queue;
    const char* a = "A";
    const char* b = "B";
    const char* c = "C";
    ASSERT_EQ(queue.PushItem(a), 1);
    ASSERT_EQ(queue.PushItem(b), 1);
    ASSERT_EQ(queue.PushItem(c), 1);
    EXPECT_EQ(queue.Count(), 3u);

    const char* item = nullptr;
    for (const char* expected : {a, b, c}) {
        ASSERT_EQ(queue.PopItem(&item), 1);
        EXPECT_EQ(item, expected);
    }
    // Popping an empty queue returns 0 and must not write to the output, which keeps the pointer
    // set here.
    const char* untouched = "untouched";
    item = untouched;
    EXPECT_EQ(queue.PopItem(&item), 0);
    EXPECT_EQ(item, untouched);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(TRV_Queue, DestroyingAQueueDeletesNoItem)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    Tracked a{&deleted}, b{&deleted};
    auto* queue = new TRV_Queue<Tracked*>();
    queue->PushItem(&a);
    queue->PushItem(&b);
    // Both pointers are still queued here, and they point to stack objects that the queue must not
    // delete.
    queue->Destroy();
    EXPECT_EQ(deleted, 0);
}
