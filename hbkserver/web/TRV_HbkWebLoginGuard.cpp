#include "web/TRV_HbkWebLoginGuard.h"

#include "text/TRV_Time.h"

namespace {

// Records kept at most (addresses and names together).
constexpr size_t kMaxRecords = 10000;

}  // namespace

TRV_HbkWebLoginGuard& TRV_HbkWebLoginGuard::Instance()
{
    static TRV_HbkWebLoginGuard guard;
    return guard;
}

void TRV_HbkWebLoginGuard::Configure(uint32_t failures, uint32_t windowSeconds, uint32_t backoffSeconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Failures = failures ? failures : 1;
    m_WindowSeconds = windowSeconds;
    m_BackoffSeconds = backoffSeconds;
}

void TRV_HbkWebLoginGuard::SetClock(std::function<int64_t()> seconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Seconds = std::move(seconds);
}

int64_t TRV_HbkWebLoginGuard::Now() const
{
    return m_Seconds ? m_Seconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000000);
}

int TRV_HbkWebLoginGuard::Blocked(const std::string& key, int64_t now)
{
    auto found = m_Records.find(key);
    if (found == m_Records.end())
        return 0;
    std::deque<int64_t>& failures = found->second.Failures;
    if (failures.size() >= m_Failures) {
        // The last failures came within the window: wait for the back-off
        // after the last of them.
        const int64_t first = failures[failures.size() - m_Failures];
        if (failures.back() - first <= m_WindowSeconds && now - failures.back() < m_BackoffSeconds)
            return 1;
    }
    return 0;
}

int TRV_HbkWebLoginGuard::IsBlocked(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    return Blocked("a:" + address, now) || Blocked("n:" + name, now) ? 1 : 0;
}

void TRV_HbkWebLoginGuard::Add(const std::string& key, int64_t now)
{
    if (m_Records.size() >= kMaxRecords && m_Records.find(key) == m_Records.end())
        m_Records.erase(m_Records.begin());
    std::deque<int64_t>& failures = m_Records[key].Failures;
    failures.push_back(now);
    while (failures.size() > m_Failures)
        failures.pop_front();
}

void TRV_HbkWebLoginGuard::Failed(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    Add("a:" + address, now);
    Add("n:" + name, now);
}

void TRV_HbkWebLoginGuard::Succeeded(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Records.erase("a:" + address);
    m_Records.erase("n:" + name);
}

void TRV_HbkWebLoginGuard::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Records.clear();
}
