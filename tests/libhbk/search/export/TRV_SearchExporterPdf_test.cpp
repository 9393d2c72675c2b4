/*
 * Exports search reports as PDF and checks them through the text, page count and document
 * properties that external tools read back. The fixture gives each test a fresh setup with a high
 * page limit and four records, one of them deleted. Tests change the report or user settings first
 * and use the callback passed to Export for options of the reporter, such as the filter and the
 * result limit. Tests that need other contents build a second setup of their own.
 */
#include "search/export/TRV_SearchExporterPdf.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SearchViewTestSupport.h"
#include "support/ExportTestSupport.h"

namespace {

// GoogleTest constructs this fixture anew for each test, so selections and settings made in one
// test do not reach the next.
class SearchExporterPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Setup.User.SetPdfReportsMaxPage(100);
        m_Setup.Report.SetReportTitle("Search <Report> & co");
        AddSearchResults(&m_Setup.Report, {
                                              {"/srv/docs", "plan.txt", 1000, 0, kSearchTestTime, 0x20, "alice", "Text"},
                                              {"/srv/docs", "old", 0, TRV_SEARCH_RESULT_DIR},
                                              {"/srv/docs", "gone.txt", 5, 0, kSearchTestTime, 0x20, "", "", true},
                                              {"/srv/bin", "tool.bin", 2048, 0, kSearchTestTime, 0x20, "bob"},
                                          });
    }

    SearchViewSetup m_Setup;
};

}  // namespace

// The layouts' columns, the rows written (deleted ones left out, a filter
// keeping selected ones) and the summary table, read back with pdftotext.
TEST_F(SearchExporterPdfTest, LayoutsAndRows)
{
    // Owners are switched on for all three cases. The compact case therefore shows that its layout
    // has no Owner column even when owners are available.
    m_Setup.Report.SetShowUsers(1);
    struct Case {
        const char* Title;
        uint32_t Mode;
        int Filter;
        std::vector<std::string> Present;
        std::vector<std::string> Absent;
    };
    // The compact caption says 4 although gone.txt gets no row: the deleted record is part of that
    // total. The strings are searched in the whole document text, summary included, so an absent
    // string must not occur there either.
    const Case cases[] = {
        {"compact", 1, 0, {"Type", "Last Modified", "4 - Search Results", "/srv/docs/plan.txt", "/srv/bin/tool.bin", "Dir"},
         {"Created", "Owner", "gone.txt"}},
        {"detailed with owners", 5, 0, {"Created", "Last Accessed", "Owner", "alice", "bob", "NA"}, {"gone.txt"}},
        {"filtered", 5, 1, {"File Filter", "On", "plan.txt"}, {"tool.bin", "/srv/docs/old"}},
    };
    tagTRV_FILE_FIND_RESULT* first = nullptr;
    ASSERT_EQ(m_Setup.Report.GetResult(0, &first), 1);
    // The mark is set on the record inside the report and stays for the whole loop. It matters
    // just in the filtered case; the first case still finds the unselected tool.bin.
    first->Selected = 1;
    for (const Case& c : cases) {
        const std::string path = m_Setup.Path(std::string(c.Title) + ".pdf");
        ASSERT_EQ(m_Setup.Export(6, c.Mode, path, [&](TRV_SearchReporter& r) { r.SetFilterActive(c.Filter); }),
                  TRV_STATUS_COMPLETED)
            << c.Title;
        const std::string text = PdfText(path);
        EXPECT_NE(text.find("Search <Report> & co"), std::string::npos) << c.Title;
        for (const std::string& present : c.Present)
            EXPECT_NE(text.find(present), std::string::npos) << c.Title << ": " << present;
        for (const std::string& absent : c.Absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << c.Title << ": " << absent;
    }
    // Reads the file the loop wrote for the case titled compact, so that title and this name have
    // to change together.
    const std::string info = RunTool({"pdfinfo", m_Setup.Path("compact.pdf")});
    EXPECT_NE(info.find("Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder"), std::string::npos);
}

// The summary names the search's rules whole, over as many lines as they
// take.
TEST_F(SearchExporterPdfTest, SummaryListsTheRulesWhole)
{
    m_Setup.Report.SetSearchRules("File Extension Equals: GZ OR (Files With Size More Than 100000 Bytes AND File "
                                  "Extension Equals: HTML)");
    m_Setup.Report.UpdateResults();
    const std::string path = m_Setup.Path("rules.pdf");
    ASSERT_EQ(m_Setup.Export(6, 5, path, [](TRV_SearchReporter&) {}), TRV_STATUS_COMPLETED);
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("Search Rules"), std::string::npos) << text;
    // The rules are looked up in two pieces that meet at the blank before AND, because a line
    // break in the wrapped cell may fall there and a search for the whole string would then miss
    // it.
    EXPECT_NE(text.find("File Extension Equals: GZ OR (Files With Size More Than 100000 Bytes"), std::string::npos)
        << text;
    EXPECT_NE(text.find("AND File Extension Equals: HTML)"), std::string::npos) << text;
}

// A result limit below the count gives the "n of m" caption; an empty
// report gives the summary table alone.
TEST_F(SearchExporterPdfTest, LimitsAndEmptyReports)
{
    const std::string limited = m_Setup.Path("limited.pdf");
    ASSERT_EQ(m_Setup.Export(6, 1, limited, [](TRV_SearchReporter& r) { r.SetMaxResult(2); }), TRV_STATUS_COMPLETED);
    const std::string text = PdfText(limited);
    EXPECT_NE(text.find("2 of 4 - Search Results"), std::string::npos);
    // The limit of 2 is used up by plan.txt and old, so tool.bin, the last record, is not reached.
    EXPECT_EQ(text.find("tool.bin"), std::string::npos);

    SearchViewSetup empty;
    // This setup has its own user settings, so the page limit from SetUp does not apply to it.
    empty.User.SetPdfReportsMaxPage(100);
    empty.Report.UpdateResults();
    const std::string path = empty.Path("empty.pdf");
    ASSERT_EQ(empty.Export(6, 5, path), TRV_STATUS_COMPLETED);
    const std::string emptyText = PdfText(path);
    EXPECT_NE(emptyText.find("File Filter"), std::string::npos);
    EXPECT_EQ(emptyText.find("Search Results"), std::string::npos);
    EXPECT_EQ(PdfPageCount(path), 1);
}

// The page cap holds on a report of 20,000 results: rows stop once the
// document has its pages, and the document is saved.
TEST_F(SearchExporterPdfTest, PageCapOnALargeReport)
{
    SearchViewSetup large;
    large.User.SetPdfReportsMaxPage(10);
    AddSearchResults(&large.Report, ManyResults(20000));
    const std::string path = large.Path("large.pdf");
    ASSERT_EQ(large.Export(6, 5, path), TRV_STATUS_COMPLETED);
    EXPECT_EQ(PdfPageCount(path), 10);
    const std::string text = PdfText(path);
    // The page cap leaves the caption alone: it gives the full total, not the "n of m" form that a
    // result limit produces.
    EXPECT_NE(text.find("20000 - Search Results"), std::string::npos);
    EXPECT_EQ(text.find("f19999.txt"), std::string::npos);
}
