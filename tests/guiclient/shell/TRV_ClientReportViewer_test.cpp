// The stand-alone report viewer (hbkgui -vdr FILE): a disk space report the
// utility saved opens in its window; a file that is no report is refused
// with the opener's message.
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "cli/ProgramRunner.h"
#include "configobj/TRV_ConfigObj.h"
#include "shell/TRV_ClientReportViewer.h"
#include "space/TRV_HbkSizeDlg.h"
#include "support/TempDir.h"

TEST(ClientReportViewer, OpensADiskSpaceReportFileAndRefusesOthers)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "data/sub");
    std::ofstream(dir / "data/sub/a.bin") << std::string(5000, 'a');
    std::ofstream(dir / "data/b.txt") << "hello";
    ProgramRun run;
    run.Env["HOME"] = dir.Path();
    run.Env["HARBROOK_STATE_DIR"] = dir.Path();
    run.Args = {"-analyze", "-dir", dir / "data", "-save_report", dir / "space.qrp", "-quiet"};
    ASSERT_EQ(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);

    TRV_ConfigObj params("Params", nullptr);
    std::string shown;
    client_test::OnModal<TRV_HbkSizeDlg>([&](TRV_HbkSizeDlg* window) {
        shown = window->GetPathLabel()->text().toStdString();
        TakeScreenshot(window, "report-viewer-disk-space");
        window->accept();
    });
    EXPECT_EQ(TRV_ClientReportViewer::Run(&params, (dir / "space.qrp").c_str()), 0);
    EXPECT_EQ(shown, dir / "data");

    FakePrompt prompt;
    std::ofstream(dir / "plain.qrp") << "not a report";
    EXPECT_EQ(TRV_ClientReportViewer::Run(&params, (dir / "plain.qrp").c_str()), 1);
    EXPECT_EQ(TRV_ClientReportViewer::Run(&params, (dir / "nothere.qrp").c_str()), 1);
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Cannot read report file - " + (dir / "nothere.qrp"));
}
