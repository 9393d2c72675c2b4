/*
 * Loads report rows from a test database into a list, groups them by host, input and label, and
 * gathers the owners of files. The list is filled by Load first; the building and analyzing calls
 * then work on the loaded rows and take an analyzer, which also shows the progress. The cases
 * cover empty names, reports without owner data, and a connection that saves again after many
 * reads.
 */
#include "reportstore/TRV_SqlReportListEx.h"

#include <gtest/gtest.h>

#include <string>

#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Adds a way to store reports that have real owner data, beside the plain rows that AddReport
// makes.
class SqlReportListExTest : public SqlReportTest {
protected:
    // A stored disk space report with the owners' files (an empty owner
    // name stands for a file whose owner is not known).
    void StoreOwners(const char* host, const char* time, std::vector<std::pair<const char*, uint64_t>> files)
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        report.GetUserList()->AddUser("Unknown", nullptr);
        int n = 0;
        for (const auto& [owner, size] : files) {
            // Numbered names keep the files of one report apart in the shared directory /d.
            FillFileTask(&task, "/d", "f" + std::to_string(n++), size, owner);
            ASSERT_EQ(report.AddFile(&operation, &task), 1);
        }
        // The totals are taken from the finished size tree, so they must be set after the last
        // file is added.
        report.SetTotalFiles(report.GetSizeTree()->GetTotalFiles());
        report.SetTotalSpace(report.GetSizeTree()->GetTotalSpace());
        report.SetDate("2024/03/05");
        report.SetTime(time);
        report.SetHostName(host);
        // Every report uses the same input, so reports of one host form one input and a new host
        // name starts another.
        report.SetInputSignature("sig");
        ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    }
};

// Puts hosts, inputs and labels into one string in list order. "[h: 'b'x1 ''x2]" is host h with
// one report of input b and two of the empty input.
std::string Describe(TRV_SqlReportListEx* list)
{
    std::string out;
    for (auto* h = list->GetHosts()->GetHead(); h; h = h->m_Next) {
        out += "[" + std::string(h->m_Item->GetHostName()) + ":";
        for (auto* i = h->m_Item->GetInputList()->GetHead(); i; i = i->m_Next)
            out += " '" + std::string(i->m_Item->GetInputSignature()) + "'x" +
                   std::to_string(i->m_Item->GetReports()->Count());
        out += "]";
    }
    out += " inputs";
    for (auto* node = list->GetInputList()->GetHead(); node; node = node->m_Next)
        out += " '" + std::string(node->m_Item->Signature) + "'=" + std::to_string(node->m_Item->Reports);
    out += " labels";
    for (auto* node = list->GetLabelList()->GetHead(); node; node = node->m_Next)
        out += " '" + std::string(node->m_Item->Value) + "'=" + std::to_string(node->m_Item->Reports);
    return out;
}

}  // namespace

TEST_P(SqlReportListExTest, EmptyNamesAreNeverFoundAndEveryRowStandsOnce)
{
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "", "a", "x");
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:01:00", "", "a", "x");
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:02:00", "h", "", "");
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:03:00", "h", "", "");
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:04:00", "h", "b", "x");
    AddReport(TRV_REPORT_TYPE_DUPLICATES, "2024/03/05", "10:05:00", "h", "b", "x");
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    TRV_SqlReportListEx list(nullptr, nullptr, nullptr, 202);
    // Only rows of the given type are loaded, so the duplicates row of 10:05 does not appear in
    // any count below.
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    ASSERT_EQ(list.BuildUniqueHostList(&analyzer), 1);
    // Rows are taken newest first. An empty host, input or label doesn't match an earlier empty
    // one, so the two rows without a host give two hosts, and '' stands twice among inputs and
    // labels. Inside host h the empty input is matched, hence ''x2. Named entries add up: 'a'
    // counts 2 and 'x' counts 3.
    EXPECT_EQ(Describe(&list),
              "[h: 'b'x1 ''x2][: 'a'x1][: 'a'x1] inputs 'b'=1 ''=1 ''=1 'a'=2 labels 'x'=3 ''=1 ''=1");
    EXPECT_EQ(analyzer.GetProgress(), 100u);
    EXPECT_STREQ(list.GetDescription(), "Disk Space Analysis");
    EXPECT_STREQ(list.GetIconName(), ":/images/analyze_16px.png");

    // A type without rows: nothing, and no progress.
    TRV_SqlAnalyzer quiet(nullptr, nullptr, nullptr, m_Sql.get());
    TRV_SqlReportListEx none(nullptr, nullptr, nullptr, 203);
    ASSERT_EQ(none.Load(m_Sql.get(), TRV_REPORT_TYPE_CLASSIFICATION, TRV_SQL_ANY, 0), 1);
    // Building from an empty list succeeds. The separate analyzer shows that its progress stays at
    // 0, since the first one already stands at 100.
    ASSERT_EQ(none.BuildUniqueHostList(&quiet), 1);
    EXPECT_EQ(none.GetHosts()->Count(), 0u);
    EXPECT_EQ(quiet.GetProgress(), 0u);
    // Starts at 7 so that the check for 0 proves the call wrote the count.
    uint32_t count = 7;
    ASSERT_EQ(none.BuildSizeReportList(&quiet, &count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_STREQ(none.GetDescription(), "File Classification");
}

TEST_P(SqlReportListExTest, OwnersComeFromTheNewestReportWithOwnerData)
{
    // host1: the newest report knows no owner, the one before does.
    StoreOwners("host1", "10:00:00", {{"alice", 10}, {"bob", 0}});
    // Alice's 20 bytes are what the test expects in the end; the 5 bytes without an owner add no
    // user.
    StoreOwners("host1", "11:00:00", {{"alice", 20}, {"", 5}});
    StoreOwners("host1", "12:00:00", {{"", 7}});
    // host2: no report with owner data at all.
    StoreOwners("host2", "10:00:00", {{"", 7}});
    // A row without an owner table.
    AddReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "09:00:00", "host3", "sig");
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    TRV_SqlReportListEx list(nullptr, nullptr, nullptr, 202);
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    // Succeeds although host2 and host3 give no owners: missing owner data means nothing to add,
    // not a failed analysis.
    ASSERT_EQ(list.AnalyzeUsers(&analyzer), 1);
    std::string users;
    for (auto* node = list.GetUsers()->GetHead(); node; node = node->m_Next)
        users += std::string(node->m_Item->GetUserName()) + "=" + std::to_string(node->m_Item->GetTotalFiles()) + "/" +
                 std::to_string(node->m_Item->GetTotalSpace()) + " ";
    // From the 11:00 report: the 12:00 one knows no owner, the 10:00 one
    // (bob, with an empty file) is never read.
    EXPECT_EQ(users, "alice=1/20 ");
}

// One connection, as the database window and the server keep it, reads
// every stored report (the owners of each input, then each report whole)
// and then saves one: the new report is listed and loads.
TEST_P(SqlReportListExTest, AConnectionThatReadEveryReportStillSaves)
{
    constexpr int kReports = 20;
    // Each report has its own host and so counts as its own input, which makes the analysis read
    // owners from all 20.
    for (int i = 0; i < kReports; ++i)
        StoreOwners(("host" + std::to_string(i)).c_str(), "10:00:00", {{"alice", 10u + i}});
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, m_Sql.get());
    TRV_SqlReportListEx list(nullptr, nullptr, nullptr, 202);
    ASSERT_EQ(list.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    ASSERT_EQ(list.AnalyzeUsers(&analyzer), 1);
    // Alice owns a file in every report but is listed once, so users are merged by name across
    // hosts.
    ASSERT_EQ(list.GetUsers()->Count(), 1u);
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        // A new report object for each load, while all loads share the one connection in m_Sql.
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        EXPECT_EQ(report.Load(m_Sql.get(), nullptr, node->m_Item->GetReportId(), 1), 1)
            << node->m_Item->GetReportId();
    }

    // Saves over the same connection that has just done all the reading; this is the step the test
    // is about.
    StoreOwners("saved", "11:00:00", {{"bob", 7}});
    // Loaded into a second list, because the first was filled before the save.
    TRV_SqlReportListEx after(nullptr, nullptr, nullptr, 202);
    ASSERT_EQ(after.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    // Stays at TRV_NO_ID if no row has the host name "saved", which the check after the loop turns
    // into a failure.
    uint32_t saved = TRV_NO_ID;
    for (auto* node = after.GetHead(); node; node = node->m_Next) {
        if (std::string(node->m_Item->GetHostName()) == "saved")
            saved = node->m_Item->GetReportId();
    }
    ASSERT_NE(saved, TRV_NO_ID);
    // 20 + 1 = 21 rows, which also relies on the test starting with no disk space reports stored.
    EXPECT_EQ(after.Count(), kReports + 1u);
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    ASSERT_EQ(report.Load(m_Sql.get(), nullptr, saved, 1), 1);
    // Bob's single 7-byte file, read back from the database, shows that the content was saved and
    // not just the row in the list.
    EXPECT_EQ(report.GetSizeTree()->GetTotalSpace(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlReportListExTest, ::testing::ValuesIn(SqlServers()), ParamName);
