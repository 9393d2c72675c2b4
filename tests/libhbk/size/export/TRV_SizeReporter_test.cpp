/*
 * Drives a size reporter from idle through export, load, refusal and failure, and checks the
 * status, progress and texts it reports as well as the files and string lists it writes. Most
 * tests share a fixture whose reporter works on the setup's report, and RunExport returns the
 * status a run ended with, so one call covers a whole export. The database test instead starts the
 * process itself, polls while the status is running, calls StopAll and only then reads the result.
 * Pruning tests work on the names and modification times of files in the setup's directory, so
 * what they place there before an export decides the outcome.
 */
#include "size/export/TRV_SizeReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "records/TRV_Categories.h"
#include "reportdb/TRV_SqlManager.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Copies the list in node order into a vector, so that tests can search it with std::find or join
// it and compare it with a file's text.
std::vector<std::string> LinesReporter(TRV_StringList* list)
{
    std::vector<std::string> lines;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        lines.push_back(node->m_Item);
    return lines;
}

// The reporter is built from pointers into the setup, so m_Setup has to be declared first: members
// are constructed in declaration order and destroyed in reverse, which keeps the setup alive for
// as long as the reporter.
class SizeReporterTest : public ::testing::Test {
protected:
    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

TEST_F(SizeReporterTest, StartsIdleWithEverythingUnlimited)
{
    EXPECT_EQ(m_Reporter.GetProcessStatus(), TRV_SIZE_REPORTER_IDLE);
    EXPECT_EQ(m_Reporter.GetReportFormat(), TRV_INFINITE);
    EXPECT_EQ(m_Reporter.GetReportMode(), TRV_INFINITE);
    EXPECT_EQ(m_Reporter.GetExportLevels(), TRV_INFINITE);
    EXPECT_EQ(m_Reporter.GetFilesPerDir(), TRV_INFINITE);
    EXPECT_EQ(m_Reporter.GetFileFlags(), 1556u);
    EXPECT_EQ(m_Reporter.GetCatMode(), TRV_INFINITE);
    EXPECT_EQ(m_Reporter.GetManageReports(), 0);
    EXPECT_EQ(m_Reporter.GetConfig(), &m_Setup.Product);

    // Two options are moved off their starting values before the copy is made; with defaults, a
    // copy that lost them would look the same as one that kept them.
    m_Reporter.SetFilesPerDir(3);
    m_Reporter.SetCompress(1);
    TRV_SizeReporter copy(m_Reporter);
    EXPECT_EQ(copy.GetFilesPerDir(), 3u);
    EXPECT_EQ(copy.GetCompress(), 1);
    EXPECT_EQ(copy.GetProcessStatus(), TRV_SIZE_REPORTER_IDLE);
}

// The native format is always the detailed tree, and the saved file loads.
TEST_F(SizeReporterTest, NativeFormatForcesTheDetailedMode)
{
    std::string path = m_Setup.Dir / "native.qrp";
    // The compact tree is asked for on purpose: the mode read back afterwards differs from the
    // requested one, which shows that the format overrides the argument.
    ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_NATIVE, TRV_SIZE_MODE_COMPACT_TREE, path),
              TRV_SIZE_REPORTER_DONE);
    EXPECT_EQ(m_Reporter.GetReportMode(), TRV_SIZE_MODE_DETAILED_TREE);
    EXPECT_EQ(m_Reporter.GetProgress(), 100u);
    EXPECT_STREQ(m_Reporter.GetStatusString(), "Operation Successfully Completed");
    EXPECT_STREQ(m_Reporter.GetOperationName(), "Export");
    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    // Comparing dumps of both trees covers their contents, where a successful Load alone would
    // only show that the file could be parsed.
    EXPECT_EQ(DumpTree(loaded.GetSizeTree()), DumpTree(m_Setup.Report.GetSizeTree()));

    // A flat mode is saved as the detailed tree too.
    EXPECT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_NATIVE, 6, m_Setup.Dir / "flat.qrp"),
              TRV_SIZE_REPORTER_DONE);
    EXPECT_EQ(m_Reporter.GetReportMode(), TRV_SIZE_MODE_DETAILED_TREE);
}

TEST_F(SizeReporterTest, ARunningExportRefusesASecondStart)
{
    // The status is set by hand, so no export is really under way and the refusals can be checked
    // without timing or waiting.
    m_Reporter.SetProcessStatus(TRV_SIZE_REPORTER_RUNNING);
    ReportCapture capture;
    std::string path = m_Setup.Dir / "second.csv";
    EXPECT_EQ(m_Reporter.StartExport(&m_Setup.Report, TRV_REPORT_FORMAT_CSV, 5, path.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeReporter::StartExport: export manager is already running."));
    TRV_StringList list;
    EXPECT_EQ(m_Reporter.StartExport(&m_Setup.Report, TRV_REPORT_FORMAT_CSV, 5, &list), 0);
    EXPECT_EQ(m_Reporter.StartProcess(nullptr, &m_Setup.Report, 1, TRV_SIZE_SQL_LOAD), 0);
    // A refused start must leave the status alone; resetting it would make the reporter look free
    // while the first export still runs.
    EXPECT_EQ(m_Reporter.GetProcessStatus(), TRV_SIZE_REPORTER_RUNNING);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A string list receives the same lines a file would hold (a quoted field
// with a line break stays one string).
TEST_F(SizeReporterTest, StringListHoldsTheLinesOfTheFile)
{
    for (uint32_t mode : {1u, 5u, 6u, 7u}) {
        std::string path = m_Setup.Dir / ("lines" + std::to_string(mode) + ".csv");
        ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, mode, path), TRV_SIZE_REPORTER_DONE);
        TRV_StringList list;
        // The line put in beforehand must be gone after the export: if the run appended to the
        // list, the joined text would begin with "old line" and differ from the file.
        list.AddString("old line");
        ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, mode, &list), TRV_SIZE_REPORTER_DONE);
        std::string joined;
        // Each string gets back the line end the list does not store. A field with a break inside
        // keeps that break within its string, so the joined text still matches the file byte for
        // byte.
        for (const std::string& line : LinesReporter(&list))
            joined += line + "\n";
        EXPECT_EQ(joined, ReadText(path)) << mode;
    }
}

// Rows with IntoList set use formats that have no string-list form; the others give a file export
// an unknown format (42) or an unknown mode (9). The message names the offending number, so a row
// also shows which of the two values was rejected.
TEST_F(SizeReporterTest, UnknownFormatsAndModesFail)
{
    struct Case {
        uint32_t Format;
        uint32_t Mode;
        int IntoList;
        const char* Message;
    } cases[] = {
        {TRV_REPORT_FORMAT_XML, 5, 1, "TRV_SizeReporter: invalid report format - 5"},
        {TRV_REPORT_FORMAT_XML, 7, 1, "TRV_SizeReporter: invalid report format - 5"},
        {TRV_REPORT_FORMAT_NATIVE, 5, 1, "TRV_SizeReporter: invalid report format - 3"},
        {42, 1, 0, "TRV_SizeReporter: invalid report format - 42"},
        {TRV_REPORT_FORMAT_CSV, 9, 0, "TRV_SizeReporter: invalid report mode - 9"},
    };
    // One reporter serves every row, so a failed run must also leave it able to start the next
    // one.
    for (const Case& c : cases) {
        ReportCapture capture;
        TRV_StringList list;
        std::string path = m_Setup.Dir / "bad.out";
        uint32_t status = c.IntoList ? RunExport(&m_Reporter, &m_Setup.Report, c.Format, c.Mode, &list)
                                     : RunExport(&m_Reporter, &m_Setup.Report, c.Format, c.Mode, path);
        EXPECT_EQ(status, TRV_SIZE_REPORTER_FAILED) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_STREQ(m_Reporter.GetStatusString(), "Operation Failed");
        EXPECT_EQ(m_Reporter.GetProgress(), 0u);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// A failed export leaves an earlier file of that name as it was.
TEST_F(SizeReporterTest, AFailedExportKeepsTheOldFile)
{
    // Mode 9 is not a valid mode, which makes the export fail while a file of the target name
    // already exists.
    std::string path = m_Setup.Dir.WriteFile("keep.csv", "earlier report\n");
    ReportCapture capture;
    EXPECT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, 9, path), TRV_SIZE_REPORTER_FAILED);
    EXPECT_EQ(ReadText(path), "earlier report\n");
}

// The filtered figures go into the export only; the report's own totals
// are back afterwards.
TEST_F(SizeReporterTest, FilteredExportShowsFilteredTotalsAndRestoresTheReport)
{
    TRV_SizeReport& report = m_Setup.Report;
    // The report's own totals (6 files, 4.07 KB) differ from the filtered ones (2 files, 30
    // bytes), so each check below can tell which set it sees. The exported lines must carry the
    // filtered pair, and the fields read afterwards the original pair.
    report.GetResults()->AddField("Total Files", "6", 0);
    report.GetResults()->AddField("Total Space", "4.07 KB", 0);
    report.SetFilterFiles(2);
    report.SetFilterSpace(30);
    m_Reporter.SetFilterActive(1);
    TRV_StringList list;
    ASSERT_EQ(RunExport(&m_Reporter, &report, TRV_REPORT_FORMAT_CSV, 5, &list), TRV_SIZE_REPORTER_DONE);
    std::vector<std::string> lines = LinesReporter(&list);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Files,2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Space,30 Bytes"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "File Filter,On"), lines.end());
    EXPECT_STREQ(report.GetResults()->GetField("Total Files"), "6");
    EXPECT_STREQ(report.GetResults()->GetField("Total Space"), "4.07 KB");
}

// Without a filter at most ten categories are taken, from the front: 12 give "Top 10", while
// exactly 10 are all of them and lose the "Top". With the filter only selected records among the
// first Count are taken, so Count 5 reaches record 3 but not record 7. The All argument overrides
// both the limit of ten and the filter: in the last row record 0 is taken although it is not
// selected. The title uses the singular for exactly one.
TEST_F(SizeReporterTest, FillExpCatsChoosesAndTitlesTheCategories)
{
    std::vector<tagTRV_CLS_CATEGORY> records(12);
    std::vector<tagTRV_CLS_CATEGORY*> array;
    for (auto& record : records)
        array.push_back(&record);
    records[3].Selected = 1;
    records[7].Selected = 1;
    struct Case {
        uint32_t Count;
        int Filter;
        int All;
        const char* Title;
        std::vector<uint32_t> Taken;
    } cases[] = {
        {12, 0, 0, "Top 10 File Categories", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10, 0, 0, "10 File Categories", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 0, 0, "1 File Category", {0}},
        {0, 0, 0, "0 File Categories", {}},
        {12, 1, 0, "2 Selected File Categories", {3, 7}},
        {5, 1, 0, "1 Selected File Category", {3}},
        {12, 0, 1, "12 File Categories", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {1, 1, 1, "1 File Category", {0}},
    };
    for (const Case& c : cases) {
        m_Reporter.SetFilterActive(c.Filter);
        TRV_List<tagTRV_CLS_CATEGORY*> list;
        char title[260] = {};
        ASSERT_EQ(m_Reporter.FillExpCats(array.data(), c.Count, &list, title, sizeof(title), c.All), 1);
        EXPECT_STREQ(title, c.Title);
        std::vector<uint32_t> taken;
        // The list holds pointers into records, so subtracting the start of the vector gives each
        // one's index. This holds only while records is not resized after array was filled.
        for (auto* node = list.GetHead(); node; node = node->m_Next)
            taken.push_back(static_cast<uint32_t>(node->m_Item - records.data()));
        EXPECT_EQ(taken, c.Taken) << c.Title;
    }
}

// Pruning keeps the newest generated reports up to the limit and never
// touches other files, nor anything when the output has a name of the
// user's own.
TEST_F(SizeReporterTest, ManageReportFilesPrunesOnlyGeneratedNames)
{
    m_Setup.User.SetMaxReportFiles(5);
    m_Reporter.SetManageReports(1);
    const std::string prefix = "Harbrook Disk Space Analysis Report ";
    std::vector<std::string> generated;
    auto now = std::filesystem::file_time_type::clock::now();
    // Makes seven generated names, 01-DEC to 07-DEC, with modification times from 100 hours ago up
    // to 94 hours ago, so a higher index is a newer file. Index 3 carries a "_2" before the
    // extension and must still count as a generated name.
    for (int i = 0; i < 7; ++i) {
        std::string name = prefix + "0" + std::to_string(i + 1) + "-DEC-2026 0102" + std::to_string(10 + i) +
                           (i == 3 ? "_2" : "") + ".csv";
        std::string path = m_Setup.Dir.WriteFile(name, "x\n");
        std::filesystem::last_write_time(path, now - std::chrono::hours(100 - i));
        generated.push_back(name);
    }
    // Near misses of the generated pattern: an unrelated name, one without date and time, one with
    // another prefix and one with another extension. Their times are set 1000 hours back, so if
    // one were taken for a report it would be the first to go.
    std::vector<std::string> foreign = {"notes.csv", "Harbrook Disk Space Analysis Report.csv",
                                        "Other Disk Space Analysis Report 01-DEC-2026 010203.csv",
                                        "Harbrook Disk Space Analysis Report 01-DEC-2026 010203.txt"};
    for (const std::string& name : foreign) {
        std::string path = m_Setup.Dir.WriteFile(name, "mine\n");
        std::filesystem::last_write_time(path, now - std::chrono::hours(1000));
    }

    // A name the user chose: nothing is pruned.
    ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, 5, m_Setup.Dir / "my report.csv"),
              TRV_SIZE_REPORTER_DONE);
    // Seven generated files, four foreign ones and the new export: 12 in all, although seven
    // already exceeds the limit of 5.
    EXPECT_EQ(m_Setup.Dir.Entries().size(), 7u + foreign.size() + 1u);

    std::string newest = prefix + "17-DEC-2026 013000.csv";
    ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, 5, m_Setup.Dir / newest),
              TRV_SIZE_REPORTER_DONE);
    // With the new export there are eight generated reports; the limit of 5 removes the three
    // oldest, indexes 0 to 2. The new file counts towards the limit itself.
    std::vector<std::string> expected = {generated[3], generated[4], generated[5], generated[6], newest,
                                         "my report.csv"};
    expected.insert(expected.end(), foreign.begin(), foreign.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> entries = m_Setup.Dir.Entries();
    // Both sides are sorted, so the comparison does not depend on the order in which the directory
    // is listed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
}

// No limit, or pruning not asked for: every file stays.
TEST_F(SizeReporterTest, PruningNeedsTheFlagAndALimit)
{
    // The first row asks for pruning with an unlimited count, the second has a limit of 0 but the
    // flag off; a limit applied without looking at the flag would show up there.
    struct Case {
        uint32_t Limit;
        int Manage;
    } cases[] = {{TRV_INFINITE, 1}, {0, 0}};
    for (int i = 0; i < 3; ++i)
        m_Setup.Dir.WriteFile("Harbrook Disk Space Analysis Report 01-DEC-2026 01020" + std::to_string(i) + ".csv",
                              "x\n");
    for (const Case& c : cases) {
        m_Setup.User.SetMaxReportFiles(c.Limit);
        m_Reporter.SetManageReports(c.Manage);
        ASSERT_EQ(RunExport(&m_Reporter, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, 5,
                            m_Setup.Dir / "Harbrook Disk Space Analysis Report 17-DEC-2026 010203.csv"),
                  TRV_SIZE_REPORTER_DONE);
        // Three files from the loop plus the export make 4. The second row exports to the same
        // name again and replaces that file, so the count stays the same.
        EXPECT_EQ(m_Setup.Dir.Entries().size(), 4u) << c.Limit;
    }
}

class SizeReporterSqlTest : public SqlReportTest {};

// Saves a report, then loads it into an empty one under the id the save gave it, and compares the
// totals of both trees. The same reporter runs all three operations, so each has to finish before
// the next start, which would otherwise be refused.
TEST_P(SizeReporterSqlTest, SavesAndLoadsThroughTheReportDatabase)
{
    SizeExportSetup setup;
    TRV_SizeReporter reporter(&setup.Product, &setup.User, &setup.Params);
    ASSERT_EQ(reporter.StartProcess(m_Sql.get(), &setup.Report, 0, TRV_SIZE_SQL_SAVE), 1);
    EXPECT_TRUE(StartedStatus(reporter.GetStatusString(), "Exporting Report, Please Wait ..."));
    // StartProcess returns once the run has begun, so its return value says nothing about the
    // outcome; the status has to leave running before it can be judged.
    while (reporter.GetProcessStatus() == TRV_SIZE_REPORTER_RUNNING)
        reporter.Wait(100);
    reporter.StopAll();
    ASSERT_EQ(reporter.GetProcessStatus(), TRV_SIZE_REPORTER_DONE);
    EXPECT_STREQ(reporter.GetOperationName(), "Export");
    EXPECT_EQ(reporter.GetReportFormat(), TRV_REPORT_FORMAT_ODBC);
    // The save was started with id 0; the id the load needs is read from the report once the save
    // is done.
    uint32_t id = setup.Report.GetReportId();

    TRV_SizeReport loaded(&setup.Product, &setup.User, &setup.Params);
    ASSERT_EQ(reporter.StartProcess(m_Sql.get(), &loaded, id, TRV_SIZE_SQL_LOAD), 1);
    EXPECT_TRUE(StartedStatus(reporter.GetStatusString(), "Loading Report, Please Wait ..."));
    EXPECT_STREQ(reporter.GetOperationName(), "Load");
    while (reporter.GetProcessStatus() == TRV_SIZE_REPORTER_RUNNING)
        reporter.Wait(100);
    reporter.StopAll();
    ASSERT_EQ(reporter.GetProcessStatus(), TRV_SIZE_REPORTER_DONE);
    EXPECT_EQ(loaded.GetSizeTree()->GetTotalFiles(), setup.Report.GetSizeTree()->GetTotalFiles());
    EXPECT_EQ(loaded.GetSizeTree()->GetTotalSpace(), setup.Report.GetSizeTree()->GetTotalSpace());

    // An unknown SQL operation fails.
    ASSERT_EQ(reporter.StartProcess(m_Sql.get(), &loaded, id, 3), 1);
    // The start itself succeeds even for an unknown operation; the failure appears only in the
    // status after the run.
    while (reporter.GetProcessStatus() == TRV_SIZE_REPORTER_RUNNING)
        reporter.Wait(100);
    EXPECT_EQ(reporter.GetProcessStatus(), TRV_SIZE_REPORTER_FAILED);
}

// Runs the database test once for each server that SqlServers() returns, with ParamName supplying
// the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, SizeReporterSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);

}  // namespace
