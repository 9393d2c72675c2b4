// Saving an analysis summary from a reports browser's rows: no rows is
// said, a cancelled chart choice or file question writes nothing, and the
// chosen charts of the stored reports go into the file asked for.
#include <QApplication>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/space/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "reportdocs/TRV_HbkReportWorker.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "summary/TRV_SummaryReportCommand.h"
#include "summary/TRV_SummaryReportDlg.h"

namespace {

struct SummaryCommandFixture : space_test::SizeReportFixture {};

}  // namespace

TEST_F(SummaryCommandFixture, WritesTheChosenChartsOfTheRows)
{
    // The data directory is set before the manager starts, so the report stored below goes into
    // the test's own directory.
    User.SetDataDirectory((Dir.Path() + "/store").c_str());
    TRV_HbkReportManager manager(&Config, &User, &Params);
    ASSERT_EQ(manager.Init(), 1);
    uint32_t id = 0;
    // AddReport hands back the id under which the index then finds the row's info.
    ASSERT_EQ(manager.AddReport(&Report, nullptr, &id), 1);
    TRV_HbkReportInfo* info = nullptr;
    ASSERT_EQ(manager.GetReportIndex()->GetReportInfo(id, &info), 1);
    TRV_List<TRV_HbkReportInfo*> rows;
    FakePrompt prompt;
    TRV_HbkReportWorker worker(&Config, &User, &Params, &manager);

    // No rows: said, nothing asked.
    EXPECT_EQ(TRV_SummaryReportCommand::Run(nullptr, &worker, &rows, 2), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No data to save a summary report.");
    rows.AddItemToTail(info);

    // The chart choice cancelled, then the file question cancelled.
    {
        // The block ends this driver before the accepting one is made, otherwise both would answer
        // the same dialog.
        ModalDriver cancel([](QWidget* modal) {
            if (auto* dialog = dynamic_cast<TRV_SummaryReportDlg*>(modal))
                dialog->reject();
        });
        EXPECT_EQ(TRV_SummaryReportCommand::Run(nullptr, &worker, &rows, 2), 0);
    }
    // A cancelled chart choice ends the run before the file chooser is reached.
    EXPECT_TRUE(prompt.Captions.empty());
    uint32_t offered = 0;
    // This driver lives to the end of the test and serves both runs below. It reads the checked
    // flags before the click on Save closes the dialog.
    ModalDriver accept([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<TRV_SummaryReportDlg*>(modal)) {
            offered = dialog->GetSelectedFlags();
            dialog->GetButton("Save")->click();
        }
    });
    // The prompt has no file name yet, which counts as a cancelled chooser: the question is
    // recorded, but Run returns 0.
    EXPECT_EQ(TRV_SummaryReportCommand::Run(nullptr, &worker, &rows, 2), 0);
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Enter Report File Name");
    EXPECT_NE(prompt.Proposals[0].find("/Harbrook Summary Report "), std::string::npos) << prompt.Proposals[0];
    // The format 2 given to Run shows in the proposed name, whose last four characters are
    // compared, and in the filter.
    EXPECT_EQ(prompt.Proposals[0].substr(prompt.Proposals[0].size() - 4), ".csv");
    EXPECT_EQ(prompt.Filters[0], "CSV Files (*.csv)");
    // The command opens the dialog with just the lowest flag checked.
    EXPECT_EQ(offered, 1u);

    const std::string file = Dir.Path() + "/summary.csv";
    prompt.FileName = QString::fromStdString(file);
    // Only the file name differs from the run before, and now Run returns 1.
    ASSERT_EQ(TRV_SummaryReportCommand::Run(nullptr, &worker, &rows, 2), 1);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Reports Included in the Summary"), std::string::npos) << text;
    // An extension in the text shows that chart values of the stored report were written, not just
    // the list of reports.
    EXPECT_NE(text.find("TXT"), std::string::npos) << text;
}
