// TRV_HbkLoginGuard: the brake on password guessing at the control port.
// Failed logins are counted per client address and per user name, in a row
// (a success clears both records). After the n-th failure a further login
// of that address or name is checked only once the delay of n failures has
// passed since the last one (the base delay, doubled with every failure);
// after the set number of failures it is refused unchecked for the lock-out
// time. The factory owns one guard per server; every call takes its mutex.
// The table is bounded: the oldest records go first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class TRV_HbkLoginGuard {
public:
    struct Settings {
        uint32_t DelayMilliseconds = 1000;
        uint32_t LockoutFailures = 5;
        uint32_t LockoutSeconds = 300;
    };

    void Configure(const Settings& settings);
    Settings GetSettings();
    // 1 while the address or the name is locked out; *secondsLeft (may be
    // null) says for how long.
    int IsLockedOut(const std::string& address, const std::string& name, uint32_t* secondsLeft);
    // How long (ms) a login of the address and name must still wait before
    // its password is checked: 0 without failures.
    uint32_t GetWait(const std::string& address, const std::string& name);
    void Failed(const std::string& address, const std::string& name);
    void Succeeded(const std::string& address, const std::string& name);
    // Tests: the clock in milliseconds.
    void SetClock(std::function<int64_t()> milliseconds);

private:
    struct Record {
        uint32_t Failures = 0;
        int64_t LastFailure = 0;
    };
    uint32_t WaitOf(const std::string& key, int64_t now);
    int64_t LockLeft(const std::string& key, int64_t now);
    void Add(const std::string& key, int64_t now);
    int64_t Now() const;

    std::mutex m_Lock;
    std::map<std::string, Record> m_Records;
    Settings m_Settings;
    std::function<int64_t()> m_Milliseconds;
};
