// Each engine that writes files, killed (SIGKILL) while it writes them and
// then run once more with the same command: the data is whole and no
// temporary of either run is left, whichever directory the killed run
// wrote into (a destination, the source of a two-way sync, another file
// system, the baselines, the report database).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/KillTestSupport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name a writer of this system uses while it writes: its temporaries
// (".<name>.hbk-tmp-<pid>-XXXXXX", "<name>.<run>.hbkftc"), and the report
// database's journal.
bool IsWritersName(const std::string& name)
{
    return name.find(".hbk-tmp-") != std::string::npos || EndsWith(name, ".hbkftc") || EndsWith(name, "-journal");
}

// Every such name under the roots.
std::vector<std::string> WritersNamesUnder(const std::vector<std::string>& roots)
{
    std::vector<std::string> found;
    for (const std::string& root : roots) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (IsWritersName(name))
                found.push_back(it->path().string());
        }
    }
    return found;
}

// Watches directory trees (new subdirectories too) until a writer's name
// appears in one of them (anyName: any name of a file).
class WritersNameWatch {
public:
    explicit WritersNameWatch(const std::vector<std::string>& roots, bool anyName = false) : m_AnyName(anyName)
    {
        m_Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const std::string& root : roots)
            AddTree(root);
    }
    ~WritersNameWatch()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    WritersNameWatch(const WritersNameWatch&) = delete;
    WritersNameWatch& operator=(const WritersNameWatch&) = delete;

    // True once such a name appeared; false when the child ended first or
    // the time ran out. The child's output (outFd) is read meanwhile.
    bool Wait(pid_t child, int outFd, int seconds, std::string* output)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        char buffer[16384] __attribute__((aligned(__alignof__(struct inotify_event))));
        while (!m_Seen) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            struct pollfd fds[2] = {{m_Fd, POLLIN, 0}, {outFd, POLLIN, 0}};
            const int ready = poll(fds, 2, 20);
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                const ssize_t n = read(outFd, buffer, sizeof(buffer));
                if (n > 0)
                    output->append(buffer, static_cast<size_t>(n));
            }
            if (ready > 0 && (fds[0].revents & POLLIN)) {
                const ssize_t n = read(m_Fd, buffer, sizeof(buffer));
                for (ssize_t at = 0; n > 0 && at < n;) {
                    const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                    at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                    const auto dir = m_Dirs.find(event->wd);
                    if (event->len == 0 || dir == m_Dirs.end())
                        continue;
                    const std::string path = dir->second + "/" + event->name;
                    if (event->mask & IN_ISDIR)
                        AddTree(path);
                    else if (m_AnyName || IsWritersName(event->name))
                        m_Seen = true;
                }
            } else {
                siginfo_t info{};
                if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == child)
                    return false;
            }
        }
        return true;
    }

private:
    // Watches the directory and those below it; a writer's name already
    // there counts (it came before the watch).
    void AddTree(const std::string& root)
    {
        std::vector<std::string> pending = {root};
        while (!pending.empty()) {
            const std::string dir = pending.back();
            pending.pop_back();
            const int wd = inotify_add_watch(m_Fd, dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
            if (wd < 0)
                continue;
            m_Dirs[wd] = dir;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                if (entry.is_directory(ec) && !entry.is_symlink(ec))
                    pending.push_back(entry.path().string());
                else if (m_AnyName || IsWritersName(entry.path().filename().string()))
                    m_Seen = true;
            }
        }
    }

    int m_Fd = -1;
    bool m_AnyName = false;
    std::map<int, std::string> m_Dirs;
    bool m_Seen = false;
};

// Files of a tree by their path below it, with their sizes and a hash of
// their contents (short enough to print).
std::map<std::string, std::string> TreeFiles(const std::string& root)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string text = content.str();
        files[fs::relative(it->path(), root).string()] =
            std::to_string(text.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(text));
    }
    return files;
}

// Content that does not compress away, distinct per file.
std::string Noise(size_t size, uint32_t seed)
{
    std::string text(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : text) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return text;
}

class HarbrookKillMatrixTest : public ProgramTest {
protected:
    // Starts the program with the arguments; *outFd reads its output.
    pid_t Start(const std::vector<std::string>& args, int* outFd)
    {
        const pid_t pid = SpawnCapturing(HBK_CLI_PROGRAM, args, m_Env, {}, outFd);
        if (*outFd >= 0)
            m_Outputs.push_back(*outFd);
        return pid;
    }
    ~HarbrookKillMatrixTest() override
    {
        for (int fd : m_Outputs)
            close(fd);
    }

    std::string MakeFiles(const std::string& dir, int count, size_t size, uint32_t seed)
    {
        for (int i = 0; i < count; ++i)
            WriteFile(dir + "/f" + std::to_string(i) + ".bin", Noise(size, seed + static_cast<uint32_t>(i)));
        return dir;
    }

    std::vector<int> m_Outputs;
};

struct KillCase {
    const char* Name;
    // Makes the inputs; gives the command line, the directories where the
    // killed run's temporaries appear, and the trees that must hold none.
    std::function<void(std::vector<std::string>* args, std::vector<std::string>* watched,
                       std::vector<std::string>* checked)>
        Prepare;
    // The data after the second run.
    std::function<void()> CheckData;
    bool NeedsMount = false;
    // Tries at a kill before the temporary is gone: a writer that makes one
    // file at the end holds its temporary for a moment only, and a kill that
    // comes after its rename is a miss, not a fault: the case is prepared
    // and killed again.
    int Shots = 1;
    // A writer whose temporary lives only between two system calls (a link
    // made, then renamed over its name) may be missed by every shot on a
    // machine where the kill lands late: that says nothing of the mending,
    // which such a case then cannot show, and its run is said to be skipped.
    bool MayMiss = false;
    // A writer whose temporaries have no name (linked in whole at their
    // commit): the kill comes at the first name it commits, and this says
    // whether the killed run left something to mend, having failed the
    // test for any file it left cut short (null: a writer's names count).
    std::function<bool()> LeftWholeFiles = nullptr;
};

}  // namespace

TEST_F(HarbrookKillMatrixTest, AKilledRunIsMendedByTheNextRunAndLeavesNoTemporary)
{
    TmpfsMount other;
    const std::string root = m_Dir.Path();
    const std::string mounted = other.Path();
    const std::vector<std::string> throttle = {"-block_delay", "20"};
    // A file-system copy pauses once per file of this size (one kernel
    // step): many small files over the workers keep a temporary open for
    // half a second and more, however late the watch's kill comes.
    const std::vector<std::string> perFile = {"-block_delay", "100"};
    std::map<std::string, std::string> before;
    auto with = [&](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const KillCase cases[] = {
        {"copy",
         [&](auto* args, auto* watched, auto* checked) {
             before = TreeFiles(MakeFiles(root + "/copy/src", 64, 256u << 10, 1));
             fs::create_directories(root + "/copy/dst");
             *args = with({"-copy", "-dir", root + "/copy/src", "-dest", root + "/copy/dst"}, perFile);
             *watched = *checked = {root + "/copy/dst"};
         },
         [&] { EXPECT_EQ(TreeFiles(root + "/copy/dst/src"), before); },
         false, 1, false,
         [&] {
             const std::map<std::string, std::string> left = TreeFiles(root + "/copy/dst/src");
             for (const auto& [path, content] : left) {
                 const auto source = before.find(path);
                 EXPECT_TRUE(source != before.end() && source->second == content) << path << ": " << content;
             }
             return left.size() < before.size();
         }},
        {"move to another file system",
         [&](auto* args, auto* watched, auto* checked) {
             // A former shot that came too late moved files: start again from a whole source.
             fs::remove_all(root + "/move");
             fs::remove_all(mounted + "/move");
             before = TreeFiles(MakeFiles(root + "/move/src", 64, 256u << 10, 20));
             fs::create_directories(mounted + "/move");
             *args = with({"-move", "-dir", root + "/move/src", "-dest", mounted + "/move"}, perFile);
             *watched = {mounted + "/move"};
             *checked = {mounted + "/move", root + "/move"};
         },
         [&] {
             EXPECT_EQ(TreeFiles(mounted + "/move/src"), before);
             EXPECT_TRUE(TreeFiles(root + "/move").empty());
         },
         true, 5},
        {"organizing move to another file system",
         [&](auto* args, auto* watched, auto* checked) {
             before = TreeFiles(MakeFiles(root + "/organize/src", 6, 16u << 20, 40));
             fs::create_directories(mounted + "/organize");
             const std::string command = m_Dir.WriteFile(
                 "organize.xml", "<organize name='Move Out'>\n  <inputs mode='SAVED-LIST'><dir>" + root +
                                     "/organize/src</dir></inputs>\n  <action name='All'><rules><extension>bin"
                                     "</extension></rules><do mode='MOVE-TO'>" +
                                     mounted + "/organize</do></action>\n</organize>\n");
             *args = {"-execute", command};
             *watched = {mounted + "/organize"};
             *checked = {mounted + "/organize", root + "/organize"};
         },
         [&] {
             std::map<std::string, std::string> moved;
             for (const auto& [path, content] : TreeFiles(mounted + "/organize"))
                 moved[fs::path(path).filename().string()] = content;
             EXPECT_EQ(moved, before);
             EXPECT_TRUE(TreeFiles(root + "/organize/src").empty());
         },
         true, 1, false,
         // Its copies are unnamed until whole (made in the held destination
         // directory): what the killed run left there is whole files only.
         [&] {
             std::map<std::string, std::string> sources;
             for (const auto& [path, content] : before)
                 sources[fs::path(path).filename().string()] = content;
             const std::map<std::string, std::string> left = TreeFiles(mounted + "/organize");
             for (const auto& [path, content] : left) {
                 const auto source = sources.find(fs::path(path).filename().string());
                 EXPECT_TRUE(source != sources.end() && source->second == content) << path;
             }
             return left.size() < sources.size();
         }},
        {"compress and move",
         [&](auto* args, auto* watched, auto* checked) {
             before = TreeFiles(MakeFiles(root + "/zip/src", 6, 4u << 20, 60));
             fs::create_directories(root + "/zip/out");
             *args = {"-compress", "-dir", root + "/zip/src", "-dest", root + "/zip/out/", "-move"};
             *watched = {root + "/zip/out"};
             *checked = {root + "/zip"};
         },
         [&] {
             // Every source is in a complete archive, read back by the
             // second run before it deleted the source.
             EXPECT_TRUE(TreeFiles(root + "/zip/src").empty());
             EXPECT_FALSE(TreeFiles(root + "/zip/out").empty());
         }},
        {"baseline update",
         [&](auto* args, auto* watched, auto* checked) {
             for (int i = 0; i < 600; ++i)
                 WriteFile(root + "/fim/tree/d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".txt",
                           Noise(16384, static_cast<uint32_t>(i)));
             fs::create_directories(root + "/config");
             *args = {"-fim_update", "kill watch", "-dir", root + "/fim/tree"};
             *watched = *checked = {root + "/config"};
         },
         [&] {
             ProgramResult verify = Run({"-fim_verify", "kill watch", "-quiet"});
             EXPECT_EQ(verify.ExitCode, 0) << verify.Output;
             EXPECT_TRUE(Has(verify.Output, "Successfully Completed")) << verify.Output;
         },
         false, 5},
        {"two-way sync",
         [&](auto* args, auto* watched, auto* checked) {
             MakeFiles(root + "/sync/a", 6, 2u << 20, 80);
             MakeFiles(root + "/sync/b/other", 6, 2u << 20, 90);
             before = TreeFiles(root + "/sync/a");
             for (const auto& [path, content] : TreeFiles(root + "/sync/b"))
                 before[path] = content;
             *args = with({"-sync", "-source", root + "/sync/a", "-dest", root + "/sync/b", "-sync_mode", "STW",
                           "-buffer", "65536"},
                          throttle);
             *watched = {root + "/sync/a"};
             *checked = {root + "/sync"};
         },
         [&] {
             EXPECT_EQ(TreeFiles(root + "/sync/a"), before);
             EXPECT_EQ(TreeFiles(root + "/sync/b"), before);
         }},
        {"duplicates hard-link action",
         [&](auto* args, auto* watched, auto* checked) {
             fs::remove_all(root + "/dups");
             // Pairs of copies: each removal links the copy's name to its
             // original through a temporary beside it.
             for (int i = 0; i < 400; ++i) {
                 const std::string text = Noise(64, static_cast<uint32_t>(1000 + i));
                 WriteFile(root + "/dups/tree/a" + std::to_string(i) + ".txt", text);
                 WriteFile(root + "/dups/tree/b" + std::to_string(i) + ".txt", text);
             }
             const std::string command = root + "/dups/link.xml";
             WriteFile(command, "<duplicates name='Link Copies'>\n  <inputs mode='USER-PARAMS'></inputs>\n"
                                "  <actions mode='EXECUTE'>\n    <action>\n"
                                "      <original mode='MTIME'>NEWEST</original>\n      <do>HARD-LINK</do>\n"
                                "    </action>\n  </actions>\n</duplicates>\n");
             before = TreeFiles(root + "/dups/tree");
             *args = {"-execute", command, "-dir", root + "/dups/tree", "-no_progress"};
             *watched = *checked = {root + "/dups/tree"};
         },
         [&] {
             // The same contents under the same names, and no name but the
             // user's.
             EXPECT_EQ(TreeFiles(root + "/dups/tree"), before);
             std::error_code ec;
             for (const auto& entry : fs::directory_iterator(root + "/dups/tree", ec))
                 EXPECT_EQ(entry.path().filename().string().find(".harbrook"), std::string::npos) << entry.path();
         },
         false, 60, true},
        {"report database",
         [&](auto* args, auto* watched, auto* checked) {
             for (int i = 0; i < 3000; ++i)
                 WriteFile(root + "/db/tree/d" + std::to_string(i % 50) + "/f" + std::to_string(i) + ".txt", "x");
             fs::create_directories(root + "/state");
             *args = {"-analyze", "-dir", root + "/db/tree", "-save_to_database", "-no_progress"};
             *watched = *checked = {root + "/state"};
         },
         [] {}, false, 5},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsMount && mounted.empty()) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": mounting a tmpfs needs root\n";
            continue;
        }
        std::vector<std::string> args;
        std::vector<std::string> watched;
        std::vector<std::string> checked;
        bool caughtOne = false;
        for (int shot = 0; shot < c.Shots && !caughtOne; ++shot) {
            c.Prepare(&args, &watched, &checked);
            WritersNameWatch watch(watched, static_cast<bool>(c.LeftWholeFiles));
            int outFd = -1;
            const pid_t child = Start(args, &outFd);
            ASSERT_GT(child, 0);
            std::string output;
            const bool caught = watch.Wait(child, outFd, 30, &output);
            const int status = KillChild(child);
            ASSERT_TRUE(caught && WIFSIGNALED(status)) << "the run ended before it was killed:\n" << output;
            caughtOne = c.LeftWholeFiles ? c.LeftWholeFiles() : !WritersNamesUnder(checked).empty();
        }
        if (!caughtOne && c.MayMiss) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": no kill of " << c.Shots
                      << " came while its temporary stood\n";
            continue;
        }
        ASSERT_TRUE(caughtOne) << "the killed run left nothing to mend";
        const ProgramResult next = Run(args);
        EXPECT_EQ(next.ExitCode, 0) << next.Output;
        EXPECT_FALSE(Has(next.Output, "Cannot")) << next.Output;
        c.CheckData();
        const std::vector<std::string> left = WritersNamesUnder(checked);
        EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << (left.empty() ? "" : left[0]);
    }
}
