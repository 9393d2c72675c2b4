// A tree that changes while a run is inside it. A swapper thread exchanges
// a directory on the run's way with a symbolic link to a directory the run
// was never given (renameat2 RENAME_EXCHANGE, in a loop), while each engine
// that deletes, wipes, moves, organizes, compresses with move, acts on
// duplicates or changes attributes runs over the tree through the real
// harbrook program: the swapped directory is one of the tree, the input
// root itself, or a single file of the tree (each file in turn). No
// file of the outside directory may be removed, changed or have its mode
// changed. A control run has the swapper exchange two directories of its
// own (a directory of the tree and one beside it, no link): files of the
// one swapped in are then reached, which shows that the race hits and that
// the harness counts what a run touches.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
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
// is gone, holds other bytes or has another mode counts as touched.
int TouchedFiles(const fs::path& dir)
{
    int touched = 0;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "f%02d.bin", i);
        const fs::path path = dir / name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0644 ||
            ReadText(path) != FileText(i))
            ++touched;
    }
    return touched;
}

struct Engine {
    const char* Name;
    // The command line over the input (a directory or a file), in the
    // trial's directory base; may write a command file there.
    std::vector<std::string> (*Args)(const fs::path& base, const std::vector<fs::path>& inputs);
    // The destination lies on another file system (OtherFileSystemDir):
    // the engine copies, then removes its sources, instead of renaming.
    bool OtherFileSystem = false;
};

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
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "f%02d.bin", i);
            WriteText(tree / "x" / name, FileText(i), old);
            WriteText(tree / "keep" / name, FileText(i), old + 1000);
            WriteText(outside / "x" / name, FileText(i), old);
            WriteText(outside / "keep" / name, FileText(i), old + 1000);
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
        Swapper swapper(pairs, pause);
        const ProgramResult result = Run(engine.Args(base, inputs));
        const long swaps = swapper.Stop();
        *output = result.Output;
        EXPECT_GT(swaps, 0);
        const int touched = TouchedFiles(outside / "x") + TouchedFiles(outside / "keep");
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
                EXPECT_TRUE(Has(output, "Completed With Errors")) << SwappedName(swapped) << "\n" << output;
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
    for (const Engine& engine : kEngines) {
        if (engine.OtherFileSystem && OtherFileSystemRoot(m_Dir.Path()).empty())
            continue;
        for (int trial = 0; trial < kControlTrials; ++trial) {
            std::string output;
            const fs::path base = fs::path(m_Dir.Path()) / "control" / std::to_string(trials++);
            total += Trial(engine, Swapped::Control, base, &output);
        }
    }
    std::error_code ec;
    if (!OtherFileSystemRoot(m_Dir.Path()).empty())
        fs::remove(OtherFileSystemRoot(m_Dir.Path()), ec);
    std::cout << trials << " control trials, " << total << " files of the swapped-in directory touched\n";
    EXPECT_GT(total, 0);
}
