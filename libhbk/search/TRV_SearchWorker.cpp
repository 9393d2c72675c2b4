/*
 * Runs a loop that takes a batch of tasks from the engine, evaluates them and hands tasks, return
 * values and results back together. Signal only sets the stop event, while Stop also waits for the
 * thread to end.
 */
#include "search/TRV_SearchWorker.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/TRV_SearchEngine.h"
#include "settings/TRV_SearchOperation.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kPoll = 100;

}  // namespace

TRV_SearchWorker::TRV_SearchWorker(TRV_SearchEngine* engine, const TRV_SearchOperation* operation,
                                   TRV_Event* pauseEvent)
    : m_Engine(engine),
      m_Operation(operation),
      m_PauseEvent(pauseEvent),
      m_Results(new (std::nothrow) tagTRV_SEARCH_RESULT[TRV_SEARCH_WORKER_BATCH])
{
    if (!m_Results)
        SetObjectValid(0);
}

TRV_SearchWorker::~TRV_SearchWorker()
{
    // The thread writes to m_Results and m_Evaluated, so it must have ended before these members
    // are destroyed.
    Stop();
}

int TRV_SearchWorker::Start(uint32_t index)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SearchWorker::Start: Already running");
        return 0;
    }
    // Set before the thread starts; set afterwards, it could overwrite the COMPLETED of a thread
    // that ended quickly.
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SearchWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file scanning thread");
        m_Status = TRV_STATUS_IDLE;
        return 0;
    }
    m_Index = index;
    return 1;
}

void TRV_SearchWorker::Signal()
{
    if (GetStopEvent())
        GetStopEvent()->Set();
}

int TRV_SearchWorker::Stop()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_SearchWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    TRV_FileTask* tasks[TRV_SEARCH_WORKER_BATCH];
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        const uint32_t count = m_Engine->TakeTasks(tasks, TRV_SEARCH_WORKER_BATCH, kPoll);
        // Slot i of m_Evaluated and of m_Results belongs to tasks[i]; ReleaseTasks gets all three
        // arrays in this order.
        for (uint32_t i = 0; i < count; ++i)
            m_Evaluated[i] = m_Operation->Evaluate(tasks[i], stop, &m_Results[i]);
        if (count)
            m_Engine->ReleaseTasks(tasks, m_Evaluated, m_Results.get(), count);
        // The batch has been given back by now, so a paused worker holds no tasks.
        if (m_PauseEvent)
            m_PauseEvent->Wait(TRV_INFINITE);
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}
