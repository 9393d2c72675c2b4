#include "net/TRV_HttpConnectionPool.h"

#include <sys/socket.h>

#include <algorithm>

#include "core/TRV_Reporter.h"
#include "text/TRV_Time.h"

namespace {

// The longest the pool's thread sleeps between two looks.
constexpr int64_t kLongestSleepMs = 1000;

}  // namespace

TRV_HttpConnectionPool::TRV_HttpConnectionPool()
{
    SetObjectValid(1);
}

TRV_HttpConnectionPool::~TRV_HttpConnectionPool()
{
    Unlock(__FILE__);
}

void TRV_HttpConnectionPool::Configure(const Limits& limits)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Limits = limits;
    m_Limits.Connections = std::max<uint32_t>(m_Limits.Connections, 1);
}

void TRV_HttpConnectionPool::SetClock(std::function<int64_t()> milliseconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Milliseconds = std::move(milliseconds);
}

int64_t TRV_HttpConnectionPool::Now() const
{
    return m_Milliseconds ? m_Milliseconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000);
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Find(uint64_t id)
{
    auto found = m_Entries.find(id);
    return found == m_Entries.end() ? nullptr : &found->second;
}

void TRV_HttpConnectionPool::ShutDown(Entry* entry)
{
    if (entry->Closing)
        return;
    entry->Closing = true;
    // The library sees the end of the stream and closes the connection on
    // its own thread (then Close).
    if (entry->Socket >= 0)
        shutdown(entry->Socket, SHUT_RDWR);
    --m_Count;
    auto address = m_PerAddress.find(entry->Address);
    if (address != m_PerAddress.end() && --address->second == 0)
        m_PerAddress.erase(address);
    ++m_Closed;
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Victim(uint32_t held)
{
    const int64_t now = Now();
    Entry* victim = nullptr;
    uint32_t victimHeld = 0;
    for (auto& [id, entry] : m_Entries) {
        if (entry.Closing || entry.State == Phase::Reply)
            continue;
        const auto found = m_PerAddress.find(entry.Address);
        const uint32_t holds = found == m_PerAddress.end() ? 0 : found->second;
        if (holds <= held)
            continue;
        if (!victim || holds > victimHeld || (holds == victimHeld && now - entry.Since > now - victim->Since)) {
            victim = &entry;
            victimHeld = holds;
        }
    }
    return victim;
}

uint64_t TRV_HttpConnectionPool::Open(const std::string& address, int socket, int* over)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    *over = 0;
    const auto found = m_PerAddress.find(address);
    const uint32_t held = found == m_PerAddress.end() ? 0 : found->second;
    if (m_Count >= m_Limits.Connections) {
        Entry* victim = Victim(held);
        if (!m_Full)
            TRV_REPORT(TRV_LEVEL_WARNING,
                       "The web server holds %u connections: the longest waiting ones of the addresses that hold the "
                       "most make room for new ones",
                       m_Count);
        m_Full = true;
        if (!victim) {
            if (socket >= 0)
                shutdown(socket, SHUT_RDWR);
            ++m_Closed;
            return 0;
        }
        ShutDown(victim);
    }
    const uint64_t id = m_NextId++;
    Entry& entry = m_Entries[id];
    entry.Address = address;
    entry.Socket = socket;
    entry.Since = Now();
    ++m_Count;
    const uint32_t holds = ++m_PerAddress[address];
    *over = m_Limits.PerAddress && holds > m_Limits.PerAddress ? 1 : 0;
    return id;
}

void TRV_HttpConnectionPool::SetPhase(uint64_t id, Phase phase)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    Entry* entry = Find(id);
    if (!entry)
        return;
    // On a connection's first request the header time runs from its
    // opening.
    if (phase == Phase::Headers && entry->State == Phase::Headers)
        return;
    entry->State = phase;
    entry->Since = Now();
    entry->BodyBytes = 0;
}

void TRV_HttpConnectionPool::RequestLine(uint64_t id)
{
    SetPhase(id, Phase::Headers);
}

void TRV_HttpConnectionPool::HeadersIn(uint64_t id)
{
    SetPhase(id, Phase::Body);
}

void TRV_HttpConnectionPool::BodyBytes(uint64_t id, uint64_t bytes)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (Entry* entry = Find(id))
        entry->BodyBytes += bytes;
}

void TRV_HttpConnectionPool::Replying(uint64_t id)
{
    SetPhase(id, Phase::Reply);
}

void TRV_HttpConnectionPool::Completed(uint64_t id)
{
    SetPhase(id, Phase::Idle);
}

void TRV_HttpConnectionPool::Close(uint64_t id)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto found = m_Entries.find(id);
    if (found == m_Entries.end())
        return;
    if (!found->second.Closing) {
        --m_Count;
        auto address = m_PerAddress.find(found->second.Address);
        if (address != m_PerAddress.end() && --address->second == 0)
            m_PerAddress.erase(address);
    }
    m_Entries.erase(found);
    if (m_Count < m_Limits.Connections / 2)
        m_Full = false;
}

int64_t TRV_HttpConnectionPool::DeadlineOf(const Entry& entry, bool busy) const
{
    switch (entry.State) {
    case Phase::Headers:
        return entry.Since + m_Limits.HeaderMs;
    case Phase::Body: {
        int64_t deadline = entry.Since + m_Limits.BodyMs;
        if (m_Limits.BodyMinRate)
            deadline += static_cast<int64_t>(entry.BodyBytes * 1000 / m_Limits.BodyMinRate);
        else
            deadline = INT64_MAX;
        return deadline;
    }
    case Phase::Reply:
        return INT64_MAX;
    case Phase::Idle:
        return entry.Since + (busy ? m_Limits.BusyKeepAliveMs : m_Limits.KeepAliveMs);
    }
    return INT64_MAX;
}

uint32_t TRV_HttpConnectionPool::Sweep()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    const bool busy = m_Count > m_Limits.Connections / 2;
    int64_t next = now + kLongestSleepMs;
    for (auto& [id, entry] : m_Entries) {
        if (entry.Closing)
            continue;
        const int64_t deadline = DeadlineOf(entry, busy);
        if (deadline <= now)
            ShutDown(&entry);
        else
            next = std::min(next, deadline);
    }
    return static_cast<uint32_t>(std::max<int64_t>(next - now, 1));
}

uint32_t TRV_HttpConnectionPool::GetCount()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Count;
}

uint32_t TRV_HttpConnectionPool::GetCount(const std::string& address)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = m_PerAddress.find(address);
    return found == m_PerAddress.end() ? 0 : found->second;
}

uint64_t TRV_HttpConnectionPool::GetClosedCount()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Closed;
}

uint32_t TRV_HttpConnectionPool::ThreadFunc()
{
    // A little late rather than early: a deadline is a bound, not a date.
    uint32_t wait = 0;
    while (GetStopEvent()->Wait(wait) != 1)
        wait = Sweep() + 10;
    return 1;
}
