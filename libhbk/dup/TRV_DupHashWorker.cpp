#include "dup/TRV_DupHashWorker.h"

#include "containers/TRV_QueueBatch.h"
#include "dup/TRV_DupManager.h"
#include "fs/TRV_FileTask.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kPoll = 100;
// Candidates taken and handed back at a time: most are small, and a
// hand-off per file cost more in wake-ups than reading it.
constexpr uint32_t kBatch = 8;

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
        TRV_FileTask* tasks[kBatch];
        const uint32_t count = TRV_PopItems(m_Input, tasks, kBatch, kPoll);
        uint32_t done = 0;
        for (uint32_t i = 0; i < count; ++i) {
            // Empty entries only wake the worker to stop.
            if (!tasks[i])
                continue;
            m_Manager->ProcessTask(m_Number, tasks[i]);
            tasks[done++] = tasks[i];
        }
        // The output queue holds every task of the run: a push never fails.
        if (done)
            TRV_PushItems(m_Output, tasks, done);
    }
    return 1;
}
