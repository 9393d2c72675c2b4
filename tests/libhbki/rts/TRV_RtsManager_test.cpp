// The real-time sync on real trees: each change script leaves the
// destination equal to the source; an unavailable destination postpones
// and later completes; a stop with pending work logs it and the next start
// completes the mirror; an overflow of the kernel's queue is answered by a
// rescan; the action manager's merges; the sync log's lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "monitors/TRV_FileSystemMonitor.h"
#include "rts/TRV_RtsAction.h"
#include "rts/TRV_RtsManager.h"
#include "rts/TRV_RtsWorker.h"
#include "settings/TRV_RtsOperation.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/Sanitizers.h"
#include "support/SparseFiles.h"
#include "support/TempDir.h"

using test_support::Eventually;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a change may take to reach the mirror: 2 s in an optimised
// build. The sanitizers' debug build runs several times slower, beside
// the other test shards on a 2-core CI machine (whose start the load
// average, a minute behind, does not show yet), so there the same cases
// get 30 s. On a machine with more runnable threads than processors the
// bound grows by the ratio of the two: the engine's threads wait for
// their turn.
#if defined(HBK_ADDRESS_SANITIZER) || !defined(__OPTIMIZE__)
constexpr std::chrono::milliseconds kMirrorTime = 30s;
#else
constexpr std::chrono::milliseconds kMirrorTime = 2s;
#endif

// (Read at each wait: the load changes while the tests run.)
// A tree's first rescan, or its settling after a stop: the tests' one
// wait bound, which only limits a test that fails.
constexpr std::chrono::milliseconds kSettleBound{test_support::kEventuallyBoundMs};

std::chrono::milliseconds MirrorBound()
{
    double load = 0;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (getloadavg(&load, 1) != 1 || processors <= 0 || load <= processors)
        return kMirrorTime;
    return std::chrono::milliseconds(static_cast<int64_t>(kMirrorTime.count() * load / processors));
}

void WriteRtsFile(const std::string& path, const std::string& content, std::ios::openmode mode = std::ios::trunc)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | mode);
    out << content;
}

// "name/" for directories, "name -> target" for links, "name mode=content"
// for files; sorted.
std::vector<std::string> RtsTree(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().string().substr(root.size() + 1);
        struct stat st {};
        lstat(it->path().c_str(), &st);
        if (S_ISLNK(st.st_mode))
            out.push_back(rel + " -> " + fs::read_symlink(it->path(), ec).string());
        else if (S_ISDIR(st.st_mode))
            out.push_back(rel + "/");
        else
            out.push_back(rel + " " + std::to_string(st.st_mode & 07777) + "=" + ReadWholeFile(it->path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What lstat tells of a tree, sorted: names, kinds, sizes, permission
// bits, the times of files and the targets of links (cheap enough to look
// at often while waiting; a copy carries its source's time).
std::vector<std::string> RtsStats(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        lstat(it->path().c_str(), &st);
        // A directory's kind alone: the engine makes them with its own mode.
        const mode_t mode = S_ISDIR(st.st_mode) ? (st.st_mode & S_IFMT) : st.st_mode;
        std::string line = it->path().string().substr(root.size() + 1) + " " + std::to_string(mode);
        if (S_ISLNK(st.st_mode))
            line += " -> " + fs::read_symlink(it->path(), ec).string();
        else if (!S_ISDIR(st.st_mode))
            line += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                    std::to_string(st.st_mtim.tv_nsec);
        out.push_back(std::move(line));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Waits until the two trees are equal (or the limit passes): the seconds
// until their names, kinds, sizes, modes and times were equal, once the
// contents were found equal too; -1 when they were not within the limit.
// With the engine, the trees are only looked at while it has nothing
// pending.
double WaitForMirror(const std::string& source, const std::string& dest, std::chrono::milliseconds limit,
                     TRV_RtsManager* engine = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        if (engine && engine->GetPendingOperations()) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        const auto look = Clock::now();
        if (RtsStats(source) == RtsStats(dest)) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (RtsTree(source) == RtsTree(dest))
                return seconds;
        }
        // Looking costs in proportion to the tree: at most a third of the
        // time goes to it.
        std::this_thread::sleep_for(std::max<Clock::duration>(20ms, 2 * (Clock::now() - look)));
    }
    return -1;
}

// What a failed wait leaves: the engine's pending work, the entries only
// one tree holds (counted by directory) and the first of them.
std::string MirrorDifference(const std::string& source, const std::string& dest, TRV_RtsManager* engine)
{
    const std::vector<std::string> from = RtsStats(source);
    const std::vector<std::string> to = RtsStats(dest);
    std::vector<std::string> missing;
    std::vector<std::string> extra;
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(missing));
    std::set_difference(to.begin(), to.end(), from.begin(), from.end(), std::back_inserter(extra));
    std::string text = std::to_string(engine->GetPendingOperations()) + " pending, " +
                       std::to_string(missing.size()) + " only in the source, " + std::to_string(extra.size()) +
                       " only in the destination";
    std::map<std::string, int> directories;
    for (const std::string& line : missing) {
        const std::string name = line.substr(0, line.find(' '));
        ++directories[name.substr(0, name.find_last_of('/'))];
    }
    for (const auto& [directory, count] : directories)
        text += "\n  in " + directory + ": " + std::to_string(count) + " missing";
    for (size_t i = 0; i < missing.size() && i < 5; ++i)
        text += "\n  source: " + missing[i];
    for (size_t i = 0; i < extra.size() && i < 5; ++i)
        text += "\n  destination: " + extra[i];
    return text;
}

// The configurations and one engine on a source and a destination.
class RtsRun {
public:
    explicit RtsRun(const TempDir& dir, uint32_t threads = 4)
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          Source(dir / "S"), Dest(dir / "D"), Logs(dir / "logs")
    {
        m_User.SetDataDirectory((dir / "state").c_str());
        fs::create_directories(Source);
        fs::create_directories(Dest);
        fs::create_directories(Logs);
        m_Operation.SetSourceDir(Source.c_str());
        m_Operation.SetDestDir(Dest.c_str());
        m_Operation.SetSyncThreads(threads);
        // Hidden and system items too, like a mirror should.
        m_Operation.SetCopyMetaData(m_Operation.GetCopyMetaData() | TRV_RTS_FLAG_HIDDEN_FILES | 0x1);
        m_Operation.SetSaveSyncLog(1);
        m_Operation.SetSyncLogDirectory(Logs.c_str());
        m_Operation.GetSyncLogOptions()->SetFormat(2);
        m_Operation.SetSaveTaskLog(1);
        m_Operation.SetTaskLogDirectory(Logs.c_str());
        m_Operation.SetSaveErrorLog(1);
        m_Operation.SetErrorLogDirectory(Logs.c_str());
    }
    TRV_RtsOperation* Operation() { return &m_Operation; }

    TRV_RtsManager* Start()
    {
        m_Engine = std::make_unique<TRV_RtsManager>(&m_Product, &m_User, &m_Params);
        if (!m_Engine->Init(&m_Operation, "Mirror Test") || !m_Engine->StartProcess())
            return nullptr;
        // The watches are in place once the monitor is active (the first
        // reading of the tree may still run: a change made meanwhile must
        // reach the mirror all the same).
        Eventually([&] { return strcmp(m_Engine->GetMonitor()->GetStatusString(), "Active") == 0; });
        return m_Engine.get();
    }
    uint32_t Stop()
    {
        m_Engine->StopProcess(1);
        return m_Engine->GetProcessStatus();
    }
    // Stops once nothing has been pending for 200 ms (a new file held back,
    // a copy that a rescan repeats, a late notification on its way): what
    // a stop finds pending is logged as an error.
    uint32_t StopWhenIdle()
    {
        for (int i = 0, idle = 0; i < 1000 && idle < 20; ++i) {
            idle = m_Engine->GetPendingOperations() ? 0 : idle + 1;
            std::this_thread::sleep_for(10ms);
        }
        return Stop();
    }
    TRV_RtsManager* Engine() { return m_Engine.get(); }
    // The errors of the last run (or of the engine given), a line each.
    std::string Errors(TRV_RtsManager* engine = nullptr)
    {
        std::string text;
        engine = engine ? engine : m_Engine.get();
        for (auto* node = engine->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            if (node->m_Item)
                text += std::string(node->m_Item->GetDescription() ? node->m_Item->GetDescription() : "") + " - " +
                        (node->m_Item->GetName() ? node->m_Item->GetName() : "") + "\n";
        return text;
    }
    // An engine that is never started (its action manager alone).
    std::unique_ptr<TRV_RtsManager> Idle()
    {
        auto engine = std::make_unique<TRV_RtsManager>(&m_Product, &m_User, &m_Params);
        engine->Init(&m_Operation, "Idle");
        return engine;
    }
    // A worker of the engine, to carry out one action at once.
    std::unique_ptr<TRV_RtsWorker> Worker(TRV_RtsManager* engine)
    {
        return std::make_unique<TRV_RtsWorker>(&m_Product, &m_User, engine);
    }
    std::string LogText(const std::string& prefix) const
    {
        std::string text;
        for (const auto& entry : fs::directory_iterator(Logs))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                text += ReadWholeFile(entry.path());
        return text;
    }

private:
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_RtsOperation m_Operation;
    std::unique_ptr<TRV_RtsManager> m_Engine;

public:
    const std::string Source;
    const std::string Dest;
    const std::string Logs;
};

struct RtsScript {
    const char* Name;
    std::function<void(const std::string&)> Before;  // the tree before the start
    std::function<void(const std::string&)> Change;  // while running
};

class RtsScriptTest : public ::testing::TestWithParam<RtsScript> {};

TEST_P(RtsScriptTest, LeavesTheMirrorEqual)
{
    TempDir dir;
    RtsRun run(dir);
    const RtsScript& script = GetParam();
    if (script.Before)
        script.Before(run.Source);
    ASSERT_NE(run.Start(), nullptr);
    ASSERT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0) << "initial rescan";
    script.Change(run.Source);
    const double seconds = WaitForMirror(run.Source, run.Dest, MirrorBound(), run.Engine());
    EXPECT_GE(seconds, 0) << script.Name << ": not mirrored within " << MirrorBound().count() << " ms\n"
                          << MirrorDifference(run.Source, run.Dest, run.Engine());
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_EQ(run.StopWhenIdle(), TRV_STATUS_COMPLETED) << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RtsScriptTest,
    ::testing::Values(
        RtsScript{"nested_mkdir", nullptr, [](const std::string& s) { fs::create_directories(s + "/a/b/c/d"); }},
        RtsScript{"write", nullptr, [](const std::string& s) { WriteRtsFile(s + "/new.txt", "hello"); }},
        RtsScript{"append", [](const std::string& s) { WriteRtsFile(s + "/log.txt", "one\n"); },
                  [](const std::string& s) { WriteRtsFile(s + "/log.txt", "two\n", std::ios::app); }},
        RtsScript{"rename_across_directories",
                  [](const std::string& s) {
                      WriteRtsFile(s + "/x/file.txt", "moving");
                      fs::create_directories(s + "/y");
                  },
                  [](const std::string& s) { fs::rename(s + "/x/file.txt", s + "/y/renamed.txt"); }},
        RtsScript{"delete_tree",
                  [](const std::string& s) {
                      WriteRtsFile(s + "/t/u/v.txt", "v");
                      WriteRtsFile(s + "/t/w.txt", "w");
                  },
                  [](const std::string& s) { fs::remove_all(s + "/t"); }},
        RtsScript{"chmod", [](const std::string& s) { WriteRtsFile(s + "/script.sh", "#!/bin/sh\n"); },
                  [](const std::string& s) { chmod((s + "/script.sh").c_str(), 0750); }},
        RtsScript{"blanks_and_newline", nullptr,
                  [](const std::string& s) {
                      WriteRtsFile(s + "/with blanks/and\nnewline.txt", "odd");
                      symlink("with blanks", (s + "/link to dir").c_str());
                  }},
        // A burst of new files in fifty new directories.
        RtsScript{"five_thousand_files_at_once", nullptr,
                  [](const std::string& s) {
                      for (int i = 0; i < 50; ++i)
                          fs::create_directories(s + "/burst/" + std::to_string(i));
                      for (int i = 0; i < 5000; ++i) {
                          std::ofstream out(s + "/burst/" + std::to_string(i % 50) + "/f" + std::to_string(i),
                                            std::ios::binary);
                          out << i;
                      }
                  }}),
    [](const ::testing::TestParamInfo<RtsScript>& info) { return std::string(info.param.Name); });

// An overflow of the kernel's queue (changes lost) is answered by reading
// the tree again, deletions included: what the destination got or lost
// behind the watch's back is put right.
TEST(RtsManager, OverflowRescansTheWholeTree)
{
    TempDir dir;
    RtsRun run(dir);
    WriteRtsFile(run.Source + "/keep.txt", "keep");
    ASSERT_NE(run.Start(), nullptr);
    ASSERT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0);
    WriteRtsFile(run.Dest + "/stray.txt", "not in the source");
    fs::remove(run.Dest + "/keep.txt");
    ReportCapture capture;
    run.Engine()->GetMonitor()->DoProcessNotice(TRV_FSMON_NOTICE_OVERFLOW, "The queue overflowed: changes were lost");
    EXPECT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0);
    EXPECT_EQ(run.StopWhenIdle(), TRV_STATUS_COMPLETED);
}

// The kernel's queue limit is read when a watch instance is made: set low
// for the moment the engine starts (root only), put back at once.
class SmallKernelQueue {
public:
    explicit SmallKernelQueue(int events)
    {
        std::ifstream in(kLimit);
        in >> m_Old;
        if (m_Old <= 0 || access(kLimit, W_OK) != 0)
            return;
        std::ofstream(kLimit) << events;
        m_Set = true;
    }
    ~SmallKernelQueue() { Restore(); }
    void Restore()
    {
        if (m_Set)
            std::ofstream(kLimit) << m_Old;
        m_Set = false;
    }
    bool IsSet() const { return m_Set; }

private:
    static constexpr const char* kLimit = "/proc/sys/fs/inotify/max_queued_events";
    int m_Old = 0;
    bool m_Set = false;
};

// A real overflow: a queue of 16 events cannot hold a burst, the kernel
// drops changes, and the rescan that answers it still completes the
// mirror. The limit is a setting of the whole machine: a monitor that
// another program (or test) starts meanwhile would get the small queue too,
// so this runs only when asked (HBK_TEST_MACHINE_SETTINGS=1) on a machine
// of its own; OverflowRescansTheWholeTree answers the same notice always.
TEST(RtsManager, AKernelQueueOverflowIsAnsweredByARescan)
{
    const char* asked = getenv("HBK_TEST_MACHINE_SETTINGS");
    if (!asked || std::string(asked) != "1")
        GTEST_SKIP() << "changes fs.inotify.max_queued_events for the whole machine: HBK_TEST_MACHINE_SETTINGS=1";
    TempDir dir;
    RtsRun run(dir);
    ReportCapture capture;
    TRV_RtsManager* engine = nullptr;
    {
        SmallKernelQueue limit(16);
        if (!limit.IsSet())
            GTEST_SKIP() << "the kernel's queue limit cannot be changed here";
        engine = run.Start();
        limit.Restore();
    }
    ASSERT_NE(engine, nullptr);
    ASSERT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0);
    for (int round = 0; round < 5 && !capture.Contains("Changes of the source directory were lost"); ++round) {
        for (int i = 0; i < 100; ++i)
            WriteRtsFile(run.Source + "/r" + std::to_string(round) + "/f" + std::to_string(i), std::to_string(i));
        capture.WaitFor("Changes of the source directory were lost", 200);
    }
    EXPECT_TRUE(capture.Contains("overflowed"));
    EXPECT_TRUE(capture.Contains("Changes of the source directory were lost"));
    EXPECT_GE(WaitForMirror(run.Source, run.Dest, MirrorBound(), run.Engine()), 0);
    EXPECT_EQ(run.StopWhenIdle(), TRV_STATUS_COMPLETED) << run.Errors();
}

// The monitor is "Active" only once every directory of the source is
// watched: a host (or a test) that starts changing the tree when it shows
// active must not make changes the watch cannot see yet.
TEST(RtsMonitor, IsActiveOnlyOnceTheTreeIsWatched)
{
    TempDir dir;
    RtsRun run(dir);
    fs::create_directories(run.Source + "/a/b");
    TRV_RtsChangeQueue queue;
    static TRV_RtsMonitor* s_Monitor = nullptr;
    static std::vector<std::string> s_StatusAtWatch;
    TRV_RtsMonitor monitor(nullptr, nullptr, &queue);
    s_Monitor = &monitor;
    s_StatusAtWatch.clear();
    const auto previous = TRV_FileSystemMonitor::ReplaceInotifyAddWatch([](int fd, const char* path, uint32_t mask) {
        s_StatusAtWatch.push_back(s_Monitor->GetStatusString());
        return inotify_add_watch(fd, path, mask);
    });
    const int started = monitor.StartProcess(run.Operation());
    TRV_FileSystemMonitor::ReplaceInotifyAddWatch(previous);
    ASSERT_EQ(started, 1);
    EXPECT_EQ(s_StatusAtWatch, std::vector<std::string>(3, "Idle"));
    EXPECT_STREQ(monitor.GetStatusString(), "Active");
    monitor.StopAll();
    EXPECT_STRNE(monitor.GetStatusString(), "Active");
    s_Monitor = nullptr;
}

// A FIFO, there at the start or made while the run watches, is made in the
// mirror with its permission bits under the setting "Sync System Files and
// Directories", and otherwise left out and named as such.
TEST(RtsManager, TheSystemFilesSettingMakesFifos)
{
    for (const bool system : {false, true}) {
        SCOPED_TRACE(system ? "with the setting" : "without it");
        TempDir dir;
        RtsRun run(dir);
        if (system)
            run.Operation()->SetCopyMetaData(run.Operation()->GetCopyMetaData() | TRV_RTS_FLAG_SYSTEM_FILES);
        WriteRtsFile(run.Source + "/a.txt", "a");
        ASSERT_EQ(mkfifo((run.Source + "/first").c_str(), 0640), 0);
        ASSERT_NE(run.Start(), nullptr);
        ASSERT_TRUE(Eventually([&] { return fs::exists(run.Dest + "/a.txt"); }));
        ASSERT_EQ(mkfifo((run.Source + "/later").c_str(), 0604), 0);
        WriteRtsFile(run.Source + "/b.txt", "b");
        ASSERT_TRUE(Eventually([&] { return fs::exists(run.Dest + "/b.txt"); }));
        run.StopWhenIdle();
        const std::string errors = run.Errors();
        for (const auto& [name, mode] : {std::pair<const char*, mode_t>{"first", 0640}, {"later", 0604}}) {
            SCOPED_TRACE(name);
            struct stat st {};
            const int found = lstat((run.Dest + "/" + name).c_str(), &st) == 0;
            // Its error line: the message, the error's text, the path.
            const size_t end = errors.find(" - " + run.Source + "/" + name + "\n");
            const size_t start = end == std::string::npos ? end : errors.rfind('\n', end);
            const bool named = end != std::string::npos &&
                               errors.compare(start == std::string::npos ? 0 : start + 1, 46,
                                              "Special File Left Out (FIFO, Socket or Device)") == 0;
            if (system) {
                ASSERT_TRUE(found);
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                EXPECT_EQ(st.st_mode & 07777, mode);
                EXPECT_FALSE(named) << errors;
            } else {
                EXPECT_FALSE(found);
                EXPECT_TRUE(named) << errors;
            }
        }
    }
}

// Hidden entries (names that begin with '.') and what lies in a hidden
// directory are left out unless the setting asks for them: at the first
// reading of the tree and when made while the run goes on; a file renamed
// to a hidden name leaves the mirror, a hidden directory renamed to a
// shown name enters it with what it holds. Each hidden entry is counted once and
// the count is in the results; with the setting everything is mirrored.
TEST(RtsManager, HiddenEntriesAreLeftOutAndCountedUnlessAskedFor)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "with the setting" : "without it");
        TempDir dir;
        RtsRun run(dir);
        auto holds = [](const std::string& path, const std::string& text) {
            return fs::exists(path) && ReadWholeFile(path) == text;
        };
        const uint32_t flags = run.Operation()->GetCopyMetaData() & ~TRV_RTS_FLAG_HIDDEN_FILES;
        run.Operation()->SetCopyMetaData(flags | (hidden ? TRV_RTS_FLAG_HIDDEN_FILES : 0));
        WriteRtsFile(run.Source + "/a.txt", "a");
        WriteRtsFile(run.Source + "/.profile", "before");
        WriteRtsFile(run.Source + "/.config/x.txt", "before");
        WriteRtsFile(run.Source + "/sub/shown.txt", "shown");
        WriteRtsFile(run.Source + "/.moved/inner.txt", "inner");
        ASSERT_NE(run.Start(), nullptr);
        // The first reading of the tree done before the changes.
        ASSERT_TRUE(Eventually([&] {
            return holds(run.Dest + "/sub/shown.txt", "shown") &&
                   (!hidden || holds(run.Dest + "/.moved/inner.txt", "inner")) &&
                   run.Engine()->GetPendingOperations() == 0;
        }));
        WriteRtsFile(run.Source + "/.new", "while running");
        WriteRtsFile(run.Source + "/.new", "again");
        WriteRtsFile(run.Source + "/.cache/y.txt", "while running");
        WriteRtsFile(run.Source + "/.config/z.txt", "while running");
        fs::rename(run.Source + "/sub/shown.txt", run.Source + "/sub/.shown.txt");
        fs::rename(run.Source + "/.moved", run.Source + "/moved");
        WriteRtsFile(run.Source + "/b.txt", "b");
        ASSERT_TRUE(Eventually([&] {
            return holds(run.Dest + "/b.txt", "b") && !fs::exists(run.Dest + "/sub/shown.txt") &&
                   holds(run.Dest + "/moved/inner.txt", "inner") &&
                   (!hidden || holds(run.Dest + "/.config/z.txt", "while running"));
        }));
        run.StopWhenIdle();
        if (hidden) {
            EXPECT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, nullptr), 0);
            EXPECT_EQ(run.Engine()->GetHiddenLeftOut(), 0u);
            continue;
        }
        std::vector<std::string> mirrored;
        for (const auto& entry : fs::recursive_directory_iterator(run.Dest))
            mirrored.push_back(entry.path().string().substr(run.Dest.size()));
        std::sort(mirrored.begin(), mirrored.end());
        EXPECT_EQ(mirrored, (std::vector<std::string>{"/a.txt", "/b.txt", "/moved", "/moved/inner.txt", "/sub"}));
        // .profile, .config, .moved, .new, .cache, sub/.shown.txt
        EXPECT_EQ(run.Engine()->GetHiddenLeftOut(), 6u);
        const char* said = run.Engine()->GetResults()->GetField("Hidden Entries Left Out");
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(std::string(said).rfind("6 (", 0), 0u) << said;
    }
}

// With the owner kept, a file's capabilities survive: the owner is set
// before the extended attributes, as a chown clears security.capability.
// A file there at the start, one moved in whole while the sync runs, and
// one made then whose owner and capability are set only after its copy was
// made (what a busy machine may do to any new file): the copy follows them.
TEST(RtsManager, FileCapabilitiesSurviveTheOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (chown, security.capability)";
    // cap_net_raw+ep: revision 2, effective; permitted bit 13.
    const unsigned char capability[20] = {0x01, 0x00, 0x00, 0x02, 0x00, 0x20};
    TempDir dir;
    RtsRun run(dir);
    run.Operation()->SetCopyMetaData(run.Operation()->GetCopyMetaData() | 0x2);
    const std::string names[] = {"first", "moved in", "later"};
    auto own = [&](const std::string& path) {
        ASSERT_EQ(chown(path.c_str(), 1234, 1235), 0);
        ASSERT_EQ(setxattr(path.c_str(), "security.capability", capability, sizeof(capability), 0), 0)
            << strerror(errno);
    };
    WriteRtsFile(run.Source + "/first", "first");
    own(run.Source + "/first");
    const std::string outside = dir.Path() + "/moved in";
    WriteRtsFile(outside, "moved in");
    own(outside);
    ASSERT_NE(run.Start(), nullptr);
    ASSERT_EQ(rename(outside.c_str(), (run.Source + "/moved in").c_str()), 0);
    WriteRtsFile(run.Source + "/later", "later");
    ASSERT_TRUE(Eventually([&] { return fs::exists(run.Dest + "/later"); }));
    own(run.Source + "/later");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string copy = run.Dest + "/" + name;
        struct stat st {};
        unsigned char got[64] = {};
        ssize_t length = -1;
        EXPECT_TRUE(Eventually([&] {
            length = getxattr(copy.c_str(), "security.capability", got, sizeof(got));
            return lstat(copy.c_str(), &st) == 0 && st.st_uid == 1234u && length == sizeof(capability);
        }));
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 1235u);
        EXPECT_EQ(length, static_cast<ssize_t>(sizeof(capability))) << strerror(errno);
        EXPECT_EQ(memcmp(got, capability, sizeof(capability)), 0);
    }
    run.StopWhenIdle();
    EXPECT_EQ(run.Engine()->GetRunState()->GetOwnersNotKept(), 0u);
}

// Without the owner setting a copy made as root is root's: the entries
// whose copy got another owner or group are counted, each once however
// often it is copied again.
TEST(RtsManager, OwnersNotKeptAreCountedOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (chown)";
    TempDir dir;
    RtsRun run(dir);
    WriteRtsFile(run.Source + "/theirs.txt", "1");
    WriteRtsFile(run.Source + "/mine.txt", "1");
    WriteRtsFile(run.Source + "/sub/x.txt", "1");
    ASSERT_EQ(chown((run.Source + "/theirs.txt").c_str(), 1234, 1235), 0);
    ASSERT_EQ(chown((run.Source + "/sub").c_str(), 0, 42), 0);
    ASSERT_NE(run.Start(), nullptr);
    ASSERT_TRUE(Eventually([&] { return fs::exists(run.Dest + "/sub/x.txt"); }));
    for (const char* text : {"22", "333"}) {
        WriteRtsFile(run.Source + "/theirs.txt", text);
        ASSERT_TRUE(Eventually([&] { return ReadWholeFile(run.Dest + "/theirs.txt") == text; }));
    }
    run.StopWhenIdle();
    EXPECT_EQ(run.Engine()->GetRunState()->GetOwnersNotKept(), 2u);  // theirs.txt, sub
    const char* said = run.Engine()->GetResults()->GetField("Owners and Groups Not Kept");
    ASSERT_NE(said, nullptr);
    EXPECT_STREQ(said, "2 entries; -copy_owner keeps them");
}

// A directory left unwatched (a system limit) ends the run with the
// message that names the limit: never a silently partial mirror.
TEST(RtsManager, AnUnwatchedDirectoryEndsTheRun)
{
    TempDir dir;
    RtsRun run(dir);
    ASSERT_NE(run.Start(), nullptr);
    ReportCapture capture;
    run.Engine()->GetMonitor()->DoProcessNotice(
        TRV_FSMON_NOTICE_LIMIT, "The limit fs.inotify.max_user_watches (8192) is reached: /x is not watched");
    Eventually([&] { return run.Engine()->GetProcessStatus() != TRV_STATUS_RUNNING; });
    EXPECT_EQ(run.Stop(), TRV_STATUS_FAILED);
    EXPECT_NE(run.Engine()->GetStatusString().find("max_user_watches"), std::string::npos);
}

// Setting the immutable flag makes a directory unwritable for root too.
int SetImmutable(const std::string& path, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return 0;
    int flags = 0;
    int ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// The destination unwritable in the middle of a burst: the copies are
// postponed, retried (every second here) and all arrive once it is back.
TEST(RtsManager, AnUnavailableDestinationPostponesThenCompletes)
{
    TempDir dir;
    RtsRun run(dir);
    run.Operation()->SetMaxRetryDelay(1);
    fs::create_directories(run.Source + "/in");
    ASSERT_NE(run.Start(), nullptr);
    ASSERT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0);
    for (int i = 0; i < 100; ++i)
        WriteRtsFile(run.Source + "/in/f" + std::to_string(i), std::to_string(i));
    if (!SetImmutable(run.Dest + "/in", true))
        GTEST_SKIP() << "the file system keeps no immutable flag here";
    for (int i = 100; i < 200; ++i)
        WriteRtsFile(run.Source + "/in/f" + std::to_string(i), std::to_string(i));
    EXPECT_TRUE(Eventually([&] { return run.Engine()->GetActionManager()->GetPostponedActions() > 0; }));
    SetImmutable(run.Dest + "/in", false);
    // The next retry is due within a second, and the manager looks for due
    // retries once a second.
    EXPECT_GE(WaitForMirror(run.Source, run.Dest, MirrorBound() + 2s, run.Engine()), 0)
        << run.Engine()->GetPendingOperations() << " pending\n"
        << run.Errors();
    EXPECT_EQ(run.StopWhenIdle(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(run.Engine()->GetProcessLog()->GetErrorCount(), 0u);
    // The sync log shows the retries and then the copies.
    const std::string log = run.LogText("harbrook_rtsync_actions_");
    EXPECT_NE(log.find("PENDING, Copy File"), std::string::npos);
    EXPECT_NE(log.find("READY, Copy File"), std::string::npos);
}

TEST(RtsManager, AStopWithPendingWorkLogsItAndTheNextStartCompletes)
{
    TempDir dir;
    RtsRun run(dir, 1);
    ASSERT_NE(run.Start(), nullptr);
    if (!SetImmutable(run.Dest, true))
        GTEST_SKIP() << "the file system keeps no immutable flag here";
    for (int i = 0; i < 20; ++i)
        WriteRtsFile(run.Source + "/p" + std::to_string(i), "pending");
    Eventually([&] {
        return run.Engine()->GetPendingOperations() != 0 || run.Engine()->GetActionManager()->GetPostponedActions() != 0;
    });
    const uint32_t status = run.Stop();
    SetImmutable(run.Dest, false);
    EXPECT_EQ(status, TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_GT(run.Engine()->GetUnsyncedActions(), 0u);
    EXPECT_NE(run.LogText("harbrook_rtsync_errors_").find("Not Synchronized Before the Stop"), std::string::npos);
    EXPECT_NE(RtsTree(run.Source), RtsTree(run.Dest));
    ASSERT_NE(run.Start(), nullptr);
    EXPECT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0);
    EXPECT_EQ(run.StopWhenIdle(), TRV_STATUS_COMPLETED);
}

TEST(RtsManager, RefusesWhatCannotRun)
{
    TempDir dir;
    struct Case {
        const char* Name;
        std::function<void(RtsRun&)> Set;
        const char* Message;
    };
    const Case cases[] = {
        {"no worker", [](RtsRun& r) { r.Operation()->SetSyncThreads(0); }, "SyncThreads"},
        {"nested", [](RtsRun& r) { r.Operation()->SetDestDir((r.Source + "/inside").c_str()); }, "holds the other"},
        {"no source", [](RtsRun& r) { r.Operation()->SetSourceDir((r.Source + "/missing").c_str()); }, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir each;
        RtsRun run(each);
        c.Set(run);
        ReportCapture capture;
        EXPECT_EQ(run.Start(), nullptr);
        EXPECT_TRUE(capture.Contains(c.Message));
    }
}

// The merges of the action manager, one queue at a time.
// A link planted inside the destination while the sync runs (where a
// mirrored directory was) is no way out of it: a copy, a new directory
// or a link copied there replace the link by a directory, as rsync -a
// does; a rename or a deletion under it is refused with the true reason.
// The directory the link points at is as it was.
TEST(RtsManager, LinksInsideTheDestinationAreNoWayOut)
{
    struct PlantedCase {
        const char* Name;
        std::function<void(const std::string&)> Change;  // in the source
        const char* Made;  // below D/sub once done ("" when the action is refused)
    };
    const PlantedCase cases[] = {
        {"copy", [](const std::string& s) { WriteRtsFile(s + "/sub/new.txt", "new"); }, "new.txt"},
        {"mkdir", [](const std::string& s) { fs::create_directory(s + "/sub/newdir"); }, "newdir"},
        {"copy_link", [](const std::string& s) { symlink("a.txt", (s + "/sub/lnk").c_str()); }, "lnk"},
        {"rename", [](const std::string& s) { fs::rename(s + "/sub/a.txt", s + "/sub/c.txt"); }, ""},
        {"delete", [](const std::string& s) { fs::remove(s + "/sub/a.txt"); }, ""},
    };
    for (const PlantedCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TempDir dir;
        RtsRun run(dir);
        WriteRtsFile(run.Source + "/sub/a.txt", "source's");
        const std::string victim = dir / "victim";
        WriteRtsFile(victim + "/a.txt", "victim's");
        ASSERT_NE(run.Start(), nullptr);
        ASSERT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0) << "initial rescan";
        fs::remove_all(run.Dest + "/sub");
        fs::create_directory_symlink(victim, run.Dest + "/sub");
        test.Change(run.Source);
        const std::string made = run.Dest + "/sub/" + test.Made;
        EXPECT_TRUE(Eventually([&] {
            if (run.Engine()->GetPendingOperations())
                return false;
            if (*test.Made)
                return !fs::is_symlink(run.Dest + "/sub") && fs::exists(fs::symlink_status(made));
            return run.Engine()->GetProcessLog()->GetErrorCount() > 0;
        })) << run.Errors();
        EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1) << run.Errors();
        EXPECT_EQ(ReadWholeFile(victim + "/a.txt"), "victim's") << run.Errors();
        if (!*test.Made) {
            EXPECT_NE(run.Errors().find("symbolic link"), std::string::npos) << run.Errors();
        }
        run.Stop();
    }
}

// A directory of the source exchanged for a link to one elsewhere by the
// time the action that makes its copy runs lends the copy nothing of that
// one (neither its mode nor its extended attributes), and the run says so.
TEST(RtsManager, ADirectoryExchangedForALinkLendsTheMirrorNothing)
{
    TempDir dir;
    RtsRun run(dir);
    const std::string elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_EQ(chmod(elsewhere.c_str(), 0711), 0);
    const bool xattrs = setxattr(elsewhere.c_str(), "user.hbk", "outside", 7, 0) == 0;
    fs::create_directory_symlink(elsewhere, run.Source + "/d");
    std::unique_ptr<TRV_RtsManager> engine = run.Idle();
    std::unique_ptr<TRV_RtsWorker> worker = run.Worker(engine.get());
    TRV_RtsAction action;
    action.ActionType = TRV_RTS_ACTION_CREATE_DIR;
    action.SourceName = run.Source + "/d";
    action.DestName = run.Dest + "/d";
    int postpone = 0;
    uint32_t error = 0;
    EXPECT_EQ(worker->ExecuteSyncAction(&action, &postpone, &error), 1);
    struct stat made {};
    ASSERT_EQ(lstat(action.DestName.c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_NE(made.st_mode & 07777, 0711u);
    char value[16];
    if (xattrs)
        EXPECT_LT(getxattr(action.DestName.c_str(), "user.hbk", value, sizeof(value)), 0);
    EXPECT_NE(run.Errors(engine.get()).find("Cannot Copy Directory Meta Data"), std::string::npos)
        << run.Errors(engine.get());
}

// The mirror converges whatever stands at a name in the destination: a
// link to a file, a dangling link, a link to a directory and a FIFO where
// the source has a file, and a file where it has a directory, are
// replaced (never followed) by the first reading of the tree; what a link
// named is untouched.
TEST(RtsManager, WhateverStandsAtANameIsReplaced)
{
    TempDir dir;
    RtsRun run(dir);
    const std::string other = dir / "other";
    WriteRtsFile(other + "/o.txt", "outside");
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;  // the destination's entry
    } cases[] = {
        {"link_to_file", [&](const std::string& p) { fs::create_symlink(other + "/o.txt", p); }},
        {"dangling_link", [&](const std::string& p) { fs::create_symlink(other + "/none", p); }},
        {"link_to_dir", [&](const std::string& p) { fs::create_directory_symlink(other, p); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"file_for_dir", [](const std::string& p) { WriteRtsFile(p, "a file"); }},
    };
    for (const auto& c : cases) {
        const std::string name = c.Name;
        WriteRtsFile(run.Source + "/" + name + (name == "file_for_dir" ? "/inner.txt" : ""), "source " + name);
        c.Make(run.Dest + "/" + name);
    }
    ASSERT_NE(run.Start(), nullptr);
    EXPECT_GE(WaitForMirror(run.Source, run.Dest, kSettleBound, run.Engine()), 0) << run.Errors();
    run.StopWhenIdle();
    EXPECT_EQ(run.Errors(), "");
    EXPECT_EQ(ReadWholeFile(other + "/o.txt"), "outside");
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
}

TEST(RtsActionManager, MergesQueuedActions)
{
    TempDir dir;
    RtsRun run(dir);
    auto engine = run.Idle();
    TRV_RtsActionManager* manager = engine->GetActionManager();
    auto data = [](int32_t type, const std::string& source, const std::string& dest, const std::string& next = "") {
        tagTRV_RTS_ACTION_DATA d;
        d.ActionType = type;
        d.SourceName = source;
        d.DestName = dest;
        d.NewSourceName = next;
        return d;
    };
    const auto copy = data(TRV_RTS_ACTION_COPY_FILE, "/s/a", "/d/a");
    EXPECT_EQ(manager->AddAction(&copy), 1);
    EXPECT_EQ(manager->AddAction(&copy), 0);  // the second copy of one file is dropped
    const auto rename = data(TRV_RTS_ACTION_RENAME_FILE, "/d/a", "/d/b", "/s/b");
    EXPECT_EQ(manager->AddAction(&rename), 0);  // merged: the copy writes the new name
    TRV_RtsAction* action = nullptr;
    ASSERT_EQ(manager->GetNextAction(&action, 0), 1);
    EXPECT_EQ(action->ActionType, TRV_RTS_ACTION_COPY_FILE);
    EXPECT_EQ(action->SourceName, "/s/b");
    EXPECT_EQ(action->DestName, "/d/b");
    // While a worker has it, a second action on the same path waits.
    const auto again = data(TRV_RTS_ACTION_COPY_FILE, "/s/b", "/d/b");
    EXPECT_EQ(manager->AddAction(&again), 1);
    TRV_RtsAction* second = nullptr;
    EXPECT_EQ(manager->GetNextAction(&second, 0), 0);
    // A postponement is refused when a newer action for the path waits.
    EXPECT_EQ(manager->PostponeAction(action, 16), 0);
    action->ActionStatus = TRV_STATUS_FAILED;
    manager->ReleaseAction(action);
    ASSERT_EQ(manager->GetNextAction(&second, 0), 1);
    const auto remove = data(TRV_RTS_ACTION_DELETE_FILE, "", "/d/c");
    const auto copyC = data(TRV_RTS_ACTION_COPY_FILE, "/s/c", "/d/c");
    EXPECT_EQ(manager->AddAction(&copyC), 1);
    EXPECT_EQ(manager->AddAction(&remove), 0);  // the queued copy becomes the delete
    TRV_RtsAction* third = nullptr;
    ASSERT_EQ(manager->GetNextAction(&third, 0), 1);
    EXPECT_EQ(third->ActionType, TRV_RTS_ACTION_DELETE_FILE);
    second->ActionStatus = third->ActionStatus = TRV_STATUS_COMPLETED;
    manager->ReleaseAction(second);
    manager->ReleaseAction(third);
}

// A postponed copy waits its delay in seconds, growing with each retry up
// to the maximum.
TEST(RtsAction, RetryDelayGrowsInSeconds)
{
    TRV_RtsAction action;
    action.Postpone(0, 2, 5, 16);
    EXPECT_EQ(action.RetryTime, 20000000u);
    action.Postpone(0, 2, 5, 16);
    EXPECT_EQ(action.RetryTime, 40000000u);
    action.Postpone(0, 2, 5, 16);
    EXPECT_EQ(action.RetryTime, 50000000u);
    EXPECT_EQ(action.RetryCount, 3u);
    EXPECT_FALSE(action.IsRetryDue(49999999));
    EXPECT_TRUE(action.IsRetryDue(50000000));
}

TEST(RtsLog, LinesInTextAndCsv)
{
    TRV_RtsAction copy;
    copy.ActionId = 7;
    copy.ActionType = TRV_RTS_ACTION_COPY_FILE;
    copy.ActionStatus = 1;
    copy.FileSize = 1234;
    copy.ProcessTime = 0.5;
    copy.TransferRate = 12.3456;
    copy.SourceName = "/s/a, b";
    copy.DestName = "/d/a, b";
    const std::string text = TRV_RtsLog::BuildActionStringText(&copy);
    EXPECT_EQ(text.substr(0, 9), "00000007 ");
    EXPECT_NE(text.find("READY    Copy File"), std::string::npos) << text;
    EXPECT_NE(text.find("0.50 Sec"), std::string::npos);
    EXPECT_NE(text.find("12.35 MB/Sec"), std::string::npos);
    EXPECT_NE(text.find("/s/a, b --> /d/a, b"), std::string::npos);
    const std::string csv = TRV_RtsLog::BuildActionStringCsv(&copy);
    EXPECT_NE(csv.find(", READY, Copy File, 1234, 0.500, 12.346, \"/s/a, b\", \"/d/a, b\""), std::string::npos)
        << csv;
    TRV_RtsAction remove;
    remove.ActionType = TRV_RTS_ACTION_DELETE_FILE;
    remove.ActionStatus = 0;
    remove.FileSize = 1234;
    remove.DestName = "/d/x";
    EXPECT_NE(TRV_RtsLog::BuildActionStringCsv(&remove).find(", ERROR, Delete File, 1234, NA, NA, /d/x"),
              std::string::npos);
    remove.ActionType = 9;
    EXPECT_EQ(TRV_RtsLog::BuildActionStringText(&remove), "");
}

}  // namespace

// A bit-level update in place keeps the holes of a sparse source: a page
// rewritten in the middle of an 8 MiB file with three pages of data leaves
// the mirror with the source's bytes and no more space than the source.
TEST(RtsManager, BitLevelUpdateKeepsTheSourcesHoles)
{
    TempDir dir;
    if (!test_support::HolesKept(dir.Path()))
        GTEST_SKIP() << "the temporary directory's file system keeps no holes";
    RtsRun run(dir);
    const std::string source = run.Source + "/sparse.bin";
    const std::string copy = run.Dest + "/sparse.bin";
    constexpr uint64_t kSize = 8u << 20;
    constexpr uint64_t kPage = 4096;
    const uint64_t pages[] = {0, (3u << 20) + 2 * kPage, kSize - kPage};
    for (uint64_t page : pages)
        ASSERT_TRUE(test_support::ChangeSparseFile(source, kSize, page, std::string(kPage, 'd')));
    run.Operation()->SetCopyMetaData(run.Operation()->GetCopyMetaData() | TRV_RTS_FLAG_BIT_LEVEL);
    ASSERT_NE(run.Start(), nullptr);
    using test_support::ReadInOnePiece;
    ASSERT_TRUE(Eventually([&] { return ReadInOnePiece(copy) == ReadInOnePiece(source); }));
    ASSERT_TRUE(test_support::ChangeSparseFile(source, kSize, pages[1] + 10, std::string(kPage / 2, 'y')));
    const std::string changed = ReadInOnePiece(source);
    ASSERT_TRUE(Eventually([&] { return ReadInOnePiece(copy) == changed; })) << run.Errors();
    run.StopWhenIdle();
    EXPECT_EQ(run.Errors(), "");
    const int64_t from = test_support::AllocatedBlocks(source);
    const int64_t to = test_support::AllocatedBlocks(copy);
    EXPECT_LE(to, from + 16) << "blocks of the copy " << to << ", of the source " << from;
}
