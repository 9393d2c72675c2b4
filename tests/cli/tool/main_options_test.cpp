// The program's options as a user meets them: typos, missing values, bad
// numbers and names are usage errors that name the option and exit with 1
// before anything runs; the help of every command that runs shows the
// options it takes, the names of the report files it generates and, for
// the search, a rules file that works as shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "options/TRV_ProcessOptions.h"
#include "runners/TRV_HbkRunFrame.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HarbrookOptionsTest : public ProgramTest {
protected:
    HarbrookOptionsTest()
    {
        // Three levels below "/" at least: the temporary directory's own.
        m_Tree = m_Dir / "tree";
        for (const char* dir : {"a/b", "c"})
            fs::create_directories(fs::path(m_Tree) / dir);
        for (const char* file : {"a/one.txt", "a/b/two.log", "c/three.txt"})
            std::ofstream(fs::path(m_Tree) / file) << file;
    }

    std::string m_Tree;
};

}  // namespace

// A password given as an option is in the options once the command line is
// read: the process list shows the option without its value for the rest of
// the run (here while it waits for a port that never answers).
TEST_F(HarbrookOptionsTest, PasswordOptionsLeaveTheProcessListOnceRead)
{
    uint16_t listening = 0;
    const int listener = ListenOnLoopback(4, &listening);
    ASSERT_GE(listener, 0);
    const std::string port = std::to_string(listening);
    int out = -1;
    const pid_t pid = SpawnCapturing(HBK_CLI_PROGRAM,
                                     {"-server_add_user", "-host", "127.0.0.1", "-port", port, "-password",
                                      "Secret-Word-1", "-user_name", "ann", "-user_password", "Secret-Word-2"},
                                     m_Env, {}, &out);
    ASSERT_GT(pid, 0);
    std::string line;
    EXPECT_TRUE(test_support::Eventually([&] {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
        std::stringstream text;
        text << in.rdbuf();
        line = text.str();
        return line.find("-user_password") != std::string::npos && line.find("Secret-Word") == std::string::npos;
    })) << line;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    close(listener);
}

// Each fault names the option and stops the program with 1 before the
// operation starts (no progress, no report file).
TEST_F(HarbrookOptionsTest, UsageErrorsNameTheOptionAndExitWithOne)
{
    const std::string report = m_Dir / "report.html";
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Texts;
    } cases[] = {
        {{"-analyze", "-dir", m_Tree, "-save_htm_report", report},
         {"The command '-analyze' has no option '-save_htm_report'.\nDid you mean '-save_html_report'?\n",
          "Use 'harbrook -help analyze' for the options of this command.\n"}},
        {{"-analyze", "-dir", m_Tree, "-save_html_report", report, "-levels"},
         {"The option '-levels' needs a value: -levels <Max Levels>\n"}},
        {{"-analyze", "-dir", m_Tree, "-save_html_report", report, "-levels", "three"},
         {"The option '-levels' takes a whole number of 1 or more, not 'three'.\n"}},
        {{"-analyze", "-dir", m_Tree, "-save_html_report", report, "-levels", "0"}, {"not '0'"}},
        {{"-duplicates", "-dir", m_Tree, "-signature_type", "SHA3"},
         {"The option '-signature_type' takes one of MD5, SHA1, SHA256, SHA512, BLAKE2S, BLAKE2B, not 'SHA3'.\n"}},
        // An option of another command.
        {{"-search", "-dir", m_Tree, "-search", "*.txt", "-levels", "2"},
         {"The command '-search' has no option '-levels'.\n"}},
        {{"-analyze", m_Tree},
         {"The command '-analyze' takes no value: '" + m_Tree + "'.\nInput directories follow -dir"}},
        {{"-help", "nosuch"}, {"Invalid command name - nosuch\n"}},
        // A command's own value of 0 or 1: anything else (a typo that read
        // as 0 turned the read-only mode off) is refused before connecting.
        {{"-server_set_read_only_mode", "abc", "-port", "1"},
         {"The command '-server_set_read_only_mode' takes one of 0, 1, not 'abc'.\n",
          "Use 'harbrook -help server_set_read_only_mode' for the options of this command.\n"}},
        {{"-server_set_read_only_mode", "2", "-port", "1"}, {"takes one of 0, 1, not '2'.\n"}},
        // A task or command id is a number: a typo read as 0 deleted the
        // server's first saved command.
        {{"-server_delete_command", "Docs", "-id", "abc", "-port", "1"},
         {"The option '-id' takes a whole number of 0 or more, not 'abc'.\n"}},
        {{"-server_delete_task", "-task", "x1", "-port", "1"},
         {"The option '-task' takes a whole number of 0 or more, not 'x1'.\n"}},
        {{"-server_set_read_only_mode", "-port", "1"},
         {"The command '-server_set_read_only_mode' needs a value: -server_set_read_only_mode <0 | 1>\n"}},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << c.Args[1] << "\n" << result.Output;
        for (const std::string& text : c.Texts)
            EXPECT_TRUE(Has(result.Output, text)) << text << "\n---\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Operation In Progress")) << result.Output;
    }
    EXPECT_FALSE(fs::exists(report));

    // The same options, valid, run: a name of the list in any case, a
    // positive number, and several directories to exclude.
    ProgramResult valid = Run({"-duplicates", "-dir", m_Tree, "-signature_type", "md5", "-exclude_dir",
                               m_Tree + "/a/b", m_Tree + "/c", "-quiet", "-no_progress"});
    EXPECT_EQ(valid.ExitCode, 0) << valid.Output;
    ProgramResult levels = Run({"-analyze", "-dir", m_Tree, "-levels", "2", "-exclude_dir", m_Tree + "/a/b",
                                m_Tree + "/c", "-save_html_report", report, "-quiet"});
    EXPECT_EQ(levels.ExitCode, 0) << levels.Output;
    EXPECT_TRUE(Has(levels.Output, "Total Files        - 1\n")) << levels.Output;
    EXPECT_TRUE(fs::is_regular_file(report)) << levels.Output;
}

// The help of each command that runs lists every report format it writes,
// with the generated file names; a bare report option writes there.
TEST_F(HarbrookOptionsTest, HelpOfEachEngineCommandListsItsReportFiles)
{
    const struct {
        const char* Command;
        const char* Word;
    } commands[] = {
        {"analyze", "Disk Space Analysis"},
        {"duplicates", "Duplicate Files"},
        {"classify", "File Classification"},
        {"search", "File Search"},
    };
    for (const auto& command : commands) {
        ProgramResult help = Run({"-help", command.Command, "-quiet"});
        EXPECT_EQ(help.ExitCode, 0) << help.Output;
        for (const char* option : {"-save_html_report [ ReportFileName ]", "-save_pdf_report [ ReportFileName ]",
                                   "-save_xlsx_report [ ReportFileName ]", "-save_report [ ReportFileName ]",
                                   "-save_to_database", "in your home directory"})
            EXPECT_TRUE(Has(help.Output, option)) << command.Command << ": " << option;
        EXPECT_TRUE(Has(help.Output, std::string("\tHarbrook ") + command.Word + " Report [DD-Mon-YYYY] [HHMMSS].xlsx\n"))
            << help.Output;
    }
    ProgramResult bare = Run({"-analyze", "-dir", m_Tree, "-save_xlsx_report", "-quiet"});
    ASSERT_EQ(bare.ExitCode, 0) << bare.Output;
    const std::string saved = "Report Saved To:\n\n" + (m_Dir / "home/Harbrook Disk Space Analysis Report ");
    EXPECT_TRUE(Has(bare.Output, saved)) << bare.Output;
    int workbooks = 0;
    for (const auto& entry : fs::directory_iterator(m_Dir / "home"))
        workbooks += entry.path().extension() == ".xlsx" ? 1 : 0;
    EXPECT_EQ(workbooks, 1);
}

// The thread and scan mode options: in the help of the commands whose
// runners read them, refused out of their bounds, and taken within them.
TEST_F(HarbrookOptionsTest, ThreadOptionsAreInTheHelpAndBounded)
{
    const struct {
        const char* Command;
        bool Workers;
    } commands[] = {{"analyze", false}, {"classify", true}, {"duplicates", true}, {"search", true}};
    for (const auto& command : commands) {
        ProgramResult help = Run({"-help", command.Command, "-quiet"});
        EXPECT_EQ(help.ExitCode, 0) << help.Output;
        EXPECT_TRUE(Has(help.Output, "-scanners <Scanner Thread Count>")) << command.Command;
        EXPECT_TRUE(Has(help.Output, "-scan_mode <0 | 1>")) << command.Command;
        EXPECT_EQ(Has(help.Output, "-streams <Worker Thread Count>"), command.Workers) << command.Command;
        EXPECT_EQ(Has(help.Output, "-workers <Worker Thread Count>"), command.Workers) << command.Command;
    }
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    } cases[] = {
        {{"-analyze", "-scanners", "0"}, "The option '-scanners' takes a whole number from 1 to 32, not '0'.\n"},
        {{"-search", "-scanners", "33"}, "'-scanners' takes a whole number from 1 to 32, not '33'"},
        {{"-duplicates", "-streams", "65"}, "The option '-streams' takes a whole number from 1 to 64, not '65'.\n"},
        {{"-classify", "-workers", "many"}, "'-workers' takes a whole number from 1 to 64, not 'many'"},
        {{"-search", "-workers", "0"}, "The option '-workers' takes a whole number from 1 to 64, not '0'.\n"},
        {{"-analyze", "-scan_mode", "2"}, "The option '-scan_mode' takes one of 0, 1, not '2'.\n"},
        {{"-analyze", "-streams", "4"}, "The command '-analyze' has no option '-streams'.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Args;
        args.insert(args.begin() + 1, {"-dir", m_Tree});
        if (args[0] == "-search")
            args.insert(args.end(), {"-search", "*.txt"});
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << c.Args[1] << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n---\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Operation In Progress")) << result.Output;
    }
    // The bounds themselves run, in either scan mode, with the same result.
    for (const char* mode : {"0", "1"}) {
        ProgramResult run = Run({"-search", "-dir", m_Tree, "-search", "*.txt", "-scanners", "32", "-workers", "64",
                                 "-scan_mode", mode, "-quiet", "-no_progress"});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(Has(run.Output, "one.txt") && Has(run.Output, "three.txt")) << run.Output;
    }
}

// The options that set a ranged process-options setting take their bounds
// from the setting's row (capped at the utility's own ceiling): a value
// just outside either bound is refused with the option's range and exit 1,
// before anything runs.
TEST_F(HarbrookOptionsTest, RangedOptionsTakeTheirSettingsRange)
{
    const struct {
        const char* Command;
        const char* Option;
        const char* Key;
        uint32_t Ceiling;
    } rows[] = {
        {"-analyze", "-scanners", TRV_PROCESS_DIR_SCAN_THREADS, UINT32_MAX},
        {"-duplicates", "-streams", TRV_PROCESS_STREAM_COUNT, TRV_HBK_MAX_ANALYSIS_STREAMS},
        {"-classify", "-workers", TRV_PROCESS_STREAM_COUNT, TRV_HBK_MAX_ANALYSIS_STREAMS},
    };
    for (const auto& row : rows) {
        const TRV_SettingRange range = TRV_HbkSettingRange(row.Key, row.Ceiling);
        ASSERT_EQ(range.Minimum, TRV_ProcessOptions::RangeOf(row.Key).Minimum) << row.Option;
        ASSERT_LE(range.Maximum, TRV_ProcessOptions::RangeOf(row.Key).Maximum) << row.Option;
        const std::string bounds =
            "from " + std::to_string(range.Minimum) + " to " + std::to_string(range.Maximum) + ", not '";
        for (const uint64_t value : {uint64_t{range.Minimum} - 1, uint64_t{range.Maximum} + 1}) {
            const std::string text = std::to_string(value);
            ProgramResult result = Run({row.Command, "-dir", m_Tree, row.Option, text});
            EXPECT_EQ(result.ExitCode, 1) << row.Option << " " << text << "\n" << result.Output;
            EXPECT_TRUE(Has(result.Output, std::string("The option '") + row.Option +
                                               "' takes a whole number " + bounds + text + "'.\n"))
                << result.Output;
            EXPECT_FALSE(Has(result.Output, "Operation In Progress")) << result.Output;
        }
    }
}

// The rules example of "-help search", copied into a file, finds what it
// says: the .log files larger than 10 MB.
TEST_F(HarbrookOptionsTest, SearchHelpShowsARulesFileThatWorks)
{
    ProgramResult help = Run({"-help", "search", "-quiet"});
    ASSERT_EQ(help.ExitCode, 0) << help.Output;
    std::istringstream lines(help.Output);
    std::string line;
    std::string rules;
    bool inside = false;
    while (std::getline(lines, line)) {
        inside = inside || line == "\t<rules logic=\"AND\">";
        if (inside)
            rules += line.substr(1) + "\n";
        if (inside && line == "\t</rules>")
            break;
    }
    ASSERT_NE(rules, "") << help.Output;
    std::ofstream(m_Dir / "rules.xml") << rules;
    fs::resize_file(fs::path(m_Tree) / "a/b/two.log", 11u << 20);
    std::ofstream(fs::path(m_Tree) / "c/big.txt") << "x";
    fs::resize_file(fs::path(m_Tree) / "c/big.txt", 11u << 20);

    ProgramResult found = Run({"-search", "-dir", m_Tree, "-rules", m_Dir / "rules.xml", "-quiet"});
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    EXPECT_TRUE(Has(found.Output, "\nSearch Results:\n\n          Size  File\n")) << found.Output;
    EXPECT_TRUE(Has(found.Output, "  " + m_Tree + "/a/b/two.log\n")) << found.Output;
    EXPECT_FALSE(Has(found.Output, "big.txt")) << found.Output;
}

// Messages meant for users carry no class names, error numbers or source
// positions; -debug shows them.
TEST_F(HarbrookOptionsTest, DebugShowsWhatPlainMessagesLeaveOut)
{
    std::ofstream(m_Dir / "conf/harbrook.qly") << "not a configuration";
    ProgramResult plain = Run({"-list_commands", "-quiet"});
    EXPECT_EQ(plain.ExitCode, 1) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Cannot load product configuration (")) << plain.Output;
    for (const char* detail : {"TRV_", "ERR", ".cpp:"})
        EXPECT_FALSE(Has(plain.Output, detail)) << detail << "\n" << plain.Output;
    ProgramResult debug = Run({"-list_commands", "-quiet", "-debug"});
    EXPECT_EQ(debug.ExitCode, 1) << debug.Output;
    EXPECT_TRUE(Has(debug.Output, "Cannot load product configuration (ERR:")) << debug.Output;
    EXPECT_TRUE(Has(debug.Output, ".cpp:")) << debug.Output;
}
