#include "search/export/TRV_SearchExporterHtml.h"

#include <gtest/gtest.h>

#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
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
    EXPECT_NE(html.find("&lt;b&gt;&amp;amp;&lt;/b&gt;.html"), std::string::npos);
    EXPECT_NE(html.find("<div class='caption'>8 - Search Results</div>"), std::string::npos);
    EXPECT_NE(html.find("width: 1560px"), std::string::npos);
    EXPECT_NE(html.find("<th width='120px'>Owner</th>"), std::string::npos);
    EXPECT_EQ(XPath(path, "count(//table[@class='results']//tr)", true), "9");
    EXPECT_NE(html.find("<td style='padding-bottom: 10px;'>Off</td>"), std::string::npos);
}

TEST(SearchExporterHtml, RowLimitsFilterAndLayouts)
{
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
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
    EXPECT_NE(html.find("width: 1180px"), std::string::npos);

    SelectResults(&report, {1, 4});
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_HTML, TRV_SEARCH_MODE_DETAILED, path, nullptr,
                           [](TRV_SearchReporter* r) { r->SetFilterActive(1); }),
              1u);
    html = ReadWhole(path);
    EXPECT_NE(html.find("<b>On</b>"), std::string::npos);
    EXPECT_NE(html.find("2 - Search Results"), std::string::npos);
    EXPECT_EQ(CountOf(html, "<tr class='er'>"), 1u);
    EXPECT_NE(html.find("width: 1360px"), std::string::npos);  // no owner names
    EXPECT_EQ(html.find("Owner</th>"), std::string::npos);

    TRV_SearchReport empty(nullptr, nullptr, nullptr);
    ASSERT_EQ(ExportSearch(&empty, TRV_REPORT_FORMAT_HTML, 1, path), 1u);
    html = ReadWhole(path);
    EXPECT_EQ(html.find("table class='results'"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}
