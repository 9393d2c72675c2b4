#include "engine/TRV_HbkTaskWorkers.h"

#include <utility>

#include "threads/TRV_Event.h"

int TRV_HbkTaskWorkers::Start(uint32_t count, const TRV_HbkTaskWorker::Routine& routine,
                              TRV_FastDataQueue<TRV_FileTask*>* input, TRV_FastDataQueue<TRV_FileTask*>* output,
                              TRV_Event* pauseEvent, const char* threadName)
{
    Stop();
    m_Input = input;
    for (uint32_t i = 0; i < (count ? count : 1); ++i) {
        auto worker = std::make_unique<TRV_HbkTaskWorker>(routine, i, input, output, pauseEvent);
        uint32_t error = 0;
        if (!worker->IsObjectValid() || !worker->Lock(threadName, &error))
            return 0;
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_HbkTaskWorkers::Stop()
{
    for (auto& worker : m_Workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
        m_Input->PushItem(nullptr);
    }
    for (auto& worker : m_Workers)
        worker->Unlock(__FILE__);
    m_Workers.clear();
}
