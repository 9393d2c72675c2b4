#include "agents/TRV_HbkLoginGuard.h"

#include <algorithm>

#include "text/TRV_Time.h"

namespace {

// Records kept at most (addresses and names together).
constexpr size_t kMaxGuardRecords = 10000;
// No single wait is longer than this, however the settings are.
constexpr int64_t kMaxWaitMs = 60000;

std::string AddressKey(const std::string& address)
{
    return "a:" + address;
}

std::string NameKey(const std::string& name)
{
    return "u:" + name;
}

}  // namespace

void TRV_HbkLoginGuard::Configure(const Settings& settings)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Settings = settings;
    if (!m_Settings.LockoutFailures)
        m_Settings.LockoutFailures = 1;
}

TRV_HbkLoginGuard::Settings TRV_HbkLoginGuard::GetSettings()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Settings;
}

void TRV_HbkLoginGuard::SetClock(std::function<int64_t()> milliseconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Milliseconds = std::move(milliseconds);
}

int64_t TRV_HbkLoginGuard::Now() const
{
    return m_Milliseconds ? m_Milliseconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000);
}

int64_t TRV_HbkLoginGuard::LockLeft(const std::string& key, int64_t now)
{
    auto found = m_Records.find(key);
    if (found == m_Records.end() || found->second.Failures < m_Settings.LockoutFailures)
        return 0;
    const int64_t until = found->second.LastFailure + static_cast<int64_t>(m_Settings.LockoutSeconds) * 1000;
    if (now < until)
        return until - now;
    // The lock-out is over: the next failure counts from one again.
    m_Records.erase(found);
    return 0;
}

uint32_t TRV_HbkLoginGuard::WaitOf(const std::string& key, int64_t now)
{
    auto found = m_Records.find(key);
    if (found == m_Records.end() || !found->second.Failures)
        return 0;
    int64_t delay = m_Settings.DelayMilliseconds;
    for (uint32_t i = 1; i < found->second.Failures && delay < kMaxWaitMs; ++i)
        delay *= 2;
    delay = std::min(delay, kMaxWaitMs);
    const int64_t left = found->second.LastFailure + delay - now;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

int TRV_HbkLoginGuard::IsLockedOut(const std::string& address, const std::string& name, uint32_t* secondsLeft)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    const int64_t left = std::max(LockLeft(AddressKey(address), now), LockLeft(NameKey(name), now));
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>((left + 999) / 1000);
    return left > 0 ? 1 : 0;
}

uint32_t TRV_HbkLoginGuard::GetWait(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    return std::max(WaitOf(AddressKey(address), now), WaitOf(NameKey(name), now));
}

void TRV_HbkLoginGuard::Add(const std::string& key, int64_t now)
{
    if (m_Records.size() >= kMaxGuardRecords && !m_Records.count(key)) {
        auto oldest = m_Records.begin();
        for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
            if (it->second.LastFailure < oldest->second.LastFailure)
                oldest = it;
        m_Records.erase(oldest);
    }
    Record& record = m_Records[key];
    ++record.Failures;
    record.LastFailure = now;
}

void TRV_HbkLoginGuard::Failed(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    Add(AddressKey(address), now);
    Add(NameKey(name), now);
}

void TRV_HbkLoginGuard::Succeeded(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Records.erase(AddressKey(address));
    m_Records.erase(NameKey(name));
}
