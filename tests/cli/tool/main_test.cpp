// The program as a user runs it: arguments in, output, exit code and files
// out. Each case starts the real harbrook program a few times with a
// private configuration, state and home directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class HarbrookProgramTest : public ProgramTest {
protected:
    // A tree of count files of size bytes each (directories "d0", "d1" ...
    // hold ten files each).
    std::string MakeTree(const std::string& name, int count, size_t size)
    {
        std::string root = m_Dir / name;
        for (int i = 0; i < count; ++i) {
            fs::path dir = fs::path(root) / ("d" + std::to_string(i / 10));
            fs::create_directories(dir);
            std::ofstream(dir / ("f" + std::to_string(i) + ".dat"), std::ios::binary) << std::string(size, 'x');
        }
        return root;
    }

    // The path printed after a "Saved To:" line.
    static std::string SavedPath(const std::string& output)
    {
        const std::string marker = "Report Saved To:\n\n";
        size_t at = output.find(marker);
        if (at == std::string::npos)
            return std::string();
        at += marker.size();
        return output.substr(at, output.find('\n', at) - at);
    }
};

TEST_F(HarbrookProgramTest, UsageErrorsAndHelp)
{
    const std::string banner = "\nHarbrook v16.8.24 (";
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        std::vector<std::string> Texts;
    } cases[] = {
        {{}, 1, {banner, "The command line is invalid.\n\nType 'harbrook -help' for the command line usage information.\n\n"}},
        {{"-Analyze"},
         1,
         {"Invalid command name - 'Analyze'\n\nDid you mean '-analyze'?\n\nUse 'harbrook -help' for command line syntax.\n\n"}},
        {{"stray"}, 1, {"Invalid command line.", "Use 'harbrook -help' for command line syntax."}},
        {{"-input_list", m_Dir / "none.txt", "-analyze"}, 1, {"Unable to open input list file - " + (m_Dir / "none.txt")}},
        {{"-help", "nosuch"}, 1, {"Invalid command name - nosuch\n"}},
        {{"-help", "analyze"},
         0,
         {"\nCommand Line Syntax:\n\n\nharbrook -analyze -dir <Dir 1> [ ...  <Dir X> -file <File 1> ... <File X> ]\n"
          "\n\nParameters:\n\n-dir <Input Directory 1>",
          "-save_to_database\n\n", "-exclude_dir <Exclude Directory 1>"}},
        {{"-help"},
         0,
         {"Commands:\n\nharbrook -classify ", "harbrook -server_archive_old_reports -reports_dir <Directory> [ -host "}},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        for (const std::string& text : c.Texts)
            EXPECT_TRUE(Has(result.Output, text)) << text << "\n---\n" << result.Output;
    }
    // The version alone prints the banner; with -quiet nothing at all.
    ProgramResult version = Run({"-v"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output.rfind(banner, 0), 0u);
    EXPECT_EQ(version.Output.substr(version.Output.size() - 3), ")\n\n");
    ProgramResult quiet = Run({"-v", "-quiet"});
    EXPECT_EQ(quiet.ExitCode, 0);
    EXPECT_EQ(quiet.Output, "");
}

// An analysis saving CSV, HTML and a native report, storing into the
// embedded SQLite report database, then the report file validated.
TEST_F(HarbrookProgramTest, AnalysisSavesReportsAndStoresThemInTheDatabase)
{
    std::string tree = MakeTree("tree", 25, 100);
    ProgramResult plain = Run({"-analyze", "-dir", tree});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Please Wait, Operation In Progress ...\n\n")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Total Files        - 25\n")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Input Dirs         - " + tree + "\n")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Disk Space Analysis Results:\n\n")) << plain.Output;
    // The listing starts at the analysed directory, not at "/".
    EXPECT_TRUE(Has(plain.Output, "\nd0 ") && Has(plain.Output, "\nd2 ")) << plain.Output;

    std::string csv = m_Dir / "out.csv";
    ProgramResult saved = Run({"-analyze", "-dir", tree, "-save_csv_report", csv, "-save_to_database", "-quiet"});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nSaving Disk Space Analysis Report ...\n\nDisk Space Analysis Report Saved To:\n\n" +
                                      csv + "\n\n"))
        << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nExporting Report To the Database ...\n\nExport Successfully Completed.\n\n"));
    EXPECT_TRUE(Has(saved.Output, "Disk Space Analysis Results:"));
    EXPECT_TRUE(Has(ReadWholeFile(csv), tree));
    std::string rows = CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                     "print(c.execute('select count(*) from reports').fetchone()[0])\" '" +
                                     (m_Dir / "state/harbrook_reports.db") + "'");
    EXPECT_EQ(rows, "1\n");

    // An existing directory gets a generated name.
    fs::create_directories(m_Dir / "html");
    ProgramResult html = Run({"-analyze", "-dir", tree, "-save_html_report", m_Dir / "html", "-quiet", "-no_progress"});
    ASSERT_EQ(html.ExitCode, 0) << html.Output;
    std::string htmlPath = SavedPath(html.Output);
    EXPECT_EQ(htmlPath.rfind(m_Dir / "html/Harbrook Disk Space Analysis Report ", 0), 0u) << htmlPath;
    EXPECT_TRUE(fs::is_regular_file(htmlPath)) << html.Output;
    EXPECT_TRUE(Has(ReadWholeFile(htmlPath), "<html")) << htmlPath;

    std::string qrp = m_Dir / "tree.qrp";
    ProgramResult native = Run({"-analyze", "-dir", tree, "-save_report", qrp, "-quiet"});
    ASSERT_EQ(native.ExitCode, 0) << native.Output;
    ASSERT_TRUE(fs::is_regular_file(qrp)) << native.Output;
    ProgramResult validated = Run({"-validate_report", qrp, "-quiet"});
    EXPECT_EQ(validated.ExitCode, 0) << validated.Output;
    EXPECT_TRUE(Has(validated.Output, "Loading Report File                    ... Ok.\n"
                                      "Init Size Classifier                   ... Ok.\n"
                                      "Classifying Files                      ... Ok.\n"))
        << validated.Output;
    // A file that is no report.
    ProgramResult other = Run({"-validate_report", csv, "-quiet"});
    EXPECT_EQ(other.ExitCode, 1) << other.Output;
    EXPECT_TRUE(Has(other.Output, "Cannot get report type from - " + csv + "\n")) << other.Output;
}

// Where the space is: the entries of the analysed directory under their
// column headings, whether or not a report is saved or stored, before the
// saved report's path; -no_results leaves them out.
TEST_F(HarbrookProgramTest, AnalysisShowsTheTopEntriesWithHeadings)
{
    std::string tree = MakeTree("tree", 25, 100);
    const std::string headings = "Disk Space Analysis Results:\n\nName                             Files    "
                                 "Disk Space       Percent\n";
    fs::create_directories(m_Dir / "out");
    struct Case {
        const char* Label;
        std::vector<std::string> Options;
        bool Shown;
    } cases[] = {
        {"no report", {}, true},
        {"a saved report", {"-save_html_report", m_Dir / "out/r.html"}, true},
        {"the report database", {"-save_to_database"}, true},
        {"both", {"-save_text_report", m_Dir / "out/r.txt", "-save_to_database"}, true},
        {"-no_results", {"-save_to_database", "-no_results"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<std::string> args = {"-analyze", "-dir", tree, "-quiet", "-no_progress"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        const size_t at = result.Output.find(headings);
        EXPECT_EQ(at != std::string::npos, c.Shown) << result.Output;
        if (!c.Shown)
            continue;
        // d0 and d1 hold ten files each, d2 five: 40%, 40% and 20%.
        const std::string rows = result.Output.substr(at + headings.size());
        EXPECT_TRUE(rows.rfind("d0                               10       ", 0) == 0 ||
                    rows.rfind("d1                               10       ", 0) == 0)
            << rows;
        EXPECT_TRUE(Has(rows, "\nd2                               5        ")) << rows;
        EXPECT_TRUE(Has(rows, "20.00%\n")) << rows;
        const size_t saved = result.Output.find("Saving Disk Space Analysis Report");
        if (saved != std::string::npos) {
            EXPECT_LT(at, saved) << result.Output;
        }
    }
}

// Network inputs: hosts with no share mounted here, or no network mount at
// all, end the analysis with the message and exit code 1.
TEST_F(HarbrookProgramTest, AnalysisOfHostsWithoutMountedSharesFails)
{
    ProgramResult servers = Run({"-analyze", "-server", "nohost.invalid;other.invalid", "-batch", "-quiet"});
    EXPECT_EQ(servers.ExitCode, 1) << servers.Output;
    EXPECT_TRUE(Has(servers.Output, "Detecting Available Network Shares ...\n\nNo accessible network shares detected.\n\n"))
        << servers.Output;
    {
        std::ifstream mounts("/proc/self/mounts");
        std::string line;
        while (std::getline(mounts, line))
            for (const char* type : {" cifs ", " smb3 ", " nfs ", " nfs4 ", " fuse.sshfs "})
                if (Has(line, type))
                    GTEST_SKIP() << "this machine has network mounts";
    }
    ProgramResult network = Run({"-analyze", "-network", "-quiet"});
    EXPECT_EQ(network.ExitCode, 1) << network.Output;
    EXPECT_EQ(network.Output, "No servers detected on the network.\n");
}

// "-batch" without "-dir" analyses each directory the command file holds,
// one run per directory.
TEST_F(HarbrookProgramTest, BatchWithoutDirRunsOnTheCommandsOwnInputs)
{
    std::string one = MakeTree("one", 3, 10);
    std::string two = MakeTree("two", 4, 10);
    std::ofstream(m_Dir / "both.xml") << "<analyze name='both'>\n<inputs mode='SAVED-LIST'>\n<dir>" << one
                                      << "</dir>\n<dir>" << two << "</dir>\n</inputs>\n</analyze>\n";
    ProgramResult batch = Run({"-execute", m_Dir / "both.xml", "-batch", "-quiet", "-no_results"});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Output;
    size_t first = batch.Output.find("Processing Directory: " + one + "\n\n");
    size_t second = batch.Output.find("Processing Directory: " + two + "\n\n");
    ASSERT_NE(first, std::string::npos) << batch.Output;
    ASSERT_NE(second, std::string::npos) << batch.Output;
    EXPECT_LT(first, second);
    size_t threeFiles = batch.Output.find("Total Files        - 3\n");
    size_t fourFiles = batch.Output.find("Total Files        - 4\n");
    EXPECT_TRUE(threeFiles > first && threeFiles < second) << batch.Output;
    EXPECT_GT(fourFiles, second) << batch.Output;
}

// A batch of two XML command files, each analysing its own saved inputs:
// the second does not run on the first one's inputs.
TEST_F(HarbrookProgramTest, BatchRunsEachCommandFileOnItsOwnInputs)
{
    std::string one = MakeTree("one", 3, 10);
    std::string two = MakeTree("two", 4, 10);
    fs::create_directories(m_Dir / "cmds");
    for (const auto& [file, dir] : {std::pair<std::string, std::string>{"a.xml", one}, {"b.xml", two}})
        std::ofstream(m_Dir / ("cmds/" + file)) << "<analyze name='" << file << "'>\n<inputs mode='SAVED-LIST'>\n<dir>"
                                                << dir << "</dir>\n</inputs>\n</analyze>\n";
    ProgramResult batch = Run({"-batch_execute", m_Dir / "cmds", "-quiet", "-no_results"});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Output;
    size_t first = batch.Output.find("\nExecuting Command: " + (m_Dir / "cmds/a.xml") + "\n\n");
    size_t second = batch.Output.find("\nExecuting Command: " + (m_Dir / "cmds/b.xml") + "\n\n");
    ASSERT_NE(first, std::string::npos) << batch.Output;
    ASSERT_NE(second, std::string::npos) << batch.Output;
    EXPECT_LT(first, second);
    size_t oneAt = batch.Output.find("Input Dirs         - " + one + "\n");
    size_t twoAt = batch.Output.find("Input Dirs         - " + two + "\n");
    EXPECT_TRUE(oneAt > first && oneAt < second) << batch.Output;
    EXPECT_GT(twoAt, second) << batch.Output;
    EXPECT_TRUE(Has(batch.Output, "Total Files        - 4\n")) << batch.Output;

    // A broken entry fails the batch (the others still run).
    std::ofstream(m_Dir / "cmds/c.xml") << "<analyze name='c'>\n<inputs mode='SAVED-LIST'>\n<dir>" << (m_Dir / "gone")
                                        << "</dir>\n</inputs>\n</analyze>\n";
    ProgramResult failing = Run({"-batch_execute", m_Dir / "cmds", "-quiet", "-no_results"});
    EXPECT_EQ(failing.ExitCode, 1) << failing.Output;
    EXPECT_TRUE(Has(failing.Output, "Input Dirs         - " + two + "\n")) << failing.Output;

    // A group stops at its first failing member: the third never runs.
    auto member = [](const std::string& name, const std::string& dir) {
        return "<analyze name='" + name + "'>\n<inputs mode='SAVED-LIST'>\n<dir>" + dir + "</dir>\n</inputs>\n</analyze>\n";
    };
    std::ofstream(m_Dir / "group.xml") << "<group name='G'>\n" << member("m1", one) << member("m2", m_Dir / "gone")
                                       << member("m3", two) << "</group>\n";
    ProgramResult group = Run({"-execute", m_Dir / "group.xml", "-quiet", "-no_results"});
    EXPECT_EQ(group.ExitCode, 1) << group.Output;
    EXPECT_TRUE(Has(group.Output, "Input Dirs         - " + one + "\n")) << group.Output;
    EXPECT_FALSE(Has(group.Output, "Input Dirs         - " + two + "\n")) << group.Output;
}

// Saved commands: import, list, run by name, rename, export, delete.
TEST_F(HarbrookProgramTest, SavedCommandsAreManaged)
{
    std::string tree = MakeTree("saved", 2, 10);
    std::string xml = m_Dir / "weekly.xml";
    std::ofstream(xml) << "<analyze name='Weekly'>\n<inputs mode='SAVED-LIST'>\n<dir>" << tree
                       << "</dir>\n</inputs>\n</analyze>\n";
    struct Step {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Text;
    } steps[] = {
        {{"-validate_command", "-xml", xml}, 0, xml + " - successfully validated.\n"},
        {{"-import_command", "-xml", xml}, 0, xml + " - imported as - Weekly\n"},
        {{"-list_commands"}, 0, "Weekly\n"},
        {{"-execute", "Weekly", "-no_results"}, 0, "Input Dirs         - " + tree + "\n"},
        {{"-rename_command", "Weekly", "-to", "Weekly"}, 1, "New command name is already in use.\n"},
        {{"-rename_command", "Weekly", "-to", "../Monthly"}, 0, "Weekly - renamed to - ../Monthly\n"},
        {{"-export_commands", "-dest", m_Dir / "home"}, 0, "- exported to - " + (m_Dir / "home/_Monthly.xml") + "\n"},
        {{"-delete_command", "../Monthly"}, 0, "../Monthly - command deleted.\n"},
        {{"-execute", "../Monthly"}, 1, "Invalid command name - ../Monthly\n"},
    };
    for (const Step& step : steps) {
        std::vector<std::string> args = step.Args;
        args.push_back("-quiet");
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << step.Args[0] << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, step.Text)) << step.Args[0] << "\n" << result.Output;
    }
    EXPECT_TRUE(fs::is_regular_file(m_Dir / "home/_Monthly.xml"));

    // A value no run takes is refused by the validation and the import as
    // the run refuses it, not "successfully validated".
    const std::string fast = m_Dir / "fast.xml";
    std::ofstream(fast) << "<analyze name='Fast'>\n<inputs mode='SAVED-LIST'>\n<dir>" << tree
                        << "</dir>\n</inputs>\n<process>\n<perf-mode>3</perf-mode>\n</process>\n</analyze>\n";
    for (const char* command : {"-validate_command", "-import_command"}) {
        ProgramResult result = Run({command, "-xml", fast, "-quiet"});
        EXPECT_EQ(result.ExitCode, 1) << command << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, "Invalid performance mode - 3")) << command << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "successfully validated")) << result.Output;
    }
    EXPECT_FALSE(Has(Run({"-list_commands", "-quiet"}).Output, "Fast\n"));
}

// A product configuration that cannot be read stops the start; a user
// configuration that cannot be read is replaced by the defaults.
TEST_F(HarbrookProgramTest, ConfigurationFiles)
{
    fs::create_directories(m_Dir / "config/Harbrook");
    std::ofstream(m_Dir / "config/Harbrook/harbrook.qly") << "not a configuration";
    ProgramResult reset = Run({"-list_commands", "-quiet"});
    EXPECT_EQ(reset.ExitCode, 0) << reset.Output;
    EXPECT_NE(ReadWholeFile(m_Dir / "config/Harbrook/harbrook.qly"), "not a configuration");

    std::ofstream(m_Dir / "conf/harbrook.qly") << "not a configuration";
    ProgramResult broken = Run({"-list_commands", "-quiet"});
    EXPECT_EQ(broken.ExitCode, 1) << broken.Output;
    // The reason, without the error number or the source position.
    EXPECT_TRUE(Has(broken.Output, "Cannot load product configuration (")) << broken.Output;
    EXPECT_FALSE(Has(broken.Output, "ERR") || Has(broken.Output, ".cpp:")) << broken.Output;
}

// A product configuration sealed with another installation key (a console
// server run under another home wrote it beside the programs) does not stop
// the utility: it says so and works on the product defaults, and the file
// stays as it was. A damaged one still stops it (above).
TEST_F(HarbrookProgramTest, AProductConfigurationOfAnotherKeyLeavesTheDefaults)
{
    TRV_ConfigObj root("QuilConf", nullptr);
    ASSERT_TRUE(root.AddField("ProductType", 1u, 1));
    const std::string path = m_Dir / "conf/harbrook.qly";
    uint32_t error = 0;
    ASSERT_TRUE(root.Save(path.c_str(), "the key of another account", &error)) << error;
    const std::string sealed = ReadWholeFile(path);
    fs::create_directories(m_Dir / "tree");
    std::ofstream(m_Dir / "tree/a.txt") << "12345";
    ProgramResult result = Run({"-analyze", "-dir", m_Dir / "tree", "-quiet"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "the product defaults are used - " + path)) << result.Output;
    EXPECT_TRUE(Has(result.Output, "a.txt")) << result.Output;
    EXPECT_EQ(ReadWholeFile(path), sealed);
}

// An installed service's product configuration (another account's file,
// sealed with the service's key) is not this account's: the utility works
// on the product defaults without a warning, at every command (root on a
// machine with the service installed).
TEST_F(HarbrookProgramTest, AnotherAccountsProductConfigurationLeavesTheDefaultsWithoutAWarning)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another account";
    TRV_ConfigObj root("QuilConf", nullptr);
    ASSERT_TRUE(root.AddField("ProductType", 1u, 1));
    const std::string path = m_Dir / "conf/harbrook.qly";
    uint32_t error = 0;
    ASSERT_TRUE(root.Save(path.c_str(), "the service's key", &error)) << error;
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    fs::create_directories(m_Dir / "tree");
    std::ofstream(m_Dir / "tree/a.txt") << "12345";
    ProgramResult result = Run({"-analyze", "-dir", m_Dir / "tree", "-quiet"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(Has(result.Output, "product configuration")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "a.txt")) << result.Output;
}

// Ctrl-C stops the analysis like Esc: the summary is still printed and the
// exit code is 0; the run ends before the delays would (not every file is
// counted).
TEST_F(HarbrookProgramTest, CtrlCStopsTheAnalysis)
{
    std::string tree = MakeTree("slow", 100, 1);
    ProgramResult result = Run({"-analyze", "-dir", tree, "-file_delay", "100", "-quiet"},
                               "Please Wait, Operation In Progress ...");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Total Files        - ")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Total Files        - 100\n")) << result.Output;
}

// On a terminal the progress line is redrawn in place (backspaces, no wait
// line) and the Esc key stops the analysis like Ctrl-C.
TEST_F(HarbrookProgramTest, TerminalShowsProgressAndTakesEsc)
{
    std::string tree = MakeTree("tty", 100, 1);
    std::string script = m_Dir / "run_on_terminal.py";
    std::ofstream(script) << R"(import os, pty, sys, time
env = dict(os.environ)
env.update(XDG_CONFIG_HOME=sys.argv[2], HOME=sys.argv[3], HARBROOK_STATE_DIR=sys.argv[4], HARBROOK_CONF_DIR=sys.argv[5])
pid, fd = pty.fork()
if pid == 0:
    os.execve(sys.argv[1], [sys.argv[1], '-analyze', '-dir', sys.argv[6], '-file_delay', '100', '-quiet'], env)
out = b''
sent = False
deadline = time.time() + 30
while time.time() < deadline:
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    out += data
    if not sent and b'Files: ' in out:
        os.write(fd, b'\x1b')
        sent = True
_, status = os.waitpid(pid, 0)
sys.stdout.write(repr(out) + '\n' + str(os.WEXITSTATUS(status)) + '\n')
)";
    std::string output = CommandOutput("python3 '" + script + "' '" + std::string(HBK_CLI_PROGRAM) + "' '" +
                                       (m_Dir / "config") + "' '" + (m_Dir / "home") + "' '" + (m_Dir / "state") +
                                       "' '" + (m_Dir / "conf") + "' '" + tree + "'");
    EXPECT_NE(output.find("b'Total: "), std::string::npos) << output;
    EXPECT_NE(output.find("    \\x08\\x08\\x08"), std::string::npos) << output;
    EXPECT_EQ(output.find("Please Wait, Operation In Progress"), std::string::npos) << output;
    EXPECT_NE(output.find("Total Files        - "), std::string::npos) << output;
    EXPECT_EQ(output.find("Total Files        - 100\\r\\n"), std::string::npos) << output;
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output.substr(output.size() - 2), "0\n") << output;
}

}  // namespace
