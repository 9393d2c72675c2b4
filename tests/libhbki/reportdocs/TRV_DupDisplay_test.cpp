#include "reportdocs/TRV_DupDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dup/TRV_DupReport.h"
#include "libhbk/DupTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/XmlTestSupport.h"
#include "support/Eventually.h"

namespace {

class DupDisplayTest : public ::testing::Test {
protected:
    DupDisplayTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params),
          m_Report(&m_Product, &m_User, &m_Params), m_Display(&m_Product, &m_User, &m_Params)
    {
        FillDupReport(&m_Report);
    }

    // The set ids of a pass, in order; the pass is waited for.
    std::string Pass(int filterActive, uint32_t maxSets)
    {
        EXPECT_TRUE(m_Display.StartProcess(&m_Report, filterActive, 0, maxSets));
        test_support::Eventually([&] { return m_Display.GetProcessStatus() != 11; });
        std::string ids;
        TRV_DupSet* set = nullptr;
        while (m_Display.GetDisplayQueue()->PopItem(&set, 0))
            ids += std::to_string(set->GetSetId()) + " ";
        return ids;
    }

    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_DupReport m_Report;
    TRV_DupDisplay m_Display;
};

}  // namespace

// Every set without the filter, at most the maximum; the status line
// counts the sets pushed.
TEST_F(DupDisplayTest, PassesSetsUpToTheMaximum)
{
    std::string all;
    for (auto* node = m_Report.GetSetList()->GetHead(); node; node = node->m_Next)
        all += std::to_string(node->m_Item->GetSetId()) + " ";
    EXPECT_EQ(Pass(0, 100000), all);
    EXPECT_EQ(m_Display.GetProcessStatus(), 1u);
    EXPECT_EQ(m_Display.GetReadySetCount(), 3u);
    char status[260];
    m_Display.BuildStatusString("", status, sizeof(status));
    EXPECT_STREQ(status, "3 Dup Sets");
    EXPECT_EQ(Pass(0, 1), all.substr(0, all.find(' ') + 1));
    m_Display.BuildStatusString("Shown: ", status, sizeof(status));
    EXPECT_STREQ(status, "Shown: 1 Dup Set");
    EXPECT_EQ(m_Display.GetReadySetCount(), 1u);
}

// The filter keeps the sets with a matching file and marks the files it
// tested: the first match ends the set's look; StopProcess(0) keeps the
// rules, StopProcess(1) clears them.
TEST_F(DupDisplayTest, FilterMarksMatchingFiles)
{
    test_support::ParsedXml rules("<rules><name op='BW'>comma</name></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    ASSERT_EQ(m_Display.GetFilter()->ImportXml(rules.Root(), &factory), 1);
    const std::string third = std::to_string(m_Report.GetSetList()->GetTail()->m_Item->GetSetId()) + " ";
    EXPECT_EQ(Pass(1, 100000), third);
    EXPECT_EQ(m_Display.GetReadySetCount(), 3u);
    auto* files = m_Report.GetSetList()->GetTail()->m_Item->GetFileList();
    EXPECT_EQ(files->GetHead()->m_Item->IsFiltered(), 0);
    EXPECT_EQ(files->GetTail()->m_Item->IsFiltered(), 1);
    EXPECT_EQ(m_Display.GetFilteredSets(), 1u);
    m_Display.StopProcess(0);
    EXPECT_EQ(m_Display.GetFilter()->GetRuleCount(), 1u);
    m_Display.StopProcess(1);
    EXPECT_EQ(m_Display.GetFilter()->GetRuleCount(), 0u);
}
