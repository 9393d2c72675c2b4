/*
 * Drives TRV_HbkTool inside the test process and compares its return values, captured standard
 * output, reporter messages and the files it leaves on disk. Command lines enter through
 * ParseArgs, which fills the parameters and input lists that later calls read back from the tool,
 * or through Init followed by Run where the dispatch itself is tested. Other tests call a single
 * method directly on directory trees built for the purpose. The table-driven tests build a new
 * tool for each case, because parameters and inputs stay in the tool once parsed.
 */
#include "tool/TRV_HbkTool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "support/ReportCapture.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_ShareMounts.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkCommandTable.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class HbkToolTest : public ::testing::Test {
protected:
    // googletest constructs the fixture anew for each test, so the environment exists before the
    // body starts and outlives the tools that are local to it.
    CliEnvironment m_Env;
};

// The grammar: how arguments fill "Params" and the input lists.
TEST_F(HbkToolTest, ParseCommandLineFillsParamsAndInputs)
{
    // Relative inputs are expected as absolute paths below the current directory, so "a" becomes
    // cwd + "/a".
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> Args;
        int Result;
        // Entries read "name=value", with nothing after the sign for an option without a value. A
        // later value replaces an earlier one: "-title A B" leaves "title=B", but a second bare
        // "-title" does not erase "A". In "-dir a b -title T c" the last word belongs to -title,
        // not to -dir. Only one dash is taken off, so "--help" is stored as "-help". Inputs go to
        // the two lists and leave no parameter.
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
        CaptureStdout();
        EXPECT_EQ(ParseArgs(&tool, c.Args), c.Result) << c.Args[0];
        // Must be read before the branch below: googletest allows one stdout capture at a time, so
        // a capture left open here would abort the next case.
        std::string output = GetCapturedStdout();
        if (!c.Result) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the rest of the message is free to change.
            EXPECT_EQ(output.rfind("The argument '" + c.Args[0] + "' comes before the first option: ", 0), 0u)
                << output;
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
    // Each named row of the table is one command; a command added later is
    // one row more, none of today's 104 is lost.
    size_t named = 0;
    for (const TRV_HbkCommandSpec& row : TRV_HbkCommandTable::Rows())
        named += row.Name ? 1 : 0;
    // The comparison is with the rows counted above, so nameless rows, which have no command-line
    // name to register, must not reach the list.
    EXPECT_EQ(commands->Count(), named);
    EXPECT_GE(named, 104u);
    std::vector<std::string> hidden;
    std::vector<std::string> order;
    for (auto* node = commands->GetHead(); node; node = node->m_Next) {
        order.emplace_back(node->m_Item->GetName());
        if (node->m_Item->IsHidden())
            hidden.emplace_back(node->m_Item->GetName());
    }
    // Compared as a sequence: a new hidden command has to be added to this list at its place in
    // table order.
    EXPECT_EQ(hidden, (std::vector<std::string>{"ssync_test", "execute_tests", "sync_test", "sync_test_ex",
                                                "copy_test", "copy_test_ex", "compare_test", "server_execute_tests",
                                                "server_api_tests", "server_batch_execute_test"}));
    EXPECT_EQ(order.front(), "classify");
    EXPECT_EQ(order[1], "analyze");
    // A row appended to the end of the table changes this name.
    EXPECT_EQ(order.back(), "server_show_space_monitor");
    // Ids are not unique keys: server_status and server_show_status both carry 101, which is why
    // commands are looked up by name here.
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

// Both refusals return 0 and explain themselves through the reporter. The table has to be
// registered first, since "analyze" is a duplicate only because RegisterCommands has already added
// it.
TEST_F(HbkToolTest, RegisterCommandRefusesMissingAndDuplicateNames)
{
    TRV_HbkTool tool;
    ASSERT_EQ(tool.RegisterCommands(), 1);
    const uint32_t registered = tool.GetCommands()->Count();
    ReportCapture reports;
    EXPECT_EQ(tool.RegisterCommand("", &TRV_HbkTool::CmdPlugin, 1, 0), 0);
    EXPECT_TRUE(reports.Contains("TRV_HbkTool::RegisterCommand: command name is missing."));
    EXPECT_EQ(tool.RegisterCommand("analyze", &TRV_HbkTool::CmdPlugin, 1, 0), 0);
    EXPECT_TRUE(reports.Contains("TRV_HbkTool::RegisterCommand: Duplicate command name - analyze"));
    // An unchanged count shows that neither refused command was left in the list.
    EXPECT_EQ(tool.GetCommands()->Count(), registered);
}

// Init and Run on a command line: output and result.
TEST_F(HbkToolTest, RunDispatchesAndAnswersUsageErrors)
{
    const std::string dir = m_Env.Dir().Path();
    // Input options are not taken for the command: after "-dir DIR" the next option, "quiet", is
    // looked up and refused. Names are matched with their case, so "Analyze" fails although the
    // suggestion finds "analyze". The order of the checks shows too: -search with neither pattern
    // nor inputs asks for the pattern, and -rename_command asks for the missing new name before it
    // looks for "Nope".
    struct Case {
        std::vector<std::string> Args;
        int Result;
        // Compared whole, not searched for a part, so each line break counts. Each case passes
        // -quiet, and "-v -quiet" prints nothing at all.
        std::string Output;
    } cases[] = {
        {{"-Analyze", "-quiet"},
         0,
         "Invalid command name - 'Analyze'\n\nDid you mean '-analyze'?\n\nUse 'harbrook -help' for command line syntax.\n\n"},
        {{"-analyse", "-quiet"}, 0, "Invalid command name - 'analyse'\n\nDid you mean '-analyze'?\n\nUse 'harbrook -help' for command line syntax.\n\n"},
        {{"-dir", dir, "-quiet"}, 0, "Invalid command name - 'quiet'\n\nUse 'harbrook -help' for command line syntax.\n\n"},
        {{"-help", "nosuch", "-quiet"}, 0, "Invalid command name - nosuch\nUse 'harbrook -help' for the list of commands.\n\n"},
        {{"-v", "-quiet"}, 1, ""},
        {{"-export_plugin", "-quiet"}, 0, "Plugin name is missing.\n"},
        {{"-duplicates", "-quiet"}, 0, "No input directories or files specified.\nName them with -dir DIR ..., -file FILE ... or -input_list FILE.\n"},
        {{"-server_archive_old_reports", "-quiet"}, 0, "Please, specify a directory to archive reports to.\n"},
        {{"-execute", "-quiet"}, 0, "No user-defined command specified.\n"},
        {{"-batch_execute", "-quiet"}, 0, "Please, specify a directory containing XML command files.\n"},
        {{"-analyze", "-quiet"}, 0, "No input directories or files specified.\nName them with -dir DIR ..., -file FILE ... or -input_list FILE.\n"},
        // The first mistake names the option that mends it.
        {{"-search", "*.conf", "-quiet"}, 0, "No input directories or files specified.\nName them with -dir DIR ..., -file FILE ... or -input_list FILE.\n"},
        {{"-classify", "-quiet"}, 0, "No input directories or files specified.\nName them with -dir DIR ..., -file FILE ... or -input_list FILE.\n"},
        {{"-search", "-quiet"},
         0,
         "Invalid command line.\nName what to search for with -search PATTERN, -regex EXPRESSION, -regex_file FILE or "
         "-rules FILE.\n"},
        {{"-sync", "-dir", dir, "-dest", dir + "/b", "-quiet"},
         0,
         "Source directory is missing.\nName it with -source DIR; -dir is not an option of -sync.\n"},
        {{"-sync", "-source", dir, "-quiet"}, 0, "Destination directory is missing.\nName it with -dest DIR.\n"},
        {{"-compare", "-dir", dir, "-quiet"},
         0,
         "Source directory is missing.\nName it with -source DIR; -dir is not an option of -compare.\n"},
        {{"-delete_command", "Nope", "-quiet"}, 0, "Invalid command name - Nope\n"},
        {{"-rename_command", "Nope", "-quiet"}, 0, "New command name is missing.\n"},
        {{"-validate_report", "-quiet"}, 0, "Please specify a report file name to validate.\n"},
        {{"-export_config", "-quiet"}, 0, "XML file name is missing.\n"},
        {{"-import_command", "-quiet"}, 0, "XML File name is missing.\n"},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        // The first element stands for the program name, as in main. The other pointers refer to
        // strings owned by the case, which outlive the tool.
        std::vector<const char*> argv{"harbrook"};
        for (const std::string& arg : c.Args)
            argv.push_back(arg.c_str());
        // Init accepts even a wrong command line; usage errors show only in the result of Run. The
        // capture starts after it, so only output of Run is compared.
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
    // Ends with an empty line, which must be skipped and not refused as an input that does not
    // exist.
    std::string good = dir.WriteFile("good.txt", file + "\r\n" + (dir / "tree") + "\r\n\r\n");
    // The valid directory comes after the missing one, so it shows whether reading goes on past
    // the bad line.
    std::string bad = dir.WriteFile("bad.txt", file + "\n" + (dir / "missing") + "\n" + (dir / "tree") + "\n");
    {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-input_list", good, "-analyze"}), 1);
        CaptureStdout();
        // The list's path comes from the parsed parameters; the arguments only say where
        // directories and files are to be put.
        EXPECT_EQ(tool.LoadInputList(tool.GetContext()->GetInputDirs(), tool.GetContext()->GetInputFiles()), 1);
        EXPECT_EQ(GetCapturedStdout(), "Loading input list from - " + good + " ...\n\n");
        // An exact match also proves that the "\r" was cut off the path.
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
        // Entries read before the bad line stay in the lists. Nothing is rolled back, so a caller
        // has to look at the result and not at whether the lists are filled.
        EXPECT_EQ(Names(tool.GetContext()->GetInputFiles()), std::vector<std::string>{file});
        EXPECT_TRUE(Names(tool.GetContext()->GetInputDirs()).empty());
    }
    {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-input_list", dir / "nothing.txt"}), 1);
        CaptureStdout();
        EXPECT_EQ(tool.LoadInputList(tool.GetContext()->GetInputDirs(), tool.GetContext()->GetInputFiles()), 0);
        // No "Loading input list" line comes first: the message of a failed open stands alone.
        EXPECT_EQ(GetCapturedStdout(), "Unable to open input list file - " + (dir / "nothing.txt") + "\n");
    }
}


namespace fs = std::filesystem;

// ClearDirectory removes what the mask matches (hidden entries and whole
// subtrees included) and removes links as links: what they point to,
// outside the directory, stays.
TEST_F(HbkToolTest, ClearDirectoryDeletesMatchesAndNeverFollowsLinks)
{
    struct Case {
        const char* Mask;
        // The result is 1 in the cases that leave the directory empty and 0 where entries remain.
        // "*.tmp" therefore gives 0 although its matches were deleted.
        int Result;
        // Names expected directly below "target" afterwards. An empty mask works like "*".
        std::set<std::string> Left;
    } cases[] = {
        {"*", 1, {}},
        {"", 1, {}},
        {"*.tmp", 0, {".hidden", "keep.dat", "sub", "link_dir", "link_file"}},
        {"sub", 0, {".hidden", "keep.dat", "a.tmp", "old.tmp", "link_dir", "link_file"}},
    };
    for (const Case& c : cases) {
        // Built again for each case, because clearing destroys the tree.
        TempDir dir;
        fs::create_directories(dir / "outside/inner");
        dir.WriteFile("outside/precious.dat", "keep");
        dir.WriteFile("outside/inner/deep.dat", "keep");
        fs::create_directories(dir / "target/sub/deeper/deepest");
        // A directory whose own name matches "*.tmp": it goes together with "x", which does not
        // match the mask.
        fs::create_directories(dir / "target/old.tmp/x");
        dir.WriteFile("target/keep.dat", "1");
        dir.WriteFile("target/a.tmp", "2");
        dir.WriteFile("target/.hidden", "3");
        dir.WriteFile("target/sub/deeper/deepest/f.dat", "4");
        fs::create_directory_symlink(dir / "outside", dir / "target/link_dir");
        // This link lies deep inside "sub", so it is met only while a subtree is being removed.
        // Following it would delete deep.dat outside the target.
        fs::create_directory_symlink(dir / "outside/inner", dir / "target/sub/deeper/inner_link");
        fs::create_symlink(dir / "outside/precious.dat", dir / "target/link_file");

        TRV_HbkTool tool;
        EXPECT_EQ(tool.ClearDirectory((dir / "target").c_str(), c.Mask), c.Result) << c.Mask;
        std::set<std::string> left;
        // The iterator also returns names that start with a dot, so a surviving ".hidden" would be
        // seen.
        for (const auto& entry : fs::directory_iterator(dir / "target"))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, c.Left) << c.Mask;
        EXPECT_TRUE(fs::is_regular_file(dir / "outside/precious.dat")) << c.Mask;
        EXPECT_TRUE(fs::is_regular_file(dir / "outside/inner/deep.dat")) << c.Mask;
    }
}

// Zero means either "has entries" or "cannot be listed"; only the reporter message tells the two
// apart.
TEST_F(HbkToolTest, IsDirectoryEmptyCountsEveryEntryAndReportsListingFailures)
{
    const TempDir& dir = m_Env.Dir();
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "hidden");
    dir.WriteFile("hidden/.only", "x");
    fs::create_directories(dir / "linked");
    // A link to nothing is still an entry. A check that followed links would miss it and call the
    // directory empty.
    fs::create_symlink(dir / "missing", dir / "linked/dangling");
    TRV_HbkTool tool;
    EXPECT_EQ(tool.IsDirectoryEmpty((dir / "empty").c_str()), 1);
    EXPECT_EQ(tool.IsDirectoryEmpty((dir / "hidden").c_str()), 0);
    EXPECT_EQ(tool.IsDirectoryEmpty((dir / "linked").c_str()), 0);
    ReportCapture reports;
    EXPECT_EQ(tool.IsDirectoryEmpty((dir / "missing").c_str()), 0);
    EXPECT_TRUE(reports.Contains("IsDirectoryEmpty: Cannot parse directory - " + (dir / "missing")));
    EXPECT_EQ(tool.ClearDirectory((dir / "missing").c_str(), "*"), 0);
    EXPECT_TRUE(reports.Contains("ClearDirectory: Cannot parse directory - " + (dir / "missing")));
}

// Task file names: "<pid>_<id>.qly" in one private directory of the run,
// which goes with the tool once it is empty.
TEST_F(HbkToolTest, BuildTaskFileNameUsesAPrivateDirectory)
{
    const TempDir& dir = m_Env.Dir();
    const char* previous = getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer serves
    // only to tell whether the variable was set.
    std::string saved = previous ? previous : "";
    setenv("TMPDIR", dir.Path().c_str(), 1);
    // Declared outside the block so that the path can still be checked after the tool is
    // destroyed.
    std::string taskDir;
    {
        TRV_HbkTool tool;
        char first[TRV_MAX_PATH];
        char second[TRV_MAX_PATH];
        ASSERT_EQ(tool.BuildTaskFileName(7, first, sizeof(first)), 1);
        ASSERT_EQ(tool.BuildTaskFileName(-3, second, sizeof(second)), 1);
        fs::path one(first);
        taskDir = one.parent_path().string();
        EXPECT_EQ(one.filename().string(), std::to_string(getpid()) + "_7.qly");
        EXPECT_EQ(fs::path(second).filename().string(), std::to_string(getpid()) + "_-3.qly");
        EXPECT_EQ(fs::path(second).parent_path().string(), taskDir);
        EXPECT_EQ(one.parent_path().parent_path().string(), dir.Path());
        // Masking with perms::all leaves the read, write and execute bits together with set-id and
        // sticky bits; only the owner's three may be set.
        EXPECT_EQ(fs::status(taskDir).permissions() & fs::perms::all, fs::perms::owner_all);
        char tiny[8];
        // A buffer too small for the full path gives 0 instead of a shortened name.
        EXPECT_EQ(tool.BuildTaskFileName(1, tiny, sizeof(tiny)), 0);
    }
    // The block only built names and created no task files, so the directory was empty when the
    // tool went.
    EXPECT_FALSE(fs::exists(taskDir));
    setenv("TMPDIR", (dir / "no/such/dir").c_str(), 1);
    {
        TRV_HbkTool tool;
        ReportCapture reports;
        char name[TRV_MAX_PATH];
        EXPECT_EQ(tool.BuildTaskFileName(1, name, sizeof(name)), 0);
        EXPECT_TRUE(reports.Contains("TRV_HbkTool::BuildTaskFileName: Cannot access temp directory"));
    }
    // The environment belongs to the whole process, so later tests would inherit the changed
    // value. A variable that was not set is removed, not set to an empty string.
    if (previous)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Network inputs: without "-server" or "-network" the run goes on the inputs
// as they are; hosts without a share mounted here find nothing and the
// run never starts.
TEST_F(HbkToolTest, NetworkInputsRunOnTheInputsOrAnswerThatNothingIsFound)
{
    struct Case {
        std::vector<std::string> Args;
        int Result;
        int Runs;
        std::string Output;
    } cases[] = {
        {{"-analyze", "-dir", "/srv/a"}, 1, 1, ""},
        {{"-analyze", "-server", "nohost.invalid;other.invalid, 10.255.255.1"},
         0,
         0,
         "Detecting Available Network Shares ...\n\nNo accessible network shares detected.\n\n"},
        {{"-analyze", "-server", "bad;host;-o,nohost"},
         0,
         0,
         "Detecting Available Network Shares ...\n\nNo accessible network shares detected.\n\n"},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        int runs = 0;
        CaptureStdout();
        // Counts its calls and checks that it gets the tool's own context. Its 1 becomes the
        // overall result in the first case, while the others return 0 without calling it.
        int result = tool.ProcessNetworkHosts(tool.GetContext(), nullptr, [&](TRV_HbkContext* context, TRV_Operation*) {
            ++runs;
            EXPECT_EQ(context, tool.GetContext());
            return 1;
        });
        EXPECT_EQ(GetCapturedStdout(), c.Output) << c.Args[1];
        EXPECT_EQ(result, c.Result) << c.Args[1];
        EXPECT_EQ(runs, c.Runs) << c.Args[1];
    }
    // "-network" takes the hosts of the network mounts of this machine.
    bool networkMounts = false;
    char host[TRV_MAX_PATH];
    // The "-network" answer depends on the mounts of the machine running the test, so the same
    // host lookup is made here first.
    for (const tagTRV_MOUNT_ENTRY& entry : TRV_GetMountEntries())
        networkMounts |= TRV_GetShareMountHost(entry.FsType.c_str(), entry.Source.c_str(), host, sizeof(host)) != 0;
    // Skipping leaves the test function here; the "-server" cases above have already run.
    if (networkMounts)
        GTEST_SKIP() << "this machine has network mounts";
    TRV_HbkTool tool;
    ASSERT_EQ(ParseArgs(&tool, {"-analyze", "-network"}), 1);
    int runs = 0;
    CaptureStdout();
    EXPECT_EQ(tool.ProcessNetworkHosts(tool.GetContext(), nullptr, [&](TRV_HbkContext*, TRV_Operation*) {
        ++runs;
        return 1;
    }),
              0);
    EXPECT_EQ(GetCapturedStdout(), "No servers detected on the network.\n");
    EXPECT_EQ(runs, 0);
}


std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Complement(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

// ModifyFile: the four bytes after the first four become their
// complement; a short file grows by the complement of its zero-padded
// start; the date moves to 1980 on request; a read-only file stays so.
TEST_F(HbkToolTest, ModifyFileChangesContentAndDate)
{
    const TempDir& dir = m_Env.Dir();
    struct Case {
        std::string Content;
        // "AB" is padded to 41 42 00 00, whose complement BE BD FF FF is appended to the two
        // bytes, giving six bytes and not eight. The explicit length 4 is needed because a plain
        // literal would end at its first zero byte.
        std::string Expected;
    } cases[] = {
        {"ABCDEFGH", "ABCD" + Complement("ABCD")},
        {"ABCDEFGHIJ", "ABCD" + Complement("ABCD") + "IJ"},
        {"AB", "AB" + Complement(std::string("AB\0\0", 4))},
        {"", Complement(std::string(4, '\0'))},
    };
    for (const Case& c : cases) {
        std::string path = dir.WriteFile("f.dat", c.Content);
        TRV_HbkTool tool;
        EXPECT_EQ(tool.ModifyFile(path.c_str(), 0), 1) << c.Content;
        EXPECT_EQ(ReadAll(path), c.Expected) << c.Content;
    }

    std::string dated = dir.WriteFile("dated.dat", "12345678");
    // Without write permission for anyone, the change must still succeed and the same mode must be
    // back afterwards.
    fs::permissions(dated, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    tagTRV_FILE_INFO before{};
    ASSERT_EQ(TRV_GetFileInfo(dated.c_str(), 0, &before, nullptr), 1);
    TRV_HbkTool tool;
    EXPECT_EQ(tool.ModifyFile(dated.c_str(), 1), 1);
    EXPECT_EQ(ReadAll(dated), "1234" + Complement("1234"));
    tagTRV_FILE_INFO after{};
    ASSERT_EQ(TRV_GetFileInfo(dated.c_str(), 0, &after, nullptr), 1);
    tagTRV_DATE was{};
    tagTRV_DATE is{};
    ASSERT_EQ(TRV_ConvertAbsTime(before.FileDate.ModificationDate, &was, nullptr), 1);
    ASSERT_EQ(TRV_ConvertAbsTime(after.FileDate.ModificationDate, &is, nullptr), 1);
    // Only the year moves. As 1980 is a leap year, even 29 February keeps its month and day.
    EXPECT_EQ(is.Year, 1980);
    EXPECT_EQ(is.Month, was.Month);
    EXPECT_EQ(is.Day, was.Day);
    EXPECT_EQ(fs::status(dated).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    CaptureStdout();
    EXPECT_EQ(tool.ModifyFile((dir / "missing.dat").c_str(), 0), 0);
    EXPECT_EQ(GetCapturedStdout(), "ModifyFile: Cannot open file (ERR:100113) - " + (dir / "missing.dat") + "\n");
}

// ModifyFiles walks the tree in name order, skips small files and links,
// and stops at the maximum count.
TEST_F(HbkToolTest, ModifyFilesStopsAtTheMaximumAndSkipsSmallFiles)
{
    struct Case {
        uint32_t Max;
        uint64_t MinSize;
        // The running count comes from the caller and the maximum applies to it, not to this call
        // alone. Starting at 3 with a maximum of 4, one file of 10 bytes is changed; starting at 3
        // with a maximum of 3, none is.
        uint32_t StartCount;
        uint32_t Count;
        // Sum of the sizes of the changed files: with a minimum of 5 the 2-byte f2.dat is left
        // out, so 10 + 20 + 30 = 60, and a minimum of 0 gives 62.
        uint64_t Total;
        std::set<std::string> Changed;
    } cases[] = {
        {100, 5, 0, 3, 60, {"a/f1.dat", "b/sub/f3.dat", "z0.dat"}},
        {2, 5, 0, 2, 30, {"a/f1.dat", "b/sub/f3.dat"}},
        {100, 0, 0, 4, 62, {"a/f1.dat", "a/f2.dat", "b/sub/f3.dat", "z0.dat"}},
        {4, 5, 3, 4, 10, {"a/f1.dat"}},
        {3, 5, 3, 3, 0, {}},
    };
    const std::vector<std::pair<std::string, size_t>> files = {
        {"a/f1.dat", 10}, {"a/f2.dat", 2}, {"b/sub/f3.dat", 20}, {"z0.dat", 30}, {"outside.dat", 40}};
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directories(dir / "tree/a");
        fs::create_directories(dir / "tree/b/sub");
        for (const auto& [name, size] : files)
            dir.WriteFile(name == "outside.dat" ? name : "tree/" + name, std::string(size, 'x'));
        // At 40 bytes the target passes each minimum size used here, so only the rule about links
        // keeps it unchanged and out of the total.
        fs::create_symlink(dir / "outside.dat", dir / "tree/link.dat");
        TRV_HbkTool tool;
        uint32_t count = c.StartCount;
        uint64_t total = 0;
        // Reaching the maximum, or changing nothing, still returns 1.
        EXPECT_EQ(tool.ModifyFiles((dir / "tree").c_str(), c.Max, c.MinSize, 0, &count, &total), 1) << c.Max;
        EXPECT_EQ(count, c.Count) << c.Max;
        EXPECT_EQ(total, c.Total) << c.Max;
        std::set<std::string> changed;
        // A file counts as changed when it no longer consists of its original 'x' bytes.
        for (const auto& [name, size] : files)
            if (ReadAll(name == "outside.dat" ? dir / name : dir / ("tree/" + name)) != std::string(size, 'x'))
                changed.insert(name);
        EXPECT_EQ(changed, c.Changed) << c.Max;
    }
    TempDir dir;
    TRV_HbkTool tool;
    ReportCapture reports;
    uint32_t count = 0;
    uint64_t total = 0;
    EXPECT_EQ(tool.ModifyFiles((dir / "missing").c_str(), 5, 0, 0, &count, &total), 0);
    EXPECT_TRUE(reports.Contains("ModifyFiles: Cannot parse directory - " + (dir / "missing")));
}

}  // namespace
