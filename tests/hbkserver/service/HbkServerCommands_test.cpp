// The utility's server commands against the real server program on
// loopback: status, saved commands imported, renamed and deleted, users,
// periodic jobs, tasks and the export of the configuration, with their texts
// and exit codes.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/ProgramRunner.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "config/TRV_HbkUserList.h"
#include "fs/TRV_FileLock.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "hbkserver/ReadOnlySettings.h"
#include "hbkserver/ServerTestSupport.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "support/ExportedConfig.h"
#include "support/Eventually.h"
#include "settings/TRV_MonOperation.h"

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

    // The administrator's own connection to the server (null when it does
    // not connect or log in).
    std::unique_ptr<TRV_HarbrookInterface> Connect() const
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        if (client->Connect("127.0.0.1", m_Port, 10000, &error) != 1 ||
            !client->Login("admin", "adm1n-pw", &status, &id, &permissions) || status != 1)
            client.reset();
        return client;
    }

    // A synchronization "Hold" held by its pre-sync command (the words of
    // hold), which runs until the test ends it, and an analysis "Docs" of
    // the tree's home directory: their command files.
    std::string HoldXml(const std::string& tree, const std::vector<std::string>& hold) const
    {
        return m_Places.Dir().WriteFile(
            "hold.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sync name='Hold'>\n  <source>" + tree +
                            "/home</source>\n  <dest>" + tree + "/held</dest>\n  <pre-sync-action execute='1'>" +
                            hold[0] + " " + hold[1] + "</pre-sync-action>\n</sync>\n");
    }
    std::string DocsXml(const std::string& tree) const
    {
        return m_Places.Dir().WriteFile(
            "docs.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='Docs'>\n  <inputs "
                        "mode='SAVED-LIST'><dir>" + tree + "/home</dir></inputs>\n</analyze>\n");
    }

    // Two trees whose analyses tell definitions apart: "three" holds three
    // files, "one" one; their paths.
    std::pair<std::string, std::string> ThreeAndOne() const
    {
        const std::string three = m_Places.Dir().Path() + "/three";
        const std::string one = m_Places.Dir().Path() + "/one";
        std::filesystem::create_directories(three);
        std::filesystem::create_directories(one);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            std::ofstream(three + "/" + name) << name;
        std::ofstream(one + "/only.txt") << "only";
        return {three, one};
    }
    // The utility on this configuration, without the server.
    ProgramResult Local(std::vector<std::string> args) const
    {
        ProgramRun run;
        run.Args = std::move(args);
        run.Env = m_Places.Env;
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
        // A viewer is told the permission it lacks.
        {{"-server_show_users"}, 1,
         {"Permission to 'Manage Users' has been denied: viewer may not list the server's users.\n"}, "viewer",
         "v1ew-pw"},
        {{"-server_delete_user", "-user_name", "carol"}, 0, {"User 'carol' deleted.\n"}},
        {{"-server_show_periodic_jobs"}, 0, {"No Periodic Jobs Configured\n"}},
        {{"-server_delete_all_jobs"}, 0, {"0 - periodic jobs deleted.\n"}},
        {{"-server_show_tasks"}, 0, {"No Active Tasks.\n"}},
        {{"-server_stop_all"}, 1, {"No active tasks to stop.\n"}},
        {{"-server_task_status"}, 1, {"Task ID is missing.\n"}},
        {{"-server_export_config"}, 0, {"Harbrook configuration exported to:\n\n"}},
        // The mode, the process status and the status code of the text
        // extraction in words.
        {{"-server_tika_status"}, 0, {"Tika Mode", ": Disabled\n", ": Idle\n", ": 0 (no error)\n"}},
        // One monitor shows as its row of the list does.
        {{"-server_show_space_monitors"}, 0, {"0 1 Disk / Monitor", "Path: /"}},
        {{"-server_show_space_monitor", "0"}, 0, {"0 1 Disk / Monitor", "Path: /"}},
        // A share that cannot be mapped fails the option (a loopback host
        // without a share server).
        {{"-server_map_network_share", "-share_name", "//127.0.0.1/nothing"}, 1,
         {"Cannot map the specified network share ("}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0] + " as " + step.User);
        ProgramResult result = Harbrook(step.Args, step.User, step.Password);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << result.Output;
        for (const std::string& text : step.Texts)
            EXPECT_NE(result.Output.find(text), std::string::npos) << text << "\n" << result.Output;
    }
    // The server's reason for a refusal comes plainly, as the program's own
    // errors do: no level tag, date or code name of the server's message.
    ProgramResult gone = Harbrook({"-server_delete_command", "Papers"});
    EXPECT_EQ(gone.ExitCode, 1) << gone.Output;
    EXPECT_NE(gone.Output.find("invalid command name - Papers\nCannot delete command - Papers\n"), std::string::npos)
        << gone.Output;
    EXPECT_EQ(gone.Output.find("::"), std::string::npos) << gone.Output;
    EXPECT_EQ(gone.Output.find("ERR "), std::string::npos) << gone.Output;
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

// "-password -" reads the password from standard input: a pipe's first line
// here (a terminal's without echo), for every server command; a wrong one
// piped is refused by the server, an empty pipe is no password.
TEST_F(HbkServerCommands, APasswordAfterADashIsReadFromStandardInput)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", DocsXml(m_Places.Dir().Path())}).ExitCode, 0);
    struct Case {
        std::vector<std::string> Args;
        const char* Input;
        int ExitCode;
        const char* Text;
    } cases[] = {
        {{"-server_status"}, "adm1n-pw\n", 0, "Product Name    : Harbrook\n"},
        {{"-server_show_users"}, "adm1n-pw\n", 0, "0 - admin\n"},
        {{"-server_show_commands"}, "adm1n-pw\n", 0, "Docs"},
        {{"-server_show_tasks"}, "adm1n-pw\n", 0, "No Active Tasks.\n"},
        {{"-server_execute", "Docs", "-wait"}, "adm1n-pw", 0, "Docs"},
        {{"-server_status"}, "wrong\n", 1, "User authentication failed.\n"},
        {{"-server_status"}, "", 1, "User password is missing.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " with \"" + c.Input + "\"");
        ProgramRun run;
        run.Args = c.Args;
        run.Args.insert(run.Args.end(), {"-port", std::to_string(m_Port), "-user", "admin", "-password", "-"});
        run.Env = m_Places.Env;
        run.Input = c.Input;
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find(c.Text), std::string::npos) << result.Output;
        EXPECT_EQ(result.Output.find("needs a value"), std::string::npos) << result.Output;
        EXPECT_EQ(result.Output.find("Password:"), std::string::npos) << result.Output;
    }
}

// Read-only mode is the server's: with it on, no command can be imported,
// renamed or deleted, and a command that changes files cannot be started,
// by any client; the refusal names the mode. An analysis command still
// runs, and switching the mode off lifts the refusals.
TEST_F(HbkServerCommands, ReadOnlyModeRefusesEditingAndStartingFileChangingCommands)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string victim = m_Places.Dir().Path() + "/victim";
    std::filesystem::create_directories(victim);
    std::ofstream(victim + "/keep.txt") << "kept";
    auto commandXml = [&](const char* kind, const char* name) {
        return m_Places.Dir().WriteFile(std::string(name) + ".xml",
                                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + std::string(kind) +
                                            " name='" + name + "'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + victim +
                                            "</dir>\n  </inputs>\n</" + kind + ">\n");
    };
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", commandXml("delete", "Purge")}).ExitCode, 0);
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", commandXml("analyze", "Docs")}).ExitCode, 0);
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const std::string refused = "the server is in read-only mode";
    struct Step {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Text;
    } steps[] = {
        {{"-server_rename_command", "Purge", "-to", "Wipe"}, 1, refused},
        {{"-server_delete_command", "Purge"}, 1, refused},
        {{"-server_execute", "Purge", "-wait"}, 1, refused},
        {{"-server_import_command", "-xml", commandXml("delete", "Purge2")}, 1, refused},
        {{"-server_rename_command", "Docs", "-to", "Papers"}, 1, refused},
        {{"-server_delete_command", "Docs"}, 1, refused},
        {{"-server_import_command", "-xml", commandXml("analyze", "Docs2")}, 1, refused},
        {{"-server_execute", "Docs", "-wait"}, 0, ""},
        {{"-server_set_read_only_mode", "0"}, 0, "Harbrook read-only mode disabled.\n"},
        {{"-server_rename_command", "Purge", "-to", "Wipe"}, 0, "Purge - command renamed to - Wipe\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0] + " " + step.Args[1]);
        ProgramResult result = Harbrook(step.Args);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find(step.Text), std::string::npos) << result.Output;
    }
    EXPECT_TRUE(std::filesystem::exists(victim + "/keep.txt"));
}

namespace {

using read_only_test::ChangingSetting;
using read_only_test::ChangingSettings;
using read_only_test::MakeChangingTree;
using read_only_test::TreeFiles;

// The ways a saved command is started from outside.
enum class StartWay { Utility, StartCommand, StartCommandEx, StartCommandObj };
const std::pair<StartWay, const char*> kStartWays[] = {
    {StartWay::Utility, "-server_execute -wait"},
    {StartWay::StartCommand, "StartCommand"},
    {StartWay::StartCommandEx, "StartCommandEx"},
    {StartWay::StartCommandObj, "StartCommandObj"},
};

}  // namespace

// Every saved command that changes files by its settings (a compression
// that moves, a classification action, a result action that runs a program,
// executed duplicate removals, a delete) x every way a client starts one x
// the mode on and off: with the mode on the start is refused, the client is
// told the reason (what the settings make it do) and the files stay; with
// it off the change is made.
TEST_F(HbkServerCommands, ReadOnlyModeDecidesEveryStartByTheCommandsSettings)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    struct Row {
        const ChangingSetting* Setting;
        StartWay Way;
        const char* WayName;
        int Mode;
        std::string Name;
        std::string Dir;
        std::vector<std::string> Made;
    };
    std::vector<Row> rows;
    for (const ChangingSetting& setting : ChangingSettings()) {
        for (const auto& [way, wayName] : kStartWays) {
            for (const int mode : {1, 0}) {
                Row row{&setting, way, wayName, mode, "RO" + std::to_string(rows.size()), "", {}};
                row.Dir = m_Places.Dir().Path() + "/" + row.Name;
                row.Made = MakeChangingTree(setting, row.Dir);
                const std::string xml = m_Places.Dir().WriteFile(
                    row.Name + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + setting.Body(row.Name, row.Dir));
                ProgramResult imported = Harbrook({"-server_import_command", "-xml", xml});
                ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
                rows.push_back(std::move(row));
            }
        }
    }
    auto client = Connect();
    ASSERT_TRUE(client);
    for (const int mode : {1, 0}) {
        ASSERT_EQ(Harbrook({"-server_set_read_only_mode", std::to_string(mode)}).ExitCode, 0);
        for (const Row& row : rows) {
            if (row.Mode != mode)
                continue;
            SCOPED_TRACE(std::string(row.Setting->Name) + ", " + row.WayName + ", mode " + (mode ? "on" : "off") +
                         " (" + row.Name + ")");
            const std::string reason = "cannot be started - " + row.Name + " (it ";
            int started = 0;
            std::string told;
            uint32_t task = TRV_NO_ID;
            if (row.Way == StartWay::Utility) {
                ProgramResult run = Harbrook({"-server_execute", row.Name, "-wait"});
                started = run.ExitCode == 0;
                told = run.Output;
            } else if (row.Way == StartWay::StartCommand) {
                started = client->StartCommand(row.Name.c_str(), 1, &task);
            } else if (row.Way == StartWay::StartCommandEx) {
                TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
                dirs.AddField((row.Dir + "/src").c_str(), "", 0);
                started = client->StartCommandEx(row.Name.c_str(), &dirs, &files, 1, &task);
            } else {
                TRV_Command command(nullptr);
                ASSERT_EQ(client->GetCommand(row.Name.c_str(), &command), 1);
                started = client->StartCommandObj(&command, 1, &task);
            }
            if (mode) {
                EXPECT_EQ(started, 0);
                if (row.Way == StartWay::Utility)
                    EXPECT_NE(told.find(reason), std::string::npos) << told;
                else
                    EXPECT_TRUE(server.WaitFor(reason, 20)) << server.Output;
                EXPECT_EQ(TreeFiles(row.Dir), row.Made);
            } else {
                EXPECT_EQ(started, 1) << told;
                EXPECT_TRUE(test_support::Eventually([&] { return TreeFiles(row.Dir) != row.Made; })) << told;
            }
        }
    }
    // The refused rows' files are there still, now that every start ran.
    for (const Row& row : rows) {
        if (row.Mode)
            EXPECT_EQ(TreeFiles(row.Dir), row.Made) << row.Name;
    }
    std::cout << "[ rows     ] " << rows.size() << " settings x starts x modes\n";
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

// A backup restored gives the server exactly the saved commands it held:
// one unchanged since is restored, one deleted since comes back and one added
// since goes. Each keeps its id, so a periodic job still starts the command
// it was made for; a job whose command is not in the backup is disabled.
TEST_F(HbkServerCommands, RestoringABackupGivesExactlyItsSavedCommandsBack)
{
    const std::string input = m_Places.Dir().Path();
    // Ids with gaps, as commands deleted before the backup leave them.
    const std::map<std::string, uint32_t> ids = {{"c1", 5}, {"c2", 9}};
    m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        for (const auto& [name, id] : ids) {
            TRV_Command command(user);
            command.SetName(name.c_str());
            command.SetType(3);
            command.AddInputDir(input.c_str());
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(user->GetCommandList()->AddCommand(&command, id, &info, 0), 1) << name;
        }
        for (const auto& [name, id] : std::map<std::string, uint32_t>{{"j-c2", 9}, {"j-gone", 77}}) {
            auto job = std::make_unique<TRV_Job>();
            ASSERT_TRUE(job->SetJobName(name.c_str()) && job->AddCommand(id));
            ASSERT_EQ(user->GetJobList()->AddJob(job.get()), 1);
            job.release();
        }
    });
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    auto exists = [](TRV_HarbrookInterface* client, const char* name) {
        uint32_t status = 0, type = 0, id = 0;
        return client->IsCommandExists(name, &status, &type, &id) == 1 && status == 1;
    };

    ProgramResult exported = Harbrook({"-server_export_config"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string backup = ExportedConfigPath(exported.Output);
    ASSERT_FALSE(backup.empty()) << exported.Output;
    {
        auto admin = Connect();
        ASSERT_TRUE(admin);
        ASSERT_EQ(admin->DeleteCommand("c2"), 1);
        ASSERT_EQ(admin->CopyCommand("c1", "c3"), 1);
    }

    ProgramResult restored = Harbrook({"-server_import_config", backup});
    EXPECT_EQ(restored.ExitCode, 0) << restored.Output;
    EXPECT_NE(restored.Output.find("Harbrook configuration imported from:"), std::string::npos) << restored.Output;
    // The restore restarts the server: the check once it answers again.
    std::unique_ptr<TRV_HarbrookInterface> admin;
    test_support::Eventually([&] { return (admin = Connect()) != nullptr; }, 60000, 250);
    ASSERT_TRUE(admin);
    EXPECT_TRUE(exists(admin.get(), "c1"));
    EXPECT_TRUE(exists(admin.get(), "c2"));
    EXPECT_FALSE(exists(admin.get(), "c3"));
    for (const auto& [name, id] : ids) {
        uint32_t status = 0, type = 0, restoredId = 0;
        ASSERT_EQ(admin->IsCommandExists(name.c_str(), &status, &type, &restoredId), 1);
        EXPECT_EQ(restoredId, id) << name;
    }
    TRV_JobList jobs;
    ASSERT_EQ(admin->GetJobList(&jobs), 1);
    TRV_Job* job = nullptr;
    ASSERT_TRUE(jobs.GetJob("j-c2", &job));
    EXPECT_EQ(job->IsEnabled(), 1);
    ASSERT_NE(job->GetCommands()->GetHead(), nullptr);
    EXPECT_EQ(job->GetCommands()->GetHead()->m_Item, 9u);
    ASSERT_TRUE(jobs.GetJob("j-gone", &job));
    EXPECT_EQ(job->IsEnabled(), 0);
    EXPECT_NE(restored.Output.find("Periodic job disabled - j-gone: its command (id 77) is not in the configuration"),
              std::string::npos)
        << restored.Output;
    admin.reset();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
    EXPECT_EQ(server.Output.find("Duplicate command name"), std::string::npos) << server.Output;
}


// A command that runs until the test ends it, its words this test
// process's own: the processes are found by their command line, and the
// same test may run beside this one (another build tree's) on the machine.
std::vector<std::string> HoldCommand(const char* seconds)
{
    return {"/bin/sleep", seconds + std::to_string(getpid())};
}

// The processes whose command line is exactly these words.
std::vector<pid_t> ProcessesRunning(const std::vector<std::string>& words)
{
    std::string wanted;
    for (const std::string& word : words)
        wanted += word + '\0';
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that ends while it is read fails the read (ESRCH): it
        // is not running.
        std::string line;
        try {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;
        }
        if (line == wanted)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// A server killed (SIGKILL) or stopped while one task runs and another waits
// for its place: after the restart both are listed as ended, "Aborted: the
// server stopped", never dropped.
TEST_F(HbkServerCommands, TasksOfAStoppedOrKilledServerAreListedAfterTheRestart)
{
    const std::string tree = m_Places.Dir().Path();
    // A synchronization held by its pre-sync command, which runs until the
    // test ends it.
    const std::vector<std::string> hold = HoldCommand("97.25");
    const std::string sync = HoldXml(tree, hold);
    const std::string analyze = DocsXml(tree);
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        {
            ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
            ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
            for (const std::string& xml : {sync, analyze}) {
                if (killed) {
                    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
                }
            }
            for (const char* name : {"Hold", "Docs"})
                ASSERT_EQ(Harbrook({"-server_execute", name}).ExitCode, 0) << name;
            ProgramResult listed;
            ASSERT_TRUE(test_support::Eventually([&] {
                listed = Harbrook({"-server_show_tasks"});
                return listed.Output.find("Running") != std::string::npos &&
                       listed.Output.find("Pending") != std::string::npos && !ProcessesRunning(hold).empty();
            })) << listed.Output;
            server.Signal(killed ? SIGKILL : SIGTERM);
            if (killed) {
                // The killed server's pre-sync command outlives it.
                for (const pid_t pid : ProcessesRunning(hold))
                    kill(pid, SIGKILL);
            }
            EXPECT_EQ(server.Finish(), killed ? 128 + SIGKILL : 0) << server.Output;
        }
        ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        ProgramResult listed = Harbrook({"-server_show_tasks"});
        EXPECT_EQ(listed.ExitCode, 0) << listed.Output;
        EXPECT_EQ(listed.Output.find("No Active Tasks."), std::string::npos) << listed.Output;
        size_t aborted = 0;
        for (size_t at = listed.Output.find("Aborted: the server stopped"); at != std::string::npos;
             at = listed.Output.find("Aborted: the server stopped", at + 1))
            ++aborted;
        // The first round's two tasks stay listed in the second.
        EXPECT_EQ(aborted, killed ? 2u : 4u) << listed.Output;
        // A long status stays apart from the task's name.
        EXPECT_EQ(listed.Output.find("Aborted: the server stopped "), listed.Output.find("Aborted: the server stopped  "))
            << listed.Output;
        for (const char* name : {"Hold", "Docs"})
            EXPECT_NE(listed.Output.find(name), std::string::npos) << name << "\n" << listed.Output;
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Finish(), 0);
    }
}

// The read-only mode at the starts that come later than the client's: a
// pending task is not taken up from the queue, a paused one is not resumed
// (by -server_resume_task or by a start of its command's name), and a
// running task that changes files is stopped, each with the reason; the
// files stay. Before the mode, the same steps run the task.
TEST_F(HbkServerCommands, ReadOnlyModeHoldsQueuedPausedAndRunningTasks)
{
    const std::string tree = m_Places.Dir().Path();
    const std::vector<std::string> hold = HoldCommand("96.5");
    const std::string sync = HoldXml(tree, hold);
    std::filesystem::create_directories(tree + "/home");
    std::filesystem::create_directories(tree + "/queued");
    for (int i = 0; i < 3; ++i)
        std::ofstream(tree + "/queued/" + std::to_string(i) + ".txt") << "kept";
    const std::string queued = m_Places.Dir().WriteFile(
        "delq.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<delete name='DelQ'>\n  <inputs "
                    "mode='SAVED-LIST'><dir>" + tree + "/queued</dir></inputs>\n</delete>\n");
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) { user->SetMaxActiveTasks(1); });
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    for (const std::string& xml : {sync, queued})
        ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    auto taskOf = [](const ProgramResult& run) {
        const std::string mark = " - command submitted as task - ";
        const size_t at = run.Output.find(mark);
        return at == std::string::npos ? std::string() : std::to_string(std::stoul(run.Output.substr(at + mark.size())));
    };
    const std::string holdTask = taskOf(Harbrook({"-server_execute", "Hold"}));
    ASSERT_FALSE(holdTask.empty());
    ASSERT_TRUE(test_support::Eventually([&] { return !ProcessesRunning(hold).empty(); }));
    const std::string queuedTask = taskOf(Harbrook({"-server_execute", "DelQ"}));
    ASSERT_FALSE(queuedTask.empty());
    ASSERT_TRUE(test_support::Eventually(
        [&] { return Harbrook({"-server_show_tasks"}).Output.find("Pending") != std::string::npos; }));
    ASSERT_EQ(Harbrook({"-server_pause_task", "-task", holdTask}).ExitCode, 0);
    ASSERT_TRUE(test_support::Eventually(
        [&] { return Harbrook({"-server_show_tasks"}).Output.find("Paused") != std::string::npos; }));
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const std::string notContinued = "a task that changes files cannot be started or continued - ";
    // Resumed by its id, and by a start of its command's name: refused alike.
    ProgramResult resumed = Harbrook({"-server_resume_task", "-task", holdTask});
    EXPECT_NE(resumed.ExitCode, 0) << resumed.Output;
    // The utility tells the server's reason.
    EXPECT_NE(resumed.Output.find(notContinued + "Hold (it "), std::string::npos) << resumed.Output;
    EXPECT_NE(resumed.Output.find("Unable to resume task - " + holdTask), std::string::npos) << resumed.Output;
    EXPECT_TRUE(server.WaitFor(notContinued + "Hold (it ", 20)) << server.Output;
    ProgramResult byName = Harbrook({"-server_execute", "Hold"});
    EXPECT_NE(byName.ExitCode, 0) << byName.Output;
    EXPECT_NE(byName.Output.find(notContinued + "Hold (it "), std::string::npos) << byName.Output;
    EXPECT_NE(Harbrook({"-server_show_tasks"}).Output.find("Paused"), std::string::npos);
    // The slot freed: the queue's delete is not taken up, and says why.
    ASSERT_EQ(Harbrook({"-server_stop_task", "-task", holdTask}).ExitCode, 0);
    EXPECT_TRUE(server.WaitFor(notContinued + "DelQ (it ", 20)) << server.Output;
    ProgramResult listed;
    EXPECT_TRUE(test_support::Eventually([&] {
        listed = Harbrook({"-server_show_tasks"});
        return listed.Output.find("Canceled: the server is in read-only mode") != std::string::npos;
    })) << listed.Output;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::filesystem::exists(tree + "/queued/" + std::to_string(i) + ".txt")) << i;
    // A task that runs when the mode goes on is stopped, with the reason.
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
    for (const pid_t pid : ProcessesRunning(hold))
        kill(pid, SIGKILL);
    const std::string again = taskOf(Harbrook({"-server_execute", "Hold"}));
    ASSERT_FALSE(again.empty());
    ASSERT_TRUE(test_support::Eventually([&] { return !ProcessesRunning(hold).empty(); }));
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    EXPECT_TRUE(server.WaitFor("a running task that changes files was stopped - Hold (it ", 20)) << server.Output;
    for (const pid_t pid : ProcessesRunning(hold))
        kill(pid, SIGKILL);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

// Starts the server answered a moment before it was killed (SIGKILL): after
// the restart each is listed under the id its client got, none dropped.
TEST_F(HbkServerCommands, StartsAnsweredJustBeforeAKillAreListedAfterTheRestart)
{
    const std::string tree = m_Places.Dir().Path() + "/tree";
    std::filesystem::create_directories(tree);
    std::ofstream(tree + "/a.txt") << "a";
    m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        user->SetMaxActiveTasks(4);
        uint32_t id = 0;
        ASSERT_EQ(user->GetCommandList()->AddCommand("Space", TRV_CMD_ANALYZE, &id, 0), 1);
    });
    std::vector<uint32_t> answered;
    {
        ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        auto client = Connect();
        ASSERT_TRUE(client);
        for (int start = 0; start < 3; ++start) {
            TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
            dirs.AddField(tree.c_str(), "", 0);
            uint32_t task = TRV_NO_ID;
            ASSERT_EQ(client->StartCommandEx("Space", &dirs, &files, 1, &task), 1);
            answered.push_back(task);
        }
        // The kill at once after the last answer.
        server.Signal(SIGKILL);
        EXPECT_EQ(server.Finish(), 128 + SIGKILL);
    }
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    auto client = Connect();
    ASSERT_TRUE(client);
    for (const uint32_t task : answered) {
        uint32_t type = 0, state = 0, count = 0, errors = 0, mode = 0;
        uint64_t space = 0;
        char text[260] = {}, progress[260] = {};
        EXPECT_EQ(client->GetTaskStatus(task, &type, &state, text, progress, &count, &space, &errors, &mode), 1)
            << "task " << task;
    }
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

}  // namespace

// "-server_execute NAME -wait" follows a task that waits for a free slot of
// the server's active-task limit until it ran and ended, and every task of a
// command group, not only the one the start names.
TEST_F(HbkServerCommands, WaitFollowsPendingTasksAndEveryMemberOfAGroup)
{
    const std::string tree = m_Places.Dir().Path() + "/tree";
    std::filesystem::create_directories(tree);
    std::ofstream(tree + "/a.txt") << "a";
    // A synchronization held by its pre-sync command holds the one place
    // (a change monitor would not: it runs beside the tasks that end).
    const std::string hold = m_Places.Dir().WriteFile(
        "hold.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sync name='Hold'>\n  <source>" + tree +
                        "</source>\n  <dest>" + m_Places.Dir().Path() + "/held</dest>\n  <pre-sync-action "
                        "execute='1'>/bin/sleep 96.75</pre-sync-action>\n</sync>\n");
    m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        user->SetMaxActiveTasks(1);
        TRV_Command pair(user);
        pair.SetName("Pair");
        pair.SetType(TRV_CMD_GROUP);
        TRV_CommandGroup group(user);
        for (const char* name : {"Pair One", "Pair Two"}) {
            TRV_Command* member = nullptr;
            ASSERT_EQ(group.AddCommand(name, TRV_CMD_ANALYZE, &member), 1);
            member->AddInputDir(tree.c_str());
        }
        ASSERT_EQ(group.Serialize(pair.GetData()), 1);
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(user->GetCommandList()->AddCommand(&pair, TRV_NO_ID, &info, 0), 1);
    });
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", hold}).ExitCode, 0);

    // The held synchronization runs and holds the one slot.
    const ProgramResult watch = Harbrook({"-server_execute", "Hold"});
    ASSERT_EQ(watch.ExitCode, 0) << watch.Output;
    const size_t at = watch.Output.find("submitted as task - ");
    ASSERT_NE(at, std::string::npos) << watch.Output;
    const std::string watchId = std::to_string(std::stoul(watch.Output.substr(at + 20)));
    // Another start of it makes no task, and says so.
    const ProgramResult again = Harbrook({"-server_execute", "Hold"});
    EXPECT_EQ(again.ExitCode, 0) << again.Output;
    EXPECT_NE(again.Output.find("Hold - already running as task " + watchId + "\n"), std::string::npos)
        << again.Output;
    EXPECT_EQ(again.Output.find("submitted"), std::string::npos) << again.Output;
    // A start of it while it is paused resumes it, and says that.
    ASSERT_EQ(Harbrook({"-server_pause_task", "-task", watchId}).ExitCode, 0);
    ASSERT_TRUE(test_support::Eventually(
        [&] { return Harbrook({"-server_show_tasks"}).Output.find("Paused") != std::string::npos; }));
    const ProgramResult resumed = Harbrook({"-server_execute", "Hold"});
    EXPECT_EQ(resumed.ExitCode, 0) << resumed.Output;
    EXPECT_NE(resumed.Output.find("Hold - resumed the paused task " + watchId + "\n"), std::string::npos)
        << resumed.Output;
    EXPECT_EQ(resumed.Output.find("already running"), std::string::npos) << resumed.Output;
    EXPECT_TRUE(test_support::Eventually(
        [&] { return Harbrook({"-server_show_tasks"}).Output.find("Paused") == std::string::npos; }));

    std::map<std::string, std::string> env = m_Places.Env;
    env["HARBROOK_SERVER_PASSWORD"] = "adm1n-pw";
    int out = -1;
    const pid_t waiting = SpawnCapturing(
        HBK_CLI_PROGRAM, {"-server_execute", "Pair", "-wait", "-port", std::to_string(m_Port), "-user", "admin"}, env,
        {}, &out);
    ASSERT_GT(waiting, 0);
    std::string said;
    auto readSome = [&](int milliseconds) {
        struct pollfd fd = {out, POLLIN, 0};
        if (poll(&fd, 1, milliseconds) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = read(out, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        said.append(buffer, static_cast<size_t>(n));
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (said.find("submitted as task") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           readSome(100)) {
    }
    ASSERT_NE(said.find("submitted as task"), std::string::npos) << said;
    // Both members are pending now; the slot comes free.
    const ProgramResult stopped = Harbrook({"-server_stop_task", "-task", watchId});
    EXPECT_EQ(stopped.ExitCode, 0) << stopped.Output;
    while (std::chrono::steady_clock::now() < deadline && readSome(100)) {
    }
    close(out);
    int status = 0;
    if (waitpid(waiting, &status, WNOHANG) == 0) {
        kill(waiting, SIGKILL);
        waitpid(waiting, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said.find("still running"), std::string::npos) << said;
    EXPECT_NE(said.find("Waiting for task - "), std::string::npos) << said;
}

// A burst of starts from several clients leaves the server at its peak size
// unless it gives the freed memory back once it is quiet again: its resident
// size comes back near where it was before the burst.
TEST_F(HbkServerCommands, ResidentMemoryComesBackAfterABurstOfStarts)
{
    const std::string tree = m_Places.Dir().Path() + "/tree";
    std::filesystem::create_directories(tree + "/sub");
    for (int i = 0; i < 20; ++i)
        std::ofstream(tree + "/sub/f" + std::to_string(i) + ".txt") << std::string(100 + i, 'x');
    m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        user->SetMaxActiveTasks(4);
        user->SetMaxTaskCount(1000);
        uint32_t id = 0;
        ASSERT_EQ(user->GetCommandList()->AddCommand("Space", TRV_CMD_ANALYZE, &id, 0), 1);
    });
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    auto resident = [&] {
        std::ifstream status("/proc/" + std::to_string(server.Pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stoull(line.substr(6)) * 1024;
        return 0ull;
    };
    // Each client starts its tasks (on inputs of their own: a task each)
    // and follows them to their end.
    auto run = [&](int clients, int each) {
        std::vector<std::thread> threads;
        std::atomic<int> ended{0};
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&] {
                const auto connected = Connect();
                if (!connected)
                    return;
                TRV_HarbrookInterface& client = *connected;
                std::vector<uint32_t> tasks;
                for (int t = 0; t < each; ++t) {
                    TRV_ConfigObj dirs("InputDirs", nullptr), files("InputFiles", nullptr);
                    dirs.AddField(tree.c_str(), "", 0);
                    uint32_t task = 0;
                    if (client.StartCommandEx("Space", &dirs, &files, 1, &task) == 1)
                        tasks.push_back(task);
                }
                for (const uint32_t task : tasks)
                    if (test_support::Eventually([&] {
                            uint32_t type = 0, state = 0, count = 0, errors = 0, mode = 0;
                            uint64_t space = 0;
                            char text[260], progress[260];
                            return client.GetTaskStatus(task, &type, &state, text, progress, &count, &space, &errors,
                                                        &mode) &&
                                   state != 10 && state != 11 && state != 12 && state != 14;
                        }, 60000))
                        ++ended;
            });
        for (std::thread& thread : threads)
            thread.join();
        return ended.load();
    };
    ASSERT_EQ(run(1, 4), 4);
    const uint64_t before = resident();
    ASSERT_GT(before, 0u);
    ASSERT_EQ(run(4, 8), 32);
    // Within a fifth of the size before the burst, and a little for what
    // the burst leaves for good (its 32 stored reports).
    const uint64_t bound = before + before / 5 + 8 * 1024 * 1024;
    uint64_t now = 0;
    EXPECT_TRUE(test_support::Eventually([&] { return (now = resident()) <= bound; }, 20000))
        << "before the burst " << before / 1024 << " kB, after it " << now / 1024 << " kB";
}

// A start that finds the task list full of tasks that have not ended is
// refused with the bound and the setting that raises it, and
// -server_execute tries again within its retry time: once the task that
// held the list ends, the start goes through.
TEST_F(HbkServerCommands, AFullTaskListIsWaitedForWithinTheRetryTime)
{
    const std::string tree = m_Places.Dir().Path();
    const std::vector<std::string> hold = HoldCommand("97.5");
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        user->SetMaxTaskCount(1);
        user->SetMaxActiveTasks(1);
    });
    const std::string sync = HoldXml(tree, hold);
    const std::string analyze = DocsXml(tree);
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    for (const std::string& xml : {sync, analyze})
        ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    ASSERT_EQ(Harbrook({"-server_execute", "Hold"}).ExitCode, 0);
    ASSERT_TRUE(test_support::Eventually([&] { return !ProcessesRunning(hold).empty(); }));

    // Without a retry time the refusal says why.
    m_Places.Env["HARBROOK_CONNECT_RETRY_SECONDS"] = "0";
    ProgramResult refused = Harbrook({"-server_execute", "Docs"});
    EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
    EXPECT_NE(refused.Output.find("The task queue is full: it holds the maximum number of tasks (1, the setting "
                                  "MaxTaskCount) and the maximum number of active tasks run (1, the setting "
                                  "MaxActiveTasks)"),
              std::string::npos)
        << refused.Output;

    m_Places.Env["HARBROOK_CONNECT_RETRY_SECONDS"] = "30";
    // Refused once more while Hold runs (the server says so again), then
    // Hold ends and makes room.
    ASSERT_TRUE(server.WaitFor("The task queue is full")) << server.Output;
    server.Output.clear();
    ProgramResult waited;
    std::thread submitter([&] { waited = Harbrook({"-server_execute", "Docs"}); });
    EXPECT_TRUE(server.WaitFor("The task queue is full")) << server.Output;
    for (const pid_t pid : ProcessesRunning(hold))
        kill(pid, SIGKILL);
    submitter.join();
    EXPECT_EQ(waited.ExitCode, 0) << waited.Output;
    EXPECT_NE(waited.Output.find("Docs - command submitted as task - "), std::string::npos) << waited.Output;
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

// -wait follows the work a task starts when it ends: a duplicates search
// whose action deletes the copies returns once they are gone.
TEST_F(HbkServerCommands, WaitFollowsTheRemovalADuplicatesSearchStarts)
{
    const std::string tree = m_Places.Dir().Path() + "/dups";
    for (int pair = 0; pair < 20; ++pair) {
        const std::string text = "content " + std::to_string(pair) + std::string(200, 'x');
        std::filesystem::create_directories(tree + "/a");
        std::filesystem::create_directories(tree + "/b");
        std::ofstream(tree + "/a/" + std::to_string(pair) + ".txt") << text;
        std::ofstream(tree + "/b/" + std::to_string(pair) + ".txt") << text;
    }
    const std::string dups = m_Places.Dir().WriteFile(
        "dups.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<duplicates name='Clean Up'>\n  <inputs "
                    "mode='SAVED-LIST'><dir>" + tree + "</dir></inputs>\n  <actions mode='EXECUTE'>\n    <action>\n"
                    "      <original mode='MTIME'>NEWEST</original>\n      <do>DELETE</do>\n    </action>\n"
                    "  </actions>\n</duplicates>\n");
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", dups}).ExitCode, 0);
    ProgramResult run = Harbrook({"-server_execute", "Clean Up", "-wait"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    size_t left = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        left += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(left, 20u) << run.Output;
    EXPECT_NE(run.Output.find("Waiting for task - "), std::string::npos) << run.Output;
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

// The server keeps no disk benchmark report: "-server_execute" of a saved
// benchmark with a report option is refused before a task starts, never
// ended with no report and exit code 0.
TEST_F(HbkServerCommands, ABenchmarksReportOptionsAreRefusedByTheServerRun)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string disk = m_Places.Dir().Path() + "/disk";
    std::filesystem::create_directories(disk);
    const std::string xml =
        m_Places.Dir().WriteFile("bench.xml", "<perf name='PB'>\n  <dir>" + disk + "</dir>\n</perf>\n");
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    const std::string report = m_Places.Dir().Path() + "/r.csv";
    for (const char* option : {"-save_report", "-save_csv_report"}) {
        SCOPED_TRACE(option);
        const ProgramResult run = Harbrook({"-server_execute", "PB", "-wait", option, report});
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find("The option '" + std::string(option) +
                                  "' does not apply to a disk benchmark run by the server"),
                  std::string::npos)
            << run.Output;
        EXPECT_EQ(run.Output.find("submitted as task"), std::string::npos) << run.Output;
        EXPECT_FALSE(std::filesystem::exists(report));
    }
}

// A synchronization the server runs, followed with -wait: the report files
// asked for are written from the task's report, the summary gives the
// task's own end and error count, and -server_task_status says the same,
// with what the run left out, before and after a restart of the server.
TEST_F(HbkServerCommands, AServerSyncWaitedForSavesItsReportsAndSaysHowItEnded)
{
    const std::string tree = m_Places.Dir().Path();
    for (const char* dir : {"fifo", "fifo-copy"})
        std::filesystem::create_directories(tree + "/" + dir);
    m_Places.Dir().WriteFile("fifo/a.txt", "kept\n");
    ASSERT_EQ(mkfifo((tree + "/fifo/pipe").c_str(), 0600), 0);
    auto line = [](const std::string& name, const std::string& value) {
        std::string padded = name;
        padded.resize(30, ' ');
        return "\n" + padded + " - " + value + "\n";
    };
    struct Row {
        const char* Name;
        const char* Status;
        const char* Errors;   // the summary's error count ("" for no line)
        const char* LeftOut;  // a line of -server_task_status
    };
    const Row rows[] = {{"fifo", "Completed With Errors", "1", "Special Files Left Out: 1\n"}};
    std::map<std::string, std::string> ids, statuses;
    {
        ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
        for (const char* name : {"fifo"}) {
            const std::string xml = m_Places.Dir().WriteFile(
                std::string(name) + ".xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sync name='") + name +
                                                "'>\n  <source>" + tree + "/" + name + "</source>\n  <dest>" + tree +
                                                "/" + name + "-copy</dest>\n</sync>\n");
            ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Name);
            const std::string base = tree + "/" + row.Name + "-report";
            const ProgramResult run =
                Harbrook({"-server_execute", row.Name, "-wait", "-save_text_report", base + ".txt",
                          "-save_csv_report", base + ".csv", "-save_html_report", base + ".html"});
            EXPECT_EQ(run.ExitCode, 0) << run.Output;
            for (const char* ext : {".txt", ".csv", ".html"}) {
                EXPECT_TRUE(std::filesystem::exists(base + ext)) << ext << "\n" << run.Output;
                EXPECT_NE(run.Output.find(base + ext), std::string::npos) << run.Output;
            }
            // The report says how the task ended, as the summary does.
            std::stringstream csv;
            csv << std::ifstream(base + ".csv").rdbuf();
            EXPECT_NE(csv.str().find(std::string("\nStatus,") + row.Status + "\n"), std::string::npos) << csv.str();
            if (*row.Errors)
                EXPECT_NE(csv.str().find(std::string("\nErrors,") + row.Errors + "\n"), std::string::npos)
                    << csv.str();
            EXPECT_EQ(csv.str().find("\nErrors,0\n"), std::string::npos) << csv.str();
            EXPECT_NE(run.Output.find(line("Status", row.Status)), std::string::npos) << run.Output;
            if (*row.Errors)
                EXPECT_NE(run.Output.find(line("Errors", row.Errors)), std::string::npos) << run.Output;
            EXPECT_EQ(run.Output.find(line("Errors", "0")), std::string::npos) << run.Output;
            const size_t at = run.Output.find("submitted as task - ");
            ASSERT_NE(at, std::string::npos) << run.Output;
            ids[row.Name] = std::to_string(std::stoul(run.Output.substr(at + 20)));
            const ProgramResult status = Harbrook({"-server_task_status", "-task", ids[row.Name]});
            EXPECT_EQ(status.ExitCode, 0) << status.Output;
            EXPECT_NE(status.Output.find("\n" + std::string(row.Status) + " "), std::string::npos) << status.Output;
            EXPECT_NE(status.Output.find(row.LeftOut), std::string::npos) << status.Output;
            EXPECT_EQ(status.Output.find("\nTotal Files: 0\n"), std::string::npos) << status.Output;
            statuses[row.Name] = status.Output;
        }
        // A run that cannot start fails the command with the reason, as a
        // run of the utility does.
        std::filesystem::remove_all(tree + "/fifo");
        const ProgramResult failed = Harbrook({"-server_execute", "fifo", "-wait"});
        EXPECT_EQ(failed.ExitCode, 1) << failed.Output;
        EXPECT_NE(failed.Output.find("Source directory does not exist - " + tree + "/fifo\n"), std::string::npos)
            << failed.Output;
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Finish(), 0) << server.Output;
    }
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const ProgramResult status = Harbrook({"-server_task_status", "-task", ids[row.Name]});
        EXPECT_EQ(status.ExitCode, 0) << status.Output;
        EXPECT_NE(status.Output.find("\n" + std::string(row.Status) + " "), std::string::npos) << status.Output;
        EXPECT_NE(status.Output.find(row.LeftOut), std::string::npos) << status.Output;
        const std::string& before = statuses[row.Name];
        const size_t files = before.find("\nTotal Files: ");
        ASSERT_NE(files, std::string::npos) << before;
        EXPECT_NE(status.Output.find(before.substr(files, before.find('\n', files) - files)), std::string::npos)
            << before << "\n---\n" << status.Output;
    }
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}

// -wait of a benchmark the server runs prints its figures, as the utility's
// own run does: each of its twelve tests in MB/s.
TEST_F(HbkServerCommands, AServerBenchmarkWaitedForPrintsItsFigures)
{
    std::map<std::string, std::string> env = m_Places.Env;
    env["HARBROOK_PERF_TEST_TIME"] = "20";
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string disk = m_Places.Dir().Path() + "/disk";
    std::filesystem::create_directories(disk);
    const std::string xml =
        m_Places.Dir().WriteFile("bench.xml", "<perf name='PB'>\n  <dir>" + disk + "</dir>\n</perf>\n");
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    const ProgramResult run = Harbrook({"-server_execute", "PB", "-wait"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Performance Results"), std::string::npos) << run.Output;
    size_t figures = 0;
    for (size_t at = run.Output.find(" MB/Sec\n"); at != std::string::npos; at = run.Output.find(" MB/Sec\n", at + 1))
        ++figures;
    EXPECT_EQ(figures, 12u) << run.Output;
    EXPECT_NE(run.Output.find("Random Read Test - 1 KB Data Blocks"), std::string::npos) << run.Output;
}

namespace {

// One step of an interleaving: the utility on its own list ("local") or the
// running server ("server"), its arguments, exit code and a text of its
// output ("" for none).
struct ListStep {
    bool Server;
    std::vector<std::string> Args;
    int ExitCode;
    std::string Text;
};

struct Interleaving {
    const char* Name;
    std::vector<ListStep> Steps;
};

}  // namespace

// The utility and a running server change one command list: a rename,
// deletion or import by one program, then a use by name by the other. A
// name always runs its own definition (an analysis of "three", three files,
// or of "one", one file) and no two entries share a command file, in the
// utility's list as in the server's.
TEST_F(HbkServerCommands, TheUtilityAndARunningServerKeepOneCommandList)
{
    const std::pair<std::string, std::string> trees = ThreeAndOne();
    const std::string& three = trees.first;
    const std::string& one = trees.second;
    auto xml = [&](const std::string& name, const std::string& tree) {
        return m_Places.Dir().WriteFile(name + "-" + std::filesystem::path(tree).filename().string() + ".xml",
                                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='" + name +
                                            "'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                                            "</dir></inputs>\n</analyze>\n");
    };
    std::unique_ptr<ServerProcess> server;
    auto startServer = [&] {
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
        return server->WaitFor("Initialization Completed");
    };
    ASSERT_TRUE(startServer()) << server->Output;
    auto local = [&](std::vector<std::string> args) { return Local(std::move(args)); };
    const std::string threeFiles = "Files: 3\n";
    const std::string oneFile = "Files: 1\n";
    const Interleaving rows[] = {
        {"the server renames what the utility renamed",
         {{true, {"-server_import_command", "-xml", xml("C1", three)}, 0, "imported as - C1"},
          {false, {"-rename_command", "C1", "-to", "C1u"}, 0, ""},
          {true, {"-server_rename_command", "C1", "-to", "C1s"}, 1, "nvalid command name - C1"},
          {false, {"-execute", "C1u"}, 0, threeFiles}}},
        {"the server runs the utility's new command of a renamed name",
         {{true, {"-server_import_command", "-xml", xml("C4", three)}, 0, "imported as - C4"},
          {false, {"-rename_command", "C4", "-to", "C4u"}, 0, ""},
          {false, {"-import_command", "-xml", xml("C4", one)}, 0, ""},
          {false, {"-execute", "C4"}, 0, oneFile},
          {true, {"-server_execute", "C4", "-wait"}, 0, oneFile},
          {true, {"-server_execute", "C4u", "-wait"}, 0, threeFiles}}},
        {"the server deletes a name the utility renamed away",
         {{true, {"-server_import_command", "-xml", xml("C3", three)}, 0, "imported as - C3"},
          {false, {"-rename_command", "C3", "-to", "C3u"}, 0, ""},
          {true, {"-server_delete_command", "C3"}, 1, "nvalid command name - C3"},
          {true, {"-server_execute", "C3u", "-wait"}, 0, threeFiles}}},
        {"the server imports a name the utility deleted",
         {{true, {"-server_import_command", "-xml", xml("C2", three)}, 0, "imported as - C2"},
          {false, {"-delete_command", "C2"}, 0, ""},
          {true, {"-server_import_command", "-xml", xml("C2", one)}, 0, "imported as - C2"},
          {true, {"-server_execute", "C2", "-wait"}, 0, oneFile}}},
        {"the utility runs what the server renamed and imported",
         {{false, {"-import_command", "-xml", xml("U1", three)}, 0, ""},
          {true, {"-server_execute", "U1", "-wait"}, 0, threeFiles},
          {true, {"-server_rename_command", "U1", "-to", "U1s"}, 0, "command renamed to - U1s"},
          {true, {"-server_import_command", "-xml", xml("U1", one)}, 0, "imported as - U1"},
          {false, {"-execute", "U1"}, 0, oneFile},
          {false, {"-execute", "U1s"}, 0, threeFiles}}},
        {"the utility and the server delete and import in turn",
         {{false, {"-import_command", "-xml", xml("U2", three)}, 0, ""},
          {true, {"-server_delete_command", "U2"}, 0, "Delete command: U2"},
          {false, {"-execute", "U2"}, 1, ""},
          {false, {"-import_command", "-xml", xml("U2", one)}, 0, ""},
          {true, {"-server_execute", "U2", "-wait"}, 0, oneFile},
          {false, {"-rename_command", "U2", "-to", "U2u"}, 0, ""},
          {true, {"-server_rename_command", "U2u", "-to", "U2s"}, 0, "command renamed to - U2s"},
          {false, {"-execute", "U2s"}, 0, oneFile},
          {true, {"-server_execute", "U2u", "-wait"}, 1, ""}}},
    };
    // The server's list gives each entry its id; no id twice, the same
    // names as the utility's list, and each name's export is that name's.
    auto oneFilePerEntry = [&](const std::string& row, bool exports) {
        const ProgramResult served = Harbrook({"-server_show_commands"});
        std::set<std::string> ids, serverNames, localNames;
        std::istringstream lines(served.Output);
        for (std::string line; std::getline(lines, line);) {
            const size_t dash = line.find("   - ");
            const size_t last = line.rfind(" - ");
            if (line.empty() || !isdigit(static_cast<unsigned char>(line[0])) || dash == std::string::npos)
                continue;
            EXPECT_TRUE(ids.insert(line.substr(0, line.find(' '))).second) << row << ": " << served.Output;
            serverNames.insert(line.substr(last + 3));
        }
        std::istringstream localLines(local({"-list_commands"}).Output);
        for (std::string line; std::getline(localLines, line);)
            if (!line.empty() && line.rfind("Harbrook v", 0) != 0)
                localNames.insert(line);
        EXPECT_EQ(serverNames, localNames) << row;
        for (const std::string& name : exports ? localNames : std::set<std::string>()) {
            const std::string file = m_Places.Dir().Path() + "/exported.xml";
            std::filesystem::remove(file);
            EXPECT_EQ(local({"-export_command", name, "-xml", file}).ExitCode, 0) << name;
            std::ifstream in(file);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("name='" + name + "'"), std::string::npos) << row << ": " << name << "\n" << text;
        }
    };
    for (const Interleaving& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const ListStep& step : row.Steps) {
            const ProgramResult result = step.Server ? Harbrook(step.Args) : local(step.Args);
            std::string shown = (step.Server ? "server" : "local");
            for (const std::string& arg : step.Args)
                shown += " " + arg.substr(0, 40);
            EXPECT_EQ(result.ExitCode, step.ExitCode) << shown << "\n" << result.Output;
            if (!step.Text.empty()) {
                EXPECT_NE(result.Output.find(step.Text), std::string::npos) << shown << "\n" << result.Output;
            }
            std::cout << row.Name << " | " << shown << " -> exit " << result.ExitCode << "\n";
        }
        oneFilePerEntry(row.Name, false);
        // Killed (SIGKILL) after the row and started again, the server
        // lists what both programs were told, each name with its own file.
        server->Signal(SIGKILL);
        EXPECT_EQ(server->Finish(), 128 + SIGKILL);
        ASSERT_TRUE(startServer()) << server->Output;
        oneFilePerEntry(std::string(row.Name) + ", after a kill", false);
        std::cout << row.Name << " | server killed and started again: one entry per command file\n";
    }
    oneFilePerEntry("at the end", true);
}

// Two commands swapped in three steps through a free name by another
// program while the server runs: the utility's renames with the server
// looking after each (any request makes it look) or only at the end, and
// the utility's first rename looked at before the other two land in one
// save of the file. Each name then runs its own definition on both sides,
// and the free name is no command on either.
TEST_F(HbkServerCommands, ASwapByAnotherProgramLeavesEachNameItsDefinitionOnTheServer)
{
    const std::pair<std::string, std::string> trees = ThreeAndOne();
    const std::string& three = trees.first;
    const std::string& one = trees.second;
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    auto local = [&](std::vector<std::string> args) { return Local(std::move(args)); };
    enum class Look { EachStep, AtTheEnd, FirstThenOneSave };
    const struct {
        const char* Name;
        Look When;
        const char* Prefix;
    } rows[] = {{"the server looks after each step", Look::EachStep, "A"},
                {"the server looks at the end", Look::AtTheEnd, "B"},
                {"the server looks after the first step, the other two land in one save", Look::FirstThenOneSave, "C"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string a = std::string(row.Prefix) + "1";
        const std::string b = std::string(row.Prefix) + "2";
        const std::string free = std::string(row.Prefix) + "t";
        for (const auto& [name, tree] : {std::pair{a, three}, std::pair{b, one}}) {
            const std::string xml = m_Places.Dir().WriteFile(
                name + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='" + name +
                                   "'>\n  <inputs mode='SAVED-LIST'><dir>" + tree + "</dir></inputs>\n</analyze>\n");
            ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0) << name;
        }
        ASSERT_NE(Harbrook({"-server_execute", a, "-wait"}).Output.find("Files: 3\n"), std::string::npos);
        const std::pair<std::string, std::string> steps[] = {{a, free}, {b, a}, {free, b}};
        for (const auto& [from, to] : steps) {
            if (row.When == Look::FirstThenOneSave && from != a)
                break;
            const ProgramResult renamed = local({"-rename_command", from, "-to", to});
            ASSERT_EQ(renamed.ExitCode, 0) << from << " -> " << to << "\n" << renamed.Output;
            if (row.When != Look::AtTheEnd) {
                EXPECT_EQ(Harbrook({"-server_show_commands"}).ExitCode, 0);
            }
        }
        if (row.When == Look::FirstThenOneSave) {
            // The other two renames of the file's list, written at once.
            m_Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
                TRV_CommandList* list = user->GetCommandList();
                for (const auto& [from, to] : {steps[1], steps[2]}) {
                    TRV_CommandInfo* info = nullptr;
                    ASSERT_EQ(list->GetCommandInfo(from.c_str(), &info), 1) << from;
                    list->GetListItem(from.c_str())->SetName(to.c_str());
                    info->SetName(to.c_str());
                }
            });
        }
        const struct {
            std::string Name;
            int ExitCode;
            std::string Files;
        } uses[] = {{a, 0, "Files: 1\n"}, {b, 0, "Files: 3\n"}, {free, 1, ""}};
        for (const auto& use : uses) {
            const ProgramResult served = Harbrook({"-server_execute", use.Name, "-wait"});
            EXPECT_EQ(served.ExitCode, use.ExitCode) << use.Name << "\n" << served.Output;
            const ProgramResult ran = local({"-execute", use.Name});
            EXPECT_EQ(ran.ExitCode, use.ExitCode) << use.Name << "\n" << ran.Output;
            if (!use.Files.empty()) {
                EXPECT_NE(served.Output.find(use.Files), std::string::npos) << use.Name << "\n" << served.Output;
                EXPECT_NE(ran.Output.find(use.Files), std::string::npos) << use.Name << "\n" << ran.Output;
            }
        }
    }
}

// A refusal reaches the user who asked with the server's reason, whichever
// option asks: in read-only mode each changing option names the mode, and an
// import of a name the server holds names the duplicate.
TEST_F(HbkServerCommands, EveryRefusalGivesTheServersReason)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string a1 = m_Places.Dir().WriteFile(
        "a1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='A1'>\n  <inputs mode='SAVED-LIST'><dir>" +
                      m_Places.Dir().Path() + "</dir></inputs>\n</analyze>\n");
    ASSERT_EQ(Harbrook({"-server_import_command", "-xml", a1}).ExitCode, 0);
    const ProgramResult again = Harbrook({"-server_import_command", "-xml", a1});
    EXPECT_EQ(again.ExitCode, 1) << again.Output;
    EXPECT_NE(again.Output.find("Duplicate command name - A1\n"), std::string::npos) << again.Output;

    const ProgramResult exported = Harbrook({"-server_export_config"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string backup = ExportedConfigPath(exported.Output);
    ASSERT_FALSE(backup.empty()) << exported.Output;
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const std::vector<std::vector<std::string>> refused = {
        {"-server_add_user", "-user_name", "carol", "-user_password", "c4rol-pw"},
        {"-server_delete_user", "-user_name", "viewer"},
        {"-server_delete_all_users"},
        {"-server_enable_all_jobs"},
        {"-server_delete_all_jobs"},
        {"-server_delete_report", "-id", "0"},
        {"-server_delete_command", "A1"},
        {"-server_rename_command", "A1", "-to", "A2"},
        {"-server_import_config", backup},
    };
    for (const std::vector<std::string>& args : refused) {
        SCOPED_TRACE(args[0]);
        const ProgramResult result = Harbrook(args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find("the server is in read-only mode"), std::string::npos) << result.Output;
    }
}

// Another program holds the configuration's lock (a utility stopped while
// it saves): a change the server is asked for is refused after a bounded
// wait with the holder's pid, and the other clients are served meanwhile;
// once the lock is free the change goes through.
TEST_F(HbkServerCommands, AnotherProgramsLockNeverFreezesTheServer)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string config = m_Places.ConsoleConfigDir() + "/harbrook.qly";
    ASSERT_TRUE(std::filesystem::exists(config));
    const std::string docs = DocsXml(m_Places.Dir().Path());
    TRV_FileLock held;
    uint32_t error = 0;
    ASSERT_EQ(held.Lock(config.c_str(), &error), 1);
    ProgramResult import;
    std::thread importing([&] { import = Harbrook({"-server_import_command", "-xml", docs}); });
    // Served while the import waits.
    for (const char* option : {"-server_status", "-server_show_users", "-server_show_commands"}) {
        const ProgramResult result = Harbrook({option});
        EXPECT_EQ(result.ExitCode, 0) << option << "\n" << result.Output;
    }
    importing.join();
    EXPECT_EQ(import.ExitCode, 1) << import.Output;
    EXPECT_NE(import.Output.find("the configuration is being saved by another program (pid " +
                                 std::to_string(getpid()) + "); try again"),
              std::string::npos)
        << import.Output;
    held.Unlock();
    const ProgramResult again = Harbrook({"-server_import_command", "-xml", docs});
    EXPECT_EQ(again.ExitCode, 0) << again.Output;
}

// In read-only mode a configuration import is refused before anything is
// done: the running task goes on and the utility gives the server's reason,
// without a word of putting back a configuration that never changed. The
// refused deletion of a kept task, or of all, gives the reason as well.
TEST_F(HbkServerCommands, ReadOnlyModeRefusesAnImportBeforeStoppingATask)
{
    const std::string tree = m_Places.Dir().Path();
    std::filesystem::create_directories(tree + "/home");
    // A change monitor runs until it is stopped and changes no file: the
    // mode going on leaves it running (a task that changes files it stops).
    const std::string watch = m_Places.Dir().WriteFile(
        "watch.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<monitor name='Watch'>\n  <inputs "
                     "mode='SAVED-LIST'><dir>" + tree + "/home</dir></inputs>\n  <detect>FNAME</detect>\n</monitor>\n");
    const std::string docs = DocsXml(tree);
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    for (const std::string& xml : {watch, docs})
        ASSERT_EQ(Harbrook({"-server_import_command", "-xml", xml}).ExitCode, 0);
    const ProgramResult exported = Harbrook({"-server_export_config"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    const std::string backup = ExportedConfigPath(exported.Output);
    ASSERT_FALSE(backup.empty()) << exported.Output;
    const ProgramResult analysed = Harbrook({"-server_execute", "Docs", "-wait"});
    ASSERT_EQ(analysed.ExitCode, 0) << analysed.Output;
    const std::string submitted = "Docs - command submitted as task - ";
    const size_t idAt = analysed.Output.find(submitted);
    ASSERT_NE(idAt, std::string::npos) << analysed.Output;
    const std::string docsTask = std::to_string(atol(analysed.Output.c_str() + idAt + submitted.size()));
    ASSERT_EQ(Harbrook({"-server_execute", "Watch"}).ExitCode, 0);
    const auto watching = [&] {
        const std::string shown = Harbrook({"-server_show_tasks"}).Output;
        const size_t row = shown.find("Watch");
        if (row == std::string::npos)
            return false;
        const size_t line = shown.rfind('\n', row);
        const size_t running = shown.rfind("Running", row);
        return running != std::string::npos && (line == std::string::npos || running > line);
    };
    ASSERT_TRUE(test_support::Eventually(watching));
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    server.Output.clear();

    const ProgramResult import = Harbrook({"-server_import_config", backup});
    EXPECT_EQ(import.ExitCode, 1) << import.Output;
    EXPECT_NE(import.Output.find("the server is in read-only mode"), std::string::npos) << import.Output;
    EXPECT_EQ(import.Output.find("could not be put back"), std::string::npos) << import.Output;
    EXPECT_NE(import.Output.find("Cannot import the server configuration - " + backup + "\n"), std::string::npos)
        << import.Output;
    EXPECT_EQ(server.Output.find("Stop All Commands"), std::string::npos) << server.Output;
    EXPECT_TRUE(watching());

    struct Step {
        std::vector<std::string> Args;
        std::string Text;
    } steps[] = {
        {{"-server_delete_task", "-task", docsTask}, "Unable to delete task - " + docsTask + "\n"},
        {{"-server_delete_all"}, "Unable to delete all tasks.\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0]);
        const ProgramResult result = Harbrook(step.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find("the server is in read-only mode"), std::string::npos) << result.Output;
        EXPECT_NE(result.Output.find(step.Text), std::string::npos) << result.Output;
    }
    const ProgramResult tasks = Harbrook({"-server_show_tasks"});
    EXPECT_NE(tasks.Output.find("Running"), std::string::npos) << tasks.Output;
    EXPECT_NE(tasks.Output.find("Docs"), std::string::npos) << tasks.Output;
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Finish(), 0);
}
