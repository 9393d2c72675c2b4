#include "host/TRV_TikaServiceHost.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "../ServiceHostProcess.h"
#include "../TextServerProcess.h"
#include "control/TRV_TikaInterface.h"
#include "core/TRV_Errors.h"
#include "host/TRV_TikaServerList.h"
#include "threads/TRV_Event.h"

namespace {

bool PortAccepts(uint16_t port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    bool accepted = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return accepted;
}

// The process id of the last start of the server on the port in the
// host's output, 0 when there is none.
pid_t LastStartedPid(const std::string& output, uint16_t port)
{
    std::regex started("started on port - " + std::to_string(port) + " \\(PID:([0-9]+)\\)");
    pid_t pid = 0;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), started); it != std::sregex_iterator(); ++it)
        pid = static_cast<pid_t>(std::stoi((*it)[1]));
    return pid;
}

}  // namespace

// The host program runs the Java server a client adds, restarts it (and
// says so) when its process is killed, stops it on "DeleteServer", after
// which its port is closed, and ends on "StopServer".
TEST(TikaServiceHost, RunsRestartsAndDeletesItsJavaServers)
{
    ServiceHostProcess host;
    if (!TextServerProcess::IsBuilt() || !host.Start())
        GTEST_SKIP() << "the service host or the Java text server is not built";
    TRV_TikaInterface client;
    uint32_t error = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", host.Port(), 2000, &error), 1) << error;

    const uint16_t port = TextServerProcess::FreePort();
    uint32_t id = 9, status = 0, code = 0;
    ASSERT_EQ(client.AddServer(host.JarPath().c_str(), port, 256, "-Xshare:auto -XX:TieredStopAtLevel=1", &id,
                               &status, &code),
              1);
    ASSERT_EQ(status, 1u) << code;
    EXPECT_EQ(id, 0u);
    // Adding the port again gives the listed server.
    uint32_t again = 9;
    ASSERT_EQ(client.AddServer(host.JarPath().c_str(), port, 256, "", &again, &status, &code), 1);
    EXPECT_EQ(again, 0u);

    TRV_Event never(1, 0);
    for (int i = 0; i < 300 && !PortAccepts(port); i++)
        never.Wait(20);
    ASSERT_TRUE(PortAccepts(port)) << host.Output();
    pid_t first = LastStartedPid(host.Output(), port);
    ASSERT_GT(first, 0);
    TRV_TikaServer server;
    ASSERT_EQ(client.GetServer(0, &server), 1);
    EXPECT_EQ(server.GetProcessStatus(), TRV_TIKA_SERVER_ACTIVE);
    EXPECT_EQ(server.GetPortNumber(), port);

    // A killed server is restarted, and both are logged.
    size_t before = host.Output().size();
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(host.WaitForOutput("Tika server 0 stopped", test_support::kEventuallyBoundMs, before)) << host.Output();
    ASSERT_TRUE(host.WaitForOutput("started on port - " + std::to_string(port), test_support::kEventuallyBoundMs, before)) << host.Output();
    pid_t second = LastStartedPid(host.Output(), port);
    EXPECT_NE(second, first);
    uint32_t serviceStatus = 0, errors = 0, active = 0;
    uint64_t memory = 0, upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    ASSERT_EQ(client.GetServiceStatus(&serviceStatus, &errors, &active, &memory, &upTime, &servers), 1);
    delete servers;
    EXPECT_EQ(active, 1u);

    ASSERT_EQ(client.DeleteServer(0), 1);
    EXPECT_FALSE(PortAccepts(port));
    TRV_TikaServerList list;
    ASSERT_EQ(client.GetServerList(&list), 1);
    EXPECT_EQ(list.Count(), 0u);

    ASSERT_EQ(client.StopServer(), 1);
    EXPECT_TRUE(host.WaitForOutput("Text extraction service stopped")) << host.Output();
}

// At its first start, before any settings file was written, the host says
// so once and reports no error.
TEST(TikaServiceHost, FirstStartWithoutSettingsReportsNoError)
{
    ServiceHostProcess host(true, false);
    if (!host.Start())
        GTEST_SKIP() << "the service host is not built";
    EXPECT_EQ(host.Output().find("ERR"), std::string::npos) << host.Output();
    EXPECT_NE(host.Output().find("no settings file"), std::string::npos) << host.Output();
    EXPECT_EQ(host.Stop(), 0) << host.Output();
}

// The stand-in for Java ends with its test, whatever its parent is: here
// the test itself, which lives on (a parent that is no longer the host, as
// a pid of a host that ended may be). Kill ends it, and so does the end of
// the test's directory.
TEST(TikaServiceHost, TheStandInForJavaEndsWithItsTestWhateverItsParent)
{
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "left to its directory");
        pid_t pid = -1;
        int out = -1;
        {
            ServiceHostProcess host(true);
            pid = SpawnCapturing(host.FakeJava(), {"-jar", host.JarPath()}, {}, {}, &out);
            ASSERT_GT(pid, 0);
            close(out);
            const std::string pids = host.FakeJavaPids();
            ASSERT_TRUE(test_support::Eventually([&] { return std::filesystem::exists(pids); }));
            if (kill)
                host.Kill();
            else
                std::filesystem::remove(pids);  // nothing to kill: the directory's end alone ends it
        }
        int status = 0;
        const bool ended = test_support::Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        EXPECT_TRUE(ended);
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}
