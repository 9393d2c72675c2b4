#include "search/TRV_SearchDisplay.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "libhbk/SearchViewTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/XmlTestSupport.h"

namespace {

class SearchDisplayTest : public ::testing::Test {
protected:
    // Pops and releases records like the window's timer until the feeder has
    // submitted `expected` and the queue is empty; the names seen in order.
    std::vector<const char*> Drain(uint32_t expected)
    {
        std::vector<const char*> names;
        while (names.size() < expected) {
            tagTRV_FILE_FIND_RESULT* record = nullptr;
            if (!m_Display.GetOutputQueue()->PopItem(&record, 1000))
                break;
            names.push_back(record->Name);
            // Once released the record belongs to the feeder again, which may
            // already be filling it: it is not read after this.
            EXPECT_EQ(m_Display.ReleaseResult(record), 1);
        }
        return names;
    }

    SearchViewSetup m_Setup;
    TRV_SearchDisplay m_Display{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

}  // namespace

// More results than the maximum: exactly the maximum is submitted, in report
// order, skipping deleted and unnamed ones, the records pointing at the
// report's own texts.
TEST_F(SearchDisplayTest, ServesTheMaximumWithoutCopies)
{
    std::vector<SearchSpecResult> results = ManyResults(2000);
    results[1].Deleted = true;
    results[3].Type = TRV_SEARCH_RESULT_DIR;
    AddSearchResults(&m_Setup.Report, results);
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 0, TRV_SEARCH_DISPLAY_NO_MODE, 600), 1);
    EXPECT_EQ(m_Display.GetMaxDisplayResult(), 600u);
    const std::vector<const char*> names = Drain(600);
    ASSERT_EQ(names.size(), 600u);
    tagTRV_FILE_FIND_RESULT* first = nullptr;
    ASSERT_EQ(m_Setup.Report.GetResult(0, &first), 1);
    EXPECT_EQ(names[0], first->Name);  // the same text, not a copy
    EXPECT_STREQ(names[1], "f2.txt");
    EXPECT_STREQ(names[599], "f600.txt");
    // The thread body ends at the maximum; nothing more comes.
    m_Display.Wait(TRV_INFINITE);
    tagTRV_FILE_FIND_RESULT* extra = nullptr;
    EXPECT_EQ(m_Display.GetOutputQueue()->PopItem(&extra, 0), 0);
    EXPECT_EQ(m_Display.GetSubmittedResults(), 600u);
    EXPECT_EQ(m_Display.GetSubmittedDirs(), 1u);
    EXPECT_EQ(m_Display.GetSubmittedFiles(), 599u);
    EXPECT_EQ(m_Display.GetReadyResultCount(), 601u);
    EXPECT_EQ(m_Display.GetProcessStatus(), TRV_STATUS_RUNNING);
    char status[64];
    m_Display.BuildStatusString("Shown: ", status, sizeof(status));
    EXPECT_EQ(std::string(status).rfind("Shown: 1 Dir, 599 Files, ", 0), 0u) << status;
    EXPECT_EQ(m_Display.StopProcess(0), 1);
    EXPECT_EQ(m_Display.GetProcessStatus(), TRV_STATUS_COMPLETED);
    m_Display.BuildStatusString(nullptr, status, sizeof(status));
    EXPECT_STREQ(status, "NA");
}

// A window that does not pop: the feeder holds at most its 256 records and
// waits; stopping it returns, and records the window still held come back
// after a restart without loss (ASan's leak check sees any).
TEST_F(SearchDisplayTest, BoundedRecordsAndRestart)
{
    AddSearchResults(&m_Setup.Report, ManyResults(1000));
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 0, TRV_SEARCH_DISPLAY_NO_MODE, TRV_SEARCH_DISPLAY_MAX), 1);
    while (m_Display.GetSubmittedResults() < TRV_SEARCH_DISPLAY_RECORDS)
        m_Display.Wait(5);
    m_Display.Wait(50);
    EXPECT_EQ(m_Display.GetSubmittedResults(), TRV_SEARCH_DISPLAY_RECORDS);
    std::vector<tagTRV_FILE_FIND_RESULT*> held;
    for (int i = 0; i < 10; ++i) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        ASSERT_EQ(m_Display.GetOutputQueue()->PopItem(&record, 1000), 1);
        held.push_back(record);
    }
    EXPECT_EQ(m_Display.StopProcess(0), 1);
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 0, TRV_SEARCH_DISPLAY_NO_MODE, 5), 1);
    for (tagTRV_FILE_FIND_RESULT* record : held)
        EXPECT_EQ(m_Display.ReleaseResult(record), 1);
    EXPECT_EQ(Drain(5).size(), 5u);
    EXPECT_EQ(m_Display.StopProcess(1), 1);
}

// The category filters: owners ("Unknown" for an owner the report does not
// know), matching-rule names ("NA" for none) and rule lists; a rule mode
// without rules refuses the start.
TEST_F(SearchDisplayTest, CategoryFilters)
{
    AddSearchResults(&m_Setup.Report, {
                                          {"/srv", "a.txt", 1, 0, 0, 0x20, "alice", "Text"},
                                          {"/srv", "b.bin", 2, 0, 0, 0x20, "", ""},
                                          {"/srv", "c.txt", 3, 0, 0, 0x20, "bob", "Text"},
                                      });
    auto names = [&](uint32_t count) {
        std::string joined;
        for (const char* name : Drain(count))
            joined += std::string(name) + " ";
        return joined;
    };
    m_Display.GetClsUserFilter()->AddItemToTail(0, "Unknown");
    m_Display.GetClsUserFilter()->AddItemToTail(0, "bob");
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 1, 3, TRV_SEARCH_DISPLAY_MAX), 1);
    EXPECT_EQ(names(2), "b.bin c.txt ");
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    ASSERT_EQ(m_Setup.Report.GetResult(0, &record), 1);
    EXPECT_EQ(record->Selected, 0u);
    ASSERT_EQ(m_Setup.Report.GetResult(2, &record), 1);
    EXPECT_EQ(record->Selected, 1u);

    EXPECT_EQ(m_Display.StopProcess(1), 1);
    EXPECT_EQ(m_Display.GetClsUserFilter()->Count(), 0u);
    m_Display.GetClsRuleFilter()->AddField("NA", "1", 1);
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 1, 15, TRV_SEARCH_DISPLAY_MAX), 1);
    EXPECT_EQ(names(1), "b.bin ");

    EXPECT_EQ(m_Display.StopProcess(1), 1);
    EXPECT_EQ(m_Display.StartProcess(&m_Setup.Report, 1, 0, TRV_SEARCH_DISPLAY_MAX), 0);
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml doc("<rules logic='or'><extension>txt</extension></rules>");
    ASSERT_TRUE(doc.Parsed());
    ASSERT_EQ(m_Display.GetClsFilter()->ImportXml(doc.Root(), &factory), 1);
    ASSERT_EQ(m_Display.StartProcess(&m_Setup.Report, 1, 0, TRV_SEARCH_DISPLAY_MAX), 1);
    EXPECT_EQ(names(2), "a.txt c.txt ");
    EXPECT_EQ(m_Display.StopProcess(1), 1);
}
