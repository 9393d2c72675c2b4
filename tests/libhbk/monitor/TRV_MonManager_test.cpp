#include "monitor/TRV_MonManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "libhbk/RecordingActionCtrl.h"
#include "monitors/TRV_FileSystemMonitor.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void WriteMonFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// A manager whose session time a test sets.
class TimedMonManager : public TRV_MonManager {
public:
    using TRV_MonManager::TRV_MonManager;
    using TRV_MonManager::RestoreProcessTime;
};

// A host whose custom commands wait until the test lets them go.
class HeldActionCtrl : public RecordingActionCtrl {
public:
    int ExecuteCustomCommand(const std::vector<std::string>& arguments) override
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Released.wait(lock, [&] { return m_Open; });
        return RecordingActionCtrl::ExecuteCustomCommand(arguments);
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Open = true;
        m_Released.notify_all();
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Released;
    bool m_Open = false;
};

class MonManagerTest : public ::testing::Test {
protected:
    MonManagerTest() : m_Operation(&m_Config.User) {}

    void SetUp() override
    {
        m_Root = m_Dir / "tree";
        fs::create_directories(m_Root);
        m_Dirs.AddItemToTail(0u, m_Root.c_str());
        m_Operation.SetCommandName("monitor test");
    }

    // A file that appears with its content at once: written beside the
    // tree, then linked in. (A file created in the tree and written a
    // moment later on a busy machine is truly a creation and a write: two
    // changes.)
    void PlaceMonFile(const std::string& path, const std::string& content)
    {
        const std::string staged = m_Dir / ("staged" + std::to_string(++m_Placed));
        WriteMonFile(staged, content);
        ASSERT_EQ(link(staged.c_str(), path.c_str()), 0) << path;
        fs::remove(staged);
    }

    // A change of an item of the tree as a file-system monitor reports it.
    static int Feed(TRV_MonManager* manager, uint32_t type, const std::string& path)
    {
        tagTRV_FSMON_CHANGE change{type, 133000000000000000ull, path.c_str(), 0, 0, nullptr};
        return manager->MonitorCallback(&change);
    }

    MonTestConfig m_Config;
    TempDir m_Dir;
    std::string m_Root;
    TRV_List<uint32_t> m_Dirs;
    TRV_MonOperation m_Operation;
    RecordingActionCtrl m_Host;
    int m_Placed = 0;
};

TEST_F(MonManagerTest, RecordsRealChangesWithTypeNameAndOwnerButNothingExcluded)
{
    fs::create_directories(m_Root + "/a");
    fs::create_directories(m_Root + "/b");
    fs::create_directories(m_Root + "/excluded/deep");
    WriteMonFile(m_Root + "/old.txt", "old");
    WriteMonFile(m_Root + "/mode.txt", "mode");
    WriteMonFile(m_Root + "/a/moved.txt", "moved");
    WriteMonFile(m_Root + "/gone.txt", "gone");
    m_Operation.GetExcludeDirs()->AddField(("$BEGINS " + m_Root + "/excluded").c_str(), "", 0);
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    test_support::Eventually([&] { return manager.IsWatching() != 0; });
    ASSERT_EQ(manager.IsWatching(), 1);
    PlaceMonFile(m_Root + "/first.txt", "1");
    ASSERT_EQ(WaitForMonChanges(&manager, 1).size(), 1u);

    PlaceMonFile(m_Root + "/new.txt", "hello");
    chmod((m_Root + "/mode.txt").c_str(), 0640);
    fs::rename(m_Root + "/old.txt", m_Root + "/renamed.txt");
    fs::rename(m_Root + "/a/moved.txt", m_Root + "/b/moved.txt");
    fs::remove(m_Root + "/gone.txt");
    fs::create_directories(m_Root + "/fresh");
    PlaceMonFile(m_Root + "/fresh/inner.txt", "inner");
    WriteMonFile(m_Root + "/excluded/x.txt", "x");
    WriteMonFile(m_Root + "/excluded/deep/y.txt", "y");
    fs::remove(m_Root + "/excluded/x.txt");
    PlaceMonFile(m_Root + "/last.txt", "end");

    const std::string me = MonTestOwner();
    const std::vector<MonSeen> expected = {
        {TRV_MON_CREATED, m_Root + "/first.txt", me},    {TRV_MON_CREATED, m_Root + "/new.txt", me},
        {TRV_MON_MODIFIED, m_Root + "/mode.txt", me},     {TRV_MON_RENAMED, m_Root + "/old.txt", ""},
        {TRV_MON_RENAMED_TO, m_Root + "/renamed.txt", me}, {TRV_MON_RENAMED, m_Root + "/a/moved.txt", ""},
        {TRV_MON_RENAMED_TO, m_Root + "/b/moved.txt", me}, {TRV_MON_DELETED, m_Root + "/gone.txt", ""},
        {TRV_MON_CREATED, m_Root + "/fresh", me},        {TRV_MON_CREATED, m_Root + "/fresh/inner.txt", me},
        {TRV_MON_CREATED, m_Root + "/last.txt", me},
    };
    EXPECT_EQ(WaitForMonChanges(&manager, expected.size()), expected);
    EXPECT_EQ(manager.GetTotalFiles(), expected.size());
    ASSERT_EQ(manager.StopProcess(0), 1);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(manager.GetMonReport()->GetTotalChanges(), expected.size());
    // A deleted item has no size, attributes or owner.
    const tagTRV_MONITOR_CHANGE* change = manager.GetMonReport()->GetChangeList()->First;
    while (change && change->ChangeType != TRV_MON_DELETED)
        change = change->Next;
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Size, 0u);
    EXPECT_EQ(change->Attributes, 0u);
}

// One recorded row of a file as a person reads it: its type and size.
using MonRow = std::pair<uint32_t, uint64_t>;

// The rows of each file of a running manager, read under its lock.
std::map<std::string, std::vector<MonRow>> MonRowsByFile(TRV_MonManager* manager)
{
    std::map<std::string, std::vector<MonRow>> rows;
    char path[4096];
    manager->GetReady()->Wait(TRV_INFINITE);
    TRV_MonReport* report = manager->GetMonReport();
    for (const tagTRV_MONITOR_CHANGE* change = report->GetChangeList()->First; change; change = change->Next) {
        report->BuildFullName(change, path, sizeof(path));
        rows[path].emplace_back(change->ChangeType, change->Size);
    }
    manager->GetReady()->Set();
    return rows;
}

void AppendMonFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << content;
}

// The writes that follow a new file's creation are folded into it until
// they pause: the row ends with the size after the last of them; a write
// after the row was recorded is a modified row of its own, never folded into
// one already recorded; and a file gone before it could be read says so.
TEST_F(MonManagerTest, EachFileEndsWithTheSizeOfItsLastWrite)
{
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return manager.IsWatching() == 1; }));
    constexpr int kFiles = 50;
    const std::string block = "0123456789";
    auto name = [&](int i) { return m_Root + "/f" + std::to_string(i) + ".txt"; };
    // Created empty, then written three times, one open and close each.
    for (int i = 0; i < kFiles; ++i)
        WriteMonFile(name(i), "");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kFiles; ++i)
            AppendMonFile(name(i), block);
    }
    auto lastIs = [&](uint32_t type, uint64_t size) {
        const auto rows = MonRowsByFile(&manager);
        for (int i = 0; i < kFiles; ++i) {
            auto found = rows.find(name(i));
            if (found == rows.end() || found->second.back() != MonRow(type, size))
                return false;
        }
        return true;
    };
    const bool folded = test_support::Eventually([&] {
        const auto rows = MonRowsByFile(&manager);
        for (int i = 0; i < kFiles; ++i) {
            auto found = rows.find(name(i));
            if (found == rows.end() || found->second.back().second != 30)
                return false;
        }
        return true;
    });
    EXPECT_TRUE(folded);
    // Each file's first row is its creation.
    for (const auto& [path, rows] : MonRowsByFile(&manager))
        EXPECT_EQ(rows.front().first, TRV_MON_CREATED) << path;

    // Written again once its rows are recorded: a modified row with the
    // new size.
    for (int i = 0; i < kFiles; ++i)
        AppendMonFile(name(i), block);
    EXPECT_TRUE(test_support::Eventually([&] { return lastIs(TRV_MON_MODIFIED, 40); }));

    // Gone, or renamed, right after its creation and first write.
    const std::string gone = m_Root + "/gone.txt";
    const std::string before = m_Root + "/before.txt";
    const std::string after = m_Root + "/after.txt";
    WriteMonFile(gone, "short-lived");
    fs::remove(gone);
    WriteMonFile(before, "kept");
    fs::rename(before, after);
    WriteMonFile(m_Root + "/end.txt", "end");
    ASSERT_TRUE(test_support::Eventually([&] { return MonRowsByFile(&manager).count(m_Root + "/end.txt") != 0; }));
    auto rows = MonRowsByFile(&manager);
    // One change when it was gone before its creation was read, never a
    // created-and-deleted row and a deleted one besides.
    if (rows[gone].size() == 1)
        EXPECT_EQ(rows[gone], (std::vector<MonRow>{{TRV_MON_CREATED_DELETED, TRV_MON_SIZE_UNKNOWN}}));
    else
        EXPECT_EQ(rows[gone].back(), MonRow(TRV_MON_DELETED, 0));
    // The renamed file's creation (read at once, maybe before its write),
    // then its rename, whose new name shows what it holds.
    ASSERT_EQ(rows[before].size(), 2u);
    EXPECT_EQ(rows[before][0].first, TRV_MON_CREATED);
    EXPECT_EQ(rows[before][1], MonRow(TRV_MON_RENAMED, 0));
    EXPECT_EQ(rows[after], (std::vector<MonRow>{{TRV_MON_RENAMED_TO, 4}}));
    ASSERT_EQ(manager.StopProcess(0), 1);
    const tagTRV_MONITOR_CHANGE* change = manager.GetMonReport()->GetChangeList()->First;
    while (change && change->ChangeType != TRV_MON_CREATED_DELETED)
        change = change->Next;
    ASSERT_EQ(change != nullptr, rows[gone].size() == 1);
    if (change) {
        EXPECT_STREQ(TRV_MonReport::GetChangeDescription(change), "Created and Deleted");
        EXPECT_EQ(change->Owner, nullptr);
    }
}

// A creation whose file is gone when the change reaches the recorder (the
// platform monitor could not know) is recorded as created and deleted too.
TEST_F(MonManagerTest, ACreationGoneBeforeItIsReadSaysSo)
{
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    const std::string kept = m_Root + "/kept.txt";
    WriteMonFile(kept, "abc");
    ASSERT_EQ(Feed(&manager, TRV_FSMON_CREATED, m_Root + "/never.txt"), 1);
    ASSERT_EQ(Feed(&manager, TRV_FSMON_CREATED, kept), 1);
    ASSERT_EQ(Feed(&manager, TRV_FSMON_MODIFIED, m_Root + "/never.txt"), 1);
    const std::vector<MonSeen> expected = {{TRV_MON_CREATED_DELETED, m_Root + "/never.txt", ""},
                                           {TRV_MON_CREATED, kept, MonTestOwner()},
                                           {TRV_MON_MODIFIED, m_Root + "/never.txt", ""}};
    EXPECT_EQ(MonChangesOf(manager.GetMonReport()), expected);
    EXPECT_EQ(manager.GetTotalSpace(), 3u);
}

TEST_F(MonManagerTest, TriggersFireExactlyAtTheirThresholds)
{
    m_Operation.SetEnableActions(1);
    struct Case {
        const char* Name;
        uint32_t Changes;  // ActionChangeCount
        int Rate;
        uint32_t RateValue;
        uint32_t RateUnits;
        int Timeout;
        uint32_t TimeoutValue;
        uint32_t TimeoutUnits;
        uint32_t Fed;
        uint64_t Time;
        int Required;
    };
    const Case cases[] = {
        {"count below", 5, 0, 0, 0, 0, 0, 0, 4, 1000, 0},
        {"count reached", 5, 0, 0, 0, 0, 0, 0, 5, 1000, 1},
        {"rate below", 1000000, 1, 100, TRV_MON_RATE_PER_MINUTE, 0, 0, 0, 99, 60000, 0},
        {"rate reached", 1000000, 1, 100, TRV_MON_RATE_PER_MINUTE, 0, 0, 0, 100, 60000, 1},
        {"rate per second", 1000000, 1, 2, TRV_MON_RATE_PER_SECOND, 0, 0, 0, 119, 60000, 0},
        {"rate per second reached", 1000000, 1, 2, TRV_MON_RATE_PER_SECOND, 0, 0, 0, 120, 60000, 1},
        {"rate per hour", 1000000, 1, 60, TRV_MON_RATE_PER_HOUR, 0, 0, 0, 1, 60000, 1},
        {"rate unsettled", 1000000, 1, 1, TRV_MON_RATE_PER_MINUTE, 0, 0, 0, 50, 10000, 0},
        {"timeout below", 1000000, 0, 0, 0, 1, 30, TRV_MON_TIME_SECONDS, 1, 29999, 0},
        {"timeout reached", 1000000, 0, 0, 0, 1, 30, TRV_MON_TIME_SECONDS, 1, 30000, 1},
        {"timeout minutes", 1000000, 0, 0, 0, 1, 2, TRV_MON_TIME_MINUTES, 1, 119999, 0},
        {"timeout minutes reached", 1000000, 0, 0, 0, 1, 2, TRV_MON_TIME_MINUTES, 1, 120000, 1},
        {"timeout hours reached", 1000000, 0, 0, 0, 1, 24, TRV_MON_TIME_HOURS, 1, 86400000, 1},
        {"timeout without changes", 1000000, 0, 0, 0, 1, 1, TRV_MON_TIME_SECONDS, 0, 60000, 0},
    };
    for (const Case& c : cases) {
        m_Operation.SetTriggerChanges(c.Changes);
        m_Operation.SetTriggerChangeRate(c.Rate);
        m_Operation.SetTriggerChangeRateValue(c.RateValue);
        m_Operation.SetTriggerChangeRateUnits(c.RateUnits);
        m_Operation.SetTriggerTimeout(c.Timeout);
        m_Operation.SetTriggerTimeoutValue(c.TimeoutValue);
        m_Operation.SetTriggerTimeoutUnits(c.TimeoutUnits);
        TimedMonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
        ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1) << c.Name;
        EXPECT_EQ(manager.IsActionRequired(), 0) << c.Name << ": no host controller";
        manager.SetActionCtrl(&m_Host);
        for (uint32_t i = 0; i < c.Fed; ++i)
            Feed(&manager, TRV_MON_CREATED, m_Root + "/f" + std::to_string(i));
        manager.RestoreProcessTime(c.Time);
        EXPECT_EQ(manager.IsActionRequired(), c.Required) << c.Name;
        manager.SetActionCtrl(nullptr);
    }
}

TEST_F(MonManagerTest, ListLimitsCountWhatTheyDrop)
{
    // Without actions the newest "MaxChange" changes stay.
    m_Operation.SetMaxChange(10);
    {
        TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
        ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
        for (int i = 0; i < 11; ++i)
            Feed(&manager, TRV_MON_CREATED, m_Root + "/f" + std::to_string(i));
        TRV_MonReport* report = manager.GetMonReport();
        EXPECT_EQ(report->GetChangeCount(), 10u);
        EXPECT_EQ(report->GetStartId(), 1u);
        report->UpdateResults(&manager);
        EXPECT_EQ(report->GetTotalChanges(), 11u);
        EXPECT_EQ(report->GetDroppedChanges(), 1u);
    }
    // With actions the list is bounded too, and the drop is logged once.
    m_Operation.SetEnableActions(1);
    m_Operation.SetTriggerChanges(8);
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    for (int i = 0; i < 15; ++i)
        Feed(&manager, TRV_MON_CREATED, m_Root + "/f" + std::to_string(i));
    EXPECT_EQ(manager.GetMonReport()->GetChangeCount(), 10u);
    EXPECT_EQ(manager.GetDroppedChanges(), 5u);
    EXPECT_EQ(manager.GetTotalFiles(), 15u);
    EXPECT_EQ(manager.GetProcessLog()->GetErrorCount(), 1u);
    manager.UpdateStatusString();
    EXPECT_NE(manager.GetStatusString().find("Dropped: 5"), std::string::npos) << manager.GetStatusString();
}

TEST_F(MonManagerTest, ResetKeepsExclusionsAndAFullQueueKeepsTheSession)
{
    m_Operation.SetEnableActions(1);
    m_Operation.SetTriggerChanges(1);
    m_Operation.SetExecuteCustomCommand(1);
    m_Operation.SetCustomCommandName("/bin/echo changed");
    m_Operation.GetExcludeDirs()->AddField(("$BEGINS " + m_Root + "/skip").c_str(), "", 0);
    HeldActionCtrl host;
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    manager.SetActionCtrl(&host);
    const uint32_t session = manager.GetSessionId();
    // The first action holds the controller's thread; 100 more fill the queue.
    ReportCapture capture;
    Feed(&manager, TRV_MON_CREATED, m_Root + "/kept");
    ASSERT_EQ(manager.ExecuteAction(), 1);
    ASSERT_TRUE(test_support::Eventually([&] { return manager.GetMonActionCtrl()->GetPendingActions() == 0; }));
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(manager.ExecuteAction(), 1) << i;
    ASSERT_EQ(manager.ExecuteAction(), 0);
    EXPECT_TRUE(capture.Contains("Too many pending actions (100)"));
    EXPECT_EQ(manager.IsActionDeferred(), 1);
    EXPECT_EQ(manager.Reset(), 0);
    EXPECT_EQ(manager.GetMonReport()->GetChangeCount(), 1u);
    EXPECT_EQ(manager.GetSessionId(), session);
    host.Release();
    test_support::Eventually([&] { return manager.GetMonActionCtrl()->GetCompletedActions() >= 101; });
    EXPECT_EQ(manager.GetMonActionCtrl()->GetCompletedActions(), 101u);
    ASSERT_EQ(manager.ExecuteAction(), 1);
    EXPECT_EQ(manager.Reset(), 1);
    EXPECT_EQ(manager.GetSessionId(), session + 1);
    EXPECT_EQ(manager.GetMonReport()->GetChangeCount(), 0u);
    EXPECT_EQ(manager.GetMonReport()->GetStartId(), 0u);
    // The excluded directory stays excluded in the new session.
    Feed(&manager, TRV_MON_CREATED, m_Root + "/skip/x");
    EXPECT_EQ(manager.GetMonReport()->GetChangeCount(), 0u);
    manager.StopProcess(0);
    ASSERT_FALSE(host.CustomCommands.empty());
    EXPECT_EQ(host.CustomCommands[0], (std::vector<std::string>{"/bin/echo", "changed"}));
    manager.SetActionCtrl(nullptr);
}

TEST_F(MonManagerTest, PausedTimeIsNotCountedAndPausedChangesAreIgnored)
{
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(manager.StartProcess(), 1);
    manager.Pause();
    Feed(&manager, TRV_MON_CREATED, m_Root + "/while_paused");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    manager.Continue();
    manager.StopProcess(0);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(manager.GetTotalFiles(), 0u);
    EXPECT_LT(manager.GetProcessTime() + 300, static_cast<uint64_t>(elapsed.count()));
}

TEST_F(MonManagerTest, InitRefusesMissingInputs)
{
    ReportCapture capture;
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    TRV_List<uint32_t> none;
    EXPECT_EQ(manager.Init(&m_Operation, &none), 0);
    EXPECT_TRUE(capture.Contains("Disk Monitor: No input directories specified."));
    TRV_List<uint32_t> missing;
    missing.AddItemToTail(0u, (m_Dir / "nowhere").c_str());
    EXPECT_EQ(manager.Init(&m_Operation, &missing), 0);
    EXPECT_TRUE(capture.Contains("does not exist."));
    EXPECT_EQ(manager.AreDirsMonitored(&missing), 0);
}

}  // namespace

// A monitor that can watch nothing (the system's limit of inotify instances
// reached) fails its run, and still counts what it could not watch.
TEST_F(MonManagerTest, WatchingNothingFailsTheRun)
{
    TRV_MonManager manager(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(manager.Init(&m_Operation, &m_Dirs), 1);
    // The instance limit counts every process of the user: its answer is
    // given here instead of filling it.
    const auto previous = TRV_FileSystemMonitor::ReplaceInotifyInit([](int) {
        errno = EMFILE;
        return -1;
    });
    ASSERT_EQ(manager.StartProcess(), 1);
    const bool ended = test_support::Eventually([&] { return manager.GetProcessStatus() != TRV_STATUS_RUNNING; });
    TRV_FileSystemMonitor::ReplaceInotifyInit(previous);
    EXPECT_TRUE(ended);
    EXPECT_EQ(manager.IsWatching(), 0);
    ASSERT_EQ(manager.StopProcess(0), 1);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_FAILED);
    EXPECT_EQ(manager.GetUnwatchedDirs(), 1u);
    manager.UpdateStatusString();
    EXPECT_NE(manager.GetStatusString().find("Incomplete: 1 Directory Not Watched"), std::string::npos)
        << manager.GetStatusString();
}
