#include "classify/export/TRV_ClsExporterCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fs/TRV_FileSystem.h"
#include "libhbk/classify/ClsExportTestSupport.h"
#include "reports/TRV_HbkPathHash.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"

using namespace cls_test;

namespace {

class ClsCsv : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    std::vector<std::string> Export(const std::string& name, char delimiter = ',')
    {
        TRV_ClsExporterCsv exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path(name).c_str()), 1);
        return ReadCsvLines(m_Setup.Path(name), delimiter);
    }
};

bool Has(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

size_t IndexOf(const std::vector<std::string>& rows, const std::string& row)
{
    return static_cast<size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
}

}  // namespace

// Every name of the hostile report stays one field; the blocks come in the
// walk's order and mode 5 lists each exported class's files.
TEST_F(ClsCsv, HostileReportReadsBackFieldByField)
{
    ClsCategoryTable categories(12);
    categories.AttachTo(&m_Setup.Reporter);
    const auto rows = Export("full.csv");
    ASSERT_GT(rows.size(), 20u);
    EXPECT_EQ(rows[0].rfind("GENERATOR: ", 0), 0u);
    EXPECT_EQ(rows[2], kHostileTitle);
    EXPECT_TRUE(Has(rows, "Command|Classify, \"shares\""));
    EXPECT_TRUE(Has(rows, "File Filter|Off"));
    // Twelve categories: the ten largest under the "Top" caption.
    const size_t caption = IndexOf(rows, "Top 10 File Categories");
    ASSERT_LT(caption, rows.size());
    EXPECT_EQ(rows[caption + 2], "Category|Files|Size|Size (%)");
    EXPECT_EQ(rows[caption + 3].find("Text, <\"docs\"> & co|12 Files|"), 0u) << rows[caption + 3];
    EXPECT_EQ(rows[caption + 12].rfind("cat9|3 Files|", 0), 0u) << rows[caption + 12];
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("cat10|", 0) == 0; }));
    // Module, group and sub-group blocks.
    EXPECT_TRUE(Has(rows, "Test Plug-in:"));
    EXPECT_TRUE(Has(rows, "Top, \"one\":"));
    EXPECT_TRUE(Has(rows, "Sub 'a'\\nline:"));
    EXPECT_TRUE(Has(rows, "Deep:"));
    // File lists: caption, then size, percent, three times, owner, path.
    const size_t list = IndexOf(rows, "Other <&> class|5 of 5 Files");
    ASSERT_LT(list, rows.size());
    std::vector<std::string> fields;
    size_t hostile = 0;
    for (size_t i = list + 2; i < rows.size() && !rows[i].empty(); ++i) {
        if (rows[i].find("=bad") != std::string::npos)
            hostile = i;
    }
    ASSERT_NE(hostile, 0u);
    const std::string& row = rows[hostile];
    EXPECT_EQ(std::count(row.begin(), row.end(), '|'), 6) << row;
    EXPECT_EQ(row.rfind("5000|", 0), 0u) << row;
    EXPECT_NE(row.find("|user 1|/srv/<dir> & \"co\"/=bad"), std::string::npos) << row;
}

TEST_F(ClsCsv, DelimiterSettingAndLevels)
{
    m_Setup.User.SetCsvReportsDelimiter(';');
    m_Setup.Reporter.SetExportLevels(1);
    const auto rows = Export("levels.csv", ';');
    EXPECT_TRUE(Has(rows, "File Filter|Off"));
    EXPECT_TRUE(Has(rows, "Test Plug-in:"));
    // One level: the module block only, so no class is exported and no file
    // is listed.
    EXPECT_FALSE(Has(rows, "Top, \"one\":"));
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(),
                             [](const std::string& r) { return r.find(" of ") != std::string::npos; }));
}

TEST_F(ClsCsv, ZipHoldsOneMember)
{
    m_Setup.Reporter.SetCompress(1);
    TRV_ClsExporterCsv exporter(&m_Setup.Reporter);
    ASSERT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path("packed.csv").c_str()), 1);
    const std::string member = ZipMember(m_Setup.Path("packed.csv"), "packed");
    EXPECT_EQ(member.rfind("GENERATOR: ", 0), 0u);
    EXPECT_NE(member.find("Deep:"), std::string::npos);
}

// An unknown directory and a stop both fail the export, and neither leaves
// a file; an older report of the name stays as it was.
TEST_F(ClsCsv, FailuresLeaveNoFile)
{
    const std::string path = m_Setup.Path("old.csv");
    {
        FILE* f = fopen(path.c_str(), "w");
        fputs("old\n", f);
        fclose(f);
    }
    {
        m_Setup.Reporter.GetStopEvent()->Set();
        TRV_ClsExporterCsv exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, path.c_str()), 0);
        EXPECT_EQ(ReadAll(path), "old\n");
        m_Setup.Reporter.GetStopEvent()->Reset();
    }
    m_Setup.Report.GetPathHash()->ClearAll();
    ReportCapture capture;
    TRV_ClsExporterCsv exporter(&m_Setup.Reporter);
    EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path("new.csv").c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsExporterCsv::ExportFileList: Invalid path id - "));
    EXPECT_FALSE(TRV_IsFileExists(m_Setup.Path("new.csv").c_str()));
}
