// TRV_HbkTaskWorkers: the worker threads of one engine run
// (TRV_HbkTaskWorker), started together on the engine's queues and stopped
// together: each stop event set, one null task per worker to wake it, then
// every thread joined. Owned by the engine; its thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/TRV_HbkTaskWorker.h"

class TRV_HbkTaskWorkers {
public:
    TRV_HbkTaskWorkers() = default;
    TRV_HbkTaskWorkers(const TRV_HbkTaskWorkers&) = delete;
    TRV_HbkTaskWorkers& operator=(const TRV_HbkTaskWorkers&) = delete;
    ~TRV_HbkTaskWorkers() { Stop(); }

    // Stops the workers of a previous run, then starts count workers (at
    // least one) under the thread name. 0 when one cannot start (the
    // started ones keep running until Stop).
    int Start(uint32_t count, const TRV_HbkTaskWorker::Routine& routine, TRV_FastDataQueue<TRV_FileTask*>* input,
              TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent, const char* threadName);
    // Stops and joins every worker.
    void Stop();

private:
    std::vector<std::unique_ptr<TRV_HbkTaskWorker>> m_Workers;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input = nullptr;
};
