#include "dup/TRV_DupFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "support/XmlTestSupport.h"

namespace {

using rules_test::ImportRules;

std::string Flags(TRV_DupReport& report)
{
    std::string flags;
    for (auto* set = report.GetSetList()->GetHead(); set; set = set->m_Next) {
        flags += set->m_Item->IsFiltered() ? "S" : "s";
        for (auto* file = set->m_Item->GetFileList()->GetHead(); file; file = file->m_Next)
            flags += file->m_Item->IsFiltered() ? "F" : "f";
        flags += " ";
    }
    return flags;
}

class DupFilterTest : public ::testing::Test {
protected:
    uint32_t Run(TRV_DupFilter& filter, TRV_SearchRuleList* rules)
    {
        EXPECT_EQ(filter.SetFilter(&m_Report, rules), 1);
        filter.Wait(TRV_INFINITE);
        return filter.GetProcessStatus();
    }

    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    TRV_DupReport m_Report{&m_Product, &m_User, &m_Params};
};

}  // namespace

// A match on a set's second file marks the set and skips its third file;
// the largest matched space is that of the largest matched set.
TEST_F(DupFilterTest, MarksTheSetsWithAMatch)
{
    AddDupSets(&m_Report, {
                              {10, {{"/srv", "a.bin"}, {"/srv", "b.txt"}, {"/srv", "c.txt"}}},
                              {20, {{"/srv", "d.bin"}, {"/srv", "e.bin"}}},
                              {30, {{"/srv", "f.txt"}, {"/srv", "g.bin"}}},
                          });
    // A flag left from an earlier pass goes.
    m_Report.GetSetList()->GetTail()->m_Item->GetFileList()->GetTail()->m_Item->SetFiltered(1);
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='or'><extension>txt</extension></rules>");
    TRV_DupFilter filter(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(filter.GetProcessStatus(), TRV_STATUS_IDLE);
    ASSERT_EQ(Run(filter, &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Flags(m_Report), "SfFf sff SFf ");
    EXPECT_EQ(filter.GetMatchedSets(), 2u);
    EXPECT_EQ(filter.GetMaxMatchedSpace(), 60u);
    EXPECT_EQ(filter.GetProgress(), 100u);

    // The caller's thread: the same marks, the status left alone.
    TRV_DupFilter sync(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(sync.DoFilter(&m_Report, &rules), 1);
    EXPECT_EQ(Flags(m_Report), "SfFf sff SFf ");
    EXPECT_EQ(sync.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(sync.GetProgress(), 100u);
}

// Owners the report's list lacks are matched as "Unknown"; a report without
// sets filters to no set.
TEST_F(DupFilterTest, UnknownOwnersAndEmptyReports)
{
    TRV_DupFilter filter(&m_Product, &m_User, &m_Params);
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='or'><user>Unknown</user></rules>");
    ASSERT_EQ(Run(filter, &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(filter.GetMatchedSets(), 0u);

    AddDupSets(&m_Report, {{10, {{"/srv", "a", 0, 0x20, "alice"}, {"/srv", "b"}}}});
    ASSERT_EQ(Run(filter, &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Flags(m_Report), "SfF ");
}

// A stop between sets ends the pass as canceled; the sets not reached keep
// their flags.
TEST_F(DupFilterTest, StopBetweenSets)
{
    AddDupSets(&m_Report, {
                              {10, {{"/srv", "a.txt"}}},
                              {10, {{"/srv", "stop.txt"}}},
                              {10, {{"/srv", "c.txt"}}},
                          });
    TRV_DupSet* last = m_Report.GetSetList()->GetTail()->m_Item;
    last->SetFiltered(1);
    last->GetFileList()->GetHead()->m_Item->SetFiltered(1);
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='and'><name op='EQ'>stop.txt</name></rules>");
    AddStopRunRule(&rules);
    TRV_DupFilter filter(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(filter, &rules), TRV_STATUS_CANCELED);
    EXPECT_EQ(Flags(m_Report), "sf sf SF ");
    EXPECT_EQ(filter.GetProgress(), 0u);
    EXPECT_EQ(filter.StopProcess(), 1);
    EXPECT_EQ(filter.GetProcessStatus(), TRV_STATUS_IDLE);
}
