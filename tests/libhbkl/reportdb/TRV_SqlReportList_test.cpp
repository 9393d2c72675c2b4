/*
 * Stores five small reports in a database and checks how a report list loads, filters and trims
 * them. The fixture remembers the id of each stored report by its position, and the tests compare
 * the ids found in the list, head to tail, with the positions they expect. Loading reads from the
 * database and replaces what the list held, while the filter and remove calls change just the list
 * in memory. That is why one list object can be loaded again between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reports/TRV_ReportKinds.h"

namespace {

class SqlReportListTest : public SqlReportTest {
protected:
    // Five reports, oldest first: ids in m_Ids.
    void AddFive()
    {
        // The hosts differ by letter case and by a longer name starting with the same text, so
        // exact and partial matching give different results. "Third" is the one row with Close 0,
        // which leaves it with status 0, found below as "loading".
        struct Row {
            uint32_t Type;
            const char* Date;
            const char* Time;
            const char* Host;
            const char* Title;
            int Close;
        } rows[] = {
            {TRV_REPORT_TYPE_DISK_SPACE, "2024/03/01", "09:00:00", "alpha", "First", 1},
            {TRV_REPORT_TYPE_DUPLICATES, "2024/03/02", "09:00:00", "Beta", "Second", 1},
            {TRV_REPORT_TYPE_DISK_SPACE, "2024/03/02", "09:00:00", "alphabet", "Third", 0},
            {TRV_REPORT_TYPE_DISK_SPACE, "2024/03/04", "23:59:59", "gamma", "Fourth", 1},
            {TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "00:00:01", "Alpha", "Fifth", 1},
        };
        for (const Row& r : rows)
            m_Ids.push_back(AddReport(r.Type, r.Date, r.Time, r.Host, "sig", "", r.Title, nullptr, r.Close));
    }

    // Walks the list from the head and also checks that the id kept in each node agrees with the
    // id in its record, since lookups and the expected values rely on the node's copy.
    static std::vector<uint32_t> Ids(const TRV_SqlReportList& list)
    {
        std::vector<uint32_t> ids;
        for (const auto* node = list.GetHead(); node; node = node->m_Next) {
            EXPECT_EQ(node->m_Id, node->m_Item->GetReportId());
            ids.push_back(node->m_Id);
        }
        return ids;
    }

    // Turns positions in the table of AddFive into the ids the database gave, so the tests need
    // not assume which numbers those are. AddFive must have run first, as the positions index
    // m_Ids unchecked.
    std::vector<uint32_t> Pick(std::initializer_list<int> positions) const
    {
        std::vector<uint32_t> ids;
        for (int p : positions)
            ids.push_back(m_Ids[static_cast<size_t>(p)]);
        return ids;
    }

    std::vector<uint32_t> m_Ids;
};

}  // namespace

TEST_P(SqlReportListTest, LoadGivesRowsNewestFirstWithTypeAndStatusFilters)
{
    AddFive();
    TRV_SqlReportList list;
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    EXPECT_EQ(Ids(list), Pick({4, 3, 2, 1, 0}));
    EXPECT_STREQ(list.GetHead()->m_Item->GetReportTitle(), "Fifth");
    // The newest row has the time 00:00:01, so its seconds show that the time is read down to its
    // last part.
    EXPECT_EQ(list.GetHead()->m_Item->GetTime().Second, 1);
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    EXPECT_EQ(Ids(list), Pick({4, 3, 2, 0}));
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, 1, 0), 1);
    EXPECT_EQ(Ids(list), Pick({4, 3, 0}));
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, 0, 0), 1);
    EXPECT_EQ(Ids(list), Pick({2}));
    // No stored report has this type. Loading still succeeds, and it empties the list of the row
    // left by the load before it.
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_SMART, TRV_SQL_ANY, 0), 1);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_P(SqlReportListTest, LoadFilterStopsAtTheMaximumButCountsEveryRow)
{
    AddFive();
    TRV_SqlReportList list;
    uint32_t rows = 0;
    // Mode 99 matches none of the filter modes used below, and the text then excludes nothing. Of
    // five matching rows the two newest are kept, while the row counter still reports five.
    ASSERT_EQ(list.LoadFilter(m_Sql.get(), TRV_SQL_ANY, 2, 99, "anything", &rows), 1);
    EXPECT_EQ(Ids(list), Pick({4, 3}));
    EXPECT_EQ(rows, 5u);

    // The text may match anywhere in the value: "th" finds Fifth, Fourth and Third but not First.
    // Dates are compared in the form 04-Mar-2024, so "Mar-2024" finds the whole month. An empty
    // text keeps every row of the type.
    struct Case {
        uint32_t Mode;
        const char* Text;
        std::vector<int> Expected;
    } cases[] = {
        // Letter case is ignored whichever case the text has.
        {TRV_SQL_FILTER_HOST, "alpha", {4, 2, 0}},
        {TRV_SQL_FILTER_HOST, "ALPHA", {4, 2, 0}},
        {TRV_SQL_FILTER_TITLE, "th", {4, 3, 2}},
        {TRV_SQL_FILTER_STATUS, "loading", {2}},
        {TRV_SQL_FILTER_STATUS, "Ready", {4, 3, 0}},
        {TRV_SQL_FILTER_DATE, "04-mar-2024", {3}},
        {TRV_SQL_FILTER_DATE, "Mar-2024", {4, 3, 2, 0}},
        {TRV_SQL_FILTER_TIME, "23:59", {3}},
        {TRV_SQL_FILTER_HOST, "", {4, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(list.LoadFilter(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_INFINITE, c.Mode, c.Text, &rows), 1);
        std::vector<uint32_t> expected;
        for (int p : c.Expected)
            expected.push_back(m_Ids[static_cast<size_t>(p)]);
        EXPECT_EQ(Ids(list), expected) << c.Mode << " " << c.Text;
        // The counter covers the rows of the requested type before the text filter is applied:
        // four disk space reports, even where a single one passes.
        EXPECT_EQ(rows, 4u);
    }
    // Checks just that the wanted report is among the results and makes no claim about how many
    // others the id text matches.
    ASSERT_EQ(list.LoadFilter(m_Sql.get(), TRV_SQL_ANY, TRV_INFINITE, TRV_SQL_FILTER_ID,
                              std::to_string(m_Ids[1]).c_str(), &rows),
              1);
    EXPECT_NE(list.GetListItem(m_Ids[1]), nullptr);
}

TEST_P(SqlReportListTest, FiltersAndTrimmingRemoveRecordsFromTheListOnly)
{
    AddFive();
    TRV_SqlReportList list;
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    // Unlike the LoadFilter modes above, this filter wants the whole name in the same letter case:
    // "Alpha" and "alphabet" both go.
    ASSERT_EQ(list.FilterHostName("alpha"), 1);
    EXPECT_EQ(Ids(list), Pick({0}));
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    ASSERT_EQ(list.FilterReportTitle("Third"), 1);
    EXPECT_EQ(Ids(list), Pick({2}));
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    ASSERT_EQ(list.FilterReportLabel(""), 1);
    EXPECT_EQ(list.Count(), 5u);
    // The stored signature is "sig", so the difference in case drops all five records. The empty
    // label just before it dropped none.
    ASSERT_EQ(list.FilterInputSignature("SIG"), 1);
    EXPECT_EQ(list.Count(), 0u);

    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    // The head holds the newest reports, so this drops Fifth and Fourth. The tail call that
    // follows drops First, the oldest.
    ASSERT_EQ(list.RemoveReportsFromHead(2), 1);
    EXPECT_EQ(Ids(list), Pick({2, 1, 0}));
    ASSERT_EQ(list.RemoveReportsFromTail(1), 1);
    EXPECT_EQ(Ids(list), Pick({2, 1}));
    // Asking for more records than the list holds empties it and still counts as success.
    ASSERT_EQ(list.RemoveReportsFromTail(10), 1);
    EXPECT_EQ(list.Count(), 0u);

    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    // The second call finds no such record and returns 0. The reload below brings back all five,
    // so the stored report was not touched.
    EXPECT_EQ(list.DeleteReport(m_Ids[3]), 1);
    EXPECT_EQ(list.DeleteReport(m_Ids[3]), 0);
    EXPECT_EQ(list.Count(), 4u);
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    EXPECT_EQ(list.Count(), 5u);
}

// Runs each test of the fixture once for every server that SqlServers() returns, with ParamName
// naming the runs.
INSTANTIATE_TEST_SUITE_P(Servers, SqlReportListTest, ::testing::ValuesIn(SqlServers()), ParamName);
