/*
 * Fills a report with shared sample results, exports it as an HTML page into a temporary directory
 * and checks the file that comes out. Exact markup is looked up in the raw text, while row counts
 * and summary values are read through XPath, which sees text after entities are decoded. The
 * export status is asserted before the page is read, because the later checks mean nothing without
 * a finished file.
 */
#include "search/export/TRV_SearchExporterHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "text/TRV_String.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

TEST(SearchExporterHtml, PageIsValidAndEveryTextEscaped)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    report.SetReportTitle("Title <script>alert(1)</script>");
    report.SetShowUsers(1);
    report.UpdateResults();
    TempDir dir;
    const std::string path = dir / "r.html";
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_HTML, TRV_SEARCH_MODE_DETAILED, path), 1u);
    const std::string html = ReadWhole(path);
    EXPECT_EQ(HtmlLint(path), "");
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>&amp;</b>.html"), std::string::npos);
    // The sample name already contains an escaped ampersand, so the ampersand of that entity has
    // to be escaped once more. If it were passed through, a browser would show a different file
    // name.
    EXPECT_NE(html.find("&lt;b&gt;&amp;amp;&lt;/b&gt;.html"), std::string::npos);
    EXPECT_NE(html.find("<div class='caption'>8 - Search Results</div>"), std::string::npos);
    EXPECT_NE(html.find("table.results { width: 100%;"), std::string::npos);
    EXPECT_NE(html.find("<th width='120px'>Owner</th>"), std::string::npos);
    // Nine rows are the heading row plus the eight results.
    EXPECT_EQ(XPath(path, "count(//table[@class='results']//tr)", true), "9");
    EXPECT_EQ(XPath(path, "string(//td[.='File Filter:']/following-sibling::td[1])", true), "Off");
}

TEST(SearchExporterHtml, RowLimitsFilterAndLayouts)
{
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    // The user configuration takes the addresses of the two objects above, so they are declared
    // first and destroyed after it.
    TRV_HbkConfigUser user(&product, &params);
    user.SetHtmlReportsMaxResults(3);
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    TempDir dir;
    const std::string path = dir / "r.html";
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_HTML, TRV_SEARCH_MODE_COMPACT, path, &user), 1u);
    std::string html = ReadWhole(path);
    EXPECT_NE(html.find("<div class='caption'>3 of 8 - Search Results</div>"), std::string::npos);
    EXPECT_EQ(XPath(path, "count(//table[@class='results']//tr)", true), "4");

    SelectResults(&report, {1, 4});
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_HTML, TRV_SEARCH_MODE_DETAILED, path, nullptr,
                           [](TRV_SearchReporter* r) { r->SetFilterActive(1); }),
              1u);
    html = ReadWhole(path);
    EXPECT_EQ(XPath(path, "string(//td[.='File Filter:']/following-sibling::td[1])", true), "On");
    EXPECT_NE(html.find("2 - Search Results"), std::string::npos);
    EXPECT_EQ(CountOf(html, "<tr class='er'>"), 1u);
    // Unlike the first test, this one does not call SetShowUsers(1), so even the detailed layout
    // has no Owner column.
    EXPECT_EQ(html.find("Owner</th>"), std::string::npos);

    TRV_SearchReport empty(nullptr, nullptr, nullptr);
    ASSERT_EQ(ExportSearch(&empty, TRV_REPORT_FORMAT_HTML, 1, path), 1u);
    html = ReadWhole(path);
    EXPECT_EQ(html.find("table class='results'"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

// The summary names the rules the search ran with and every input, whole;
// the text and CSV summaries and the HTML one alike.
TEST(SearchExporterHtml, SummaryListsTheRulesAndEveryInput)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    report.SetSearchRules("File Name Matches: '*.txt' OR (File Size Greater Than: 1000 AND Extension Is: '<x>')");
    // Starts with the inputs the sample report already has, then grows in step with the loop. With
    // 40 more inputs the joined text is 18 + 10 * 47 + 30 * 48 = 1928 characters, so shortening at
    // any smaller length makes the comparisons below fail.
    std::string inputs = "/srv/a;/srv/b/file";
    for (int i = 0; i < 40; ++i) {
        const std::string input = "/srv/share number " + std::to_string(i) + "/some longer directory name";
        report.GetInputs()->AddItemToTail(0u, input.c_str());
        inputs += ";" + input;
    }
    report.UpdateResults();
    TempDir dir;
    const std::string path = dir / "r.html";
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_HTML, TRV_SEARCH_MODE_DETAILED, path), 1u);
    EXPECT_EQ(HtmlLint(path), "");
    // The placeholder takes a label without its colon, and the expression returns the cell next to
    // that label. The result is decoded text, so it can be compared with the raw rules, quotes and
    // angle brackets included.
    const std::string value = "string(//table[@class='summary']//td[.='%s:']/following-sibling::td[1])";
    EXPECT_EQ(XPath(path, TRV_FormatString(value.c_str(), "Search Rules"), true), report.GetSearchRules());
    EXPECT_EQ(XPath(path, TRV_FormatString(value.c_str(), "Input Dirs"), true), inputs);
    for (uint32_t format : {TRV_REPORT_FORMAT_TEXT, TRV_REPORT_FORMAT_CSV}) {
        SCOPED_TRACE(format);
        uint32_t status = 0;
        const std::string text = ExportSearchLines(&report, format, TRV_SEARCH_MODE_DETAILED, &status);
        EXPECT_NE(text.find(report.GetSearchRules()), std::string::npos) << text;
        EXPECT_NE(text.find(inputs), std::string::npos) << text;
    }
}
