/*
 * Exports a prepared report to PDF and searches the text extracted from the result. The fixture's
 * Export creates a fresh exporter over the shared setup, expects it to return 1 and hands the text
 * back. Whatever a test changes, such as the category table, the page limit or the path hash, has
 * to be in place before the export starts.
 */
#include "classify/export/TRV_ClsExporterPdf.h"

#include <gtest/gtest.h>

#include <string>

#include "fs/TRV_FileSystem.h"
#include "libhbk/classify/ClsExportTestSupport.h"
#include "reports/TRV_HbkPathHash.h"
#include "support/ReportCapture.h"

using namespace cls_test;

namespace {

class ClsPdf : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    std::string Export(const std::string& name)
    {
        TRV_ClsExporterPdf exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path(name).c_str()), 1);
        return PdfText(m_Setup.Path(name));
    }
};

}  // namespace

TEST_F(ClsPdf, TablesChartsAndFileLists)
{
    ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string text = Export("full.pdf");
    EXPECT_NE(text.find("Classes <b>bold</b> & \"quoted\""), std::string::npos);
    EXPECT_NE(text.find("File Filter"), std::string::npos);
    EXPECT_NE(text.find("Disk Space Usage Per"), std::string::npos);
    EXPECT_NE(text.find("Number of Files Per"), std::string::npos);
    EXPECT_NE(text.find("Text, <\"docs\"> & co"), std::string::npos);
    EXPECT_NE(text.find("Second group"), std::string::npos);
    EXPECT_NE(text.find("Other <&> class - 5 of 5 Files"), std::string::npos);
    EXPECT_NE(text.find("Owner"), std::string::npos);
    EXPECT_NE(text.find("user 1"), std::string::npos);
    // The title is looked up here in the document's properties as pdfinfo prints them, not in the
    // page text.
    const std::string info = RunTool({"pdfinfo", m_Setup.Path("full.pdf")});
    EXPECT_NE(info.find("File Classification"), std::string::npos);
}

// With a limit of one page the group tables and file lists stop once the
// document has a page; the summary, charts and module table stay.
TEST_F(ClsPdf, PageLimitStopsGroupTables)
{
    m_Setup.User.SetPdfReportsMaxPage(1);
    ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    const std::string text = Export("limited.pdf");
    EXPECT_NE(text.find("Test Plug-in"), std::string::npos);
    // This is the tail of a class's file list caption, as in "Other <&> class - 5 of 5 Files", so
    // its absence shows that no list was written.
    EXPECT_EQ(text.find(" of 5 Files"), std::string::npos);
    EXPECT_EQ(text.find("Deep"), std::string::npos);
}

TEST_F(ClsPdf, UnknownDirectoryLeavesNoFile)
{
    // With the hash emptied, the directory ids of the files resolve to nothing, which makes the
    // file list fail.
    m_Setup.Report.GetPathHash()->ClearAll();
    ReportCapture capture;
    TRV_ClsExporterPdf exporter(&m_Setup.Reporter);
    EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path("bad.pdf").c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsExporterPdf::ExportFileList: Invalid path id - "));
    EXPECT_FALSE(TRV_IsFileExists(m_Setup.Path("bad.pdf").c_str()));
}
