/*
 * Saves small reports with known owners, sizes and times into a test database, runs the analyzer
 * over them, and compares its host, user, directory and chart results with figures worked out by
 * hand or read from the reports themselves. One fixture stores six disk space reports, the other
 * three classification reports. A call that starts an analysis returns 1; Finish then waits for
 * the run, reads its status and calls StopAll, which the next start depends on. Results are read
 * after that, through the lists and charts reached from the analyzer.
 */
#include "reportstore/TRV_SqlAnalyzer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportstore/TRV_SqlDirList.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "reportstore/TRV_SqlReportTransfer.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// One file of a stored report. The sizes are chosen so that each expected sum points back to the
// rows it came from.
struct OwnedFile {
    const char* Owner;
    uint64_t Size;
};

// One report to store. Signature also names the directory its files lie in ("/d/s1"), and Time
// goes into the title, so both reach the expected paths and chart titles.
struct StoredRow {
    const char* Host;
    const char* Signature;
    const char* Label;
    const char* Time;
    std::vector<OwnedFile> Files;
};

// The table of stored disk space reports every case reads (all on
// 2024/03/05; rows newest first: R6 R5 R2 R3 R1 R4).
const StoredRow kRows[] = {
    {"hostA", "s1", "L", "10:00:00", {{"alice", 100}, {"bob", 50}}},  // R1
    {"hostA", "s1", "L", "11:00:00", {{"alice", 200}}},               // R2
    {"hostA", "s2", "L", "10:30:00", {{"bob", 7}}},                   // R3
    {"hostB", "s1", "M", "09:00:00", {{"carol", 1000}, {"alice", 1}}},  // R4
    {"hostB", "s1", "M", "12:00:00", {{"carol", 2000}}},              // R5
    {"hostB", "s1", "L", "12:30:00", {{"carol", 5}}},                 // R6
};

// Gives every test the six rows of kRows in m_Sql. The expected strings below depend on all six,
// so a changed or added row shifts ids, counts and orders in several tests.
class SqlAnalyzerTest : public SqlReportTest {
protected:
    void SetUp() override
    {
        SqlReportTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so
        // without this check the rows would be stored without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const StoredRow& row : kRows)
            Store(row);
    }

    // Builds a report in memory the way a scan would, file by file, then saves it. The ASSERTs
    // leave only this helper, so SetUp goes on to the next row after a failure.
    void Store(const StoredRow& row)
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        report.GetUserList()->AddUser("Unknown", nullptr);
        int n = 0;
        for (const OwnedFile& file : row.Files) {
            // The counter gives the files of one report different names, f0, f1 and so on, in the
            // same directory.
            FillFileTask(&task, std::string("/d/") + row.Signature, "f" + std::to_string(n++), file.Size, file.Owner);
            ASSERT_EQ(report.AddFile(&operation, &task), 1);
        }
        // The report's own totals are copied from its size tree before saving. For R4 that is 1000
        // + 1 = 1001 bytes in 2 files, the figures the history chart later shows.
        report.SetTotalFiles(report.GetSizeTree()->GetTotalFiles());
        report.SetTotalSpace(report.GetSizeTree()->GetTotalSpace());
        report.SetDate("2024/03/05");
        report.SetTime(row.Time);
        report.SetHostName(row.Host);
        report.SetLabel(row.Label);
        report.SetInputSignature(row.Signature);
        // Chart footers quote this description after "Dirs: ", so its wording is part of what the
        // chart test expects.
        report.SetInputDescription((std::string("/d/") + row.Signature + " at " + row.Time).c_str());
        report.SetReportTitle((std::string("Space ") + row.Time).c_str());
        ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    }

    // Runs to the end; the final status.
    uint32_t Finish(TRV_SqlAnalyzer* analyzer, int started)
    {
        // A function that returns a value can't use ASSERT, so a failed start is only recorded
        // here and the caller's comparison of the status ends the test.
        EXPECT_EQ(started, 1);
        analyzer->Wait(TRV_INFINITE);
        // Read before StopAll, because the analyzer is idle again afterwards and the outcome of
        // the run would be lost.
        const uint32_t status = analyzer->GetProcessStatus();
        analyzer->StopAll();
        return status;
    }

    // Expects a single list and hands back its head. The pointer starts as null so that callers
    // can check it before use when the analysis made no list.
    TRV_SqlReportListEx* OnlyList(TRV_SqlAnalyzer* analyzer)
    {
        EXPECT_EQ(analyzer->GetOpList()->Count(), 1u);
        TRV_SqlReportListEx* list = nullptr;
        analyzer->GetOpList()->GetHeadItem(&list);
        return list;
    }
};

// Flattens the tree of hosts, inputs and reports into one string, so that a single comparison
// covers ids, nesting and order. A host reads as "1:hostA[s1(11:00 10:00)s2(10:30)]".
std::string Hosts(TRV_SqlReportListEx* list)
{
    std::string out;
    for (auto* h = list->GetHosts()->GetHead(); h; h = h->m_Next) {
        out += std::to_string(h->m_Item->GetHostId()) + ":" + h->m_Item->GetHostName() + "[";
        for (auto* i = h->m_Item->GetInputList()->GetHead(); i; i = i->m_Next) {
            out += std::string(i->m_Item->GetInputSignature()) + "(";
            // "Space " is six characters long, so substr(6, 5) cuts "12:30" out of the title
            // "Space 12:30:00".
            for (auto* r = i->m_Item->GetReports()->GetHead(); r; r = r->m_Next)
                out += std::string(r->m_Item->GetReportTitle()).substr(6, 5) + (r->m_Next ? " " : "");
            out += ")";
        }
        out += "]";
    }
    return out;
}

}  // namespace

TEST_P(SqlAnalyzerTest, HostsAnalysisGroupsTheRowsByHostInputAndLabel)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    // The start call is evaluated as an argument, so the run has begun before Finish is entered.
    // TRV_NO_ID asks for all report types instead of one.
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeHosts(TRV_NO_ID)), TRV_STATUS_COMPLETED);
    EXPECT_STREQ(analyzer.GetStatusString(), "Operation Successfully Completed");
    TRV_SqlReportListEx* list = OnlyList(&analyzer);  // 203 and 201 hold no hosts
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetReportType(), 202u);
    // Ids follow first appearance, newest row first: R6 makes hostB number 0 and R2 makes hostA
    // number 1. The label does not split an input here, so R6 (L) stands beside R5 and R4 (M).
    EXPECT_EQ(Hosts(list), "0:hostB[s1(12:30 12:00 09:00)]1:hostA[s1(11:00 10:00)s2(10:30)]");
    std::string inputs;
    for (auto* node = list->GetInputList()->GetHead(); node; node = node->m_Next)
        inputs += std::to_string(node->m_Item->Id) + node->m_Item->Signature + "=" +
                  std::to_string(node->m_Item->Reports) + " ";
    // Inputs are counted across hosts: s1 has R1, R2, R4, R5 and R6, while s2 has only R3.
    EXPECT_EQ(inputs, "0s1=5 1s2=1 ");
    std::string labels;
    for (auto* node = list->GetLabelList()->GetHead(); node; node = node->m_Next)
        labels += std::string(node->m_Item->Value) + "=" + std::to_string(node->m_Item->Reports) + " ";
    // L comes first because the newest row, R6, carries it. It counts R1, R2, R3 and R6; M counts
    // R4 and R5.
    EXPECT_EQ(labels, "L=4 M=2 ");
    EXPECT_EQ(list->GetSelectedInputs(), 2u);
    EXPECT_EQ(analyzer.GetMaxHostCount(), 2u);
    TRV_List<tagTRV_SQL_INPUT_INFO*>* inputList = nullptr;
    EXPECT_EQ(analyzer.GetInputList(TRV_REPORT_TYPE_DISK_SPACE, &inputList), 1);
    // No duplicates report is stored, so asking for that type's inputs gives 0 where disk space
    // gives 1.
    EXPECT_EQ(analyzer.GetInputList(TRV_REPORT_TYPE_DUPLICATES, &inputList), 0);

    // Started again only after StopAll.
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeHosts(TRV_REPORT_TYPE_DISK_SPACE)), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Hosts(OnlyList(&analyzer)), "0:hostB[s1(12:30 12:00 09:00)]1:hostA[s1(11:00 10:00)s2(10:30)]");
}

TEST_P(SqlAnalyzerTest, UsersComeFromTheNewestReportWithOwnersOfEachInput)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeUsers(TRV_REPORT_TYPE_DISK_SPACE)), TRV_STATUS_COMPLETED);
    TRV_SqlReportListEx* list = OnlyList(&analyzer);
    ASSERT_NE(list, nullptr);
    std::string users;
    for (auto* node = list->GetUsers()->GetHead(); node; node = node->m_Next)
        users += std::to_string(node->m_Item->GetUserId()) + node->m_Item->GetUserName() + "=" +
                 std::to_string(node->m_Item->GetTotalFiles()) + "/" + std::to_string(node->m_Item->GetTotalSpace()) +
                 " ";
    // One report counts for each host and input: R6 for hostB s1, R2 for hostA s1 and R3 for hostA
    // s2. Carol therefore shows the 5 bytes of R6, not the 2000 of R5, and alice's single byte in
    // R4 is left out.
    EXPECT_EQ(users, "0carol=1/5 1alice=1/200 2bob=1/7 ");
    EXPECT_EQ(analyzer.GetMaxUserCount(), 3u);
}

TEST_P(SqlAnalyzerTest, HistoryChartsFollowSeriesOfTwoReportsOrMore)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    ASSERT_EQ(Finish(&analyzer, analyzer.BuildHistoryCharts(TRV_NO_ID)), TRV_STATUS_COMPLETED);
    TRV_List<TRV_SqlHistoryChart*>* charts = analyzer.GetHistoryCharts();
    // A series shares host, input and label. R5 with R4 and R2 with R1 make two charts; R6 is
    // alone under label L on hostB and R3 is alone in s2, so neither gets one.
    ASSERT_EQ(charts->Count(), 2u);
    // Values run from the newest report to the oldest: 2000 from R5, then 1000 + 1 from R4; 200
    // from R2, then 100 + 50 from R1. The title comes from the oldest report of the series, hence
    // 09:00:00 and 10:00:00.
    struct Expected {
        uint32_t Id;
        const char* Host;
        const char* Label;
        std::vector<uint64_t> Space;
        std::vector<uint64_t> Files;
        const char* Title;
    } expected[] = {
        {1, "hostB", "M", {2000, 1001}, {1, 2}, "Space 09:00:00 - History Chart"},
        {2, "hostA", "L", {200, 150}, {1, 2}, "Space 10:00:00 - History Chart"},
    };
    auto* node = charts->GetHead();
    for (const Expected& e : expected) {
        ASSERT_NE(node, nullptr);
        TRV_SqlHistoryChart* chart = node->m_Item;
        EXPECT_EQ(chart->GetChartId(), e.Id);
        EXPECT_STREQ(chart->GetHostName(), e.Host);
        EXPECT_STREQ(chart->GetReportLabel(), e.Label);
        EXPECT_STREQ(chart->GetTitle(), e.Title);
        // The text looked for ends before the time, so the check does not depend on which report's
        // description the footer quotes.
        EXPECT_NE(std::string(chart->GetFooter()).find(std::string("| Host: ") + e.Host + " | Dirs: /d/s1 at "),
                  std::string::npos)
            << chart->GetFooter();
        TRV_List<uint64_t> values;
        // The first argument picks the figure: 0 gives bytes, 1 gives file counts.
        ASSERT_EQ(chart->BuildValueList(0, TRV_SQL_CHART_WHOLE_REPORT, &values), 1);
        std::vector<uint64_t> got;
        for (auto* v = values.GetHead(); v; v = v->m_Next)
            got.push_back(v->m_Item);
        EXPECT_EQ(got, e.Space);
        // The same list is passed again without being emptied. The comparison holds only because
        // BuildValueList replaces the old values instead of adding to them.
        ASSERT_EQ(chart->BuildValueList(1, TRV_SQL_CHART_WHOLE_REPORT_2, &values), 1);
        got.clear();
        for (auto* v = values.GetHead(); v; v = v->m_Next)
            got.push_back(v->m_Item);
        EXPECT_EQ(got, e.Files);
        node = node->m_Next;
    }

    // A category added twice is one; before its values are loaded it draws nothing.
    TRV_SqlHistoryChart* chart = charts->GetHead()->m_Item;
    TRV_SqlChartCategory* first = nullptr;
    TRV_SqlChartCategory* second = nullptr;
    ASSERT_EQ(chart->AddCategory("Documents", "Types", "Office", "", &first), 1);
    ASSERT_EQ(chart->AddCategory("Documents", "Types", "Office", "", &second), 1);
    EXPECT_EQ(first, second);
    // Collects the messages from here on, since the refusals below are told apart by their text;
    // each of them returns just 0.
    ReportCapture capture;
    TRV_List<uint64_t> values;
    EXPECT_EQ(chart->BuildValueList(0, first->GetCategoryId(), &values), 0);
    EXPECT_TRUE(capture.Contains("The selected category is not loaded"));
    // The charts have ids 1 and 2, so 77 is refused before a run starts. That is why no StopAll is
    // needed before the next call.
    EXPECT_EQ(analyzer.LoadChartCategory(77, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_SqlAnalyzer::DoLoadChartCategory: invalid chart id - 77"));
    EXPECT_EQ(analyzer.LoadChartCategory(chart->GetChartId(), 9), 0);
    EXPECT_TRUE(capture.Contains("TRV_SqlAnalyzer::DoLoadChartCategory: invalid category id - 9"));
    // Replaces the title taken from the oldest report with one made from the category's name.
    ASSERT_EQ(chart->InitTitle(first->GetCategoryId()), 1);
    EXPECT_STREQ(chart->GetTitle(), "Documents - History Chart");

    // A later analysis replaces the lists the charts point into: the charts go too.
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeHosts(TRV_REPORT_TYPE_DISK_SPACE)), TRV_STATUS_COMPLETED);
    EXPECT_EQ(analyzer.GetHistoryCharts()->Count(), 0u);
}

TEST_P(SqlAnalyzerTest, TopDirectoriesComeFromTheNewestReportOfEachInput)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeDirectories()), TRV_STATUS_COMPLETED);
    // R6, R2 and R3, one for each pair of host and input; the older R5, R1 and R4 are not loaded.
    EXPECT_EQ(analyzer.GetDirsReportCount(), 3u);
    TRV_SqlReportListEx* list = OnlyList(&analyzer);
    ASSERT_NE(list, nullptr);
    TRV_SqlDirList dirs;
    // With four places, the three 200-byte directories of R2 (/d/s1, /d and /) leave one for the 7
    // bytes of R3. The 5-byte directories of R6 drop out.
    dirs.SetMaxDirCount(4);
    ASSERT_EQ(dirs.ProcessReportList(list->GetSizeReports()), 1);
    std::vector<std::string> got;
    // The list runs from smallest to largest, so walking back from the tail gives the largest
    // first.
    for (auto* node = dirs.GetTail(); node; node = node->m_Prev)
        got.push_back(std::string(node->m_Item->HostName) + " " + node->m_Item->Path + " " +
                      std::to_string(node->m_Item->Size) + " " + std::to_string(node->m_Item->Files));
    EXPECT_EQ(got, (std::vector<std::string>{"hostA /d/s1 200 1", "hostA /d 200 1", "hostA / 200 1",
                                             "hostA / 7 1"}));  // of equal sizes the first added stays largest
}

TEST_P(SqlAnalyzerTest, ADatabaseWithoutDiskSpaceReportsHasNoDirectories)
{
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    // Retypes the six stored rows instead of deleting them, so the table is not empty but holds
    // nothing of the disk space type.
    ASSERT_EQ(m_Sql->ExecuteStatement(statement, "UPDATE reports SET type = 201"), 1);
    m_Sql->DeleteSqlStatement(statement);
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    // Finding nothing to analyze still counts as a completed run; only the results are empty.
    ASSERT_EQ(Finish(&analyzer, analyzer.AnalyzeDirectories()), TRV_STATUS_COMPLETED);
    EXPECT_EQ(analyzer.GetDirsReportCount(), 0u);
    EXPECT_EQ(analyzer.GetOpList()->Count(), 0u);
}

// Runs every test of the fixture once for each server that SqlServers() returns, with ParamName
// supplying the test name suffix.
INSTANTIATE_TEST_SUITE_P(Servers, SqlAnalyzerTest, ::testing::ValuesIn(SqlServers()), ParamName);

namespace {

// Category figures of the test's own report type: group "G" holds id x 10
// bytes in id files; any other group is absent from the reports.
constexpr uint32_t kCategoryType = 299;

// Derives the figures from the report id, so a value shows which report it was loaded for: id 12
// gives 120 bytes in 12 files. The manager and the class name are ignored.
int LoadTestCategory(TRV_SqlManager*, uint32_t reportId, const char* groupName, const char*, uint64_t* space,
                     uint64_t* files)
{
    const bool held = strcmp(groupName, "G") == 0;
    *space = held ? reportId * 10ull : 0;
    *files = held ? reportId : 0;
    // Success for an unknown group too: a missing category means zero figures, not a failed load.
    return 1;
}

// The initializer registers the loader before any test runs. The result is kept so that the test
// can check it, as an ASSERT can't stand at this level.
const int kCategoryRegistered = TRV_HbkRegisterSqlCategoryLoad(kCategoryType, &LoadTestCategory);

}  // namespace

TEST_P(SqlAnalyzerTest, ChartCategoriesAreLoadedOncePerChartReport)
{
    ASSERT_EQ(kCategoryRegistered, 1);
    // Equal host, signature and label make the two rows one series. Their type of 299 keeps them
    // apart from the six disk space rows that SetUp stored.
    const uint32_t older = AddReport(kCategoryType, "2024/03/06", "10:00:00", "h", "sig", "lab");
    const uint32_t newer = AddReport(kCategoryType, "2024/03/07", "10:00:00", "h", "sig", "lab");
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    ASSERT_EQ(Finish(&analyzer, analyzer.BuildHistoryCharts(kCategoryType)), TRV_STATUS_COMPLETED);
    ASSERT_EQ(analyzer.GetHistoryCharts()->Count(), 1u);
    TRV_SqlHistoryChart* chart = analyzer.GetHistoryCharts()->GetHead()->m_Item;
    TRV_SqlChartCategory* held = nullptr;
    TRV_SqlChartCategory* absent = nullptr;
    ASSERT_EQ(chart->AddCategory("Group G", "P", "G", "", &held), 1);
    ASSERT_EQ(chart->AddCategory("Other", "P", "X", "c", &absent), 1);

    // A category has no values until this run has read them from each report of the chart.
    ASSERT_EQ(Finish(&analyzer, analyzer.LoadChartCategory(chart->GetChartId(), held->GetCategoryId())),
              TRV_STATUS_COMPLETED);
    TRV_List<uint64_t> values;
    ASSERT_EQ(chart->BuildValueList(0, held->GetCategoryId(), &values), 1);
    ASSERT_EQ(values.Count(), 2u);
    EXPECT_EQ(values.GetHead()->m_Item, newer * 10ull);  // newest first
    EXPECT_EQ(values.GetTail()->m_Item, older * 10ull);
    ASSERT_EQ(chart->BuildValueList(1, held->GetCategoryId(), &values), 1);
    EXPECT_EQ(values.GetHead()->m_Item, static_cast<uint64_t>(newer));
    ASSERT_EQ(Finish(&analyzer, analyzer.LoadChartCategory(chart->GetChartId(), absent->GetCategoryId())),
              TRV_STATUS_COMPLETED);
    // The absent group still gets one value for each report, both 0, so its points stay in step
    // with the other categories.
    ASSERT_EQ(chart->BuildValueList(0, absent->GetCategoryId(), &values), 1);
    EXPECT_EQ(values.Count(), 2u);
    EXPECT_EQ(values.GetHead()->m_Item + values.GetTail()->m_Item, 0u);

    // Loaded already: done without a run.
    EXPECT_EQ(analyzer.LoadChartCategory(chart->GetChartId(), held->GetCategoryId()), 1);
    EXPECT_EQ(analyzer.GetProcessStatus(), TRV_STATUS_IDLE);

    // One run at a time, and a finished run holds the analyzer until StopAll.
    ASSERT_EQ(analyzer.AnalyzeHosts(TRV_REPORT_TYPE_DISK_SPACE), 1);
    // Waits without StopAll on purpose: the run is over, yet the analyzer still refuses the next
    // start until StopAll is called.
    analyzer.Wait(TRV_INFINITE);
    ReportCapture capture;
    EXPECT_EQ(analyzer.AnalyzeUsers(TRV_REPORT_TYPE_DISK_SPACE), 0);
    EXPECT_TRUE(capture.Contains("TRV_SqlAnalyzer::StartProcess: already running."));
    analyzer.StopAll();
    EXPECT_EQ(Finish(&analyzer, analyzer.AnalyzeUsers(TRV_REPORT_TYPE_DISK_SPACE)), TRV_STATUS_COMPLETED);
}

namespace {

// Stored classification reports of one plug-in: two of input s1 (a
// series) and one of input s2, all on host1.
class ClsAnalyzerTest : public SqlReportTest {
protected:
    struct Row {
        const char* Signature;
        const char* Time;
        int Files;
    };
    // Tests refer to these rows by position through Stored: 0 is the older s1 report, 1 the newer
    // one and 2 the s2 report.
    static constexpr Row kClsRows[] = {{"s1", "10:00:00", 6}, {"s1", "11:00:00", 9}, {"s2", "10:30:00", 12}};

    void SetUp() override
    {
        SqlReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const Row& row : kClsRows) {
            auto report = std::make_unique<TRV_ClsReport>(nullptr, nullptr, nullptr);
            // Comes before the setters, so that the time, signature and title given below are the
            // ones saved.
            cls_test::FillReport(report.get(), &m_Plugin, row.Files);
            report->SetTime(row.Time);
            report->SetInputSignature(row.Signature);
            report->SetReportTitle((std::string("Classes ") + row.Time).c_str());
            ASSERT_EQ(report->Save(m_Sql.get(), nullptr), 1);
            // The report in memory outlives the save, because the tests compare what comes back
            // from the database with it.
            m_Reports.push_back(std::move(report));
        }
    }

    // A category's figures in the report as it was stored.
    std::pair<uint64_t, uint32_t> Stored(size_t index, const char* group, const char* cls)
    {
        // Both figures start at zero and the result code is not used, so a test may also ask for a
        // class that the report lacks.
        uint64_t space = 0;
        uint32_t files = 0;
        m_Reports[index]->GetResultsModule()->GetResults(group, cls, &space, &files);
        return {space, files};
    }

    uint32_t Finish(TRV_SqlAnalyzer* analyzer, int started)
    {
        EXPECT_EQ(started, 1);
        analyzer->Wait(TRV_INFINITE);
        const uint32_t status = analyzer->GetProcessStatus();
        analyzer->StopAll();
        return status;
    }

    // Declared before the reports, so it is destroyed after them; they were filled from this
    // plug-in.
    cls_test::ReportPlugin m_Plugin;
    std::vector<std::unique_ptr<TRV_ClsReport>> m_Reports;
};

}  // namespace

TEST_P(ClsAnalyzerTest, AnalysesMergeTheNewestReportOfEachInputPerPlugin)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    // Both analyses run on the same analyzer. The second must again give 21 files, so figures of
    // the first run may not carry over.
    for (int users = 0; users < 2; ++users) {
        SCOPED_TRACE(users);
        ASSERT_EQ(Finish(&analyzer, users ? analyzer.AnalyzeUsers(TRV_NO_ID) : analyzer.AnalyzeHosts(TRV_NO_ID)),
                  TRV_STATUS_COMPLETED);
        ASSERT_EQ(analyzer.GetOpList()->Count(), 1u);  // no disk space or duplicate reports
        TRV_SqlReportListEx* list = analyzer.GetOpList()->GetHead()->m_Item;
        EXPECT_EQ(list->GetReportType(), 203u);
        EXPECT_EQ(list->GetHosts()->Count(), 1u);
        ASSERT_EQ(list->GetClsReports()->Count(), 1u);
        TRV_ClsReport* merged = nullptr;
        ASSERT_EQ(list->GetClsReports()->GetItem("Test Plug-in", &merged), 1);
        // The newest of s1 (9 files) and the one of s2 (12 files).
        EXPECT_EQ(merged->GetResultsModule()->GetTotalFiles(), 21u);
        // Rows 1 and 2 are the reports expected in the merge. Including the older s1 report would
        // raise the total from 21 to 27 files.
        const auto newest = Stored(1, nullptr, "Other <&> class");
        const auto other = Stored(2, nullptr, "Other <&> class");
        uint64_t space = 0;
        uint32_t files = 0;
        ASSERT_EQ(merged->GetResultsModule()->GetResults(nullptr, "Other <&> class", &space, &files), 1);
        EXPECT_EQ(space, newest.first + other.first);
        EXPECT_EQ(files, newest.second + other.second);
        if (users) {
            // Owners of the classified files, summed over the two inputs.
            uint64_t expected = 0;
            // Adds up the file counts of all owners in the two source reports. Only the sums are
            // compared, so it doesn't matter how owners common to both are merged.
            for (size_t index : {1u, 2u})
                for (auto* node = m_Reports[index]->GetUserList()->GetHead(); node; node = node->m_Next)
                    expected += node->m_Item->GetTotalFiles();
            uint64_t total = 0;
            for (auto* node = list->GetUsers()->GetHead(); node; node = node->m_Next)
                total += node->m_Item->GetTotalFiles();
            // Without this check, two empty user lists would also compare equal.
            EXPECT_GT(list->GetUsers()->Count(), 0u);
            EXPECT_EQ(total, expected);
        }
    }
}

TEST_P(ClsAnalyzerTest, ChartsKeepTheOldestResultsAndFollowACategoryExactly)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    ASSERT_EQ(Finish(&analyzer, analyzer.BuildHistoryCharts(TRV_NO_ID)), TRV_STATUS_COMPLETED);
    // Only s1 has the two reports a series needs; s2 has one and gets no chart.
    ASSERT_EQ(analyzer.GetHistoryCharts()->Count(), 1u);
    TRV_SqlHistoryChart* chart = analyzer.GetHistoryCharts()->GetHead()->m_Item;
    EXPECT_STREQ(chart->GetInputSignature(), "s1");
    EXPECT_STREQ(chart->GetTitle(), "Classes 10:00:00 - History Chart");
    ASSERT_EQ(chart->GetClsReports()->Count(), 1u);
    // 6 files is the 10:00 report, the oldest of the series; the newer one has 9.
    EXPECT_EQ(chart->GetClsReports()->GetHead()->m_Item->GetResultsModule()->GetTotalFiles(), 6u);

    struct Category {
        const char* Group;
        const char* Class;
    };
    // A group path puts the character \x04 before each level, so sub is top with one more level.
    // The quotes, comma and newline check that such names are matched exactly.
    const std::string top = std::string("\x04") + "Top, \"one\"";
    const std::string sub = top + "\x04" + "Sub 'a'\nline";
    // Covers a class without a group, a whole group, a class inside a nested group, and a class no
    // report has. The entries point into top and sub, which must outlive them.
    const Category categories[] = {{nullptr, "Other <&> class"}, {top.c_str(), nullptr}, {sub.c_str(), "Plain"},
                                   {nullptr, "No such class"}};
    for (const Category& c : categories) {
        SCOPED_TRACE(c.Class ? c.Class : c.Group);
        TRV_SqlChartCategory* category = nullptr;
        // All four share the name "c" and the plug-in, so only group and class tell them apart. If
        // one were taken for an earlier category, its load would start no run and the status check
        // would fail.
        ASSERT_EQ(chart->AddCategory("c", "Test Plug-in", c.Group, c.Class, &category), 1);
        ASSERT_EQ(Finish(&analyzer, analyzer.LoadChartCategory(chart->GetChartId(), category->GetCategoryId())),
                  TRV_STATUS_COMPLETED);
        TRV_List<uint64_t> space;
        TRV_List<uint64_t> files;
        ASSERT_EQ(chart->BuildValueList(0, category->GetCategoryId(), &space), 1);
        ASSERT_EQ(chart->BuildValueList(1, category->GetCategoryId(), &files), 1);
        ASSERT_EQ(space.Count(), 2u);
        // The chart lists the newest report first while the rows are stored oldest first, so the
        // head is compared with row 1 and the tail with row 0.
        const auto newer = Stored(1, c.Group, c.Class);  // newest first
        const auto older = Stored(0, c.Group, c.Class);
        EXPECT_EQ(space.GetHead()->m_Item, newer.first);
        EXPECT_EQ(space.GetTail()->m_Item, older.first);
        EXPECT_EQ(files.GetHead()->m_Item, newer.second);
        EXPECT_EQ(files.GetTail()->m_Item, older.second);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ClsAnalyzerTest, ::testing::ValuesIn(SqlServers()), ParamName);
