#include "reportdocs/TRV_ClsBatchReporter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libhbk/classify/ClsExportTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleCmd.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"

namespace {

class ClsBatchReporterTest : public ::testing::Test {
protected:
    void AddClsList(const char* name, const std::string& xml)
    {
        TRV_SearchRuleList* list = nullptr;
        ASSERT_EQ(m_Set.AddRuleList(name, &list), 1);
        rules_test::ImportRules(list, xml);
    }

    uint32_t RunClsBatch(uint32_t type, uint32_t format = TRV_REPORT_FORMAT_CSV)
    {
        if (!m_Batch.SaveReports(&m_Setup.Report, format, type, &m_Set, m_Out.Path().c_str()))
            return 0xFFFF;
        while (m_Batch.GetProcessStatus() == TRV_STATUS_RUNNING) {
            m_Progress.push_back(m_Batch.GetProgress());
            m_Batch.Wait(5);
        }
        return m_Batch.GetProcessStatus();
    }

    std::vector<std::string> ClsEntries()
    {
        std::vector<std::string> entries = m_Out.Entries();
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    cls_test::ClsExportSetup m_Setup;
    TempDir m_Out;
    TRV_SearchRuleSet m_Set{nullptr};
    TRV_ClsBatchReporter m_Batch{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    std::vector<uint32_t> m_Progress;
};

}  // namespace

TEST_F(ClsBatchReporterTest, WritesOneFilePerListWithItsMatchesOnly)
{
    AddClsList("PDF", "<rules><extension>pdf</extension></rules>");
    AddClsList("CSV/Sheets", "<rules><extension>csv</extension></rules>");
    AddClsList("All", "<rules><match/></rules>");
    ASSERT_EQ(RunClsBatch(TRV_CLS_BATCH_FULL), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Batch.GetProgress(), 100u);
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation Successfully Completed");
    EXPECT_TRUE(std::is_sorted(m_Progress.begin(), m_Progress.end()));
    EXPECT_EQ(ClsEntries(),
              (std::vector<std::string>{"File Classification Report All.csv", "File Classification Report CSV_Sheets.csv",
                                        "File Classification Report PDF.csv"}));
    EXPECT_STREQ(m_Setup.Report.GetReportTitle(), "File Classification Report - All");

    const std::string pdf = ReadWholeFile(m_Out / "File Classification Report PDF.csv");
    EXPECT_NE(pdf.find("report.pdf"), std::string::npos);
    EXPECT_EQ(pdf.find("comma,name.csv"), std::string::npos);
    const std::string sheets = ReadWholeFile(m_Out / "File Classification Report CSV_Sheets.csv");
    EXPECT_NE(sheets.find("File Classification Report - CSV/Sheets"), std::string::npos);
    EXPECT_NE(sheets.find("comma,name.csv"), std::string::npos);
    EXPECT_EQ(sheets.find("report.pdf"), std::string::npos);

    // Not idle until StopAll: a second batch is refused.
    ReportCapture capture;
    EXPECT_EQ(RunClsBatch(TRV_CLS_BATCH_FULL), 0xFFFFu);
    EXPECT_TRUE(capture.Contains("TRV_ClsBatchReporter::StartExport: already running."));
    m_Batch.StopAll();
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_IDLE);
}

TEST_F(ClsBatchReporterTest, EmptySetsAndListsThatCannotBePrepared)
{
    ASSERT_EQ(RunClsBatch(TRV_CLS_BATCH_SUMMARY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Batch.GetProgress(), 100u);
    EXPECT_TRUE(ClsEntries().empty());
    m_Batch.StopAll();

    AddClsList("PDF", "<rules><extension>pdf</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleCmd broken;  // no command
    ASSERT_EQ(m_Set.AddRuleList("Broken", &factory, &broken), 1);
    AddClsList("Later", "<rules><match/></rules>");
    ReportCapture capture;
    ASSERT_EQ(RunClsBatch(TRV_CLS_BATCH_COMPACT), TRV_STATUS_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_ClsBatchReporter::DoSaveReports: cannot init CLS filter - Broken"));
    EXPECT_STREQ(m_Batch.GetStatusString(), "Operation Failed");
    EXPECT_EQ(ClsEntries(), std::vector<std::string>{"File Classification Report PDF.csv"});
}

// A stop during the second list's filter fails the batch and keeps the
// first file.
TEST_F(ClsBatchReporterTest, AStopDuringAListKeepsTheFilesBeforeIt)
{
    TempDir tools;
    const std::string script = tools.WriteFile("slow.sh", "#!/bin/sh\nsleep 30\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    AddClsList("PDF", "<rules><extension>pdf</extension></rules>");
    AddClsList("Slow", "<rules><cmd output='x'>" + script + "</cmd></rules>");
    AddClsList("Last", "<rules><match/></rules>");
    ASSERT_EQ(m_Batch.SaveReports(&m_Setup.Report, TRV_REPORT_FORMAT_CSV, TRV_CLS_BATCH_FULL, &m_Set,
                                  m_Out.Path().c_str()),
              1);
    while (std::string(m_Batch.GetStatusString()) != "Please Wait, Exporting Report 2 of 3 ...")
        m_Batch.Wait(10);
    m_Batch.Unlock(__FILE__);
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_FAILED);
    EXPECT_EQ(ClsEntries(), std::vector<std::string>{"File Classification Report PDF.csv"});
    m_Batch.StopAll();
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_IDLE);
}
