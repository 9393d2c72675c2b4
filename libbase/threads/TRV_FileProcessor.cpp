#include "threads/TRV_FileProcessor.h"

#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

namespace {

constexpr uint32_t kProcessorPoll = 100;

}  // namespace

class TRV_FileProcessor::Worker : public TRV_ThreadObj {
public:
    Worker(TRV_FileProcessor* pool, uint32_t index, TRV_Event* gate, const Callback& callback)
        : m_Pool(pool), m_Index(index), m_Gate(gate), m_Callback(callback)
    {
    }
    ~Worker() override { Unlock(__FILE__); }

    uint32_t ThreadFunc() override
    {
        TRV_Event* stop = GetStopEvent();
        while (stop->Wait(0) != TRV_WAIT_OBJECT) {
            if (m_Gate && m_Gate->Wait(kProcessorPoll) != TRV_WAIT_OBJECT)
                continue;
            TRV_FileTask* task = nullptr;
            if (!m_Pool->m_Input->PopItem(&task, kProcessorPoll) || !task)
                continue;
            m_Callback(m_Index, task);
            // The output queue holds every task of the run: a push never fails.
            m_Pool->m_Output->PushItem(task);
        }
        return 1;
    }

private:
    TRV_FileProcessor* m_Pool;
    uint32_t m_Index;
    TRV_Event* m_Gate;
    Callback m_Callback;
};

TRV_FileProcessor::TRV_FileProcessor() : m_ThreadCount(1), m_Input(nullptr), m_Output(nullptr) {}

TRV_FileProcessor::~TRV_FileProcessor()
{
    Stop();
}

int TRV_FileProcessor::Start(TRV_Event* runGate, Callback callback)
{
    Stop();
    if (!m_Input || !m_Output || !callback)
        return 0;
    for (uint32_t i = 0; i < m_ThreadCount; ++i) {
        auto worker = std::make_unique<Worker>(this, i, runGate, callback);
        uint32_t error = 0;
        if (!worker->IsObjectValid() || !worker->Lock("TRV_FileProcessor::Start", &error)) {
            Stop();
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_FileProcessor::Stop()
{
    for (auto& worker : m_Workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
        m_Input->PushItem(nullptr);
    }
    m_Workers.clear();
    return 1;
}
