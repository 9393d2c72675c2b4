/*
 * Puts change reports through a native file, a CSV export, windows held in configuration objects,
 * a rate chart and SQL databases, and compares what comes back with what went in. FillMonReport
 * supplies numbered changes, so most expected names, sizes and times follow from the index. The
 * fixture holds the configuration and a temporary directory, and the reports it makes are given
 * addresses inside that configuration. Work started on a TRV_MonReporter has to be waited for with
 * WaitDone before its file or report is looked at. Ids are not renumbered when old changes are
 * dropped, so a start id and a stop id bound the changes held.
 */
#include "monitor/TRV_MonReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitor/export/TRV_MonReporter.h"
#include "records/TRV_LineChart.h"
#include "reportdb/TRV_SqlManager.h"
#include "support/ReportCapture.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened gives an empty vector, so a missing export shows up as a failed
// search in the caller and not as an error here. Blank lines are kept as empty strings.
std::vector<std::string> MonFileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class MonReportTest : public ::testing::Test {
protected:
    // The caller owns the bare pointer; the tests put it straight into a unique_ptr. m_Config is a
    // fixture member, so it outlives the reports held in test bodies.
    TRV_MonReport* NewReport() { return new TRV_MonReport(&m_Config.Product, &m_Config.User, &m_Config.Params); }

    // Runs the native export to its end, so the file can be read as soon as this returns. Gives 1
    // when the reporter ended with the done status, and 0 when the start was refused or the work
    // ended in another way. The limit is passed to SetMaxChange; TRV_INFINITE is used where the
    // file should hold every change.
    int SaveFile(TRV_MonReport* report, const std::string& path, uint32_t limit)
    {
        TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
        reporter.SetMaxChange(limit);
        if (!reporter.StartExport(report, TRV_REPORT_FORMAT_NATIVE, TRV_MON_MODE_DETAILED, path.c_str()))
            return 0;
        return reporter.WaitDone() == TRV_HBK_REPORTER_DONE;
    }

    MonTestConfig m_Config;
    TempDir m_Dir;
};

TEST_F(MonReportTest, NativeFileKeepsEveryFieldAndTheNewestChangesOfTheLimit)
{
    std::unique_ptr<TRV_MonReport> report(NewReport());
    FillMonReport(report.get(), 1000);
    // The last change added is the newest, so it stays within the limit and is Last after loading.
    // It has blanks in the directory and the name, and no known size.
    report->AddChange("/data/other dir", " spaced name.txt", "bob", TRV_MON_MODIFIED, 0x1, TRV_MON_SIZE_UNKNOWN,
                      140000000000000000ull, nullptr);
    report->SetTotalChanges(1001);
    report->UpdateResults();
    const std::string path = m_Dir / "limited.qrp";
    ASSERT_EQ(SaveFile(report.get(), path, 100), 1);
    // These counters belong to the source report, yet they follow the limit of the save: of 1001
    // changes the newest 100 are f901 to f999, which is 99, and the spaced name.
    EXPECT_EQ(report->GetActualChanges(), 100u);
    // Sizes 901..999 (the unknown size stays out of the sum).
    uint64_t space = 0;
    // 99 sizes with a mean of 950, so the expected sum is 94050.
    for (uint64_t i = 901; i < 1000; ++i)
        space += i;
    EXPECT_EQ(report->GetActualSpace(), space);

    std::unique_ptr<TRV_MonReport> loaded(NewReport());
    uint32_t error = 0;
    ASSERT_EQ(loaded->Load(path.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded->GetChangeCount(), 100u);
    // The total set by SetTotalChanges is kept apart from the number of changes in the file, so a
    // loaded report can hold 100 changes and still tell of 1001.
    EXPECT_EQ(loaded->GetTotalChanges(), 1001u);
    const tagTRV_MONITOR_CHANGE* first = loaded->GetChangeList()->First;
    EXPECT_STREQ(first->Name, "f901.txt");
    EXPECT_STREQ(first->Owner, "alice");
    // The filled values follow the index: change 901 has type 901 % 5 = 1 and a time 901 seconds
    // after the base, a second being 10000000 units of 100 ns.
    EXPECT_EQ(first->ChangeType, 901u % 5);
    EXPECT_EQ(first->Attributes, 0x20u);
    EXPECT_EQ(first->ChangeTime, 130000000000000000ull + 901 * 10000000ull);
    const tagTRV_MONITOR_CHANGE* last = loaded->GetChangeList()->Last;
    // A name keeps inner blanks; leading blanks are the line format's own.
    EXPECT_STREQ(last->Name, "spaced name.txt");
    EXPECT_EQ(last->Size, TRV_MON_SIZE_UNKNOWN);
    EXPECT_EQ(last->Attributes, 0x1u);
    char full[4096];
    ASSERT_EQ(loaded->BuildFullName(last, full, sizeof(full)), 1);
    EXPECT_STREQ(full, "/data/other dir/spaced name.txt");
    // An owner of none is written as '-' and read back as none.
    const std::vector<std::string> lines = MonFileLines(path);
    // The quoted dash has to stand right before the name. f902 follows f901 in the file, so it is
    // the same change whose owner is read as null through First->Next below.
    bool dash = false;
    for (const std::string& line : lines)
        dash = dash || line.find("'-' f902.txt") != std::string::npos;
    EXPECT_TRUE(dash);
    EXPECT_EQ(loaded->GetChangeList()->First->Next->Owner, nullptr);
}

// The results name the input directories whole, and so does the CSV
// report's summary (they were cut to their first and last characters).
TEST_F(MonReportTest, ResultsAndTheCsvReportNameTheInputsWhole)
{
    std::unique_ptr<TRV_MonReport> report(NewReport());
    FillMonReport(report.get(), 3);
    const std::string inputs = "/srv/projects/harbrook/monitored input directory;/srv/second input";
    // The description is set before UpdateResults, so the results checked below are made with it
    // in place.
    ASSERT_EQ(report->SetInputDescription(inputs.c_str()), 1);
    report->UpdateResults();
    EXPECT_STREQ(report->GetResults()->GetField("Input Dirs"), inputs.c_str());
    const std::string path = m_Dir / "changes.csv";
    TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(reporter.StartExport(report.get(), TRV_REPORT_FORMAT_CSV, TRV_MON_MODE_DETAILED, path.c_str()), 1);
    ASSERT_EQ(reporter.WaitDone(), TRV_HBK_REPORTER_DONE);
    bool whole = false;
    // Label and value must be on one line. The text searched for spans both directories and the
    // semicolon between them, so a cut at either end makes the search fail.
    for (const std::string& line : MonFileLines(path))
        whole = whole || (line.find("Input Dirs") != std::string::npos && line.find(inputs) != std::string::npos);
    EXPECT_TRUE(whole) << testing::PrintToString(MonFileLines(path));
}

TEST_F(MonReportTest, ChangeIdsFollowDroppedChanges)
{
    std::unique_ptr<TRV_MonReport> report(NewReport());
    FillMonReport(report.get(), 10);
    // Drops f0, f1 and f2, the oldest. The 7 changes left keep their ids 3 to 9, and the stop id
    // is 3 + 7 = 10.
    report->DeleteChanges(3);
    EXPECT_EQ(report->GetStartId(), 3u);
    EXPECT_EQ(report->GetChangeCount(), 7u);
    struct Case {
        uint32_t Id;
        int Result;
        uint32_t OutId;
        const char* Name;
    };
    // An id below the start moves up to the oldest change held, so 0 gives 3. An id at or past the
    // stop id finds nothing and hands back the stop id, so 10 and 11 both give 10 with a result of
    // 0.
    const Case cases[] = {
        {0, 1, 3, "f3.txt"}, {3, 1, 3, "f3.txt"}, {5, 1, 5, "f5.txt"},  {8, 1, 8, "f8.txt"},
        {9, 1, 9, "f9.txt"}, {10, 0, 10, nullptr}, {11, 0, 10, nullptr},
    };
    for (const Case& c : cases) {
        uint32_t outId = 0;
        tagTRV_MONITOR_CHANGE* change = nullptr;
        EXPECT_EQ(report->GetChangeById(c.Id, &outId, &change), c.Result) << c.Id;
        EXPECT_EQ(outId, c.OutId) << c.Id;
        if (c.Name) {
            // A missing change is compared as an empty string, so a failed lookup is reported with
            // its id and null is not read through.
            EXPECT_STREQ(change ? change->Name : "", c.Name) << c.Id;
        }
    }
}

TEST_F(MonReportTest, LoadRefusesAnotherReportType)
{
    const std::string path = m_Dir / "other.qrp";
    std::unique_ptr<TRV_MonReport> report(NewReport());
    FillMonReport(report.get(), 2);
    ASSERT_EQ(SaveFile(report.get(), path, TRV_INFINITE), 1);
    std::vector<std::string> lines = MonFileLines(path);
    std::ostringstream edited;
    for (std::string line : lines) {
        // The digits alone could turn up on other lines, in a size or a time, so the line must
        // name FileType as well. Both numbers have three digits, which leaves the rest of the line
        // where it was.
        const size_t at = line.find("204");
        if (at != std::string::npos && line.find("FileType") != std::string::npos)
            line.replace(at, 3, "209");
        edited << line << "\n";
    }
    // The unnamed stream is closed at the end of this statement, so the edited text is written out
    // before Load opens the file.
    std::ofstream(path) << edited.str();
    ReportCapture capture;
    uint32_t error = 0;
    // The refusal shows in the return of 0, in the error code and in a reported message. The
    // capture has to exist before this call to catch the message.
    EXPECT_EQ(report->Load(path.c_str(), 1, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_MON_REPORT_READ_ERROR);
    EXPECT_TRUE(capture.Contains("Unable to load results file (Invalid File Type)."));
}

TEST_F(MonReportTest, WindowsOfChangesMergeIntoAClientCopy)
{
    std::unique_ptr<TRV_MonReport> report(NewReport());
    FillMonReport(report.get(), 20);
    report->AddChange("/data/second", "x.bin", "carol", TRV_MON_CREATED, 0, 7, 1, nullptr);
    // The ids 0 to 20 shrink to 5 to 20, which leaves 16 changes and a stop id of 21.
    report->DeleteChanges(5);
    std::unique_ptr<TRV_MonReport> client(NewReport());
    uint32_t next = 0;
    // Moves the report across in windows of at most 6 changes. Each request starts at the client's
    // own stop id, so windows neither overlap nor leave a gap, and the loop ends once the client
    // reaches 21. It depends on AddChanges moving that stop id forward. The first request asks
    // from 0, below the oldest id held, and the client must still start at 5.
    while (next < report->GetStopId()) {
        // A new object for each pass, so the fields of one window do not mix with those of the
        // next.
        TRV_ConfigObj object("Window", nullptr);
        ASSERT_EQ(report->GetChanges(next, 6, &object), 1);
        ASSERT_EQ(client->AddChanges(&object), 1);
        next = client->GetStopId();
    }
    EXPECT_EQ(client->GetStartId(), 5u);
    EXPECT_EQ(MonChangesOf(client.get()), MonChangesOf(report.get()));
    // Past the newest change: only the stop id.
    TRV_ConfigObj beyond("Window", nullptr);
    ASSERT_EQ(report->GetChanges(100, 6, &beyond), 1);
    uint32_t stop = 0;
    // StartId tells a reader past the end where to go on, here 21 and not the 100 it asked for.
    // The absent ChangeList sets this answer apart from a window of no changes, which has the
    // child but leaves it empty.
    EXPECT_EQ(beyond.GetField("StartId", &stop), 1);
    EXPECT_EQ(stop, report->GetStopId());
    EXPECT_EQ(beyond.GetConfigObj("ChangeList"), nullptr);
    // A window of no changes has empty children.
    TRV_ConfigObj empty("Window", nullptr);
    ASSERT_EQ(report->GetChanges(7, 0, &empty), 1);
    ASSERT_NE(empty.GetConfigObj("ChangeList"), nullptr);
    EXPECT_EQ(empty.GetConfigObj("ChangeList")->GetFieldCount(), 0u);
    EXPECT_EQ(empty.GetConfigObj("PathHash")->GetFieldCount(), 0u);
    // A copy through the configuration object is the same report.
    std::unique_ptr<TRV_MonReport> copy(report->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(MonChangesOf(copy.get()), MonChangesOf(report.get()));
    EXPECT_EQ(copy->GetStartId(), 5u);
}

TEST_F(MonReportTest, ChangeRateChartBucketsBySpan)
{
    constexpr uint64_t kSecond = 10000000ull;
    constexpr uint64_t kDay = 86400 * kSecond;
    struct Case {
        uint64_t Span;
        const char* Title;
        uint32_t Values;
    };
    // The span picks the unit: just over 3 days counts by day, exactly 3 days by hour and two
    // minutes by second. Both ends have a bucket, so 3 days make 72 + 1 = 73 hours and 120 seconds
    // make 121 values.
    const Case cases[] = {
        {3 * kDay + kSecond, "T - Changes Per Day", 4},
        {3 * kDay, "T - Changes Per Hour", 73},
        {120 * kSecond, "T - Changes Per Second", 121},
    };
    // Integer division cuts the start down to a whole day. From there 3 days and 1 second touch
    // exactly 4 days.
    const uint64_t start = 133000000000000000ull / kDay * kDay;
    for (const Case& c : cases) {
        std::unique_ptr<TRV_MonReport> report(NewReport());
        report->AddChange("/d", "a", nullptr, 0, 0, 1, start, nullptr);
        report->AddChange("/d", "b", nullptr, 0, 0, 1, start, nullptr);
        report->AddChange("/d", "c", nullptr, 0, 0, 1, start + c.Span, nullptr);
        TRV_LineChart chart;
        ASSERT_EQ(report->BuildChangeRateChart(&chart, "T"), 1);
        EXPECT_STREQ(chart.GetTitle(), c.Title);
        ASSERT_EQ(chart.GetValueCount(), c.Values) << c.Title;
        // Two changes share the start and one lies at the end of the span, so the first bucket
        // holds 2, the last holds 1 and the sum is 3.
        EXPECT_EQ(chart.GetValue(0), 2.0);
        EXPECT_EQ(chart.GetValue(1), c.Values > 2 ? 0.0 : 1.0);
        EXPECT_EQ(chart.GetValue(c.Values - 1), 1.0);
        EXPECT_EQ(chart.GetTotalValue(), 3.0);
        EXPECT_EQ(std::stoull(chart.GetLabel(1)), std::stoull(chart.GetLabel(0)) + 1);
        EXPECT_STREQ(chart.GetConfig()->GetField("Total"), "3");
    }
    // One change, or all within a second: no chart.
    std::unique_ptr<TRV_MonReport> report(NewReport());
    report->AddChange("/d", "a", nullptr, 0, 0, 1, start, nullptr);
    TRV_LineChart chart;
    EXPECT_EQ(report->BuildChangeRateChart(&chart, "T"), 1);
    EXPECT_EQ(chart.GetValueCount(), 0u);
}

// Adds a string parameter, the server entry handed to ReportDatabase, to the fixture, so the
// database test has the same configuration and NewReport.
class MonReportSqlTest : public MonReportTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MonReportSqlTest, DatabaseRoundTripKeepsEveryChange)
{
    // Declared before sql and therefore destroyed after it, so the connection object is gone
    // first.
    ReportDatabase database;
    bool skip = false;
    const std::string connect = database.Create(GetParam(), &skip);
    // An empty connection string ends the test here, before a connection is tried.
    if (connect.empty())
        return;
    TRV_SqlManager sql(&m_Config.Product, &m_Config.User, &m_Config.Params);
    char error[1024] = "";
    ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;

    std::unique_ptr<TRV_MonReport> report(NewReport());
    // An empty report is refused before anything is written.
    {
        // The capture lives only in this block and is gone before the real save starts.
        ReportCapture capture;
        EXPECT_EQ(report->Save(&sql, nullptr), 0);
        EXPECT_TRUE(capture.Contains("unable to save an empty report"));
    }
    FillMonReport(report.get(), 50);
    const std::string longName(300, 'n');
    // The quote in the owner would end an SQL string early if it were not escaped, and the name of
    // 300 characters has to come back uncut.
    report->AddChange("/data/dir", longName.c_str(), "o'brien", TRV_MON_RENAMED_TO, 0x21, TRV_MON_SIZE_UNKNOWN,
                      133000000000000000ull, nullptr);
    report->SetTotalChanges(51);
    report->SetReportTitle("Monitor SQL");
    report->SetDate("2026/12/18");
    report->SetTime("01:02:03");
    TRV_MonReporter saver(&m_Config.Product, &m_Config.User, &m_Config.Params);
    // A new report has no id yet, so the save is started with TRV_NO_ID. The id is read from the
    // report only after WaitDone, and the load below asks for that id.
    ASSERT_EQ(saver.StartProcess(&sql, report.get(), TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE), 1);
    ASSERT_EQ(saver.WaitDone(), TRV_HBK_REPORTER_DONE) << saver.GetStatusString();
    const uint32_t id = report->GetReportId();

    std::unique_ptr<TRV_MonReport> loaded(NewReport());
    TRV_MonReporter loader(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(loader.StartProcess(&sql, loaded.get(), id, TRV_HBK_REPORTER_SQL_LOAD), 1);
    ASSERT_EQ(loader.WaitDone(), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(MonChangesOf(loaded.get()), MonChangesOf(report.get()));
    EXPECT_EQ(loaded->GetTotalChanges(), 51u);
    const tagTRV_MONITOR_CHANGE* last = loaded->GetChangeList()->Last;
    EXPECT_EQ(last->Size, TRV_MON_SIZE_UNKNOWN);
    EXPECT_EQ(last->Attributes, 0x21u);
    EXPECT_EQ(last->ChangeTime, 133000000000000000ull);
    EXPECT_EQ(std::string(last->Name), longName);
    sql.DeleteReport(id);
}

// The round trip runs once for each entry that SqlServers() returns.
INSTANTIATE_TEST_SUITE_P(Servers, MonReportSqlTest, ::testing::ValuesIn(SqlServers()));

}  // namespace
