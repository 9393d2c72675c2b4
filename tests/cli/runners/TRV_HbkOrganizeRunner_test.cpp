#include "runners/TRV_HbkOrganizeRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class OrganizeProgramTest : public ProgramTest {};

std::string OrganizeCommand(const std::string& name, const std::string& input, const std::string& body)
{
    return "<organize name='" + name + "'>\n  <inputs mode='SAVED-LIST'><dir>" + input + "</dir></inputs>\n" + body +
           "</organize>\n";
}

}  // namespace

// A saved organizing command runs through -execute: each file goes to the
// first rule that matches, the summary says how it went, exit code 0; a
// rule that fails its files completes with errors (still 0); a command
// whose inputs are missing exits with 1.
TEST_F(OrganizeProgramTest, ExecuteRunsASavedOrganizingCommand)
{
    WriteFile(m_Dir / "tree/docs/a.txt", "text");
    WriteFile(m_Dir / "tree/docs/b.log", "log");
    WriteFile(m_Dir / "tree/keep.dat", "keep");
    const std::string command = m_Dir.WriteFile(
        "organize.xml",
        OrganizeCommand("Tidy Up", m_Dir / "tree",
                        "  <action name='Texts'><rules><extension>txt</extension></rules><do mode='COPY-TO'>" +
                            m_Dir / "archive" +
                            "</do></action>\n"
                            "  <action name='Logs'><rules><extension>log</extension></rules><do>DELETE</do></action>\n"));
    ProgramResult run = Run({"-execute", command});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(Has(run.Output, "Operation Successfully Completed")) << run.Output;
    EXPECT_TRUE(fs::exists(m_Dir / "archive/tree/docs/a.txt")) << run.Output;
    EXPECT_FALSE(fs::exists(m_Dir / "tree/docs/b.log"));
    EXPECT_TRUE(fs::exists(m_Dir / "tree/keep.dat"));

    WriteFile(m_Dir / "tree2/x.bad", "x");
    const std::string failing = m_Dir.WriteFile(
        "failing.xml", OrganizeCommand("Fails", m_Dir / "tree2",
                                       "  <action name='Run'><rules><extension>bad</extension></rules>"
                                       "<do mode='EXECUTE'>/bin/false</do></action>\n"));
    ProgramResult errors = Run({"-execute", failing});
    EXPECT_EQ(errors.ExitCode, 0) << errors.Output;
    EXPECT_TRUE(Has(errors.Output, "Operation Completed With Errors")) << errors.Output;
    EXPECT_TRUE(Has(errors.Output, "Command Failed (exit status 1)")) << errors.Output;

    const std::string missing = m_Dir.WriteFile(
        "missing.xml", OrganizeCommand("Missing", m_Dir / "no such dir",
                                       "  <action name='Logs'><rules><extension>log</extension></rules>"
                                       "<do>DELETE</do></action>\n"));
    ProgramResult none = Run({"-execute", missing});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
}

// A copy by organizing keeps the tree's directories as "cp -a" does: each
// directory of the copy has its source's modification time (every level
// from the input's own down, whatever was written into it afterwards), so
// that "rsync -n -a -i" finds nothing to change between the input and its
// copy; a run into a destination that holds the tree already sets them
// again.
TEST_F(OrganizeProgramTest, ACopyKeepsTheDirectoriesTimes)
{
    const fs::path tree = fs::path(m_Dir.Path()) / "tree";
    for (const char* file : {"a.txt", "one/b.txt", "one/two/c.txt", "one/two/three/d.txt", "other/e.txt"})
        WriteFile(tree / file, file);
    fs::create_directories(tree / "one/empty-of-texts");
    WriteFile(tree / "one/empty-of-texts/skipped.dat", "not a text");
    // Each directory its own time, days apart, older than any copy.
    int day = 1;
    for (const fs::path& dir : {tree / "one/two/three", tree / "one/two", tree / "one/empty-of-texts", tree / "one",
                               tree / "other", tree}) {
        fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(24 * (day++ * 7)));
    }
    const fs::path archive = fs::path(m_Dir.Path()) / "archive";
    const std::string command = m_Dir.WriteFile(
        "copy.xml", OrganizeCommand("Copy Texts", tree.string(),
                                    "  <action name='Texts'><rules><extension>txt</extension></rules><do "
                                    "mode='COPY-TO'>" + archive.string() +
                                        "</do><process><overwrite-mode>ALWAYS</overwrite-mode></process></action>\n"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a new copy" : "a copy over the earlier one");
        const ProgramResult run = Run({"-execute", command});
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(Has(run.Output, "Operation Successfully Completed")) << run.Output;
        for (const char* dir : {"", "one", "one/two", "one/two/three", "other"}) {
            EXPECT_EQ(fs::last_write_time(archive / "tree" / dir), fs::last_write_time(tree / dir)) << dir;
        }
        // The directory of no copied file is no copy's.
        EXPECT_FALSE(fs::exists(archive / "tree/one/empty-of-texts"));
        ProgramRun rsync;
        rsync.Args = {"-n", "-a", "-i", "--exclude=empty-of-texts", (tree / "").string(),
                      (archive / "tree" / "").string()};
        const ProgramResult compared = RunProgram("/usr/bin/rsync", rsync);
        ASSERT_EQ(compared.ExitCode, 0) << compared.Output;
        EXPECT_EQ(compared.Output, "") << compared.Output;
    }
}

// A link planted inside an action's destination where a directory of the
// target belongs ("archive/tree/docs" or "archive/tree" -> a directory
// elsewhere): each action that writes below its destination replaces the
// link by a directory holding the new file, as rsync -a does, and the
// link's target is neither read, written nor added to; the run says
// nothing of a link and names no path it did not choose.
TEST_F(OrganizeProgramTest, LinksInsideTheDestinationAreNoWayOut)
{
    struct PlantedCase {
        const char* Name;
        const char* Mode;
        const char* Overwrite;  // empty: the default mode
        const char* Planted;    // the link, below the action directory
        const char* Written;    // the new file, below the action directory
    };
    const PlantedCase cases[] = {
        {"copy", "COPY-TO", "", "tree/docs", "tree/docs/a.txt"},
        {"copy_always", "COPY-TO", "ALWAYS", "tree/docs", "tree/docs/a.txt"},
        {"copy_upper", "COPY-TO", "ALWAYS", "tree", "tree/docs/a.txt"},
        {"move", "MOVE-TO", "ALWAYS", "tree/docs", "tree/docs/a.txt"},
        {"move_link", "MOVE-AND-LINK", "ALWAYS", "tree/docs", "tree/docs/a.txt"},
        {"compressed_copy", "COMPRESSED-COPY", "ALWAYS", "tree/docs", "tree/docs/a.txt.gz"},
        {"compressed_move", "COMPRESSED-MOVE", "ALWAYS", "tree/docs", "tree/docs/a.txt.gz"},
    };
    for (const PlantedCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = fs::path(m_Dir.Path()) / test.Name;
        const fs::path source = work / "tree/docs/a.txt";
        WriteFile(source, "the new text");
        const fs::path victim = work / "victim";
        for (const char* name : {"a.txt", "a.txt.gz", "docs/a.txt", "docs/a.txt.gz"})
            WriteFile(victim / name, "victim's");
        WriteFile(victim / "other.txt", "victim's other");
        // Older than the source, so that every overwrite mode would
        // replace them.
        for (const auto& entry : fs::recursive_directory_iterator(victim))
            fs::last_write_time(entry.path(), fs::last_write_time(source) - std::chrono::hours(24));
        const fs::path archive = work / "archive";
        fs::create_directories((archive / test.Planted).parent_path());
        fs::create_directory_symlink(victim, archive / test.Planted);
        const std::string overwrite = test.Overwrite[0] ? std::string("<process><overwrite-mode>") +
                                                              test.Overwrite + "</overwrite-mode></process>"
                                                        : std::string();
        const std::string command = m_Dir.WriteFile(
            std::string(test.Name) + ".xml",
            OrganizeCommand("Tidy Up", work / "tree",
                            std::string("  <action name='Texts'><rules><extension>txt</extension></rules><do mode='") +
                                test.Mode + "'>" + archive.string() + "</do>" + overwrite + "</action>\n"));
        const ProgramResult run = Run({"-execute", command});
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_TRUE(Has(run.Output, "Operation Successfully Completed")) << run.Output;
        EXPECT_FALSE(Has(run.Output, "/proc/")) << run.Output;
        size_t entries = 0;
        for (const auto& entry : fs::recursive_directory_iterator(victim)) {
            ++entries;
            if (fs::is_regular_file(entry.path())) {
                EXPECT_EQ(ReadWholeFile(entry.path()).rfind("victim's", 0), 0u) << entry.path() << run.Output;
            }
        }
        EXPECT_EQ(entries, 6u) << run.Output;
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(archive / test.Planted))) << run.Output;
        const fs::path written = archive / test.Written;
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(written))) << run.Output;
        if (written.extension() == ".gz")
            EXPECT_EQ(ReadWholeFile(written).rfind("\x1f\x8b", 0), 0u) << run.Output;
        else
            EXPECT_EQ(ReadWholeFile(written), "the new text") << run.Output;
        const std::string mode = test.Mode;
        if (mode == "MOVE-AND-LINK") {
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(source))) << run.Output;
            EXPECT_EQ(fs::read_symlink(source), written) << run.Output;
        } else {
            EXPECT_EQ(fs::exists(fs::symlink_status(source)), mode.find("MOVE") == std::string::npos) << run.Output;
        }
    }
}

// Organizing makes no report: a report option with -execute is a usage
// error (exit code 1) that names the option, and nothing is organized or
// written.
TEST_F(OrganizeProgramTest, ReportOptionsAreRefused)
{
    WriteFile(m_Dir / "tree/b.log", "log");
    const std::string command = m_Dir.WriteFile(
        "organize.xml", OrganizeCommand("Tidy Up", m_Dir / "tree",
                                        "  <action name='Logs'><rules><extension>log</extension></rules>"
                                        "<do>DELETE</do></action>\n"));
    for (const std::string option : {"save_report", "save_csv_report", "save_to_database"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args = {"-execute", command, "-" + option};
        if (option != "save_to_database")
            args.push_back(m_Dir / "report.out");
        const ProgramResult run = Run(args);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_TRUE(Has(run.Output, "The option '-" + option +
                                        "' does not apply to a file organizing command: it makes no report.\n"))
            << run.Output;
        EXPECT_TRUE(fs::exists(m_Dir / "tree/b.log"));
        EXPECT_FALSE(fs::exists(m_Dir / "report.out"));
    }
}

// What a copy keeps of a file beside its content without being asked, as
// -copy and cp -a keep it: an extended attribute and, as root, a file
// capability (security.capability). The organizing COPY-TO and MOVE-TO give
// their copy what -copy gives its own, each attribute as getfattr shows it.
// (Owners and access control lists go by the copy-metadata options, the
// same for every engine.)
TEST_F(OrganizeProgramTest, CopiesKeepWhatCopyKeeps)
{
    struct Attribute {
        const char* Name;                   // the attribute getfattr shows
        std::vector<std::string> Set;       // the tool that sets it on "FILE"
        bool RootOnly;
    };
    const Attribute attributes[] = {
        {"user.note", {"/usr/bin/setfattr", "-n", "user.note", "-v", "blue", "FILE"}, false},
        {"security.capability", {"/usr/sbin/setcap", "cap_net_raw+ep", "FILE"}, true},
    };
    const auto attributesOf = [](const fs::path& file, const char* name) {
        ProgramRun run;
        run.Args = {"--absolute-names", "-n", name, "-e", "hex", file.string()};
        return RunProgram("/usr/bin/getfattr", run).Output;
    };
    for (const Attribute& attribute : attributes) {
        SCOPED_TRACE(attribute.Name);
        if (attribute.RootOnly && geteuid() != 0)
            continue;
        const fs::path work = fs::path(m_Dir.Path()) / (std::string("w_") + attribute.Name);
        WriteFile(work / "copy/tree/f.bin", "content");
        WriteFile(work / "org/tree/f.bin", "content");
        WriteFile(work / "mv/tree/f.bin", "content");
        for (const char* tree : {"copy", "org", "mv"}) {
            std::vector<std::string> set = attribute.Set;
            ProgramRun run;
            run.Args.assign(set.begin() + 1, set.end());
            for (std::string& arg : run.Args)
                if (arg == "FILE")
                    arg = (work / tree / "tree/f.bin").string();
            const ProgramResult made = RunProgram(set[0], run);
            ASSERT_EQ(made.ExitCode, 0) << made.Output;
        }
        const std::string original = attributesOf(work / "copy/tree/f.bin", attribute.Name);
        ASSERT_NE(original.find(attribute.Name), std::string::npos) << original;
        ProgramResult copied = Run({"-copy", "-dir", (work / "copy/tree").string(), "-dest", (work / "copied").string()});
        ASSERT_EQ(copied.ExitCode, 0) << copied.Output;
        const std::string kept = attributesOf(work / "copied/tree/f.bin", attribute.Name);
        ASSERT_NE(kept.find(attribute.Name), std::string::npos) << kept;
        struct Action {
            const char* Tree;
            const char* Mode;
        };
        for (const Action& action : {Action{"org", "COPY-TO"}, Action{"mv", "MOVE-TO"}}) {
            SCOPED_TRACE(action.Mode);
            const std::string command = m_Dir.WriteFile(
                std::string(action.Tree) + attribute.Name + ".xml",
                OrganizeCommand("Keep", work / action.Tree / "tree",
                                std::string("  <action name='All'><rules><extension>bin</extension></rules><do mode='") +
                                    action.Mode + "'>" + (work / action.Tree / "out").string() + "</do></action>\n"));
            ProgramResult run = Run({"-execute", command});
            ASSERT_EQ(run.ExitCode, 0) << run.Output;
            const fs::path result = work / action.Tree / "out/tree/f.bin";
            ASSERT_TRUE(fs::exists(result)) << run.Output;
            // The name getfattr prints differs; the value must not.
            std::string got = attributesOf(result, attribute.Name);
            std::string want = kept;
            for (std::string* text : {&got, &want})
                text->erase(0, text->find('\n') + 1);
            EXPECT_EQ(got, want) << run.Output;
        }
    }
}
