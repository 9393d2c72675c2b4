/*
 * Keeps the live session ids in one vector, guarded by a mutex. No timer ends a session: Issue,
 * Check and Count first remove what has expired, then work on what is left. Issue adds an entry,
 * Check renews its last use, and Drop and DropAll take entries out early.
 */
#include "web/TRV_HbkWebSessions.h"

#include <algorithm>

#include "digest/TRV_SecureToken.h"
#include "text/TRV_Time.h"

TRV_HbkWebSessions& TRV_HbkWebSessions::Instance()
{
    static TRV_HbkWebSessions sessions;
    return sessions;
}

void TRV_HbkWebSessions::Configure(uint32_t idleSeconds, uint32_t maxSeconds, uint32_t maxSessions)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_IdleSeconds = idleSeconds;
    m_MaxSeconds = maxSeconds;
    // At least 1: with a maximum of 0 the loop in Issue would go on to erase from an empty table.
    m_MaxSessions = maxSessions ? maxSessions : 1;
}

void TRV_HbkWebSessions::SetClock(std::function<int64_t()> seconds, std::function<int64_t()> day)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Seconds = std::move(seconds);
    m_Day = std::move(day);
}

// Reads m_Seconds without locking, so the caller must hold m_Lock, as for Today.
int64_t TRV_HbkWebSessions::Now() const
{
    return m_Seconds ? m_Seconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000000);
}

int64_t TRV_HbkWebSessions::Today() const
{
    if (m_Day)
        return m_Day();
    int64_t day = 0;
    TRV_GetAbsTimeDayNumber(TRV_GetAbsTime(), &day);
    return day;
}

void TRV_HbkWebSessions::RemoveExpired(int64_t now, int64_t today)
{
    // A session still lives at exactly its limit: with 1800 idle seconds and a last use at 100 it
    // passes at 1900 and goes at 1901.
    m_Sessions.erase(std::remove_if(m_Sessions.begin(), m_Sessions.end(),
                                    [&](const Session& session) {
                                        return session.Day != today || now - session.LastUsed > m_IdleSeconds ||
                                               now - session.Started > m_MaxSeconds;
                                    }),
                     m_Sessions.end());
}

std::string TRV_HbkWebSessions::Issue(const std::string& owner)
{
    std::string id = TRV_RandomHex(16);
    if (id.size() != 32)
        return std::string();
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    RemoveExpired(now, Today());
    // A loop, since Configure may have lowered the maximum: with 10 sessions and a new maximum of
    // 4, seven go and the new one makes four.
    while (m_Sessions.size() >= m_MaxSessions) {
        auto oldest = std::min_element(m_Sessions.begin(), m_Sessions.end(),
                                       [](const Session& a, const Session& b) { return a.LastUsed < b.LastUsed; });
        m_Sessions.erase(oldest);
    }
    m_Sessions.push_back(Session{id, owner, Today(), now, now});
    return id;
}

int TRV_HbkWebSessions::Check(const std::string& id, std::string* owner)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    RemoveExpired(now, Today());
    // Every entry is compared, each in constant time, so that the time
    // taken does not tell how much of an id was right.
    Session* found = nullptr;
    for (Session& session : m_Sessions)
        if (TRV_ConstantTimeEquals(session.Id, id))
            found = &session;
    if (!found || id.size() != 32)
        return 0;
    // Only the idle time starts again; Started stays, so steady use cannot outlast the absolute
    // limit.
    found->LastUsed = now;
    if (owner)
        *owner = found->Owner;
    return 1;
}

int TRV_HbkWebSessions::Drop(const std::string& id)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const size_t before = m_Sessions.size();
    m_Sessions.erase(std::remove_if(m_Sessions.begin(), m_Sessions.end(),
                                    [&](const Session& session) { return TRV_ConstantTimeEquals(session.Id, id); }),
                     m_Sessions.end());
    // Expired entries are not removed first, so dropping one that is still in the table also gives
    // 1.
    return m_Sessions.size() != before ? 1 : 0;
}

int TRV_HbkWebSessions::DropAll()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Sessions.clear();
    return 1;
}

uint32_t TRV_HbkWebSessions::Count()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    RemoveExpired(Now(), Today());
    return static_cast<uint32_t>(m_Sessions.size());
}
