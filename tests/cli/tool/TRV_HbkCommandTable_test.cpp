#include "tool/TRV_HbkCommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "tasks/TRV_TaskKinds.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The two number spaces meet in one row each: the command-line id of a
// command and the saved command type it runs.
TEST(HbkCommandTableTest, EachSavedOperationIsOneRowWithBothIds)
{
    struct Case {
        uint32_t SavedType;
        const char* Name;
        uint32_t CliId;
        bool NetworkInputs;
    } cases[] = {
        {TRV_CMD_SEARCH, "search", 10, false},
        {TRV_CMD_CLASSIFY, "classify", 0, true},
        {TRV_CMD_ANALYZE, "analyze", 1, true},
        {TRV_CMD_DUPLICATES, "duplicates", 2, true},
        {TRV_CMD_HASH, "hash", 5, false},
    };
    for (const Case& c : cases) {
        const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindBySavedType(c.SavedType);
        ASSERT_NE(row, nullptr) << c.Name;
        EXPECT_STREQ(row->Name, c.Name);
        EXPECT_EQ(row->CliId, c.CliId) << c.Name;
        EXPECT_NE(row->Load, nullptr) << c.Name;
        EXPECT_EQ((row->Flags & TRV_HBK_CMD_NETWORK_INPUTS) != 0, c.NetworkInputs) << c.Name;
        EXPECT_EQ(TRV_HbkCommandTable::FindByCliId(c.CliId), row) << c.Name;
        EXPECT_EQ(TRV_HbkCommandTable::FindByName(c.Name), row) << c.Name;
    }
    EXPECT_STREQ(TRV_HbkCommandTable::ReportWord(1), "Disk Space Analysis");
    EXPECT_STREQ(TRV_HbkCommandTable::ReportWord(5), "Hash Signatures");
    // A command that writes no report.
    EXPECT_STREQ(TRV_HbkCommandTable::ReportWord(7), "[Operation]");
}

// Names are unique; a row runs something (its handler, its function, or
// the line that says what is not built); saved command types appear once
// but for the integrity monitor's two commands.
TEST(HbkCommandTableTest, RowsAreConsistent)
{
    std::set<std::string> names;
    std::vector<uint32_t> types;
    for (const TRV_HbkCommandSpec& row : TRV_HbkCommandTable::Rows()) {
        if (row.Name)
            EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        else
            EXPECT_EQ(row.CliId, TRV_HBK_CMD_NONE);
        EXPECT_NE(TRV_HbkCommandTable::HandlerOf(row), nullptr) << (row.Name ? row.Name : "");
        if (row.SavedType != TRV_HBK_CMD_NONE)
            types.push_back(row.SavedType);
    }
    std::multiset<uint32_t> counted(types.begin(), types.end());
    for (uint32_t type : counted)
        EXPECT_EQ(counted.count(type), type == TRV_CMD_FIM ? 2u : 1u) << type;
    // Every command kind has its row, and runs without inputs exactly when
    // its kind says so; a number past the table never does.
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        SCOPED_TRACE(kind.Type);
        if (kind.Flags & TRV_OP_COMMAND) {
            EXPECT_NE(TRV_HbkCommandTable::FindBySavedType(kind.Type), nullptr);
        }
        EXPECT_EQ(TRV_HbkCommandRunner::RunsWithoutInputs(kind.Type), (kind.Flags & TRV_OP_NO_INPUTS) ? 1 : 0);
    }
    EXPECT_EQ(TRV_HbkCommandRunner::RunsWithoutInputs(static_cast<uint32_t>(TRV_OperationKinds().size())), 0);
}

// A saved command of a type this build has no engine for says so by the
// type's name; a type nobody knows is unsupported; a saved search without
// inputs fails even with -server, a saved analysis does not stop there.
TEST(HbkCommandTableTest, SavedCommandsAreDispatchedByTheirRow)
{
    CliEnvironment env;
    // Compare and the real-time sync run without inputs; an empty saved
    // real-time sync command fails at its start (the reporter says why).
    const std::string notBuilt = ") cannot run: its engine is not built in this version of harbrook.\n";
    const std::string dir = env.Dir().Path();
    struct Case {
        uint32_t Type;
        std::vector<std::string> Args;
        std::string Output;
    } cases[] = {
        {TRV_CMD_COMPARE, {"-execute", "x"}, "Source directory is missing.\n"},
        {TRV_CMD_RTSYNC, {"-execute", "x"}, ""},
        {TRV_CMD_DUPLICATES_REMOVAL, {"-execute", "x", "-dir", dir}, "Unsupported command type - 11\n"},
        {TRV_CMD_SEARCH, {"-execute", "x", "-server", "nohost.invalid"}, "No inputs specified for command - saved\n"},
        {TRV_CMD_HASH, {"-execute", "x"}, "No inputs specified for command - saved\n"},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        TRV_Command command(tool.GetUserConfig());
        command.SetName("saved");
        command.SetType(c.Type);
        command.SetInputsMode(1);
        CaptureStdout();
        EXPECT_EQ(TRV_HbkCommandRunner(&tool).ExecuteCommand(tool.GetContext(), &command), 0) << c.Type;
        EXPECT_EQ(GetCapturedStdout(), c.Output) << c.Type;
    }
}

// Every saved command type the server runs as a task runs from -execute
// too: its row loads it, and it asks for inputs exactly when its kind does.
TEST(HbkCommandTableTest, EveryTypeTheServerRunsRunsFromExecute)
{
    for (const TRV_TaskKind& kind : TRV_TaskKinds::All()) {
        if (!kind.Execute)
            continue;
        SCOPED_TRACE(kind.Type);
        const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindBySavedType(kind.Type);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->Load, nullptr);
        const TRV_OperationKind* operation = nullptr;
        for (const TRV_OperationKind& each : TRV_OperationKinds()) {
            if (each.Type == kind.Type)
                operation = &each;
        }
        ASSERT_NE(operation, nullptr);
        EXPECT_EQ(TRV_HbkCommandRunner::RunsWithoutInputs(kind.Type), (operation->Flags & TRV_OP_NO_INPUTS) ? 1 : 0);
    }
}

}  // namespace
