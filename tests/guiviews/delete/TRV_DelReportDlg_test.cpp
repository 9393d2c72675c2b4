// The file delete report window: a report of the utility's delete run opens
// from its file with the run's totals and exports; the status line's
// colours, the facts listed (the optional ones only when set, texts with
// "%" unchanged), the delete method, the Errors button and the window's
// buttons with and without a parent.
#include <QApplication>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "charts/TRV_DataLabelEx.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "delete/TRV_DelReport.h"
#include "delete/TRV_DelReportDlg.h"
#include "delete/TRV_DelStatusView.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"

namespace {

// Each test gets a fresh configuration and user settings. Reports and windows take pointers to
// both, and as fixture members they outlive the objects a test makes in its body.
struct DelWindowFixture : ::testing::Test {
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};

    static std::string Fact(TRV_DelReportDlg& window, const char* label)
    {
        QTreeWidget* view = window.GetStatusView();
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            if (view->topLevelItem(i)->text(1) == label)
                return view->topLevelItem(i)->text(2).toStdString();
        }
        return "<none>";
    }
};

}  // namespace

TEST_F(DelWindowFixture, UtilityDeleteReportOpensWithItsTotalsAndExports)
{
    TempDir dir;
    std::string tree = dir / "tree";
    std::filesystem::create_directories(tree + "/sub");
    // Writes f0 (100 bytes) and f2 (300) at the top and f1 (200) and f3 (400) in "sub", so the run
    // has to go into subdirectories to reach four files. Each stream is a temporary, closed before
    // the utility starts.
    for (int i = 0; i < 4; ++i)
        std::ofstream(tree + (i % 2 ? "/sub/f" : "/f") + std::to_string(i)) << std::string(100 * (i + 1), 'x');
    ProgramRun run;
    // The report goes beside "tree", not into it, so the delete run can't remove its own report.
    run.Args = {"-delete", "-dir", tree, "-confirm", "-save_report", dir / "d.qrp", "-quiet"};
    ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(std::filesystem::exists(tree + "/f0"));

    int opened = 0;
    std::string deletedFiles;
    std::string method;
    // The opener shows the window modally, so the checks run from this callback: it copies the
    // values out while the window exists, then rejects it to let OpenReportFile return.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_DelReportDlg*>(modal)) {
            ++opened;
            // Index 4 picks the deleted files total; that the expected value is "4" as well comes
            // from the four files written above.
            deletedFiles = window->GetTotal(4)->GetValueString();
            method = Fact(*window, "Delete Method");
            TakeScreenshot(window, "file_delete_report");
            window->reject();
        }
    });
    ASSERT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &Config, &User, nullptr, nullptr, (dir / "d.qrp").c_str()),
              1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(deletedFiles, "4");
    EXPECT_EQ(method, "Default");

    // Exports of the loaded report, each in its format.
    TRV_DelReport report(&Config, &User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((dir / "d.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_DelReportDlg window(nullptr, &Config, &User, nullptr, &report);
    window.FillDialog();
    FakePrompt prompt;
    // An export shows a progress dialog that has to be closed. The button is clicked once it reads
    // "Close", as under another text the click could mean something else.
    ModalDriver closer([](QWidget* modal) {
        if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
            if (progress->GetButton()->text() == "Close")
                progress->GetButton()->click();
        }
    });
    struct Case {
        void (TRV_DelReportDlg::*Export)();
        const char* Caption;
        const char* File;
        const char* Holds;
    } cases[] = {
        {&TRV_DelReportDlg::ExportTextReport, "Save Text Report", "d.txt", "Deleted Files"},
        {&TRV_DelReportDlg::ExportCsvReport, "Save CSV Report", "d.csv", "Deleted Files"},
        {&TRV_DelReportDlg::ExportHtmlReport, "Save Html Report", "d.html", "<html"},
        {&TRV_DelReportDlg::ExportJsonReport, "Save JSON Report", "d.json", "{"},
        {&TRV_DelReportDlg::ExportXmlReport, "Save XML Report", "d.xml", "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // The name has to be set before the export runs, because the export asks the prompt where
        // to write. Captions and proposals pile up over the loop, hence back().
        prompt.FileName = QString::fromStdString(dir / c.File);
        (window.*c.Export)();
        ASSERT_FALSE(prompt.Captions.empty());
        EXPECT_EQ(prompt.Captions.back(), c.Caption);
        // extension() keeps the dot, so ".csv" becomes "csv" here.
        const std::string extension = std::filesystem::path(c.File).extension().string().substr(1);
        EXPECT_TRUE(IsProposedReportName(prompt.Proposals.back(), "Harbrook File Delete Report", extension))
            << prompt.Proposals.back();
        EXPECT_NE(ReadText(dir / c.File).find(c.Holds), std::string::npos);
    }
}

TEST_F(DelWindowFixture, StatusLineColours)
{
    struct Case {
        uint32_t Process;
        // The mapping is many to one: process codes 17 and 22 share kind 4, and 24 and 0 share
        // kind 5.
        uint32_t Kind;
    } cases[] = {{1, 3}, {17, 4}, {22, 4}, {24, 5}, {0, 5}, {10, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_DelReportDlg::StatusKind(c.Process), c.Kind) << c.Process;
    TRV_DelReport report(&Config, &User, nullptr);
    report.SetCommandName("Clean Up");
    report.SetStatusString("Operation Failed");
    report.SetProcessStatus(0);
    TRV_DelReportDlg window(nullptr, &Config, &User, nullptr, &report);
    // Read without FillDialog, so the command name and status string must already be joined by
    // then.
    EXPECT_EQ(window.GetStatusText().toStdString(), "Clean Up - Operation Failed");
}

TEST_F(DelWindowFixture, FactsListedAndOptionalRows)
{
    struct Case {
        const char* GlobalId;
        const char* ResultsSignature;
        // Thirteen rows are fixed, and an empty optional text adds none: a global id makes 14, and
        // a results signature on top of it makes 15.
        int Rows;
    } cases[] = {
        {"", "", 13},
        {"abc123", "", 14},
        {"abc123", "sig%d%s", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rows);
        TRV_DelReport report(&Config, &User, nullptr);
        report.SetGlobalId(c.GlobalId);
        report.SetResultsSignature(c.ResultsSignature);
        // Used as a printf format, these texts would ask for arguments nobody passed, so the rows
        // must show them as plain data.
        report.SetHostName("host%s%n");
        report.SetInputDescription("/srv/100% full");
        report.SetTotalFiles(12);
        TRV_DelReportDlg window(nullptr, &Config, &User, nullptr, &report);
        window.FillDialog();
        EXPECT_EQ(window.GetStatusView()->topLevelItemCount(), c.Rows);
        EXPECT_EQ(Fact(window, "Host Name"), "host%s%n");
        EXPECT_EQ(Fact(window, "Inputs Description"), "/srv/100% full");
        EXPECT_EQ(Fact(window, "Delete Method"), "Default");
        EXPECT_EQ(Fact(window, "Errors"), "0");
        EXPECT_STREQ(window.GetTotal(1)->GetValueString(), "12");
        // The row count doubles as the sign that this case set a signature.
        if (c.Rows == 15) {
            EXPECT_EQ(Fact(window, "Results Signature"), "sig%d%s");
        }
        // No error count was set, so the row says "0" and there is nothing for the button to open.
        EXPECT_FALSE(window.GetErrorsButton()->isEnabled());
    }
}

TEST_F(DelWindowFixture, ErrorsButtonAndWindowButtons)
{
    TRV_DelReport report(&Config, &User, nullptr);
    // Set before the windows are built: the button is checked below without a call to FillDialog.
    report.SetErrorCount(2);
    // Declared before the child, so it is destroyed after it. The other way round, the parent's
    // destructor would delete a child that lives on the stack.
    QWidget parent;
    TRV_DelReportDlg child(&parent, &Config, &User, nullptr, &report);
    TRV_DelReportDlg alone(nullptr, &Config, &User, nullptr, &report);
    EXPECT_TRUE(child.GetErrorsButton()->isEnabled());
    // With a parent the window can be maximized but not minimized; standing alone it offers both
    // buttons.
    EXPECT_TRUE(child.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(child.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(alone.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(alone.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(alone.size(), QSize(560, 480));
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_DELETE), 1);
}
