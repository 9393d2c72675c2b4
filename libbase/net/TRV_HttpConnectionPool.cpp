#include "net/TRV_HttpConnectionPool.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "core/TRV_Reporter.h"
#include "text/TRV_Time.h"

namespace {

// The longest and the shortest the pool's thread sleeps between two looks.
constexpr int64_t kLongestSleepMs = 1000;
constexpr uint32_t kShortestSleepMs = 100;

// The time over which a reply's pace is measured.
constexpr int64_t kPaceMs = 1000;
// A reply waiting in the socket of which the client took nothing for this
// long is slow (a client that does not read).
constexpr int64_t kUntakenMs = 250;
// A connection's turn: an address that holds one fewer than the
// connection's takes its place only after this long in its phase (or when
// its reply is slow), so that two addresses do not trade a place before a
// request on it could be answered. A connection idle after its reply, and
// the next one of an address whose connection the pool closed for another,
// have none.
constexpr int64_t kTurnMs = 1000;
// An address whose connection was closed for another is remembered this
// long, and at most this many addresses are.
constexpr int64_t kClosedForRoomMs = 60000;
constexpr size_t kClosedForRoomKept = 4096;
// The header time of a connection let in to be told to wait.
constexpr int64_t kOverHeaderMs = 1000;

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

std::string TRV_HttpConnectionPool::WideNetworkOf(const std::string& address)
{
    struct in6_addr v6 = {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1 || IN6_IS_ADDR_V4MAPPED(&v6))
        return std::string();
    char text[INET6_ADDRSTRLEN] = {};
    memset(v6.s6_addr + 6, 0, 10);
    inet_ntop(AF_INET6, &v6, text, sizeof(text));
    return std::string(text) + "/48";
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

void TRV_HttpConnectionPool::ShutDown(Entry* entry, bool forRoom)
{
    if (entry->Closing)
        return;
    entry->Closing = true;
    if (forRoom)
        RememberClosedForRoom(entry->Address);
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
    for (const std::string* key : {&entry.Network, &entry.WideNetwork}) {
        if (key->empty())
            continue;
        auto network = m_PerNetwork.find(*key);
        if (network != m_PerNetwork.end() && --network->second == 0)
            m_PerNetwork.erase(network);
    }
}

uint32_t TRV_HttpConnectionPool::NetworkHolds(const std::string& network, const std::string& wide) const
{
    const auto found = m_PerNetwork.find(network);
    uint32_t holds = found == m_PerNetwork.end() ? 0 : found->second;
    if (!wide.empty()) {
        const auto wider = m_PerNetwork.find(wide);
        if (wider != m_PerNetwork.end())
            holds = std::max(holds, wider->second);
    }
    return holds;
}

void TRV_HttpConnectionPool::RememberClosedForRoom(const std::string& address)
{
    const int64_t now = Now();
    m_ClosedForRoom[address] = now;
    m_ClosedOrder.emplace_back(now, address);
    while (!m_ClosedOrder.empty() &&
           (m_ClosedOrder.size() > kClosedForRoomKept || now - m_ClosedOrder.front().first >= kClosedForRoomMs)) {
        const auto found = m_ClosedForRoom.find(m_ClosedOrder.front().second);
        if (found != m_ClosedForRoom.end() && found->second == m_ClosedOrder.front().first)
            m_ClosedForRoom.erase(found);
        m_ClosedOrder.pop_front();
    }
}

bool TRV_HttpConnectionPool::TakeClosedForRoom(const std::string& address, int64_t now)
{
    const auto found = m_ClosedForRoom.find(address);
    if (found == m_ClosedForRoom.end())
        return false;
    const bool recent = now - found->second < kClosedForRoomMs;
    m_ClosedForRoom.erase(found);
    return recent;
}

uint32_t TRV_HttpConnectionPool::Share() const
{
    return std::max<uint32_t>(m_Limits.PerAddress ? m_Limits.PerAddress : m_Limits.Connections / 4, 1);
}

TRV_HttpConnectionPool::Entry* TRV_HttpConnectionPool::Crowding(const std::string& network, const std::string& wide)
{
    const uint32_t share = Share();
    if (NetworkHolds(network, wide) >= share)
        return nullptr;
    const int64_t now = Now();
    Entry* victim = nullptr;
    uint32_t victimHeld = 0;
    for (auto& [id, entry] : m_Entries) {
        if (entry.Closing || entry.State == Phase::Working || entry.State == Phase::Headers)
            continue;
        const uint32_t holds = NetworkHolds(entry.Network, entry.WideNetwork);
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
    const int64_t now = Now();
    Entry* victim = nullptr;
    uint32_t victimHeld = 0;
    for (auto& [id, entry] : m_Entries) {
        CheckPace(&entry, now);
        // A connection whose request has not been read whole is never
        // closed for another: a client in its handshake or its headers is
        // kept (the header time bounds it).
        if (entry.Closing || entry.State == Phase::Working || entry.State == Phase::Headers ||
            (entry.State == Phase::Reply && !entry.Slow))
            continue;
        const uint32_t holds = NetworkHolds(entry.Network, entry.WideNetwork);
        if (holds <= held)
            continue;
        // A connection of an address that holds only one more than the
        // newcomer's goes only after its turn (a second in its phase) or
        // for a slow reply, however many its network holds: a crowd of
        // addresses does not take the place of a user's request under way.
        // An idle one has no turn (its request was answered), nor has the
        // connection of an address whose connection was closed for another.
        const auto own = m_PerAddress.find(entry.Address);
        const uint32_t addressHolds = own == m_PerAddress.end() ? 0 : own->second;
        if (addressHolds <= held + 1 && !(entry.State == Phase::Reply && entry.Slow) &&
            entry.State != Phase::Idle && !entry.NoTurn && now - entry.Since < kTurnMs)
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
    const std::string wide = WideNetworkOf(address);
    const auto found = m_PerAddress.find(address);
    const uint32_t held = found == m_PerAddress.end() ? 0 : found->second;
    const int64_t now = Now();
    bool full = false;
    if (m_Count >= m_Limits.Connections) {
        if (!m_Full)
            TRV_REPORT(TRV_LEVEL_WARNING,
                       "The web server holds %u connections, its bound: the longest waiting ones of the addresses "
                       "that hold the most make room for new ones, or new ones are told to wait",
                       m_Count);
        m_Full = true;
        // The place of a connection whose request was read (waiting for
        // its next one, its body, or a slow reply) of the addresses that
        // hold the most; else, for a newcomer of a network below its share,
        // one of the network holding the most beyond its share: one
        // network's crowd, however fast its connections come and go, keeps
        // no other network out.
        Entry* victim = Victim(held);
        if (!victim)
            victim = Crowding(network, wide);
        if (victim)
            ShutDown(victim, true);
        else
            full = true;
    }
    const uint64_t id = m_NextId++;
    Entry& entry = m_Entries[id];
    entry.Address = address;
    entry.Network = network;
    entry.WideNetwork = wide;
    entry.Socket = socket;
    entry.Since = now;
    entry.NoTurn = TakeClosedForRoom(address, now);
    ++m_Count;
    ++m_PerNetwork[network];
    if (!wide.empty())
        ++m_PerNetwork[wide];
    const uint32_t holds = ++m_PerAddress[address];
    // No room: the newcomer is told to wait (its request answered "503"),
    // no connection closed unanswered for it.
    if (full)
        *over = TRV_HTTP_POOL_FULL;
    else if (m_Limits.PerAddress && holds > m_Limits.PerAddress)
        *over = TRV_HTTP_POOL_OVER_SHARE;
    entry.Over = *over != 0;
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
        // One let in only to be told to wait holds its place briefly: the
        // next in the listen queue gets its answer soon.
        return entry.Since + (entry.Over ? std::min<int64_t>(m_Limits.HeaderMs, kOverHeaderMs) : m_Limits.HeaderMs);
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
            ShutDown(&entry, false);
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
    // A little late rather than early: a deadline is a bound, not a date;
    // and a tenth of a second apart at least, so that tens of thousands of
    // connections with their times spread are looked at a few times a
    // second, not at each one's time.
    uint32_t wait = 0;
    while (GetStopEvent()->Wait(wait) != 1)
        wait = std::max<uint32_t>(Sweep(), kShortestSleepMs) + 10;
    return 1;
}
