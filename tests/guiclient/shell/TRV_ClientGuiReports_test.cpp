// The main window's report database entry opens the connected server's
// report database: with the server's database switched off it says how to
// switch it on, a data source this computer cannot open shows the driver's
// text, and over the reports the utility stored there (two
// "harbrook -analyze -save_to_database" runs and a third under another host
// name) it lists them newest first, the per-host window's file counts being
// the totals the utility printed for each host's newest run. The result
// windows it opens stand beside the live main window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include "ClientTestSupport.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "size/TRV_HbkSizeDlg.h"
#include "reportdb/TRV_SqlHostsDlg.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "results/TRV_ResultWindowOpener.h"
#include "shell/TRV_ClientConfigCopy.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "size/TRV_HbkSizeDlg.h"

namespace {

// The number after "Total Files        - " in the utility's output.
std::string TotalFiles(const std::string& output)
{
    const std::string key = "Total Files        - ";
    const size_t at = output.find(key);
    if (at == std::string::npos)
        return "";
    return output.substr(at + key.size(), output.find('\n', at) - at - key.size());
}

QAction* FindEntry(TRV_ClientGui* window, const char* text)
{
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

}  // namespace

TEST(ClientGuiReports, TheReportDatabaseWindowOpensTheServersDatabase)
{
    client_test::ConnectedClient client;
    client_test::ClientServer& places = client.Server;
    // The server stores its reports in the utility's database file; the
    // client's own configuration names no database.
    std::filesystem::create_directories(places.Places.Env["HARBROOK_STATE_DIR"]);
    const std::string database = places.Places.Env["HARBROOK_STATE_DIR"] + "/harbrook_reports.db";
    places.Places.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        user->SetEnableOdbc(1);
        user->SetOdbcDataSource(("Driver=SQLite3;Database=" + database).c_str());
    });
    const std::string tree = places.Places.Dir() / "tree";
    std::filesystem::create_directories(tree + "/a");
    places.Places.Dir().WriteFile("tree/a/one.txt", std::string(3000, 'x'));
    std::filesystem::create_directories(places.Places.Dir() / "other");
    for (const char* name : {"other/x", "other/y", "other/z"})
        places.Places.Dir().WriteFile(name, "data");
    std::vector<std::string> printed;
    for (int run = 0; run < 3; ++run) {
        if (run == 1)
            places.Places.Dir().WriteFile("tree/a/two.txt", std::string(5000, 'y'));
        ProgramRun analyze;
        analyze.Args = {"-analyze", "-dir", tree, "-save_to_database"};
        if (run == 2)
            analyze.Args = {"-analyze", "-dir", places.Places.Dir() / "other", "-save_to_database", "-host",
                            "otherhost"};
        analyze.Env = places.Places.Env;
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, analyze);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        ASSERT_NE(result.Output.find("Export Successfully Completed."), std::string::npos) << result.Output;
        printed.push_back(TotalFiles(result.Output));
    }
    ASSERT_EQ(printed, std::vector<std::string>({"1", "2", "3"}));
    ASSERT_TRUE(client.Start());
    FakePrompt& prompt = client.Prompt;
    TRV_ClientGui& window = *client.Window;
    QAction* entry = FindEntry(&window, "View SQL Database Reports ...");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());

    // The server's copy decides, not the client's own configuration.
    TRV_HbkConfigUser* server = window.GetServerUserConfig();
    ASSERT_NE(server, nullptr);
    const std::string source = server->GetOdbcDataSource();
    ASSERT_EQ(source, "Driver=SQLite3;Database=" + database);
    struct Refused {
        int Enable;
        const char* Source;
        QMessageBox::Icon Icon;
        const char* Title;
        const char* Text;
    };
    const Refused refused[] = {
        {0, source.c_str(), QMessageBox::Information, "Message",
         "In order to enable the reports database, open the 'Options' dialog\n"
         "and specify a valid ODBC data source, user name and password."},
        {1, "DSN=harbrook-no-such-source", QMessageBox::Critical, "Error",
         "Unable to connect to the specified ODBC data source:\n\n"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.Source);
        server->SetEnableOdbc(c.Enable);
        server->SetOdbcDataSource(c.Source);
        prompt.Messages.clear();
        // A window that opens all the same is closed again (the timer ends
        // with the case).
        bool opened = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* reports = dynamic_cast<TRV_SqlReportsDlg*>(QApplication::activeModalWidget())) {
                opened = true;
                reports->reject();
            }
        });
        closer.start(20);
        entry->trigger();
        EXPECT_FALSE(opened);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Icon, c.Icon);
        EXPECT_EQ(prompt.Messages[0].Title, c.Title);
        EXPECT_EQ(prompt.Messages[0].Text.rfind(c.Text, 0), 0u) << prompt.Messages[0].Text;
        // The driver's own text follows the refusal.
        EXPECT_GE(prompt.Messages[0].Text.size(), strlen(c.Text));
    }
    server->SetEnableOdbc(1);
    server->SetOdbcDataSource(source.c_str());
    prompt.Messages.clear();
    std::vector<std::string> files;
    std::string title;
    std::map<std::string, std::string> perHost;
    bool shown = false;
    client_test::OnWindow<TRV_SqlReportsDlg>([&](TRV_SqlReportsDlg* reports) {
        shown = true;
        title = reports->windowTitle().toStdString();
        TRV_SqlTreeView* view = reports->GetReportView();
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            files.push_back(view->topLevelItem(i)->text(5).toStdString());
        TakeScreenshot(reports, "reportdb-client-window");
        // The per-host file counts: the machine's newest run saw two files,
        // otherhost's three.
        client_test::OnModal<TRV_SqlHostsDlg>([&](TRV_SqlHostsDlg* hosts) {
            hosts->GetChartModeBox()->setCurrentIndex(1);
            for (auto* node = hosts->GetChartData()->GetValueList()->GetHead(); node; node = node->m_Next)
                perHost[node->m_Item->Name] = std::to_string(node->m_Item->Value);
            hosts->accept();
        });
        reports->ViewHosts();
        reports->reject();
    });
    entry->trigger();
    // The window stands beside the main window.
    ASSERT_TRUE(WaitUntil([&] { return shown; }));
    EXPECT_EQ(title, "Report Database");
    EXPECT_EQ(files, std::vector<std::string>({"3", "2", "1"}));
    ASSERT_EQ(perHost.size(), 2u);
    EXPECT_EQ(perHost["otherhost"], printed[2]);
    for (const auto& [host, count] : perHost) {
        if (host != "otherhost") {
            EXPECT_EQ(count, printed[1]) << host;
        }
    }
}

// Two report files opened from the main window stand beside it, modeless:
// the window keeps polling (the command row follows a run the utility
// starts), answers clicks, survives a disconnect and a connect under them,
// and closing it closes them.
TEST(ClientGuiReports, ResultWindowsStandBesideALiveMainWindow)
{
    client_test::ConnectedClient client({.Commands = {"Home Space"}});
    ASSERT_TRUE(client.Start());
    client_test::ClientServer& server = client.Server;
    FakePrompt& prompt = client.Prompt;
    std::unique_ptr<TRV_ClientGui>& window = client.Window;
    std::vector<std::string> reports;
    for (const char* name : {"first", "second"}) {
        const std::string tree = server.Places.Dir() / name;
        std::filesystem::create_directories(tree + "/sub");
        server.Places.Dir().WriteFile(std::string(name) + "/sub/a.bin", std::string(4000, 'a'));
        ProgramRun run;
        run.Env = server.Places.Env;
        run.Args = {"-analyze", "-dir", tree, "-save_report", tree + ".qrp", "-quiet"};
        ASSERT_EQ(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);
        reports.push_back(tree + ".qrp");
    }
    QTreeWidgetItem* row = window->GetCommandView()->topLevelItem(0);
    const QString statusBefore = row->text(4);

    // File > Open Report File, twice: each call returns with its window up.
    for (const std::string& report : reports) {
        prompt.FileName = QString::fromStdString(report);
        window->OpenReportFile();
    }
    std::vector<QWidget*> open = window->GetResultWindows();
    ASSERT_EQ(open.size(), 2u);
    std::vector<QPointer<QWidget>> watched;
    for (QWidget* shown : open) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->isModal());
        EXPECT_NE(dynamic_cast<TRV_HbkSizeDlg*>(shown), nullptr);
        watched.emplace_back(shown);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TakeScreenshot(open[1], "result-window-beside-main");

    // The poll goes on beneath them: a run of the command shows in its row.
    ASSERT_EQ(server.Harbrook({"-server_execute", "Home Space", "-wait"}).ExitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return row->text(4) != statusBefore && row->text(2) != "NA"; }))
        << row->text(4).toStdString();
    // The main window answers a click.
    window->GetCommandView()->clearSelection();
    const QRect place = window->GetCommandView()->visualItemRect(row);
    QWidget* viewport = window->GetCommandView()->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(place.center()), viewport->mapToGlobal(QPointF(place.center())),
                          Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &click);
    }
    EXPECT_TRUE(row->isSelected());

    // A disconnect and a connect under them change nothing for them.
    window->Disconnect();
    window->DefaultConnect();
    ASSERT_NE(window->GetInterface(), nullptr);
    EXPECT_EQ(window->GetResultWindows().size(), 2u);
    for (const QPointer<QWidget>& shown : watched) {
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown->isVisible());
        shown->repaint();
    }
    // One closed by the user goes; the other goes with the main window.
    watched[0]->close();
    EXPECT_TRUE(WaitUntil([&] { return watched[0].isNull(); }));
    EXPECT_EQ(window->GetResultWindows().size(), 1u);
    window->close();
    EXPECT_FALSE(watched[1]->isVisible());
    window.reset();
    EXPECT_TRUE(watched[1].isNull());
    server.Stop();
}

// With the defaults (no data source named anywhere, the ODBC interface off,
// no user name) the client shows and stores the reports of the server's
// embedded database, the one the utility stores its runs in.
TEST(ClientGuiReports, TheDefaultsShowAndStoreTheServersEmbeddedDatabase)
{
    client_test::ConnectedClient client;
    client_test::ClientServer& places = client.Server;
    const std::string state = places.Places.Env["HARBROOK_STATE_DIR"];
    std::filesystem::create_directories(state);
    const std::string tree = places.Places.Dir() / "tree";
    std::filesystem::create_directories(tree + "/a");
    places.Places.Dir().WriteFile("tree/a/one.txt", std::string(3000, 'x'));
    ProgramRun analyze;
    analyze.Args = {"-analyze", "-dir", tree, "-save_to_database", "-save_report",
                    places.Places.Dir() / "space.qrp"};
    analyze.Env = places.Places.Env;
    const ProgramResult stored = RunProgram(HBK_CLI_PROGRAM, analyze);
    ASSERT_EQ(stored.ExitCode, 0) << stored.Output;
    ASSERT_NE(stored.Output.find("Export Successfully Completed."), std::string::npos) << stored.Output;
    ASSERT_TRUE(client.Start());
    FakePrompt& prompt = client.Prompt;
    TRV_ConfigObj& params = client.Params;
    TRV_ClientGui& window = *client.Window;
    // This computer's own embedded database is another: what the window
    // shows and stores is the server's.
    server_test::ScopedVariable elsewhere("HARBROOK_STATE_DIR", places.Places.Dir() / "client-state");
    TRV_HbkConfigUser* server = window.GetServerUserConfig();
    EXPECT_STREQ(server->GetOdbcDataSource(), "");
    EXPECT_EQ(server->GetEnableOdbc(), 0);
    EXPECT_EQ(std::string(server->GetReportDatabase()), "Driver=SQLite3;Database=" + state + "/harbrook_reports.db");

    // The utility's run is listed.
    auto listed = [&] {
        int rows = -1;
        client_test::OnWindow<TRV_SqlReportsDlg>([&](TRV_SqlReportsDlg* reports) {
            rows = reports->GetReportView()->topLevelItemCount();
            TakeScreenshot(reports, "reportdb-client-defaults");
            reports->reject();
        });
        FindEntry(&window, "View SQL Database Reports ...")->trigger();
        // The window stands beside the main window.
        WaitUntil([&] { return rows >= 0; });
        return rows;
    };
    EXPECT_EQ(listed(), 1);
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;

    // "Save to SQL Database" from a result window lands in the same
    // database: the utility's second run is listed beside the first.
    places.Places.Dir().WriteFile("tree/a/two.txt", std::string(5000, 'y'));
    analyze.Args = {"-analyze", "-dir", tree, "-save_report", places.Places.Dir() / "second.qrp"};
    const ProgramResult second = RunProgram(HBK_CLI_PROGRAM, analyze);
    ASSERT_EQ(second.ExitCode, 0) << second.Output;
    // Opened over copies of the server's configuration, as a task's results
    // are.
    std::shared_ptr<TRV_ClientConfigCopy> copy =
        TRV_ClientConfigCopy::Make(window.GetServerConfig(), window.GetServerUserConfig(), &params);
    ASSERT_NE(copy, nullptr);
    TRV_HbkSizeDlg* results = nullptr;
    TRV_ResultWindowOwner owner;
    owner.Keep = copy;
    owner.Opened = [&](QWidget* shown) { results = dynamic_cast<TRV_HbkSizeDlg*>(shown); };
    ASSERT_EQ(TRV_ResultWindowOpener::OpenReportFile(&window, &copy->Config, copy->User.get(), &params, nullptr,
                                                     (places.Places.Dir() / "second.qrp").c_str(), 0, &owner),
              1);
    ASSERT_NE(results, nullptr);
    {
        ModalDriver driver([](QWidget* modal) {
            if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
                if (progress->GetButton()->isEnabled())
                    progress->GetButton()->click();
            }
        });
        EXPECT_EQ(results->DoSaveToDatabase(3, 10), 1);
    }
    results->close();
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;
    EXPECT_EQ(listed(), 2);
}
