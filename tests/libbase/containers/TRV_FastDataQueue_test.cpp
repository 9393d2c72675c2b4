/*
 * Checks the TRV_FastDataQueue, whose items sit in a ring of fixed capacity beside a semaphore
 * that counts the items ready to pop. Unlike a growing queue, a full ring refuses a push with 0,
 * and the caller has to try again. The tests follow items over the ring's end, through a look that
 * takes none, through Setup with the same and a new capacity, and between several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "containers/TRV_FastDataQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time a wait that a push should end is given: far more than any
// loaded machine takes to wake it.
constexpr uint32_t kQueueWakeWaitMs = 60000;

int64_t QueueElapsedMs(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(TRV_FastDataQueue, FullRingRefusesAndOrderSurvivesTheWrap)
{
    TRV_FastDataQueue<uintptr_t> queue(2);
    ASSERT_EQ(queue.IsObjectValid(), 1u);
    EXPECT_EQ(queue.PushItem(1), 1);
    EXPECT_EQ(queue.PushItem(2), 1);
    // Both slots are taken: the push is refused and overwrites neither, as the count of 2 and the
    // later pops of 1 and 2 show.
    EXPECT_EQ(queue.PushItem(3), 0);
    EXPECT_EQ(queue.Count(), 2u);
    uintptr_t item = 0;
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    EXPECT_EQ(item, 1u);
    EXPECT_EQ(queue.PushItem(4), 1);  // goes into slot 0 again
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    EXPECT_EQ(item, 2u);
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    EXPECT_EQ(item, 4u);
    // A marker value, to show that a pop that gets nothing leaves the caller's variable alone.
    item = 99;
    EXPECT_EQ(queue.PopItem(&item, 0), 0);
    EXPECT_EQ(item, 99u);

    // With no slots at all the ring is full and empty at once, so both calls return 0.
    TRV_FastDataQueue<uintptr_t> none(0);
    EXPECT_EQ(none.PushItem(1), 0);
    EXPECT_EQ(none.PopItem(&item, 0), 0);
}

// A look at the items in order, across the ring's end, takes none.
TEST(TRV_FastDataQueue, PeekSeesTheItemsInOrderAcrossTheWrapAndTakesNone)
{
    // Three slots, filled so that the oldest item is not in the first: 1 and 2 take slots 0 and 1,
    // popping 1 frees slot 0, 3 takes slot 2 and 4 wraps round.
    TRV_FastDataQueue<uintptr_t> queue(3);
    uintptr_t item = 0;
    ASSERT_EQ(queue.PushItem(1), 1);
    ASSERT_EQ(queue.PushItem(2), 1);
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    ASSERT_EQ(queue.PushItem(3), 1);
    ASSERT_EQ(queue.PushItem(4), 1);  // in slot 0
    std::vector<uintptr_t> seen;
    // The index counts from the oldest item, not from slot 0, so 0, 1 and 2 give 2, 3 and 4. The
    // look at index 3 is past the last item, returns 0 and ends the loop.
    for (uint32_t i = 0; queue.GetQueue()->PeekItem(i, &item); ++i)
        seen.push_back(item);
    EXPECT_EQ(seen, (std::vector<uintptr_t>{2, 3, 4}));
    EXPECT_EQ(queue.Count(), 3u);
    item = 99;
    EXPECT_EQ(queue.GetQueue()->PeekItem(3, &item), 0);
    EXPECT_EQ(item, 99u);
}

TEST(TRV_FastDataQueue, EmptyQueueWaitsRunOutAndAPushWakesAWait)
{
    TRV_FastDataQueue<int*> queue(4);
    int* item = nullptr;
    // A wait of no time answers (one that waited would never come back).
    EXPECT_EQ(queue.PopItem(&item, 0), 0);
    auto start = Clock::now();
    EXPECT_EQ(queue.PopItem(&item, 100), 0);
    // One millisecond of slack, since the elapsed time is cut to whole milliseconds.
    EXPECT_GE(QueueElapsedMs(start), 99);

    int value = 5;
    TRV_Semaphore started(0, 1);
    int result = 0;
    int64_t waited = 0;
    std::thread consumer([&] {
        // Released just before the wait, so the main thread pushes only once the consumer is about
        // to pop. Either order of the two gives the same result.
        started.Release();
        auto begin = Clock::now();
        result = queue.PopItem(&item, kQueueWakeWaitMs);
        waited = QueueElapsedMs(begin);
    });
    ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    ASSERT_EQ(queue.PushItem(&value), 1);
    consumer.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(item, &value);
    // Woken by the push, not by the end of its time (no machine is that
    // slow).
    EXPECT_LT(waited, kQueueWakeWaitMs);
}

TEST(TRV_FastDataQueue, SetupKeepsTheRingForTheSameCapacity)
{
    // After two pushes and a pop the ring holds only the 2, in a slot other than the first, so a
    // Setup that reset the positions would lose it.
    TRV_FastDataQueue<uintptr_t> queue(3);
    queue.PushItem(1);
    queue.PushItem(2);
    uintptr_t item = 0;
    queue.PopItem(&item, 0);

    // Same capacity: the held item stays and can still be waited for.
    ASSERT_EQ(queue.Setup(3), 1);
    EXPECT_EQ(queue.GetCapacity(), 3u);
    // The semaphore must still match the ring: a count of 0 would strand the held item, and a
    // count of 2 would promise one that is not there.
    EXPECT_EQ(queue.GetReady()->GetCount(), 1u);
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    EXPECT_EQ(item, 2u);
    EXPECT_EQ(queue.PopItem(&item, 0), 0);

    // A new capacity: an empty ring of that size.
    queue.PushItem(7);
    // The 7 is dropped together with its semaphore count, which the pop of no wait below confirms
    // by returning 0.
    ASSERT_EQ(queue.Setup(5), 1);
    EXPECT_EQ(queue.GetCapacity(), 5u);
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.PopItem(&item, 0), 0);
    // Exactly five pushes fit and the sixth is refused, so the new size is real and not only what
    // GetCapacity reports.
    for (uintptr_t i = 0; i < 5; ++i)
        EXPECT_EQ(queue.PushItem(i), 1);
    EXPECT_EQ(queue.PushItem(5), 0);
    for (uintptr_t i = 0; i < 5; ++i) {
        ASSERT_EQ(queue.PopItem(&item, 0), 1);
        EXPECT_EQ(item, i);
    }
}

TEST(TRV_FastDataQueue, ManyProducersAndConsumersLoseNothing)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 3;
    constexpr uintptr_t kPerProducer = 20000;
    // Eight slots for 80000 items, so producers can meet a full ring and have to retry.
    TRV_FastDataQueue<uintptr_t> queue(8);
    // Indexed by the item's value, which is p * 20000 + i and so differs for each push.
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer);
    std::atomic<uintptr_t> taken{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (uintptr_t i = 0; i < kPerProducer; ++i) {
                while (!queue.PushItem(p * kPerProducer + i))  // full: try again
                    std::this_thread::yield();
            }
        });
    }
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            uintptr_t item = 0;
            while (taken.load() < kProducers * kPerProducer) {
                // The time limit lets a consumer come back to the loop's check after others have
                // taken the last items. With an endless wait the join below might never return.
                if (queue.PopItem(&item, 100)) {
                    ++seen[item];
                    ++taken;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Exactly one each: a refused push that had stored its item all the same would show as 2 after
    // the retry.
    for (const std::atomic<int>& count : seen)
        ASSERT_EQ(count.load(), 1);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(TRV_FastDataQueue, DestroyingAQueueDeletesNoItem)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    // Declared after the counter its destructor writes to, so it is destroyed first. That happens
    // after the check, which therefore sees only deletions made by the queue.
    Tracked a{&deleted};
    auto* queue = new TRV_FastDataQueue<Tracked*>(4);
    queue->PushItem(&a);
    queue->Destroy();
    EXPECT_EQ(deleted, 0);
}
