// What the disk space window's list leaves out: a report the utility saved
// with fewer items per directory than a directory has says how many of how
// many it shows and how to see them all; a list limited to its top items
// offers to show all of them; a complete list says nothing.
#include <QLabel>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "guiwidgets/GuiTest.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeViewModel.h"
#include "support/TempDir.h"

namespace {

struct ShownItemsFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    TRV_SizeReport Report{&Config, &User, nullptr};
    std::string Root;

    // "big" holds 100 files, "few" 5 and a subdirectory; the report keeps
    // at most 10 items per directory.
    void SetUp() override
    {
        Root = Dir / "tree";
        std::filesystem::create_directories(Root + "/big");
        std::filesystem::create_directories(Root + "/few/sub");
        for (int i = 1; i <= 100; ++i)
            std::ofstream(Root + "/big/f" + std::to_string(i) + ".bin") << std::string(static_cast<size_t>(i), 'x');
        for (int i = 1; i <= 4; ++i)
            std::ofstream(Root + "/few/g" + std::to_string(i) + ".txt") << std::string(static_cast<size_t>(i), 'y');
        std::ofstream(Root + "/few/sub/h.txt") << "z";
        ProgramRun run;
        run.Args = {"-analyze", "-dir", Root, "-files_per_dir", "10", "-save_report", Dir / "space.qrp", "-quiet"};
        run.Env = {{"HOME", Dir.Path()}, {"HARBROOK_STATE_DIR", Dir.Path()}};
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "space.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }
};

}  // namespace

TEST_F(ShownItemsFixture, TheListSaysWhatItLeavesOut)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_EQ(window.GetPathLabel()->text().toStdString(), Root);
    EXPECT_TRUE(window.GetShownLabel()->text().isEmpty()) << window.GetShownLabel()->text().toStdString();

    // The report kept the 10 largest of the 100 files.
    ASSERT_EQ(window.OpenDirectory("big"), 1);
    EXPECT_EQ(window.GetSizeModel()->GetShownCount(), 10);
    EXPECT_EQ(window.GetShownLabel()->text().toStdString(),
              "Showing 10 of 100 items - analyze with a larger \"Max Files Per Dir:\" to see all");
    EXPECT_FALSE(window.GetShownLabel()->toolTip().isEmpty());
    window.resize(1000, 400);
    TakeScreenshot(&window, "size_window_items_left_out");

    // All five items of "few" are there; a list of its top 3 offers the rest.
    window.GoUp();
    ASSERT_EQ(window.OpenDirectory("few"), 1);
    EXPECT_TRUE(window.GetShownLabel()->text().isEmpty()) << window.GetShownLabel()->text().toStdString();
    window.GetSizeModel()->SetDirectory(window.GetCurrentDirectory(), Report.GetSortingMode(), 0, 3);
    window.UpdateStatusString();
    EXPECT_EQ(window.GetShownLabel()->text().toStdString(), "Showing 3 of 5 items - <a href=\"all\">Show all items</a>");
    emit window.GetShownLabel()->linkActivated("all");
    EXPECT_EQ(window.GetSizeModel()->GetShownCount(), 5);
    EXPECT_TRUE(window.GetShownLabel()->text().isEmpty()) << window.GetShownLabel()->text().toStdString();
}
