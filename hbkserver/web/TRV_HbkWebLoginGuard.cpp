#include "web/TRV_HbkWebLoginGuard.h"

#include <algorithm>
#include <iterator>

#include "text/TRV_Time.h"

namespace {

// Records kept at most (addresses and names together).
constexpr size_t kMaxRecords = 10000;
// While a name's logins from new devices wait out their back-off, one of
// them is checked this often beside it, the first to come.
constexpr int64_t kBesideSeconds = 5;
// A wait ticket holds this long past the time it was told; one that came
// back and found the turn taken keeps its place before later tickets for
// a few seconds past its next turn.
constexpr int64_t kTicketSeconds = 30;
constexpr int64_t kPlaceKeptSeconds = 2;
// Tickets kept per name (waiting, used), and names with tickets.
constexpr size_t kTicketsKept = 256;

std::string AddressKey(const std::string& address)
{
    return "a:" + address;
}

// A name holds no line end (the login page cuts it at none, but a line end
// would only make another key).
std::string PairKey(const std::string& address, const std::string& name)
{
    return "p:" + address + "\n" + name;
}

std::string NameKey(const std::string& name)
{
    return "n:" + name;
}

std::string DeviceKey(const std::string& device)
{
    return "d:" + device;
}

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
    m_Dropped = 0;
}

int64_t TRV_HbkWebLoginGuard::Now() const
{
    return m_Seconds ? m_Seconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000000);
}

int64_t TRV_HbkWebLoginGuard::Blocked(const std::string& key, int64_t now)
{
    auto found = m_Records.find(key);
    if (found == m_Records.end())
        return 0;
    std::vector<int64_t>& failures = found->second.Failures;
    if (failures.size() >= m_Failures) {
        // The last failures came within the window: wait for the back-off
        // after the last of them.
        const int64_t first = failures[failures.size() - m_Failures];
        const int64_t left = failures.back() + m_BackoffSeconds - now;
        if (failures.back() - first <= m_WindowSeconds && left > 0)
            return left;
    }
    return 0;
}

int TRV_HbkWebLoginGuard::IsBlocked(const std::string& address, const std::string& name, uint32_t* secondsLeft)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    const int64_t left = std::max(Blocked(AddressKey(address), now), Blocked(PairKey(address, name), now));
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>(left);
    return left > 0 ? 1 : 0;
}

int TRV_HbkWebLoginGuard::HasFailed(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    for (const std::string& key : {AddressKey(address), PairKey(address, name)}) {
        const auto found = m_Records.find(key);
        if (found != m_Records.end() && !found->second.Failures.empty() &&
            now - found->second.Failures.back() <= m_WindowSeconds)
            return 1;
    }
    return 0;
}

void TRV_HbkWebLoginGuard::DropSpent(int64_t now)
{
    // Oldest first: the first record that holds back something ends it.
    const int64_t kept = std::max(m_WindowSeconds, m_BackoffSeconds);
    while (!m_ByAge.empty()) {
        const auto record = m_Records.find(m_ByAge.begin()->second);
        if (record != m_Records.end() && !record->second.Failures.empty() &&
            now - record->second.Failures.back() <= kept)
            break;
        if (record != m_Records.end())
            m_Records.erase(record);
        m_ByAge.erase(m_ByAge.begin());
    }
    m_Dropped = now;
}

void TRV_HbkWebLoginGuard::Erase(const std::string& key)
{
    const auto found = m_Records.find(key);
    if (found == m_Records.end())
        return;
    m_ByAge.erase(found->second.Age);
    m_Records.erase(found);
}

void TRV_HbkWebLoginGuard::Add(const std::string& key, int64_t now)
{
    // A flood's records go once they are spent (looked for once a window,
    // oldest first), so that the memory a burst of addresses took is given
    // back.
    if (now - m_Dropped > m_WindowSeconds)
        DropSpent(now);
    // Full: the record whose last failure is the oldest goes (spent or
    // not).
    if (m_Records.size() >= kMaxRecords && m_Records.find(key) == m_Records.end() && !m_ByAge.empty())
        Erase(m_ByAge.begin()->second);
    Record& record = m_Records[key];
    if (record.Age)
        m_ByAge.erase(record.Age);
    record.Age = m_NextAge++;
    m_ByAge.emplace(record.Age, key);
    std::vector<int64_t>& failures = record.Failures;
    failures.push_back(now);
    if (failures.size() > m_Failures)
        failures.erase(failures.begin(), failures.end() - m_Failures);
}

void TRV_HbkWebLoginGuard::Failed(const std::string& address, const std::string& name, int countName)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    Add(AddressKey(address), now);
    Add(PairKey(address, name), now);
    if (countName)
        Add(NameKey(name), now);
}

int TRV_HbkWebLoginGuard::IsNameBlocked(const std::string& name, uint32_t* secondsLeft)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t left = Blocked(NameKey(name), Now());
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>(left);
    return left > 0 ? 1 : 0;
}

int TRV_HbkWebLoginGuard::BeginName(const std::string& name, uint32_t* secondsLeft, const WaitTicket* presented,
                                    WaitTicket* issued)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t now = Now();
    int64_t left = Blocked(NameKey(name), now);
    if (!left) {
        uint32_t recent = 0;
        const auto found = m_Records.find(NameKey(name));
        if (found != m_Records.end())
            for (const int64_t at : found->second.Failures)
                recent += now - at <= m_WindowSeconds ? 1 : 0;
        // Once the failures reached the bound, one attempt at a time after
        // each back-off.
        const auto pending = m_Pending.find(name);
        const uint32_t under = pending == m_Pending.end() ? 0 : pending->second;
        if (under && recent + under >= m_Failures)
            left = std::max<int64_t>(m_BackoffSeconds, 1);
    }
    int result = 1;
    if (left > 0) {
        // Beside the back-off, one check every few seconds after the name's
        // last one, for a login that waited the time it was told: a new
        // device of the name's owner gets in during any flood of guesses,
        // which stay at that pace.
        const auto last = m_LastCheck.find(name);
        const int64_t next = last == m_LastCheck.end() ? now : std::max(now, last->second + kBesideSeconds);
        if (m_Tickets.size() >= kTicketsKept && !m_Tickets.count(name))
            m_Tickets.clear();
        Tickets& tickets = m_Tickets[name];
        for (std::map<uint64_t, int64_t>* list : {&tickets.Waiting, &tickets.Used})
            for (auto ticket = list->begin(); ticket != list->end();)
                ticket = ticket->second < now || list->size() > kTicketsKept ? list->erase(ticket) : std::next(ticket);
        const bool valid = presented && presented->Serial && presented->Serial < m_NextSerial &&
                           presented->Due <= now && now - presented->Due <= kTicketSeconds &&
                           !tickets.Used.count(presented->Serial);
        // The first ticket given goes first among those that came back.
        const bool first = valid && (tickets.Waiting.empty() || tickets.Waiting.begin()->first >= presented->Serial);
        if (first && next <= now) {
            tickets.Waiting.erase(presented->Serial);
            tickets.Used[presented->Serial] = presented->Due + kTicketSeconds;
            // Counted among the name's failures at once, whatever it
            // turns out to be.
            Add(NameKey(name), now);
            left = 0;
            result = 2;
        } else {
            // Told to come back for the next turn, or at the back-off's end
            // when that comes first (a ticket that came back keeps its
            // place).
            WaitTicket ticket;
            ticket.Serial = valid ? presented->Serial : m_NextSerial++;
            ticket.Due = std::max(std::min(next, now + left), now + 1);
            if (valid)
                tickets.Waiting[ticket.Serial] = ticket.Due + kPlaceKeptSeconds;
            if (issued)
                *issued = ticket;
            left = ticket.Due - now;
        }
    }
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>(left);
    if (left > 0)
        return 0;
    if (m_LastCheck.size() >= kMaxRecords && !m_LastCheck.count(name)) {
        for (auto record = m_LastCheck.begin(); record != m_LastCheck.end();)
            record = now - record->second >= kBesideSeconds ? m_LastCheck.erase(record) : std::next(record);
        if (m_LastCheck.size() >= kMaxRecords)
            m_LastCheck.clear();
    }
    m_LastCheck[name] = now;
    if (m_Pending.size() < kMaxRecords || m_Pending.count(name))
        ++m_Pending[name];
    return result;
}

void TRV_HbkWebLoginGuard::EndName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = m_Pending.find(name);
    if (found != m_Pending.end() && --found->second == 0)
        m_Pending.erase(found);
}

int TRV_HbkWebLoginGuard::IsDeviceBlocked(const std::string& device, uint32_t* secondsLeft)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const int64_t left = Blocked(DeviceKey(device), Now());
    if (secondsLeft)
        *secondsLeft = static_cast<uint32_t>(left);
    return left > 0 ? 1 : 0;
}

void TRV_HbkWebLoginGuard::DeviceFailed(const std::string& device)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    Add(DeviceKey(device), Now());
}

void TRV_HbkWebLoginGuard::DeviceSucceeded(const std::string& device)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    Erase(DeviceKey(device));
}

void TRV_HbkWebLoginGuard::Succeeded(const std::string& address, const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    Erase(AddressKey(address));
    Erase(PairKey(address, name));
}

size_t TRV_HbkWebLoginGuard::RecordCount()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Records.size();
}

void TRV_HbkWebLoginGuard::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Records.clear();
    m_ByAge.clear();
    m_Pending.clear();
    m_LastCheck.clear();
    m_Tickets.clear();
    m_Dropped = 0;
}
