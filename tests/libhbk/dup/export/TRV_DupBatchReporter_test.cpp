/*
 * Runs a batch export of one duplicate report against a set of rule lists and reads back the files
 * it leaves. The fixture builds three sets, adds a rule list per call and polls the batch until it
 * leaves the running state. A completed batch still refuses a new start until StopAll puts it back
 * to idle, so the order of runs and stops matters.
 */
#include "dup/export/TRV_DupBatchReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

class DupBatchReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddDupSets(&m_Report, {
                                  {10, {{"/srv", "a.bin"}, {"/srv", "b.txt"}}},
                                  {20, {{"/srv", "c.bin"}, {"/srv/x", "c.bin"}}},
                                  {30, {{"/srv", "<d>&\"x\",y.txt"}, {"/srv/x", "e.doc"}}},
                              });
        m_Report.SetReportTitle("Duplicates");
    }

    void AddDupList(const char* name, const std::string& xml)
    {
        TRV_SearchRuleList* list = nullptr;
        // A failed assertion here leaves only this helper, so the calling test would run on
        // without the list.
        ASSERT_EQ(m_Set.AddRuleList(name, &list), 1);
        rules_test::ImportRules(list, xml);
    }

    uint32_t RunDupBatch(uint32_t mode)
    {
        // 0xFFFF marks a refused start, so callers can tell it from the status of a run that took
        // place.
        if (!m_Batch.SaveReports(&m_Report, TRV_REPORT_FORMAT_CSV, mode, &m_Set, m_Out.Path().c_str()))
            return 0xFFFF;
        while (m_Batch.GetProcessStatus() == TRV_STATUS_RUNNING)
            m_Batch.Wait(5);
        return m_Batch.GetProcessStatus();
    }

    // Later members get pointers to earlier ones and are destroyed before them, so m_Batch stays
    // last to end before the rules, the directory and the report it works on.
    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    TRV_DupReport m_Report{&m_Product, &m_User, &m_Params};
    TempDir m_Out;
    TRV_SearchRuleSet m_Set{nullptr};
    TRV_DupBatchReporter m_Batch{&m_Product, &m_User, &m_Params};
};

}  // namespace

TEST_F(DupBatchReporterTest, WritesTheMatchedSetsOfEachList)
{
    AddDupList("Text", "<rules><extension>txt</extension></rules>");
    AddDupList("Bin:aries", "<rules><extension>bin</extension></rules>");
    ASSERT_EQ(RunDupBatch(5), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Batch.GetProgress(), 100u);
    EXPECT_EQ(m_Batch.GetRepStatus(), 1u);
    std::vector<std::string> entries = m_Out.Entries();
    // Sorted, the "Bin" file comes first. Just its prefix is compared, since the list name holds a
    // colon; the report title must keep that colon.
    std::sort(entries.begin(), entries.end());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], "Duplicate Files Report Text.csv");
    EXPECT_EQ(entries[0].rfind("Duplicate Files Report Bin", 0), 0u);
    EXPECT_STREQ(m_Report.GetReportTitle(), "Duplicate Files Report - Bin:aries");

    const std::string text = ReadWholeFile(m_Out / "Duplicate Files Report Text.csv");
    EXPECT_NE(text.find("b.txt"), std::string::npos);
    EXPECT_NE(text.find("e.doc"), std::string::npos);  // the whole matched set
    EXPECT_EQ(text.find("c.bin"), std::string::npos);
    const std::string bin = ReadWholeFile(m_Out / entries[0]);
    EXPECT_NE(bin.find("c.bin"), std::string::npos);
    EXPECT_EQ(bin.find("e.doc"), std::string::npos);

    ReportCapture capture;
    EXPECT_EQ(RunDupBatch(5), 0xFFFFu);
    EXPECT_TRUE(capture.Contains("TRV_DupBatchReporter::StartExport: already running."));
    m_Batch.StopAll();
    EXPECT_EQ(m_Batch.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(RunDupBatch(0), TRV_STATUS_COMPLETED);
}
