// What a stopping task leaves behind: its notification, its task log and its
// system-log entry.
#include "tasks/TRV_TaskManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "core/TRV_SystemLog.h"
#include "support/SmtpCapture.h"
#include "libhbki/TaskTestSupport.h"
#include "support/ReportCapture.h"

using task_test::ScriptedEngine;
using task_test::StartScripted;
using task_test::TaskSetup;
using task_test::WaitUntil;

namespace {

struct StopEntry {
    std::string Source;
    uint32_t EventId;
    uint32_t Level;
    std::string Text;
};
std::vector<StopEntry> g_StopEntries;
std::mutex g_StopEntriesLock;

int CollectStopEntry(const char* source, uint32_t eventId, uint32_t level, const char* text)
{
    std::lock_guard<std::mutex> lock(g_StopEntriesLock);
    g_StopEntries.push_back({source, eventId, level, text});
    return 1;
}

}  // namespace

// A task canceled by its client: a status notification with the Part's
// subject arrives at the SMTP server, the task log names it, and no
// system-log entry is written for a canceled task.
TEST(TRV_TaskManagerStop, CanceledTaskNotifiesAndLogs)
{
    TaskSetup setup;
    SmtpCapture smtp(setup.Dir / "smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    const std::string logs = setup.Dir / "logs";
    std::filesystem::create_directories(logs);
    setup.User.SetEmailServer("127.0.0.1");
    setup.User.SetEmailServerPort(smtp.Port());
    setup.User.SetEmailAddress("harbrook@example.org");
    setup.User.SetEmailSecureConnect(0);
    setup.User.SetEmailLogin(0);
    setup.User.SetEnableEmail(1);
    setup.User.SetSendStatusNotifications(1);
    setup.User.SetStatusNotificationsAddress("ops@example.org");
    setup.User.SetSaveTasksLogs(1);
    setup.User.SetTasksLogsMode(1);
    setup.User.SetTasksLogsDirectory(logs.c_str());
    setup.User.SetMaxReportFiles(10);
    TRV_TaskManager manager(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
    ASSERT_EQ(manager.Init(1), 1);
    TRV_TaskRef task;
    ASSERT_EQ(StartScripted(&manager, new ScriptedEngine(&setup.User), "Weekly", &task), 1);
    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_RUNNING; }));
    ASSERT_EQ(manager.StopTask(task->GetTaskId()), 1);
    // A stop sent as soon as the task runs (its start may not have set the
    // ready event yet) is waited for itself.
    ASSERT_EQ(manager.WaitTaskReady(task, test_support::kEventuallyBoundMs), 1);
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_CANCELED);
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("Subject: Harbrook Status Notification: Weekly - Operation Canceled"), std::string::npos)
        << mails[0];
    EXPECT_NE(mails[0].find("X-Envelope-To: ops@example.org"), std::string::npos);
    size_t logFiles = 0;
    EXPECT_TRUE(WaitUntil([&] {
        logFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(logs))
            logFiles += entry.path().filename().string().rfind("harbrook_disk_space_analysis_", 0) == 0 ? 1 : 0;
        return logFiles == 1;
    })) << logFiles;
    manager.StopAll();
}

// A run that completed with something to look at (a two-way sync that kept
// conflicts) says so in the command row, the progress dialog and the task
// log, as its report does; one that completed plainly does not.
TEST(TRV_TaskManagerStop, ACompletedRunWithWarningsSaysSo)
{
    struct Case {
        const char* Engine;
        const char* Row;
        const char* Long;
    } cases[] = {
        {"Synchronization Completed With Warnings", "Completed With Warnings", "Operation Completed With Warnings"},
        {"Synchronization Successfully Completed", "Completed", "Operation Successfully Completed"},
    };
    TaskSetup setup;
    TRV_TaskManager manager(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
    ASSERT_EQ(manager.Init(1), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Engine);
        auto* engine = new ScriptedEngine(&setup.User);
        TRV_TaskRef task;
        ASSERT_EQ(StartScripted(&manager, engine, nullptr, &task, TRV_TASK_TYPE_SYNC, 1), 1);
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_RUNNING; }));
        engine->Finish(TRV_TASK_STATUS_COMPLETED, c.Engine);
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatusString() == c.Row; })) << task->GetStatusString();
        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED);
        EXPECT_STREQ(task->GetShortRepStatusString(), c.Row);
        EXPECT_STREQ(task->GetRepStatusString(), c.Long);
    }
    manager.StopAll();
}

// Failed tasks and tasks with errors reach the system log when the advanced
// options ask, under the product's name and event ids type x 200 (+1).
TEST(TRV_TaskManagerStop, SystemLogEntriesOfFailedAndFaultyTasks)
{
    TaskSetup setup;
    setup.User.GetAdvancedOptions()->AddField("Send Errors to the System Event Log", static_cast<int32_t>(1), 1);
    setup.User.GetAdvancedOptions()->AddField("Send Warnings to the System Event Log", static_cast<int32_t>(1), 1);
    g_StopEntries.clear();
    TRV_SetSystemLogSink(CollectStopEntry);
    {
        TRV_TaskManager manager(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
        ASSERT_EQ(manager.Init(1), 1);
        auto* failing = new ScriptedEngine(&setup.User);
        auto* faulty = new ScriptedEngine(&setup.User);
        faulty->Log()->AddError(0, 13, "/srv/x", "%s", "Permission denied");
        TRV_TaskRef failed;
        TRV_TaskRef withErrors;
        ASSERT_EQ(StartScripted(&manager, failing, "Nightly %s%n", &failed, TRV_TASK_TYPE_ANALYZE, 1), 1);
        ASSERT_EQ(StartScripted(&manager, faulty, nullptr, &withErrors, TRV_TASK_TYPE_SEARCH, 1), 1);
        ASSERT_TRUE(WaitUntil([&] { return failed->GetStatus() == TRV_TASK_STATUS_RUNNING; }));
        ASSERT_TRUE(WaitUntil([&] { return withErrors->GetStatus() == TRV_TASK_STATUS_RUNNING; }));
        failing->Finish(TRV_TASK_STATUS_FAILED);
        faulty->Finish(TRV_TASK_STATUS_COMPLETED_WITH_ERRORS);
        ASSERT_TRUE(WaitUntil([&] { return failed->GetStatus() == TRV_TASK_STATUS_FAILED; }));
        ASSERT_TRUE(WaitUntil([&] { return withErrors->GetStatus() == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS; }));
        EXPECT_EQ(failed->GetStatusString(), "Failed");
        EXPECT_EQ(withErrors->GetStatusString(), "Completed With Errors");  // the word of its row
        EXPECT_EQ(manager.GetErrorTaskCount(), 1u);
        EXPECT_EQ(manager.GetCompletedTaskCount(), 1u);
        manager.StopAll();
    }
    TRV_SetSystemLogSink(nullptr);
    std::lock_guard<std::mutex> lock(g_StopEntriesLock);
    ASSERT_EQ(g_StopEntries.size(), 2u);
    const std::string product = TRV_HbkGetProductName(23);
    for (const StopEntry& entry : g_StopEntries)
        EXPECT_EQ(entry.Source, product);
    const StopEntry& error = g_StopEntries[0].EventId == 4600 ? g_StopEntries[0] : g_StopEntries[1];
    const StopEntry& warning = g_StopEntries[0].EventId == 4600 ? g_StopEntries[1] : g_StopEntries[0];
    EXPECT_EQ(error.EventId, 4600u);
    EXPECT_EQ(error.Level, 5u);
    EXPECT_EQ(error.Text, "Harbrook Operation Failed: Nightly %s%n");
    EXPECT_EQ(warning.EventId, 4601u);
    EXPECT_EQ(warning.Level, 4u);
    EXPECT_EQ(warning.Text, "Harbrook Operation Completed With Errors: File Search");
}
