#include "runners/TRV_HbkSyncRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/EndedProcess.h"
#include "support/Eventually.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SyncProgramTest : public ProgramTest {};

TEST(SyncModeTexts, CaseSensitive)
{
    uint32_t mode = 99;
    EXPECT_TRUE(TRV_HbkSyncRunner::ParseSyncMode("STA", &mode));
    EXPECT_EQ(mode, 4u);
    EXPECT_TRUE(TRV_HbkSyncRunner::ParseSyncMode("SD", &mode));
    EXPECT_EQ(mode, 0u);
    EXPECT_FALSE(TRV_HbkSyncRunner::ParseSyncMode("sta", &mode));
    EXPECT_FALSE(TRV_HbkSyncRunner::ParseSyncMode("CSD", &mode));
}

}  // namespace

// The destination follows the source; a second run has nothing to do; the
// update mode keeps a file only the destination has.
TEST_F(SyncProgramTest, SyncMakesTheDestinationFollowTheSource)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    WriteFile(s + "/a.txt", "alpha");
    WriteFile(s + "/sub/b.txt", "beta");
    ProgramResult first = Run({"-sync", "-source", s, "-dest", d});
    EXPECT_EQ(first.ExitCode, 0) << first.Output;
    EXPECT_EQ(ReadWholeFile(d + "/a.txt"), "alpha");
    EXPECT_EQ(ReadWholeFile(d + "/sub/b.txt"), "beta");
    EXPECT_TRUE(Has(first.Output, "Sync Files")) << first.Output;

    WriteFile(d + "/extra.txt", "extra");
    ProgramResult update = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SAD", "-buffer", "65536"});
    EXPECT_EQ(update.ExitCode, 0) << update.Output;
    EXPECT_TRUE(fs::exists(d + "/extra.txt"));
    ProgramResult mirror = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD"});
    EXPECT_EQ(mirror.ExitCode, 0) << mirror.Output;
    EXPECT_FALSE(fs::exists(d + "/extra.txt"));
}

// A FIFO a sync leaves out is said once and counted as no synchronized
// file, as -copy counts it: 3 files and a FIFO sync 3 files; a second run
// has nothing to synchronize.
TEST_F(SyncProgramTest, ASpecialFileLeftOutIsNoSyncFile)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        WriteFile(s + "/" + name, name);
    ASSERT_EQ(mkfifo((s + "/pipe").c_str(), 0644), 0);
    const ProgramResult first = Run({"-sync", "-source", s, "-dest", tmp / "dst"});
    EXPECT_TRUE(Has(first.Output, "Sync Files         - 3\n")) << first.Output;
    EXPECT_TRUE(Has(first.Output, "Special Files Left Out - 1\n")) << first.Output;
    EXPECT_TRUE(Has(first.Output, "Synchronized: 3")) << first.Output;
    const ProgramResult second = Run({"-sync", "-source", s, "-dest", tmp / "dst"});
    EXPECT_TRUE(Has(second.Output, "Sync Files         - 0\n")) << second.Output;
    EXPECT_TRUE(Has(second.Output, "Synchronized: 0")) << second.Output;
    const ProgramResult copy = Run({"-copy", "-dir", s, "-dest", tmp / "copy"});
    EXPECT_TRUE(Has(copy.Output, "Copied Files       - 3\n")) << copy.Output;
    EXPECT_TRUE(Has(copy.Output, "Special Files Left Out - 1\n")) << copy.Output;
}

// With report options the run writes its plan first, then carries out
// that plan.
TEST_F(SyncProgramTest, ReportOptionsWriteThePlanThenSync)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    WriteFile(s + "/a, <b>&.txt", "alpha");
    WriteFile(d + "/old.txt", "old");
    const std::string csv = tmp / "plan.csv";
    const std::string html = tmp / "plan.html";
    ProgramResult result =
        Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD", "-save_csv_report", csv, "-save_html_report", html});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Synchronization Plan Saved To:\n\n" + csv)) << result.Output;
    const std::string plan = ReadWholeFile(csv);
    EXPECT_TRUE(Has(plan, "Copy,\"" + s + "/a, <b>&.txt\",-->,\"" + d + "/a, <b>&.txt\"\n")) << plan;
    EXPECT_TRUE(Has(plan, "Delete," + d + "/old.txt\n")) << plan;
    EXPECT_TRUE(Has(ReadWholeFile(html), "&lt;b&gt;&amp;.txt"));
    EXPECT_EQ(ReadWholeFile(d + "/a, <b>&.txt"), "alpha");
    EXPECT_FALSE(fs::exists(d + "/old.txt"));
}

// -preview plans and changes nothing, like rsync -n: the plan is listed
// (or written to the reports asked for), a copy over a newer destination
// file marked; the help says what a report option and -preview do.
TEST_F(SyncProgramTest, PreviewWritesThePlanAndChangesNothing)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    WriteFile(s + "/a.txt", "alpha");
    WriteFile(s + "/n.txt", "older");
    WriteFile(d + "/n.txt", "newer");
    WriteFile(d + "/old.txt", "old");
    ASSERT_TRUE(SetUnixTimes(s + "/n.txt", 1500000000));
    ProgramResult listed = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD", "-preview", "-no_progress"});
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    EXPECT_TRUE(Has(listed.Output, "Copy:            " + s + "/a.txt --> " + d + "/a.txt\n")) << listed.Output;
    EXPECT_TRUE(Has(listed.Output, "Copy:            " + s + "/n.txt --> " + d + "/n.txt [Destination Is Newer]\n"))
        << listed.Output;
    EXPECT_TRUE(Has(listed.Output, "Delete:          " + d + "/old.txt\n")) << listed.Output;
    EXPECT_FALSE(Has(listed.Output, "Carrying Out")) << listed.Output;
    const std::string csv = tmp / "plan.csv";
    ProgramResult saved = Run({"-sync", "-source", s, "-dest", d, "-preview", "-save_csv_report", csv});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
    const std::string plan = ReadWholeFile(csv);
    EXPECT_TRUE(Has(plan, "Copy," + s + "/n.txt,-->," + d + "/n.txt,Destination Is Newer\n")) << plan;
    EXPECT_FALSE(fs::exists(d + "/a.txt"));
    EXPECT_EQ(ReadWholeFile(d + "/n.txt"), "newer");
    EXPECT_EQ(ReadWholeFile(d + "/old.txt"), "old");

    ProgramResult help = Run({"-help", "sync"});
    EXPECT_TRUE(Has(help.Output, "-preview\n\n\tPlans the synchronization and changes nothing")) << help.Output;
    EXPECT_TRUE(Has(help.Output, "\tWith a report option the synchronization plans first")) << help.Output;
    // What two-way runs do with deletions and edits on both sides.
    EXPECT_TRUE(Has(help.Output, "\tFiles deleted from the destination directory will be restored from source.\n"
                                 "\tA file is deleted from destination only when the last completed run left\n"))
        << help.Output;
    EXPECT_TRUE(Has(help.Output, "\t\"name (conflict YYYY-MM-DD HHMMSS).ext\" in both directories")) << help.Output;
    // The secure sync shares the modes' lines, not what this sync adds.
    ProgramResult secure = Run({"-help", "ssync"});
    EXPECT_TRUE(Has(secure.Output, "\tSTW - Sets the two-way file synchronization mode:")) << secure.Output;
    EXPECT_FALSE(Has(secure.Output, "conflict")) << secure.Output;
    EXPECT_FALSE(Has(secure.Output, "Destination Is Newer")) << secure.Output;
}

// A file edited on both sides between two two-way runs keeps both edits;
// the summary counts the conflict and the run ends with warnings.
TEST_F(SyncProgramTest, ATwoWayConflictKeepsBothEditsAndSaysSo)
{
    TempDir tmp;
    const std::string a = tmp / "a";
    const std::string b = tmp / "b";
    WriteFile(a + "/doc.txt", "v1");
    ProgramResult first = Run({"-sync", "-source", a, "-dest", b, "-sync_mode", "STW", "-quiet", "-no_progress"});
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    ASSERT_EQ(ReadWholeFile(b + "/doc.txt"), "v1");
    WriteFile(a + "/doc.txt", "edit on a");
    WriteFile(b + "/doc.txt", "edit on b, later");
    ASSERT_TRUE(SetUnixTimes(a + "/doc.txt", 1700000000));
    ASSERT_TRUE(SetUnixTimes(b + "/doc.txt", 1700000100));
    ProgramResult second = Run({"-sync", "-source", a, "-dest", b, "-sync_mode", "STW", "-quiet", "-no_progress"});
    EXPECT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_TRUE(Has(second.Output, "Conflicts          - 1\n")) << second.Output;
    EXPECT_TRUE(Has(second.Output, "Status             - Synchronization Completed With Warnings\n")) << second.Output;
    char stamp[32];
    const time_t when = 1700000000;
    struct tm local {};
    localtime_r(&when, &local);
    strftime(stamp, sizeof(stamp), "%Y-%m-%d %H%M%S", &local);
    const std::string kept = std::string("/doc (conflict ") + stamp + ").txt";
    for (const std::string& side : {a, b}) {
        EXPECT_EQ(ReadWholeFile(side + "/doc.txt"), "edit on b, later") << side;
        EXPECT_EQ(ReadWholeFile(side + kept), "edit on a") << side;
    }
}

// A mirror of a source that was emptied (what a disk not mounted shows)
// deletes nothing and says how to go on; asked with -sync_allow_emptied it
// empties the destination.
TEST_F(SyncProgramTest, AMirrorOfAnEmptiedSourceIsRefusedUnlessAsked)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    WriteFile(s + "/a.txt", "alpha");
    WriteFile(s + "/sub/b.txt", "beta");
    ProgramResult first = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD", "-no_progress"});
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    fs::remove_all(s + "/sub");
    fs::remove(s + "/a.txt");
    ProgramResult refused = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD", "-no_progress"});
    EXPECT_TRUE(Has(refused.Output, "The Source Is Empty: Nothing Synchronized, Nothing Deleted "
                                    "(-sync_allow_emptied, or the command's \"Go On With An Emptied Side\", goes on)"))
        << refused.Output;
    EXPECT_TRUE(Has(refused.Output, "Completed With Errors")) << refused.Output;
    EXPECT_EQ(ReadWholeFile(d + "/a.txt"), "alpha");
    EXPECT_EQ(ReadWholeFile(d + "/sub/b.txt"), "beta");
    ProgramResult allowed =
        Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD", "-sync_allow_emptied", "-no_progress"});
    EXPECT_EQ(allowed.ExitCode, 0) << allowed.Output;
    EXPECT_FALSE(fs::exists(d + "/a.txt"));
    EXPECT_FALSE(fs::exists(d + "/sub"));
}

TEST_F(SyncProgramTest, RefusalsExitWithOne)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    WriteFile(s + "/a.txt", "alpha");
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {{"-sync", "-source", s, "-dest", tmp / "d", "-sync_mode", "sta"},
         "Invalid file synchronization mode - sta"},
        {{"-sync", "-dest", tmp / "d"}, "Source directory is missing."},
        {{"-sync", "-source", s}, "Destination directory is missing."},
        {{"-sync", "-source", s, "-dest", s + "/inner"}, "same or nested"},
        {{"-sync", "-source", tmp.Path(), "-dest", s}, "same or nested"},
        {{"-sync", "-source", tmp / "missing", "-dest", tmp / "d"}, "Source directory does not exist"},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n" << result.Output;
    }
    EXPECT_FALSE(fs::exists(s + "/inner"));
    EXPECT_FALSE(fs::exists(tmp / "d"));
}

// The ends of a sync (every mode), a copy, a move and a real-time sync are
// compared by what they are: a bind mount of the tree, or of a
// subdirectory of it (made in a mount namespace of its own), is what it
// shows, so an end through it that lies in, or holds, the other end is
// refused before anything is written. A bind mount of a subdirectory has
// no ancestor in the tree: only where it lies within its file system tells.
// So is one end mounted below the other (bound there, or a tmpfs bound
// there), each way: the mount table shows it before any scan meets it.
// An end on an overlay of the other is the other's tree.
TEST_F(SyncProgramTest, EndsThatMeetThroughABindMountAreRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    struct Case {
        const char* What;
        const char* Bound;              // the tree's directory mounted at ALIAS ("" for the tree)
        std::vector<std::string> Args;  // TREE and ALIAS stand for their paths
        const char* Text;
        // In place of Bound, the mounts made ($1 the tree, $2 the alias,
        // which holds c.txt); the tree's mnt is there to mount on.
        const char* Mounts = nullptr;
        // What the alias holds once the run is over, seen from inside the
        // namespace (null: not looked at).
        const char* AliasHolds = nullptr;
    };
    // The other end (holding c.txt) bound at the tree's mnt, the tree
    // bound at the other end's mnt, the same with the other end a tmpfs,
    // and an overlay (ALIAS/o) whose lower layer is the tree.
    const char* const kOtherInTree = "mount --bind \"$2\" \"$1/mnt\"";
    const char* const kTreeInOther = "mkdir -p \"$2/mnt\" && mount --bind \"$1\" \"$2/mnt\"";
    const char* const kTmpfsInTree =
        "mount -t tmpfs tmpfs \"$2\" && echo gamma > \"$2/c.txt\" && mount --bind \"$2\" \"$1/mnt\"";
    const char* const kTreeInTmpfs = "mount -t tmpfs tmpfs \"$2\" && echo gamma > \"$2/c.txt\" && mkdir \"$2/mnt\" && "
                                     "mount --bind \"$1\" \"$2/mnt\"";
    const char* const kOverlay = "mount -t tmpfs tmpfs \"$2\" && mkdir \"$2/up\" \"$2/wk\" \"$2/o\" && "
                                 "mount -t overlay overlay -o \"lowerdir=$1,upperdir=$2/up,workdir=$2/wk\" \"$2/o\"";
    const char* const kOther = "c.txt";
    const char* const kOtherWithTree = "c.txt mnt mnt/b.txt mnt/mnt mnt/sub mnt/sub/a.txt";
    const char* const kSyncText = "same or nested";
    const char* const kRtsText = "one holds the other";
    const char* const kDestInside = "The destination directory is located in a source directory.";
    const char* const kSourceInside = "One or more source directories located in the destination directory.";
    const Case cases[] = {
        {"sync SD from inside the destination", "",
         {"-sync", "-source", "ALIAS/sub", "-dest", "TREE", "-sync_mode", "SD"}, kSyncText},
        {"sync SD into the source", "", {"-sync", "-source", "TREE", "-dest", "ALIAS/mirror", "-sync_mode", "SD"},
         kSyncText},
        {"sync STW into the source", "", {"-sync", "-source", "TREE", "-dest", "ALIAS/mirror", "-sync_mode", "STW"},
         kSyncText},
        {"copy into the source", "", {"-copy", "-dir", "TREE", "-dest", "ALIAS/mirror"}, kDestInside},
        {"move into the source", "", {"-move", "-dir", "TREE", "-dest", "ALIAS/mirror"}, kDestInside},
        {"copy onto the source", "", {"-copy", "-dir", "TREE", "-dest", "ALIAS"},
         "The destination directory is specified as an input."},
        {"real-time sync into the source", "", {"-rtsync", "-source", "TREE", "-dest", "ALIAS/mirror"}, kRtsText},
        // A subdirectory of the tree mounted elsewhere, each way.
        {"sync SD from a mounted subdirectory", "sub", {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "SD"},
         kSyncText},
        {"sync SD into a mounted subdirectory", "sub", {"-sync", "-source", "TREE", "-dest", "ALIAS", "-sync_mode", "SD"},
         kSyncText},
        {"sync STW from a mounted subdirectory", "sub",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "STW"}, kSyncText},
        {"sync STW into a mounted subdirectory", "sub",
         {"-sync", "-source", "TREE", "-dest", "ALIAS/mirror", "-sync_mode", "STW"}, kSyncText},
        {"copy into a mounted subdirectory", "sub", {"-copy", "-dir", "TREE", "-dest", "ALIAS/mirror"}, kDestInside},
        {"copy from a mounted subdirectory", "sub", {"-copy", "-dir", "ALIAS", "-dest", "TREE"}, kSourceInside},
        {"move into a mounted subdirectory", "sub", {"-move", "-dir", "TREE", "-dest", "ALIAS"}, kDestInside},
        {"move from a mounted subdirectory", "sub", {"-move", "-dir", "ALIAS", "-dest", "TREE"}, kSourceInside},
        {"real-time sync into a mounted subdirectory", "sub", {"-rtsync", "-source", "TREE", "-dest", "ALIAS/mirror"},
         kRtsText},
        {"real-time sync from a mounted subdirectory", "sub", {"-rtsync", "-source", "ALIAS", "-dest", "TREE"},
         kRtsText},
        // The other end mounted inside the tree.
        {"sync SD from an end mounted inside the destination", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "SD"}, kSyncText, kOtherInTree, kOther},
        {"sync STW with an end mounted inside the other", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "STW"}, kSyncText, kOtherInTree, kOther},
        {"sync SAD from an end mounted inside the destination", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "SAD"}, kSyncText, kOtherInTree, kOther},
        {"sync STA into an end mounted inside the source", "",
         {"-sync", "-source", "TREE", "-dest", "ALIAS", "-sync_mode", "STA"}, kSyncText, kOtherInTree, kOther},
        {"copy from an end mounted inside the destination", "", {"-copy", "-dir", "ALIAS", "-dest", "TREE"},
         kSourceInside, kOtherInTree, kOther},
        {"move into an end mounted inside the source", "", {"-move", "-dir", "TREE", "-dest", "ALIAS"}, kDestInside,
         kOtherInTree, kOther},
        {"real-time sync into an end mounted inside the source", "",
         {"-rtsync", "-source", "TREE", "-dest", "ALIAS/mirror"}, kRtsText, kOtherInTree, kOther},
        // The tree mounted inside the other end.
        {"sync SD into an end that holds the source mounted", "",
         {"-sync", "-source", "TREE", "-dest", "ALIAS", "-sync_mode", "SD"}, kSyncText, kTreeInOther, kOtherWithTree},
        {"sync STW with the tree mounted inside the other end", "",
         {"-sync", "-source", "TREE", "-dest", "ALIAS", "-sync_mode", "STW"}, kSyncText, kTreeInOther, kOtherWithTree},
        {"sync SAD into the tree mounted inside the source", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE/mirror", "-sync_mode", "SAD"}, kSyncText, kTreeInOther,
         kOtherWithTree},
        {"sync STA from an end that holds the destination mounted", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "STA"}, kSyncText, kTreeInOther, kOtherWithTree},
        {"copy into an end that holds the source mounted", "", {"-copy", "-dir", "TREE", "-dest", "ALIAS"},
         kSourceInside, kTreeInOther, kOtherWithTree},
        {"move into the tree mounted inside the source", "", {"-move", "-dir", "ALIAS", "-dest", "TREE/mirror"},
         kDestInside, kTreeInOther, kOtherWithTree},
        {"real-time sync into the tree mounted inside the source", "",
         {"-rtsync", "-source", "ALIAS", "-dest", "TREE/mirror"}, kRtsText, kTreeInOther, kOtherWithTree},
        // A tmpfs mounted inside the other end, each way.
        {"sync SD from a tmpfs mounted inside the destination", "",
         {"-sync", "-source", "ALIAS", "-dest", "TREE", "-sync_mode", "SD"}, kSyncText, kTmpfsInTree, kOther},
        {"copy into a tmpfs mounted inside the source", "", {"-copy", "-dir", "TREE", "-dest", "ALIAS/mirror"},
         kDestInside, kTmpfsInTree, kOther},
        {"real-time sync from a tmpfs mounted inside the destination", "",
         {"-rtsync", "-source", "ALIAS", "-dest", "TREE"}, kRtsText, kTmpfsInTree, kOther},
        {"sync SD into a tmpfs that holds the source mounted", "",
         {"-sync", "-source", "TREE", "-dest", "ALIAS", "-sync_mode", "SD"}, kSyncText, kTreeInTmpfs, kOtherWithTree},
        {"move into a tmpfs that holds the source mounted", "", {"-move", "-dir", "TREE", "-dest", "ALIAS"},
         kSourceInside, kTreeInTmpfs, kOtherWithTree},
        // An overlay of the tree.
        {"copy from an overlay of the destination", "", {"-copy", "-dir", "ALIAS/o", "-dest", "TREE/mirror"},
         kDestInside, kOverlay},
        {"sync SD from an overlay of the destination", "",
         {"-sync", "-source", "ALIAS/o", "-dest", "TREE/mirror", "-sync_mode", "SD"}, kSyncText, kOverlay},
        {"real-time sync from an overlay of the destination", "",
         {"-rtsync", "-source", "ALIAS/o", "-dest", "TREE/mirror"}, kRtsText, kOverlay},
        {"copy into an overlay of the source", "", {"-copy", "-dir", "TREE", "-dest", "ALIAS/o/mirror"}, kDestInside,
         kOverlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string tree = m_Dir / c.What + "/tree";
        const std::string alias = m_Dir / c.What + "/alias";
        WriteFile(tree + "/sub/a.txt", "alpha");
        WriteFile(tree + "/b.txt", "beta");
        fs::create_directories(alias);
        std::vector<std::string> expected = {"b.txt", "sub", "sub/a.txt"};
        std::string script = "mount --bind \"$1\" \"$2\" || exit 77; shift 2; exec \"$@\"";
        if (c.Mounts) {
            fs::create_directories(tree + "/mnt");
            WriteFile(alias + "/c.txt", "gamma");
            expected.insert(expected.begin() + 1, "mnt");
            // The run, then what the alias holds.
            script = std::string(c.Mounts) + " || exit 77; tree=$1; alias=$2; shift 2; \"$@\"; rc=$?; "
                     "printf '\\n[alias] '; cd \"$alias\" && find . -mindepth 1 | sed 's|^\\./||' | LC_ALL=C sort | "
                     "tr '\\n' ' '; exit $rc";
        }
        ProgramRun run;
        run.Args = {"-m", "sh", "-c", script, "sh", *c.Bound ? tree + "/" + c.Bound : tree, alias, HBK_CLI_PROGRAM};
        for (std::string arg : c.Args) {
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"TREE", tree}, {"ALIAS", alias}}) {
                if (arg.compare(0, word.size(), word) == 0)
                    arg = path + arg.substr(word.size());
            }
            run.Args.push_back(arg);
        }
        run.Env = m_Env;
        // Before, the real-time sync copied the tree into itself until stopped.
        run.TimeoutSeconds = 20;
        const ProgramResult result = RunProgram("/usr/bin/unshare", run);
        if (result.ExitCode == 77 || (result.ExitCode == 1 && Has(result.Output, "unshare: ")))
            GTEST_SKIP() << "no mount namespace here: " << result.Output;
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n" << result.Output;
        // Nothing written: the tree holds what it held, no more.
        if (!fs::is_directory(tree)) {
            ADD_FAILURE() << "the tree is gone\n" << result.Output;
            continue;
        }
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            entries.push_back(fs::relative(entry.path(), tree).string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(ReadWholeFile(tree + "/sub/a.txt"), "alpha");
        EXPECT_EQ(ReadWholeFile(tree + "/b.txt"), "beta");
        if (c.AliasHolds) {
            EXPECT_TRUE(Has(result.Output, std::string("[alias] ") + c.AliasHolds + " ")) << result.Output;
        }
        if (c.Mounts) {
            EXPECT_EQ(ReadWholeFile(alias + "/c.txt"), "gamma");
        }
    }
}

// An end that is a symbolic link is refused however it is spelled: "lnk/."
// and "lnk/sub/.." are the link as much as "lnk" is, for every engine with
// two ends. Nothing is written through it and its target keeps its files.
TEST_F(SyncProgramTest, EndsThatAreALinkAreRefusedWhateverTheSpelling)
{
    const std::string source = m_Dir / "src";
    const std::string target = m_Dir / "target";
    const std::string link = m_Dir / "lnk";
    WriteFile(source + "/a.txt", "alpha");
    WriteFile(target + "/keep.txt", "kept");
    fs::create_directories(target + "/sub");
    fs::create_directory_symlink(target, link);
    struct Case {
        std::vector<std::string> Args;
    };
    const Case cases[] = {
        {{"-sync", "-source", source, "-dest", link + "/.", "-sync_mode", "SD"}},
        {{"-sync", "-source", source, "-dest", link + "/./", "-sync_mode", "SD"}},
        {{"-sync", "-source", source, "-dest", link + "/sub/..", "-sync_mode", "SD"}},
        {{"-sync", "-source", link + "/.", "-dest", m_Dir / "mirror", "-sync_mode", "SD"}},
        {{"-copy", "-dir", source, "-dest", link + "/."}},
        {{"-move", "-dir", source, "-dest", link + "/."}},
        {{"-rtsync", "-source", source, "-dest", link + "/."}},
        {{"-rtsync", "-source", link + "/.", "-dest", m_Dir / "mirror"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[2] + " " + c.Args[4]);
        ProgramRun run;
        run.Args = c.Args;
        run.Env = m_Env;
        run.TimeoutSeconds = 20;
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Input directory is a symbolic link, not followed - " + link)) << result.Output;
        EXPECT_EQ(ReadWholeFile(target + "/keep.txt"), "kept");
        EXPECT_FALSE(fs::exists(target + "/a.txt"));
        EXPECT_EQ(ReadWholeFile(source + "/a.txt"), "alpha");
        EXPECT_FALSE(fs::exists(m_Dir / "mirror"));
    }
}

namespace {

// The names in the directory that are a copy's temporaries.
std::vector<std::string> SyncTemporaries(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".hbkftc") == 0)
            names.push_back(name);
    }
    return names;
}

}  // namespace

namespace {

// The journal of the temporaries the pair's runs recorded (one file).
std::string TempJournal(const std::string& dir)
{
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        const std::string name = entry.path().string();
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".temps") == 0)
            return name;
    }
    return std::string();
}

// The number a summary line "<label> - N" gives (-1: no such line).
long SummaryCount(const std::string& output, const std::string& label)
{
    // "Label    - N": the summary pads its labels.
    size_t at = output.find(label + " ");
    if (at == std::string::npos)
        return -1;
    at += label.size();
    while (at < output.size() && (output[at] == ' ' || output[at] == '-'))
        ++at;
    return strtol(output.c_str() + at, nullptr, 10);
}

}  // namespace

// A mirror killed while it copies leaves temporaries, each recorded before
// it was made; the next run writes its copies under names of its own,
// removes (and counts) the recorded temporaries of writers that are gone,
// never takes a temporary for a file to synchronize (one a run still at
// work recorded stays where it is), mirrors a user's file that only looks
// like a temporary, and ends with every file mirrored.
TEST_F(SyncProgramTest, AKilledMirrorLosesNothingInTheNextRun)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    fs::create_directories(s);
    fs::create_directories(d);
    const std::string block(128 * 1024, 'k');
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        WriteFile(s + "/f" + std::to_string(i) + ".bin", std::to_string(i) + block);

    // The first run is killed once a copy is under way (or has ended).
    int outFd = -1;
    const pid_t killed = SpawnCapturing(HBK_CLI_PROGRAM, {"-sync", "-source", s, "-dest", d, "-sync_mode", "SD",
                                                          "-buffer", "65536"},
                                        m_Env, {}, &outFd);
    ASSERT_GT(killed, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SyncTemporaries(d).empty() && std::chrono::steady_clock::now() < deadline &&
           waitpid(killed, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    close(outFd);
    const std::vector<std::string> left = SyncTemporaries(d);

    // Temporaries other runs of the pair recorded: one whose writer is
    // gone, one of a writer still at work (this test's process).
    const std::string stale = "f1.bin." + std::to_string(EndedProcess()) + "-1-0.hbkftc";
    const std::string working = "f2.bin." + std::to_string(getpid()) + "-1-0.hbkftc";
    const std::string journal = TempJournal(m_Dir / ".");
    ASSERT_FALSE(journal.empty()) << "the killed run recorded no temporary";
    for (const std::string& name : {stale, working}) {
        WriteFile(d + "/" + name, "half");
        // Last written a minute before the next run.
        SetUnixTimes(d + "/" + name, ::time(nullptr) - 60);
        std::ofstream(journal, std::ios::app) << "T " << d << "/" << name << "\n";
    }
    // A user's file named as a temporary of a writer that is gone, and one
    // named as one of the killed run's, of a worker it never had, mirrored
    // into a directory that run recorded.
    const std::string notes = ".notes.txt." + std::to_string(EndedProcess()) + "-1-1.hbkftc";
    WriteFile(s + "/" + notes, "user data");
    const std::string alike = ".alike.txt." + std::to_string(killed) + "-1-999.hbkftc";
    WriteFile(s + "/" + alike, "user data too");

    ProgramResult next = Run({"-sync", "-source", s, "-dest", d, "-sync_mode", "SD"});
    EXPECT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_TRUE(Has(next.Output, "Successfully Completed")) << next.Output;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "/f" + std::to_string(i) + ".bin";
        EXPECT_EQ(ReadWholeFile(d + name), std::to_string(i) + block) << name;
    }
    std::vector<std::string> temps = SyncTemporaries(d);
    std::sort(temps.begin(), temps.end());
    std::vector<std::string> expected = {working, notes, alike};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(temps, expected) << left.size() << " left by the killed run";
    EXPECT_EQ(ReadWholeFile(d + "/" + notes), "user data");
    EXPECT_EQ(ReadWholeFile(d + "/" + alike), "user data too");
    EXPECT_EQ(ReadWholeFile(s + "/" + notes), "user data");
    EXPECT_FALSE(fs::exists(s + "/" + working));
    EXPECT_GE(SummaryCount(next.Output, "Temporaries Of A Killed Run Removed"), static_cast<long>(left.size()) + 1)
        << next.Output;
}

// A user's files named like temporaries (hidden and visible, their "pid" no
// running process) are synchronized as any other file, and stay on the
// source, in a mirror and in a two-way run.
TEST_F(SyncProgramTest, AUsersFileNamedLikeATemporaryStays)
{
    for (const char* mode : {"SD", "STW", "STA"}) {
        SCOPED_TRACE(mode);
        TempDir tmp;
        const std::string a = tmp / "A";
        const std::string b = tmp / "B";
        fs::create_directories(b);
        const std::string pid = std::to_string(EndedProcess());
        const std::vector<std::string> names = {".notes.txt." + pid + "-1-1.hbkftc", "plain." + pid + "-1-1.hbkftc",
                                                "v.txt"};
        for (const std::string& name : names)
            WriteFile(a + "/" + name, "user data " + name);
        ProgramResult result = Run({"-sync", "-source", a, "-dest", b, "-sync_mode", mode});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(SummaryCount(result.Output, "Sync Files"), 3) << result.Output;
        EXPECT_EQ(SummaryCount(result.Output, "Temporaries Of A Killed Run Removed"), -1) << result.Output;
        for (const std::string& side : {a, b}) {
            for (const std::string& name : names)
                EXPECT_EQ(ReadWholeFile(side + "/" + name), "user data " + name) << side << "/" << name;
        }
    }
}

// The summary's status is the engine's own final text, with and without a
// plan written first.
TEST_F(SyncProgramTest, TheStatusIsTheSynchronizationsOwnText)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    WriteFile(s + "/a.txt", "alpha");
    struct Case {
        const char* Label;
        std::vector<std::string> Options;
    } cases[] = {{"stream", {}}, {"planned", {"-save_text_report", tmp / "plan.txt"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<std::string> args = {"-sync", "-source", s, "-dest", tmp / (std::string("dst-") + c.Label),
                                         "-quiet", "-no_progress"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Status             - Synchronization Successfully Completed\n"))
            << result.Output;
        EXPECT_FALSE(Has(result.Output, "Operation Successfully Completed")) << result.Output;
    }
}

// A mirror converges whatever stands at a name in the destination: a link
// to a file, a dangling link, a link to a directory and a FIFO where the
// source has a file, and a file where it has a directory, are replaced
// (never followed) by the first run; the second has nothing to do. A copy
// that overwrites replaces the links and the FIFO too (a file where the
// source has a directory stays an error, as with cp -a). What a link named
// is untouched.
TEST_F(SyncProgramTest, AMirrorReplacesWhateverStandsAtAName)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string other = tmp / "other";
    WriteFile(other + "/o.txt", "outside");
    struct EntryCase {
        const char* Name;
        std::function<void(const std::string&)> Make;  // the destination's entry
    };
    const EntryCase cases[] = {
        {"link_to_file", [&](const std::string& p) { fs::create_symlink(other + "/o.txt", p); }},
        {"dangling_link", [&](const std::string& p) { fs::create_symlink(other + "/none", p); }},
        {"link_to_dir", [&](const std::string& p) { fs::create_directory_symlink(other, p); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"file_for_dir", [](const std::string& p) { WriteFile(p, "a file"); }},
        // A directory (with a file and a subdirectory in it) where the
        // source has a file: a sync replaces it in one run; a copy never
        // deletes one.
        {"dir_for_file", [](const std::string& p) { WriteFile(p + "/deep/old.txt", "old"); }},
    };
    for (const EntryCase& c : cases) {
        const std::string name = c.Name;
        if (name == "file_for_dir")
            WriteFile(s + "/" + name + "/inner.txt", "inner");
        else
            WriteFile(s + "/" + name, "source " + name);
    }
    // The copy through the kernel, and with -verify through the buffer.
    for (const int run : {0, 1, 2}) {
        const bool copy = run != 0;
        SCOPED_TRACE(run == 0 ? "-sync SD" : run == 1 ? "-copy ALWAYS" : "-copy ALWAYS -verify");
        const std::string d = tmp / ("dest" + std::to_string(run));
        const std::string top = copy ? d + "/src" : d;
        fs::create_directories(top);
        for (const EntryCase& c : cases) {
            const std::string name = c.Name;
            if (!copy || (name != "file_for_dir" && name != "dir_for_file"))
                c.Make(top + "/" + name);
        }
        std::vector<std::string> args =
            copy ? std::vector<std::string>{"-copy", "-dir", s, "-dest", d, "-overwrite_mode", "ALWAYS"}
                 : std::vector<std::string>{"-sync", "-source", s, "-dest", d, "-sync_mode", "SD"};
        if (run == 2)
            args.push_back("-verify");
        const ProgramResult first = Run(args);
        EXPECT_EQ(first.ExitCode, 0) << first.Output;
        EXPECT_TRUE(Has(first.Output, "Errors             - 0")) << first.Output;
        for (const EntryCase& c : cases) {
            const std::string name = c.Name;
            SCOPED_TRACE(name);
            if (name == "file_for_dir") {
                if (!copy) {
                    EXPECT_TRUE(fs::is_directory(fs::symlink_status(top + "/" + name)));
                    EXPECT_EQ(ReadWholeFile(top + "/" + name + "/inner.txt"), "inner");
                }
                continue;
            }
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(top + "/" + name)));
            EXPECT_EQ(ReadWholeFile(top + "/" + name), "source " + name);
        }
        EXPECT_EQ(ReadWholeFile(other + "/o.txt"), "outside");
        EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
        if (!copy) {
            const ProgramResult second = Run(args);
            EXPECT_EQ(second.ExitCode, 0) << second.Output;
            EXPECT_TRUE(Has(second.Output, "Sync Files         - 0")) << second.Output;
        }
    }
}

// A name that is a file on one side and a directory on the other is no
// edit of one by the other in a two-way run: on a first run, after an
// agreed run, and in the accumulating mode, both stay as they are (nothing
// of the directory or the file goes), the run says so and ends with
// errors, and a second run does the same.
TEST_F(SyncProgramTest, TwoWayLeavesAFileAndADirectoryOfOneName)
{
    using Make = std::function<void(const std::string&)>;
    const Make file = [](const std::string& p) { WriteFile(p, "the file"); };
    const Make dir = [](const std::string& p) { WriteFile(p + "/deep/inner.txt", "inner"); };
    struct KindCase {
        const char* Name;
        Make OnA;
        Make OnB;
    };
    const KindCase kinds[] = {
        {"file_vs_dir", file, dir},
        {"dir_vs_file", dir, file},
    };
    auto holds = [](const std::string& p) -> std::string {
        const fs::file_status status = fs::symlink_status(p);
        if (fs::is_directory(status))
            return "dir " + ReadWholeFile(p + "/deep/inner.txt");
        return fs::exists(status) ? "file " + ReadWholeFile(p) : "(none)";
    };
    for (const char* mode : {"STW first run", "STW after an agreed run", "STA"}) {
        SCOPED_TRACE(mode);
        TempDir tmp;
        const std::string a = tmp / "a";
        const std::string b = tmp / "b";
        const std::string syncMode = std::string(mode).substr(0, 3);
        const std::vector<std::string> args = {"-sync", "-source", a, "-dest", b, "-sync_mode", syncMode};
        fs::create_directories(a);
        fs::create_directories(b);
        const bool agreed = std::string(mode) == "STW after an agreed run";
        for (const KindCase& c : kinds)
            c.OnA(a + "/" + c.Name);
        if (agreed) {
            // Both sides hold A's entries; then B turns each into the
            // other kind.
            const ProgramResult first = Run(args);
            ASSERT_EQ(first.ExitCode, 0) << first.Output;
            for (const KindCase& c : kinds)
                fs::remove_all(b + "/" + c.Name);
        }
        for (const KindCase& c : kinds)
            c.OnB(b + "/" + c.Name);
        for (const int run : {1, 2}) {
            SCOPED_TRACE(run);
            const ProgramResult result = Run(args);
            EXPECT_EQ(result.ExitCode, 0) << result.Output;
            EXPECT_TRUE(Has(result.Output, "Status             - Synchronization Completed With Errors"))
                << result.Output;
            for (const KindCase& c : kinds) {
                SCOPED_TRACE(c.Name);
                const std::string onA = a + "/" + c.Name;
                const std::string onB = b + "/" + c.Name;
                EXPECT_TRUE(Has(result.Output, "A File On One Side, A Directory On The Other: Both Left As They Are " +
                                                    onB + "\n"))
                    << result.Output;
                TempDir expected;
                c.OnA(expected / "a");
                c.OnB(expected / "b");
                EXPECT_EQ(holds(onA), holds(expected / "a"));
                EXPECT_EQ(holds(onB), holds(expected / "b"));
            }
        }
    }
}

// A large private file is written under a temporary name that is private
// too, whatever the umask: no other user opens it while it is written
// (and keeps it open past the commit). The watch is told of the temporary
// the moment it is made (inotify) and looks at it then, while the copy of
// a file of 8 MB in blocks of 64 KB goes on; the copy ends with the
// source's mode.
TEST_F(SyncProgramTest, TheTemporaryOfAPrivateFileIsPrivate)
{
    TempDir tmp;
    const std::string s = tmp / "src";
    const std::string d = tmp / "dst";
    std::string data(8 << 20, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4093);
    WriteFile(s + "/secret.bin", data);
    ASSERT_EQ(chmod((s + "/secret.bin").c_str(), 0600), 0);
    fs::create_directories(d);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, d.c_str(), IN_CREATE), 0);
    const mode_t old = umask(022);
    mode_t seen = 0;
    std::string temporary;
    std::thread watcher([&] {
        char buffer[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
        while (temporary.empty()) {
            struct pollfd fd = {watch, POLLIN, 0};
            if (poll(&fd, 1, test_support::kEventuallyBoundMs) <= 0)
                return;
            const ssize_t n = read(watch, buffer, sizeof(buffer));
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                const std::string name = event->len ? event->name : "";
                struct stat st {};
                if (name.find(".hbkftc") != std::string::npos && lstat((d + "/" + name).c_str(), &st) == 0) {
                    seen = st.st_mode & 07777;
                    temporary = name;
                    break;
                }
            }
        }
    });
    const ProgramResult result = Run({"-sync", "-source", s, "-dest", d, "-buffer", "65536"});
    watcher.join();
    close(watch);
    umask(old);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(temporary.empty()) << "the temporary was seen while the copy went on";
    EXPECT_EQ(seen, 0600u) << temporary;
    struct stat st {};
    ASSERT_EQ(stat((d + "/secret.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(ReadWholeFile(d + "/secret.bin") == data);
}
