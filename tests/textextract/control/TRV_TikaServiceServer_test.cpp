#include "control/TRV_TikaServiceServer.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaInterface.h"
#include "core/TRV_Errors.h"
#include "host/TRV_TikaLog.h"
#include "host/TRV_TikaServerList.h"
#include "host/TRV_TikaServiceHost.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetTransport.h"
#include "settings/TRV_TikaConfigUser.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tika/TRV_TikaConfig.h"

namespace {

// A service host in this process (no Java started) behind its control
// server on a free loopback port.
struct ControlFixture {
    explicit ControlFixture(int loopbackOnly = 1) : user(&config, nullptr)
    {
        std::filesystem::create_directories(dir / "root");
        std::filesystem::create_directories(dir / "data");
        config.SetRootDir((dir / "root").c_str());
        user.SetDataDirectory((dir / "data").c_str());
        user.SetConfigFileName((dir / "tika_service.qly").c_str());
        host = std::make_unique<TRV_TikaServiceHost>(&config, &user, loopbackOnly);
        TRV_NetSettings settings;
        settings.TlsEnabled = 0;
        uint32_t error = 0;
        server = std::make_unique<TRV_TikaServiceServer>(host.get(), 0, settings, &error);
    }
    bool Connect(TRV_TikaInterface* client)
    {
        uint32_t error = 0;
        return server->IsObjectValid() && client->Connect("127.0.0.1", server->GetPort(), 2000, &error);
    }

    TempDir dir;
    TRV_TikaConfig config;
    TRV_TikaConfigUser user;
    std::unique_ptr<TRV_TikaServiceHost> host;
    std::unique_ptr<TRV_TikaServiceServer> server;
};

}  // namespace

// Every command the system's callers send reaches the host and comes back
// with its fields; a command the host does not know is answered "ERR".
TEST(TikaServiceServer, CommandsReachTheHostAndUnknownOnesAreRefused)
{
    ReportCapture capture;
    ControlFixture fixture;
    TRV_TikaInterface client;
    ASSERT_TRUE(fixture.Connect(&client));
    EXPECT_STREQ(client.GetName(), "127.0.0.1");
    EXPECT_EQ(std::string(client.GetFullName()), "127.0.0.1:" + std::to_string(fixture.server->GetPort()));

    char version[TRV_TIKA_CONTROL_TEXT] = {};
    char hostName[TRV_TIKA_CONTROL_TEXT] = {};
    ASSERT_EQ(client.GetVersionInfo(version), 1);
    EXPECT_NE(std::string(version).find("16.8.24"), std::string::npos);
    ASSERT_EQ(client.GetServerInfo(version, hostName), 1);
    EXPECT_STREQ(version, "16.8.24");
    uint32_t status = 0;
    ASSERT_EQ(client.GetStatus(&status), 1);
    EXPECT_EQ(status, 11u);

    uint32_t serviceStatus = 0, errors = 9, active = 9;
    uint64_t memory = 9, upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    ASSERT_EQ(client.GetServiceStatus(&serviceStatus, &errors, &active, &memory, &upTime, &servers), 1);
    std::unique_ptr<TRV_ConfigObj> heldServers(servers);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(active, 0u);
    EXPECT_EQ(memory, 0u);
    EXPECT_EQ(servers->GetFieldCount(), 0u);
    TRV_ConfigObj* serviceObj = nullptr;
    TRV_ConfigObj* serversObj = nullptr;
    ASSERT_EQ(client.GetServiceStatusEx(&serviceObj, &serversObj), 1);
    std::unique_ptr<TRV_ConfigObj> a(serviceObj), b(serversObj);
    uint32_t statusId = 9;
    EXPECT_EQ(serviceObj->GetField("ServersStatusId", &statusId), 1);
    EXPECT_EQ(statusId, 0u);
    TRV_TikaServerList list;
    EXPECT_EQ(client.GetServerList(&list), 1);
    EXPECT_EQ(list.Count(), 0u);
    // A server that is not listed: the command fails.
    EXPECT_EQ(client.DeleteServer(7), 0);
    EXPECT_EQ(client.GetServerStatusEx(7, &serviceObj), 0);

    // A command this host has not registered.
    TRV_NetMessage request("GetNothing");
    TRV_NetMessage reply;
    uint32_t error = 0;
    ASSERT_EQ(client.GetNetTransport()->SendMessageA(0, &request, &error), 1);
    ASSERT_EQ(client.GetNetTransport()->WaitForMessage(5000, &reply, &error), 1);
    EXPECT_STREQ(reply.GetCommandName(), "ERR");
    EXPECT_TRUE(capture.Contains("Invalid command - GetNothing"));

    // The host's messages come back in its debug log.
    fixture.host->AddDebugMessage(3, "a host message 100%s");
    TRV_TikaLog log(500, 0);
    ASSERT_EQ(client.GetDebugLog(TRV_NO_ID, 500, &log), 1);
    tagTRV_ERROR_DESCR record{};
    ASSERT_EQ(log.GetMessageByPos(log.GetMessageCount() - 1, &record), 1);
    EXPECT_STREQ(record.Message, "a host message 100%s");
}

// What a peer sends never leads the host out of its directories: JAR files
// only from under the root directory, Java options that load nothing and
// run nothing, daily logs only below the data directory.
TEST(TikaServiceServer, HostRefusesJarsOptionsAndLogDirectoriesOutsideItsOwn)
{
    ReportCapture capture;
    ControlFixture fixture;
    TRV_TikaInterface client;
    ASSERT_TRUE(fixture.Connect(&client));
    std::string inside = fixture.dir.WriteFile("root/server.jar", "not a real jar");
    std::string outside = fixture.dir.WriteFile("elsewhere.jar", "not a real jar");
    struct Case {
        std::string File;
        const char* Options;
        uint32_t Code;
    } cases[] = {
        {fixture.dir / "root/missing.jar", "", TRV_ERR_NOT_FOUND},
        {outside, "", TRV_ERR_INVALID},
        {fixture.dir / "root/../elsewhere.jar", "", TRV_ERR_INVALID},
        {inside, "-javaagent:/tmp/agent.jar", TRV_ERR_INVALID},
        {inside, "-Xss1m -XX:OnOutOfMemoryError=\"sh -c id\"", TRV_ERR_INVALID},
        {inside, "-cp /tmp", TRV_ERR_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File + " " + c.Options);
        uint32_t id = 9, serverStatus = 9, code = 0;
        ASSERT_EQ(client.AddServer(c.File.c_str(), 19998, 256, c.Options, &id, &serverStatus, &code), 1);
        EXPECT_EQ(serverStatus, 0u);
        EXPECT_EQ(code, c.Code);
    }
    TRV_TikaServerList list;
    ASSERT_EQ(client.GetServerList(&list), 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(TRV_TikaServiceHost::IsSafeJavaOptions("-Xss1m -XX:TieredStopAtLevel=1 -Dfile.encoding=UTF-8"), 1);

    uint32_t code = 0;
    ASSERT_EQ(client.SaveTikaLog(1, (fixture.dir / "elsewhere").c_str(), &code), 1);
    EXPECT_EQ(code, TRV_ERR_INVALID);
    ASSERT_EQ(client.SaveTikaLog(1, "../escape", &code), 1);
    EXPECT_EQ(code, TRV_ERR_INVALID);
    EXPECT_FALSE(std::filesystem::exists(fixture.dir / "escape"));
    ASSERT_EQ(client.SaveTikaLog(1, "daily", &code), 1);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(std::filesystem::is_directory(fixture.dir / "data/daily"));
    EXPECT_EQ(fixture.user.GetSaveTikaLog(), 1);
}

// A host reached from other machines answers only "GetVersionInfo" to a
// connection without a client certificate.
TEST(TikaServiceServer, WideHostServesOnlyCertifiedPeers)
{
    ReportCapture capture;
    ControlFixture fixture(0);
    TRV_TikaInterface client;
    ASSERT_TRUE(fixture.Connect(&client));
    EXPECT_EQ(client.GetNetTransport()->GetServerLoginMode(), TRV_TIKA_LOGIN_CERTIFICATE);
    char version[TRV_TIKA_CONTROL_TEXT] = {};
    EXPECT_EQ(client.GetVersionInfo(version), 1);
    uint32_t id = 0, serverStatus = 0, code = 0;
    EXPECT_EQ(client.AddServer("server.jar", 19998, 256, "", &id, &serverStatus, &code), 0);
    EXPECT_EQ(client.DeleteAllServers(), 0);
    EXPECT_TRUE(capture.Contains("\"AddServer\" refused: the peer is not authenticated"));
}
