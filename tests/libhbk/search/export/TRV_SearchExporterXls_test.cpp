/*
 * Exports search results as an XLSX workbook and reads it back cell by cell, checking values and
 * cell types at fixed rows and columns. The fixture supplies three results and a high row limit,
 * and its Export writes, reads and returns the workbook. File categories are not part of the
 * report: a test attaches them to the reporter through the callback. Chart checks look into the
 * archive itself, since a chart is a separate member there.
 */
#include "search/export/TRV_SearchExporterXls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/CategoryTable.h"
#include "libhbk/SearchViewTestSupport.h"
#include "support/ExportTestSupport.h"

namespace {

// count categories "cat<i>", category i holding i + 1 files and 100 x (i + 1)
// bytes.
struct SearchCategoryTable : CategoryTable {
    // The three functions give name, file count and bytes for an index: index 11 is "cat11" with
    // 12 files and 1200 bytes. Both numbers grow with the index, so ranking by either gives the
    // same order.
    explicit SearchCategoryTable(size_t count)
        : CategoryTable(
              count, [](size_t i) { return "cat" + std::to_string(i); },
              [](size_t i) { return static_cast<uint32_t>(i + 1); }, [](size_t i) { return 100 * (i + 1); })
    {
    }
};

class SearchExporterXlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Setup.User.SetExcelReportsMaxRow(100000);
        // The title starts with an equals sign, as a formula would, and must come back unchanged
        // as text.
        m_Setup.Report.SetReportTitle("=Search \"report\"");
        AddSearchResults(&m_Setup.Report, {
                                              {"/srv/docs", "plan.txt", 1000, 0, kSearchTestTime, 0x20, "alice", "Text"},
                                              {"/srv/docs", "old", 0, TRV_SEARCH_RESULT_DIR},
                                              {"/srv/", "=cmd|' /C calc'!A0", 2048, 0, kSearchTestTime, 0x20, "bob"},
                                          });
    }

    // EXPECT is used because a function returning a value cannot contain ASSERT. After a failure
    // the caller still receives a book, so its own checks run and may fail as well.
    XlsxBook Export(uint32_t mode, const std::string& name,
                    const std::function<void(TRV_SearchReporter&)>& configure = {})
    {
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Export(16, mode, path, configure), TRV_STATUS_COMPLETED);
        XlsxBook book = ReadXlsx(path);
        EXPECT_TRUE(book.Read);
        return book;
    }

    SearchViewSetup m_Setup;
};

}  // namespace

// Both sheets with real numbers and dates; the detailed layout's owner,
// rule and match columns; formula-like names stay text.
TEST_F(SearchExporterXlsTest, SheetsAndLayouts)
{
    m_Setup.Report.SetShowUsers(1);
    XlsxBook book = Export(5, "detailed.xlsx");
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "Results"}));
    EXPECT_EQ(book.Properties["keywords"], "File Search");
    EXPECT_EQ(book.Text("Summary", 2, 1), "=Search \"report\"");
    // On the Results sheet the caption is in row 2, the headings in row 4 and the first result in
    // row 5, so the three results fill rows 5 to 7.
    EXPECT_EQ(book.Text("Results", 2, 1), "3 - Search Results");
    const std::vector<std::string> titles = {"Type",  "Size", "Created", "Last Modified", "Last Accessed",
                                             "Owner", "Rule", "Match",   "Name"};
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(book.Text("Results", 4, static_cast<int>(i + 1)), titles[i]);
    EXPECT_EQ(book.Text("Results", 5, 1), "File");
    ASSERT_NE(book.Cell("Results", 5, 4), nullptr);
    ASSERT_NE(book.Cell("Results", 7, 9), nullptr);
    EXPECT_EQ(book.Cell("Results", 5, 2)->Type, 'n');
    EXPECT_EQ(book.Text("Results", 5, 2), "1000");
    EXPECT_EQ(book.Cell("Results", 5, 4)->Type, 'd');
    EXPECT_EQ(book.Text("Results", 5, 6), "alice");
    EXPECT_EQ(book.Text("Results", 5, 7), "Text");
    EXPECT_EQ(book.Text("Results", 5, 8), "NA");
    EXPECT_EQ(book.Text("Results", 5, 9), "/srv/docs/plan.txt");
    EXPECT_EQ(book.Text("Results", 6, 1), "Dir");
    // The directory was added without an owner, which is shown as NA rather than as an empty cell.
    EXPECT_EQ(book.Text("Results", 6, 6), "NA");
    EXPECT_EQ(book.Cell("Results", 7, 9)->Type, 's');
    EXPECT_EQ(book.Text("Results", 7, 9), "/srv/=cmd|' /C calc'!A0");

    // Owners are still switched on, yet the compact layout goes from Last Modified straight to
    // Name.
    XlsxBook compact = Export(1, "compact.xlsx");
    EXPECT_EQ(compact.Text("Results", 4, 3), "Last Modified");
    EXPECT_EQ(compact.Text("Results", 4, 4), "Name");
    EXPECT_EQ(compact.Text("Results", 5, 4), "/srv/docs/plan.txt");
}

// The category section: top ten of twelve, the selected ones with the
// filter, one category without a chart; the row limit ends the results.
TEST_F(SearchExporterXlsTest, CategoriesAndLimits)
{
    SearchCategoryTable twelve(12);
    auto attach = [&](CategoryTable& table, int filter) {
        // The filter is captured by value because the parameter is gone once attach returns. The
        // table is captured by reference and has to live until the export is done, as the local
        // tables here do.
        return [&table, filter](TRV_SearchReporter& r) {
            r.SetCategories(&table.Table);
            r.SetCatSpace(table.Space);
            r.SetFilterActive(filter);
        };
    };
    XlsxBook book = Export(1, "top.xlsx", attach(twelve, 0));
    const std::vector<int> caption = book.RowsWith("Summary", 1, "Top 10 File Categories");
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(book.Text("Summary", caption[0] + 2, 2), "Files");
    EXPECT_EQ(book.Text("Summary", caption[0] + 3, 1), "cat11");
    // Ten rows from +3 to +12 hold cat11 down to cat2. The empty cell below shows that cat1 and
    // cat0 are dropped, not gathered in an "Other" row.
    EXPECT_EQ(book.Text("Summary", caption[0] + 12, 1), "cat2");
    EXPECT_EQ(book.Text("Summary", caption[0] + 13, 1), "");
    EXPECT_NE(ZipMember(m_Setup.Path("top.xlsx"), "xl/charts/chart1.xml").find("pieChart"), std::string::npos);

    twelve.Records[3].Selected = 1;
    twelve.Records[5].Selected = 1;
    twelve.Records[7].Selected = 1;
    XlsxBook selected = Export(1, "selected.xlsx", attach(twelve, 1));
    EXPECT_EQ(selected.RowsWith("Summary", 1, "3 Selected File Categories").size(), 1u);

    SearchCategoryTable one(1);
    Export(1, "one.xlsx", attach(one, 0));
    // An empty string stands for a member that the archive does not have, so no chart was written.
    EXPECT_EQ(ZipMember(m_Setup.Path("one.xlsx"), "xl/charts/chart1.xml"), "");

    // The limit counts sheet rows, not results. With 6, the first result in row 5 is still written
    // and row 6 stays empty. It is set last because it would also cut later exports from this
    // setup.
    m_Setup.User.SetExcelReportsMaxRow(6);
    XlsxBook limited = Export(1, "rows.xlsx");
    EXPECT_EQ(limited.Text("Results", 5, 4), "/srv/docs/plan.txt");
    EXPECT_EQ(limited.Text("Results", 6, 4), "");
}
