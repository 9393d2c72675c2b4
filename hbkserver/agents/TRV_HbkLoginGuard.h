// TRV_HbkLoginGuard: the brake on password guessing at the control port.
// Failed logins are counted per (name, address), per address and per name,
// in a row (a success clears the records of its name and address). After
// the n-th failure of an address, or of the name from that address, a
// further login from there is checked only once the delay of n failures has
// passed since the last one (the base delay, doubled with every failure);
// after the set number of failures the address (for every name), or the
// name from that address, is refused unchecked for the lock-out time. The
// failures of a name from every address only slow its logins (the same
// doubling, up to a few seconds): they never lock out an address that has
// not failed, and one login waits for them once at most (failures that
// come while it waits do not renew its wait). A login's attempt counts as a failure from the moment it is
// let through to its check, so that attempts in flight at once count
// against the limit too. The factory owns one guard per server; every call
// takes its mutex. The table is bounded: the oldest records go first. The
// guard also keeps the throttles of the lines of failed and refused logins
// (TRV_ReportThrottle, keyed by the address), so that a flood of them does
// not fill the log.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "core/TRV_ReportThrottle.h"

class TRV_HbkLoginGuard {
public:
    struct Settings {
        uint32_t DelayMilliseconds = 1000;
        uint32_t LockoutFailures = 5;
        uint32_t LockoutSeconds = 300;
    };
    // The longest wait that a login sleeps out on the server before its
    // check; a longer one of its own failures refuses it unchecked, with the
    // time to wait.
    static constexpr uint32_t kMaxSleepMilliseconds = 2000;
    // The most a name's failures from other addresses slow a login.
    static constexpr uint32_t kMaxNameWaitMilliseconds = 5000;

    enum class Turn {
        Go,       // check the password now (counted as a failure until Finish)
        Wait,     // sleep *waitMs, then ask again
        Delayed,  // refused unchecked: its own failures ask for a longer wait
        LockedOut // refused unchecked for the lock-out time
    };

    void Configure(const Settings& settings);
    Settings GetSettings();
    // Takes a login attempt's turn. Delayed and LockedOut fill *secondsLeft
    // (rounded up); Wait fills *waitMs. *nameWaited (0 at a login's first
    // call, kept by the caller for its next ones) becomes 1 once a Wait
    // covered the wait of the name's failures elsewhere; from then on that
    // login waits for its own failures only. A login from a proven address
    // (a client logged in from it before) never waits for the name's
    // failures elsewhere: guesses from strangers cannot slow a known place.
    Turn Begin(const std::string& address, const std::string& name, uint32_t* waitMs, uint32_t* secondsLeft,
               int* nameWaited, int proven = 0);
    // The end of an attempt that Begin let through: a success clears the
    // records of the name and the address, a failure (already counted)
    // starts its delay now.
    void Finish(const std::string& address, const std::string& name, int succeeded);

    // 1 while the address, or the name from that address, is locked out;
    // *secondsLeft (may be null) says for how long.
    int IsLockedOut(const std::string& address, const std::string& name, uint32_t* secondsLeft);
    // How long (ms) a login of the address and name must still wait before
    // its password is checked: 0 without failures.
    uint32_t GetWait(const std::string& address, const std::string& name);
    void Failed(const std::string& address, const std::string& name);
    void Succeeded(const std::string& address, const std::string& name);
    // The throttle of one kind of login line: a check that failed, a login
    // refused unchecked for a delay or for a lock-out, a system account's
    // login refused for want of rights.
    enum class Line { Failed, Delayed, LockedOut, NoRights, Count };
    TRV_ReportThrottle& GetReports(Line line);
    // Tests: the clock in milliseconds (of the lines' minutes too).
    void SetClock(std::function<int64_t()> milliseconds);

private:
    struct Record {
        uint32_t Failures = 0;
        int64_t LastFailure = 0;
    };
    // What is left of the delay of the key's failures (the delay no longer
    // than longest ms).
    uint32_t WaitOf(const std::string& key, int64_t now, int64_t longest);
    int64_t LockLeft(const std::string& key, int64_t now);
    // The wait of the address's own failures and of the name's from
    // everywhere (capped).
    uint32_t OwnWait(const std::string& address, const std::string& name, int64_t now);
    uint32_t NameWait(const std::string& name, int64_t now);
    int64_t LockLeftOf(const std::string& address, const std::string& name, int64_t now);
    void Add(const std::string& key, int64_t now);
    void AddAll(const std::string& address, const std::string& name, int64_t now);
    int64_t Now() const;

    std::mutex m_Lock;
    std::map<std::string, Record> m_Records;
    Settings m_Settings;
    std::function<int64_t()> m_Milliseconds;
    TRV_ReportThrottle m_Reports[static_cast<size_t>(Line::Count)];
};
