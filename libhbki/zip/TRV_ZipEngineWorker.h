// TRV_ZipEngineWorker: one worker thread of a compression engine
// (TRV_ZipEngine). It takes file tasks from the engine's worker queue (a
// 100 ms wait; a null task only wakes it), runs the derived worker's
// ProcessTask on each and hands every task back with the engine's
// ReleaseTask: a failed task with status 0 and its error code, a task cut
// short by a stop with 100120 (after which the worker ends). It waits on the
// engine's pause event once per turn. Owned by the engine, which stops and
// joins it.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/TRV_ThreadObj.h"

class TRV_FileTask;
class TRV_ZipEngine;

// Worker status: idle, running, finished.
constexpr uint32_t TRV_ZIP_WORKER_IDLE = 10;
constexpr uint32_t TRV_ZIP_WORKER_RUNNING = 11;
constexpr uint32_t TRV_ZIP_WORKER_DONE = 1;

class TRV_ZipEngineWorker : public TRV_ThreadObj {
public:
    TRV_ZipEngineWorker(const char* className, TRV_ZipEngine* engine);
    TRV_ZipEngineWorker(const TRV_ZipEngineWorker&) = delete;
    TRV_ZipEngineWorker& operator=(const TRV_ZipEngineWorker&) = delete;
    // A running worker is stopped first.
    ~TRV_ZipEngineWorker() override;

    // Prepares the worker (Prepare) and starts its thread. 0 with 100138
    // when it runs already ("<class>::Start: Already running"), the
    // worker's own error, or the platform's thread error.
    int Start(uint32_t* error);
    // Stops and joins a running thread (status 10). 1.
    int Stop();
    uint32_t ThreadFunc() override;

    uint32_t GetStatus() const { return m_Status.load(); }
    int32_t GetWorkerId() const { return m_WorkerId; }
    void SetWorkerId(int32_t id) { m_WorkerId = id; }

    // Records a failure in the task: "%s (%s)" of the message and the
    // code's description as its error description, the path as its error
    // object, the code as its status code. 1.
    static int SetTaskError(TRV_FileTask* task, const char* message, const char* path, uint32_t code);

protected:
    // What the worker needs before its thread runs (buffers); 0 with an
    // error number.
    virtual int Prepare(uint32_t* /*error*/) { return 1; }
    // One task: 1 with the compressed size, or 0 with the error number
    // (100120 when stopped).
    virtual int ProcessTask(TRV_FileTask* task, uint64_t* compressedSize, uint32_t* error) = 0;
    TRV_ZipEngine* GetEngine() const { return m_Engine; }
    // 1 when the worker was asked to stop.
    int IsStopRequested();

private:
    const char* m_ClassName;
    TRV_ZipEngine* m_Engine;
    int32_t m_WorkerId = -1;
    std::atomic<uint32_t> m_Status{TRV_ZIP_WORKER_IDLE};
};
