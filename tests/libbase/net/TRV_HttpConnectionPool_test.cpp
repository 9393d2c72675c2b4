#include "net/TRV_HttpConnectionPool.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A connection's two ends: the pool holds the server's; the test reads the
// client's to see whether the pool shut the connection down.
struct Pair {
    int Server = -1;
    int Client = -1;
    Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, &Server), 0); }
    ~Pair()
    {
        close(Server);
        close(Client);
    }
    bool ShutDown() const
    {
        struct pollfd waiting = {Client, POLLIN, 0};
        char byte = 0;
        return poll(&waiting, 1, 0) == 1 && recv(Client, &byte, 1, MSG_DONTWAIT) == 0;
    }
};

struct PoolFixture {
    int64_t Now = 1000;
    // What each server end's socket tells of its reply.
    std::map<int, TRV_HttpConnectionPool::Progress> Sent;
    TRV_HttpConnectionPool Pool;
    explicit PoolFixture(uint32_t connections, uint32_t perAddress = 0)
    {
        TRV_HttpConnectionPool::Limits limits;
        limits.Connections = connections;
        limits.PerAddress = perAddress;
        limits.HeaderMs = 2000;
        limits.BodyMs = 2000;
        limits.BodyMinRate = 100;
        limits.KeepAliveMs = 3000;
        limits.BusyKeepAliveMs = 1000;
        limits.ReplyMs = 2000;
        limits.ReplyMinRate = 100;
        limits.PipelinedRequests = 2;
        Pool.Configure(limits);
        Pool.SetClock([this] { return Now; });
        Pool.SetProgressProbe([this](int socket) { return Sent[socket]; });
    }
};

}  // namespace

// Each phase has its own time: the headers in all (not renewed by a request
// line on a new connection), a body after its grace time at the minimum
// rate, an idle connection its keep-alive time; a reply that its client
// takes at the rate stays.
TEST(TRV_HttpConnectionPool, ShutsDownEachPhaseAtItsTime)
{
    PoolFixture fixture(100);
    Pair headers, body, idle, reply;
    int over = 0;
    const uint64_t headersId = fixture.Pool.Open("127.0.0.2", headers.Server, &over);
    const uint64_t bodyId = fixture.Pool.Open("127.0.0.2", body.Server, &over);
    const uint64_t idleId = fixture.Pool.Open("127.0.0.2", idle.Server, &over);
    const uint64_t replyId = fixture.Pool.Open("127.0.0.2", reply.Server, &over);
    EXPECT_EQ(over, 0);
    fixture.Now += 1500;
    fixture.Pool.RequestLine(headersId);
    fixture.Pool.HeadersIn(bodyId);
    fixture.Pool.HeadersIn(idleId);
    fixture.Pool.Replying(idleId);
    fixture.Pool.Completed(idleId);
    fixture.Pool.HeadersIn(replyId);
    fixture.Pool.Replying(replyId);
    fixture.Sent[reply.Server].Acked = 100 * 70;  // seventy seconds' worth, taken at once
    fixture.Pool.BodyBytes(bodyId, 50);  // half a second more
    fixture.Now += 600;                   // 2.1 s open
    fixture.Pool.Sweep();
    EXPECT_TRUE(headers.ShutDown()) << "the headers' time runs from the opening";
    EXPECT_FALSE(body.ShutDown());
    EXPECT_FALSE(idle.ShutDown());
    fixture.Now += 2100;  // the body 2.7 s in, with 50 bytes: 2.5 s allowed
    fixture.Pool.Sweep();
    EXPECT_TRUE(body.ShutDown());
    EXPECT_FALSE(idle.ShutDown()) << "idle for 2.7 s of 3";
    fixture.Now += 1000;
    fixture.Pool.Sweep();
    EXPECT_TRUE(idle.ShutDown());
    fixture.Now += 60000;
    fixture.Pool.Sweep();
    EXPECT_FALSE(reply.ShutDown()) << "a reply taken at the rate stays";
    EXPECT_EQ(fixture.Pool.GetCount(), 1u);
    EXPECT_EQ(fixture.Pool.GetClosedCount(), 3u);
    // Closed by the library: the entry and its socket number are let go.
    for (const uint64_t id : {headersId, bodyId, idleId, replyId})
        fixture.Pool.Close(id);
    EXPECT_EQ(fixture.Pool.GetCount(), 0u);
}

// While more than half the connections are in use, an idle one is kept for
// the shorter time.
TEST(TRV_HttpConnectionPool, ShortensKeepAliveWhenMoreThanHalfIsInUse)
{
    PoolFixture fixture(4);
    Pair first, second, third;
    int over = 0;
    const uint64_t id = fixture.Pool.Open("127.0.0.2", first.Server, &over);
    fixture.Pool.HeadersIn(id);
    fixture.Pool.Replying(id);
    fixture.Pool.Completed(id);
    const uint64_t other = fixture.Pool.Open("127.0.0.3", second.Server, &over);
    fixture.Pool.HeadersIn(other);
    fixture.Pool.Replying(other);
    fixture.Now += 1500;
    fixture.Pool.Sweep();
    EXPECT_FALSE(first.ShutDown()) << "two of four in use";
    const uint64_t thirdId = fixture.Pool.Open("127.0.0.4", third.Server, &over);
    fixture.Pool.HeadersIn(thirdId);
    fixture.Pool.Replying(thirdId);
    fixture.Pool.Sweep();
    EXPECT_TRUE(first.ShutDown()) << "three of four in use";
}

// With every place taken, a new address takes the place of the longest
// waiting connection (one that sent its request line) of the network that
// holds the most; one that holds only one fewer waits until that connection
// has had its turn; a network that holds as many as any other is shut down
// itself; a connection in its reply is never taken. The share of an address
// marks its further connections.
TEST(TRV_HttpConnectionPool, NewAddressesTakeThePlaceOfTheAddressesHoldingTheMost)
{
    PoolFixture fixture(6, 3);
    std::vector<Pair> held(6);
    std::vector<uint64_t> ids;
    int over = 0;
    const char* owners[] = {"10.0.1.1", "10.0.1.1", "10.0.1.1", "10.0.2.1", "10.0.2.1", "10.0.3.1"};
    for (size_t i = 0; i < held.size(); ++i) {
        ids.push_back(fixture.Pool.Open(owners[i], held[i].Server, &over));
        fixture.Pool.RequestLine(ids.back());
        EXPECT_EQ(over, 0) << i;
        fixture.Now += 10;
    }
    // The oldest of 10.0.1.1 is in its reply: the next oldest goes.
    fixture.Pool.HeadersIn(ids[0]);
    fixture.Pool.Replying(ids[0]);
    Pair fresh;
    const uint64_t freshId = fixture.Pool.Open("10.0.9.1", fresh.Server, &over);
    EXPECT_NE(freshId, 0u);
    fixture.Pool.RequestLine(freshId);
    EXPECT_TRUE(held[1].ShutDown());
    EXPECT_FALSE(held[0].ShutDown());
    EXPECT_FALSE(fresh.ShutDown());
    EXPECT_EQ(fixture.Pool.GetCount(), 6u);
    EXPECT_EQ(fixture.Pool.GetCount("10.0.1.1"), 2u);
    // 10.0.1.1 and 10.0.2.1 hold two each, 10.0.3.1 and 10.0.9.1 one: a
    // second one of 10.0.3.1 does not take a place its connection has held
    // for less than a turn (the two networks would only trade it) ...
    Pair early;
    EXPECT_EQ(fixture.Pool.Open("10.0.3.1", early.Server, &over), 0u);
    EXPECT_TRUE(early.ShutDown());
    EXPECT_FALSE(held[2].ShutDown());
    // ... but after one, that of the longest waiting of those two addresses
    // (the third of 10.0.1.1).
    fixture.Now += 1000;
    Pair second;
    const uint64_t secondId = fixture.Pool.Open("10.0.3.1", second.Server, &over);
    EXPECT_NE(secondId, 0u);
    fixture.Pool.RequestLine(secondId);
    EXPECT_TRUE(held[2].ShutDown());
    EXPECT_FALSE(held[3].ShutDown());
    // 10.0.2.1 and 10.0.3.1 hold two, no network more: a third of 10.0.3.1
    // is shut down.
    Pair third;
    EXPECT_EQ(fixture.Pool.Open("10.0.3.1", third.Server, &over), 0u);
    EXPECT_TRUE(third.ShutDown());
    EXPECT_EQ(fixture.Pool.GetCount(), 6u);

    // The share: a fourth connection of one address is over it.
    PoolFixture shared(100, 3);
    std::vector<Pair> four(4);
    for (size_t i = 0; i < four.size(); ++i) {
        shared.Pool.Open("10.0.0.1", four[i].Server, &over);
        EXPECT_EQ(over, i == 3 ? 1 : 0) << i;
    }
}

// With every place taken, a connection that has sent no request line for
// half a second goes first, whatever its address holds, the longest silent
// first: each attacking address holding one silent connection cannot keep
// a newcomer out. Where holding the most decides, an IPv4 address counts in
// its /24 and an IPv6 address in its /64. Past the room beyond the bound, a
// newcomer of an address that holds none takes the longest silent place
// however young.
TEST(TRV_HttpConnectionPool, SilentConnectionsGoFirstAndNetworksHoldAsOne)
{
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("127.0.3.200"), "127.0.3");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("::ffff:10.1.2.3"), "10.1.2");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("2001:db8::1:2:3:4"), "2001:db8::/64");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("2001:db8:0:7:ffff::1"), "2001:db8:0:7::/64");

    // Six silent connections of six networks (the bound and half again),
    // 600 ms old: the next of a seventh takes the oldest one's place.
    PoolFixture fixture(4);
    std::vector<Pair> silent(6);
    int over = 0;
    for (size_t i = 0; i < silent.size(); ++i) {
        EXPECT_NE(fixture.Pool.Open("127.0." + std::to_string(10 + i) + ".1", silent[i].Server, &over), 0u) << i;
        fixture.Now += 10;
    }
    fixture.Now += 600;
    Pair fresh;
    const uint64_t freshId = fixture.Pool.Open("127.0.0.250", fresh.Server, &over);
    EXPECT_NE(freshId, 0u);
    EXPECT_TRUE(silent[0].ShutDown());
    EXPECT_FALSE(silent[1].ShutDown());
    fixture.Pool.RequestLine(freshId);
    // A network of three that sent their request lines keeps them before
    // a network's one silent connection.
    PoolFixture spoke(4);
    std::vector<Pair> held(4);
    for (size_t i = 0; i < held.size(); ++i) {
        const uint64_t id = spoke.Pool.Open(i < 3 ? "10.2.0." + std::to_string(i + 1) : "10.3.0.1", held[i].Server,
                                            &over);
        if (i < 3)
            spoke.Pool.RequestLine(id);
    }
    spoke.Now += 600;
    Pair newcomer;
    EXPECT_NE(spoke.Pool.Open("10.4.0.1", newcomer.Server, &over), 0u);
    EXPECT_TRUE(held[3].ShutDown());
    EXPECT_FALSE(held[0].ShutDown());
    // A silent connection whose bytes wait unread in its socket has spoken:
    // the next longest silent goes.
    PoolFixture unread(2);
    std::vector<Pair> waiting(2);
    for (size_t i = 0; i < waiting.size(); ++i) {
        unread.Pool.Open("10.5." + std::to_string(i) + ".1", waiting[i].Server, &over);
        unread.Now += 10;
    }
    unread.Sent[waiting[0].Server].Unread = 40;
    unread.Now += 600;
    Pair late;
    EXPECT_NE(unread.Pool.Open("10.5.9.1", late.Server, &over), 0u);
    EXPECT_FALSE(waiting[0].ShutDown());
    EXPECT_TRUE(waiting[1].ShutDown());
    // Where holding the most decides, three addresses of one /24 (or /64)
    // hold three, more than one address holding two: the oldest of them
    // goes.
    for (const std::vector<std::string>& addresses :
         {std::vector<std::string>{"10.5.0.1", "10.5.0.1", "10.6.0.1", "10.6.0.2", "10.6.0.3"},
          std::vector<std::string>{"2001:db8:1::1", "2001:db8:1::1", "2001:db8:2::1", "2001:db8:2::2",
                                   "2001:db8:2::3"}}) {
        PoolFixture networks(5);
        std::vector<Pair> conns(5);
        for (size_t i = 0; i < conns.size(); ++i) {
            networks.Pool.RequestLine(networks.Pool.Open(addresses[i], conns[i].Server, &over));
            networks.Now += 10;
        }
        networks.Now += 1000;
        Pair other;
        EXPECT_NE(networks.Pool.Open("10.9.0.1", other.Server, &over), 0u);
        EXPECT_FALSE(conns[0].ShutDown()) << addresses[0];
        EXPECT_TRUE(conns[2].ShutDown()) << addresses[2];
        EXPECT_EQ(networks.Pool.GetCount(addresses[0]), 2u);
    }
    // All silent for less than half a second and the room beyond the bound
    // taken: an address that holds none takes the oldest place, one that
    // holds some is shut down.
    PoolFixture young(2);
    std::vector<Pair> quick(3);
    for (size_t i = 0; i < quick.size(); ++i) {
        EXPECT_NE(young.Pool.Open("10.7." + std::to_string(i) + ".1", quick[i].Server, &over), 0u) << i;
        young.Now += 10;
    }
    Pair sameNetwork, newNetwork;
    EXPECT_EQ(young.Pool.Open("10.7.1.1", sameNetwork.Server, &over), 0u);
    EXPECT_TRUE(sameNetwork.ShutDown());
    EXPECT_NE(young.Pool.Open("10.7.1.9", newNetwork.Server, &over), 0u);
    EXPECT_TRUE(quick[0].ShutDown());
    EXPECT_FALSE(quick[1].ShutDown());
    // No silent one, every reply younger than its pace's look: the reply of
    // which its client has taken nothing for longest (100 ms) makes room,
    // not one whose client takes it.
    PoolFixture replies(2);
    std::vector<Pair> readers(3);
    for (size_t i = 0; i < readers.size(); ++i) {
        const uint64_t id = replies.Pool.Open("10.8." + std::to_string(i) + ".1", readers[i].Server, &over);
        replies.Pool.HeadersIn(id);
        replies.Pool.Replying(id);
        replies.Sent[readers[i].Server] = {0, 4096};
    }
    Pair probe;
    EXPECT_EQ(replies.Pool.Open("10.8.1.1", probe.Server, &over), 0u) << "its address holds one";
    replies.Now += 100;
    replies.Sent[readers[0].Server].Acked = 1000;
    Pair reading;
    EXPECT_NE(replies.Pool.Open("10.8.9.1", reading.Server, &over), 0u);
    EXPECT_FALSE(readers[0].ShutDown()) << "its client took some";
    EXPECT_TRUE(readers[1].ShutDown());
    EXPECT_FALSE(readers[2].ShutDown());
}

// A reply gets its time and one more second for every "minimum rate" bytes
// its client took; requests pipelined behind untaken replies continue the
// reply before them, and the one beyond their bound is the connection's last.
TEST(TRV_HttpConnectionPool, RepliesHaveAMinimumRateAndPipelinesABound)
{
    PoolFixture fixture(100);
    Pair slow, pipelined, drained;
    int over = 0;
    const uint64_t slowId = fixture.Pool.Open("127.0.0.2", slow.Server, &over);
    const uint64_t pipelinedId = fixture.Pool.Open("127.0.0.2", pipelined.Server, &over);
    const uint64_t drainedId = fixture.Pool.Open("127.0.0.3", drained.Server, &over);
    fixture.Sent[slow.Server].Acked = 5000;  // before this reply
    for (const uint64_t id : {slowId, pipelinedId, drainedId}) {
        fixture.Pool.HeadersIn(id);
        fixture.Pool.Replying(id);
    }
    fixture.Now += 2500;
    fixture.Sent[slow.Server].Acked = 5100;  // one second more
    fixture.Sent[pipelined.Server] = {0, 4000};
    fixture.Sent[drained.Server] = {300, 0};
    fixture.Pool.Sweep();
    EXPECT_FALSE(slow.ShutDown()) << "2.5 s of 3";
    // Both replies were written; the next requests come.
    for (const uint64_t id : {pipelinedId, drainedId}) {
        fixture.Pool.Completed(id);
        fixture.Pool.RequestLine(id);
        fixture.Pool.HeadersIn(id);
        fixture.Pool.Replying(id);
    }
    fixture.Now += 600;
    fixture.Pool.Sweep();
    EXPECT_TRUE(slow.ShutDown());
    EXPECT_TRUE(pipelined.ShutDown()) << "its reply runs on from the first request: 3.1 s of 3";
    EXPECT_FALSE(drained.ShutDown()) << "its client took the first reply: a new one";
    // Untaken replies: the third request beyond the bound of two is the
    // connection's last, still answered (its reply closes the connection).
    Pair eager;
    const uint64_t eagerId = fixture.Pool.Open("127.0.0.4", eager.Server, &over);
    fixture.Sent[eager.Server] = {0, 100};
    fixture.Pool.HeadersIn(eagerId);
    fixture.Pool.Replying(eagerId);
    for (int request = 1; request <= 3; ++request) {
        fixture.Pool.Completed(eagerId);
        fixture.Pool.RequestLine(eagerId);
        EXPECT_FALSE(eager.ShutDown()) << request;
        EXPECT_EQ(fixture.Pool.IsLast(eagerId), request == 3 ? 1 : 0) << request;
        fixture.Pool.HeadersIn(eagerId);
        fixture.Pool.Replying(eagerId);
    }
}

// With every place taken, a reply behind its minimum rate is given up for a
// new address like a waiting connection; a reply taken at the rate, and a
// connection waiting for the server's own work, are not. While none can
// make room, an address that holds none gets in beyond the bound, up to half
// as many again. A reply waiting in the socket of which the client took
// nothing for a quarter second is behind its rate at once.
TEST(TRV_HttpConnectionPool, SlowRepliesMakeRoomForNewAddresses)
{
    PoolFixture fixture(4);
    std::vector<Pair> held(4);
    std::vector<uint64_t> ids;
    int over = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        ids.push_back(fixture.Pool.Open(i < 3 ? "10.0.1.1" : "10.0.2.1", held[i].Server, &over));
        fixture.Pool.HeadersIn(ids.back());
        if (i == 2)
            fixture.Pool.Working(ids.back());
        else
            fixture.Pool.Replying(ids.back());
    }
    fixture.Now += 800;
    fixture.Sent[held[0].Server].Acked = 1000;  // ten seconds' worth
    // (The third takes the place of the first, which only waits for its
    // request.)
    std::vector<Pair> early(3);
    const char* earlyAddresses[] = {"10.0.9.1", "10.0.9.1", "10.0.10.1"};
    const bool earlyIn[] = {true, false, true};
    for (size_t i = 0; i < early.size(); ++i) {
        const uint64_t id = fixture.Pool.Open(earlyAddresses[i], early[i].Server, &over);
        EXPECT_EQ(id != 0, earlyIn[i]) << "no reply behind its rate yet: " << i;
        fixture.Pool.RequestLine(id);
        if (i < 2) {
            EXPECT_EQ(early[i].ShutDown(), !earlyIn[i]) << i;
        }
    }
    fixture.Now += 1700;
    Pair fresh;
    EXPECT_NE(fixture.Pool.Open("10.0.12.1", fresh.Server, &over), 0u);
    EXPECT_FALSE(held[0].ShutDown()) << "taken at the rate";
    EXPECT_TRUE(held[1].ShutDown()) << "nothing taken in 2.5 s";
    EXPECT_FALSE(held[2].ShutDown()) << "waits for the server";
    EXPECT_FALSE(held[3].ShutDown()) << "its address holds one";
    EXPECT_FALSE(fresh.ShutDown());

    // A client that takes nothing of the reply waiting in its socket.
    PoolFixture untaken(2);
    std::vector<Pair> readers(2);
    for (size_t i = 0; i < readers.size(); ++i) {
        const uint64_t id = untaken.Pool.Open("10.1.1.1", readers[i].Server, &over);
        untaken.Pool.HeadersIn(id);
        untaken.Pool.Replying(id);
    }
    untaken.Sent[readers[0].Server] = {1024, 65536};
    untaken.Sent[readers[1].Server] = {0, 0};
    untaken.Now += 300;
    Pair newcomer;
    EXPECT_NE(untaken.Pool.Open("10.1.2.1", newcomer.Server, &over), 0u);
    untaken.Now += 300;
    Pair another;
    EXPECT_NE(untaken.Pool.Open("10.1.3.1", another.Server, &over), 0u);
    EXPECT_TRUE(readers[0].ShutDown()) << "its reply waits, nothing taken for 300 ms";
    EXPECT_FALSE(readers[1].ShutDown()) << "nothing waits for it";
}

// A minimum rate of 0 gives a body (or a reply) its time in all, not no
// time at all.
TEST(TRV_HttpConnectionPool, ZeroRatesGiveTheTimeInAll)
{
    PoolFixture fixture(100);
    TRV_HttpConnectionPool::Limits limits;
    limits.BodyMs = 2000;
    limits.BodyMinRate = 0;
    limits.ReplyMs = 2000;
    limits.ReplyMinRate = 0;
    fixture.Pool.Configure(limits);
    Pair body, reply;
    int over = 0;
    const uint64_t bodyId = fixture.Pool.Open("127.0.0.2", body.Server, &over);
    const uint64_t replyId = fixture.Pool.Open("127.0.0.2", reply.Server, &over);
    fixture.Pool.HeadersIn(bodyId);
    fixture.Pool.HeadersIn(replyId);
    fixture.Pool.Replying(replyId);
    fixture.Pool.BodyBytes(bodyId, 1000000);
    fixture.Sent[reply.Server].Acked = 1000000;
    fixture.Now += 1900;
    fixture.Pool.Sweep();
    EXPECT_FALSE(body.ShutDown());
    EXPECT_FALSE(reply.ShutDown());
    fixture.Now += 200;
    fixture.Pool.Sweep();
    EXPECT_TRUE(body.ShutDown());
    EXPECT_TRUE(reply.ShutDown());
}

// Past the room beyond the bound, where no silent or untaken connection
// makes room, a newcomer of a network below its share takes the place of
// the network holding the most beyond its share, a reply under way too
// (the longest in its phase); a newcomer of a network at its share, and one
// where no network holds beyond its share, are shut down.
TEST(TRV_HttpConnectionPool, ACrowdedNetworkMakesRoomForNetworksBelowTheirShare)
{
    PoolFixture fixture(4, 2);
    std::vector<Pair> held(6);
    int over = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        const uint64_t id = fixture.Pool.Open("10.0.1." + std::to_string(i + 1), held[i].Server, &over);
        ASSERT_NE(id, 0u) << i;
        fixture.Pool.HeadersIn(id);
        fixture.Pool.Replying(id);
        // Each reply taken as fast as it comes: none is behind its rate.
        fixture.Sent[held[i].Server] = {static_cast<uint64_t>(i) * 1000, 0};
        fixture.Now += 10;
    }
    Pair fresh;
    const uint64_t freshId = fixture.Pool.Open("10.0.9.1", fresh.Server, &over);
    EXPECT_NE(freshId, 0u);
    EXPECT_TRUE(held[0].ShutDown()) << "the longest in its reply";
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_FALSE(held[i].ShutDown()) << i;
    // The same address again (its first connection still open): its
    // network holds one, below its share.
    Pair again;
    EXPECT_NE(fixture.Pool.Open("10.0.9.1", again.Server, &over), 0u);
    EXPECT_TRUE(held[1].ShutDown());
    // At its share it is shut down itself.
    Pair third;
    EXPECT_EQ(fixture.Pool.Open("10.0.9.1", third.Server, &over), 0u);
    EXPECT_TRUE(third.ShutDown());

    // Three networks holding two each: none beyond its share.
    PoolFixture even(4, 2);
    std::vector<Pair> pairs(6);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const uint64_t id = even.Pool.Open("10.0." + std::to_string(i / 2 + 1) + "." + std::to_string(i % 2 + 1),
                                          pairs[i].Server, &over);
        ASSERT_NE(id, 0u) << i;
        even.Pool.HeadersIn(id);
        even.Pool.Replying(id);
    }
    Pair newcomer;
    EXPECT_EQ(even.Pool.Open("10.0.9.1", newcomer.Server, &over), 0u);
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_FALSE(pairs[i].ShutDown()) << i;
}

// Past the room beyond the bound, a silent connection of an address whose
// connection was closed silent before goes before an older one of an
// address never closed so (a client in the middle of its handshake while a
// crowd opens and drops silent connections); after a minute the address is
// one like any other again.
TEST(TRV_HttpConnectionPool, AddressesClosedSilentBeforeGoFirst)
{
    PoolFixture fixture(2);
    std::vector<Pair> first(3);
    int over = 0;
    const char* addresses[] = {"10.1.0.1", "10.2.0.1", "10.3.0.1"};
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(fixture.Pool.Open(addresses[i], first[i].Server, &over), 0u) << i;
        fixture.Now += 10;
    }
    // 10.1.0.1's connection, the oldest silent, goes for a newcomer.
    Pair second;
    EXPECT_NE(fixture.Pool.Open("10.4.0.1", second.Server, &over), 0u);
    EXPECT_TRUE(first[0].ShutDown());
    fixture.Pool.Close(1);
    // 10.1.0.1 comes again: younger than 10.2.0.1's, it goes first.
    fixture.Now += 10;
    Pair again;
    EXPECT_NE(fixture.Pool.Open("10.1.0.1", again.Server, &over), 0u);
    EXPECT_TRUE(first[1].ShutDown()) << "the oldest silent, as no address was marked yet";
    fixture.Pool.Close(2);
    fixture.Now += 10;
    Pair next;
    EXPECT_NE(fixture.Pool.Open("10.5.0.1", next.Server, &over), 0u);
    EXPECT_FALSE(first[2].ShutDown()) << "never closed silent, older";
    EXPECT_TRUE(again.ShutDown()) << "closed silent before";
}
