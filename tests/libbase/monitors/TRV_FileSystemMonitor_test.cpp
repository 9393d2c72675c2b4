#include "monitors/TRV_FileSystemMonitor.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "support/Eventually.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using FsChange = std::pair<uint32_t, std::string>;

// Every detect flag.
constexpr uint32_t kFsAllFlags = 0x17F;

// Collects the changes and notices of a monitor; waits for a count of them.
class FsChangeSink {
public:
    static int OnChange(tagTRV_FSMON_CHANGE* change, void* context)
    {
        auto* sink = static_cast<FsChangeSink*>(context);
        std::lock_guard<std::mutex> lock(sink->m_Lock);
        sink->m_Changes.emplace_back(change->ChangeType, change->Path);
        sink->m_Ready.notify_all();
        return 1;
    }
    static void OnNotice(uint32_t kind, const char* message, void* context)
    {
        auto* sink = static_cast<FsChangeSink*>(context);
        std::lock_guard<std::mutex> lock(sink->m_Lock);
        sink->m_Notices.emplace_back(kind, message);
    }
    // The changes once there are count of them (or after the tests' wait
    // bound).
    std::vector<FsChange> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Ready.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs),
                         [&] { return m_Changes.size() >= count; });
        return m_Changes;
    }
    // Whether a change of the type and path came (within the tests' wait
    // bound).
    bool WaitForChange(uint32_t type, const std::string& path)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Ready.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs), [&] {
            return std::find(m_Changes.begin(), m_Changes.end(), FsChange(type, path)) != m_Changes.end();
        });
    }
    std::vector<FsChange> Notices()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Notices;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::vector<FsChange> m_Changes;
    std::vector<FsChange> m_Notices;
};

void WriteFsFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

TEST(TRV_FileSystemMonitor, ReportsEachKindOfChangeOnceWithItsType)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root + "/a");
    fs::create_directories(root + "/b");
    WriteFsFile(root + "/old.txt", "x");
    WriteFsFile(root + "/a/moved.txt", "y");
    WriteFsFile(root + "/gone.txt", "z");
    WriteFsFile(dir / "outside.txt", "o");
    FsChangeSink sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&FsChangeSink::OnChange, &sink, &FsChangeSink::OnNotice), 1);
    EXPECT_EQ(monitor.GetWatchCount(), 3u);

    WriteFsFile(root + "/new.txt", "hello");          // created (its first writes belong to it)
    chmod((root + "/old.txt").c_str(), 0600);          // modified (attributes)
    fs::rename(root + "/old.txt", root + "/renamed.txt");  // renamed, renamed to
    fs::rename(root + "/a/moved.txt", root + "/b/moved.txt");
    fs::remove(root + "/gone.txt");                    // deleted
    fs::rename(dir / "outside.txt", root + "/inside.txt");  // moved in: created
    const std::vector<FsChange> expected = {
        {TRV_FSMON_CREATED, root + "/new.txt"},          {TRV_FSMON_MODIFIED, root + "/old.txt"},
        {TRV_FSMON_RENAMED, root + "/old.txt"},          {TRV_FSMON_RENAMED_TO, root + "/renamed.txt"},
        {TRV_FSMON_RENAMED, root + "/a/moved.txt"},      {TRV_FSMON_RENAMED_TO, root + "/b/moved.txt"},
        {TRV_FSMON_DELETED, root + "/gone.txt"},         {TRV_FSMON_CREATED, root + "/inside.txt"},
    };
    EXPECT_EQ(sink.WaitFor(expected.size()), expected);

    // A file written later gives one modified change for the write.
    {
        std::ofstream out(root + "/renamed.txt", std::ios::app);
        out << "more";
        out.flush();
        out << "and more";
    }
    auto changes = sink.WaitFor(expected.size() + 1);
    ASSERT_EQ(changes.size(), expected.size() + 1);
    EXPECT_EQ(changes.back(), FsChange(TRV_FSMON_MODIFIED, root + "/renamed.txt"));
    monitor.StopAll();
    EXPECT_EQ(monitor.GetProcessStatus(), TRV_STATUS_COMPLETED);
}

TEST(TRV_FileSystemMonitor, NewDirectoryFilledAtOnceIsWatchedAndItsItemsReported)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root);
    FsChangeSink sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&FsChangeSink::OnChange, &sink, nullptr), 1);
    // Made elsewhere and moved in whole: its contents were never created
    // under the watch. mkdir -p then fill: items may precede the watch.
    fs::create_directories(root + "/p/q");
    WriteFsFile(root + "/p/q/deep.txt", "d");
    WriteFsFile(root + "/p/top.txt", "t");
    auto changes = sink.WaitFor(4);
    std::vector<std::string> created;
    for (const auto& [type, path] : changes) {
        EXPECT_EQ(type, TRV_FSMON_CREATED) << path;
        created.push_back(path);
    }
    std::sort(created.begin(), created.end());
    EXPECT_EQ(created, (std::vector<std::string>{root + "/p", root + "/p/q", root + "/p/q/deep.txt",
                                                 root + "/p/top.txt"}));
    // The new directories are watched: a later change inside is seen.
    fs::remove(root + "/p/q/deep.txt");
    changes = sink.WaitFor(5);
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.back(), FsChange(TRV_FSMON_DELETED, root + "/p/q/deep.txt"));
    // A directory renamed within the tree keeps its watch under the new path.
    fs::rename(root + "/p", root + "/r");
    WriteFsFile(root + "/r/q/after.txt", "a");
    changes = sink.WaitFor(8);
    ASSERT_EQ(changes.size(), 8u);
    EXPECT_EQ(changes[5], FsChange(TRV_FSMON_RENAMED, root + "/p"));
    EXPECT_EQ(changes[6], FsChange(TRV_FSMON_RENAMED_TO, root + "/r"));
    EXPECT_EQ(changes[7], FsChange(TRV_FSMON_CREATED, root + "/r/q/after.txt"));
}

TEST(TRV_FileSystemMonitor, FileClosedAfterFoldedWritesIsReportedWithWriteClose)
{
    // The writes of a new file belong to its creation; an owner copying
    // files asks for a last change at the close, so that a copy made at the
    // creation (or at the first write) is made again with the final content.
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root);
    FsChangeSink sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags | TRV_FSMON_WRITE_CLOSE, 1, nullptr);
    ASSERT_EQ(monitor.Start(&FsChangeSink::OnChange, &sink, nullptr), 1);
    const std::string path = root + "/burst.bin";
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'b');
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    close(fd);
    const auto changes = sink.WaitFor(2);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.front(), FsChange(TRV_FSMON_CREATED, path));
    EXPECT_EQ(changes.back(), FsChange(TRV_FSMON_MODIFIED, path));
}

// A new file's creation is handed over as soon as it is read, also while
// the file is still being written; the writes that follow give one more
// change, with what the file holds once they pause.
TEST(TRV_FileSystemMonitor, ACreationIsHandedOverAtOnceAndItsWritesFollowAsOne)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root);
    struct Seen {
        uint32_t Type;
        std::string Path;
        long long Size;
    };
    struct SizeSink {
        std::mutex Lock;
        std::condition_variable Ready;
        std::vector<Seen> Changes;
        static int OnChange(tagTRV_FSMON_CHANGE* change, void* context)
        {
            auto* sink = static_cast<SizeSink*>(context);
            struct stat st {};
            const long long size = stat(change->Path, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
            std::lock_guard<std::mutex> lock(sink->Lock);
            sink->Changes.push_back({change->ChangeType, change->Path, size});
            sink->Ready.notify_all();
            return 1;
        }
    } sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&SizeSink::OnChange, &sink, nullptr), 1);
    // The creation comes while the file is open and written (a held
    // creation went only once the writes paused, or after a second); then
    // the file is written every 20 ms for 0.6 s.
    const std::string path = root + "/growing.txt";
    constexpr int kWrites = 30;
    const std::string block(10, 'x');
    std::ofstream out(path);
    out << block << std::flush;
    {
        std::unique_lock<std::mutex> lock(sink.Lock);
        EXPECT_TRUE(sink.Ready.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs),
                                        [&] { return !sink.Changes.empty(); }))
            << "the creation waited for the writes to end";
    }
    // A pause of the writer of a tenth of a second (a loaded machine's) and
    // every second of writing may end a burst: one more change each.
    int bursts = 0;
    const auto begun = std::chrono::steady_clock::now();
    auto last = begun;
    for (int i = 1; i < kWrites; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= std::chrono::milliseconds(100))
            ++bursts;
        last = now;
        out << block << std::flush;
    }
    out.close();
    bursts += static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(last - begun).count());
    const long long final = static_cast<long long>(block.size()) * kWrites;
    std::unique_lock<std::mutex> lock(sink.Lock);
    sink.Ready.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs),
                        [&] { return !sink.Changes.empty() && sink.Changes.back().Size == final; });
    ASSERT_FALSE(sink.Changes.empty());
    EXPECT_EQ(sink.Changes.front().Type, TRV_FSMON_CREATED);
    EXPECT_EQ(sink.Changes.back().Type, TRV_FSMON_MODIFIED);
    EXPECT_EQ(sink.Changes.back().Size, final);
    // The writes were folded, not one change each (a burst ended gives its
    // change and starts a new one).
    EXPECT_LT(sink.Changes.size(), static_cast<size_t>(kWrites / 3 + 2 * bursts)) << bursts << " bursts ended";
    for (const Seen& seen : sink.Changes)
        EXPECT_EQ(seen.Path, path);
    lock.unlock();
    monitor.StopAll();
}

// A file created and deleted at once is one change: its creation, gone
// (nothing is left to read); or, when it was read before it went, its
// creation and its deletion. Never a creation that says it is gone and a
// deletion besides. A write the reading thread reads more than a moment
// after the creation was handed over (kept from a processor that long) is
// a change of its own, between the two.
TEST(TRV_FileSystemMonitor, AFileCreatedAndDeletedAtOnceIsOneChange)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root);
    struct GoneSink {
        std::mutex Lock;
        std::condition_variable Ready;
        std::vector<std::tuple<uint32_t, std::string, uint32_t>> Changes;
        static int OnChange(tagTRV_FSMON_CHANGE* change, void* context)
        {
            auto* sink = static_cast<GoneSink*>(context);
            std::lock_guard<std::mutex> lock(sink->Lock);
            sink->Changes.emplace_back(change->ChangeType, change->Path, change->Gone);
            sink->Ready.notify_all();
            return 1;
        }
    } sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&GoneSink::OnChange, &sink, nullptr), 1);
    constexpr int kFiles = 200;
    auto name = [&](int i) { return root + "/t" + std::to_string(i) + ".tmp"; };
    for (int i = 0; i < kFiles; ++i) {
        WriteFsFile(name(i), "short-lived");
        ASSERT_EQ(unlink(name(i).c_str()), 0);
    }
    WriteFsFile(root + "/end.txt", "end");
    {
        std::unique_lock<std::mutex> lock(sink.Lock);
        sink.Ready.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs), [&] {
            return std::any_of(sink.Changes.begin(), sink.Changes.end(),
                               [&](const auto& change) { return std::get<1>(change) == root + "/end.txt"; });
        });
    }
    monitor.StopAll();
    std::map<std::string, std::vector<std::pair<uint32_t, uint32_t>>> byFile;
    for (const auto& [type, path, gone] : sink.Changes)
        byFile[path].emplace_back(type, gone);
    const std::vector<std::pair<uint32_t, uint32_t>> oneChange = {{TRV_FSMON_CREATED, 1u}};
    const std::vector<std::pair<uint32_t, uint32_t>> readBeforeGone = {{TRV_FSMON_CREATED, 0u},
                                                                        {TRV_FSMON_DELETED, 0u}};
    auto writtenLate = [](const std::vector<std::pair<uint32_t, uint32_t>>& seen) {
        return seen.size() == 3 && seen[0] == std::make_pair(TRV_FSMON_CREATED, 0u) &&
               seen[1].first == TRV_FSMON_MODIFIED && seen[2] == std::make_pair(TRV_FSMON_DELETED, 0u);
    };
    int folded = 0;
    for (int i = 0; i < kFiles; ++i) {
        const auto& seen = byFile[name(i)];
        std::string said;
        for (const auto& [type, gone] : seen)
            said += " " + std::to_string(type) + (gone ? " (gone)" : "");
        EXPECT_TRUE(seen == oneChange || seen == readBeforeGone || writtenLate(seen)) << name(i) << ":" << said;
        folded += seen == oneChange;
    }
    // Most are gone before their creation is read.
    EXPECT_GT(folded, 0);
}

// A file renamed after its creation was read, and before the creation was
// handed over, was not deleted: its creation is handed over with its new
// name (NowAt), not as gone, and the rename follows. Here the rename comes
// while the callback holds the creation's batch, before the reading thread
// has read the rename: the file is not found at its old name when the
// creation is handed over.
TEST(TRV_FileSystemMonitor, AFileRenamedBeforeItsCreationIsHandedOverIsNotGone)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root);
    struct Change {
        uint32_t Type;
        std::string Path;
        uint32_t Gone;
        std::string NowAt;
        bool operator==(const Change&) const = default;
    };
    // The callback holds the dispatching thread in the change of a gate
    // directory until the test opens it.
    struct GateSink {
        std::mutex Lock;
        std::condition_variable Ready;
        std::vector<Change> Changes;
        std::string Holding;
        std::vector<std::string> Open;
        static int OnChange(tagTRV_FSMON_CHANGE* change, void* context)
        {
            auto* sink = static_cast<GateSink*>(context);
            std::unique_lock<std::mutex> lock(sink->Lock);
            sink->Changes.push_back({change->ChangeType, change->Path, change->Gone,
                                     change->NowAt ? change->NowAt : ""});
            const std::string path = change->Path;
            if (fs::path(path).filename().string().rfind("gate", 0) == 0) {
                sink->Holding = path;
                sink->Ready.notify_all();
                sink->Ready.wait_for(lock, std::chrono::seconds(20), [&] {
                    return std::find(sink->Open.begin(), sink->Open.end(), path) != sink->Open.end();
                });
                sink->Holding.clear();
            }
            sink->Ready.notify_all();
            return 1;
        }
        bool WaitHolding(const std::string& path)
        {
            std::unique_lock<std::mutex> lock(Lock);
            return Ready.wait_for(lock, std::chrono::seconds(20), [&] { return Holding == path; });
        }
        void OpenGate(const std::string& path)
        {
            std::lock_guard<std::mutex> lock(Lock);
            Open.push_back(path);
            Ready.notify_all();
        }
        std::vector<Change> WaitFor(size_t count)
        {
            std::unique_lock<std::mutex> lock(Lock);
            Ready.wait_for(lock, std::chrono::seconds(20), [&] { return Changes.size() >= count; });
            return Changes;
        }
    } sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&GateSink::OnChange, &sink, nullptr), 1);
    const std::string gate1 = root + "/gate1", gate2 = root + "/gate2", mark = root + "/mark";
    const std::string from = root + "/a.txt", to = root + "/b.txt";
    fs::create_directory(gate1);
    ASSERT_TRUE(sink.WaitHolding(gate1));
    // Read while the first gate holds: the second gate, the new file and a
    // directory made after it (read once its watch is there) wait in the
    // queue and go to the callback together.
    fs::create_directory(gate2);
    WriteFsFile(from, "alpha");
    fs::create_directory(mark);
    ASSERT_TRUE(test_support::Eventually([&] { return monitor.GetWatchCount() == 4u; }));
    sink.OpenGate(gate1);
    ASSERT_TRUE(sink.WaitHolding(gate2));
    fs::rename(from, to);
    sink.OpenGate(gate2);
    const std::vector<Change> expected = {
        {TRV_FSMON_CREATED, gate1, 0, ""},       {TRV_FSMON_CREATED, gate2, 0, ""},
        {TRV_FSMON_CREATED, from, 0, to},        {TRV_FSMON_CREATED, mark, 0, ""},
        {TRV_FSMON_RENAMED, from, 0, ""},        {TRV_FSMON_RENAMED_TO, to, 0, ""},
    };
    const std::vector<Change> seen = sink.WaitFor(expected.size());
    monitor.StopAll();
    std::string said;
    for (const Change& change : seen)
        said += "\n  " + std::to_string(change.Type) + " " + change.Path + (change.Gone ? " (gone)" : "") +
                (change.NowAt.empty() ? "" : " now at " + change.NowAt);
    EXPECT_TRUE(seen == expected) << said;
}

// A monitor fed with notifications by the test.
class FsFedMonitor : public TRV_FileSystemMonitor {
public:
    using TRV_FileSystemMonitor::HandleEvents;
    using TRV_FileSystemMonitor::TRV_FileSystemMonitor;
};

// The test's own call in place of inotify_add_watch while it lives: the
// hook runs (on the monitor's thread) when a watch is asked for a
// directory, and may answer for the kernel (>= -1) or leave the call to it
// (-2).
class FsAddWatchHook {
public:
    using Hook = std::function<int(const std::string& path)>;
    explicit FsAddWatchHook(Hook hook)
    {
        s_Hook = std::move(hook);
        m_Previous = TRV_FileSystemMonitor::ReplaceInotifyAddWatch(&FsAddWatchHook::AddWatch);
    }
    ~FsAddWatchHook()
    {
        TRV_FileSystemMonitor::ReplaceInotifyAddWatch(m_Previous);
        s_Hook = nullptr;
    }
    FsAddWatchHook(const FsAddWatchHook&) = delete;
    FsAddWatchHook& operator=(const FsAddWatchHook&) = delete;

private:
    static int AddWatch(int fd, const char* path, uint32_t mask)
    {
        const int answer = s_Hook ? s_Hook(path) : -2;
        return answer >= -1 ? answer : inotify_add_watch(fd, path, mask);
    }
    static inline Hook s_Hook;
    TRV_FileSystemMonitor::InotifyAddWatch m_Previous = nullptr;
};

// A directory made while the watch of the tree is being set up (between
// the reading of its parent and the parent's watch, here made at the
// moment the parent's watch is asked for) is watched too: what is made in
// it later is reported.
TEST(TRV_FileSystemMonitor, ADirectoryMadeWhileTheWatchStartsIsWatched)
{
    TempDir dir;
    const std::string root = dir / "tree";
    fs::create_directories(root + "/a");
    FsAddWatchHook hook([&](const std::string& path) {
        if (path == root + "/a" && !fs::exists(root + "/a/new"))
            fs::create_directories(root + "/a/new");
        return -2;
    });
    FsChangeSink sink;
    TRV_FileSystemMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    ASSERT_EQ(monitor.Start(&FsChangeSink::OnChange, &sink), 1);
    EXPECT_EQ(monitor.GetWatchCount(), 3u);
    WriteFsFile(root + "/a/new/late.txt", "late");
    EXPECT_TRUE(sink.WaitForChange(TRV_FSMON_CREATED, root + "/a/new/late.txt"));
    monitor.StopAll();
}

// An overflow of the kernel's queue (changes were lost: here the creation
// of a directory, whose watch the hook refuses the first time) is a notice,
// never a silent gap - and it comes once the lost directory is watched, so
// that an owner that reads the tree when told misses nothing made later.
TEST(TRV_FileSystemMonitor, QueueOverflowIsANoticeNotASilentGap)
{
    TempDir dir;
    const std::string root = dir / "tree";
    const std::string lost = root + "/lost";
    fs::create_directories(root);
    FsFedMonitor* fed = nullptr;
    bool refused = false;
    FsAddWatchHook hook([&](const std::string& path) {
        if (path != lost || refused)
            return -2;
        refused = true;
        // On the monitor's thread, as the kernel would tell it.
        inotify_event overflow{};
        overflow.wd = -1;
        overflow.mask = IN_Q_OVERFLOW;
        fed->HandleEvents(reinterpret_cast<const char*>(&overflow), sizeof(overflow));
        errno = ENOENT;
        return -1;
    });
    struct Owner {
        FsChangeSink Sink;
        std::string Late;
        const TRV_FileSystemMonitor* Monitor = nullptr;
        uint32_t WatchesWhenTold = 0;
        static void OnNotice(uint32_t kind, const char* message, void* context)
        {
            auto* owner = static_cast<Owner*>(context);
            // The owner reads the tree now: every directory must be watched
            // already, so that what is made from now on is reported.
            if (kind == TRV_FSMON_NOTICE_OVERFLOW) {
                owner->WatchesWhenTold = owner->Monitor->GetWatchCount();
                WriteFsFile(owner->Late, "after the rescan");
            }
            FsChangeSink::OnNotice(kind, message, &owner->Sink);
        }
        static int OnChange(tagTRV_FSMON_CHANGE* change, void* context)
        {
            return FsChangeSink::OnChange(change, &static_cast<Owner*>(context)->Sink);
        }
    } owner;
    owner.Late = lost + "/late.txt";
    FsFedMonitor monitor(root.c_str(), kFsAllFlags, 1, nullptr);
    fed = &monitor;
    owner.Monitor = &monitor;
    ASSERT_EQ(monitor.Start(&Owner::OnChange, &owner, &Owner::OnNotice), 1);
    fs::create_directories(lost);
    const bool reported = owner.Sink.WaitForChange(TRV_FSMON_CREATED, owner.Late);
    monitor.StopAll();
    EXPECT_TRUE(refused);
    EXPECT_EQ(monitor.GetOverflows(), 1u);
    const auto notices = owner.Sink.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, TRV_FSMON_NOTICE_OVERFLOW);
    EXPECT_NE(notices[0].second.find("changes were lost"), std::string::npos) << notices[0].second;
    EXPECT_EQ(owner.WatchesWhenTold, 2u);
    EXPECT_TRUE(reported);
}

TEST(TRV_FileSystemMonitor, DetectFlagsChooseTheNotifications)
{
    struct Case {
        uint32_t Flags;
        uint32_t Present;
        uint32_t Absent;
    };
    const Case cases[] = {
        {TRV_FSMON_FILE_NAME, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO, IN_ATTRIB | IN_MODIFY | IN_ACCESS},
        {TRV_FSMON_ATTRIBUTES, IN_ATTRIB, IN_MODIFY | IN_ACCESS},
        {TRV_FSMON_SECURITY, IN_ATTRIB, IN_MODIFY},
        {TRV_FSMON_SIZE, IN_MODIFY, IN_ATTRIB | IN_CLOSE_WRITE},
        {TRV_FSMON_LAST_WRITE, IN_MODIFY, IN_ACCESS | IN_CLOSE_WRITE},
        {TRV_FSMON_LAST_ACCESS, IN_ACCESS, IN_MODIFY},
        {TRV_FSMON_CREATION, IN_CREATE, IN_ATTRIB},
        {TRV_FSMON_SIZE | TRV_FSMON_WRITE_CLOSE, IN_MODIFY | IN_CLOSE_WRITE, IN_ACCESS},
        {TRV_FSMON_FILE_NAME | TRV_FSMON_WRITE_CLOSE, IN_CREATE, IN_MODIFY | IN_CLOSE_WRITE},
    };
    for (const Case& c : cases) {
        const uint32_t mask = TRV_FileSystemMonitor::BuildEventMask(c.Flags);
        EXPECT_EQ(mask & c.Present, c.Present) << c.Flags;
        EXPECT_EQ(mask & c.Absent, 0u) << c.Flags;
    }
}

TEST(TRV_FileSystemMonitor, InstanceLimitReachedIsNamedWithItsValueAndRemedy)
{
    const int64_t limit = TRV_FileSystemMonitor::ReadInotifyLimit("max_user_instances");
    if (limit < 0)
        GTEST_SKIP() << "inotify instance limit unreadable";
    TempDir dir;
    // The limit counts every process of the user: the kernel's answer when
    // it is reached is given here instead of filling it.
    const auto previous = TRV_FileSystemMonitor::ReplaceInotifyInit([](int) {
        errno = EMFILE;
        return -1;
    });
    FsChangeSink sink;
    TRV_FileSystemMonitor monitor(dir.Path().c_str(), kFsAllFlags, 1, nullptr);
    const int started = monitor.Start(&FsChangeSink::OnChange, &sink, &FsChangeSink::OnNotice);
    TRV_FileSystemMonitor::ReplaceInotifyInit(previous);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(monitor.GetUnwatchedDirs(), 1u);
    const auto notices = sink.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, TRV_FSMON_NOTICE_LIMIT);
    EXPECT_NE(notices[0].second.find("fs.inotify.max_user_instances = " + std::to_string(limit)), std::string::npos)
        << notices[0].second;
    EXPECT_NE(notices[0].second.find(dir.Path()), std::string::npos);
    EXPECT_NE(notices[0].second.find("sysctl fs.inotify.max_user_instances="), std::string::npos);
}

// Inside a user namespace the inotify limit that applies is not the
// machine's alone: the message names the namespace's own limit and the
// machine's, each with the value read where the process runs.
TEST(TRV_FileSystemMonitor, ALimitReachedInAUserNamespaceNamesTheLimitsThatApply)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new user namespace needs a process of one thread: this child.
        close(channel[0]);
        std::string text = "unshare";
        if (unshare(CLONE_NEWUSER) == 0) {
            std::ifstream own("/proc/sys/user/max_inotify_instances");
            std::string value;
            own >> value;
            text = std::to_string(TRV_FileSystemMonitor::InUserNamespace()) + "\n" + value + "\n" +
                   TRV_FileSystemMonitor::DescribeInotifyLimit("instances");
        }
        const ssize_t written = write(channel[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
        reply.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (reply == "unshare")
        GTEST_SKIP() << "no user namespace can be made here";
    const size_t first = reply.find('\n');
    const size_t second = reply.find('\n', first + 1);
    ASSERT_NE(second, std::string::npos) << reply;
    EXPECT_EQ(reply.substr(0, first), "1");
    const std::string own = reply.substr(first + 1, second - first - 1);
    const std::string message = reply.substr(second + 1);
    EXPECT_NE(message.find("user namespace"), std::string::npos) << message;
    EXPECT_NE(message.find("user.max_inotify_instances = " + own), std::string::npos) << message;
    EXPECT_NE(message.find("fs.inotify.max_user_instances = " +
                           std::to_string(TRV_FileSystemMonitor::ReadInotifyLimit("max_user_instances"))),
              std::string::npos)
        << message;
}

}  // namespace
