// The web interface of a controller in this process, over HTTP on a
// loopback port: requests and their exact answers, logins and sessions,
// forms that change state only by a POST with the session's token from this
// origin, escaping of outside text, commands run from the status page.
#include "web/TRV_HbkWebSrv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "fs/TRV_FileLock.h"
#include "hbkserver/ServerTestSupport.h"
#include "hbkserver/web/WebServerFixture.h"
#include "logs/TRV_HbkLog.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/CommandOutput.h"
#include "support/CpuWait.h"
#include "support/HttpDefaults.h"
#include "support/HttpTestClient.h"
#include "support/ReportCapture.h"
#include "tasks/TRV_TaskManager.h"
#include "web/TRV_HbkWebLoginGuard.h"
#include "web/TRV_HbkWebSessions.h"
#include "web/TRV_WebTaskReport.h"

using namespace web_test;

// The connection times and limits of a web.conf that sets none reach the
// web server: the defaults the guide states.
TEST_F(WebServerTest, ConnectionTimesAndLimitsHaveTheirDefaults)
{
    EXPECT_EQ(http_test::TimesAndLimits(m_Ctrl->GetWebServer()->GetSettings()), http_test::DefaultTimesAndLimits());
    EXPECT_EQ(m_Ctrl->GetWebServer()->IsServerName("localhost"), 1);
    EXPECT_EQ(m_Ctrl->GetWebServer()->IsServerName("127.0.0.1"), 1);
    EXPECT_EQ(m_Ctrl->GetWebServer()->IsServerName("evil.example"), 0);
}

TEST_F(WebServerTest, RequestsGetTheirExactAnswers)
{
    const WebSession session = Login();
    ASSERT_EQ(session.Id.size(), 32u);
    const std::string sid = session.Id;
    const WebSession noCookie{sid, ""};
    const WebSession otherCookie{sid, "hbk_sid=" + std::string(32, '0')};
    struct {
        std::string Target;
        const WebSession* Session;
        int Status;
        std::string Text;
    } const cases[] = {
        {"/status", nullptr, 200, "Session ID is missing."},
        {"/status?sid=", nullptr, 200, "Session ID is missing."},
        {"/status?sid=" + std::string(32, '0'), nullptr, 200, "Session ID is invalid."},
        {"/status?sid=" + sid, &noCookie, 200, "Session ID is invalid."},
        {"/status?sid=" + sid, &otherCookie, 200, "Session ID is invalid."},
        {"/STATUS?sid=" + sid, &session, 200, "Harbrook Status"},
        {"/commands?sid=NA", nullptr, 200, "Session ID is invalid."},
        {"/command_status?cid=0", nullptr, 200, "Session ID is missing."},
        {"/resources/harbrook.css", nullptr, 200, "#header"},
        // A name refused is a bad request, not a page served.
        {"/resources/..", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/../../etc/passwd", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/%2e%2e/harbrook.css", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/..\\harbrook.css", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/..%5charbrook.css", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources//etc/passwd", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/.hidden.css", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/a%00b.css", nullptr, 400, "Invalid HTTP Resource Name"},
        {"/resources/missing.css", nullptr, 200, "Resource does not exist"},
        {"/resources/log.txt", nullptr, 200, "Session ID is missing."},
        {"/reports/report.html", nullptr, 200, "Session ID is missing."},
        {"/reports/report.html?sid=" + sid, &session, 200, "Report file does not exist"},
        {"/reports/..?sid=" + sid, &session, 400, "Invalid HTTP Resource Name"},
        {"/command?sid=" + sid + "&cid=77", &session, 200, "Invalid command ID - 77"},
        {"/edit_command?sid=" + sid, &session, 200, "Invalid command ID - 0"},
        {"/set_oem_info?sid=" + sid, &session, 200, "The requested operation is not available."},
        {"/no_such_page", nullptr, 404, ""},
        // A URL of 16384 characters is served, one of 16385 is not.
        {"/resources/harbrook.css?pad=" + std::string(16384 - 28, 'a'), nullptr, 200, "#header"},
        {"/resources/harbrook.css?pad=" + std::string(16385 - 28, 'a'), nullptr, 404, ""},
    };
    for (const auto& c : cases) {
        const http_test::Reply reply = Get(c.Target, c.Session);
        EXPECT_EQ(reply.Status, c.Status) << c.Target;
        EXPECT_NE(reply.Body.find(c.Text), std::string::npos) << c.Target << "\n" << reply.Body;
        EXPECT_EQ(reply.Header("X-Content-Type-Options"), "nosniff") << c.Target;
        EXPECT_EQ(reply.Header("Referrer-Policy"), "no-referrer") << c.Target;
    }
    EXPECT_EQ(Get("/resources/harbrook.css").Header("Content-Type"), "text/css");
    EXPECT_EQ(Get("/status?sid=" + sid, &session).Header("Cache-Control"), "no-store");
    EXPECT_NE(Get("/status?sid=" + sid, &session).Header("X-Frame-Options"), "");
    // The bare path leads to the login while the status page is not public.
    EXPECT_EQ(Get("/").Header("Location"), "login");
}

TEST_F(WebServerTest, LoginsIssueSessionsWithCookiesAndBackOffAfterFailures)
{
    ReportCapture capture;
    const http_test::Reply wrong = LoginReply("alice", "wrong");
    EXPECT_NE(wrong.Body.find("The specified user name and/or password is incorrect."), std::string::npos);
    EXPECT_EQ(LoginReply("nobody", "s3cret").Body.find("incorrect."), wrong.Body.find("incorrect."));
    EXPECT_NE(LoginReply("", "x").Body.find("User name is missing."), std::string::npos);
    EXPECT_NE(LoginReply("alice", "").Body.find("Password is missing."), std::string::npos);
    // The built-in server account is no web login.
    EXPECT_NE(LoginReply("admin", "admin").Body.find("incorrect."), std::string::npos);

    TRV_HbkWebLoginGuard::Instance().Clear();
    const http_test::Reply good = LoginReply("alice", "s3cret");
    EXPECT_EQ(good.Status, 303);
    EXPECT_TRUE(std::regex_match(good.Header("Location"), std::regex("status\\?sid=[0-9a-f]{32}")))
        << good.Header("Location");
    const std::string cookie = good.Header("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("Path=/"), std::string::npos) << cookie;
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "no Secure flag over plain HTTP";
    EXPECT_EQ(cookie.substr(8, 32), good.Header("Location").substr(11));
    // The browser is a known device of the name from now on: its cookie
    // goes only to the login page.
    const std::string device = DeviceCookie(good);
    EXPECT_TRUE(std::regex_match(device, std::regex("hbk_device=[0-9a-f]{32}\\.[0-9a-f]{64}"))) << device;
    for (const auto& [name, value] : good.Headers)
        if (value.rfind("hbk_device=", 0) == 0) {
            EXPECT_NE(value.find("Path=/login"), std::string::npos) << value;
            EXPECT_NE(value.find("HttpOnly"), std::string::npos) << value;
        }

    // Five wrong passwords within a minute; the sixth try is refused
    // without a check, the right password too until the back-off passed.
    // The guard's clock is the test's: a slow machine cannot let the
    // back-off run out between two requests.
    std::atomic<int64_t> now{1000000};
    TRV_HbkWebLoginGuard::Instance().SetClock([&now] { return now.load(); });
    struct SystemClockAfter {
        ~SystemClockAfter() { TRV_HbkWebLoginGuard::Instance().SetClock(nullptr); }
    } systemClockAfter;
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(LoginReply("alice", "wrong" + std::to_string(i)).Body.find("incorrect."), std::string::npos);
    EXPECT_FALSE(capture.Contains("refused without a check"));
    const http_test::Reply delayed = LoginReply("alice", "wrong5");
    EXPECT_EQ(delayed.Status, 429);
    EXPECT_EQ(delayed.Header("Retry-After"), "1");
    EXPECT_NE(delayed.Body.find("The login is delayed after failed logins from this address: try again in 1 seconds."),
              std::string::npos)
        << delayed.Body;
    EXPECT_TRUE(capture.Contains("Web login refused without a check after repeated failures - user alice"));
    EXPECT_EQ(LoginReply("alice", "s3cret").Status, 429);
    // The name's failures from new devices hold back its logins from any
    // new device (guesses at an account are bounded however many addresses
    // make them), never those of a device that logged in before: it gets
    // in at once, from the address that failed too. A device cookie of
    // another name, or forged, is no device.
    const http_test::Reply newDevice = LoginReply("alice", "s3cret", "127.0.0.7");
    EXPECT_EQ(newDevice.Status, 429);
    EXPECT_NE(newDevice.Body.find("The login of this name from a new device is delayed after failed logins: try again "
                                  "in 1 seconds."),
              std::string::npos)
        << newDevice.Body;
    EXPECT_EQ(LoginReply("alice", "s3cret", "127.0.0.7", "hbk_device=" + std::string(32, 'a') + "." +
                                                             std::string(64, '0'))
                  .Status,
              429);
    const http_test::Reply known = LoginReply("alice", "s3cret", nullptr, device);
    EXPECT_EQ(known.Status, 303) << known.Body;
    // Its own failures hold back that device alone.
    const std::string again = DeviceCookie(known);
    ASSERT_FALSE(again.empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(LoginReply("alice", "wrong", "127.0.0.8", again).Body.find("incorrect."), std::string::npos);
    EXPECT_EQ(LoginReply("alice", "s3cret", "127.0.0.8", again).Status, 429);
    EXPECT_EQ(LoginReply("alice", "s3cret", "127.0.0.8", device).Status, 303);
    now += 2;
    EXPECT_EQ(LoginReply("alice", "s3cret").Status, 303);
    for (const auto& message : capture.Messages())
        EXPECT_EQ(message.Text.find("wrong"), std::string::npos) << "no password in a message: " << message.Text;

    // The pages check no permission of their own: a server user kept to
    // some permissions (here all but "Manage Users", or only "View
    // Reports") gets no session, one holding every permission does.
    {
        TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
        std::lock_guard<std::mutex> guard(user->GetLock());
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("viewer", "v1ew", 1, &added), 1);
        ASSERT_EQ(user->GetUserList()->AddUser("almost", "alm0st", 0x3FFF & ~64u, &added), 1);
        ASSERT_EQ(user->GetUserList()->AddUser("every", "ev3ry", 0x3FFF, &added), 1);
    }
    TRV_HbkWebLoginGuard::Instance().Clear();
    for (const auto& [name, password] : {std::pair{"viewer", "v1ew"}, std::pair{"almost", "alm0st"}}) {
        const http_test::Reply refused = LoginReply(name, password);
        EXPECT_EQ(refused.Status, 200) << name;
        EXPECT_EQ(refused.Header("Set-Cookie"), "") << name;
        EXPECT_NE(refused.Body.find(TRV_MSG_WEB_LOGIN_PERMISSIONS), std::string::npos) << name << refused.Body;
        EXPECT_TRUE(capture.Contains(std::string("Web login refused: the account lacks permissions - user ") + name));
    }
    EXPECT_NE(LoginReply("viewer", "wrong").Body.find("incorrect."), std::string::npos);
    EXPECT_EQ(LoginReply("every", "ev3ry").Status, 303);

    // A session lasts only while its server user is as it logged in: a new
    // password, a lost permission or the deletion of the account ends it
    // at its next request; other sessions go on.
    const auto live = [&](const WebSession& session) {
        return Get("/status?sid=" + session.Id, &session).Body.find("Harbrook Status") != std::string::npos;
    };
    const auto changeUser = [&](const char* name, const std::function<void(TRV_HbkUserList*, TRV_HbkUser*)>& change) {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_HbkUserList* users = m_Ctrl->GetUserConfig()->GetUserList();
        TRV_HbkUser* user = nullptr;
        ASSERT_TRUE(users->GetUser(name, &user) && user) << name;
        change(users, user);
    };
    WebSession every = Login("every", "ev3ry");
    const WebSession second = Login("alice", "s3cret");
    ASSERT_TRUE(live(every));
    ASSERT_TRUE(live(second));
    changeUser("every", [](TRV_HbkUserList*, TRV_HbkUser* user) { ASSERT_EQ(user->SetPassword("n3w"), 1); });
    EXPECT_FALSE(live(every));
    EXPECT_TRUE(capture.Contains("Web session ended: its server user was changed or deleted - user every"));
    EXPECT_TRUE(live(second));
    every = Login("every", "n3w");
    ASSERT_TRUE(live(every));
    changeUser("alice", [](TRV_HbkUserList*, TRV_HbkUser* user) { user->SetPermissions(0x3FFF & ~1024u); });
    EXPECT_FALSE(live(second));
    EXPECT_TRUE(live(every));
    changeUser("every", [](TRV_HbkUserList* users, TRV_HbkUser*) { ASSERT_EQ(users->DeleteUser("every"), 1); });
    EXPECT_FALSE(live(every));

    // A login's key derivation runs outside the configuration's lock, which
    // the rest of the server waits for: while a login of an account is
    // checked, the lock is never held for a good part of one derivation
    // (beside the time the process's threads waited for a processor).
    // (An account of the costly verifiers the tests otherwise spare.)
    const uint32_t iterations = TRV_HbkUser::GetVerifierIterations();
    TRV_HbkUser::SetVerifierIterations(300000);
    changeUser("alice", [&](TRV_HbkUserList* users, TRV_HbkUser*) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(users->AddUser("costly", "c0stly", 0x3FFF, &added), 1);
    });
    TRV_HbkUser::SetVerifierIterations(iterations);
    TRV_HbkUser copy;
    changeUser("costly", [&](TRV_HbkUserList*, TRV_HbkUser* user) { copy = *user; });
    const auto started = std::chrono::steady_clock::now();
    copy.CheckPassword("wrong");
    const auto derivation = std::chrono::steady_clock::now() - started;
    TRV_HbkWebLoginGuard::Instance().Clear();
    test_support::CpuWaitBound bound(std::chrono::duration_cast<std::chrono::milliseconds>(derivation).count() / 2);
    std::atomic<bool> done{false};
    std::thread login([&] {
        LoginReply("costly", "wrong");
        done = true;
    });
    std::chrono::steady_clock::duration longest{};
    while (!done) {
        const auto asked = std::chrono::steady_clock::now();
        { std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock()); }
        longest = std::max(longest, std::chrono::steady_clock::now() - asked);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    login.join();
    EXPECT_LT(longest, std::chrono::milliseconds(bound.Ms()))
        << "held " << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
        << " ms, one derivation takes " << std::chrono::duration_cast<std::chrono::milliseconds>(derivation).count()
        << " ms";
}

// A page of another site whose name leads to this server (DNS rebinding)
// gets nothing: a "Host" that is none of the server's names is answered 421
// (pages and the login alike), and a login's "Origin" is checked against
// the server's names, not against the "Host" the request brings.
TEST_F(WebServerTest, ForgedHostsAreRefusedAndOriginsCheckedAgainstTheServersNames)
{
    const std::string port = std::to_string(m_Port);
    const std::string token = TokenOf("/login", nullptr);
    ASSERT_FALSE(token.empty());
    const std::string form = http_test::FormEncode({{"token", token}, {"username", "alice"}, {"password", "s3cret"}});
    struct {
        const char* What;
        std::string Host;
        std::string Origin;
        int Page;
        int Login;
    } const cases[] = {
        {"the attacker's name in both", "evil.example:" + port, "http://evil.example:" + port, 421, 421},
        {"the attacker's name without a port", "evil.example", "http://evil.example", 421, 421},
        {"a name that begins with the address", "127.0.0.1.evil.example:" + port, "", 421, 421},
        {"the listen address, another origin", "127.0.0.1:" + port, "http://evil.example:" + port, 200, 403},
        {"the listen address, another port", "127.0.0.1:" + port, "http://127.0.0.1:1", 200, 403},
        {"the listen address, another scheme", "127.0.0.1:" + port, "https://127.0.0.1:" + port, 200, 403},
        {"the listen address", "127.0.0.1:" + port, "http://127.0.0.1:" + port, 200, 303},
        {"localhost", "localhost:" + port, "http://localhost:" + port, 200, 303},
        {"localhost in capitals", "LOCALHOST:" + port, "http://LocalHost:" + port, 200, 303},
    };
    for (const auto& c : cases) {
        TRV_HbkWebLoginGuard::Instance().Clear();
        EXPECT_EQ(http_test::Request(m_Port, "GET", "/login", {{"Host", c.Host}}).Status, c.Page) << c.What;
        std::vector<std::pair<std::string, std::string>> headers = {{"Host", c.Host}};
        if (!c.Origin.empty())
            headers.emplace_back("Origin", c.Origin);
        const http_test::Reply login = http_test::Request(m_Port, "POST", "/login", headers, form);
        EXPECT_EQ(login.Status, c.Login) << c.What << "\n" << login.Body;
        if (c.Login == 421) {
            EXPECT_NE(login.Body.find("This server does not answer to that name."), std::string::npos) << c.What;
        }
    }
    // Refused before any page: the status feed and the resources too.
    EXPECT_EQ(http_test::Request(m_Port, "GET", "/resources/page.js", {{"Host", "evil.example"}}).Status, 421);
    EXPECT_EQ(CommandOutput("curl -s -o /dev/null -w '%{http_code}' --max-time 20 -H 'Host: evil.example' "
                            "http://127.0.0.1:" + port + "/status"),
              "421");
    EXPECT_EQ(CommandOutput("curl -s -o /dev/null -w '%{http_code}' --max-time 20 http://localhost:" + port +
                            "/login"),
              "200");
}

// A form post larger than the limit, or one that does not say its length
// (chunked), is answered at once: the server does not wait for the body.
namespace {

// Wrong passwords for a name, posted from 200 loopback addresses in turn
// (127.0.1.1 and up) at 1,000 a minute, each on a connection of its own,
// without waiting for the answers (an attacker does not). On a thread of
// its own until Stop.
class PasswordFlood {
public:
    PasswordFlood(uint16_t port, const std::string& token, const std::string& name) : m_Port(port)
    {
        const std::string body =
            http_test::FormEncode({{"token", token}, {"username", name}, {"password", "wrong guess"}});
        m_Request = "POST /login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body;
        m_Thread = std::thread([this] { Run(); });
    }
    ~PasswordFlood() { Stop(); }
    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    static std::string Address(int i) { return "127.0.1." + std::to_string(1 + i % 200); }
    int Sent() const { return m_Sent; }

private:
    void Run()
    {
        std::vector<int> open;
        const auto start = std::chrono::steady_clock::now();
        char buffer[4096];
        while (!m_Stop) {
            const auto due = start + std::chrono::milliseconds(60) * m_Sent.load();
            if (std::chrono::steady_clock::now() >= due) {
                const int fd = http_test::Open(m_Port, m_Request, Address(m_Sent).c_str());
                if (fd >= 0)
                    open.push_back(fd);
                ++m_Sent;
            }
            for (size_t i = 0; i < open.size();) {
                const ssize_t n = recv(open[i], buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    close(open[i]);
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const int fd : open)
            close(fd);
    }

    const uint16_t m_Port;
    std::string m_Request;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Sent{0};
    std::thread m_Thread;
};

}  // namespace

// 200 addresses that have each failed once in the last minute post five
// wrong passwords a minute: the password checks wait for the web server's
// few workers, so a fresh visitor's login page comes at once and the right
// login of an address without failures goes before the flood (at once:
// within its bound and the time the process's threads waited for a
// processor).
TEST_F(WebServerTest, PasswordFloodsFromManyAddressesStallNeitherPagesNorTheRightLogin)
{
    const std::string device = DeviceCookie(LoginReply("alice", "s3cret", "127.0.0.252"));
    ASSERT_FALSE(device.empty());
    const std::string token = TokenOf("/login", nullptr, "127.0.1.250");
    // The guard's clock stands still: the name's back-off after the
    // failures below lasts the whole test (on the real clock a loaded
    // machine can let it run out just as the new device's login comes,
    // which is then checked as the one attempt after the back-off).
    TRV_HbkWebLoginGuard::Instance().SetClock([] { return int64_t{1000000}; });
    struct SystemClockAfter {
        ~SystemClockAfter() { TRV_HbkWebLoginGuard::Instance().SetClock(nullptr); }
    } systemClockAfter;
    for (int i = 0; i < 200; ++i)
        TRV_HbkWebLoginGuard::Instance().Failed(PasswordFlood::Address(i), "alice");
    PasswordFlood flood(m_Port, token, "alice");
    // Three seconds of the flood (on the connection threads the checks
    // would hold every one of them by now, and the backlog grow).
    ASSERT_TRUE(WaitUntil([&] { return flood.Sent() >= 50; }));
    const auto pageStart = std::chrono::steady_clock::now();
    test_support::CpuWaitBound pageBound(2000);
    const http_test::Reply page = Get("/login", nullptr, "127.0.0.250");
    const auto pageTook = std::chrono::steady_clock::now() - pageStart;
    EXPECT_EQ(page.Status, 200);
    EXPECT_LT(pageTook, std::chrono::milliseconds(pageBound.Ms()));
    // The right password from the browser that logged in before is taken
    // at once, from a new address too; from a new device it waits out the
    // name's back-off (the flood's guesses at the name are bounded).
    const auto loginStart = std::chrono::steady_clock::now();
    test_support::CpuWaitBound loginBound(3000);
    const http_test::Reply login = LoginReply("alice", "s3cret", "127.0.0.251", device);
    const auto loginTook = std::chrono::steady_clock::now() - loginStart;
    EXPECT_EQ(login.Status, 303) << login.Body;
    EXPECT_LT(loginTook, std::chrono::milliseconds(loginBound.Ms()));
    const http_test::Reply fresh = LoginReply("alice", "s3cret", "127.0.0.253");
    EXPECT_EQ(fresh.Status, 429) << fresh.Body;
    EXPECT_NE(fresh.Header("Retry-After"), "");
    flood.Stop();
    EXPECT_GE(flood.Sent(), 50);
}

namespace {

// Wrong passwords from 1,000 loopback addresses in turn (127.0.2.1 and up),
// each once for a name of its own, 200 connections at once, each reopened
// from the next address as soon as it is answered: every one is a new
// address and a new name, so that no back-off of an address or a name
// holds the flood back, and every check costs a key derivation. On a thread
// of its own until Stop.
class RotatingFlood {
public:
    RotatingFlood(uint16_t port, std::string token) : m_Port(port), m_Token(std::move(token))
    {
        m_Thread = std::thread([this] { Run(); });
    }
    ~RotatingFlood() { Stop(); }
    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    static std::string Address(int i)
    {
        return "127.0." + std::to_string(2 + (i % 1000) / 250) + "." + std::to_string(1 + i % 250);
    }
    int Answered() const { return m_Answered; }

private:
    void Open(std::vector<int>* open)
    {
        const int i = m_Sent++;
        const std::string body = http_test::FormEncode(
            {{"token", m_Token}, {"username", "guess" + std::to_string(i % 1000)}, {"password", "wrong guess"}});
        const std::string request = "POST /login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_Port) +
                                    "\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                    "Content-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        const int fd = http_test::Open(m_Port, request, Address(i).c_str());
        if (fd >= 0)
            open->push_back(fd);
    }
    void Run()
    {
        std::vector<int> open;
        char buffer[4096];
        while (!m_Stop) {
            while (open.size() < 200 && !m_Stop)
                Open(&open);
            for (size_t i = 0; i < open.size();) {
                const ssize_t n = recv(open[i], buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    close(open[i]);
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                    ++m_Answered;
                } else {
                    ++i;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const int fd : open)
            close(fd);
    }

    const uint16_t m_Port;
    const std::string m_Token;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Sent{0};
    std::atomic<int> m_Answered{0};
    std::thread m_Thread;
};

}  // namespace

// 1,000 rotating addresses, 200 at once, each with one wrong password for a
// name of its own, keep the login workers' queue full: a user whose browser
// logged in before still gets in, 20 times of 20 (its login has a queue of
// its own), and a fresh login is served or told how long to wait.
TEST_F(WebServerTest, KnownDevicesLogInWhateverRotatingAddressesDo)
{
    const std::string device = DeviceCookie(LoginReply("alice", "s3cret", "127.0.0.252"));
    ASSERT_FALSE(device.empty());
    ReportCapture capture;
    RotatingFlood flood(m_Port, TokenOf("/login", nullptr, "127.0.1.250"));
    TRV_HttpWorkQueue* queue = m_Ctrl->GetWebServer()->GetWorkQueue();
    // The flood keeps the checks' queue as full as it gets: 64 waiting, or
    // (a slow machine) a line as long as the longest wait.
    ASSERT_TRUE(WaitUntil([&] {
        return queue->GetWaiting() >= 64 || queue->GetWaitSeconds() * 1000 >= queue->GetLongestWait();
    })) << queue->GetWaiting();
    std::vector<std::thread> users;
    std::atomic<int> served{0};
    std::mutex lock;
    std::vector<std::string> refused;
    for (int i = 0; i < 20; ++i)
        users.emplace_back([&, i] {
            const std::string source = "127.0.0." + std::to_string(100 + i);
            const http_test::Reply login = LoginReply("alice", "s3cret", source.c_str(), device);
            if (login.Status == 303) {
                ++served;
            } else {
                std::lock_guard<std::mutex> guard(lock);
                refused.push_back(std::to_string(login.Status) + " " + login.Body);
            }
        });
    for (std::thread& user : users)
        user.join();
    EXPECT_EQ(served, 20) << (refused.empty() ? "" : refused.front());
    const http_test::Reply fresh = LoginReply("alice", "s3cret", "127.0.0.253");
    if (fresh.Status != 303) {
        EXPECT_EQ(fresh.Status, 429) << fresh.Body;
        const std::string wait = fresh.Header("Retry-After");
        ASSERT_FALSE(wait.empty());
        EXPECT_NE(fresh.Body.find("The server is checking too many logins: try again in " + wait + " seconds."),
                  std::string::npos)
            << fresh.Body;
    }
    flood.Stop();
    EXPECT_GT(flood.Answered(), 0);
    // The log: a line per address and minute, at most ten a minute of each
    // kind, and a summary line of the rest as a new minute begins (the test
    // may cross into a second minute), not one per attempt.
    for (const char* kind : {"Failed web login - user", "Web login refused without a check: too many logins wait"}) {
        size_t lines = 0, summaries = 0;
        for (const std::string& text : capture.Holding(kind)) {
            const bool summary = text.find("not written one by one") != std::string::npos;
            summaries += summary ? 1 : 0;
            lines += summary ? 0 : 1;
        }
        EXPECT_LE(lines, 20u) << kind << " of " << flood.Answered() << " answered";
        EXPECT_LE(summaries, 1u) << kind;
    }
}

TEST_F(WebServerTest, OversizedAndChunkedLoginPostsAreAnsweredAtOnce)
{
    const std::string port = std::to_string(m_Port);
    struct {
        const char* What;
        std::string Head;
        int Status;
    } const cases[] = {
        {"100 MB announced", "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n",
         403},
        {"chunked form", "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n", 411},
        {"chunked multipart", "Content-Type: multipart/form-data; boundary=x\r\nTransfer-Encoding: chunked\r\n", 411},
    };
    for (const auto& c : cases) {
        const int fd = http_test::Connect(m_Port);
        ASSERT_GE(fd, 0);
        // The headers and the first 64 KB of the body; the rest never comes.
        const std::string request = "POST /login HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n" + c.Head + "\r\n" +
                                    (c.Status == 411 ? "10000\r\n" : "") + std::string(65536, 'a');
        http_test::SendAll(fd, request);
        const std::string reply = http_test::ReadToClose(fd, 20000);
        close(fd);
        EXPECT_EQ(reply.rfind("HTTP/1.1 " + std::to_string(c.Status), 0), 0u) << c.What << "\n" << reply;
    }
}

TEST_F(WebServerTest, StateChangesNeedAPostWithTheTokenFromThisOrigin)
{
    const WebSession session = Login();
    const std::string sid = session.Id;
    const uint32_t commands = CommandCount();
    const std::string token = TokenOf("/add_command?sid=" + sid, &session);
    ASSERT_FALSE(token.empty());
    const std::vector<std::pair<std::string, std::string>> fields = {{"command_name", "Forged"},
                                                                       {"command_type", "3"}};
    struct {
        const char* Name;
        std::string Method;
        std::string Token;
        std::vector<std::pair<std::string, std::string>> Headers;
    } const refused[] = {
        {"GET", "GET", token, {}},
        {"no token", "POST", "", {}},
        {"token of another session", "POST", "1." + std::string(64, '0'), {}},
        {"another origin", "POST", token, {{"Origin", "http://evil.example"}}},
        {"another site", "POST", token, {{"Origin", "null"}, {"Sec-Fetch-Site", "cross-site"}}},
    };
    for (const auto& c : refused) {
        auto posted = fields;
        if (!c.Token.empty())
            posted.emplace_back("token", c.Token);
        if (c.Method == "GET")
            Get("/add_command?sid=" + sid + "&command_name=Forged&command_type=3&token=" + c.Token, &session);
        else
            Post("/add_command?sid=" + sid, posted, &session, c.Headers);
        EXPECT_EQ(CommandCount(), commands) << c.Name;
    }
    // The same form from this origin adds the command.
    auto posted = fields;
    posted.emplace_back("token", token);
    const http_test::Reply added = Post("/add_command?sid=" + sid, posted, &session,
                                        {{"Origin", "http://127.0.0.1:" + std::to_string(m_Port)}});
    EXPECT_EQ(added.Status, 303);
    EXPECT_EQ(CommandCount(), commands + 1);

    // GETs of the state-changing pages change nothing.
    const uint32_t id = AddCommand("Quick", 3);
    m_Ctrl->GetMessageLog()->PushMessage(5, "an error to keep");
    const uint32_t errors = m_Ctrl->GetMessageLog()->GetErrorCount();
    for (const std::string& target :
         {"/start_command?sid=" + sid + "&cid=" + std::to_string(id), "/delete_command?sid=" + sid + "&cid=" +
                                                                          std::to_string(id),
          "/clear_message_log?sid=" + sid, "/start_all_commands?sid=" + sid, "/restart_server?sid=" + sid,
          "/logout?sid=" + sid})
        Get(target, &session);
    EXPECT_EQ(CommandCount(), commands + 2);
    EXPECT_EQ(m_Ctrl->GetMessageLog()->GetErrorCount(), errors);
    TRV_CommandInfo* info = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(id, &info), 1);
        EXPECT_EQ(info->GetTaskId(), TRV_NO_ID) << "nothing started";
    }
    EXPECT_EQ(Get("/status?sid=" + sid, &session).Status, 200);
    EXPECT_NE(Get("/status?sid=" + sid, &session).Body.find("Harbrook Status"), std::string::npos)
        << "the session outlived the GET of logout";
}

TEST_F(WebServerTest, OutsideTextIsEscapedInPagesAndFeeds)
{
    const uint32_t id = AddCommand(kScriptName, 3);
    AddCommand("Second", 3);
    const WebSession session = Login();
    const std::string sid = session.Id;
    for (const std::string& target :
         {"/status?sid=" + sid, "/command?sid=" + sid + "&cid=" + std::to_string(id),
          "/start_all_commands?sid=" + sid, "/delete_command?sid=" + sid + "&cid=" + std::to_string(id),
          "/rename_command?sid=" + sid + "&cid=" + std::to_string(id)}) {
        const std::string body = Get(target, &session).Body;
        EXPECT_EQ(body.find(kScriptName), std::string::npos) << target;
        EXPECT_NE(body.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << target;
    }
    // The feed: well-formed XML (xmllint), every command, the name escaped.
    const http_test::Reply feed = Get("/commands?sid=" + sid, &session);
    EXPECT_EQ(feed.Header("Content-Type"), "text/xml");
    EXPECT_NE(feed.Body.find("ccount='2'"), std::string::npos) << feed.Body;
    EXPECT_NE(feed.Body.find("name='&lt;img src=x onerror=alert(1)&gt;'"), std::string::npos) << feed.Body;
    const std::string file = m_Places.Dir() / "feed.xml";
    std::ofstream(file) << feed.Body;
    EXPECT_EQ(CommandOutput("xmllint --noout '" + file + "' 2>&1 && echo ok"), "ok\n");
    const std::string count = CommandOutput("xmllint --xpath 'count(/commands/command)' '" + file + "'");
    EXPECT_EQ(count.substr(0, count.find_last_not_of("\n") + 1), "2");
    const http_test::Reply one = Get("/command_status?sid=" + sid + "&cid=" + std::to_string(id), &session);
    std::ofstream(file) << one.Body;
    EXPECT_EQ(CommandOutput("xmllint --noout '" + file + "' 2>&1 && echo ok"), "ok\n") << one.Body;
    EXPECT_NE(one.Body.find(">Idle</command>"), std::string::npos) << one.Body;
}

TEST_F(WebServerTest, CommandsAreRunRenamedAndDeletedFromThePages)
{
    const WebSession session = Login();
    const std::string sid = session.Id;
    const uint32_t id = AddCommand("Analyze Tree", 3);
    const std::string cid = std::to_string(id);
    const std::string token = TokenOf("/command?sid=" + sid + "&cid=" + cid, &session);
    const http_test::Reply started = Post("/start_command?sid=" + sid + "&cid=" + cid, {{"token", token}}, &session);
    EXPECT_EQ(started.Status, 303);
    EXPECT_EQ(started.Header("Location"), "command?sid=" + sid + "&cid=" + cid);
    EXPECT_TRUE(WaitUntil([&] {
        return Get("/command_status?sid=" + sid + "&cid=" + cid, &session).Body.find("tstatus='1'") !=
               std::string::npos;
    }));
    const std::string state = Get("/command_status?sid=" + sid + "&cid=" + cid, &session).Body;
    EXPECT_NE(state.find("files='2'"), std::string::npos) << state;
    EXPECT_NE(state.find(">Completed</command>"), std::string::npos) << state;

    // A web task exports the run's report for download; one of a report
    // that is not there fails.
    uint32_t reportId = TRV_NO_ID;
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(id, &info), 1);
        reportId = info->GetReportId();
    }
    ASSERT_NE(reportId, TRV_NO_ID);
    TRV_HbkWebSrv* web = m_Ctrl->GetWebServer();
    struct {
        uint32_t Report;
        const char* Status;
        const char* Text;
    } const exports[] = {{reportId, "status='1'", "Download Report File"}, {4000000, "status='0'", "Operation Failed!"}};
    for (const auto& c : exports) {
        TRV_WebTask* task = nullptr;
        ASSERT_EQ(web->AddWebTask(TRV_WEB_TASK_SAVE_FILE, &task), 1);
        auto* exportTask = static_cast<TRV_WebTaskReport*>(task);
        exportTask->ReportId = c.Report;
        snprintf(exportTask->FileName, sizeof(exportTask->FileName), "harbrook_report_%u_20240102_030405.html",
                 c.Report);
        ASSERT_EQ(task->StartProcess(), 1);
        const std::string feedTarget = "/wtask_status?sid=" + sid + "&wt=" + std::to_string(task->GetTaskId());
        EXPECT_TRUE(WaitUntil([&] { return Get(feedTarget, &session).Body.find(c.Status) != std::string::npos; }));
        const std::string feed = Get(feedTarget, &session).Body;
        EXPECT_NE(feed.find(c.Text), std::string::npos) << feed;
        const std::string page = Get("/wtask?sid=" + sid + "&wt=" + std::to_string(task->GetTaskId()), &session).Body;
        EXPECT_NE(page.find(c.Text), std::string::npos) << page;
        if (c.Report != reportId)
            continue;
        const std::string link =
            "reports/harbrook_report_" + std::to_string(reportId) + "_20240102_030405.html?sid=" + sid;
        EXPECT_NE(feed.find("slink='" + link + "'"), std::string::npos) << feed;
        const http_test::Reply file = Get("/" + link, &session);
        EXPECT_EQ(file.Status, 200);
        EXPECT_NE(file.Body.find("<html"), std::string::npos);
        EXPECT_EQ(file.Header("Content-Disposition").rfind("attachment", 0), 0u);
        EXPECT_NE(Get("/" + link).Body.find("Session ID is invalid."), std::string::npos) << "the link needs the cookie";
    }
    EXPECT_NE(Get("/wtask?sid=" + sid + "&wt=99", &session).Body.find("Invalid web task ID - 99"), std::string::npos);

    // Rename: a clash, a bad name, then a new name.
    AddCommand("Other", 3);
    const std::string renameToken = TokenOf("/rename_command?sid=" + sid + "&cid=" + cid, &session);
    struct {
        const char* Name;
        const char* Text;
    } const renames[] = {
        {"Other", "The specified command name is already in use."},
        {"a/b", "The command name contains one or more special characters."},
        {"", "Enter a new command name."},
    };
    for (const auto& c : renames)
        EXPECT_NE(Post("/rename_command?sid=" + sid + "&cid=" + cid, {{"token", renameToken}, {"command_name", c.Name}},
                       &session)
                      .Body.find(c.Text),
                  std::string::npos)
            << c.Name;
    EXPECT_EQ(Post("/rename_command?sid=" + sid + "&cid=" + cid, {{"token", renameToken}, {"command_name", "Renamed"}},
                   &session)
                  .Status,
              303);
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("Renamed"), 1);
    }
    // Delete: the finished task goes with the command.
    const std::string deleteToken = TokenOf("/delete_command?sid=" + sid + "&cid=" + cid, &session);
    EXPECT_EQ(Post("/delete_command?sid=" + sid + "&cid=" + cid, {{"token", deleteToken}}, &session).Status, 303);
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("Renamed"), 0);
    }
    // Adding checks the name as renaming does.
    const std::string addToken = TokenOf("/add_command?sid=" + sid, &session);
    EXPECT_NE(Post("/add_command?sid=" + sid, {{"token", addToken}, {"command_name", "Other"}, {"command_type", "3"}},
                   &session)
                  .Body.find("Other - command already exists."),
              std::string::npos);
    EXPECT_NE(Post("/add_command?sid=" + sid, {{"token", addToken}, {"command_name", ".."}, {"command_type", "3"}},
                   &session)
                  .Body.find("special characters"),
              std::string::npos);
}

// Another program holds the configuration's lock (a utility stopped while
// it saves): a post that changes what is stored is refused after the
// server's bounded wait, with the holder's pid, and nothing is changed; once
// the lock is free the same post goes through.
TEST_F(WebServerTest, AnotherProgramsLockRefusesAPostWithItsPid)
{
    WebSession session = Login();
    ASSERT_FALSE(session.Id.empty());
    const std::string sid = session.Id;
    const std::string token = TokenOf("/add_command?sid=" + sid, &session);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"token", token}, {"command_name", "Locked Out"}, {"command_type", "3"}};
    const std::string config = m_Ctrl->GetUserConfig()->GetConfigFileName();
    ASSERT_FALSE(config.empty());
    TRV_FileLock held;
    uint32_t error = 0;
    ASSERT_EQ(held.Lock(config.c_str(), &error), 1);
    const http_test::Reply refused = Post("/add_command?sid=" + sid, fields, &session);
    EXPECT_NE(refused.Body.find("The configuration is being saved by another program (pid " +
                                std::to_string(getpid()) + "); try again."),
              std::string::npos)
        << refused.Body;
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("Locked Out"), 0);
    }
    held.Unlock();
    EXPECT_EQ(Post("/add_command?sid=" + sid, fields, &session).Status, 303);
    std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
    EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->IsCommandExists("Locked Out"), 1);
}

// A login and a stop change nothing the configuration holds: while another
// program holds its lock they are served as ever, without the refusal, and
// the command's task stops.
TEST_F(WebServerTest, ALoginAndAStopWaitForNoConfigurationLock)
{
    const WebSession session = Login();
    ASSERT_FALSE(session.Id.empty());
    const std::string sid = session.Id;
    const uint32_t id = AddCommand("Watch", TRV_CMD_MONITOR);
    const std::string command = "sid=" + sid + "&cid=" + std::to_string(id);
    const std::string token = TokenOf("/command?" + command, &session);
    ASSERT_EQ(Post("/start_command?" + command, {{"token", token}}, &session).Status, 303);
    TRV_TaskRef task;
    ASSERT_TRUE(WaitUntil([&] {
        uint32_t taskId = TRV_NO_ID;
        {
            std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
            TRV_CommandInfo* info = nullptr;
            if (m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(id, &info) && info)
                taskId = info->GetTaskId();
        }
        return taskId != TRV_NO_ID && m_Ctrl->GetTaskManager()->GetTask(taskId, &task) == 1 &&
               task->GetStatus() == 11;
    }));
    const std::string config = m_Ctrl->GetUserConfig()->GetConfigFileName();
    TRV_FileLock held;
    uint32_t error = 0;
    ASSERT_EQ(held.Lock(config.c_str(), &error), 1);
    const std::string refusal = "The configuration is being saved by another program";
    const http_test::Reply login = LoginReply("alice", "s3cret");
    EXPECT_EQ(login.Header("Location").rfind("status?sid=", 0), 0u) << login.Body;
    EXPECT_EQ(login.Body.find(refusal), std::string::npos) << login.Body;
    const http_test::Reply stopped = Post("/stop_command?" + command, {{"token", token}}, &session);
    EXPECT_EQ(stopped.Status, 303) << stopped.Body;
    EXPECT_EQ(stopped.Body.find(refusal), std::string::npos) << stopped.Body;
    EXPECT_TRUE(WaitUntil([&] { return task->GetStatus() != 11; })) << task->GetStatus();
    // A post that changes what is stored still waits for the lock.
    const std::string addToken = TokenOf("/add_command?sid=" + sid, &session);
    const http_test::Reply add =
        Post("/add_command?sid=" + sid, {{"token", addToken}, {"command_name", "Locked"}, {"command_type", "3"}},
             &session);
    EXPECT_NE(add.Body.find(refusal), std::string::npos) << add.Body;
    held.Unlock();
}

// The reports directory holds the report store's own files beside the
// exported documents, and whatever else lands there: the browser gets only
// an exported document that is a plain file of that directory.
TEST_F(WebServerTest, ReportDownloadsAreTheExportedDocumentsOnly)
{
    const WebSession session = Login();
    char reportsDir[TRV_MAX_PATH] = {};
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        ASSERT_TRUE(m_Ctrl->GetUserConfig()->BuildReportsDirName(reportsDir, sizeof(reportsDir)));
    }
    const std::string dir = reportsDir;
    std::filesystem::create_directories(dir);
    const std::string outside = m_Places.Dir() / "outside.txt";
    std::ofstream(outside) << "outside the reports";
    const std::string prefix = m_Ctrl->GetConfig()->GetReportFilePrefix();
    for (const std::string& name : std::vector<std::string>{"report_index.qly", "report_000000.qrp",
                                                            "harbrook_report_1_20240102_030405.html",
                                   "harbrook_report_1_20240102_030405_2.qrp", prefix + "_hosts_report_20240102_030405.pdf",
                                   "harbrook_report_1_20240102_030405.html.bak"})
        std::ofstream(dir + "/" + name) << "document " << name;
    std::filesystem::create_symlink("/etc/passwd", dir + "/harbrook_report_2_20240102_030405.html");
    std::filesystem::create_hard_link(outside, dir + "/harbrook_report_3_20240102_030405.html");
    ASSERT_EQ(mkfifo((dir + "/harbrook_report_4_20240102_030405.html").c_str(), 0600), 0);
    struct {
        std::string Name;
        bool Served;
    } const cases[] = {
        {"harbrook_report_1_20240102_030405.html", true},
        {"harbrook_report_1_20240102_030405_2.qrp", true},
        {prefix + "_hosts_report_20240102_030405.pdf", true},
        {"report_index.qly", false},
        {"report_000000.qrp", false},
        {"harbrook_report_1_20240102_030405.html.bak", false},
        {"harbrook_report_2_20240102_030405.html", false},  // a link to /etc/passwd
        {"harbrook_report_3_20240102_030405.html", false},  // a second name of a file elsewhere
        {"harbrook_report_4_20240102_030405.html", false},  // a FIFO
    };
    for (const auto& c : cases) {
        const http_test::Reply reply = Get("/reports/" + c.Name + "?sid=" + session.Id, &session);
        if (c.Served) {
            EXPECT_EQ(reply.Status, 200) << c.Name;
            EXPECT_EQ(reply.Body, "document " + c.Name);
        } else {
            EXPECT_EQ(reply.Body.find("document"), std::string::npos) << c.Name << "\n" << reply.Body;
            EXPECT_EQ(reply.Body.find("root:"), std::string::npos) << c.Name;
            EXPECT_EQ(reply.Body.find("outside the reports"), std::string::npos) << c.Name;
        }
    }
}

// Every page runs only the server's script files: the policy says so, and
// no page holds an inline script, an event handler attribute or a
// "javascript:" address that the policy would block.
TEST_F(WebServerTest, PagesRunOnlyTheServersScriptFiles)
{
    const WebSession session = Login();
    const std::string sid = "?sid=" + session.Id;
    const std::string cid = "&cid=" + std::to_string(AddCommand("Space", 3));
    const std::regex handler("<[^>]*\\son[a-z]+\\s*=", std::regex::icase);
    const std::regex inlineScript("<script(?![^>]*\\ssrc=)[^>]*>", std::regex::icase);
    for (const std::string& target :
         std::vector<std::string>{"/login", "/status" + sid, "/command" + sid + cid, "/edit_command" + sid + cid,
          "/edit_command_options" + sid + cid, "/settings" + sid, "/server_options" + sid, "/setup_ports" + sid,
          "/setup_login" + sid, "/setup_smtp" + sid, "/setup_odbc" + sid, "/restart_server" + sid, "/about" + sid,
          "/help" + sid, "/message_console" + sid, "/view_reports" + sid, "/analyze" + sid, "/classify" + sid,
          "/duplicates" + sid, "/command" + sid + "&cid=77",
                                  "/resources/server_overview.html"}) {
        SCOPED_TRACE(target);
        const http_test::Reply reply = Get(target, &session);
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Header("Content-Security-Policy"), TRV_HTTP_CONTENT_SECURITY_POLICY);
        EXPECT_FALSE(std::regex_search(reply.Body, handler)) << reply.Body;
        EXPECT_FALSE(std::regex_search(reply.Body, inlineScript)) << reply.Body;
        EXPECT_EQ(reply.Body.find("javascript:"), std::string::npos) << reply.Body;
    }
    const std::string policy = TRV_HTTP_CONTENT_SECURITY_POLICY;
    for (const char* part : {"default-src 'self'", "script-src 'self'", "object-src 'none'", "frame-ancestors 'none'"})
        EXPECT_NE(policy.find(part), std::string::npos) << part;
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
    EXPECT_EQ(policy.find("script-src 'self' 'unsafe-inline'"), std::string::npos);
    // The script that gives the pages' buttons and lists their behaviour.
    const http_test::Reply script = Get("/resources/page.js");
    EXPECT_EQ(script.Status, 200);
    EXPECT_NE(script.Body.find("data-href"), std::string::npos);
    EXPECT_NE(Get("/status" + sid, &session).Body.find("src='resources/page.js'"), std::string::npos);
}

// The Ports page shows the ports the server runs on, and says which the
// configuration holds and what a save writes.
TEST_F(WebServerTest, ThePortsPageShowsTheRunningPortsAndWhatASaveWrites)
{
    const WebSession session = Login();
    const std::string sid = session.Id;
    TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
    const unsigned control = m_Ctrl->GetControlPort();
    const unsigned web = m_Ctrl->GetWebServerPort();
    ASSERT_NE(control, 0u);
    ASSERT_NE(web, 0u);
    {
        std::lock_guard<std::mutex> guard(user->GetLock());
        user->SetControlPort(static_cast<uint16_t>(control == 8094 ? 8095 : 8094));
        user->SetWebServerPort(static_cast<uint16_t>(web == 80 ? 81 : 80));
    }
    const std::string body = Get("/setup_ports?sid=" + sid, &session).Body;
    EXPECT_NE(body.find("The server runs on control port " + std::to_string(control) + " and web port " +
                        std::to_string(web) + "."),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("The configuration holds control port " + std::to_string(control == 8094 ? 8095 : 8094) +
                        " and web port " + std::to_string(web == 80 ? 81 : 80)),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("Save writes the ports below to the configuration"), std::string::npos) << body;
    EXPECT_NE(body.find("name='control_port' maxlength=6 value='" + std::to_string(control) + "'"), std::string::npos);
    EXPECT_NE(body.find("name='web_server_port' maxlength=6 value='" + std::to_string(web) + "'"), std::string::npos);
}

TEST_F(WebServerTest, SettingsAreCheckedBeforeTheyAreStoredAndALoginChangeEndsSessions)
{
    const WebSession session = Login();
    const WebSession other = Login();
    const std::string sid = session.Id;
    TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
    const uint16_t control = user->GetControlPort();
    std::string token = TokenOf("/setup_ports?sid=" + sid, &session);
    for (const char* bad : {"70000", "-1", "port"})
        EXPECT_NE(Post("/setup_ports?sid=" + sid, {{"token", token}, {"control_port", bad}, {"web_server_port", "8080"}},
                       &session)
                      .Body.find("The port number is not valid"),
                  std::string::npos)
            << bad;
    EXPECT_EQ(user->GetControlPort(), control);
    EXPECT_EQ(Post("/setup_ports?sid=" + sid, {{"token", token}, {"control_port", "0"}, {"web_server_port", "8181"}},
                   &session)
                  .Header("Location"),
              "restart_server?sid=" + sid);
    EXPECT_EQ(user->GetControlPort(), m_Ctrl->GetConfig()->GetControlPort());
    EXPECT_EQ(user->GetWebServerPort(), 8181);

    // SMTP: nothing is stored when a later field is wrong; no login in clear.
    token = TokenOf("/setup_smtp?sid=" + sid, &session);
    const std::vector<std::pair<std::string, std::string>> smtp = {
        {"token", token},           {"smtp_enable", "on"},        {"smtp_server", "mail.example"},
        {"smtp_port", "587"},       {"smtp_login", "on"},         {"smtp_user", "mailer"},
        {"smtp_password", "pw"},    {"smtp_connect_mode", "1"},   {"smtp_email_address", ""}};
    EXPECT_NE(Post("/setup_smtp?sid=" + sid, smtp, &session).Body.find("The source E-Mail address is missing."),
              std::string::npos);
    EXPECT_STREQ(user->GetEmailServer(), "");
    auto clear = smtp;
    clear.back().second = "server@example.com";
    EXPECT_NE(Post("/setup_smtp?sid=" + sid, clear, &session).Body.find("needs a secure connection"), std::string::npos);
    EXPECT_EQ(user->GetEnableEmail(), 0);
    clear.emplace_back("smtp_secure_connect", "on");
    EXPECT_NE(Post("/setup_smtp?sid=" + sid, clear, &session).Body.find("Would you like to test the SMTP server now?"),
              std::string::npos);
    EXPECT_STREQ(user->GetEmailServer(), "mail.example");
    EXPECT_EQ(user->GetEmailServerPort(), 587);
    // The stored password never comes back in a page.
    EXPECT_EQ(Get("/setup_smtp?sid=" + sid, &session).Body.find("value='pw'"), std::string::npos);

    // The OEM address takes only web addresses (with an OEM identity).
    m_Ctrl->GetConfig()->SetOemIdentity(1);
    token = TokenOf("/set_oem_info?sid=" + sid, &session);
    EXPECT_NE(Post("/set_oem_info?sid=" + sid, {{"token", token}, {"oem_vendor_url", "javascript:alert(1)"}}, &session)
                  .Body.find("must begin with http:// or https://"),
              std::string::npos);

    // A new web login: every other session ends, this one goes on.
    token = TokenOf("/setup_login?sid=" + sid, &session);
    EXPECT_NE(Post("/setup_login?sid=" + sid,
                   {{"token", token}, {"username", "web"}, {"password", "a"}, {"cpassword", "b"}}, &session)
                  .Body.find("The specified passwords do not match."),
              std::string::npos);
    // A server user's name would never reach the web login (the account is
    // checked first): refused, and nothing changes.
    for (const char* taken : {"admin", "alice"})
        EXPECT_NE(Post("/setup_login?sid=" + sid,
                       {{"token", token}, {"username", taken}, {"password", "pw0"}, {"cpassword", "pw0"}}, &session)
                      .Body.find(TRV_MSG_WEB_LOGIN_NAME_TAKEN),
                  std::string::npos)
            << taken;
    EXPECT_NE(Get("/status?sid=" + other.Id, &other).Body.find("id='commands_status'"), std::string::npos);
    const http_test::Reply changed = Post(
        "/setup_login?sid=" + sid, {{"token", token}, {"username", "web"}, {"password", "pw1"}, {"cpassword", "pw1"}},
        &session);
    ASSERT_EQ(changed.Status, 303);
    const std::string location = changed.Header("Location");
    ASSERT_EQ(location.rfind("settings?sid=", 0), 0u) << location;
    const std::string cookie = changed.Header("Set-Cookie");
    const WebSession renewed{location.substr(13), cookie.substr(0, cookie.find(';'))};
    EXPECT_NE(Get("/status?sid=" + other.Id, &other).Body.find("Session ID is invalid."), std::string::npos);
    EXPECT_NE(Get("/status?sid=" + sid, &session).Body.find("Session ID is invalid."), std::string::npos);
    // (The product's name is the OEM one by now.)
    EXPECT_NE(Get("/status?sid=" + renewed.Id, &renewed).Body.find("id='commands_status'"), std::string::npos);
    EXPECT_EQ(Login("web", "pw1").Id.size(), 32u);

    // Logout ends the session.
    token = TokenOf("/status?sid=" + renewed.Id, &renewed);
    const http_test::Reply out = Post("/logout?sid=" + renewed.Id, {{"token", token}}, &renewed);
    EXPECT_EQ(out.Header("Location"), "/");
    EXPECT_NE(out.Header("Set-Cookie").find("Max-Age=0"), std::string::npos);
    EXPECT_NE(Get("/status?sid=" + renewed.Id, &renewed).Body.find("Session ID is invalid."), std::string::npos);
}

// What a person sees on the login, help and options pages: the login
// buttons inside the login box; help topics linked to the help's host when
// the installation names one (no "http:///..."), else to the help pages
// that ship with the server; no option
// of the desktop client among the server's options, whose saves leave such
// options as they are.
TEST_F(WebServerTest, LoginHelpAndOptionsPagesShowOnlyWhatWorks)
{
    const std::string login = Get("/login").Body;
    const size_t box = login.find("class='login'>");
    ASSERT_NE(box, std::string::npos) << login;
    const size_t boxEnd = login.rfind("</table>", login.find("</form>"));
    for (const char* button : {"value='Login'", "value='Cancel'"}) {
        const size_t at = login.find(button);
        EXPECT_TRUE(at > box && at < boxEnd) << button << "\n" << login;
    }

    const WebSession session = Login();
    struct HelpCase {
        const char* Host;
        const char* Directory;
        const char* Link;
    } helps[] = {{"", "", "href='resources/server_overview.html'"},
                 {"help.example", "", "href='http://help.example/server_overview.html'"},
                 {"help.example", "docs", "href='http://help.example/docs/server_reports.html'"}};
    for (const HelpCase& c : helps) {
        SCOPED_TRACE(std::string(c.Host) + "/" + c.Directory);
        m_Ctrl->GetConfig()->SetWebServerName(c.Host);
        m_Ctrl->GetConfig()->SetWebDirectory(c.Directory);
        const std::string help = Get("/help?sid=" + session.Id, &session).Body;
        EXPECT_NE(help.find("Harbrook Server Overview"), std::string::npos) << help;
        EXPECT_EQ(help.find("http:///"), std::string::npos) << help;
        EXPECT_NE(help.find(c.Link), std::string::npos) << help;
        // Seven topics, each a link.
        size_t links = 0;
        for (size_t at = help.find("<li><img"); at != std::string::npos; at = help.find("<li><img", at + 1))
            links += help.compare(help.find('>', at + 4) + 1, 8, "<a href=") == 0 ? 1 : 0;
        EXPECT_EQ(links, 7u) << help;
    }
    // The pages that ship with the server are there, each with its title,
    // and lead to one another.
    for (const char* page : {"server_overview.html", "server_commands.html", "server_reports.html",
                             "server_periodic_jobs.html", "server_actions.html", "server_configuration.html",
                             "server_update.html"}) {
        const http_test::Reply shipped = Get(std::string("/resources/") + page);
        EXPECT_EQ(shipped.Status, 200) << page;
        EXPECT_NE(shipped.Body.find("<div class='caption'>"), std::string::npos) << page;
        EXPECT_NE(shipped.Body.find(std::string(page) == "server_overview.html" ? "href='server_update.html'"
                                                                                : "href='server_overview.html'"),
                  std::string::npos)
            << page;
    }

    TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
    {
        std::lock_guard<std::mutex> guard(user->GetLock());
        user->SetAdvancedOption("Minimize To System Tray", 1);
        user->SetAdvancedOption("Detect Recursive Directories", 1);
    }
    const std::string options = "/server_options?sid=" + session.Id;
    const std::string page = Get(options, &session).Body;
    EXPECT_NE(page.find("Detect Recursive Directories"), std::string::npos) << page;
    for (const char* desktop : {"Show Main Toolbar", "Save Last GUI Layout", "Minimize To System Tray",
                                "Start Minimized", "Copy File Attributes", "Copy File Timestamps",
                                "Show Unknown EXIF Tags"})
        EXPECT_EQ(page.find(desktop), std::string::npos) << desktop;
    // Nothing checked: the page's options go off, the desktop's stay.
    EXPECT_EQ(Post(options, {{"token", http_test::FormToken(page)}, {"data_dir", ""}}, &session).Header("Location"),
              "restart_server?sid=" + session.Id);
    std::lock_guard<std::mutex> guard(user->GetLock());
    EXPECT_EQ(user->GetAdvancedOption("Detect Recursive Directories"), 0);
    EXPECT_EQ(user->GetAdvancedOption("Minimize To System Tray"), 1);
}
