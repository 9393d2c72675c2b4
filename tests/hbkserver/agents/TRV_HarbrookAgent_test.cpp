// The agents behind the command server: the login (a proof of the password
// bound to the connection, never the password), the login and permission
// checks before every operation, and the server's stop.
#include "agents/TRV_HarbrookAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "agents/TRV_HbkLoginGuard.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "support/Eventually.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_Users.h"
#include "process/TRV_SystemInfo.h"
#include "digest/TRV_LoginVerifier.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "remote/TRV_HarbrookServer.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// A command server on a loopback port with the real factory and agents,
// on a controller that was not started (its configurations at defaults).
class AgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "alice-pw", TRV_HBK_PERM_MANAGE_CONFIG, &added), 1);
        m_AliceId = added->GetUserId();
        ASSERT_EQ(user->GetUserList()->AddUser("bob", "bob-pw", 1, &added), 1);
        user->SetUserName("service");
        user->SetPassword("service-pw");

        m_Factory = std::make_unique<TRV_HarbrookFact>(m_Controller.GetConfig(), user, m_Controller.GetMessageLog(),
                                                       &m_Controller);
        ASSERT_TRUE(m_Factory->IsObjectValid());
        // No brake on failed logins but where a case sets one.
        TRV_HbkLoginGuard::Settings brake;
        brake.DelayMilliseconds = 0;
        brake.LockoutFailures = 1000;
        m_Factory->GetLoginGuard()->Configure(brake);
        TRV_NetSettings settings;
        settings.CertificateFile = m_Dir / "server.crt";
        settings.KeyFile = m_Dir / "server.key";
        settings.BindAddress = "127.0.0.1";
        uint32_t error = 0;
        m_Server = std::make_unique<TRV_HarbrookServer>(m_Factory.get(), 0, settings, &error);
        ASSERT_TRUE(m_Server->IsObjectValid()) << error;
        m_Factory->SetCmdServer(m_Server.get());
    }
    void TearDown() override
    {
        m_Server.reset();
        m_Factory.reset();
    }

    // From 127.0.0.1, or from the source address of 127.0.0.0/8.
    std::unique_ptr<TRV_HarbrookInterface> Connect(const std::string& source = std::string())
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Dir / "server.crt";
        settings.SourceAddress = source;
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0;
        EXPECT_EQ(client->Connect("127.0.0.1", m_Server->GetPort(), 10000, &error), 1) << error;
        return client;
    }

    TempDir m_Dir;
    TRV_HarbrookCtrl m_Controller;
    std::unique_ptr<TRV_HarbrookFact> m_Factory;
    std::unique_ptr<TRV_HarbrookServer> m_Server;
    uint32_t m_AliceId = 0;
};

TEST_F(AgentTest, ConnectionLevelOperationsAnswerWithoutLoginAndTheRestIsRefused)
{
    auto client = Connect();
    uint32_t status = 0;
    EXPECT_EQ(client->GetStatus(&status), 1);
    EXPECT_EQ(status, 1u);
    char version[260] = {};
    EXPECT_EQ(client->GetVersionInfo(version), 1);
    EXPECT_STREQ(version, "16.8.24");
    uint32_t type = 0;
    char host[260] = {};
    EXPECT_EQ(client->GetServerInfo(&type, version, host), 1);
    EXPECT_EQ(type, m_Controller.GetConfig()->GetProductType());
    // The machine's name only after a login.
    EXPECT_STREQ(host, "");

    ReportCapture capture;
    EXPECT_EQ(client->StopServer(), 0);
    uint32_t count = 0;
    EXPECT_EQ(client->GetCommandCount(&count), 0);
    EXPECT_TRUE(capture.Contains("Harbrook Server authentication failed."));
    EXPECT_EQ(m_Factory->GetStopEvent()->Wait(0), 15u);
}

TEST_F(AgentTest, LoginsAreCheckedAgainstTheAccountsPasswords)
{
    struct Case {
        const char* User;
        const char* Password;
        uint32_t Status;
        uint32_t UserId;  // 0 stands for alice's id
        uint32_t Permissions;
    } cases[] = {
        {"alice", "alice-pw", 1, 0, TRV_HBK_PERM_MANAGE_CONFIG},
        {"alice", "bob-pw", 0, TRV_HBK_NO_CLIENT_USER, 0},
        {"Alice", "alice-pw", 0, TRV_HBK_NO_CLIENT_USER, 0},  // names are exact
        {"nobody", "alice-pw", 0, TRV_HBK_NO_CLIENT_USER, 0},
        // The user configuration's own account is no login (its password is
        // the server's outgoing credential, not an account's verifier).
        {"service", "service-pw", 0, TRV_HBK_NO_CLIENT_USER, 0},
    };
    // Each case from an address of its own: failures are written once per
    // address and minute.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.User) + "/" + c.Password);
        auto client = Connect("127.0.1." + std::to_string(1 + i));
        ReportCapture capture;
        uint32_t status = 7, userId = 7, permissions = 7;
        ASSERT_EQ(client->Login(c.User, c.Password, &status, &userId, &permissions), 1);
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(userId, c.UserId == 0 ? m_AliceId : c.UserId);
        EXPECT_EQ(permissions, c.Permissions);
        if (!c.Status) {
            EXPECT_TRUE(capture.Contains("User authentication failed."));
        }
        uint32_t type = 0;
        char version[260] = {}, host[260] = {};
        EXPECT_EQ(client->GetServerInfo(&type, version, host), 1);
        EXPECT_EQ(host[0] != '\0', c.Status == 1) << host;
        for (const auto& message : capture.Messages())
            EXPECT_EQ(message.Text.find(c.Password), std::string::npos) << message.Text;
    }
}

// The first step of a login answers the salt and cost of the account's
// stored verifier, and for a name without an account a salt of the same
// form, the same for that name every time: the answer tells no name apart
// and costs the server no key derivation.
TEST_F(AgentTest, TheFirstLoginAnswerTellsNoNameApart)
{
    auto firstAnswer = [&](const char* name, std::string* salt, uint32_t* iterations) {
        auto client = Connect();
        TRV_ConfigObj data("LoginData", nullptr);
        data.AddField("HostName", "test-host", 1);
        data.AddField("UserName", name, 1);
        TRV_ConfigObj* received = nullptr;
        ASSERT_EQ(client->LoginEx2(&data, &received), 1);
        std::unique_ptr<TRV_ConfigObj> results(received);
        ASSERT_NE(results, nullptr);
        uint32_t status = 7;
        ASSERT_TRUE(results->GetField("LoginStatus", &status));
        EXPECT_EQ(status, 0u);
        ASSERT_TRUE(results->GetField("Salt", salt));
        ASSERT_TRUE(results->GetField("Iterations", iterations));
    };
    TRV_HbkUser* alice = nullptr;
    ASSERT_EQ(m_Controller.GetUserConfig()->GetUserList()->GetUser("alice", &alice), 1);
    tagTRV_LOGIN_VERIFIER stored;
    ASSERT_TRUE(TRV_ParseLoginVerifier(alice->GetPassword(), &stored));

    std::string known, unknown, again;
    uint32_t knownCost = 0, unknownCost = 0, againCost = 0;
    firstAnswer("alice", &known, &knownCost);
    firstAnswer("nobody", &unknown, &unknownCost);
    firstAnswer("nobody", &again, &againCost);
    EXPECT_EQ(known, stored.Salt);
    EXPECT_EQ(knownCost, stored.Iterations);
    EXPECT_EQ(unknown.size(), known.size());
    EXPECT_EQ(unknown.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(unknownCost, knownCost);
    EXPECT_EQ(again, unknown);
}

// Failed logins of a name wait longer each time and then lock the name out
// for the lock-out time, the right password too; afterwards it logs in.
TEST_F(AgentTest, FailedLoginsSlowDownAndLockOut)
{
    TRV_HbkLoginGuard::Settings brake;
    brake.DelayMilliseconds = 100;
    brake.LockoutFailures = 3;
    brake.LockoutSeconds = 300;
    m_Factory->GetLoginGuard()->Configure(brake);
    // The guard's clock runs with the real one (the delays are slept out)
    // and jumps when the test moves it on: the lock-out ends when the test
    // says so, not when a loaded machine happens to get there.
    auto skipped = std::make_shared<std::atomic<int64_t>>(0);
    m_Factory->GetLoginGuard()->SetClock([skipped] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + skipped->load();
    });
    auto login = [&](const char* password) {
        auto client = Connect();
        uint32_t status = 7, userId = 0, permissions = 0;
        EXPECT_EQ(client->Login("alice", password, &status, &userId, &permissions), 1);
        return status;
    };
    std::vector<std::chrono::steady_clock::time_point> starts, ends;
    for (int i = 0; i < 3; ++i) {
        starts.push_back(std::chrono::steady_clock::now());
        EXPECT_EQ(login("wrong"), 0u);
        ends.push_back(std::chrono::steady_clock::now());
    }
    // The second waited out one delay, the third a doubled one, each from
    // the failure before it, which the server counted after that login
    // began (so the bounds hold however slowly the machine went between).
    const auto since = [&](int later, int earlier) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(ends[later] - starts[earlier]).count();
    };
    EXPECT_GE(since(1, 0), 100);
    EXPECT_GE(since(2, 1), 200);
    {
        ReportCapture capture;
        EXPECT_EQ(login("alice-pw"), 0u);
        EXPECT_TRUE(capture.Contains("too many failed logins of alice")) << capture.Messages().size();
    }
    // Still locked out well within its time (a locked login is not
    // counted), and the right password logs in once it is over.
    skipped->store(240 * 1000);
    EXPECT_EQ(login("alice-pw"), 0u);
    skipped->store(301 * 1000);
    EXPECT_EQ(login("alice-pw"), 1u);
}

// Eight loops that each send one wrong password for alice at a time, each
// from a new address, while alice logs in from fresh addresses of her own:
// the failures elsewhere hold each of her logins back once, however many
// come while it waits. The server's clock stands still here: a login that
// waited for the name's failures once goes on, one whose wait the failures
// during it renewed would wait without end (and find its reply's time run
// out). How long a login takes on a loaded machine is no part of it.
TEST_F(AgentTest, ANameFailingFromNewAddressesKeepsItsOwnerWaitingOnceAtMost)
{
    // The server's own brake, on a clock that does not move.
    m_Factory->GetLoginGuard()->Configure(TRV_HbkLoginGuard::Settings());
    const int64_t frozen =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    m_Factory->GetLoginGuard()->SetClock([frozen] { return frozen; });
    std::atomic<bool> stop{false};
    std::atomic<int> attempts{0};
    std::vector<std::thread> attackers;
    for (int loop = 0; loop < 8; ++loop)
        attackers.emplace_back([&, loop] {
            for (int i = 0; !stop.load(); ++i) {
                auto client = Connect("127.0." + std::to_string(10 + loop) + "." + std::to_string(1 + i % 250));
                uint32_t status = 0, userId = 0, permissions = 0;
                client->Login("alice", "guess", &status, &userId, &permissions);
                attempts.fetch_add(1);
            }
        });
    // The name has failed before each of her logins (her success clears
    // its record), and fails on while the login waits.
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        const std::string address = "127.0.100." + std::to_string(1 + login);
        TRV_HbkLoginGuard* guard = m_Factory->GetLoginGuard();
        ASSERT_TRUE(test_support::Eventually([&] { return guard->GetWait(address, "alice") > 0; }));
        auto client = Connect(address);
        client->SetReplyTimeout(30000);
        uint32_t status = 0, userId = 0, permissions = 0;
        EXPECT_EQ(client->Login("alice", "alice-pw", &status, &userId, &permissions), 1);
        EXPECT_EQ(status, 1u) << attempts.load() << " failed attempts";
    }
    stop.store(true);
    for (std::thread& attacker : attackers)
        attacker.join();
}

// A flood of wrong passwords, and of logins refused unchecked after them,
// from many addresses writes a line per address and minute, at most ten a
// minute of each kind; the next minute begins with one line of the rest,
// and an address's next line tells how many of its own went unwritten. The
// server's clock stands still but where the test moves it on.
TEST_F(AgentTest, AFloodOfFailedLoginsWritesALineAnAddressAMinute)
{
    struct Case {
        uint32_t DelayMilliseconds;
        uint32_t LockoutFailures;
        bool Primed;  // each address fails once before its logins are refused
        const char* Line;
        const char* Summary;
    } const cases[] = {
        {0, 1000, false, "User authentication failed.", "User authentication failed: "},
        {30000, 1000, true, "is delayed after failed logins; try again in",
         "User authentication failed (delayed after failed logins): "},
        {0, 1, true, "User authentication failed (too many failed logins of",
         "User authentication failed (locked out after too many failed logins): "},
    };
    constexpr int kAddresses = 11;
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    m_Factory->GetLoginGuard()->SetClock([now] { return now->load(); });
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.Line);
        TRV_HbkLoginGuard::Settings brake;
        brake.DelayMilliseconds = c.DelayMilliseconds;
        brake.LockoutSeconds = 300;
        brake.LockoutFailures = c.LockoutFailures;
        m_Factory->GetLoginGuard()->Configure(brake);
        // Each case near the end of a minute of its own (the next one begins
        // a second later, well within the delay and the lock-out), from
        // addresses and names of its own.
        now->store(static_cast<int64_t>(k) * 10 * 60000 + 59000);
        auto address = [k](int i) { return "127.0." + std::to_string(20 + k) + "." + std::to_string(1 + i); };
        auto name = [k](int i) { return "guest" + std::to_string(k) + "-" + std::to_string(i); };
        auto fail = [&](TRV_HarbrookInterface* client, int i) {
            uint32_t status = 7, userId = 0, permissions = 0;
            EXPECT_EQ(client->Login(name(i).c_str(), "guess", &status, &userId, &permissions), 1);
            EXPECT_EQ(status, 0u);
        };
        ReportCapture capture;
        std::vector<std::unique_ptr<TRV_HarbrookInterface>> clients;
        for (int i = 0; i < kAddresses; ++i) {
            clients.push_back(Connect(address(i)));
            if (c.Primed)
                fail(clients.back().get(), i);
            fail(clients.back().get(), i);
            fail(clients.back().get(), i);
        }
        // The minute's events: two of each address, a line for ten of them;
        // the first of the next minute brings the summary of the rest.
        now->fetch_add(1000);
        fail(clients.front().get(), 0);
        const std::vector<std::string> lines = capture.Holding(c.Line);
        ASSERT_EQ(lines.size(), 11u);
        const std::string& last = lines.back();
        EXPECT_TRUE(capture.Contains(std::string(c.Summary) +
                                     "12 more from 11 addresses in the last minute, not written one by one"));
        // Address 0's line of the new minute (its first one of the flood
        // was written, its second not).
        EXPECT_NE(last.find(" (and 1 more from this address since its last line)"), std::string::npos) << last;
    }
}

// The report views a connection made and left go with it.
TEST_F(AgentTest, ReportViewsGoWithTheirConnection)
{
    uint32_t viewId = 0;
    {
        auto client = Connect();
        uint32_t status = 0, userId = 0, permissions = 0;
        ASSERT_EQ(client->Login("bob", "bob-pw", &status, &userId, &permissions), 1);
        ASSERT_EQ(status, 1u);
        ASSERT_EQ(client->AddReportView(1, 0, 0, 0, "", &viewId), 1);
        TRV_HbkReportView* view = nullptr;
        EXPECT_EQ(m_Controller.GetReportManager()->GetReportView(viewId, &view), 1);
    }
    EXPECT_TRUE(test_support::Eventually([&] {
        TRV_HbkReportView* view = nullptr;
        return m_Controller.GetReportManager()->GetReportView(viewId, &view) == 0;
    }));
}

// The brake keeps the names of failed logins: a name no account can have
// (260 bytes and more, a stranger's megabytes) is refused before it is
// counted or kept. Megabytes do not even make a message that the
// connection takes before its login.
TEST_F(AgentTest, ALoginNameLongerThanAnyAccountsIsRefusedUncounted)
{
    TRV_HbkLoginGuard::Settings brake;
    brake.DelayMilliseconds = 2000;
    brake.LockoutFailures = 5;
    m_Factory->GetLoginGuard()->Configure(brake);
    const std::string name(1u << 20, 'n');
    const struct {
        std::string UserName;
        const char* Refusal;
    } cases[] = {
        {name, "a message larger than 65536 bytes, connection closed"},
        {std::string(260, 'n'), "TRV_HarbrookAgent::LoginEx2: the login data is invalid (user name too long)"}};
    for (const auto& c : cases) {
        auto client = Connect();
        ReportCapture capture;
        uint32_t status = 7, userId = 0, permissions = 0;
        EXPECT_EQ(client->Login(c.UserName.c_str(), "x", &status, &userId, &permissions), 0);
        EXPECT_TRUE(capture.WaitFor(c.Refusal, 5000)) << c.Refusal;
    }
    // Nothing was counted against the address or the name.
    EXPECT_EQ(m_Factory->GetLoginGuard()->GetWait("127.0.0.1", name), 0u);
    // A name of 259 bytes is an ordinary failed login.
    auto client = Connect();
    uint32_t status = 7, userId = 0, permissions = 0;
    const std::string longest(259, 'n');
    EXPECT_EQ(client->Login(longest.c_str(), "x", &status, &userId, &permissions), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_GT(m_Factory->GetLoginGuard()->GetWait("127.0.0.1", "other"), 0u);
}

// Mode 0 (the client's word) is never offered over the network, nor a mode
// the server does not know; without the system logon the mode is 2
// whatever is set.
TEST_F(AgentTest, OnlyTheNetworkAndTheSystemLoginModesAreOffered)
{
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    user->SetServerLogonMode(3);
    EXPECT_EQ(m_Factory->GetLoginMode(), 2u);
    user->SetEnableOsLogon(1);
    for (uint32_t mode : {0u, 3u}) {
        SCOPED_TRACE(mode);
        user->SetServerLogonMode(mode);
        EXPECT_EQ(m_Factory->GetLoginMode(), mode);
        auto client = Connect();
        ReportCapture capture;
        uint32_t status = 0, userId = 0, permissions = 0;
        EXPECT_EQ(client->Login("alice", "alice-pw", &status, &userId, &permissions), 0);
        EXPECT_EQ(status, 0u);
    }
}

TEST_F(AgentTest, StoppingTheServerNeedsTheManageConfigurationRight)
{
    uint32_t status = 0, userId = 0, permissions = 0;
    auto bob = Connect();
    ASSERT_EQ(bob->Login("bob", "bob-pw", &status, &userId, &permissions), 1);
    ASSERT_EQ(status, 1u);
    {
        ReportCapture capture;
        EXPECT_EQ(bob->StopServer(), 0);
        EXPECT_EQ(bob->RestartServer(), 0);
        EXPECT_TRUE(capture.Contains("Permission to 'Manage Configuration' has been denied."));
        EXPECT_TRUE(capture.Contains("The client user has not enough permissions to perform the requested operation."));
    }
    auto alice = Connect();
    ASSERT_EQ(alice->Login("alice", "alice-pw", &status, &userId, &permissions), 1);
    // A user deleted after the login loses the rights at once.
    {
        std::lock_guard<std::mutex> guard(m_Controller.GetUserConfig()->GetLock());
        ASSERT_EQ(m_Controller.GetUserConfig()->GetUserList()->DeleteUser("bob"), 1);
    }
    {
        ReportCapture capture;
        EXPECT_EQ(bob->StopServer(), 0);
        EXPECT_TRUE(capture.Contains("The client user ID is invalid"));
    }
    EXPECT_EQ(alice->StopServer(), 1);
    EXPECT_EQ(m_Factory->GetStopEvent()->Wait(0), 1u);
}

// The about box's rows: the host, the platform and the build date, in that
// order, for any logged-in user; a stranger gets nothing.
TEST_F(AgentTest, VersionRowsAreForAnyLoggedInUser)
{
    auto client = Connect();
    TRV_ConfigObj* rows = nullptr;
    {
        ReportCapture capture;
        EXPECT_EQ(client->GetVersionInfoObj(&rows), 0);
        EXPECT_EQ(rows, nullptr);
    }
    uint32_t status = 0, userId = 0, permissions = 0;
    ASSERT_EQ(client->Login("bob", "bob-pw", &status, &userId, &permissions), 1);
    ASSERT_EQ(status, 1u);
    ASSERT_EQ(client->GetVersionInfoObj(&rows), 1);
    std::unique_ptr<TRV_ConfigObj> owned(rows);
    char host[260] = {}, platform[128] = {};
    ASSERT_EQ(TRV_GetHostName(host, sizeof(host)), 1);
    TRV_GetOsDescription(platform, sizeof(platform));
    const char* names[] = {"Host Name:", "Platform:", "Build Date:"};
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(rows->GetFieldByIndex(i, &field)) << i;
        EXPECT_STREQ(field->GetName(), names[i]);
    }
    EXPECT_FALSE(rows->GetFieldByIndex(3, &field));
    EXPECT_STREQ(rows->GetField("Host Name:"), host);
    EXPECT_STREQ(rows->GetField("Platform:"), platform);
    EXPECT_GT(strlen(rows->GetField("Build Date:")), 12u);
}

TEST_F(AgentTest, TheFactoryKeepsOneAgentPerConnection)
{
    auto first = Connect();
    auto second = Connect();
    uint32_t status = 0;
    ASSERT_EQ(first->GetStatus(&status), 1);
    ASSERT_EQ(second->GetStatus(&status), 1);
    EXPECT_EQ(m_Factory->GetAgentCount(), 2u);
    ReportCapture capture;
    EXPECT_EQ(m_Factory->GetAgent(999999), nullptr);
    EXPECT_EQ(m_Factory->DeleteAgent(999999), 0);
    EXPECT_TRUE(capture.Contains("Invalid agent Id - 999999"));
}

}  // namespace
