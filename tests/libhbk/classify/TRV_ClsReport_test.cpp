/*
 * Fills classification reports with test data, stores them, loads the result into fresh objects
 * and compares text dumps of both sides. Storage is either a native file or database tables, and a
 * flag on Load decides whether the entries come back or just the surrounding data and totals. A
 * reporter handed to Save bounds how deep and how much is written, while a null one sets no bound.
 * The database tests run once per configured server, first by direct calls and then through a
 * reporter that works in the background and has to be polled until it is done.
 */
#include "classify/TRV_ClsReport.h"

#include <gtest/gtest.h>

#include <string>

#include "classify/export/TRV_ClsReporter.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using namespace cls_test;

TEST(TRV_ClsReport, ResultsSummaryInOrder)
{
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    // In milliseconds: 3600000 + 2 * 60000 + 3 * 1000 + 4 is one hour, two minutes, three seconds
    // and four, shown as 1:02:03.004. The 331.6 below is rounded to 332.
    report.SetProcessTime(3723004);
    report.SetFilesPerSec(331.6);
    ASSERT_EQ(report.UpdateResults(), 1);
    const TRV_ConfigObj* results = report.GetResults();
    const char* names[] = {"Date",      "Time",      "Total Files", "Total Space", "Performance",
                           "Process Time", "Host Name", "User Name", "Command",     "Input Dirs"};
    // Checked before the loop because the loop trusts the count of 10 for both the fields and the
    // names array. The order matters as well as the set, so fields are fetched by index.
    ASSERT_EQ(results->GetFieldCount(), 10u);
    for (uint32_t i = 0; i < 10; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(results->GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), names[i]);
    }
    EXPECT_STREQ(results->GetField("Total Files"), "12");
    EXPECT_STREQ(results->GetField("Performance"), "332 Files/Sec");
    EXPECT_STREQ(results->GetField("Process Time"), "1:02:03.004");
    // The comma and the quotes must come back raw, so any quoting is left to the code that writes
    // a particular format.
    EXPECT_STREQ(results->GetField("Command"), "Classify, \"shares\"");
}

TEST(TRV_ClsReport, NativeFileRoundTripsTheWholeReport)
{
    TempDir dir;
    const std::string path = dir / "cls.qrp";
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
    EXPECT_EQ(report.IsSaved(), 1);

    // A separate object, so that whatever it holds can only have come from the file.
    TRV_ClsReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    EXPECT_EQ(loaded.IsLoaded(), 1);
    EXPECT_EQ(ReportText(&loaded), ReportText(&report));
    // The number after each path is the kind of input: 0 for a directory, 1 for a single file. The
    // comma inside the second path shows that it isn't split there.
    EXPECT_EQ(Inputs(&loaded), "/srv/share=0\n/srv/other,dir=0\n/srv/single.txt=1\n");
    EXPECT_STREQ(loaded.GetPluginName(), "Test Plug-in");
    EXPECT_STREQ(loaded.GetResultsModule()->GetModuleName(), "Test Plug-in");
    EXPECT_EQ(loaded.GetSortingMode(), 2u);
    EXPECT_STREQ(loaded.GetVersion(), "2.0");
    EXPECT_STREQ(loaded.GetCommandName(), "Classify, \"shares\"");
    EXPECT_STREQ(loaded.GetResults()->GetField("Total Files"), "12");

    // The state object names the inputs per kind, each counted from 1.
    std::string state;
    for (const std::string& line : StoredLines(path))
        state += line + "\n";
    for (const char* key : {"InputDir_1", "InputDir_2", "InputFile_1", "PluginName", "SortingMode"})
        EXPECT_NE(state.find(key), std::string::npos) << key;
    // There is one file input among three, so a second file key would mean a directory was stored
    // under the wrong kind.
    EXPECT_EQ(state.find("InputFile_2"), std::string::npos);

    // Without the data flag: header, inputs and owners; an empty tree with
    // the report's totals.
    TRV_ClsReport header(nullptr, nullptr, nullptr);
    ASSERT_EQ(header.Load(path.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(header.GetResultsModule()->GetClassList()->Count(), 0u);
    EXPECT_EQ(header.GetResultsModule()->GetGroupList()->Count(), 0u);
    // No classes were loaded, so 12 can't be a sum over the tree and has to come from the stored
    // totals.
    EXPECT_EQ(header.GetResultsModule()->GetTotalFiles(), 12u);
    EXPECT_EQ(UsersText(*header.GetUserList()), UsersText(*report.GetUserList()));
    EXPECT_EQ(Inputs(&header), Inputs(&report));
}

// Export levels and files per class come from the reporter: with levels 1
// the path hash is written in its empty form and no entries follow.
TEST(TRV_ClsReport, ReporterLevelsBoundWhatIsSaved)
{
    TempDir dir;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    // One pair of bounds and whether directories are expected after loading. Either bound alone is
    // enough to drop them: {1, 100} stops above the classes and {5, 0} allows no files in them.
    // The largest 32-bit value must act as a very high bound.
    struct Case {
        uint32_t Levels;
        uint32_t FilesPerClass;
        bool Paths;
    } cases[] = {{1, 100, false}, {5, 0, false}, {5, 100, true}, {0xFFFFFFFF, 0xFFFFFFFF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Levels) + "/" + std::to_string(c.FilesPerClass));
        // Created anew for each case so that no bound carries over from the one before.
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        reporter.SetExportLevels(c.Levels);
        reporter.SetFilesPerClass(c.FilesPerClass);
        // The name is the same in each pass, so later saves must also replace an existing file; a
        // leftover would give the next case the wrong paths.
        const std::string path = dir / "bounded.qrp";
        uint32_t error = 0;
        ASSERT_EQ(report.Save(path.c_str(), &reporter, nullptr, &error), 1);
        TRV_ClsReport loaded(nullptr, nullptr, nullptr);
        ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
        EXPECT_EQ(loaded.GetPathHash()->GetPathCount() > 0, c.Paths);
        // Bounds cut the entries but not the totals, so 12 holds even when no file was written.
        EXPECT_EQ(loaded.GetResultsModule()->GetTotalFiles(), 12u);
    }
}

// A report without files is written to a file but not to the database.
TEST(TRV_ClsReport, EmptyReportSavesToAFile)
{
    TempDir dir;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Save((dir / "empty.qrp").c_str(), nullptr, nullptr, &error), 1);
    TRV_ClsReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load((dir / "empty.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetResultsModule()->GetClassList()->Count(), 0u);
}

TEST(TRV_ClsReport, MergeAddsTotalsAndClasses)
{
    TRV_ClsReport first(nullptr, nullptr, nullptr);
    TRV_ClsReport second(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    // The third argument is the number of files, here 6 and 3, giving 9 after the merge and 9 *
    // 4096 = 36864 bytes.
    FillReport(&first, &plugin, 6);
    FillReport(&second, &plugin, 3);
    ASSERT_EQ(first.MergeReport(&second), 1);
    EXPECT_EQ(first.GetTotalFiles(), 9u);
    EXPECT_EQ(first.GetTotalSpace(), 9u * 4096);
    // The tree is checked too, since a merge that added up just the totals would already have
    // passed the lines above.
    TRV_ClsResultsClass* cls = nullptr;
    ASSERT_EQ(first.GetResultsModule()->GetClass("Plain", &cls), 1);
    EXPECT_EQ(cls->GetFileCount(), 3u);
}

// Adds nothing to the base, which supplies the connection; it exists to give these tests a suite
// name of their own to instantiate.
class ClsReportSqlTest : public SqlReportTest {};

TEST_P(ClsReportSqlTest, TablesRoundTripTheWholeReport)
{
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    // Read after Save, because the id belongs to the stored report. It is the key for Load and
    // part of the table names, so id 7 would use rp_7_dirs.
    uint32_t id = report.GetReportId();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports WHERE type = 203"), 1);
    EXPECT_GT(Count("SELECT COUNT(*) FROM rp_" + std::to_string(id) + "_dirs"), 0);

    TRV_ClsReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(m_Sql.get(), nullptr, id, 1), 1);
    EXPECT_EQ(ReportText(&loaded), ReportText(&report));
    EXPECT_STREQ(loaded.GetPluginName(), "Test Plug-in");
    EXPECT_EQ(loaded.GetSortingMode(), 2u);
    EXPECT_STREQ(loaded.GetCommandName(), "Classify, \"shares\"");

    // The native form of the loaded report equals that of the original.
    TempDir dir;
    uint32_t error = 0;
    TRV_ClsReport fromFile(nullptr, nullptr, nullptr);
    // Crosses the two storages: what came from the tables goes to a file and back, and must still
    // match the report that was filled in memory.
    ASSERT_EQ(loaded.Save((dir / "a.qrp").c_str(), nullptr, nullptr, &error), 1);
    ASSERT_EQ(fromFile.Load((dir / "a.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(ReportText(&fromFile), ReportText(&report));

    // Without data: counts, no entries, no directories.
    TRV_ClsReport counts(nullptr, nullptr, nullptr);
    ASSERT_EQ(counts.Load(m_Sql.get(), nullptr, id, 0), 1);
    EXPECT_EQ(counts.GetPathHash()->GetPathCount(), 0u);
    // The original still holds its entries, so both dumps are taken with false to compare them on
    // equal terms.
    EXPECT_EQ(ReportText(&counts, false), ReportText(&report, false));

    // Levels 1 through a reporter: no directory rows.
    TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
    reporter.SetExportLevels(1);
    // The same report is saved a second time, and the changed time sets the two stored reports
    // apart.
    report.SetTime("10:11:13");
    ASSERT_EQ(report.Save(m_Sql.get(), &reporter), 1);
    // The id is asked for again, because the earlier variable names the first save, whose
    // directory table does have rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_" + std::to_string(report.GetReportId()) + "_dirs"), 0);
}

TEST_P(ClsReportSqlTest, ThroughTheReporterThread)
{
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    FillReport(&report, &plugin);
    TRV_ClsReporter saver(nullptr, nullptr, nullptr);
    // Saving has no stored report to name yet, so TRV_INFINITE takes the place of the id that the
    // load below passes.
    ASSERT_EQ(saver.StartProcess(m_Sql.get(), &report, TRV_INFINITE, TRV_CLS_SQL_SAVE), 1);
    EXPECT_STREQ(saver.GetOperationName(), "Export");
    // The work goes on after StartProcess returns, so the report must stay alive and untouched
    // until then. Any status but running ends the loop, which is why the next line still has to
    // tell success from failure.
    while (saver.GetProcessStatus() == TRV_CLS_REPORTER_RUNNING)
        saver.Wait(50);
    ASSERT_EQ(saver.GetProcessStatus(), TRV_CLS_REPORTER_DONE);

    TRV_ClsReport loaded(nullptr, nullptr, nullptr);
    TRV_ClsReporter loader(nullptr, nullptr, nullptr);
    ASSERT_EQ(loader.StartProcess(m_Sql.get(), &loaded, report.GetReportId(), TRV_CLS_SQL_LOAD), 1);
    EXPECT_STREQ(loader.GetOperationName(), "Load");
    EXPECT_TRUE(StartedStatus(loader.GetStatusString(), "Loading Report, Please Wait ..."));
    while (loader.GetProcessStatus() == TRV_CLS_REPORTER_RUNNING)
        loader.Wait(50);
    ASSERT_EQ(loader.GetProcessStatus(), TRV_CLS_REPORTER_DONE);
    EXPECT_EQ(ReportText(&loaded), ReportText(&report));
}

INSTANTIATE_TEST_SUITE_P(Servers, ClsReportSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
