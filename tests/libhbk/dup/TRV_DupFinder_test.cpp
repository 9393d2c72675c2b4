#include "dup/TRV_DupFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_Event.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"

namespace {

// Matches every file; at "stop.txt" it also asks the run to stop, as the
// finder's owner would.
class StopAtRule : public TRV_SearchRule {
public:
    StopAtRule() : TRV_SearchRule(90, "STOP AT") {}
    int ExportXml(uint32_t, TRV_XmlExporter*) const override { return 1; }
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t, tagTRV_SEARCH_RESULT* result) const override
    {
        result->State = TRV_SEARCH_STATE_MATCH;
        if (std::string(task->GetFileName()) == "stop.txt")
            abortEvent->Set();
        return 1;
    }
    void GetFileInfoFlags(uint32_t*) const override {}
};

// Per live result: directory/name and owner.
std::vector<std::string> Found(TRV_SearchReport& report)
{
    std::vector<std::string> found;
    for (uint32_t i = 0; i < report.GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!report.GetResult(i, &r))
            continue;
        TRV_UserInfo* owner = nullptr;
        report.GetUserList()->GetUserInfo(r->UserId, &owner);
        const char* dir = report.GetPathHash()->GetPath(r->DirId);
        found.push_back(std::string(dir ? dir : "?") + "/" + r->Name + " " + (owner ? owner->GetUserName() : "-"));
    }
    return found;
}

class DupFinderTest : public ::testing::Test {
protected:
    // Starts the search and waits for its thread.
    uint32_t Run(TRV_DupFinder& finder)
    {
        EXPECT_EQ(finder.StartSearch(&m_Report, &m_Operation, &m_Results), 1);
        finder.Wait(TRV_INFINITE);
        return finder.GetProcessStatus();
    }

    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    TRV_DupReport m_Report{&m_Product, &m_User, &m_Params};
    TRV_SearchOperation m_Operation{&m_User};
    TRV_SearchReport m_Results{&m_Product, &m_User, &m_Params};
};

}  // namespace

// Every file of every set is searched, from the report's records alone
// (none of these paths exists); the matches go to the search report with
// their directories and owners, "Unknown" for an owner the report lacks.
TEST_F(DupFinderTest, MatchesGoToTheSearchReport)
{
    AddDupSets(&m_Report, {
                              {10, {{"/srv/a", "one.txt", 0, 0x20, "alice"}, {"/srv/b", "two.bin"}}},
                              {20, {{"/srv/c", "three.bin"}, {"/srv/d", "four.txt"}, {"/srv/e", "five.txt"}}},
                          });
    m_Report.SetTotalFiles(40);
    m_Report.SetTotalSpace(4000);
    operation_test::SetRules(m_Operation.GetSearchRules(), "<rules><extension>txt</extension></rules>");
    TRV_DupFinder finder(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(finder.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_STREQ(finder.GetStatusString(), "Idle");
    ASSERT_EQ(Run(finder), TRV_STATUS_COMPLETED);
    EXPECT_STREQ(finder.GetStatusString(), "Search Operation Completed");
    EXPECT_EQ(Found(m_Results),
              (std::vector<std::string>{"/srv/a/one.txt alice", "/srv/d/four.txt Unknown", "/srv/e/five.txt Unknown"}));
    EXPECT_EQ(finder.GetProgress(), 100u);
    EXPECT_EQ(finder.GetProcessedFiles(), 5u);
    EXPECT_EQ(finder.GetTotalFiles(), 40u);
    EXPECT_EQ(finder.GetTotalSpace(), 4000u);
    EXPECT_EQ(finder.GetError(), 0u);
    EXPECT_EQ(finder.StopAll(), 1);
    EXPECT_EQ(finder.GetProcessStatus(), TRV_STATUS_IDLE);

    // A report without sets finds nothing and completes.
    TRV_DupReport empty(&m_Product, &m_User, &m_Params);
    TRV_SearchReport none(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(finder.StartSearch(&empty, &m_Operation, &none), 1);
    finder.Wait(TRV_INFINITE);
    EXPECT_EQ(finder.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(none.GetResultCount(), 0u);
}

// The operation's result limit and a stop request end the search as
// completed, with the results found so far.
TEST_F(DupFinderTest, ResultLimitAndStop)
{
    std::vector<DupSpecSet> sets;
    for (int i = 0; i < 25; ++i)
        sets.push_back({100, {{"/srv", "a" + std::to_string(i) + ".txt"}, {"/srv", "b" + std::to_string(i) + ".txt"}}});
    AddDupSets(&m_Report, sets);
    operation_test::SetRules(m_Operation.GetSearchRules(), "<rules><extension>txt</extension></rules>");
    m_Operation.SetMaxSearchResult(10);
    TRV_DupFinder finder(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(finder), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Results.GetResultCount(), 10u);
    EXPECT_EQ(finder.GetError(), TRV_ERR_RESULT_LIMIT);
    EXPECT_EQ(finder.GetProgress(), 100u);

    // A stop asked while the second set is searched: the first set's
    // matches stay, the run ends as completed at the end of that set and the
    // finder is idle after StopAll.
    TRV_DupReport report(&m_Product, &m_User, &m_Params);
    AddDupSets(&report, {
                            {10, {{"/srv", "a.txt"}, {"/srv", "b.txt"}}},
                            {10, {{"/srv", "stop.txt"}, {"/srv", "c.txt"}}},
                            {10, {{"/srv", "d.txt"}, {"/srv", "e.txt"}}},
                        });
    TRV_SearchOperation stopping(&m_User);
    operation_test::SetRules(stopping.GetSearchRules(), "<rules><extension>txt</extension></rules>");
    // The factory's rule gives its place to the test's.
    TRV_SearchRuleList* rules = stopping.GetSearchRules();
    auto* node = const_cast<TRV_List<TRV_SearchRule*>*>(rules->GetRuleList())->GetHead();
    auto* rule = new StopAtRule();
    rule->SetRuleId(node->m_Item->GetRuleId());
    rule->SetParent(rules);
    node->m_Item->Destroy();
    node->m_Item = rule;
    TRV_SearchReport found(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(finder.StartSearch(&report, &stopping, &found), 1);
    finder.Wait(TRV_INFINITE);
    EXPECT_EQ(finder.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(finder.GetError(), TRV_ERR_STOPPED);
    EXPECT_EQ(found.GetResultCount(), 2u);
    EXPECT_EQ(finder.StopAll(), 1);
    EXPECT_EQ(finder.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_STREQ(finder.GetStatusString(), "Search Operation Completed");
}
