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

// A name holds no line end (the login refuses longer names, not this).
std::string PairKey(const std::string& address, const std::string& name)
{
    return "p:" + address + "\n" + name;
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

TRV_ReportThrottle& TRV_HbkLoginGuard::GetReports(Line line)
{
    return m_Reports[static_cast<size_t>(line)];
}

void TRV_HbkLoginGuard::SetClock(std::function<int64_t()> milliseconds)
{
    for (TRV_ReportThrottle& throttle : m_Reports)
        throttle.SetClock(milliseconds);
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

uint32_t TRV_HbkLoginGuard::WaitOf(const std::string& key, int64_t now, int64_t longest)
{
    auto found = m_Records.find(key);
    if (found == m_Records.end() || !found->second.Failures)
        return 0;
    int64_t delay = m_Settings.DelayMilliseconds;
    for (uint32_t i = 1; i < found->second.Failures && delay < longest; ++i)
        delay *= 2;
    delay = std::min(delay, longest);
    const int64_t left = found->second.LastFailure + delay - now;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

int64_t TRV_HbkLoginGuard::LockLeftOf(const std::string& address, const std::string& name, int64_t now)
{
    return std::max(LockLeft(AddressKey(address), now), LockLeft(PairKey(address, name), now));
}

uint32_t TRV_HbkLoginGuard::OwnWait(const std::string& address, const std::string& name, int64_t now)
{
    return std::max(WaitOf(AddressKey(address), now, kMaxWaitMs), WaitOf(PairKey(address, name), now, kMaxWaitMs));
}

uint32_t TRV_HbkLoginGuard::NameWait(const std::string& name, int64_t now)
{
    return WaitOf(NameKey(name), now, kMaxNameWaitMilliseconds);
}

int TRV_HbkLoginGuard::IsLockedOut(const std::string& address, const std::string& name, uint32_t* secondsLeft)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t left = LockLeftOf(address, name, Now());
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>((left + 999) / 1000);
    return left > 0 ? 1 : 0;
}

uint32_t TRV_HbkLoginGuard::GetWait(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    return std::max(OwnWait(address, name, now), NameWait(name, now));
}

TRV_HbkLoginGuard::Turn TRV_HbkLoginGuard::Begin(const std::string& address, const std::string& name,
                                                 uint32_t* waitMs, uint32_t* secondsLeft, int* nameWaited,
                                                 int proven)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    *waitMs = 0;
    *secondsLeft = 0;
    if (const int64_t left = LockLeftOf(address, name, now)) {
        *secondsLeft = static_cast<uint32_t>((left + 999) / 1000);
        return Turn::LockedOut;
    }
    const uint32_t own = OwnWait(address, name, now);
    if (own > kMaxSleepMilliseconds) {
        *secondsLeft = (own + 999) / 1000;
        return Turn::Delayed;
    }
    // The name's failures elsewhere are waited for once: an attacker who
    // keeps failing from new addresses cannot keep a login waiting.
    const uint32_t elsewhere = *nameWaited || proven ? 0 : NameWait(name, now);
    if (const uint32_t wait = std::max(own, elsewhere)) {
        *waitMs = wait;
        if (elsewhere)
            *nameWaited = 1;
        return Turn::Wait;
    }
    // Counted before the check: the attempts in flight count against the
    // limit of those that follow.
    AddAll(address, name, now);
    return Turn::Go;
}

void TRV_HbkLoginGuard::Finish(const std::string& address, const std::string& name, int succeeded)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (succeeded) {
        m_Records.erase(AddressKey(address));
        m_Records.erase(PairKey(address, name));
        m_Records.erase(NameKey(name));
        return;
    }
    const int64_t now = Now();
    for (const std::string& key : {AddressKey(address), PairKey(address, name), NameKey(name)}) {
        auto found = m_Records.find(key);
        if (found != m_Records.end())
            found->second.LastFailure = now;
    }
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
    // Failures as old as the lock-out time are forgotten.
    if (record.Failures && now - record.LastFailure >= static_cast<int64_t>(m_Settings.LockoutSeconds) * 1000)
        record.Failures = 0;
    ++record.Failures;
    record.LastFailure = now;
}

void TRV_HbkLoginGuard::AddAll(const std::string& address, const std::string& name, int64_t now)
{
    Add(AddressKey(address), now);
    Add(PairKey(address, name), now);
    Add(NameKey(name), now);
}

void TRV_HbkLoginGuard::Failed(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    AddAll(address, name, Now());
}

void TRV_HbkLoginGuard::Succeeded(const std::string& address, const std::string& name)
{
    Finish(address, name, 1);
}
