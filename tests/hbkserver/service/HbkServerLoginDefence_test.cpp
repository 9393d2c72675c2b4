// The control port under attack, at the real server program on loopback
// addresses: a crowd of connections that never log in (from forty
// addresses of 127.0.0.0/8) leaves a slot for a client of another address,
// a refused client is told why, failed logins sent at once count against
// the limit, and they lock out only the address they came from.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "support/CpuWait.h"
#include "support/Eventually.h"

namespace {

using namespace server_test;

constexpr const char* kDefenceAdminPassword = "adm1n-pw";

// A TCP connection from the source address to 127.0.0.1:port that sends
// nothing; -1 when the socket cannot be made. Without wait the connect is
// not waited for (the server's listen queue takes it); with it, reads,
// writes and the connect give up after the seconds.
int IdleConnection(const std::string& source, uint16_t port, int waitSeconds = 0)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (waitSeconds ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return -1;
    timeval wait = {waitSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

// A TLS connection from the source address that finishes its handshake
// (checking nothing, as an attacker would) and then sends nothing; the
// server may have refused or closed it.
class IdleTlsConnection {
public:
    IdleTlsConnection(SSL_CTX* context, const std::string& source, uint16_t port)
        : m_Fd(IdleConnection(source, port, 2))
    {
        if (m_Fd < 0)
            return;
        m_Ssl = SSL_new(context);
        SSL_set_fd(m_Ssl, m_Fd);
        SSL_connect(m_Ssl);
    }
    ~IdleTlsConnection()
    {
        SSL_free(m_Ssl);
        if (m_Fd >= 0)
            close(m_Fd);
    }
    IdleTlsConnection(const IdleTlsConnection&) = delete;
    IdleTlsConnection& operator=(const IdleTlsConnection&) = delete;

private:
    int m_Fd;
    SSL* m_Ssl = nullptr;
};

// Room for the test's own descriptors.
void RaiseOpenFileLimit(rlim_t wanted)
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// While it lives, a write to a connection the server closed (as the
// attackers' handshakes do) fails rather than ending the test.
struct IgnoreBrokenPipes {
    IgnoreBrokenPipes() : Old(signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoreBrokenPipes() { signal(SIGPIPE, Old); }
    sighandler_t Old;
};

std::string AttackerAddress(int index)
{
    return "127.0.0." + std::to_string(2 + index % 40);
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class HbkServerLoginDefence : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        m_Places.WriteProductConfig();
        m_Places.Env.erase("HARBROOK_BIND_ADDRESS");
        m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", kDefenceAdminPassword, 0x3FFF, &added), 1);
        });
    }

    void Start(const std::string& settings)
    {
        m_Places.Dir().WriteFile("conf/server.conf", settings);
        m_Server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        ASSERT_TRUE(m_Server->WaitFor("Initialization Completed")) << m_Server->Output;
        m_Fingerprint = TRV_NetSettings::GetCertificateFingerprint(
            (m_Places.ConsoleConfigDir() + "/server.crt").c_str());
        ASSERT_FALSE(m_Fingerprint.empty());
    }

    // The utility at one of the server's addresses (its certificate pinned:
    // it names 127.0.0.1 only).
    ProgramResult Harbrook(const std::string& host, const char* password,
                           const std::map<std::string, std::string>& env = {})
    {
        ProgramRun run;
        run.Args = {"-server_status", "-host", host, "-port", std::to_string(m_Port), "-user", "admin"};
        run.Env = m_Places.Env;
        run.Env["HARBROOK_TLS_FINGERPRINT"] = m_Fingerprint;
        for (const auto& [name, value] : env)
            run.Env[name] = value;
        run.Env["HARBROOK_SERVER_PASSWORD"] = password;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    // 500 silent TCP connections and 250 TLS connections that never log in,
    // from forty addresses, held open until the object goes.
    struct IdleCrowd {
        std::vector<int> Silent;
        std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> Context{SSL_CTX_new(TLS_client_method()), SSL_CTX_free};
        std::vector<std::unique_ptr<IdleTlsConnection>> Tls;
        ~IdleCrowd()
        {
            for (int fd : Silent)
                close(fd);
        }
    };
    void OpenIdleCrowd(IdleCrowd* crowd)
    {
        RaiseOpenFileLimit(4096);
        for (int i = 0; i < 500; ++i) {
            const int fd = IdleConnection(AttackerAddress(i), m_Port);
            ASSERT_GE(fd, 0) << i;
            crowd->Silent.push_back(fd);
        }
        ASSERT_TRUE(crowd->Context);
        crowd->Tls.resize(250);
        std::vector<std::thread> openers;
        for (int t = 0; t < 10; ++t)
            openers.emplace_back([&, t] {
                for (size_t i = t; i < crowd->Tls.size(); i += 10)
                    crowd->Tls[i] = std::make_unique<IdleTlsConnection>(crowd->Context.get(),
                                                                        AttackerAddress(static_cast<int>(i)), m_Port);
            });
        for (std::thread& opener : openers)
            opener.join();
    }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;
    std::unique_ptr<ServerProcess> m_Server;
    std::string m_Fingerprint;
};

}  // namespace

// 500 silent TCP connections and 250 TLS connections that never log in,
// from forty addresses, all held open: a client of another address still
// connects and logs in, at once (within 2 s and the time the test's and the
// server's threads waited for a processor).
TEST_F(HbkServerLoginDefence, ACrowdThatNeverLogsInLeavesASlotForAnotherAddress)
{
    RaiseOpenFileLimit(4096);
    IgnoreBrokenPipes ignore;
    Start("");
    IdleCrowd crowd;
    OpenIdleCrowd(&crowd);

    TRV_NetSettings settings;
    settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
    TRV_HarbrookInterface client(settings);
    const auto started = std::chrono::steady_clock::now();
    test_support::CpuWaitBound bound(2000, {m_Server->Pid()});
    uint32_t error = 0, status = 0, id = 0, permissions = 0;
    ASSERT_TRUE(client.Connect("127.0.0.1", m_Port, test_support::kEventuallyBoundMs, &error))
        << error << " " << client.GetNetTransport()->GetRefusal() << "\n" << m_Server->Output;
    ASSERT_TRUE(client.Login("admin", kDefenceAdminPassword, &status, &id, &permissions));
    EXPECT_EQ(status, 1u);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LT(took.count(), bound.Ms());
}

// A hundred of the server's own clients, each from its own address, open
// their connections at once while the idle crowd above is held: every one
// logs in, and none that got its greeting is closed before its login.
TEST_F(HbkServerLoginDefence, ABurstOfClientsFromAHundredAddressesAllLogInBesideAnIdleCrowd)
{
    IgnoreBrokenPipes ignore;
    Start("");
    IdleCrowd crowd;
    OpenIdleCrowd(&crowd);

    constexpr int kClients = 100;
    std::atomic<bool> go{false};
    std::atomic<int> loggedIn{0}, dropped{0}, refusals{0}, failed{0};
    std::vector<std::string> failures(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            TRV_NetSettings settings;
            settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
            settings.SourceAddress = "127.0.1." + std::to_string(1 + i);
            while (!go.load())
                std::this_thread::yield();
            // A connection the server refuses at once (told why, or closed
            // before its handshake) is tried again after a while, as the
            // utility does; one it let in must log in.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int wait = 100;; wait = std::min(wait * 2, 2000)) {
                TRV_HarbrookInterface client(settings);
                uint32_t error = 0, status = 0, id = 0, permissions = 0;
                if (!client.Connect("127.0.0.1", m_Port, 5000, &error)) {
                    failures[i] = "connect " + std::to_string(error) + " " + client.GetNetTransport()->GetRefusal();
                    if ((client.GetNetTransport()->GetRefusal().empty() && error != ECONNRESET) ||
                        std::chrono::steady_clock::now() > until) {
                        failed.fetch_add(1);
                        return;
                    }
                    refusals.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                    continue;
                }
                if (client.Login("admin", kDefenceAdminPassword, &status, &id, &permissions) && status == 1) {
                    loggedIn.fetch_add(1);
                    return;
                }
                failures[i] = "login " + client.GetLoginMessage();
                (client.IsLoginDropped() ? dropped : failed).fetch_add(1);
                return;
            }
        });
    const auto started = std::chrono::steady_clock::now();
    go.store(true);
    for (std::thread& client : clients)
        client.join();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::string why;
    for (int i = 0; i < kClients && why.size() < 2000; ++i)
        if (!failures[i].empty())
            why += std::to_string(i) + ": " + failures[i] + "\n";
    EXPECT_EQ(loggedIn.load(), kClients) << dropped.load() << " dropped, " << failed.load() << " failed, "
                                         << refusals.load() << " refusals, " << took.count() << " ms\n" << why;
    EXPECT_EQ(dropped.load(), 0);
}

// Eight connections of one address that wait for their login: the
// utility's ninth is refused. It tries again, and gets in once the room is
// back; one that may not try again says why.
TEST_F(HbkServerLoginDefence, ARefusedUtilityTriesAgainAndElseIsToldWhy)
{
    Start("");
    std::vector<int> idle;
    auto holdTheRoom = [&] {
        for (int i = 0; i < 8; ++i) {
            const int fd = IdleConnection("127.0.0.1", m_Port);
            ASSERT_GE(fd, 0);
            idle.push_back(fd);
        }
    };
    holdTheRoom();
    ProgramResult retried;
    std::thread utility([&] { retried = Harbrook("127.0.0.1", kDefenceAdminPassword); });
    const bool refused = m_Server->WaitFor("new ones are refused", 30);
    for (int fd : idle)
        close(fd);
    idle.clear();
    utility.join();
    ASSERT_TRUE(refused) << m_Server->Output;
    EXPECT_EQ(retried.ExitCode, 0) << retried.Output;
    EXPECT_EQ(CountOf(retried.Output, "refused"), 0u) << retried.Output;

    holdTheRoom();
    ProgramResult result = Harbrook("127.0.0.1", kDefenceAdminPassword, {{"HARBROOK_CONNECT_RETRY_SECONDS", "0"}});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_EQ(CountOf(result.Output, "refused"), 1u) << result.Output;
    EXPECT_NE(result.Output.find("Cannot connect to Harbrook server - 127.0.0.1:" + std::to_string(m_Port) + "\n"),
              std::string::npos)
        << result.Output;
    EXPECT_NE(result.Output.find("The server refused the connection: too many connections waiting for their login "
                                 "from this address\n"),
              std::string::npos)
        << result.Output;
    for (int fd : idle)
        close(fd);
}

// A server whose certificate the utility does not trust is not a wrong
// port or a refused login: the utility says what to trust, and tries once.
TEST_F(HbkServerLoginDefence, AnUntrustedCertificateIsToldAsSuch)
{
    Start("");
    std::string wrong = m_Fingerprint;
    wrong[wrong.size() - 1] = wrong.back() == '0' ? '1' : '0';
    const ProgramResult result = Harbrook("127.0.0.1", kDefenceAdminPassword, {{"HARBROOK_TLS_FINGERPRINT", wrong}});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_NE(result.Output.find("The server's certificate is not trusted: this client trusts the server.crt "
                                 "beside its configuration, $HARBROOK_TLS_CA_FILE or $HARBROOK_TLS_FINGERPRINT.\n"),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(result.Output.find("Login refused"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find("-port"), std::string::npos) << result.Output;
}

// A trust file that cannot be read is named as such, with the reason,
// before any connection: no TLS failure, no hint about the port.
TEST_F(HbkServerLoginDefence, AnUnreadableTrustFileIsNamedAsSuch)
{
    Start("");
    const std::string missing = "/nonexistent/harbrook/server.crt";
    const ProgramResult result =
        Harbrook("127.0.0.1", kDefenceAdminPassword, {{"HARBROOK_TLS_CA_FILE", missing}, {"HARBROOK_TLS_FINGERPRINT", ""}});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_NE(result.Output.find("Cannot read the trust file " + missing + ": No such file or directory"),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(result.Output.find("TLS client"), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find("-port"), std::string::npos) << result.Output;
}

// Eight wrong passwords sent at once: no more than the limit are checked,
// the address is then locked out (and the utility says for how long), and
// the administrator still logs in from another address.
TEST_F(HbkServerLoginDefence, FailedLoginsAtOnceCountAndLockOutOnlyTheirAddress)
{
    // The other address: the IPv6 loopback (every address of 127.0.0.0/8
    // is reached from 127.0.0.1).
    const int otherFd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 other = {};
    other.sin6_family = AF_INET6;
    other.sin6_addr = in6addr_loopback;
    const bool hasOther = otherFd >= 0 && bind(otherFd, reinterpret_cast<sockaddr*>(&other), sizeof(other)) == 0;
    if (otherFd >= 0)
        close(otherFd);
    if (!hasOther)
        GTEST_SKIP() << "no IPv6 loopback address";
    Start("BindAddress = 127.0.0.1,::1\nLoginDelayMilliseconds = 100\nLoginLockoutFailures = 5\n"
          "LoginLockoutSeconds = 600\n");
    std::vector<std::thread> guessers;
    std::vector<int> exitCodes(8, -1);
    for (int i = 0; i < 8; ++i)
        guessers.emplace_back([&, i] { exitCodes[i] = Harbrook("127.0.0.1", "wrong").ExitCode; });
    for (std::thread& guesser : guessers)
        guesser.join();
    for (int code : exitCodes)
        EXPECT_EQ(code, 1);

    ProgramResult right = Harbrook("127.0.0.1", kDefenceAdminPassword);
    EXPECT_EQ(right.ExitCode, 1) << right.Output;
    EXPECT_EQ(CountOf(right.Output, "locked out"), 1u) << right.Output;
    EXPECT_NE(right.Output.find(":" + std::to_string(m_Port) +
                                "\nLogins from this address are locked out after too many failed logins: try again in "),
              std::string::npos)
        << right.Output;
    EXPECT_EQ(right.Output.find("User authentication failed."), std::string::npos) << right.Output;

    ProgramResult elsewhere = Harbrook("::1", kDefenceAdminPassword);
    EXPECT_EQ(elsewhere.ExitCode, 0) << elsewhere.Output;
    ASSERT_TRUE(m_Server->WaitFor("Connect: admin@", 30)) << m_Server->Output;
    // One line per password checked and refused.
    EXPECT_LE(CountOf(m_Server->Output, "Please, login with a valid user name and password."), 5u) << m_Server->Output;
}

// Strangers from 1,000 rotating addresses, 200 at once, open TLS and give up
// before they keep no pace, one after another: they hold every slot of those
// waiting for their login and the burst's room beyond. The administrator,
// who logged in from its address before, still gets in at the first try,
// 20 times of 20.
TEST_F(HbkServerLoginDefence, AnAdministratorWhoLoggedInBeforeGetsInBesideRotatingStrangers)
{
    Start("");
    ProgramResult first = Harbrook("127.0.0.1", kDefenceAdminPassword);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    RaiseOpenFileLimit(4096);
    IgnoreBrokenPipes ignore;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context{SSL_CTX_new(TLS_client_method()), SSL_CTX_free};
    ASSERT_TRUE(context);
    std::atomic<bool> stop{false};
    std::atomic<int> next{0};
    std::atomic<int> open{0};
    std::vector<std::thread> strangers;
    for (int t = 0; t < 10; ++t)
        strangers.emplace_back([&] {
            // 20 connections of this thread, each replaced from the next
            // address after 2 s (before it keeps no pace for 3 s).
            std::vector<std::pair<std::chrono::steady_clock::time_point, std::unique_ptr<IdleTlsConnection>>> held;
            while (!stop) {
                const auto now = std::chrono::steady_clock::now();
                for (auto it = held.begin(); it != held.end();)
                    if (now - it->first > std::chrono::seconds(2)) {
                        it = held.erase(it);
                        --open;
                    } else {
                        ++it;
                    }
                while (held.size() < 20 && !stop) {
                    const int i = next++ % 1000;
                    const std::string source =
                        "127.0." + std::to_string(2 + i / 250) + "." + std::to_string(1 + i % 250);
                    held.emplace_back(std::chrono::steady_clock::now(),
                                      std::make_unique<IdleTlsConnection>(context.get(), source, m_Port));
                    ++open;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    const auto stopStrangers = [&] {
        stop = true;
        for (std::thread& stranger : strangers)
            stranger.join();
        strangers.clear();
    };
    ASSERT_TRUE(m_Server->WaitFor("new ones are refused", 60)) << m_Server->Output;
    std::atomic<int> served{0};
    std::vector<std::string> failures;
    std::mutex lock;
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> admins;
        for (int i = 0; i < 4; ++i)
            admins.emplace_back([&] {
                const ProgramResult result =
                    Harbrook("127.0.0.1", kDefenceAdminPassword, {{"HARBROOK_CONNECT_RETRY_SECONDS", "0"}});
                if (result.ExitCode == 0) {
                    ++served;
                } else {
                    std::lock_guard<std::mutex> guard(lock);
                    failures.push_back(result.Output);
                }
            });
        for (std::thread& admin : admins)
            admin.join();
    }
    const int strangersOpened = next.load();
    stopStrangers();
    EXPECT_EQ(served, 20) << (failures.empty() ? "" : failures.front());
    EXPECT_GE(strangersOpened, 200);
}
