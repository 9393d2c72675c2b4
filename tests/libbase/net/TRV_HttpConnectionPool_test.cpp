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
    TRV_HttpConnectionPool::Limits Limits;
    explicit PoolFixture(uint32_t connections, uint32_t perAddress = 0)
    {
        Limits.Connections = connections;
        Limits.PerAddress = perAddress;
        Limits.HeaderMs = 2000;
        Limits.BodyMs = 2000;
        Limits.BodyMinRate = 100;
        Limits.KeepAliveMs = 3000;
        Limits.BusyKeepAliveMs = 1000;
        Limits.ReplyMs = 2000;
        Limits.ReplyMinRate = 100;
        Limits.PipelinedRequests = 2;
        Pool.Configure(Limits);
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

// With every place taken, a new connection takes the place of a
// connection whose request was read (here: its body under way) of the
// addresses that hold the most, the longest waiting; where none can go it
// is let in and told to wait (TRV_HTTP_POOL_FULL: answered "503"), no
// connection shut down for it.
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
        fixture.Pool.HeadersIn(ids.back());
        EXPECT_EQ(over, 0) << i;
        fixture.Now += 10;
    }
    // The oldest of 10.0.1.1 is in its reply: the next oldest goes.
    fixture.Pool.Replying(ids[0]);
    Pair fresh;
    const uint64_t freshId = fixture.Pool.Open("10.0.9.1", fresh.Server, &over);
    EXPECT_NE(freshId, 0u);
    EXPECT_EQ(over, 0);
    fixture.Pool.RequestLine(freshId);
    EXPECT_TRUE(held[1].ShutDown());
    EXPECT_FALSE(held[0].ShutDown());
    EXPECT_FALSE(fresh.ShutDown());
    EXPECT_EQ(fixture.Pool.GetCount(), 6u);
    EXPECT_EQ(fixture.Pool.GetCount("10.0.1.1"), 2u);
    // 10.0.1.1 and 10.0.2.1 hold two each, 10.0.3.1 and 10.0.9.1 one: a
    // second one of 10.0.3.1 does not take a place its connection has held
    // for less than a turn (the two networks would only trade it): it is
    // told to wait ...
    Pair early;
    const uint64_t earlyId = fixture.Pool.Open("10.0.3.1", early.Server, &over);
    EXPECT_NE(earlyId, 0u);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL);
    EXPECT_FALSE(early.ShutDown());
    EXPECT_FALSE(held[2].ShutDown());
    fixture.Pool.Close(earlyId);
    // ... but after one, that of the longest waiting of those two addresses
    // (the third of 10.0.1.1).
    fixture.Now += 1000;
    Pair second;
    const uint64_t secondId = fixture.Pool.Open("10.0.3.1", second.Server, &over);
    EXPECT_NE(secondId, 0u);
    EXPECT_EQ(over, 0);
    fixture.Pool.RequestLine(secondId);
    EXPECT_TRUE(held[2].ShutDown());
    EXPECT_FALSE(held[3].ShutDown());
    // 10.0.2.1 and 10.0.3.1 hold two, no network more: a third of 10.0.3.1
    // is told to wait.
    Pair third;
    EXPECT_NE(fixture.Pool.Open("10.0.3.1", third.Server, &over), 0u);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL);
    EXPECT_FALSE(third.ShutDown());
    for (size_t i = 3; i < held.size(); ++i)
        EXPECT_FALSE(held[i].ShutDown()) << i;
    EXPECT_EQ(fixture.Pool.GetCount(), 7u);

    // The share: a fourth connection of one address is over it.
    PoolFixture shared(100, 3);
    std::vector<Pair> four(4);
    for (size_t i = 0; i < four.size(); ++i) {
        shared.Pool.Open("10.0.0.1", four[i].Server, &over);
        EXPECT_EQ(over, i == 3 ? TRV_HTTP_POOL_OVER_SHARE : 0) << i;
    }
}

// A connection whose request has not been read whole (silent, in its TLS
// handshake, or its headers under way) is never shut down to make room,
// however long it has been so: a newcomer is told to wait. Where holding
// the most decides, an IPv4 address counts in its /24, an IPv6 address in
// its /64 and in its /48.
TEST(TRV_HttpConnectionPool, UnreadRequestsAreNeverClosedForRoomAndNetworksHoldAsOne)
{
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("127.0.3.200"), "127.0.3");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("::ffff:10.1.2.3"), "10.1.2");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("2001:db8::1:2:3:4"), "2001:db8::/64");
    EXPECT_EQ(TRV_HttpConnectionPool::NetworkOf("2001:db8:0:7:ffff::1"), "2001:db8:0:7::/64");
    EXPECT_EQ(TRV_HttpConnectionPool::WideNetworkOf("2001:db8:5:7:ffff::1"), "2001:db8:5::/48");
    EXPECT_EQ(TRV_HttpConnectionPool::WideNetworkOf("127.0.3.200"), "");
    EXPECT_EQ(TRV_HttpConnectionPool::WideNetworkOf("::ffff:10.1.2.3"), "");

    // Four connections of four networks fill the bound: two silent, one
    // half through its headers, one whose request line came on a
    // connection kept open. Newcomers of new networks, after a tenth of a
    // second and after a minute, are let in to be told to wait.
    PoolFixture fixture(4);
    std::vector<Pair> unread(4);
    std::vector<uint64_t> ids;
    int over = 0;
    for (size_t i = 0; i < unread.size(); ++i) {
        ids.push_back(fixture.Pool.Open("127.0." + std::to_string(10 + i) + ".1", unread[i].Server, &over));
        fixture.Now += 10;
    }
    fixture.Pool.RequestLine(ids[2]);
    fixture.Pool.RequestLine(ids[3]);
    fixture.Pool.HeadersIn(ids[3]);
    fixture.Pool.Replying(ids[3]);
    fixture.Pool.Completed(ids[3]);
    fixture.Pool.RequestLine(ids[3]);
    fixture.Limits.HeaderMs = 120000;
    fixture.Pool.Configure(fixture.Limits);
    for (const int64_t wait : {100, 60000}) {
        fixture.Now += wait;
        Pair fresh;
        const uint64_t freshId = fixture.Pool.Open("127.0.0.250", fresh.Server, &over);
        EXPECT_NE(freshId, 0u);
        EXPECT_EQ(over, TRV_HTTP_POOL_FULL) << wait;
        for (size_t i = 0; i < unread.size(); ++i)
            EXPECT_FALSE(unread[i].ShutDown()) << wait << " " << i;
        fixture.Pool.Close(freshId);
    }
    // Where holding the most decides, three addresses of one /24 (or /64,
    // or three /64 of one /48) hold three, more than one address holding
    // two: the oldest of them goes.
    for (const std::vector<std::string>& addresses :
         {std::vector<std::string>{"10.5.0.1", "10.5.0.1", "10.6.0.1", "10.6.0.2", "10.6.0.3"},
          std::vector<std::string>{"2001:db8:1::1", "2001:db8:1::1", "2001:db8:2::1", "2001:db8:2::2",
                                   "2001:db8:2::3"},
          std::vector<std::string>{"2001:db8:1::1", "2001:db8:1::1", "2001:db8:5:1::1", "2001:db8:5:2::1",
                                   "2001:db8:5:3::1"}}) {
        PoolFixture networks(5);
        std::vector<Pair> conns(5);
        for (size_t i = 0; i < conns.size(); ++i) {
            const uint64_t id = networks.Pool.Open(addresses[i], conns[i].Server, &over);
            networks.Pool.RequestLine(id);
            networks.Pool.HeadersIn(id);
            networks.Now += 10;
        }
        networks.Now += 1000;
        Pair other;
        EXPECT_NE(networks.Pool.Open("10.9.0.1", other.Server, &over), 0u);
        EXPECT_EQ(over, 0);
        EXPECT_FALSE(conns[0].ShutDown()) << addresses[0];
        EXPECT_TRUE(conns[2].ShutDown()) << addresses[2];
        EXPECT_EQ(networks.Pool.GetCount(addresses[0]), 2u);
    }
    // Every reply under way keeping pace: a newcomer is told to wait.
    PoolFixture replies(2);
    std::vector<Pair> readers(2);
    for (size_t i = 0; i < readers.size(); ++i) {
        const uint64_t id = replies.Pool.Open("10.8." + std::to_string(i) + ".1", readers[i].Server, &over);
        replies.Pool.HeadersIn(id);
        replies.Pool.Replying(id);
        replies.Sent[readers[i].Server] = {0, 4096};
    }
    Pair probe;
    EXPECT_NE(replies.Pool.Open("10.8.9.1", probe.Server, &over), 0u);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL);
    EXPECT_FALSE(readers[0].ShutDown());
    EXPECT_FALSE(readers[1].ShutDown());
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
// make room, newcomers are told to wait. A reply waiting in the socket of
// which the client took nothing for a quarter second is behind its rate at
// once.
TEST(TRV_HttpConnectionPool, SlowRepliesMakeRoomForNewAddresses)
{
    PoolFixture fixture(4, 4);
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
    // No reply behind its rate yet: newcomers are told to wait (and
    // closed once answered).
    std::vector<Pair> early(3);
    const char* earlyAddresses[] = {"10.0.9.1", "10.0.9.1", "10.0.10.1"};
    for (size_t i = 0; i < early.size(); ++i) {
        const uint64_t id = fixture.Pool.Open(earlyAddresses[i], early[i].Server, &over);
        EXPECT_NE(id, 0u) << i;
        EXPECT_EQ(over, TRV_HTTP_POOL_FULL) << i;
        EXPECT_FALSE(early[i].ShutDown()) << i;
        fixture.Pool.Close(id);
    }
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_FALSE(held[i].ShutDown()) << i;
    fixture.Now += 1700;
    Pair fresh;
    EXPECT_NE(fixture.Pool.Open("10.0.12.1", fresh.Server, &over), 0u);
    EXPECT_FALSE(held[0].ShutDown()) << "taken at the rate";
    EXPECT_TRUE(held[1].ShutDown()) << "nothing taken in 2.5 s";
    EXPECT_FALSE(held[2].ShutDown()) << "waits for the server";
    EXPECT_FALSE(held[3].ShutDown()) << "its address holds one";
    EXPECT_FALSE(fresh.ShutDown());

    // A client that takes nothing of the reply waiting in its socket.
    PoolFixture untaken(2, 4);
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
    const uint64_t newcomerId = untaken.Pool.Open("10.1.2.1", newcomer.Server, &over);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL) << "its client took some 300 ms ago";
    untaken.Pool.Close(newcomerId);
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

// Where no waiting connection or slow reply makes room, a newcomer of a
// network below its share takes the place of the network holding the most
// beyond its share, a reply under way too (the longest in its phase); a
// newcomer of a network at its share, and one where no network holds
// beyond its share, are told to wait.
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
    // At its share it is told to wait.
    Pair third;
    EXPECT_NE(fixture.Pool.Open("10.0.9.1", third.Server, &over), 0u);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL);
    EXPECT_FALSE(third.ShutDown());
    for (size_t i = 2; i < held.size(); ++i)
        EXPECT_FALSE(held[i].ShutDown()) << i;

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
    EXPECT_NE(even.Pool.Open("10.0.9.1", newcomer.Server, &over), 0u);
    EXPECT_EQ(over, TRV_HTTP_POOL_FULL);
    EXPECT_FALSE(newcomer.ShutDown());
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_FALSE(pairs[i].ShutDown()) << i;
}

// A connection idle after its reply has no turn: a newcomer takes its place
// at once. Nor has the next connection of an address whose connection was
// closed for another: a crowd whose connections are closed for newcomers
// and come again at once does not take the places back in turn.
TEST(TRV_HttpConnectionPool, IdleConnectionsAndAddressesClosedForRoomHaveNoTurn)
{
    PoolFixture idle(1);
    Pair answered, newcomer;
    int over = 0;
    const uint64_t answeredId = idle.Pool.Open("10.1.0.1", answered.Server, &over);
    idle.Pool.RequestLine(answeredId);
    idle.Pool.HeadersIn(answeredId);
    idle.Pool.Replying(answeredId);
    idle.Pool.Completed(answeredId);
    EXPECT_NE(idle.Pool.Open("10.2.0.1", newcomer.Server, &over), 0u);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(answered.ShutDown()) << "idle 0 ms";

    PoolFixture fixture(2);
    Pair a1, b1, c1, a2, d1;
    const auto openReading = [&](const char* address, const Pair& pair) {
        const uint64_t id = fixture.Pool.Open(address, pair.Server, &over);
        fixture.Pool.RequestLine(id);
        fixture.Pool.HeadersIn(id);
        return id;
    };
    const uint64_t a1Id = openReading("10.1.0.1", a1);
    const uint64_t b1Id = openReading("10.2.0.1", b1);
    fixture.Now += 1000;
    // Both past their turn: the older of 10.1.0.1 goes.
    openReading("10.3.0.1", c1);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(a1.ShutDown());
    fixture.Pool.Close(a1Id);
    // 10.1.0.1 comes again and takes 10.2.0.1's place, past its turn.
    openReading("10.1.0.1", a2);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(b1.ShutDown());
    fixture.Pool.Close(b1Id);
    // 10 ms later both 10.3.0.1's and 10.1.0.1's connections are young:
    // 10.3.0.1's has its turn, 10.1.0.1's, after one closed for room, none.
    fixture.Now += 10;
    openReading("10.4.0.1", d1);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(a2.ShutDown());
    EXPECT_FALSE(c1.ShutDown());
}
