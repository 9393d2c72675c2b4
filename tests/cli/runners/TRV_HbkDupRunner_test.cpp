#include "runners/TRV_HbkDupRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "dup/TRV_DupReport.h"
#include "settings/TRV_DupOperation.h"
#include "settings/actions/TRV_DupAction.h"
#include "settings/actions/TRV_DupActionList.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

void Write(const std::string& path, const std::string& content, int hoursOld = 0)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    if (hoursOld)
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursOld));
}

// Two sets: three copies of a 4000-byte file (a/one.dat the oldest) and two
// of a small one; one file without a twin.
std::string MakeTree(const std::string& root)
{
    const std::string big(4000, 'b');
    Write(root + "/a/one.dat", big, 30);
    Write(root + "/b/two.dat", big, 20);
    Write(root + "/c d/three, \"x\".dat", big, 10);
    Write(root + "/s/small1", "small", 30);
    Write(root + "/s/small2", "small");
    Write(root + "/single", "alone");
    return root;
}

class DupProgramTest : public ProgramTest {};

}  // namespace

// The utility prints the sets, saves the report file and stores it in the
// report database; inputs without duplicates say so and still give their
// report, with no set; a search that cannot run exits with 1.
TEST_F(DupProgramTest, DuplicatesCommandPrintsSavesAndStores)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    ProgramResult plain = Run({"-duplicates", "-dir", tree, "-streams", "3"});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "\n2 Duplicate File Sets:\n")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "\nDuplicate Set     1 : 3 Files, ")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "  1 : " + tree + "/a/one.dat\n")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, tree + "/c d/three, \"x\".dat\n")) << plain.Output;
    EXPECT_FALSE(Has(plain.Output, "single")) << plain.Output;

    const std::string qrp = m_Dir / "dups.qrp";
    ProgramResult saved = Run({"-duplicates", "-dir", tree, "-save_report", qrp, "-save_to_database", "-quiet"});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nSaving Duplicate Files Report ...\n\nDuplicate Files Report Saved To:\n\n" + qrp))
        << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nExport Successfully Completed.\n\n")) << saved.Output;
    EXPECT_FALSE(Has(saved.Output, "Duplicate File Sets:")) << saved.Output;
    TRV_DupReport report(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Load(qrp.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(report.GetSetCount(), 2u);
    EXPECT_EQ(report.GetDupFiles(), 3u);
    const std::string rows = CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                           "print(c.execute('select type, files from reports').fetchall())\" '" +
                                           (m_Dir / "state/harbrook_reports.db") + "'");
    EXPECT_EQ(rows, "[(201, 3)]\n");

    Write(m_Dir / "none/x", "one");
    Write(m_Dir / "none/y", "two");
    ProgramResult none = Run({"-duplicates", "-dir", m_Dir / "none", "-save_report", m_Dir / "none.qrp"});
    EXPECT_EQ(none.ExitCode, 0) << none.Output;
    EXPECT_TRUE(Has(none.Output, "No duplicate files found.\n")) << none.Output;
    EXPECT_FALSE(Has(none.Output, "Duplicate File Sets")) << none.Output;
    TRV_DupReport empty(nullptr, nullptr, nullptr);
    ASSERT_EQ(empty.Load((m_Dir / "none.qrp").c_str(), 1, nullptr, &error), 1) << none.Output;
    EXPECT_EQ(empty.GetSetCount(), 0u);
    EXPECT_EQ(empty.GetTotalFiles(), 2u);

    ProgramResult missing = Run({"-duplicates", "-dir", m_Dir / "no such dir"});
    EXPECT_EQ(missing.ExitCode, 1) << missing.Output;
}

// A command without "<sets>" keeps the first 1000 sets and says how many it
// acted on of how many it found; a search that finds fewer says nothing.
TEST_F(DupProgramTest, ASetLimitThatCutsTheWorkSaysSo)
{
    const std::string tree = m_Dir / "pairs";
    for (int i = 0; i < 2000; ++i) {
        const std::string dir = tree + "/d" + std::to_string(i / 100);
        const std::string content = "pair " + std::to_string(i);
        Write(dir + "/a" + std::to_string(i), content, 10);
        Write(dir + "/b" + std::to_string(i), content);
    }
    const std::string command = m_Dir.WriteFile(
        "dups.xml", "<duplicates name='Clean Up'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                        "</dir></inputs>\n  <actions mode='EXECUTE'>\n    <action>\n"
                        "      <original mode='MTIME'>NEWEST</original>\n      <do>DELETE</do>\n    </action>\n"
                        "  </actions>\n</duplicates>\n");
    ProgramResult run = Run({"-execute", command});
    ASSERT_EQ(run.ExitCode, 0) << run.Output.substr(0, 2000);
    EXPECT_TRUE(Has(run.Output, "\n1000 of 2000 duplicate sets acted on: the limit of duplicate sets is 1000.\n"))
        << run.Output.substr(run.Output.size() > 2000 ? run.Output.size() - 2000 : 0);
    size_t left = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        left += entry.is_regular_file() && entry.path().filename().string()[0] == 'a' ? 1 : 0;
    EXPECT_EQ(left, 1000u);

    ProgramResult few = Run({"-duplicates", "-dir", MakeTree(m_Dir / "tree"), "-no_results"});
    ASSERT_EQ(few.ExitCode, 0) << few.Output;
    EXPECT_FALSE(Has(few.Output, "duplicate sets kept")) << few.Output;
    EXPECT_FALSE(Has(few.Output, "duplicate sets acted on")) << few.Output;
}

// Two paths to one file are that one file: a tree searched again through a
// bind mount of it (run in a mount namespace of its own), a file of the tree
// given as an input too, an input list naming the tree and a file in it.
// The one real pair of copies is one duplicate, its removal takes only one
// of them, and no file is removed as a copy of itself.
TEST_F(DupProgramTest, TwoPathsToOneFileAreOneFile)
{
    struct Case {
        const char* What;
        std::vector<std::string> Inputs;  // TREE, BIND and LIST stand for their paths
        bool Bind;
    };
    const Case cases[] = {
        {"file inside the tree", {"-dir", "TREE", "-file", "TREE/b.txt"}, false},
        {"input list", {"-input_list", "LIST"}, false},
        // Last: a machine without mount namespaces skips it.
        {"bind mount", {"-dir", "TREE", "BIND"}, true},
    };
    const std::string command = m_Dir.WriteFile(
        "dups.xml", "<duplicates name='Clean Up'>\n  <inputs mode='USER-PARAMS'></inputs>\n"
                    "  <actions mode='EXECUTE'>\n    <action>\n"
                    "      <original mode='MTIME'>NEWEST</original>\n      <do>DELETE</do>\n    </action>\n"
                    "  </actions>\n</duplicates>\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string tree = m_Dir / c.What + "/tree";
        const std::string bind = m_Dir / c.What + "/bind";
        Write(tree + "/a/one.txt", "same text", 10);
        Write(tree + "/c.txt", "same text");
        Write(tree + "/b.txt", "only one");
        fs::create_directories(bind);
        const std::string list = m_Dir.WriteFile(std::string(c.What) + ".txt", tree + "\n" + tree + "/b.txt\n");
        std::vector<std::string> args = {"-execute", command};
        for (std::string input : c.Inputs) {
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"TREE", tree}, {"BIND", bind},
                                             {"LIST", list}}) {
                if (input.compare(0, word.size(), word) == 0)
                    input = path + input.substr(word.size());
            }
            args.push_back(input);
        }
        ProgramResult run;
        if (c.Bind) {
            if (geteuid() != 0)
                GTEST_SKIP() << "a bind mount needs root";
            ProgramRun namespaced;
            namespaced.Args = {"-m", "sh", "-c", "mount --bind \"$1\" \"$2\" || exit 77; shift 2; exec \"$@\"",
                               "sh", tree, bind, HBK_CLI_PROGRAM};
            namespaced.Args.insert(namespaced.Args.end(), args.begin(), args.end());
            namespaced.Env = m_Env;
            run = RunProgram("/usr/bin/unshare", namespaced);
            if (run.ExitCode == 77 || (run.ExitCode == 1 && Has(run.Output, "unshare: ")))
                GTEST_SKIP() << "no mount namespace here: " << run.Output;
        } else {
            run = Run(args);
        }
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(Has(run.Output, "Duplicate Files    - 1\n")) << run.Output;
        EXPECT_TRUE(Has(run.Output, "Removed Duplicate Files:\n\n")) << run.Output;
        EXPECT_EQ(ReadWholeFile(tree + "/b.txt"), "only one") << run.Output;
        EXPECT_EQ(ReadWholeFile(tree + "/c.txt"), "same text") << run.Output;
        EXPECT_FALSE(fs::exists(tree + "/a/one.txt")) << run.Output;
    }
}

// Removal actions of the settings: previewed in SELECT mode, carried out
// with "execute_actions" (after the preview); originals always stay.
TEST(HbkDupRunnerTest, ActionsArePreviewedAndExecuted)
{
    for (const bool execute : {false, true}) {
        SCOPED_TRACE(execute);
        CliEnvironment env;
        const std::string tree = MakeTree(env.Dir() / "tree");
        TRV_HbkTool tool;
        const char* argv[] = {"harbrook", "-quiet"};
        ASSERT_EQ(tool.Init(2, argv), 1);
        std::vector<std::string> options = {"-no_progress"};
        if (execute)
            options.push_back("-execute_actions");
        ASSERT_EQ(ParseArgs(&tool, options), 1);
        TRV_DupOperation operation(tool.GetUserConfig());
        operation.InitDefaultOptions();
        operation.GetExcludeDirs()->Clear();
        TRV_DupAction* action = nullptr;
        ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
        action->SetOriginalMode(TRV_DUP_ORIGINAL_OLDEST);
        action->SetActionType(TRV_DUP_ACTION_DELETE);
        TRV_List<uint32_t> dirs;
        TRV_List<uint32_t> files;
        dirs.AddItemToTail(0u, tree.c_str());
        TRV_HbkDupRunner runner(&tool);
        CaptureStdout();
        const int result = runner.ProcessDuplicates(tool.GetContext(), &operation, &dirs, &files, 0);
        const std::string output = GetCapturedStdout();
        EXPECT_EQ(result, 1) << output;
        EXPECT_TRUE(Has(output, "Duplicate Files Removal Actions Preview:\n\n")) << output;
        EXPECT_TRUE(Has(output, " - Delete Duplicate\n")) << output;
        EXPECT_EQ(Has(output, "\nRemoving Duplicate Files ...\n\n"), execute) << output;
        EXPECT_TRUE(fs::exists(tree + "/a/one.dat"));
        EXPECT_TRUE(fs::exists(tree + "/s/small1"));
        EXPECT_EQ(fs::exists(tree + "/b/two.dat"), !execute);
        EXPECT_EQ(fs::exists(tree + "/c d/three, \"x\".dat"), !execute);
        EXPECT_EQ(fs::exists(tree + "/s/small2"), !execute);
        EXPECT_TRUE(fs::exists(tree + "/single"));
    }
}

// A directory with blanks and double quotes in its name is excluded as it
// is, and in a list of several (where it is written in quotes, the quotes
// doubled).
TEST_F(DupProgramTest, ExcludedDirectoryWithBlanksAndQuotes)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    const std::string odd = tree + "/my \"odd\" dir";
    Write(odd + "/four.dat", std::string(4000, 'b'));
    for (const std::vector<std::string>& excludes :
         {std::vector<std::string> {odd}, std::vector<std::string> {odd, tree + "/s"}}) {
        std::vector<std::string> args = {"-duplicates", "-dir", tree, "-quiet", "-exclude_dir"};
        args.insert(args.end(), excludes.begin(), excludes.end());
        ProgramResult run = Run(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(Has(run.Output, "\nDuplicate Set     1 : 3 Files, ")) << run.Output;
        EXPECT_FALSE(Has(run.Output, "four.dat")) << run.Output;
        EXPECT_EQ(Has(run.Output, "small1"), excludes.size() == 1) << run.Output;
    }
}
