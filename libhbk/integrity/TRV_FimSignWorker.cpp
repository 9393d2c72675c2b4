/*
 * Runs the worker loop: it waits for the pause event, pops a task, has the manager process it and
 * pushes it to the output queue. The polling waits between tasks have a limit, so a stop request
 * is noticed even when paused or idle.
 */
#include "integrity/TRV_FimSignWorker.h"

#include "fs/TRV_FileTask.h"
#include "integrity/TRV_FimManager.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kSignPoll = 100;

}  // namespace

TRV_FimSignWorker::TRV_FimSignWorker(TRV_FimManager* manager, uint32_t number,
                                     TRV_FastDataQueue<TRV_FileTask*>* input,
                                     TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent)
    : m_Manager(manager), m_Number(number), m_Input(input), m_Output(output), m_PauseEvent(pauseEvent)
{
}

TRV_FimSignWorker::~TRV_FimSignWorker()
{
    Unlock(__FILE__);
}

uint32_t TRV_FimSignWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        // The event is signalled while work may go on; a timeout means paused, and the loop
        // returns to the stop test without taking a task.
        if (m_PauseEvent && m_PauseEvent->Wait(kSignPoll) != TRV_WAIT_OBJECT)
            continue;
        TRV_FileTask* task = nullptr;
        if (!m_Input->PopItem(&task, kSignPoll) || !task)
            continue;
        m_Manager->ProcessTask(m_Number, task);
        // The signed queue holds every task of the run: a push never fails.
        m_Output->PushItem(task);
    }
    return 1;
}
