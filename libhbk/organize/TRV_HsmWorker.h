// TRV_HsmWorker: one organizing stream of TRV_HsmEngine. Its thread takes
// the listed files from the engine's process queue (several of one
// directory at a time), gives each to the first
// organizing command whose rules match it, carries out the command's action
// (TRV_HsmActionRunner), writes the action log line when the operation keeps
// one and hands the task back to the engine (ReleaseTask), which counts it.
// A file that matches no command counts without work; an invalid action
// fails only that file. A cancel task (type 0) ends the thread. Owned by
// the engine, which starts and stops it. Copies are written to a temporary
// file renamed when complete; files of 1 MiB and more are read by the
// worker's thread while its write thread writes them (TRV_HsmBlockCopy),
// and the thread ends its write thread before it ends itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "fs/TRV_FileTask.h"
#include "organize/TRV_HsmActionRunner.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Event;
class TRV_HsmEngine;
class TRV_HsmLog;
class TRV_HsmOperation;
class TRV_ProcessLog;

constexpr uint32_t TRV_HSM_WORKER_IDLE = 10;
constexpr uint32_t TRV_HSM_WORKER_RUNNING = 11;
constexpr uint32_t TRV_HSM_WORKER_DONE = 1;

class TRV_HsmWorker : public TRV_ThreadObj {
public:
    TRV_HsmWorker(TRV_HsmEngine* engine, TRV_FastDataQueue<TRV_FileTask*>* processQueue, TRV_ProcessLog* processLog,
                  TRV_Event* runEvent, TRV_HsmOperation* operation);
    ~TRV_HsmWorker() override;
    TRV_HsmWorker(const TRV_HsmWorker&) = delete;
    TRV_HsmWorker& operator=(const TRV_HsmWorker&) = delete;

    // Starts the thread: 1, or 0 ("TRV_HsmWorker::Start: Already running",
    // "Cannot start file scanning thread").
    int Start();
    // Stops the thread and waits for it. 1.
    int Stop();
    uint32_t ThreadFunc() override;

    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    uint32_t GetStatus() const { return m_Status.load(); }

private:
    void ProcessTask(TRV_FileTask* task);
    // Waits up to 100 ms for a task, then takes the tasks queued behind it
    // as well (see kBatchFiles); the count taken.
    uint32_t TakeBatch(TRV_FileTask** batch, uint32_t maximum);

    TRV_HsmEngine* m_Engine;
    TRV_FastDataQueue<TRV_FileTask*>* m_ProcessQueue;
    [[maybe_unused]] TRV_ProcessLog* m_ProcessLog;
    TRV_Event* m_RunEvent;
    TRV_HsmOperation* m_Operation;
    TRV_HsmLog* m_HsmLog;
    TRV_HsmActionRunner m_Runner;
    int32_t m_Index = -1;
    std::atomic<uint32_t> m_Status{TRV_HSM_WORKER_IDLE};
};
