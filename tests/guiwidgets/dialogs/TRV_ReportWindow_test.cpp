// The one save of the report windows: a menu entry's file question
// proposes "<base name> <date and time>.<extension>" with the entry's
// caption and filter, and no name chosen starts nothing; a save the user
// cancels on its progress (Cancel or Escape) stops the job, says so and
// keeps the file as it was; a finished one writes the file and says
// nothing; a store with the report database switched off is refused in
// words before any job starts.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dialogs/TRV_ReportWindow.h"
#include "dup/TRV_DupReport.h"
#include "guiwidgets/GateReporter.h"
#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"

namespace {

class MenuWindow : public TRV_ReportWindow {
public:
    MenuWindow(TRV_HbkConfig* config, TRV_HbkConfigUser* user, TRV_DupReport* report)
        : TRV_ReportWindow(nullptr, Qt::WindowFlags(), config, user, nullptr, report), m_Report(report)
    {
    }
    int SaveText()
    {
        GateReporter reporter(GetConfig(), GetUserConfig(), nullptr);
        return SaveReportAs(&reporter, "Harbrook Test Report", "Save Text Report", "txt", "Text Files (*.txt)",
                            [&](const char* path) {
                                ++Started;
                                return reporter.StartExport(m_Report, TRV_REPORT_FORMAT_TEXT, 1, path);
                            });
    }
    int Store()
    {
        GateReporter reporter(GetConfig(), GetUserConfig(), nullptr);
        return StoreReportJob(&reporter, [&](TRV_SqlManager* sql) {
            ++Started;
            return reporter.StartProcess(sql, m_Report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE);
        });
    }
    int Started = 0;

private:
    TRV_DupReport* m_Report;
};

struct ReportWindowTest : ::testing::Test {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_DupReport Report{&Product, nullptr, nullptr};
    TempDir Dir;
    void TearDown() override { GateReporter::Endless = 0; }
};

}  // namespace

TEST_F(ReportWindowTest, TheFileQuestionAndAFinishedSave)
{
    Report.SetReportTitle("Menu Save");
    FakePrompt prompt;
    MenuWindow window(&Product, &User, &Report);
    // No name chosen: no job.
    EXPECT_EQ(window.SaveText(), 0);
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Text Report");
    EXPECT_EQ(prompt.Filters[0], "Text Files (*.txt)");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals[0], "Harbrook Test Report", "txt")) << prompt.Proposals[0];
    EXPECT_EQ(window.Started, 0);

    // A repeated separator of the chosen name is folded.
    const std::string target = Dir / "saved.txt";
    prompt.FileName = QString::fromStdString(Dir.Path() + "//saved.txt");
    ModalDriver driver([](QWidget* modal) {
        auto* progress = qobject_cast<TRV_ProgressDlg*>(modal);
        if (progress && !progress->IsPolling())
            progress->GetButton()->click();
    });
    EXPECT_EQ(window.SaveText(), 1);
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;
    EXPECT_EQ(ReadWholeFile(target), "Menu Save\nline\nline\nline\n");
}

TEST_F(ReportWindowTest, CancelOrEscapeStopsTheSaveAndKeepsTheOldFile)
{
    GateReporter::Endless = 1;
    for (const ProgressLeave& c : kProgressLeaves) {
        const std::string target = Dir / (std::string(c.Name) + ".txt");
        std::ofstream(target) << "the report saved before\n";
        FakePrompt prompt;
        prompt.FileName = QString::fromStdString(target);
        ModalDriver driver([&](QWidget* modal) {
            if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal))
                c.Leave(progress);
        });
        MenuWindow window(&Product, &User, &Report);
        EXPECT_EQ(window.SaveText(), 0) << c.Name;
        EXPECT_EQ(window.Started, 1) << c.Name;
        ASSERT_EQ(prompt.Messages.size(), 1u) << c.Name;
        EXPECT_EQ(prompt.Messages[0].Text, "Operation Canceled") << c.Name;
        EXPECT_EQ(ReadWholeFile(target), "the report saved before\n") << c.Name;
    }
}

TEST_F(ReportWindowTest, AStoreWithTheDatabaseSwitchedOffIsRefused)
{
    User.SetOdbcDataSource("DSN=harbrook-reports");
    User.SetEnableOdbc(0);
    FakePrompt prompt;
    MenuWindow window(&Product, &User, &Report);
    EXPECT_EQ(window.Store(), 0);
    EXPECT_EQ(window.Started, 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "In order to enable database export, open the 'Options' dialog\n"
                                       "and specify a valid ODBC data source, user name and password.");
}
