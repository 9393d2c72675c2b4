/*
 * Follows a search report through its life: filling it from an operation and its tasks, deleting
 * and cloning results, and saving and loading it as a native file or in SQL tables. Most checks
 * compare a text dump of the results, together with the inputs and the space total, between the
 * report and its copy. Deleted results keep their index in the live report but are dropped by each
 * stored form and by a clone. Exports and SQL transfers go through a reporter that works in the
 * background, so its outcome is known only after WaitDone.
 */
#include "search/TRV_SearchReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/TRV_SearchOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"

namespace {

// The value of a field as text. A missing field gives "(none)", so it can be told from one that is
// there but empty.
std::string Field(const TRV_ConfigObj* object, const char* name)
{
    std::string value;
    return object->GetField(name, &value) ? value : "(none)";
}

// One "name=number" line for each input, in list order, so that comparing two reports also catches
// a changed order. A null name is written as an empty one.
std::string Inputs(TRV_SearchReport* report)
{
    std::string out;
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Name ? node->m_Name : "") + "=" + std::to_string(node->m_Item) + "\n";
    return out;
}

}  // namespace

TEST(TRV_SearchReport, ResultLimitStopsAddingAndChangesNothing)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    TRV_SearchOperation operation(nullptr);
    // The first two adds are accepted and the third is refused with an error code. Count and space
    // stay at 2 and 2 * 10 = 20, so the refused task must not be counted before the limit is
    // checked.
    operation.SetMaxSearchResult(2);
    TRV_FileTask task(TRV_FILE_TASK_SCAN);
    task.SetFullName("/d/f");
    task.SetDirName("/d");
    task.SetFileName("f");
    task.SetSize(10);
    tagTRV_SEARCH_RESULT result{};
    uint32_t error = 0;
    ASSERT_EQ(report.AddResult(&operation, &task, "owner", &result, &error), 1);
    ASSERT_EQ(report.AddResult(&operation, &task, "owner", &result, &error), 1);
    EXPECT_EQ(report.AddResult(&operation, &task, "owner", &result, &error), 0);
    EXPECT_EQ(error, 100174u);
    EXPECT_EQ(report.GetResultCount(), 2u);
    EXPECT_EQ(report.GetResultsSpace(), 20u);
}

TEST(TRV_SearchReport, DeletedResultsLeaveSpaceStoredFormsAndClones)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    const uint64_t space = report.GetResultsSpace();
    // Deleting the same result again still returns 1 but must not take its size off a second time:
    // the space falls by 3007 once.
    ASSERT_EQ(report.DeleteResult(3), 1);
    ASSERT_EQ(report.DeleteResult(3), 1);  // once only
    // GetResultCount is the range of valid indexes and keeps counting deleted results;
    // GetLiveResultCount leaves them out.
    EXPECT_EQ(report.GetResultCount(), 8u);
    EXPECT_EQ(report.GetLiveResultCount(), 7u);
    EXPECT_EQ(report.GetResultsSpace(), space - 3007);
    // Clone hands over a new report that the caller has to free.
    std::unique_ptr<TRV_SearchReport> clone(report.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetResultCount(), 7u);
    // The dumps agree although the clone's ids have moved, so the dump depends neither on ids nor
    // on deleted entries.
    EXPECT_EQ(DumpResults(*clone), DumpResults(report));
    EXPECT_EQ(clone->GetResultsSpace(), report.GetResultsSpace());
    EXPECT_EQ(Inputs(clone.get()), Inputs(&report));
    tagTRV_FILE_FIND_RESULT* r = nullptr;
    // Old result 3 is gone, so old result 4 has taken its place in the clone, with an id that
    // equals its new index.
    ASSERT_EQ(clone->GetResult(3, &r), 1);
    EXPECT_EQ(r->ResultId, 3u);  // renumbered

    ReportCapture capture;
    // Ids run from 0 to 7, and 8 is the first one outside.
    EXPECT_EQ(report.DeleteResult(8), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchReport::DeleteResult: Invalid search result id - 8"));
}

TEST(TRV_SearchReport, ResultInfoNamesTheFileItsDirectoryAndKnownOwner)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    TRV_ConfigObj info("Info", nullptr);
    ASSERT_EQ(report.GetResultInfo(1, &info), 1);
    EXPECT_EQ(Field(&info, "Name"), "with blank, comma.csv");
    EXPECT_EQ(Field(&info, "Directory"), "/srv/b/with blank");
    EXPECT_EQ(Field(&info, "Owner"), "alice");
    EXPECT_NE(Field(&info, "Size"), "(none)");
    EXPECT_NE(Field(&info, "Last Modified").find("2024"), std::string::npos);
    // Fetched by index because the order of the fields is part of what is promised, not just their
    // presence.
    const char* names[] = {"Name", "Directory", "Size", "Created", "Last Modified", "Last Accessed", "Owner"};
    for (uint32_t i = 0; i < 7; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(info.GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), names[i]);
    }

    tagTRV_FILE_FIND_RESULT* r = nullptr;
    ASSERT_EQ(report.GetResult(1, &r), 1);
    // An id that the user list does not know. The owner field must then be left out, and since the
    // same info object is filled again, this also shows that the earlier "alice" does not linger.
    r->UserId = 99;
    ASSERT_EQ(report.GetResultInfo(1, &info), 1);
    EXPECT_EQ(Field(&info, "Owner"), "(none)");

    ReportCapture capture;
    EXPECT_EQ(report.GetResultInfo(50, &info), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchReport::GetFileInfo: Invalid search result id - 50"));
}

TEST(TRV_SearchReport, ResultsSummaryShowsTheRun)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    report.SetResultsSignature("abc");
    // The summary is a stored object, not computed on reading. A changed signature shows up only
    // after this call.
    report.UpdateResults();
    const char* names[] = {"Date",        "Time",         "Results",   "Disk Space", "Total Files",
                           "Total Space", "Performance",  "Process Time", "Host Name", "User Name",
                           "Command",     "Input Dirs",   "Input Signature", "Results Signature"};
    const TRV_ConfigObj* results = report.GetResults();
    ASSERT_EQ(results->GetFieldCount(), 14u);
    for (uint32_t i = 0; i < 14; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(results->GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), names[i]);
    }
    EXPECT_EQ(Field(results, "Results"), "8");
    // An empty signature takes its row away instead of showing a blank one, so 14 fields become
    // 13.
    report.SetResultsSignature("");
    report.UpdateResults();
    EXPECT_EQ(report.GetResults()->GetFieldCount(), 13u);
}

TEST(TRV_SearchReport, OperationFormFillsTheHeader)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    TRV_SearchOperation operation(nullptr);
    // The operation's name ends up both as the command name and as the label of the report.
    operation.SetName("Finder");
    operation.SetReportTitle("My Search");
    operation.SetSearchFlags(0x04 | 0x08);
    operation.SetMaxDisplayResult(55);
    operation.GetInputs()->AddItemToTail(0u, "/srv/in");
    // The last number is the speed. It is shown rounded to a whole number, so 66.6 becomes "67
    // Files/Sec".
    ASSERT_EQ(report.UpdateResults(&operation, 3, 100, 5000, 1500, 66.6), 1);
    EXPECT_EQ(report.GetSearchedDirs(), 3u);
    EXPECT_EQ(report.GetTotalFiles(), 100u);
    EXPECT_STREQ(report.GetReportTitle(), "My Search");
    EXPECT_STREQ(report.GetCommandName(), "Finder");
    EXPECT_STREQ(report.GetLabel(), "Finder");
    EXPECT_EQ(report.GetShowUsers(), 1);
    EXPECT_EQ(report.GetSearchFlags(), 0x0Cu);
    EXPECT_EQ(report.GetMaxDisplayResult(), 55u);
    EXPECT_EQ(Inputs(&report), "/srv/in=0\n");
    EXPECT_NE(report.GetDate()[0], '\0');
    EXPECT_EQ(Field(report.GetResults(), "Performance"), "67 Files/Sec");
}

// The report keeps the rules it searched with as one line (a nested list in
// parentheses, joined by its logic), shows them in its summary and keeps
// them in its file.
TEST(TRV_SearchReport, RulesOfTheRunAreShownAndStored)
{
    TRV_SearchOperation operation(nullptr);
    operation.SetName("Finder");
    operation.GetInputs()->AddItemToTail(0u, "/srv/in");
    TRV_SearchRuleFactory factory(nullptr, 1);
    // One plain rule next to a nested list, with different logic at each level, so that a mix-up
    // of the joining words or missing parentheses would show in the text.
    test_support::ParsedXml doc("<rules logic='OR'><extension>txt</extension>"
                                "<rules logic='AND'><size op='GT'>Bytes(1000)</size><extension>log</extension></rules>"
                                "</rules>");
    ASSERT_TRUE(doc.Parsed());
    ASSERT_EQ(operation.GetSearchRules()->ImportXml(doc.Root(), &factory), 1);
    const std::string rules = TRV_SearchReport::DescribeRules(operation.GetSearchRules());
    // The description is not a copy of the XML: the extensions come out in capitals, and
    // Bytes(1000) is written as "1000 Bytes".
    EXPECT_EQ(rules, "File Extension Equals: TXT OR (Files With Size More Than 1000 Bytes AND File Extension "
                     "Equals: LOG)");

    TRV_SearchReport report(nullptr, nullptr, nullptr);
    ASSERT_EQ(report.UpdateResults(&operation, 1, 2, 3, 4, 5.0), 1);
    EXPECT_EQ(report.GetSearchRules(), rules);
    EXPECT_EQ(Field(report.GetResults(), "Search Rules"), rules);
    TempDir dir;
    const std::string path = dir / "rules.qrp";
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1);
    TRV_SearchReport loaded(nullptr, nullptr, nullptr);
    // Loading with 0 leaves the results out. The rules must still be there, so they have to be
    // stored with the header.
    ASSERT_EQ(loaded.Load(path.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(Field(loaded.GetResults(), "Search Rules"), rules);
    // A search without rules names none.
    TRV_SearchOperation none(nullptr);
    // The report that had rules is updated again on purpose: the old "Search Rules" row has to go,
    // not merely stay unset in a new report.
    ASSERT_EQ(report.UpdateResults(&none, 1, 2, 3, 4, 5.0), 1);
    TRV_Field* field = nullptr;
    EXPECT_EQ(report.GetResults()->GetFieldByName("Search Rules", &field), 0);
}

TEST(TRV_SearchReport, NativeFileRoundTripsTheWholeReport)
{
    // With 0x18 the rule and match texts are stored, with 0 they are not; everything else has to
    // come back the same in both rounds.
    for (uint32_t flags : {0x18u, 0u}) {
        TRV_SearchReport report(nullptr, nullptr, nullptr);
        FillSearchReport(&report);
        report.SetSearchFlags(flags);
        report.SetMaxDisplayResult(77);
        // Leaves seven of the eight sample results, the number that saving, progress and loading
        // are measured against.
        ASSERT_EQ(report.DeleteResult(5), 1);
        TempDir dir;
        const std::string path = dir / "search.qrp";
        uint32_t error = 0;
        MaxProgress saving;
        ASSERT_EQ(report.Save(path.c_str(), nullptr, &saving, &error), 1);
        EXPECT_EQ(report.IsSaved(), 1);
        // As many progress calls as there are live results, with the percentage ending at 100.
        EXPECT_EQ(saving.m_Calls, 7u);
        EXPECT_EQ(saving.m_Max, 100u);

        TRV_SearchReport loaded(nullptr, nullptr, nullptr);
        MaxProgress loading;
        ASSERT_EQ(loaded.Load(path.c_str(), 1, &loading, &error), 1);
        EXPECT_EQ(loading.m_Max, 100u);
        EXPECT_EQ(loaded.IsLoaded(), 1);
        EXPECT_EQ(loaded.GetResultCount(), 7u);
        EXPECT_EQ(loaded.GetResultsSpace(), report.GetResultsSpace());
        EXPECT_EQ(loaded.GetSearchFlags(), flags);
        EXPECT_EQ(loaded.GetMaxDisplayResult(), 77u);
        EXPECT_STREQ(loaded.GetVersion(), "3.0");
        EXPECT_STREQ(loaded.GetCommandName(), "Find, \"files\"");
        EXPECT_EQ(Inputs(&loaded), Inputs(&report));
        // Rule and match texts come back only with their flags.
        if (!flags) {
            // Done only after saving, so the file was written from a report that still had its
            // texts. Clearing them here turns the original into what the loaded copy should look
            // like.
            for (uint32_t i = 0; i < report.GetResultCount(); ++i) {
                tagTRV_FILE_FIND_RESULT* r = nullptr;
                ASSERT_EQ(report.GetResult(i, &r), 1);
                r->RuleName = nullptr;
                r->MatchData = nullptr;
            }
        }
        EXPECT_EQ(DumpResults(loaded), DumpResults(report));

        // Header and owners only.
        TRV_SearchReport header(nullptr, nullptr, nullptr);
        // With 0 no result is read, yet the space total is right, so it comes from the stored
        // header and is not summed up from records.
        ASSERT_EQ(header.Load(path.c_str(), 0, nullptr, &error), 1);
        EXPECT_EQ(header.GetResultCount(), 0u);
        EXPECT_EQ(header.GetUserList()->Count(), 3u);
        EXPECT_EQ(header.GetResultsSpace(), report.GetResultsSpace());
        EXPECT_EQ(Field(header.GetResults(), "Host Name"), "host");
    }
}

TEST(TRV_SearchReport, NativeExportThroughTheReporter)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    TempDir dir;
    const std::string path = dir / "exported.qrp";
    // Returns when the file is complete, so it can be loaded at once; the reporter used directly
    // below has to be waited for.
    ASSERT_EQ(report.Export(path.c_str(), TRV_REPORT_FORMAT_NATIVE, 0, nullptr), 1);
    TRV_SearchReport loaded(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(DumpResults(loaded), DumpResults(report));

    // One job per reporter.
    ReportCapture capture;
    TRV_SearchReporter reporter(nullptr, nullptr, nullptr);
    ASSERT_EQ(reporter.StartExport(&report, TRV_REPORT_FORMAT_NATIVE, 5, (dir / "second.qrp").c_str()), 1);
    // WaitDone gives 1 for a job that worked and 0 for one that failed; GetStatusString has the
    // matching text.
    EXPECT_EQ(reporter.WaitDone(), 1u);
    EXPECT_STREQ(reporter.GetStatusString(), "Operation Successfully Completed");
    // The first job has ended by now and the reporter still refuses another one, so each further
    // export below gets a reporter of its own.
    EXPECT_EQ(reporter.StartExport(&report, TRV_REPORT_FORMAT_NATIVE, 5, (dir / "third.qrp").c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchReporter::StartExport: export manager is already running."));

    // The native form has no string-list output; an unknown mode fails.
    TRV_StringList lines;
    TRV_SearchReporter toList(nullptr, nullptr, nullptr);
    // Starting succeeds even for a job that cannot be done. The format is judged in the
    // background, and the failure appears in WaitDone and in the captured message.
    ASSERT_EQ(toList.StartExport(&report, TRV_REPORT_FORMAT_NATIVE, 5, &lines), 1);
    EXPECT_EQ(toList.WaitDone(), 0u);
    EXPECT_TRUE(capture.Contains("TRV_SearchReporter::DoProcessFull: invalid report format - 3"));
    TRV_SearchReporter badMode(nullptr, nullptr, nullptr);
    // The mode is refused before any output is opened, which is why no file may be left behind.
    ASSERT_EQ(badMode.StartExport(&report, TRV_REPORT_FORMAT_NATIVE, 3, (dir / "x.qrp").c_str()), 1);
    EXPECT_EQ(badMode.WaitDone(), 0u);
    EXPECT_STREQ(badMode.GetStatusString(), "Operation Failed");
    EXPECT_TRUE(capture.Contains("TRV_SearchReporter::ThreadFunc: invalid report mode - 3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.qrp"));
}

// Takes the connection m_Sql and the Count helper from the shared SQL fixture, and runs once for
// each server it is given.
class SearchReportSqlTest : public SqlReportTest {};

TEST_P(SearchReportSqlTest, TablesRoundTripTheResultRows)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    // A deleted result gets no row, so the results table below has 7 rows and not 8.
    ASSERT_EQ(report.DeleteResult(6), 1);
    TRV_SearchReporter saver(nullptr, nullptr, nullptr);
    // TRV_INFINITE stands for "no report id yet". The save assigns one, and GetReportId returns it
    // once the job is done.
    ASSERT_EQ(saver.StartProcess(m_Sql.get(), &report, TRV_INFINITE, TRV_SEARCH_SQL_SAVE), 1);
    ASSERT_EQ(saver.WaitDone(), 1u);
    const uint32_t id = saver.GetReportId();
    ASSERT_NE(id, TRV_INFINITE);
    // Each stored report has its own results table, with the report id as part of the table name.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_" + std::to_string(id) + "_results"), 7);

    TRV_SearchReport loaded(nullptr, nullptr, nullptr);
    TRV_SearchReporter loader(nullptr, nullptr, nullptr);
    // The worker fills the loaded report, so nothing may be read from it before WaitDone has
    // returned.
    ASSERT_EQ(loader.StartProcess(m_Sql.get(), &loaded, id, TRV_SEARCH_SQL_LOAD), 1);
    ASSERT_EQ(loader.WaitDone(), 1u);
    EXPECT_EQ(loaded.GetReportId(), id);
    // Every row as it was, the rule named "NA" and the texts that are none
    // included; the hostile names come back byte for byte.
    EXPECT_EQ(DumpResults(loaded), DumpResults(report));
    EXPECT_EQ(loaded.GetResultsSpace(), report.GetResultsSpace());
    EXPECT_EQ(Inputs(&loaded), Inputs(&report));
    EXPECT_STREQ(loaded.GetCommandName(), report.GetCommandName());
}

// A run is stored once: a second save of it (its global id) fails and
// leaves nothing half-written; another run of the same second, host and
// type is another report. (The empty and foreign reports of every report
// type are in ReportContract_test.)
TEST_P(SearchReportSqlTest, ARunIsStoredOnce)
{
    uint32_t id = TRV_INFINITE;
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    // Given by hand because the two reports are separate objects with equal content; the shared id
    // is what makes them one run.
    report.SetGlobalId("search-run-1");
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr, &id), 1);
    TRV_SearchReport again(nullptr, nullptr, nullptr);
    FillSearchReport(&again);
    again.SetGlobalId("search-run-1");
    EXPECT_EQ(again.Save(m_Sql.get(), nullptr, &id), 0);  // the same report (its global id)
    // Still 1 after the refused save, so the failed attempt left no row in the reports table.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports WHERE type = 208"), 1);
    // Same sample content but without the id set above, and therefore accepted as a second report.
    TRV_SearchReport next(nullptr, nullptr, nullptr);
    FillSearchReport(&next);
    EXPECT_EQ(next.Save(m_Sql.get(), nullptr, &id), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports WHERE type = 208"), 2);
}

// Registers the SQL tests once for each server in the list, with ParamName naming the variants.
INSTANTIATE_TEST_SUITE_P(Servers, SearchReportSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
