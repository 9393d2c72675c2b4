// Paths as a user types them: relative inputs and destinations taken from
// the working directory of the command line by every engine, and inputs
// that are symbolic links never followed by an engine that deletes or
// moves. Each case runs the real harbrook program from a scratch working
// directory of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/ScratchMount.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PathsProgramTest : public ProgramTest {
protected:
    // A fresh working directory for one case, with "src" (a.txt and
    // sub/b.txt) in it.
    fs::path NewWorkDir(const std::string& name)
    {
        const fs::path work = fs::path(m_Dir.Path()) / "work" / name;
        WriteFile(work / "src/a.txt", "alpha");
        WriteFile(work / "src/sub/b.txt", "beta");
        return work;
    }

    ProgramResult RunIn(const fs::path& work, const std::vector<std::string>& args)
    {
        ProgramRun run;
        run.Args = args;
        run.Args.push_back("-quiet");
        run.Env = m_Env;
        run.WorkDir = work;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }
};

struct RelativeCase {
    const char* Name;
    std::vector<std::string> Args;
    std::function<void(const fs::path& work)> Prepare;  // may be empty
    std::function<void(const fs::path& work)> Check;
};

}  // namespace

// Every engine that takes a destination, a source or inputs, each given
// relative to the working directory.
TEST_F(PathsProgramTest, RelativeInputsAndDestinationsMeanTheWorkingDirectory)
{
    const auto mirror = [](const fs::path& work) {
        WriteFile(work / "dst/gone.txt", "only here");
    };
    const auto mirrored = [](const fs::path& work) {
        EXPECT_EQ(ReadText(work / "dst/a.txt"), "alpha");
        EXPECT_EQ(ReadText(work / "dst/sub/b.txt"), "beta");
        EXPECT_FALSE(fs::exists(work / "dst/gone.txt"));
    };
    const RelativeCase cases[] = {
        {"sync", {"-sync", "-source", "src", "-dest", "dst"}, mirror, mirrored},
        {"sync_plan", {"-sync", "-source", "src", "-dest", "dst", "-save_text_report", "plan.txt"}, mirror,
         [&](const fs::path& work) {
             mirrored(work);
             EXPECT_TRUE(fs::exists(work / "plan.txt"));
         }},
        {"sync_dot", {"-sync", "-source", "./src/", "-dest", "dst/../dst"}, mirror, mirrored},
        {"copy",
         {"-copy", "-dir", "src", "-dest", "d1;d2"},
         nullptr,
         [](const fs::path& work) {
             EXPECT_EQ(ReadText(work / "d1/src/a.txt"), "alpha");
             EXPECT_EQ(ReadText(work / "d2/src/sub/b.txt"), "beta");
         }},
        {"move",
         {"-move", "-dir", "src", "-dest", "dst"},
         nullptr,
         [](const fs::path& work) {
             EXPECT_EQ(ReadText(work / "dst/src/sub/b.txt"), "beta");
             EXPECT_FALSE(fs::exists(work / "src"));
         }},
        {"compress",
         {"-compress", "-dir", "src", "-dest", "out/all.zip"},
         [](const fs::path& work) { fs::create_directories(work / "out"); },
         [](const fs::path& work) { EXPECT_TRUE(fs::is_regular_file(work / "out/all.zip")); }},
        {"compare",
         {"-compare", "-source", "src", "-dest", "same", "-save_csv_report", "cmp.csv"},
         [](const fs::path& work) { fs::copy(work / "src", work / "same", fs::copy_options::recursive); },
         [](const fs::path& work) { EXPECT_TRUE(fs::exists(work / "cmp.csv")); }},
        {"delete",
         {"-delete", "-dir", "src", "-confirm"},
         nullptr,
         [](const fs::path& work) { EXPECT_FALSE(fs::exists(work / "src")); }},
        {"analyze",
         {"-analyze", "-dir", "src", "-save_csv_report", "space.csv"},
         nullptr,
         [](const fs::path& work) { EXPECT_TRUE(fs::exists(work / "space.csv")); }},
    };
    for (const RelativeCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = NewWorkDir(test.Name);
        if (test.Prepare)
            test.Prepare(work);
        const ProgramResult result = RunIn(work, test.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Completed With Errors")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "invalid")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "refused")) << result.Output;
        test.Check(work);
    }
}

// An input that is a symbolic link, for the engines that delete or move
// what they find: the link goes (delete, counted as the file it is) or
// stays (move, compression with -move, which then has no file to compress),
// and what it points at is never touched.
TEST_F(PathsProgramTest, InputLinksAreNeverFollowedIntoDeletionsOrMoves)
{
    struct LinkCase {
        const char* Name;
        std::vector<std::string> Args;
        bool LinkRemoved;
        int ExitCode = 0;
    };
    const LinkCase cases[] = {
        {"delete_dir", {"-delete", "-dir", "LINK", "-confirm"}, true},
        {"delete_dir_slash", {"-delete", "-dir", "LINK/", "-confirm"}, true},
        {"delete_file", {"-delete", "-file", "FILELINK", "-confirm"}, true},
        {"move", {"-move", "-dir", "LINK", "-dest", "dst"}, false},
        {"compress_move", {"-compress", "-dir", "LINK", "-dest", "all.zip", "-move"}, false, 1},
    };
    for (const LinkCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = NewWorkDir(test.Name);
        const fs::path target = fs::path(m_Dir.Path()) / "elsewhere" / test.Name;
        WriteFile(target / "keep.txt", "kept");
        WriteFile(target / "deep/keep2.txt", "kept too");
        fs::create_directory_symlink(target, work / "LINK");
        fs::create_symlink(target / "keep.txt", work / "FILELINK");
        const ProgramResult result = RunIn(work, test.Args);
        EXPECT_EQ(result.ExitCode, test.ExitCode) << result.Output;
        EXPECT_EQ(ReadText(target / "keep.txt"), "kept") << result.Output;
        EXPECT_EQ(ReadText(target / "deep/keep2.txt"), "kept too") << result.Output;
        const fs::path link = work / (std::string(test.Name) == "delete_file" ? "FILELINK" : "LINK");
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(link)), !test.LinkRemoved) << result.Output;
        if (!test.LinkRemoved) {
            EXPECT_TRUE(Has(result.Output, "symbolic link, not followed")) << result.Output;
        } else {
            // The link is a file, counted as what it is.
            EXPECT_TRUE(Has(result.Output, "Deleted Dirs       - 0\n")) << result.Output;
            EXPECT_TRUE(Has(result.Output, "Total Files        - 1\n")) << result.Output;
            EXPECT_TRUE(Has(result.Output, "Deleted Files      - 1\n")) << result.Output;
        }
    }
}

// "-analyze -dir /" as a user sees it, on a small tree: the pseudo file
// systems mounted below the input (/proc, a tmpfs) are not walked; named
// as the input itself, a tmpfs is.
TEST_F(PathsProgramTest, PseudoFileSystemsBelowAnInputAreNotAnalyzed)
{
    const fs::path work = NewWorkDir("pseudo");
    ScratchMount memory(work / "src/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    ScratchMount proc(work / "src/proc", "proc");
    WriteFile(work / "src/memory/m.txt", "in memory");
    const ProgramResult whole = RunIn(work, {"-analyze", "-dir", "src"});
    EXPECT_EQ(whole.ExitCode, 0) << whole.Output;
    EXPECT_TRUE(Has(whole.Output, "Total Files        - 2\n")) << whole.Output;
    EXPECT_TRUE(Has(whole.Output, "Successfully Completed")) << whole.Output;
    const ProgramResult named = RunIn(work, {"-analyze", "-dir", "src/memory"});
    EXPECT_EQ(named.ExitCode, 0) << named.Output;
    EXPECT_TRUE(Has(named.Output, "Total Files        - 1\n")) << named.Output;
}

// Links inside the trees: a link to a file (or a dangling one) is kept as a
// link by the synchronization, the copy and the move, never written as its
// target's content; a link to a directory is kept as a link too, never
// followed (as cp -a keeps it); the compare then finds the trees the same,
// and a second synchronization has nothing to do.
TEST_F(PathsProgramTest, LinksAreKeptAsLinksBySyncCopyAndCompare)
{
    struct LinkTreeCase {
        const char* Name;
        std::vector<std::string> Args;
        const char* Copied;  // where the tree arrives, below the working directory
    };
    const LinkTreeCase cases[] = {
        {"sync", {"-sync", "-source", "src", "-dest", "dst"}, "dst"},
        {"sync_plan", {"-sync", "-source", "src", "-dest", "dst", "-save_text_report", "plan.txt"}, "dst"},
        {"copy", {"-copy", "-dir", "src", "-dest", "dst"}, "dst/src"},
        {"move", {"-move", "-dir", "src", "-dest", "dst"}, "dst/src"},
    };
    for (const LinkTreeCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = NewWorkDir(test.Name);
        const fs::path elsewhere = fs::path(m_Dir.Path()) / "linked" / test.Name;
        WriteFile(elsewhere / "far.txt", "far away");
        fs::create_symlink("a.txt", work / "src/alink");
        fs::create_symlink("nowhere", work / "src/sub/dangling");
        fs::create_directory_symlink(elsewhere, work / "src/dirlink");
        const ProgramResult result = RunIn(work, test.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Skipped Links")) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Successfully Completed")) << result.Output;
        const fs::path copied = work / test.Copied;
        EXPECT_EQ(ReadText(copied / "a.txt"), "alpha");
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(copied / "alink"))) << result.Output;
        EXPECT_EQ(fs::read_symlink(copied / "alink"), "a.txt");
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(copied / "sub/dangling"))) << result.Output;
        EXPECT_EQ(fs::read_symlink(copied / "sub/dangling"), "nowhere");
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(copied / "dirlink"))) << result.Output;
        EXPECT_EQ(fs::read_symlink(copied / "dirlink"), elsewhere);
        EXPECT_EQ(ReadText(elsewhere / "far.txt"), "far away");
        if (std::string(test.Name) == "move")
            continue;
        const ProgramResult compare =
            RunIn(work, {"-compare", "-source", "src", "-dest", test.Copied, "-flags", "DIRS FEXT SIZE DATA MDATE"});
        EXPECT_EQ(compare.ExitCode, 0) << compare.Output;
        EXPECT_TRUE(Has(compare.Output, "Changed Files      - 0\n")) << compare.Output;
        EXPECT_FALSE(Has(compare.Output, "changes detected")) << compare.Output;
        if (std::string(test.Name) == "copy")
            continue;
        const ProgramResult again = RunIn(work, test.Args);
        EXPECT_TRUE(Has(again.Output, "Sync Files         - 0\n")) << again.Output;
    }
}

// A link planted inside the destination where the source has a directory
// ("dst/sub" -> a directory elsewhere): every engine that writes into a
// destination replaces it by the directory, as rsync -a does, and nothing
// outside the destination is read, written or deleted.
TEST_F(PathsProgramTest, LinksInsideTheDestinationAreNoWayOut)
{
    struct PlantedCase {
        const char* Name;
        std::vector<std::string> Args;
        const char* Planted;  // the link, below the working directory
    };
    const PlantedCase cases[] = {
        {"copy", {"-copy", "-dir", "src", "-dest", "dst"}, "dst/src/sub"},
        {"copy_always", {"-copy", "-dir", "src", "-dest", "dst", "-overwrite_mode", "ALWAYS"}, "dst/src/sub"},
        {"move", {"-move", "-dir", "src", "-dest", "dst"}, "dst/src/sub"},
        {"sync_sd", {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "SD"}, "dst/sub"},
        {"sync_sud", {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "SUD"}, "dst/sub"},
        {"sync_sad", {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "SAD"}, "dst/sub"},
        {"sync_stw", {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "STW"}, "dst/sub"},
        {"sync_sta", {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "STA"}, "dst/sub"},
        {"sync_plan",
         {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", "SD", "-save_text_report", "plan.txt"},
         "dst/sub"},
    };
    for (const PlantedCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = NewWorkDir(test.Name);
        const fs::path victim = fs::path(m_Dir.Path()) / "victim" / test.Name;
        WriteFile(victim / "b.txt", "victim's");
        WriteFile(victim / "other.txt", "victim's other");
        // Older than the source, so that every mode would update it.
        fs::last_write_time(victim / "b.txt", fs::last_write_time(work / "src/sub/b.txt") - std::chrono::hours(24));
        fs::create_directories((work / test.Planted).parent_path());
        fs::create_directory_symlink(victim, work / test.Planted);
        const ProgramResult result = RunIn(work, test.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(ReadText(victim / "b.txt"), "victim's") << result.Output;
        EXPECT_EQ(ReadText(victim / "other.txt"), "victim's other") << result.Output;
        EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 2) << result.Output;
        ASSERT_FALSE(fs::is_symlink(fs::symlink_status(work / test.Planted))) << result.Output;
        EXPECT_EQ(ReadText(work / test.Planted / "b.txt"), "beta") << result.Output;
        EXPECT_FALSE(fs::exists(work / test.Planted / "other.txt")) << result.Output;
        EXPECT_FALSE(fs::exists(work / "src/sub/other.txt")) << result.Output;
    }
}

// A source or destination of a synchronization, or the destination of a
// copy, given as a link: refused with a message, and the tree it points
// at is as it was (a mirror of an empty source into a linked destination
// once emptied the link's target).
TEST_F(PathsProgramTest, LinksGivenAsSyncEndsOrCopyDestinationAreRefused)
{
    struct EndCase {
        const char* Name;
        std::vector<std::string> Args;
    };
    const EndCase cases[] = {
        {"sync_dest", {"-sync", "-source", "empty", "-dest", "LINK", "-sync_mode", "SD"}},
        {"sync_source", {"-sync", "-source", "LINK", "-dest", "dst", "-sync_mode", "STW"}},
        {"copy_dest", {"-copy", "-dir", "src", "-dest", "LINK"}},
    };
    for (const EndCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path work = NewWorkDir(test.Name);
        fs::create_directories(work / "empty");
        WriteFile(work / "dst/only.txt", "in dst");
        const fs::path target = fs::path(m_Dir.Path()) / "ends" / test.Name;
        WriteFile(target / "keep.txt", "kept");
        fs::create_directory_symlink(target, work / "LINK");
        const ProgramResult result = RunIn(work, test.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Input directory is a symbolic link, not followed")) << result.Output;
        EXPECT_EQ(ReadText(target / "keep.txt"), "kept") << result.Output;
        EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1) << result.Output;
        EXPECT_EQ(ReadText(work / "dst/only.txt"), "in dst") << result.Output;
    }
}

// A file changed within the time tolerance of its last synchronization
// (its time less than 3 s from the copy's) but of another size is copied
// again, one way and both ways. A same-size rewrite given the copy's time
// back is the same file to a one-way mode (size and time, as rsync's quick
// check compares them); a two-way mode's record keeps the file's change
// time as well, which the rewrite moved: it goes across.
TEST_F(PathsProgramTest, SyncCopiesAFileOfAnotherSizeWithinTheTimeTolerance)
{
    for (const char* mode : {"SD", "SUD", "SAD", "STW", "STA"}) {
        SCOPED_TRACE(mode);
        const fs::path work = NewWorkDir(std::string("tolerance_") + mode);
        const std::vector<std::string> args = {"-sync", "-source", "src", "-dest", "dst", "-sync_mode", mode};
        ASSERT_EQ(RunIn(work, args).ExitCode, 0);
        ASSERT_EQ(ReadText(work / "dst/a.txt"), "alpha");
        const auto copied = fs::last_write_time(work / "dst/a.txt");
        WriteFile(work / "src/a.txt", "alpha and more");
        fs::last_write_time(work / "src/a.txt", copied + std::chrono::milliseconds(1500));
        WriteFile(work / "src/sub/b.txt", "BETA");  // the same size
        fs::last_write_time(work / "src/sub/b.txt", fs::last_write_time(work / "dst/sub/b.txt"));
        const ProgramResult result = RunIn(work, args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        const bool twoWay = std::string(mode) == "STW" || std::string(mode) == "STA";
        EXPECT_TRUE(Has(result.Output, twoWay ? "Sync Files         - 2\n" : "Sync Files         - 1\n"))
            << result.Output;
        EXPECT_EQ(ReadText(work / "dst/a.txt"), "alpha and more") << result.Output;
        EXPECT_EQ(ReadText(work / "src/a.txt"), "alpha and more") << result.Output;
        EXPECT_EQ(ReadText(work / "dst/sub/b.txt"), twoWay ? "BETA" : "beta") << result.Output;
    }
}
