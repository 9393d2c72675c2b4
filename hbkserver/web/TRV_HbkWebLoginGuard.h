// TRV_HbkWebLoginGuard: the back-off of web logins. Failed logins are
// counted per client address and per (user name, address), as the control
// port counts them; once either has failed a set number of times within the
// window, further logins of that address, or of that name from that
// address, are refused without checking the password until the back-off has
// passed since the last failure. The failures of a name never hold back the
// logins of that name from another address. A success clears the records of
// its address and of its name from there. One guard per process (Instance); every call takes its
// mutex. The table is bounded: the oldest records go first.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class TRV_HbkWebLoginGuard {
public:
    static TRV_HbkWebLoginGuard& Instance();

    void Configure(uint32_t failures, uint32_t windowSeconds, uint32_t backoffSeconds);
    // 1 while the address, or the name from that address, waits out its
    // back-off; *secondsLeft (may be null) says for how long (rounded up).
    int IsBlocked(const std::string& address, const std::string& name, uint32_t* secondsLeft = nullptr);
    // 1 when the address, or the name from that address, failed within
    // the window.
    int HasFailed(const std::string& address, const std::string& name);
    void Failed(const std::string& address, const std::string& name);
    void Succeeded(const std::string& address, const std::string& name);
    void Clear();
    // Tests: the clock in seconds.
    void SetClock(std::function<int64_t()> seconds);

private:
    struct Record {
        std::deque<int64_t> Failures;
    };
    // The seconds left of the key's back-off, 0 when it has none.
    int64_t Blocked(const std::string& key, int64_t now);
    void Add(const std::string& key, int64_t now);
    int64_t Now() const;

    std::mutex m_Lock;
    std::map<std::string, Record> m_Records;
    uint32_t m_Failures = 5;
    uint32_t m_WindowSeconds = 60;
    uint32_t m_BackoffSeconds = 60;
    std::function<int64_t()> m_Seconds;
};
