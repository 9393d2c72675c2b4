#include "host/TRV_TikaServer.h"

#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TextServerProcess.h"
#include "core/TRV_Errors.h"
#include "core/TRV_ErrorDescr.h"
#include "host/TRV_TikaServerList.h"
#include "net/TRV_TcpSock.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"

using test_support::Eventually;

namespace {

bool PortAnswers(uint16_t port)
{
    TRV_TcpSock sock;
    uint32_t error = 0;
    return sock.Connect("127.0.0.1", port, 500, &error) == 1;
}

uint32_t CountMessages(TRV_TikaLog* log, const std::string& text)
{
    uint32_t found = 0;
    tagTRV_ERROR_DESCR record{};
    for (uint32_t i = 0; log->GetMessageByPos(i, &record); i++)
        found += std::string(record.Message).find(text) != std::string::npos ? 1 : 0;
    return found;
}

}  // namespace

TEST(TikaServer, LaunchArgumentsAndOutputLevels)
{
    TRV_TikaServer server(1);
    uint32_t error = 0;
    ASSERT_EQ(server.SetConfig("/opt/x/server.jar", 9990, 256, "-Da=1  -Db=\"two words\"", &error), 1);
    EXPECT_EQ(server.BuildLaunchArgs(),
              (std::vector<std::string>{"java", "-Da=1", "-Db=two words", "-Xmx256m", "-jar", "/opt/x/server.jar", "-h",
                                        "127.0.0.1", "-port", "9990"}));
    EXPECT_EQ(server.CheckConfig("/opt/x/server.jar", 9990, 256, "-Da=1  -Db=\"two words\""), 1);
    EXPECT_EQ(server.CheckConfig("/opt/x/server.jar", 9990, 512, "-Da=1  -Db=\"two words\""), 0);

    const std::pair<const char*, uint32_t> lines[] = {
        {"INFO started", 3}, {"WARNING: low memory", 4}, {"WARNING low memory", 3},
        {"WARN slow", 4},    {"ERROR failed %s %n", 5},  {"error lower case", 3}};
    for (const auto& [line, level] : lines)
        ASSERT_EQ(server.AddLogMessage(line, static_cast<uint32_t>(strlen(line)), &error), 1);
    EXPECT_EQ(server.AddLogMessage("", 0, &error), 1);
    EXPECT_EQ(server.AddLogMessage("   ", 3, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    tagTRV_ERROR_DESCR record{};
    for (uint32_t i = 0; i < 6; i++) {
        ASSERT_EQ(server.GetLog()->GetMessageByPos(i, &record), 1);
        EXPECT_EQ(record.Level, lines[i].second) << lines[i].first;
        EXPECT_STREQ(record.Message, lines[i].first);
    }

    ReportCapture capture;
    TRV_TikaServer missing(1);
    missing.SetConfig("/nonexistent/server.jar", 9990, 256, "", &error);
    EXPECT_EQ(missing.StartProcess(&error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(missing.GetProcessStatus(), TRV_TIKA_SERVER_ERROR);
    EXPECT_TRUE(capture.Contains("Tika server JAR file does not exist - /nonexistent/server.jar"));
}

// The host's server runs the extraction server, restarts it when it is
// killed, and stops it (the port closes) when deleted.
TEST(TikaServer, RestartsAKilledProcessAndStopsOnDelete)
{
#ifndef HBK_TEXTSERVER_JAR
    GTEST_SKIP() << "the Java text server is not built";
#else
    ReportCapture capture;
    TRV_TikaServerList list;
    TRV_TikaServer* server = nullptr;
    uint32_t error = 0;
    uint16_t port = TextServerProcess::FreePort();
    ASSERT_EQ(list.AddServer(1, HBK_TEXTSERVER_JAR, port, 128, "-XX:TieredStopAtLevel=1", &server, &error), 1);
    TRV_TikaServer* same = nullptr;
    ASSERT_EQ(list.AddServer(1, "other.jar", port, 64, "", &same, &error), 1);
    EXPECT_EQ(same, server);
    server->SetRestartPause(50);
    ASSERT_EQ(server->StartProcess(&error), 1) << error;
    ASSERT_TRUE(Eventually([&] { return PortAnswers(port); }));
    int32_t first = server->GetProcessId();
    ASSERT_GT(first, 0);
    EXPECT_EQ(list.GetActiveServers(), 1u);

    kill(first, SIGKILL);
    ASSERT_TRUE(Eventually([&] {
        return server->GetTikaErrors() == 1 && server->GetProcessId() > 0 && server->GetProcessId() != first &&
               PortAnswers(port);
    }));
    EXPECT_TRUE(capture.Contains("Tika server 0 stopped - 'java"));
    EXPECT_EQ(CountMessages(server->GetLog(), "Tika Command: java"), 2u);
    EXPECT_TRUE(Eventually([&] { return CountMessages(server->GetLog(), "INFO Started") >= 1; }));
    EXPECT_EQ(server->GetSessionId(), 1u);
    EXPECT_GT(server->GetMemoryUsage(), 0u);

    ASSERT_EQ(list.DeleteServer(server->GetServerId()), 1);
    EXPECT_FALSE(PortAnswers(port));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.DeleteServer(0), 0);
#endif
}
