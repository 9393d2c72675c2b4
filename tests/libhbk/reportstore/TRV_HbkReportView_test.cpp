/*
 * Stores four small disk space reports through a report manager and checks what a report view
 * makes of them: hosts, inputs, labels, users, chart series, PDF files and the form sent to a
 * client. The fixture builds the reports, rewrites their index headers and then opens the view.
 * The fixture's tests call AnalyzeReports first, since totals, charts and PDFs draw on the lists
 * it fills, and some then change selection marks to see the figures follow. The last test needs no
 * stored reports and feeds history charts by hand.
 */
#include "reportstore/TRV_HbkReportView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/CommandOutput.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

struct Owned {
    const char* Owner;
    uint64_t Size;
};

// Files and Space are the figures given to the report and its header, independent of Owners: V4
// claims nine files but lists one. Type goes into the index header alone, because each stored
// report is a TRV_SizeReport.
struct ViewRow {
    uint32_t Type;
    const char* Host;
    const char* Signature;
    const char* Label;
    uint32_t Files;
    uint64_t Space;
    std::vector<Owned> Owners;
};

// Stored oldest first: V1 ... V4.
const ViewRow kViewRows[] = {
    {TRV_REPORT_TYPE_DISK_SPACE, "alpha", "s1", "L", 2, 150, {{"alice", 100}, {"bob", 50}}},
    {TRV_REPORT_TYPE_DISK_SPACE, "alpha", "s1", "L", 1, 200, {{"alice", 200}}},
    {TRV_REPORT_TYPE_DISK_SPACE, "beta", "s2", "", 3, 30, {{"carol", 10}, {"carol", 10}, {"carol", 10}}},
    {TRV_REPORT_TYPE_DUPLICATES, "alpha", "s3", "L", 9, 900, {{"dave", 900}}},
};

class ReportViewTest : public ConfigPlacesTest {
protected:
    // Failures here are recorded with EXPECT, because googletest's fatal assertions return from
    // the function and do not compile in a constructor. Construction therefore goes on after a
    // failure, which is why each test of the fixture first asserts that m_View was set.
    ReportViewTest() : m_User(new TRV_HbkConfigUser(nullptr, nullptr))
    {
        m_User->SetDataDirectory((m_Root / "data").c_str());
        m_Manager = std::make_unique<TRV_HbkReportManager>(nullptr, m_User.get(), nullptr);
        EXPECT_EQ(m_Manager->Init(), 1);
        uint64_t time = 133500000000000000ull;
        for (const ViewRow& row : kViewRows) {
            auto report = std::make_unique<TRV_SizeReport>(nullptr, m_User.get(), nullptr);
            TRV_SizeOperation operation(nullptr);
            TRV_FileTask task;
            report->GetUserList()->AddUser("Unknown", nullptr);
            int n = 0;
            for (const Owned& file : row.Owners) {
                FillFileTask(&task, "/srv/" + std::string(row.Signature), "f" + std::to_string(n++), file.Size,
                             file.Owner);
                EXPECT_EQ(report->AddFile(&operation, &task), 1);
            }
            report->SetTotalFiles(row.Files);
            report->SetTotalSpace(row.Space);
            report->SetHostName(row.Host);
            report->SetInputSignature(row.Signature);
            report->SetInputDescription(("/srv/" + std::string(row.Signature)).c_str());
            report->SetLabel(row.Label);
            // Each row gets a later time than the one before, so table order is age order: for
            // input s1, V2 with 200 bytes is newer than V1 with 150.
            report->SetAbsTime(time += 10000000);
            uint32_t id = 0;
            EXPECT_EQ(m_Manager->AddReport(report.get(), nullptr, &id), 1);
            // The totals a view reads are the header's result figures.
            TRV_HbkReportInfo* indexed = nullptr;
            EXPECT_EQ(m_Manager->GetReportIndex()->GetReportInfo(id, &indexed), 1);
            // The pointer leads to the index's own header, so these changes are what the view
            // reads. V4 turns into a duplicates report here, after being stored as a disk space
            // report like the others.
            indexed->SetReportType(row.Type);
            indexed->SetResultFiles(row.Files);
            indexed->SetResultSpace(row.Space);
        }
        EXPECT_EQ(m_Manager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, 0, 0, 0, nullptr, &m_View), 1);
    }

    // Gives the totals as name=files/space, for instance alpha=1/200. The check inside is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a string.
    std::string Totals(bool users)
    {
        TRV_HbkViewTotals totals;
        EXPECT_EQ(users ? m_View->BuildUserList(&totals) : m_View->BuildHostList(&totals), 1);
        std::string out;
        for (const auto& t : totals)
            out += t.Name + "=" + std::to_string(t.Files) + "/" + std::to_string(t.Space) + " ";
        return out;
    }

    // The manager is given this raw pointer. Members are destroyed in reverse order, so the
    // configuration outlives the manager.
    std::unique_ptr<TRV_HbkConfigUser> m_User;
    std::unique_ptr<TRV_HbkReportManager> m_Manager;
    TRV_HbkReportView* m_View = nullptr;
};

std::string ChartItems(TRV_List<double>* list)
{
    std::string out;
    char value[32];
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        snprintf(value, sizeof(value), "%.2f", node->m_Item);
        out += std::string(node->m_Name ? node->m_Name : "") + "=" + value + ";";
    }
    return out;
}

}  // namespace

TEST_F(ReportViewTest, HostsInputsAndLabelsOfTheViewsType)
{
    ASSERT_NE(m_View, nullptr);
    ASSERT_EQ(m_View->GetReports()->Count(), 4u);  // the other type stays in the list
    ASSERT_EQ(m_View->AnalyzeReports(TRV_REPORT_VIEW_HOSTS), 1);
    std::string hosts;
    for (auto* h = m_View->GetHosts()->GetHead(); h; h = h->m_Next) {
        hosts += std::to_string(h->m_Item->GetHostId()) + h->m_Item->GetHostName() + "[";
        for (auto* i = h->m_Item->GetInputList()->GetHead(); i; i = i->m_Next)
            hosts += std::string(i->m_Item->GetInputSignature()) + ":" +
                     std::to_string(i->m_Item->GetReports()->Count()) + " ";
        hosts += "]";
    }
    // Host ids count from 0. V4 adds nothing, although its host is alpha: its type differs from
    // the view's, so s3 is missing.
    EXPECT_EQ(hosts, "0alpha[s1:2 ]1beta[s2:1 ]");
    std::string records;
    for (auto* node = m_View->GetInputs()->GetHead(); node; node = node->m_Next)
        records += std::string(node->m_Item->Signature) + "=" + std::to_string(node->m_Item->Reports) + " ";
    for (auto* node = m_View->GetLabels()->GetHead(); node; node = node->m_Next)
        records += "[" + std::string(node->m_Item->Value) + "]=" + std::to_string(node->m_Item->Reports) + " ";
    // L counts V1 and V2 but not V4, which would make it 3; the empty brackets are V3's empty
    // label.
    EXPECT_EQ(records, "s1=2 s2=1 [L]=2 []=1 ");

    // The newest report of each input counts; a report without a label counts too.
    EXPECT_EQ(Totals(false), "alpha=1/200 beta=3/30 ");
    EXPECT_EQ(m_View->IsHostsReportValid(), 1);
    TRV_List<double> chart;
    ASSERT_EQ(m_View->BuildChartData(TRV_REPORT_VIEW_HOSTS, TRV_CHART_SPACE, &chart), 1);
    // Shares are of the summed space: 200 of 230 bytes is 86.96 and 30 of 230 is 13.04.
    EXPECT_EQ(ChartItems(&chart), "200 Bytes - alpha=86.96;30 Bytes - beta=13.04;");
    // The same list is passed again and ends up with two items, not four, so a build replaces what
    // was there. The shares are now 1 of 4 and 3 of 4 files.
    ASSERT_EQ(m_View->BuildChartData(TRV_REPORT_VIEW_HOSTS, TRV_CHART_FILES_PERCENT, &chart), 1);
    EXPECT_EQ(ChartItems(&chart), "25.00% of Files - alpha=25.00;75.00% of Files - beta=75.00;");

    // Deselecting the empty label leaves beta at 0: in the chart data, not in the totals.
    m_View->GetLabels()->GetTail()->m_Item->Selected = 0;
    EXPECT_EQ(Totals(false), "alpha=1/200 ");
    EXPECT_EQ(m_View->IsHostsReportValid(), 0);
    ASSERT_EQ(m_View->BuildChartData(TRV_REPORT_VIEW_HOSTS, TRV_CHART_SPACE_PERCENT, &chart), 1);
    EXPECT_EQ(ChartItems(&chart), "100.00% of Disk Space - alpha=100.00;0.00% of Disk Space - beta=0.00;");
    m_View->GetLabels()->GetTail()->m_Item->Selected = 1;
    // The first input is s1, alpha's only one in this view, so alpha drops out and s2 remains as
    // the single selected input.
    m_View->GetInputs()->GetHead()->m_Item->Selected = 0;
    EXPECT_EQ(Totals(false), "beta=3/30 ");
    EXPECT_EQ(m_View->GetSelectedInputCount(), 1u);

    ReportCapture capture;
    // A refused analysis leaves the earlier results alone: both hosts are still there afterwards.
    EXPECT_EQ(m_View->AnalyzeReports(2), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportView::AnalyzeReports: Invalid reports analysis type - 2"));
    EXPECT_EQ(m_View->GetHosts()->Count(), 2u);
}

TEST_F(ReportViewTest, UsersComeFromTheNewestReportOfEachInput)
{
    ASSERT_NE(m_View, nullptr);
    ASSERT_EQ(m_View->AnalyzeReports(TRV_REPORT_VIEW_USERS), 1);
    std::string users;
    for (auto* node = m_View->GetUsers()->GetHead(); node; node = node->m_Next)
        users += std::to_string(node->m_Item->GetUserId()) + node->m_Item->GetUserName() + "=" +
                 std::to_string(node->m_Item->GetTotalFiles()) + "/" + std::to_string(node->m_Item->GetTotalSpace()) +
                 " ";
    // Bob is listed in V1 alone, which V2 replaces as the newest report of s1, and dave in V4,
    // which has the other type. Carol's three files of 10 bytes add up to 3/30.
    EXPECT_EQ(users, "0alice=1/200 1carol=3/30 ");
    EXPECT_EQ(Totals(true), "alice=1/200 carol=3/30 ");
    m_View->GetUsers()->GetHead()->m_Item->SetSelected(0);
    EXPECT_EQ(Totals(true), "carol=3/30 ");
    EXPECT_EQ(m_View->IsUsersReportValid(), 0);
    TRV_List<double> chart;
    ASSERT_EQ(m_View->BuildChartData(TRV_REPORT_VIEW_USERS, TRV_CHART_FILES, &chart), 1);
    // Deselected alice is left out of the chart too, so carol has 3 of 3 files. A host whose
    // reports are all deselected stays in the chart data with 0 instead.
    EXPECT_EQ(ChartItems(&chart), "3 Files - carol=100.00;");
}

TEST_F(ReportViewTest, TheConfigurationFormCarriesTheAnalysisToAClient)
{
    ASSERT_NE(m_View, nullptr);
    ASSERT_EQ(m_View->AnalyzeReports(TRV_REPORT_VIEW_USERS), 1);
    m_View->SetViewId(5);
    TRV_ConfigObj form("View", nullptr);
    ASSERT_EQ(m_View->Serialize(&form), 1);

    // Made without a manager and with type 0, so the 202 read back below has to come from the
    // form.
    TRV_HbkReportView client(nullptr, 0);
    ASSERT_EQ(client.Deserialize(&form), 1);
    EXPECT_EQ(client.GetViewId(), 5u);
    EXPECT_EQ(client.GetReportType(), 202u);
    EXPECT_EQ(client.GetReports()->Count(), 4u);
    // Just the user analysis was run on the first view, yet the form carries host totals as well,
    // so one analysis is enough for both lists.
    TRV_HbkViewTotals hosts;
    ASSERT_EQ(client.BuildHostList(&hosts), 1);
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].Name + std::to_string(hosts[0].Space), "alpha200");
    TRV_HbkViewTotals users;
    ASSERT_EQ(client.BuildUserList(&users), 1);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].Name + std::to_string(users[1].Files), "carol3");
    TRV_ConfigObj again("View", nullptr);
    ASSERT_EQ(client.Serialize(&again), 1);
    EXPECT_EQ(again.GetConfigObj("Hosts")->GetFieldCount(), 2u);

    // A client's view has no manager to load owner lists with.
    ReportCapture capture;
    EXPECT_EQ(client.AnalyzeReports(TRV_REPORT_VIEW_USERS), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportView::AnalyzeUsers: the view has no report manager"));

    // A form without users leaves the users empty.
    form.DeleteField("Users");
    TRV_HbkReportView partial(nullptr, 0);
    ASSERT_EQ(partial.Deserialize(&form), 1);
    EXPECT_EQ(partial.GetUsers()->Count(), 0u);
    EXPECT_EQ(partial.GetHosts()->Count(), 2u);
}

TEST_F(ReportViewTest, HostAndUserPdfReports)
{
    ASSERT_NE(m_View, nullptr);
    ASSERT_EQ(m_View->AnalyzeReports(TRV_REPORT_VIEW_USERS), 1);
    TempDir dir;
    const std::string hosts = dir / "hosts.pdf";
    ASSERT_EQ(m_View->SaveHostsReport(nullptr, hosts.c_str(), "Disk Space Usage Per Host"), 1);
    // pdftotext turns the pages back into text, so the checks look at what was printed; the tool
    // has to be installed where the tests run.
    const std::string hostText = CommandOutput("pdftotext -layout '" + hosts + "' -");
    for (const char* text : {"Disk Space Usage Per Host", "Host Name", "File Count", "alpha", "200 Bytes", "beta",
                             "Disk Space Analysis - Disk Space Per Host", "Disk Space Analysis - Number of Files Per Host"})
        EXPECT_NE(hostText.find(text), std::string::npos) << text << "\n" << hostText;
    const std::string users = dir / "users.pdf";
    ASSERT_EQ(m_View->SaveUsersReport(nullptr, users.c_str()), 1);
    const std::string userText = CommandOutput("pdftotext -layout '" + users + "' -");
    for (const char* text : {"Disk Space Analysis - Users Analysis Report", "User Name", "carol", "alice",
                             "Disk Space Analysis - Disk Space Per User"})
        EXPECT_NE(userText.find(text), std::string::npos) << text << "\n" << userText;

    ReportCapture capture;
    EXPECT_EQ(m_View->SaveHostsReport(nullptr, (dir / "missing/x.pdf").c_str(), "T"), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportView::SaveHostsReport: Cannot save PDF document - " + dir / "missing/x.pdf"));
}

TEST(ReportView, ChartLabelsAndHistorySeries)
{
    // Value and Percent are set apart to show which one a kind prints: the space percent row has
    // Value 0 and still gives 12.50%. 2048 bytes become 2.00 KB at 1024 each, one file takes the
    // singular, and the unknown kind 5 leaves the bare name.
    struct Case {
        uint32_t Kind;
        uint64_t Value;
        double Percent;
        const char* Expected;
    } cases[] = {
        {TRV_CHART_SPACE, 2048, 0, "2.00 KB - host"},
        {TRV_CHART_SPACE_PERCENT, 0, 12.5, "12.50% of Disk Space - host"},
        {TRV_CHART_FILES, 1, 0, "1 File - host"},
        {TRV_CHART_FILES, 0, 0, "0 Files - host"},
        {TRV_CHART_FILES_PERCENT, 3, 50, "50.00% of Files - host"},
        {5, 3, 50, "host"},
    };
    for (const Case& c : cases) {
        char text[TRV_MAX_NAME];
        ASSERT_EQ(TRV_HbkReportView::BuildChartLabel("host", c.Kind, c.Value, c.Percent, text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Expected);
    }

    TRV_HbkReportView view(nullptr, 202);
    TRV_List<double> series;
    // Nonzero figures and a filled title go in, so the zeros and the empty title afterwards show
    // that a failing call resets its outputs.
    double low = 1;
    double high = 1;
    double average = 1;
    char title[TRV_MAX_NAME] = "x";
    {
        ReportCapture capture;
        EXPECT_EQ(view.BuildChartDataHistory(TRV_NO_ID, 0, &series, &low, &high, &average, title, sizeof(title)), 0);
        EXPECT_STREQ(title, "");
        EXPECT_EQ(low + high + average, 0.0);
    }
    TRV_HbkReportInfo first;
    first.SetHostName("srv1");
    first.SetLabel("daily");
    first.SetDate("2024/03/05");
    first.SetTime("10:00:00");
    first.SetResultFiles(10);
    first.SetResultSpace(1048576);
    TRV_HbkReportInfo second;
    second.SetHostName("srv1");
    second.SetLabel("daily");
    second.SetDate("2024/03/06");
    second.SetTime("10:00:00");
    second.SetResultFiles(30);
    second.SetResultSpace(3 * 1048576);
    auto* unselected = new TRV_HbkHistoryChart("srv1", "", "", "daily");
    unselected->SetSelected(0);
    auto* chart = new TRV_HbkHistoryChart("srv1", "", "", "daily");
    chart->SetSelected(1);
    // Both headers match the chart's host and label. Their 1048576 and 3145728 bytes become 1 and
    // 3 in the series, so the average is 2.
    ASSERT_EQ(chart->ProcessReport(&first), 1);
    ASSERT_EQ(chart->ProcessReport(&second), 1);
    view.GetHistoryCharts()->AddItemToTail(unselected, 0u);
    view.GetHistoryCharts()->AddItemToTail(chart, 1u);
    // An unselected chart falls back to the first selected one.
    ASSERT_EQ(view.BuildChartDataHistory(0, 0, &series, &low, &high, &average, title, sizeof(title)), 1);
    EXPECT_STREQ(title, "Disk Space Usage History - SRV1 - daily");
    EXPECT_EQ(ChartItems(&series), "2024/03/05 10:00:00=1.00;2024/03/06 10:00:00=3.00;");
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 3.0);
    EXPECT_EQ(average, 2.0);
    // Id 1 names the selected chart directly, and the second argument switches from space to file
    // counts: 10 and 30 average to 20.
    ASSERT_EQ(view.BuildChartDataHistory(1, 1, &series, &low, &high, &average, title, sizeof(title)), 1);
    EXPECT_STREQ(title, "Number of Files History - SRV1 - daily");
    EXPECT_EQ(average, 20.0);
    // This has to run before the test ends: first and second are declared after view and so
    // destroyed before it, while the chart would still list them.
    chart->GetReports()->Clear();  // the headers are the test's
}
