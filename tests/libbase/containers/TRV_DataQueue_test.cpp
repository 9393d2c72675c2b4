/*
 * Pushes and pops on a TRV_DataQueue from one thread and from several, checking order, waiting and
 * that no item is lost. The queue joins a lock, an inner queue and a semaphore: a push stores the
 * item and releases the semaphore, and a pop waits on it for at most the given milliseconds. The
 * threaded tests share atomics or locals that are read only after join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "containers/TRV_DataQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time a wait that a push should end is given: far more than any
// loaded machine takes to wake it.
constexpr uint32_t kWakeWaitMs = 60000;

int64_t ElapsedMs(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(TRV_DataQueue, EmptyQueueWaitsRunOut)
{
    TRV_DataQueue<int*> queue(10);
    ASSERT_EQ(queue.IsObjectValid(), 1u);
    int* item = nullptr;
    // A wait of no time answers (one that waited would never come back).
    EXPECT_EQ(queue.PopItem(&item, 0), 0);
    auto start = Clock::now();
    EXPECT_EQ(queue.PopItem(&item, 100), 0);
    // The cast to milliseconds drops the fraction, so 99 leaves a little room below the 100 asked
    // for.
    EXPECT_GE(ElapsedMs(start), 99);
    EXPECT_EQ(item, nullptr);
}

TEST(TRV_DataQueue, PushFromAnotherThreadWakesAWaitingPop)
{
    TRV_DataQueue<int*> queue(10);
    int value = 42;
    // The consumer releases this just before it pops, so the push most likely meets a waiting pop.
    // Should the push come first, the pop finds the item at once and the test still holds.
    TRV_Semaphore started(0, 1);
    int* received = nullptr;
    int result = 0;
    int64_t waited = 0;
    std::thread consumer([&] {
        started.Release();
        auto start = Clock::now();
        result = queue.PopItem(&received, kWakeWaitMs);
        waited = ElapsedMs(start);
    });
    ASSERT_EQ(started.Wait(5000), TRV_WAIT_OBJECT);
    ASSERT_EQ(queue.PushItem(&value), 1);
    // The join also makes result, received and waited, written by the consumer, visible here.
    consumer.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(received, &value);
    // Woken by the push, not by the end of its time (no machine is that
    // slow).
    EXPECT_LT(waited, kWakeWaitMs);
}

// A pushed item is never lost, however far the queue runs past its
// capacity: the semaphore's count has no effective maximum.
TEST(TRV_DataQueue, HoldsItemsFarBeyondTheCapacity)
{
    struct Case {
        uint32_t Capacity;
        uint32_t Pushes;
    };
    // The cases run far past the capacity, exactly up to it, and with a capacity of zero, which
    // still takes all 5 items.
    for (const Case& c : {Case{2, 50}, Case{1000000, 1000000}, Case{0, 5}}) {
        SCOPED_TRACE(c.Capacity);
        TRV_DataQueue<uintptr_t> queue(c.Capacity);
        uint32_t pushed = 0;
        // Results are summed, not asserted one by one, so a fault in a million pushes gives one
        // message.
        for (uintptr_t i = 0; i < c.Pushes; ++i)
            pushed += queue.PushItem(i);
        EXPECT_EQ(pushed, c.Pushes);
        EXPECT_EQ(queue.Count(), c.Pushes);
        uint32_t inOrder = 0;
        uintptr_t item = 0;
        // The pop runs first and the item is compared only if it returned 1, so a stale value
        // never counts.
        for (uintptr_t i = 0; i < c.Pushes; ++i)
            inOrder += queue.PopItem(&item, 0) == 1 && item == i;
        EXPECT_EQ(inOrder, c.Pushes);
        EXPECT_EQ(queue.PopItem(&item, 0), 0);
    }
}

TEST(TRV_DataQueue, ManyProducersAndConsumersLoseNothing)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr uintptr_t kPerProducer = 20000;
    TRV_DataQueue<uintptr_t> queue(16);
    // One counter per item value, each starting at zero. Producer p pushes p * 20000 + i, so item
    // 5 of producer 2 is 40005 and no two pushes share a counter.
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer);
    std::atomic<uintptr_t> taken{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (uintptr_t i = 0; i < kPerProducer; ++i)
                ASSERT_EQ(queue.PushItem(p * kPerProducer + i), 1);
        });
    }
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            uintptr_t item = 0;
            while (taken.load() < kProducers * kPerProducer) {
                // The wait must be bounded: a consumer can pass the loop's check while another
                // takes the last item, and would then wait for a push that never comes.
                if (queue.PopItem(&item, 100)) {
                    ++seen[item];
                    ++taken;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // A count of 0 would be a lost item, a count of 2 one handed out twice.
    for (const std::atomic<int>& count : seen)
        ASSERT_EQ(count.load(), 1);
    uintptr_t item = 0;
    EXPECT_EQ(queue.PopItem(&item, 0), 0);
}

TEST(TRV_DataQueue, OwnersMayUseTheLockSemaphoreAndInnerQueue)
{
    TRV_DataQueue<int*> queue(4);
    int value = 7;
    // A push done by hand: the inner queue is changed under the lock, then the semaphore is
    // released once for the item. Without that release the pop below would find nothing ready and
    // return 0.
    ASSERT_EQ(queue.GetLock()->Lock(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(queue.GetQueue()->PushItem(&value), 1);
    queue.GetLock()->Unlock();
    queue.GetReady()->Release();
    int* item = nullptr;
    ASSERT_EQ(queue.PopItem(&item, 0), 1);
    EXPECT_EQ(item, &value);
}

TEST(TRV_DataQueue, DestroyingAQueueDeletesNoItem)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    // The item lives on the stack, so its destructor runs only after the check at the end, and the
    // counter, declared before it, is still there.
    Tracked a{&deleted};
    auto* queue = new TRV_DataQueue<Tracked*>(4);
    queue->PushItem(&a);
    queue->Destroy();
    EXPECT_EQ(deleted, 0);
}
