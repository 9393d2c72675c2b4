// The server program end to end: the real hbkserver on a loopback port with
// TLS and checked logins, in the console and as a systemd daemon whose
// notification socket the test holds.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "fs/TRV_Users.h"
#include "configobj/TRV_Protect.h"
#include "hbkserver/ServerTestSupport.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"

using namespace server_test;

namespace {

// Another program on the loopback port: a socket listening there (-1 when
// it could not be had).
int ListenOn(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd < 0 || bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 1) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

class HbkServerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Places.WriteProductConfig();
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
    }

    // The environment of a service installation into a scratch system:
    // stand-ins for systemctl and useradd first on the PATH (they log their
    // calls into the log file) and the unit directory "units".
    std::map<std::string, std::string> InstallEnvironment(const std::string& log)
    {
        const std::string bin = m_Places.Dir() / "bin";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(m_Places.Dir() / "units");
        for (const char* program : {"systemctl", "useradd"}) {
            const std::string stub = m_Places.Dir().WriteFile(
                "bin/" + std::string(program), "#!/bin/sh\necho \"" + std::string(program) + " $*\" >> '" + log +
                                                   "'\n[ \"$1\" = --version ] && echo 'systemd 252'\nexit 0\n");
            chmod(stub.c_str(), 0755);
        }
        auto env = m_Places.Env;
        env["PATH"] = bin + ":" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
        return env;
    }

    // A product user who may manage the server, in the user configuration
    // of the console or of the daemon.
    void AddAdmin(bool daemon)
    {
        m_Places.EditUserConfig(daemon, [](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("alice", "s3cret", 32, &added), 1);
        });
    }

    // Logs in over TLS (the server's own certificate as the CA) and asks the
    // server to stop; false when a step fails.
    bool LoginAndStop(const std::string& configDir, const char* password, uint32_t* status)
    {
        TRV_NetSettings settings;
        settings.CaFile = configDir + "/server.crt";
        TRV_HarbrookInterface client(settings);
        uint32_t error = 0;
        if (client.Connect("127.0.0.1", m_Port, 10000, &error) != 1)
            return false;
        uint32_t userId = 0;
        uint32_t permissions = 0;
        if (!client.Login("alice", password, status, &userId, &permissions))
            return false;
        return *status != 1 || client.StopServer() == 1;
    }

    // A system the service was never installed on: no key named, no product
    // configuration; the test's own user (in user) is to be the account.
    void StartFromScratch(char* user, uint32_t capacity)
    {
        ASSERT_EQ(TRV_GetUserName(user, capacity), 1);
        m_Places.Env.erase("HARBROOK_KEY_FILE");
        ASSERT_TRUE(std::filesystem::remove(m_Places.Dir() / "conf/harbrook.qly"));
    }

    // The installation left a server configuration sealed with the
    // service's key (conf/key) that the daemon can load.
    void ExpectServerConfigurationLoads()
    {
        m_Places.InPlaces([&] {
            TRV_SetDckFile(nullptr);
            ScopedVariable key("HARBROOK_KEY_FILE", m_Places.Dir() / "conf/key");
            TRV_HbkConfig config(0);
            uint32_t error = 0;
            ASSERT_EQ(config.Init("harbrook"), 1);
            EXPECT_EQ(config.LoadConfig(&error), 1) << error;
            EXPECT_EQ(config.GetProductType(), 23u);
        });
    }

    std::vector<std::string> ConsoleArgs() const
    {
        return {"-console", "-control_port", std::to_string(m_Port)};
    }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;
};

TEST_F(HbkServerProgram, ConsoleStartsInOrderRefusesASecondServerAndStopsOnSigterm)
{
    ServerProcess server(ConsoleArgs(), m_Places.Env);
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.WaitFor("Harbrook Initialization Completed\n")) << server.Output;

    char host[260] = {};
    TRV_GetHostName(host, sizeof(host));
    const std::string started = "Harbrook v16.8.24 Started on - " + std::string(host) + ":" + std::to_string(m_Port);
    const size_t startedAt = server.Output.find(started);
    ASSERT_NE(startedAt, std::string::npos) << server.Output;
    EXPECT_LT(startedAt, server.Output.find("Harbrook Initialization Completed"));
    // Every message as "<tag> <date> <time> <text>".
    const size_t lineStart = server.Output.rfind('\n', startedAt);
    EXPECT_EQ(server.Output.substr(lineStart == std::string::npos ? 0 : lineStart + 1, 4), " I  ") << server.Output;

    // A second server on the same port fails with its message and exit code 1.
    ServerProcess second(ConsoleArgs(), m_Places.Env);
    EXPECT_EQ(second.Finish(), 1);
    EXPECT_NE(second.Output.find("Cannot start server on port - " + std::to_string(m_Port)), std::string::npos)
        << second.Output;
    EXPECT_TRUE(Listening(m_Port));

    // SIGTERM stops in order and saves the user configuration.
    const std::string configFile = m_Places.ConsoleConfigDir() + "/harbrook.qly";
    ASSERT_TRUE(std::filesystem::remove(configFile));
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0) << server.Output;
    EXPECT_TRUE(std::filesystem::exists(configFile));
    EXPECT_FALSE(Listening(m_Port));
}

TEST_F(HbkServerProgram, OnlyAProvenPasswordLogsInAndAnAdministratorCanStopTheServer)
{
    AddAdmin(false);
    ServerProcess server(ConsoleArgs(), m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;

    uint32_t status = 7;
    ASSERT_TRUE(LoginAndStop(m_Places.ConsoleConfigDir(), "wrong", &status)) << server.Output;
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(server.WaitFor("User authentication failed.")) << server.Output;

    ASSERT_TRUE(LoginAndStop(m_Places.ConsoleConfigDir(), "s3cret", &status)) << server.Output;
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(server.Finish(), 0) << server.Output;
    EXPECT_NE(server.Output.find("Connect: alice@"), std::string::npos) << server.Output;
    // The password is in no message.
    EXPECT_EQ(server.Output.find("s3cret"), std::string::npos);
}

// An installation as a console server makes it at its first start: no key
// file named, the key made beside the user configuration, the product
// configuration written by the server itself.
TEST_F(HbkServerProgram, AProductConfigurationSentBackUnchangedLetsTheServerStartAgain)
{
    m_Places.Env.erase("HARBROOK_KEY_FILE");
    ASSERT_TRUE(std::filesystem::remove(m_Places.Dir() / "conf/harbrook.qly"));
    // An administrator who may read (Backup Configuration) and change
    // (Manage Configuration) the configuration.
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "s3cret", 8 | 32, &added), 1);
    });
    // This process goes back to the key of no installation.
    TRV_SetDckFile(nullptr);
    {
        ServerProcess server(ConsoleArgs(), m_Places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        TRV_NetSettings settings;
        settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
        TRV_HarbrookInterface client(settings);
        uint32_t error = 0, status = 0, userId = 0, permissions = 0;
        ASSERT_EQ(client.Connect("127.0.0.1", m_Port, 10000, &error), 1) << error;
        ASSERT_EQ(client.Login("alice", "s3cret", &status, &userId, &permissions), 1);
        ASSERT_EQ(status, 1u);
        TRV_HbkConfig config(0);
        ASSERT_EQ(client.GetProductConfig(&config), 1) << server.Output;
        ASSERT_EQ(client.SetProductConfig(&config), 1) << server.Output;
        ASSERT_EQ(client.StopServer(), 1);
        EXPECT_EQ(server.Finish(), 0) << server.Output;
    }
    ServerProcess again(ConsoleArgs(), m_Places.Env);
    EXPECT_TRUE(again.WaitFor("Initialization Completed")) << again.Output;
    again.Signal(SIGTERM);
    EXPECT_EQ(again.Finish(), 0) << again.Output;
    EXPECT_EQ(again.Output.find("integrity check failed"), std::string::npos) << again.Output;
}

TEST_F(HbkServerProgram, TheDaemonSaysReadyOnlyOnceItServesAndStopsOnSigterm)
{
    AddAdmin(true);
    NotifySocket manager(m_Places.Dir() / "notify");
    auto env = m_Places.Env;
    env["NOTIFY_SOCKET"] = manager.Path;
    ServerProcess server({"-control_port", std::to_string(m_Port)}, env);
    ASSERT_TRUE(server.Started());

    std::string message = manager.Receive(60000);
    ASSERT_NE(message.find("READY=1"), std::string::npos) << message << server.Output;
    // Ready means serving.
    EXPECT_TRUE(Listening(m_Port));
    EXPECT_TRUE(std::filesystem::exists(m_Places.DaemonConfigDir() + "/server.crt"));
    // Its certificate is published where the service's users read it (its
    // own directory is the service's alone), and the utility of a user
    // with no certificate of its own trusts it there.
    const std::string published = m_Places.Dir() / "conf/server.crt";
    std::ifstream own(m_Places.DaemonConfigDir() + "/server.crt");
    std::ifstream copy(published);
    const std::string ownText((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
    const std::string copyText((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(ownText.empty());
    EXPECT_EQ(copyText, ownText);
    struct stat mode = {};
    ASSERT_EQ(stat(published.c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 07777, 0644u);
    ASSERT_FALSE(std::filesystem::exists(m_Places.ConsoleConfigDir() + "/server.crt"));
    ProgramRun login;
    login.Args = {"-server_status", "-port", std::to_string(m_Port), "-user", "alice"};
    login.Env = m_Places.Env;
    login.Env["HARBROOK_SERVER_PASSWORD"] = "s3cret";
    const ProgramResult status = RunProgram(HBK_CLI_PROGRAM, login);
    EXPECT_EQ(status.ExitCode, 0) << status.Output;

    // SIGHUP restarts it, SIGUSR1 pauses (nothing served) and SIGUSR2 starts
    // it again; each start says ready again.
    server.Signal(SIGHUP);
    EXPECT_NE(manager.Receive(60000).find("READY=1"), std::string::npos);
    server.Signal(SIGUSR1);
    EXPECT_NE(manager.Receive(60000).find("STATUS=Paused"), std::string::npos);
    EXPECT_FALSE(Listening(m_Port));
    server.Signal(SIGUSR2);
    EXPECT_NE(manager.Receive(60000).find("READY=1"), std::string::npos);
    EXPECT_TRUE(Listening(m_Port));

    server.Signal(SIGTERM);
    EXPECT_NE(manager.Receive(60000).find("STOPPING=1"), std::string::npos);
    EXPECT_EQ(server.Finish(), 0) << server.Output;
    // The journal (standard error) got the start-up lines and the restart.
    EXPECT_NE(server.Output.find("Harbrook Initialization Completed"), std::string::npos) << server.Output;
    EXPECT_NE(server.Output.find("------------ SERVER RESTART COMMAND ------------"), std::string::npos)
        << server.Output;
}

TEST_F(HbkServerProgram, ADaemonThatCannotStartExitsWithItsCodeAndNeverSaysReady)
{
    const uint16_t webPort = FreePort();
    ASSERT_NE(webPort, 0);
    const std::string control = std::to_string(m_Port);
    const std::string web = std::to_string(webPort);
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        bool RemoveProductConfig;
        uint16_t HoldPort;
        int ExitCode;
        std::string Text;
    } cases[] = {
        {"no product configuration", {"-control_port", control}, true, 0, 103, ""},
        {"control port taken", {"-control_port", control}, false, m_Port, 1,
         "Cannot listen on port " + control + ": Address already in use"},
        {"web port taken", {"-control_port", control, "-web_server_port", web}, false, webPort, 1,
         "Cannot listen on port " + web + ": Address already in use"},
        {"a port that is no port", {"-control_port", "2440x"}, false, 0, 1, "Invalid port - 2440x"},
        {"an option it does not read", {"-control_port", control, "-hlep"}, false, 0, 1, "Unknown option - -hlep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.RemoveProductConfig)
            std::filesystem::remove(m_Places.Dir() / "conf/harbrook.qly");
        const int holder = c.HoldPort ? ListenOn(c.HoldPort) : -1;
        if (c.HoldPort)
            ASSERT_GE(holder, 0);
        NotifySocket manager(m_Places.Dir() / ("notify-" + std::to_string(&c - cases)));
        auto env = m_Places.Env;
        env["NOTIFY_SOCKET"] = manager.Path;
        ServerProcess server(c.Args, env);
        EXPECT_EQ(server.Finish(), c.ExitCode) << server.Output;
        EXPECT_NE(server.Output.find(c.Text), std::string::npos) << server.Output;
        EXPECT_EQ(server.Output.find("Initialization Completed"), std::string::npos) << server.Output;
        std::string message;
        for (std::string got; !(got = manager.Receive(0)).empty();)
            message += got;
        EXPECT_EQ(message.find("READY=1"), std::string::npos) << message;
        if (holder >= 0)
            close(holder);
        m_Places.WriteProductConfig();
    }
}

// A web port the server cannot have (another program's, or the control
// port itself) fails the start at the console as the control port's does:
// its reason, exit code 1, nothing left listening.
TEST_F(HbkServerProgram, AWebPortThatCannotBeHadFailsTheStart)
{
    const uint16_t webPort = FreePort();
    ASSERT_NE(webPort, 0);
    const std::string control = std::to_string(m_Port);
    const std::string web = std::to_string(webPort);
    const int holder = ListenOn(webPort);
    ASSERT_GE(holder, 0);
    struct Case {
        std::vector<std::string> Args;
        std::string Port;
    } cases[] = {
        {{"-console", "-control_port", control, "-web_server_port", web}, web},
        {{"-console", "-control_port", control, "-web_server_port", control}, control},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        ServerProcess server(c.Args, m_Places.Env);
        EXPECT_EQ(server.Finish(20), 1) << server.Output;
        EXPECT_NE(server.Output.find("Cannot listen on port " + c.Port + ": Address already in use"),
                  std::string::npos)
            << server.Output;
        EXPECT_NE(server.Output.find("Cannot start Harbrook web server on port - " + c.Port), std::string::npos)
            << server.Output;
        EXPECT_EQ(server.Output.find("Initialization Completed"), std::string::npos) << server.Output;
        EXPECT_FALSE(Listening(m_Port));
    }
    close(holder);
}

// The service installation into a scratch system: stand-ins for systemctl
// and useradd on the PATH (they log their calls), the unit directory and the
// service's directories under the test's directory, the test's own user as
// the service account.
TEST_F(HbkServerProgram, InstallServiceWritesTheEnabledUnitForTheServiceAccountAndItsDirectories)
{
    const std::string log = m_Places.Dir() / "calls.log";
    char user[260] = {};
    ASSERT_NO_FATAL_FAILURE(StartFromScratch(user, sizeof(user)));
    const auto env = InstallEnvironment(log);
    ServerProcess install({"-install_service", "-service_user", user, "-unit_dir", m_Places.Dir() / "units"}, env,
                          {"NOTIFY_SOCKET", "INVOCATION_ID", "HARBROOK_KEY_FILE"});
    ASSERT_EQ(install.Finish(), 0) << install.Output;
    EXPECT_NE(install.Output.find("systemctl enable --now harbrook.service"), std::string::npos) << install.Output;

    std::ifstream unitFile(m_Places.Dir() / "units/harbrook.service");
    const std::string unit((std::istreambuf_iterator<char>(unitFile)), std::istreambuf_iterator<char>());
    const std::string program = std::filesystem::canonical(HBK_SERVER_PROGRAM).string();
    for (const std::string& line :
         {"ExecStart=\"" + program + "\"\n", std::string("Type=notify\n"), "User=" + std::string(user) + "\n",
          "Environment=\"HARBROOK_CONF_DIR=" + (m_Places.Dir() / "conf") + "\"\n",
          "Environment=\"HARBROOK_STATE_DIR=" + (m_Places.Dir() / "state") + "\"\n",
          "ReadWritePaths=-\"" + (m_Places.Dir() / "conf") + "\" -\"" + (m_Places.Dir() / "state") + "\"\n"})
        EXPECT_NE(unit.find(line), std::string::npos) << line << unit;
    std::ifstream logFile(log);
    const std::string calls((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(calls.find("systemctl daemon-reload"), std::string::npos) << calls;
    EXPECT_NE(calls.find("systemctl enable -- harbrook.service"), std::string::npos) << calls;
    // Started by the administrator, not by the installation; the account
    // exists already.
    EXPECT_EQ(calls.find("systemctl start"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("useradd"), std::string::npos) << calls;
    // The service's directories, and a server configuration sealed with the
    // service's key that the daemon can load.
    EXPECT_TRUE(std::filesystem::is_directory(m_Places.Dir() / "state"));
    EXPECT_TRUE(std::filesystem::exists(m_Places.Dir() / "conf/harbrook.qly"));
    ExpectServerConfigurationLoads();
}

// A package brings its own unit: "-prepare_service" makes the rest of the
// installation (the key, the server configuration the daemon loads, the
// state directory 0750 given to the account) and touches no unit and no
// systemctl.
TEST_F(HbkServerProgram, PrepareServiceMakesAllButTheUnit)
{
    const std::string log = m_Places.Dir() / "calls.log";
    char user[260] = {};
    ASSERT_NO_FATAL_FAILURE(StartFromScratch(user, sizeof(user)));
    std::filesystem::remove_all(m_Places.Dir() / "state");
    const auto env = InstallEnvironment(log);
    ServerProcess prepare({"-prepare_service", "-service_user", user}, env,
                          {"NOTIFY_SOCKET", "INVOCATION_ID", "HARBROOK_KEY_FILE"});
    ASSERT_EQ(prepare.Finish(), 0) << prepare.Output;
    EXPECT_TRUE(std::filesystem::is_empty(m_Places.Dir() / "units"));
    EXPECT_FALSE(std::filesystem::exists(log));
    struct stat state = {};
    ASSERT_EQ(stat((m_Places.Dir() / "state").c_str(), &state), 0);
    EXPECT_EQ(state.st_mode & 07777, 0750u);
    ExpectServerConfigurationLoads();
    ServerProcess wrong({"-prepare_service", "-unit_dir", "x"}, env, {"NOTIFY_SOCKET", "INVOCATION_ID"});
    EXPECT_EQ(wrong.Finish(), 1);
    EXPECT_NE(wrong.Output.find("Usage: hbkserver -prepare_service [-service_user NAME]"), std::string::npos)
        << wrong.Output;
}

// Installing again (an upgrade, a second administrator) finds the key and
// the configuration that the first installation gave to the service
// account, and keeps them.
TEST_F(HbkServerProgram, InstallServiceAgainKeepsWhatItGaveTheServiceAccount)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the directories to another account needs root";
    uint32_t uid = 0;
    ASSERT_EQ(TRV_GetUserIdsFromName("nobody", &uid, nullptr), 1);
    m_Places.Env.erase("HARBROOK_KEY_FILE");
    ASSERT_TRUE(std::filesystem::remove(m_Places.Dir() / "conf/harbrook.qly"));
    const auto env = InstallEnvironment(m_Places.Dir() / "calls.log");
    for (int run = 0; run < 2; ++run) {
        ServerProcess install({"-install_service", "-service_user", "nobody", "-unit_dir", m_Places.Dir() / "units"},
                              env, {"NOTIFY_SOCKET", "INVOCATION_ID", "HARBROOK_KEY_FILE"});
        ASSERT_EQ(install.Finish(), 0) << run << install.Output;
        struct stat key = {};
        ASSERT_EQ(stat((m_Places.Dir() / "conf/key").c_str(), &key), 0);
        EXPECT_EQ(key.st_uid, uid);
    }
}

// Where systemd does not run (systemctl missing, or installed in a
// container whose init is not systemd), the unit for this very program is
// written all the same, and the installation says why it stops there,
// where the unit lies, and fails.
TEST_F(HbkServerProgram, InstallServiceWithoutSystemdWritesTheUnitAndSaysSo)
{
    char user[260] = {};
    ASSERT_EQ(TRV_GetUserName(user, sizeof(user)), 1);
    const struct {
        const char* Systemctl;  // the stand-in's script, or null for none
        const char* Reason;
    } cases[] = {
        {nullptr, "systemctl is not available"},
        // It runs, but reaches no service manager.
        {"#!/bin/sh\n[ \"$1\" = --version ] && { echo 'systemd 252'; exit 0; }\n"
         "echo 'System has not been booted with systemd as init system (PID 1). Can'\\''t operate.' >&2\nexit 1\n",
         "systemd is not running"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        const std::string bin = m_Places.Dir() / "empty-bin";
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(m_Places.Dir() / "units");
        if (c.Systemctl) {
            const std::string stub = m_Places.Dir().WriteFile("empty-bin/systemctl", c.Systemctl);
            chmod(stub.c_str(), 0755);
        }
        auto env = m_Places.Env;
        env["PATH"] = bin;
        ServerProcess install({"-install_service", "-service_user", user, "-unit_dir", m_Places.Dir() / "units"},
                              env, {"NOTIFY_SOCKET", "INVOCATION_ID"});
        EXPECT_EQ(install.Finish(), 1) << install.Output;
        const std::string unitPath = m_Places.Dir() / "units/harbrook.service";
        EXPECT_NE(install.Output.find(std::string(c.Reason) + ": the unit was written to " + unitPath +
                                      ", enable it when systemd runs\n"),
                  std::string::npos)
            << install.Output;
        EXPECT_EQ(install.Output.find("Cannot"), std::string::npos) << install.Output;
        std::ifstream unitFile(unitPath);
        const std::string unit((std::istreambuf_iterator<char>(unitFile)), std::istreambuf_iterator<char>());
        const std::string program = std::filesystem::canonical(HBK_SERVER_PROGRAM).string();
        EXPECT_NE(unit.find("ExecStart=\"" + program + "\"\n"), std::string::npos) << unit;
    }
}

// Started by hand without an exact first "-console", the program runs no
// server and says how to run it (exit code 1); "-help" says the same and
// exits with 0.
TEST_F(HbkServerProgram, WithoutAServiceManagerOnlyAnExactFirstConsoleOptionRuns)
{
    const std::string usage = "Usage: hbkserver -console [-control_port <Port>]";
    const std::string daemon = "Without -console, hbkserver is the daemon of its systemd service";
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
    } cases[] = {{{"-Console"}, 1}, {{"-control_port", "1", "-console"}, 1}, {{}, 1}, {{"-help"}, 0}, {{"--help"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.empty() ? std::string("(no arguments)") : c.Args[0]);
        ServerProcess server(c.Args, m_Places.Env);
        EXPECT_EQ(server.Finish(), c.ExitCode) << server.Output;
        EXPECT_EQ(server.Output.rfind(usage, 0), 0u) << server.Output;
        EXPECT_NE(server.Output.find(daemon), std::string::npos) << server.Output;
        EXPECT_EQ(server.Output.find("Started on"), std::string::npos) << server.Output;
    }
}

// A port that is no port, an option given twice or one the server does not
// know is refused before anything starts (exit code 1), never replaced by
// the configuration's port; by hand, without -console, the usage is
// followed by the word it did not take.
TEST_F(HbkServerProgram, AFaultyCommandLineIsRefusedBeforeAnythingListens)
{
    const std::string port = std::to_string(m_Port);
    struct Case {
        std::vector<std::string> Args;
        std::string Refusal;
    } cases[] = {
        {{"-console", "-control_port", "2440x"}, "Invalid port - 2440x"},
        {{"-console", "-control_port", "70000"}, "Invalid port - 70000"},
        {{"-console", "-control_port", "0"}, "Invalid port - 0"},
        {{"-console", "-control_port", "-1"}, "Invalid port - -1"},
        {{"-console", "-control_port", ""}, "The option -control_port needs a port: -control_port <Port>"},
        {{"-console", "-control_port"}, "The option -control_port needs a port: -control_port <Port>"},
        {{"-console", "-control_port", port, "stray"},
         "The option -control_port takes one port, not \"" + port + " stray\""},
        {{"-console", "-control_port", port, "-control_port", port}, "The option -control_port is given twice"},
        {{"-console", "-control_port", port, "-web_server_port", "24441x"}, "Invalid port - 24441x"},
        {{"-console", "-control_port", port, "-hlep"}, "Unknown option - -hlep"},
        {{"-hlep"}, "\nUnknown option - -hlep\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refusal);
        ServerProcess server(c.Args, m_Places.Env);
        EXPECT_EQ(server.Finish(20), 1) << server.Output;
        EXPECT_NE(server.Output.find(c.Refusal), std::string::npos) << server.Output;
        EXPECT_EQ(server.Output.find("Started on"), std::string::npos) << server.Output;
        EXPECT_EQ(server.Output.find("Initialization Completed"), std::string::npos) << server.Output;
        EXPECT_FALSE(Listening(m_Port));
    }
}

}  // namespace
