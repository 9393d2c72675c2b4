// TRV_SmpLoader: a few worker threads that take work items from a bounded
// queue and call one function for each (the item and the caller's
// context). The owner sets the thread count, starts the workers, adds
// items (waiting a bounded time when the queue is full, so that it can test
// its own stop request in between) and waits until the finished count
// reaches the added count. Destroying the loader (or Stop) ends and joins
// the workers; items still queued are dropped. The owner's thread adds;
// the workers run the function concurrently, so what it shares needs the
// owner's lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// One work item as the function receives it.
struct tagTRV_SMP_TASK {
    void* Item;
};

// AddTask's error when the queue stayed full for the whole time-out.
constexpr uint32_t TRV_SMP_QUEUE_FULL = 15;

class TRV_SmpLoader {
public:
    using Callback = int (*)(tagTRV_SMP_TASK* task, void* context);

    TRV_SmpLoader();
    ~TRV_SmpLoader();
    TRV_SmpLoader(const TRV_SmpLoader&) = delete;
    TRV_SmpLoader& operator=(const TRV_SmpLoader&) = delete;

    // Before StartProcess; at least 1.
    void SetThreadCount(uint32_t count) { m_ThreadCount = count ? count : 1; }
    uint32_t GetThreadCount() const { return m_ThreadCount; }
    void SetQueueLength(uint32_t length) { m_QueueLength = length ? length : 1; }

    // Starts the workers (status 11); 0 with none left running when a
    // thread cannot start.
    int StartProcess(Callback callback, void* context);
    // Queues one item: 1, or 0 with TRV_SMP_QUEUE_FULL when the queue stayed
    // full for timeoutMs, or with error 0 when the loader is not running.
    int AddTask(void* item, uint32_t timeoutMs, uint32_t* error);
    // Ends and joins the workers (status 10). 1.
    int Stop();

    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    uint32_t GetAddedTasks() const { return m_Added; }
    uint32_t GetFinishedTasks() const { return m_Finished; }

private:
    class Worker;
    friend class Worker;
    // A worker's loop; 1 when it ended on a stop.
    uint32_t RunWorker();

    uint32_t m_ThreadCount = 2;
    uint32_t m_QueueLength = 256;
    Callback m_Callback = nullptr;
    void* m_Context = nullptr;
    std::mutex m_Lock;
    std::condition_variable m_NotEmpty;
    std::condition_variable m_NotFull;
    std::deque<void*> m_Queue;
    bool m_Stopping = false;
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_Added{0};
    std::atomic<uint32_t> m_Finished{0};
    std::vector<std::unique_ptr<Worker>> m_Workers;
};
