// The task manager running saved commands: by name, as a periodic job, as
// a command group; the refusals of ExecuteCommand.
#include "tasks/TRV_TaskManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "fs/TRV_FileAttributes.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobTrigger.h"
#include "libhbki/TaskTestSupport.h"
#include "monitor/TRV_MonManager.h"
#include "settings/TRV_AttrOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/actions/TRV_CmpAction.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

using task_test::TaskSetup;
using task_test::WaitUntil;

namespace {

// A small tree and saved commands over it.
struct CommandRun {
    TaskSetup Setup{100, 1};
    TRV_TaskManager Manager{&Setup.Product, &Setup.User, &Setup.Params, nullptr, nullptr};
    std::string Tree;

    CommandRun()
    {
        Tree = Setup.Dir / "tree";
        std::filesystem::create_directories(Tree + "/sub");
        for (const char* name : {"a.txt", "b.log", "sub/c.dat"})
            std::ofstream(Tree + "/" + name) << "content of " << name;
    }

    uint32_t AddCommand(const char* name, uint32_t type, uint32_t inputsMode = 0)
    {
        TRV_Command command(&Setup.User);
        command.SetName(name);
        command.SetType(type);
        command.SetInputsMode(inputsMode);
        command.AddInputDir(Tree.c_str());
        TRV_CommandInfo* info = nullptr;
        EXPECT_EQ(Setup.User.GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 0), 1) << name;
        return info ? info->GetId() : TRV_NO_ID;
    }

    TRV_CommandInfo* Info(const char* name)
    {
        TRV_CommandInfo* info = nullptr;
        Setup.User.GetCommandList()->GetCommandInfo(name, &info);
        return info;
    }

    std::vector<TRV_TaskRef> Tasks()
    {
        std::vector<TRV_TaskRef> tasks;
        Manager.ForEachTask([&](TRV_Task* task) { tasks.emplace_back(task); });
        return tasks;
    }
};

}  // namespace

// A sequential job of normal priority over two saved disk space analyses:
// the trigger fires once, the first command runs, the second waits as a
// pending task and runs after it; both complete and free their commands.
TEST(TRV_TaskManagerCommands, PeriodicJobRunsTwoSavedAnalyses)
{
    CommandRun run;
    const uint32_t first = run.AddCommand("Space A", 3);
    const uint32_t second = run.AddCommand("Space B", 3);
    auto* job = new TRV_Job();
    job->SetJobName("Nightly");
    job->SetEnabled(1);
    job->SetExecMode(0);
    job->SetPriority(1);
    job->AddCommand(first);
    job->AddCommand(second);
    TRV_JobTrigger* trigger = nullptr;
    ASSERT_EQ(job->AddTrigger(&trigger), 1);
    trigger->SetMode(TRV_TRIGGER_ONE_TIME);
    trigger->SetEnabled(1);
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    ASSERT_EQ(TRV_ConvertAbsTime(TRV_GetAbsTime() + 2 * TRV_ABS_TIME_TICKS_PER_SECOND, &date, &time), 1);
    trigger->SetDate(date);
    trigger->SetTime(time);
    ASSERT_EQ(run.Setup.User.GetJobList()->AddJob(job), 1);

    ReportCapture capture;
    ASSERT_EQ(run.Manager.Init(0), 1);
    ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCompletedTaskCount() == 2; }, 20000))
        << run.Manager.GetCompletedTaskCount();
    EXPECT_TRUE(capture.Contains("Trigger Periodic Job: Nightly"));
    std::vector<TRV_TaskRef> tasks = run.Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->GetCommandName(), "Space A");
    EXPECT_EQ(tasks[1]->GetCommandName(), "Space B");
    for (const TRV_TaskRef& task : tasks) {
        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED) << task->GetCommandName();
        EXPECT_EQ(task->GetResultCount(), 3u);
        EXPECT_EQ(task->GetShowResults(), 1);
    }
    EXPECT_EQ(run.Info("Space A")->IsRunning(), 0);
    EXPECT_EQ(run.Info("Space B")->IsRunning(), 0);
    EXPECT_EQ(run.Info("Space B")->GetTaskId(), tasks[1]->GetTaskId());
    // A one-time trigger fires once.
    TRV_Sleep(300);
    EXPECT_EQ(run.Manager.GetTaskCount(), 2u);
    EXPECT_EQ(run.Setup.User.GetTotalTasks(), 2u);
    EXPECT_EQ(run.Setup.User.GetTasksStats(3), 2u);
    run.Manager.StopAll();
}

TEST(TRV_TaskManagerCommands, ExecuteCommandRefusals)
{
    CommandRun run;
    run.AddCommand("Space", 3);
    run.AddCommand("Sync", 9);
    run.AddCommand("Asks Inputs", 3, 1);
    const std::string file = run.Setup.Dir / "command.qly";
    std::ofstream(file) << "not a command";
    ASSERT_EQ(run.Manager.Init(1), 1);

    struct Case {
        std::string Name;
        int AllowFiles;
        std::string Message;
    };
    const Case cases[] = {
        {"Nothing Here", 0, "Invalid command name - Nothing Here"},
        {"space", 0, "Invalid command name - space"},
        {file, 0, "Invalid command name - " + file},
        {file, 1, "Cannot load command file - " + file},
        {"Asks Inputs", 0, "No inputs specified for command - Asks Inputs"},
        {"Sync", 0, "Command 'Sync' (sync) cannot run: its engine is not built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        TRV_TaskRef task;
        EXPECT_EQ(run.Manager.ExecuteCommand(c.Name.c_str(), nullptr, nullptr, 0, TRV_NO_ID, 0, &task, c.AllowFiles), 0);
        EXPECT_FALSE(task);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // A loaded command of a type no executor knows.
    TRV_Command odd(&run.Setup.User);
    odd.SetName("Odd");
    odd.SetType(99);
    odd.AddInputDir(run.Tree.c_str());
    ReportCapture capture;
    TRV_TaskRef oddTask;
    EXPECT_EQ(run.Manager.ExecuteCommand(&odd, "Odd", nullptr, nullptr, 0, TRV_NO_ID, 0, &oddTask), 0);
    EXPECT_TRUE(capture.Contains("TRV_TaskManager::ExecuteCommand: Unsupported command type - 99"));

    // A running command is not started twice: success without a task.
    run.Info("Space")->SetRunning(1);
    TRV_TaskRef task;
    EXPECT_EQ(run.Manager.ExecuteCommand("Space", nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1);
    EXPECT_FALSE(task);
    EXPECT_EQ(run.Manager.GetTaskCount(), 0u);
    run.Manager.StopAll();
}

// A group starts its members as tasks of the group (not top-level).
TEST(TRV_TaskManagerCommands, CommandGroupStartsItsMembers)
{
    CommandRun run;
    TRV_Command groupCommand(&run.Setup.User);
    groupCommand.SetName("Both");
    groupCommand.SetType(21);
    TRV_CommandGroup group(&run.Setup.User);
    for (const char* name : {"Member A", "Member B"}) {
        TRV_Command* member = nullptr;
        ASSERT_EQ(group.AddCommand(name, 3, &member), 1);
        member->SetInputsMode(0);
        member->AddInputDir(run.Tree.c_str());
    }
    ASSERT_EQ(group.Serialize(groupCommand.GetData()), 1);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(run.Setup.User.GetCommandList()->AddCommand(&groupCommand, TRV_NO_ID, &info, 0), 1);
    const uint32_t groupId = info->GetId();
    ASSERT_EQ(run.Manager.Init(1), 1);
    TRV_TaskRef none;
    ASSERT_EQ(run.Manager.ExecuteCommand("Both", nullptr, nullptr, 0, TRV_NO_ID, 0, &none), 1);
    EXPECT_FALSE(none);
    ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCompletedTaskCount() == 2; }, 20000));
    for (const TRV_TaskRef& task : run.Tasks()) {
        EXPECT_EQ(task->GetCommandGroupId(), groupId);
        EXPECT_EQ(task->IsTopLevelCommand(), 0);
    }
    run.Manager.StopAll();
}

// A saved attribute change runs as a task of its own type on the saved
// inputs: every file loses its write permissions.
TEST(TRV_TaskManagerCommands, SavedAttributeChangeRunsAsATask)
{
    CommandRun run;
    TRV_AttrOperation operation(&run.Setup.User);
    operation.SetSetAttributes(TRV_FILE_ATTRIBUTE_READONLY);
    TRV_Command command(&run.Setup.User);
    command.SetName("Lock Files");
    command.SetType(TRV_CMD_ATTRIBUTES);
    command.SetInputsMode(0);
    command.AddInputDir(run.Tree.c_str());
    ASSERT_EQ(operation.Serialize(command.GetData()), 1);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(run.Setup.User.GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 0), 1);

    ASSERT_EQ(run.Manager.Init(0), 1);
    TRV_TaskRef task;
    ASSERT_EQ(run.Manager.ExecuteCommand("Lock Files", nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1);
    ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCompletedTaskCount() == 1; }, 20000));
    std::vector<TRV_TaskRef> tasks = run.Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->GetStatus(), TRV_TASK_STATUS_COMPLETED);
    for (const char* name : {"a.txt", "b.log", "sub/c.dat"}) {
        struct stat info {};
        ASSERT_EQ(stat((run.Tree + "/" + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0222, 0u) << name;
    }
    run.Manager.StopAll();
}

// A compression preview (type 24) and a ZIP compression (type 25) run as
// tasks of their types; the archive holds the tree.
TEST(TRV_TaskManagerCommands, CompressionCommandsRunAsTasks)
{
    CommandRun run;
    ASSERT_EQ(run.Manager.Init(1), 1);
    TRV_PZipOperation preview(&run.Setup.User);
    TRV_ZipOperation zip(&run.Setup.User);
    const std::string archive = run.Setup.Dir / "tree.zip";
    zip.SetDestName(archive.c_str());
    struct Case {
        uint32_t Type;
        const char* Name;
        int (*Store)(void* operation, TRV_ConfigObj* data);
        void* Operation;
    };
    const Case cases[] = {
        {24, "Preview", [](void* o, TRV_ConfigObj* d) { return static_cast<TRV_PZipOperation*>(o)->Serialize(d); },
         &preview},
        {25, "Zip", [](void* o, TRV_ConfigObj* d) { return static_cast<TRV_ZipOperation*>(o)->Serialize(d); }, &zip},
    };
    for (const Case& c : cases) {
        TRV_Command command(&run.Setup.User);
        command.SetName(c.Name);
        command.SetType(c.Type);
        command.SetInputsMode(0);
        command.AddInputDir(run.Tree.c_str());
        ASSERT_EQ(c.Store(c.Operation, command.GetData()), 1);
        TRV_TaskRef task;
        ASSERT_EQ(run.Manager.ExecuteCommand(&command, c.Name, nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1) << c.Name;
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetTaskType(), c.Type);
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }, 20000)) << c.Name;
    }
    EXPECT_TRUE(std::filesystem::exists(archive));
    run.Manager.StopAll();
}

// A saved compare (type 22) runs as a task and, having found changes, its
// REPORT-CSV action writes the file it names; a saved delete (type 8)
// removes its inputs.
TEST(TRV_TaskManagerCommands, CompareAndDeleteCommandsRunAsTasks)
{
    CommandRun run;
    ASSERT_EQ(run.Manager.Init(1), 1);
    const std::string dest = run.Setup.Dir / "empty";
    std::filesystem::create_directories(dest);
    const std::string csv = run.Setup.Dir / "changes.csv";
    TRV_CmpOperation compare(&run.Setup.User);
    compare.SetSourceDir(run.Tree.c_str());
    compare.SetDestDir(dest.c_str());
    TRV_CmpAction* action = nullptr;
    ASSERT_EQ(compare.GetActionList()->AddAction(&action), 1);
    action->SetActionType(TRV_CMP_ACTION_REPORT_CSV);
    action->SetActionValue(csv.c_str());
    action->SetActionTrigger(1);
    action->SetEnable(1);
    TRV_DelOperation remove(&run.Setup.User);
    remove.InitDefaultOptions();
    struct Case {
        uint32_t Type;
        const char* Name;
        int (*Store)(void* operation, TRV_ConfigObj* data);
        void* Operation;
    };
    const Case cases[] = {
        {22, "Compare", [](void* o, TRV_ConfigObj* d) { return static_cast<TRV_CmpOperation*>(o)->Serialize(d); },
         &compare},
        {8, "Delete", [](void* o, TRV_ConfigObj* d) { return static_cast<TRV_DelOperation*>(o)->Serialize(d); },
         &remove},
    };
    for (const Case& c : cases) {
        TRV_Command command(&run.Setup.User);
        command.SetName(c.Name);
        command.SetType(c.Type);
        command.SetInputsMode(0);
        command.AddInputDir(run.Tree.c_str());
        ASSERT_EQ(c.Store(c.Operation, command.GetData()), 1);
        TRV_TaskRef task;
        ASSERT_EQ(run.Manager.ExecuteCommand(&command, c.Name, nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1) << c.Name;
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetTaskType(), c.Type);
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }, 20000)) << c.Name;
    }
    EXPECT_TRUE(std::filesystem::exists(csv));
    EXPECT_FALSE(std::filesystem::exists(run.Tree));
    run.Manager.StopAll();
}

namespace {

// The codes a task's event callback was called with, in order.
struct MonitorEvents {
    std::mutex Lock;
    std::vector<uint32_t> Codes;
};

int RecordMonitorEvent(uint32_t code, void* userData)
{
    auto* events = static_cast<MonitorEvents*>(userData);
    std::lock_guard<std::mutex> guard(events->Lock);
    events->Codes.push_back(code);
    return 1;
}

}  // namespace

// A saved change monitor runs as a task: its actions run while the task
// shows paused (the event callback called with 0 before and 1 after), the
// new session keeps the excluded directory, and a stop ends the task with
// the engine's status, not canceled.
TEST(TRV_TaskManagerCommands, ChangeMonitorRunsItsActionsAndKeepsItsExclusions)
{
    CommandRun run;
    std::filesystem::create_directories(run.Tree + "/skip");
    TRV_MonOperation settings(&run.Setup.User);
    // Every change but reads: the monitor's own look into a new directory
    // is no change.
    settings.SetFlags(0x15F);
    settings.SetEnableActions(1);
    settings.SetTriggerChanges(2);
    settings.GetExcludeDirs()->AddField(("$BEGINS " + run.Tree + "/skip").c_str(), "", 0);
    TRV_Command command(&run.Setup.User);
    command.SetName("Watch");
    command.SetType(TRV_TASK_TYPE_MONITOR);
    command.AddInputDir(run.Tree.c_str());
    ASSERT_EQ(settings.Serialize(command.GetData()), 1);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(run.Setup.User.GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 0), 1);
    ASSERT_EQ(run.Manager.Init(1), 1);

    TRV_TaskRef task;
    ASSERT_EQ(run.Manager.ExecuteCommand("Watch", nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1);
    ASSERT_TRUE(task);
    MonitorEvents events;
    task->SetEventCallback(&RecordMonitorEvent, &events);
    auto* monitor = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return monitor->IsWatching() != 0; }));
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
    {
        // The same directory is not watched twice.
        ReportCapture capture;
        TRV_TaskRef second;
        EXPECT_EQ(run.Manager.ExecuteCommand(&command, "Watch", nullptr, nullptr, 1, TRV_NO_ID, 0, &second), 0);
        EXPECT_TRUE(capture.Contains("One or more specified directories already monitored by task - " +
                                     std::to_string(task->GetTaskId())));
    }

    // New directories: one change each (a file written is two).
    const uint32_t session = monitor->GetSessionId();
    std::filesystem::create_directory(run.Tree + "/one");
    std::filesystem::create_directory(run.Tree + "/two");
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(events.Lock);
        return events.Codes.size() >= 2;
    }));
    {
        std::lock_guard<std::mutex> guard(events.Lock);
        EXPECT_EQ(events.Codes, (std::vector<uint32_t>{0, 1}));
    }
    EXPECT_EQ(monitor->GetSessionId(), session + 1);
    EXPECT_EQ(monitor->GetMonActionCtrl()->GetSubmittedActions(), 1u);
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);

    // The excluded directory's change comes first and is still ignored.
    std::filesystem::create_directory(run.Tree + "/skip/x");
    std::filesystem::create_directory(run.Tree + "/three");
    ASSERT_TRUE(WaitUntil([&] { return monitor->GetTotalFiles() >= 1; }));
    {
        TRV_Event* lock = monitor->GetReady();
        lock->Wait(TRV_INFINITE);
        const tagTRV_MONITOR_CHANGE* first = monitor->GetMonReport()->GetChangeList()->First;
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->Name, "three");
        lock->Set();
    }

    ASSERT_EQ(run.Manager.StopTask(task->GetTaskId()), 1);
    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() != TRV_TASK_STATUS_RUNNING; }));
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED);
    EXPECT_EQ(task->GetShowResults(), 1);
    EXPECT_EQ(run.Manager.GetRunningMonitorCount(), 0u);
    run.Manager.StopAll();
}
