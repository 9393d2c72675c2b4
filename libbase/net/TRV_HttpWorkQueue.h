// TRV_HttpWorkQueue: the web server's (TRV_HttpServer) few workers for the
// work that must not hold a connection thread (a login's password check):
// the connection waits while a worker makes its reply. The queue is
// bounded: work that finds it full is refused at once (the server then
// answers that the server is busy). Urgent work goes before the rest and,
// when the queue is full, takes the place of the newest ordinary work
// waiting, which is refused then. Work of a known client (a login from a
// device that logged in before) has a queue and room of its own, and goes
// before both: no amount of other work keeps it out. The queue keeps the
// time a job takes on average, and says how long new work would wait; work
// other than a known client's whose turn would come later than the longest
// wait (10 s unless set) is refused as a full queue's is, so that its
// client is told the wait instead of being kept hanging. The average only
// foretells: when the jobs ahead take longer than it said (the machine got
// busier), work whose turn comes after it waited longer than the longest
// wait is refused then, not run, so that no client but a known one waits
// much past the longest wait for its answer. The server owns one; Submit
// is called by the connection threads, Start and Stop by the server's
// owner; the work runs on the workers, a refusal on the thread that caused
// it (a late one on the worker whose turn it was).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TRV_HttpWorkQueue {
public:
    struct Job {
        std::function<void()> Run;
        std::function<void()> Refuse;
        bool Urgent = false;
        // Asked, under the queue's lock, when urgent work is next: false
        // makes it wait with the ordinary work (behind what waits there).
        std::function<bool()> StillUrgent;
        // A known client's: its own queue, first served.
        bool Known = false;
        // When Submit took it (set there).
        std::chrono::steady_clock::time_point Submitted;
    };

    TRV_HttpWorkQueue();
    ~TRV_HttpWorkQueue();
    TRV_HttpWorkQueue(const TRV_HttpWorkQueue&) = delete;
    TRV_HttpWorkQueue& operator=(const TRV_HttpWorkQueue&) = delete;

    // Starts the workers (at least one), with room for waiting jobs
    // waiting beside those running, and as much again for known clients'
    // jobs; 0 when a worker cannot start.
    int Start(uint32_t workers, uint32_t waiting);
    // Refuses the jobs waiting, takes no more, and waits for the workers
    // (the jobs they run end).
    void Stop();
    // Takes the job, or 0 when the queue is full or stopped (then nothing
    // ran). Admitted runs, under the queue's lock, before any worker can
    // take the job. A job it displaces is refused before Submit returns.
    int Submit(Job job, const std::function<void()>& admitted);
    // Jobs waiting (not running), known clients' too.
    uint32_t GetWaiting();
    // Known clients' jobs waiting.
    uint32_t GetKnownWaiting();
    // Seconds (at least 1) that a job submitted now would wait for its
    // turn and take: the jobs waiting and running shared out among the
    // workers, at the average time of the jobs that ran.
    uint32_t GetWaitSeconds();
    // The longest wait for its turn that new work is let in for.
    void SetLongestWait(uint32_t milliseconds);
    uint32_t GetLongestWait();

private:
    class Worker;
    // A worker's loop: until Stop.
    void Serve();

    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<Job> m_Known;
    std::deque<Job> m_Urgent;
    std::deque<Job> m_Ordinary;
    uint32_t m_Room = 0;
    uint32_t m_Busy = 0;
    // The average time of a job, microseconds (0: none ran yet).
    uint64_t m_AverageUs = 0;
    uint64_t m_LongestWaitUs = 10000000;
    bool m_Running = false;
    std::vector<std::unique_ptr<Worker>> m_Workers;
};
