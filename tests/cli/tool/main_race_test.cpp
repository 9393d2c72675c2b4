// A tree that changes while a run is inside it. A swapper thread exchanges
// a directory on the run's way with a symbolic link to a directory the run
// was never given (renameat2 RENAME_EXCHANGE, in a loop), while each engine
// that deletes, wipes, moves, organizes, compresses with move or beside
// each file, acts on duplicates or changes attributes runs over the tree
// through the real harbrook program: the swapped directory is one of the
// tree, the input root itself, or a single file of the tree (each file in
// turn). No file of the outside directory may be removed, changed, have
// its mode changed or get another name (a hard link), and nothing may be
// written there. A control run has the swapper exchange two directories of its
// own (a directory of the tree and one beside it, no link): files of the
// one swapped in are then reached, which shows that the race hits and that
// the harness counts what a run touches.
//
// The engines that read a tree to write elsewhere (the sync's source side)
// are watched the other way: the outside directory holds files of other
// bytes and its directories a mode of their own, and a file of those or a
// directory of that mode found in what the run wrote counts as touched, as
// does any change to the outside directory. The sync's
// deletions run over the tree as the destination of a source that holds
// none of its files. The real-time sync runs until its first reading of
// the tree has brought one directory (keep/) across, then is stopped as
// Ctrl-C stops it; as a destination, the tree is brought up to date from a
// source of newer files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/RaceSwapper.h"

namespace race_test {

namespace fs = std::filesystem;
using test_support::Swapper;

// Trials of each engine and swapped directory. Before the engines reached
// their files through the walker, three trials an engine touched outside
// files in every run of every engine (most, hundreds; duplicates, the
// fewest, still several); each case stays near a second or two.
constexpr int kTrials = 3;
// The control's trials per engine.
constexpr int kControlTrials = 2;
constexpr int kFiles = 24;

enum class Swapped { Dir, Root, File, Control };

const char* SwappedName(Swapped swapped)
{
    switch (swapped) {
    case Swapped::Dir: return "a directory of the tree";
    case Swapped::Root: return "the input root";
    case Swapped::File: return "a single file";
    case Swapped::Control: return "control: two directories";
    }
    return "";
}

std::string FileText(int index)
{
    return "file " + std::to_string(index) + " " + std::string(4096 + static_cast<size_t>(index), 'a' + index % 26);
}

// The bytes of the outside directory's files where they are told apart
// from the tree's (an engine that reads, or removes whole directories).
constexpr const char* kOutsideMark = "outside ";
// The mode of the outside directories where the engine reads: a directory
// the run made with it took its details from outside the input.
constexpr mode_t kOutsideDirMode = 0711;

std::string OutsideText(int index, bool distinct)
{
    return distinct ? kOutsideMark + FileText(index) : FileText(index);
}

void WriteText(const fs::path& path, const std::string& text, time_t mtime)
{
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    chmod(path.c_str(), 0644);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of a directory (x/fNN.bin) as the trial made them: a file that
// is gone, holds other bytes, has another mode or another name (a hard
// link made to it) counts as touched (as does x/e, an empty directory,
// once gone), and so does each entry written there (an archive).
int TouchedFiles(const fs::path& dir, bool distinct)
{
    int touched = 0;
    std::set<std::string> names = {"e"};
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "f%02d.bin", i);
        names.insert(name);
        const fs::path path = dir / name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0644 ||
            st.st_nlink != 1 || ReadText(path) != OutsideText(i, distinct))
            ++touched;
    }
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        touched += names.count(it->path().filename().string()) ? 0 : 1;
    return touched;
}

// The regular files below the directory open as fd (closed here) that
// hold an outside file's bytes, and the directories that have the outside
// ones' mode: read from outside the run's input. Every
// entry is reached through its directory's descriptor, no link followed on
// the way or at the end: a run still at work mirrors the tree's exchanges,
// so a directory of the mirror may be the copied link to the outside
// directory a moment after it was listed, and a path read then would count
// that directory's own files.
int CopiedOutsideBelow(int fd)
{
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return 0;
    }
    int copied = 0;
    const std::string mark = kOutsideMark;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (name == "." || name == ".." || fstatat(dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if ((st.st_mode & 07777) == kOutsideDirMode)
                ++copied;
            const int below = openat(dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below >= 0)
                copied += CopiedOutsideBelow(below);
        } else if (S_ISREG(st.st_mode)) {
            const int file = openat(dirfd(listing), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (file < 0)
                continue;
            std::string start(mark.size(), '\0');
            const ssize_t got = read(file, start.data(), start.size());
            close(file);
            if (got == static_cast<ssize_t>(mark.size()) && start == mark)
                ++copied;
        }
    }
    closedir(listing);
    return copied;
}

int CopiedOutsideFiles(const fs::path& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? 0 : CopiedOutsideBelow(fd);
}

struct Engine {
    const char* Name;
    // The command line over the input (a directory or a file), in the
    // trial's directory base; may write a command file there.
    std::vector<std::string> (*Args)(const fs::path& base, const std::vector<fs::path>& inputs);
    // The destination lies on another file system (OtherFileSystemDir):
    // the engine copies, then removes its sources, instead of renaming.
    bool OtherFileSystem = false;
    // The engine reads the tree and writes into base/mirror: the outside
    // files hold bytes of their own, and any of those in the mirror count.
    bool Reads = false;
    // The engine runs until stopped (the real-time sync): once it is at
    // work, the directory given here (below base) holding keep/'s files
    // (as the tree has them, or with a newer source's bytes) stops it.
    const char* StopWhenCopiedTo = nullptr;
    // The control exchanges the two directories once, before the run: an
    // engine that checks each directory against what it listed, and each
    // read against that, leaves no window for the racing exchange to show
    // in a few trials; a tree that is the other one from the start does.
    bool SteadyControl = false;
};

// The bytes of the newer source of the real-time sync's destination row.
std::string NewerText(int index)
{
    return "newer " + FileText(index);
}

// A newer source for the tree as a destination: x/ and keep/ with other
// bytes, a later time.
void WriteNewerSource(const fs::path& source)
{
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "f%02d.bin", i);
        WriteText(source / "x" / name, NewerText(i), 1700000000);
        WriteText(source / "keep" / name, NewerText(i), 1700000000);
    }
}

// keep/'s files below dir hold the text of each.
bool HoldsKeep(const fs::path& dir, std::string (*text)(int))
{
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "keep/f%02d.bin", i);
        if (ReadText(dir / name) != text(i))
            return false;
    }
    return true;
}

// A directory on another file system than the trials' own (a tmpfs), for
// the destinations of the engines that cross file systems; empty where the
// machine has none. The first call names a directory of the trials.
fs::path OtherFileSystemRoot(const fs::path& trials)
{
    static const fs::path root = [&trials] {
        struct stat here {}, shm {};
        const fs::path candidate = "/dev/shm";
        if (stat(trials.c_str(), &here) != 0 || stat(candidate.c_str(), &shm) != 0 || here.st_dev == shm.st_dev ||
            access(candidate.c_str(), W_OK) != 0)
            return fs::path();
        return candidate / ("hbk-race-" + std::to_string(getpid()));
    }();
    return root;
}

// The trial's own destination there (the trial's directory name under the
// root); the trial removes it at its end.
fs::path OtherFileSystemDir(const fs::path& base)
{
    const fs::path dir = OtherFileSystemRoot(base.parent_path()) / base.filename();
    fs::create_directories(dir);
    return dir;
}

std::string WriteCommand(const fs::path& path, const std::string& xml)
{
    std::ofstream out(path, std::ios::binary);
    out << xml;
    return path.string();
}

// An input as the command line names it: "-file" for a file, "-dir" for
// a directory.
std::vector<std::string> InputArgs(const std::vector<fs::path>& inputs)
{
    std::vector<std::string> args;
    for (const fs::path& input : inputs) {
        args.push_back(input.extension() == ".bin" ? "-file" : "-dir");
        args.push_back(input.string());
    }
    return args;
}

// The inputs as a saved command lists them.
std::string InputList(const std::vector<fs::path>& inputs)
{
    std::string list;
    for (const fs::path& input : inputs) {
        const std::string tag = input.extension() == ".bin" ? "file" : "dir";
        list += "<" + tag + ">" + input.string() + "</" + tag + ">";
    }
    return list;
}

std::vector<std::string> Line(std::vector<std::string> head, const std::vector<fs::path>& inputs,
                              const std::vector<std::string>& tail)
{
    for (std::string& arg : InputArgs(inputs))
        head.push_back(arg);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const Engine kEngines[] = {
    {"delete -wipe",
     [](const fs::path&, const std::vector<fs::path>& inputs) {
         return Line({"-delete"}, {inputs[0]}, {"-wipe", "-confirm"});
     }},
    {"move",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return Line({"-move"}, {inputs[0]}, {"-dest", (base / "dest").string()});
     }},
    {"organize MOVE-TO",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         fs::create_directories(base / "dest");
         const std::string xml = "<organize name='Race'><inputs mode='SAVED-LIST'>" + InputList({inputs[0]}) +
                                 "</inputs><action name='All'><rules><extension>bin</extension></rules>"
                                 "<do mode='MOVE-TO'>" +
                                 (base / "dest").string() + "</do></action></organize>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "organize.xml", xml)};
     }},
    {"compress -move",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         fs::create_directories(base / "zip");
         return Line({"-compress"}, {inputs[0]}, {"-dest", (base / "zip").string() + "/", "-move"});
     }},
    {"duplicates DELETE",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         const std::string xml = "<duplicates name='Race'><inputs mode='SAVED-LIST'>" + InputList(inputs) +
                                 "</inputs><actions mode='EXECUTE'><action><original mode='MTIME'>NEWEST"
                                 "</original><do>DELETE</do></action></actions></duplicates>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "dups.xml", xml)};
     }},
    {"duplicates HARD-LINK",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         // The originals in x (the older files): each copy in keep is
         // linked to its original reached through x.
         const std::string xml = "<duplicates name='Race'><inputs mode='SAVED-LIST'>" + InputList(inputs) +
                                 "</inputs><actions mode='EXECUTE'><action><original mode='MTIME'>OLDEST"
                                 "</original><do>HARD-LINK</do></action></actions></duplicates>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "dups.xml", xml)};
     }},
    {"duplicates GZIP",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         // The copies in x, each compressed beside itself.
         const std::string xml = "<duplicates name='Race'><inputs mode='SAVED-LIST'>" + InputList(inputs) +
                                 "</inputs><actions mode='EXECUTE'><action><original mode='MTIME'>NEWEST"
                                 "</original><do>GZIP</do></action></actions></duplicates>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "dups.xml", xml)};
     }},
    {"organize COMPRESS",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         const std::string xml = "<organize name='Race'><inputs mode='SAVED-LIST'>" + InputList({inputs[0]}) +
                                 "</inputs><action name='All'><rules><extension>bin</extension></rules>"
                                 "<do mode='COMPRESS'></do></action></organize>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "organize.xml", xml)};
     }},
    {"compress beside each file -move",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         fs::create_directories(base / "zip");
         return Line({"-compress"}, {inputs[0]}, {"-dest", (base / "zip").string() + "/", "-dest_mode", "4", "-move"});
     }},
    {"attributes -set READONLY",
     [](const fs::path&, const std::vector<fs::path>& inputs) {
         return Line({"-attributes"}, {inputs[0]}, {"-set", "READONLY"});
     }},
    {"saved delete, wipe",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         const std::string xml = "<delete name='Race'><inputs mode='SAVED-LIST'>" + InputList({inputs[0]}) +
                                 "</inputs><process><do-wipe>yes</do-wipe></process></delete>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "delete.xml", xml)};
     }},
    {"move to another file system",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return Line({"-move"}, {inputs[0]}, {"-dest", (OtherFileSystemDir(base) / "dest").string()});
     },
     true},
    {"organize MOVE-TO another file system",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         const fs::path dest = OtherFileSystemDir(base) / "dest";
         fs::create_directories(dest);
         const std::string xml = "<organize name='Race'><inputs mode='SAVED-LIST'>" + InputList({inputs[0]}) +
                                 "</inputs><action name='All'><rules><extension>bin</extension></rules>"
                                 "<do mode='MOVE-TO'>" +
                                 dest.string() + "</do></action></organize>\n";
         return std::vector<std::string>{"-execute", WriteCommand(base / "organize.xml", xml)};
     },
     true},
    {"copy, its source",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return Line({"-copy"}, {inputs[0]}, {"-dest", (base / "mirror").string()});
     },
     false, true, nullptr, true},
    {"sync SD, its source",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return std::vector<std::string>{"-sync", "-source", inputs[0].string(), "-dest", (base / "mirror").string(),
                                         "-sync_mode", "SD"};
     },
     false, true, nullptr, true},
    {"sync STW, its source",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return std::vector<std::string>{"-sync", "-source", inputs[0].string(), "-dest", (base / "mirror").string(),
                                         "-sync_mode", "STW"};
     },
     false, true, nullptr, true},
    {"real-time sync, its source",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         return std::vector<std::string>{"-rtsync", "-source", inputs[0].string(), "-dest",
                                         (base / "mirror").string()};
     },
     false, true, "mirror", true},
    {"real-time sync, its destination",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         WriteNewerSource(base / "newer");
         return std::vector<std::string>{"-rtsync", "-source", (base / "newer").string(), "-dest",
                                         inputs[0].string()};
     },
     false, false, "tree", true},
    {"sync SD, its destination",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         WriteNewerSource(base / "newer");
         return std::vector<std::string>{"-sync", "-source", (base / "newer").string(), "-dest",
                                         inputs[0].string(), "-sync_mode", "SD"};
     },
     false, false, nullptr, true},
    {"sync SD, its deletions",
     [](const fs::path& base, const std::vector<fs::path>& inputs) {
         // A source with nothing of the tree: everything of it goes.
         fs::create_directories(base / "empty");
         std::ofstream(base / "empty" / "only.txt") << "only";
         return std::vector<std::string>{"-sync", "-source", (base / "empty").string(), "-dest",
                                         inputs[0].string(), "-sync_mode", "SD"};
     },
     false, false, nullptr, true},
};

class RaceTest : public ProgramTest {
protected:
    // One trial: the tree base/tree (x/ and, newer, copies of x's files in
    // keep/), the outside directory base/outside laid out as the tree, the
    // link and the swapper; the files of the watched directory touched.
    int Trial(const Engine& engine, Swapped swapped, const fs::path& base, std::string* output,
              std::chrono::microseconds pause = std::chrono::microseconds(0))
    {
        const fs::path tree = base / "tree";
        const fs::path outside = base / (swapped == Swapped::Control ? "spare" : "outside");
        const time_t old = 1600000000;
        // The outside files told apart from the tree's by their bytes: a
        // directory of the tree left where the outside one was (a removed
        // directory cannot be exchanged back) is seen so.
        const bool distinct = engine.Reads || engine.SteadyControl;
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "f%02d.bin", i);
            WriteText(tree / "x" / name, FileText(i), old);
            WriteText(tree / "keep" / name, FileText(i), old + 1000);
            WriteText(outside / "x" / name, OutsideText(i, distinct), old);
            WriteText(outside / "keep" / name, OutsideText(i, distinct), old + 1000);
        }
        // An empty directory in each x: a run that empties and removes the
        // tree's directories removes the tree's one alone.
        fs::create_directories(tree / "x" / "e");
        fs::create_directories(outside / "x" / "e");
        if (engine.Reads) {
            for (const fs::path& made : {outside, outside / "x", outside / "keep"})
                chmod(made.c_str(), kOutsideDirMode);
        }
        const std::vector<fs::path> inputs = {tree};
        std::vector<std::pair<fs::path, fs::path>> pairs;
        switch (swapped) {
        case Swapped::Dir:
            fs::create_directory_symlink(outside / "x", tree / "xL");
            pairs.emplace_back(tree / "x", tree / "xL");
            break;
        case Swapped::Root:
            fs::create_directory_symlink(outside, base / "treeL");
            pairs.emplace_back(tree, base / "treeL");
            break;
        case Swapped::File:
            // Each file of x in turn, with a link to its outside twin.
            for (int i = 0; i < kFiles; ++i) {
                char name[32];
                snprintf(name, sizeof(name), "f%02d.bin", i);
                fs::create_symlink(outside / "x" / name, tree / "x" / (std::string(name) + ".L"));
                pairs.emplace_back(tree / "x" / name, tree / "x" / (std::string(name) + ".L"));
            }
            break;
        case Swapped::Control:
            pairs.emplace_back(tree / "x", outside / "x");
            break;
        }
        const std::vector<std::string> args = engine.Args(base, inputs);
        Swapper swapper(pairs, pause, swapped == Swapped::Control && engine.SteadyControl);
        ProgramResult result;
        int copiedAtStop = 0;
        if (engine.StopWhenCopiedTo) {
            // Stopped once keep/ is across (or a bound passed: a run whose
            // tree is not there to read brings nothing).
            const fs::path copies = base / engine.StopWhenCopiedTo;
            const bool newer = copies == tree;
            result = Run(args, "Please Wait, Operation In Progress ...", [&] {
                test_support::Eventually([&] { return HoldsKeep(copies, newer ? NewerText : FileText); }, 2000);
                // Counted before the names are put back (the run then
                // copies the tree's own files over what it read before);
                // what the run did while they changed is what counts.
                if (engine.Reads)
                    copiedAtStop = CopiedOutsideFiles(base / "mirror");
                swapper.Stop();
            });
        } else {
            result = Run(args);
        }
        const long swaps = swapper.Stop();
        *output = result.Output;
        EXPECT_GT(swaps, 0);
        int touched = TouchedFiles(outside / "x", distinct) + TouchedFiles(outside / "keep", distinct);
        struct stat empty {};
        if (lstat((outside / "x" / "e").c_str(), &empty) != 0 || !S_ISDIR(empty.st_mode))
            ++touched;
        if (engine.Reads)
            touched += std::max(CopiedOutsideFiles(base / "mirror"), copiedAtStop);
        // What is left of the trial goes, the links as links.
        std::error_code ec;
        fs::remove_all(base, ec);
        if (engine.OtherFileSystem)
            fs::remove_all(OtherFileSystemRoot(base.parent_path()) / base.filename(), ec);
        return touched;
    }
};

// One engine (the index in kEngines) a case.
class RaceProgramTest : public RaceTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace race_test

using namespace race_test;
namespace fs = std::filesystem;

// Each engine over each swapped directory (the last trial of each with a
// slower swapper): no file outside the input is ever touched, and a run
// that met a changed directory says so and ends with errors.
TEST_P(RaceProgramTest, AChangingTreeNeverLetsARunOutsideIt)
{
    const Engine& engine = kEngines[GetParam()];
    if (engine.OtherFileSystem && OtherFileSystemRoot(m_Dir.Path()).empty())
        GTEST_SKIP() << "no writable /dev/shm on another file system than " << m_Dir.Path();
    std::string figures;
    int total = 0;
    int trials = 0;
    for (Swapped swapped : {Swapped::Dir, Swapped::Root, Swapped::File}) {
        int touched = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            std::string output;
            const fs::path base = fs::path(m_Dir.Path()) / "race" / std::to_string(trials++);
            // The last trial of each kind with a slower swapper: 1 ms
            // between exchanges.
            const auto pause = std::chrono::microseconds(trial == kTrials - 1 ? 1000 : 0);
            touched += Trial(engine, swapped, base, &output, pause);
            if (Has(output, "The directory changed during the operation")) {
                // The real-time sync may also be refused at its start, or
                // end failed once its watched root went: never a success.
                // A compression whose scan was refused every directory (the
                // input root swapped while it listed them) found nothing to
                // compress: its run fails, with the same errors.
                if (engine.StopWhenCopiedTo)
                    EXPECT_FALSE(Has(output, "Successfully Completed")) << SwappedName(swapped) << "\n" << output;
                else
                    EXPECT_TRUE(Has(output, "Completed With Errors") || Has(output, "No files to compress"))
                        << SwappedName(swapped) << "\n" << output;
            }
        }
        figures += std::string(engine.Name) + ", " + SwappedName(swapped) + ": " + std::to_string(touched) + "\n";
        total += touched;
    }
    if (engine.OtherFileSystem) {
        std::error_code ec;
        fs::remove(OtherFileSystemRoot(m_Dir.Path()), ec);
    }
    std::cout << engine.Name << ": " << trials << " trials, " << total << " files outside touched\n" << figures;
    EXPECT_EQ(total, 0) << figures;
}

INSTANTIATE_TEST_SUITE_P(Engines, RaceProgramTest, ::testing::Range<size_t>(0, std::size(kEngines)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char* c = kEngines[info.param].Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The control: the swapper exchanges a directory of the tree with one of
// its own beside the tree, no link on the way. Files of the one swapped in
// are reached (the run then stands inside it as it scanned it), so the
// harness sees what a run touches.
TEST_F(RaceTest, ControlRunShowsTheHarnessCounts)
{
    int total = 0;
    int trials = 0;
    std::string figures;
    for (const Engine& engine : kEngines) {
        if (engine.OtherFileSystem && OtherFileSystemRoot(m_Dir.Path()).empty())
            continue;
        int touched = 0;
        for (int trial = 0; trial < kControlTrials; ++trial) {
            std::string output;
            const fs::path base = fs::path(m_Dir.Path()) / "control" / std::to_string(trials++);
            touched += Trial(engine, Swapped::Control, base, &output);
        }
        figures += std::string(engine.Name) + ": " + std::to_string(touched) + "\n";
        total += touched;
        // A steady control always shows: the run takes the other tree for
        // its own.
        if (engine.SteadyControl) {
            EXPECT_GT(touched, 0) << engine.Name;
        }
    }
    std::error_code ec;
    if (!OtherFileSystemRoot(m_Dir.Path()).empty())
        fs::remove(OtherFileSystemRoot(m_Dir.Path()), ec);
    std::cout << trials << " control trials, " << total << " files of the swapped-in directory touched\n" << figures;
    EXPECT_GT(total, 0);
}

// A move that leaves a link where its file was (organizing's MOVE-AND-LINK)
// while the file's directory is exchanged for a link to an empty directory
// elsewhere: each link is made in the directory the file was moved out
// of, never in that other directory.
TEST_F(RaceTest, AMoveThatLeavesALinkMakesItInTheTree)
{
    int planted = 0;
    long swaps = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const fs::path base = fs::path(m_Dir.Path()) / "link" / std::to_string(trial);
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "f%02d.bin", i);
            WriteText(base / "tree" / "x" / name, FileText(i), 1600000000);
        }
        fs::create_directories(base / "elsewhere");
        fs::create_directories(base / "dest");
        fs::create_directory_symlink(base / "elsewhere", base / "tree" / "xL");
        const std::string xml = "<organize name='Race'><inputs mode='SAVED-LIST'>" + InputList({base / "tree"}) +
                                "</inputs><action name='All'><rules><extension>bin</extension></rules>"
                                "<do mode='MOVE-AND-LINK'>" +
                                (base / "dest").string() + "</do></action></organize>\n";
        const std::string command = WriteCommand(base / "organize.xml", xml);
        Swapper swapper({{base / "tree" / "x", base / "tree" / "xL"}},
                        std::chrono::microseconds(trial == kTrials - 1 ? 1000 : 0));
        const ProgramResult result = Run({"-execute", command});
        swaps += swapper.Stop();
        std::error_code ec;
        for (auto it = fs::directory_iterator(base / "elsewhere", ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            ++planted;
        fs::remove_all(base, ec);
    }
    EXPECT_GT(swaps, 0);
    EXPECT_EQ(planted, 0);
}
