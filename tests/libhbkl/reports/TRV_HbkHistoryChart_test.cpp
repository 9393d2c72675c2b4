/*
 * Feeds report headers to a history chart and checks which reports join, the values drawn from
 * them, and the title and footer. A report joins when its host name, input signature and label all
 * equal those the chart was made with. Init builds the texts from the joined reports, so it has to
 * come after them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "reports/TRV_HbkHistoryChart.h"
#include "reports/TRV_HbkReportInfo.h"

namespace {

struct Header {
    const char* Host;
    const char* Signature;
    const char* Label;
    uint32_t Files;
    uint64_t Space;
};

}  // namespace

TEST(HbkHistoryChart, AnEmptyChartHasAPlainTitleAndNoFooter)
{
    TRV_HbkHistoryChart chart("host", "sig", "/data", "gold");
    // All bits set marks an id not yet assigned, which leaves 0 free as a real id.
    EXPECT_EQ(chart.GetChartId(), 0xFFFFFFFFu);
    EXPECT_EQ(chart.IsSelected(), 1);
    EXPECT_EQ(chart.GetInputId(), 0xFFFFFFFFu);
    EXPECT_EQ(chart.GetReportLabelId(), 0xFFFFFFFFu);
    EXPECT_STREQ(chart.GetInputDescription(), "/data");
    // Init fails while no report has joined, and the footer stays empty. InitTitle can be called
    // alone and then gives the title without a report name.
    EXPECT_EQ(chart.Init(), 0);
    EXPECT_STREQ(chart.GetFooter(), "");
    EXPECT_EQ(chart.InitTitle(), 1);
    EXPECT_STREQ(chart.GetTitle(), "History Chart");
}

TEST(HbkHistoryChart, OnlyReportsOfTheHostInputsAndLabelJoinInOrder)
{
    // Rows 0 and 4 match in full. Each other row differs in a single field, mostly by letter case
    // alone, so ignoring case in any of the three would let an extra report in.
    const Header headers[] = {
        {"host", "sig", "gold", 10, 1000},  {"HOST", "sig", "gold", 1, 1},   {"host", "SIG", "gold", 1, 1},
        {"host", "sig", "Gold", 1, 1},      {"host", "sig", "gold", 20, 3000}, {"other", "sig", "gold", 1, 1},
    };
    // The vector gets its full size up front and outlives its use by the chart, because the chart
    // refers to these reports and growing the vector would move them.
    std::vector<TRV_HbkReportInfo> reports(std::size(headers));
    TRV_HbkHistoryChart chart("host", "sig", "/Data, /data", "gold");
    std::vector<int> joined;
    for (size_t i = 0; i < reports.size(); ++i) {
        reports[i].SetReportId(static_cast<uint32_t>(i));
        reports[i].SetHostName(headers[i].Host);
        reports[i].SetInputSignature(headers[i].Signature);
        reports[i].SetLabel(headers[i].Label);
        reports[i].SetTotalFiles(headers[i].Files);
        reports[i].SetTotalSpace(headers[i].Space);
        reports[i].SetInputDescription("/Data, /data");
        reports[i].SetReportTitle(("Run " + std::to_string(i)).c_str());
        joined.push_back(chart.ProcessReport(&reports[i]));
    }
    EXPECT_EQ(joined, (std::vector<int>{1, 0, 0, 0, 1, 0}));
    ASSERT_EQ(chart.GetReports()->Count(), 2u);
    EXPECT_EQ(chart.GetReports()->GetTail()->m_Id, 4u);

    TRV_List<uint64_t> values;
    // A leftover value that must be gone afterwards: BuildValueList replaces the list's content
    // instead of adding to it.
    values.AddItemToTail(99u);
    // The first argument picks the value: 1 gives the file counts and 0 the space, both in the
    // order the reports joined.
    ASSERT_EQ(chart.BuildValueList(1, &values), 1);
    std::vector<uint64_t> got;
    for (const auto* node = values.GetHead(); node; node = node->m_Next)
        got.push_back(node->m_Item);
    EXPECT_EQ(got, (std::vector<uint64_t>{10, 20}));
    ASSERT_EQ(chart.BuildValueList(0, &values), 1);
    EXPECT_EQ(values.GetHead()->m_Item, 1000u);
    EXPECT_EQ(values.GetTail()->m_Item, 3000u);

    // The title takes its name from the last report that joined, number 4, and not from the first.
    ASSERT_EQ(chart.Init(), 1);
    EXPECT_STREQ(chart.GetTitle(), "Run 4 - History Chart");
    // The reports were given no date here, so the pattern checks just the shape of the date and
    // time and the exact text of the rest.
    EXPECT_TRUE(std::regex_match(
        chart.GetFooter(),
        std::regex("Date: [0-9]{4}/[0-9]{2}/[0-9]{2} \\| Time: [0-9]{2}:[0-9]{2}:[0-9]{2} \\| Host: host \\| "
                   "Dirs: /Data, /data \\| Label: gold")))
        << chart.GetFooter();

    // Forgetting the reports leaves them alive.
    ASSERT_EQ(chart.ClearAll(), 1);
    EXPECT_EQ(chart.GetReports()->Count(), 0u);
    EXPECT_STREQ(reports[4].GetReportTitle(), "Run 4");
}
