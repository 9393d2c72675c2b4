#include "runners/TRV_HbkReportOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "reports/TRV_HbkReportInfo.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TRV_HbkReportTexts TextsWith(uint32_t extra)
{
    return {"Word", "\nSaving Word Report ...\n", "\nWord Report Saved To:\n\n%s\n\n", 5, extra};
}

std::vector<std::string> RequestedNames(const std::vector<std::string>& args, uint32_t extra)
{
    TRV_HbkTool tool;
    EXPECT_EQ(ParseArgs(&tool, args), 1);
    std::vector<std::string> names;
    for (const TRV_HbkReportOption* option : TRV_HbkReportOutput(&tool, TextsWith(extra)).Requested())
        names.emplace_back(option->Name);
    return names;
}

// Every report option given writes its file, in one fixed order whatever the
// command line's; the file list and the JSON report only for the runners
// that offer them.
TEST(HbkReportOutputTest, RequestedOptionsFollowTheFixedOrderAndTheRunnersFormats)
{
    CliEnvironment env;
    const std::vector<std::string> all = {"-analyze",         "-save_report",     "a", "-save_json_report", "b",
                                          "-save_input_list", "c",                "-save_text_report",  "d",
                                          "-save_html_report", "e",               "-save_csv_report",   "f"};
    struct Case {
        uint32_t Extra;
        std::vector<std::string> Names;
    } cases[] = {
        {0, {"save_text_report", "save_csv_report", "save_html_report", "save_report"}},
        {TRV_HBK_REPORT_INPUT_LIST,
         {"save_text_report", "save_input_list", "save_csv_report", "save_html_report", "save_report"}},
        {TRV_HBK_REPORT_JSON,
         {"save_text_report", "save_csv_report", "save_html_report", "save_json_report", "save_report"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestedNames(all, c.Extra), c.Names) << c.Extra;
    EXPECT_TRUE(RequestedNames({"-analyze", "-title", "x"}, TRV_HBK_REPORT_JSON).empty());
}

// "title", "label" and "host" go into the report record when given; an
// absent or empty one leaves the record's value; numbers read as decimals.
TEST(HbkReportOutputTest, CopiesTheRecordOptionsAndReadsNumbers)
{
    CliEnvironment env;
    TRV_HbkTool tool;
    ASSERT_EQ(ParseArgs(&tool, {"-analyze", "-title", "Weekly", "-host", "", "-levels", "7", "-files_per_dir", "x"}),
              1);
    TRV_HbkReportInfo report;
    report.SetLabel("kept label");
    report.SetHostName("kept host");
    TRV_HbkReportOutput output(&tool, TextsWith(0));
    output.CopyReportOptions(&report);
    EXPECT_STREQ(report.GetReportTitle(), "Weekly");
    EXPECT_STREQ(report.GetLabel(), "kept label");
    EXPECT_STREQ(report.GetHostName(), "kept host");
    EXPECT_EQ(output.NumberOption("levels", 3), 7u);
    EXPECT_EQ(output.NumberOption("files_per_dir", 20), 0u);
    EXPECT_EQ(output.NumberOption("files_per_class", 20), 20u);
}

// Without a data source of its own the user gets the embedded database in
// the state directory; a named data source that is switched off is refused
// with the two lines that say how to enable it.
TEST(HbkReportOutputTest, TheReportDatabaseIsTheStateFileUnlessOneIsNamed)
{
    CliEnvironment env;
    TRV_HbkTool tool;
    ASSERT_EQ(ParseArgs(&tool, {"-analyze"}), 1);
    EXPECT_EQ(TRV_HbkReportOutput::GetDataSource(&tool),
              "Driver=SQLite3;Database=" + env.Dir() / "state/harbrook_reports.db");

    tool.GetUserConfig()->SetOdbcDataSource("Reports");
    tool.GetUserConfig()->SetEnableOdbc(0);
    EXPECT_EQ(TRV_HbkReportOutput::GetDataSource(&tool), "Reports");
    TRV_SqlManager sql(tool.GetConfig(), tool.GetUserConfig(), tool.GetParams());
    std::string dataSource;
    CaptureStdout();
    EXPECT_EQ(TRV_HbkReportOutput::ConnectReportDatabase(&tool, &sql, &dataSource), 0);
    EXPECT_EQ(GetCapturedStdout(),
              "In order to enable database export, open the 'Options' dialog\n"
              "and specify a valid ODBC data source, user name and password.\n");
}

class FullDiskProgramTest : public ProgramTest {};

// On a full disk (a small tmpfs of its own mount namespace) each report
// format says why and what was not saved - "No space left on device" - in
// its own words: no line of a library, no SQL statement, no failed
// rollback; the run exits with 1 and leaves no file in the report's place.
TEST_F(FullDiskProgramTest, EachReportSaysTheDiskIsFull)
{
    if (geteuid() != 0 || system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace can be made here";
    const std::string tree = m_Dir / "tree";
    for (int i = 0; i < 200; ++i)
        WriteFile(tree + "/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
    const std::string full = m_Dir / "full";
    std::filesystem::create_directories(full);
    struct Case {
        std::string Options;
        std::string Target;
    } cases[] = {
        {"-save_xlsx_report " + full + "/space.xlsx", full + "/space.xlsx"},
        {"-save_pdf_report " + full + "/space.pdf", full + "/space.pdf"},
        {"-save_to_database", full + "/state/harbrook_reports.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        // The report database is made while there is room, then the disk
        // is filled.
        const std::string script =
            "mount -t tmpfs -o size=1m tmpfs '" + full + "' || exit 9\n"
            "export HARBROOK_STATE_DIR='" + full + "/state'\n"
            "'" HBK_CLI_PROGRAM "' -analyze -dir '" + tree + "' -no_results -save_to_database >/dev/null || exit 8\n"
            "dd if=/dev/zero of='" + full + "/fill' bs=4k count=1000 2>/dev/null\n"
            "exec '" HBK_CLI_PROGRAM "' -analyze -dir '" + tree + "' -no_results " + c.Options + " 2>&1\n";
        ProgramRun run;
        run.Args = {"-m", "sh", "-c", script};
        run.Env = m_Env;
        ProgramResult result = RunProgram("/usr/bin/unshare", run);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Cannot save the report to " + c.Target + ": No space left on device\n"))
            << result.Output;
        for (const char* raw : {"[ERROR]", "INSERT INTO", "cannot rollback", "Operation Failed"})
            EXPECT_FALSE(Has(result.Output, raw)) << raw << "\n" << result.Output;
    }
    // The tmpfs went with its namespace: nothing was left here either.
    EXPECT_FALSE(std::filesystem::exists(full + "/space.xlsx"));
}

}  // namespace

namespace {

class ReportOutputProgramTest : public ProgramTest {};

}  // namespace

// A native report holds the paths and results of a run: every engine saves
// it for its owner only (mode 0600), compare and delete too.
TEST_F(ReportOutputProgramTest, NativeReportsAreTheOwnersOnly)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
    };
    const std::string tree = m_Dir / "tree";
    const Case cases[] = {
        {"analyze", {"-analyze", "-dir", tree}},
        {"duplicates", {"-duplicates", "-dir", tree}},
        {"compare", {"-compare", "-source", tree, "-dest", m_Dir / "other"}},
        {"delete", {"-delete", "-dir", m_Dir / "doomed", "-confirm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* dir : {"tree", "other", "doomed"})
            std::filesystem::create_directories(m_Dir / dir);
        m_Dir.WriteFile("tree/a.txt", "same");
        m_Dir.WriteFile("tree/b.txt", "same");
        m_Dir.WriteFile("other/a.txt", "else");
        m_Dir.WriteFile("doomed/x.txt", "x");
        const std::string report = m_Dir / (std::string(c.Name) + ".qrp");
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"-save_report", report, "-quiet"});
        const ProgramResult run = Run(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        ASSERT_TRUE(std::filesystem::exists(report)) << run.Output;
        EXPECT_EQ(std::filesystem::status(report).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}
