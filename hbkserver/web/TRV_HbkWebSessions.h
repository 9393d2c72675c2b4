// TRV_HbkWebSessions: the live sessions of the web interface. A session id
// is 32 lower-case hexadecimal characters from 16 bytes of the operating
// system's random source, kept with the local day it was issued, its start
// and its last use. An id ends when the local date changes, after the idle
// time-out or the absolute time-out, at logout, and for all ids when the web
// login changes; the table holds at most a set number of ids (a new login
// pushes out the least recently used). Ids are compared in constant time.
//
// One table per process (Instance), so that sessions outlive a restart of
// the web server object; every call takes the table's mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TRV_HbkWebSessions {
public:
    static TRV_HbkWebSessions& Instance();

    void Configure(uint32_t idleSeconds, uint32_t maxSeconds, uint32_t maxSessions);
    // A new id entered in the table with the text that names who logged
    // in ("" for nobody in particular); "" when no random bytes could be
    // drawn.
    std::string Issue(const std::string& owner = std::string());
    // 1 when the id is live (its last use is then now), with its owner's
    // text when asked.
    int Check(const std::string& id, std::string* owner = nullptr);
    int Drop(const std::string& id);
    int DropAll();
    uint32_t Count();
    // Tests: the clock in seconds and the local day number.
    void SetClock(std::function<int64_t()> seconds, std::function<int64_t()> day);

private:
    struct Session {
        std::string Id;
        std::string Owner;
        int64_t Day = 0;
        int64_t Started = 0;
        int64_t LastUsed = 0;
    };
    void RemoveExpired(int64_t now, int64_t today);
    int64_t Now() const;
    int64_t Today() const;

    std::mutex m_Lock;
    std::vector<Session> m_Sessions;
    uint32_t m_IdleSeconds = 30 * 60;
    uint32_t m_MaxSeconds = 12 * 3600;
    uint32_t m_MaxSessions = 256;
    std::function<int64_t()> m_Seconds;
    std::function<int64_t()> m_Day;
};
