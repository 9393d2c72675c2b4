// The utility's server commands against the real server program on
// loopback: status, saved commands imported, renamed and deleted, users,
// periodic jobs, tasks and the export of the configuration, with their texts
// and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"

namespace {

using namespace server_test;

class HbkServerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        // The server's administrator, in the console user's configuration.
        m_Places.WriteProductConfig();
        m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            ASSERT_EQ(user->GetUserList()->AddUser("viewer", "v1ew-pw", 1, &added), 1);
        });
    }

    ProgramResult Harbrook(std::vector<std::string> args, const char* user = "admin", const char* password = "adm1n-pw")
    {
        args.insert(args.end(), {"-port", std::to_string(m_Port), "-user", user});
        ProgramRun run;
        run.Args = args;
        run.Env = m_Places.Env;
        // The password from the environment: not on the command line.
        run.Env["HARBROOK_SERVER_PASSWORD"] = password;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;
};

TEST_F(HbkServerCommands, AdministerARunningServer)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string xml = m_Places.Dir().WriteFile(
        "docs.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='Docs'>\n  <inputs mode='SAVED-LIST'>\n"
        "    <dir>" + m_Places.Dir().Path() + "</dir>\n  </inputs>\n</analyze>\n");

    struct Step {
        std::vector<std::string> Args;
        int ExitCode;
        std::vector<std::string> Texts;
        const char* User = "admin";
        const char* Password = "adm1n-pw";
    } steps[] = {
        {{"-server_status"}, 0, {"Product Name    : Harbrook\n", "Total Tasks     : 0\n", "Check Client RP : Enabled\n"}},
        {{"-server_status"}, 1, {"User authentication failed.\n"}, "admin", "wrong"},
        {{"-server_show_commands"}, 0, {"admin@", " - Commands:\n\nNo commands to display.\n"}},
        {{"-server_import_command", "-xml", xml}, 0, {" - imported as - Docs\n"}},
        {{"-server_rename_command", "Docs", "-to", "Papers"}, 0, {"Docs - command renamed to - Papers\n"}},
        {{"-server_rename_command", "Docs", "-to", "X"}, 1, {"Invalid command name - Docs\n"}},
        {{"-server_delete_command", "Papers"}, 1,
         {"The client user has not enough permissions to perform the requested operation.",
          "Cannot delete command - Papers\n"},
         "viewer", "v1ew-pw"},
        {{"-server_delete_command", "Papers"}, 0, {"Delete command: Papers\n"}},
        {{"-server_add_user", "-user_name", "carol", "-user_password", "c4rol-pw"}, 0, {"User 'carol' added.\n"}},
        {{"-server_show_users"}, 0, {"carol"}},
        {{"-server_delete_user", "-user_name", "carol"}, 0, {"User 'carol' deleted.\n"}},
        {{"-server_show_periodic_jobs"}, 0, {"No Periodic Jobs Configured\n"}},
        {{"-server_delete_all_jobs"}, 0, {"0 - periodic jobs deleted.\n"}},
        {{"-server_show_tasks"}, 0, {"No Active Tasks.\n"}},
        {{"-server_stop_all"}, 1, {"No active tasks to stop.\n"}},
        {{"-server_task_status"}, 1, {"Task ID is missing.\n"}},
        {{"-server_export_config"}, 0, {"Harbrook configuration exported to:\n\n"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0] + " as " + step.User);
        ProgramResult result = Harbrook(step.Args, step.User, step.Password);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << result.Output;
        for (const std::string& text : step.Texts)
            EXPECT_NE(result.Output.find(text), std::string::npos) << text << "\n" << result.Output;
    }
    // The exported configuration holds no password of any account.
    int exported = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Places.Dir() / "home")) {
        if (entry.path().filename().string().rfind("harbrook_configuration_", 0) != 0)
            continue;
        ++exported;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* secret : {"adm1n-pw", "v1ew-pw", "c4rol-pw"})
            EXPECT_EQ(content.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(exported, 1);
    // The password never reached the server's messages either.
    EXPECT_EQ(server.Output.find("adm1n-pw"), std::string::npos);
}

}  // namespace
