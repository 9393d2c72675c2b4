// The report database windows over stored classification reports: the
// per-host chart of one file category (each host's newest report of each
// input, loaded anew for the category), and a history chart of a category
// added through the file category dialog and loaded by the analyzer.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <map>

#include <gtest/gtest.h>

#include "classify/TRV_ClsReport.h"
#include "controls/TRV_ToolButton.h"
#include "guiviews/reportdb/ReportDbTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "reportdb/TRV_SqlChartsDlg.h"
#include "reportdb/TRV_SqlClassDlg.h"
#include "reportdb/TRV_SqlHostsDlg.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlChartCategory.h"
#include "reportstore/TRV_SqlHistoryChart.h"

using namespace reportdb_test;

namespace {

// Each row becomes one saved report, in this order, and Files() and the expected values address
// the reports by row index: 0 is the 10:00 report of host1/s1 and 3 is the one of host2.
struct ClsRow {
    const char* Host;
    const char* Signature;
    const char* Time;
    int Files;
};

// host1: s1 twice (a series; the newest has 9 files) and s2; host2: s1.
const ClsRow kClsRows[] = {
    {"host1", "s1", "10:00:00", 6}, {"host1", "s1", "11:00:00", 9}, {"host1", "s2", "10:30:00", 12},
    {"host2", "s1", "09:00:00", 3}};

// The hex escape ends at the "S" because that is no hex digit; a name starting with A to F would
// be drawn into the escape. The visible name is passed to SetCategory separately, without the
// leading byte.
const char kGroup[] = "\x04Second group";

// Keeps the saved reports in memory too, so a test compares what the windows load from the
// database with what the same report objects count. m_Plugin is declared before m_Reports and
// therefore outlives the reports filled from it.
class SqlClsAnalysisTest : public SqlReportTest {
protected:
    void SetUp() override
    {
        SqlReportTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const ClsRow& row : kClsRows) {
            auto report = std::make_unique<TRV_ClsReport>(nullptr, nullptr, nullptr);
            cls_test::FillReport(report.get(), &m_Plugin, row.Files);
            report->SetHostName(row.Host);
            report->SetTime(row.Time);
            report->SetLabel("L");
            report->SetInputSignature(row.Signature);
            report->SetReportTitle((std::string("Classes ") + row.Time).c_str());
            ASSERT_EQ(report->Save(m_Sql.get(), nullptr), 1);
            m_Reports.push_back(std::move(report));
        }
    }
    // The category's files in a stored report.
    uint64_t Files(size_t index)
    {
        uint64_t space = 0;
        uint32_t files = 0;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(m_Reports[index]->GetResultsModule()->GetResults(kGroup, "", &space, &files), 1);
        return files;
    }

    cls_test::ReportPlugin m_Plugin;
    std::vector<std::unique_ptr<TRV_ClsReport>> m_Reports;
    FakePrompt m_Prompt;
};

}  // namespace

TEST_P(SqlClsAnalysisTest, ThePerHostChartOfAFileCategory)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, &m_Params, m_Sql.get());
    ASSERT_EQ(analyzer.AnalyzeHosts(0xFFFFFFFFu), 1);
    // The analysis has to be finished before the window is built on the analyzer's results.
    analyzer.Wait(TRV_INFINITE);
    analyzer.StopAll();
    TRV_SqlHostsDlg window(nullptr, nullptr, nullptr, &m_Params, &analyzer);
    ASSERT_EQ(window.FillDialog(), 1);
    ASSERT_EQ(window.GetOperationBox()->currentText().toStdString(), "File Classification");
    window.GetChartModeBox()->setCurrentIndex(1);
    // Four reports, but two distinct hosts, so two values.
    EXPECT_EQ(window.GetChartData()->GetValueList()->Count(), 2u);
    window.SetCategory("Test Plug-in", kGroup, "", "Second group");
    window.UpdateChartView(1);
    EXPECT_EQ(window.windowTitle().toStdString(), "Second group - Number of Files Per Host");
    // Keyed by host name, so the checks don't depend on the order of the chart's values.
    std::map<std::string, uint64_t> values;
    for (auto* node = window.GetChartData()->GetValueList()->GetHead(); node; node = node->m_Next)
        values[node->m_Item->Name] = node->m_Item->Value;
    // Report 0 is left out: report 1 is newer for the same host and signature. Report 2 has the
    // signature s2 and adds to the sum.
    EXPECT_EQ(values["host1"], Files(1) + Files(2));
    EXPECT_EQ(values["host2"], Files(3));
    // A category of another plug-in: nothing counts.
    window.SetCategory("Another Plug-in", kGroup, "", "Second group");
    window.UpdateChartView(1);
    for (auto* node = window.GetChartData()->GetValueList()->GetHead(); node; node = node->m_Next)
        EXPECT_EQ(node->m_Item->Value, 0u) << node->m_Item->Name;
    // The category dialog over the list's classification reports.
    ModalWatcher watcher([&](QWidget* modal) {
        // The watcher is set up before SelectCategory because the dialog is modal and the call
        // returns only after it has closed. An ASSERT in here leaves the callback, not the test.
        auto* dialog = dynamic_cast<TRV_SqlClassDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ClearSelection();
    });
    window.SelectCategory();
    // With nothing selected the window falls back to all categories, with an empty plug-in name.
    EXPECT_EQ(window.GetCategoryLine()->text().toStdString(), "All File Categories");
    EXPECT_STREQ(window.GetCategoryPlugin(), "");
}

TEST_P(SqlClsAnalysisTest, AHistoryChartOfACategoryAddedThroughTheDialog)
{
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, &m_Params, m_Sql.get());
    ASSERT_EQ(analyzer.BuildHistoryCharts(0xFFFFFFFFu), 1);
    analyzer.Wait(TRV_INFINITE);
    analyzer.StopAll();
    // Only host1/s1 has two reports. The single reports of host1/s2 and host2/s1 make no series,
    // which leaves one chart.
    ASSERT_EQ(analyzer.GetHistoryCharts()->Count(), 1u);
    TRV_SqlChartsDlg window(nullptr, nullptr, nullptr, &analyzer, 0xFFFFFFFFu);
    ASSERT_EQ(window.FillDialog(), 1);
    ASSERT_NE(window.SelectedChart(), nullptr);
    // The dialog's choice: the group "Second group" at the top level.
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TRV_SqlClassDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTreeWidget* tree = dialog->GetTree();
        // The group is looked up by the text in column 1, so its position in the tree doesn't
        // matter.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(1) == "Second group") {
                tree->setCurrentItem(tree->topLevelItem(i));
                tree->topLevelItem(i)->setSelected(true);
            }
        }
        dialog->Accept();
    });
    // The change of index runs the dialog inside this call, so the new entry is already in the
    // box, and current, on the next line.
    window.GetCategoryBox()->setCurrentIndex(1);
    ASSERT_EQ(window.GetCategoryBox()->count(), 3);
    EXPECT_EQ(window.GetCategoryBox()->currentText().toStdString(), "Second group");
    TRV_SqlChartCategory* category = window.SelectedChart()->GetCategories()->GetHead()->m_Item;
    ASSERT_TRUE(category->IsLoaded());
    // One value per report of the series, newest first: 9 files, then 6.
    std::vector<uint64_t> files;
    for (auto* node = category->GetFileValues()->GetHead(); node; node = node->m_Next)
        files.push_back(node->m_Item);
    // Index 1 is the 11:00 report and index 0 the 10:00 one, so the order is checked along with
    // the counts.
    EXPECT_EQ(files, std::vector<uint64_t>({Files(1), Files(0)}));
    EXPECT_EQ(std::string(window.SelectedChart()->GetTitle()), "Second group - History Chart");
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlClsAnalysisTest, ::testing::ValuesIn(SqlServers()), ParamName);
