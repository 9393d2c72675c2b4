#include "dup/TRV_DupHashWorker.h"

#include "dup/TRV_DupManager.h"
#include "fs/TRV_FileTask.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kPoll = 100;

}  // namespace

TRV_DupHashWorker::TRV_DupHashWorker(TRV_DupManager* manager, uint32_t number,
                                     TRV_FastDataQueue<TRV_FileTask*>* input,
                                     TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent)
    : m_Manager(manager), m_Number(number), m_Input(input), m_Output(output), m_PauseEvent(pauseEvent)
{
}

TRV_DupHashWorker::~TRV_DupHashWorker()
{
    Unlock(__FILE__);
}

uint32_t TRV_DupHashWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        if (m_PauseEvent && m_PauseEvent->Wait(kPoll) != TRV_WAIT_OBJECT)
            continue;
        TRV_FileTask* task = nullptr;
        if (!m_Input->PopItem(&task, kPoll) || !task)
            continue;
        m_Manager->ProcessTask(m_Number, task);
        // The output queue holds every task of the run: a push never fails.
        m_Output->PushItem(task);
    }
    return 1;
}
