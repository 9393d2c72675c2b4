/*
 * Runs submitted jobs on a small pool of worker threads, taken from three queues: known jobs
 * first, then urgent ones, then ordinary ones. Submit either queues a job or turns it down at
 * once, judging by the room left and by the wait expected from the average run time, which Serve
 * updates after each run. Serve is the loop of the workers; it sleeps on m_Ready until there is
 * work or Stop clears m_Running. The queues, the busy count and the average are guarded by m_Lock,
 * while Run and Refuse are called without it.
 */
#include "net/TRV_HttpWorkQueue.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "threads/TRV_ThreadObj.h"

class TRV_HttpWorkQueue::Worker : public TRV_ThreadObj {
public:
    explicit Worker(TRV_HttpWorkQueue* queue) : m_Queue(queue) { SetObjectValid(1); }
    ~Worker() override { Unlock(__FILE__); }
    uint32_t ThreadFunc() override
    {
        m_Queue->Serve();
        return 1;
    }

private:
    TRV_HttpWorkQueue* const m_Queue;
};

TRV_HttpWorkQueue::TRV_HttpWorkQueue() = default;

TRV_HttpWorkQueue::~TRV_HttpWorkQueue()
{
    Stop();
}

// Stops an earlier run first, so it can be called again with other sizes. Zero workers counts as
// one; if a thread fails to start, those already started are stopped and the result is 0.
int TRV_HttpWorkQueue::Start(uint32_t workers, uint32_t waiting)
{
    Stop();
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Room = waiting;
        m_Running = true;
    }
    for (uint32_t i = 0; i < (workers ? workers : 1); ++i) {
        auto worker = std::make_unique<Worker>(this);
        uint32_t error = 0;
        if (!worker->Lock("TRV_HttpWorkQueue", &error)) {
            Stop();
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

// Empties the queues under the lock, then refuses each job that was still waiting, so no waiting
// client is left without an answer. A job already running is not interrupted. Calling it again
// finds nothing to do.
void TRV_HttpWorkQueue::Stop()
{
    std::deque<Job> waiting;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Running = false;
        waiting = std::move(m_Known);
        for (std::deque<Job>* from : {&m_Urgent, &m_Ordinary})
            waiting.insert(waiting.end(), std::make_move_iterator(from->begin()), std::make_move_iterator(from->end()));
        m_Known.clear();
        m_Urgent.clear();
        m_Ordinary.clear();
    }
    m_Ready.notify_all();
    for (Job& job : waiting)
        if (job.Refuse)
            job.Refuse();
    for (auto& worker : m_Workers)
        worker->Unlock(__FILE__);
    m_Workers.clear();
}

// On 0 the job was not taken and its Refuse was not called: the caller must answer the client
// itself. On 1, either Run or Refuse follows later. The admitted callback runs under m_Lock before
// the job is visible to a worker, so it must not call back into the queue.
int TRV_HttpWorkQueue::Submit(Job job, const std::function<void()>& admitted)
{
    Job displaced;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (!m_Running || m_Workers.empty())
            return 0;
        if (job.Known) {
            // Known jobs have their own count against m_Room, and at least one may wait even when
            // the room is 0.
            if (m_Known.size() >= std::max<uint32_t>(m_Room, 1))
                return 0;
            if (admitted)
                admitted();
            m_Known.push_back(std::move(job));
            m_Ready.notify_one();
            return 1;
        }
        // The work ahead of it, shared out among the workers, at the
        // average time of a job.
        const uint64_t ahead = m_Known.size() + m_Urgent.size() + (job.Urgent ? 0 : m_Ordinary.size()) + m_Busy;
        const uint64_t workers = std::max<size_t>(m_Workers.size(), 1);
        // Rounds up to whole turns: with 2 workers and 4 jobs ahead, (4 + 1 + 1) / 2 = 3 turns, at
        // 200 ms each a wait of 600 ms. Until a first job has been measured the average is 0 and
        // nothing is refused here.
        if (m_AverageUs && (ahead + 1 + workers - 1) / workers * m_AverageUs > m_LongestWaitUs)
            return 0;
        if (m_Urgent.size() + m_Ordinary.size() >= m_Room) {
            if (!job.Urgent || m_Ordinary.empty())
                return 0;
            displaced = std::move(m_Ordinary.back());
            m_Ordinary.pop_back();
        }
        if (admitted)
            admitted();
        job.Submitted = std::chrono::steady_clock::now();
        (job.Urgent ? m_Urgent : m_Ordinary).push_back(std::move(job));
    }
    m_Ready.notify_one();
    // Called after the lock is released, so the callback may use the queue.
    if (displaced.Refuse)
        displaced.Refuse();
    return 1;
}

uint32_t TRV_HttpWorkQueue::GetWaiting()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_Known.size() + m_Urgent.size() + m_Ordinary.size());
}

uint32_t TRV_HttpWorkQueue::GetKnownWaiting()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_Known.size());
}

uint32_t TRV_HttpWorkQueue::GetWaitSeconds()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const uint64_t jobs = m_Known.size() + m_Urgent.size() + m_Ordinary.size() + m_Busy + 1;
    const uint64_t workers = std::max<size_t>(m_Workers.size(), 1);
    const uint64_t us = (jobs + workers - 1) / workers * m_AverageUs;
    // Rounded up to seconds, and at least 1 even before any job was measured: 1200000 us gives 2.
    return static_cast<uint32_t>(std::clamp<uint64_t>((us + 999999) / 1000000, 1, 3600));
}

void TRV_HttpWorkQueue::SetLongestWait(uint32_t milliseconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_LongestWaitUs = uint64_t{milliseconds} * 1000;
}

uint32_t TRV_HttpWorkQueue::GetLongestWait()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_LongestWaitUs / 1000);
}

void TRV_HttpWorkQueue::Serve()
{
    for (;;) {
        Job job;
        bool late = false;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Ready.wait(lock, [this] {
                return !m_Running || !m_Known.empty() || !m_Urgent.empty() || !m_Ordinary.empty();
            });
            // Urgent work that is no longer waits behind the ordinary work,
            // the first to be displaced when the queue is full.
            while (!m_Urgent.empty() && m_Urgent.front().StillUrgent && !m_Urgent.front().StillUrgent()) {
                // StillUrgent is asked with m_Lock held, so it must not call the queue either.
                m_Ordinary.push_back(std::move(m_Urgent.front()));
                m_Urgent.pop_front();
            }
            std::deque<Job>& from = !m_Known.empty() ? m_Known : !m_Urgent.empty() ? m_Urgent : m_Ordinary;
            // Woken with all queues empty means that Stop has run: the worker ends.
            if (from.empty())
                return;
            job = std::move(from.front());
            from.pop_front();
            // Its turn came later than the longest wait: its client is
            // told to come back instead of waiting for the run too.
            late = &from != &m_Known && std::chrono::steady_clock::now() - job.Submitted >
                                            std::chrono::microseconds(m_LongestWaitUs);
            if (!late)
                ++m_Busy;
        }
        if (late) {
            if (job.Refuse)
                job.Refuse();
            // A late job was never counted in m_Busy and leaves the average alone.
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        if (job.Run)
            job.Run();
        const uint64_t took = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
        std::lock_guard<std::mutex> guard(m_Lock);
        --m_Busy;
        // An average that follows the recent jobs (each weighs an eighth).
        m_AverageUs = m_AverageUs ? (m_AverageUs * 7 + took) / 8 : took;
    }
}
