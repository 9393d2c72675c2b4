#include "tool/TRV_HbkOptionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "configobj/TRV_ConfigObj.h"
#include "tool/TRV_HbkCmd.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class HbkOptionTableTest : public ::testing::Test {
protected:
    // The table of a command of the tool's command table.
    TRV_HbkOptionTable TableOf(const char* name)
    {
        TRV_HbkOptionTable table;
        TRV_HbkCmd* command = nullptr;
        EXPECT_TRUE(m_Tool.GetCommands()->GetItem(name, &command) && command) << name;
        table.AddCommand(command);
        table.AddProgramOptions();
        return table;
    }

    // Checks a command line; the output and the result.
    std::pair<int, std::string> Check(const std::vector<std::string>& args)
    {
        TRV_HbkTool tool;
        EXPECT_EQ(ParseArgs(&tool, args), 1);
        TRV_HbkOptionTable table = TableOf(args[0].c_str() + 1);
        CaptureStdout();
        int result = table.Check(tool.GetParams());
        return {result, GetCapturedStdout()};
    }

    void SetUp() override { ASSERT_EQ(m_Tool.RegisterCommands(), 1); }

    CliEnvironment m_Env;
    TRV_HbkTool m_Tool;
};

// Headers of the help become the table: flags, optional and required
// values, choices; the syntax line's options and main argument count too.
TEST_F(HbkOptionTableTest, TheHelpTextIsTheTable)
{
    TRV_HbkOptionTable table;
    table.AddHelpText("<Plugin Name> -xml <XML File Name>",
                      {"\n\nParameters:\n\n", "-batch\n\n", "\tEnables the batch mode.\n\n",
                       "-save_csv_report [ ReportFileName ]\n\n", "-mode <A | Bb | C>\n\n",
                       "\t-not_a_header <x>\n\n"});
    EXPECT_EQ(table.GetArgument(), TRV_HBK_VALUE_REQUIRED);
    struct Row {
        const char* Name;
        uint32_t Value;
        const char* Placeholder;
        std::vector<std::string> Choices;
    } rows[] = {
        {"xml", TRV_HBK_VALUE_REQUIRED, "<XML File Name>", {}},
        {"batch", TRV_HBK_VALUE_NONE, "", {}},
        {"save_csv_report", TRV_HBK_VALUE_OPTIONAL, "[ ReportFileName ]", {}},
        {"mode", TRV_HBK_VALUE_REQUIRED, "<A | Bb | C>", {"A", "Bb", "C"}},
    };
    ASSERT_EQ(table.GetOptions().size(), std::size(rows));
    for (const Row& row : rows) {
        const tagTRV_HBK_OPTION* option = table.Find(row.Name);
        ASSERT_NE(option, nullptr) << row.Name;
        EXPECT_EQ(option->Value, row.Value) << row.Name;
        EXPECT_EQ(option->Placeholder, row.Placeholder) << row.Name;
        EXPECT_EQ(option->Choices, row.Choices) << row.Name;
    }
    EXPECT_EQ(table.Find("not_a_header"), nullptr);

    // The real commands: what their help shows is what they take.
    TRV_HbkOptionTable analyze = TableOf("analyze");
    EXPECT_EQ(analyze.GetArgument(), TRV_HBK_VALUE_NONE);
    for (const char* name : {"dir", "file", "server", "network", "input_list", "save_html_report", "save_pdf_report",
                             "save_xlsx_report", "levels", "files_per_dir", "exclude_dir", "file_delay", "scanners",
                             "show_users", "no_progress", "quiet", "debug"})
        EXPECT_NE(analyze.Find(name), nullptr) << name;
    for (const char* name : {"files_per_class", "save_json_report", "streams", "workers", "plugin", "block_delay"})
        EXPECT_EQ(analyze.Find(name), nullptr) << name;
    EXPECT_EQ(TableOf("execute").GetArgument(), TRV_HBK_VALUE_REQUIRED);
    EXPECT_EQ(TableOf("show_plugin").GetArgument(), TRV_HBK_VALUE_REQUIRED);
    EXPECT_NE(TableOf("search").Find("rules"), nullptr);
    EXPECT_NE(TableOf("duplicates").Find("signature_type"), nullptr);
}

TEST_F(HbkOptionTableTest, CheckNamesEveryFault)
{
    struct Case {
        std::vector<std::string> Args;
        int Result;
        std::vector<std::string> Texts;
    } cases[] = {
        {{"-analyze", "-dir", "/x", "-levels", "2", "-save_html_report", "-quiet"}, 1, {}},
        {{"-analyze", "-save_htm_report", "f"},
         0,
         {"The command '-analyze' has no option '-save_htm_report'.\nDid you mean '-save_html_report'?\n",
          "Use 'harbrook -help analyze' for the options of this command.\n"}},
        {{"-analyze", "--no_progress"}, 0, {"has no option '--no_progress'.\nDid you mean '-no_progress'?\n"}},
        {{"-duplicates", "-levels", "3"}, 0, {"The command '-duplicates' has no option '-levels'.\n"}},
        {{"-analyze", "-levels"}, 0, {"The option '-levels' needs a value: -levels <Max Levels>\n"}},
        {{"-analyze", "-levels", "0"}, 0, {"The option '-levels' takes a whole number of 1 or more, not '0'.\n"}},
        {{"-analyze", "-levels", "3x"}, 0, {"not '3x'"}},
        {{"-analyze", "-scanners", "99999999999"}, 0, {"-scanners' takes a whole number from 1 to 32"}},
        // A delay past its range, or below it, is refused with the range
        // (a negative number is the option's value, not an option).
        {{"-analyze", "-file_delay", "500"}, 0, {"The option '-file_delay' takes a whole number from 0 to 100, not '500'.\n"}},
        {{"-analyze", "-file_delay", "-5"}, 0, {"The option '-file_delay' takes a whole number from 0 to 100, not '-5'.\n"}},
        {{"-copy", "-block_delay", "101"}, 0, {"The option '-block_delay' takes a whole number from 0 to 100, not '101'.\n"}},
        {{"-analyze", "-file_delay", "100"}, 1, {}},
        {{"-duplicates", "-min_wasted_space", "99999999999"}, 1, {}},
        {{"-duplicates", "-signature_type", "SHA3"},
         0,
         {"The option '-signature_type' takes one of MD5, SHA1, SHA256, SHA512, BLAKE2S, BLAKE2B, not 'SHA3'.\n"}},
        {{"-analyze", "/srv"},
         0,
         {"The command '-analyze' takes no value: '/srv'.\nInput directories follow -dir and input files follow "
          "-file.\n"}},
        {{"-list_commands", "x"}, 0, {"The command '-list_commands' takes no value: 'x'.\n"}},
        {{"-list_commands", "-quiet", "-debug"}, 1, {}},
        // A main argument in brackets may be given or left out.
        {{"-server_show_space_monitor", "3", "-host", "h"}, 1, {}},
        {{"-server_show_space_monitor", "-host", "h"}, 1, {}},
        // A missing main argument is the handler's to report.
        {{"-execute"}, 1, {}},
        {{"-export_command", "Weekly", "-xml"}, 0, {"The option '-xml' needs a value: -xml <XML File Name>\n"}},
        // Flags ignore their values; optional values may be empty.
        {{"-analyze", "-network", "yes", "-save_csv_report"}, 1, {}},
    };
    for (const Case& c : cases) {
        auto [result, output] = Check(c.Args);
        EXPECT_EQ(result, c.Result) << c.Args[0] << " " << c.Args[1] << "\n" << output;
        if (c.Result) {
            EXPECT_EQ(output, "") << c.Args[1];
        }
        for (const std::string& text : c.Texts)
            EXPECT_NE(output.find(text), std::string::npos) << text << "\n---\n" << output;
    }
}

// A name of a list in another case is taken in the help's spelling, which
// is the one the engines compare.
TEST_F(HbkOptionTableTest, ChoicesAreTakenInTheHelpsSpelling)
{
    TRV_HbkTool tool;
    ASSERT_EQ(ParseArgs(&tool, {"-duplicates", "-signature_type", "blake2b"}), 1);
    CaptureStdout();
    EXPECT_EQ(TableOf("duplicates").Check(tool.GetParams()), 1);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_STREQ(tool.GetOption("signature_type", 260).c_str(), "BLAKE2B");
}

// Every option with a number is shown in the help of some command, so the
// number table holds no option that nothing takes.
TEST_F(HbkOptionTableTest, NumberOptionsAreInTheHelp)
{
    TRV_HbkOptionTable all;
    for (auto* node = m_Tool.GetCommands()->GetHead(); node; node = node->m_Next)
        all.AddCommand(node->m_Item);
    for (const char* name : {"levels", "files_per_dir", "files_per_class", "file_delay", "block_delay", "workers",
                             "streams", "scanners", "retry_count", "retry_delay", "max_pending_task", "max_dup_set",
                             "min_wasted_space", "min_length", "l", "max_database_reports"}) {
        EXPECT_EQ(TRV_HbkOptionTable::IsNumberOption(name, nullptr, nullptr), 1) << name;
        EXPECT_NE(all.Find(name), nullptr) << name;
    }
    EXPECT_EQ(TRV_HbkOptionTable::IsNumberOption("title", nullptr, nullptr), 0);
}

}  // namespace
