// Logins at the real server program on loopback: the administrator a first
// start makes (its password written once for the service's own user, or
// given at installation), the utility that supplies no password it was not
// given, the control port on loopback only, the lock-out after failed
// logins, and the operating system's logon (login mode 1) through a PAM
// service of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "fs/TRV_Users.h"
#include "hbkserver/ServerTestSupport.h"
#include "platform/TRV_LogonUser.h"
#include "support/PamTestService.h"

namespace {

using namespace server_test;

std::string ReadLoginTestFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The local addresses listening on the port ("0100007F" for 127.0.0.1,
// "00000000000000000000000001000000" for ::1), from the kernel's tables.
std::set<std::string> ListeningAddresses(uint16_t port)
{
    char wanted[8];
    snprintf(wanted, sizeof(wanted), "%04X", static_cast<unsigned>(port));
    std::set<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const size_t colon = local.find(':');
            if (state == "0A" && colon != std::string::npos && local.substr(colon + 1) == wanted)
                addresses.insert(local.substr(0, colon));
        }
    }
    return addresses;
}

class HbkServerLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        m_Places.WriteProductConfig();
        // Where the server listens is its own setting here.
        m_Places.Env.erase("HARBROOK_BIND_ADDRESS");
    }

    ProgramResult Harbrook(std::vector<std::string> args, const char* user, const char* password)
    {
        args.insert(args.end(), {"-port", std::to_string(m_Port)});
        if (user)
            args.insert(args.end(), {"-user", user});
        ProgramRun run;
        run.Args = args;
        run.Env = m_Places.Env;
        if (password)
            run.Env["HARBROOK_SERVER_PASSWORD"] = password;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    void WriteServerSettings(const std::string& text) { m_Places.Dir().WriteFile("conf/server.conf", text); }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;
};

}  // namespace

TEST_F(HbkServerLogin, AFirstStartMakesTheAdministratorWithAPasswordOnlyItsUserReads)
{
    const std::string passwordFile = m_Places.ConsoleConfigDir() + "/admin_password";
    std::string password;
    {
        ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        EXPECT_NE(server.Output.find("Created the administrator account \"admin\"; its password is in - " +
                                     passwordFile),
                  std::string::npos)
            << server.Output;
        struct stat info = {};
        ASSERT_EQ(stat(passwordFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, geteuid());
        password = ReadLoginTestFile(passwordFile);
        ASSERT_FALSE(password.empty());
        password.pop_back();  // the line end
        EXPECT_GE(password.size(), 16u);

        // Loopback only, on both families where the machine has them.
        const std::set<std::string> listening = ListeningAddresses(m_Port);
        EXPECT_TRUE(listening.count("0100007F")) << listening.size();
        for (const std::string& address : listening)
            EXPECT_TRUE(address == "0100007F" || address == "00000000000000000000000001000000") << address;

        struct Case {
            const char* What;
            const char* User;
            const char* Password;
            int ExitCode;
            const char* Text;
        } cases[] = {
            {"no password", nullptr, nullptr, 1,
             "User password is missing.\nGive it with -password - (asked for without echo) or in "
             "$HARBROOK_SERVER_PASSWORD.\n"},
            {"the old built-in one", "admin", "admin", 1, "User authentication failed.\n"},
            {"an empty one", "admin", "", 1, "User password is missing.\n"},
            {"the written one", nullptr, password.c_str(), 0, "0 - admin\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            ProgramResult result = Harbrook({"-server_show_users"}, c.User, c.Password);
            EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
            EXPECT_NE(result.Output.find(c.Text), std::string::npos) << result.Output;
        }
    }
    // The stored account keeps no password, and a second start makes none.
    const std::string config = ReadLoginTestFile(m_Places.ConsoleConfigDir() + "/harbrook.qly");
    EXPECT_EQ(config.find(password), std::string::npos);
    ServerProcess again({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(again.WaitFor("Initialization Completed")) << again.Output;
    EXPECT_EQ(again.Output.find("Created the administrator account"), std::string::npos) << again.Output;
    EXPECT_EQ(Harbrook({"-server_show_users"}, "admin", password.c_str()).ExitCode, 0);
}

TEST_F(HbkServerLogin, TheAdministratorsPasswordMayBeGivenAtInstallation)
{
    const std::string given = m_Places.Dir().WriteFile("given-password", "Given-At-Install-9\n");
    struct Case {
        const char* What;
        std::map<std::string, std::string> Env;
        std::string Settings;
        std::string Source;
    } cases[] = {
        {"the environment", {{"HARBROOK_ADMIN_PASSWORD", "Given-At-Install-9"}}, "", "$HARBROOK_ADMIN_PASSWORD"},
        {"a file the settings name", {}, "AdminPasswordFile = " + given + "\n", given},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ServerPlaces places;
        places.WriteProductConfig();
        places.Dir().WriteFile("conf/server.conf", c.Settings);
        std::map<std::string, std::string> env = places.Env;
        for (const auto& [name, value] : c.Env)
            env[name] = value;
        ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        EXPECT_NE(server.Output.find("Created the administrator account \"admin\" with the password of - " + c.Source),
                  std::string::npos)
            << server.Output;
        EXPECT_FALSE(std::filesystem::exists(places.ConsoleConfigDir() + "/admin_password"));
        ProgramRun run;
        run.Args = {"-server_show_users", "-port", std::to_string(m_Port)};
        run.Env = places.Env;
        run.Env["HARBROOK_SERVER_PASSWORD"] = "Given-At-Install-9";
        ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
    }
}

// Ten wrong passwords and then the right one: the lock-out refuses the
// right one too, unchecked, until its time has passed.
TEST_F(HbkServerLogin, FailedLoginsLockTheAccountOutForTheSetTime)
{
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
    });
    WriteServerSettings("LoginDelayMilliseconds = 10\nLoginLockoutFailures = 3\nLoginLockoutSeconds = 600\n");
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Harbrook({"-server_status"}, "admin", "wrong").ExitCode, 1);
    ProgramResult right = Harbrook({"-server_status"}, "admin", "adm1n-pw");
    EXPECT_EQ(right.ExitCode, 1) << right.Output;
    // Refused unchecked: why and for how long, never a failed authentication.
    EXPECT_NE(right.Output.find("Cannot log in to Harbrook server - localhost:" + std::to_string(m_Port) +
                                "\nLogins from this address are locked out after too many failed logins: try again "
                                "in "),
              std::string::npos)
        << right.Output;
    EXPECT_EQ(right.Output.find("User authentication failed."), std::string::npos) << right.Output;
    // The client's "localhost" is 127.0.0.1 or ::1, as the machine's hosts file says.
    EXPECT_TRUE(server.WaitFor("too many failed logins of admin or from ", 30)) << server.Output;
    EXPECT_TRUE(server.Output.find("from 127.0.0.1; try again in") != std::string::npos ||
                server.Output.find("from ::1; try again in") != std::string::npos)
        << server.Output;
}

// Login mode 1: the password of a system account goes (inside TLS) to PAM;
// a server user keeps its permissions and its own password too, a member of
// the administrators' group who is none gets every one, anyone else is
// refused.
TEST_F(HbkServerLogin, SystemAccountsLogInThroughPam)
{
    char own[260] = {};
    ASSERT_EQ(TRV_GetUserName(own, sizeof(own)), 1);
    PamTestService pam({{"pamviewer", "viewer-pam-pw"}, {own, "own-pam-pw"}, {"stranger", "stranger-pam-pw"}});
    if (!pam.Usable)
        GTEST_SKIP() << "pam_userdb or db_load is missing (libpam-modules, db-util)";
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        user->SetEnableOsLogon(1);
        user->SetServerLogonMode(1);
        TRV_HbkUser* added = nullptr;
        // Its list password is not the one PAM checks.
        ASSERT_EQ(user->GetUserList()->AddUser("pamviewer", "list-pw", 1, &added), 1);
    });
    WriteServerSettings("PamService = " + std::string(PamTestService::kName) + "\nPamConfigDirectory = " +
                        pam.ConfigDirectory() + "\nAdminGroup = " + TRV_GetOwnGroupName() +
                        "\nLoginDelayMilliseconds = 0\n");
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;

    struct Case {
        const char* User;
        const char* Password;
        std::vector<std::string> Args;
        int ExitCode;
        const char* Utility;
        const char* Server;
    } cases[] = {
        {"pamviewer", "viewer-pam-pw", {"-server_show_tasks"}, 0, "No Active Tasks.\n", "Connect: pamviewer@"},
        {"pamviewer", "viewer-pam-pw", {"-server_show_users"}, 1, "", "Permission to 'Manage Users' has been denied."},
        // A server user's own password works beside the system's.
        {"pamviewer", "list-pw", {"-server_show_tasks"}, 0, "No Active Tasks.\n", "Connect: pamviewer@"},
        {"pamviewer", "neither-pw", {"-server_status"}, 1, "User authentication failed.\n",
         "User authentication failed (Authentication failure)"},
        {own, "own-pam-pw", {"-server_show_users"}, 0, "pamviewer\n", nullptr},
        {"stranger", "stranger-pam-pw", {"-server_status"}, 1, "User authentication failed.\n",
         "stranger is neither a server user nor a member of the group"},
        {"nobody", "viewer-pam-pw", {"-server_status"}, 1, "User authentication failed.\n",
         "Please, login with a valid user name and password."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.User) + "/" + c.Password + " " + c.Args[0]);
        ProgramResult result = Harbrook(c.Args, c.User, c.Password);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find(c.Utility), std::string::npos) << result.Output;
        if (c.Server) {
            EXPECT_TRUE(server.WaitFor(c.Server, 30)) << server.Output;
        }
    }
    // No password in the server's output.
    for (const char* password : {"viewer-pam-pw", "own-pam-pw", "stranger-pam-pw"})
        EXPECT_EQ(server.Output.find(password), std::string::npos) << password;
}
