#include "net/TRV_HttpServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/TRV_NetSettings.h"
#include "support/CommandOutput.h"
#include "support/CpuWait.h"
#include "support/Eventually.h"
#include "support/HttpDefaults.h"
#include "support/HttpTestClient.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/TlsProbe.h"

namespace {

// Pages: "/page" (a form with the token of session "s1"), "/post" (checks
// the token of session "s1" and echoes the field "name"), "/feed" (data),
// "/file" (a file), anything else fails.
class TestHttpServer : public TRV_HttpServer {
public:
    explicit TestHttpServer(std::string file) : TRV_HttpServer("1.0"), m_File(std::move(file)) {}
    ~TestHttpServer() override { StopAll(); }

    int HandleRequest(TRV_HttpRequest* request, TRV_HttpReply* reply) override
    {
        tagTRV_HTTP_WEB_DATA data;
        data.Request = request;
        data.Reply = reply;
        snprintf(data.SessionId, sizeof(data.SessionId), "s1");
        const std::string& url = request->GetUrl();
        if (url.rfind("/page", 0) == 0) {
            char token[260];
            BuildPostToken(&data, token, sizeof(token), "");
            reply->Page.OpenPage("Test <Page>");
            reply->Page.AddString("<form><input type=hidden name='token' value='%s'></form>", token);
            return 1;
        }
        if (url.rfind("/post", 0) == 0) {
            if (!ValidatePostToken(&data, ""))
                return 1;
            std::string name;
            request->GetPostField("name", &name);
            if (name == "redirect")
                return reply->Page.RedirectTo("page");
            reply->Page.AddString("name=[%s] count=%zu", name.c_str(), request->GetPostValues("cid").size());
            return 1;
        }
        if (url.rfind("/later", 0) == 0) {
            // Made by a worker once the test opens the gate; "busy" when
            // the workers' queue is full.
            reply->Later.Urgent = url.find("urgent") != std::string::npos;
            reply->Later.Known = url.find("known") != std::string::npos;
            if (url.find("revoked") != std::string::npos)
                reply->Later.StillUrgent = [this] { return !Revoked.load(); };
            reply->Later.Work = [this, url](TRV_HttpReply* later) {
                ++Started;
                {
                    std::lock_guard<std::mutex> guard(OrderLock);
                    Order.push_back(url);
                }
                Gate.wait();
                later->Page.AddString("made later: %s", url.c_str());
                return 1;
            };
            reply->Later.Refused = [](TRV_HttpReply* later) {
                later->StatusCode = 429;
                later->Page.AddString("busy");
            };
            return 1;
        }
        if (url == "/big") {
            reply->ReplyKind = TRV_HTTP_REPLY_DATA;
            return reply->Data.SetData(std::string(256 * 1024, 'b'), "text/plain");
        }
        if (url == "/feed") {
            reply->ReplyKind = TRV_HTTP_REPLY_DATA;
            reply->DynamicContent = 1;
            return reply->Data.SetData("<feed/>", "text/xml");
        }
        if (url == "/file") {
            reply->ReplyKind = TRV_HTTP_REPLY_FILE;
            reply->FileName = m_File;
            reply->FileDisposition = "attachment; filename=\"a.txt\"";
            return 1;
        }
        return 0;
    }

    std::shared_future<void> Gate;
    std::atomic<int> Started{0};
    // The later work in the order it ran; Revoked takes back the urgency
    // of the "revoked" ones.
    std::mutex OrderLock;
    std::vector<std::string> Order;
    std::atomic<bool> Revoked{false};

private:
    std::string m_File;
};

struct ServerFixture {
    TempDir Dir;
    std::unique_ptr<TestHttpServer> Server;
    uint16_t Port = 0;

    explicit ServerFixture(const tagTRV_HTTP_SETTINGS& settings = tagTRV_HTTP_SETTINGS())
    {
        std::ofstream(Dir / "a.txt") << "file body";
        Server = std::make_unique<TestHttpServer>(Dir / "a.txt");
        uint32_t error = 0;
        EXPECT_EQ(Server->StartProcess(0, settings, &error), 1) << error;
        Port = Server->GetPort();
    }
};

}  // namespace

// A client address over its share of connections gets a reply that tells it
// to come back ("503" with "Retry-After") rather than a closed connection;
// once one of its connections closes, the next is served.
TEST(TRV_HttpServer, AnswersConnectionsOverTheAddressLimitWithServiceUnavailable)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.PerAddressLimit = 2;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    const std::string request = "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<int> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(http_test::Open(fixture.Port, request, "127.0.0.3"));
        ASSERT_GE(held.back(), 0);
        EXPECT_NE(http_test::ReadUntil(held.back(), "<feed/>", 20000).find("<feed/>"), std::string::npos) << i;
    }
    // One more connection that waits, and one that asks: the one that asks
    // is told to come back, and its connection closed.
    const int waiting = http_test::Open(fixture.Port, "", "127.0.0.3");
    ASSERT_GE(waiting, 0);
    const int over = http_test::Open(fixture.Port, request, "127.0.0.3");
    ASSERT_GE(over, 0);
    const std::string busy = http_test::ReadToClose(over, 20000);
    close(over);
    EXPECT_EQ(busy.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << busy;
    EXPECT_NE(busy.find("Retry-After: 1\r\n"), std::string::npos) << busy;
    // The connections within the share are still served while the address
    // holds more; the one beyond it is not.
    ASSERT_TRUE(http_test::SendAll(held[0], request));
    EXPECT_NE(http_test::ReadUntil(held[0], "<feed/>", 20000).find("<feed/>"), std::string::npos);
    ASSERT_TRUE(http_test::SendAll(waiting, request));
    EXPECT_EQ(http_test::ReadToClose(waiting, 20000).rfind("HTTP/1.1 503", 0), 0u);
    close(waiting);
    // Another address is not held back.
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/feed", {}, "", 5000).Body, "<feed/>");
    close(held.back());
    held.pop_back();
    EXPECT_TRUE(test_support::Eventually([&] {
        const int fd = http_test::Open(
            fixture.Port, "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", "127.0.0.3");
        const bool served = fd >= 0 && http_test::ReadUntil(fd, "<feed/>", 20000).find("<feed/>") != std::string::npos;
        if (fd >= 0)
            close(fd);
        return served;
    }));
    for (const int fd : held)
        close(fd);
}

// A server that holds all the connections it may, none of whose requests
// was read whole (silent, or half a request line), tells a newcomer to wait
// ("503" with "Retry-After") and closes none of them for it; once they go,
// the newcomer is served. The process may open as many files as its hard
// limit allows.
TEST(TRV_HttpServer, AFullServerTellsNewcomersToWaitAndClosesNoUnreadRequest)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.ConnectionLimit = 8;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    struct rlimit files = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    EXPECT_EQ(files.rlim_cur, files.rlim_max);
    // The pool's clock runs on from the test's start, a minute on where
    // the test moves it.
    TRV_HttpConnectionPool* pool = fixture.Server->GetPool();
    auto later = std::make_shared<std::atomic<int64_t>>(0);
    pool->SetClock([later] {
        return later->load() + std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
    });
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(
            http_test::Open(fixture.Port, i % 2 ? "GET /fe" : "", ("127.2." + std::to_string(i) + ".1").c_str()));
        ASSERT_GE(held.back(), 0);
    }
    ASSERT_TRUE(test_support::Eventually([&] { return pool->GetCount() == 8; }));
    // Long past the half second the silent ones were kept before, within
    // their header time.
    later->store(10000);
    for (int ask = 0; ask < 2; ++ask) {
        const http_test::Reply reply = http_test::Request(fixture.Port, "GET", "/feed", {}, "", 10000);
        EXPECT_EQ(reply.Status, 503) << ask;
        EXPECT_EQ(reply.Header("Retry-After"), "1") << ask;
        EXPECT_NE(reply.Body.find("The server holds all the connections it can: try again shortly."),
                  std::string::npos)
            << reply.Body;
    }
    for (const int fd : held) {
        struct pollfd waiting = {fd, POLLIN, 0};
        EXPECT_EQ(poll(&waiting, 1, 0), 0) << "still open, nothing said";
    }
    EXPECT_EQ(pool->GetClosedCount(), 0u);
    for (const int fd : held)
        close(fd);
    EXPECT_TRUE(test_support::Eventually(
        [&] { return http_test::Request(fixture.Port, "GET", "/feed", {}, "", 5000).Body == "<feed/>"; }));
}

// Half-sent requests of one address fill no more than that address's share
// of the connections, and stall no longer than the header time-out.
TEST(TRV_HttpServer, SlowClientsOfOneAddressLeaveRoomForOthers)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.ConnectionLimit = 32;
    settings.PerAddressLimit = 4;
    settings.HeaderTimeout = 1;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = http_test::Open(fixture.Port, "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n", "127.0.0.2");
        if (fd >= 0)
            slow.push_back(fd);
    }
    ASSERT_GE(slow.size(), 100u);
    const http_test::Reply other = http_test::Request(fixture.Port, "GET", "/feed", {}, "", 5000);
    EXPECT_EQ(other.Body, "<feed/>");
    // A connection whose headers never end is closed after the header
    // time-out (allowing for a loaded machine).
    int closed = 0;
    for (size_t i = 0; i < 4 && i < slow.size(); ++i)
        closed += http_test::ClosedWithin(slow[i], 15000) ? 1 : 0;
    EXPECT_EQ(closed, 4);
    for (const int fd : slow)
        close(fd);

    // Once the headers are in, a body slower than the header time-out is
    // still read.
    const std::string token = http_test::FormToken(http_test::Request(fixture.Port, "GET", "/page").Body);
    const std::string body = http_test::FormEncode({{"name", "late"}, {"token", token}});
    const int fd = http_test::Open(fixture.Port,
                                   "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n",
                                   "127.0.0.1");
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    ASSERT_TRUE(http_test::SendAll(fd, body));
    const std::string reply = http_test::ReadToClose(fd, 10000);
    close(fd);
    EXPECT_NE(reply.find("name=[late]"), std::string::npos) << reply;
}

namespace {

enum class Attack { HeaderTrickle, BodyTrickle, IdleKeepAlive, SlowReader, NeverReader };

// A fresh client's GET of the feed, on one connection: the place the pool
// frees goes to it, not to one of a flood's reconnections, which come at
// thousands a second.
http_test::Reply AskAsAFreshClient(uint16_t port)
{
    return http_test::Request(port, "GET", "/feed", {}, "", 10000);
}

// Slow clients: from each of the addresses 127.0.1.10 and up (one /24, not
// the fresh clients' 127.0.0.1), the given number of connections that send
// their request headers (or a body) one byte every 200 ms, or that stay idle
// after one reply, or that pipeline requests of a large reply with a small
// segment size and take 1 KB of it every second; a connection the server
// closes is opened again (at most every 100 ms), as an attacker would. On a
// thread of its own until Stop.
class SlowClients {
public:
    SlowClients(uint16_t port, Attack attack, int addresses, int perAddress) : m_Port(port), m_Attack(attack)
    {
        for (int a = 0; a < addresses; ++a)
            for (int i = 0; i < perAddress; ++i)
                m_Slots.push_back({"127.0.1." + std::to_string(10 + a), -1, {}});
        for (Slot& slot : m_Slots)
            Reopen(&slot, std::chrono::steady_clock::now());
        m_Thread = std::thread([this] { Run(); });
    }
    ~SlowClients() { Stop(); }
    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        for (Slot& slot : m_Slots)
            if (slot.Fd >= 0)
                close(slot.Fd);
        m_Slots.clear();
    }
    int Opened() const { return m_Opened; }
    int ClosedByServer() const { return m_Closed; }

private:
    struct Slot {
        std::string Address;
        int Fd = -1;
        std::chrono::steady_clock::time_point Next;
    };
    std::string Start() const
    {
        switch (m_Attack) {
        case Attack::HeaderTrickle:
            return "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        case Attack::BodyTrickle:
            return "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                   "Content-Length: 5000\r\n\r\n";
        case Attack::IdleKeepAlive:
            return "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        case Attack::SlowReader: {
            std::string requests;
            for (int i = 0; i < 4; ++i)
                requests += "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            return requests;
        }
        case Attack::NeverReader: {
            std::string requests;
            for (int i = 0; i < 8; ++i)
                requests += "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            return requests;
        }
        }
        return std::string();
    }
    void Reopen(Slot* slot, std::chrono::steady_clock::time_point now)
    {
        if (m_Attack == Attack::NeverReader) {
            // Sends its requests without waiting (the server's replies fill
            // its 1 KB buffer at once).
            slot->Fd = http_test::Connect(m_Port, slot->Address.c_str(), 88, 1024);
            if (slot->Fd >= 0) {
                const std::string requests = Start();
                send(slot->Fd, requests.data(), requests.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        } else {
            slot->Fd = m_Attack == Attack::SlowReader
                           ? http_test::OpenSlowReader(m_Port, Start(), slot->Address.c_str())
                           : http_test::Open(m_Port, Start(), slot->Address.c_str());
        }
        slot->Next = now + std::chrono::milliseconds(slot->Fd >= 0 ? 200 : 100);
        m_Opened += slot->Fd >= 0 ? 1 : 0;
    }
    void Run()
    {
        char buffer[4096];
        while (!m_Stop) {
            const auto now = std::chrono::steady_clock::now();
            for (Slot& slot : m_Slots) {
                if (slot.Fd < 0) {
                    if (now >= slot.Next)
                        Reopen(&slot, now);
                    continue;
                }
                const bool reader = m_Attack == Attack::SlowReader;
                if (reader && now < slot.Next)
                    continue;
                // A client that never reads only looks whether the
                // connection ended (reopened then at once).
                const bool never = m_Attack == Attack::NeverReader;
                const ssize_t n = recv(slot.Fd, buffer, never ? 1 : reader ? 1024 : sizeof(buffer),
                                       MSG_DONTWAIT | (never ? MSG_PEEK : 0));
                if (never && (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))) {
                    close(slot.Fd);
                    ++m_Closed;
                    Reopen(&slot, now);
                    continue;
                }
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    close(slot.Fd);
                    slot.Fd = -1;
                    slot.Next = now + std::chrono::milliseconds(100);
                    ++m_Closed;
                    continue;
                }
                if (never) {
                    continue;
                } else if (reader) {
                    slot.Next = now + std::chrono::milliseconds(1000);
                } else if (m_Attack != Attack::IdleKeepAlive && now >= slot.Next) {
                    send(slot.Fd, m_Attack == Attack::HeaderTrickle ? "X" : "a", 1, MSG_NOSIGNAL);
                    slot.Next = now + std::chrono::milliseconds(200);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const uint16_t m_Port;
    const Attack m_Attack;
    std::vector<Slot> m_Slots;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Opened{0};
    std::atomic<int> m_Closed{0};
    std::thread m_Thread;
};

// Times of a few seconds, so that the attacks' turns come round in the test.
tagTRV_HTTP_SETTINGS ShortTimes()
{
    tagTRV_HTTP_SETTINGS settings;
    settings.ConnectionLimit = 32;
    settings.PerAddressLimit = 8;
    settings.HeaderTimeout = 2;
    settings.HeaderDeadline = 2;
    settings.BodyTimeout = 2;
    settings.BodyMinRate = 100;
    settings.ReplyTimeout = 1;
    settings.ReplyMinRate = 10000;
    settings.KeepAliveTimeout = 2;
    settings.BusyKeepAliveTimeout = 1;
    return settings;
}

// While the slow clients go on, a fresh client from another address
// (127.0.0.1) asks every 200 ms for 2 s: every answer comes within 2 s (and
// the time the process's threads waited for a processor), its page or, while
// the slow clients hold every place and none of theirs can be closed for it
// (their requests not read whole), "503" with "Retry-After": it is told to
// wait, never closed unanswered.
void ExpectFreshClientsServed(Attack attack, int addresses, int perAddress,
                              const tagTRV_HTTP_SETTINGS& settings = ShortTimes())
{
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    SlowClients slow(fixture.Port, attack, addresses, perAddress);
    ASSERT_TRUE(test_support::Eventually([&] { return slow.Opened() >= 32; }));
    // A reply is known slow once its pace was looked at.
    if (attack == Attack::SlowReader || attack == Attack::NeverReader) {
        ASSERT_TRUE(test_support::Eventually([&] { return fixture.Server->GetPool()->GetSlowReplyCount() >= 16; }));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    int asked = 0;
    while (std::chrono::steady_clock::now() < end) {
        const auto start = std::chrono::steady_clock::now();
        test_support::CpuWaitBound bound(2000);
        const http_test::Reply reply = AskAsAFreshClient(fixture.Port);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (reply.Status == 503) {
            EXPECT_EQ(reply.Header("Retry-After"), "1") << addresses << " addresses, request " << asked;
        } else {
            EXPECT_EQ(reply.Body, "<feed/>") << addresses << " addresses, request " << asked;
        }
        EXPECT_LT(took.count(), bound.Ms()) << addresses << " addresses, request " << asked;
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(asked, 3);
    if (attack != Attack::SlowReader) {
        EXPECT_TRUE(test_support::Eventually([&] { return slow.ClosedByServer() > 0; }))
            << "the slow connections were closed";
    }
    EXPECT_TRUE(test_support::Eventually([&] { return fixture.Server->GetPool()->GetClosedCount() > 0; }));
    slow.Stop();
}

// One slow client on a server with room: the server closes it at its time
// (the silence time-out is never reached), not before. (The upper bound
// grows by the time the process's threads waited for a processor.)
void ExpectClosedInTime(Attack attack, int lowMs, int highMs)
{
    ServerFixture fixture(ShortTimes());
    ASSERT_NE(fixture.Port, 0);
    const auto start = std::chrono::steady_clock::now();
    test_support::CpuWaitBound bound(highMs);
    SlowClients slow(fixture.Port, attack, 1, 1);
    // A slow reader still holds what came before the reset: the server
    // tells.
    TRV_HttpConnectionPool* pool = fixture.Server->GetPool();
    ASSERT_TRUE(test_support::Eventually(
        [&] { return attack == Attack::SlowReader ? pool->GetClosedCount() > 0 : slow.ClosedByServer() > 0; }, 15000,
        10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(took.count(), lowMs);
    EXPECT_LT(took.count(), bound.Ms());
}

}  // namespace

// Request headers sent one byte at a time hold no connection past the
// header deadline, and from 4 or 30 addresses they lock nobody out.
TEST(TRV_HttpServer, HeaderTricklesLockNobodyOut)
{
    ExpectClosedInTime(Attack::HeaderTrickle, 1800, 6000);
    ExpectFreshClientsServed(Attack::HeaderTrickle, 4, 8);
    ExpectFreshClientsServed(Attack::HeaderTrickle, 30, 2);
}

// A body below the minimum rate is closed after its grace time.
TEST(TRV_HttpServer, BodyTricklesLockNobodyOut)
{
    ExpectClosedInTime(Attack::BodyTrickle, 1800, 6000);
    ExpectFreshClientsServed(Attack::BodyTrickle, 4, 8);
    ExpectFreshClientsServed(Attack::BodyTrickle, 30, 2);
}

// A reply its client takes slower than the minimum rate (pipelined
// requests, a small segment size, 1 KB a second) holds no connection past
// the reply time, and from 4 or 30 addresses it locks nobody out.
TEST(TRV_HttpServer, SlowReadersLockNobodyOut)
{
    ExpectClosedInTime(Attack::SlowReader, 900, 6000);
    ExpectFreshClientsServed(Attack::SlowReader, 4, 8);
    ExpectFreshClientsServed(Attack::SlowReader, 30, 2);
}

// Clients that pipeline requests of a large reply and never read, with a
// small segment size and receive buffer, reopened as soon as they are
// closed, four times as many as the server's connections: the connections
// the server closes to make room leave it at once (their queued replies
// dropped), so that a fresh client always reaches the server and is served.
// Counted over the run: each of five fresh clients, one after the other
// while the flood goes on, is served within the bound, and the server has
// closed some of the flood's connections by the end; how many a busy machine
// fits into a second is not the promise.
TEST(TRV_HttpServer, ClientsThatNeverReadLockNobodyOut)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.ConnectionLimit = 32;
    settings.PerAddressLimit = 8;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    TRV_HttpConnectionPool* pool = fixture.Server->GetPool();
    SlowClients slow(fixture.Port, Attack::NeverReader, 32, 16);
    ASSERT_TRUE(test_support::Eventually([&] { return slow.Opened() >= 32; }));
    ASSERT_TRUE(test_support::Eventually([&] { return pool->GetSlowReplyCount() >= 16; }));
    constexpr int kFreshClients = 5;
    int served = 0;
    for (int i = 0; i < kFreshClients; ++i) {
        const auto start = std::chrono::steady_clock::now();
        test_support::CpuWaitBound bound(2000);
        const http_test::Reply reply = AskAsAFreshClient(fixture.Port);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(reply.Body, "<feed/>") << "fresh client " << i << ", status " << reply.Status;
        EXPECT_LT(took.count(), bound.Ms()) << "fresh client " << i;
        served += reply.Body == "<feed/>" ? 1 : 0;
    }
    EXPECT_EQ(served, kFreshClients);
    EXPECT_GT(pool->GetClosedCount(), 0u);
}

// A client that pipelines more requests than the bound and reads as fast
// as it can gets a whole answer to every request the server took: the one
// past the bound says "Connection: close", and the connection ends after
// it, not in the middle of a reply.
TEST(TRV_HttpServer, APipeliningClientGetsEveryRequestTakenAnswered)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.PipelinedRequests = 2;
    ServerFixture fixture(settings);
    std::string requests;
    for (int i = 0; i < 20; ++i)
        requests += "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const int fd = http_test::Open(fixture.Port, requests);
    ASSERT_GE(fd, 0);
    const std::string raw = http_test::ReadToClose(fd, 30000);
    close(fd);
    size_t at = 0;
    int answers = 0;
    bool closing = false, whole = true;
    while (at < raw.size()) {
        const size_t end = raw.find("\r\n\r\n", at);
        if (end == std::string::npos || raw.compare(at, 12, "HTTP/1.1 200") != 0) {
            whole = false;
            break;
        }
        const std::string head = raw.substr(at, end - at);
        const size_t length = head.find("Content-Length: ");
        const size_t size = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        if (size != 256 * 1024 || end + 4 + size > raw.size()) {
            whole = false;
            break;
        }
        closing = head.find("Connection: close") != std::string::npos;
        ++answers;
        at = end + 4 + size;
    }
    EXPECT_TRUE(whole) << answers << " whole answers, then " << raw.size() - at << " bytes";
    EXPECT_GE(answers, 1);
    if (answers < 20) {
        EXPECT_TRUE(closing) << "the last of " << answers << " answers says Connection: close";
    }
}

// A connection kept open after its reply waits the keep-alive time.
TEST(TRV_HttpServer, IdleKeepAlivesLockNobodyOut)
{
    ExpectClosedInTime(Attack::IdleKeepAlive, 1800, 6000);
    ExpectFreshClientsServed(Attack::IdleKeepAlive, 4, 8);
    ExpectFreshClientsServed(Attack::IdleKeepAlive, 30, 2);
}

// The times of a server that sets none.
TEST(TRV_HttpServer, DefaultTimesAndLimits)
{
    EXPECT_EQ(http_test::TimesAndLimits(tagTRV_HTTP_SETTINGS()), http_test::DefaultTimesAndLimits());
}

// A request's "Host" names the listen address or one of the server's
// names: by default "localhost" and the machine's names; names set take
// their place (the listen address stays). Others are answered 421.
TEST(TRV_HttpServer, AnswersOnlyTheServersNames)
{
    char machine[256] = {};
    ASSERT_EQ(gethostname(machine, sizeof(machine) - 1), 0);
    tagTRV_HTTP_SETTINGS named;
    named.HostNames = {"Files.Example.org", "nas:8080"};
    ServerFixture byDefault;
    ServerFixture configured(named);
    const std::string port = std::to_string(byDefault.Port);
    struct {
        const char* What;
        std::string Host;
        int Default;
        int Configured;
    } const cases[] = {
        {"the listen address", "127.0.0.1", 200, 200},
        {"the listen address and a port", "127.0.0.1:" + port, 200, 200},
        {"localhost", "localhost:" + port, 200, 421},
        {"the machine's name", machine, 200, 421},
        {"a configured name", "files.example.org", 421, 200},
        {"a configured name with a final dot", "FILES.example.org.:" + port, 421, 200},
        {"a configured name without its port", "nas", 421, 200},
        {"another name", "evil.example", 421, 421},
        {"another address", "10.1.2.3", 421, 421},
        {"an IPv6 address", "[::1]:" + port, 421, 421},
    };
    // Listening on every address, it answers to every address of the machine.
    tagTRV_HTTP_SETTINGS everywhere;
    everywhere.BindAddress = "0.0.0.0";
    ServerFixture wide(everywhere);
    EXPECT_EQ(wide.Server->IsServerName("127.0.0.1"), 1);
    EXPECT_EQ(wide.Server->IsServerName("localhost"), 1);
    EXPECT_EQ(wide.Server->IsServerName("0.0.0.0"), 0);
    EXPECT_EQ(wide.Server->IsServerName("10.1.2.3"), 0);
    for (const auto& c : cases) {
        const http_test::Reply plain = http_test::Request(byDefault.Port, "GET", "/feed", {{"Host", c.Host}});
        EXPECT_EQ(plain.Status, c.Default) << c.What;
        EXPECT_EQ(http_test::Request(configured.Port, "GET", "/feed", {{"Host", c.Host}}).Status, c.Configured)
            << c.What;
        if (c.Default == 421) {
            EXPECT_EQ(plain.Header("Connection"), "close") << c.What;
        }
    }
}

// A request with two "Host" headers, or one that is no host and port, is a
// bad request: none of them is taken for the server's name.
TEST(TRV_HttpServer, RefusesRepeatedOrMalformedHost)
{
    ServerFixture fixture;
    const std::string port = std::to_string(fixture.Port);
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct {
        const char* What;
        Headers Sent;
        int Status;
    } const cases[] = {
        {"a user part after the port", {{"Host", "127.0.0.1:" + port + "@evil.example"}}, 400},
        {"a user part before the name", {{"Host", "evil.example@127.0.0.1"}}, 400},
        {"two Host headers", {{"Host", "127.0.0.1:" + port}, {"Host", "evil.example"}}, 400},
        {"the same Host twice", {{"Host", "127.0.0.1"}, {"Host", "127.0.0.1"}}, 400},
        {"a port that is no number", {{"Host", "127.0.0.1:8x"}}, 400},
        {"a path", {{"Host", "127.0.0.1/feed"}}, 400},
        {"an unbracketed IPv6 address", {{"Host", "::1"}}, 400},
        {"an unclosed bracket", {{"Host", "[::1"}}, 400},
        {"the listen address and a port", {{"Host", "127.0.0.1:" + port}}, 200},
        {"the listen address and an empty port", {{"Host", "127.0.0.1:"}}, 200},
        {"a bracketed IPv6 address", {{"Host", "[::1]:" + port}}, 421},
    };
    for (const auto& c : cases) {
        const http_test::Reply reply = http_test::Request(fixture.Port, "GET", "/feed", c.Sent);
        EXPECT_EQ(reply.Status, c.Status) << c.What;
        EXPECT_EQ(reply.Body == "<feed/>", c.Status == 200) << c.What;
    }
}

namespace {

// What a connection that sent the bytes got back: the status of the first
// reply, and whether a "GET /feed" sent after them on the same connection
// was answered too (the connection stayed).
struct FramingOutcome {
    int Status = 0;
    bool Stayed = false;
    // The status lines before the follow-up's (a reply's header block sent
    // twice reads as two).
    int StatusLines = 0;
    std::string Raw;
};

const char kFollowUp[] = "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

FramingOutcome FramingOutcomeOf(const std::string& raw)
{
    FramingOutcome outcome;
    if (raw.rfind("HTTP/1.1 ", 0) == 0)
        outcome.Status = atoi(raw.c_str() + 9);
    outcome.Stayed = raw.find("HTTP/1.1 ", 1) != std::string::npos && raw.find("<feed/>") != std::string::npos;
    const size_t followUp = outcome.Stayed ? raw.rfind("HTTP/1.1 200") : std::string::npos;
    for (size_t at = raw.find("HTTP/1."); at != std::string::npos && at < followUp; at = raw.find("HTTP/1.", at + 1))
        ++outcome.StatusLines;
    outcome.Raw = raw;
    return outcome;
}

FramingOutcome SendFraming(uint16_t port, const std::string& bytes)
{
    const int fd = http_test::Open(port, bytes + kFollowUp);
    if (fd < 0)
        return FramingOutcome();
    const std::string raw = http_test::ReadToClose(fd, 30000);
    close(fd);
    return FramingOutcomeOf(raw);
}

// The same over TLS (openssl's client, which sends the bytes and prints
// what comes back until the server closes).
FramingOutcome SendFramingTls(uint16_t port, const std::string& bytes, const std::string& file)
{
    std::ofstream(file, std::ios::binary) << bytes << kFollowUp;
    return FramingOutcomeOf(CommandOutput("timeout 30 openssl s_client -quiet -connect 127.0.0.1:" +
                                          std::to_string(port) + " <'" + file + "' 2>/dev/null"));
}

}  // namespace

// Requests framed as RFC 9112 asks, over HTTP and HTTPS alike: a length
// beside a transfer coding (a request smuggled behind a proxy that frames
// by the other), two lengths, a length that is no number of digits, white
// space before a header's colon, a folded line, a NUL in a value, a port
// out of range or an HTTP/1.1 request without "Host" are refused with 400,
// a length past 64 bits or a chunk line past the memory with 413, an
// unknown transfer coding with 501, and the connection is closed; sound
// requests keep it. Every refusal has one status line.
TEST(TRV_HttpServer, RefusesRequestsFramedAgainstTheRfc)
{
    const std::string get = "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct {
        const char* What;
        std::string Bytes;
        int Status;
        bool Stays;
    } const cases[] = {
        {"a length and a chunked body, a request hidden after it",
         "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         400, false},
        {"a chunked body and a length after it",
         "POST /post HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 40\r\n\r\n0\r\n\r\n",
         400, false},
        {"two different lengths", get + "Content-Length: 4\r\nContent-Length: 40\r\n\r\nabcd", 400, false},
        {"a length that is no number", get + "Content-Length: 4x\r\n\r\nabcd", 400, false},
        {"white space before a colon", get + "Host : evil.example\r\n\r\n", 400, false},
        {"a folded line", get + "X-Note: a\r\n folded\r\n\r\n", 400, false},
        {"a folded last line", "GET /feed HTTP/1.1\r\nX-Note: a\r\n\tfolded\r\nHost: 127.0.0.1\r\n\r\n", 400, false},
        {"a NUL inside a value", get + "X-Note: a" + std::string(1, '\0') + "b\r\n\r\n", 400, false},
        {"a NUL inside the last value", "GET /feed HTTP/1.1\r\nHost: 127.0.0.1" + std::string(1, '\0') + "x\r\n\r\n",
         400, false},
        {"a port out of range", "GET /feed HTTP/1.1\r\nHost: 127.0.0.1:99999\r\n\r\n", 400, false},
        {"an unknown transfer coding", get + "Transfer-Encoding: xchunked\r\n\r\nabcd", 501, false},
        {"a length with a plus sign", get + "Content-Length: +4\r\n\r\nabcd", 400, false},
        {"a negative length", get + "Content-Length: -1\r\n\r\nabcd", 400, false},
        {"a length in hexadecimal", get + "Content-Length: 0x4\r\n\r\nabcd", 400, false},
        {"a list of two lengths", get + "Content-Length: 4, 40\r\n\r\nabcd", 400, false},
        {"a length past 64 bits", get + "Content-Length: 18446744073709551620\r\n\r\nabcd", 413, false},
        {"HTTP/1.1 without a Host", "GET /feed HTTP/1.1\r\nX-Note: a\r\n\r\n", 400, false},
        {"a chunk extension of 100 KB",
         get + "Transfer-Encoding: chunked\r\n\r\n3;ext=" + std::string(100 * 1024, 'e') + "\r\nabc\r\n0\r\n\r\n", 413,
         false},
        {"a sound request", get + "\r\n", 200, true},
        {"a chunked body alone", get + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, true},
        {"the same length twice", get + "Content-Length: 4\r\nContent-Length: 4\r\n\r\nabcd", 200, true},
        {"lines ended by LF alone", "GET /feed HTTP/1.1\nHost: 127.0.0.1\nX-Note: a \t\n\n", 200, true},
        {"an empty value and white space around values", get + "X-Empty:\r\nX-Note:  a b \t\r\n\r\n", 200, true},
    };
    ServerFixture plain;
    TempDir dir;
    tagTRV_HTTP_SETTINGS tls;
    tls.CertificateFile = dir / "web.crt";
    tls.KeyFile = dir / "web.key";
    ASSERT_TRUE(tls_probe::MakeRsaCredentials(tls.KeyFile, tls.CertificateFile));
    TestHttpServer secure(dir / "a.txt");
    uint32_t error = 0;
    ASSERT_EQ(secure.StartProcess(0, tls, &error), 1) << error;
    for (const auto& c : cases) {
        const FramingOutcome overHttp = SendFraming(plain.Port, c.Bytes);
        EXPECT_EQ(overHttp.Status, c.Status) << "HTTP: " << c.What;
        EXPECT_EQ(overHttp.Stayed, c.Stays) << "HTTP: " << c.What;
        EXPECT_EQ(overHttp.StatusLines, 1) << "HTTP: " << c.What << "\n" << overHttp.Raw.substr(0, 2000);
        const FramingOutcome overHttps = SendFramingTls(secure.GetPort(), c.Bytes, dir / "request");
        EXPECT_EQ(overHttps.Status, c.Status) << "HTTPS: " << c.What;
        EXPECT_EQ(overHttps.Stayed, c.Stays) << "HTTPS: " << c.What;
        EXPECT_EQ(overHttps.StatusLines, 1) << "HTTPS: " << c.What;
    }
}

// A reply left for later is made by a worker while its connection waits:
// the one connection thread serves other requests meanwhile; beyond the
// queue's room a request is refused at once, and urgent work takes the place
// of ordinary work waiting. A known client's work has room of its own, and
// goes first.
TEST(TRV_HttpServer, MakesLaterRepliesOnWorkersWithABoundedQueue)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.Threads = 1;
    settings.Workers = 1;
    settings.WorkWaiting = 1;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    // Opened at the end however the test ends, before the server stops.
    struct Gate {
        std::promise<void> Promise;
        bool Opened = false;
        void Open()
        {
            if (!Opened)
                Promise.set_value();
            Opened = true;
        }
        ~Gate() { Open(); }
    } gate;
    fixture.Server->Gate = gate.Promise.get_future().share();
    const auto ask = [&](const char* target) {
        return http_test::Open(fixture.Port, std::string("GET ") + target +
                                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    };
    const int running = ask("/later/running");
    ASSERT_TRUE(test_support::Eventually([&] { return fixture.Server->Started == 1; }));
    const int waiting = ask("/later/waiting");
    ASSERT_TRUE(test_support::Eventually([&] { return fixture.Server->GetWorkQueue()->GetWaiting() == 1; }));
    // Answered while the worker is held (the gate opens only at the end): a
    // reply that went through the workers would not come at all.
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/feed", {}, "", test_support::kEventuallyBoundMs).Body,
              "<feed/>");
    const http_test::Reply full = http_test::Request(fixture.Port, "GET", "/later/full", {}, "", 5000);
    EXPECT_EQ(full.Status, 429);
    EXPECT_NE(full.Body.find("busy"), std::string::npos);
    const int urgent = ask("/later/urgent");
    const std::string displaced = http_test::ReadToClose(waiting, 5000);
    EXPECT_EQ(displaced.rfind("HTTP/1.1 429", 0), 0u) << displaced;
    // The queue is full of urgent work: a known client's still gets in.
    const int known = ask("/later/known");
    ASSERT_TRUE(test_support::Eventually([&] { return fixture.Server->GetWorkQueue()->GetKnownWaiting() == 1; }));
    EXPECT_EQ(fixture.Server->GetWorkQueue()->GetWaiting(), 2u);
    EXPECT_GE(fixture.Server->GetWorkQueue()->GetWaitSeconds(), 1u);
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/later/urgent-full", {}, "", 5000).Status, 429);
    gate.Open();
    const std::string first = http_test::ReadToClose(running, 5000);
    const std::string second = http_test::ReadToClose(urgent, 5000);
    const std::string third = http_test::ReadToClose(known, 5000);
    EXPECT_NE(first.find("made later: /later/running"), std::string::npos) << first;
    EXPECT_NE(second.find("made later: /later/urgent"), std::string::npos) << second;
    EXPECT_NE(third.find("made later: /later/known"), std::string::npos) << third;
    {
        std::lock_guard<std::mutex> guard(fixture.Server->OrderLock);
        const std::vector<std::string> order = {"/later/running", "/later/known", "/later/urgent"};
        EXPECT_EQ(fixture.Server->Order, order);
    }
    for (const int fd : {running, waiting, urgent, known})
        close(fd);
}

// Urgent work that is no longer urgent when its turn comes (a burst of
// logins from fresh addresses that then failed) waits behind urgent work
// that still is (a user's login): its urgency is asked again then.
TEST(TRV_HttpServer, LaterWorkNoLongerUrgentWaitsBehindUrgentWork)
{
    tagTRV_HTTP_SETTINGS settings;
    settings.Threads = 1;
    settings.Workers = 1;
    settings.WorkWaiting = 8;
    ServerFixture fixture(settings);
    ASSERT_NE(fixture.Port, 0);
    std::promise<void> gate;
    fixture.Server->Gate = gate.get_future().share();
    const auto ask = [&](const std::string& target) {
        return http_test::Open(fixture.Port,
                               "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    };
    std::vector<int> fds;
    fds.push_back(ask("/later/running"));
    EXPECT_TRUE(test_support::Eventually([&] { return fixture.Server->Started == 1; }));
    const char* waiting[] = {"/later/urgent-revoked-1", "/later/urgent-revoked-2", "/later/ordinary",
                             "/later/urgent-user"};
    for (size_t i = 0; i < std::size(waiting); ++i) {
        fds.push_back(ask(waiting[i]));
        EXPECT_TRUE(
            test_support::Eventually([&] { return fixture.Server->GetWorkQueue()->GetWaiting() == i + 1; }));
    }
    fixture.Server->Revoked = true;
    gate.set_value();
    for (const int fd : fds) {
        http_test::ReadToClose(fd, 5000);
        close(fd);
    }
    std::lock_guard<std::mutex> guard(fixture.Server->OrderLock);
    const std::vector<std::string> expected = {"/later/running", "/later/urgent-user", "/later/ordinary",
                                               "/later/urgent-revoked-1", "/later/urgent-revoked-2"};
    EXPECT_EQ(fixture.Server->Order, expected);
}

TEST(TRV_HttpServer, ServesPagesDataFilesWithSecurityHeaders)
{
    ServerFixture fixture;
    ASSERT_NE(fixture.Port, 0);
    const http_test::Reply page = http_test::Request(fixture.Port, "GET", "/page");
    EXPECT_EQ(page.Status, 200);
    EXPECT_NE(page.Body.find("<title>Test &lt;Page&gt;</title>"), std::string::npos);
    EXPECT_EQ(page.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(page.Header("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(page.Header("X-Frame-Options"), "DENY");
    EXPECT_EQ(page.Header("Cache-Control"), "no-store");
    const http_test::Reply feed = http_test::Request(fixture.Port, "GET", "/feed");
    EXPECT_EQ(feed.Body, "<feed/>");
    EXPECT_EQ(feed.Header("Content-Type"), "text/xml");
    const http_test::Reply file = http_test::Request(fixture.Port, "GET", "/file");
    EXPECT_EQ(file.Body, "file body");
    EXPECT_EQ(file.Header("Content-Disposition"), "attachment; filename=\"a.txt\"");
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/nothing").Status, 404);
}

TEST(TRV_HttpServer, AcceptsOnlyTokenPostsOfThisOrigin)
{
    ServerFixture fixture;
    const std::string token = http_test::FormToken(http_test::Request(fixture.Port, "GET", "/page").Body);
    ASSERT_FALSE(token.empty());
    const std::string origin = "http://127.0.0.1:" + std::to_string(fixture.Port);
    struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Headers;
        std::string Token;
        int Status;
    } const cases[] = {
        {"no browser headers", {}, token, 200},
        {"same origin", {{"Origin", origin}}, token, 200},
        {"null origin from this site", {{"Origin", "null"}, {"Sec-Fetch-Site", "same-origin"}}, token, 200},
        {"another origin", {{"Origin", "http://evil.example"}}, token, 403},
        {"null origin from another site", {{"Origin", "null"}, {"Sec-Fetch-Site", "cross-site"}}, token, 403},
        {"cross-site without origin", {{"Sec-Fetch-Site", "cross-site"}}, token, 403},
        {"no token", {}, "", 403},
        {"forged token", {}, "1." + std::string(64, 'a'), 403},
        {"token cut short", {}, token.substr(0, token.size() - 1), 403},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> fields = {{"name", "a b&c"}, {"cid", "1"}, {"cid", "2"}};
        if (!c.Token.empty())
            fields.emplace_back("token", c.Token);
        const http_test::Reply reply =
            http_test::Request(fixture.Port, "POST", "/post", c.Headers, http_test::FormEncode(fields));
        EXPECT_EQ(reply.Status, c.Status) << c.Name;
        if (c.Status == 200)
            EXPECT_NE(reply.Body.find("name=[a b&c] count=2"), std::string::npos) << c.Name;
        else
            EXPECT_NE(reply.Body.find("The form cannot be accepted"), std::string::npos) << c.Name;
    }
    // A GET never passes the check; a POST that redirects answers 303.
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/post?token=" + token).Status, 403);
    const http_test::Reply redirect = http_test::Request(
        fixture.Port, "POST", "/post", {}, http_test::FormEncode({{"name", "redirect"}, {"token", token}}));
    EXPECT_EQ(redirect.Status, 303);
    EXPECT_EQ(redirect.Header("Location"), "page");
}

TEST(TRV_HttpServer, DropsOversizedFormsAndServesHttps)
{
    tagTRV_HTTP_SETTINGS small;
    small.MaxPostBytes = 64;
    ServerFixture fixture(small);
    const std::string token = http_test::FormToken(http_test::Request(fixture.Port, "GET", "/page").Body);
    const http_test::Reply big = http_test::Request(
        fixture.Port, "POST", "/post", {}, http_test::FormEncode({{"token", token}, {"name", std::string(200, 'x')}}));
    EXPECT_EQ(big.Status, 403);

    TempDir dir;
    TRV_NetSettings credentials;
    credentials.CertificateFile = dir / "web.crt";
    credentials.KeyFile = dir / "web.key";
    uint32_t error = 0;
    ASSERT_EQ(credentials.EnsureServerCredentials(&error), 1) << error;
    tagTRV_HTTP_SETTINGS tls;
    tls.CertificateFile = credentials.CertificateFile;
    tls.KeyFile = credentials.KeyFile;
    TestHttpServer server(dir / "a.txt");
    ASSERT_EQ(server.StartProcess(0, tls, &error), 1) << error;
    EXPECT_EQ(server.IsSecure(), 1);
    const std::string body = CommandOutput("curl -sk --max-time 10 https://127.0.0.1:" +
                                           std::to_string(server.GetPort()) + "/feed");
    EXPECT_EQ(body, "<feed/>");
    // A reply larger than the socket's buffers arrives whole (the server
    // watches what the TLS library reads and writes).
    std::ofstream(dir / "a.txt") << std::string(8 * 1024 * 1024, 'z');
    EXPECT_EQ(CommandOutput("curl -sk --max-time 30 https://127.0.0.1:" + std::to_string(server.GetPort()) +
                            "/file | wc -c"),
              std::to_string(8 * 1024 * 1024) + "\n");
    // Browsers are told to keep to HTTPS; over plain HTTP nothing is said.
    const std::string head = CommandOutput("curl -sk -D - -o /dev/null --max-time 10 https://127.0.0.1:" +
                                           std::to_string(server.GetPort()) + "/feed");
    EXPECT_NE(head.find("Strict-Transport-Security: max-age=31536000\r\n"), std::string::npos) << head;
    EXPECT_EQ(http_test::Request(fixture.Port, "GET", "/feed").Header("Strict-Transport-Security"), "");
    // Plain HTTP on the TLS port gets no page.
    EXPECT_EQ(http_test::Request(server.GetPort(), "GET", "/feed", {}, "", 3000).Body, "");

    tagTRV_HTTP_SETTINGS missing;
    missing.CertificateFile = dir / "none.crt";
    missing.KeyFile = dir / "none.key";
    TestHttpServer refused(dir / "a.txt");
    EXPECT_EQ(refused.StartProcess(0, missing, &error), 0);
    EXPECT_EQ(error, TRV_HTTP_ERR_TLS_FILES);
}

// The same list as the control port's (TRV_NetTransport_test), whatever
// the machine's TLS libraries would choose: no X448, no finite-field group
// in TLS 1.3; a refused handshake is told with an alert.
TEST(TRV_HttpServer, HttpsTakesOnlyTls12And13WithForwardSecretAeadSuites)
{
    TempDir dir;
    tagTRV_HTTP_SETTINGS tls;
    tls.CertificateFile = dir / "web.crt";
    tls.KeyFile = dir / "web.key";
    ASSERT_TRUE(tls_probe::MakeRsaCredentials(tls.KeyFile, tls.CertificateFile));
    TestHttpServer server(dir / "a.txt");
    uint32_t error = 0;
    ASSERT_EQ(server.StartProcess(0, tls, &error), 1) << error;
    for (const tls_probe::Case& test : tls_probe::PolicyCases()) {
        const std::string output = tls_probe::Probe(server.GetPort(), test.Options);
        EXPECT_EQ(tls_probe::HandshakeDone(output), test.Accepted) << test.What << "\n" << output;
        if (!test.Accepted) {
            EXPECT_TRUE(tls_probe::AlertReceived(output)) << test.What << "\n" << output;
        }
    }
}

// Connections that break off their TLS handshake make the HTTP library
// write a message each: they are written once per text and minute, and the
// next minute begins with one line of those left unwritten.
TEST(TRV_HttpServer, TheLibrarysMessagesAreWrittenOnceATextAMinute)
{
    TempDir dir;
    tagTRV_HTTP_SETTINGS tls;
    tls.CertificateFile = dir / "web.crt";
    tls.KeyFile = dir / "web.key";
    ASSERT_TRUE(tls_probe::MakeRsaCredentials(tls.KeyFile, tls.CertificateFile));
    TestHttpServer server(dir / "a.txt");
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    server.SetLibraryLogClock([now] { return now->load(); });
    uint32_t error = 0;
    ASSERT_EQ(server.StartProcess(0, tls, &error), 1) << error;
    TRV_SetReportLevel(TRV_LEVEL_DEBUG);
    struct LevelAfter {
        ~LevelAfter() { TRV_SetReportLevel(TRV_LEVEL_INFO); }
    } level;
    ReportCapture capture;
    // Plain HTTP on the TLS port: no handshake, a message of the library.
    const auto breakOff = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = http_test::Open(server.GetPort(), "GET /feed HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            ASSERT_GE(fd, 0);
            http_test::ReadToClose(fd, 10000);
            close(fd);
        }
    };
    breakOff(30);
    const std::vector<std::string> lines = capture.Holding("HTTP server: ");
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 3u) << lines.front();
    now->store(60000);
    breakOff(1);
    EXPECT_TRUE(test_support::Eventually([&] { return capture.Contains("in the last minute, not written one by one"); }))
        << lines.front();
    EXPECT_LE(capture.Holding("HTTP server: ").size(), 2 * lines.size() + 1);
}
