#include "net/TRV_VirtualCmdServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetServerAgent.h"
#include "net/TRV_NetSocket.h"
#include "text/TRV_Time.h"

namespace {

// Listens on one address (all addresses when empty) and port; the socket or
// -1 with errno.
int OpenListener(const std::string& address, uint16_t port, uint16_t* boundPort)
{
    sockaddr_in6 any6 = {};
    sockaddr_in any4 = {};
    int family = AF_INET6;
    if (!address.empty() && inet_pton(AF_INET, address.c_str(), &any4.sin_addr) == 1)
        family = AF_INET;
    else if (!address.empty() && inet_pton(AF_INET6, address.c_str(), &any6.sin6_addr) != 1) {
        errno = EINVAL;
        return -1;
    }
    int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 && family == AF_INET6 && address.empty()) {
        family = AF_INET;
        any4.sin_addr.s_addr = htonl(INADDR_ANY);
        fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    }
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    int bound;
    if (family == AF_INET6) {
        // Every address: IPv6 and IPv4 on one socket; one IPv6 address: that
        // one only, so that an IPv4 address can take the same port.
        int only = address.empty() || address == "::" ? 0 : 1;
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
        any6.sin6_family = AF_INET6;
        any6.sin6_port = htons(port);
        bound = bind(fd, reinterpret_cast<sockaddr*>(&any6), sizeof(any6));
    } else {
        any4.sin_family = AF_INET;
        any4.sin_port = htons(port);
        bound = bind(fd, reinterpret_cast<sockaddr*>(&any4), sizeof(any4));
    }
    if (bound != 0 || listen(fd, 128) != 0) {
        int code = errno;
        close(fd);
        errno = code;
        return -1;
    }
    sockaddr_storage local = {};
    socklen_t length = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    *boundPort = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    return fd;
}

// The addresses of a list ("127.0.0.1,::1", "*"); one empty text for every
// address.
std::vector<std::string> SplitAddresses(const std::string& list)
{
    std::vector<std::string> addresses;
    std::string current;
    for (size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ',';
        if (c == ',' || c == ' ' || c == '\t') {
            if (!current.empty())
                addresses.push_back(current == "*" ? std::string() : current);
            current.clear();
        } else {
            current += c;
        }
    }
    for (const std::string& address : addresses)
        if (address.empty())
            return {std::string()};
    if (addresses.empty())
        addresses.emplace_back();
    return addresses;
}

// The peer's address as text; an IPv4 address reached through an IPv6
// socket is written as IPv4.
std::string PeerAddressText(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, text, sizeof(text));
    } else if (peer.ss_family == AF_INET6) {
        const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&address))
            inet_ntop(AF_INET, &address.s6_addr[12], text, sizeof(text));
        else
            inet_ntop(AF_INET6, &address, text, sizeof(text));
    }
    return text;
}

// Connections that have not logged in: random early drop begins at half the
// slots, but never below this many (nor above all of them), with this chance
// in 100, rising to 100 when all slots are held.
constexpr uint32_t kEarlyDropLeast = 10;
constexpr uint32_t kEarlyDropPercent = 30;
// Penalties of addresses whose connections hold slots without a login: the
// first, doubled with each offence up to the last; records kept at most.
constexpr uint64_t kFirstPenaltyMs = 2000;
constexpr uint64_t kMaxPenaltyMs = 600000;
constexpr size_t kMaxPenaltyRecords = 10000;
// Refused clients told why at the same time, at most.
constexpr uint32_t kMaxToldRefusals = 8;
// A connection waiting for its login that has sent nothing for this long
// since its start or its last answer (and is not being answered) keeps no
// pace: it is the one closed for a new address. One that keeps pace is
// never closed for another: when all slots are held by such connections,
// a new address gets one beyond them, up to this many times the slots in
// all (a burst of the server's own users connecting at once).
constexpr uint64_t kStalledMs = 3000;
constexpr uint32_t kBurstFactor = 4;
// Addresses that logged in, kept at most (the oldest go first).
constexpr size_t kMaxProvenRecords = 10000;

uint32_t RandomPercent()
{
    static thread_local std::mt19937 generator(std::random_device{}());
    return static_cast<uint32_t>(generator() % 100);
}

}  // namespace

TRV_VirtualCmdServer::TRV_VirtualCmdServer(const char* version, uint16_t port, uint32_t* error)
    : TRV_VirtualCmdServer(version, port, TRV_NetSettings::GetDefaults(), error)
{
}

TRV_VirtualCmdServer::TRV_VirtualCmdServer(const char* version, uint16_t port, const TRV_NetSettings& settings,
                                           uint32_t* error)
    : m_Version(version ? version : ""), m_Settings(settings), m_StartTime(TRV_GetAbsTime())
{
    // Valid only once it listens (the thread base starts out valid).
    SetObjectValid(0);
    uint32_t ignored = 0;
    if (!error)
        error = &ignored;
    *error = 0;
    if (m_Settings.TlsEnabled) {
        if (!m_Settings.EnsureServerCredentials(error))
            return;
        m_Context = TRV_NetSocket::MakeServerContext(m_Settings, error);
        if (!m_Context)
            return;
    }
    if (!m_Settings.ReportsDirectory.empty()) {
        m_ReportsDirFd = open(m_Settings.ReportsDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_ReportsDirFd < 0)
            TRV_REPORT(TRV_LEVEL_WARNING, "Cannot open the reports directory %s: %s", m_Settings.ReportsDirectory.c_str(),
                       strerror(errno));
    }
    // Every address of the list must listen, but for one the system does not
    // have (::1 without IPv6) while another listens.
    const std::vector<std::string> addresses = SplitAddresses(m_Settings.BindAddress);
    int skippedCode = 0;
    std::string skipped;
    for (const std::string& address : addresses) {
        uint16_t bound = 0;
        int fd = OpenListener(address, m_Port ? m_Port : port, &bound);
        if (fd < 0 && (errno == EADDRNOTAVAIL || errno == EAFNOSUPPORT) && addresses.size() > 1) {
            skippedCode = errno;
            skipped = address;
            continue;
        }
        if (fd < 0) {
            *error = static_cast<uint32_t>(errno);
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot listen on port %u: %s", static_cast<unsigned>(port), strerror(errno));
            for (int open : m_ListenFds)
                close(open);
            m_ListenFds.clear();
            return;
        }
        m_Port = bound;
        m_ListenFds.push_back(fd);
    }
    if (m_ListenFds.empty()) {
        *error = static_cast<uint32_t>(skippedCode);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot listen on port %u: %s", static_cast<unsigned>(port), strerror(skippedCode));
        return;
    }
    if (!skipped.empty())
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot listen on %s: %s", skipped.c_str(), strerror(skippedCode));
    SetObjectValid(1);
}

TRV_VirtualCmdServer::~TRV_VirtualCmdServer()
{
    StopAll();
    if (m_ReportsDirFd >= 0)
        close(m_ReportsDirFd);
}

int TRV_VirtualCmdServer::ValidateUpload(const char*, const char*)
{
    return 1;
}

void TRV_VirtualCmdServer::OpenForConnections()
{
    m_Open.Set();
}

int TRV_VirtualCmdServer::WaitUntilOpen()
{
    for (;;) {
        if (m_Closing.Wait(0) == 1)
            return 0;
        if (m_Open.Wait(100) == 1)
            return m_Closing.Wait(0) != 1;
    }
}

void TRV_VirtualCmdServer::StopAll()
{
    m_Closing.Set();
    Unlock(__FILE__);
    ReapAgents(1);
    for (int fd : m_ListenFds)
        close(fd);
    m_ListenFds.clear();
}

uint32_t TRV_VirtualCmdServer::GetAgentCount() const
{
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    uint32_t count = 0;
    for (TRV_NetServerAgent* agent : m_Agents)
        count += agent->IsFinished() || agent->IsRefusal() ? 0 : 1;
    return count;
}

void TRV_VirtualCmdServer::ReapAgents(int all)
{
    std::vector<TRV_NetServerAgent*> ended;
    {
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        for (auto it = m_Agents.begin(); it != m_Agents.end();) {
            if (all || (*it)->IsFinished()) {
                ended.push_back(*it);
                it = m_Agents.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TRV_NetServerAgent* agent : ended)
        agent->StopConnection();
    for (TRV_NetServerAgent* agent : ended)
        agent->Destroy();
}

void TRV_VirtualCmdServer::PenalizeLocked(const std::string& address, uint64_t nowMs)
{
    if (m_Penalties.size() >= kMaxPenaltyRecords && !m_Penalties.count(address)) {
        auto oldest = m_Penalties.begin();
        for (auto it = m_Penalties.begin(); it != m_Penalties.end(); ++it)
            if (it->second.LastMs < oldest->second.LastMs)
                oldest = it;
        m_Penalties.erase(oldest);
    }
    Penalty& penalty = m_Penalties[address];
    // A quiet spell as long as the longest penalty forgives the past.
    if (penalty.Offences && nowMs - penalty.LastMs > kMaxPenaltyMs)
        penalty.Offences = 0;
    ++penalty.Offences;
    penalty.LastMs = nowMs;
    uint64_t length = kFirstPenaltyMs;
    for (uint32_t i = 1; i < penalty.Offences && length < kMaxPenaltyMs; ++i)
        length *= 2;
    penalty.UntilMs = nowMs + std::min(length, kMaxPenaltyMs);
}

void TRV_VirtualCmdServer::ConnectionTimedOut(const std::string& address)
{
    if (!m_Settings.MaxLoginConnections && !m_Settings.MaxLoginConnectionsPerAddress)
        return;
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    PenalizeLocked(address, TRV_GetTickCountUs() / 1000);
}

TRV_ReportThrottle& TRV_VirtualCmdServer::GetLoginlessReports(LoginlessEnd end)
{
    return m_LoginlessReports[static_cast<size_t>(end)];
}

void TRV_VirtualCmdServer::SetReportClock(const std::function<int64_t()>& milliseconds)
{
    for (TRV_ReportThrottle& throttle : m_LoginlessReports)
        throttle.SetClock(milliseconds);
}

void TRV_VirtualCmdServer::LoggedInFrom(const std::string& address)
{
    if (address.empty())
        return;
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    if (m_Proven.size() >= kMaxProvenRecords && !m_Proven.count(address)) {
        auto oldest = m_Proven.begin();
        for (auto it = m_Proven.begin(); it != m_Proven.end(); ++it)
            if (it->second < oldest->second)
                oldest = it;
        m_Proven.erase(oldest);
    }
    m_Proven[address] = TRV_GetTickCountUs() / 1000;
}

int TRV_VirtualCmdServer::IsProvenAddress(const std::string& address) const
{
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    return m_Proven.count(address) ? 1 : 0;
}

int TRV_VirtualCmdServer::HasLoginRoom(const std::string& address, std::string* reason)
{
    const uint32_t most = m_Settings.MaxLoginConnections;
    const uint32_t mostPerAddress = m_Settings.MaxLoginConnectionsPerAddress;
    if (!most && !mostPerAddress)
        return 1;
    const uint64_t now = TRV_GetTickCountUs() / 1000;
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    const bool proven = m_Proven.count(address) != 0;
    uint32_t waiting = 0, fromAddress = 0, provenWaiting = 0;
    // The connection of a stranger that has kept no pace for longest.
    TRV_NetServerAgent* stalled = nullptr;
    uint64_t stalledFor = 0;
    for (TRV_NetServerAgent* agent : m_Agents) {
        if (!agent->IsWaitingForLogin())
            continue;
        fromAddress += agent->GetPeerAddress() == address ? 1 : 0;
        if (m_Proven.count(agent->GetPeerAddress())) {
            ++provenWaiting;
            continue;
        }
        ++waiting;
        uint64_t idle = 0;
        if (agent->IsStalled(now, kStalledMs, &idle) && (!stalled || idle > stalledFor)) {
            stalled = agent;
            stalledFor = idle;
        }
    }
    if (proven) {
        // The place of the addresses that logged in before: slots of their
        // own, beside those of strangers.
        if (mostPerAddress && fromAddress >= mostPerAddress) {
            *reason = "too many connections waiting for their login from this address";
            return 0;
        }
        if (most && provenWaiting >= most) {
            *reason = "too many connections waiting for their login";
            return 0;
        }
        return 1;
    }
    // Random early drop begins at half the slots (at least 10 of them).
    const uint32_t start = most ? std::max(most / 2, std::min(most, kEarlyDropLeast)) : 0;
    const auto found = m_Penalties.find(address);
    const uint64_t penaltyLeft = found != m_Penalties.end() && found->second.UntilMs > now
                                     ? found->second.UntilMs - now
                                     : 0;
    int room = 1;
    if (mostPerAddress && fromAddress >= mostPerAddress) {
        *reason = "too many connections waiting for their login from this address";
        PenalizeLocked(address, now);
        room = 0;
    } else if (!most || waiting < start) {
        room = 1;
    } else if (penaltyLeft) {
        *reason = "this address is held back for " + std::to_string((penaltyLeft + 999) / 1000) +
                  " seconds after connections that did not log in";
        room = 0;
    } else if (!fromAddress) {
        // An address that holds no slot gets one; when all are held the
        // connection that kept no pace for longest goes, and its address
        // is penalised for it. When every one keeps pace, the burst's room
        // beyond the slots takes it.
        if (waiting >= most && stalled) {
            PenalizeLocked(stalled->GetPeerAddress(), now);
            stalled->Drop();
            room = 1;
        } else if (waiting >= most * kBurstFactor) {
            *reason = "too many connections waiting for their login";
            room = 0;
        } else {
            room = 1;
        }
    } else if (waiting >= most) {
        *reason = "too many connections waiting for their login";
        room = 0;
    } else {
        const uint32_t chance =
            kEarlyDropPercent + (100 - kEarlyDropPercent) * (waiting - start) / std::max(1u, most - start);
        room = RandomPercent() >= chance;
        if (!room)
            *reason = "too many connections waiting for their login";
    }
    // Once per address and minute, the rest summed up the next minute.
    if (!room)
        GetLoginlessReports(LoginlessEnd::Refused)
            .Report(TRV_REPORT, TRV_LEVEL_WARNING, address, "Connections refused while too many had not logged in",
                    "Too many connections that have not logged in (%u, %u from %s): new ones are refused", waiting,
                    fromAddress, address.c_str());
    return room;
}

int TRV_VirtualCmdServer::StartAgent(TRV_NetServerAgent* agent)
{
    uint32_t error = 0;
    if (!agent->Lock("TRV_NetServerAgent", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start a connection thread (error %u)", error);
        agent->Destroy();
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    m_Agents.push_back(agent);
    return 1;
}

uint32_t TRV_VirtualCmdServer::ThreadFunc()
{
    std::vector<pollfd> entries;
    for (int fd : m_ListenFds)
        entries.push_back({fd, POLLIN, 0});
    while (GetStopEvent()->Wait(0) != 1) {
        int ready = poll(entries.data(), entries.size(), 100);
        ReapAgents(0);
        if (ready <= 0)
            continue;
        for (pollfd& entry : entries) {
            if (!(entry.revents & POLLIN))
                continue;
            sockaddr_storage peer = {};
            socklen_t length = sizeof(peer);
            int fd = accept4(entry.fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const std::string address = PeerAddressText(peer);
            // Decided before any work (no TLS handshake on this thread).
            std::string reason;
            if (!HasLoginRoom(address, &reason)) {
                // Told on a thread of its own, a few at a time; beyond that
                // closed at once.
                uint32_t refusing = 0;
                {
                    std::lock_guard<std::mutex> guard(m_AgentsLock);
                    for (TRV_NetServerAgent* agent : m_Agents)
                        refusing += agent->IsRefusal() && !agent->IsFinished() ? 1 : 0;
                }
                if (refusing >= kMaxToldRefusals) {
                    close(fd);
                    continue;
                }
                auto* agent = new TRV_NetServerAgent(this, std::make_unique<TRV_NetSocket>(fd, m_Context), m_NextId++);
                agent->SetPeerAddress(address);
                agent->SetRefusal(reason);
                StartAgent(agent);
                continue;
            }
            auto* agent = new TRV_NetServerAgent(this, std::make_unique<TRV_NetSocket>(fd, m_Context), m_NextId++);
            agent->SetPeerAddress(address);
            StartAgent(agent);
        }
    }
    return 1;
}
