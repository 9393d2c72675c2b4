#include "engine/TRV_HbkTaskWorker.h"

#include <utility>

#include "fs/TRV_FileTask.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kTaskPoll = 100;

}  // namespace

TRV_HbkTaskWorker::TRV_HbkTaskWorker(Routine routine, uint32_t number, TRV_FastDataQueue<TRV_FileTask*>* input,
                                     TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent)
    : m_Routine(std::move(routine)), m_Number(number), m_Input(input), m_Output(output), m_PauseEvent(pauseEvent)
{
}

TRV_HbkTaskWorker::~TRV_HbkTaskWorker()
{
    Unlock(__FILE__);
}

uint32_t TRV_HbkTaskWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        if (m_PauseEvent && m_PauseEvent->Wait(kTaskPoll) != TRV_WAIT_OBJECT)
            continue;
        TRV_FileTask* task = nullptr;
        if (!m_Input->PopItem(&task, kTaskPoll) || !task)
            continue;
        m_Routine(m_Number, task);
        // The output queue holds every task of the run: a push never fails.
        m_Output->PushItem(task);
    }
    return 1;
}
