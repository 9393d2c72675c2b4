// The change monitor summary over a generated change list: the newest 20
// changes (the newest 20 that passed the filter when it is on) in every
// format, the category tables of the change types with the counts, sizes
// and shares of the classifier's totals (XML, CSV and the XLSX pie-chart
// rows), and the PDF's own description.
#include "monitor/export/TRV_MonExporterSmr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "monitor/export/TRV_MonReporter.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// Gives 10 o'clock plus the minute on one fixed day. The 25 changes use minutes 0 to 24, so the
// times rise with the index and a later change is also a newer one.
uint64_t SmrChangeTime(uint16_t minute)
{
    tagTRV_DATE date{2026, 6, 15, 0};
    tagTRV_TIME time{10, minute, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// 25 changes: types 0..4 in turn, change i of size 100 * (i + 1) named
// "f<i>.txt" ("<b>&" in the 24th), every third one marked.
class MonSmrTest : public ::testing::Test {
protected:
    MonSmrTest() : m_Report(&m_Config.Product, &m_Config.User, &m_Config.Params)
    {
        m_Report.SetReportTitle("Summary <of> & \"changes\"");
        // The total is written into the results by hand and has to match the number of changes
        // added in the loop.
        m_Report.GetResults()->AddField("Total Changes", "25", 0);
        for (uint16_t i = 0; i < 25; ++i) {
            tagTRV_MONITOR_CHANGE* change = nullptr;
            const std::string name = i == 23 ? "<b>&, x.txt" : "f" + std::to_string(i) + ".txt";
            // A non-fatal check, because the fatal ASSERT macros return from the function and
            // cannot be used in a constructor.
            EXPECT_EQ(m_Report.AddChange("/data/w", name.c_str(), "eve", i % 5, 0, 100u * (i + 1), SmrChangeTime(i),
                                         &change),
                      1);
            // Marks 0, 3, 6 and so on up to 24, which is 9 of the 25. The filter goes by this
            // mark.
            change->Mark = i % 3 == 0;
        }
    }

    // Writes the summary in one format and waits for the end, so the file can be read once this
    // returns. A refused start gives 1000 in place of a reporter status.
    uint32_t Export(uint32_t format, const std::string& path, int filter = 0)
    {
        TRV_MonReporter reporter(&m_Config.Product, &m_Config.User, &m_Config.Params);
        reporter.SetFilterActive(filter);
        if (!reporter.StartExport(&m_Report, format, TRV_MON_MODE_SUMMARY, path.c_str()))
            return 1000;
        return reporter.WaitDone();
    }

    // Must stay declared before m_Report, which is built with addresses inside it; members are
    // constructed in the order of declaration.
    MonTestConfig m_Config;
    TRV_MonReport m_Report;
    TempDir m_Dir;
};

}  // namespace

TEST_F(MonSmrTest, XmlListsTheNewestChangesAndTheChangeTypes)
{
    const std::string xml = m_Dir / "s.xml";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, xml), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(XPath(xml, "string(/report/changes/@description)"), "Last 20 File System Changes");
    EXPECT_EQ(XPath(xml, "count(/report/changes/change)"), "20");
    // The newest 20 of 25 begin at index 5. XPath counts from 1, so change[19] is index 5 + 18 =
    // 23, the name with markup, which the parser gives back unescaped.
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[1]/name)"), "/data/w/f5.txt");
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[19]/name)"), "/data/w/<b>&, x.txt");
    EXPECT_EQ(XPath(xml, "string(/report/summary/title)"), "Summary <of> & \"changes\"");
    // Change types: 5 changes each; sizes by type t: 100 * (t+1 + t+6 + ... + t+21).
    const std::string files = "/report/categories[@description='Number of Changes Per Change Type']/category";
    const std::string space = "/report/categories[@description='Total Disk Space Per Change Type']/category";
    // Five types make four categories because types 3 and 4 share Renamed Files: 5 + 5 = 10
    // changes, and 10 / 25 is 40 percent. The share is of all 25 changes, not of the 20 listed.
    EXPECT_EQ(XPath(xml, "count(" + files + ")"), "4");
    EXPECT_EQ(XPath(xml, "string(" + files + "[.='Renamed Files']/@file-count)"), "10");
    EXPECT_EQ(XPath(xml, "string(" + files + "[.='Renamed Files']/@percent)"), "40.00");
    EXPECT_EQ(XPath(xml, "string(" + files + "[.='Created Files']/@file-count)"), "5");
    // Type 0 has the indexes 0, 5, 10, 15 and 20, so its size is 100 * (1 + 6 + 11 + 16 + 21) =
    // 5500. Renamed Files add 7000 of type 3 to 7500 of type 4, and this largest sum, 14500, is
    // listed first.
    EXPECT_EQ(XPath(xml, "string(" + space + "[.='Created Files']/@disk-space)"), "5500");
    EXPECT_EQ(XPath(xml, "string(" + space + "[1])"), "Renamed Files");
    EXPECT_EQ(XPath(xml, "string(" + space + "[1]/@disk-space)"), "14500");

    // The filter: the newest 20 marked changes (there are 9), the same rule
    // in every format.
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XML, xml, 1), TRV_HBK_REPORTER_DONE);
    // The marks are looked at before the limit. Cutting to the newest 20 first would leave 7
    // marked changes beginning with f6, but all 9 come through and f0 leads.
    EXPECT_EQ(XPath(xml, "count(/report/changes/change)"), "9");
    EXPECT_EQ(XPath(xml, "string(/report/changes/change[1]/name)"), "/data/w/f0.txt");
    const std::string html = m_Dir / "s.html";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_HTML, html, 1), TRV_HBK_REPORTER_DONE);
    EXPECT_EQ(HtmlLint(html), "");
    // One heading row and the 9 marked changes.
    EXPECT_EQ(XPath(html, "count(//table[@class='changes'][1]/tr)", true), "10");
}

TEST_F(MonSmrTest, CsvAndXlsxHoldTheCategoryValues)
{
    const std::string csv = m_Dir / "s.csv";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_CSV, csv), TRV_HBK_REPORTER_DONE);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(csv, {.Strict = true, .SkipEmptyRows = true}, &ok);
    ASSERT_TRUE(ok);
    bool found = false;
    // The bound keeps rows[i + 1] valid. In this form it also holds for an empty table, where
    // size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i] == std::vector<std::string>{"Number of Changes Per Change Type"}) {
            EXPECT_EQ(rows[i + 1], (std::vector<std::string>{"Renamed Files", "10", "40.00"}));
            found = true;
        }
        if (rows[i].size() == 5 && rows[i][4] == "/data/w/<b>&, x.txt") {
            EXPECT_EQ(rows[i][1], "Renamed");
        }
    }
    // Without the flag, a file that lacks the title row would pass with nothing compared.
    EXPECT_TRUE(found);

    const std::string xlsx = m_Dir / "s.xlsx";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_XLSX, xlsx), TRV_HBK_REPORTER_DONE);
    const XlsxBook book = ReadXlsx(xlsx);
    ASSERT_TRUE(book.Read);
    // The cells are found from the title row: the headings are two rows below it and the first
    // category three below. The share reads 40 here, where the CSV text has 40.00.
    const std::vector<int> at = book.RowsWith("Summary", 1, "Number of Changes Per Change Type");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(book.Text("Summary", at[0] + 2, 2), "Changes");
    EXPECT_EQ(book.Text("Summary", at[0] + 3, 1), "Renamed Files");
    EXPECT_EQ(book.Text("Summary", at[0] + 3, 2), "10");
    EXPECT_EQ(book.Text("Summary", at[0] + 3, 3), "40");
    // The chart part inside the archive has to refer to the Summary sheet, where the category rows
    // are.
    EXPECT_NE(ZipMember(xlsx, "xl/charts/chart1.xml").find("Summary"), std::string::npos);
    EXPECT_EQ(book.Properties.at("keywords"), "Disk Change Monitor");

    const std::string pdf = m_Dir / "s.pdf";
    ASSERT_EQ(Export(TRV_REPORT_FORMAT_PDF, pdf), TRV_HBK_REPORTER_DONE);
    const std::string info = RunTool({"pdfinfo", pdf});
    EXPECT_NE(info.find("Disk Change Monitor"), std::string::npos) << info;
    EXPECT_EQ(info.find("File Search Report"), std::string::npos) << info;
    EXPECT_NE(PdfText(pdf).find("Last 20 File System Changes"), std::string::npos);
}
