/*
 * Checks the help that the harbrook tool prints, both the detailed help of single commands and the
 * list of all commands, within the test process and against the real command table. Commands are
 * registered first, then "-help" is parsed, and only then is ShowUsage called with standard output
 * captured; the order matters because the printed text depends on both earlier steps. Most tests
 * compare that text with literals kept here, so a change of wording in the help has to be made
 * here as well. The syntax lines are also tested without the table, by giving a bare command
 * object an id and building its syntax.
 */
#include "help/TRV_HbkUsage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "process/TRV_CpuCount.h"
#include "tool/TRV_HbkCmd.h"
#include "tool/TRV_HbkCommandTable.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The complete description of the input options, compared character by character with the help of
// -copy. It ends with an empty line, so the next option can follow it directly in an expected
// text.
const std::string kInputsBlock =
    "-dir <Input Directory 1> [ ... <Input Directory X> ]\n\n"
    "\tSpecifies the list of disks, directories or network shares to process.\n\n"
    "-server <HostName1;HostName2;HostNameX>\n\n"
    "\tSpecifies the list of servers and/or NAS storage devices to process.\n"
    "\tThis option is available for file search, disk space analysis,\n"
    "\tfile classification and duplicate files detection operations.\n\n"
    "-network\n\n"
    "\tInstructs to process all network shares in all servers\n"
    "\tand/or NAS storage devices available on the network.\n"
    "\tThis option is available for file search, disk space analysis,\n"
    "\tfile classification and duplicate files detection operations.\n\n"
    "-file <Input File 1> [ ... <Input File X> ]\n\n"
    "\tSpecifies the list of files to process.\n\n"
    "-input_list <File Name>\n\n"
    "\tInstructs Harbrook to read input directories and files from a text file.\n"
    "\tThe text file should have one input file or directory per line.\n\n";

// The options that close the help of execute, monitor and copy in these tests. They are kept as
// one text so that nothing can slip in between them or after -v unnoticed.
const std::string kOptionsEnd =
    "-no_progress\n\n"
    "\tSuppress progress information.\n\n"
    "-quiet\n\n"
    "\tDoes not print the program's name and version first.\n\n"
    "-debug\n\n"
    "\tShows the details of error messages (where they arose and their\n"
    "\terror numbers) and the program's debugging messages.\n\n"
    "-v\n\n"
    "\tShows Harbrook's major version, minor version and revision.\n\n";
// What the help of a command that this build cannot run ends with.
const std::string kNoEngine =
    "\nThis command is not available: its engine is not built in this version of harbrook.\n\n";

// Holds the one step most tests share, getting the help of a command as a string, and the
// environment in which the tool runs.
class HbkUsageTest : public ::testing::Test {
protected:
    // What "harbrook -help <name>" prints after the banner.
    std::string Help(const std::string& name)
    {
        // A new tool for each call, so nothing parsed for one command can affect the help of the
        // next.
        TRV_HbkTool tool;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // so cannot be used in a function that returns a string.
        EXPECT_EQ(tool.RegisterCommands(), 1);
        EXPECT_EQ(ParseArgs(&tool, {"-help", name}), 1);
        // Capturing starts only now, so that anything printed while registering or parsing stays
        // out of the result. GoogleTest allows one capture of standard output at a time, and
        // GetCapturedStdout ends it.
        CaptureStdout();
        tool.ShowUsage();
        return GetCapturedStdout();
    }

    // As a member it is set up before the test body runs and lasts until the body has finished,
    // and so covers each tool made by Help.
    CliEnvironment m_Env;
};

TEST_F(HbkUsageTest, CommandsWithoutUsageShowTheSyntaxLineOnly)
{
    // The space before the newline belongs to the expected text: the name is followed by a space
    // and then by the arguments, of which this command has none.
    EXPECT_EQ(Help("list_commands"), "\nCommand Line Syntax:\n\n\nharbrook -list_commands \n");
    EXPECT_EQ(Help("rename_command"), "\nCommand Line Syntax:\n\n\nharbrook -rename_command <Command Name> -to <New Name>\n");
    // Hidden rows are found too.
    EXPECT_EQ(Help("execute_tests"),
              "\nCommand Line Syntax:\n\n\nharbrook -execute_tests <XML Tests File Name> -setups <XML Setups FileName>\n");
    // A name that resembles no command gets the plain message. In the next case "Analyze" differs
    // from a command only in its capital letter: it is still refused, since names are matched by
    // case, but the help suggests the right spelling.
    EXPECT_EQ(Help("nosuch"), "Invalid command name - nosuch\nUse 'harbrook -help' for the list of commands.\n\n");
    EXPECT_EQ(Help("Analyze"),
              "Invalid command name - Analyze\nDid you mean '-analyze'?\n\nUse 'harbrook -help' for the list of commands.\n\n");
}

TEST_F(HbkUsageTest, ExecuteAndMonitorUsage)
{
    // Compared as a whole. For its input and report options execute refers to the help of the
    // other commands, so nothing but the common closing options stands under "Options:".
    EXPECT_EQ(Help("execute"),
              "\nCommand Line Syntax:\n\n\nharbrook -execute <Command Name>\n"
              "\n\nParameters:\n\n"
              "-execute <Command Name>\n\n"
              "\tSpecifies the name of the command to execute.\n\n"
              "\tThe input and report options of the command's operation apply as\n"
              "\twell: see harbrook -help analyze, -help duplicates, -help classify\n"
              "\tand -help search.\n\n"
              "\nOptions:\n\n" +
                  kOptionsEnd);
    std::string monitor = Help("monitor");
    // A match at position 0 means that the help begins with this text. The comparison stops at the
    // first report option; the part after the report options is checked separately below.
    EXPECT_EQ(monitor.rfind("\nCommand Line Syntax:\n\n\nharbrook -monitor -dir <Dir 1> [ ...  <Dir X> ]\n"
                            "\n\nParameters:\n\n"
                            "-dir <Input Directory 1> [ ... <Input Directory X> ]\n\n"
                            "\tSpecifies the list of directories to process.\n\n"
                            "-input_list <File Name>\n\n"
                            "\tInstructs Harbrook to read input directories from a text file.\n"
                            "\tThe text file should have one input directory per line.\n\n"
                            "\nOptions:\n\n"
                            "-save_html_report [ ReportFileName ]\n\n",
                            0),
              0u)
        << monitor;
    // The two texts are joined before the search, so -batch has to stand immediately before the
    // closing options, with no other option between them.
    EXPECT_NE(monitor.find("-batch\n\n\tEnables the batch report generation mode.\n"
                           "\tIn the batch mode Harbrook generates an individual report\n"
                           "\tfile for each input disk, directory or network share.\n\n" +
                           kOptionsEnd),
              std::string::npos);
    EXPECT_EQ(monitor.find(kNoEngine), std::string::npos);
}

// The blocks of a usage come in the options block's own order, whatever
// order the bits have.
TEST_F(HbkUsageTest, OptionBlocksFollowTheBlockOrder)
{
    // Present lists texts in the order in which they must appear, and Absent those that must not
    // appear anywhere. The order within Present is therefore part of the test, and a new entry has
    // to go in at its place in the help.
    struct Case {
        const char* Name;
        std::vector<std::string> Present;
        std::vector<std::string> Absent;
    } cases[] = {
        {"copy",
         {"-dir <Input Directory 1>", "-dest <Destination Directory>\n\n\nOptions:", "-overwrite_mode <OverwriteMode>",
          "-retry_count <RetryCount>", "-copy_dacl\n", "-file_scanner <sequential or parallel>",
          "-workers <WorkingThreadCount>", "-file_delay <delay in milliseconds>", "-no_progress"},
         {"-wipe", "-save_html_report", "-exclude_dir", "-plugin"}},
        // The commands that run show only the options their runners read.
        {"analyze",
         {"-dir <Input Directory 1>", "-save_html_report", "-save_pdf_report", "-save_xlsx_report",
          "-save_to_database", "-levels", "-files_per_dir", "-scanners", "-file_delay",
          "-exclude_dir <Exclude Directory 1>", "-no_progress"},
         {"-workers", "-signature_type", "-dest <Destination Directory>", "-file_scanner", "-block_delay",
          "-files_per_class", "-streams", "-save_json_report"}},
        {"search",
         {"-dir <Input Directory 1>", "-rules <XML Rules File>", "A <text> rule searches the content",
          "REGEX (a regular expression)", "its <plugin>\n\telement names the plug-in", "<text op=\"REGEX\">",
          "-search <File Name Pattern>", "-regex",
          "-save_html_report", "-save_input_list [ FileName ]", "-streams", "-exclude_dir", "-no_progress"},
         {"-signature_type", "-wipe", "-levels", "-files_per_dir", "-file_scanner"}},
        {"duplicates",
         {"-signature_type <MD5 | SHA1 | SHA256 | SHA512 | BLAKE2S | BLAKE2B>", "-max_dup_set", "-save_html_report",
          "-streams", "-file_delay", "-exclude_dir"},
         {"-levels", "-block_delay"}},
        {"sync",
         {"-source <Source Directory>\n\n-dest <Destination Directory>", "-sync_mode <SD | SUD | SAD | STW | STA>",
          "-copy_dacl", "-save_html_report", "-save_csv_report", "-save_text_report",
          "Harbrook File Synchronization Report [DD-Mon-YYYY] [HHMMSS].txt", "-file_delay", "-no_progress"},
         {"-dir <Input Directory 1>", "-file_scanner", "-save_xml_report", "-save_pdf_report", "-save_report "}},
        // The report formats each family's writers offer.
        {"monitor", {"-save_html_report", "-save_xml_report", "-save_pdf_report", "-save_xlsx_report"}, {}},
        {"fim_verify", {"-save_html_report", "-save_xml_report", "-save_pdf_report"}, {"-save_xlsx_report"}},
        {"hash", {"-save_html_report", "-save_csv_report", "-save_text_report"},
         {"-save_xml_report", "-save_pdf_report", "-save_xlsx_report"}},
        {"delete",
         {"-wipe\n\n\tInstructs to delete operations to physically wipe data on the disk.\n", "-confirm",
          "-save_json_report"},
         {"-save_to_database"}},
        {"compare",
         {"-source <Source Directory>\n\n-dest <Destination Directory>", "-save_pdf_report", "-flags <Compare Flags>",
          "-no_results"},
         {"-save_xlsx_report", "-dir <Input Directory 1>"}},
        {"classify",
         {"-plugin <Classification Plugin Name>", "-exp_uns", "-save_html_report", "-save_json_report", "-levels",
          "-files_per_class", "-streams"},
         {"-files_per_dir"}},
    };
    for (const Case& c : cases) {
        std::string help = Help(c.Name);
        // Each search begins where the previous text was found. If -dir is found at 120, -dest is
        // looked for from 120 onwards, and a -dest that stands only before it counts as missing.
        // The syntax line does not disturb this for -dir, as it says "<Dir 1>" and not "<Input
        // Directory 1>".
        size_t last = 0;
        for (const std::string& text : c.Present) {
            size_t at = help.find(text, last);
            EXPECT_NE(at, std::string::npos) << c.Name << ": " << text;
            // After a miss the old position is kept. Taking over npos would make every later
            // search in the row fail too and hide which text is really missing.
            if (at != std::string::npos)
                last = at;
        }
        // These are looked for in the whole help, syntax line included, and not just after the
        // last text found.
        for (const std::string& text : c.Absent)
            EXPECT_EQ(help.find(text), std::string::npos) << c.Name << ": " << text;
    }
    std::string copy = Help("copy");
    // The heading, the input options and -dest are joined into one text, which proves that they
    // follow each other without a gap and that "Options:" comes right after.
    EXPECT_NE(copy.find("\n\nParameters:\n\n" + kInputsBlock + "-dest <Destination Directory>\n\n\nOptions:\n\n"),
              std::string::npos);
    // Takes as many characters from the end as the closing options have, so nothing may follow
    // them.
    EXPECT_EQ(copy.substr(copy.size() - kOptionsEnd.size()), kOptionsEnd);
    EXPECT_EQ(copy.find(kNoEngine), std::string::npos);
    // The default the help names is the one a run takes: a thread per
    // processor.
    const uint32_t processors = std::min<uint32_t>(std::max<uint32_t>(TRV_GetOnlineCpuCount(), 1), 64);
    // The processor count is held between 1 and 64 before it goes into the text: a count of 0
    // gives "1 thread", 8 gives "8 threads" and 96 gives "64 threads". The expected text thus
    // depends on the machine the test runs on.
    const std::string workers = std::to_string(processors) + (processors == 1 ? " thread" : " threads");
    for (const char* name : {"hash", "sync", "copy", "compress"})
        EXPECT_NE(Help(name).find("-workers <WorkingThreadCount>\n\n"
                                  "\tHarbrook is optimized for Multi-Core and Multi-CPU computers and\n"
                                  "\tcapable of parallelizing workload to an unlimited number of CPUs.\n"
                                  "\tBy default Harbrook processes files with " +
                                  workers + ".\n\n"),
                  std::string::npos)
            << name;
    EXPECT_NE(Help("hash").find("-signature_type <MD5 | SHA1 | SHA256 | SHA512 | BLAKE2S | BLAKE2B>\n\n"
                                "\tSets the type of algorithm used to calculate signatures of files.\n"
                                "\tBy default Harbrook uses the SHA256 algorithm.\n\n"),
              std::string::npos);
}

TEST_F(HbkUsageTest, SyntaxLines)
{
    // The input arguments shared by several commands; the cases below put a command's own
    // arguments before or after them.
    const std::string s1 = "-dir <Dir 1> [ ...  <Dir X> -file <File 1> ... <File X> ]";
    // The syntax is chosen by the id alone, so no names are needed here. Different ids may share a
    // text, as 101 and 155 do, while 156 puts its own argument in front of the same connection
    // options.
    struct Case {
        uint32_t Id;
        std::string Syntax;
    } cases[] = {
        {1, s1},
        {35, "-dir <Dir 1> [ ...  <Dir X> ] -server <Harbrook Server> -dest <Destination Directory>"},
        {3, "<FIM Command Name> " + s1},
        {7, s1 + " -dest <Destination Directory>"},
        {10, "-rules <XML Rules> " + s1},
        {12, "-dir <Dir 1> [ ...  <Dir X> ]"},
        {39, "-dir <Test Directory>"},
        {14, "<Plugin Name> -xml <XML File Name>"},
        {16, "<Plugin File Name>"},
        {23, "<Command Name> -xml <XML File Name>"},
        {24, "-dest <Destination Directory>"},
        {28, "<Directory>"},
        {34, "<QRP Report File Name>"},
        {121, "<Periodic Job Name> [ -host <Server Host> -port <Control Port> -user <User Name> -password <Password> "
              "-nvc ]"},
        {49, "<Directory with XML command files>"},
        {40, "<Plugin Name>"},
        {101, "[ -host <Server Host> -port <Control Port> -user <User Name> -password <Password> -nvc ]"},
        {155, "[ -host <Server Host> -port <Control Port> -user <User Name> -password <Password> -nvc ]"},
        {156, "-reports_dir <Directory> [ -host <Server Host> -port <Control Port> -user <User Name> -password "
              "<Password> -nvc ]"},
    };
    for (const Case& c : cases) {
        TRV_HbkCmd command;
        command.SetId(c.Id);
        // A value is set beforehand so that the comparison shows it being replaced; an id for
        // which nothing was built would still read "old".
        command.SetSyntax("%s", "old");
        TRV_HbkUsage::BuildCommandSyntax(&command);
        EXPECT_EQ(command.GetSyntax(), c.Syntax) << c.Id;
    }
}

TEST_F(HbkUsageTest, ListShowsTheVisibleRows)
{
    TRV_HbkTool tool;
    ASSERT_EQ(tool.RegisterCommands(), 1);
    // Without a command name after it, -help asks for the list and not for the help of one
    // command.
    ASSERT_EQ(ParseArgs(&tool, {"-help"}), 1);
    CaptureStdout();
    tool.ShowUsage();
    std::string output = GetCapturedStdout();
    ASSERT_EQ(output.rfind("Commands:\n\n", 0), 0u);
    const std::string tail = "\nFor detailed command line usage type: harbrook -help <CommandName>\n\n"
                             "Every command also takes -quiet (no name and version first), -debug (the details\n"
                             "of error messages) and -v (the version only).\n\n";
    // Must hold before the subtraction below: with a shorter output the unsigned difference would
    // wrap round and substr would throw instead of the test reporting a failure.
    ASSERT_GE(output.size(), tail.size());
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        // Only lines that begin with the program's name count as commands. The closing hint also
        // contains "harbrook -help", but in the middle of its line, so it is not counted.
        if (line.rfind("harbrook -", 0) == 0)
            rows.push_back(line);
    }
    // One line for each named row of the table that is not hidden.
    size_t visible = 0;
    // A row counts when it has a name and its hidden flag is not set. The name is tested first,
    // since the table may hold rows whose Name is null. The conditional applies to the whole
    // condition, so each row adds 1 or 0.
    for (const TRV_HbkCommandSpec& row : TRV_HbkCommandTable::Rows())
        visible += row.Name && !(row.Flags & TRV_HBK_CMD_HIDDEN) ? 1 : 0;
    EXPECT_EQ(rows.size(), visible);
    // The comparison above would also hold if the table and the list shrank together, so this sets
    // a lower limit. New commands need no change here; removing or hiding enough of them does.
    EXPECT_GE(visible, 94u);
    // The space after each name marks its end, so a visible command whose name merely starts the
    // same way would not be mistaken for the hidden one.
    for (const char* hidden : {"harbrook -ssync_test ", "harbrook -server_batch_execute_test "})
        EXPECT_EQ(output.find(hidden), std::string::npos) << hidden;
    // Samples of finished rows. Those that end in a newline also show that nothing follows the
    // arguments, and the one for -list_plugins has the space that remains when there are none.
    for (const char* shown : {"harbrook -server_archive_reports -reports_dir <Directory> [ -host <Server Host> ",
                              "harbrook -server_status [ -host <Server Host> -port <Control Port> -user <User Name> "
                              "-password <Password> -nvc ]\n",
                              "harbrook -analyze -dir <Dir 1> [ ...  <Dir X> -file <File 1> ... <File X> ]\n",
                              "harbrook -export_plugin <Plugin Name> -xml <XML File Name>\n",
                              "harbrook -list_plugins \n", "harbrook -analyze -dir <Dir 1>"})
        EXPECT_NE(output.find(shown), std::string::npos) << shown;
}

}  // namespace

// "-save_report" says -validate_report checks the file only for the
// commands whose native report it checks; -perf's help offers the file
// without that promise.
TEST_F(HbkUsageTest, TheNativeReportIsCalledCheckedOnlyWhereValidateReportChecksIt)
{
    // Checked says whether the help must mention -validate_report. The row for perf is the
    // counterexample: without it, a help that made the promise for every command would pass.
    struct Case {
        const char* Command;
        bool Checked;
    } cases[] = {{"analyze", true}, {"search", true}, {"duplicates", true}, {"classify", true}, {"perf", false}};
    for (const Case& c : cases) {
        // Adds the command's name to any failure within this round of the loop, as the messages
        // themselves show only the help text.
        SCOPED_TRACE(c.Command);
        const std::string help = Help(c.Command);
        EXPECT_NE(help.find("-save_report [ ReportFileName ]\n"), std::string::npos) << help;
        // Comparing the search result with Checked tests both directions at once: the phrase has
        // to be there for the first four commands and must not be there for perf.
        EXPECT_EQ(help.find("-validate_report checks") != std::string::npos, c.Checked) << help;
    }
}
