// The space alert's delta report: two stored analyses of the monitor's
// command are compared, the changes go into the HTML body and a PDF
// attachment made in a private directory that is gone after sending; a
// failed or missing analysis task ends the wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "hbkserver/ServerTestSupport.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "monitor/TRV_SpaceMonOutputWorker.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/SmtpCapture.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskRef.h"

using namespace server_test;

using test_support::Eventually;

namespace {

std::vector<std::string> PrivateDirs()
{
    std::vector<std::string> dirs;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        if (entry.path().filename().string().rfind("harbrook_spacemon_", 0) == 0)
            dirs.push_back(entry.path());
    }
    return dirs;
}

}  // namespace

TEST(SpaceMonDelta, AlertCarriesTheChangesOfTheLastTwoAnalyses)
{
    ServerPlaces places;
    places.WriteProductConfig();
    std::vector<std::unique_ptr<ScopedVariable>> set;
    for (const auto& [name, value] : places.Env)
        set.emplace_back(new ScopedVariable(name.c_str(), value));
    // A temporary directory of the test's own: the private directories of
    // other programs' alerts (another run beside this one) are not there.
    const std::string tmp = places.Dir().Path() + "/tmp";
    std::filesystem::create_directories(tmp);
    set.emplace_back(new ScopedVariable("TMPDIR", tmp));
    SmtpCapture smtp(places.Dir().Path() + "/smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    const std::string tree = places.Dir().Path() + "/tree";
    std::filesystem::create_directories(tree);
    std::ofstream(tree + "/old.txt") << "small";

    TRV_HarbrookCtrl controller;
    const char* args[] = {"hbkserver", "-console"};
    ASSERT_EQ(controller.Init(2, args), 1);
    ASSERT_EQ(controller.GetReportManager()->Init(), 1);
    ASSERT_EQ(controller.GetTaskManager()->Init(1), 1);
    TRV_HbkConfigUser* user = controller.GetUserConfig();
    user->SetEnableEmail(1);
    user->SetEmailServer("127.0.0.1");
    user->SetEmailServerPort(smtp.Port());
    user->SetEmailAddress("harbrook@example.org");
    user->SetEmailSecureConnect(0);
    user->SetEmailLogin(0);

    // The monitor's analysis command, run twice with 3 MB more between.
    uint32_t commandId = TRV_NO_ID;
    {
        std::lock_guard<std::mutex> guard(user->GetLock());
        ASSERT_EQ(user->GetCommandList()->AddCommand("Data Analysis Command", 3, &commandId, 1), 1);
        TRV_CommandInfo* info = nullptr;
        ASSERT_EQ(user->GetCommandList()->GetCommandInfo(commandId, &info), 1);
        TRV_Command command(user);
        ASSERT_EQ(user->GetCommandList()->LoadCommand(info, &command), 1);
        ASSERT_EQ(command.AddInputDir(tree.c_str()), 1);
        ASSERT_EQ(user->GetCommandList()->SaveCommand(&command), 1);
    }
    auto analyse = [&]() {
        uint32_t taskId = TRV_NO_ID;
        EXPECT_EQ(controller.ExecuteCommandByName("Data Analysis Command", nullptr, nullptr, 1, TRV_NO_ID, &taskId),
                  1);
        TRV_TaskRef task;
        EXPECT_EQ(controller.GetTaskManager()->GetTask(taskId, &task), 1);
        EXPECT_TRUE(Eventually([&] { return task && task->GetStatus() == 1 && task->GetReportId() != TRV_NO_ID; }));
        return taskId;
    };
    analyse();
    std::ofstream(tree + "/new & <big>.bin") << std::string(3 << 20, 'x');
    const uint32_t second = analyse();

    TRV_SpaceMon monitor;
    monitor.SetName("Data");
    monitor.SetPath(tree.c_str());
    monitor.SetAnalyzeDiskSpace(1);
    monitor.SetAnalyzeCommandId(commandId);
    monitor.SetAnalyzeDeltaThreshold(1);
    auto* action = new TRV_SpaceMonAction();
    action->SetSendEmail(1);
    action->SetEmailFormat(0);
    action->SetEmailAddress("ops@example.org");
    ASSERT_EQ(monitor.AddAction(action), 1);
    action->SetAnalyzeTaskId(second);

    TRV_SpaceMonCtrl spaceCtrl(controller.GetConfig(), user, &controller);
    TRV_SpaceMonOutputWorker worker(controller.GetConfig(), user, &spaceCtrl);
    const std::vector<std::string> before = PrivateDirs();
    ReportCapture capture;
    ASSERT_EQ(worker.SendNotification(&monitor, action), 1);
    EXPECT_TRUE(capture.Contains("Loading disk space monitor analysis report - "));
    EXPECT_TRUE(capture.Contains("Disk space usage delta report includes "));
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("disk_usage_delta_report_"), std::string::npos);
    EXPECT_NE(mails[0].find("application/pdf"), std::string::npos) << mails[0].substr(0, 3000);
    // The attachment's private directory is gone.
    EXPECT_EQ(PrivateDirs(), before);

    // A task that is no longer there ends the wait at once: the alert goes
    // without waiting (a wait for it would have no end).
    action->SetAnalyzeTaskId(987654);
    EXPECT_EQ(worker.SendNotification(&monitor, action), 1);
    EXPECT_EQ(smtp.Mails(2).size(), 2u);
    controller.GetTaskManager()->StopAll();
}
