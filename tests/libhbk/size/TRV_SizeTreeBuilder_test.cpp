#include "size/TRV_SizeTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "support/HeapBytes.h"
#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kRoot = "/data/in";
constexpr uint32_t kLanes = 4;

// One directory of the generated scan and its files, as the scanner hands
// them over: the directory's own task first.
struct ScannedDir {
    std::unique_ptr<TRV_FileTask> Enter;
    std::vector<std::unique_ptr<TRV_FileTask>> Files;
    uint32_t Depth = 0;
};

std::unique_ptr<TRV_FileTask> DirTask(const std::string& path, const char* owner, uint64_t time)
{
    auto task = std::make_unique<TRV_FileTask>(TRV_FILE_TASK_DIR_ENTER);
    task->SetTaskType(TRV_FILE_TASK_DIR_ENTER);
    task->SetFullName(path.c_str());
    task->SetDirName(path.c_str());
    task->SetDirAttributes(0x10);
    task->SetAttributes(0x10);
    task->SetDirDate({time, time + 1, time + 2});
    task->SetFileDate(time, time + 1, time + 2);
    task->SetDirUserName(owner);
    task->SetScanRoot(kRoot);
    return task;
}

// A tree below kRoot three levels deep, with a wide directory whose files
// the lanes share (as the parts of a wide directory are), owners and sizes
// varying.
std::vector<ScannedDir> MakeScan()
{
    const char* owners[] = {"alice", "bob", "", "carol"};
    std::vector<ScannedDir> dirs;
    uint32_t serial = 0;
    auto addDir = [&](const std::string& path, uint32_t depth, uint32_t files) {
        ScannedDir dir;
        const uint64_t time = 133500000000000000ull + serial * 10000000ull;
        dir.Enter = DirTask(path, owners[serial % 4], time);
        dir.Depth = depth;
        for (uint32_t f = 0; f < files; ++f, ++serial) {
            auto task = std::make_unique<TRV_FileTask>();
            FillFileTask(task.get(), path, "f" + std::to_string(f) + (f % 3 ? ".dat" : ".txt"),
                         (serial * 7919ull) % 5000, owners[serial % 4], time + f);
            task->SetDirUserName(owners[(serial / 7) % 4]);
            task->SetScanRoot(kRoot);
            dir.Files.push_back(std::move(task));
        }
        ++serial;
        dirs.push_back(std::move(dir));
    };
    addDir(kRoot, 0, 5);
    for (int a = 0; a < 6; ++a) {
        const std::string top = std::string(kRoot) + "/top" + std::to_string(a);
        addDir(top, 1, a);
        for (int b = 0; b < 5; ++b) {
            const std::string mid = top + "/mid" + std::to_string(b);
            addDir(mid, 2, (a + b) % 4 * 3);
            for (int c = 0; c < 2; ++c)
                addDir(mid + "/leaf" + std::to_string(c), 3, 2 + c);
        }
    }
    addDir(std::string(kRoot) + "/wide", 1, 400);
    return dirs;
}

// Every node and item of a tree as sorted lines keyed by path: the owners
// by name, not by the ids the order of insertion gave them, and no tree ids
// (those follow the order too). withItems 0: the files of each node are
// only counted (which ones an item limit keeps depends on the order).
std::vector<std::string> Canonical(TRV_SizeReport* report, bool withItems)
{
    auto owner = [&](uint32_t id) -> std::string {
        TRV_UserInfo* info = nullptr;
        return id && report->GetUserList()->GetUserInfo(id, &info) && info ? info->GetUserName() : "-";
    };
    std::vector<std::string> lines;
    std::vector<std::pair<const TRV_SizeTree*, std::string>> stack{{report->GetSizeTree(), ""}};
    while (!stack.empty()) {
        auto [node, path] = stack.back();
        stack.pop_back();
        char line[1024];
        snprintf(line, sizeof(line), "D %s dirs=%u lfiles=%u files=%u space=%" PRIu64 " items=%u", path.c_str(),
                 node->GetTotalDirs(), node->GetFileCount(), node->GetTotalFiles(), node->GetTotalSpace(),
                 node->GetItemCount());
        lines.push_back(line);
        for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
            if (!item->SubTree && !withItems)
                continue;
            snprintf(line, sizeof(line), "%s %s/%s size=%" PRIu64 " attrs=%u owner=%s c=%" PRIu64 " m=%" PRIu64,
                     item->SubTree ? "S" : "F", path.c_str(), item->Name, item->Size, item->Attributes,
                     owner(item->UserId).c_str(), item->CreationDate, item->ModificationDate);
            lines.push_back(line);
            if (item->SubTree)
                stack.push_back({item->SubTree, path + "/" + item->Name});
        }
    }
    for (auto* node = report->GetUserList()->GetHead(); node; node = node->m_Next) {
        char line[512];
        snprintf(line, sizeof(line), "U %s files=%u space=%" PRIu64, node->m_Item->GetUserName(),
                 node->m_Item->GetTotalFiles(), node->m_Item->GetTotalSpace());
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each generation of directories is shared out among the lanes, a lane's
// directory with its files, the wide directory's files among all lanes; a
// generation starts once the one above is in (as a scan reaches a
// directory only after its parent's listing).
void BuildInLanes(TRV_SizeTreeBuilder* builder, const std::vector<ScannedDir>& dirs)
{
    ASSERT_EQ(builder->PrepareWorkers(kLanes), 1);
    const uint32_t deepest = 3;
    for (uint32_t depth = 0; depth <= deepest; ++depth) {
        std::vector<std::vector<TRV_FileTask*>> lanes(kLanes);
        uint32_t next = 0;
        for (const ScannedDir& dir : dirs) {
            if (dir.Depth != depth)
                continue;
            std::vector<TRV_FileTask*>& lane = lanes[next++ % kLanes];
            lane.push_back(dir.Enter.get());
            if (dir.Files.size() < 100) {
                for (const auto& file : dir.Files)
                    lane.push_back(file.get());
            }
        }
        std::vector<std::thread> threads;
        for (uint32_t worker = 0; worker < kLanes; ++worker) {
            threads.emplace_back([&, worker] {
                uint32_t code = 0;
                const std::vector<TRV_FileTask*>& tasks = lanes[worker];
                for (size_t at = 0; at < tasks.size(); at += 7) {
                    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(7, tasks.size() - at));
                    EXPECT_EQ(builder->TakeTasks(worker, const_cast<TRV_FileTask**>(&tasks[at]), count, &code), 1);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
        // The wide directory's own task went out above: its files now come
        // from every lane at once.
        for (const ScannedDir& dir : dirs) {
            if (dir.Depth != depth || dir.Files.size() < 100)
                continue;
            for (uint32_t worker = 0; worker < kLanes; ++worker) {
                threads.emplace_back([&, worker] {
                    uint32_t code = 0;
                    for (size_t at = worker; at < dir.Files.size(); at += kLanes) {
                        TRV_FileTask* task = dir.Files[at].get();
                        EXPECT_EQ(builder->TakeTasks(worker, &task, 1, &code), 1);
                    }
                });
            }
        }
        for (std::thread& thread : threads)
            thread.join();
    }
}

// The one-by-one insertion the tree is defined by, in scan order.
void BuildOneByOne(TRV_SizeReport* report, const TRV_SizeOperation* operation, const std::vector<ScannedDir>& dirs)
{
    for (uint32_t depth = 0; depth <= 3; ++depth) {
        for (const ScannedDir& dir : dirs) {
            if (dir.Depth != depth)
                continue;
            ASSERT_EQ(report->AddDir(operation, dir.Enter.get()), 1);
            for (const auto& file : dir.Files)
                ASSERT_EQ(report->AddFile(operation, file.get()), 1);
        }
    }
}

}  // namespace

// The tree that many lanes build at once is the one that inserting the same
// tasks one by one gives: every node's counters, every item, the owners'
// totals; with the report levels and the items per directory limited too.
TEST(SizeTreeBuilderTest, LanesBuildTheTreeOneByOneInsertionGives)
{
    const std::vector<ScannedDir> dirs = MakeScan();
    struct Case {
        const char* Name;
        uint32_t Levels;   // 0: the settings' default
        uint32_t Items;    // 0: the settings' default
    };
    const Case cases[] = {
        {"no limits", 0, 0},
        {"two report levels", 2, 0},
        {"one report level", 1, 0},
        {"three items per directory", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_SizeOperation operation(nullptr);
        if (c.Levels)
            operation.SetReportLevels(c.Levels);
        if (c.Items)
            operation.SetItemsPerLevel(c.Items);
        TRV_SizeReport expected(nullptr, nullptr, nullptr);
        TRV_UserInfo* unknown = nullptr;
        ASSERT_EQ(expected.GetUserList()->AddUser(TRV_USER_UNKNOWN, &unknown), 1);
        BuildOneByOne(&expected, &operation, dirs);

        TRV_SizeReport built(nullptr, nullptr, nullptr);
        ASSERT_EQ(built.GetUserList()->AddUser(TRV_USER_UNKNOWN, &unknown), 1);
        TRV_Event stop(1, 0);
        TRV_Event pause(1, 1);
        TRV_SizeTreeBuilder builder;
        builder.Setup(&operation, &built, nullptr, nullptr, &stop, &pause);
        BuildInLanes(&builder, dirs);
        ASSERT_EQ(builder.Finish(), 1);

        const bool withItems = c.Items == 0;
        EXPECT_EQ(Canonical(&built, withItems), Canonical(&expected, withItems));
        uint32_t files = 0;
        uint64_t space = 0;
        for (const ScannedDir& dir : dirs) {
            for (const auto& file : dir.Files) {
                ++files;
                space += file->GetSizeOnDisk();
            }
        }
        EXPECT_EQ(builder.GetTotalFiles(), files);
        EXPECT_EQ(builder.GetProcessFiles(), files);
        EXPECT_EQ(builder.GetTotalSpace(), space);
        EXPECT_EQ(builder.GetProcessSpace(), space);
        EXPECT_EQ(builder.GetExcludedFiles(), 0u);
        EXPECT_EQ(built.GetSizeTree()->GetTotalFiles(), files);
        EXPECT_EQ(built.GetSizeTree()->GetTotalSpace(), space);
    }
}

// A batch taken after the stop is refused with the stop code and changes
// nothing; a nameless file is an error of the log and not inserted; Finish
// without new tasks leaves the totals as they are.
TEST(SizeTreeBuilderTest, StopNamelessFilesAndRepeatedFinish)
{
    TRV_SizeOperation operation(nullptr);
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    TRV_ProcessLog log(nullptr);
    TRV_Event stop(1, 0);
    TRV_Event pause(1, 1);
    TRV_SizeTreeBuilder builder;
    builder.Setup(&operation, &report, nullptr, &log, &stop, &pause);
    ASSERT_EQ(builder.PrepareWorkers(2), 1);
    EXPECT_EQ(builder.PrepareWorkers(0), 0);

    auto dir = DirTask(kRoot, "", 1);
    TRV_FileTask named;
    FillFileTask(&named, kRoot, "a.txt", 10);
    named.SetScanRoot(kRoot);
    TRV_FileTask nameless;
    FillFileTask(&nameless, kRoot, "", 5);
    nameless.SetScanRoot(kRoot);
    TRV_FileTask* tasks[] = {dir.get(), &named, &nameless};
    uint32_t code = 0;
    ASSERT_EQ(builder.TakeTasks(1, tasks, 3, &code), 1);
    EXPECT_EQ(builder.TakeTasks(2, tasks, 1, &code), 0);  // no such lane
    ASSERT_EQ(builder.Finish(), 1);
    EXPECT_EQ(builder.GetTotalFiles(), 2u);
    EXPECT_EQ(builder.GetTotalSpace(), 15u);
    EXPECT_EQ(builder.GetProcessFiles(), 1u);
    EXPECT_EQ(log.GetErrorCount(), 1u);
    EXPECT_EQ(report.GetSizeTree()->GetTotalFiles(), 1u);
    EXPECT_EQ(report.GetSizeTree()->GetTotalDirs(), 1u);
    ASSERT_EQ(builder.Finish(), 1);
    EXPECT_EQ(report.GetSizeTree()->GetTotalFiles(), 1u);
    EXPECT_EQ(report.GetSizeTree()->GetTotalDirs(), 1u);

    stop.Set();
    TRV_FileTask* again = &named;
    EXPECT_EQ(builder.TakeTasks(0, &again, 1, &code), 0);
    EXPECT_EQ(code, TRV_ERR_STOP_REQUESTED);
    EXPECT_EQ(builder.GetTotalFiles(), 2u);
    builder.ResetCounters();
    EXPECT_EQ(builder.GetTotalFiles(), 0u);
}

// A builder holds lanes for the workers it was prepared for only: an ended
// analysis that the task list keeps holds a few kilobytes of them, not the
// lanes of the most workers a scan may have (about 70 KB a task, ten
// megabytes for a full list).
TEST(SizeTreeBuilderTest, AKeptBuilderHoldsOnlyThePreparedLanes)
{
    constexpr int kBuilders = 20;
    const size_t before = test_support::HeapBytesInUse();
    std::vector<std::unique_ptr<TRV_SizeTreeBuilder>> kept;
    for (int i = 0; i < kBuilders; ++i) {
        kept.push_back(std::make_unique<TRV_SizeTreeBuilder>());
        ASSERT_EQ(kept.back()->PrepareWorkers(4), 1);
    }
    const size_t each = (test_support::HeapBytesInUse() - before) / kBuilders;
    EXPECT_LT(each, 48u * 1024) << each << " bytes a builder";
    EXPECT_EQ(kept.back()->GetTotalFiles(), 0u);
}
