// What a copy keeps, engine by engine, against what `cp -a` keeps of the
// same tree: one fixture that holds each kind of file (links to a file, to
// a directory and dangling, a sparse file, extended attributes, two hard
// links, a FIFO and a socket, a nanosecond time, private, setgid and sticky
// directories), copied by -copy, -move across file systems, -sync (twice),
// -rtsync (a name that appears and an edit through one name while it runs)
// and -compress, and each entry compared with the `cp -a` copy by
// the tools a person would use: diff -r --no-dereference, readlink,
// getfattr -d, stat -c '%F %a %u %g %h %b %y', and zipinfo for the archive.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/ScratchMount.h"

namespace {

namespace fs = std::filesystem;

// What an entry's comparison looks at.
constexpr unsigned kType = 0x1;     // %F
constexpr unsigned kMode = 0x2;     // %a
constexpr unsigned kOwner = 0x4;    // %u %g
constexpr unsigned kLinks = 0x8;    // %h, and the names of one file sharing an inode
constexpr unsigned kBlocks = 0x10;  // %b, within a few blocks
constexpr unsigned kTime = 0x20;    // %y
constexpr unsigned kTarget = 0x40;  // readlink
constexpr unsigned kXattrs = 0x80;  // getfattr -d
constexpr unsigned kAll = 0xFF;

// How an engine keeps an entry of the fixture.
enum class Kept {
    Same,      // as cp -a, by every aspect of the row
    LeftOut,   // absent, and named in the output as left out
};

struct KeepRow {
    const char* Name;
    const char* Entry;   // below the copied tree
    const char* Second;  // another name of the same file, or nullptr
    unsigned Aspects;
    // Per engine: copy, move across file systems, sync, real-time sync.
    Kept Engines[4];
    // In the archive: its zipinfo type letter ('-' file, 'l' link), or 0
    // for an entry the archive leaves out and names, ' ' for none at all
    // (a directory has no member).
    char Archive;
};

const KeepRow kRows[] = {
    {"link to a file", "lnfile", nullptr, kType | kTarget | kTime, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, 'l'},
    {"link to a directory", "lndir", nullptr, kType | kTarget | kTime,
     {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, 'l'},
    {"dangling link", "dangling", nullptr, kType | kTarget | kTime, {Kept::Same, Kept::Same, Kept::Same, Kept::Same},
     'l'},
    {"sparse file", "sparse", nullptr, kAll, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, '-'},
    {"extended attributes and a nanosecond time", "a.txt", nullptr, kAll,
     {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, '-'},
    {"two hard links", "hard1", "sub/hard2", kAll, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, '-'},
    {"FIFO", "fifo", nullptr, kAll, {Kept::LeftOut, Kept::LeftOut, Kept::LeftOut, Kept::LeftOut}, 0},
    {"socket", "sock", nullptr, kAll, {Kept::LeftOut, Kept::LeftOut, Kept::LeftOut, Kept::LeftOut}, 0},
    {"private directory", "priv", nullptr, kAll, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, ' '},
    {"file in the private directory", "priv/notes.txt", nullptr, kAll,
     {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, '-'},
    {"setgid directory", "sgid", nullptr, kAll, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, ' '},
    {"sticky directory", "sticky", nullptr, kAll, {Kept::Same, Kept::Same, Kept::Same, Kept::Same}, ' '},
};

std::string WholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A tool's output (stdout and stderr), run from an argument vector.
std::string Tool(const std::vector<std::string>& argv)
{
    ProgramRun run;
    run.Args.assign(argv.begin() + 1, argv.end());
    return RunProgram(argv[0], run).Output;
}

void Touch(const fs::path& path, const char* when)
{
    Tool({"/usr/bin/touch", "-h", "-d", when, path.string()});
}

// The fixture: each kind of file, times set (the directories last).
void MakeTree(const fs::path& tree)
{
    fs::create_directories(tree / "sub");
    WriteFile(tree / "a.txt", "hello\n");
    ASSERT_EQ(setxattr((tree / "a.txt").c_str(), "user.tag", "blue", 4, 0), 0) << errno;
    fs::create_symlink("a.txt", tree / "lnfile");
    fs::create_directory_symlink("sub", tree / "lndir");
    fs::create_symlink("nowhere", tree / "dangling");
    {
        std::ofstream sparse(tree / "sparse", std::ios::binary);
        sparse.seekp(4 << 20);
        sparse << "data";
        sparse.seekp((8 << 20) - 1);
        sparse << 'z';
    }
    WriteFile(tree / "hard1", "x\n");
    fs::create_hard_link(tree / "hard1", tree / "sub/hard2");
    ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0640), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = (tree / "sock").string();
    ASSERT_LT(sockPath.size(), sizeof(address.sun_path));
    sockPath.copy(address.sun_path, sockPath.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(sock);
    fs::create_directory(tree / "priv");
    WriteFile(tree / "priv/notes.txt", "secret\n");
    fs::create_directory(tree / "sgid");
    fs::create_directory(tree / "sticky");
    Touch(tree / "a.txt", "2020-01-02 03:04:05.123456789");
    Touch(tree / "lnfile", "2019-05-06 07:08:09.987654321");
    Touch(tree / "hard1", "2018-01-01 00:00:00.5");
    for (const char* dir : {"sub", "priv", "sgid", "sticky"})
        Touch(tree / dir, "2017-03-04 05:06:07.25");
    chmod((tree / "priv").c_str(), 0700);
    chmod((tree / "sgid").c_str(), 02775);
    chmod((tree / "sticky").c_str(), 01777);
}

// One entry as the tools show it, the aspects asked for.
std::string Describe(const fs::path& path, unsigned aspects)
{
    std::string text;
    auto stat = [&](const char* format) { return Tool({"/usr/bin/stat", "-c", format, path.string()}); };
    if (aspects & kType)
        text += stat("%F");
    if (aspects & kMode)
        text += stat("%a");
    if (aspects & kOwner)
        text += stat("%u %g");
    if (aspects & kLinks)
        text += stat("%h");
    if (aspects & kTime)
        text += stat("%y");
    if ((aspects & kTarget) && fs::is_symlink(fs::symlink_status(path)))
        text += "-> " + Tool({"/usr/bin/readlink", path.string()});
    if (aspects & kXattrs) {
        // getfattr -d names the file ("# file: ..."): only the attributes
        // compare.
        std::istringstream shown(Tool({"/usr/bin/getfattr", "-h", "-d", "--absolute-names", path.string()}));
        for (std::string line; std::getline(shown, line);) {
            if (line.rfind("# file:", 0) != 0)
                text += line + "\n";
        }
    }
    return text;
}

long Blocks(const fs::path& path)
{
    return std::atol(Tool({"/usr/bin/stat", "-c", "%b", path.string()}).c_str());
}

std::string Inode(const fs::path& path)
{
    return Tool({"/usr/bin/stat", "-c", "%d:%i", path.string()});
}

class KeepProgramTest : public ProgramTest {
protected:
    // Compares the copied tree with the reference made by cp -a, row by
    // row, for the engine (0 copy, 1 move, 2 sync, 3 real-time sync).
    void CompareTree(const fs::path& copied, const fs::path& reference, int engine, const std::string& output)
    {
        for (const KeepRow& row : kRows) {
            SCOPED_TRACE(row.Name);
            const fs::path got = copied / row.Entry;
            const fs::path want = reference / row.Entry;
            switch (row.Engines[engine]) {
            case Kept::LeftOut:
                EXPECT_FALSE(fs::exists(fs::symlink_status(got)));
                EXPECT_TRUE(Has(output, std::string("Special File Left Out (FIFO, Socket or Device)")) &&
                            Has(output, want.filename().string() + "\n"))
                    << output;
                break;
            case Kept::Same: {
                const unsigned aspects = row.Aspects;
                EXPECT_EQ(Describe(got, aspects), Describe(want, aspects));
                if (aspects & kBlocks) {
                    EXPECT_NEAR(Blocks(got), Blocks(want), 16) << got;
                }
                if (row.Second && (aspects & kLinks)) {
                    EXPECT_EQ(Inode(got), Inode(copied / row.Second));
                }
                break;
            }
            }
        }
        // Nothing else differs: the entries that the engine made are those
        // of cp -a, links compared as links.
        const std::string diff =
            Tool({"/usr/bin/diff", "-r", "--no-dereference", reference.string(), copied.string()});
        for (const KeepRow& row : kRows) {
            if (row.Engines[engine] == Kept::LeftOut)
                continue;
            EXPECT_FALSE(Has(diff, std::string(": ") + fs::path(row.Entry).filename().string() + "\n")) << diff;
        }
        EXPECT_FALSE(Has(diff, "differ")) << diff;
    }

    ProgramResult RunTool(const fs::path& work, std::vector<std::string> args, const std::string& interruptAfter = "",
                          const std::function<void()>& beforeInterrupt = {})
    {
        ProgramRun run;
        run.Args = std::move(args);
        run.Env = m_Env;
        run.WorkDir = work;
        run.InterruptAfter = interruptAfter;
        run.BeforeInterrupt = beforeInterrupt;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }
};

}  // namespace

// Every row of the table in docs/cli.md ("What copies keep") for every
// engine that copies.
TEST_F(KeepProgramTest, EachEngineKeepsWhatCpAKeeps)
{
    const fs::path work = fs::path(m_Dir.Path()) / "work";
    MakeTree(work / "src/tree");
    if (HasFatalFailure())
        return;
    Tool({"/bin/cp", "-a", (work / "src/tree").string(), (work / "ref").string()});
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(work / "ref/lndir")));

    {
        SCOPED_TRACE("copy");
        const ProgramResult result = RunTool(work, {"-copy", "-dir", "src/tree", "-dest", "out", "-copy_time"});
        EXPECT_TRUE(Has(result.Output, "Special Files Left Out - 2\n")) << result.Output;
        CompareTree(work / "out/tree", work / "ref", 0, result.Output);
    }
    {
        SCOPED_TRACE("sync");
        const ProgramResult first = RunTool(work, {"-sync", "-source", "src/tree", "-dest", "mirror"});
        EXPECT_TRUE(Has(first.Output, "Special Files Left Out - 2\n")) << first.Output;
        CompareTree(work / "mirror", work / "ref", 2, first.Output);
        // A later run over a changed file of two names keeps them one file.
        WriteFile(work / "src/tree/hard1", "changed\n");
        Touch(work / "src/tree/hard1", "2018-01-01 00:00:00.5");
        const ProgramResult again = RunTool(work, {"-sync", "-source", "src/tree", "-dest", "mirror"});
        EXPECT_EQ(WholeFile(work / "mirror/sub/hard2"), "changed\n") << again.Output;
        EXPECT_EQ(Inode(work / "mirror/hard1"), Inode(work / "mirror/sub/hard2")) << again.Output;
    }
    {
        SCOPED_TRACE("real-time sync");
        const ProgramResult result =
            RunTool(work, {"-rtsync", "-source", "src/tree", "-dest", "live"}, "Please Wait", [&]() {
                EXPECT_TRUE(test_support::Eventually([&]() {
                    return fs::exists(work / "live/priv/notes.txt") && fs::exists(work / "live/sub/hard2") &&
                           fs::exists(work / "live/sparse") && fs::is_symlink(fs::symlink_status(work / "live/lndir")) &&
                           fs::exists(fs::symlink_status(work / "live/dangling")) && fs::exists(work / "live/a.txt") &&
                           fs::exists(work / "live/hard1") && fs::exists(work / "live/sgid") &&
                           fs::exists(work / "live/sticky") && fs::exists(fs::symlink_status(work / "live/lnfile"));
                }));
                // A third name appears, then an edit through the first one
                // (the only name the kernel reports it for).
                fs::create_hard_link(work / "src/tree/hard1", work / "src/tree/sub/hard3");
                EXPECT_TRUE(test_support::Eventually([&]() { return fs::exists(work / "live/sub/hard3"); }));
                WriteFile(work / "src/tree/hard1", "live edit\n");
                EXPECT_TRUE(test_support::Eventually(
                    [&]() { return WholeFile(work / "live/sub/hard2") == "live edit\n"; }));
            });
        EXPECT_TRUE(Has(result.Output, "Special Files Left Out - 2\n")) << result.Output;
        CompareTree(work / "live", work / "src/tree", 3, result.Output);
        EXPECT_EQ(Inode(work / "live/hard1"), Inode(work / "live/sub/hard3"));
        EXPECT_EQ(WholeFile(work / "live/sub/hard3"), "live edit\n");
    }
    {
        SCOPED_TRACE("compression");
        fs::create_directories(work / "zips");
        const ProgramResult result = RunTool(work, {"-compress", "-dir", "src/tree", "-dest", "zips/"});
        std::string archive;
        for (const auto& entry : fs::directory_iterator(work / "zips"))
            archive = entry.path().string();
        ASSERT_FALSE(archive.empty()) << result.Output;
        const std::string listing = Tool({"/usr/bin/zipinfo", archive});
        for (const KeepRow& row : kRows) {
            SCOPED_TRACE(row.Name);
            const std::string member = std::string("tree/") + row.Entry + "\n";
            if (row.Archive == ' ')
                continue;
            if (!row.Archive) {
                EXPECT_FALSE(Has(listing, member)) << listing;
                EXPECT_TRUE(Has(result.Output, std::string("Special File Left Out (FIFO, Socket or Device)")))
                    << result.Output;
                continue;
            }
            const size_t at = listing.find(member);
            ASSERT_NE(at, std::string::npos) << listing;
            const size_t line = listing.rfind('\n', at);
            EXPECT_EQ(listing[line + 1], row.Archive) << listing;
            // The member's mode is the file's, as ls shows it.
            if (row.Archive == '-') {
                EXPECT_EQ(listing.substr(line + 1, 10),
                          Tool({"/usr/bin/stat", "-c", "%A", (work / "src/tree" / row.Entry).string()}).substr(0, 10));
            }
        }
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "a move across file systems needs a scratch file system (root)";
    {
        SCOPED_TRACE("move across file systems");
        ScratchMount other((work / "other").string());
        ASSERT_TRUE(other.Mounted()) << other.Error();
        MakeTree(work / "other/tree");
        if (HasFatalFailure())
            return;
        Tool({"/bin/cp", "-a", (work / "other/tree").string(), (work / "moveref").string()});
        const ProgramResult result = RunTool(work, {"-move", "-dir", "other/tree", "-dest", "moved", "-copy_time"});
        EXPECT_TRUE(Has(result.Output, "Special Files Left Out - 2\n")) << result.Output;
        CompareTree(work / "moved/tree", work / "moveref", 1, result.Output);
        // What was moved is gone; what was left out stays.
        EXPECT_FALSE(fs::exists(work / "other/tree/a.txt"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(work / "other/tree/fifo")));
        // One worker takes the second name only after the first one's
        // source is gone: the file it finds has one link left, and is
        // still linked to the copy.
        WriteFile(work / "other/pair/one", "x\n");
        fs::create_directories(work / "other/pair/sub");
        fs::create_hard_link(work / "other/pair/one", work / "other/pair/sub/two");
        const ProgramResult single = RunTool(work, {"-move", "-dir", "other/pair", "-dest", "moved", "-workers", "1"});
        EXPECT_EQ(Inode(work / "moved/pair/one"), Inode(work / "moved/pair/sub/two")) << single.Output;
    }
}

// The times of the directories a real-time sync writes into, as -sync
// keeps them: one the run makes takes its source's; one that was there
// keeps the time of the write unless -copy_dtime.
TEST_F(KeepProgramTest, RealTimeSyncDirectoryTimes)
{
    const struct {
        const char* Name;
        std::vector<std::string> Options;
        bool ExistingKeepsSource;
    } cases[] = {
        {"without -copy_dtime", {}, false},
        {"with -copy_dtime", {"-copy_dtime"}, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path work = fs::path(m_Dir.Path()) / ("dtime" + std::to_string(++number));
        WriteFile(work / "src/old/f.txt", "into a directory that was there\n");
        WriteFile(work / "src/new/g.txt", "into a directory the run makes\n");
        Touch(work / "src/old", "2017-03-04 05:06:07.25");
        Touch(work / "src/new", "2016-01-02 03:04:05.5");
        fs::create_directories(work / "live/old");
        Touch(work / "live/old", "2015-01-01 00:00:00");
        std::vector<std::string> args = {"-rtsync", "-source", "src", "-dest", "live"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const ProgramResult result = RunTool(work, args, "Please Wait", [&]() {
            EXPECT_TRUE(test_support::Eventually([&]() {
                return fs::exists(work / "live/old/f.txt") && fs::exists(work / "live/new/g.txt");
            }));
        });
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(Describe(work / "live/new", kTime | kMode), Describe(work / "src/new", kTime | kMode));
        const std::string existing = Describe(work / "live/old", kTime);
        EXPECT_EQ(existing == Describe(work / "src/old", kTime), c.ExistingKeepsSource) << existing;
    }
}

// The rows of the table that need an option: the owner and group (as root)
// and the POSIX ACL (a file's, a directory's access and default ACL) are
// the source's with -copy_all, in every engine that copies, and without it
// the process's owner and no ACL.
TEST_F(KeepProgramTest, CopyAllKeepsOwnerAndAcl)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file another owner";
    const fs::path work = fs::path(m_Dir.Path()) / "owners";
    fs::create_directories(work);
    ScratchMount other((work / "other").string());
    ASSERT_TRUE(other.Mounted()) << other.Error();
    auto make = [&](const fs::path& tree) {
        WriteFile(tree / "own.txt", "owned\n");
        WriteFile(tree / "shared/in.txt", "inside\n");
        for (const char* entry : {"own.txt", "shared", "shared/in.txt"})
            ASSERT_EQ(lchown((tree / entry).c_str(), 1234, 2345), 0) << errno;
        Tool({"/usr/bin/setfacl", "-m", "u:1234:r,g:2345:rw", (tree / "own.txt").string()});
        Tool({"/usr/bin/setfacl", "-m", "u:1234:rwx", "-d", "-m", "u:1234:rx", (tree / "shared").string()});
    };
    // What getfacl shows of an entry (the owner, the group, each entry).
    auto acl = [](const fs::path& path) {
        std::istringstream shown(Tool({"/usr/bin/getfacl", "-p", path.string()}));
        std::string text;
        for (std::string line; std::getline(shown, line);) {
            if (line.rfind("# file:", 0) != 0)
                text += line + "\n";
        }
        return text;
    };
    make(work / "src/tree");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Has(acl(work / "src/tree/shared"), "default:user:1234:r-x\n")) << acl(work / "src/tree/shared");
    const struct {
        const char* Engine;
        std::vector<std::string> Args;  // the destination is added
        const char* Copied;             // the copy of the tree below the destination
    } engines[] = {
        {"copy", {"-copy", "-dir", "src/tree", "-dest"}, "tree"},
        {"move across file systems", {"-move", "-dir", "other/tree", "-dest"}, "tree"},
        {"sync", {"-sync", "-source", "src/tree", "-dest"}, ""},
        {"real-time sync", {"-rtsync", "-source", "src/tree", "-dest"}, ""},
    };
    int number = 0;
    for (const auto& engine : engines) {
        for (const bool copyAll : {false, true}) {
            SCOPED_TRACE(std::string(engine.Engine) + (copyAll ? " with -copy_all" : " without an option"));
            const std::string dest = "out" + std::to_string(++number);
            std::vector<std::string> args = engine.Args;
            args.push_back(dest);
            if (copyAll)
                args.push_back("-copy_all");
            const fs::path copied = work / dest / engine.Copied;
            ProgramResult result;
            if (args[0] == "-rtsync") {
                result = RunTool(work, args, "Please Wait", [&]() {
                    EXPECT_TRUE(test_support::Eventually([&]() {
                        return fs::exists(copied / "own.txt") && fs::exists(copied / "shared/in.txt");
                    }));
                });
            } else {
                if (args[0] == "-move") {
                    make(work / "other/tree");
                    if (HasFatalFailure())
                        return;
                }
                result = RunTool(work, args);
            }
            EXPECT_EQ(result.ExitCode, 0) << result.Output;
            for (const char* entry : {"own.txt", "shared", "shared/in.txt"}) {
                SCOPED_TRACE(entry);
                const fs::path got = copied / entry;
                if (copyAll) {
                    EXPECT_EQ(acl(got), acl(work / "src/tree" / entry));
                } else {
                    EXPECT_EQ(Describe(got, kOwner), "0 0\n");
                    EXPECT_FALSE(Has(Tool({"/usr/bin/getfattr", "-d", "-m", "-", got.string()}), "system.posix_acl"));
                }
            }
        }
    }
}
