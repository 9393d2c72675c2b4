// TRV_HbkTaskWorker: one worker thread of an engine's file-task pipeline.
// It takes tasks from the engine's processing queue, runs the engine's
// routine on each (examining, reading or signing the file) and passes every
// task on to the output queue, whatever the routine answered, so that the
// engine's count of tasks always comes back whole. Waits on the engine's
// pause event between tasks; a null task only wakes it. The routine runs on
// this thread; the queues and the event are the engine's.
#pragma once

#include <cstdint>
#include <functional>

#include "containers/TRV_FastDataQueue.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Event;
class TRV_FileTask;

class TRV_HbkTaskWorker : public TRV_ThreadObj {
public:
    // The routine gets the worker's number and the task.
    using Routine = std::function<void(uint32_t worker, TRV_FileTask* task)>;

    TRV_HbkTaskWorker(Routine routine, uint32_t number, TRV_FastDataQueue<TRV_FileTask*>* input,
                      TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent);
    // Stops and joins the thread.
    ~TRV_HbkTaskWorker() override;
    TRV_HbkTaskWorker(const TRV_HbkTaskWorker&) = delete;
    TRV_HbkTaskWorker& operator=(const TRV_HbkTaskWorker&) = delete;

    uint32_t ThreadFunc() override;

private:
    Routine m_Routine;
    uint32_t m_Number;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input;
    TRV_FastDataQueue<TRV_FileTask*>* m_Output;
    TRV_Event* m_PauseEvent;
};
