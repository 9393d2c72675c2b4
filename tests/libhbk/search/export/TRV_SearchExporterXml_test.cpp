/*
 * Exports search reports to XML through ExportSearch and reads the files back with xmllint and
 * XPath, so the checks rest on parsed values and not on raw text. One test runs a filled report in
 * compact and detailed mode; the other covers an empty report and a filtered selection. Both tests
 * reuse one path for their exports, so a later export has to replace the earlier file for the
 * counts to hold.
 */
#include "search/export/TRV_SearchExporterXml.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SearchTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/TempDir.h"

TEST(SearchExporterXml, DocumentParsesWithEveryTextEscaped)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    report.SetReportTitle("A & B < C");
    report.SetShowUsers(1);
    report.UpdateResults();
    TempDir dir;
    const std::string path = dir / "r.xml";
    for (uint32_t mode : {TRV_SEARCH_MODE_COMPACT, TRV_SEARCH_MODE_DETAILED}) {
        ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_XML, mode, path), 1u);
        int status = 0;
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "'", &status), "") << ReadWhole(path);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(XPath(path, "count(//result)"), "8");
        EXPECT_EQ(XPath(path, "string(/report/summary/title)"), "A & B < C");
        EXPECT_EQ(XPath(path, "string(/report/summary/disk-space)").empty(), false);
        EXPECT_EQ(XPath(path, "string(/report/summary/file-filter)"), "off");
        // XPath undoes one level of escaping, so the &amp; expected here belongs to the file name
        // itself.
        EXPECT_EQ(XPath(path, "string(//result[6])"), "/srv/c,comma/<b>&amp;</b>.html");
        EXPECT_EQ(XPath(path, "string(//result[8]/@type)"), "dir");
        if (mode == TRV_SEARCH_MODE_DETAILED) {
            EXPECT_EQ(XPath(path, "string(//result[1]/@rdata)"), "...<match>, \"here\"...");
            EXPECT_EQ(XPath(path, "string(//result[2]/@owner)"), "alice");
            EXPECT_EQ(XPath(path, "string(//result[1]/@rname)"), "NA");
        } else {
            // Owners are switched on for the report above, yet compact mode still leaves the
            // attribute out.
            EXPECT_EQ(XPath(path, "count(//result[1]/@owner)"), "0");
        }
    }
}

TEST(SearchExporterXml, EmptyReportsAndTheFilter)
{
    TRV_SearchReport empty(nullptr, nullptr, nullptr);
    empty.UpdateResults();
    TempDir dir;
    const std::string path = dir / "empty.xml";
    ASSERT_EQ(ExportSearch(&empty, TRV_REPORT_FORMAT_XML, 1, path), 1u);
    EXPECT_EQ(XPath(path, "count(/report/results)"), "1");
    EXPECT_EQ(XPath(path, "count(//result)"), "0");

    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    SelectResults(&report, {3, 5, 7});
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_XML, 5, path, nullptr,
                           [](TRV_SearchReporter* r) {
                               r->SetFilterActive(1);
                               // The limit of 10 is above the 3 selected results, so the count of
                               // 3 comes from the filter and not from the limit.
                               r->SetMaxResult(10);
                           }),
              1u);
    EXPECT_EQ(XPath(path, "count(//result)"), "3");
    EXPECT_EQ(XPath(path, "string(/report/summary/file-filter)"), "on");
}
