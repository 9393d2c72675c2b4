// A run stopped at each named step of its deletions, replacements, tree
// removals and copies (the program stops itself there, HARBROOK_TEST_STOP_AT,
// so that the signal lands exactly at that step), by SIGKILL, SIGTERM or
// SIGHUP, and then run once more with the same command: no name the run
// made aside or wrote to is left in either tree, nothing the user deleted
// comes back, no edit is lost, a mount stays under its own name, and a
// terminate or hang-up ends the run in order (its summary printed). The
// same on a FUSE file system without the rename flags (bindfs), where it
// can be mounted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/BindMount.h"
#include "support/KillTestSupport.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name a run of this system makes aside or writes to before its rename.
bool IsRunsName(const std::string& name)
{
    return name.rfind(".hbk-deleting-", 0) == 0 || name.find(".hbk-tmp-") != std::string::npos ||
           EndsWith(name, ".hbkftc");
}

// Every such name under the roots (not into mounts below them).
std::vector<std::string> RunsNamesUnder(const std::vector<std::string>& roots)
{
    std::vector<std::string> found;
    for (const std::string& root : roots) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (IsRunsName(it->path().filename().string()))
                found.push_back(it->path().string());
        }
    }
    return found;
}

// The regular files below root by their path there, with their contents.
std::map<std::string, std::string> FilesBelow(const std::string& root)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec))
            files[fs::relative(it->path(), root).string()] = ReadWholeFile(it->path().string());
    }
    return files;
}

// Whether some file below the roots holds the text.
bool SomeFileHolds(const std::vector<std::string>& roots, const std::string& text)
{
    for (const std::string& root : roots) {
        for (const auto& [path, content] : FilesBelow(root)) {
            if (content.find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

const char* SignalName(int signal)
{
    return signal == SIGKILL ? "SIGKILL" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// bindfs over a directory, mounted for the object's life in the test's
// own mount namespace (Reason() says why not, when it is not).
class BindFs {
public:
    BindFs(const std::string& backing, const std::string& point)
    {
        fs::create_directories(backing);
        fs::create_directories(point);
        if (system("command -v bindfs >/dev/null 2>&1") != 0) {
            m_Reason = "no bindfs (apt-get install bindfs)";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            m_Reason = "no /dev/fuse";
            return;
        }
        // hard_remove: a file removed while open goes, not under a hidden
        // name of FUSE's own; use_ino and no attribute cache: the files keep
        // their inodes and show their times as they are (a two-way record
        // compares them).
        const std::string command = "bindfs -o hard_remove,use_ino,attr_timeout=0,entry_timeout=0 '" + backing +
                                    "' '" + point + "' >/dev/null 2>&1";
        struct stat before {};
        stat(point.c_str(), &before);
        if (system(command.c_str()) != 0) {
            m_Reason = "bindfs could not mount (no FUSE here)";
            return;
        }
        struct stat after {};
        if (stat(point.c_str(), &after) != 0 || after.st_dev == before.st_dev) {
            m_Reason = "bindfs mounted nothing";
            return;
        }
        m_Point = point;
    }
    ~BindFs()
    {
        if (!m_Point.empty())
            umount2(m_Point.c_str(), MNT_DETACH);
    }
    BindFs(const BindFs&) = delete;
    BindFs& operator=(const BindFs&) = delete;
    bool Mounted() const { return !m_Point.empty(); }
    const std::string& Reason() const { return m_Reason; }

private:
    std::string m_Point;
    std::string m_Reason;
};

// One row of the matrix: a model, the command that changes it, the steps it
// is stopped at and what must hold after one more run.
struct Row {
    const char* Name;
    // Makes the model below root (runs first syncs as needed); the command.
    std::function<std::vector<std::string>(const std::string& root)> Prepare;
    std::vector<std::string> Steps;
    // While the run is stopped (an edit through a descriptor opened before).
    std::function<void(const std::string& root, const std::string& step)> WhileStopped;
    // After one more run.
    std::function<void(const std::string& root)> Check;
    // The trees that must hold no name of a run.
    std::function<std::vector<std::string>(const std::string& root)> Trees;
    bool NeedsMounts = false;
    // The step a random stop picks, and how many times it is met at most.
    const char* RandomStep = "aside";
    int Times = 1;
};

class StoppedRunTest : public ProgramTest {
protected:
    struct Stopped {
        pid_t Pid = -1;
        int OutFd = -1;
        std::string Output;
        bool AtStep = false;
    };

    // Starts the command, stopped by itself at the step; AtStep false when
    // it ended without meeting it.
    Stopped StartStopped(const std::vector<std::string>& args, const std::string& step)
    {
        Stopped run;
        std::map<std::string, std::string> env = m_Env;
        env["HARBROOK_TEST_STOP_AT"] = step;
        run.Pid = SpawnCapturing(HBK_CLI_PROGRAM, args, env, {}, &run.OutFd);
        if (run.Pid < 0)
            return run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(run.Pid), &info, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == run.Pid) {
                run.AtStep = info.si_code == CLD_STOPPED;
                return run;
            }
            struct pollfd fd = {run.OutFd, POLLIN, 0};
            if (poll(&fd, 1, 10) > 0) {
                const ssize_t n = read(run.OutFd, buffer, sizeof(buffer));
                if (n > 0)
                    run.Output.append(buffer, static_cast<size_t>(n));
            }
        }
        return run;
    }

    // Sends the signal (and lets a stopped run go on with it); the wait
    // status once it ended, its output in run.
    int Finish(Stopped* run, int signal)
    {
        kill(run->Pid, signal);
        if (signal != SIGKILL)
            kill(run->Pid, SIGCONT);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char buffer[4096];
        for (;;) {
            struct pollfd fd = {run->OutFd, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                const ssize_t n = read(run->OutFd, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                run->Output.append(buffer, static_cast<size_t>(n));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the run did not end after " << SignalName(signal);
                kill(run->Pid, SIGKILL);
                break;
            }
        }
        close(run->OutFd);
        int status = 0;
        waitpid(run->Pid, &status, 0);
        return status;
    }

    // One case: the row's model, stopped at the step, the signal, one more
    // run, the checks. False when the run never met the step.
    bool RunCase(const Row& row, const std::string& root, const std::string& step, int signal)
    {
        SCOPED_TRACE(std::string(row.Name) + " at " + step + " by " + SignalName(signal));
        const std::vector<std::string> args = row.Prepare(root);
        Stopped run = StartStopped(args, step);
        if (run.Pid < 0) {
            ADD_FAILURE() << "not started";
            return false;
        }
        if (!run.AtStep) {
            Finish(&run, SIGKILL);
            ADD_FAILURE() << "the run never met the step: " << run.Output;
            return false;
        }
        if (row.WhileStopped)
            row.WhileStopped(root, step);
        const int status = Finish(&run, signal);
        if (signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << run.Output;
        } else {
            // A stop: ended by itself, its summary said.
            EXPECT_TRUE(WIFEXITED(status)) << status << run.Output;
            EXPECT_TRUE(Has(run.Output, "Status ")) << run.Output;
            // Nothing the run set aside is left under an aside name.
            for (const std::string& name : RunsNamesUnder(row.Trees(root)))
                EXPECT_EQ(name.find(".hbk-deleting-"), std::string::npos) << name << run.Output;
        }
        const ProgramResult next = Run(args);
        EXPECT_TRUE(Has(next.Output, "Completed")) << next.Output;
        EXPECT_FALSE(Has(next.Output, "Failed")) << next.Output;
        EXPECT_EQ(RunsNamesUnder(row.Trees(root)), std::vector<std::string>()) << next.Output;
        row.Check(root);
        return true;
    }

    // The rows: a two-way deletion, a two-way replacement whose old file
    // takes an edit through a descriptor opened before the run, a mirror's
    // removal of a tree with a mount and another user's file in it, a
    // mirror's copies, a move.
    std::vector<Row> Rows(bool withMounts)
    {
        std::vector<Row> rows;
        const auto twoWay = [](const std::string& root) {
            return std::vector<std::string>{"-sync", "-source", root + "/A", "-dest", root + "/B", "-sync_mode", "STW"};
        };
        const auto bothSides = [](const std::string& root) {
            return std::vector<std::string>{root + "/A", root + "/B"};
        };
        rows.push_back({"two-way deletion",
                        [this, twoWay](const std::string& root) {
                            for (int i = 0; i < 30; ++i)
                                WriteFile(root + "/A/d/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
                            for (int i = 0; i < 10; ++i)
                                WriteFile(root + "/A/d/gone/g" + std::to_string(i) + ".txt", "g" + std::to_string(i));
                            EXPECT_EQ(Run(twoWay(root)).ExitCode, 0);
                            // The user deletes a directory and a third of the files;
                            // an editor holds B's copies of them open.
                            fs::remove_all(root + "/A/d/gone");
                            for (int i = 0; i < 30; i += 3)
                                fs::remove(root + "/A/d/f" + std::to_string(i) + ".txt");
                            m_Editors.clear();
                            for (int i = 0; i < 30; i += 3)
                                m_Editors["d/f" + std::to_string(i) + ".txt"] = -1;
                            for (int i = 0; i < 10; ++i)
                                m_Editors["d/gone/g" + std::to_string(i) + ".txt"] = -1;
                            for (auto& [name, fd] : m_Editors)
                                fd = open((root + "/B/" + name).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                            m_Edited.clear();
                            return twoWay(root);
                        },
                        {"aside", "last-look", "unlink"},
                        [this](const std::string& root, const std::string& step) {
                            // The file the run is deleting, as its journal names it,
                            // takes an edit before the run's last look.
                            if (step != "aside" && step != "last-look")
                                return;
                            m_Edited = LastAsideName(root + "/B");
                            const auto editor = m_Editors.find(m_Edited);
                            ASSERT_TRUE(editor != m_Editors.end()) << m_Edited << " " << root;
                            EXPECT_EQ(write(editor->second, " EDIT", 5), 5);
                        },
                        [this](const std::string& root) {
                            for (auto& [name, fd] : m_Editors)
                                close(fd);
                            // Each deletion done but the one of the edited file,
                            // which is on both sides with its edit.
                            for (const std::string& side : {root + "/A", root + "/B"}) {
                                for (const auto& [name, fd] : m_Editors) {
                                    const std::string path = side + "/" + name;
                                    if (name == m_Edited) {
                                        EXPECT_TRUE(Has(ReadWholeFile(path), " EDIT")) << path;
                                    } else {
                                        EXPECT_FALSE(fs::exists(path)) << path;
                                    }
                                }
                                EXPECT_EQ(fs::exists(side + "/d/gone"), m_Edited.rfind("d/gone/", 0) == 0) << side;
                                for (int i = 1; i < 30; i += 3)
                                    EXPECT_EQ(ReadWholeFile(side + "/d/f" + std::to_string(i) + ".txt"),
                                              "file " + std::to_string(i));
                            }
                        },
                        bothSides,
                        false,
                        "unlink",
                        20});
        rows.push_back({"two-way replacement",
                        [this, twoWay](const std::string& root) {
                            for (int i = 0; i < 20; ++i)
                                WriteFile(root + "/A/r/f" + std::to_string(i) + ".txt", "old " + std::to_string(i));
                            EXPECT_EQ(Run(twoWay(root)).ExitCode, 0);
                            // A newer version on A; an editor holds B's file open.
                            WriteFile(root + "/A/r/f7.txt", "new seven");
                            SetUnixTimes(root + "/A/r/f7.txt", ::time(nullptr) + 5);
                            m_Editor = open((root + "/B/r/f7.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                            return twoWay(root);
                        },
                        {"exchange", "last-look", "unlink"},
                        [this](const std::string&, const std::string& step) {
                            // Checked already at the unlink: the one window no
                            // check sees, left out.
                            if (WantsEdit(step)) {
                                EXPECT_EQ(write(m_Editor, " EDIT", 5), 5);
                            }
                        },
                        [this](const std::string& root) {
                            close(m_Editor);
                            const std::vector<std::string> sides = {root + "/A", root + "/B"};
                            EXPECT_TRUE(SomeFileHolds(sides, "new seven"));
                            if (WantsEdit(m_LastStep)) {
                                EXPECT_TRUE(SomeFileHolds(sides, "old 7 EDIT")) << "the edit is lost";
                            }
                            for (int i = 0; i < 20; ++i) {
                                if (i != 7) {
                                    EXPECT_EQ(ReadWholeFile(root + "/B/r/f" + std::to_string(i) + ".txt"),
                                              "old " + std::to_string(i));
                                }
                            }
                        },
                        bothSides,
                        false,
                        "last-look",
                        1});
        if (withMounts) {
            rows.push_back(
                {"mirror tree removal",
                 [this](const std::string& root) {
                     WriteFile(root + "/src/keep.txt", "keep");
                     for (int i = 0; i < 24; ++i)
                         WriteFile(root + "/dst/big/f" + std::to_string(i) + ".txt", "x");
                     for (int i = 0; i < 12; ++i)
                         WriteFile(root + "/dst/big/sub/h" + std::to_string(i) + ".txt", "y");
                     // A mount in the tree, and another user's file in a
                     // sticky directory there.
                     WriteFile(root + "/disk/on-disk.txt", "mounted");
                     fs::create_directories(root + "/dst/big/s05");
                     m_Mounts.push_back(std::make_unique<BindMount>(root + "/disk", root + "/dst/big/s05"));
                     EXPECT_TRUE(m_Mounts.back()->Mounted());
                     fs::create_directories(root + "/dst/big/shared");
                     chmod((root + "/dst/big/shared").c_str(), 01777);
                     WriteFile(root + "/dst/big/shared/theirs.txt", "theirs");
                     EXPECT_EQ(chown((root + "/dst/big/shared/theirs.txt").c_str(), 4242, 4242), 0);
                     return std::vector<std::string>{"-sync", "-source", root + "/src", "-dest", root + "/dst",
                                                     "-sync_mode", "SD"};
                 },
                 {"aside", "crew:1", "crew:9"},
                 nullptr,
                 [](const std::string& root) {
                     EXPECT_EQ(ReadWholeFile(root + "/dst/big/s05/on-disk.txt"), "mounted");
                     EXPECT_EQ(ReadWholeFile(root + "/dst/big/shared/theirs.txt"), "theirs");
                     const std::vector<std::string> mounts = MountPointsBelow(root + "/dst");
                     EXPECT_EQ(mounts, std::vector<std::string>{root + "/dst/big/s05"});
                     EXPECT_FALSE(fs::exists(root + "/dst/big/f0.txt"));
                     EXPECT_FALSE(fs::exists(root + "/dst/big/sub"));
                     EXPECT_EQ(ReadWholeFile(root + "/dst/keep.txt"), "keep");
                 },
                 [](const std::string& root) {
                     return std::vector<std::string>{root + "/src", root + "/dst"};
                 },
                 true,
                 "crew",
                 30});
        }
        rows.push_back({"mirror copy",
                        [](const std::string& root) {
                            for (int i = 0; i < 24; ++i)
                                WriteFile(root + "/src/c/f" + std::to_string(i) + ".bin",
                                          std::string(8192, static_cast<char>('a' + i)));
                            fs::create_directories(root + "/dst");
                            return std::vector<std::string>{"-sync", "-source", root + "/src", "-dest",
                                                            root + "/dst", "-sync_mode", "SD"};
                        },
                        {"commit:1", "commit:12"},
                        nullptr,
                        [](const std::string& root) { EXPECT_EQ(FilesBelow(root + "/dst"), FilesBelow(root + "/src")); },
                        [](const std::string& root) {
                            return std::vector<std::string>{root + "/src", root + "/dst"};
                        },
                        false,
                        "commit",
                        24});
        if (withMounts) {
            rows.push_back({"move to another file system",
                            [this](const std::string& root) {
                                for (int i = 0; i < 16; ++i)
                                    WriteFile(root + "/msrc/f" + std::to_string(i) + ".bin",
                                              std::string(4096, static_cast<char>('k' + i)));
                                m_Moved = FilesBelow(root + "/msrc");
                                fs::create_directories(root + "/other");
                                m_Mounts.push_back(std::make_unique<ScratchMount>(root + "/other"));
                                EXPECT_TRUE(m_Mounts.back()->Mounted());
                                return std::vector<std::string>{"-move", "-dir", root + "/msrc", "-dest",
                                                                root + "/other"};
                            },
                            {"commit:1", "commit:8"},
                            nullptr,
                            [this](const std::string& root) {
                                EXPECT_EQ(FilesBelow(root + "/other/msrc"), m_Moved);
                                EXPECT_TRUE(FilesBelow(root + "/msrc").empty());
                            },
                            [](const std::string& root) {
                                return std::vector<std::string>{root + "/msrc", root + "/other"};
                            },
                            true,
                            "commit",
                            16});
        }
        return rows;
    }

    // Every row at every step by every signal, and a few stops picked at
    // random (a seeded step and count); below base. Counts the cases run.
    int RunMatrix(const std::string& base, bool withMounts, const std::vector<std::string>& onlyRows = {})
    {
        const int signals[] = {SIGKILL, SIGTERM, SIGHUP};
        std::mt19937 random(145);
        int cases = 0;
        for (const Row& row : Rows(withMounts)) {
            if (!onlyRows.empty() && std::find(onlyRows.begin(), onlyRows.end(), row.Name) == onlyRows.end())
                continue;
            std::vector<std::pair<std::string, int>> stops;
            for (const std::string& step : row.Steps) {
                for (int signal : signals)
                    stops.emplace_back(step, signal);
            }
            // Random instants: a step of the row met a random number of times.
            for (int i = 0; i < 2; ++i) {
                const std::string step = std::string(row.RandomStep) + ":" + std::to_string(1 + random() % row.Times);
                stops.emplace_back(step, signals[random() % 3]);
            }
            for (const auto& [step, signal] : stops) {
                const std::string root = base + "/" + std::to_string(cases++);
                fs::create_directories(root);
                m_LastStep = step;
                RunCase(row, root, step, signal);
                m_Mounts.clear();
            }
        }
        return cases;
    }

    // The original name (below root) of the last name the run's journal
    // recorded aside.
    std::string LastAsideName(const std::string& root)
    {
        // The pair's journal: the one written last (each case is a pair).
        std::string journal;
        fs::file_time_type latest{};
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(m_Dir / "config", ec)) {
            if (EndsWith(entry.path().string(), ".temps") && (journal.empty() || entry.last_write_time() > latest)) {
                journal = entry.path().string();
                latest = entry.last_write_time();
            }
        }
        std::ifstream in(journal);
        std::string line;
        std::string last;
        while (std::getline(in, line)) {
            if (line.rfind("S ", 0) == 0)
                last = line;
        }
        // "S <14 fields> <dir>\t<aside>\t<name>"
        const size_t tab = last.find('\t');
        const size_t nameAt = last.rfind('\t');
        size_t dirAt = 0;
        for (int field = 0; field < 14 && dirAt != std::string::npos; ++field)
            dirAt = last.find(' ', dirAt) + 1;
        if (tab == std::string::npos || dirAt == 0 || dirAt > tab)
            return std::string();
        const std::string path = last.substr(dirAt, tab - dirAt) + "/" + last.substr(nameAt + 1);
        return path.compare(0, root.size() + 1, root + "/") == 0 ? path.substr(root.size() + 1) : path;
    }

    bool WantsEdit(const std::string& step) const { return step.rfind("unlink", 0) != 0; }

    int m_Editor = -1;
    std::map<std::string, int> m_Editors;
    std::string m_Edited;
    std::string m_LastStep;
    std::map<std::string, std::string> m_Moved;
    std::vector<std::unique_ptr<ScratchMount>> m_Mounts;
};

}  // namespace

TEST_F(StoppedRunTest, ARunStoppedAtAnyStepLeavesNothingTheNextRunCannotSettle)
{
    PrivateMounts mounts;
    const bool withMounts = mounts.Active() && geteuid() == 0;
    if (!withMounts)
        std::cout << "[ INFO     ] the rows with mounts left out: no mount namespace of its own here" << std::endl;
    const int cases = RunMatrix(m_Dir / "m", withMounts);
    std::cout << "[ INFO     ] " << cases << " stopped runs" << std::endl;
}

TEST_F(StoppedRunTest, OnAFileSystemWithoutTheRenameFlags)
{
    PrivateMounts mounts;
    if (!mounts.Active() || geteuid() != 0)
        GTEST_SKIP() << "no mount namespace of its own here (root only)";
    BindFs fuse(m_Dir / "backing", m_Dir / "fuse");
    if (!fuse.Mounted())
        GTEST_SKIP() << fuse.Reason();
    // Its replacements are refused there before any name is made aside
    // (the file looked at again is not the one listed): no row of their own.
    const int cases = RunMatrix(m_Dir / "fuse", false, {"two-way deletion", "mirror copy"});
    std::cout << "[ INFO     ] " << cases << " stopped runs on bindfs" << std::endl;
}

// A two-way run killed while its copy's temporary is half written (a named
// one: on a file system without unnamed files, bindfs); the user renames
// the directory it was in. The next run knows the temporary under the new
// name (its directory was recorded by device and inode) and removes it
// there: it never becomes a user's file on either side.
TEST_F(StoppedRunTest, AKilledRunsTemporaryStaysItsRecordsInARenamedDirectory)
{
    PrivateMounts mounts;
    if (!mounts.Active() || geteuid() != 0)
        GTEST_SKIP() << "no mount namespace of its own here (root only)";
    BindFs fuse(m_Dir / "backing", m_Dir / "fuse");
    if (!fuse.Mounted())
        GTEST_SKIP() << fuse.Reason();
    const std::string a = m_Dir / "A";
    const std::string b = m_Dir / "fuse/B";
    WriteFile(a + "/keep.txt", "keep");
    const std::vector<std::string> args = {"-sync", "-source", a, "-dest", b, "-sync_mode", "STW"};
    ASSERT_EQ(Run(args).ExitCode, 0);
    WriteFile(a + "/d/big.bin", std::string(256 * 1024, 'b'));
    Stopped run = StartStopped(args, "commit");
    ASSERT_TRUE(run.AtStep) << run.Output;
    Finish(&run, SIGKILL);
    ASSERT_EQ(RunsNamesUnder({b + "/d"}).size(), 1u);
    fs::rename(b + "/d", b + "/e");
    const ProgramResult next = Run(args);
    EXPECT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_EQ(RunsNamesUnder({a, b}), std::vector<std::string>()) << next.Output;
    EXPECT_EQ(ReadWholeFile(b + "/d/big.bin"), std::string(256 * 1024, 'b'));
    EXPECT_TRUE(Has(next.Output, "Temporaries Of A Killed Run Removed")) << next.Output;
}
