// The task manager running saved commands: by name, as a periodic job, as
// a command group; the refusals of ExecuteCommand.
#include "tasks/TRV_TaskManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "libhbk/OrganizeTestSupport.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

using task_test::TaskSetup;
using task_test::IsFinal;
using task_test::WaitUntil;

namespace {

// A small tree and saved commands over it.
struct CommandRun {
    TaskSetup Setup{100, 1};
    // Declared after Setup because it is built from pointers into it. Members are destroyed in
    // reverse order, so the manager goes first.
    TRV_TaskManager Manager{&Setup.Product, &Setup.User, &Setup.Params, nullptr, nullptr};
    std::string Tree;

    CommandRun()
    {
        Tree = Setup.Dir / "tree";
        std::filesystem::create_directories(Tree + "/sub");
        // Three files, one of them in a subdirectory. The result count and the contents checked in
        // the tests below rest on these names and texts.
        for (const char* name : {"a.txt", "b.log", "sub/c.dat"})
            std::ofstream(Tree + "/" + name) << "content of " << name;
    }

    // Saves a command with the tree as its input and returns the id the list gave it. A failure is
    // reported but does not end the test; the caller then gets TRV_NO_ID.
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

    // Returns null for an unknown name. It takes no lock itself: IsRunning and TaskIdOf call it
    // with the configuration's lock held, and a std::mutex cannot be locked twice by one thread.
    TRV_CommandInfo* Info(const char* name)
    {
        TRV_CommandInfo* info = nullptr;
        Setup.User.GetCommandList()->GetCommandInfo(name, &info);
        return info;
    }

    // The command's record as the task manager leaves it: read under the
    // configuration's lock, which the manager holds as it writes it.
    int32_t IsRunning(const char* name)
    {
        std::lock_guard<std::mutex> lock(Setup.User.GetLock());
        TRV_CommandInfo* info = Info(name);
        // -1 keeps a missing command apart from one that is not running, so a wait for 0 cannot
        // succeed on a wrong name.
        return info ? info->IsRunning() : -1;
    }

    uint32_t TaskIdOf(const char* name)
    {
        std::lock_guard<std::mutex> lock(Setup.User.GetLock());
        TRV_CommandInfo* info = Info(name);
        return info ? info->GetTaskId() : TRV_NO_ID;
    }

    std::vector<TRV_TaskRef> Tasks()
    {
        std::vector<TRV_TaskRef> tasks;
        // The walk just collects references, so the checks run after it has ended and not inside
        // the manager's callback.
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
    // Sequential execution is what allows the checks below to expect "Space A" before "Space B" in
    // the task list.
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
    // The trigger lies two seconds ahead, so that the job is in the list and the manager is
    // running when its time comes. The absolute time is split into the date and the time of day
    // that the trigger takes separately.
    ASSERT_EQ(TRV_ConvertAbsTime(TRV_GetAbsTime() + 2 * TRV_ABS_TIME_TICKS_PER_SECOND, &date, &time), 1);
    trigger->SetDate(date);
    trigger->SetTime(time);
    // The job passes to the list here; the test does not delete it.
    ASSERT_EQ(run.Setup.User.GetJobList()->AddJob(job), 1);

    ReportCapture capture;
    ASSERT_EQ(run.Manager.Init(0), 1);
    // The limit covers the two seconds until the trigger fires as well as both analyses.
    ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCompletedTaskCount() == 2; }, 20000))
        << run.Manager.GetCompletedTaskCount();
    EXPECT_TRUE(capture.Contains("Trigger Periodic Job: Nightly"));
    std::vector<TRV_TaskRef> tasks = run.Tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->GetCommandName(), "Space A");
    EXPECT_EQ(tasks[1]->GetCommandName(), "Space B");
    for (const TRV_TaskRef& task : tasks) {
        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED) << task->GetCommandName();
        // Three results for the three files of the fixture's tree.
        EXPECT_EQ(task->GetResultCount(), 3u);
        EXPECT_EQ(task->GetShowResults(), 1);
    }
    // A task counts as completed a moment before its command's record is
    // marked as no longer running.
    EXPECT_TRUE(WaitUntil([&] { return run.IsRunning("Space A") == 0 && run.IsRunning("Space B") == 0; }, 20000));
    // The record keeps the id of the task that ran last, also after the command is free again.
    EXPECT_EQ(run.TaskIdOf("Space B"), tasks[1]->GetTaskId());
    // A one-time trigger fires once.
    TRV_Sleep(300);
    // The trigger's time is past by now. A second firing would add tasks, so the count must still
    // be 2 after the pause.
    EXPECT_EQ(run.Manager.GetTaskCount(), 2u);
    // The user's statistics count both tasks, in total and under type 3, the type both commands
    // were saved with.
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
    // The file exists but holds no command, so the two rows that use it differ only in whether a
    // file may be named at all.
    std::ofstream(file) << "not a command";
    ASSERT_EQ(run.Manager.Init(1), 1);

    struct Case {
        std::string Name;
        int AllowFiles;
        std::string Message;
    };
    // The name "space" differs from the saved "Space" by case alone and is not found. The same
    // file path is looked up as a command name when AllowFiles is 0 and read as a file when it is
    // 1. "Asks Inputs" has a saved directory, but its inputs mode 1 wants inputs from the caller,
    // who passes null.
    const Case cases[] = {
        {"Nothing Here", 0, "Invalid command name - Nothing Here"},
        {"space", 0, "Invalid command name - space"},
        {file, 0, "Invalid command name - " + file},
        {file, 1, "Cannot load command file - " + file},
        {"Asks Inputs", 0, "No inputs specified for command - Asks Inputs"},
        // Saved without its directories: the engine refuses it.
        {"Sync", 0, "Destination directory is invalid - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        TRV_TaskRef task;
        // Each refusal returns 0, leaves the task reference empty and says why in the report.
        EXPECT_EQ(run.Manager.ExecuteCommand(c.Name.c_str(), nullptr, nullptr, 0, TRV_NO_ID, 0, &task, c.AllowFiles), 0);
        EXPECT_FALSE(task);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // A loaded command of a type no executor knows.
    TRV_Command odd(&run.Setup.User);
    // This command is passed as an object, so it skips the search by name and gets as far as the
    // choice of an executor, where type 99 is refused.
    odd.SetName("Odd");
    odd.SetType(99);
    odd.AddInputDir(run.Tree.c_str());
    ReportCapture capture;
    TRV_TaskRef oddTask;
    EXPECT_EQ(run.Manager.ExecuteCommand(&odd, "Odd", nullptr, nullptr, 0, TRV_NO_ID, 0, &oddTask), 0);
    EXPECT_TRUE(capture.Contains("TRV_TaskManager::ExecuteCommand: Unsupported command type - 99"));

    // A running command is not started twice: success without a task, and
    // the caller is told that no task was made.
    run.Info("Space")->SetRunning(1);
    // The running mark was set by hand, so the test does not depend on catching a real task in
    // time. The result 1 alone does not tell that a task exists; a caller has to look at the
    // reference as well.
    TRV_TaskRef task;
    ReportCapture running;
    EXPECT_EQ(run.Manager.ExecuteCommand("Space", nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1);
    EXPECT_FALSE(task);
    // Also covers the refusals above: none of them left a task behind.
    EXPECT_EQ(run.Manager.GetTaskCount(), 0u);
    EXPECT_TRUE(running.Contains("Space - command is already running, no new task was started"));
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
    // The members live in the group alone and are not saved as commands of the user. Each gets its
    // own input directory.
    for (const char* name : {"Member A", "Member B"}) {
        TRV_Command* member = nullptr;
        ASSERT_EQ(group.AddCommand(name, 3, &member), 1);
        member->SetInputsMode(0);
        member->AddInputDir(run.Tree.c_str());
    }
    // The group is written into the command's data before the command is added to the list; the
    // members reach the manager by way of that data.
    ASSERT_EQ(group.Serialize(groupCommand.GetData()), 1);
    TRV_CommandInfo* info = nullptr;
    ASSERT_EQ(run.Setup.User.GetCommandList()->AddCommand(&groupCommand, TRV_NO_ID, &info, 0), 1);
    const uint32_t groupId = info->GetId();
    ASSERT_EQ(run.Manager.Init(1), 1);
    TRV_TaskRef none;
    // One call starts two tasks, so there is no single task to hand back: the result is 1 and the
    // reference stays empty. The test therefore waits on the manager's completed count.
    ASSERT_EQ(run.Manager.ExecuteCommand("Both", nullptr, nullptr, 0, TRV_NO_ID, 0, &none), 1);
    EXPECT_FALSE(none);
    ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCompletedTaskCount() == 2; }, 20000));
    for (const TRV_TaskRef& task : run.Tasks()) {
        // The tasks carry the id of the saved group command, which the list assigned when it was
        // added.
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
    // The settings have to be in the command's data before AddCommand, since the command is later
    // run by its name from the list.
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
        // 0222 covers the write bits of owner, group and others. A file of mode 0644 gives 0200
        // here and fails; after the change to 0444 it gives 0.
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
        // The two operation classes are stored through one signature, so the object travels as
        // void* and each row's function casts it back. A row must pair its function with an object
        // of that very class, or the cast is undefined behaviour.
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
        // The command is run from the object and never saved in the user's list.
        ASSERT_EQ(run.Manager.ExecuteCommand(&command, c.Name, nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1) << c.Name;
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetTaskType(), c.Type);
        // Waiting for the completed status alone means that a failed task shows up as a wait that
        // runs out.
        ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }, 20000)) << c.Name;
    }
    // The preview has no destination, so the archive can come from the second row only.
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
    // The destination is empty, so each file of the tree is a difference and the compare has
    // changes for its action to report.
    std::filesystem::create_directories(dest);
    char reports[TRV_MAX_PATH] = {};
    ASSERT_EQ(run.Setup.User.BuildReportsDirName(reports, sizeof(reports)), 1);
    // The report has to lie inside the report directory; elsewhere the action would fail, and the
    // task with it.
    const std::string csv = std::string(reports) + "/changes.csv";
    TRV_CmpOperation compare(&run.Setup.User);
    compare.SetSourceDir(run.Tree.c_str());
    compare.SetDestDir(dest.c_str());
    TRV_CmpAction* action = nullptr;
    // The list creates the action and hands back a pointer to fill in. This is done before
    // Serialize stores the settings in the command.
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
    // The order matters: the compare needs the tree that the delete then removes.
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
    // The input directory itself is gone, not just the files in it.
    EXPECT_FALSE(std::filesystem::exists(run.Tree));
    run.Manager.StopAll();
}

// The actions of a task: report files only inside the report directory of
// the server's configuration (a relative name is taken inside it), and a
// failed action fails the task with its reason in the task's process log.
TEST(TRV_TaskManagerCommands, ReportActionsStayInTheReportDirectoryAndFailedActionsSayWhyInTheProcessLog)
{
    CommandRun run;
    ASSERT_EQ(run.Manager.Init(1), 1);
    char buffer[TRV_MAX_PATH] = {};
    ASSERT_EQ(run.Setup.User.BuildReportsDirName(buffer, sizeof(buffer)), 1);
    const std::string reports = buffer;
    const std::string dest = run.Setup.Dir / "empty";
    const std::string outside = run.Setup.Dir / "outside";
    std::filesystem::create_directories(dest);
    std::filesystem::create_directories(outside);
    // A link inside the report directory that leads out of it. The path "out/linked.csv" looks
    // confined by its text, so a check has to resolve links to refuse it.
    std::filesystem::create_directory_symlink(outside, reports + "/out");
    const char* const kConfined = "Report files are written only inside the report directory";
    // The rows go from paths that must work to paths that must not. A plain name and a full path
    // inside the directory are written. Refused are a full path elsewhere, a relative climb, a
    // path that starts with the report directory but leaves it by "..", and the link. The last two
    // rows run a program: exit code 0 is success, 1 fails the task.
    struct Case {
        uint32_t Type;
        std::string Value;
        std::string Written;  // the file the action writes ("" none)
        std::string Never;    // a file that must not appear ("" none)
        const char* Logged;   // the process log's message (null: nothing)
    } const cases[] = {
        {TRV_CMP_ACTION_REPORT_CSV, "inside.csv", reports + "/inside.csv", "", nullptr},
        {TRV_CMP_ACTION_REPORT_CSV, reports + "/named.csv", reports + "/named.csv", "", nullptr},
        {TRV_CMP_ACTION_REPORT_HTML, run.Setup.Dir / "escape.html", "", run.Setup.Dir / "escape.html", kConfined},
        {TRV_CMP_ACTION_REPORT_HTML, "../../escape.html", "", reports + "/../../escape.html", kConfined},
        {TRV_CMP_ACTION_REPORT_HTML, reports + "/../escape.html", "", reports + "/../escape.html", kConfined},
        {TRV_CMP_ACTION_REPORT_CSV, "out/linked.csv", "", outside + "/linked.csv", kConfined},
        {TRV_CMP_ACTION_CUSTOM_CMD, "/bin/true", "", "", nullptr},
        {TRV_CMP_ACTION_CUSTOM_CMD, "/bin/false", "", "", "Custom Command Exit Code - 1"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // Each row gets a compare with a single action, so the status and the log of its task
        // speak for that action alone.
        TRV_CmpOperation compare(&run.Setup.User);
        compare.SetSourceDir(run.Tree.c_str());
        compare.SetDestDir(dest.c_str());
        TRV_CmpAction* action = nullptr;
        ASSERT_EQ(compare.GetActionList()->AddAction(&action), 1);
        action->SetActionType(c.Type);
        action->SetActionValue(c.Value.c_str());
        action->SetActionTrigger(1);
        action->SetEnable(1);
        TRV_Command command(&run.Setup.User);
        const std::string name = "Compare " + std::to_string(++index);
        command.SetName(name.c_str());
        command.SetType(22);
        command.SetInputsMode(0);
        command.AddInputDir(run.Tree.c_str());
        ASSERT_EQ(compare.Serialize(command.GetData()), 1);
        TRV_TaskRef task;
        ASSERT_EQ(run.Manager.ExecuteCommand(&command, name.c_str(), nullptr, nullptr, 0, TRV_NO_ID, 0, &task), 1);
        // Some rows are meant to fail, so the wait accepts any final status and the next line
        // decides which one is right.
        ASSERT_TRUE(WaitUntil([&] { return IsFinal(task->GetStatus()); }, 20000));
        EXPECT_EQ(task->GetStatus(), c.Logged ? TRV_TASK_STATUS_FAILED : TRV_TASK_STATUS_COMPLETED);
        if (!c.Written.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.Written));
        }
        if (!c.Never.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.Never));
        }
        std::string log;
        // The entries form a linked list that ends with null. They are joined into one text,
        // because the expected message may stand in any of them.
        for (auto* item = task->GetProcessManager()->GetProcessLog()->GetOperationList()->GetHead(); item;
             item = item->m_Next)
            log += item->m_Item->FormatLine() + "\n";
        if (c.Logged) {
            EXPECT_NE(log.find(c.Logged), std::string::npos) << log;
        } else {
            // A successful action leaves no entry at all, so a harmless looking message would fail
            // the row too.
            EXPECT_EQ(log, "");
        }
    }
    // Looks at the whole directory after all rows, so a file written through the link under
    // another name is noticed as well.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    run.Manager.StopAll();
}

// The saved organizing, hash, copy, move, synchronization, integrity and
// real-time synchronization commands run as tasks of their types, each
// doing its work on the tree; the real-time sync runs until stopped and
// then ends with its engine's status, not canceled.
TEST(TRV_TaskManagerCommands, EngineCommandsRunAsTasks)
{
    CommandRun run;
    ASSERT_EQ(run.Manager.Init(1), 1);
    const std::filesystem::path dir = run.Setup.Dir.Path();
    // The move gets a directory of its own. Moving the tree would take it away from the mirror and
    // the later steps.
    const std::string moved = dir / "moved";
    std::filesystem::create_directories(moved);
    std::ofstream(moved + "/m.txt") << "move me";
    const std::string hashes = dir / "hashes.csv";

    // Type is the saved command's type and TaskType the type of the task it becomes. They differ
    // for "Move": command type 7 runs as task type 6, the same as "Copy". An empty Input means
    // that the directories come from the settings.
    struct Case {
        const char* Name;
        uint32_t Type;
        std::string Input;
        std::function<int(TRV_ConfigObj*)> Store;
        uint32_t TaskType;
        std::function<void()> Check;
    };
    TRV_HbkConfigUser* user = &run.Setup.User;
    // Each Store builds its settings, writes them into the command's data and lets them go; the
    // task works from the stored data. The checks look at the files produced, because a completed
    // status does not show that the right work was done.
    const std::vector<Case> cases = {
        {"Organize", 1, run.Tree,
         [&](TRV_ConfigObj* data) {
             TRV_HsmOperation settings(user);
             // Saved as a preview: a saved command organizes at once.
             settings.SetProcessMode(TRV_HSM_PROCESS_PREVIEW);
             // The rule copies, so the tree stays whole for the rows after it. The copy keeps the
             // name of the input directory: a.txt ends up as organized/tree/a.txt.
             organize_test::OrganizeFixture::AddRule(&settings, "Texts", "txt", TRV_HSM_ACTION_COPY_TO,
                                                     dir / "organized");
             return settings.Serialize(data);
         },
         1, [&] { EXPECT_EQ(ReadWholeFile(dir / "organized/tree/a.txt"), "content of a.txt"); }},
        {"Hash", 5, run.Tree,
         [&](TRV_ConfigObj* data) {
             TRV_HashOperation settings(user);
             settings.SetSaveReport(1);
             settings.SetReportType(2);
             settings.SetReportFile(hashes.c_str());
             return settings.Serialize(data);
         },
         5, [&] { EXPECT_NE(ReadWholeFile(hashes).find("b.log"), std::string::npos) << ReadWholeFile(hashes); }},
        {"Copy", 6, run.Tree,
         [&](TRV_ConfigObj* data) {
             TRV_CopyOperation settings(user);
             settings.AddDestDirectory((dir / "copied").c_str());
             return settings.Serialize(data);
         },
         6, [&] { EXPECT_EQ(ReadWholeFile(dir / "copied/tree/sub/c.dat"), "content of sub/c.dat"); }},
        {"Move", 7, moved,
         [&](TRV_ConfigObj* data) {
             TRV_CopyOperation settings(user);
             settings.AddDestDirectory((dir / "moved-to").c_str());
             return settings.Serialize(data);
         },
         6,
         [&] {
             // Both halves of a move are checked: the file has arrived and the source no longer
             // has it.
             EXPECT_EQ(ReadWholeFile(dir / "moved-to/moved/m.txt"), "move me");
             EXPECT_FALSE(std::filesystem::exists(moved + "/m.txt"));
         }},
        {"Mirror", 9, "",
         [&](TRV_ConfigObj* data) {
             TRV_SyncOperation settings(user);
             settings.SetSourceDir(run.Tree.c_str());
             settings.SetDestDir((dir / "mirror").c_str());
             // Saved as a preview: a saved command synchronizes at once.
             settings.SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
             return settings.Serialize(data);
         },
         9, [&] { EXPECT_EQ(ReadWholeFile(dir / "mirror/b.log"), "content of b.log"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_Command command(&run.Setup.User);
        command.SetName(c.Name);
        command.SetType(c.Type);
        if (!c.Input.empty())
            command.AddInputDir(c.Input.c_str());
        ASSERT_EQ(c.Store(command.GetData()), 1);
        TRV_TaskRef task;
        TRV_List<uint32_t> none;
        const bool inputs = !c.Input.empty();
        // Null lists make the manager use the inputs saved in the command. "Mirror" has none and
        // passes empty lists instead, as does the real-time synchronization further down.
        ASSERT_EQ(run.Manager.ExecuteCommand(&command, c.Name, inputs ? nullptr : &none, inputs ? nullptr : &none, 0,
                                             TRV_NO_ID, 0, &task),
                  1);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetTaskType(), c.TaskType);
        ASSERT_TRUE(WaitUntil([&] { return IsFinal(task->GetStatus()); }, 20000));
        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED) << task->GetStatusString();
        c.Check();
    }

    // Integrity: a verification needs the state an update stored.
    TRV_Command fim(&run.Setup.User);
    fim.SetName("Integrity");
    fim.SetType(14);
    // The same id, 7, is given to DoFim below. The update and the verification must agree on it,
    // so that the verification finds the stored state.
    fim.SetId(7);
    fim.AddInputDir(run.Tree.c_str());
    TRV_FimOperation fimSettings(user);
    ASSERT_EQ(fimSettings.Serialize(fim.GetData()), 1);
    {
        ReportCapture capture;
        TRV_TaskRef refused;
        // No state has been stored yet, so the command is refused at the start and no task is
        // made.
        EXPECT_EQ(run.Manager.ExecuteCommand(&fim, "Integrity", nullptr, nullptr, 0, TRV_NO_ID, 0, &refused), 0);
        EXPECT_TRUE(capture.Contains("The file system state file does not exist."));
    }
    TRV_List<uint32_t> fimDirs;
    fimDirs.AddItemToTail(TRV_INPUT_DIRECTORY, run.Tree.c_str());
    TRV_TaskRef update;
    // Running the saved command verifies, so the update that stores the state is started through
    // DoFim, with the settings and inputs passed directly.
    ASSERT_EQ(run.Manager.DoFim(7, &fimSettings, &fimDirs, nullptr, 0, "Integrity", 1, &update, 0, TRV_NO_ID, 0,
                                nullptr),
              1);
    // The verification must not start before the update has ended, or it would lack the complete
    // state.
    ASSERT_TRUE(WaitUntil([&] { return IsFinal(update->GetStatus()); }, 20000));
    EXPECT_EQ(update->GetStatus(), TRV_TASK_STATUS_COMPLETED);
    // Changed after the state was stored, so the verification has a difference to find.
    std::ofstream(run.Tree + "/a.txt") << "changed since the update";
    TRV_TaskRef verify;
    ASSERT_EQ(run.Manager.ExecuteCommand(&fim, "Integrity", nullptr, nullptr, 0, TRV_NO_ID, 0, &verify), 1);
    ASSERT_TRUE(WaitUntil([&] { return IsFinal(verify->GetStatus()); }, 20000));
    // The final status may reflect the difference found, so the test does not insist on completed;
    // it rules out a failure.
    EXPECT_NE(verify->GetStatus(), TRV_TASK_STATUS_FAILED) << verify->GetStatusString();
    EXPECT_EQ(verify->GetShowResults(), 1);

    // Real-time synchronization mirrors until it is stopped.
    TRV_Command live(&run.Setup.User);
    live.SetName("Live");
    live.SetType(23);
    TRV_RtsOperation liveSettings(user);
    liveSettings.SetSourceDir(run.Tree.c_str());
    liveSettings.SetDestDir((dir / "live").c_str());
    ASSERT_EQ(liveSettings.Serialize(live.GetData()), 1);
    TRV_List<uint32_t> none;
    TRV_TaskRef rts;
    ASSERT_EQ(run.Manager.ExecuteCommand(&live, "Live", &none, &none, 0, TRV_NO_ID, 0, &rts), 1);
    ASSERT_TRUE(rts);
    EXPECT_EQ(rts->GetTaskType(), 23u);
    // This task does not end by itself. The test waits for running, not for a final status.
    ASSERT_TRUE(WaitUntil([&] { return rts->GetStatus() == TRV_TASK_STATUS_RUNNING; }, 20000));
    // The file does not exist when the task starts, so it has to be picked up while the task runs.
    std::ofstream(run.Tree + "/late.txt") << "written while mirrored";
    // Compares the contents and not just the presence, since the copy can be seen before all of it
    // is written.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(dir / "live/late.txt") == "written while mirrored"; }, 30000));
    ASSERT_EQ(run.Manager.StopTask(rts->GetTaskId()), 1);
    ASSERT_TRUE(WaitUntil([&] { return IsFinal(rts->GetStatus()); }, 20000));
    // A stop is the normal end of this task, so it must not be shown as a cancellation.
    EXPECT_NE(rts->GetStatus(), TRV_TASK_STATUS_CANCELED);
    run.Manager.StopAll();
}

namespace {

// The codes a task's event callback was called with, in order.
struct MonitorEvents {
    // The callback adds codes while the test's thread reads them, so both sides hold this lock.
    std::mutex Lock;
    std::vector<uint32_t> Codes;
};

// userData is the MonitorEvents passed to SetEventCallback together with this function. A plain
// function is given there, so the state has to come in through that pointer.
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
    // Created before the monitor starts, so that its own creation is not among the changes.
    std::filesystem::create_directories(run.Tree + "/skip");
    TRV_MonOperation settings(&run.Setup.User);
    // Every change but reads: the monitor's own look into a new directory
    // is no change.
    settings.SetFlags(0x15F);
    settings.SetEnableActions(1);
    // Two changes start the actions. The steps below are counted by this: two directories trigger
    // them, a single further one does not.
    settings.SetTriggerChanges(2);
    // The filter matches by the beginning of the path, so it covers what is created below the
    // directory, such as skip/x.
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
    // The task keeps a pointer to this object, so it must live until the task has ended; the test
    // stops the task before leaving the scope.
    MonitorEvents events;
    task->SetEventCallback(&RecordMonitorEvent, &events);
    auto* monitor = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
    ASSERT_NE(monitor, nullptr);
    // A change made before the watch is in place would go unseen, and the counts below would never
    // be reached.
    ASSERT_TRUE(WaitUntil([&] { return monitor->IsWatching() != 0; }));
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
    {
        // The same directory is not watched twice.
        ReportCapture capture;
        TRV_TaskRef second;
        // Refused although the first task came from the saved copy of the command: what counts is
        // the directory, and the message names the task that watches it.
        EXPECT_EQ(run.Manager.ExecuteCommand(&command, "Watch", nullptr, nullptr, 1, TRV_NO_ID, 0, &second), 0);
        EXPECT_TRUE(capture.Contains("One or more specified directories already monitored by task - " +
                                     std::to_string(task->GetTaskId())));
    }

    // New directories: one change each (a file written is two).
    const uint32_t session = monitor->GetSessionId();
    std::filesystem::create_directory(run.Tree + "/one");
    std::filesystem::create_directory(run.Tree + "/two");
    // Waits for both calls, the one before the actions and the one after them. The lock is taken
    // anew for each look, so the callback can get in between.
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> guard(events.Lock);
        return events.Codes.size() >= 2;
    }));
    {
        std::lock_guard<std::mutex> guard(events.Lock);
        // Exactly one pair: the two directories triggered the actions once, and not once each.
        EXPECT_EQ(events.Codes, (std::vector<uint32_t>{0, 1}));
    }
    // The actions close the session they ran for and a new one begins, with the next number.
    EXPECT_EQ(monitor->GetSessionId(), session + 1);
    EXPECT_EQ(monitor->GetMonActionCtrl()->GetSubmittedActions(), 1u);
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);

    // The excluded directory's change comes first and is still ignored.
    std::filesystem::create_directory(run.Tree + "/skip/x");
    // One counted change stays below the trigger of 2, so no new session starts and the change is
    // still in the list when it is read.
    std::filesystem::create_directory(run.Tree + "/three");
    ASSERT_TRUE(WaitUntil([&] { return monitor->GetTotalFiles() >= 1; }));
    {
        TRV_Event* lock = monitor->GetReady();
        // The ready event serves as the lock on the report: Wait takes it and Set gives it back.
        // The list is read in between, while the monitor may be adding changes from its own
        // thread.
        lock->Wait(TRV_INFINITE);
        const tagTRV_MONITOR_CHANGE* first = monitor->GetMonReport()->GetChangeList()->First;
        ASSERT_NE(first, nullptr);
        // Were the exclusion lost in the new session, "x" would stand first, as it was created
        // earlier.
        EXPECT_STREQ(first->Name, "three");
        lock->Set();
    }

    // The monitor runs until it is stopped, so the stop leads to completed, with its results still
    // to be shown.
    ASSERT_EQ(run.Manager.StopTask(task->GetTaskId()), 1);
    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() != TRV_TASK_STATUS_RUNNING; }));
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_COMPLETED);
    EXPECT_EQ(task->GetShowResults(), 1);
    // The stopped monitor is no longer counted as running, even though its task is still held by
    // the reference here.
    EXPECT_EQ(run.Manager.GetRunningMonitorCount(), 0u);
    run.Manager.StopAll();
}
