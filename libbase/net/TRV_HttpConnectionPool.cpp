#include "net/TRV_HttpConnectionPool.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/TRV_Reporter.h"
#include "text/TRV_Time.h"

namespace {

// The longest the pool's thread sleeps between two looks.
constexpr int64_t kLongestSleepMs = 1000;

// The time over which a reply's pace is measured.
constexpr int64_t kPaceMs = 1000;
// A reply waiting in the socket of which the client took nothing for this
// long is slow (a client that does not read).
constexpr int64_t kUntakenMs = 250;
// Past the room beyond the bound, a reply of which the client took nothing
// this long (while more of it waits in the socket) makes room.
constexpr int64_t kBrieflyUntakenMs = 50;
// A connection's turn: an address that holds one fewer than the
// connection's takes its place only after this long in its phase (or when
// its reply is slow), so that two addresses do not trade a place before a
// request on it could be answered.
constexpr int64_t kTurnMs = 1000;
// A connection that has not sent its first request line (nor finished its
// TLS handshake) this long is the first to go when every place is taken.
constexpr int64_t kSilentMs = 500;
// An address whose connection was closed while silent is remembered this
// long, and at most this many addresses are.
constexpr int64_t kSilentGoneMs = 60000;
constexpr size_t kSilentGoneKept = 4096;

// What the kernel tells of a TCP socket's sending (nothing for another).
TRV_HttpConnectionPool::Progress SocketProgress(int socket)
{
    TRV_HttpConnectionPool::Progress progress;
    struct tcp_info info = {};
    socklen_t size = sizeof(info);
    if (socket >= 0 && getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
        size >= offsetof(struct tcp_info, tcpi_bytes_acked) + sizeof(info.tcpi_bytes_acked))
        progress.Acked = info.tcpi_bytes_acked;
    int queued = 0;
    if (socket >= 0 && ioctl(socket, SIOCOUTQ, &queued) == 0 && queued > 0)
        progress.Queued = static_cast<uint64_t>(queued);
    int unread = 0;
    if (socket >= 0 && ioctl(socket, SIOCINQ, &unread) == 0 && unread > 0)
        progress.Unread = static_cast<uint64_t>(unread);
    return progress;
}

}  // namespace

std::string TRV_HttpConnectionPool::NetworkOf(const std::string& address)
{
    struct in_addr v4 = {};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return address.substr(0, address.rfind('.'));
    struct in6_addr v6 = {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    char text[INET6_ADDRSTRLEN] = {};
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        memcpy(&v4, v6.s6_addr + 12, sizeof(v4));
        inet_ntop(AF_INET, &v4, text, sizeof(text));
        const std::string mapped = text;
        return mapped.substr(0, mapped.rfind('.'));
    }
    memset(v6.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &v6, text, sizeof(text));
    return std::string(text) + "/64";
}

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

void TRV_HttpConnectionPool::SetProgressProbe(std::function<Progress(int socket)> probe)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Probe = std::move(probe);
}

TRV_HttpConnectionPool::Progress TRV_HttpConnectionPool::ProgressOf(const Entry& entry) const
{
    return m_Probe ? m_Probe(entry.Socket) : SocketProgress(entry.Socket);
}

void TRV_HttpConnectionPool::CheckPace(Entry* entry, int64_t now) const
{
    if (entry->State != Phase::Reply)
        return;
    if (now - entry->PaceSince < kPaceMs) {
        if (entry->Slow || now - entry->SeenAckedMs < kUntakenMs)
            return;
        const Progress progress = ProgressOf(*entry);
        if (progress.Acked != entry->SeenAcked) {
            entry->SeenAcked = progress.Acked;
            entry->SeenAckedMs = now;
        } else if (progress.Queued > 0 && m_Limits.ReplyMinRate) {
            entry->Slow = true;
        }
        return;
    }
    const uint64_t acked = ProgressOf(*entry).Acked;
    const uint64_t taken = acked > entry->PaceAcked ? acked - entry->PaceAcked : 0;
    entry->Slow = m_Limits.ReplyMinRate &&
                  taken * 1000 < static_cast<uint64_t>(now - entry->PaceSince) * m_Limits.ReplyMinRate;
    entry->PaceSince = now;
    entry->PaceAcked = acked;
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
    if (entry->State == Phase::Headers && !entry->Spoke)
        RememberSilent(entry->Address);
    // A reply its client does not take is dropped with the connection
    // (reset when the library closes it), not kept queued for that client.
    if (entry->Socket >= 0 && entry->State == Phase::Reply) {
        const struct linger drop = {1, 0};
        setsockopt(entry->Socket, SOL_SOCKET, SO_LINGER, &drop, sizeof(drop));
    }
    // The library sees the end of the stream and closes the connection on
    // its own thread (then Close).
    if (entry->Socket >= 0)
        shutdown(entry->Socket, SHUT_RDWR);
    Forget(*entry);
    ++m_Closed;
}

void TRV_HttpConnectionPool::Forget(const Entry& entry)
{
    --m_Count;
    auto address = m_PerAddress.find(entry.Address);
    if (address != m_PerAddress.end() && --address->second == 0)
        m_PerAddress.erase(address);
    auto network = m_PerNetwork.find(entry.Network);
    if (network != m_PerNetwork.end() && --network->second == 0)
        m_PerNetwork.erase(network);
}

uint32_t TRV_HttpConnectionPool::NetworkHolds(const std::string& network) const
{
    const auto found = m_PerNetwork.find(network);
    return found == m_PerNetwork.end() ? 0 : found->second;
}

void TRV_HttpConnectionPool::RememberSilent(const std::string& address)
{
    const int64_t now = Now();
    m_SilentGone[address] = now;
    m_SilentOrder.emplace_back(now, address);
    while (!m_SilentOrder.empty() &&
           (m_SilentOrder.size() > kSilentGoneKept || now - m_SilentOrder.front().first >= kSilentGoneMs)) {
        const auto found = m_SilentGone.find(m_SilentOrder.front().second);
        if (found != m_SilentGone.end() && found->second == m_SilentOrder.front().first)
            m_SilentGone.erase(found);
        m_SilentOrder.pop_front();
    }
}

bool TRV_HttpConnectionPool::WentSilent(const std::string& address, int64_t now) const
{
    const auto found = m_SilentGone.find(address);
    return found != m_SilentGone.end() && now - found->second < kSilentGoneMs;
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Silent(int64_t least)
{
    const int64_t now = Now();
    // Those of the addresses whose connections were closed silent before
    // first (a crowd that opens connections and sends nothing), then the
    // longest silent; one whose bytes wait unread in its socket has spoken
    // (the server is behind, not the client), and the next is looked at.
    std::vector<Entry*> passed;
    for (int tries = 0; tries < 8; ++tries) {
        Entry* victim = nullptr;
        uint32_t victimHeld = 0;
        bool victimGone = false;
        for (auto& [id, entry] : m_Entries) {
            if (entry.Closing || entry.Spoke || entry.State != Phase::Headers || now - entry.Since < least ||
                std::find(passed.begin(), passed.end(), &entry) != passed.end())
                continue;
            const uint32_t holds = NetworkHolds(entry.Network);
            const bool gone = WentSilent(entry.Address, now);
            if (!victim || (gone && !victimGone) ||
                (gone == victimGone &&
                 (entry.Since < victim->Since || (entry.Since == victim->Since && holds > victimHeld)))) {
                victim = &entry;
                victimHeld = holds;
                victimGone = gone;
            }
        }
        if (!victim || ProgressOf(*victim).Unread == 0)
            return victim;
        passed.push_back(victim);
    }
    return nullptr;
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Untaken(int64_t least)
{
    const int64_t now = Now();
    Entry* victim = nullptr;
    for (auto& [id, entry] : m_Entries) {
        if (entry.Closing || entry.State != Phase::Reply)
            continue;
        const Progress progress = ProgressOf(entry);
        if (progress.Acked != entry.SeenAcked) {
            entry.SeenAcked = progress.Acked;
            entry.SeenAckedMs = now;
            continue;
        }
        if (progress.Queued > 0 && now - entry.SeenAckedMs >= least &&
            (!victim || entry.SeenAckedMs < victim->SeenAckedMs))
            victim = &entry;
    }
    return victim;
}

uint32_t TRV_HttpConnectionPool::Share() const
{
    return std::max<uint32_t>(m_Limits.PerAddress ? m_Limits.PerAddress : m_Limits.Connections / 4, 1);
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Crowding(const std::string& network)
{
    const uint32_t share = Share();
    if (NetworkHolds(network) >= share)
        return nullptr;
    const int64_t now = Now();
    Entry* victim = nullptr;
    uint32_t victimHeld = 0;
    for (auto& [id, entry] : m_Entries) {
        if (entry.Closing || entry.State == Phase::Working)
            continue;
        const uint32_t holds = NetworkHolds(entry.Network);
        if (holds <= share)
            continue;
        if (!victim || holds > victimHeld || (holds == victimHeld && now - entry.Since > now - victim->Since)) {
            victim = &entry;
            victimHeld = holds;
        }
    }
    return victim;
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Victim(uint32_t held)
{
    if (Entry* silent = Silent(kSilentMs))
        return silent;
    const int64_t now = Now();
    Entry* victim = nullptr;
    uint32_t victimHeld = 0;
    for (auto& [id, entry] : m_Entries) {
        CheckPace(&entry, now);
        if (entry.Closing || entry.State == Phase::Working ||
            (entry.State == Phase::Reply && !entry.Slow))
            continue;
        const uint32_t holds = NetworkHolds(entry.Network);
        if (holds <= held)
            continue;
        // A connection of an address that holds only one more than the
        // newcomer's goes only after its turn (a second in its phase) or
        // for a slow reply, however many its network holds: a crowd of
        // addresses does not take the place of a user's request under way.
        const auto own = m_PerAddress.find(entry.Address);
        const uint32_t addressHolds = own == m_PerAddress.end() ? 0 : own->second;
        if (addressHolds <= held + 1 && !(entry.State == Phase::Reply && entry.Slow) && now - entry.Since < kTurnMs)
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
    const std::string network = NetworkOf(address);
    const auto found = m_PerAddress.find(address);
    const uint32_t held = found == m_PerAddress.end() ? 0 : found->second;
    if (m_Count >= m_Limits.Connections) {
        Entry* victim = Victim(held);
        // Past the room beyond the bound too, a newcomer of an address that
        // holds none takes the place of the longest silent connection,
        // however short its silence.
        if (!victim && !held && m_Count >= m_Limits.Connections + m_Limits.Connections / 2)
            victim = Silent(0);
        // Or of the reply its client has taken nothing of the longest.
        if (!victim && !held && m_Count >= m_Limits.Connections + m_Limits.Connections / 2)
            victim = Untaken(kBrieflyUntakenMs);
        if (!m_Full)
            TRV_REPORT(TRV_LEVEL_WARNING,
                       "The web server holds %u connections: the longest waiting ones of the addresses that hold the "
                       "most make room for new ones",
                       m_Count);
        m_Full = true;
        // Where it would be shut down, a newcomer of a network below its
        // share takes a place of the network holding the most beyond its
        // share, a reply under way too: one network's crowd, however fast
        // its connections come and go, keeps no other network out.
        if (!victim && (held > 0 || m_Count >= m_Limits.Connections + m_Limits.Connections / 2))
            victim = Crowding(network);
        if (victim) {
            ShutDown(victim);
        } else if (held > 0 || m_Count >= m_Limits.Connections + m_Limits.Connections / 2) {
            if (socket >= 0)
                shutdown(socket, SHUT_RDWR);
            ++m_Closed;
            return 0;
        }
        // An address that holds none gets in beyond the bound, up to half
        // as many again, while none can make room for it (every reply
        // under way keeps pace): those of the addresses that hold some
        // cannot keep it out.
    }
    const uint64_t id = m_NextId++;
    Entry& entry = m_Entries[id];
    entry.Address = address;
    entry.Network = network;
    entry.Socket = socket;
    entry.Since = Now();
    ++m_Count;
    ++m_PerNetwork[network];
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
    if (phase == Phase::Headers)
        entry->Spoke = true;
    // On a connection's first request the header time runs from its
    // opening.
    if (phase == Phase::Headers && entry->State == Phase::Headers)
        return;
    // A request that comes while the client has not taken the replies
    // before it yet continues their reply: a client that pipelines
    // requests and reads slowly gets a few, at the rate of one.
    if (phase == Phase::Headers && entry->State == Phase::Idle) {
        if (ProgressOf(*entry).Queued > 0) {
            // Past the bound the request is still answered, the connection
            // closed after it: every request taken gets its reply.
            if (++entry->Pipelined > m_Limits.PipelinedRequests)
                entry->Last = true;
        } else {
            entry->Pipelined = 0;
        }
    }
    if (phase == Phase::Reply && entry->Pipelined == 0) {
        entry->ReplySince = entry->PaceSince = Now();
        entry->AckedBefore = entry->PaceAcked = entry->SeenAcked = ProgressOf(*entry).Acked;
        entry->SeenAckedMs = entry->ReplySince;
        entry->Slow = false;
    }
    entry->State = phase;
    entry->Since = Now();
    entry->BodyBytes = 0;
}

int TRV_HttpConnectionPool::IsLast(uint64_t id)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const Entry* entry = Find(id);
    return entry && entry->Last ? 1 : 0;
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

void TRV_HttpConnectionPool::Working(uint64_t id)
{
    SetPhase(id, Phase::Working);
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
    if (!found->second.Closing)
        Forget(found->second);
    m_Entries.erase(found);
    if (m_Count < m_Limits.Connections / 2)
        m_Full = false;
}

int64_t TRV_HttpConnectionPool::DeadlineOf(const Entry& entry, bool busy) const
{
    const auto withRate = [](int64_t since, uint32_t ms, uint64_t bytes, uint32_t rate) {
        return since + ms + (rate ? static_cast<int64_t>(bytes * 1000 / rate) : 0);
    };
    switch (entry.State) {
    case Phase::Headers:
        return entry.Since + m_Limits.HeaderMs;
    case Phase::Body:
        return withRate(entry.Since, m_Limits.BodyMs, entry.BodyBytes, m_Limits.BodyMinRate);
    case Phase::Reply: {
        const uint64_t acked = ProgressOf(entry).Acked;
        return withRate(entry.ReplySince, m_Limits.ReplyMs, acked > entry.AckedBefore ? acked - entry.AckedBefore : 0,
                        m_Limits.ReplyMinRate);
    }
    case Phase::Working:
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
        CheckPace(&entry, now);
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

uint32_t TRV_HttpConnectionPool::GetSlowReplyCount()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    uint32_t slow = 0;
    for (const auto& [id, entry] : m_Entries)
        slow += !entry.Closing && entry.State == Phase::Reply && entry.Slow ? 1 : 0;
    return slow;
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
