/*
 * Checks the summary export: which charts are chosen, how long value lists are folded, and what
 * each output format contains. The chart list and the folding are tested directly on the exporter,
 * while the formats are written to disk and read back with a parser or reader that fits them. The
 * fixture's Export covers the successful case; tests that expect a refusal, or use a report of
 * their own, call DoExport themselves. The stop event belongs to the shared reporter, so once set
 * it affects each later export until it is reset.
 */
#include "classify/export/TRV_ClsExporterSmr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "fs/TRV_FileSystem.h"
#include "libhbk/classify/ClsExportTestSupport.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ReportAction.h"
#include "threads/TRV_Event.h"

using namespace cls_test;

namespace {

class ClsSmr : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    // Returns the raw bytes of the file. Tests of JSON, PDF and XLSX ignore them and open the same
    // path again with a reader for the format.
    std::string Export(uint32_t format, const std::string& name)
    {
        TRV_ClsExporterSmr exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, format, m_Setup.Path(name).c_str()), 1) << name;
        return ReadAll(m_Setup.Path(name));
    }
};

// Flattens the chart list to "mode:title;" entries in list order, so that one string comparison
// covers choice, order and titles.
std::string Modes(TRV_ClsExporterSmr* exporter)
{
    std::string modes;
    for (auto* node = exporter->GetCharts()->GetHead(); node; node = node->m_Next)
        modes += std::to_string(node->m_Item->Mode) + ":" + node->m_Item->Title + ";";
    return modes;
}

// Gives the last two items tailValue and the others 1000, 999 and so on. For a count of 21 and a
// tail of 5 that is 1000 down to 982, then 5 and 5. Writing i + 2 >= count avoids the unsigned
// wrap that count - 2 would have for counts below 2.
void Values(TRV_List<uint64_t>& list, size_t count, uint64_t tailValue)
{
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "v" + std::to_string(i);
        list.AddItemToTail(i + 2 >= count ? tailValue : 1000 - i, name.c_str());
    }
}

}  // namespace

TEST_F(ClsSmr, ChartListFollowsThePlugin)
{
    // These eight charts appear in each case below in this order. The plug-in's name decides what
    // stands before them, and the user chart follows them when users are shown.
    const std::string fixed = "17:Top Directory;4:Creation Time;5:Modification Time;6:Last Access Time;18:Creation "
                              "Year;19:Modification Year;20:Last Access Year;16:File Attribute;";
    struct Case {
        const char* Plugin;
        int Users;
        std::string Modes;
    } cases[] = {
        {"Default File Classification Plugin", 0, "0:File Extension;" + fixed},
        {"Simple File Classification Plugin", 1, "0:File Extension;" + fixed + "3:User Name;"},
        {"Extension-Based Classification Plugin", 0, "1:File Category;" + fixed},
        {"My Plugin", 1, "1:File Category;0:File Extension;" + fixed + "3:User Name;"},
    };
    for (const Case& c : cases) {
        m_Setup.Report.SetPluginName(c.Plugin);
        m_Setup.Report.SetShowUsers(c.Users);
        // A new exporter for each case keeps the charts of one plug-in out of the next comparison.
        TRV_ClsExporterSmr exporter(&m_Setup.Reporter);
        exporter.InitCharts(&m_Setup.Report);
        EXPECT_EQ(Modes(&exporter), c.Modes) << c.Plugin;
    }
}

TEST_F(ClsSmr, FoldingKeepsTheLimit)
{
    struct Case {
        size_t Count;
        uint64_t Tail;
        uint32_t Kept;
        bool Other;
    } cases[] = {{20, 5, 20, false}, {21, 5, 20, true}, {21, 0, 19, false}, {3, 5, 3, false}};
    // With a limit of 20, a list of 20 stays as it is. Of 21 values the first 19 stay and the last
    // two become "Other", which makes 20 again. If those two are zero, no "Other" is added and 19
    // remain.
    for (const Case& c : cases) {
        TRV_List<uint64_t> list;
        Values(list, c.Count, c.Tail);
        ASSERT_EQ(TRV_ClsExporterSmr::NormalizeValueList(&list, 20), 1);
        EXPECT_EQ(list.Count(), c.Kept) << c.Count;
        EXPECT_EQ(std::string(list.GetTail()->m_Name) == "Other", c.Other) << c.Count;
    }
}

// Each text-like format read back by its parser: the category charts of
// the plug-in results come first, then the mode charts.
TEST_F(ClsSmr, TextFormatsParse)
{
    Export(TRV_REPORT_FORMAT_JSON, "s.json");
    // The place of the first two charts is fixed by the slice; the extension chart may stand
    // anywhere in the list, since it is tested for membership.
    EXPECT_EQ(JsonCheck(m_Setup.Path("s.json"), "[doc['summary']['title']] + [c['title'] for c in doc['charts'][:2]] + "
                                                "['Number of Files Per File Extension' in [c['title'] for c in "
                                                "doc['charts']]]"),
              "OK\n[\"Classes <b>bold</b> & \\\"quoted\\\" 'x', \\\\ back\", \"Disk Space Usage Per File Category\", "
              "\"Number of Files Per File Category\", true]\n");
    // The keys of a data row are sorted before the comparison, so their order in the file does not
    // matter.
    EXPECT_EQ(JsonCheck(m_Setup.Path("s.json"), "[doc['charts'][0]['units'], doc['charts'][1]['units'], "
                                                "sorted(doc['charts'][0]['data'][0])]"),
              "OK\n[\"bytes\", \"files\", [\"label\", \"percent\", \"value\"]]\n");
    Export(TRV_REPORT_FORMAT_XML, "s.xml");
    EXPECT_EQ(XmlLint(m_Setup.Path("s.xml")), "");
    const std::string xml = ReadAll(m_Setup.Path("s.xml"));
    EXPECT_NE(xml.find("\t<total-files>"), std::string::npos);
    EXPECT_NE(xml.find("<file-filter>off</file-filter>"), std::string::npos);
    EXPECT_NE(xml.find("<categories description='Disk Space Usage Per File Extension'>"), std::string::npos);
    Export(TRV_REPORT_FORMAT_CSV, "s.csv");
    const auto rows = ReadCsvLines(m_Setup.Path("s.csv"));
    EXPECT_EQ(rows[2], kHostileTitle);
    bool tops = false;
    // Searching backwards from position 0 is a prefix test. The bar after the name ends the field,
    // so a longer name with the same beginning does not match.
    for (const std::string& row : rows)
        tops |= row.rfind("Top, \"one\"|", 0) == 0;
    EXPECT_TRUE(tops);
    const std::string text = Export(TRV_REPORT_FORMAT_TEXT, "s.txt");
    EXPECT_NE(text.find(std::string(70, '-') + "\n\nNumber of Files Per File Attribute\n"), std::string::npos);
    // The text summary has no filter line here, although the XML summary of the same report states
    // that the filter is off.
    EXPECT_EQ(text.find("File Filter"), std::string::npos);
    const std::string html = Export(TRV_REPORT_FORMAT_HTML, "s.html");
    EXPECT_EQ(html.find("<b>bold</b>"), std::string::npos);
    EXPECT_NE(html.find("<th>File Extension</th><th width='100px'>Disk Space</th>"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST_F(ClsSmr, PdfAndWorkbook)
{
    Export(TRV_REPORT_FORMAT_PDF, "s.pdf");
    const std::string text = PdfText(m_Setup.Path("s.pdf"));
    EXPECT_NE(text.find("Test Plug-in"), std::string::npos);
    EXPECT_NE(text.find("Disk Space Usage Per File Extension"), std::string::npos);
    EXPECT_NE(text.find("Number of Files Per Top Directory"), std::string::npos);
    Export(TRV_REPORT_FORMAT_XLSX, "s.xlsx");
    const XlsxBook book = ReadXlsx(m_Setup.Path("s.xlsx"));
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, std::vector<std::string>{"Summary"});
    EXPECT_EQ(book.RowsWith("Summary", 1, "Disk Space Usage Per File Category").size(), 1u);
    EXPECT_EQ(book.RowsWith("Summary", 1, "Number of Files Per File Extension").size(), 1u);
    // A chart is a ZIP member of its own in a workbook, so the cell checks above would not notice
    // if it were absent.
    EXPECT_FALSE(ZipMember(m_Setup.Path("s.xlsx"), "xl/charts/chart1.xml").empty());
}

// A stop ends the summary as a failure and leaves no file; an unknown
// format is refused.
TEST_F(ClsSmr, StopAndUnknownFormatLeaveNoFile)
{
    m_Setup.Reporter.GetStopEvent()->Set();
    for (uint32_t format : {TRV_REPORT_FORMAT_JSON, TRV_REPORT_FORMAT_PDF, TRV_REPORT_FORMAT_XLSX}) {
        TRV_ClsExporterSmr exporter(&m_Setup.Reporter);
        const std::string path = m_Setup.Path("stopped" + std::to_string(format));
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, format, path.c_str()), 0);
        EXPECT_FALSE(TRV_IsFileExists(path.c_str()));
    }
    // Without the reset the next export would fail because of the stop, and the refusal of the
    // format would not be tested.
    m_Setup.Reporter.GetStopEvent()->Reset();
    TRV_ClsExporterSmr exporter(&m_Setup.Reporter);
    EXPECT_EQ(exporter.DoExport(&m_Setup.Report, 3, m_Setup.Path("native").c_str()), 0);
    EXPECT_FALSE(TRV_IsFileExists(m_Setup.Path("native").c_str()));
}

// The PDF's table of the plug-in's groups holds at most 20 rows, the
// other formats' category charts 19 and "Other".
TEST_F(ClsSmr, GroupTableHoldsTwentyRows)
{
    // A report of its own, so that the counts below depend on nothing but the 30 groups added
    // here.
    TRV_ClsReport report(&m_Setup.Product, &m_Setup.User, &m_Setup.Params);
    report.GetResultsModule()->SetModuleName("Many Groups");
    for (int i = 0; i < 30; ++i) {
        TRV_ClsResultsGroup* group = nullptr;
        // The names run from grp100 to grp129 and each contains "grp1" exactly once, so counting
        // that text counts rows.
        const std::string name = "grp" + std::to_string(100 + i);
        ASSERT_EQ(report.GetResultsModule()->AddGroup(name.c_str(), &group), 1);
        group->SetFileCount(1);
        group->SetTotalSize(1000 + i);
    }
    TRV_ClsExporterSmr pdf(&m_Setup.Reporter);
    ASSERT_EQ(pdf.DoExport(&report, TRV_REPORT_FORMAT_PDF, m_Setup.Path("many.pdf").c_str()), 1);
    EXPECT_EQ(CountOf(PdfText(m_Setup.Path("many.pdf")), "grp1"), 20u);
    TRV_ClsExporterSmr xml(&m_Setup.Reporter);
    ASSERT_EQ(xml.DoExport(&report, TRV_REPORT_FORMAT_XML, m_Setup.Path("many.xml").c_str()), 1);
    const std::string text = ReadAll(m_Setup.Path("many.xml"));
    // The XML has two category charts, one by space and one by number of files. Each keeps 19 of
    // the 30 groups and folds the other 11 into "Other", which gives 2 * 19 = 38 names and two
    // "Other" entries.
    EXPECT_EQ(CountOf(text, ">grp1"), 38u);
    EXPECT_EQ(CountOf(text, ">Other</category>"), 2u);
}
