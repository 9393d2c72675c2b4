// TRV_FileProcessor: a pool of worker threads that take file tasks from an
// input queue, call the owner's function for each, and put every task on
// an output queue. Workers wait on the owner's run gate (an event set while
// running, reset while paused) between tasks. Start makes the threads,
// Stop ends and joins them; the queues and the gate are the owner's and
// outlive the pool's run. A null task only wakes a worker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "containers/TRV_FastDataQueue.h"

class TRV_Event;
class TRV_FileTask;
class TRV_ThreadObj;

class TRV_FileProcessor {
public:
    // worker: the worker's index, the task; its result is not looked at.
    using Callback = std::function<int(uint32_t worker, TRV_FileTask* task)>;

    TRV_FileProcessor();
    ~TRV_FileProcessor();
    TRV_FileProcessor(const TRV_FileProcessor&) = delete;
    TRV_FileProcessor& operator=(const TRV_FileProcessor&) = delete;

    void SetThreadCount(uint32_t count) { m_ThreadCount = count ? count : 1; }
    uint32_t GetThreadCount() const { return m_ThreadCount; }
    void SetInputQueue(TRV_FastDataQueue<TRV_FileTask*>* queue) { m_Input = queue; }
    void SetOutputQueue(TRV_FastDataQueue<TRV_FileTask*>* queue) { m_Output = queue; }

    // Starts the workers; 0 (none left running) when a queue is missing or
    // a thread cannot start.
    int Start(TRV_Event* runGate, Callback callback);
    // Ends and joins every worker; 1.
    int Stop();

private:
    class Worker;

    uint32_t m_ThreadCount;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input;
    TRV_FastDataQueue<TRV_FileTask*>* m_Output;
    std::vector<std::unique_ptr<Worker>> m_Workers;
};
