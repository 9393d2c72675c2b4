/*
 * Searches a small classification report with rules and checks which files reach a separate search
 * report, along with the finder's status, progress and totals. The fixture's helper replaces the
 * rules in the shared operation, starts the search, waits for it and returns the final status; the
 * names are then read back from the result report. The three files are placed so that one class
 * hangs in a sub-group and another in two groups, which makes the choice of starting lists visible
 * in the names found.
 */
#include "classify/TRV_ClsFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libhbk/StopRuleTestSupport.h"
#include "libhbk/classify/ClsFilesTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "support/XmlTestSupport.h"

using namespace clsfiles_test;

namespace {

using rules_test::ImportRules;

// The operation and the result report live as long as the test, so limits and results carry over
// between searches. Run replaces only the rules; a test that searches again clears the results
// itself.
class ClsFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Files.Add("Text", {{"Top", "Sub"}}, "/srv/a.txt", 100, "alice");
        m_Files.Add("Text", {{"Top", "Sub"}}, "/srv/b.doc", 200);
        m_Files.Add("Bin", {{"Top"}, {"Other"}}, "/srv/c.txt", 400);
    }
    uint32_t Run(TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<TRV_ClsResultsClass*>* classes,
                 const std::string& rules)
    {
        // Rules left from an earlier run would otherwise be joined by the imported ones.
        m_Operation.GetSearchRules()->ClearAll();
        ImportRules(m_Operation.GetSearchRules(), rules);
        EXPECT_EQ(m_Finder.StartSearch(&m_Files.Report, groups, classes, &m_Operation, &m_Results), 1);
        // Results and status are read only after the search has ended.
        m_Finder.Wait(TRV_INFINITE);
        return m_Finder.GetProcessStatus();
    }
    // The names found, sorted.
    std::vector<std::string> Found()
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < m_Results.GetResultCount(); ++i) {
            tagTRV_FILE_FIND_RESULT* result = nullptr;
            if (m_Results.GetResult(i, &result) && result)
                names.push_back(result->Name);
        }
        // Sorting keeps the expected lists independent of the order in which classes are searched.
        std::sort(names.begin(), names.end());
        return names;
    }

    ClsFiles m_Files;
    TRV_SearchOperation m_Operation{&m_Files.User};
    TRV_SearchReport m_Results{&m_Files.Product, &m_Files.User, nullptr};
    TRV_ClsFinder m_Finder{&m_Files.Product, &m_Files.User, nullptr};
};

}  // namespace

// No lists: the whole tree (a class in two groups is searched per group).
TEST_F(ClsFinderTest, WholeReportWithoutLists)
{
    // Both lists are empty rather than null; the limit test below passes null and also gets the
    // whole tree.
    TRV_List<TRV_ClsResultsGroup*> groups;
    TRV_List<TRV_ClsResultsClass*> classes;
    ASSERT_EQ(Run(&groups, &classes, "<rules logic='or'><extension>txt</extension></rules>"), TRV_STATUS_COMPLETED);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Search Operation Completed");
    EXPECT_EQ(m_Finder.GetProgress(), 100u);
    EXPECT_EQ(Found(), (std::vector<std::string>{"a.txt", "c.txt", "c.txt"}));
    EXPECT_EQ(m_Finder.GetTotalFiles(), 3u);
    // 100 + 200 + 400: the totals take each file of the report once, b.doc included although no
    // rule matches it. The three results would add up to 900, as c.txt is found twice.
    EXPECT_EQ(m_Finder.GetTotalSpace(), 700u);
    EXPECT_TRUE(m_Results.GetUserList()->IsUserExists("Unknown"));
    // Owners come across; a file without one is "Unknown".
    TRV_ConfigObj info("Info", nullptr);
    std::vector<std::string> owners;
    for (uint32_t i = 0; i < m_Results.GetResultCount(); ++i) {
        // The object is reused, so it is emptied before each result to keep an earlier owner from
        // being read again.
        info.Clear();
        ASSERT_EQ(m_Results.GetResultInfo(i, &info), 1);
        std::string owner;
        info.GetField("Owner", &owner);
        owners.push_back(owner);
    }
    std::sort(owners.begin(), owners.end());
    // Both hits on c.txt have no owner. Byte order puts the capital U before the small a.
    EXPECT_EQ(owners, (std::vector<std::string>{"Unknown", "Unknown", "alice"}));
}

// Classes first when given, else groups (with their sub-groups).
TEST_F(ClsFinderTest, ClassesThenGroups)
{
    TRV_List<TRV_ClsResultsClass*> classes;
    classes.AddItemToTail(m_Files.Class("Text"));
    TRV_List<TRV_ClsResultsGroup*> groups;
    groups.AddItemToTail(m_Files.Group({"Other"}));
    ASSERT_EQ(Run(&groups, &classes, "<rules logic='or'><size op='GT'>Bytes(0)</size></rules>"),
              TRV_STATUS_COMPLETED);
    // Other would have brought in c.txt; its absence shows that the groups are ignored once a
    // class is given.
    EXPECT_EQ(Found(), (std::vector<std::string>{"a.txt", "b.doc"}));

    m_Results.ClearAll();
    ASSERT_EQ(Run(&groups, nullptr, "<rules logic='or'><size op='GT'>Bytes(0)</size></rules>"),
              TRV_STATUS_COMPLETED);
    EXPECT_EQ(Found(), std::vector<std::string>{"c.txt"});

    m_Results.ClearAll();
    groups.Clear();
    groups.AddItemToTail(m_Files.Group({"Top"}));
    ASSERT_EQ(Run(&groups, nullptr, "<rules logic='or'><size op='GT'>Bytes(0)</size></rules>"),
              TRV_STATUS_COMPLETED);
    // Text is reached only through Sub, so a.txt and b.doc prove the descent. Bin is listed under
    // Other as well, but c.txt appears once because only Top was given.
    EXPECT_EQ(Found(), (std::vector<std::string>{"a.txt", "b.doc", "c.txt"}));
}

// The operation's result limit ends the search as completed; a stop ends
// it canceled with what was found; missing arguments fail.
TEST_F(ClsFinderTest, LimitStopAndBadArguments)
{
    m_Operation.SetMaxSearchResult(1);
    ASSERT_EQ(Run(nullptr, nullptr, "<rules logic='or'><size op='GT'>Bytes(0)</size></rules>"), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Results.GetResultCount(), 1u);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Search Operation Completed");

    // Raised again because the operation is shared: with a limit of 1, the first match could end
    // the next search as completed instead of canceled.
    m_Operation.SetMaxSearchResult(1000);
    m_Results.ClearAll();
    m_Operation.GetSearchRules()->ClearAll();
    ImportRules(m_Operation.GetSearchRules(), "<rules logic='and'><name op='EQ'>b.doc</name></rules>");
    // Run imports and starts in one go, leaving no place to add the stop rule, so the steps are
    // written out here.
    AddStopRunRule(m_Operation.GetSearchRules());
    ASSERT_EQ(m_Finder.StartSearch(&m_Files.Report, nullptr, nullptr, &m_Operation, &m_Results), 1);
    m_Finder.Wait(TRV_INFINITE);
    EXPECT_EQ(m_Finder.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Search Operation Canceled");
    EXPECT_EQ(m_Finder.StopAll(), 1);
    EXPECT_EQ(m_Finder.GetProcessStatus(), TRV_STATUS_IDLE);

    // The finder is idle at this point, so the failed status comes from the missing operation.
    EXPECT_EQ(m_Finder.StartSearch(&m_Files.Report, nullptr, nullptr, nullptr, &m_Results), 0);
    EXPECT_EQ(m_Finder.GetProcessStatus(), TRV_STATUS_FAILED);
    EXPECT_STREQ(m_Finder.GetStatusString(), "Cannot Start Search Operation");
}
