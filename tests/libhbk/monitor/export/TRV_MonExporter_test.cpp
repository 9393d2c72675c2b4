// The change monitor report's documents in every format, read back by real
// parsers on changes of hostile names: CSV with each delimiter setting
// (Python's csv module), HTML and XML (xmllint, XPath counts), PDF
// (pdfinfo, pdftotext) and XLSX (openpyxl); the compact and detailed
// columns, the change limit and the filter's choice of changes; a stopped
// export leaves the earlier file of that name as it was.
#include "monitor/export/TRV_MonReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/MonTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

namespace fs = std::filesystem;

// 2026-06-15 09:30:00 local time plus seconds.
uint64_t MonExportTime(uint16_t second)
{
    // The callers pass 0 to 4 and 9, so the times rise in the order in which the changes are
    // added.
    tagTRV_DATE date{2026, 6, 15, 0};
    tagTRV_TIME time{9, 30, second, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// The first name holds a quote and every delimiter the CSV test sets except the tab. The others
// bring markup, a leading equals sign as in a spreadsheet formula, a lone byte E9 that is not
// valid UTF-8, and a line break inside a name.
const char* const kMonHostile[] = {"a, \"b\";c:d.txt", "<script>alert(1)</script>.js", "=SUM(A1)&x", "caf\xE9.txt",
                                   "two\nlines"};

// Five changes of hostile names in a directory with markup, the third of
// unknown size and without owner; the marks of the filter on the 2nd and
// 4th.
void FillHostileMonReport(TRV_MonReport* report)
{
    report->SetReportTitle("Monitor <of> & \"more\"");
    report->GetResults()->AddField("Total Changes", "5", 0);
    report->GetResults()->AddField("Input Dirs", "/srv/<in>, & more", 0);
    for (uint16_t i = 0; i < 5; ++i) {
        tagTRV_MONITOR_CHANGE* change = nullptr;
        // A fatal check returns from this helper alone, not from its caller. It also keeps the
        // null change pointer from being used below when the add fails.
        ASSERT_EQ(report->AddChange("/srv/d&<x>", kMonHostile[i], i == 2 ? nullptr : "bob, <admin>", i % 5, 0,
                                    i == 2 ? TRV_MON_SIZE_UNKNOWN : 1000u * (i + 1), MonExportTime(i), &change),
                  1);
        // Marks the indexes 1 and 3. The count given to SetFilteredChanges in the fixture has to
        // agree with this.
        change->Mark = i % 2;
    }
}

class MonExportTest : public ::testing::Test {
protected:
    MonExportTest() : m_Report(&m_Config.Product, &m_Config.User, &m_Config.Params) { FillHostileMonReport(&m_Report); }

    // Sets up a new reporter for each call, so limits and filter do not carry over between
    // exports, while settings made in m_Config do. Returns after the work has ended, with the
    // reporter's status, or 1000 if the start was refused.
    uint32_t Export(uint32_t format, uint32_t mode, const std::string& path, uint32_t maxChange = 10000,
                    int filter = 0)
    {
        TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
        reporter.SetMaxChange(maxChange);
        reporter.SetFilterActive(filter);
        reporter.SetFilteredChanges(2);
        reporter.SetDateFormat(TRV_DATE_FORMAT_YYYY_MM_DD);
        if (!reporter.StartExport(&m_Report, format, mode, path.c_str()))
            return 1000;
        return reporter.WaitDone();
    }

    // Declared before m_Report because the report's constructor is given addresses inside it.
    MonTestConfig m_Config;
    TRV_MonReport m_Report;
    TempDir m_Dir;
};

}  // namespace

TEST_F(MonExportTest, CsvHonoursEveryDelimiterAndQuotesEveryField)
{
    for (const char delimiter : {',', ';', ':', '\t'}) {
        // The delimiter is a user setting, not an argument of the export, so it stays in force
        // until it is set again.
        m_Config.User.SetCsvReportsDelimiter(static_cast<uint8_t>(delimiter));
        const std::string path = m_Dir / "r.csv";
        ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, TRV_MON_MODE_DETAILED, path), TRV_HBK_REPORTER_DONE);
        bool ok = false;
        const CsvTable rows = ReadCsvRows(path, {.Delimiter = delimiter, .Strict = true, .SkipEmptyRows = true}, &ok);
        ASSERT_TRUE(ok) << delimiter;
        // Seven rows come before the changes, and 7 + 5 = 12. Change i is therefore in row 7 + i,
        // which makes row 9 the one without size and owner.
        ASSERT_EQ(rows.size(), 12u) << ReadText(path);
        EXPECT_EQ(rows[1][0], "Monitor <of> & \"more\"");
        EXPECT_EQ(rows[4], (std::vector<std::string>{"Input Dirs", "/srv/<in>, & more"}));
        EXPECT_EQ(rows[5], (std::vector<std::string>{"File Filter", "Off"}));
        EXPECT_EQ(rows[6], (std::vector<std::string>{"5 File System Changes:"}));
        EXPECT_EQ(rows[7], (std::vector<std::string>{"2026/06/15", "09:30:00", "Created", "1000 Bytes",
                                                     "bob, <admin>", "/srv/d&<x>/a, \"b\";c:d.txt"}))
            << delimiter;
        EXPECT_EQ(rows[9][3], "NA");
        EXPECT_EQ(rows[9][4], "NA");
        EXPECT_EQ(rows[9][5], "/srv/d&<x>/=SUM(A1)&x");
        // The lone byte E9 comes out as the three bytes EF 9F A9, which are well-formed UTF-8, so
        // the reader can decode the file and the character is not lost.
        EXPECT_EQ(rows[10][5], "/srv/d&<x>/caf\xEF\x9F\xA9.txt");
        EXPECT_EQ(rows[11][5], "/srv/d&<x>/two\nlines");
    }
    // The compact mode has no size and owner columns.
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, TRV_MON_MODE_COMPACT, m_Dir / "c.csv"), TRV_HBK_REPORTER_DONE);
    // The loop ended with the tab as the user's delimiter, so this file has to be read with a tab
    // too. Six columns less size and owner leave 4.
    const CsvTable rows = ReadCsvRows(m_Dir / "c.csv", {.Delimiter = '\t', .SkipEmptyRows = true});
    EXPECT_EQ(rows.back().size(), 4u);
}

TEST_F(MonExportTest, HtmlAndXmlEscapeAndListTheChosenChanges)
{
    const std::string html = m_Dir / "r.html";
    // A limit of 3 keeps the indexes 2, 3 and 4. The table then has 4 rows with its heading, and
    // tr[2] is index 2, the name with the equals sign.
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, TRV_MON_MODE_DETAILED, html, 3), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    EXPECT_EQ(XPath(html, "count(//script)", true), "0");
    EXPECT_EQ(XPath(html, "string(//title)", true), "Harbrook Disk Monitoring Report");
    EXPECT_EQ(XPath(html, "string(//div[@class='caption'][2])", true), "Last 3 File System Changes");
    EXPECT_EQ(XPath(html, "count(//table[@class='changes']/tr)", true), "4");
    EXPECT_EQ(XPath(html, "string(//table[@class='changes']/tr[2]/td[7])", true), "/srv/d&<x>/=SUM(A1)&x");
    // The class of the first cell carries the change type, here 2 for index 2.
    EXPECT_EQ(XPath(html, "string(//table[@class='changes']/tr[2]/td[1]/@class)", true), "c2");
    EXPECT_EQ(XPath(html, "string(//table[@class='summary']/tr[last()]/td[2])", true), "Off");

    // With the filter, only the marked changes; the caption counts them all.
    const std::string xml = m_Dir / "r.xml";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, TRV_MON_MODE_DETAILED, xml, 10000, 1), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(XPath(xml, "count(/report/changes/change)"), "2");
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"), "Monitor <of> & \"more\"");
    EXPECT_EQ(XPath(xml, "string(/report/summary/input-dirs)"), "/srv/<in>, & more");
    EXPECT_EQ(XPath(xml, "string(/report/summary/file-filter)"), "On");
    // Index 1 is the first marked change, so it leads the list although index 0 is older. Its
    // markup comes back as plain text, which shows that it was escaped in the file.
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[1]/name)"), "/srv/d&<x>/<script>alert(1)</script>.js");
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[1]/owner)"), "bob, <admin>");
    // The XML date has dashes, while the CSV rows show slashes under the same date format setting.
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[1]/date)"), "2026-06-15");

    // Into a string list (an e-mail body); PDF cannot go there.
    TRV_StringList list;
    TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(reporter.StartExport(&m_Report, TRV_REPORT_FORMAT_TEXT, TRV_MON_MODE_COMPACT, &list), 1);
    EXPECT_EQ(reporter.WaitDone(), TRV_HBK_REPORTER_DONE);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ListLines(&list).front().rfind("GENERATOR: ", 0), 0u);
    ReportCapture capture;
    TRV_MonReporter pdf(&m_Config.Product, &m_Config.User, &m_Config.Params);
    // The start is accepted even for a format that cannot go into a list. The refusal comes from
    // the running process, so it is seen only in the result of WaitDone and in the captured
    // message.
    ASSERT_EQ(pdf.StartExport(&m_Report, TRV_REPORT_FORMAT_PDF, TRV_MON_MODE_DETAILED, &list), 1);
    EXPECT_EQ(pdf.WaitDone(), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_MonReporter::DoProcessFull: invalid report format - 6"));
}

// A real browser opens a page whose file names hold a script and runs
// none of them (where chromium is installed).
TEST_F(MonExportTest, BrowserRunsNoScriptOfAName)
{
    if (!fs::exists("/usr/bin/chromium"))
        GTEST_SKIP() << "chromium is not installed";
    // If the script in this name ran, it would change the page title, and that would be visible in
    // the dumped page. The owner carries an image tag with an error handler as a second way in.
    m_Report.AddChange("/srv", "<script>document.title='PWNED'</script>.txt", "<img src=x onerror=alert(1)>", 0, 0, 1,
                       MonExportTime(9), nullptr);
    const std::string html = m_Dir / "b.html";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, TRV_MON_MODE_DETAILED, html), TRV_HBK_REPORTER_DONE);
    int status = 0;
    // The page is dumped after the browser has parsed it, so the text shows what the markup became
    // and not just what was written. The timeout ends a browser that hangs after 30 seconds with a
    // non-zero status, which the check below catches.
    const std::string dom = RunTool("timeout 30 chromium --headless --no-sandbox --disable-gpu --dump-dom 'file://" +
                                        html + "' 2>/dev/null",
                                    &status);
    ASSERT_EQ(status, 0) << dom;
    EXPECT_NE(dom.find("<title>Harbrook Disk Monitoring Report</title>"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("PWNED</title>"), std::string::npos);
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    // The name must still be there as text. The browser writes the angle brackets of text as
    // entities when it dumps the page.
    EXPECT_NE(dom.find("&lt;script&gt;document.title='PWNED'&lt;/script&gt;.txt"), std::string::npos) << dom;
}

TEST_F(MonExportTest, PdfAndXlsxHoldTheChanges)
{
    const std::string pdf = m_Dir / "r.pdf";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_PDF, TRV_MON_MODE_DETAILED, pdf), TRV_HBK_REPORTER_DONE);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("File System Changes"), std::string::npos) << text;
    EXPECT_NE(text.find("<script>alert(1)</script>.js"), std::string::npos) << text;
    EXPECT_NE(text.find("bob, <admin>"), std::string::npos) << text;
    EXPECT_NE(RunTool({"pdfinfo", pdf}).find("Monitor <of> & \"more\""), std::string::npos);

    const std::string xlsx = m_Dir / "r.xlsx";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XLSX, TRV_MON_MODE_DETAILED, xlsx), TRV_HBK_REPORTER_DONE);
    const XlsxBook book = ReadXlsx(xlsx);
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "Changes"}));
    EXPECT_EQ(book.Text("Changes", 2, 1), "5 File System Changes");
    EXPECT_EQ(book.Text("Changes", 4, 1), "Change Date");
    // The caption is in row 2, the headings in row 4 and the first change in row 5, so change i is
    // in row 5 + i.
    EXPECT_EQ(book.Text("Changes", 5, 2), "/srv/d&<x>/a, \"b\";c:d.txt");
    const XlsxCell* when = book.Cell("Changes", 5, 1);
    ASSERT_NE(when, nullptr);
    // The time has to be a real date cell, not text. Its number format is day first, although the
    // reporter was set to a year-first date format.
    EXPECT_EQ(when->Type, 'd');
    EXPECT_EQ(when->Value, "2026-06-15 09:30:00");
    EXPECT_EQ(when->NumberFormat, "dd/mm/yyyy hh:mm:ss");
    // Row 7 is index 2, whose unknown size and missing owner show as dashes here, where the CSV
    // has NA.
    EXPECT_EQ(book.Text("Changes", 7, 4), "---");
    EXPECT_EQ(book.Text("Changes", 7, 5), "---");
    // Only the part of the name before its line break is compared.
    EXPECT_EQ(book.Text("Changes", 9, 2).rfind("/srv/d&<x>/two", 0), 0u);
    EXPECT_EQ(book.Text("Changes", 9, 3), "Renamed To");
    EXPECT_EQ(book.Properties.at("category"), "Disk Change Monitoring Report");
}

TEST_F(MonExportTest, StoppedOrFailedExportKeepsTheEarlierFile)
{
    // The bulk makes the export long enough for the stop to have a chance of arriving while it
    // still runs.
    for (uint32_t i = 0; i < 60000; ++i)
        m_Report.AddChange("/srv/bulk", "f.txt", "bob", TRV_MON_MODIFIED, 0, 1, MonExportTime(0), nullptr);
    const std::string path = m_Dir.WriteFile("big.xml", "earlier\n");
    TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
    reporter.SetMaxChange(TRV_INFINITE);
    ASSERT_EQ(reporter.StartExport(&m_Report, TRV_REPORT_FORMAT_XML, TRV_MON_MODE_DETAILED, path.c_str()), 1);
    // The status is read right after this without a WaitDone, so the checks rely on the work
    // having ended when StopAll returns.
    reporter.StopAll();
    // Whether the stop or the export wins is a matter of timing, so both ends are accepted. Only a
    // canceled export has to leave the earlier text in place; a finished one has replaced it.
    if (reporter.GetProcessStatus() == TRV_STATUS_CANCELED) {
        EXPECT_EQ(ReadText(path), "earlier\n");
        EXPECT_STREQ(reporter.GetStatusString(), "Operation Canceled");
    } else {
        EXPECT_EQ(reporter.GetProcessStatus(), TRV_HBK_REPORTER_DONE);
    }
    ReportCapture capture;
    // A mode that does not exist makes the export fail after its start, in the thread function, so
    // Export returns the failed status and not 1000.
    EXPECT_EQ(Export(TRV_REPORT_FORMAT_XML, 2, path), TRV_HBK_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_MonReporter::ThreadFunc: invalid report mode - 2"));
    // One entry in the directory means that neither the stopped nor the failed export left another
    // file beside big.xml.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir.Path()), fs::directory_iterator()), 1);
}
