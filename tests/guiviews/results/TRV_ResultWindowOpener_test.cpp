// Opening report files: a duplicates report file opens its window with its
// sets; an unreadable file, a type without a window and a report without
// duplicates are said and open nothing.
#include <QApplication>

#include <gtest/gtest.h>

#include "classification/TRV_ClsResultsModel.h"
#include "classification/TRV_HbkClsDlg.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "duplicates/TRV_DupSetModel.h"
#include "duplicates/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_ResultWindowOpener.h"

namespace {

TEST(TRV_ResultWindowOpener, DuplicatesReportFileOpensItsWindow)
{
    TempDir dir;
    std::string tree = MakeFiveSetTree(dir);
    ProgramResult result = RunDuplicates(tree, dir / "d.qrp", dir / "d.txt");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    int rows = -1;
    std::string title;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_HbkDupDlg*>(modal)) {
            if (window->GetModel()->rowCount() == 5) {
                rows = 5;
                title = window->windowTitle().toStdString();
                window->accept();
            }
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, (dir / "d.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(title, "Duplicate Files");
}

TEST(TRV_ResultWindowOpener, ClassificationReportFileOpensItsWindow)
{
    TempDir dir;
    std::string tree = MakeFiveSetTree(dir);
    ProgramRun run;
    run.Args = {"-classify", "-dir", tree, "-save_report", dir / "c.qrp", "-quiet"};
    ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    int rows = -1;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_HbkClsDlg*>(modal)) {
            rows = window->GetModel()->rowCount();
            window->accept();
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, (dir / "c.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 2);
}

TEST(TRV_ResultWindowOpener, FilesWithoutAWindowAreSaid)
{
    TempDir dir;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_DupReport empty(&config, &user, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(empty.Save((dir / "empty.qrp").c_str(), nullptr, nullptr, &error), 1);
    dir.WriteFile("junk.qrp", "not a report\n");
    struct Case {
        std::string Path;
        const char* Title;
        const char* Starts;
    } cases[] = {
        {dir / "missing.qrp", "Error", "Cannot read report file - "},
        {dir / "junk.qrp", "Error", "Cannot read report file - "},
        {dir / "empty.qrp", "Message", "The report holds no duplicate files."},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, c.Path.c_str()), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u) << c.Path;
        EXPECT_EQ(prompt.Messages[0].Title, c.Title);
        EXPECT_EQ(prompt.Messages[0].Text.rfind(c.Starts, 0), 0u) << prompt.Messages[0].Text;
    }
}

}  // namespace
