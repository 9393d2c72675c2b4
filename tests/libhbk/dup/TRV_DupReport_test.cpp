/*
 * Tests a duplicate-file report: its counters, set removal, action list, console listing, and its
 * round trips through a native file and through SQL tables. Each test fills a report with
 * FillDupReport, whose three sets hold 3, 2 and 2 files, and the expected figures follow from that
 * fixture. Two helpers turn lists into text so that a saved and a reloaded report can be compared
 * in one check. Refusals are checked by the result 0 together with the message that ReportCapture
 * collects. The SQL round trip goes through TRV_DupReporter, which has to be polled to its end
 * before its results are read.
 */
#include "dup/TRV_DupReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_MemPool1.h"
#include "dup/export/TRV_DupReporter.h"
#include "libhbk/DupTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Joins the inputs as name=item lines in list order, so a changed order fails the comparison too.
// A null name becomes an empty one, because building a std::string from a null pointer is
// undefined.
std::string Inputs(TRV_DupReport* report)
{
    std::string out;
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Name ? node->m_Name : "") + "=" + std::to_string(node->m_Item) + "\n";
    return out;
}

// Gives one line per user in list order, which lets the owners of two reports be compared as plain
// text.
std::string Users(TRV_DupReport* report)
{
    std::string out;
    for (auto* node = report->GetUserList()->GetHead(); node; node = node->m_Next)
        out += std::to_string(node->m_Item->GetUserId()) + " " + node->m_Item->GetUserName() + "\n";
    return out;
}

}  // namespace

TEST(TRV_DupReport, ResultsShowTheRunsFigures)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    // The order here is the field index order: a field inserted among these shifts the later ones
    // and fails the loop below.
    const char* names[] = {"Date",           "Time",          "Total Files",     "Total Space", "Processed Files",
                           "Processed Space", "Duplicate Files", "Duplicate Space", "Performance", "Process Time",
                           "Host Name",       "User Name",      "Command",         "Input Dirs"};
    TRV_ConfigObj* results = report.GetResults();
    for (uint32_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
        TRV_Field* field = nullptr;
        // Asserted rather than expected, since the next check dereferences field, which starts as
        // null.
        ASSERT_EQ(results->GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), names[i]);
    }
    std::string text;
    results->GetField("Duplicate Files", &text);
    // One file in each set is not counted as a duplicate, so sets of 3, 2 and 2 files give 2 + 1 +
    // 1 = 4.
    EXPECT_EQ(text, "4");
}

TEST(TRV_DupReport, NativeFileRoundTripsTheWholeReport)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    report.SetMaxDisplaySet(77);
    TempDir dir;
    const std::string path = dir / "dups.qrp";
    uint32_t error = 0;
    MaxProgress saving;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, &saving, &error), 1);
    EXPECT_EQ(report.IsSaved(), 1);
    // Pins the number of progress calls as well as the last value, so reporting more or less often
    // breaks this even when it still ends at 100.
    EXPECT_EQ(saving.m_Calls, 7u);
    EXPECT_EQ(saving.m_Last, 100u);

    TRV_DupReport loaded(nullptr, nullptr, nullptr);
    MaxProgress loading;
    // The second argument 1 asks for the sets as well; the header-only load further down passes 0.
    ASSERT_EQ(loaded.Load(path.c_str(), 1, &loading, &error), 1);
    EXPECT_LE(loading.m_Max, 100u);
    EXPECT_EQ(loaded.IsLoaded(), 1);
    EXPECT_EQ(DumpSets(loaded), DumpSets(report));
    EXPECT_EQ(Inputs(&loaded), Inputs(&report));
    EXPECT_EQ(Users(&loaded), Users(&report));
    EXPECT_EQ(loaded.GetDupSets(), 3u);
    EXPECT_EQ(loaded.GetDupFiles(), 4u);
    EXPECT_EQ(loaded.GetDupSpace(), report.GetDupSpace());
    EXPECT_EQ(loaded.GetSelectedFiles(), report.GetSelectedFiles());
    EXPECT_EQ(loaded.GetSelectedSpace(), report.GetSelectedSpace());
    EXPECT_EQ(loaded.GetMaxDisplaySet(), 77u);
    EXPECT_STREQ(loaded.GetCommandName(), "Find, \"dups\"");
    EXPECT_STREQ(loaded.GetVersion(), "2.1");

    // Header, counters and owners only.
    TRV_DupReport header(nullptr, nullptr, nullptr);
    ASSERT_EQ(header.Load(path.c_str(), 0, nullptr, &error), 1);
    // No set is in memory here, yet the duplicate count below is still 4, so that counter comes
    // from the file and is not summed from the loaded sets.
    EXPECT_EQ(header.GetSetCount(), 0u);
    EXPECT_EQ(header.GetPathHash()->GetPathCount(), 0u);
    EXPECT_EQ(header.GetDupFiles(), 4u);
    EXPECT_EQ(Users(&header), Users(&report));

    // A new set after a load takes an id past the loaded ones.
    TRV_DupSet* set = nullptr;
    ASSERT_EQ(loaded.AddSet(&set), 1);
    // The fixture uses the ids 0, 1 and 2, so the next one is 3.
    EXPECT_EQ(set->GetSetId(), 3u);
}

// A file whose set count is 0 loads as a report without sets (the refused
// files of every report type are in ReportContract_test).
TEST(TRV_DupReport, AFileWithoutSetsLoadsEmpty)
{
    TempDir dir;
    uint32_t error = 0;
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    const std::string whole = dir / "whole.qrp";
    ASSERT_EQ(report.Save(whole.c_str(), nullptr, nullptr, &error), 1);
    const std::string text = ReadWholeFile(whole);
    // Finds the first line that is just 3, the number of sets. The cut drops the newline before it
    // and all that follows, and the text written below puts that newline back in front of the 0.
    const size_t count = text.find("\n3\n");
    ASSERT_NE(count, std::string::npos);
    const std::string path = dir / "empty.qrp";
    {
        // The inner block closes and so flushes the stream before Load opens the file. Binary mode
        // keeps the newlines untranslated.
        std::ofstream out(path, std::ios::binary);
        out << text.substr(0, count) + "\n0\n";
    }
    TRV_DupReport loaded(nullptr, nullptr, nullptr);
    EXPECT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetSetCount(), 0u);
}

TEST(TRV_DupReport, DeletingSetsKeepsTheCountersRight)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    // Set 0: 3 files of 1000 bytes, two of them selected.
    const uint64_t space = report.GetDupSpace();
    ASSERT_EQ(report.GetSelectedFiles(), 4u);
    ASSERT_EQ(report.DeleteSet(0), 1);
    EXPECT_EQ(report.GetDupSets(), 2u);
    EXPECT_EQ(report.GetDupFiles(), 2u);
    // Two of the three files counted as duplicates, so 2 * 1000 bytes go.
    EXPECT_EQ(report.GetDupSpace(), space - 2000);
    EXPECT_EQ(report.GetSelectedFiles(), 2u);
    // Both selections that remain are in set 2, whose files have 77 bytes each.
    EXPECT_EQ(report.GetSelectedSpace(), 2u * 77);
    {
        ReportCapture capture;
        // Ids are not renumbered: the remaining sets keep 1 and 2, so a second delete of 0 is
        // refused and reported.
        EXPECT_EQ(report.DeleteSet(0), 0);
        EXPECT_TRUE(capture.Contains("Invalid dup set id - 0"));
    }
    // Set 2 has selected files, set 1 none.
    EXPECT_EQ(report.RemoveSelectedSets(), 1);
    // Selected files take their whole set with them. Only set 1 stays, with two files of 5 bytes,
    // one of which counts as a duplicate.
    EXPECT_EQ(report.GetSetCount(), 1u);
    EXPECT_EQ(report.GetDupSets(), 1u);
    EXPECT_EQ(report.GetDupFiles(), 1u);
    EXPECT_EQ(report.GetDupSpace(), 5u);
    EXPECT_EQ(report.GetSelectedFiles(), 0u);
    EXPECT_EQ(report.GetSelectedSpace(), 0u);
}

TEST(TRV_DupReport, ActionListTakesSelectedCopiesOfSetsWithAnActionAndAnOriginal)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    // Set 0: delete, original plain.txt (selected too: never an entry).
    TRV_DupSet* first = report.GetSetList()->GetHead()->m_Item;
    first->GetOriginalFile()->SetSelected(1);
    // Set 2: move with no original, so no entries; give set 1 an action but
    // no selection.
    report.GetSetList()->GetHead()->m_Next->m_Item->SetActionType(2);
    // Serves both lists below, so it has to live until the last entry has been read.
    TRV_MemPool1 pool;
    ASSERT_EQ(pool.Init(), 1);
    tagTRV_DUP_ACTION_LIST list{};
    ASSERT_EQ(report.BuildActionList(&pool, &list), 1);
    // Set 0 gives its two selected copies but not its original. Set 1 has no selection and set 2
    // no original, so neither adds an entry.
    ASSERT_EQ(list.Count, 2u);
    std::string out;
    for (tagTRV_DUP_ACTION* a = list.Head; a; a = a->Next)
        out += std::to_string(a->ActionType) + " " + a->OriginalName + " -> [" + a->Name + "] " +
               std::to_string(a->Size) + (a->Destination ? " dest" : "") + "\n";
    // The brackets make blanks at either end of a name visible, and the absence of "dest" shows
    // that a delete entry carries no destination.
    EXPECT_EQ(out, "2 plain.txt -> [  two leading blanks] 1000\n2 plain.txt -> [trail ] 1000\n");
    EXPECT_EQ(list.Tail->Next, nullptr);

    // A move set with an original shares its destination.
    TRV_DupSet* third = report.GetSetList()->GetTail()->m_Item;
    // Picks an original from the two selected files of set 2. That file is then no entry, so the
    // next list holds 2 + 1 = 3, with the move last.
    third->InitManualSelect();
    tagTRV_DUP_ACTION_LIST moves{};
    ASSERT_EQ(report.BuildActionList(&pool, &moves), 1);
    ASSERT_EQ(moves.Count, 3u);
    EXPECT_STREQ(moves.Tail->Destination, " /srv/dups dir ");
    EXPECT_STREQ(moves.Tail->Name, "comma,name");
}

TEST(TRV_DupReport, ShowDuplicatesListsEverySet)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    testing::internal::CaptureStdout();
    report.ShowDuplicates();
    // A report without sets prints nothing, not even a heading.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    FillDupReport(&report);
    // Changes only the counter; the list still has 3 sets. A counter above the listed number gives
    // the "Top 3 of 25" heading, and an equal one gives the plain form checked at the end.
    report.SetDupSets(25);
    testing::internal::CaptureStdout();
    report.ShowDuplicates();
    std::string out = testing::internal::GetCapturedStdout();
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(out.rfind("\nTop 3 of 25 Duplicate File Sets:\n", 0), 0u) << out;
    // The listing numbers the sets from 1 although their ids start at 0, and its 3 files include
    // the original.
    EXPECT_NE(out.find("\nDuplicate Set     1 : 3 Files, "), std::string::npos) << out;
    EXPECT_NE(out.find(" Duplicate Space\n\nNo. : File\n  1 : /srv/a/plain.txt\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  2 : /srv/b/with blank/  two leading blanks\n"), std::string::npos) << out;
    report.SetDupSets(3);
    testing::internal::CaptureStdout();
    report.ShowDuplicates();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n3 Duplicate File Sets:\n", 0), 0u) << out;
}

TEST(TRV_DupReport, ExportWritesTheReportFileAndEveryDocumentAndRefusesBadRequests)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    TempDir dir;
    uint32_t error = 0;
    const std::string path = dir / "export.qrp";
    // Format 3 with mode 5 writes the file form that Load reads, so the export is checked by
    // loading it back.
    ASSERT_EQ(report.Export(path.c_str(), 3, 5, &error), 1);
    TRV_DupReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(DumpSets(loaded), DumpSets(report));

    struct Case {
        uint32_t Format;
        uint32_t Mode;
        const char* Message;
    };
    // Each row is turned away at a different step, as the function names in the messages show: the
    // full document run, the choice of mode, and the exporter used by mode 0.
    const Case cases[] = {
        {21, 5, "TRV_DupReporter::DoProcessFull: invalid report format - 21"},
        {0, 2, "TRV_DupReporter::ThreadFunc: invalid report mode - 2"},
        {21, 0, "TRV_DupExporterSmr::DoExport: invalid report format - 21"},
    };
    for (const Case& c : cases) {
        // A file already at the target stays as it was.
        const std::string target = dir / "kept.html";
        {
            std::ofstream out(target);
            out << "mine";
        }
        // Made anew for each case, so a message from an earlier one cannot satisfy the check.
        ReportCapture capture;
        EXPECT_EQ(report.Export(target.c_str(), c.Format, c.Mode, &error), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(ReadWholeFile(target), "mine");
    }
    // Every document format has its writer.
    const std::string html = dir / "kept.html";
    // The target still holds the text of the last refused case, so this also shows that a valid
    // export replaces an existing file.
    ASSERT_EQ(report.Export(html.c_str(), 0, 5, &error), 1);
    EXPECT_EQ(ReadWholeFile(html).rfind("<!DOCTYPE html>", 0), 0u);
}

// Gives these tests a suite name of their own for the instantiation at the end; m_Sql and Count
// come from the base.
class DupReportSqlTest : public SqlReportTest {};

TEST_P(DupReportSqlTest, TablesRoundTripTheWholeReport)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    TRV_DupReporter reporter(nullptr, nullptr, nullptr);
    ASSERT_EQ(reporter.StartProcess(m_Sql.get(), &report, 0, TRV_DUP_SQL_SAVE), 1);
    // StartProcess can return while the work is still running, so the status is polled. Leaving
    // the running state may also mean failure, which is why DONE is asserted before anything is
    // read.
    while (reporter.GetProcessStatus() == TRV_DUP_REPORTER_RUNNING)
        reporter.Wait(10);
    ASSERT_EQ(reporter.GetProcessStatus(), TRV_DUP_REPORTER_DONE);
    EXPECT_EQ(reporter.GetProgress(), 100u);
    // The save was started with id 0; the id in use is read back from the report because it is
    // part of the table names.
    const uint32_t id = report.GetReportId();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_" + std::to_string(id) + "_files"), 7);
    // Row ids of the sets come from the manager, whatever the set ids.
    EXPECT_EQ(Count("SELECT MAX(id) FROM rp_" + std::to_string(id) + "_sets"), 2);

    TRV_DupReport loaded(nullptr, nullptr, nullptr);
    TRV_DupReporter loader(nullptr, nullptr, nullptr);
    ASSERT_EQ(loader.StartProcess(m_Sql.get(), &loaded, id, TRV_DUP_SQL_LOAD), 1);
    while (loader.GetProcessStatus() == TRV_DUP_REPORTER_RUNNING)
        loader.Wait(10);
    ASSERT_EQ(loader.GetProcessStatus(), TRV_DUP_REPORTER_DONE);
    EXPECT_STREQ(loader.GetOperationName(), "Load");
    EXPECT_EQ(DumpSets(loaded), DumpSets(report));
    EXPECT_EQ(Inputs(&loaded), Inputs(&report));
    EXPECT_EQ(Users(&loaded), Users(&report));
    EXPECT_EQ(loaded.GetDupFiles(), 4u);
    EXPECT_EQ(loaded.GetSelectedFiles(), report.GetSelectedFiles());
    EXPECT_STREQ(loaded.GetCommandName(), "Find, \"dups\"");
}

// Rows of a set that is not there are refused (the empty and foreign
// reports of every report type are in ReportContract_test).
TEST_P(DupReportSqlTest, OrphanRowsAreRefused)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    const uint32_t id = report.GetReportId();
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    // The %u takes the report id passed last. The row names set 99, which the fixture does not
    // have.
    ASSERT_EQ(m_Sql->ExecuteStatement(statement,
                                      "INSERT INTO rp_%u_files ( sid, lid, sel, uid, did, fname ) VALUES ( 99, 0, 0, "
                                      "0, 0, 'orphan' )",
                                      id),
              1);
    m_Sql->DeleteSqlStatement(statement);
    ReportCapture capture;
    TRV_DupReport loaded(nullptr, nullptr, nullptr);
    // One such row fails the whole load; it is not skipped.
    EXPECT_EQ(loaded.Load(m_Sql.get(), nullptr, id), 0);
    EXPECT_TRUE(capture.Contains("Invalid dup set id - 99"));
}

// Runs each test of the suite once for every entry that SqlServers returns.
INSTANTIATE_TEST_SUITE_P(Servers, DupReportSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
