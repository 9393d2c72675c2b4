// The integrity commands as a user runs them: -fim_update creates the saved
// command and its baseline, -fim_verify reports the changes since.
#include "runners/TRV_HbkFimRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class FimProgramTest : public ProgramTest {
protected:
    FimProgramTest()
    {
        WriteFile(m_Dir / "tree/a.txt", "alpha");
        WriteFile(m_Dir / "tree/sub/b.txt", "beta");
        WriteFile(m_Dir / "tree/empty", "");
    }
};

}  // namespace

TEST_F(FimProgramTest, UpdateThenVerifyReportsTheChanges)
{
    const std::string tree = m_Dir / "tree";
    ProgramResult result = Run({"-fim_verify", "watch"});
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(Has(result.Output, "There is no file integrity command named - watch\n\n"
                                   "Create it and take its baseline with: harbrook -fim_update \"watch\" -dir "
                                   "<Directory>\n"))
        << result.Output;

    result = Run({"-fim_update", "watch"});
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(Has(result.Output, "No input directories or files specified.")) << result.Output;

    result = Run({"-fim_update", "watch", "-dir", tree});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Operation Successfully Completed\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Process Mode")) << result.Output;

    result = Run({"-fim_verify", "watch"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Verification Successfully Completed\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "No Changes Detected\n")) << result.Output;

    fs::remove(m_Dir / "tree/a.txt");
    WriteFile(m_Dir / "tree/sub/b.txt", "BETA!");
    fs::last_write_time(m_Dir / "tree/sub/b.txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Other directories on the command line do not change what is verified.
    result = Run({"-fim_verify", "watch", "-dir", m_Dir / "conf"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Verification Completed, 3 Changes Detected\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File is Missing " + tree + "/a.txt\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Size and Contents Changed: Expected File Size 4, Actual 5 " + tree +
                                       "/sub/b.txt\n"))
        << result.Output;
    EXPECT_TRUE(Has(result.Output, "Last Modification Date Changed: ")) << result.Output;

    // The report options write the changes in their formats.
    result = Run({"-fim_verify", "watch", "-save_xml_report", m_Dir / "v.xml", "-save_pdf_report", m_Dir / "v.pdf"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Integrity Report Saved To:\n\n" + (m_Dir / "v.pdf"))) << result.Output;
    std::ifstream xml(m_Dir / "v.xml");
    const std::string document((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(document, "<file>" + tree + "/a.txt</file><description>File is Missing</description>"))
        << document;
    EXPECT_TRUE(fs::exists(m_Dir / "v.pdf"));

    // Updating again takes the tree as it is now.
    result = Run({"-fim_update", "watch"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    result = Run({"-fim_verify", "watch"});
    EXPECT_TRUE(Has(result.Output, "No Changes Detected\n")) << result.Output;
}

// A file added under the inputs after the baseline is reported, and counted,
// unless the command was told -new_files no; the exported command says what
// it compares. A value other than yes or no is refused and makes nothing.
TEST_F(FimProgramTest, NewFilesAreReportedUnlessToldNo)
{
    const std::string tree = m_Dir / "tree";
    struct Case {
        std::vector<std::string> Option;
        bool Reported;
        const char* Compares;
    };
    const std::vector<Case> cases = {
        {{}, true, "owner, new files -->"},
        {{"-new_files", "yes"}, true, "owner, new files -->"},
        {{"-new_files", "no"}, false, "owner; not new files -->"},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string name = "watch" + std::to_string(round++);
        SCOPED_TRACE(name);
        fs::remove(m_Dir / "tree/new.conf");
        std::vector<std::string> args = {"-fim_update", name, "-dir", tree};
        args.insert(args.end(), c.Option.begin(), c.Option.end());
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        WriteFile(m_Dir / "tree/new.conf", "new");
        result = Run({"-fim_verify", name});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(Has(result.Output, "Unexpected File Detected " + tree + "/new.conf\n"), c.Reported)
            << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Reported ? "Total Files                    - 4\n"
                                                  : "Total Files                    - 3\n"))
            << result.Output;
        const std::string xml = m_Dir / (name + ".xml");
        ASSERT_EQ(Run({"-export_command", name, "-xml", xml}).ExitCode, 0);
        std::ifstream in(xml);
        const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(Has(document, "</flags> <!-- compares: signature, size, creation date, modification date, "
                                  "attributes, ")) << document;
        EXPECT_TRUE(Has(document, c.Compares)) << document;
    }
    // An existing command takes the option; without it, it keeps its own.
    fs::remove(m_Dir / "tree/new.conf");
    ASSERT_EQ(Run({"-fim_update", "watch2", "-new_files", "yes"}).ExitCode, 0);
    WriteFile(m_Dir / "tree/new.conf", "new");
    ProgramResult result = Run({"-fim_verify", "watch2"});
    EXPECT_TRUE(Has(result.Output, "Unexpected File Detected " + tree + "/new.conf\n")) << result.Output;

    result = Run({"-fim_update", "other", "-dir", tree, "-new_files", "maybe"});
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(Has(result.Output, "The option '-new_files' takes one of yes, no, not 'maybe'.\n")) << result.Output;
    result = Run({"-fim_verify", "other"});
    EXPECT_TRUE(Has(result.Output, "There is no file integrity command named - other")) << result.Output;
    EXPECT_TRUE(Has(Run({"-help", "fim_update"}).Output, "-new_files <yes | no>")) << result.Output;
}

// A changed mode reads as a listing writes it, never as an octal number.
TEST_F(FimProgramTest, ModeChangesReadAsAListing)
{
    const std::string tree = m_Dir / "tree";
    fs::permissions(m_Dir / "tree/a.txt", fs::perms(0644));
    ASSERT_EQ(Run({"-fim_update", "modes", "-dir", tree}).ExitCode, 0);
    fs::permissions(m_Dir / "tree/a.txt", fs::perms(0600));
    const ProgramResult result = Run({"-fim_verify", "modes"});
    EXPECT_TRUE(Has(result.Output, "File Attributes Changed: Expected -rw-r--r--, Actual -rw------- " + tree +
                                       "/a.txt\n"))
        << result.Output;
}

TEST_F(FimProgramTest, MissingNameAndMissingBaselineAreRefused)
{
    const std::string tree = m_Dir / "tree";
    ProgramResult result = Run({"-fim_update", "watch", "-dir", tree});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // Without its baseline the command cannot be verified.
    std::vector<fs::path> baselines;
    for (const auto& entry : fs::recursive_directory_iterator(m_Dir.Path())) {
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "fim" &&
            entry.path().extension() == ".bin")
            baselines.push_back(entry.path());
    }
    ASSERT_EQ(baselines.size(), 1u);
    fs::remove(baselines[0]);
    result = Run({"-fim_verify", "watch"});
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_TRUE(Has(result.Output, "watch - The current file system state file does not exist.\n"
                                   "Use the '-fim_update <Command Name>' option to update the file system state.\n"))
        << result.Output;
}

// An exported integrity command run from its file by -batch_execute verifies
// against the baseline of the saved command of its name; a file command with
// no saved baseline fails the batch with the way to make one.
TEST_F(FimProgramTest, BatchExecuteOfAnExportedCommandUsesItsBaseline)
{
    const std::string tree = m_Dir / "tree";
    fs::create_directories(m_Dir / "batch");
    ASSERT_EQ(Run({"-fim_update", "watch", "-dir", tree}).ExitCode, 0);
    ProgramResult result = Run({"-export_command", "watch", "-xml", m_Dir / "batch/watch.xml"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    WriteFile(m_Dir / "tree/a.txt", "ALPHA!");

    result = Run({"-batch_execute", m_Dir / "batch"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Size and Contents Changed")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Cannot open signature data file")) << result.Output;

    ASSERT_EQ(Run({"-delete_command", "watch"}).ExitCode, 0);
    result = Run({"-batch_execute", m_Dir / "batch"});
    EXPECT_NE(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "watch - The current file system state file does not exist.\n"))
        << result.Output;
}

// With the command's "new files" flag (an imported command has every flag)
// the verification finds every file its baseline does not hold: in a
// directory it knows, in new directories, and in a directory that held only
// subdirectories.
TEST_F(FimProgramTest, VerifyFindsEveryNewFile)
{
    const std::string tree = m_Dir / "tree";
    fs::create_directories(tree + "/holder/inner");
    WriteFile(tree + "/holder/inner/old.txt", "o");
    const std::string xml = m_Dir / "fim.xml";
    std::ofstream(xml) << "<fim name='news'>\n<inputs mode='SAVED-LIST'><dir>" << tree << "</dir></inputs>\n</fim>\n";
    ProgramResult result = Run({"-import_command", "-xml", xml});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    result = Run({"-fim_update", "news"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    WriteFile(tree + "/sub/new.txt", "1");
    WriteFile(tree + "/fresh/two.txt", "2");
    WriteFile(tree + "/fresh/deeper/three.txt", "3");
    WriteFile(tree + "/holder/four.txt", "4");
    result = Run({"-fim_verify", "news"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Verification Completed, 4 Changes Detected\n")) << result.Output;
    for (const char* name : {"sub/new.txt", "fresh/two.txt", "fresh/deeper/three.txt", "holder/four.txt"})
        EXPECT_TRUE(Has(result.Output, "Unexpected File Detected " + tree + "/" + name + "\n")) << result.Output;
}

// An update whose inputs do not exist fails before it touches the saved
// commands: no new command is left behind, and an existing one keeps its
// inputs and verifies as before.
TEST_F(FimProgramTest, AnUpdateOnMissingInputsChangesNoCommand)
{
    const std::string tree = m_Dir / "tree";
    const std::string missing = m_Dir / "tree-typo";
    ProgramResult result = Run({"-fim_update", "fresh", "-dir", missing});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Input directory does not exist - " + missing)) << result.Output;
    result = Run({"-list_commands"});
    EXPECT_FALSE(Has(result.Output, "fresh")) << result.Output;

    ASSERT_EQ(Run({"-fim_update", "watch", "-dir", tree}).ExitCode, 0);
    result = Run({"-fim_update", "watch", "-dir", missing});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    const std::string xml = m_Dir / "watch.xml";
    ASSERT_EQ(Run({"-export_command", "watch", "-xml", xml}).ExitCode, 0);
    std::ifstream in(xml);
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(exported, "<dir>" + tree + "</dir>")) << exported;
    EXPECT_FALSE(Has(exported, "tree-typo")) << exported;
    result = Run({"-fim_verify", "watch"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "No Changes Detected")) << result.Output;
}

// A verification against a damaged baseline has verified nothing: it fails
// (exit code 1), says that the baseline is damaged and names it, and never
// reports "No Changes Detected".
TEST_F(FimProgramTest, ADamagedBaselineFailsTheVerification)
{
    const std::string tree = m_Dir / "tree";
    for (int i = 0; i < 20; ++i)
        WriteFile(m_Dir / ("tree/many/f" + std::to_string(i) + ".txt"), "content " + std::to_string(i));
    ProgramResult result = Run({"-fim_update", "watch", "-dir", tree});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    fs::path baseline;
    for (const auto& entry : fs::recursive_directory_iterator(m_Dir.Path())) {
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "fim")
            baseline = entry.path();
    }
    ASSERT_FALSE(baseline.empty());
    std::ifstream in(baseline, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 200u);
    std::string inverted = good;
    for (size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i)
        inverted[i] = static_cast<char>(~inverted[i]);
    std::string head = good;
    head.replace(0, 4, "XXXX");
    const struct {
        const char* Kind;
        std::string Content;
    } damages[] = {
        {"40 bytes inverted", inverted},
        {"cut to 100 bytes", good.substr(0, 100)},
        {"first 4 bytes changed", head},
        {"empty", ""},
    };
    for (const auto& damage : damages) {
        std::ofstream(baseline, std::ios::binary | std::ios::trunc) << damage.Content;
        result = Run({"-fim_verify", "watch"});
        EXPECT_EQ(result.ExitCode, 1) << damage.Kind << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, "The baseline is damaged, nothing was verified against it - " +
                                           baseline.string()))
            << damage.Kind << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "No Changes Detected")) << damage.Kind << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Successfully")) << damage.Kind << "\n" << result.Output;
    }
    // A new baseline mends it.
    ASSERT_EQ(Run({"-fim_update", "watch"}).ExitCode, 0);
    result = Run({"-fim_verify", "watch"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "No Changes Detected")) << result.Output;
}

// A baseline names the command and the inputs it was taken for: another
// command's baseline put in its place is refused as a damaged one is, never
// verified as this command's.
TEST_F(FimProgramTest, AnotherCommandsBaselineIsRefusedAsDamaged)
{
    WriteFile(m_Dir / "other/x.txt", "x");
    ASSERT_EQ(Run({"-fim_update", "mine", "-dir", m_Dir / "tree"}).ExitCode, 0);
    ASSERT_EQ(Run({"-fim_update", "theirs", "-dir", m_Dir / "other"}).ExitCode, 0);
    std::vector<fs::path> baselines;
    for (const auto& entry : fs::recursive_directory_iterator(m_Dir.Path()))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "fim")
            baselines.push_back(entry.path());
    ASSERT_EQ(baselines.size(), 2u);
    std::sort(baselines.begin(), baselines.end());
    // The first id is the first command's.
    fs::copy_file(baselines[1], baselines[0], fs::copy_options::overwrite_existing);
    const ProgramResult result = Run({"-fim_verify", "mine"});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "The baseline was taken for another command or other inputs - " +
                                       baselines[0].string()))
        << result.Output;
    EXPECT_TRUE(Has(result.Output, "The baseline is damaged, nothing was verified against it")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Unexpected File Detected")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Changes Detected")) << result.Output;
    // Its own baseline again verifies.
    ASSERT_EQ(Run({"-fim_update", "mine"}).ExitCode, 0);
    EXPECT_TRUE(Has(Run({"-fim_verify", "mine"}).Output, "No Changes Detected"));
}
