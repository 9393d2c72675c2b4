// TRV_HttpWorkQueue: the web server's (TRV_HttpServer) few workers for the
// work that must not hold a connection thread (a login's password check):
// the connection waits while a worker makes its reply. The queue is
// bounded: work that finds it full is refused at once (the server then
// answers that the server is busy). Urgent work goes before the rest and,
// when the queue is full, takes the place of the newest ordinary work
// waiting, which is refused then. The server owns one; Submit is called by
// the connection threads, Start and Stop by the server's owner; the work
// runs on the workers, a refusal on the thread that caused it.
#pragma once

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
    };

    TRV_HttpWorkQueue();
    ~TRV_HttpWorkQueue();
    TRV_HttpWorkQueue(const TRV_HttpWorkQueue&) = delete;
    TRV_HttpWorkQueue& operator=(const TRV_HttpWorkQueue&) = delete;

    // Starts the workers (at least one), with room for waiting jobs
    // waiting beside those running; 0 when a worker cannot start.
    int Start(uint32_t workers, uint32_t waiting);
    // Refuses the jobs waiting, takes no more, and waits for the workers
    // (the jobs they run end).
    void Stop();
    // Takes the job, or 0 when the queue is full or stopped (then nothing
    // ran). Admitted runs, under the queue's lock, before any worker can
    // take the job. A job it displaces is refused before Submit returns.
    int Submit(Job job, const std::function<void()>& admitted);
    // Jobs waiting (not running).
    uint32_t GetWaiting();

private:
    class Worker;
    // A worker's loop: until Stop.
    void Serve();

    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<Job> m_Urgent;
    std::deque<Job> m_Ordinary;
    uint32_t m_Room = 0;
    bool m_Running = false;
    std::vector<std::unique_ptr<Worker>> m_Workers;
};
