// How long threads waited for a processor (runnable, not running), from the
// scheduler's own count (/proc/<pid>/task/<tid>/schedstat, second field, in
// nanoseconds). A test that bounds how soon something answers adds this
// time to its bound: on a busy machine a thread that waits for a processor
// is not the program freezing, while a thread blocked on a lock or a reply
// is not counted and still fails the bound.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// Nanoseconds the thread has waited for a processor so far; 0 when the
// system does not count it or the thread is gone.
inline uint64_t ThreadCpuWaitNs(pid_t pid, pid_t tid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    uint64_t running = 0, waiting = 0;
    if (!(stat >> running >> waiting))
        return 0;
    return waiting;
}

// The waits of every thread of a process, read again while it runs: a
// thread's last figure stays once it has ended (or the process has), so the
// total only grows.
class ProcessCpuWait {
public:
    explicit ProcessCpuWait(pid_t pid) : m_Pid(pid)
    {
        Update();
        m_Start = m_Last;
    }

    // Reads the threads' figures now.
    void Update()
    {
        std::error_code error;
        const std::filesystem::path tasks = "/proc/" + std::to_string(m_Pid) + "/task";
        for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
            const pid_t tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
            uint64_t& last = m_Last[tid];
            last = std::max(last, ThreadCpuWaitNs(m_Pid, tid));
        }
    }

    // Milliseconds all its threads together waited for a processor since
    // the object was made (as of the last Update).
    int64_t WaitedMs() const
    {
        uint64_t total = 0;
        for (const auto& [tid, waited] : m_Last) {
            const auto start = m_Start.find(tid);
            total += waited - (start == m_Start.end() ? 0 : start->second);
        }
        return static_cast<int64_t>(total / 1000000);
    }

private:
    pid_t m_Pid;
    std::map<pid_t, uint64_t> m_Last;
    std::map<pid_t, uint64_t> m_Start;
};

}  // namespace test_support

namespace test_support {

// A bound on how soon something answers, in milliseconds: the promise's own
// figure plus the time the threads of the processes given (this one unless
// told) waited for a processor since the bound was made. Ms() reads them
// again: ask it once the answer came. On a busy machine the bound grows by
// what the scheduler kept from the program; a thread blocked on a lock, a
// full queue or a reply is not counted and still fails it.
class CpuWaitBound {
public:
    explicit CpuWaitBound(int64_t ms, std::initializer_list<pid_t> pids = {}) : m_Ms(ms)
    {
        m_Waits.emplace_back(getpid());
        for (const pid_t pid : pids)
            m_Waits.emplace_back(pid);
    }
    int64_t Ms()
    {
        int64_t waited = 0;
        for (ProcessCpuWait& waits : m_Waits) {
            waits.Update();
            waited += waits.WaitedMs();
        }
        return m_Ms + waited;
    }

private:
    int64_t m_Ms;
    std::vector<ProcessCpuWait> m_Waits;
};

}  // namespace test_support
