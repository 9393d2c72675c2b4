#include "threads/TRV_SmpLoader.h"

#include <chrono>

#include "threads/TRV_ThreadObj.h"

class TRV_SmpLoader::Worker : public TRV_ThreadObj {
public:
    explicit Worker(TRV_SmpLoader* owner) : m_Owner(owner) {}
    ~Worker() override { Unlock(__FILE__); }
    uint32_t ThreadFunc() override { return m_Owner->RunWorker(); }

private:
    TRV_SmpLoader* m_Owner;
};

TRV_SmpLoader::TRV_SmpLoader() = default;

TRV_SmpLoader::~TRV_SmpLoader()
{
    Stop();
}

int TRV_SmpLoader::StartProcess(Callback callback, void* context)
{
    if (!callback || !m_Workers.empty())
        return 0;
    m_Callback = callback;
    m_Context = context;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stopping = false;
        m_Queue.clear();
    }
    m_Added = 0;
    m_Finished = 0;
    m_ProcessStatus = 11;
    for (uint32_t i = 0; i < m_ThreadCount; ++i) {
        auto worker = std::make_unique<Worker>(this);
        uint32_t error = 0;
        if (!worker->Lock("TRV_SmpLoader::StartProcess", &error)) {
            Stop();
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_SmpLoader::AddTask(void* item, uint32_t timeoutMs, uint32_t* error)
{
    if (error)
        *error = 0;
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Stopping || m_Workers.empty())
        return 0;
    if (!m_NotFull.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_Stopping || m_Queue.size() < m_QueueLength; })) {
        if (error)
            *error = TRV_SMP_QUEUE_FULL;
        return 0;
    }
    if (m_Stopping)
        return 0;
    m_Queue.push_back(item);
    ++m_Added;
    m_NotEmpty.notify_one();
    return 1;
}

uint32_t TRV_SmpLoader::RunWorker()
{
    for (;;) {
        void* item = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_NotEmpty.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            if (m_Stopping)
                return 1;
            item = m_Queue.front();
            m_Queue.pop_front();
            m_NotFull.notify_one();
        }
        tagTRV_SMP_TASK task{item};
        m_Callback(&task, m_Context);
        ++m_Finished;
    }
}

int TRV_SmpLoader::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stopping = true;
        m_Queue.clear();
    }
    m_NotEmpty.notify_all();
    m_NotFull.notify_all();
    m_Workers.clear();  // each worker joins its thread
    m_ProcessStatus = 10;
    return 1;
}
