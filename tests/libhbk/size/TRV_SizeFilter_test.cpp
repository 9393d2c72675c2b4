/*
 * Runs the size filter over a small prepared report and checks the marks and counts it leaves in
 * that report's tree. The fixture fills the report before each test; Filter then imports rules
 * from XML text, starts the filter on the tree and waits until it stops running. The tests read
 * the outcome through Node and Item, which look paths up in the same report, so a later Filter
 * call changes what an earlier node pointer shows.
 */
#include "size/TRV_SizeFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SizeTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "size/TRV_SizeReport.h"
#include "support/XmlTestSupport.h"

namespace {

class SizeFilterTest : public ::testing::Test {
protected:
    void SetUp() override { FillReport(&m_Report); }

    // Runs the filter over the whole tree with the rules of the XML text.
    uint32_t Filter(const std::string& xml)
    {
        TRV_SearchRuleFactory factory(nullptr, 1);
        test_support::ParsedXml doc(xml);
        EXPECT_TRUE(doc.Parsed());
        // The list is reused between passes, so the rules of an earlier call must go before the
        // import adds new ones.
        m_Rules.ClearAll();
        EXPECT_EQ(m_Rules.ImportXml(doc.Root(), &factory), 1);
        EXPECT_EQ(m_Rules.Init(nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(m_Filter.SetFilter(&m_Report, m_Report.GetSizeTree(), &m_Rules), 1);
        // The filter may still be running when SetFilter returns, so its status decides; a Wait
        // that times out just leads to another round.
        while (m_Filter.GetProcessStatus() == TRV_STATUS_RUNNING)
            m_Filter.Wait(100);
        return m_Filter.GetProcessStatus();
    }

    TRV_SizeTree* Node(const char* path)
    {
        TRV_SizeTree* node = nullptr;
        EXPECT_EQ(m_Report.GetDirectory(path, &node), 1) << path;
        return node;
    }

    tagTRV_SIZE_LIST_ITEM* Item(const char* dir, const char* name)
    {
        tagTRV_SIZE_LIST_ITEM* item = nullptr;
        EXPECT_EQ(Node(dir)->GetItem(name, &item), 1) << name;
        return item;
    }

    // Declared before the filter and so destroyed after it, because the filter is handed pointers
    // to this report and to the rules.
    TRV_SizeReport m_Report{nullptr, nullptr, nullptr};
    TRV_SearchRuleList m_Rules;
    TRV_SizeFilter m_Filter{nullptr, nullptr, nullptr};
};

TEST_F(SizeFilterTest, MarksMatchesAndCountsThemPerDirectory)
{
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_IDLE);
    ASSERT_EQ(Filter("<rules logic='or'><name op='BW'>new</name><extension>pdf</extension></rules>"),
              TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Filter.GetProgress(), 100u);
    EXPECT_EQ(m_Filter.GetTotalFiles(), 6u);
    EXPECT_EQ(m_Filter.GetProcessedFiles(), 6u);
    EXPECT_EQ(m_Filter.GetMatchedFiles(), 2u);
    // The file with a line break in its name has 30 bytes, which leaves 4096 for report.pdf.
    EXPECT_EQ(m_Filter.GetMatchedSpace(), 4126u);
    EXPECT_EQ(m_Report.GetFilterFiles(), 2u);
    EXPECT_EQ(m_Report.GetFilterSpace(), 4126u);
    EXPECT_EQ(Item("/srv/share", "report.pdf")->Match, 1);
    EXPECT_EQ(Item("/srv/share/a b/x", "new\nline")->Match, 1);
    EXPECT_EQ(Item("/srv/share/a b/x", "empty")->Match, 0);
    // "a b" holds its only match in a subdirectory: matched through it.
    EXPECT_EQ(Item("/srv/share", "a b")->Match, 1);
    TRV_SizeTree* ab = Node("/srv/share/a b");
    // The subdirectory x is the one matching item. GetFilterFiles counts the match below it, while
    // GetFilterFileCount covers files directly in the directory and stays 0.
    EXPECT_EQ(ab->GetFilterItems(), 1u);
    EXPECT_EQ(ab->GetFilterFiles(), 1u);
    EXPECT_EQ(ab->GetFilterFileCount(), 0u);
    EXPECT_EQ(ab->GetFilterSpace(), 30u);
    TRV_SizeTree* share = Node("/srv/share");
    // Two items match here, report.pdf and the subdirectory "a b", but just one of them is a file.
    EXPECT_EQ(share->GetFilterItems(), 2u);
    EXPECT_EQ(share->GetFilterFileCount(), 1u);
    EXPECT_EQ(Node("/srv/other")->GetFilterFiles(), 0u);
    EXPECT_EQ(Item("/srv", "other")->Match, 0);

    // A second pass counts afresh.
    ASSERT_EQ(Filter("<rules><extension>pdf</extension></rules>"), TRV_STATUS_COMPLETED);
    EXPECT_EQ(share->GetFilterFileCount(), 1u);
    EXPECT_EQ(Item("/srv/share/a b/x", "new\nline")->Match, 0);
    EXPECT_EQ(m_Report.GetFilterFiles(), 1u);
}

TEST_F(SizeFilterTest, NoMatchLeavesEveryFlagClear)
{
    ASSERT_EQ(Filter("<rules><extension>zzz</extension></rules>"), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Report.GetFilterFiles(), 0u);
    EXPECT_EQ(m_Report.GetSizeTree()->GetFilterFiles(), 0u);
    EXPECT_EQ(Item("/srv/share", "report.pdf")->Match, 0);
    EXPECT_EQ(Item("/srv", "share")->Match, 0);
    m_Filter.Init();
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(m_Filter.GetMatchedFiles(), 0u);
}

// The file task the rules see is built from the stored entry alone.
TEST_F(SizeFilterTest, RulesSeeTheStoredOwnerSizeAndPath)
{
    ASSERT_EQ(Filter("<rules><user>bob</user></rules>"), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Item("/srv/share/a b", "with blank")->Match, 1);
    EXPECT_EQ(Item("/srv/other", " lead")->Match, 1);
    EXPECT_EQ(m_Report.GetFilterFiles(), 2u);
    ASSERT_EQ(Filter("<rules><size op='GT'>Bytes(100)</size></rules>"), TRV_STATUS_COMPLETED);
    // Of the six stored files, report.pdf alone is larger than 100 bytes.
    EXPECT_EQ(m_Report.GetFilterFiles(), 1u);
    EXPECT_EQ(Item("/srv/share", "report.pdf")->Match, 1);
}

}  // namespace
