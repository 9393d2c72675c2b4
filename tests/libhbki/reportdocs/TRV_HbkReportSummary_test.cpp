/*
 * Checks the summary document that joins several stored reports, in its text, XML, CSV, HTML, XLSX
 * and PDF forms. A fixture keeps a list of report infos and builds a job whose callback makes the
 * full report for an id, the way a run loads reports one after another. WriteSummary takes that
 * job, writes the index and then a section per report, and calls back with the progress. The tests
 * read the documents back with parsers and tools, and look at failed, stopped and empty runs too.
 * Some tests drive a format's writer directly, and then the calls go Init, the additions, Close.
 */
#include "reportdocs/TRV_HbkReportSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "delete/TRV_DelReport.h"
#include "dup/TRV_DupReport.h"
#include "libhbk/DupTestSupport.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "reportdocs/TRV_HbkReportSummaryExcel.h"
#include "reportdocs/TRV_HbkReportSummaryText.h"
#include "reportdocs/TRV_HbkReportSummaryXml.h"
#include "reports/TRV_HbkReportInfo.h"
#include "search/TRV_SearchReport.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"
#include "threads/TRV_Event.h"

namespace {

// A file name that every format has to escape or quote.
const char* const kHostileName = "<b>&\"x\",y.txt";

// The fields of a ", "-separated CSV file as Python's csv module reads it
// with the blank after each comma skipped, one '|'-joined line per row.
std::vector<std::string> SummaryCsvRows(const std::string& path)
{
    // A line break inside a field is printed as a backslash and an n, so each CSV row stays on one
    // output line.
    static const char kScript[] =
        "import csv,sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    for row in csv.reader(f, skipinitialspace=True):\n"
        "        print('|'.join(row).replace('\\n', '\\\\n'))\n";
    std::vector<std::string> rows;
    const std::string out = RunPython(kScript, {path});
    size_t start = 0;
    while (start < out.size()) {
        // Blank lines are kept as empty rows, since the callers check where they stand. A final
        // line break adds no extra row, because the loop ends once the start reaches the end of
        // the text.
        const size_t end = out.find('\n', start);
        rows.push_back(out.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return rows;
}

// Where each text first occurs; npos when it is missing.
std::vector<size_t> SummaryPositions(const std::string& text, const std::vector<std::string>& parts)
{
    std::vector<size_t> positions;
    for (const std::string& part : parts)
        positions.push_back(text.find(part));
    return positions;
}

// Compares the first occurrence of each part. A part that also turns up earlier in the text would
// fail the check, so callers pick texts that are distinct, with line breaks around them if need
// be.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    const std::vector<size_t> positions = SummaryPositions(text, parts);
    for (size_t i = 0; i < parts.size(); ++i) {
        ASSERT_NE(positions[i], std::string::npos) << "missing: " << parts[i];
        if (i) {
            EXPECT_LT(positions[i - 1], positions[i]) << parts[i - 1] << " before " << parts[i];
        }
    }
}

// Stored reports of two hosts: a disk space report holding the hostile
// name, a duplicates report, a classification report, a search report and
// a delete report (a type without a section). LoadReport makes each anew,
// as a loader does from its file.
class SummaryFixture : public ::testing::Test {
protected:
    // Each report is made once just to take its info and is freed at the end of the round, so the
    // list holds light records, and the full reports have to come from the job's LoadReport.
    void SetUp() override
    {
        for (uint32_t id = 1; id <= 5; ++id) {
            std::unique_ptr<TRV_HbkReport> report(Make(id));
            // Copies only the info part of the report, so the record stays valid after the report
            // is gone.
            auto info = std::make_unique<TRV_HbkReportInfo>(*report);
            // The id is what LoadReport later uses to make the matching report.
            info->SetReportId(id);
            m_List.AddItemToTail(info.get());
            m_Infos.push_back(std::move(info));
        }
    }

    // Each call gives a new report that the caller takes over. Ids 1 to 4 have a kind each and any
    // other id gives the delete report; the times rise with the id.
    TRV_HbkReport* Make(uint32_t id)
    {
        switch (id) {
        case 1: {
            // Directory "/data/b" holds 600 + 5000 = 5600 bytes in 2 files, which the CSV check
            // looks for. The second list adds a directory without files.
            auto size = MakeSizeReport({{"/data", kHostileName, 4000},
                                        {"/data/a", "big.iso", 90000},
                                        {"/data/b", "notes.txt", 600},
                                        {"/data/b", "song.mp3", 5000}},
                                       {"/data/empty"}, 133500000000000000ull);
            size->SetDate("2026/12/01");
            size->SetTime("08:00:00");
            size->SetHostName("nas-01");
            size->SetInputSignature("sig-data");
            size->SetReportTitle("Disk Space");
            size->UpdateResults();
            return size.release();
        }
        case 2: {
            auto* dup = new TRV_DupReport(&m_Product, &m_User, &m_Params);
            FillDupReport(dup);
            dup->SetAbsTime(133500000000000100ull);
            dup->SetReportTitle("Duplicates");
            return dup;
        }
        case 3: {
            auto* cls = new TRV_ClsReport(&m_Product, &m_User, &m_Params);
            cls_test::FillReport(cls, &m_Plugin);
            cls->SetAbsTime(133500000000000200ull);
            cls->SetReportTitle("Classes");
            return cls;
        }
        case 4: {
            auto* search = new TRV_SearchReport(&m_Product, &m_User, &m_Params);
            FillSearchReport(search);
            search->SetAbsTime(133500000000000300ull);
            search->SetReportTitle("Search");
            return search;
        }
        default: {
            auto* del = new TRV_DelReport(&m_Product, &m_User, &m_Params);
            del->SetHostName("nas-01");
            del->SetCommandName("Clean up");
            del->SetReportTitle("Delete");
            del->SetAbsTime(133500000000000400ull);
            return del;
        }
        }
    }

    TRV_HbkSummaryJob Job(uint32_t format, const std::string& path)
    {
        TRV_HbkSummaryJob job;
        job.Format = format;
        // The job keeps a plain pointer to the file name, so the text has to live in the fixture.
        // A further call of Job changes it, and with it the name an older job points to.
        m_Path = path;
        job.FileName = m_Path.c_str();
        job.Title = "Weekly <Summary> & 100%";
        job.Reports = &m_List;
        // Counts the loads, so that a test can tell how far a run got.
        job.LoadReport = [this](TRV_HbkReportInfo* info) {
            ++m_Loaded;
            return Make(info->GetReportId());
        };
        job.Progress = [this](uint32_t percent) { m_Progress.push_back(percent); };
        return job;
    }

    // Runs the fixture's five reports with the default job. Tests that need other reports,
    // callbacks or flags change a job from Job and call WriteSummary themselves.
    int Write(uint32_t format, const std::string& path, TRV_Event* stop = nullptr)
    {
        return TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, stop, Job(format, path));
    }

    // Members are built in the order they are declared: the user takes the addresses of the
    // product and the parameters, so it has to come after both.
    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    cls_test::ReportPlugin m_Plugin;
    std::vector<std::unique_ptr<TRV_HbkReportInfo>> m_Infos;
    // Borrows the pointers that m_Infos owns.
    TRV_List<TRV_HbkReportInfo*> m_List;
    std::string m_Path;
    uint32_t m_Loaded = 0;
    std::vector<uint32_t> m_Progress;
    TempDir m_Dir;
};

}  // namespace

// Pie rows: zero values left out, shares above 1 % one row each, the rest
// folded into "Others (n)" that keeps their sum; a zero total gives 0 %.
TEST(HbkReportSummaryTest, PieRowsFoldSmallShares)
{
    // In the first case the total is 1000, so c has 0.5 % and is folded while b with 9.5 % stays.
    // In the third the total is 100: p and q have exactly 1 %, which is not above the limit, and
    // become "Others (2)" with the value 2. A zero item is not counted among the others, and a
    // list of nothing but zeros gives no rows.
    const struct {
        std::vector<std::pair<const char*, uint64_t>> Items;
        std::vector<std::string> Rows;  // name=value=percent
    } cases[] = {
        {{{"a", 900}, {"zero", 0}, {"b", 95}, {"c", 5}}, {"a=900=90.00", "b=95=9.50", "Others (1)=5=0.50"}},
        {{{"x", 1}, {"y", 1}, {"z", 1}}, {"x=1=33.33", "y=1=33.33", "z=1=33.33"}},
        // Every share at most 1 %: a single row counting them all.
        {{{"p", 1}, {"q", 1}, {"r", 98}, {"s", 0}}, {"r=98=98.00", "Others (2)=2=2.00"}},
        {{{"n0", 0}, {"n1", 0}}, {}},
    };
    for (const auto& c : cases) {
        TRV_List<uint64_t> list;
        for (const auto& item : c.Items)
            list.AddItemToTail(item.second, item.first);
        std::vector<std::string> rows;
        for (const tagTRV_SUMMARY_PIE_ROW& row : TRV_HbkReportSummary::BuildPieRows(&list)) {
            // Percentages are compared as text with two decimals, since 1 of 3 has no exact value.
            char percent[32];
            snprintf(percent, sizeof(percent), "%.2f", row.Percent);
            rows.push_back(row.Name + "=" + std::to_string(row.Value) + "=" + percent);
        }
        EXPECT_EQ(rows, c.Rows);
    }
    // 200 equal items have 0.5 % each, so all of them are folded and one row carries the full sum.
    TRV_List<uint64_t> many;
    for (int i = 0; i < 200; ++i)
        many.AddItemToTail(1, ("c" + std::to_string(i)).c_str());
    const auto rows = TRV_HbkReportSummary::BuildPieRows(&many);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Others (200)");
    EXPECT_EQ(rows[0].Value, 200u);
    EXPECT_EQ(TRV_HbkReportSummary::Percent(5, 0), 0.0);
}

// History series: megabytes or files; the minimum is the series' own (not a
// fixed start); an empty list leaves the results untouched.
TEST(HbkReportSummaryTest, HistorySeries)
{
    TRV_List<uint64_t> list;
    // The first factor 1048576 is the bytes of a megabyte, so the series holds 30 * 1048576 and 20
    // * 1048576 megabytes.
    list.AddItemToTail(30ull * 1048576 * 1048576, "0");
    list.AddItemToTail(20ull * 1048576 * 1048576, "1");
    TRV_List<double> series;
    // No result can be -1, so a value that a call left alone is easy to tell.
    double minimum = -1, maximum = -1, average = -1, total = -1;
    ASSERT_EQ(TRV_HbkReportSummary::BuildHistoryList(3, &list, &series, &minimum, &maximum, &average, &total), 1);
    EXPECT_EQ(series.Count(), 2u);
    EXPECT_DOUBLE_EQ(minimum, 20.0 * 1048576);  // above 10,000,000 MB
    EXPECT_DOUBLE_EQ(maximum, 30.0 * 1048576);
    EXPECT_DOUBLE_EQ(average, 25.0 * 1048576);
    EXPECT_DOUBLE_EQ(total, 50.0 * 1048576);
    EXPECT_STREQ(series.GetHead()->m_Name, "0");

    TRV_List<double> files;
    TRV_List<uint64_t> counts;
    counts.AddItemToTail(4, "0");
    counts.AddItemToTail(0, "1");
    // Kind 1 takes the counts as they are. The zero day counts as well: it is the minimum and
    // lowers the average to (4 + 0) / 2 = 2.
    ASSERT_EQ(TRV_HbkReportSummary::BuildHistoryList(1, &counts, &files, &minimum, &maximum, &average, &total), 1);
    EXPECT_DOUBLE_EQ(minimum, 0.0);
    EXPECT_DOUBLE_EQ(average, 2.0);

    TRV_List<uint64_t> empty;
    // The call before left 0 here; without the reset an untouched minimum would look the same as
    // one set to 0.
    minimum = -1;
    EXPECT_EQ(TRV_HbkReportSummary::BuildHistoryList(1, &empty, &files, &minimum, &maximum, &average, &total), 0);
    EXPECT_EQ(minimum, -1);

    char text[32];
    // Kind 1 gives whole files, kind 3 megabytes with two decimals, and kind 2 the same two
    // decimals without a unit.
    const struct {
        uint32_t Kind;
        double Value;
        const char* Text;
    } formats[] = {{1, 12.4, "12 Files"}, {3, 1.5, "1.50 MB"}, {2, 7, "7.00"}};
    for (const auto& f : formats) {
        EXPECT_EQ(TRV_HbkReportSummary::FormatHistoryValue(f.Kind, f.Value, text, sizeof(text)), 1);
        EXPECT_STREQ(text, f.Text);
    }
}

// Every format over the same reports: the sections in order, the hostile
// name escaped or quoted so that a real reader gets it back, only the
// document left in the directory.
TEST_F(SummaryFixture, EveryFormatReadBack)
{
    // Each case has a check of its own, which opens the finished file with a reader suited to its
    // format.
    const struct {
        uint32_t Format;
        const char* Name;
        std::function<void(const std::string& path)> Check;
    } cases[] = {
        {TRV_REPORT_FORMAT_TEXT, "summary.txt",
         [](const std::string& path) {
             const std::string text = ReadWholeFile(path);
             ExpectInOrder(text, {"Generated By:", "Weekly <Summary> & 100%\n-----", "Servers and NAS Storage Devices",
                                  "nas-01", "Reports Included in the Summary", "Nightly - Disk Space", kHostileName,
                                  "Number Of Files Per Extension", "Duplicate File Set", "Classes",
                                  "File Search Results"});
             EXPECT_NE(text.find("Reports         : 5"), std::string::npos);
             EXPECT_NE(text.find("Servers         : 3"), std::string::npos);
             EXPECT_EQ(text.find("Clean up - Delete"), std::string::npos);  // no section of its own
         }},
        {TRV_REPORT_FORMAT_XML, "summary.xml",
         [](const std::string& path) {
             const std::string text = ReadWholeFile(path);
             test_support::ParsedXml xml(text);
             ASSERT_TRUE(xml.Parsed());
             EXPECT_STREQ(xml.Root()->GetName(), "REPORT");  // the parser's names are upper case
             EXPECT_EQ(CountOf(text, "<summary>"), 5u);  // the list and four sections
             EXPECT_NE(text.find("<title>Weekly &lt;Summary&gt; &amp; 100%</title>"), std::string::npos);
             EXPECT_NE(text.find("&lt;b&gt;&amp;&quot;x&quot;,y.txt"), std::string::npos);
             EXPECT_NE(text.find("\t<reports>5</reports>"), std::string::npos);
             // The line breaks around the tags matter: the summary block has a line
             // "<reports>5</reports>" further up, and a search for the bare tag would find that
             // one first.
             ExpectInOrder(text, {"\n<servers>\n", "\n<reports>\n", "<dir", "<categories title=", "<sets>",
                                  "<groups>", "<results>", "\n</report>"});
             // The tool prints nothing when the document is well formed.
             EXPECT_EQ(RunTool({"xmllint", "--noout", path}), "");
         }},
        {TRV_REPORT_FORMAT_CSV, "summary.csv",
         [](const std::string& path) {
             const std::vector<std::string> rows = SummaryCsvRows(path);
             std::string joined;
             // Rows are joined with line breaks again, so a blank row shows as two in a row and
             // the spacing between blocks can be checked.
             for (const std::string& row : rows)
                 joined += row + "\n";
             ExpectInOrder(joined, {"Weekly <Summary> & 100%\n\n", "Servers and NAS Storage Devices\n\n",
                                    "Host Name|Last Report|Reports|Total Files|Disk Space|Percent\n\n",
                                    "Reports Included in the Summary", std::string(kHostileName) + "|1|4000|",
                                    "Category|File Count|File Count %"});
             // Ordinary lines keep their form: no field quoted.
             const std::string text = ReadWholeFile(path);
             EXPECT_NE(text.find("\nb, 2, 5600, "), std::string::npos);
             // In the raw file the name stands in quotes and each quote inside it is doubled; the
             // comma then stays part of the field.
             EXPECT_NE(text.find("\"<b>&\"\"x\"\",y.txt\", 1, 4000, "), std::string::npos);
         }},
        {TRV_REPORT_FORMAT_HTML, "summary.html",
         [](const std::string& path) {
             const std::string text = ReadWholeFile(path);
             // The unescaped name must not occur anywhere in the page, not just be escaped in one
             // table.
             EXPECT_EQ(text.find(kHostileName), std::string::npos);
             EXPECT_NE(text.find("<td>&lt;b&gt;&amp;&quot;x&quot;,y.txt</td>"), std::string::npos);
             EXPECT_NE(text.find("<title>Weekly &lt;Summary&gt; &amp; 100%</title>"), std::string::npos);
             ExpectInOrder(text, {"table.summary { width: 400px;", "<center>",
                                  "<div class='caption'>Servers and NAS Storage Devices</div>",
                                  "<div class='caption'>Reports Included in the Summary</div>",
                                  "<table class='dir'", "</center>", "</html>"});
         }},
        {TRV_REPORT_FORMAT_XLSX, "summary.xlsx",
         [](const std::string& path) {
             const XlsxBook book = ReadXlsx(path);
             ASSERT_TRUE(book.Read);
             // One sheet for the summary and one per report. The delete report gets a sheet here
             // too, though it has no section in the text and XML forms.
             ASSERT_EQ(book.SheetNames.size(), 6u);
             EXPECT_EQ(book.SheetNames[0], "Summary");
             EXPECT_EQ(book.Text("Summary", 2, 1), "Weekly <Summary> & 100%");
             EXPECT_FALSE(book.RowsWith("Summary", 1, "Servers and NAS Storage Devices").empty());
             EXPECT_EQ(book.SheetNames[1], "Nightly");
             EXPECT_FALSE(book.RowsWith("Nightly", 1, kHostileName).empty());
             // The delete report's sheet holds only its header line.
             EXPECT_EQ(book.Sheets.at(book.SheetNames[5]).size(), 2u);
             // A workbook is a zip archive, so its charts can be checked as members of it.
             const std::string parts = RunTool({"unzip", "-l", path});
             EXPECT_NE(parts.find("xl/charts/chart1.xml"), std::string::npos);
             EXPECT_NE(ZipMember(path, "xl/charts/chart1.xml").find("<c:pieChart>"), std::string::npos);
         }},
        {TRV_REPORT_FORMAT_PDF, "summary.pdf",
         [](const std::string& path) {
             // A lower bound, because a long section may run over several pages.
             EXPECT_GE(PdfPageCount(path), 5);  // the index and a page per section
             const std::string text = PdfText(path);
             ExpectInOrder(text, {"Servers and NAS Storage Devices", "Disk Space Usage Per Server",
                                  "Reports Included in the Summary", "Nightly - Disk Space",
                                  "Created Disk Space During Last 30 Days", "Total:"});
             EXPECT_NE(text.find("y.txt"), std::string::npos);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new directory for each format, so that a temporary file left behind by one of them
        // shows up among the entries.
        TempDir dir;
        // The fixture collects progress over all runs, so the values of the format before have to
        // go.
        m_Progress.clear();
        const std::string path = dir / c.Name;
        ASSERT_EQ(Write(c.Format, path), TRV_SUMMARY_DONE);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.Name});
        // Five reports make 20 % each, told after every one; the last value has to be 100.
        EXPECT_EQ(m_Progress, (std::vector<uint32_t>{20, 40, 60, 80, 100}));
        c.Check(path);
    }
}

// An empty list: the summary block with no reports and no servers, the
// tables with their headers only.
TEST_F(SummaryFixture, EmptyListKeepsTheBlocks)
{
    TRV_List<TRV_HbkReportInfo*> none;
    TRV_HbkSummaryJob job = Job(TRV_REPORT_FORMAT_XML, m_Dir / "empty.xml");
    // The job made by Job points to the fixture's five reports; only the list is exchanged.
    job.Reports = &none;
    ASSERT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, nullptr, job), TRV_SUMMARY_DONE);
    const std::string text = ReadWholeFile(m_Dir / "empty.xml");
    EXPECT_TRUE(test_support::ParsedXml(text).Parsed());
    // The counts are written as 0, not left out, and the lists below keep their opening and
    // closing tags.
    EXPECT_NE(text.find("\t<reports>0</reports>\n\t<servers>0</servers>"), std::string::npos);
    EXPECT_NE(text.find("<servers>\n</servers>"), std::string::npos);
    EXPECT_NE(text.find("<reports>\n</reports>"), std::string::npos);
}

// Nothing half-written is left under the file name: a file that cannot be
// made, a report that cannot be loaded and a writer given up before Close
// leave the older file as it was and no temporary beside it.
TEST_F(SummaryFixture, FailuresLeaveTheOldFile)
{
    ReportCapture capture;
    // The parent directory does not exist, so the writer already fails when it opens its file.
    EXPECT_EQ(Write(TRV_REPORT_FORMAT_TEXT, m_Dir / "missing/summary.txt"), TRV_SUMMARY_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportSummaryText::Init: Cannot create report file - "));

    const std::string old = m_Dir.WriteFile("old.csv", "old content\n");
    TRV_HbkSummaryJob job = Job(TRV_REPORT_FORMAT_CSV, old);
    // Reports 1 and 2 load and have their sections written before the third fails, so a document
    // is partly made when the run ends.
    job.LoadReport = [this](TRV_HbkReportInfo* info) {
        return info->GetReportId() == 3 ? nullptr : Make(info->GetReportId());
    };
    EXPECT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, nullptr, job), TRV_SUMMARY_FAILED);
    EXPECT_EQ(ReadWholeFile(old), "old content\n");
    // Workbook and PDF are tried with the same file name and the same failing load; only the
    // format in the copied job differs.
    for (uint32_t format : {TRV_REPORT_FORMAT_XLSX, TRV_REPORT_FORMAT_PDF})
        EXPECT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, nullptr,
                                                     [&] {
                                                         TRV_HbkSummaryJob bad = job;
                                                         bad.Format = format;
                                                         return bad;
                                                     }()),
                  TRV_SUMMARY_FAILED);
    EXPECT_EQ(ReadWholeFile(old), "old content\n");
    {
        // The inner block ends the writer's life without a call of Close. Only Close puts the
        // document in place, so the destructor has to drop the temporary file.
        TRV_HbkReportSummaryXml writer(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(writer.Init(old.c_str(), "Abandoned", 0, 30), 1);
        ASSERT_EQ(writer.AddReportIndex(&m_List), 1);
    }
    EXPECT_EQ(ReadWholeFile(old), "old content\n");
    // No temporary file of any run above is left.
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"old.csv"});

    // This job would fail on its third report as well; the message shows that the format was
    // refused.
    job.Format = 99;
    EXPECT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, nullptr, job), TRV_SUMMARY_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportSummary::WriteSummary: unsupported report format - 99"));
}

// A stop after the first report: its section is written, the document is
// closed and complete, and the run says it was stopped.
TEST_F(SummaryFixture, StopEndsWithAClosedDocument)
{
    TRV_Event stop(1, 0);
    TRV_HbkSummaryJob job = Job(TRV_REPORT_FORMAT_XML, m_Dir / "stopped.xml");
    // Progress is told after each report, so the stop is set once the first section is done and is
    // seen before the second report is loaded.
    job.Progress = [&](uint32_t) { stop.Set(); };
    // A stopped run has a result of its own, neither done nor failed, and unlike a failed one it
    // leaves its document.
    ASSERT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, &stop, job), TRV_SUMMARY_STOPPED);
    EXPECT_EQ(m_Loaded, 1u);
    const std::string text = ReadWholeFile(m_Dir / "stopped.xml");
    EXPECT_TRUE(test_support::ParsedXml(text).Parsed());
    // One summary block for the index and one for the first report.
    EXPECT_EQ(CountOf(text, "<summary>"), 2u);
    EXPECT_NE(text.find("</report>"), std::string::npos);
}

// Chart flags: none gives the sections without charts; owner charts need
// the report's owners; history flags add nothing to a text summary.
TEST_F(SummaryFixture, ChartFlags)
{
    // Each extension flag adds one chart. The owner flags add none, as this report has no owners
    // loaded, and neither do the history flags.
    const struct {
        uint32_t Flags;
        size_t Charts;  // "<categories" elements in the disk space section
    } cases[] = {
        {0, 0},
        {TRV_SUMMARY_CHART_EXT_SPACE | TRV_SUMMARY_CHART_EXT_FILES, 2},
        {TRV_SUMMARY_CHART_USER_SPACE | TRV_SUMMARY_CHART_USER_FILES, 0},
        {TRV_SUMMARY_CHART_CDAYS_SPACE | TRV_SUMMARY_CHART_MDAYS_FILES, 0},
    };
    for (const auto& c : cases) {
        TRV_List<TRV_HbkReportInfo*> one;
        // The first info is the disk space report, the only one with a directory table to look
        // for.
        one.AddItemToTail(m_Infos[0].get());
        TRV_HbkSummaryJob job = Job(TRV_REPORT_FORMAT_XML, m_Dir / "flags.xml");
        job.Reports = &one;
        job.ChartFlags = c.Flags;
        ASSERT_EQ(TRV_HbkReportSummary::WriteSummary(&m_Product, &m_User, &m_Params, nullptr, job), TRV_SUMMARY_DONE);
        // Each round writes the same file again, so what is read comes from the round just run.
        const std::string text = ReadWholeFile(m_Dir / "flags.xml");
        // Flags are bits, so a failure prints them in hexadecimal.
        EXPECT_EQ(CountOf(text, "<categories"), c.Charts) << std::hex << c.Flags;
        EXPECT_NE(text.find("<dir path='/data'>"), std::string::npos);
    }
}

// Sheet names: cut to 26 characters, odd characters as '_', made unique
// without regard to case (the "Summary" sheet included).
TEST_F(SummaryFixture, WorksheetNames)
{
    // The writer remembers each name it has given out, so the order of the calls below decides
    // which one gets a suffix. It is never closed, as only the names matter.
    TRV_HbkReportSummaryExcel writer(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(writer.Init((m_Dir / "names.xlsx").c_str(), "Names", 0, 30), 1);
    // 32 characters long, one more than Excel allows for a sheet name. The cut at 26 leaves room
    // for a suffix such as "_1".
    const std::string longName = "Nightly analysis of the shares A";
    EXPECT_EQ(writer.BuildWorksheetName(longName.c_str()), longName.substr(0, 26));
    // Differs from the first name only after the cut, so both come down to the same 26 characters
    // and the second gets a number.
    EXPECT_EQ(writer.BuildWorksheetName((longName.substr(0, 26) + "B").c_str()), longName.substr(0, 26) + "_1");
    // Excel does not tell sheet names apart by case, so "summary" clashes with the sheet "Summary"
    // that the writer makes itself.
    EXPECT_EQ(writer.BuildWorksheetName("summary"), "summary_1");
    // Excel does not accept these four characters in a sheet name; each one becomes an underscore,
    // so the length stays the same.
    EXPECT_EQ(writer.BuildWorksheetName("a/b:c*d?"), "a_b_c_d_");
    EXPECT_EQ(writer.BuildWorksheetName(""), "Report");
}

// A classification report whose module holds one group: its classes make
// the table (commas written as '.' in XML) and the category chart, named
// after the group.
TEST_F(SummaryFixture, SingleGroupListsItsClasses)
{
    TRV_ClsModule plugin{nullptr, nullptr, nullptr};
    TRV_ClsClass* classes[] = {clsres_test::PluginClass(plugin, "Alpha, one", {{"Only Group"}}),
                               clsres_test::PluginClass(plugin, "Beta", {{"Only Group"}})};
    TRV_ClsReport report(&m_Product, &m_User, &m_Params);
    // Files 0 and 2 go to the first class and file 1 to the second. Each takes 4096 bytes on disk,
    // which makes 8192 and 4096, or 66.67 % and 33.33 %; the file sizes of 1000 to 3000 do not
    // show in these figures.
    for (int i = 0; i < 3; ++i) {
        auto task = clsres_test::MakeTask(clsres_test::Spec("/srv/f" + std::to_string(i), 1000 * (i + 1), 4096));
        report.GetResultsModule()->AddFile(1000u, &plugin, classes[i % 2], report.GetMemPool(), report.GetPathHash(),
                                           report.GetUserList(), task.get(), nullptr);
    }
    report.SetPluginName("Plug");
    report.SetCommandName("Classify");
    report.SetReportTitle("One group");
    TRV_HbkReportSummaryXml writer(&m_Product, &m_User, &m_Params, nullptr);
    const std::string path = m_Dir / "classes.xml";
    ASSERT_EQ(writer.Init(path.c_str(), "Classes", TRV_SUMMARY_CHART_CATEGORY_SPACE, 30), 1);
    ASSERT_EQ(writer.AddReport(&report), 1);
    // Has to come before the file is read, as the document gets its final name only here.
    ASSERT_EQ(writer.Close(), 1);
    const std::string text = ReadWholeFile(path);
    EXPECT_TRUE(test_support::ParsedXml(text).Parsed());
    // With a single group a table of groups would have one row of 100 %, so the classes are listed
    // in its place.
    EXPECT_EQ(text.find("<groups>"), std::string::npos);
    EXPECT_NE(text.find("<classes>\n\t<class total-files='2' disk-space='8192' percent='66.67'>Alpha. one</class>\n"
                        "\t<class total-files='1' disk-space='4096' percent='33.33'>Beta</class>\n</classes>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<categories title='Disk Space Usage Per Category'>"), std::string::npos);
}
