/*
 * Runs a filter over a small fixed report and checks which records it marks, how many there are
 * and how much space they take. A pass is either started with SetFilter and awaited, or run in the
 * calling thread by DoFilter, and both write the Selected flag into the report's own records.
 * Because passes share these flags, each one has to settle every record anew. The counts and the
 * status are read from the filter once the pass has ended.
 */
#include "search/TRV_SearchFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SearchViewTestSupport.h"
#include "libhbk/StopRuleTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/XmlTestSupport.h"

namespace {

using rules_test::ImportRules;

// "S" for a selected record, "s" for the others, in index order.
std::string Flags(TRV_SearchReport& report)
{
    std::string flags;
    for (uint32_t i = 0; i < report.GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        EXPECT_EQ(report.GetResult(i, &record), 1);
        flags += record->Selected ? "S" : "s";
    }
    return flags;
}

class SearchFilterTest : public ::testing::Test {
protected:
    // Sizes from 10 to 50 make each sum tell which records were counted. The third record is
    // marked as deleted by its last value, and the fourth is the directory.
    void SetUp() override
    {
        AddSearchResults(&m_Setup.Report, {
                                              {"/srv", "a.txt", 10, 0, kSearchTestTime, 0x20, "", "Text"},
                                              {"/srv", "b.bin", 20, 0, kSearchTestTime, 0x21, "alice"},
                                              {"/srv", "c.txt", 30, 0, kSearchTestTime, 0x20, "", "", true},
                                              {"/srv", "d", 40, TRV_SEARCH_RESULT_DIR, kSearchTestTime, 0x11},
                                              {"/srv", "e.txt", 50, 0, kSearchTestTime, 0x01, "", "Text"},
                                          });
    }

    SearchViewSetup m_Setup;
    // Comes after m_Setup because it is built from addresses inside it, and is therefore destroyed
    // before it.
    TRV_SearchFilter m_Filter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

}  // namespace

// Rule lists judge the stored records - attributes and the directory kind
// included - and deleted records end unselected; a flag left from an earlier
// pass goes.
TEST_F(SearchFilterTest, RuleListsOnTheStoredRecords)
{
    struct Case {
        const char* Rules;
        const char* Flags;
        uint32_t Results;
        uint64_t Space;
    };
    // c.txt has the right extension but is deleted, which leaves 10 + 50 = 60. Bit 0x01 is set in
    // 0x21, 0x11 and 0x01, giving 20 + 40 + 50 = 110. Records without an owner answer to the name
    // Unknown: 10 + 40 + 50 = 100, again without c.txt.
    const Case cases[] = {
        {"<rules logic='or'><extension>txt</extension></rules>", "SsssS", 2, 60},
        {"<rules logic='or'><attr>readonly</attr></rules>", "sSsSS", 3, 110},
        {"<rules logic='or'><user>Unknown</user></rules>", "SssSS", 3, 100},
    };
    for (const Case& c : cases) {
        TRV_SearchRuleList rules;
        ImportRules(&rules, c.Rules);
        // A return of 1 means only that the pass was started. Flags, counts and status are settled
        // after Wait, and waiting also frees the filter for the next case.
        ASSERT_EQ(m_Filter.SetFilter(&m_Setup.Report, 0, &rules, nullptr), 1) << c.Rules;
        m_Filter.Wait(TRV_INFINITE);
        EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_COMPLETED) << c.Rules;
        EXPECT_EQ(m_Filter.GetProgress(), 100u);
        EXPECT_EQ(Flags(m_Setup.Report), c.Flags) << c.Rules;
        EXPECT_EQ(m_Filter.GetFilteredResults(), c.Results) << c.Rules;
        EXPECT_EQ(m_Filter.GetFilteredSpace(), c.Space) << c.Rules;
    }
}

// Mode 15 selects by matching-rule name, "NA" standing for none; the
// caller's-thread form leaves the status idle.
TEST_F(SearchFilterTest, RuleNamesInTheCallersThread)
{
    TRV_ConfigObj selection("Selection", nullptr);
    // The field name is what selects. b.bin and d have no rule name, 20 + 40 = 60; c.txt has none
    // either but is deleted.
    selection.AddField("NA", "1", 1);
    ASSERT_EQ(m_Filter.DoFilter(&m_Setup.Report, TRV_SEARCH_FILTER_RULE_NAME, nullptr, &selection), 1);
    EXPECT_EQ(Flags(m_Setup.Report), "sSsSs");
    EXPECT_EQ(m_Filter.GetFilteredResults(), 2u);
    EXPECT_EQ(m_Filter.GetFilteredSpace(), 60u);
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(m_Filter.GetProgress(), 100u);

    // Without this the "NA" field would stay in the selection and keep b.bin and d selected next
    // to the records of "Text".
    selection.Clear();
    selection.AddField("Text", "1", 1);
    ASSERT_EQ(m_Filter.DoFilter(&m_Setup.Report, TRV_SEARCH_FILTER_RULE_NAME, nullptr, &selection), 1);
    EXPECT_EQ(Flags(m_Setup.Report), "SsssS");
}

// A stop during the pass ends it as canceled.
TEST_F(SearchFilterTest, StopDuringThePass)
{
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='and'><name op='EQ'>b.bin</name></rules>");
    AddStopRunRule(&rules);
    ASSERT_EQ(m_Filter.SetFilter(&m_Setup.Report, 0, &rules, nullptr), 1);
    m_Filter.Wait(TRV_INFINITE);
    // Read before StopProcess, which succeeds on a pass that has already ended and puts the status
    // back to idle.
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(m_Filter.StopProcess(), 1);
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_IDLE);
}
