// The utility's self-test commands that need a server, end to end against
// one real server on loopback started for the whole suite: the XML test
// runner's server form (command files sent as tasks, their counters
// checked), the secure sync suite (22 tests through the server) and the C
// API suite over the generated API data set. The account's password comes
// from the environment and never shows in any output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "monitors/TRV_Disk.h"
#include "monitors/TRV_DiskList.h"

namespace {

using namespace server_test;
namespace fs = std::filesystem;

constexpr const char* kSelfTestPassword = "s3lf-t3st-pw";

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class HbkServerSelfTests : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Places = new ServerPlaces();
        s_Port = FreePort();
        const std::string served = s_Places->Dir() / "served";
        fs::create_directories(served);
        s_Places->WriteProductConfig();
        s_Places->EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", kSelfTestPassword, 0x3FFF, &added), 1);
            ASSERT_EQ(user->SetAdvancedOption("Enable Server-To-Server File Transfers", 1), 1);
            // The tree the secure sync writes into.
            auto* disk = new TRV_Disk();
            disk->SetRootPath(served.c_str());
            ASSERT_EQ(user->GetDiskList()->AddDisk(disk), 1);
        });
        s_Server = new ServerProcess({"-console", "-control_port", std::to_string(s_Port)}, s_Places->Env);
        s_Started = s_Server->WaitFor("Initialization Completed");
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
        delete s_Places;
        s_Places = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Started) << s_Server->Output; }
    void TearDown() override
    {
        // The password never reached the server's messages.
        EXPECT_EQ(s_Server->Output.find(kSelfTestPassword), std::string::npos);
    }

    // Runs harbrook in the directory with the server's port and account;
    // the password only in the environment.
    static ProgramResult Harbrook(std::vector<std::string> args, const std::string& directory = "",
                                  int timeoutSeconds = 120)
    {
        args.insert(args.end(), {"-port", std::to_string(s_Port), "-user", "admin"});
        ProgramRun run;
        run.Env = s_Places->Env;
        run.Env["HBK_PASSWORD"] = kSelfTestPassword;
        run.Env["HBK_DB_PASSWORD"] = kSelfTestPassword;
        // The suites' fixed pauses shortened.
        run.Env["HARBROOK_TEST_PAUSE_MS"] = "0";
        run.TimeoutSeconds = timeoutSeconds;
        run.Args = args;
        std::string program = HBK_CLI_PROGRAM;
        if (!directory.empty()) {
            run.Args.insert(run.Args.begin(), {"-C", directory, HBK_CLI_PROGRAM});
            program = "/usr/bin/env";
        }
        ProgramResult result = RunProgram(program, run);
        EXPECT_EQ(result.Output.find(kSelfTestPassword), std::string::npos) << result.Output;
        return result;
    }

    static std::string Dir(const std::string& name)
    {
        const std::string path = s_Places->Dir() / name;
        fs::create_directories(path);
        return path;
    }

    static ServerPlaces* s_Places;
    static ServerProcess* s_Server;
    static uint16_t s_Port;
    static bool s_Started;
};

ServerPlaces* HbkServerSelfTests::s_Places = nullptr;
ServerProcess* HbkServerSelfTests::s_Server = nullptr;
uint16_t HbkServerSelfTests::s_Port = 0;
bool HbkServerSelfTests::s_Started = false;

// Command files run as tasks of the server; a counter the run did not
// give fails the test file.
TEST_F(HbkServerSelfTests, ServerExecuteTestsChecksTheTasksCounters)
{
    const std::string tree = Dir("execute/tree");
    for (int i = 0; i < 3; ++i)
        s_Places->Dir().WriteFile("execute/tree/f" + std::to_string(i) + ".dat", std::string(10, 'a' + i));
    const std::string command = s_Places->Dir().WriteFile(
        "execute/analyze.xml",
        "<analyze name='Self Test'>\n<inputs mode='SAVED-LIST'>\n<dir>" + tree + "</dir>\n</inputs>\n</analyze>\n");
    const std::string setup = s_Places->Dir().WriteFile("execute/setup.xml", "<PARAMS>\n<COUNT>3</COUNT>\n</PARAMS>\n");
    const std::string setups =
        s_Places->Dir().WriteFile("execute/setups.xml", "<SETUPS>\n<SETUP NAME='srv'>" + setup + "</SETUP>\n</SETUPS>\n");
    const struct {
        std::string Test;
        int ExitCode;
        std::string Text;
    } cases[] = {
        {"<TEST TF='$COUNT' TS='30'>" + command + "</TEST>", 0, "Test Completed.\n\n"},
        {"<TEST TF='5'>" + command + "</TEST>", 1, "Total Files Error: expected - 5, actual - 3\n"},
    };
    for (const auto& c : cases) {
        const std::string tests = s_Places->Dir().WriteFile("execute/tests.xml", "<TESTS>\n" + c.Test + "\n</TESTS>\n");
        ProgramResult result = Harbrook({"-server_execute_tests", tests, "-setups", setups, "-quiet"});
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find("000 - srv:001 - Executing - " + command), std::string::npos) << result.Output;
        EXPECT_NE(result.Output.find(" - command submitted as task - "), std::string::npos) << result.Output;
        EXPECT_NE(result.Output.find(c.Text), std::string::npos) << result.Output;
    }
}

// The last secure sync tests (search rules on flat directories and on a
// tree, files held open counted as errors and synchronized once free)
// pass through the server - the whole suite takes too long for every
// test run; a start past the last test runs none; directories the suite
// may not empty are refused.
TEST_F(HbkServerSelfTests, SsyncTestRunsItsSuite)
{
    const std::string source = Dir("ssync/source");
    const std::string dest = Dir("served/ssync_dest");
    s_Places->Dir().WriteFile("ssync/source/old.txt", "left from an earlier run");
    s_Places->Dir().WriteFile("ssync/source/.hbk-test-scratch", "");
    ProgramResult result = Harbrook({"-ssync_test", "-source", source, "-dest", dest, "-start", "19", "-quiet"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(CountOf(result.Output, " ... Ok. (ST="), 3u) << result.Output;
    EXPECT_NE(result.Output.find("Sync Search Rules Ex           ... Ok. (ST=1, TD=40, TF=80, TS=81920, SD=0, SF=0, "
                                 "SS=0, SE=0)"),
              std::string::npos)
        << result.Output;
    EXPECT_NE(result.Output.find("0000 --------------------------------\n\n"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Sync Errors                    ... Ok. (ST=1, TD=3, TF=8, TS=49152, SD=0, SF=4, "
                                 "SS=32768, SE=0)"),
              std::string::npos)
        << result.Output;
    EXPECT_FALSE(fs::exists(source + "/old.txt"));

    ProgramResult none = Harbrook({"-ssync_test", "-source", source, "-dest", dest, "-start", "22", "-quiet"});
    EXPECT_EQ(none.ExitCode, 0) << none.Output;
    EXPECT_EQ(none.Output.find(" ... "), std::string::npos) << none.Output;

    // An unmarked directory with content, and "/", are refused before
    // anything is deleted.
    Dir("ssync/other");
    const std::string kept = s_Places->Dir().WriteFile("ssync/other/keep.txt", "keep");
    const struct {
        std::vector<std::string> Args;
        const char* Text;
    } refusals[] = {
        {{"-ssync_test", "-source", source}, "Dest directory is missing.\n"},
        {{"-ssync_test", "-source", s_Places->Dir() / "ssync/other", "-dest", dest}, "Cannot use "},
        {{"-ssync_test", "-source", source, "-dest", "/"}, "Cannot use "},
        {{"-ssync_test", "-source", s_Places->Dir() / "ssync/none", "-dest", dest}, "Source directory does not exist - "},
    };
    for (const auto& refusal : refusals) {
        ProgramResult refused = Harbrook(refusal.Args);
        EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
        EXPECT_NE(refused.Output.find(refusal.Text), std::string::npos) << refused.Output;
    }
    EXPECT_TRUE(fs::exists(kept));
}

// The C API suite over the generated data set, test by test (the
// scheduled one waits for the scheduler's minute and is left out): every
// command type's counters, the reports of the five types with results in
// six formats and in a report database (SQLite through ODBC).
TEST_F(HbkServerSelfTests, ServerApiTestsPass)
{
    const std::string data = s_Places->Dir() / "api/data";
    ProgramRun generate;
    generate.Args = {std::string(HBK_TEST_DATA_DIR) + "/../../scripts/api-test-data.py", "--dir", data};
    ProgramResult made = RunProgram("/usr/bin/python3", generate);
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const std::string work = Dir("api/work");
    const std::string dest = s_Places->Dir() / "api/dest";
    const std::string reports = "Driver=SQLite3;Database=" + (s_Places->Dir() / "api/reports.db");
    // The API's own error messages go to standard error between the
    // suite's words: each case names the texts that must be there.
    const struct {
        const char* Name;
        int ExitCode;
        std::vector<std::string> Texts;
    } cases[] = {
        {"API Init", 0, {"API Init                 ... "}},
        {"Server Connect", 0, {"Server Connect           ... "}},
        {"Server Config", 0, {"Server Config            ... "}},
        {"Server Params", 0, {"Server Params            ... "}},
        {"Manage Commands", 0, {"Manage Commands          ... ", "CLS ", "SIZE ", "DUP ", "SEARCH ", "MON ", "SYNC ",
                                "ORG ", "COPY ", "DEL "}},
        {"Execute Commands", 0,
         {"Execute Commands         ... ", "CLS SIZE DUP SEARCH MON SYNC ORG COPY DEL Ok.\n"}},
        {"Save Reports", 0, {"Save Reports             ... CLS SIZE DUP SEARCH MON Ok.\n"}},
        {"Save To Database", 0, {"Save To Database         ... CLS SIZE DUP SEARCH MON Ok.\n"}},
        {"Command Control", 0, {"Command Control          ... "}},
        {"Periodic", 1, {"Invalid test name - Periodic\n"}},
    };
    for (const auto& c : cases) {
        ProgramResult result = Harbrook({"-server_api_tests", "-test", c.Name, "-data_dir", data, "-dest_dir", dest,
                                         "-slow_dir", data, "-i", "2", "-d", "0", "-dbsource", reports, "-dbuser",
                                         "reports", "-quiet"},
                                        work);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name << "\n" << result.Output;
        for (const std::string& text : c.Texts)
            EXPECT_NE(result.Output.find(text), std::string::npos) << c.Name << ": " << text << "\n" << result.Output;
        if (c.ExitCode == 0) {
            // Both iterations passed, each under its header.
            EXPECT_EQ(CountOf(result.Output, "Ok.\n"), 2u) << result.Output;
            EXPECT_NE(result.Output.find("0001 " + std::string(69, '-')), std::string::npos) << result.Output;
            // The local files are gone again.
            EXPECT_TRUE(fs::is_empty(work)) << c.Name;
        }
        // A failed run leaves its command behind, here and on the server
        // (taken away, so that one failure does not fail the cases after it).
        if (result.ExitCode != 0 && fs::exists(work + "/command.xml")) {
            fs::remove(work + "/command.xml");
            EXPECT_EQ(Harbrook({"-server_delete_command", "Test Command Name", "-quiet"}).ExitCode, 0);
        }
    }
}

}  // namespace
