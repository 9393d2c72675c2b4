/*
 * Searches the files stored in a size report, not the disk, and checks which ones the size finder
 * adds to a search report. Find loads the rules into the search operation, turns the given paths
 * into tree nodes, starts the finder and waits until it stops running. Results then renders the
 * found records as text, so a test can compare whole sets. Operation, node list and both reports
 * are fixture members that the finder is given by address, and they outlive each search.
 */
#include "size/TRV_SizeFinder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "libhbk/SizeTestSupport.h"
#include "libhbk/StopRuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/XmlTestSupport.h"

namespace {

class SizeFinderTest : public ::testing::Test {
protected:
    void SetUp() override { FillReport(&m_Report); }

    // Searches the nodes with the rules of the XML text into a new report.
    uint32_t Find(const std::string& xml, std::initializer_list<const char*> nodes, bool stopRule = false)
    {
        TRV_SearchRuleFactory factory(nullptr, 1);
        test_support::ParsedXml doc(xml);
        EXPECT_TRUE(doc.Parsed());
        m_Operation.GetSearchRules()->ClearAll();
        EXPECT_EQ(m_Operation.GetSearchRules()->ImportXml(doc.Root(), &factory), 1);
        // The stop rule has to follow ClearAll, which would otherwise drop it with the old rules.
        if (stopRule)
            AddStopRunRule(m_Operation.GetSearchRules());
        // Nodes of an earlier Find would widen the search, so the list starts empty.
        m_Nodes.Clear();
        for (const char* path : nodes) {
            TRV_SizeTree* node = nullptr;
            EXPECT_EQ(m_Report.GetDirectory(path, &node), 1) << path;
            m_Nodes.AddItemToTail(node);
        }
        EXPECT_EQ(m_Finder.StartSearch(&m_Report, &m_Nodes, &m_Operation, &m_Found), 1);
        while (m_Finder.GetProcessStatus() == TRV_STATUS_RUNNING)
            m_Finder.Wait(100);
        return m_Finder.GetProcessStatus();
    }

    // "directory/name owner" of every result.
    std::set<std::string> Results()
    {
        // A set makes the comparison independent of the order in which the finder adds its
        // results.
        std::set<std::string> results;
        for (uint32_t i = 0; i < m_Found.GetResultCount(); ++i) {
            tagTRV_FILE_FIND_RESULT* record = nullptr;
            EXPECT_EQ(m_Found.GetResult(i, &record), 1);
            TRV_UserInfo* owner = nullptr;
            m_Found.GetUserList()->GetUserInfo(record->UserId, &owner);
            results.insert(std::string(m_Found.GetPathHash()->GetPath(record->DirId)) + "/" + record->Name + " " +
                           (owner ? owner->GetUserName() : "-"));
        }
        return results;
    }

    TRV_SizeReport m_Report{nullptr, nullptr, nullptr};
    TRV_SearchOperation m_Operation{nullptr};
    TRV_SearchReport m_Found{nullptr, nullptr, nullptr};
    TRV_List<TRV_SizeTree*> m_Nodes;
    // Last member, so it is destroyed before the reports, the operation and the nodes it was
    // given.
    TRV_SizeFinder m_Finder{nullptr, nullptr, nullptr};
};

}  // namespace

// The stored files under the chosen nodes that match, with their owners
// ("Unknown" for one the size report lacks), as a file search would add
// them.
TEST_F(SizeFinderTest, FindsTheMatchingStoredFiles)
{
    EXPECT_STREQ(m_Finder.GetStatusString(), "Idle");
    ASSERT_EQ(Find("<rules logic='or'><name op='BW'>e</name><extension>pdf</extension></rules>",
                   {"/srv/share/a b", "/srv/other"}),
              TRV_STATUS_COMPLETED);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Search Operation Completed");
    EXPECT_EQ(Results(), (std::set<std::string> {"/srv/share/a b/x/empty alice"}));
    EXPECT_EQ(m_Finder.GetProgress(), 100u);
    // Four files lie under "a b" and one in "other". The sixth, report.pdf, sits directly in
    // /srv/share and is not looked at, so the pdf rule finds nothing.
    EXPECT_EQ(m_Finder.GetProcessedFiles(), 5u);

    ASSERT_EQ(Find("<rules logic='or'><size op='LT'>Bytes(25)</size></rules>", {"/srv/share"}), TRV_STATUS_COMPLETED);
    // The file of 30 bytes and report.pdf are too large, and " lead" lies outside the chosen node.
    EXPECT_EQ(Results(), (std::set<std::string> {"/srv/share/a b/with blank bob",
                                                 "/srv/share/a b/quote\"'s, comma alice",
                                                 "/srv/share/a b/x/empty alice"}));
    EXPECT_GE(m_Finder.GetFilesPerSec(), 0.0);
}

// The search report's result limit ends the search as completed with the
// results found so far; a stop ends it as canceled.
TEST_F(SizeFinderTest, ResultLimitAndStop)
{
    m_Operation.SetMaxSearchResult(2);
    ASSERT_EQ(Find("<rules logic='or'><size op='GE'>Bytes(0)</size></rules>", {"/srv"}), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Found.GetResultCount(), 2u);
    // The status alone does not show the cut; the error code tells a limited search from a full
    // one.
    EXPECT_EQ(m_Finder.GetErrorCode(), TRV_SEARCH_RESULT_LIMIT);

    m_Operation.SetMaxSearchResult(100);
    ASSERT_EQ(Find("<rules logic='and'><name op='EQ'>report.pdf</name></rules>", {"/srv"}, true),
              TRV_STATUS_CANCELED);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Operation Canceled");
    // Stopping a finder whose search has already ended still succeeds and puts it back to idle.
    EXPECT_EQ(m_Finder.StopAll(), 1);
    EXPECT_EQ(m_Finder.GetProcessStatus(), TRV_STATUS_IDLE);
}
