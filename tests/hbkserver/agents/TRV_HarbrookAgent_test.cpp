// The agents behind the command server: the login (a proof of the password
// bound to the connection, never the password), the login and permission
// checks before every operation, and the server's stop.
#include "agents/TRV_HarbrookAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agents/TRV_HarbrookFact.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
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

    std::unique_ptr<TRV_HarbrookInterface> Connect()
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Dir / "server.crt";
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
        // The server account: every right, no product user.
        {"service", "service-pw", 1, TRV_HBK_NO_CLIENT_USER, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.User) + "/" + c.Password);
        auto client = Connect();
        ReportCapture capture;
        uint32_t status = 7, userId = 7, permissions = 7;
        ASSERT_EQ(client->Login(c.User, c.Password, &status, &userId, &permissions), 1);
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(userId, c.UserId == 0 ? m_AliceId : c.UserId);
        EXPECT_EQ(permissions, c.Permissions);
        if (!c.Status) {
            EXPECT_TRUE(capture.Contains("User authentication failed."));
        }
        for (const auto& message : capture.Messages())
            EXPECT_EQ(message.Text.find(c.Password), std::string::npos) << message.Text;
    }
}

TEST_F(AgentTest, OnlyTheNetworkLoginModeIsOffered)
{
    TRV_HbkConfigUser* user = m_Controller.GetUserConfig();
    // Without the system logon the mode is 2 whatever is set.
    user->SetServerLogonMode(3);
    EXPECT_EQ(m_Factory->GetLoginMode(), 2u);
    user->SetEnableOsLogon(1);
    EXPECT_EQ(m_Factory->GetLoginMode(), 3u);
    auto client = Connect();
    ReportCapture capture;
    uint32_t status = 0, userId = 0, permissions = 0;
    EXPECT_EQ(client->Login("alice", "alice-pw", &status, &userId, &permissions), 0);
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
