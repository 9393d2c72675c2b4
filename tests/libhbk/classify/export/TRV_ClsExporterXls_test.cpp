/*
 * Writes a report as an XLSX workbook and reads it back cell by cell to check sheets, tables,
 * captions and cell types. The fixture fills one report at construction, and its Export varies
 * mode, levels and files per class on a new reporter for each call. The exporter takes these
 * settings from the reporter, so they are set before DoExport.
 */
#include "classify/export/TRV_ClsExporterXls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

using namespace cls_test;

namespace {

class ClsExporterXlsTest : public ::testing::Test {
protected:
    ClsExporterXlsTest() { FillReport(&m_Report, &m_Plugin); }

    XlsxBook Export(uint32_t mode, uint32_t levels, uint32_t filesPerClass)
    {
        // Each call writes to the same path, so a second export in a test replaces the file of the
        // first.
        m_Path = m_Dir / "report.xlsx";
        TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
        reporter.SetReportFormat(TRV_REPORT_FORMAT_XLSX);
        reporter.SetReportMode(mode);
        reporter.SetExportLevels(levels);
        reporter.SetFilesPerClass(filesPerClass);
        TRV_ClsExporterXls writer(&reporter);
        EXPECT_EQ(writer.DoExport(&m_Report, m_Path.c_str()), 1);
        XlsxBook book = ReadXlsx(m_Path);
        EXPECT_TRUE(book.Read);
        return book;
    }

    TempDir m_Dir;
    TRV_ClsReport m_Report{nullptr, nullptr, nullptr};
    ReportPlugin m_Plugin;
    std::string m_Path;
};

}  // namespace

// Mode 5: the three sheets, a table per group, a class of two groups listed
// in both and twice on the "Files" sheet, "1 of 1 File" without an s.
TEST_F(ClsExporterXlsTest, SheetsTablesAndFiles)
{
    // All levels, and a limit of 250 files that no class reaches, which is why the captions read
    // "4 of 4".
    XlsxBook book = Export(TRV_CLS_MODE_FULL_FILES, 0xFFFFFFFFu, 250);
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Summary", "Categories", "Files"}));
    EXPECT_EQ(book.Properties["category"], "File Classification");
    EXPECT_EQ(book.Properties["keywords"], "File Classification, Disk Space Analysis");
    EXPECT_EQ(book.Text("Summary", 2, 1), "File Classification Report");
    EXPECT_EQ(book.Text("Categories", 2, 1), "File Classification Results");
    EXPECT_EQ(book.Text("Categories", 3, 1), "Category");
    EXPECT_EQ(book.RowsWith("Categories", 1, "Top, \"one\"").size(), 2u);  // top table and its own section
    EXPECT_EQ(book.RowsWith("Categories", 1, "Class, 1 \"x\"").size(), 2u);
    EXPECT_EQ(book.RowsWith("Files", 1, "Class, 1 \"x\" - 4 of 4 Files").size(), 2u);
    // The caption's row is the anchor for the checks that follow: the column headers are one row
    // below it and the first file is two rows below.
    const std::vector<int> other = book.RowsWith("Files", 1, "Other <&> class - 4 of 4 Files");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(book.Text("Files", other[0] + 1, 4), "Owner");
    const XlsxCell* size = book.Cell("Files", other[0] + 2, 2);
    ASSERT_NE(size, nullptr);
    // The size has to be stored as a number and the date in column 6 as a date, not as text that
    // merely looks like them.
    EXPECT_EQ(size->Type, 'n');
    EXPECT_EQ(book.Text("Files", other[0] + 2, 4), "NA");
    EXPECT_EQ(book.Cell("Files", other[0] + 2, 6)->Type, 'd');
}

// Levels 1: only the top table; the "Files" sheet stays without tables
// because classes are met in the group sections only. Mode 1: no "Files".
TEST_F(ClsExporterXlsTest, LevelsAndModes)
{
    XlsxBook top = Export(TRV_CLS_MODE_FULL_FILES, 1, 100);
    EXPECT_EQ(top.SheetNames, (std::vector<std::string>{"Summary", "Categories", "Files"}));
    // "Plain" is a class inside a group, so it disappears once the group sections are cut off.
    EXPECT_TRUE(top.RowsWith("Categories", 1, "Plain").empty());
    EXPECT_EQ(top.Sheets["Files"].size(), 2u);  // the two header cells
    XlsxBook full = Export(TRV_CLS_MODE_FULL, 0xFFFFFFFFu, 100);
    EXPECT_EQ(full.SheetNames, (std::vector<std::string>{"Summary", "Categories"}));
}

// One file in a class: "1 of 1 File".
TEST_F(ClsExporterXlsTest, SingularCaption)
{
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    ReportPlugin plugin;
    // Three files instead of the default twelve leave one file in "Other <&> class", where the
    // other tests have four.
    FillReport(&report, &plugin, 3);
    m_Path = m_Dir / "small.xlsx";
    // Levels and files per class keep their defaults of 0xFFFFFFFF here, so neither limits the
    // output.
    TRV_ClsReporter reporter(nullptr, nullptr, nullptr);
    reporter.SetReportFormat(TRV_REPORT_FORMAT_XLSX);
    reporter.SetReportMode(TRV_CLS_MODE_FULL_FILES);
    TRV_ClsExporterXls writer(&reporter);
    ASSERT_EQ(writer.DoExport(&report, m_Path.c_str()), 1);
    XlsxBook book = ReadXlsx(m_Path);
    EXPECT_EQ(book.RowsWith("Files", 1, "Other <&> class - 1 of 1 File").size(), 1u);
}
