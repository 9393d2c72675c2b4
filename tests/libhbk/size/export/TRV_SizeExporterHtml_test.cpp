#include "size/export/TRV_SizeExporterHtml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "support/ExportTestSupport.h"

namespace {

using LinesExporterHtml = std::vector<std::string>;

constexpr const char* kEscapedMarkupName = "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;.txt";
constexpr const char* kEntryRows = "count(//table[@class='dir']//tr[td])";

// The lines without the one that holds the time of the export.
LinesExporterHtml WithoutClock(LinesExporterHtml lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("<td></td><td align=right>", 0) == 0; }),
                lines.end());
    return lines;
}

class SizeExporterHtmlTest : public ::testing::Test {
protected:
    void SetUp() override { AddOddNames(&Report()); }

    TRV_SizeReport& Report() { return m_Setup.Report; }

    // Exports into a new file; its path.
    std::string Export(uint32_t mode, int* result = nullptr)
    {
        std::string path = m_Setup.Dir / ("report" + std::to_string(++m_Count) + ".html");
        int ok = ExportWith<TRV_SizeExporterHtml>(&m_Reporter, &Report(), mode, path);
        if (result)
            *result = ok;
        return path;
    }

    void UseCategories()
    {
        for (tagTRV_CLS_CATEGORY& category : m_Categories)
            m_CategoryTable.AddItem(&category, category.Name);
        m_Reporter.SetCategories(&m_CategoryTable);
        m_Reporter.SetCatSpace(8192);
    }

    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    char m_Names[3][16] = {"Docs & <Notes>", "Images", "Other"};
    tagTRV_CLS_CATEGORY m_Categories[3] = {{m_Names[0], nullptr, 0, 1, 4096, 1},
                                           {m_Names[1], nullptr, 0, 2, 1024, 0},
                                           {m_Names[2], nullptr, 0, 3, 512, 0}};
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> m_CategoryTable;
    int m_Count = 0;
};

// Every layout gives a document the HTML parser reads without a complaint,
// with a row per entry (11 in the two inputs) and every odd name escaped:
// reading the document back gives the names as they are.
TEST_F(SizeExporterHtmlTest, EveryLayoutIsWellFormedWithEveryNameEscaped)
{
    Report().SetShowUsers(1);
    UseCategories();
    for (uint32_t mode : {1u, 5u, 6u, 7u}) {
        SCOPED_TRACE(mode);
        int result = 0;
        std::string path = Export(mode, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(HtmlLint(path), "");
        EXPECT_EQ(XPath(path, kEntryRows, true), "11");
        std::string html = ReadText(path);
        EXPECT_EQ(CountOf(html, kEscapedMarkupName), 1u);
        EXPECT_EQ(html.find("<b>bold"), std::string::npos);
        EXPECT_NE(html.find("ctl\xEF\x9C\x81&#127;.bin"), std::string::npos);
        EXPECT_NE(html.find("caf\xEF\x9F\xA9.txt"), std::string::npos);
        EXPECT_EQ(CountOf(html, "carol &lt;c&gt;") > 0, mode == 5 || mode == 7);
        EXPECT_EQ(XPath(path, "string(//table[@class='dir']//td[contains(., 'bold')])", true),
                  (mode == 6 || mode == 7) ? std::string("/srv/share/") + kMarkupName : std::string(kMarkupName));
        EXPECT_EQ(XPath(path, "count(//table[@class='cat']//tr[td])", true), (mode == 1 || mode == 5) ? "3" : "0");
        EXPECT_EQ(XPath(path, "count(//table[@class='cat']/tr[2][@class='er'])", true),
                  (mode == 1 || mode == 5) ? "1" : "0");
        EXPECT_EQ(XPath(path, "count(//table[@class='cat']/tr[3][@class])", true), "0");
        EXPECT_EQ(html.find("Docs &amp; &lt;Notes&gt;") != std::string::npos, mode == 1 || mode == 5);
        EXPECT_NE(html.find("</footer>\n</body>\n</html>\n"), std::string::npos);
    }
}

// The rows cap holds for the whole document. Cap 0: the tree layout has no
// category table and no section, the flat one its table with the header
// row only. Cap 5: five rows, and no section opened after the fifth; the
// document is complete either way.
TEST_F(SizeExporterHtmlTest, RowsCapEndsTheRowsButNotTheDocument)
{
    UseCategories();
    m_Setup.User.SetHtmlReportsMaxResults(0);
    std::string tree = Export(5);
    EXPECT_EQ(HtmlLint(tree), "");
    std::string html = ReadText(tree);
    EXPECT_EQ(html.find("<table class='dir'"), std::string::npos);
    EXPECT_EQ(html.find("<table class='cat'"), std::string::npos);
    EXPECT_NE(html.find("<table class='summary'"), std::string::npos);
    EXPECT_NE(html.find("</footer>"), std::string::npos);
    std::string flat = Export(7);
    EXPECT_EQ(HtmlLint(flat), "");
    EXPECT_EQ(XPath(flat, "count(//table[@class='dir']//tr[th])", true), "1");
    EXPECT_EQ(XPath(flat, kEntryRows, true), "0");

    // The inputs in their order, each sorted by size, ascending: five rows
    // of "/srv/share"; "/srv/other" never opens.
    m_Setup.User.SetHtmlReportsMaxResults(5);
    for (uint32_t mode : {1u, 6u}) {
        std::string path = Export(mode);
        EXPECT_EQ(HtmlLint(path), "");
        EXPECT_EQ(XPath(path, kEntryRows, true), "5");
        EXPECT_NE(ReadText(path).find("</footer>"), std::string::npos);
    }
    html = ReadText(Export(1));
    EXPECT_EQ(CountOf(html, "<table class='dir'"), 1u);
    EXPECT_NE(html.find("<a name='/srv/share'>/srv/share</a>"), std::string::npos);
    EXPECT_EQ(html.find("<a name='/srv/other'>"), std::string::npos);
}

// Sections at the last exported level show their subdirectories in grey;
// the others link them to their sections.
TEST_F(SizeExporterHtmlTest, SubdirectoriesLinkToTheirSections)
{
    SetExportRoot(&Report(), "/srv/share");
    m_Reporter.SetExportLevels(2);
    std::string path = Export(1);
    EXPECT_EQ(HtmlLint(path), "");
    std::string html = ReadText(path);
    EXPECT_NE(html.find("<td>Dir</td><td class='dname'><a href='#/srv/share/a b'><b>a b</b></a></td>"),
              std::string::npos);
    EXPECT_NE(html.find("<div class='caption'><a name='/srv/share/a b'>/srv/share/a b</a></div>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>Dir</td><td class='dname' style='color: #404040;'><b>x</b></td>"), std::string::npos);
    EXPECT_EQ(html.find("<a name='/srv/share/a b/x'>"), std::string::npos);
    // Rows alternate from the first row of every table.
    EXPECT_EQ(XPath(path, "count(//table[@class='dir'])", true), "2");
    EXPECT_EQ(XPath(path, "count(//table[@class='dir']/tr[2][@class='er'])", true), "2");
    EXPECT_EQ(XPath(path, "count(//table[@class='dir']/tr[3][@class])", true), "0");
}

// A report without start and stop times gets the results summary; one
// with both gets the detailed summary: eight rows of two pairs (nine with a
// results signature), then the inputs and the input signature on rows of
// their own. The caption is the title, not doubled with the command name.
TEST_F(SizeExporterHtmlTest, SummaryByTheReportTimes)
{
    Report().SetReportTitle("Space <weekly>");
    Report().SetStartTime(0);
    std::string path = Export(1);
    std::string html = ReadText(path);
    EXPECT_NE(html.find("<title>Space &lt;weekly&gt;</title>"), std::string::npos);
    EXPECT_EQ(XPath(path, "string((//div[@class='caption'])[1])", true), "Space <weekly>");
    EXPECT_EQ(XPath(path, "string(//table[@class='summary']//tr[last()]/td[1])", true), "File Filter Active:");
    EXPECT_EQ(XPath(path, "string(//table[@class='summary']//tr[last()]/td[2])", true), "No");
    EXPECT_EQ(XPath(path, "count(//table[@class='summary']//td[@class='fname'][. != ''])", true),
              std::to_string(Report().GetResults()->GetFieldCount() + 1));

    Report().SetStartTime(133500000000000000ull);
    Report().SetStopTime(133500000000000000ull + 3723004ull * 10000);
    path = Export(1);
    html = ReadText(path);
    EXPECT_EQ(HtmlLint(path), "");
    EXPECT_EQ(XPath(path, "string((//div[@class='caption'])[1])", true), "Space <weekly>");
    EXPECT_EQ(XPath(path, "count(//table[@class='summary']//tr)", true), "10");
    EXPECT_NE(html.find("<td class='fname'>Process Time:</td><td class='fvalue'>1:02:03.004</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class='fname'>Command:</td><td class='fvalue'>Analyse, &quot;shares&quot;</td>"),
              std::string::npos);
    Report().SetResultsSignature("sig");
    EXPECT_EQ(XPath(Export(1), "count(//table[@class='summary']//tr)", true), "11");
}

// The tables fit the window: 100% wide, no fixed page width, each data table
// in a box that scrolls when the window is narrower than its columns; a
// long input list is shown whole.
TEST_F(SizeExporterHtmlTest, TablesFitTheWindowAndTheInputsStayWhole)
{
    UseCategories();
    for (int i = 0; i < 30; ++i) {
        const std::string input = "/srv/share/input directory number " + std::to_string(i);
        Report().GetInputs()->AddItemToTail(0u, input.c_str());
    }
    std::string inputs;
    for (auto* node = Report().GetInputs()->GetHead(); node; node = node->m_Next)
        inputs += (inputs.empty() ? "" : ";") + std::string(node->m_Name);
    Report().SetStartTime(133500000000000000ull);
    Report().SetStopTime(133500000000000000ull + 10000);
    for (uint32_t mode : {1u, 5u, 6u, 7u}) {
        SCOPED_TRACE(mode);
        const std::string path = Export(mode);
        EXPECT_EQ(HtmlLint(path), "");
        const std::string html = ReadText(path);
        for (const char* table : {"table.summary {", "table.cat {", "table.dir {"}) {
            const size_t at = html.find(table);
            ASSERT_NE(at, std::string::npos) << table;
            EXPECT_NE(html.substr(at, html.find('}', at) - at).find(" width: 100%;"), std::string::npos) << table;
        }
        // The directory columns take the width of their values.
        const size_t dir = html.find("table.dir {");
        EXPECT_EQ(html.substr(dir, html.find('}', dir) - dir).find("table-layout"), std::string::npos);
        EXPECT_NE(XPath(path, "count(//table[@class='dir'])", true), "0");
        EXPECT_EQ(XPath(path, "count(//div[@class='tw']/table[@class='dir' or @class='cat'])", true),
                  XPath(path, "count(//table[@class='dir' or @class='cat'])", true));
        EXPECT_EQ(XPath(path, "string(//table[@class='summary']//td[.='Input Dirs:']/following-sibling::td[1])", true),
                  inputs);
    }
}

// A path far longer than any fixed line buffer after escaping stays whole
// in its row: the document is not cut.
TEST_F(SizeExporterHtmlTest, LongEscapedPathsStayWhole)
{
    std::string dir = "/deep";
    for (int i = 0; i < 18; ++i)
        dir += "/" + std::string(200, '&');
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    FillFileTask(&task, dir, "last<file>", 1);
    ASSERT_EQ(Report().AddFile(&operation, &task), 1);
    std::string escaped;
    for (char c : dir)
        escaped += c == '&' ? "&amp;" : std::string(1, c);
    ASSERT_GT(escaped.size(), 16000u);
    // The tree layout names the directory in its caption, the flat layout
    // gives the file's full path.
    std::string tree = ReadText(Export(5));
    EXPECT_NE(tree.find("<a name='" + escaped + "'>" + escaped + "</a></div>\n"), std::string::npos);
    std::string flat = Export(7);
    EXPECT_EQ(HtmlLint(flat), "");
    EXPECT_NE(ReadText(flat).find("<td class='pname'>" + escaped + "/last&lt;file&gt;</td></tr>\n"), std::string::npos);
}

// One export, three sinks: the string list holds the lines of the file,
// the ZIP archive one member named after the file with the same text.
TEST_F(SizeExporterHtmlTest, FileZipAndStringListHoldTheSameDocument)
{
    for (uint32_t mode : {5u, 6u}) {
        SCOPED_TRACE(mode);
        std::string plain = Export(mode);
        LinesExporterHtml lines = SplitLines(ReadText(plain));
        TRV_StringList list;
        ASSERT_EQ(ExportWith<TRV_SizeExporterHtml>(&m_Reporter, &Report(), mode, &list), 1);
        EXPECT_EQ(WithoutClock(ListLines(&list)), WithoutClock(lines));

        m_Reporter.SetCompress(1);
        std::string zip = m_Setup.Dir / "Weekly Space.html";
        ASSERT_EQ(ExportWith<TRV_SizeExporterHtml>(&m_Reporter, &Report(), mode, zip), 1);
        m_Reporter.SetCompress(0);
        EXPECT_EQ(ZipMembers(zip), LinesExporterHtml{"Weekly Space"});
        EXPECT_EQ(WithoutClock(SplitLines(ZipText(zip))), WithoutClock(lines));
    }
}

TEST_F(SizeExporterHtmlTest, FailuresLeaveNoFile)
{
    ExpectCreateFailure<TRV_SizeExporterHtml>(&m_Reporter, &Report(), m_Setup.Dir, 1, 0,
                                        "TRV_SizeExporterHtml::DoExportPlain: Cannot create report file - ");
    ExpectCreateFailure<TRV_SizeExporterHtml>(&m_Reporter, &Report(), m_Setup.Dir, 7, 1,
                                        "TRV_SizeExporterHtml::DoExportFlatZip: Cannot create report file (ERR:");
    ExpectFailedWriteKeepsTheOldFile<TRV_SizeExporterHtml>(&m_Reporter, &Report(), m_Setup.Dir, 6);
}

// The reporter exports HTML in both layouts, into a file and into a
// string list (an e-mail body).
TEST_F(SizeExporterHtmlTest, TheReporterExportsHtml)
{
    for (uint32_t mode : {1u, 7u}) {
        std::string path = m_Setup.Dir / ("run" + std::to_string(mode) + ".html");
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_HTML, mode, path), TRV_SIZE_REPORTER_DONE);
        EXPECT_EQ(HtmlLint(path), "");
        EXPECT_EQ(XPath(path, kEntryRows, true), "11");
        TRV_StringList list;
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_HTML, mode, &list), TRV_SIZE_REPORTER_DONE);
        EXPECT_EQ(ListLines(&list).back(), "</html>");
    }
}

}  // namespace
