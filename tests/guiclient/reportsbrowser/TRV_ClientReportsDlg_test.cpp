// The reports browser. Over an index held in memory: the two counters and
// the text filter for every operator (letter case ignored), the listed
// types, the mode and operator boxes emptying the text, the context menu by
// the number of screens, the switch that turns deleting off, and the
// detached viewer's argument line. Against a real server on loopback: report
// files imported through the browser are listed and filtered by type, two
// analyses of a tree where one file grew compare into a change report that
// shows the file and its growth, a report opens in its window, a label set
// and a deletion land on the server, and the stand-alone viewer opens the
// browser and one report by its id.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "changereports/TRV_SizeChangeReportDlg.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportdocs/TRV_ChartData.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"
#include "reportsbrowser/TRV_ClientReportsView.h"
#include "rts/TRV_SecureTransfer.h"
#include "results/TRV_HbkProgressDlg.h"
#include "size/TRV_HbkSizeDlg.h"
#include "standalone/TRV_ReportsGui.h"
#include "statistics/TRV_HbkHostsDlg.h"
#include "statistics/TRV_HbkInputsDlg.h"
#include "statistics/TRV_HbkUsersDlg.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// A header of the index held by the browser.
void AddInfo(TRV_HbkReportIndex* index, uint32_t type, const char* command, const char* label)
{
    TRV_HbkReportInfo info;
    info.SetReportType(type);
    info.SetCommandName(command);
    info.SetLabel(label);
    info.SetHostName("host1");
    info.SetDate("2026/12/01");
    uint32_t id = 0;
    // A fatal assertion in a void helper leaves just the helper. If the add fails, the calling
    // test goes on with one report fewer, and the counters compared later show it.
    ASSERT_EQ(index->AddReport(&info, &id), 1);
}

std::string Text(const QLabel* label)
{
    return label->text().toStdString();
}

}  // namespace

// One browser without a server serves the whole test. Reports are put straight into its index, and
// the steps build on each other: the filter cases leave the boxes in a known state, the box checks
// start from it, and the selection checks need the four rows that those leave behind.
TEST(ClientReportsDlg, FiltersTheIndexByTypeAndTextAndBuildsItsMenus)
{
    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    TRV_HbkConfigUser client(&config, &params);
    client.SetConnectHost("127.0.0.1");
    client.SetConnectPort(8094);
    client.SetConnectUser("ann");
    // The password is set so that the argument line built further down has one to leave out.
    client.SetConnectPassword("s3cret-pw");
    // The second nullptr stands where the server tests pass their connection's server object,
    // which is why FillDialog below has no index to fetch and returns 0.
    TRV_ClientReportsDlg browser(nullptr, &config, &user, &client, &params, "harbrook", nullptr, nullptr, "srv1");
    EXPECT_EQ(browser.windowTitle().toStdString(), "Harbrook Server Reports @ srv1");
    // No server: the index cannot be fetched and the window is not shown.
    FakePrompt prompt;
    {
        ReportCapture reported;
        EXPECT_EQ(browser.FillDialog(nullptr), 0);
        EXPECT_TRUE(reported.Contains("TRV_ClientReportsDlg::FillDialog: cannot get report index"));
    }

    // An empty index is no failure: the list is built, the result is 1 and both counters read 0.
    EXPECT_EQ(browser.FillReportList(), 1);
    EXPECT_EQ(Text(browser.GetReportsLabel()), "Reports: 0");
    EXPECT_EQ(Text(browser.GetDisplayedLabel()), "Displayed: 0");
    // The index belongs to the browser and is filled behind its back, so the rows and counters
    // follow when FilterReports runs in the loop below.
    TRV_HbkReportIndex* index = browser.GetReportIndex();
    AddInfo(index, TRV_REPORT_TYPE_DISK_SPACE, "ALPHA", "weekly");
    AddInfo(index, TRV_REPORT_TYPE_DISK_SPACE, "ALPHA2", "");
    AddInfo(index, TRV_REPORT_TYPE_SEARCH, "alpha search", "weekly");
    AddInfo(index, TRV_REPORT_TYPE_SYNCHRONIZATION, "ALPHA", "");  // a type the browser does not list
    // The expected figures leave this one out too. Six reports go in and four are counted, and the
    // exact match on "alpha" gives 1 although three reports carry the command ALPHA.
    AddInfo(index, TRV_REPORT_TYPE_DUPLICATE_SCAN, "ALPHA", "");
    AddInfo(index, TRV_REPORT_TYPE_COMPRESSION_PREVIEW, "beta", "");

    struct Case {
        int Mode;  // entry of the mode box
        int Operator;
        const char* Text;
        int Type;  // entry of the type box
        const char* Reports;
        const char* Displayed;
    };
    // "Reports" counts the matches of mode, operator and text, and "Displayed" narrows those by
    // the type box. "ALPHA" with type entry 8 matches ALPHA, ALPHA2 and "alpha search", so 3
    // reports, of which the one search report is displayed. Operator 0 finds text inside the
    // command: a single blank is a real filter and matches just "alpha search". Operator 3 wants
    // the whole text, so "alpha" does not match ALPHA2.
    const Case cases[] = {
        {0, 0, "", 0, "Reports: 4", "Displayed: 4"},
        {0, 3, "alpha", 0, "Reports: 1", "Displayed: 1"},
        {0, 2, "2", 0, "Reports: 1", "Displayed: 1"},
        {0, 1, "ALP", 0, "Reports: 3", "Displayed: 3"},
        {0, 0, "ALPHA", 8, "Reports: 3", "Displayed: 1"},
        {0, 0, " ", 0, "Reports: 1", "Displayed: 1"},
        {1, 3, "WEEKLY", 1, "Reports: 2", "Displayed: 1"},
        {0, 0, "", 6, "Reports: 4", "Displayed: 1"},
    };
    for (const Case& c : cases) {
        // Mode and operator are set before the text, because a change of either box empties the
        // text field. With the text set first, a case that switches the operator would filter by
        // an empty string.
        browser.GetModeBox()->setCurrentIndex(c.Mode);
        browser.GetOperatorBox()->setCurrentIndex(c.Operator);
        browser.GetTypeBox()->setCurrentIndex(c.Type);
        browser.GetFilterText()->setText(c.Text);
        browser.FilterReports();
        EXPECT_EQ(Text(browser.GetReportsLabel()), c.Reports) << c.Text;
        EXPECT_EQ(Text(browser.GetDisplayedLabel()), c.Displayed) << c.Text;
    }
    // The type keeps the text; the mode and the operator empty it.
    browser.GetFilterText()->setText("ALPHA");
    // The last case left mode 0, operator 0 and type entry 6. Each index chosen from here on
    // differs from the current one, which matters because a combo box reports a change only when
    // its index really changes.
    browser.GetTypeBox()->setCurrentIndex(1);
    EXPECT_EQ(browser.GetFilterText()->text().toStdString(), "ALPHA");
    browser.GetOperatorBox()->setCurrentIndex(2);
    EXPECT_EQ(browser.GetFilterText()->text().toStdString(), "");
    browser.GetFilterText()->setText("ALPHA");
    browser.GetModeBox()->setCurrentIndex(3);
    EXPECT_EQ(browser.GetFilterText()->text().toStdString(), "");
    // Setting the boxes back is enough to refill the list: the last case displayed one row, and
    // four are expected below without a call of FilterReports. The operator stays at 2, which does
    // no harm, as an empty text matches everything.
    browser.GetModeBox()->setCurrentIndex(0);
    browser.GetTypeBox()->setCurrentIndex(0);
    ASSERT_EQ(browser.GetReportView()->topLevelItemCount(), 4);
    QTreeWidgetItem* first = browser.GetReportView()->topLevelItem(0);
    EXPECT_EQ(first->text(3).toStdString(), "ALPHA");
    EXPECT_EQ(first->text(7).toStdString(), "weekly");
    // AddInfo sets no file or byte totals, so the column shows zeros.
    EXPECT_EQ(first->text(6).toStdString(), "0 Files, 0 Bytes");

    // Commands that need a selection say so.
    prompt.Messages.clear();
    // Nothing is selected in the refilled list, so these four commands stop at their message.
    // Their order here is the order of the messages checked below.
    browser.OpenReport();
    browser.CompareReports();
    browser.SetReportLabel();
    browser.OpenReportDetached();
    ASSERT_EQ(prompt.Messages.size(), 4u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select a report to open");
    EXPECT_EQ(prompt.Messages[1].Text, "Select two file classification reports to compare.");
    EXPECT_EQ(prompt.Messages[2].Text, "Select one or more reports.");
    EXPECT_EQ(prompt.Messages[3].Text, "Please, select a report to open.");
    // Two reports of different types are no pair to compare.
    browser.GetReportView()->setCurrentItem(first);
    // setCurrentItem makes its row the selected one in place of others, so the second row has to
    // be added after it.
    browser.GetReportView()->topLevelItem(2)->setSelected(true);
    prompt.Messages.clear();
    browser.CompareReports();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select two analysis or classification reports to compare.");

    // The detached viewer's line never carries the password.
    const std::vector<std::string> line = browser.BuildDetachedArguments(7, 2);
    const std::vector<std::string> expected = {"-vdr", "7", "-conf_name", "harbrook", "-host", "127.0.0.1",
                                               "-port", "8094", "-user", "ann", "-screen", "2"};
    // The first ten words name the report, the configuration and the connection; the last two name
    // the screen. A screen of -1 drops "-screen" and its number, which leaves the 10 words
    // expected on the next line.
    EXPECT_EQ(line, expected);
    EXPECT_EQ(browser.BuildDetachedArguments(7, -1).size(), 10u);

    // The context menu by the number of screens.
    for (int screens : {1, 3}) {
        // The count is given to the browser rather than read from the machine, so both menus can
        // be tested on any display.
        browser.SetScreenCount(screens);
        std::vector<std::string> detached;
        // The menu runs its own event loop inside ShowContextMenu, so the inspection is queued
        // first and fires while the menu is open. Its close() lets ShowContextMenu return, and
        // only then is the collected list compared.
        QTimer::singleShot(0, [&] {
            QMenu* menu = browser.GetContextMenu();
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                // The entry's data is kept beside its text because the two count differently: the
                // text counts monitors from 1 and the data from 0, so "Monitor 3" carries 2. With
                // a single screen the entry has no data and the part after "=" is empty.
                if (action->text().startsWith("Open Detached"))
                    detached.push_back(action->text().toStdString() + "=" + action->data().toString().toStdString());
            }
            if (screens == 3)
                TakeScreenshot(menu, "reports-browser-context-menu");
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), browser.mapToGlobal(QPoint(10, 10)));
        browser.ShowContextMenu(&event);
        if (screens == 1)
            EXPECT_EQ(detached, std::vector<std::string>{"Open Detached ...="});
        else
            EXPECT_EQ(detached, (std::vector<std::string>{"Open Detached on Monitor 1=0", "Open Detached on Monitor 2=1",
                                                          "Open Detached on Monitor 3=2"}));
    }
    browser.show();
    TakeScreenshot(&browser, "reports-browser-filters");
    EXPECT_TRUE(browser.GetButton("Delete")->isEnabled());

    // The field's presence turns deleting off, its value being empty. A second browser is built to
    // see it, and its button is already disabled after construction, without FillDialog.
    params.AddField("no_delete_reports", "", 1);
    TRV_ClientReportsDlg locked(nullptr, &config, &user, &client, &params, "harbrook", nullptr, nullptr, "srv1");
    EXPECT_FALSE(locked.GetButton("Delete")->isEnabled());
}

// ---- against a server

namespace {

// The tests work on reports stored by the server that s_Server points to. The first one expects an
// empty index and exact counts, so it has to run before others add to the same index. The later
// ones pick the newest reports by id or take the tail of the index, and so hold with older reports
// present.
class ClientReportsServer : public client_test::ServerSuite<ClientReportsServer> {
protected:

    // A disk space report of the tree saved by the utility (with the
    // owners' names when asked).
    static std::string Analyze(const std::string& tree, const std::string& name, bool owners = false)
    {
        const std::string file = s_Server->Places.Dir() / name;
        ProgramRun run;
        // The utility runs in the environment of the test server's own directories.
        run.Env = s_Server->Places.Env;
        run.Args = {"-analyze", "-dir", tree, "-save_report", file, "-quiet"};
        // Owners are left out unless asked for; the last test depends on a report without them.
        if (owners)
            run.Args.push_back("-show_users");
        // A fatal assertion cannot be used in a function that returns a value. A failed run is
        // therefore recorded and the path is returned all the same.
        EXPECT_EQ(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);
        return file;
    }

};

using Connection = client_test::ServerConnection;

}  // namespace

// The steps form a chain on one browser. The two imported rows are compared and summarized while
// both stay selected, then row 1 is opened and labelled, and row 0 is deleted, so that the
// labelled report is the one left on the server.
TEST_F(ClientReportsServer, ImportsComparesOpensLabelsAndDeletesReports)
{
    const std::filesystem::path tree = s_Server->Places.Dir() / "tree";
    std::filesystem::create_directories(tree / "sub");
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the utility reads it.
    std::ofstream(tree / "sub/grows.bin") << std::string(4000, 'a');
    std::ofstream(tree / "same.txt") << "hello";
    const std::string before = Analyze(tree, "before.qrp");
    // The server tells reports apart by their time (to the second): the
    // second analysis starts in the next second.
    const std::time_t first = std::time(nullptr);
    // The time was taken after the first analysis had ended, so leaving that second puts the
    // second analysis behind the whole first run. Events are handled during the wait, which lasts
    // a second at most.
    while (std::time(nullptr) == first)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Append mode keeps the first 4000 bytes, so the file grows by exactly 60000. A truncating
    // open would make the growth 56000 bytes, or 54.69 KB, and the row looked for below would not
    // be found.
    std::ofstream(tree / "sub/grows.bin", std::ios::app) << std::string(60000, 'b');
    const std::string after = Analyze(tree, "after.qrp");

    // The browser gets plain pointers to this object's members. It is declared first so that it is
    // destroyed last; this order has to stay.
    Connection connection(s_Server);
    TRV_ClientReportsDlg browser(nullptr, &connection.Config, &connection.User, &connection.Client,
                                 &connection.Params, "harbrook", nullptr, connection.Server.get(), "127.0.0.1");
    ASSERT_EQ(browser.FillDialog(nullptr), 1);
    EXPECT_EQ(Text(browser.GetReportsLabel()), "Reports: 0");
    FakePrompt prompt;
    prompt.FileNames = {QString::fromStdString(before), QString::fromStdString(after)};
    // The loader's run is followed in the wait window with its figures.
    auto progressRows = std::make_shared<int>(-1);
    // The handler is registered before the import that opens the window. It holds the counter
    // through a shared pointer taken by value, so the counter stays valid however late the handler
    // runs. Unlike the other handlers of this test, it leaves the window open.
    client_test::OnModal<TRV_HbkProgressDlg>(
        [progressRows](TRV_HbkProgressDlg* progress) { *progressRows = progress->GetStatusView()->topLevelItemCount(); });
    browser.ImportReports();
    // The value starts at -1, so anything from 0 up means that the window was seen. The wait
    // allows for a window that comes up after ImportReports has returned.
    EXPECT_TRUE(WaitUntil([&] { return *progressRows >= 0; }));
    EXPECT_EQ(*progressRows, 4);
    ASSERT_EQ(browser.GetReportView()->topLevelItemCount(), 2) << (prompt.Messages.empty() ? "" : prompt.Messages[0].Text);
    EXPECT_EQ(prompt.Captions.back(), "Import Reports");
    EXPECT_EQ(prompt.Filters.back(), "Report Files (*.qrp)");
    // By type: two disk space analyses, no search report.
    browser.GetTypeBox()->setCurrentIndex(1);
    EXPECT_EQ(Text(browser.GetDisplayedLabel()), "Displayed: 2");
    browser.GetTypeBox()->setCurrentIndex(8);
    EXPECT_EQ(Text(browser.GetDisplayedLabel()), "Displayed: 0");
    // The first counter ignores the type box and stays at 2 while no row is displayed.
    EXPECT_EQ(Text(browser.GetReportsLabel()), "Reports: 2");
    // The rows have to be back before the comparison: under entry 8 the view is empty and
    // topLevelItem(0) would give a null pointer.
    browser.GetTypeBox()->setCurrentIndex(0);
    browser.show();
    TakeScreenshot(&browser, "reports-browser");

    // The comparison shows the file that grew and by how much.
    QTreeWidget* view = browser.GetReportView();
    view->setCurrentItem(view->topLevelItem(0));
    view->topLevelItem(1)->setSelected(true);
    std::vector<std::string> rows;
    std::string from;
    // The texts are copied out while the window is alive, and accept() then lets CompareReports
    // return. The checks follow outside, on the copies.
    client_test::OnModal<TRV_SizeChangeReportDlg>([&](TRV_SizeChangeReportDlg* window) {
        QTreeWidget* changes = window->GetChangeView();
        for (int i = 0; i < changes->topLevelItemCount(); ++i)
            rows.push_back(changes->topLevelItem(i)->text(1).toStdString() + " | " +
                           changes->topLevelItem(i)->text(2).toStdString());
        from = window->GetFromTimeLabel()->text().toStdString();
        TakeScreenshot(window, "size-change-report");
        window->accept();
    });
    browser.CompareReports();
    // Path and growth have to stand in the same row. The file went from 4000 to 64000 bytes, and
    // 60000 / 1024 is 58.59 KB.
    bool grew = false;
    for (const std::string& row : rows)
        grew |= row.find("/sub/grows.bin") != std::string::npos && row.find("+58.59 KB") != std::string::npos;
    EXPECT_TRUE(grew) << ::testing::PrintToString(rows);
    // A backward search from position 0 can match only at the start of the text, so this checks
    // the prefix and leaves the time itself open.
    EXPECT_EQ(from.rfind("From Time: ", 0), 0u);

    // Both reports into a consolidated summary and an analysis summary.
    struct Saved {
        const char* File;
        void (TRV_ClientReportsDlg::*Save)();
    };
    // Both functions work on the selection left by the comparison, so the two rows must still be
    // selected here.
    const Saved saved[] = {{"cons.html", &TRV_ClientReportsDlg::SaveConsReportHtml},
                           {"summary.html", &TRV_ClientReportsDlg::SaveSummaryReportHtml}};
    for (const Saved& one : saved) {
        const std::string path = s_Server->Places.Dir() / one.File;
        prompt.FileName = QString::fromStdString(path);
        prompt.Messages.clear();
        // The options window is taken by its base class, so one handler serves both reports, and
        // it is accepted with its preset values. It is registered in each round, before the save
        // that opens the window.
        client_test::OnModal<QDialog>([](QDialog* options) { options->accept(); });
        (browser.*one.Save)();
        EXPECT_TRUE(std::filesystem::exists(path)) << one.File;
        // file_size throws for a missing file, so a report that was not written counts as 0 bytes
        // and fails the check without ending the test.
        EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0, 100u) << one.File;
    }

    // A report opens in its window.
    view->clearSelection();
    view->setCurrentItem(view->topLevelItem(1));
    std::string shown;
    client_test::OnModal<TRV_HbkSizeDlg>([&](TRV_HbkSizeDlg* window) {
        shown = window->GetPathLabel()->text().toStdString();
        window->accept();
    });
    browser.OpenReport();
    EXPECT_EQ(shown, tree.string());

    // A label, then a deletion of the one chosen report.
    client_test::OnModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        entry->GetEdit(0)->setText("kept");
        entry->accept();
    });
    // Row 1 is still the selected one from the opening above, so the label goes there. Row 0 shows
    // "Disk Space Analysis" in the same column.
    browser.SetReportLabel();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(7).toStdString(), "Disk Space Analysis");
    EXPECT_EQ(view->topLevelItem(1)->text(7).toStdString(), "kept");
    view->clearSelection();
    view->setCurrentItem(view->topLevelItem(0));
    prompt.Messages.clear();
    prompt.Answer = QMessageBox::Yes;
    // Just the selected report is deleted: of two listed rows the question speaks of 1 report, in
    // the singular, and one row remains. The answer has to be set before the call, as the question
    // is asked inside it.
    browser.DeleteAllReports();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages[0].Text, "Are you sure you want to delete 1 report?");
    EXPECT_EQ(view->topLevelItemCount(), 1);
    // Read back from outside: one report left, the labelled one.
    const ProgramResult listed = s_Server->Harbrook({"-server_show_reports"});
    EXPECT_NE(listed.Output.find("1 Harbrook Report:"), std::string::npos) << listed.Output;
    // A new connection with an index of its own is used, so the count and the label come from the
    // server and not from what the browser holds in memory.
    Connection reader(s_Server);
    TRV_HbkReportIndex stored(&reader.Config, &reader.User);
    ASSERT_EQ(reader.Server->GetReportIndex(&stored), 1);
    ASSERT_EQ(stored.Count(), 1u);
    TRV_HbkReportInfo* left = nullptr;
    ASSERT_EQ(stored.GetHeadItem(&left), 1);
    EXPECT_STREQ(left->GetLabel(), "kept");
}

TEST_F(ClientReportsServer, TheStandaloneViewerShowsTheBrowserAndOneReportById)
{
    const std::filesystem::path tree = s_Server->Places.Dir() / "viewed";
    std::filesystem::create_directories(tree);
    std::ofstream(tree / "one.txt") << "one";
    // The id is the one thing carried out of the block below. The report header it comes from
    // belongs to the browser's index, and browser and connection are gone before the viewer
    // starts.
    uint32_t newestId = 0;
    {
        Connection connection(s_Server);
        TRV_ClientReportsDlg browser(nullptr, &connection.Config, &connection.User, &connection.Client,
                                     &connection.Params, "harbrook", nullptr, connection.Server.get(), "127.0.0.1");
        ASSERT_EQ(browser.FillDialog(nullptr), 1);
        FakePrompt prompt;
        prompt.FileNames = {QString::fromStdString(Analyze(tree, "viewed.qrp"))};
        browser.ImportReports();
        TRV_HbkReportInfo* newest = nullptr;
        // The report imported last stands at the end of the index.
        ASSERT_EQ(browser.GetReportIndex()->GetTailItem(&newest), 1);
        newestId = newest->GetReportId();
    }
    // The viewer makes its own connection from what is saved here, so this must come before the
    // first Run. It is also why IsPasswordFromInput is 0 below: no password had to be typed.
    s_Server->SaveConnection("admin", "adm1n-pw");

    TRV_ConfigObj params("Params", nullptr);
    // This is the option that the detached viewer's line passes as "-vdr", with the report id as
    // its value.
    params.AddField("vdr", std::to_string(newestId).c_str(), 1);
    std::string shown;
    client_test::OnModal<TRV_HbkSizeDlg>([&](TRV_HbkSizeDlg* window) {
        shown = window->GetPathLabel()->text().toStdString();
        TakeScreenshot(window, "report-viewer-by-id");
        window->accept();
    });
    {
        TRV_ReportsGui viewer(qApp, &params);
        EXPECT_EQ(viewer.Run(), 1);
        EXPECT_EQ(viewer.IsPasswordFromInput(), 0);
    }
    EXPECT_EQ(shown, tree.string());

    // An id the server does not know: the error box, nothing shown.
    FakePrompt prompt;
    TRV_ConfigObj unknown("Params", nullptr);
    unknown.AddField("vdr", "99999", 1);
    {
        TRV_ReportsGui viewer(qApp, &unknown);
        // A report that cannot be fetched makes Run return 0, while a viewer that showed its
        // window returns 1.
        EXPECT_EQ(viewer.Run(), 0);
    }
    ASSERT_FALSE(prompt.Messages.empty());
    // In the user's words: no class or method of the code.
    EXPECT_EQ(prompt.Messages.back().Text, "Cannot get report info - 99999");

    // With both fields given, the browser mode wins: the browser opens, and report 1 is not opened
    // in its place.
    TRV_ConfigObj browse("Params", nullptr);
    browse.AddField("reports_mode", "", 1);
    browse.AddField("vdr", "1", 1);
    int rows = -1;
    client_test::OnModal<TRV_ClientReportsDlg>([&](TRV_ClientReportsDlg* browser) {
        rows = browser->GetReportView()->topLevelItemCount();
        TakeScreenshot(browser, "report-viewer-browser");
        browser->reject();
    });
    {
        TRV_ReportsGui viewer(qApp, &browse);
        EXPECT_EQ(viewer.Run(), 1);
    }
    // The count starts at -1, so this fails as well if the browser was never opened.
    EXPECT_GE(rows, 1);
}

// The per-host and per-user statistics over two chosen reports of two
// trees: the server's analysis comes down, the host's chart value is the
// sum of both trees, narrowing the disks and directories takes one out, the
// file count mode counts files, and the PDF report is written.
TEST_F(ClientReportsServer, TheHostAndUserStatisticsChartTheChosenReports)
{
    const std::filesystem::path small = s_Server->Places.Dir() / "stats-small";
    const std::filesystem::path large = s_Server->Places.Dir() / "stats-large";
    std::filesystem::create_directories(small);
    std::filesystem::create_directories(large / "sub");
    // The small tree holds 5000 bytes and the large one 20000 + 1, together 25001. The limits
    // checked below come from these sizes.
    std::ofstream(small / "a.bin") << std::string(5000, 'a');
    std::ofstream(large / "sub/b.bin") << std::string(20000, 'b');
    std::ofstream(large / "c.txt") << "c";

    Connection connection(s_Server);
    TRV_ClientReportsDlg browser(nullptr, &connection.Config, &connection.User, &connection.Client,
                                 &connection.Params, "harbrook", nullptr, connection.Server.get(), "127.0.0.1");
    ASSERT_EQ(browser.FillDialog(nullptr), 1);
    FakePrompt prompt;
    // Both reports are made with owners, which the per-user window at the end of this test needs.
    prompt.FileNames = {QString::fromStdString(Analyze(small, "stats-small.qrp", true)),
                        QString::fromStdString(Analyze(large, "stats-large.qrp", true))};
    browser.ImportReports();
    // The two newest rows are the chosen ones.
    QTreeWidget* view = browser.GetReportView();
    ASSERT_GE(view->topLevelItemCount(), 2);
    std::vector<std::pair<uint32_t, QTreeWidgetItem*>> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows.emplace_back(TRV_ClientReportsView::RowId(view->topLevelItem(i)), view->topLevelItem(i));
    // Rows are ordered by report id, highest first, so rows[0] and rows[1] are the two just
    // imported, wherever the view lists them and whatever older reports it holds.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    view->clearSelection();
    view->setCurrentItem(rows[0].second);
    rows[1].second->setSelected(true);
    QAction* hostsEntry = nullptr;
    for (QAction* action : browser.GetAnalyzeMenu()->actions())
        if (action->text() == "Disk Space Usage Per Host ...")
            hostsEntry = action;
    ASSERT_NE(hostsEntry, nullptr);
    EXPECT_TRUE(hostsEntry->isEnabled());

    const std::string pdf = s_Server->Places.Dir() / "hosts.pdf";
    prompt.FileName = QString::fromStdString(pdf);
    // The window's handler stores its readings here and the checks run after the window has
    // closed. The starting values of -1 and 0 fail those checks if the handler did not run.
    struct Seen {
        int Hosts = -1;
        int Inputs = -1;
        std::string Title, FilesTitle, InputsText;
        uint64_t Space = 0, Narrowed = 0, Files = 0;
    } seen;
    client_test::OnModal<TRV_HbkHostsDlg>([&](TRV_HbkHostsDlg* window) {
        seen.Hosts = window->GetHostList()->topLevelItemCount();
        seen.Title = window->windowTitle().toStdString();
        TRV_ChartData* chart = window->GetChartData();
        // The value list is asked for anew after each change of the window, and an empty list
        // leaves the reading at 0 in place of following a null pointer.
        if (auto* head = chart->GetValueList()->GetHead())
            seen.Space = head->m_Item->Value;
        TakeScreenshot(window, "host-statistics");
        seen.Inputs = static_cast<int>(window->GetView()->GetInputs()->Count());
        // Leave the small tree out.
        client_test::OnModal<TRV_HbkInputsDlg>([](TRV_HbkInputsDlg* inputs) {
            TRV_SqlTreeView* list = inputs->GetView();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->text(2).contains("stats-small")) {
                    // Clearing first makes the small tree's row the one selected, so UnselectRows
                    // takes out that directory alone.
                    list->clearSelection();
                    list->topLevelItem(i)->setSelected(true);
                    inputs->UnselectRows();
                }
            }
            inputs->CloseDialog();
        });
        // The handler for the inputs window is already registered, because this call opens that
        // window from within the hosts window's own handler.
        window->SelectInputs();
        seen.InputsText = window->GetInputsLine()->text().toStdString();
        if (auto* head = chart->GetValueList()->GetHead())
            seen.Narrowed = head->m_Item->Value;
        window->GetChartModeBox()->setCurrentIndex(1);
        seen.FilesTitle = window->windowTitle().toStdString();
        if (auto* head = chart->GetValueList()->GetHead())
            seen.Files = head->m_Item->Value;
        // The file name was set before the window opened. The report is saved after the narrowing
        // and in the file count mode.
        window->SaveReport();
        window->accept();
    });
    hostsEntry->trigger();
    EXPECT_EQ(seen.Hosts, 1);
    EXPECT_EQ(seen.Title, "Disk Space Analysis - Disk Space Per Host");
    // The lower limit is the plain sum of the file sizes, and the upper one leaves 64 KB of room
    // above it, so the test does not depend on an exact figure for the space used.
    EXPECT_GE(seen.Space, 25001u);
    EXPECT_LT(seen.Space, 25001u + 64u * 1024u);
    EXPECT_EQ(seen.Inputs, 2);
    EXPECT_EQ(seen.InputsText, "1 Directory Selected");
    // Without the small tree at least 20000 + 1 bytes remain, and the value must have dropped
    // below the first one.
    EXPECT_GE(seen.Narrowed, 20001u);
    EXPECT_LT(seen.Narrowed, seen.Space);
    EXPECT_EQ(seen.FilesTitle, "Disk Space Analysis - Number of Files Per Host");
    // The small tree is still left out in this mode: the two files are sub/b.bin and c.txt of the
    // large tree.
    EXPECT_EQ(seen.Files, 2u);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, "Harbrook hosts report saved.");

    int users = -1;
    uint64_t owned = 0;
    std::string usersTitle;
    client_test::OnModal<TRV_HbkUsersDlg>([&](TRV_HbkUsersDlg* window) {
        users = window->GetUserList()->topLevelItemCount();
        usersTitle = window->windowTitle().toStdString();
        owned = window->GetChartData()->GetTotal();
        window->GetChartTypeBox()->setCurrentIndex(1);
        TakeScreenshot(window, "user-statistics");
        window->accept();
    });
    // The two reports are still selected in the browser, so the total is held against the sum of
    // both trees again.
    browser.AnalyzeUsers();
    EXPECT_GE(users, 1);
    EXPECT_EQ(usersTitle, "Disk Space Analysis - Disk Space Per User");
    EXPECT_GE(owned, 25001u);
}

// A report made without owners: the per-user chart says why it is empty and
// where owners are turned on, in place of "NO DATA TO DISPLAY".
TEST_F(ClientReportsServer, ThePerUserChartOfReportsWithoutOwnersSaysHowToCollectThem)
{
    const std::filesystem::path tree = s_Server->Places.Dir() / "stats-no-owners";
    std::filesystem::create_directories(tree);
    std::ofstream(tree / "a.bin") << std::string(3000, 'a');

    Connection connection(s_Server);
    TRV_ClientReportsDlg browser(nullptr, &connection.Config, &connection.User, &connection.Client,
                                 &connection.Params, "harbrook", nullptr, connection.Server.get(), "127.0.0.1");
    ASSERT_EQ(browser.FillDialog(nullptr), 1);
    FakePrompt prompt;
    prompt.FileNames = {QString::fromStdString(Analyze(tree, "stats-no-owners.qrp"))};
    browser.ImportReports();
    QTreeWidget* view = browser.GetReportView();
    ASSERT_GE(view->topLevelItemCount(), 1);
    QTreeWidgetItem* newest = nullptr;
    // The newest report is found by the highest id, so the order of the rows does not matter. The
    // null check lets the first row start the comparison.
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (!newest || TRV_ClientReportsView::RowId(view->topLevelItem(i)) > TRV_ClientReportsView::RowId(newest))
            newest = view->topLevelItem(i);
    view->clearSelection();
    view->setCurrentItem(newest);

    // The starting text tells a handler that never ran from a window that gave no text, which is
    // stored as an empty string.
    std::string empty = "(none)";
    int users = -1;
    client_test::OnModal<TRV_HbkUsersDlg>([&](TRV_HbkUsersDlg* window) {
        users = window->GetUserList()->topLevelItemCount();
        const char* text = window->EmptyChartText();
        // A null pointer must not reach std::string, so it is turned into an empty text first.
        empty = text ? text : "";
        TakeScreenshot(window, "user-statistics-without-owners");
        window->accept();
    });
    browser.AnalyzeUsers();
    // Zero means that the window opened with no users; the starting -1 would mean that it did not
    // open.
    EXPECT_EQ(users, 0);
    // The three searches cover the reason, the utility's switch and the option's name. The wording
    // around them may change freely.
    EXPECT_NE(empty.find("NO USER NAMES IN THESE REPORTS"), std::string::npos) << empty;
    EXPECT_NE(empty.find("-show_users"), std::string::npos) << empty;
    EXPECT_NE(empty.find("\"Process and Show Files User Names\""), std::string::npos) << empty;
}
