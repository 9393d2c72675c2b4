// TRV_HbkWebLoginGuard: the back-off of web logins. Failed logins are
// counted per client address and per (user name, address), as the control
// port counts them; once either has failed a set number of times within the
// window, further logins of that address, or of that name from that
// address, are refused without checking the password until the back-off has
// passed since the last failure. A success clears the records of its
// address and of its name from there.
// Devices: a browser that logged in before carries a device cookie
// (TRV_HbkWebDevice). Its failures count against that device alone, and
// hold back only its own logins; the failures of a name from other places
// (no device cookie) are counted for the name as well, and once they reach
// the set number within the window, logins of that name without a device
// cookie wait out the back-off: guesses at an account from ever new
// addresses are bounded, and the account's known devices still get in. One
// guard per process (Instance); every call takes its mutex. The table is
// bounded: the oldest records go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    // A login without a device cookie failed: its address, the name from
    // there and the name from anywhere (not with countName 0: a check
    // beside the back-off counted for the name when it began).
    void Failed(const std::string& address, const std::string& name, int countName = 1);
    void Succeeded(const std::string& address, const std::string& name);
    // 1 while the name's logins without a device cookie wait out their
    // back-off.
    int IsNameBlocked(const std::string& name, uint32_t* secondsLeft = nullptr);
    // A wait ticket: the login told to wait while its name waits out its
    // back-off, its place in the order they were given (Serial), and the
    // time (the guard's clock, seconds) it was told to come back at. The
    // server signs it (the 429's cookie), so that a ticket presented is one
    // it gave.
    struct WaitTicket {
        uint64_t Serial = 0;
        int64_t Due = 0;
    };
    // A login of the name without a device cookie goes to its check: 1, and
    // it counts against the name until EndName, so that attempts sent at
    // once cannot pass the bound (once its failures reached it, one at a
    // time after each back-off); 0 when the name's failures within the
    // window and the attempts under way reach it, or while its back-off
    // lasts (*secondsLeft: how long to wait, at least a second). Beside the
    // back-off, one login is checked every 5 s, 2: one that presents a
    // ticket that waited the time it was told (due, not older than half a
    // minute past it, not used before), the first ticket given first among
    // those that came back for the same turn; that check counts among the
    // name's failures at once (Failed with countName 0 then). A login
    // refused while the name waits out its back-off is given a ticket
    // (*issued; the one it presented keeps its place) for the name's next
    // turn. A flood that does not wait gets no check, the owner's new
    // device its turn; the guesses stay at that pace.
    int BeginName(const std::string& name, uint32_t* secondsLeft = nullptr, const WaitTicket* presented = nullptr,
                  WaitTicket* issued = nullptr);
    void EndName(const std::string& name);
    // A known device's own record (the device's id).
    int IsDeviceBlocked(const std::string& device, uint32_t* secondsLeft = nullptr);
    void DeviceFailed(const std::string& device);
    void DeviceSucceeded(const std::string& device);
    void Clear();
    // The addresses, names and devices with failures on record.
    size_t RecordCount();
    // Tests: the clock in seconds.
    void SetClock(std::function<int64_t()> seconds);

private:
    struct Record {
        // The last failures, at most the set number, oldest first.
        std::vector<int64_t> Failures;
        // Its place in m_ByAge (the order of the last failures).
        uint64_t Age = 0;
    };
    // The seconds left of the key's back-off, 0 when it has none.
    int64_t Blocked(const std::string& key, int64_t now);
    void Add(const std::string& key, int64_t now);
    // Drops the records whose last failure is older than both the window
    // and the back-off: they hold back nothing any more.
    void DropSpent(int64_t now);
    // Drops the key's record (and its place in m_ByAge).
    void Erase(const std::string& key);
    int64_t Now() const;

    std::mutex m_Lock;
    std::map<std::string, Record> m_Records;
    // The records' keys by the order of their last failure, oldest first:
    // a full table drops the oldest.
    std::map<uint64_t, std::string> m_ByAge;
    uint64_t m_NextAge = 1;
    // The names' logins without a device cookie under way, and when the
    // last of each went to its check.
    std::map<std::string, uint32_t> m_Pending;
    std::map<std::string, int64_t> m_LastCheck;
    // Per name: the tickets that came back due and found the turn taken
    // (serial, when they stop holding their place), which go first at the
    // next turn; and the tickets used for a check (serial, when they expire).
    struct Tickets {
        std::map<uint64_t, int64_t> Waiting;
        std::map<uint64_t, int64_t> Used;
    };
    std::map<std::string, Tickets> m_Tickets;
    uint64_t m_NextSerial = 1;
    uint32_t m_Failures = 5;
    uint32_t m_WindowSeconds = 60;
    uint32_t m_BackoffSeconds = 60;
    // When spent records were last dropped.
    int64_t m_Dropped = 0;
    std::function<int64_t()> m_Seconds;
};
