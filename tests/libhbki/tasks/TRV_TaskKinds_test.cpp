// The operation kinds and the task kinds: every operation type has its rows
// in each table (command table, settings, task kind), and the flags that
// callers ask agree with the rows.
#include "tasks/TRV_TaskKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbki/TaskTestSupport.h"
#include "tasks/TRV_Task.h"

namespace {

TEST(TRV_TaskKinds, EveryOperationKindHasItsRowInEachTable)
{
    task_test::TaskSetup setup;
    uint32_t expected = 0;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        SCOPED_TRACE(kind.TaskTitle);
        EXPECT_EQ(kind.Type, expected++);
        EXPECT_EQ(TRV_FindOperationKind(kind.Type), &kind);
        // Its task kind, and the task texts of its row.
        const TRV_TaskKind* task = TRV_TaskKinds::Find(kind.Type);
        ASSERT_NE(task, nullptr);
        EXPECT_STREQ(TRV_Task::GetTaskTypeDescription(kind.Type), kind.TaskTitle);
        EXPECT_STREQ(TRV_Task::GetTaskTypeName(kind.Type), kind.TaskWord);
        if (kind.Flags & TRV_OP_COMMAND) {
            // A command type: its command-table texts, its settings and an
            // executor.
            ASSERT_NE(kind.Word, nullptr);
            EXPECT_STREQ(TRV_CommandInfo::GetTypeName(kind.Type), kind.Word);
            EXPECT_STREQ(TRV_CommandInfo::GetTypeDescrShort(kind.Type), kind.Title);
            EXPECT_STREQ(TRV_CommandInfo::GetTypeDescr(kind.Type), kind.LongTitle);
            EXPECT_EQ(TRV_HasCommandSettings(kind.Type), 1);
            EXPECT_EQ(TRV_TaskKinds::CanExecute(kind.Type), 1);
            TRV_ConfigObj data("CommandData", nullptr);
            EXPECT_EQ(TRV_MakeDefaultCommandData(&setup.User, kind.Type, &data), (kind.Flags & TRV_OP_GROUP) ? 0 : 1);
        } else {
            EXPECT_STREQ(TRV_CommandInfo::GetTypeName(kind.Type), "INV");
            EXPECT_EQ(TRV_HasCommandSettings(kind.Type), 0);
        }
        // A group member is a command that may sit in a group.
        if (kind.Flags & TRV_OP_GROUP_MEMBER) {
            EXPECT_TRUE(kind.Flags & TRV_OP_COMMAND);
            EXPECT_FALSE(kind.Flags & TRV_OP_NOT_IN_GROUP);
        }
    }
    // No task kind without its operation kind.
    for (const TRV_TaskKind& task : TRV_TaskKinds::All())
        EXPECT_NE(TRV_FindOperationKind(task.Type), nullptr) << task.Type;
    EXPECT_EQ(TRV_TaskKinds::All().size(), TRV_OperationKinds().size());
    EXPECT_EQ(TRV_FindOperationKind(TRV_NO_ID), nullptr);
    EXPECT_EQ(TRV_TaskKinds::Find(TRV_NO_ID), nullptr);
    EXPECT_EQ(TRV_TaskKinds::CanExecute(TRV_NO_ID), 0);
    EXPECT_STREQ(TRV_CommandInfo::GetTypeName(TRV_NO_ID), "INV");
}

// The flags answer what the callers asked of type numbers before. The lists
// name the kinds up to the file compression; a kind added after it answers
// for its own flags in its own tests.
TEST(TRV_TaskKinds, FlagsNameTheKindsCallersAskFor)
{
    auto listed = [](std::vector<uint32_t> types) {
        std::erase_if(types, [](uint32_t type) { return type > TRV_CMD_ZIP; });
        return types;
    };
    struct Case {
        uint32_t Flag;
        std::vector<uint32_t> Types;
    } cases[] = {
        {TRV_OP_BATCH_ANALYSIS, {TRV_CMD_SEARCH, TRV_CMD_CLASSIFY, TRV_CMD_ANALYZE, TRV_CMD_DUPLICATES}},
        {TRV_OP_HAS_REPORT_STATE, {TRV_CMD_MONITOR}},
        {TRV_OP_GROUP, {TRV_CMD_GROUP}},
        {TRV_OP_NOT_IN_GROUP, {TRV_CMD_MONITOR, TRV_CMD_FIM, TRV_CMD_RTSYNC}},
        {TRV_OP_NOT_CANCELABLE, {TRV_CMD_MONITOR, TRV_CMD_RTSYNC}},
        {TRV_OP_CONTINUOUS, {TRV_CMD_MONITOR, TRV_CMD_RTSYNC}},
        {TRV_OP_NO_INPUTS,
         {TRV_CMD_SYNC, TRV_CMD_CLEANER_SCAN, TRV_CMD_SSYNC, TRV_CMD_PERF, TRV_CMD_GROUP, TRV_CMD_COMPARE,
          TRV_CMD_RTSYNC}},
        {TRV_OP_PROCESS_MODE, {TRV_CMD_CLASSIFY, TRV_CMD_DUPLICATES, TRV_CMD_SYNC, TRV_CMD_FIM}},
        {TRV_OP_GROUP_MEMBER,
         {TRV_CMD_SEARCH, TRV_CMD_ORGANIZE, TRV_CMD_CLASSIFY, TRV_CMD_ANALYZE, TRV_CMD_DUPLICATES, TRV_CMD_HASH,
          TRV_CMD_COPY, TRV_CMD_MOVE, TRV_CMD_DELETE, TRV_CMD_SYNC, TRV_CMD_SCOPY, TRV_CMD_SSYNC}},
        {TRV_OP_CREATABLE,
         {TRV_CMD_SEARCH, TRV_CMD_ORGANIZE, TRV_CMD_CLASSIFY, TRV_CMD_ANALYZE, TRV_CMD_DUPLICATES, TRV_CMD_HASH,
          TRV_CMD_COPY, TRV_CMD_MOVE, TRV_CMD_DELETE, TRV_CMD_SYNC, TRV_CMD_MONITOR, TRV_CMD_FIM, TRV_CMD_CLEANER_SCAN,
          TRV_CMD_SCOPY, TRV_CMD_SSYNC, TRV_CMD_PERF, TRV_CMD_RTSYNC}},
        {TRV_OP_MOVES, {TRV_CMD_MOVE}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> found;
        for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
            if (TRV_OperationHas(kind.Type, c.Flag))
                found.push_back(kind.Type);
        }
        EXPECT_EQ(listed(found), c.Types) << c.Flag;
    }
    EXPECT_EQ(TRV_OperationHas(TRV_NO_ID, TRV_OP_COMMAND), 0);
    // The web interface offers its types for a new command in its own
    // order, disk space analysis first; each can be created by name.
    const std::vector<uint32_t> offered = {TRV_CMD_ANALYZE, TRV_CMD_CLASSIFY, TRV_CMD_DUPLICATES, TRV_CMD_SEARCH,
                                           TRV_CMD_SYNC,    TRV_CMD_COPY,     TRV_CMD_MOVE,       TRV_CMD_DELETE,
                                           TRV_CMD_ORGANIZE, TRV_CMD_MONITOR, TRV_CMD_FIM};
    EXPECT_EQ(listed(TRV_WebAddableTypes()), offered);
    for (uint32_t type : TRV_WebAddableTypes())
        EXPECT_EQ(TRV_OperationHas(type, TRV_OP_CREATABLE), 1) << type;
}

}  // namespace
