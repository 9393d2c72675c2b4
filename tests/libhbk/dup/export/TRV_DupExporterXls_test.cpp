#include "dup/export/TRV_DupExporterXls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/DupExportTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"

namespace {

class DupExporterXlsTest : public ::testing::Test {
protected:
    XlsxBook Export(uint32_t mode, const std::string& name)
    {
        m_Path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(16, mode, m_Path), TRV_DUP_REPORTER_DONE);
        XlsxBook book = ReadXlsx(m_Path);
        EXPECT_TRUE(book.Read);
        return book;
    }

    DupExportSetup m_Setup;
    std::string m_Path;
};

TEST_F(DupExporterXlsTest, SheetsCellsAndHostileTexts)
{
    const std::vector<std::string> paths = AllDupPaths(m_Setup.Report);
    XlsxBook book = Export(5, "detailed.xlsx");
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "Duplicate File Sets", "Duplicate Files"}));
    EXPECT_EQ(book.Properties["title"], kDupTitle);
    EXPECT_EQ(book.Properties["keywords"], "Duplicate Files");
    EXPECT_EQ(book.Properties["creator"], "Harbrook");

    // Summary: the title, then Status/Value and the result fields as text.
    EXPECT_EQ(book.Text("Summary", 2, 1), kDupTitle);
    EXPECT_EQ(book.Text("Summary", 4, 1), "Status");
    const std::vector<int> command = book.RowsWith("Summary", 1, "Command");
    ASSERT_EQ(command.size(), 1u);
    const XlsxCell* value = book.Cell("Summary", command[0], 2);
    ASSERT_NE(value, nullptr);
    // A formula-like text is a text cell, never a formula.
    EXPECT_EQ(value->Type, 's');
    EXPECT_EQ(value->Value, kDupCommand);
    EXPECT_EQ(book.Text("Summary", command[0] + 2, 2), "Off");

    // Sets: caption, titles, one row per set with numbers.
    EXPECT_EQ(book.Text("Duplicate File Sets", 2, 1), "4 Duplicate File Sets:");
    EXPECT_EQ(book.Text("Duplicate File Sets", 4, 2), "Files");
    EXPECT_EQ(book.Text("Duplicate File Sets", 5, 1), paths[0]);
    EXPECT_EQ(book.Cell("Duplicate File Sets", 5, 4)->Type, 'n');
    EXPECT_EQ(book.Text("Duplicate File Sets", 5, 4), "3000");
    EXPECT_EQ(book.Text("Duplicate File Sets", 8, 1), paths[7]);
    EXPECT_EQ(book.Text("Duplicate File Sets", 7, 1), "/srv/a/bad\xEF\x9F\xBF\xEF\x9F\xBEutf8");

    // Files: a block per set; "Yes" marks only an original, dates are dates.
    EXPECT_EQ(book.Text("Duplicate Files", 2, 1), "Set #1 - 3 Files, 2.93 KB Disk Space");
    EXPECT_EQ(book.Text("Duplicate Files", 5, 1), paths[0]);
    EXPECT_EQ(book.Text("Duplicate Files", 5, 2), "Yes");
    EXPECT_EQ(book.Text("Duplicate Files", 6, 2), "---");
    EXPECT_EQ(book.Cell("Duplicate Files", 5, 4)->Type, 'd');
    EXPECT_EQ(book.RowsWith("Duplicate Files", 2, "Yes").size(), 3u);
    EXPECT_EQ(book.RowsWith("Duplicate Files", 1, paths[8]).size(), 1u);

    // Compact: two sheets.
    book = Export(1, "compact.xlsx");
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "Duplicate File Sets"}));
}

TEST_F(DupExporterXlsTest, CategoriesRowBudgetAndMaxRow)
{
    DupCategoryTable categories(1);
    categories.AttachTo(&m_Setup.Reporter);
    XlsxBook book = Export(1, "one.xlsx");
    EXPECT_EQ(book.RowsWith("Summary", 1, "1 File Category").size(), 1u);
    // One category: its table but no chart.
    EXPECT_EQ(ZipMember(m_Path, "xl/charts/chart1.xml"), "");
    DupCategoryTable three(3);
    three.AttachTo(&m_Setup.Reporter);
    book = Export(1, "three.xlsx");
    EXPECT_NE(ZipMember(m_Path, "xl/charts/chart1.xml"), "");

    // The sheet's row limit ends a block after the row that reaches it.
    m_Setup.Reporter.SetCategories(nullptr);
    m_Setup.User.SetExcelReportsMaxRow(7);
    book = Export(5, "maxrow.xlsx");
    EXPECT_EQ(book.Text("Duplicate Files", 6, 1), AllDupPaths(m_Setup.Report)[1]);
    EXPECT_EQ(book.Text("Duplicate Files", 7, 1), "");
    EXPECT_EQ(book.Text("Duplicate Files", 8, 1), "");
}

TEST_F(DupExporterXlsTest, FailureLeavesNoWorkbook)
{
    ReportCapture capture;
    EXPECT_EQ(m_Setup.Run(16, 5, m_Setup.Path("no dir/x.xlsx")), TRV_DUP_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_DupExporterXls::DoExport: cannot create Excel workbook file - "));
    EXPECT_TRUE(m_Setup.Dir.Entries().empty());
}

}  // namespace
