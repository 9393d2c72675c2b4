/*
 * Runs the action controller of a task against real programs and a local SMTP server.
 * ControlledTask builds a task with a stop event owned by the test and takes the controller from
 * it. The checks read the call's result, the messages caught by ReportCapture and the status text
 * the controller leaves on the task. The stop test also follows a child process through /proc to
 * see that it ended with its parent.
 */
#include "tasks/TRV_TaskActionCtrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "containers/TRV_StringList.h"
#include "support/SmtpCapture.h"
#include "libhbki/TaskTestSupport.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"
#include "support/Eventually.h"

using task_test::TaskSetup;

namespace {

// A task with a stop event of the test's and its own action controller.
struct ControlledTask {
    TRV_Event Stop{1, 0};
    TRV_Task* Task = new TRV_Task(nullptr);
    TRV_TaskActionCtrl* Ctrl = nullptr;

    ControlledTask()
    {
        // The stop event is set before Init and before the controller is fetched. The destructor
        // body releases the task before the members are destroyed, so the event outlives the
        // task's pointer to it.
        Task->SetStopEvent(&Stop);
        Task->Init(nullptr);
        Ctrl = static_cast<TRV_TaskActionCtrl*>(Task->GetActionCtrl());
    }
    ~ControlledTask() { Task->Release(); }
    ControlledTask(const ControlledTask&) = delete;
    ControlledTask& operator=(const ControlledTask&) = delete;
};

// A zombie counts as gone: it has ended and only waits to be reaped, which may take long when its
// parent died first. A missing stat file reads as an empty line.
bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    if (text.empty())
        return true;
    // The program name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the reliable mark. In "4242 (sleep) Z 1" it is at index 11 and the state letter at 13.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

}  // namespace

TEST(TRV_TaskActionCtrl, CustomCommandResultFollowsItsExitCode)
{
    struct Case {
        std::vector<std::string> Argv;
        int Expected;
        const char* Message;
    };
    const Case cases[] = {
        {{"true"}, 1, nullptr},
        {{"sh", "-c", "exit 3"}, 0, "Custom Command Exit Code - 3 - sh -c exit 3"},
        {{"/nonexistent/harbrook-tool", "--x"}, 0, "Error Executing Custom Command (ERR:"},
        {{}, 0, "Error Executing Custom Command (ERR:"},
    };
    for (const Case& c : cases) {
        // A new task and a new capture for each row, so a message from one row cannot satisfy the
        // next.
        ControlledTask task;
        ReportCapture capture;
        EXPECT_EQ(task.Ctrl->ExecuteCustomCommand(c.Argv), c.Expected) << (c.Argv.empty() ? "" : c.Argv[0]);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        }
    }
}

// A program still running when the task manager stops is ended with
// everything it started.
TEST(TRV_TaskActionCtrl, StopEndsTheProgramGroup)
{
    TaskSetup setup;
    const std::string pidFile = setup.Dir / "pid";
    ControlledTask task;
    std::thread stopper([&] {
        test_support::Eventually([&] { return std::ifstream(pidFile).good(); });
        // The shell creates the file before echo writes the number into it. The pause lets the
        // number arrive; a stop in between could leave the file empty and sleeper at 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        task.Stop.Set();
    });
    // Stopped: 0 (the command's own end would give 1), and what it started
    // is gone with it (below).
    EXPECT_EQ(task.Ctrl->ExecuteCustomCommand({"sh", "-c", "sleep 30 & echo $! > " + pidFile + "; wait"}), 0);
    stopper.join();
    EXPECT_EQ(task.Task->GetStatusString(), "Executing Custom Command");
    pid_t sleeper = 0;
    std::ifstream(pidFile) >> sleeper;
    ASSERT_GT(sleeper, 0);
    // The signal and the end of the process are not one step, so the check polls.
    EXPECT_TRUE(task_test::WaitUntil([&] { return ProcessGone(sleeper); }));
}

// A notification reaches a real SMTP server; a login is never offered over
// a connection without TLS.
TEST(TRV_TaskActionCtrl, NotificationReachesTheServer)
{
    TaskSetup setup;
    SmtpCapture smtp(setup.Dir / "smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    setup.User.SetEmailServer("127.0.0.1");
    setup.User.SetEmailServerPort(smtp.Port());
    setup.User.SetEmailAddress("harbrook@example.org");
    setup.User.SetEmailSecureConnect(0);
    setup.User.SetEmailLogin(0);
    ControlledTask task;
    TRV_StringList body;
    body.AddString("<p>done</p>");
    ASSERT_EQ(task.Ctrl->SendNotification(&setup.User, "ops@example.org", "Harbrook Status Notification: x", &body, 0),
              1);
    EXPECT_EQ(task.Task->GetStatusString(), "Sending E-Mail Notification");
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("X-Envelope-To: ops@example.org"), std::string::npos) << mails[0];
    EXPECT_NE(mails[0].find("Subject: Harbrook Status Notification: x"), std::string::npos) << mails[0];

    // Login is now on while the secure connection is still off, which must fail the call.
    setup.User.SetEmailLogin(1);
    ReportCapture capture;
    EXPECT_EQ(task.Ctrl->SendNotification(&setup.User, "ops@example.org", "again", &body, 0), 0);
    EXPECT_TRUE(capture.Contains("Cannot connect to the SMTP Server - 127.0.0.1:" + std::to_string(smtp.Port())));
    EXPECT_TRUE(capture.Contains("an SMTP login needs a secure connection"));
    // Still the one mail of the first call: the refused one never reached the server.
    EXPECT_EQ(smtp.Mails(1).size(), 1u);
}
