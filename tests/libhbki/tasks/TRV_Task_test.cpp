/*
 * Checks a task's defaults, texts and serialized form, and how lists and counted references keep
 * tasks alive. A new task holds one reference for its creator, which a test gives back with
 * Release or leaves to a list. The serialize tests write into a TRV_ConfigObj and read that same
 * object back into a fresh task or list.
 */
#include "tasks/TRV_Task.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbki/TaskTestSupport.h"
#include "tasks/TRV_TaskList.h"
#include "tasks/TRV_TaskRef.h"

using task_test::ScriptedEngine;
using task_test::TaskSetup;

TEST(TRV_Task, NewTaskDefaultsAndTexts)
{
    TRV_TaskRef task;
    {
        // Reset takes a hold of its own, so the creator's reference can be released at once and
        // the task lives on through the TRV_TaskRef.
        auto* made = new TRV_Task(nullptr);
        task.Reset(made);
        made->Release();
    }
    EXPECT_EQ(task->GetTaskId(), TRV_NO_ID);
    EXPECT_EQ(task->GetTaskType(), TRV_NO_ID);
    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_IDLE);
    EXPECT_EQ(task->GetStatusString(), "Idle");
    EXPECT_EQ(task->GetPriority(), 1u);
    EXPECT_EQ(task->GetReportId(), TRV_NO_ID);
    EXPECT_EQ(task->IsTopLevelCommand(), 1);

    struct TypeCase {
        uint32_t Type;
        const char* Description;
        const char* Name;
    };
    const TypeCase types[] = {
        {3, "Disk Space Analysis", "analyze"}, {11, "Duplicate Files Removal", "duplicates"},
        {12, "File Organize Preview Scan", "organize"}, {13, "File Organize Preview Process", "organize"},
        {15, "Disk Cleaner Scan", "cleaner"}, {16, "Disk Cleaner Process", "cleaner"},
        {20, "Invalid Task Type", "process"}, {21, "Invalid Task Type", "process"},
        {23, "Invalid Task Type", "process"}, {25, "File Compression", "zip"},
        // A number past the table of kinds.
        {static_cast<uint32_t>(TRV_OperationKinds().size()), "Invalid Task Type", "process"},
    };
    for (const TypeCase& c : types) {
        EXPECT_STREQ(TRV_Task::GetTaskTypeDescription(c.Type), c.Description) << c.Type;
        EXPECT_STREQ(TRV_Task::GetTaskTypeName(c.Type), c.Name) << c.Type;
    }
    // With no command name set, the name falls back to the description of the type; once a name is
    // set, it wins.
    task->SetTaskType(TRV_TASK_TYPE_PERF);
    EXPECT_EQ(task->GetCommandName(), "Invalid Task Type");
    task->SetCommandName("Nightly");
    EXPECT_EQ(task->GetCommandName(), "Nightly");

    EXPECT_STREQ(TRV_Task::GetShortRepStatusString(24), "Failed");
    EXPECT_STREQ(TRV_Task::GetRepStatusString(23), "File System Changes Detected");
    EXPECT_STREQ(TRV_Task::GetShortRepStatusString(99), "Invalid Status");
    EXPECT_EQ(TRV_Task::GetRepStatus(0), 5u);
    EXPECT_EQ(TRV_Task::GetRepStatus(14), 3u);
}

TEST(TRV_Task, CheckStatusGroupsTheEndStates)
{
    struct Case {
        uint32_t Status;
        uint32_t Asked;
        int Expected;
    };
    // The grouping works one way: 12 passes when asked as 11, but 11 does not pass as 12, and 24
    // passes as 0 while 0 fails as 24.
    const Case cases[] = {
        {17, 1, 1}, {22, 1, 1}, {23, 1, 1}, {24, 0, 1}, {12, 11, 1}, {11, 12, 0}, {1, 0, 0}, {14, 14, 1}, {0, 24, 0},
    };
    auto* task = new TRV_Task(nullptr);
    for (const Case& c : cases) {
        task->SetStatus(c.Status);
        EXPECT_EQ(task->CheckStatus(c.Asked), c.Expected) << c.Status << " as " << c.Asked;
    }
    task->Release();
}

TEST(TRV_Task, SerializeTakesFiguresFromTheEngine)
{
    TaskSetup setup;
    auto* task = new TRV_Task(nullptr);
    // Neither value reaches the output: a task without a process manager writes 0 errors and an
    // empty progress string, whatever was set on it.
    task->SetErrorCount(9);
    task->SetProgressString("stale");
    TRV_ConfigObj bare("Task", nullptr);
    ASSERT_EQ(task->Serialize(&bare), 1);
    uint32_t errors = 99;
    ASSERT_EQ(bare.GetField("ErrorCount", &errors), 1);
    EXPECT_EQ(errors, 0u);
    EXPECT_STREQ(bare.GetField("ProgressString"), "");

    auto* engine = new ScriptedEngine(&setup.User);
    engine->Log()->AddError(0, 0, "x", "%s", "cannot read");
    task->SetProcessManager(engine);
    // With this flag the last Release of the task also ends the engine, so the test must not
    // delete it. setup is declared first and so outlives both.
    task->SetOwnsProcessManager(1);
    task->SetCommandName("Weekly <all>");
    TRV_ConfigObj full("Task", nullptr);
    ASSERT_EQ(task->Serialize(&full), 1);
    ASSERT_EQ(full.GetField("ErrorCount", &errors), 1);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(std::string(full.GetField("ProgressString")).rfind("Total: 7 Files, ", 0), 0u);

    auto* back = new TRV_Task(nullptr);
    ASSERT_EQ(back->Deserialize(&full), 1);
    EXPECT_EQ(back->GetCommandName(), "Weekly <all>");
    EXPECT_EQ(back->GetErrorCount(), 1u);
    back->Release();
    task->Release();  // the engine goes with it
}

TEST(TRV_TaskList, SerializeWritesTheNewestAndNBeforeIt)
{
    TRV_TaskList list;
    for (uint32_t i = 0; i < 3; ++i) {
        // No Release follows, as these tasks are left to the list. It numbers them from 1, so the
        // third is named 3 below.
        auto* task = new TRV_Task(nullptr);
        uint32_t id = 0;
        ASSERT_EQ(list.AddItemToTail(task, &id), 1);
        task->SetTaskId(id);
    }
    for (uint32_t n : {0u, 1u, 5u}) {
        TRV_ConfigObj parent("Tasks", nullptr);
        ASSERT_EQ(list.Serialize(n, &parent), 1);
        // n counts the tasks before the newest: 0 gives 1 field, 1 gives 2, and 5 is capped at the
        // 3 tasks there are. The newest is the last field each time.
        const uint32_t expected = n + 1 < 3 ? n + 1 : 3;
        ASSERT_EQ(parent.GetFieldCount(), expected) << n;
        TRV_Field* last = nullptr;
        ASSERT_EQ(parent.GetFieldByIndex(expected - 1, &last), 1);
        EXPECT_STREQ(last->GetName(), "3");
    }
    TRV_ConfigObj parent("Tasks", nullptr);
    ASSERT_EQ(list.Serialize(5, &parent), 1);
    TRV_TaskList copy;
    ASSERT_EQ(copy.Deserialize(&parent), 1);
    EXPECT_EQ(copy.Count(), 3u);
    TRV_Task* second = nullptr;
    ASSERT_EQ(copy.GetItem(2, &second), 1);
    EXPECT_EQ(second->GetTaskId(), 2u);
}

// A hold keeps a task readable after its list let it go.
TEST(TRV_TaskRef, HoldOutlivesTheList)
{
    TRV_TaskRef held;
    {
        TRV_TaskList list;
        auto* task = new TRV_Task(nullptr);
        task->SetCommandName("kept");
        ASSERT_EQ(list.AddItemToTail(task, static_cast<uint32_t>(1)), 1);
        // The hold must be taken inside the block, while the list still keeps the task alive; the
        // list is destroyed at the closing brace.
        held.Reset(task);
    }
    EXPECT_EQ(held->GetCommandName(), "kept");
    // The copy counts as a second hold, so clearing the first one does not end the task.
    TRV_TaskRef copy = held;
    held.Reset(nullptr);
    EXPECT_EQ(copy->GetCommandName(), "kept");
}
