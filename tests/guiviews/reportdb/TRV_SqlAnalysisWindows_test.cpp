// The analysis windows of the report database over real analyses of a
// stored database: the per-host and per-user charts (values, filters,
// selections), the top directories, the history charts, the selection
// dialogs, the file category dialog and the chart drawing; the screenshots
// of every window.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "classify/TRV_ClsReport.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_WaitDlg.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "guiviews/reportdb/ReportDbTestSupport.h"
#include "reportdb/TRV_SqlChartPainter.h"
#include "reportdb/TRV_SqlChartsDlg.h"
#include "reportdb/TRV_SqlClassDlg.h"
#include "reportdb/TRV_SqlDirsDlg.h"
#include "reportdb/TRV_SqlHostsDlg.h"
#include "reportdb/TRV_SqlInputsDlg.h"
#include "reportdb/TRV_SqlLabelsDlg.h"
#include "reportdb/TRV_SqlReportFilter.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportdb/TRV_SqlUsersDlg.h"
#include "reportdocs/TRV_ChartData.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "reports/TRV_ReportKinds.h"

using namespace reportdb_test;

namespace {

// Compares what the analysis windows show with totals worked out by hand from the six rows of
// SpaceRows. SetUp stores these rows, Run finishes an analysis on the fixture's analyzer, and a
// window is then built over that analyzer and filled. Filters act on flags in the analyzer's
// lists, and a chart follows them once its window updates it. The order is therefore store,
// analyze, wait, fill and only then select. The tests at the end need no database and check the
// chart drawing and the category dialog by themselves.
class SqlAnalysisTest : public SqlReportTest {
protected:
    void SetUp() override
    {
        SqlReportTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only. Without
        // this test the code below would go on with a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const StoredSpace& row : SpaceRows())
            StoreSpace(m_Sql.get(), row);
        // The analyzer gets a bare pointer to the database connection, which stays with the
        // fixture.
        m_Analyzer = std::make_unique<TRV_SqlAnalyzer>(nullptr, nullptr, &m_Params, m_Sql.get());
    }
    void TearDown() override
    {
        // The analyzer uses the connection, so it has to go before the base class takes the
        // connection down.
        m_Analyzer.reset();
        SqlReportTest::TearDown();
    }
    // The analysis starts while the argument is evaluated, so the parameter is the result of the
    // start: 1 when it began. The function then blocks until the work is done, and the windows can
    // read complete lists.
    void Run(int started)
    {
        ASSERT_EQ(started, 1);
        m_Analyzer->Wait(TRV_INFINITE);
        m_Analyzer->StopAll();
    }
    TRV_SqlReportListEx* SpaceList()
    {
        // The list stays the analyzer's own, and changing its flags changes what the windows
        // chart. A caller must not keep it longer than the analyzer.
        TRV_SqlReportListEx* list = nullptr;
        m_Analyzer->GetOpList()->GetItem(TRV_REPORT_TYPE_DISK_SPACE, &list);
        return list;
    }

    std::unique_ptr<TRV_SqlAnalyzer> m_Analyzer;
    // Collects the messages the windows show and supplies the file name for an export. The tests
    // clear Messages before a step whose message they count.
    FakePrompt m_Prompt;
};

// The row of a check list that shows the name.
QTreeWidgetItem* RowOf(TRV_SqlTreeView* view, const char* name)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(1) == name)
            return view->topLevelItem(i);
    }
    // A function that returns a value cannot use a fatal assertion, so a missing name is recorded
    // as a failure and the first row stands in for it. In an empty list that is null.
    ADD_FAILURE() << "no row " << name;
    return view->topLevelItem(0);
}

// The chart values as "name=amount" in chart order.
std::string Values(TRV_ChartData* chart)
{
    std::string out;
    // The separating space is added only when another node follows, so the result has none at its
    // end and an empty chart gives an empty string.
    for (auto* node = chart->GetValueList()->GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Item->Name) + "=" + std::to_string(node->m_Item->Value) + (node->m_Next ? " " : "");
    return out;
}

}  // namespace

TEST_P(SqlAnalysisTest, PerHostTotalsAreTheNewestReportOfEveryInput)
{
    Run(m_Analyzer->AnalyzeHosts(0xFFFFFFFFu));
    TRV_SqlHostsDlg window(nullptr, nullptr, nullptr, &m_Params, m_Analyzer.get());
    ASSERT_EQ(window.FillDialog(), 1);
    ASSERT_EQ(window.GetOperationBox()->count(), 1);
    EXPECT_EQ(window.GetOperationBox()->itemText(0).toStdString(), "Disk Space Analysis");
    // hostA: R2 (200) of s1 and R3 (7) of s2; hostB: R6 (5).
    EXPECT_EQ(Values(window.GetChartData()), "hostA=207 hostB=5");
    EXPECT_EQ(window.windowTitle().toStdString(), "Disk Space Usage Per Host");
    EXPECT_EQ(std::string(window.GetChartData()->GetFooter()).find("Date: "), 0u);
    // The same totals from the stored rows themselves.
    TRV_SqlReportList rows;
    // These rows check the analyzer by a second route. They must come newest first, because the
    // loop takes the first report it meets for a host and input as the newest.
    ASSERT_EQ(rows.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 1), 1);
    std::map<std::string, uint64_t> newest;
    std::set<std::string> seen;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        const std::string key = std::string(node->m_Item->GetHostName()) + "/" + node->m_Item->GetInputSignature();
        // The insert succeeds only once per host and input, so older reports add nothing. hostA
        // gets 200 from R2 and 7 from R3, while R1 with its 150 is passed over.
        if (seen.insert(key).second)
            newest[node->m_Item->GetHostName()] += node->m_Item->GetTotalSpace();
    }
    EXPECT_EQ(newest["hostA"], 207u);
    EXPECT_EQ(newest["hostB"], 5u);

    window.GetChartModeBox()->setCurrentIndex(1);
    // The chart now counts files: R2 and R3 hold one each for hostA, and R6 holds one for hostB.
    EXPECT_EQ(Values(window.GetChartData()), "hostA=2 hostB=1");
    EXPECT_EQ(window.windowTitle().toStdString(), "Number of Files Per Host");
    window.GetChartModeBox()->setCurrentIndex(0);

    // Unchecking hostB by a click on its check box.
    TRV_SqlTreeView* hosts = window.GetHostList();
    ASSERT_EQ(hosts->topLevelItemCount(), 2);
    QTreeWidgetItem* hostB = RowOf(hosts, "hostB");
    hosts->setCurrentItem(hostB);
    // Column 1 is the name and column 0 the check box. The slot is called directly with the column
    // a click would have had.
    window.HostSelected(hostB, 1);
    EXPECT_EQ(Values(window.GetChartData()), "hostA=207 hostB=5") << "a click on the name changes nothing";
    window.HostSelected(RowOf(hosts, "hostB"), 0);
    EXPECT_EQ(Values(window.GetChartData()), "hostA=207");
    window.SelectAllHosts();
    EXPECT_EQ(Values(window.GetChartData()), "hostA=207 hostB=5");

    // Only the input s1: hostA counts R2 only.
    TRV_SqlReportListEx* list = SpaceList();
    // The flags are set in the list itself, past the input dialog, so the window learns of them
    // only through the update that follows.
    for (auto* node = list->GetInputList()->GetHead(); node; node = node->m_Next)
        node->m_Item->Selected = strcmp(node->m_Name, "s1") == 0;
    window.UpdateChartView(1);
    // R3 belongs to s2 and drops out, leaving 200 for hostA. hostB has reports of s1 alone and
    // keeps its 5.
    EXPECT_EQ(Values(window.GetChartData()), "hostA=200 hostB=5");
    EXPECT_EQ(TRV_SqlReportFilter::InputsText(list).toStdString(), "1 Directory Selected");
    // Label M only: the newest reports all carry L, so nothing counts.
    for (auto* node = list->GetLabelList()->GetHead(); node; node = node->m_Next)
        node->m_Item->Selected = node->m_Name && strcmp(node->m_Name, "M") == 0;
    // The label filter does not make an older report the newest: R5 has label M and 2000 bytes,
    // but R6 is newer and has label L, so hostB gets 0.
    window.UpdateChartView(1);
    const std::string zero = Values(window.GetChartData());
    // Both values are zero, so their order carries no meaning and either one is accepted.
    EXPECT_TRUE(zero == "hostA=0 hostB=0" || zero == "hostB=0 hostA=0") << zero;
    EXPECT_EQ(TRV_SqlReportFilter::LabelsText(list).toStdString(), "1 Label Selected");

    // The category filter is for classification reports only.
    m_Prompt.Messages.clear();
    window.SelectCategory();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "File categories may be selected for file classification results only.");
}

TEST_P(SqlAnalysisTest, AHostDisplayNameNamesItsChartValue)
{
    Run(m_Analyzer->AnalyzeHosts(0xFFFFFFFFu));
    TRV_SqlHostsDlg window(nullptr, nullptr, nullptr, &m_Params, m_Analyzer.get());
    ASSERT_EQ(window.FillDialog(), 1);
    TRV_SqlTreeView* hosts = window.GetHostList();
    struct Case {
        const char* Text;
        const char* Values;
        size_t Messages;
    } cases[] = {
        {"", "hostA=207 hostB=5", 1},
        {"Other Files Server", "Other Files Server=207 hostB=5", 0},
    };
    // The rejected name has to come first. It leaves the host as it was, so the second case still
    // finds the row under hostA.
    for (const Case& c : cases) {
        m_Prompt.Messages.clear();
        // SetHostDisplayName runs its dialog modally and returns after it is closed, so the
        // watcher that types the name and accepts must already be alive.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            auto* edit = modal->findChild<QLineEdit*>();
            ASSERT_TRUE(dialog && edit);
            edit->setText(c.Text);
            dialog->accept();
        });
        hosts->setCurrentItem(RowOf(hosts, "hostA"));
        window.SetHostDisplayName();
        EXPECT_EQ(Values(window.GetChartData()), c.Values);
        // The first case accepts the dialog and still gets a message, so the name is judged after
        // the input window and not inside it.
        ASSERT_EQ(m_Prompt.Messages.size(), c.Messages);
        if (c.Messages) {
            EXPECT_EQ(m_Prompt.Messages[0].Text, "Please, specify a valid host display name.");
        }
    }
    EXPECT_TRUE(TRV_SqlChartPainter::IsGrey("Other Files Server"));
}

TEST_P(SqlAnalysisTest, PerUserTotalsComeFromTheNewestOwnerListOfEveryInput)
{
    Run(m_Analyzer->AnalyzeUsers(0xFFFFFFFFu));
    TRV_SqlUsersDlg window(nullptr, nullptr, nullptr, &m_Params, m_Analyzer.get());
    ASSERT_EQ(window.FillDialog(), 1);
    EXPECT_EQ(window.windowTitle().toStdString(), "Disk Space Usage Per User");
    // alice has 200 in R2, bob 7 in R3 and carol 5 in R6. What older reports hold, such as bob's
    // 50 in R1 or alice's 1 in R4, does not count.
    EXPECT_EQ(Values(window.GetChartData()), "alice=200 bob=7 carol=5");
    // An unchecked host adds nothing to any user.
    TRV_SqlTreeView* hosts = window.GetHostList();
    hosts->setCurrentItem(RowOf(hosts, "hostB"));
    // The item passed is null, so the slot has to work on the current row. That is why hostB was
    // made current just before.
    window.HostClicked(nullptr, 0);
    EXPECT_EQ(Values(window.GetChartData()), "alice=200 bob=7");
    // An unchecked user is not charted.
    TRV_SqlTreeView* users = window.GetUserList();
    ASSERT_GE(users->topLevelItemCount(), 2);
    // UnselectUsers acts on the highlighted rows, so any earlier highlight is removed first and
    // alice alone is affected.
    users->clearSelection();
    RowOf(users, "alice")->setSelected(true);
    window.UnselectUsers();
    EXPECT_EQ(Values(window.GetChartData()), "bob=7");
    window.GetChartModeBox()->setCurrentIndex(1);
    // The one report left for bob is R3, which holds a single file.
    EXPECT_EQ(Values(window.GetChartData()), "bob=1");
    EXPECT_EQ(window.windowTitle().toStdString(), "Number of Files Per User");
}

TEST_P(SqlAnalysisTest, TopDirectoriesOfTheNewestReportsLargestFirst)
{
    Run(m_Analyzer->AnalyzeDirectories());
    ASSERT_GT(m_Analyzer->GetDirsReportCount(), 0u);
    TRV_SqlDirsDlg window(nullptr, nullptr, nullptr, m_Analyzer.get());
    ASSERT_EQ(window.FillDialog(), 1);
    TRV_SqlTreeView* view = window.GetDirView();
    ASSERT_GT(view->topLevelItemCount(), 0);
    // R2 has the most space of the newest reports, 200 bytes, and its directory /d/s1 on hostA
    // therefore leads the list.
    EXPECT_EQ(view->topLevelItem(0)->text(1).toStdString(), "hostA");
    EXPECT_EQ(view->topLevelItem(0)->text(3).toStdString(), "/d/s1");
    EXPECT_EQ(window.GetLastBuildWaited(), 0);
    TempDir dir;
    m_Prompt.FileName = QString::fromStdString(dir / "top.txt");
    // The export asks for a file name, which m_Prompt answers with the path set above.
    window.ExportReport();
    const std::string text = ReadText(dir / "top.txt");
    EXPECT_EQ(text.find("hostA\t"), 0u) << text;
    EXPECT_NE(window.ProposedFileName().find("Harbrook Directories Report "), std::string::npos);
    // Five hundred rows at most: with a wait window.
    window.GetMaxCountBox()->setCurrentIndex(1);
    // Changing the row limit builds the list again at once, this time behind the wait window.
    EXPECT_EQ(window.GetLastBuildWaited(), 1);
    // The wait window's Cancel ends that build with no rows.
    QTimer::singleShot(0, &window, [&window] {
        if (auto* wait = window.findChild<TRV_WaitDlg*>())
            wait->GetCancelButton()->click();
    });
    // A cancelled build returns 0 and leaves no partial list behind.
    EXPECT_EQ(window.BuildDirList(), 0);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // Going back to the first entry starts another build, which shows that a cancelled one does
    // not block later ones.
    window.GetMaxCountBox()->setCurrentIndex(0);
    ASSERT_GT(view->topLevelItemCount(), 0);
    // No host: no rows, and nothing to export.
    window.UnselectAllHosts();
    EXPECT_EQ(view->topLevelItemCount(), 0);
    m_Prompt.Messages.clear();
    window.ExportReport();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "No data to save report.");
}

TEST_P(SqlAnalysisTest, HistoryChartsListTheSeriesOfTwoReportsOrMore)
{
    Run(m_Analyzer->BuildHistoryCharts(0xFFFFFFFFu));
    // A series is made of one host, input and label. R1 and R2 form one, R4 and R5 the other; R3
    // and R6 each stand alone and get no chart.
    ASSERT_EQ(m_Analyzer->GetHistoryCharts()->Count(), 2u);
    TRV_SqlChartsDlg window(nullptr, nullptr, nullptr, m_Analyzer.get(), 0xFFFFFFFFu);
    ASSERT_EQ(window.FillDialog(), 1);
    TRV_SqlTreeView* charts = window.GetChartList();
    ASSERT_EQ(charts->topLevelItemCount(), 2);
    // Both series fall on one day: the date, the oldest and the newest time.
    const int hostA = charts->topLevelItem(0)->text(2) == "hostA" ? 0 : 1;
    const std::string dates = charts->topLevelItem(hostA)->text(4).toStdString();
    EXPECT_NE(dates.find(" 10:00:00 - 11:00:00"), std::string::npos) << dates;
    EXPECT_EQ(charts->topLevelItem(0)->text(3).toStdString(), "2");
    ASSERT_NE(window.SelectedChart(), nullptr);
    EXPECT_NE(std::string(window.SelectedChart()->GetTitle()).find("History Chart"), std::string::npos);
    EXPECT_EQ(window.GetInputBox()->count(), 2);
    EXPECT_EQ(window.GetLabelBox()->count(), 3);
    // A non-classification chart takes no file category.
    m_Prompt.Messages.clear();
    window.GetCategoryBox()->setCurrentIndex(1);
    // Exactly one message: when the window sets the box back to the first entry, no second one
    // follows.
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "File categories may be selected for file classification results only.");
    EXPECT_EQ(window.GetCategoryBox()->currentIndex(), 0);
    // Label M keeps the series of hostB only.
    window.GetLabelBox()->setCurrentIndex(window.GetLabelBox()->findText("M"));
    ASSERT_EQ(charts->topLevelItemCount(), 1);
    EXPECT_EQ(charts->topLevelItem(0)->text(2).toStdString(), "hostB");
    // Unchecking hostB leaves no row: the picture says so.
    TRV_SqlTreeView* hosts = window.GetHostList();
    hosts->clearSelection();
    RowOf(hosts, "hostB")->setSelected(true);
    window.UnselectHosts();
    EXPECT_EQ(charts->topLevelItemCount(), 0);
    // With no row there is no chart to point to, so callers have to expect null.
    EXPECT_EQ(window.SelectedChart(), nullptr);
}

TEST_P(SqlAnalysisTest, TheReportWindowOpensTheAnalysisWindows)
{
    // This window gets the connection and not the fixture's analyzer, so its slots have to run the
    // analyses themselves.
    TRV_SqlReportsDlg reports(nullptr, nullptr, nullptr, &m_Params, nullptr, m_Sql.get(), 0);
    ASSERT_EQ(reports.FillDialog(), 1);
    struct Case {
        void (TRV_SqlReportsDlg::*Slot)();
        const char* Title;
    } cases[] = {
        {&TRV_SqlReportsDlg::ViewUsers, "Disk Space Usage Per User"},
        {&TRV_SqlReportsDlg::ViewHosts, "Disk Space Usage Per Host"},
        {&TRV_SqlReportsDlg::ViewHistory, "History Charts"},
        {&TRV_SqlReportsDlg::ViewDirectories, "Top Directories by Disk Space Usage"},
    };
    for (const Case& c : cases) {
        // The handler writes into this string by reference, so it is declared before the watcher
        // and outlives it.
        std::string title;
        // A slot may show a progress window before its analysis window. The watcher closes
        // progress dialogs itself and does not pass them on, so the title stored is that of the
        // analysis window.
        ModalWatcher watcher([&](QWidget* modal) {
            title = modal->windowTitle().toStdString();
            qobject_cast<QDialog*>(modal)->accept();
        });
        (reports.*c.Slot)();
        EXPECT_EQ(title, c.Title);
    }
}

TEST_P(SqlAnalysisTest, TheSelectionDialogsSetTheFlagsAndWantOneLeft)
{
    Run(m_Analyzer->AnalyzeHosts(0xFFFFFFFFu));
    TRV_SqlReportListEx* list = SpaceList();
    ASSERT_NE(list, nullptr);
    TRV_SqlInputsDlg inputs(nullptr, list);
    ASSERT_EQ(inputs.FillDialog(), 1);
    EXPECT_EQ(inputs.windowTitle().toStdString(), "Select Disks and Directories to Analyze");
    EXPECT_EQ(inputs.size(), QSize(440, 222));
    ASSERT_EQ(inputs.GetView()->topLevelItemCount(), 2);
    // The column counts reports: s1 has five of the six, R1, R2, R4, R5 and R6. R3 alone belongs
    // to s2.
    EXPECT_EQ(inputs.GetView()->topLevelItem(0)->text(3).toStdString(), "5");
    inputs.UnselectAllRows();
    // The flags in the list change with the rows, without waiting for the dialog to be closed.
    EXPECT_EQ(list->GetSelectedInputs(), 0u);
    m_Prompt.Messages.clear();
    inputs.CloseDialog();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "At least one disk or directory should be selected.");
    // A click on the check box of a selected row toggles it; elsewhere not.
    QTreeWidgetItem* row = inputs.GetView()->topLevelItem(1);
    inputs.GetView()->setCurrentItem(row);
    inputs.RowSelected(row, 2);
    // Column 2 is not the check box, so the count stays at 0 although the row is the current one.
    EXPECT_EQ(list->GetSelectedInputs(), 0u);
    inputs.RowSelected(row, 0);
    EXPECT_EQ(list->GetSelectedInputs(), 1u);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    // One selected input is enough to pass, and no message is needed.
    EXPECT_TRUE(inputs.ValidateSelection());

    // This dialog works on the same list but on its label flags, so the inputs left selected above
    // do not matter to it.
    TRV_SqlLabelsDlg labels(nullptr, list);
    ASSERT_EQ(labels.FillDialog(), 1);
    EXPECT_EQ(labels.windowTitle().toStdString(), "Select Report Labels to Analyze");
    EXPECT_EQ(labels.GetView()->headerItem()->text(2).toStdString(), "Report Labels");
    labels.UnselectAllRows();
    m_Prompt.Messages.clear();
    EXPECT_FALSE(labels.ValidateSelection());
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text, "At least one report label should be selected.");
    labels.GetView()->clearSelection();
    labels.GetView()->topLevelItem(0)->setSelected(true);
    // SelectRows ticks the highlighted rows only. One highlight after a cleared list gives exactly
    // one label.
    labels.SelectRows();
    EXPECT_EQ(list->GetSelectedLabels(), 1u);
}

TEST_P(SqlAnalysisTest, Screenshots)
{
    TRV_SqlReportsDlg reports(nullptr, nullptr, nullptr, &m_Params, nullptr, m_Sql.get(), 0);
    ASSERT_EQ(reports.FillDialog(), 1);
    reports.resize(900, 360);
    TakeScreenshot(&reports, ("reportdb-window-" + GetParam()).c_str());
    // The other windows are pictured once, for SQLite. For the remaining servers the test ends
    // with the report window.
    if (GetParam() != "SQLite")
        return;
    {
        // Each block has an analyzer of its own, declared before the windows that point to it.
        // Locals are destroyed in reverse order, so the windows go first.
        TRV_SqlAnalyzer hostsAnalyzer(nullptr, nullptr, &m_Params, m_Sql.get());
        ASSERT_EQ(hostsAnalyzer.AnalyzeHosts(0xFFFFFFFFu), 1);
        hostsAnalyzer.Wait(TRV_INFINITE);
        hostsAnalyzer.StopAll();
        TRV_SqlHostsDlg hosts(nullptr, nullptr, nullptr, &m_Params, &hostsAnalyzer);
        ASSERT_EQ(hosts.FillDialog(), 1);
        hosts.show();
        hosts.UpdateChartView(0);
        TakeScreenshot(&hosts, "reportdb-hosts-pie");
        hosts.GetChartTypeBox()->setCurrentIndex(1);
        TakeScreenshot(&hosts, "reportdb-hosts-bars");
        TRV_SqlReportListEx* list = nullptr;
        hostsAnalyzer.GetOpList()->GetItem(TRV_REPORT_TYPE_DISK_SPACE, &list);
        TRV_SqlInputsDlg inputs(nullptr, list);
        inputs.FillDialog();
        TakeScreenshot(&inputs, "reportdb-inputs-dialog");
        TRV_SqlLabelsDlg labels(nullptr, list);
        labels.FillDialog();
        TakeScreenshot(&labels, "reportdb-labels-dialog");
    }
    {
        TRV_SqlAnalyzer usersAnalyzer(nullptr, nullptr, &m_Params, m_Sql.get());
        ASSERT_EQ(usersAnalyzer.AnalyzeUsers(0xFFFFFFFFu), 1);
        usersAnalyzer.Wait(TRV_INFINITE);
        usersAnalyzer.StopAll();
        TRV_SqlUsersDlg users(nullptr, nullptr, nullptr, &m_Params, &usersAnalyzer);
        ASSERT_EQ(users.FillDialog(), 1);
        users.show();
        users.UpdateChartView(0);
        TakeScreenshot(&users, "reportdb-users");
        // Reports with user names chart them.
        EXPECT_EQ(users.EmptyChartText(), nullptr);
    }
    {
        Run(m_Analyzer->BuildHistoryCharts(0xFFFFFFFFu));
        TRV_SqlChartsDlg charts(nullptr, nullptr, nullptr, m_Analyzer.get(), 0xFFFFFFFFu);
        ASSERT_EQ(charts.FillDialog(), 1);
        charts.show();
        charts.UpdateChart();
        TakeScreenshot(&charts, "reportdb-history");
    }
    {
        TRV_SqlAnalyzer dirsAnalyzer(nullptr, nullptr, &m_Params, m_Sql.get());
        ASSERT_EQ(dirsAnalyzer.AnalyzeDirectories(), 1);
        dirsAnalyzer.Wait(TRV_INFINITE);
        dirsAnalyzer.StopAll();
        TRV_SqlDirsDlg dirs(nullptr, nullptr, nullptr, &dirsAnalyzer);
        ASSERT_EQ(dirs.FillDialog(), 1);
        TakeScreenshot(&dirs, "reportdb-top-directories");
    }
}

// Runs the tests above once for each server that SqlServers() returns. GetParam() gives the
// server, and ParamName makes the readable test names.
INSTANTIATE_TEST_SUITE_P(Servers, SqlAnalysisTest, ::testing::ValuesIn(SqlServers()), ParamName);

// Reports stored without user names: the per-user chart says why it is
// empty and how to collect the names, in place of "NO DATA TO DISPLAY".
class SqlUsersWithoutNamesTest : public SqlReportTest {};

TEST_P(SqlUsersWithoutNamesTest, TheEmptyChartSaysHowToCollectUserNames)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    FakePrompt prompt;
    // Both files are stored without an owner, so the report has sizes but no user to chart them
    // under.
    StoreSpace(m_Sql.get(), {"hostA", "s1", "L", "2024/03/05", "10:00:00", {{"", 100}, {"", 50}}});
    TRV_SqlAnalyzer analyzer(nullptr, nullptr, &m_Params, m_Sql.get());
    ASSERT_EQ(analyzer.AnalyzeUsers(0xFFFFFFFFu), 1);
    analyzer.Wait(TRV_INFINITE);
    analyzer.StopAll();
    TRV_SqlUsersDlg users(nullptr, nullptr, nullptr, &m_Params, &analyzer);
    users.FillDialog();
    EXPECT_EQ(Values(users.GetChartData()), "");
    ASSERT_NE(users.EmptyChartText(), nullptr);
    // The text has to name the option that collects user names, so only that part is compared and
    // the rest may be reworded.
    EXPECT_NE(std::string(users.EmptyChartText()).find("\"Process and Show Files User Names\""), std::string::npos);
    if (GetParam() != "SQLite")
        return;
    users.show();
    users.UpdateChartView(0);
    TakeScreenshot(&users, "reportdb-users-without-names");
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlUsersWithoutNamesTest, ::testing::ValuesIn(SqlServers()), ParamName);

// ---- without a database

TEST(SqlChartPainter, SmallSlicesAreWidenedFromTheLargest)
{
    // The corrections are percentage points in chart order and add up to zero. With slices of 99.5
    // and 0.5 and a minimum of 2.0, the small one gains 2.0 - 0.5 = 1.5 and the largest gives up
    // the same 1.5. A result of 0 leaves every correction at zero, as for five slices of 1.0. An
    // empty chart succeeds with nothing to do.
    struct Case {
        std::vector<std::pair<uint64_t, double>> Values;
        double Minimum;
        int Result;
        std::vector<double> Corrections;
    } cases[] = {
        {{{995, 99.5}, {5, 0.5}}, 2.0, 1, {-1.5, 1.5}},
        {{{50, 50}, {50, 50}}, 2.0, 1, {0, 0}},
        {{{1, 1.0}, {1, 1.0}, {1, 1.0}}, 2.0, 1, {-2.0, 1.0, 1.0}},
        {{{1, 1.0}, {1, 1.0}, {1, 1.0}, {1, 1.0}, {1, 1.0}}, 2.0, 0, {0, 0, 0, 0, 0}},
        {{}, 1.0, 1, {}},
    };
    for (const Case& c : cases) {
        TRV_ChartData chart;
        for (const auto& [value, percent] : c.Values)
            chart.AddValue("v", value, percent);
        // The corrections live in the display list, not in the values, so it has to be set up
        // before it can be normalized.
        chart.InitDisplayList();
        EXPECT_EQ(TRV_SqlChartPainter::NormalizeDisplayList(&chart, c.Minimum), c.Result);
        std::vector<double> corrections;
        for (auto* node = chart.GetDisplayList()->GetHead(); node; node = node->m_Next)
            corrections.push_back(node->m_Item->Correction);
        // The sizes are compared first, as the loop below would otherwise read past the shorter
        // vector.
        ASSERT_EQ(corrections.size(), c.Corrections.size());
        for (size_t i = 0; i < corrections.size(); ++i)
            EXPECT_NEAR(corrections[i], c.Corrections[i], 1e-9);
    }
    // " Files" has six characters, so finding it at size - 6 means that it ends the text and does
    // not occur earlier.
    EXPECT_EQ(TRV_SqlChartPainter::AmountText(1, 1234).find(" Files"), TRV_SqlChartPainter::AmountText(1, 1234).size() - 6);
}

TEST(SqlChartPainter, AChartWithoutValuesSaysSo)
{
    TRV_ChartData chart;
    chart.SetTitle("Nothing");
    // The chart does hold a value, but a zero one, which must not reach the display list. This
    // differs from a chart with no value at all.
    chart.AddValue("zero", 0, 0);
    chart.CalcChartData(TRV_CHART_ALL_VALUES, 1);
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    // Drawing an empty chart counts as a success, since a text takes the place of the slices.
    EXPECT_EQ(TRV_SqlChartPainter::DrawPieChart(&chart, &painter, 600, 400, QColor("#f4f4f4")), 1);
    // Ends the painting before the pixels of the image are read.
    painter.end();
    EXPECT_EQ(chart.GetDisplayList()->Count(), 0u);
    // No legend separator at w - 310.
    EXPECT_EQ(image.pixelColor(290, 200), QColor("#f4f4f4"));
}

TEST(SqlClassDlg, PicksAGroupOrAClassAndClearsToAllCategories)
{
    cls_test::ReportPlugin plugin;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    cls_test::FillReport(&report, &plugin);
    // The list holds a pointer to the local report, and both dialogs point to the list. Report and
    // list are declared first and so outlive the dialogs.
    TRV_List<TRV_ClsReport*> reports;
    reports.AddItemToTail(&report, report.GetPluginName());
    FakePrompt prompt;
    TRV_SqlClassDlg dialog(nullptr, &reports);
    ASSERT_EQ(dialog.SetData("", "", ""), 1);
    EXPECT_EQ(dialog.GetPluginBox()->currentText().toStdString(), "Test Plug-in");
    ASSERT_GT(dialog.GetTree()->topLevelItemCount(), 0);
    char plugin1[260], group[260], cls[260], name[260];
    // Nothing chosen.
    EXPECT_EQ(dialog.GetData(plugin1, group, cls, name), 0);
    dialog.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select a file category.");
    // A group row: the group itself.
    QTreeWidgetItem* first = dialog.GetTree()->topLevelItem(0);
    // The row type tells groups from classes, since both kinds can appear in the same tree.
    ASSERT_EQ(first->type(), TRV_SQL_GROUP_ROW);
    // The row is made current and highlighted, the state a user's click would leave behind.
    dialog.GetTree()->setCurrentItem(first);
    first->setSelected(true);
    const std::string groupName = first->text(1).toStdString();
    ASSERT_EQ(dialog.GetData(plugin1, group, cls, name), 1);
    EXPECT_STREQ(plugin1, "Test Plug-in");
    // The group comes back as a path in which the byte 4 stands before the group name. The plain
    // name is in the last buffer, and the class is empty because the group itself was chosen.
    EXPECT_EQ(std::string(group), std::string(1, '\x04') + groupName);
    EXPECT_STREQ(cls, "");
    EXPECT_EQ(std::string(name), groupName);
    // Into the group, a class row.
    dialog.ItemClicked(first, 1);
    ASSERT_NE(dialog.GetCurrentGroup(), nullptr);
    EXPECT_TRUE(dialog.GetUpButton()->isEnabled());
    QTreeWidgetItem* classRow = nullptr;
    for (int i = 0; i < dialog.GetTree()->topLevelItemCount(); ++i) {
        // The loop does not stop at a match, so the last class row of the group is used.
        if (dialog.GetTree()->topLevelItem(i)->type() == TRV_SQL_CLASS_ROW)
            classRow = dialog.GetTree()->topLevelItem(i);
    }
    ASSERT_NE(classRow, nullptr);
    dialog.GetTree()->setCurrentItem(classRow);
    classRow->setSelected(true);
    ASSERT_EQ(dialog.GetData(plugin1, group, cls, name), 1);
    const std::string className = cls;
    EXPECT_EQ(className, classRow->text(1).toStdString());
    // SetData shows that class again, selected.
    const std::string path = group;
    // A second dialog is given exactly what the first one returned, which shows that the path and
    // class from GetData lead SetData back to the same row. Both were copied into strings, because
    // the buffers are filled again below.
    TRV_SqlClassDlg again(nullptr, &reports);
    ASSERT_EQ(again.SetData("Test Plug-in", path.c_str(), className.c_str()), 1);
    ASSERT_NE(again.GetTree()->currentItem(), nullptr);
    EXPECT_EQ(again.GetTree()->currentItem()->text(1).toStdString(), className);
    EXPECT_TRUE(again.GetTree()->currentItem()->isSelected());
    TakeScreenshot(&again, "reportdb-file-category-dialog");
    again.resize(660, 300);
    EXPECT_EQ(again.GetTree()->columnWidth(1), 400);
    // Clear: all file categories.
    again.ClearSelection();
    // Clearing is a valid choice, so GetData returns 1 here, with an empty plug-in and a name that
    // stands for all categories.
    ASSERT_EQ(again.GetData(plugin1, group, cls, name), 1);
    EXPECT_STREQ(name, "All File Categories");
    EXPECT_STREQ(plugin1, "");
}
