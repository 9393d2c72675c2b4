/*
 * Checks how TRV_HbkSpaceRunner saves, exports and batches disk space analyses. The tests of
 * saving and exporting take a finished report from SpaceRunnerFixture, call the runner directly
 * and compare its return value and captured standard output. The batch test uses the fixture's
 * tool but lets the runner make its own analyses of other directories. The last test goes through
 * Run with "-execute" and a command file, and looks at the exit code and the files left behind.
 */
#include "runners/TRV_HbkSpaceRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "libhbkl/ReportTestSupport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeManager.h"
#include "size/TRV_SizeReport.h"
#include "support/SqlTestSupport.h"
#include "tool/TRV_HbkTool.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A tool ready to run (configurations loaded, "-quiet" and the given
// options parsed) and one finished analysis of a small tree.
class SpaceRunnerFixture {
public:
    // Returns only after the analysis has ended, so Report() can be used at once. The checks are
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow; a failed step is recorded and the next one still runs.
    explicit SpaceRunnerFixture(const std::vector<std::string>& options)
    {
        // The first entry takes the place of the program name, so "-quiet" is the only option
        // here.
        const char* argv[] = {"harbrook", "-quiet"};
        EXPECT_EQ(m_Tool.Init(2, argv), 1);
        EXPECT_EQ(ParseArgs(&m_Tool, options), 1);
        std::string root = m_Env.Dir() / "tree";
        fs::create_directories(fs::path(root) / "sub");
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the analysis starts.
        std::ofstream(fs::path(root) / "a.txt") << "aaaa";
        std::ofstream(fs::path(root) / "sub" / "b.txt") << "bb";
        m_Dirs.AddItemToTail(0u, root.c_str());
        m_Manager = std::make_unique<TRV_SizeManager>(m_Tool.GetConfig(), m_Tool.GetUserConfig(), m_Tool.GetParams());
        TRV_SizeOperation operation(m_Tool.GetUserConfig());
        operation.InitDefaultOptions();
        EXPECT_EQ(m_Manager->Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        EXPECT_EQ(m_Manager->StartProcess(), 1);
        // Waiting comes before StopProcess so that the analysis runs to its end and the report
        // covers both files.
        m_Manager->Wait(TRV_INFINITE);
        m_Manager->StopProcess(0);
    }

    TRV_HbkTool* Tool() { return &m_Tool; }
    // The report is reached through the manager, which goes away with the fixture, so the pointer
    // may not be kept longer.
    TRV_SizeReport* Report() { return m_Manager->GetSizeReport(); }
    const TempDir& Dir() const { return m_Env.Dir(); }

private:
    // The order matters: members are destroyed from last to first, so the manager goes before the
    // list and the tool it was set up with, and the environment with its temporary directory goes
    // last.
    CliEnvironment m_Env;
    TRV_HbkTool m_Tool;
    TRV_List<uint32_t> m_Dirs;
    std::unique_ptr<TRV_SizeManager> m_Manager;
};

// Every report option given writes its file; a directory gets a generated
// name; "compress" appends ".zip" unless the name ends in it; a file that
// cannot be created is named in one line and fails the save.
TEST(HbkSpaceRunnerTest, SaveReportFilesNamesAndFormats)
{
    struct Case {
        std::vector<std::string> Options;  // "@" stands for the temporary directory
        // Listed in the order the files are saved, which is not the order of the options: the
        // first case asks for CSV first but gets the text report first.
        std::vector<std::string> Expected; // "" : a generated name in the directory
        // Saving nothing because no report option was given still counts as success; only a failed
        // save gives 0.
        int Result;
        std::string Output;                // the whole output, when no file is written
    } cases[] = {
        {{"-save_csv_report", "@/r.csv", "-save_text_report", "@/r.txt"}, {"@/r.txt", "@/r.csv"}, 1, ""},
        {{"-save_csv_report", "@/r.csv"}, {"@/r.csv"}, 1, ""},
        {{"-save_report", "@/r.txt", "-compress"}, {"@/r.txt.zip"}, 1, ""},
        {{"-save_xml_report", "@/R.ZIP", "-compress"}, {"@/R.ZIP"}, 1, ""},
        {{"-save_html_report", "@"}, {""}, 1, ""},
        {{"-title", "nothing to save"}, {}, 1, ""},
        {{"-save_csv_report", "@/none/r.csv"}, {}, 0,
         "Cannot save the report to @/none/r.csv: the directory @/none does not exist\n"},
    };
    for (Case& c : cases) {
        // A new tool for each case, so the report options of one case are not still set in the
        // next.
        SpaceRunnerFixture fixture({});
        std::string dir = fixture.Dir().Path();
        // Replaces each "@" with the directory and goes on searching behind the inserted text, so
        // an "@" in the directory's own name is left alone. With the directory /tmp/x, "@/r.csv"
        // becomes "/tmp/x/r.csv" and the search resumes at position 6.
        auto at = [&](const std::string& text) {
            std::string out = text;
            for (size_t i = out.find('@'); i != std::string::npos; i = out.find('@', i + dir.size()))
                out.replace(i, 1, dir);
            return out;
        };
        std::vector<std::string> options;
        for (const std::string& option : c.Options)
            options.push_back(at(option));
        // The options are parsed only now because they contain the directory, which is not known
        // until the fixture exists.
        ASSERT_EQ(ParseArgs(fixture.Tool(), options), 1);
        TRV_SizeOperation operation(fixture.Tool()->GetUserConfig());
        operation.InitDefaultOptions();
        // Capturing starts after the fixture is built, so the output holds only what
        // SaveReportFiles prints. It has to be ended before the next capture, as googletest allows
        // one at a time.
        CaptureStdout();
        uint32_t saved = 0;
        int result = TRV_HbkSpaceRunner(fixture.Tool()).SaveReportFiles(fixture.Report(), &operation, "", &saved);
        std::string output = GetCapturedStdout();
        EXPECT_EQ(result, c.Result) << c.Options[0] << "\n" << output;
        EXPECT_EQ(saved, c.Expected.size()) << c.Options[0] << "\n" << output;
        // With no file written the whole output is compared, which also proves that a run with
        // nothing to save prints nothing.
        if (c.Expected.empty()) {
            EXPECT_EQ(output, at(c.Output));
            continue;
        }
        const std::string marker = "Disk Space Analysis Report Saved To:\n\n";
        size_t from = 0;
        for (const std::string& expected : c.Expected) {
            size_t found = output.find(marker, from);
            ASSERT_NE(found, std::string::npos) << output;
            found += marker.size();
            std::string path = output.substr(found, output.find('\n', found) - found);
            // Moves past this message, so the next expected path is looked for in the following
            // one; this is what ties the files to their order.
            from = found;
            // Only the start of a generated name is checked; the file itself is then looked up
            // under the full name that was printed.
            if (expected.empty())
                EXPECT_EQ(path.rfind(dir + "/Harbrook Disk Space Analysis Report ", 0), 0u) << path;
            else
                EXPECT_EQ(path, at(expected));
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
        }
        // rfind with position 0 tests for a prefix: the announcement has to be the very first
        // output.
        EXPECT_EQ(output.rfind("\nSaving Disk Space Analysis Report ...\n", 0), 0u) << output;
    }
}

// The parameter names the kind of database server and is passed to ReportDatabase::Create.
class HbkSpaceRunnerSqlTest : public ::testing::TestWithParam<std::string> {};

// A report goes into the database once; the options' texts are values,
// never SQL; a data source that is switched off is not used.
TEST_P(HbkSpaceRunnerSqlTest, ExportsOnceIntoTheReportDatabase)
{
    ReportDatabase database;
    // Set by Create when the server is not available to the tests, which is a skip and not a
    // failure.
    bool skip = false;
    std::string connect = database.Create(GetParam(), &skip);
    if (skip)
        GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
    ASSERT_FALSE(connect.empty());
    {
        // The single quote would end an SQL string if the title were pasted into a statement, and
        // the rest would then be read as SQL. The inner block destroys the fixture and the runner
        // before the database is dropped.
        SpaceRunnerFixture fixture({"-title", "O'Brien'); DROP TABLE reports; --", "-label", "x\"y"});
        TRV_HbkConfigUser* user = fixture.Tool()->GetUserConfig();
        user->SetOdbcDataSource(connect.c_str());
        // The data source is already filled in, so the switch alone decides that this export is
        // refused.
        user->SetEnableOdbc(0);
        TRV_HbkSpaceRunner runner(fixture.Tool());
        CaptureStdout();
        EXPECT_EQ(runner.SaveReportToDatabase(fixture.Report()), 0);
        EXPECT_EQ(GetCapturedStdout(), "In order to enable database export, open the 'Options' dialog\n"
                                       "and specify a valid ODBC data source, user name and password.\n");
        user->SetEnableOdbc(1);
        CaptureStdout();
        EXPECT_EQ(runner.SaveReportToDatabase(fixture.Report()), 1);
        EXPECT_EQ(GetCapturedStdout(), "\nExporting Report To the Database ...\n\nExport Successfully Completed.\n\n");
        CaptureStdout();
        // The same report again: the call returns 0 as for a refused export, and the message tells
        // the two apart.
        EXPECT_EQ(runner.SaveReportToDatabase(fixture.Report()), 0);
        EXPECT_EQ(GetCapturedStdout(), "This report is already in the database.\n");
    }
    database.Drop();
}

// The server's name becomes the end of the test's name, so it must be unique and made only of
// characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Servers, HbkSpaceRunnerSqlTest, ::testing::ValuesIn(SqlServers()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });


// "-batch" without input directories in the context runs once on each
// directory the settings hold, in their order.
TEST(HbkSpaceRunnerTest, BatchWithoutContextInputsRunsOnTheSettingsInputs)
{
    // The fixture's own analysis of its tree plays no part here; the test needs its tool with the
    // batch options parsed.
    SpaceRunnerFixture fixture({"-analyze", "-batch", "-no_results", "-no_progress"});
    const TempDir& dir = fixture.Dir();
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    std::ofstream(dir / "one/x.dat") << "x";
    std::ofstream(dir / "two/y.dat") << "yy";
    TRV_SizeOperation operation(fixture.Tool()->GetUserConfig());
    operation.InitDefaultOptions();
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, (dir / "one").c_str());
    dirs.AddItemToTail(0u, (dir / "two").c_str());
    // The directories go into the operation only. The check on the context below guards this
    // precondition: with inputs in the context another path could be taken and the test would
    // prove nothing.
    ASSERT_EQ(operation.SetInputs(&dirs, nullptr), 1);
    TRV_HbkContext* context = fixture.Tool()->GetContext();
    ASSERT_EQ(context->GetInputDirs()->Count(), 0u);
    CaptureStdout();
    EXPECT_EQ(TRV_HbkSpaceRunner(fixture.Tool()).RunSpaceAnalysis(context, &operation), 1);
    std::string output = GetCapturedStdout();
    size_t first = output.find("Processing Directory: " + (dir / "one") + "\n\n");
    size_t second = output.find("Processing Directory: " + (dir / "two") + "\n\n");
    ASSERT_NE(first, std::string::npos) << output;
    ASSERT_NE(second, std::string::npos) << output;
    EXPECT_LT(first, second);
    // The first total has to stand between the two headings and be 1. Had both directories been
    // analyzed together, it would count 2 files.
    size_t oneFile = output.find("Total Files        - 1\n");
    EXPECT_TRUE(oneFile > first && oneFile < second) << output;
}

class SpaceProgramTest : public ProgramTest {};

// A disk space command's report actions are run by -execute as the server
// runs them: each report it asks for is written; one that cannot be is
// named, and the run exits with 1.
TEST_F(SpaceProgramTest, ExecuteRunsTheCommandsReportActions)
{
    const std::string tree = m_Dir / "tree";
    fs::create_directories(tree + "/sub");
    std::ofstream(tree + "/a.txt") << "aaaa";
    std::ofstream(tree + "/sub/b.txt") << "bb";
    // Both destinations get the same command; the second lies in a directory that does not exist
    // and is not created for it.
    struct Case {
        std::string Destination;
        int ExitCode;
        const char* Said;
    } cases[] = {
        {m_Dir / "space.csv", 0, "\nReport Actions Completed: 1\n"},
        {m_Dir / "missing/dir/space.csv", 1, "Report action failed - Save CSV Report To: "},
    };
    for (const Case& c : cases) {
        const std::string command = m_Dir.WriteFile(
            "space.xml", "<analyze name='Space'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                             "</dir></inputs>\n  <report-actions>\n    <report-action>\n"
                             "      <report-format>2</report-format>\n      <destination>" +
                             c.Destination + "</destination>\n    </report-action>\n  </report-actions>\n</analyze>\n");
        ProgramResult run = Run({"-execute", command});
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
        EXPECT_NE(run.Output.find(c.Said), std::string::npos) << run.Output;
        // The file must exist exactly when the run succeeded, so a failed action may not leave one
        // behind.
        EXPECT_EQ(fs::exists(c.Destination), c.ExitCode == 0) << c.Destination;
    }
    // Reads the report of the first case, which the failing second case did not touch since it had
    // another destination.
    std::ifstream csv(m_Dir / "space.csv");
    const std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a.txt"), std::string::npos) << text;
}

}  // namespace
