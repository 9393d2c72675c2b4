// The stand-alone report viewer (hbkgui -vdr FILE): a disk space report the
// utility saved opens in its window; a file that is no report is refused
// with the opener's message.
#include <QLabel>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "cli/ProgramRunner.h"
#include "configobj/TRV_ConfigObj.h"
#include "guiwidgets/GuiTest.h"
#include "shell/TRV_ClientReportViewer.h"
#include "size/TRV_HbkSizeDlg.h"
#include "support/TempDir.h"

// The command-line program makes a real report first, then the viewer runs inside the test
// process. Run blocks while its window is open, so the handler that reads the label and accepts
// the window has to be set before the call. Run returns 0 for the report and 1 for each of the two
// refused files.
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
    // A hard stop, because every later step needs space.qrp.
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
    // Both refusals, the plain text file and the missing one, must each have given one message.
    // The count is asserted so that Messages[1], the missing file's, can be read.
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Cannot read report file - " + (dir / "nothere.qrp"));
}

// hbkgui -vdr FILE ended by SIGTERM or SIGINT closes its window in order
// and exits 0, as the main window does; a signal that comes before the
// window shows closes it as it opens.
TEST(ClientReportViewer, AStopSignalClosesTheViewerInOrder)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/a.bin") << std::string(500, 'a');
    std::map<std::string, std::string> env = {{"HOME", dir.Path()}, {"HARBROOK_STATE_DIR", dir.Path()},
                                              {"XDG_CONFIG_HOME", dir / "config"}, {"QT_QPA_PLATFORM", "offscreen"}};
    ProgramRun run;
    run.Env = env;
    run.Args = {"-analyze", "-dir", dir / "data", "-save_report", dir / "space.qrp", "-quiet"};
    ASSERT_EQ(RunProgram(HBK_CLI_PROGRAM, run).ExitCode, 0);
    // Each signal gets a viewer process of its own, while the report file is shared.
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        int out = -1;
        const pid_t viewer = SpawnCapturing(HBK_GUI_PROGRAM, {"-vdr", dir / "space.qrp"}, env,
                                            {"DISPLAY", "WAYLAND_DISPLAY"}, &out);
        ASSERT_GT(viewer, 0);
        // Ready once the program catches the signal.
        const auto catches = [&] {
            std::ifstream status("/proc/" + std::to_string(viewer) + "/status");
            std::string line;
            while (std::getline(status, line)) {
                // SigCgt is a hexadecimal mask in which bit n-1 stands for signal n: SIGTERM (15)
                // is 0x4000 and SIGINT (2) is 0x2. The 7 characters cut off are the label, and
                // stoull skips the tab after it.
                if (line.rfind("SigCgt:", 0) == 0)
                    return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
            }
            // Also the answer when the status file cannot be read, so the wait simply tries again.
            return 0ull;
        };
        const bool ready = WaitUntil([&] { return catches() != 0; });
        EXPECT_TRUE(ready) << "the viewer does not catch the signal";
        // Sent only after the wait above, since a signal that arrives before the handler is set
        // would end the process by its default action and count as a failure below. It is sent
        // even if the wait failed, so that the process does not stay behind.
        kill(viewer, sig);
        int status = 0;
        if (!WaitUntil([&] { return waitpid(viewer, &status, WNOHANG) == viewer; })) {
            // SIGKILL cannot be caught, so the blocking waitpid returns and leaves no zombie. The
            // status then tells of signal 9, and the exit check below fails too.
            kill(viewer, SIGKILL);
            waitpid(viewer, &status, 0);
            ADD_FAILURE() << "the viewer did not end";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status)) : std::to_string(status));
        close(out);
    }
}
