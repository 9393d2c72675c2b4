#include "reportdocs/TRV_HbkStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_HbkStatsInput.h"
#include "reportdocs/TRV_HbkStatsLabel.h"
#include "reportdocs/TRV_HbkStatsOperation.h"
#include "reports/TRV_HbkReportInfo.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

namespace {

struct StatsRecord {
    uint32_t Id;
    const char* Host;
    const char* Signature;
    uint32_t Type;
    uint64_t Time;
    uint32_t Files;
    uint64_t Space;
    const char* Label;
};

// Report records as the report index holds them; the list keeps them alive
// for the statistics.
class StatsRecords {
public:
    explicit StatsRecords(const std::vector<StatsRecord>& records)
    {
        for (const StatsRecord& r : records) {
            auto info = std::make_unique<TRV_HbkReportInfo>();
            info->SetReportId(r.Id);
            info->SetHostName(r.Host);
            info->SetInputSignature(r.Signature);
            info->SetInputDescription((std::string("inputs of ") + r.Signature).c_str());
            info->SetReportType(r.Type);
            info->SetAbsTime(r.Time);
            info->SetTotalFiles(r.Files);
            info->SetTotalSpace(r.Space);
            info->SetLabel(r.Label);
            info->SetDate("2026/12/01");
            info->SetTime(("10:00:" + std::to_string(10 + r.Id)).c_str());
            m_List.AddItemToTail(info.get());
            m_Infos.push_back(std::move(info));
        }
    }
    TRV_List<TRV_HbkReportInfo*>* List() { return &m_List; }

private:
    std::vector<std::unique_ptr<TRV_HbkReportInfo>> m_Infos;
    TRV_List<TRV_HbkReportInfo*> m_List;
};

std::vector<std::string> StatsHostOrder(TRV_HbkStats& stats)
{
    std::vector<std::string> names;
    for (auto* node = stats.GetHostList()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetHostName());
    return names;
}

TRV_HbkStatsHost* StatsHost(TRV_HbkStats& stats, const char* name)
{
    TRV_HbkStatsHost* host = nullptr;
    stats.GetHostList()->GetItem(name, &host);
    return host;
}

// Two hosts (one written in two cases), inputs reported by two operation
// types, an older and a newer report of one input, labels.
const std::vector<StatsRecord> kStatsFixture = {
    {1, "alpha", "sig-a", TRV_REPORT_TYPE_DISK_SPACE, 100, 10, 1000, "weekly"},
    {2, "alpha", "sig-a", TRV_REPORT_TYPE_DISK_SPACE, 300, 12, 1200, "weekly"},   // newer disk space report of sig-a
    {3, "alpha", "sig-a", TRV_REPORT_TYPE_DUPLICATES, 200, 5, 500, "daily"},      // older than report 2: does not count
    {4, "alpha", "sig-b", TRV_REPORT_TYPE_SEARCH, 150, 7, 70, "daily"},
    {5, "beta", "sig-a", TRV_REPORT_TYPE_DISK_SPACE, 50, 3, 3000, ""},
    {6, "Alpha", "sig-a", TRV_REPORT_TYPE_CLASSIFICATION, 400, 1, 10, "weekly"},      // another host: names are case-sensitive
};

}  // namespace

// The totals of a list: each input counts its newest report once; hosts
// add up their inputs and the statistics their hosts.
TEST(HbkStatsTest, TotalsPerHostInputAndOperation)
{
    StatsRecords records(kStatsFixture);
    TRV_HbkStats stats;
    ASSERT_EQ(stats.AddReportList(records.List()), 1);
    ASSERT_EQ(stats.UpdateStats(nullptr), 1);

    EXPECT_EQ(stats.GetReportCount(), 6u);
    EXPECT_EQ(stats.GetHostCount(), 3u);
    EXPECT_EQ(stats.GetLabelCount(), 3u);
    EXPECT_EQ(stats.GetTotalFiles(), 12u + 7u + 3u + 1u);
    EXPECT_EQ(stats.GetTotalSpace(), 1200u + 70u + 3000u + 10u);

    TRV_HbkStatsHost* alpha = StatsHost(stats, "alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetReportCount(), 4u);
    EXPECT_EQ(alpha->GetInputCount(), 2u);
    EXPECT_EQ(alpha->GetTotalFiles(), 19u);
    EXPECT_EQ(alpha->GetTotalSpace(), 1270u);
    TRV_HbkStatsInput* sigA = nullptr;
    ASSERT_EQ(alpha->GetInputList()->GetItem("sig-a", &sigA), 1);
    EXPECT_STREQ(sigA->GetInputDescription(), "inputs of sig-a");
    EXPECT_EQ(sigA->GetOperationCount(), 2u);
    EXPECT_EQ(sigA->GetReportCount(), 3u);
    ASSERT_NE(sigA->GetLastOperation(), nullptr);
    EXPECT_EQ(sigA->GetLastOperation()->GetReportType(), 202u);
    EXPECT_EQ(sigA->GetLastOperation()->GetReportCount(), 2u);

    TRV_HbkReportInfo* last = nullptr;
    ASSERT_EQ(alpha->GetLastReport(&last), 1);
    EXPECT_EQ(last->GetReportId(), 2u);
    ASSERT_EQ(StatsHost(stats, "Alpha")->GetLastReport(&last), 1);
    EXPECT_EQ(last->GetReportId(), 6u);

    EXPECT_EQ(stats.CalcDataHostCount(), 3u);
    EXPECT_EQ(stats.CalcDataReportCount(), 5u);  // alpha: sig-a 202 and 201, sig-b; beta; Alpha
}

// Sort orders by name, space and file count; an unknown mode is refused
// with its message; one host stays as it is.
TEST(HbkStatsTest, SortHosts)
{
    StatsRecords records({{1, "m", "s", TRV_REPORT_TYPE_DISK_SPACE, 1, 30, 30, ""},
                          {2, "a", "s", TRV_REPORT_TYPE_DISK_SPACE, 1, 10, 10, ""},
                          {3, "z", "s", TRV_REPORT_TYPE_DISK_SPACE, 1, 20, 20, ""},
                          {4, "\xc3\xa9", "s", TRV_REPORT_TYPE_DISK_SPACE, 1, 5, 5, ""}});
    TRV_HbkStats stats;
    ASSERT_EQ(stats.AddReportList(records.List()), 1);
    ASSERT_EQ(stats.UpdateStats(nullptr), 1);
    const struct {
        uint32_t Mode;
        std::vector<std::string> Order;
    } cases[] = {
        {TRV_STATS_SORT_NAME_UP, {"a", "m", "z", "\xc3\xa9"}},  // bytes compared unsigned
        {TRV_STATS_SORT_NAME_DOWN, {"\xc3\xa9", "z", "m", "a"}},
        {TRV_STATS_SORT_SPACE_UP, {"\xc3\xa9", "a", "z", "m"}},
        {TRV_STATS_SORT_SPACE_DOWN, {"m", "z", "a", "\xc3\xa9"}},
        {TRV_STATS_SORT_FILES_UP, {"\xc3\xa9", "a", "z", "m"}},
        {TRV_STATS_SORT_FILES_DOWN, {"m", "z", "a", "\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(stats.SortHosts(c.Mode), 1);
        EXPECT_EQ(StatsHostOrder(stats), c.Order) << "mode " << c.Mode;
    }
    ReportCapture capture;
    EXPECT_EQ(stats.SortHosts(6), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkStats::SortHosts: invalid sorting mode - 6"));
    EXPECT_EQ(StatsHostOrder(stats).size(), 4u);
}

// A label filter: only the reports carrying the label count; a label no
// report carries gives zero totals everywhere.
TEST(HbkStatsTest, LabelFilter)
{
    StatsRecords records(kStatsFixture);
    TRV_HbkStats stats;
    ASSERT_EQ(stats.AddReportList(records.List()), 1);
    ASSERT_EQ(stats.UpdateStats("daily"), 1);
    EXPECT_EQ(stats.GetTotalSpace(), 500u + 70u);
    EXPECT_EQ(StatsHost(stats, "beta")->GetTotalSpace(), 0u);

    ASSERT_EQ(stats.UpdateStats("none"), 1);
    EXPECT_EQ(stats.GetTotalFiles(), 0u);
    EXPECT_EQ(stats.GetTotalSpace(), 0u);
    TRV_HbkReportInfo* last = nullptr;
    EXPECT_EQ(StatsHost(stats, "alpha")->GetLastReport(&last), 0);
    EXPECT_EQ(last, nullptr);
}

// Reports without a time: the most recently added one counts; reports
// with no files make no "data" host; an empty host name is a key too.
TEST(HbkStatsTest, UntimedAndEmptyReports)
{
    StatsRecords records({{1, "", "s", TRV_REPORT_TYPE_DISK_SPACE, 0, 0, 100, ""}, {2, "", "s", TRV_REPORT_TYPE_DISK_SPACE, 0, 0, 200, ""}});
    TRV_HbkStats stats;
    ASSERT_EQ(stats.AddReportList(records.List()), 1);
    ASSERT_EQ(stats.UpdateStats(nullptr), 1);
    EXPECT_EQ(stats.GetHostCount(), 1u);
    EXPECT_EQ(stats.GetTotalSpace(), 200u);
    EXPECT_EQ(stats.CalcDataHostCount(), 0u);
    EXPECT_EQ(stats.CalcDataReportCount(), 0u);
}

// A copy owns copies of the hosts, inputs and operations (the records stay
// the caller's), so both can be destroyed; ClearAll keeps the counters.
TEST(HbkStatsTest, CopyAndClear)
{
    StatsRecords records(kStatsFixture);
    auto stats = std::make_unique<TRV_HbkStats>();
    ASSERT_EQ(stats->AddReportList(records.List()), 1);
    ASSERT_EQ(stats->UpdateStats(nullptr), 1);
    TRV_HbkStats copy(*stats);
    stats.reset();
    EXPECT_EQ(copy.GetHostCount(), 3u);
    TRV_HbkReportInfo* last = nullptr;
    ASSERT_EQ(StatsHost(copy, "alpha")->GetLastReport(&last), 1);
    EXPECT_EQ(last->GetReportId(), 2u);
    ASSERT_EQ(copy.UpdateStats(nullptr), 1);
    EXPECT_EQ(copy.GetTotalSpace(), 4280u);
    ASSERT_EQ(copy.ClearAll(), 1);
    EXPECT_EQ(copy.GetHostCount(), 0u);
    EXPECT_EQ(copy.GetReportCount(), 6u);
}
