// TRV_HttpConnectionPool: the connections of the web server (TRV_HttpServer)
// and the time each may take, so that slow, stalled or idle clients cannot
// hold every connection. Each connection is in one phase:
// - its request headers (from its opening, TLS handshake included, or on a
//   connection kept open from its next request line): they must be in
//   within the header time;
// - its request body: it must come at the minimum rate, after a grace time
//   (the body time plus one second for every "minimum rate" bytes);
// - its reply: the client must take it at the reply's minimum rate, after
//   the reply time (the bytes it took are those its end acknowledged);
//   requests pipelined behind replies the client has not taken yet count
//   as one reply, and at most a few of them are served: the one past the
//   bound is the connection's last (IsLast), answered with the connection
//   closed after it, nothing more read;
// - waiting for the server (a reply made off the connection threads): no
//   time, never closed;
// - idle after a reply, waiting for its next request: the keep-alive time,
//   shortened while more than half the connections are in use.
// A connection past its time has its socket shut down; the server's
// library then closes it. The bound is large (tens of thousands: an idle
// connection costs little), so that room, not eviction, is the first
// defence. When every place is taken, a connection whose request has not
// been read whole (no byte yet, a TLS handshake or headers under way) is
// never closed to make room. A new connection takes the place of a
// connection whose request was read: for a new one of an address that
// holds fewer connections than a network, the connection waiting longest
// (for its next request or its body) of the networks that hold the most
// goes, or one of theirs whose reply is slower than the reply's minimum
// rate (or that takes none of a reply waiting in its socket). Of an
// address that holds only one more than the newcomer's, a connection goes
// only after its turn (a second in its phase) or for a slow reply, however
// many its network holds: two addresses never trade a place back and forth
// faster than a request on it is answered, and a crowd of addresses
// holding one each takes no place from a user's request under way. A
// connection idle after its reply has no turn, nor has the next connection
// of an address whose connection the pool closed for another. Otherwise a
// newcomer of a network that holds less than its share (the share of an
// address; a quarter of the bound without one) takes the place of the
// network that holds the most, when that one holds more than its share:
// the longest in its phase whose request was read, a reply under way too.
// Without one the newcomer is let in and told to wait (Open's *over is
// TRV_HTTP_POOL_FULL: its request is answered "503" with "Retry-After"),
// its headers given a second at most (as to one over its address's share);
// the server's library holds a few more than the bound, and beyond them
// leaves new connections in the listen queue.
// Networks: an IPv4 address is counted in its /24, an IPv6 address in its
// /64 (NetworkOf) and in its /48 (WideNetworkOf), so that one host with
// many addresses, or one site with many networks, holds as one.
//
// The server owns one; its connection threads call the phase changes, and
// the pool's own thread (started with Lock, stopped with Unlock) closes the
// connections past their time. Every call takes the pool's mutex; a socket
// is shut down only under it, and stays registered until Close, which the
// server calls before its library closes the socket: a number reused for
// another connection is never shut down.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "threads/TRV_ThreadObj.h"

// What Open says of a new connection beside its place.
constexpr int TRV_HTTP_POOL_OVER_SHARE = 1;  // its address holds its share already
constexpr int TRV_HTTP_POOL_FULL = 2;        // every place is taken: told to wait

class TRV_HttpConnectionPool : public TRV_ThreadObj {
public:
    struct Limits {
        uint32_t Connections = 32768;
        // Connections of one address beyond which its new ones are "over"
        // (the server answers them 503); 0: no share.
        uint32_t PerAddress = 64;
        uint32_t HeaderMs = 20000;
        uint32_t BodyMs = 20000;
        // Bytes a second; 0: the body time in all.
        uint32_t BodyMinRate = 500;
        // The same for the reply, and the requests a connection may send
        // while replies to earlier ones are still untaken (beyond them it
        // is shut down).
        uint32_t ReplyMs = 20000;
        uint32_t ReplyMinRate = 500;
        uint32_t PipelinedRequests = 8;
        uint32_t KeepAliveMs = 15000;
        uint32_t BusyKeepAliveMs = 2000;
    };
    enum class Phase { Headers, Body, Reply, Idle, Working };
    // What the connection's socket tells of its reply: the bytes its peer
    // acknowledged since it opened, and those still queued to send; and
    // the bytes its peer sent that wait unread.
    struct Progress {
        uint64_t Acked = 0;
        uint64_t Queued = 0;
        uint64_t Unread = 0;
    };

    TRV_HttpConnectionPool();
    ~TRV_HttpConnectionPool() override;

    void Configure(const Limits& limits);
    // A new connection of the address on the socket: its id (never 0), and
    // *over TRV_HTTP_POOL_OVER_SHARE when the address holds its share
    // already, TRV_HTTP_POOL_FULL when no place could be made for it (both
    // are to be answered "503" and closed), else 0.
    uint64_t Open(const std::string& address, int socket, int* over);
    // The request line of a new request came (on a connection kept open,
    // the header time starts again).
    void RequestLine(uint64_t id);
    void HeadersIn(uint64_t id);
    void BodyBytes(uint64_t id, uint64_t bytes);
    void Replying(uint64_t id);
    // The reply is made elsewhere while the connection waits.
    void Working(uint64_t id);
    void Completed(uint64_t id);
    void Close(uint64_t id);
    // 1 when the connection's request is its last (past the bound of
    // pipelined requests): its reply closes the connection.
    int IsLast(uint64_t id);

    // Shuts down the connections past their time; the milliseconds until
    // the next one's time is up (at most a second).
    uint32_t Sweep();
    // Open connections (in all, or of the address), those shut down and not
    // yet closed left out; the connections shut down since the start.
    uint32_t GetCount();
    uint32_t GetCount(const std::string& address);
    uint64_t GetClosedCount();
    // Open connections whose reply was behind its minimum rate at the last
    // look.
    uint32_t GetSlowReplyCount();
    // The network an address is counted in where the connections a client
    // holds decide: its /24 (IPv4, an IPv4-mapped IPv6 address too) or its
    // /64 (IPv6).
    static std::string NetworkOf(const std::string& address);
    // The wider network an IPv6 address is counted in as well: its /48;
    // "" for an IPv4 address.
    static std::string WideNetworkOf(const std::string& address);
    // Tests: the clock in milliseconds.
    void SetClock(std::function<int64_t()> milliseconds);
    // Tests: what a socket tells of its reply.
    void SetProgressProbe(std::function<Progress(int socket)> probe);

    uint32_t ThreadFunc() override;

private:
    struct Entry {
        std::string Address;
        // Its networks (NetworkOf, WideNetworkOf).
        std::string Network;
        std::string WideNetwork;
        // Its address's connection was closed for another before: it has
        // no turn.
        bool NoTurn = false;
        // Let in to be told to wait: its headers have a second.
        bool Over = false;
        // A request line came (the TLS handshake is done then too).
        bool Spoke = false;
        int Socket = -1;
        Phase State = Phase::Headers;
        int64_t Since = 0;
        uint64_t BodyBytes = 0;
        // The reply under way: since when, and the bytes acknowledged then
        // (kept over requests pipelined behind untaken replies, which the
        // count holds).
        int64_t ReplySince = 0;
        uint64_t AckedBefore = 0;
        uint32_t Pipelined = 0;
        // Past the bound of pipelined requests: its reply is the last.
        bool Last = false;
        // The last look at the reply's pace (a second or more apart), and
        // whether its client took less than the minimum rate since the
        // look before.
        int64_t PaceSince = 0;
        uint64_t PaceAcked = 0;
        bool Slow = false;
        // The bytes acknowledged at the last look that saw them change, and
        // when: a reply queued for a client that takes none of it for a
        // while (it does not read) is slow without waiting for its pace.
        uint64_t SeenAcked = 0;
        int64_t SeenAckedMs = 0;
        // Shut down by the pool; not counted any more.
        bool Closing = false;
    };
    int64_t Now() const;
    int64_t DeadlineOf(const Entry& entry, bool busy) const;
    Progress ProgressOf(const Entry& entry) const;
    // Takes a look at the pace of a reply under way.
    void CheckPace(Entry* entry, int64_t now) const;
    // forRoom: closed for another connection.
    void ShutDown(Entry* entry, bool forRoom);
    Entry* Find(uint64_t id);
    void SetPhase(uint64_t id, Phase phase);
    // The connection to close for a new one of an address holding held
    // connections, or null.
    Entry* Victim(uint32_t held);
    // The connections a network holds within its share: the share of an
    // address (a quarter of the bound without one).
    uint32_t Share() const;
    // For a newcomer of a network that holds less than its share, the
    // connection (its request read, not waiting for the server) of the
    // network that holds the most beyond its share, the longest in its
    // phase; or null.
    Entry* Crowding(const std::string& network, const std::string& wide);
    // Remembers an address whose connection was closed for another; whether
    // one was within the last minute (forgotten then: its next connection
    // alone has no turn).
    void RememberClosedForRoom(const std::string& address);
    bool TakeClosedForRoom(const std::string& address, int64_t now);
    // Takes a connection out of the counts.
    void Forget(const Entry& entry);
    // What a network holds: the most of its two counts.
    uint32_t NetworkHolds(const std::string& network, const std::string& wide) const;

    std::mutex m_Lock;
    Limits m_Limits;
    std::map<uint64_t, Entry> m_Entries;
    std::map<std::string, uint32_t> m_PerAddress;
    std::map<std::string, uint32_t> m_PerNetwork;
    // Addresses whose connections were closed for another, when (the last
    // time), and in the order they were.
    std::map<std::string, int64_t> m_ClosedForRoom;
    std::deque<std::pair<int64_t, std::string>> m_ClosedOrder;
    uint32_t m_Count = 0;
    uint64_t m_NextId = 1;
    uint64_t m_Closed = 0;
    bool m_Full = false;
    std::function<int64_t()> m_Milliseconds;
    std::function<Progress(int)> m_Probe;
};
