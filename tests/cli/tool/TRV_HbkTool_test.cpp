#include "tool/TRV_HbkTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class HbkToolTest : public ::testing::Test {
protected:
    CliEnvironment m_Env;
};

// The grammar: how arguments fill "Params" and the input lists.
TEST_F(HbkToolTest, ParseCommandLineFillsParamsAndInputs)
{
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> Args;
        int Result;
        std::vector<std::string> Params;
        std::vector<std::string> Dirs;
        std::vector<std::string> Files;
    } cases[] = {
        {{"-title", "A", "B"}, 1, {"title=B"}, {}, {}},
        {{"-title", "A", "-title"}, 1, {"title=A"}, {}, {}},
        {{"-dir", "a", "b", "-title", "T", "c"}, 1, {"title=c"}, {cwd + "/a", cwd + "/b"}, {}},
        {{"-analyze", "-dir"}, 1, {"analyze="}, {}, {}},
        {{"-dir", "/srv/x", "-analyze", "-file", "/srv/f", "-dir", "/srv/y"}, 1, {"analyze="}, {"/srv/x", "/srv/y"},
         {"/srv/f"}},
        {{"--help", "copy"}, 1, {"-help=copy"}, {}, {}},
        {{"-dir", "/srv/a/../b/./c/"}, 1, {}, {"/srv/b/c"}, {}},
        {{"-execute", "Weekly", "-no_progress"}, 1, {"execute=Weekly", "no_progress="}, {}, {}},
        {{"stray", "-analyze"}, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ReportCapture reports;
        EXPECT_EQ(ParseArgs(&tool, c.Args), c.Result) << c.Args[0];
        if (!c.Result) {
            EXPECT_TRUE(reports.Contains("TRV_HbkTool::ParseCommandLine: Internal error (1125)"));
            continue;
        }
        EXPECT_EQ(ParamsText(&tool), c.Params) << c.Args[0];
        EXPECT_EQ(Names(tool.GetContext()->GetInputDirs()), c.Dirs) << c.Args[0];
        EXPECT_EQ(Names(tool.GetContext()->GetInputFiles()), c.Files) << c.Args[0];
    }
}

// 104 rows in table order, ten of them hidden; names are unique.
TEST_F(HbkToolTest, CommandTableHoldsEveryRow)
{
    TRV_HbkTool tool;
    ASSERT_EQ(tool.RegisterCommands(), 1);
    TRV_List<TRV_HbkCmd*>* commands = tool.GetCommands();
    EXPECT_EQ(commands->Count(), 104u);
    std::vector<std::string> hidden;
    std::vector<std::string> order;
    for (auto* node = commands->GetHead(); node; node = node->m_Next) {
        order.emplace_back(node->m_Item->GetName());
        if (node->m_Item->IsHidden())
            hidden.emplace_back(node->m_Item->GetName());
    }
    EXPECT_EQ(hidden, (std::vector<std::string>{"ssync_test", "execute_tests", "sync_test", "sync_test_ex",
                                                "copy_test", "copy_test_ex", "compare_test", "server_execute_tests",
                                                "server_api_tests", "server_batch_execute_test"}));
    EXPECT_EQ(order.front(), "classify");
    EXPECT_EQ(order[1], "analyze");
    EXPECT_EQ(order.back(), "server_show_space_monitor");
    struct Row {
        const char* Name;
        uint32_t Id;
    } rows[] = {{"analyze", 1},          {"execute", 13},          {"batch_execute", 49}, {"copy", 7},
                {"move", 8},             {"validate_report", 34},  {"server_status", 101},
                {"server_show_status", 101}, {"server_delete_report", 154}, {"server_archive_old_reports", 157}};
    for (const Row& row : rows) {
        TRV_HbkCmd* command = nullptr;
        ASSERT_TRUE(commands->GetItem(row.Name, &command)) << row.Name;
        EXPECT_EQ(command->GetId(), row.Id) << row.Name;
    }
}

TEST_F(HbkToolTest, RegisterCommandRefusesMissingAndDuplicateNames)
{
    TRV_HbkTool tool;
    ASSERT_EQ(tool.RegisterCommands(), 1);
    ReportCapture reports;
    EXPECT_EQ(tool.RegisterCommand("", &TRV_HbkTool::CmdPluginNoOp, 1, 0), 0);
    EXPECT_TRUE(reports.Contains("TRV_HbkTool::RegisterCommand: command name is missing."));
    EXPECT_EQ(tool.RegisterCommand("analyze", &TRV_HbkTool::CmdPluginNoOp, 1, 0), 0);
    EXPECT_TRUE(reports.Contains("TRV_HbkTool::RegisterCommand: Duplicate command name - analyze"));
    EXPECT_EQ(tool.GetCommands()->Count(), 104u);
}

// Init and Run on a command line: output and result.
TEST_F(HbkToolTest, RunDispatchesAndAnswersUsageErrors)
{
    const std::string dir = m_Env.Dir().Path();
    struct Case {
        std::vector<std::string> Args;
        int Result;
        std::string Output;
    } cases[] = {
        {{"-Analyze", "-quiet"}, 0, "Invalid command name - 'Analyze'\n\nUse 'harbrook -help' for command line syntax.\n\n"},
        {{"-dir", dir, "-quiet"}, 0, "Invalid command name - 'quiet'\n\nUse 'harbrook -help' for command line syntax.\n\n"},
        {{"-help", "nosuch", "-quiet"}, 1, "Invalid command name - nosuch\n"},
        {{"-v", "-quiet"}, 1, ""},
        {{"-export_plugin", "-quiet"}, 1, ""},
        {{"-duplicates", "-dir", dir, "-quiet"},
         0,
         "The command '-duplicates' is not available: its engine is not built in this version of harbrook.\n\n"},
        {{"-server_status", "-quiet"},
         0,
         "The command '-server_status' is not available: the server interface is not built in this version of "
         "harbrook.\n\n"},
        {{"-execute", "-quiet"}, 0, "No user-defined command specified.\n"},
        {{"-batch_execute", "-quiet"}, 0, "Please, specify a directory containing XML command files.\n"},
        {{"-analyze", "-quiet"}, 0, "No input directories or files specified.\n"},
        {{"-delete_command", "Nope", "-quiet"}, 0, "Invalid command name - Nope\n"},
        {{"-rename_command", "Nope", "-quiet"}, 0, "New command name is missing.\n"},
        {{"-validate_report", "-quiet"}, 0, "Please specify a report file name to validate.\n"},
        {{"-export_config", "-quiet"}, 0, "XML file name is missing.\n"},
        {{"-import_command", "-quiet"}, 0, "XML File name is missing.\n"},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        std::vector<const char*> argv{"harbrook"};
        for (const std::string& arg : c.Args)
            argv.push_back(arg.c_str());
        ASSERT_EQ(tool.Init(static_cast<int>(argv.size()), argv.data()), 1) << c.Args[0];
        CaptureStdout();
        int result = tool.Run();
        std::string output = GetCapturedStdout();
        EXPECT_EQ(result, c.Result) << c.Args[0];
        EXPECT_EQ(output, c.Output) << c.Args[0];
    }
}

// An input list: existing files and directories, lines ending in "\r\n",
// then a line that names nothing.
TEST_F(HbkToolTest, LoadInputListSortsLinesAndStopsAtAnInvalidOne)
{
    const TempDir& dir = m_Env.Dir();
    std::filesystem::create_directories(dir / "tree");
    std::string file = dir.WriteFile("one.txt", "1");
    std::string good = dir.WriteFile("good.txt", file + "\r\n" + (dir / "tree") + "\r\n\r\n");
    std::string bad = dir.WriteFile("bad.txt", file + "\n" + (dir / "missing") + "\n" + (dir / "tree") + "\n");
    {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-input_list", good, "-analyze"}), 1);
        CaptureStdout();
        EXPECT_EQ(tool.LoadInputList(tool.GetContext()->GetInputDirs(), tool.GetContext()->GetInputFiles()), 1);
        EXPECT_EQ(GetCapturedStdout(), "Loading input list from - " + good + " ...\n\n");
        EXPECT_EQ(Names(tool.GetContext()->GetInputFiles()), std::vector<std::string>{file});
        EXPECT_EQ(Names(tool.GetContext()->GetInputDirs()), std::vector<std::string>{dir / "tree"});
    }
    {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-input_list", bad}), 1);
        CaptureStdout();
        EXPECT_EQ(tool.LoadInputList(tool.GetContext()->GetInputDirs(), tool.GetContext()->GetInputFiles()), 0);
        std::string output = GetCapturedStdout();
        EXPECT_NE(output.find("Invalid input - " + (dir / "missing") + "\n"), std::string::npos) << output;
        EXPECT_EQ(Names(tool.GetContext()->GetInputFiles()), std::vector<std::string>{file});
        EXPECT_TRUE(Names(tool.GetContext()->GetInputDirs()).empty());
    }
    {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-input_list", dir / "nothing.txt"}), 1);
        CaptureStdout();
        EXPECT_EQ(tool.LoadInputList(tool.GetContext()->GetInputDirs(), tool.GetContext()->GetInputFiles()), 0);
        EXPECT_EQ(GetCapturedStdout(), "Unable to open input list file - " + (dir / "nothing.txt"));
    }
}

}  // namespace
