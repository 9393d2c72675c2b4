// The command server's listening addresses and its bounds on connections
// that have not logged in: in number (in all and per address, a further one
// refused with the reason) and in time (the login time-out from the
// connection's start, for a TLS connection that never logs in too).
#include "net/TRV_VirtualCmdServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/TRV_ReportThrottle.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSocket.h"
#include "net/TRV_NetTransport.h"
#include "libbase/net/NetTestServer.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using net_test::ClientSettings;
using net_test::ServerSettings;
using net_test::TestServer;

namespace {

// A plain TCP connection to the loopback address of the family; -1 when it
// cannot be made.
int ConnectPlain(int family, uint16_t port)
{
    int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int connected = -1;
    if (family == AF_INET) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    } else {
        sockaddr_in6 address = {};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    if (connected != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A plain TCP connection from a loopback source address; -1 when it
// cannot be made.
int ConnectPlainFrom(const std::string& source, uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (inet_pton(AF_INET, source.c_str(), &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// 1 when the server closes the connection within the seconds.
int ClosedByServer(int fd, int seconds)
{
    pollfd entry = {fd, POLLIN, 0};
    if (poll(&entry, 1, seconds * 1000) <= 0)
        return 0;
    char byte = 0;
    return recv(fd, &byte, 1, 0) <= 0 ? 1 : 0;
}

bool HasIpv6Loopback()
{
    int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 address = {};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

}  // namespace

TEST(VirtualCmdServer, ListensOnEachAddressOfItsListOnOnePort)
{
    TempDir dir;
    TRV_NetSettings settings = ServerSettings(dir);
    settings.BindAddress = "127.0.0.1, ::1";
    uint32_t error = 0;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    int v4 = ConnectPlain(AF_INET, server.GetPort());
    EXPECT_GE(v4, 0);
    close(v4);
    if (HasIpv6Loopback()) {
        int v6 = ConnectPlain(AF_INET6, server.GetPort());
        EXPECT_GE(v6, 0);
        close(v6);
    }
    // An address the list does not name is not listened on.
    TRV_NetSettings only6 = ServerSettings(dir);
    only6.BindAddress = "::1";
    TestServer other(only6, &error);
    if (other.IsObjectValid()) {
        EXPECT_LT(ConnectPlain(AF_INET, other.GetPort()), 0);
    }
    // An address that is not one fails the start.
    TRV_NetSettings bad = ServerSettings(dir);
    bad.BindAddress = "127.0.0.1,not-an-address";
    TestServer refused(bad, &error);
    EXPECT_FALSE(refused.IsObjectValid());
}

TEST(VirtualCmdServer, ConnectionsWithoutLoginAreBoundedInNumberAndTime)
{
    TempDir dir;
    uint32_t error = 0;
    // The bound in all and the bound per address, each alone.
    struct Case {
        uint32_t InAll;
        uint32_t PerAddress;
        const char* Refusal;
    } cases[] = {{2, 0, "too many connections waiting for their login"},
                 {0, 2, "too many connections waiting for their login from this address"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.InAll) + "/" + std::to_string(c.PerAddress));
        TRV_NetSettings settings = ServerSettings(dir);
        settings.MaxLoginConnections = c.InAll;
        settings.MaxLoginConnectionsPerAddress = c.PerAddress;
        settings.LoginTimeout = 1000;
        TestServer server(settings, &error);
        ASSERT_TRUE(server.IsObjectValid()) << error;
        // Two that never start TLS take the room; a third is refused at
        // once, and told why.
        int held[2] = {ConnectPlain(AF_INET, server.GetPort()), ConnectPlain(AF_INET, server.GetPort())};
        ASSERT_GE(held[0], 0);
        ASSERT_GE(held[1], 0);
        ASSERT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 2; }));
        TRV_NetTransport third(ClientSettings(dir));
        EXPECT_FALSE(third.Connect("127.0.0.1", server.GetPort(), 3000, &error));
        EXPECT_EQ(third.GetRefusal(), c.Refusal);
        EXPECT_EQ(server.GetAgentCount(), 2u);
        // The time-out closes both.
        for (int fd : held) {
            EXPECT_EQ(ClosedByServer(fd, 10), 1);
            close(fd);
        }
    }

    TRV_NetSettings settings = ServerSettings(dir);
    settings.MaxLoginConnectionsPerAddress = 2;
    settings.LoginTimeout = 1500;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    // A TLS client that logs in stays past the time-out; one that never
    // logs in (connected after it) is closed by it.
    TRV_NetTransport idle(ClientSettings(dir));
    TRV_NetTransport member(ClientSettings(dir));
    ASSERT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 0; }));
    ASSERT_TRUE(member.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
    ASSERT_TRUE(idle.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
    TRV_NetMessage login("Login"), reply;
    ASSERT_TRUE(member.SendMessageA(0, &login, &error) && member.WaitForMessage(5000, &reply, &error));
    EXPECT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 1; }));
    TRV_NetMessage echo("Echo");
    echo.AddField("Text", "still here");
    ASSERT_TRUE(member.SendMessageA(0, &echo, &error) && member.WaitForMessage(5000, &reply, &error)) << error;
    EXPECT_STREQ(reply.GetData()->GetField("Text"), "still here");
}

// A flood of connections from many addresses that end without a login
// (no TLS handshake, or no login in time) writes a line per address and
// minute, at most ten a minute of each kind; the next minute begins with
// one line of the rest, and an address's next line tells how many of its
// own went unwritten. So does the failed handshake of a client that sends
// none, naming its address. The lines' clock stands still but where the
// test moves it on.
TEST(VirtualCmdServer, AFloodOfConnectionsWithoutALoginWritesALineAnAddressAMinute)
{
    TempDir dir;
    struct Case {
        bool Tls;  // the client finishes its handshake
        const char* Line;
        const char* Summary;
    } const cases[] = {
        {false, "no TLS handshake within 300 ms, connection closed", "Connections closed without a TLS handshake: "},
        {true, "no login within 1 seconds, connection closed", "Connections closed without a login in time: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TRV_NetSettings settings = ServerSettings(dir);
        settings.HandshakeTimeout = 300;
        settings.LoginTimeout = 1000;
        uint32_t error = 0;
        TestServer server(settings, &error);
        ASSERT_TRUE(server.IsObjectValid()) << error;
        auto now = std::make_shared<std::atomic<int64_t>>(0);
        server.SetReportClock([now] { return now->load(); });
        TRV_NetSocket::GetHandshakeReports().SetClock([now] { return now->load(); });
        ReportCapture capture;
        // Connections from the addresses at once, each left to its end.
        auto flood = [&](const std::vector<std::string>& sources) {
            std::vector<int> plain;
            std::vector<std::unique_ptr<TRV_NetTransport>> secure;
            for (const std::string& source : sources) {
                if (c.Tls) {
                    TRV_NetSettings from = ClientSettings(dir);
                    from.SourceAddress = source;
                    secure.push_back(std::make_unique<TRV_NetTransport>(from));
                    ASSERT_TRUE(secure.back()->Connect("127.0.0.1", server.GetPort(), 5000, &error)) << error;
                } else {
                    plain.push_back(ConnectPlainFrom(source, server.GetPort()));
                    ASSERT_GE(plain.back(), 0) << source;
                }
            }
            for (int fd : plain) {
                EXPECT_EQ(ClosedByServer(fd, 10), 1);
                close(fd);
            }
            for (auto& client : secure) {
                TRV_NetMessage reply;
                EXPECT_FALSE(client->WaitForMessage(10000, &reply, &error));
            }
            ASSERT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 0; }));
        };
        // The first address three times, then nineteen others: ten lines,
        // the first address's first among them.
        const std::string first = "127.0.3.1";
        flood({first, first, first});
        std::vector<std::string> others;
        for (int i = 2; i <= 20; ++i)
            others.push_back("127.0.3." + std::to_string(i));
        flood(others);
        now->store(60000);
        flood({first});
        const std::vector<std::string> lines = capture.Holding(c.Line);
        ASSERT_EQ(lines.size(), 11u);
        const std::string& last = lines.back();
        EXPECT_TRUE(capture.Contains(std::string(c.Summary) +
                                     "12 more from 11 addresses in the last minute, not written one by one"));
        EXPECT_NE(last.find("from " + first + ": "), std::string::npos) << last;
        EXPECT_NE(last.find(" (and 2 more from this address since its last line)"), std::string::npos) << last;
        const std::vector<std::string> failed = capture.Holding("TLS handshake with a client failed from ");
        TRV_NetSocket::GetHandshakeReports().SetClock(nullptr);
        if (c.Tls) {
            EXPECT_TRUE(failed.empty()) << failed.front();
            continue;
        }
        ASSERT_EQ(failed.size(), 11u);
        EXPECT_EQ(failed.front().rfind("TLS handshake with a client failed from " + first + ": ", 0), 0u)
            << failed.front();
        EXPECT_EQ(failed.back().rfind("TLS handshake with a client failed from " + first + ": ", 0), 0u)
            << failed.back();
        EXPECT_NE(failed.back().find(" (and 2 more from this address since its last line)"), std::string::npos)
            << failed.back();
        EXPECT_TRUE(capture.Contains(
            "TLS handshake with a client failed: 12 more from 11 addresses in the last minute, not written one by one"));
    }
}

// Refusals from 1,000 rotating addresses, each address refused between
// connections let in (its second one past the bound per address), write a
// line per address and minute, at most ten a minute; the next minute begins
// with one line of the rest.
TEST(VirtualCmdServer, RefusalsFromRotatingAddressesWriteALineAnAddressAMinute)
{
    TempDir dir;
    TRV_NetSettings settings = ServerSettings(dir);
    settings.MaxLoginConnections = 0;
    settings.MaxLoginConnectionsPerAddress = 1;
    settings.HandshakeTimeout = 5000;
    uint32_t error = 0;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    server.SetReportClock([now] { return now->load(); });
    ReportCapture capture;
    const auto address = [](int i) { return "127.0." + std::to_string(10 + i / 250) + "." + std::to_string(1 + i % 250); };
    // A refused TLS client's connect returns once the server has taken
    // every connection before it.
    const auto refusedTls = [&](const std::string& source) {
        TRV_NetSettings from = ClientSettings(dir);
        from.SourceAddress = source;
        TRV_NetTransport client(from);
        EXPECT_FALSE(client.Connect("127.0.0.1", server.GetPort(), 10000, &error)) << source;
    };
    // The first address is refused three times; each connection let in
    // stays open until its batch of 100 addresses is done.
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<int> open;
        for (int i = batch * 100; i < (batch + 1) * 100; ++i) {
            open.push_back(ConnectPlainFrom(address(i), server.GetPort()));
            ASSERT_GE(open.back(), 0) << address(i);
            if (i + 1 == (batch + 1) * 100) {
                refusedTls(address(i));
                continue;
            }
            for (int refused = 0; refused < (i == 0 ? 3 : 1); ++refused) {
                open.push_back(ConnectPlainFrom(address(i), server.GetPort()));
                ASSERT_GE(open.back(), 0) << address(i);
            }
        }
        for (int fd : open)
            close(fd);
        ASSERT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 0; }));
    }
    EXPECT_EQ(capture.Holding("new ones are refused").size(), 10u);
    now->store(60000);
    const int last = ConnectPlainFrom(address(0), server.GetPort());
    refusedTls(address(0));
    close(last);
    EXPECT_TRUE(capture.Contains("Connections refused while too many had not logged in: 992 more from 991 addresses "
                                 "in the last minute, not written one by one"));
    const std::vector<std::string> lines = capture.Holding("new ones are refused");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_NE(lines.front().find("from " + address(0) + ")"), std::string::npos) << lines.front();
    EXPECT_TRUE(test_support::Eventually([&] { return server.GetAgentCount() == 0; }));
}

// The greeting's connection number tells nobody how many connections came
// before: successive connections get numbers that do not count up.
TEST(VirtualCmdServer, TheGreetingsConnectionIdIsRandom)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 4; ++i) {
        TRV_NetTransport client(ClientSettings(dir));
        ASSERT_TRUE(client.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
        ids.push_back(client.GetConnectionId());
    }
    int counting = 0;
    for (size_t i = 1; i < ids.size(); ++i)
        counting += ids[i] == ids[i - 1] + 1 ? 1 : 0;
    EXPECT_EQ(counting, 0) << ids[0] << " " << ids[1] << " " << ids[2] << " " << ids[3];
    for (uint32_t id : ids)
        EXPECT_NE(id, 0u);
}

// A connection that waits for its login and keeps no pace is closed when
// the slots are full and another address comes: the client is told why,
// in place of an answer, and its next call fails with that reason.
TEST(VirtualCmdServer, AConnectionClosedForANewerOneIsToldWhy)
{
    TempDir dir;
    uint32_t error = 0;
    TRV_NetSettings settings = ServerSettings(dir);
    settings.MaxLoginConnections = 1;
    settings.LoginTimeout = 20000;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    TRV_NetTransport idle(ClientSettings(dir));
    ASSERT_TRUE(idle.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
    std::atomic<int> told{0};
    uint32_t idleError = 0;
    std::thread waiter([&] {
        TRV_NetMessage reply;
        idle.WaitForMessage(20000, &reply, &idleError);
        told.store(1);
    });
    // New addresses come until the idle one has kept no pace long enough
    // to be closed for one of them (those before get the burst's room).
    std::vector<std::unique_ptr<TRV_NetTransport>> newer;
    EXPECT_TRUE(test_support::Eventually(
        [&] {
            if (told.load())
                return true;
            TRV_NetSettings from = ClientSettings(dir);
            from.SourceAddress = "127.0.0." + std::to_string(2 + newer.size());
            newer.push_back(std::make_unique<TRV_NetTransport>(from));
            uint32_t ignored = 0;
            newer.back()->Connect("127.0.0.1", server.GetPort(), 3000, &ignored);
            return told.load() == 1;
        },
        test_support::kEventuallyBoundMs, 250));
    waiter.join();
    EXPECT_EQ(idleError, static_cast<uint32_t>(ECONNREFUSED));
    EXPECT_EQ(idle.GetRefusal(), "closed while it waited for its login, to make room for a newer connection");
}

// A connection that has not logged in is held to small messages: the
// length a frame announces is set aside before its bytes come, so a stranger
// must not make the server hold megabytes. Once logged in, the same message
// is answered.
TEST(VirtualCmdServer, AMessageBeforeTheLoginIsSmall)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    struct Case {
        bool LoggedIn;
        size_t Size;
        bool Answered;
    } cases[] = {{false, 1000, true}, {false, 200 * 1000, false}, {true, 200 * 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.LoggedIn) + "/" + std::to_string(c.Size));
        TRV_NetTransport client(ClientSettings(dir));
        ASSERT_TRUE(client.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
        TRV_NetMessage reply;
        if (c.LoggedIn) {
            TRV_NetMessage login("Login");
            ASSERT_TRUE(client.SendMessageA(0, &login, &error) && client.WaitForMessage(5000, &reply, &error));
        }
        const std::string text(c.Size, 'x');
        TRV_NetMessage echo("Echo");
        echo.AddField("Text", text.c_str());
        const bool answered =
            client.SendMessageA(0, &echo, &error) && client.WaitForMessage(5000, &reply, &error) != 0;
        EXPECT_EQ(answered, c.Answered);
        if (answered) {
            EXPECT_EQ(std::string(reply.GetData()->GetField("Text")), text);
        }
    }
}

// An address a client logged in from before has a place of its own: when
// strangers from ever new addresses hold every slot and the burst's room
// beyond them, a stranger is refused and the proven address still gets in;
// none of its connections is closed for a newer stranger.
TEST(VirtualCmdServer, AnAddressThatLoggedInBeforeHasAPlaceOfItsOwn)
{
    TempDir dir;
    uint32_t error = 0;
    TRV_NetSettings settings = ServerSettings(dir);
    settings.MaxLoginConnections = 2;
    settings.LoginTimeout = 30000;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    {
        TRV_NetTransport member(ClientSettings(dir));
        ASSERT_TRUE(member.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
        TRV_NetMessage login("Login"), reply;
        ASSERT_TRUE(member.SendMessageA(0, &login, &error) && member.WaitForMessage(5000, &reply, &error));
    }
    EXPECT_EQ(server.IsProvenAddress("127.0.0.1"), 1);
    EXPECT_EQ(server.IsProvenAddress("127.0.0.2"), 0);
    // Strangers, each of its own address, until one is refused (the slots
    // and the burst's room beyond them are held).
    std::vector<std::unique_ptr<TRV_NetTransport>> strangers;
    std::string refusal;
    for (int i = 0; i < 16 && refusal.empty(); ++i) {
        TRV_NetSettings from = ClientSettings(dir);
        from.SourceAddress = "127.0.0." + std::to_string(2 + i);
        strangers.push_back(std::make_unique<TRV_NetTransport>(from));
        uint32_t ignored = 0;
        if (!strangers.back()->Connect("127.0.0.1", server.GetPort(), 3000, &ignored))
            refusal = strangers.back()->GetRefusal();
    }
    EXPECT_EQ(refusal, "too many connections waiting for their login");
    TRV_NetTransport again(ClientSettings(dir));
    EXPECT_TRUE(again.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << again.GetRefusal();
    TRV_NetMessage login("Login"), reply;
    EXPECT_TRUE(again.SendMessageA(0, &login, &error) && again.WaitForMessage(5000, &reply, &error)) << error;
}
