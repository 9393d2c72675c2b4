// The GUI action controller: saved commands, programs in the command dialog,
// workers in a progress dialog, and the mail failure box.
#include "guiwidgets/GuiTest.h"
#include "support/ReportCapture.h"
#include "actions/TRV_ActionCtrlGui.h"
#include "actions/TRV_ExecDlg.h"
#include "actions/TRV_HbkManager.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Stands in for the host and answers 7, which differs from the 1 a controller without a host
// returns, so the result alone shows who handled the command. The lists are kept as bare pointers
// and compared by address; they belong to the test.
class RecordingHost : public TRV_HbkManager {
public:
    int ExecuteUserCommand(const char* commandName, uint32_t startMode, TRV_List<uint32_t>* dirs,
                           TRV_List<uint32_t>* files, int showProgress) override
    {
        Name = commandName;
        Mode = startMode;
        Dirs = dirs;
        Files = files;
        Show = showProgress;
        return 7;
    }
    std::string Name;
    uint32_t Mode = 0;
    TRV_List<uint32_t>* Dirs = nullptr;
    TRV_List<uint32_t>* Files = nullptr;
    int Show = 0;
};

// A worker that is finished from the first query on. It needs no thread, and ignoring SetProgress
// keeps its 100 percent and its completed status fixed whatever the controller sends.
class DoneWorker : public TRV_ProgressObj {
public:
    uint32_t GetProgress() override { return 100; }
    void SetProgress(uint32_t) override {}
    uint32_t GetProcessStatus() override { return Status; }
    const char* GetStatusString() override { return "Done"; }
    uint32_t Status = TRV_STATUS_COMPLETED;
};

}  // namespace

TEST(GuiActionCtrl, UserCommandsGoToTheHostWhenThereIsOne)
{
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    TRV_ActionCtrlGui alone(nullptr, nullptr, 0);
    EXPECT_EQ(alone.ExecuteUserCommand("Backup", &dirs, &files, 0), 1);
    RecordingHost host;
    TRV_ActionCtrlGui controller(nullptr, &host, 0);
    EXPECT_EQ(controller.ExecuteUserCommand("Backup", &dirs, &files, 5), 7);
    EXPECT_EQ(host.Name, "Backup");
    // The caller passes no start mode; the controller adds the 1 itself.
    EXPECT_EQ(host.Mode, 1u);
    EXPECT_EQ(host.Dirs, &dirs);
    EXPECT_EQ(host.Files, &files);
    // The flag is normalized on the way: 5 goes in, 1 reaches the host.
    EXPECT_EQ(host.Show, 1);
    // A copy must keep the host pointer. Without it this call would return 1, as the controller
    // named alone does, and not 7.
    TRV_ActionCtrlGui copy = controller;
    EXPECT_EQ(copy.ExecuteUserCommand("Again", &dirs, &files, 0), 7);
}

TEST(GuiActionCtrl, CustomCommandRunsWithoutAShellAndAutoCloses)
{
    FakePrompt prompt;
    // The last argument turns on closing at the end. Nothing here presses a button, so the calls
    // below return only because the dialog closes by itself.
    TRV_ActionCtrlGui controller(nullptr, nullptr, 1);
    // One argument holding shell syntax stays one argument.
    EXPECT_EQ(controller.ExecuteCustomCommand({"/bin/true", "a; rm -rf /tmp/x $(id)"}), 1);
    EXPECT_TRUE(prompt.Messages.empty());
    // A program that cannot start is shown with its error in words.
    EXPECT_EQ(controller.ExecuteCustomCommand({"/nonexistent/program", "x"}), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
    EXPECT_NE(prompt.Messages[0].Text.find("Error Executing Command ("), std::string::npos);
    EXPECT_EQ(prompt.Messages[0].Text.find("ERR:"), std::string::npos) << prompt.Messages[0].Text;
    EXPECT_NE(prompt.Messages[0].Text.find("'/nonexistent/program x'"), std::string::npos);
}

TEST(GuiExecDlg, CancelRejectsWhileTheProgramGoesOn)
{
    TRV_ExecDlg dialog(nullptr, 1);
    EXPECT_EQ(dialog.size(), QSize(440, 112));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Executing Action Command ...");
    // Five seconds of sleep outlast the click at 350 ms, so the cancel meets a running program.
    ASSERT_EQ(dialog.ExecuteCommand({"/bin/sleep", "5"}), 1);
    {
        ReportCapture capture;
        // One dialog runs one program at a time: the second start is refused with 0 and a report,
        // and the first goes on.
        EXPECT_EQ(dialog.ExecuteCommand({"/bin/true"}), 0);
        EXPECT_TRUE(capture.Contains("TRV_ExecDlg::ExecuteCommand: already running."));
    }
    // After the first poll: the program still runs.
    QTimer::singleShot(350, dialog.GetCancelButton(), &QToolButton::click);
    // exec() blocks in its own event loop until the dialog closes, so the click had to be
    // scheduled before this call.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
}

TEST(GuiActionCtrl, ActionFollowsTheWorkerToItsEnd)
{
    TRV_ActionCtrlGui controller(nullptr, nullptr, 0);
    DoneWorker done;
    EXPECT_EQ(controller.ExecuteAction(&done), 1);
}

TEST(GuiActionCtrl, MailFailureNamesTheRecipient)
{
    FakePrompt prompt;
    TRV_ActionCtrlGui controller(nullptr, nullptr, 0);
    // A failed mail gives both signs: the result 0 and one message box naming the recipient.
    EXPECT_EQ(controller.SendNotification(nullptr, "ops@example.org", "Report", nullptr, 1), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Unable to send e-mail notification to - ops@example.org\nPlease, open the "
                                       "options dialog and verify e-mail account settings.");
}

TEST(GuiActionCtrl, CommandModeCentresOnThePrimaryScreen)
{
    QWidget window;
    window.resize(200, 100);
    TRV_ActionCtrlGui::InitCommandMode(&window);
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Half the window's 200 x 100 is taken from the middle of the area, so an 800 x 600 area at
    // (0, 0) puts the window at (300, 250). The area's own left and top count too, since a panel
    // can shift them.
    EXPECT_EQ(window.x(), area.left() + area.width() / 2 - 100);
    EXPECT_EQ(window.y(), area.top() + area.height() / 2 - 50);
    EXPECT_FALSE(window.windowIcon().isNull());
}
