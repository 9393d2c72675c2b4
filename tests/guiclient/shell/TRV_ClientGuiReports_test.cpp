// The main window's report database entry against reports the utility
// stored: two "harbrook -analyze -save_to_database" runs, then "View SQL
// Database Reports ..." lists both, newest first, with the totals the
// utility stored, and the hosts analysis of a single host says so.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "shell/TRV_ClientGui.h"

namespace {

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

TEST(ClientGuiReports, TheReportDatabaseWindowListsTheUtilitysReportsNewestFirst)
{
    client_test::ClientServer places;
    const std::string tree = places.Places.Dir() / "tree";
    std::filesystem::create_directories(tree + "/a");
    places.Places.Dir().WriteFile("tree/a/one.txt", std::string(3000, 'x'));
    for (int run = 0; run < 2; ++run) {
        if (run == 1)
            places.Places.Dir().WriteFile("tree/a/two.txt", std::string(5000, 'y'));
        ProgramRun analyze;
        analyze.Args = {"-analyze", "-dir", tree, "-save_to_database"};
        analyze.Env = places.Places.Env;
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, analyze);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        ASSERT_NE(result.Output.find("Export Successfully Completed."), std::string::npos) << result.Output;
    }
    FakePrompt prompt;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    ASSERT_EQ(window.InitGui(), 1);
    QAction* entry = FindEntry(&window, "View SQL Database Reports ...");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    std::vector<std::string> files;
    std::string title;
    bool shown = false;
    client_test::OnModal<TRV_SqlReportsDlg>([&](TRV_SqlReportsDlg* reports) {
        shown = true;
        title = reports->windowTitle().toStdString();
        TRV_SqlTreeView* view = reports->GetReportView();
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            files.push_back(view->topLevelItem(i)->text(5).toStdString());
        // The hosts analysis over one host's reports says why it shows nothing.
        prompt.Messages.clear();
        reports->ViewHosts();
        EXPECT_EQ(prompt.Messages.size(), 1u);
        TakeScreenshot(reports, "reportdb-client-window");
        reports->reject();
    });
    entry->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, "Report Database");
    // The second run saw two files, the first one.
    EXPECT_EQ(files, std::vector<std::string>({"2", "1"}));
}
