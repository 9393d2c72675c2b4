// The plan and the result of every sync mode on one generated pair of
// trees: times just under and exactly 3 seconds apart (compared exactly on
// a file system that keeps fine times), files and a tree only on either
// side, a compressed file, and the two-way mode's state.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "fs/TRV_TreeWalker.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "support/ReportCapture.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "engine/TRV_SyncPairState.h"
#include "sync/TRV_CopyRoutines.h"
#include "sync/TRV_SyncPlan.h"
#include "sync/TRV_SyncScanner.h"
#include "text/TRV_Time.h"

namespace {

// The name of a case of a table (its What, a test name's characters only),
// and of a case run in one two-way mode (the mode after it).
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.What;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

template <class Case>
std::string CaseAndModeName(const ::testing::TestParamInfo<std::tuple<Case, uint32_t>>& info)
{
    std::string name = std::get<0>(info.param).What;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name + (std::get<1>(info.param) == TRV_SYNC_MODE_STA ? "_STA" : "_STW");
}

constexpr int64_t kJustUnder3s = 29999999;
constexpr int64_t kExactly3s = 30000000;

// S and D as the mode table needs them.
void MakeModeTrees(const std::string& s, const std::string& d)
{
    WriteSyncFile(s + "/same.txt", "same");
    WriteSyncFile(d + "/same.txt", "same");
    WriteSyncFile(s + "/near.txt", "near-s");
    WriteSyncFile(d + "/near.txt", "near-d", kJustUnder3s);
    WriteSyncFile(s + "/srcnew.txt", "srcnew-s", 10 * 10000000);
    WriteSyncFile(d + "/srcnew.txt", "srcnew-d");
    WriteSyncFile(s + "/dstnew.txt", "dstnew-s");
    WriteSyncFile(d + "/dstnew.txt", "dstnew-d", kExactly3s);
    WriteSyncFile(s + "/only-src.txt", "only-src");
    WriteSyncFile(s + "/photo.zip", "zip");
    WriteSyncFile(s + "/sub/f.txt", "f");
    WriteSyncFile(d + "/only-dst.txt", "only-dst");
    WriteSyncFile(d + "/olddir/g.txt", "g");
}

struct ModeCase {
    uint32_t Mode;
    std::vector<std::string> Plan;
    std::vector<std::string> Source;  // the source tree after the sync
    std::vector<std::string> Dest;    // the destination tree after the sync
};

const std::vector<std::string> kSourceKept = {"dstnew.txt=dstnew-s", "near.txt=near-s",  "only-src.txt=only-src",
                                              "photo.zip=zip",       "same.txt=same",     "srcnew.txt=srcnew-s",
                                              "sub/",                "sub/f.txt=f"};
const std::vector<std::string> kCompressedPlan = {
    "1 S D dstnew.txt gz", "1 S D near.txt gz", "1 S D only-src.txt gz", "1 S D photo.zip", "1 S D same.txt gz",
    "1 S D srcnew.txt gz", "4 S/sub D/sub *",   "1 S/sub D/sub f.txt gz"};

// A first two-way run has no record of either side: two files of one name
// that differ are a conflict, the older edit kept under its conflict name.
std::vector<std::string> FirstTwoWayTree()
{
    const uint64_t base = TRV_UnixTimeToAbsTime(kSyncBaseSeconds, 0);
    std::vector<std::string> tree = {"dstnew.txt=dstnew-d", "near.txt=near-d", "olddir/", "olddir/g.txt=g",
                                     "only-dst.txt=only-dst", "only-src.txt=only-src", "photo.zip=zip",
                                     "same.txt=same", "srcnew.txt=srcnew-s", "sub/", "sub/f.txt=f"};
    for (const char* kept : {"dstnew.txt=dstnew-s", "near.txt=near-s", "srcnew.txt=srcnew-d"}) {
        const std::string entry = kept;
        const size_t equals = entry.find('=');
        tree.push_back(TRV_SyncReport::GetConflictName(entry.substr(0, equals).c_str(), base) + entry.substr(equals));
    }
    std::sort(tree.begin(), tree.end());
    return tree;
}

std::vector<ModeCase> ModeCases()
{
    const std::vector<std::string> mirror = {"dstnew.txt=dstnew-s", "near.txt=near-s", "only-src.txt=only-src",
                                             "photo.zip=zip",       "same.txt=same",   "srcnew.txt=srcnew-s",
                                             "sub/",                "sub/f.txt=f"};
    std::vector<std::string> compressedDest = {"dstnew.txt=dstnew-d", "near.txt=near-d", "photo.zip=zip",
                                               "same.txt=same",       "srcnew.txt=srcnew-d", "sub/"};
    std::vector<std::string> compressedKeep = compressedDest;
    compressedKeep.push_back("olddir/");
    compressedKeep.push_back("olddir/g.txt=g");
    compressedKeep.push_back("only-dst.txt=only-dst");
    std::sort(compressedKeep.begin(), compressedKeep.end());
    std::vector<std::string> deletes = {"6 S D only-dst.txt", "6 - D/olddir g.txt", "8 - D/olddir *"};
    auto plan = [&](std::vector<std::string> head, bool withDeletes) {
        if (withDeletes)
            head.insert(head.end(), deletes.begin(), deletes.end());
        return head;
    };
    std::vector<std::string> twoWay = {"9 S D dstnew.txt",       "9 S D near.txt",     "1 S D only-src.txt",
                                       "1 S D photo.zip",        "9 S D srcnew.txt",   "4 S/sub D/sub *",
                                       "1 S/sub D/sub f.txt",    "2 S D only-dst.txt", "4 D/olddir S/olddir *",
                                       "1 D/olddir S/olddir g.txt"};
    std::vector<std::string> accumulate = {"dstnew.txt=dstnew-d", "near.txt=near-d", "olddir/", "olddir/g.txt=g",
                                           "only-dst.txt=only-dst", "only-src.txt=only-src", "photo.zip=zip",
                                           "same.txt=same",       "srcnew.txt=srcnew-s", "sub/", "sub/f.txt=f"};
    std::vector<std::string> updateDest = {"dstnew.txt=dstnew-d", "near.txt=near-d", "only-src.txt=only-src",
                                           "photo.zip=zip",       "same.txt=same",   "srcnew.txt=srcnew-s",
                                           "sub/",                "sub/f.txt=f"};
    return {
        {0,
         plan({"1 S D dstnew.txt", "1 S D near.txt", "1 S D only-src.txt", "1 S D photo.zip", "1 S D srcnew.txt",
               "4 S/sub D/sub *", "1 S/sub D/sub f.txt"},
              true),
         kSourceKept, mirror},
        {1,
         plan({"1 S D only-src.txt", "1 S D photo.zip", "1 S D srcnew.txt", "4 S/sub D/sub *", "1 S/sub D/sub f.txt"},
              true),
         kSourceKept, updateDest},
        {2,
         plan({"1 S D only-src.txt", "1 S D photo.zip", "1 S D srcnew.txt", "4 S/sub D/sub *", "1 S/sub D/sub f.txt"},
              false),
         kSourceKept, accumulate},
        {3, twoWay, FirstTwoWayTree(), FirstTwoWayTree()},
        // The accumulating two-way mode keeps the same rule (a first run
        // without a record keeps both of two files that differ).
        {4, twoWay, FirstTwoWayTree(), FirstTwoWayTree()},
        {5, plan(kCompressedPlan, true), kSourceKept, {}},
        {6, plan(kCompressedPlan, true), kSourceKept, {}},
        {7, plan(kCompressedPlan, false), kSourceKept, compressedKeep},
    };
}

class SyncModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SyncModeTest, PlanAndResultFollowTheMode)
{
    const ModeCase& c = GetParam();
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    MakeModeTrees(s, d);
    SyncFixture fixture(tmp / "state");

    // The plan: a preview scan changes nothing on disk.
    const std::vector<std::string> sourceBefore = ListSyncTree(s);
    const std::vector<std::string> destBefore = ListSyncTree(d);
    {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, c.Mode, TRV_SYNC_PROCESS_PREVIEW);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        EXPECT_EQ(DescribeSyncActions(manager.GetSyncReport(), s, d), c.Plan);
        EXPECT_EQ(manager.GetSyncReport()->GetSyncItems(), c.Plan.size());
    }
    EXPECT_EQ(ListSyncTree(s), sourceBefore);
    EXPECT_EQ(ListSyncTree(d), destBefore);

    // The run.
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, c.Mode, TRV_SYNC_PROCESS_STREAM);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    EXPECT_EQ(ListSyncTree(s), c.Source);
    if (c.Mode == 5 || c.Mode == 6) {
        // The compressed copies hold gzip data: names only.
        std::vector<std::string> names;
        for (const auto& entry : ListSyncTree(d))
            names.push_back(entry.substr(0, entry.find('=')));
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected = {"dstnew.txt",     "dstnew.txt.gz", "near.txt",   "near.txt.gz",
                                                   "only-src.txt.gz", "photo.zip",    "same.txt",   "same.txt.gz",
                                                   "srcnew.txt",      "srcnew.txt.gz", "sub/",      "sub/f.txt.gz"};
        EXPECT_EQ(names, expected);
    } else if (c.Mode == 7) {
        std::vector<std::string> plain;
        for (const auto& entry : ListSyncTree(d)) {
            if (entry.find(".gz=") == std::string::npos)
                plain.push_back(entry);
        }
        EXPECT_EQ(plain, c.Dest);
    } else {
        EXPECT_EQ(ListSyncTree(d), c.Dest);
    }
    // A second plan finds nothing more to do (the two-way modes and the
    // compressed ones included).
    EXPECT_EQ(PlanSync(&fixture, s, d, c.Mode), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(AllModes, SyncModeTest, ::testing::ValuesIn(ModeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return "Mode" + std::to_string(info.param.Mode);
                         });

TEST(SyncTwoWayState, DeletesOnlyWhatTheLastCompletedRunSaw)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/keep.txt", "keep");
    WriteSyncFile(s + "/gone.txt", "gone");
    WriteSyncFile(s + "/tree/x.txt", "x");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, s, d, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    ASSERT_EQ(ReadSyncFile(d + "/gone.txt"), "gone");
    // Deleted on the source since; new on the destination since.
    std::filesystem::remove(s + "/gone.txt");
    std::filesystem::remove_all(s + "/tree");
    WriteSyncFile(d + "/fresh.txt", "fresh");
    WriteSyncFile(d + "/tree/new.txt", "new");

    const std::vector<std::string> expected = {"2 S D fresh.txt", "6 S D gone.txt", "4 D/tree S/tree *",
                                               "1 D/tree S/tree new.txt", "6 - D/tree x.txt"};
    EXPECT_EQ(PlanSync(&fixture, s, d, TRV_SYNC_MODE_STW), expected);

    ASSERT_EQ(RunSync(&fixture, s, d, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    const std::vector<std::string> both = {"fresh.txt=fresh", "keep.txt=keep", "tree/", "tree/new.txt=new"};
    EXPECT_EQ(ListSyncTree(s), both);
    EXPECT_EQ(ListSyncTree(d), both);
}

// What a second two-way run leaves on each side after files were created,
// changed or deleted on A (the source), on B (the destination) or on both
// since the first run.
struct TwoWayEvent {
    const char* File;
    const char* Before;  // both sides after the first run; null: no file
    // What happened since: on A, on B (null: deleted; "" untouched).
    const char* OnA;
    const char* OnB;
    const char* AfterA;  // each side after the second run; null: no file
    const char* AfterB;
};

constexpr int64_t kLater = 100 * 10000000LL;
constexpr int64_t kLatest = 200 * 10000000LL;

// Plans a sync (a preview scan), calls between, then carries out the plan
// as it was made; the manager that carried it out, or null.
std::unique_ptr<TRV_SyncManager> PlanThenCarryOut(SyncFixture* fixture, const std::string& a, const std::string& b,
                                                  uint32_t mode, const std::function<void()>& between)
{
    auto operation = fixture->Operation(a, b, mode, TRV_SYNC_PROCESS_PREVIEW);
    std::unique_ptr<TRV_SyncManager> planner = TRV_SyncPlan::StartPreview(
        fixture->Product(), fixture->User(), fixture->Params(), operation.get(), "Sync Test", nullptr);
    if (!planner)
        return nullptr;
    planner->Wait(TRV_INFINITE);
    planner->StopProcess(0);
    if (between)
        between();
    std::unique_ptr<TRV_SyncManager> manager = TRV_SyncPlan::StartReviewed(
        fixture->Product(), fixture->User(), fixture->Params(), planner.get(), operation.get(), "Sync Test", nullptr);
    if (!manager)
        return nullptr;
    manager->Wait(TRV_INFINITE);
    manager->StopProcess(0);
    return manager;
}

const TwoWayEvent kTwoWayEvents[] = {
    {"created-a.txt", nullptr, "new-a", "", "new-a", "new-a"},
    {"created-b.txt", nullptr, "", "new-b", "new-b", "new-b"},
    {"created-both-same.txt", nullptr, "same", "same", "same", "same"},
    // Made on both sides with two contents: a conflict, the newer (B) keeps
    // the name.
    {"created-both.txt", nullptr, "made-a", "made-b", "made-b", "made-b"},
    {"changed-a.txt", "v1", "a2", "", "a2", "a2"},
    {"changed-b.txt", "v1", "", "b2", "b2", "b2"},
    // B's edit even when A's copy carries the newer time.
    {"changed-b-older.txt", "v1", "", "b-old", "b-old", "b-old"},
    {"changed-both.txt", "v1", "a2", "b2", "b2", "b2"},
    {"deleted-a.txt", "v1", nullptr, "", nullptr, nullptr},
    {"deleted-b.txt", "v1", "", nullptr, "v1", "v1"},
    {"deleted-both.txt", "v1", nullptr, nullptr, nullptr, nullptr},
    // An edit is never deleted: it goes back to the side that deleted it.
    {"deleted-a-changed-b.txt", "v1", nullptr, "b2", "b2", "b2"},
    {"changed-a-deleted-b.txt", "v1", "a2", nullptr, "a2", "a2"},
    {"tree-deleted-a/x.txt", "v1", nullptr, "", nullptr, nullptr},
    {"tree-deleted-a/y.txt", "v1", nullptr, "y2", "y2", "y2"},
    {"unchanged.txt", "v1", "", "", "v1", "v1"},
};

void ApplyEvent(const std::string& root, const TwoWayEvent& event, const char* what, int64_t when)
{
    const std::string path = root + "/" + event.File;
    if (!what)
        std::filesystem::remove(path);
    else if (*what)
        WriteSyncFile(path, what, when);
}

std::string SideHolds(const std::string& path)
{
    return std::filesystem::exists(path) ? ReadSyncFile(path) : std::string("(none)");
}

TEST(SyncTwoWayState, CreatedChangedAndDeletedOnEitherSideOrBoth)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    for (const TwoWayEvent& event : kTwoWayEvents) {
        if (event.Before)
            WriteSyncFile(a + "/" + event.File, event.Before);
    }
    SyncFixture fixture(tmp / "state");
    auto run = [&](TRV_SyncManager* manager) {
        auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
        return fixture.Run(manager, operation.get());
    };
    {
        TRV_SyncManager first(fixture.Product(), fixture.User(), fixture.Params());
        ASSERT_EQ(run(&first), TRV_STATUS_COMPLETED) << first.GetStatusString();
        EXPECT_EQ(std::string(first.GetStatusString()), "Synchronization Successfully Completed");
    }
    ASSERT_EQ(ListSyncTree(a), ListSyncTree(b));
    for (const TwoWayEvent& event : kTwoWayEvents) {
        const bool older = std::string(event.File) == "changed-b-older.txt";
        ApplyEvent(a, event, event.OnA, older ? kLatest : kLater);
        ApplyEvent(b, event, event.OnB, older ? kLater : kLatest);
        if (std::string(event.File) == "created-both-same.txt") {
            WriteSyncFile(a + "/" + event.File, "same", kLater);
            WriteSyncFile(b + "/" + event.File, "same", kLater);
        }
    }
    TRV_SyncManager second(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_EQ(run(&second), TRV_STATUS_COMPLETED) << second.GetStatusString();
    for (const TwoWayEvent& event : kTwoWayEvents) {
        EXPECT_EQ(SideHolds(a + "/" + event.File), event.AfterA ? event.AfterA : "(none)") << "A " << event.File;
        EXPECT_EQ(SideHolds(b + "/" + event.File), event.AfterB ? event.AfterB : "(none)") << "B " << event.File;
    }
    // The older edit of each conflict stays beside the newer one, on both
    // sides, named with its own time.
    const std::string conflict = TRV_SyncReport::GetConflictName(
        "changed-both.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + kLater / 10000000, 0));
    EXPECT_TRUE(std::regex_match(conflict, std::regex(R"(changed-both \(conflict \d{4}-\d\d-\d\d \d{6}\)\.txt)")))
        << conflict;
    EXPECT_EQ(SideHolds(a + "/" + conflict), "a2");
    EXPECT_EQ(SideHolds(b + "/" + conflict), "a2");
    const std::string made = TRV_SyncReport::GetConflictName(
        "created-both.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + kLater / 10000000, 0));
    EXPECT_EQ(SideHolds(a + "/" + made), "made-a");
    EXPECT_EQ(SideHolds(b + "/" + made), "made-a");
    const char* conflicts = second.GetResults()->GetField("Conflicts");
    EXPECT_STREQ(conflicts ? conflicts : "", "2");
    EXPECT_EQ(std::string(second.GetStatusString()), "Synchronization Completed With Warnings");
    EXPECT_EQ(ListSyncTree(a), ListSyncTree(b));

    // The sides agree: a third run plans nothing.
    EXPECT_EQ(PlanSync(&fixture, a, b, TRV_SYNC_MODE_STW), std::vector<std::string>());
}

TEST(SyncTwoWayState, APlanCarriedOutWholeMovesTheStateOn)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/keep.txt", "keep");
    WriteSyncFile(b + "/fresh.txt", "fresh");
    SyncFixture fixture(tmp / "state");
    auto planned = [&] {
        const std::unique_ptr<TRV_SyncManager> manager = PlanThenCarryOut(&fixture, a, b, TRV_SYNC_MODE_STW, {});
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED) << manager->GetStatusString();
    };
    planned();
    ASSERT_EQ(ListSyncTree(a), ListSyncTree(b));
    // Deleted on A and changed on both since the planned run: only a state
    // the planned run saved tells either.
    std::filesystem::remove(a + "/fresh.txt");
    WriteSyncFile(a + "/keep.txt", "keep-a", kLater);
    WriteSyncFile(b + "/keep.txt", "keep-b", kLatest);
    planned();
    const std::string conflict = TRV_SyncReport::GetConflictName(
        "keep.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + kLater / 10000000, 0));
    const std::vector<std::string> both = {conflict + "=keep-a", "keep.txt=keep-b"};
    EXPECT_EQ(ListSyncTree(a), both);
    EXPECT_EQ(ListSyncTree(b), both);
}

// A two-way run writes over nothing that changed at a target since its
// scan: an edit made there between the plan and its carrying out (or
// while a copy runs) stays as it is, the run ends with errors, and the
// next run sees both edits. Each case: the sides agree on f.txt = "v1",
// then the edits planned, then the late edit.
struct LateEditCase {
    const char* What;
    uint32_t Mode;
    const char* OnA;    // planned edits of f.txt (null: none)
    const char* OnB;
    const char* Late;   // "A" or "B": the side edited after the plan
    const char* Name;   // the file edited late
};

const LateEditCase kLateEdits[] = {
    {"copy to B over a later edit of B", TRV_SYNC_MODE_STW, "edit a", nullptr, "B", "f.txt"},
    {"copy to A over a later edit of A", TRV_SYNC_MODE_STW, nullptr, "edit b", "A", "f.txt"},
    {"new on A, made on B since", TRV_SYNC_MODE_STW, nullptr, nullptr, "B", "n.txt"},
    {"conflict, the older edit edited again", TRV_SYNC_MODE_STW, "older a", "newer b", "A", "f.txt"},
    {"accumulating, copy to B over a later edit", TRV_SYNC_MODE_STA, "edit a", nullptr, "B", "f.txt"},
};

class SyncTwoWayLateEdits : public ::testing::TestWithParam<LateEditCase> {};

TEST_P(SyncTwoWayLateEdits, AnEditMadeAfterTheScanIsNeverWrittenOver)
{
    const LateEditCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/f.txt", "v1");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    if (c.OnA)
        WriteSyncFile(a + "/f.txt", c.OnA, kLater);
    if (c.OnB)
        WriteSyncFile(b + "/f.txt", c.OnB, kLatest);
    if (std::string(c.Name) == "n.txt")
        WriteSyncFile(a + "/n.txt", "new on a", kLater);
    const std::string late = (std::string(c.Late) == "A" ? a : b) + "/" + c.Name;
    const std::unique_ptr<TRV_SyncManager> manager =
        PlanThenCarryOut(&fixture, a, b, c.Mode, [&] { WriteSyncFile(late, "late edit", kLatest + kLater); });
    ASSERT_TRUE(manager);
    EXPECT_EQ(std::string(manager->GetStatusString()), "Synchronization Completed With Errors");
    EXPECT_EQ(ReadSyncFile(late), "late edit");
    // The other side's planned edit is where it was.
    const char* other = std::string(c.Late) == "A" ? c.OnB : c.OnA;
    if (other && std::string(c.Name) == "f.txt") {
        EXPECT_EQ(ReadSyncFile((std::string(c.Late) == "A" ? b : a) + "/f.txt"), other);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayLateEdits, ::testing::ValuesIn(kLateEdits),
                         &CaseName<LateEditCase>);

// A file the run deletes that another program edits meanwhile, in place
// (same size: a database page, a record file, dd conv=notrunc) or by an
// append: the edit is never deleted with it. The deletion is planned
// (deleted on A since the sides agreed; a mirror's destination-only file),
// the edit lands after the plan, or on the file while the run has it
// renamed aside for its last check; the kept file is said, and the next
// two-way run copies the edit back.
struct DeleteEditCase {
    const char* What;
    uint32_t Mode;
    bool Append;       // else rewritten in place, its size kept
    bool KeepTime;     // the modification time put back after the edit
    bool WhileAside;   // edited while the run has it renamed aside
};

const DeleteEditCase kDeleteEdits[] = {
    {"in place after the plan", TRV_SYNC_MODE_STW, false, false, false},
    {"append after the plan", TRV_SYNC_MODE_STW, true, false, false},
    {"in place while aside", TRV_SYNC_MODE_STW, false, false, true},
    {"append while aside", TRV_SYNC_MODE_STW, true, false, true},
    {"in place after the plan, the time put back", TRV_SYNC_MODE_STW, false, true, false},
    {"mirror, in place after the plan", TRV_SYNC_MODE_SD, false, false, false},
    {"mirror, in place while aside", TRV_SYNC_MODE_SD, false, false, true},
};

// Writes the edit through a descriptor as an editor does: over the first
// bytes, or at the end.
void EditThrough(int fd, bool append)
{
    const char* text = append ? "+appended" : "EDIT";
    if (append)
        lseek(fd, 0, SEEK_END);
    ASSERT_EQ(write(fd, text, strlen(text)), static_cast<ssize_t>(strlen(text)));
}

void EditInPlace(const std::string& path, bool append, bool keepTime)
{
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0) << path;
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    EditThrough(fd, append);
    if (keepTime) {
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        futimens(fd, times);
    }
    close(fd);
}

bool g_AsideAppend = false;

void EditAside(int dirFd, const char* asideName)
{
    const int fd = openat(dirFd, asideName, O_WRONLY);
    if (fd >= 0) {
        EditThrough(fd, g_AsideAppend);
        close(fd);
    }
}

class SyncDeleteEdits : public ::testing::TestWithParam<DeleteEditCase> {};

TEST_P(SyncDeleteEdits, AnEditMadeWhileTheRunDeletesIsKept)
{
    const DeleteEditCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    const std::string content = "0123456789 record";
    const std::string edited = c.Append ? content + "+appended" : "EDIT" + content.substr(4);
    SyncFixture fixture(tmp / "state");
    if (c.Mode == TRV_SYNC_MODE_STW) {
        WriteSyncFile(a + "/d/f.txt", content);
        WriteSyncFile(a + "/keep.txt", "keep");
        ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
        ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
        std::filesystem::remove(a + "/d/f.txt");
    } else {
        WriteSyncFile(a + "/keep.txt", "keep");
        WriteSyncFile(b + "/d/f.txt", content);
        std::filesystem::create_directories(a + "/d");
    }
    const std::string target = b + "/d/f.txt";
    std::unique_ptr<TRV_SyncManager> manager;
    if (c.WhileAside) {
        g_AsideAppend = c.Append;
        TRV_TreeWalker::SetAsideHookForTest(&EditAside);
        manager = std::make_unique<TRV_SyncManager>(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(a, b, c.Mode, TRV_SYNC_PROCESS_STREAM);
        fixture.Run(manager.get(), operation.get());
        TRV_TreeWalker::SetAsideHookForTest(nullptr);
    } else {
        manager = PlanThenCarryOut(&fixture, a, b, c.Mode, [&] { EditInPlace(target, c.Append, c.KeepTime); });
    }
    ASSERT_TRUE(manager);
    EXPECT_EQ(SideHolds(target), edited);
    EXPECT_EQ(std::string(manager->GetStatusString()), "Synchronization Completed With Errors");
    bool said = false;
    for (auto* node = manager->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        said = said || (node->m_Item->GetName() == target &&
                        std::string(node->m_Item->GetDescription()).find(
                            "The file changed during the operation: left as it is") != std::string::npos);
    EXPECT_TRUE(said);
    // Nothing left under an aside name.
    EXPECT_EQ(ListSyncTree(b + "/d"), std::vector<std::string>{"f.txt=" + edited});
    if (c.Mode == TRV_SYNC_MODE_STW) {
        ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
        EXPECT_EQ(SideHolds(a + "/d/f.txt"), edited);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncDeleteEdits, ::testing::ValuesIn(kDeleteEdits),
                         &CaseName<DeleteEditCase>);

// What only the kernel sets tells an edit that keeps the size and puts the
// old modification time back (a tag editor keeping the file's time, touch
// -r, rsync --inplace -t), or another file of the same size and time
// renamed over the name (a conflict resolved by hand): the record keeps
// each side's inode and change time, so that the next run takes the file
// for changed on that side. The sides agree after one run (B written by
// the copy) or two (B seen by a scan), then B's f.txt is edited so and,
// where asked, A's deleted: B's version reaches A, and nothing is deleted.
struct KernelSeenCase {
    const char* What;
    bool Rename;     // another file of the same size and time renamed over B's
    bool DeleteOnA;  // A's deleted since the agreement
    int Runs;        // runs before the edit
};

const KernelSeenCase kKernelSeen[] = {
    {"in place, time put back", false, false, 2},
    {"in place, time put back, deleted on A", false, true, 2},
    {"in place, time put back, B just copied", false, false, 1},
    {"in place, time put back, B just copied, deleted on A", false, true, 1},
    {"another file renamed over, same size and time", true, false, 2},
    {"another file renamed over, deleted on A", true, true, 2},
};

class SyncTwoWayKernelSeen : public ::testing::TestWithParam<KernelSeenCase> {};

TEST_P(SyncTwoWayKernelSeen, AnEditThatKeepsSizeAndTimeIsSeen)
{
    const KernelSeenCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    const std::string content = "0123456789 record";
    WriteSyncFile(a + "/f.txt", content, kLater);
    WriteSyncFile(a + "/keep.txt", "keep");
    SyncFixture fixture(tmp / "state");
    for (int run = 0; run < c.Runs; ++run)
        ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    const std::string edited = "EDIT" + content.substr(4);
    if (c.Rename) {
        WriteSyncFile(b + "/.f.txt.resolved", edited, kLater);
        std::filesystem::rename(b + "/.f.txt.resolved", b + "/f.txt");
    } else {
        EditInPlace(b + "/f.txt", false, true);
    }
    if (c.DeleteOnA)
        std::filesystem::remove(a + "/f.txt");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(b + "/f.txt"), edited);
    EXPECT_EQ(SideHolds(a + "/f.txt"), edited);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayKernelSeen, ::testing::ValuesIn(kKernelSeen),
                         &CaseName<KernelSeenCase>);

// A plan's copy over a target rewritten in place after the scan with its
// old time put back: the copy's first look compares what the scan saw of
// the target (its inode and change time too, not a look of its own), the
// edit stays, and the next run keeps both edits (a conflict).
TEST(SyncTwoWayKernelSeen, APlannedCopyKeepsATargetEditedWithItsTimePutBack)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    const std::string content = "0123456789 record";
    WriteSyncFile(a + "/f.txt", content);
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    WriteSyncFile(a + "/f.txt", "edit on a", kLater);
    const std::unique_ptr<TRV_SyncManager> manager = PlanThenCarryOut(
        &fixture, a, b, TRV_SYNC_MODE_STW, [&] { EditInPlace(b + "/f.txt", false, true); });
    ASSERT_TRUE(manager);
    const std::string edited = "EDIT" + content.substr(4);
    EXPECT_EQ(std::string(manager->GetStatusString()), "Synchronization Completed With Errors");
    EXPECT_EQ(SideHolds(b + "/f.txt"), edited);
    EXPECT_EQ(SideHolds(a + "/f.txt"), "edit on a");
    // Both edits are kept by the next run.
    TRV_SyncManager next(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
    fixture.Run(&next, operation.get());
    EXPECT_EQ(std::string(next.GetStatusString()), "Synchronization Completed With Warnings");
    std::set<std::string> onB;
    for (const auto& entry : std::filesystem::directory_iterator(b))
        onB.insert(ReadSyncFile(entry.path().string()));
    EXPECT_EQ(onB, (std::set<std::string>{edited, "edit on a"}));
    EXPECT_EQ(ListSyncTree(a), ListSyncTree(b));
}

// An edit that lands on a two-way copy's target after the copy's last look
// at it and before the copy takes its place: rewritten in place (its size
// kept), appended to, replaced by another file, or made at a name the copy
// found free. The edit stays as it is, the target is said, the run ends
// with errors and leaves no temporary behind; also where the file system
// exchanges no names (the check made again just before the rename). Each
// case: the sides agree on f.txt, then A's edit of it is copied to B (a
// conflict: the older edit's side is the one written).
enum class ReplaceEdit { InPlace, Append, Replace, Create };

struct ReplaceEditCase {
    const char* What;
    uint32_t Mode;
    ReplaceEdit Edit;
    bool Large;       // a file the unbuffered copy writes
    bool Conflict;    // both sides edited: the older side is written last
    bool NoExchange;  // a file system without RENAME_EXCHANGE
};

const ReplaceEditCase kReplaceEdits[] = {
    {"in place", TRV_SYNC_MODE_STW, ReplaceEdit::InPlace, false, false, false},
    {"append", TRV_SYNC_MODE_STW, ReplaceEdit::Append, false, false, false},
    {"replaced by another file", TRV_SYNC_MODE_STW, ReplaceEdit::Replace, false, false, false},
    {"made at the free name", TRV_SYNC_MODE_STW, ReplaceEdit::Create, false, false, false},
    {"in place, a large file", TRV_SYNC_MODE_STW, ReplaceEdit::InPlace, true, false, false},
    {"conflict, the older side in place", TRV_SYNC_MODE_STW, ReplaceEdit::InPlace, false, true, false},
    {"accumulating, append", TRV_SYNC_MODE_STA, ReplaceEdit::Append, false, false, false},
    {"no exchange, in place", TRV_SYNC_MODE_STW, ReplaceEdit::InPlace, false, false, true},
    {"no exchange, replaced by another file", TRV_SYNC_MODE_STW, ReplaceEdit::Replace, false, false, true},
};

std::string g_ReplaceTarget;
ReplaceEdit g_ReplaceEdit = ReplaceEdit::InPlace;
std::atomic<int> g_ReplaceEdits{0};

void EditCheckedTarget(const std::string& target)
{
    if (target != g_ReplaceTarget || g_ReplaceEdits.fetch_add(1) != 0)
        return;
    switch (g_ReplaceEdit) {
    case ReplaceEdit::InPlace:
    case ReplaceEdit::Append:
        EditInPlace(target, g_ReplaceEdit == ReplaceEdit::Append, false);
        break;
    case ReplaceEdit::Replace:
        WriteSyncFile(target + ".other", "another file", kLatest + kLater);
        std::filesystem::rename(target + ".other", target);
        break;
    case ReplaceEdit::Create:
        WriteSyncFile(target, "made meanwhile", kLatest + kLater);
        break;
    }
}

class SyncTwoWayReplaceEdits : public ::testing::TestWithParam<ReplaceEditCase> {};

TEST_P(SyncTwoWayReplaceEdits, AnEditBetweenTheLastCheckAndTheReplacementIsKept)
{
    const ReplaceEditCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    const std::string base = c.Large ? std::string(3 << 20, 'r') : std::string("0123456789 record");
    const std::string name = c.Edit == ReplaceEdit::Create ? "n.txt" : "f.txt";
    WriteSyncFile(a + "/f.txt", base);
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    const std::string onA = "A" + base.substr(1);
    WriteSyncFile(a + "/" + name, onA, kLater);
    if (c.Conflict)
        WriteSyncFile(b + "/f.txt", "newer on b", kLatest);
    // The side written: B, or with a conflict A (the older edit's).
    const std::string target = (c.Conflict ? a : b) + "/" + name;
    const std::string before = c.Conflict ? onA : c.Edit == ReplaceEdit::Create ? std::string() : base;
    std::string edited;
    switch (c.Edit) {
    case ReplaceEdit::InPlace:
        edited = "EDIT" + before.substr(4);
        break;
    case ReplaceEdit::Append:
        edited = before + "+appended";
        break;
    case ReplaceEdit::Replace:
        edited = "another file";
        break;
    case ReplaceEdit::Create:
        edited = "made meanwhile";
        break;
    }
    g_ReplaceTarget = target;
    g_ReplaceEdit = c.Edit;
    g_ReplaceEdits = 0;
    TRV_CopyRoutines::SetTargetCheckedHookForTest(&EditCheckedTarget);
    TRV_TreeWalker::SetNoExchangeForTest(c.NoExchange ? 1 : 0);
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, c.Mode, TRV_SYNC_PROCESS_STREAM);
    fixture.Run(&manager, operation.get());
    TRV_CopyRoutines::SetTargetCheckedHookForTest(nullptr);
    TRV_TreeWalker::SetNoExchangeForTest(0);
    ASSERT_EQ(g_ReplaceEdits.load(), 1) << "the copy never checked " << target;
    const std::string holds = SideHolds(target);
    EXPECT_TRUE(holds == edited) << "holds " << holds.size() << " bytes: " << holds.substr(0, 24) << "...";
    EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Completed With Errors");
    bool said = false;
    for (auto* node = manager.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        said = said || (node->m_Item->GetName() == target &&
                        std::string(node->m_Item->GetDescription()).find(
                            "The file changed during the operation: left as it is") != std::string::npos);
    EXPECT_TRUE(said);
    // Nothing left under a temporary's name on the side written.
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::directory_iterator(c.Conflict ? a : b))
        if (entry.path().filename().string()[0] == '.')
            hidden.push_back(entry.path().filename().string());
    EXPECT_EQ(hidden, std::vector<std::string>());
    // The other side's edit is where it was.
    if (c.Conflict)
        EXPECT_EQ(SideHolds(b + "/f.txt"), "newer on b");
    else
        EXPECT_EQ(SideHolds(a + "/" + name), onA);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayReplaceEdits, ::testing::ValuesIn(kReplaceEdits),
                         &CaseName<ReplaceEditCase>);

// Editors at work while a two-way run deletes a directory's files (deleted
// on A since the sides agreed): one rewrites each of B's files in place,
// one appends to each; every edit that landed is on a side after the run,
// and each file kept is said.
TEST(SyncDeleteEdits, EditorsAtWorkDuringADeletingRunLoseNoEdit)
{
    constexpr int kFiles = 400;
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append editor" : "in-place editor");
        TempDir tmp;
        const std::string a = tmp / "A";
        const std::string b = tmp / "B";
        const std::string content = "record 00000000 of a file";
        for (int i = 0; i < kFiles; ++i)
            WriteSyncFile(a + "/d/f" + std::to_string(i), content);
        WriteSyncFile(a + "/keep.txt", "keep");
        SyncFixture fixture(tmp / "state");
        ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
        ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
        for (int i = 0; i < kFiles; ++i)
            std::filesystem::remove(a + "/d/f" + std::to_string(i));
        // Once the run's deletions have begun, the editor goes through the
        // files from the last, the run from the first: each file is edited
        // once, some before the run reaches it, some while it deletes it.
        std::atomic<bool> started{false};
        std::vector<int> edited(kFiles, 0);
        std::thread editor([&] {
            while (!started.load())
                std::this_thread::yield();
            const std::string first = b + "/d/f0";
            for (int spin = 0; spin < 2000000 && std::filesystem::exists(first); ++spin)
                std::this_thread::yield();
            for (int i = kFiles - 1; i >= 0; --i) {
                const int fd = open((b + "/d/f" + std::to_string(i)).c_str(), O_WRONLY);
                if (fd < 0)
                    continue;
                const char* text = append ? "+edit" : "EDIT";
                if (append)
                    lseek(fd, 0, SEEK_END);
                const bool wrote = write(fd, text, strlen(text)) == static_cast<ssize_t>(strlen(text));
                // A file gone from every name once the write is done: the
                // run's check came first (a check seeing the edit would
                // have kept the file), and the edit landed between the
                // check and the unlink, through the descriptor opened
                // before, the one window no check can see.
                struct stat after {};
                edited[i] = !wrote ? 0 : fstat(fd, &after) == 0 && after.st_nlink == 0 ? 2 : 1;
                close(fd);
            }
        });
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
        ASSERT_TRUE(manager.Init(operation.get(), "Sync Test", 1));
        started = true;
        SyncFixture::Start(&manager);
        editor.join();
        std::set<std::string> said;
        for (auto* node = manager.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            said.insert(node->m_Item->GetName());
        int lost = 0;
        int kept = 0;
        for (int i = 0; i < kFiles; ++i) {
            if (edited[i] != 1)
                continue;
            const std::string path = b + "/d/f" + std::to_string(i);
            const std::string now = SideHolds(path);
            if (now == content || now == "(none)") {
                ++lost;
                continue;
            }
            ++kept;
            // Copied to A (edited before the scan listed it), or kept and
            // said.
            if (SideHolds(a + "/d/f" + std::to_string(i)) != now)
                EXPECT_EQ(said.count(path), 1u) << path;
        }
        EXPECT_EQ(lost, 0);
        // The next run copies the kept edits back to A.
        ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
        EXPECT_EQ(ListSyncTree(a).size(), static_cast<size_t>(kept + 2));
        EXPECT_EQ(ListSyncTree(a), ListSyncTree(b));
    }
}

// Two edits of one file since the last agreement (or on a first run,
// without one): both are kept whatever their times, the newer under the
// name, the older under its conflict name; equal sizes and times are no
// proof of one content; a name as long as a file name may be keeps a
// conflict copy whose stem is shortened. Both two-way modes (the
// accumulating one keeps the same record and rule).
struct TwoWayEditCase {
    const char* What;
    bool Agreed;         // a run left "v1" on both sides first
    const char* OnA;     // A's edit and its time
    int64_t TimeA;
    const char* OnB;
    int64_t TimeB;
    const char* Named;   // both sides' file afterwards
    const char* Kept;    // the conflict copy on both sides (null: none)
    int64_t KeptTime;
    std::string Name = "f.txt";
};

constexpr int64_t kSecond = 10000000;

// 255 bytes, the longest name: 251 of stem, and one whose stem of
// two-byte characters is cut after a character.
const std::string kLongName = std::string(251, 'l') + ".txt";
std::string LongUtf8Name()
{
    std::string name = "x";
    for (int i = 0; i < 125; ++i)
        name += "\xc3\xa9";
    return name + ".txt";
}

const TwoWayEditCase kTwoWayEdits[] = {
    {"first run, A newer", false, "A version", 60 * kSecond, "B version older", 0, "A version", "B version older", 0},
    {"first run, B newer", false, "A older", 0, "B newer", 5 * kSecond, "B newer", "A older", 0},
    {"same size, same second", true, "aaaa", 10 * kSecond, "bbbb", 10 * kSecond + 1, "bbbb", "aaaa", 10 * kSecond},
    {"same size, 1 s apart", true, "aaaa", 10 * kSecond, "bbbb", 11 * kSecond, "bbbb", "aaaa", 10 * kSecond},
    {"same size, 2 s apart", true, "aaaa", 12 * kSecond, "bbbb", 10 * kSecond, "aaaa", "bbbb", 10 * kSecond},
    {"other size, 1 s apart", true, "aaaa", 10 * kSecond, "bbbbbb", 11 * kSecond, "bbbbbb", "aaaa", 10 * kSecond},
    {"same size, equal times", true, "base\nAAAA\n", 10 * kSecond, "base\nBBBB\n", 10 * kSecond, "base\nAAAA\n",
     "base\nBBBB\n", 10 * kSecond},
    {"first run, same size, equal times", false, "base\nAAAA\n", 10 * kSecond, "base\nBBBB\n", 10 * kSecond,
     "base\nAAAA\n", "base\nBBBB\n", 10 * kSecond},
    {"first run, one content, equal times", false, "same", 10 * kSecond, "same", 10 * kSecond, "same", nullptr, 0},
    {"long name", true, "A edit", 20 * kSecond, "B edit, longer", 30 * kSecond, "B edit, longer", "A edit",
     20 * kSecond, kLongName},
    {"long name of two-byte characters", true, "A edit", 20 * kSecond, "B edit, longer", 30 * kSecond,
     "B edit, longer", "A edit", 20 * kSecond, LongUtf8Name()},
    {"only A, 1 s after", true, "aa", kSecond, nullptr, 0, "aa", nullptr, 0},
    {"only B, same size", true, nullptr, 0, "bb", kSecond / 2, "bb", nullptr, 0},
};

// 1 when the text is well-formed UTF-8.
bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (!length || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

class SyncTwoWayEdits : public ::testing::TestWithParam<std::tuple<TwoWayEditCase, uint32_t>> {};

TEST_P(SyncTwoWayEdits, NoEditIsTakenForTheOther)
{
    const TwoWayEditCase& c = std::get<0>(GetParam());
    const uint32_t mode = std::get<1>(GetParam());
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    SyncFixture fixture(tmp / "state");
    const std::string file = "/" + c.Name;
    if (c.Agreed) {
        WriteSyncFile(a + file, "v1");
        ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
    }
    if (c.OnA)
        WriteSyncFile(a + file, c.OnA, c.TimeA);
    if (c.OnB)
        WriteSyncFile(b + file, c.OnB, c.TimeB);
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, mode, TRV_SYNC_PROCESS_STREAM);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    std::vector<std::string> expected = {c.Name + "=" + c.Named};
    if (c.Kept) {
        const std::string kept =
            TRV_SyncReport::GetConflictName(c.Name.c_str(), TRV_UnixTimeToAbsTime(kSyncBaseSeconds, 0) + c.KeptTime);
        EXPECT_LE(kept.size(), 255u);
        EXPECT_TRUE(IsUtf8(kept)) << kept;
        EXPECT_EQ(kept.substr(kept.size() - 5), ").txt");
        expected.insert(expected.begin(), kept + "=" + c.Kept);
        EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Completed With Warnings");
    } else {
        EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Successfully Completed");
    }
    EXPECT_EQ(ListSyncTree(a), expected);
    EXPECT_EQ(ListSyncTree(b), expected);
    EXPECT_EQ(PlanSync(&fixture, a, b, mode), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayEdits,
                         ::testing::Combine(::testing::ValuesIn(kTwoWayEdits),
                                            ::testing::Values(TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA)),
                         &CaseAndModeName<TwoWayEditCase>);

TEST(SyncTwoWayState, AConflictCopyNeverTakesAnEarlierOnesName)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/f.txt", "v1");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    const std::string first =
        TRV_SyncReport::GetConflictName("f.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + 10, 0));
    const std::string second =
        TRV_SyncReport::GetConflictName("f.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + 10, 0), 2);
    EXPECT_EQ(second.substr(0, first.size() - 5), first.substr(0, first.size() - 5));
    // Two conflicts whose older edits carry the same time to the second.
    for (const char* round : {"1", "2"}) {
        WriteSyncFile(a + "/f.txt", std::string("a") + round, 10 * kSecond);
        WriteSyncFile(b + "/f.txt", std::string("b") + round, 20 * kSecond + std::atoi(round));
        ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    }
    std::vector<std::string> both = {first + "=a1", second + "=a2", "f.txt=b2"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(ListSyncTree(a), both);
    EXPECT_EQ(ListSyncTree(b), both);
}

// Two long names that differ only past the cut of their conflict names'
// stems, both in conflict in one run with one time: each older edit keeps
// a name of its own.
TEST(SyncTwoWayState, LongNamesThatShortenAlikeKeepTwoConflictCopies)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    const std::string stem(240, 'q');
    const std::string first = stem + "1.txt";
    const std::string second = stem + "2.txt";
    for (const std::string& name : {first, second})
        WriteSyncFile(a + "/" + name, "v1");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    ASSERT_EQ(TRV_SyncReport::GetConflictName(first.c_str(), TRV_UnixTimeToAbsTime(kSyncBaseSeconds + 10, 0)),
              TRV_SyncReport::GetConflictName(second.c_str(), TRV_UnixTimeToAbsTime(kSyncBaseSeconds + 10, 0)));
    for (const std::string& name : {first, second}) {
        WriteSyncFile(a + "/" + name, "A " + name.substr(240), 10 * kSecond);
        WriteSyncFile(b + "/" + name, "B " + name.substr(240), 20 * kSecond);
    }
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    const std::vector<std::string> tree = ListSyncTree(a);
    EXPECT_EQ(tree.size(), 4u);
    EXPECT_EQ(ListSyncTree(b), tree);
    for (const char* kept : {"=A 1.txt", "=A 2.txt", "=B 1.txt", "=B 2.txt"}) {
        EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const std::string& entry) {
            return entry.size() > strlen(kept) && entry.compare(entry.size() - strlen(kept), strlen(kept), kept) == 0;
        })) << kept;
    }
}

// Without a record a file and a link of one name are a conflict whose
// link takes the conflict name: the file keeps its name (never replaced by
// the link, however new).
TEST(SyncTwoWayState, AFirstRunTurnsNoFileIntoALink)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/c.txt", "A file");
    WriteSyncFile(b + "/target.txt", "target");
    std::filesystem::create_symlink("target.txt", b + "/c.txt");
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_PREVIEW);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    const tagTRV_SYNC_ACTION* conflict = nullptr;
    for (const tagTRV_SYNC_ACTION* action = manager.GetSyncReport()->GetActionList()->Head; action;
         action = action->Next) {
        if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT)
            conflict = action;
    }
    ASSERT_NE(conflict, nullptr);
    EXPECT_STREQ(conflict->FileName, "c.txt");
    // The destination's link is the edit kept under the conflict name.
    EXPECT_EQ(TRV_SyncReport::IsSourceConflictCopy(conflict), 0);

    ASSERT_NE(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), 1000u);
    EXPECT_FALSE(std::filesystem::is_symlink(a + "/c.txt"));
    EXPECT_EQ(ReadSyncFile(a + "/c.txt"), "A file");
    const std::string kept = TRV_SyncReport::GetConflictName(conflict);
    for (const std::string& side : {a, b}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(std::filesystem::is_symlink(side + "/" + kept));
        EXPECT_EQ(std::filesystem::read_symlink(side + "/" + kept).string(), "target.txt");
    }
}

// A link on one side where the other has a directory of its name (after a
// run that left a file there, or on a first run): the directory goes to
// both sides under the name, the link is kept on both under its conflict
// name, in both two-way modes.
struct LinkDirCase {
    const char* What;
    bool Agreed;   // a run left a file of the name on both sides first
    bool LinkOnA;  // else the link is B's and the directory A's
};

const LinkDirCase kLinkDirCases[] = {
    {"agreed file, A a link, B a directory", true, true},
    {"agreed file, A a directory, B a link", true, false},
    {"first run, A a link, B a directory", false, true},
    {"first run, A a directory, B a link", false, false},
};

// The tree below root with links as "name->target" (never followed).
std::vector<std::string> ListWithLinks(const std::string& root)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_symlink())
            out.push_back(rel + "->" + std::filesystem::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            out.push_back(rel + "/");
        else
            out.push_back(rel + "=" + ReadSyncFile(entry.path().string()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class SyncTwoWayLinkDir : public ::testing::TestWithParam<std::tuple<LinkDirCase, uint32_t>> {};

TEST_P(SyncTwoWayLinkDir, TheLinkIsKeptUnderItsConflictName)
{
    const LinkDirCase& c = std::get<0>(GetParam());
    const uint32_t mode = std::get<1>(GetParam());
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    SyncFixture fixture(tmp / "state");
    if (c.Agreed) {
        WriteSyncFile(a + "/f", "file");
        ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
        std::filesystem::remove(a + "/f");
        std::filesystem::remove(b + "/f");
    }
    const std::string& linkSide = c.LinkOnA ? a : b;
    const std::string& dirSide = c.LinkOnA ? b : a;
    std::filesystem::create_symlink("target-text", linkSide + "/f");
    WriteSyncFile(dirSide + "/f/inner.txt", "inner");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, mode, TRV_SYNC_PROCESS_STREAM);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Completed With Warnings");
    const std::vector<std::string> tree = ListWithLinks(a);
    ASSERT_EQ(tree.size(), 3u) << ::testing::PrintToString(tree);
    EXPECT_EQ(tree[0].rfind("f (conflict ", 0), 0u) << tree[0];
    EXPECT_EQ(tree[0].substr(tree[0].size() - 14), ")->target-text") << tree[0];
    EXPECT_EQ(tree[1], "f/");
    EXPECT_EQ(tree[2], "f/inner.txt=inner");
    EXPECT_EQ(ListWithLinks(b), tree);
    EXPECT_EQ(PlanSync(&fixture, a, b, mode), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayLinkDir,
                         ::testing::Combine(::testing::ValuesIn(kLinkDirCases),
                                            ::testing::Values(TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA)),
                         &CaseAndModeName<LinkDirCase>);

// A directory both sides held at the last completed run, replaced by a link
// on one side only since. STW: on A (the source) a change of one side, the
// link goes to B in place of B's directory, unchanged since, and no
// conflict is said; a directory B changed since is kept (a conflict).
// STA never deletes, and STW does not delete what B alone dropped: the
// link is kept beside the directory under its conflict name, once.
struct DirToLinkCase {
    const char* What;
    uint32_t Mode;
    bool LinkOnA;
    bool DirEdited;  // the other side's directory changed since too
    bool Replaced;   // the link takes the name on both sides
};

const DirToLinkCase kDirToLinkCases[] = {
    {"STW link on A", TRV_SYNC_MODE_STW, true, false, true},
    {"STW link on A, B's directory edited", TRV_SYNC_MODE_STW, true, true, false},
    {"STW link on B", TRV_SYNC_MODE_STW, false, false, false},
    {"STA link on A", TRV_SYNC_MODE_STA, true, false, false},
    {"STA link on B", TRV_SYNC_MODE_STA, false, false, false},
};

// The run's errors, one a line.
std::string RunErrors(TRV_SyncManager* manager)
{
    std::string out;
    for (auto* node = manager->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        out += std::string("\n  ") + node->m_Item->GetDescription() + " " + node->m_Item->GetName();
    return out;
}

class SyncTwoWayDirToLink : public ::testing::TestWithParam<DirToLinkCase> {};

TEST_P(SyncTwoWayDirToLink, AOneSideChangeGoesAcross)
{
    const DirToLinkCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/f/inner.txt", "inner");
    WriteSyncFile(a + "/f/sub/deep.txt", "deep");
    WriteSyncFile(a + "/keep.txt", "keep");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    const std::string& linkSide = c.LinkOnA ? a : b;
    const std::string& dirSide = c.LinkOnA ? b : a;
    std::filesystem::remove_all(linkSide + "/f");
    std::filesystem::create_symlink("target-text", linkSide + "/f");
    if (c.DirEdited)
        WriteSyncFile(dirSide + "/f/inner.txt", "edited", kLater);
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, c.Mode, TRV_SYNC_PROCESS_STREAM);
    const uint32_t status = fixture.Run(&manager, operation.get());
    ASSERT_EQ(status, TRV_STATUS_COMPLETED) << manager.GetStatusString() << RunErrors(&manager);
    const std::vector<std::string> tree = ListWithLinks(a);
    EXPECT_EQ(ListWithLinks(b), tree);
    if (c.Replaced) {
        EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Successfully Completed");
        EXPECT_EQ(tree, (std::vector<std::string>{"f->target-text", "keep.txt=keep"}));
    } else {
        EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Completed With Warnings");
        ASSERT_EQ(tree.size(), 6u) << ::testing::PrintToString(tree);
        EXPECT_EQ(tree[0].rfind("f (conflict ", 0), 0u) << tree[0];
        EXPECT_EQ(tree[1], "f/");
    }
    // Once: the sides agree, the next runs plan nothing.
    EXPECT_EQ(PlanSync(&fixture, a, b, c.Mode), std::vector<std::string>());
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ListWithLinks(a), tree);
    EXPECT_EQ(ListWithLinks(b), tree);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayDirToLink, ::testing::ValuesIn(kDirToLinkCases),
                         &CaseName<DirToLinkCase>);

// A side whose root is empty while the last completed run left entries
// there (what the mount point of a disk not mounted looks like), or whose
// root is on another file system than then, empties nothing: the pair is
// left as it is and the run ends with errors, unless -sync_allow_emptied
// lets it go on; a side found so stays refused when a name the record
// holds is written back into it. A rename of the only entry at a root, or
// the deletion of a pair's only file, is a change as any other. Both
// two-way modes.
struct EmptiedCase {
    const char* What;
    const char* Step;  // "empty A", "empty B", "device", "rename only", "delete only", "write back"
    bool Allow;        // -sync_allow_emptied
    bool Refused;
};

const EmptiedCase kEmptiedCases[] = {
    {"A emptied", "empty A", false, true},
    {"B emptied", "empty B", false, true},
    {"A emptied, allowed", "empty A", true, false},
    {"root on another file system", "device", false, true},
    {"root on another file system, allowed", "device", true, false},
    {"only entry renamed", "rename only", false, false},
    {"only file deleted", "delete only", false, false},
    {"one name written back into an emptied A", "write back", false, true},
};

class SyncTwoWayEmptied : public ::testing::TestWithParam<std::tuple<EmptiedCase, uint32_t>> {};

TEST_P(SyncTwoWayEmptied, AnEmptiedSideEmptiesNothing)
{
    const EmptiedCase& c = std::get<0>(GetParam());
    const uint32_t mode = std::get<1>(GetParam());
    const std::string step = c.Step;
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(b);
    if (step == "rename only") {
        for (int i = 0; i < 5; ++i)
            WriteSyncFile(a + "/Docs/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
    } else if (step == "delete only") {
        WriteSyncFile(a + "/only.txt", "only");
    } else {
        for (int i = 0; i < 5; ++i)
            WriteSyncFile(a + "/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
        WriteSyncFile(a + "/d/inner.txt", "inner");
    }
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
    ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
    const std::vector<std::string> full = ListSyncTree(a);
    ASSERT_EQ(ListSyncTree(b), full);
    auto empty = [](const std::string& root) {
        for (const auto& entry : std::filesystem::directory_iterator(root))
            std::filesystem::remove_all(entry.path());
    };
    if (step == "empty A" || step == "write back")
        empty(a);
    if (step == "empty B")
        empty(b);
    if (step == "rename only")
        std::filesystem::rename(a + "/Docs", a + "/Docs2024");
    if (step == "delete only")
        std::filesystem::remove(a + "/only.txt");
    if (step == "write back") {
        // Found emptied once; then one recorded name is back.
        ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED_WITH_ERRORS);
        WriteSyncFile(a + "/f0.txt", "file 0");
    }
    if (step == "device") {
        // The record's roots as another file system would give them.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp / "state")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".state")
                continue;
            const std::string text = ReadSyncFile(entry.path().string());
            const size_t at = text.find("0 R ");
            ASSERT_NE(at, std::string::npos) << text;
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc)
                << text.substr(0, at) << "0 R 1 2\n" << text.substr(text.find('\n', at) + 1);
        }
    }
    const std::vector<std::string> before[2] = {ListSyncTree(a), ListSyncTree(b)};
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, mode, TRV_SYNC_PROCESS_STREAM);
    operation->SetAllowEmptied(c.Allow ? 1 : 0);
    const uint32_t status = fixture.Run(&manager, operation.get());
    if (c.Refused) {
        EXPECT_EQ(status, TRV_STATUS_COMPLETED_WITH_ERRORS);
        EXPECT_EQ(std::string(manager.GetStatusString()), "Synchronization Completed With Errors");
        EXPECT_EQ(ListSyncTree(a), before[0]);
        EXPECT_EQ(ListSyncTree(b), before[1]);
        // The refusal says how to go on.
        const auto* node = manager.GetProcessLog()->GetOperationList()->GetHead();
        ASSERT_TRUE(node);
        EXPECT_NE(std::string(node->m_Item->GetDescription()).find("-sync_allow_emptied"), std::string::npos)
            << node->m_Item->GetDescription();
        // Still so at the next run: the record did not move on.
        EXPECT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED_WITH_ERRORS);
        EXPECT_EQ(ListSyncTree(a), before[0]);
        EXPECT_EQ(ListSyncTree(b), before[1]);
        return;
    }
    EXPECT_EQ(status, TRV_STATUS_COMPLETED) << manager.GetStatusString() << RunErrors(&manager);
    // Let go on: the deletion goes across (STW), the accumulating mode
    // restores what the other side holds.
    std::vector<std::string> expected = full;
    if (step == "rename only") {
        std::vector<std::string> renamed;
        for (const std::string& entry : full)
            renamed.push_back("Docs2024" + entry.substr(4));
        expected = renamed;
        if (mode == TRV_SYNC_MODE_STA) {
            expected.insert(expected.end(), full.begin(), full.end());
            std::sort(expected.begin(), expected.end());
        }
    } else if (mode == TRV_SYNC_MODE_STW && step != "device") {
        expected.clear();
    }
    EXPECT_EQ(ListSyncTree(a), expected);
    EXPECT_EQ(ListSyncTree(b), expected);
    // The record moved on: the next run goes on without the option.
    EXPECT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTwoWayEmptied,
                         ::testing::Combine(::testing::ValuesIn(kEmptiedCases),
                                            ::testing::Values(TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA)),
                         &CaseAndModeName<EmptiedCase>);

// An end that keeps times to 2 seconds (FAT, exFAT: B here, by the test
// seam: a kernel without vfat and exfat, as on the machines that run these
// tests, mounts no FAT image, and a FUSE mount of one reports the FUSE
// type): the sides agree on f.txt, then one side's file gets an edit of
// the same size with a time some seconds after the recorded one. Each side
// is compared with its own recorded time exactly, so every such edit goes
// across, whatever the gap; the window is only for a time compared with
// the other side's.
struct CoarseEditCase {
    double Gap;  // seconds after the recorded time
    bool OnA;    // else on B, the 2-second end
    uint32_t Mode;
};

std::vector<CoarseEditCase> CoarseEditCases()
{
    std::vector<CoarseEditCase> cases;
    for (const double gap : {1.0, 2.0, 2.5, 3.0, 4.0}) {
        for (const bool onA : {true, false}) {
            for (const uint32_t mode : {TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA})
                cases.push_back({gap, onA, mode});
        }
    }
    return cases;
}

std::string g_CoarseRoot;

int CoarseBelowRoot(const char* path)
{
    return !g_CoarseRoot.empty() && std::string(path).rfind(g_CoarseRoot, 0) == 0 ? 1 : 0;
}

class SyncCoarseTimes : public ::testing::TestWithParam<CoarseEditCase> {
protected:
    void TearDown() override
    {
        TRV_SyncScanner::SetCoarseTimesForTest(nullptr);
        g_CoarseRoot.clear();
    }
};

TEST_P(SyncCoarseTimes, AnEditCloseToTheRecordedTimeGoesAcross)
{
    const CoarseEditCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(b);
    g_CoarseRoot = b;
    TRV_SyncScanner::SetCoarseTimesForTest(&CoarseBelowRoot);
    WriteSyncFile(a + "/f.txt", "base text\n");
    WriteSyncFile(a + "/other.txt", "other");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    const std::string edited = (c.OnA ? a : b) + "/f.txt";
    const std::string text = c.OnA ? "EDIT ON A\n" : "EDIT ON B\n";
    WriteSyncFile(edited, text, static_cast<int64_t>(c.Gap * 10000000));
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(a + "/f.txt"), text);
    EXPECT_EQ(SideHolds(b + "/f.txt"), text);
    EXPECT_EQ(ListSyncTree(a), ListSyncTree(b));
    // The sides agree: the next run plans nothing, and neither edit is
    // taken for the other's.
    EXPECT_EQ(PlanSync(&fixture, a, b, c.Mode), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Gaps, SyncCoarseTimes, ::testing::ValuesIn(CoarseEditCases()),
                         [](const ::testing::TestParamInfo<CoarseEditCase>& info) {
                             std::string gap = std::to_string(static_cast<int>(info.param.Gap * 10));
                             return "gap_" + gap + "ds_" + (info.param.OnA ? "A" : "B") + "_" +
                                    (info.param.Mode == TRV_SYNC_MODE_STA ? "STA" : "STW");
                         });

// Another file system mounted where a side's was, on the same device
// number (a tmpfs replaced by another tmpfs: the kernel gives the new one
// the number the old one had), holding part of what the last run left
// there: the file system's identity (its fsid, its root's inode and birth
// time) tells it from the one the record saw, and nothing is deleted on
// the other side, in the two-way mode and in the mirror.
class SyncAnotherFileSystem : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SyncAnotherFileSystem, AnotherTmpfsOnTheSameDeviceNumberIsAnotherFileSystem)
{
    const uint32_t mode = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(b);
    auto fill = [&](int count) {
        for (int i = 0; i < count; ++i)
            WriteSyncFile(a + "/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
    };
    struct stat first {};
    SyncFixture fixture(tmp / "state");
    {
        ScratchMount disk(a);
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs mount here (errno " << disk.Error() << ")";
        fill(6);
        ASSERT_EQ(stat(a.c_str(), &first), 0);
        ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
        ASSERT_EQ(RunSync(&fixture, a, b, mode), TRV_STATUS_COMPLETED);
    }
    ScratchMount other(a);
    ASSERT_TRUE(other.Mounted());
    struct stat second {};
    ASSERT_EQ(stat(a.c_str(), &second), 0);
    if (second.st_dev != first.st_dev)
        GTEST_SKIP() << "the kernel gave the second tmpfs another device number";
    fill(2);
    const std::vector<std::string> onB = ListSyncTree(b);
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, mode, TRV_SYNC_PROCESS_STREAM);
    EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(ListSyncTree(b), onB);
    bool said = false;
    for (auto* node = manager.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        said = said || std::string(node->m_Item->GetDescription()).find(
                           "This Side Is On Another File System Than At The Last Run") != std::string::npos;
    EXPECT_TRUE(said);
}

INSTANTIATE_TEST_SUITE_P(Modes, SyncAnotherFileSystem, ::testing::Values(TRV_SYNC_MODE_STW, TRV_SYNC_MODE_SD),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == TRV_SYNC_MODE_SD ? "SD" : "STW");
                         });

// A one-way run onto an end that keeps times to 2 seconds (B, by the test
// seam) compares the contents of two files of one size whose times fall
// within the window, as the two-way modes do: B's other contents 1 s from
// A's, or A's same-size edit 2 s after the time the last run copied, goes
// to B; the next run plans nothing.
struct CoarseMirrorCase {
    const char* What;
    uint32_t Mode;
    bool EditAfterCopy;  // else B holds other contents from the start
};

const CoarseMirrorCase kCoarseMirror[] = {
    {"mirror, other contents 1 s apart", TRV_SYNC_MODE_SD, false},
    {"mirror, an edit 2 s after the copy", TRV_SYNC_MODE_SD, true},
    {"update, other contents 1 s apart", TRV_SYNC_MODE_SUD, false},
    {"update, an edit 2 s after the copy", TRV_SYNC_MODE_SUD, true},
    {"add and update, an edit 2 s after the copy", TRV_SYNC_MODE_SAD, true},
};

class SyncCoarseMirror : public ::testing::TestWithParam<CoarseMirrorCase> {
protected:
    void TearDown() override
    {
        TRV_SyncScanner::SetCoarseTimesForTest(nullptr);
        g_CoarseRoot.clear();
    }
};

TEST_P(SyncCoarseMirror, ContentsWithinTheWindowAreCompared)
{
    const CoarseMirrorCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(b);
    g_CoarseRoot = b;
    TRV_SyncScanner::SetCoarseTimesForTest(&CoarseBelowRoot);
    SyncFixture fixture(tmp / "state");
    WriteSyncFile(a + "/f.txt", "contents of A\n");
    WriteSyncFile(a + "/other.txt", "other");
    if (c.EditAfterCopy) {
        ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
        ASSERT_EQ(SideHolds(b + "/f.txt"), "contents of A\n");
        WriteSyncFile(a + "/f.txt", "EDIT ON A, 2s\n", 2 * 10000000LL);
    } else {
        WriteSyncFile(b + "/f.txt", "contents of B\n", 1 * 10000000LL);
    }
    const std::string want = c.EditAfterCopy ? "EDIT ON A, 2s\n" : "contents of A\n";
    ASSERT_EQ(RunSync(&fixture, a, b, c.Mode), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(b + "/f.txt"), want);
    EXPECT_EQ(PlanSync(&fixture, a, b, c.Mode), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncCoarseMirror, ::testing::ValuesIn(kCoarseMirror),
                         &CaseName<CoarseMirrorCase>);

// A pair's state replaced by another pair's (a configuration folder copied
// or restored over this one): no record of this pair, so nothing B holds
// alone is deleted, and the run writes the pair's own.
TEST(SyncTwoWayState, AnotherPairsStateIsNoRecord)
{
    TempDir tmp;
    const std::string a1 = tmp / "A1";
    const std::string b1 = tmp / "B1";
    const std::string a2 = tmp / "A2";
    const std::string b2 = tmp / "B2";
    WriteSyncFile(a1 + "/shared.txt", "pair 1");
    WriteSyncFile(a1 + "/only-b.txt", "pair 1");
    WriteSyncFile(a2 + "/shared.txt", "pair 2");
    SyncFixture fixture(tmp / "state");
    auto stateOf = [&](const std::string& a, const std::string& b) {
        return TRV_SyncPairState::BuildFileName(fixture.User()->GetDataDirectory(), "Sync Test", {{a, b}});
    };
    ASSERT_EQ(RunSync(&fixture, a1, b1, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    ASSERT_EQ(RunSync(&fixture, a2, b2, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    // A file only on B2 that is just what pair 1's record lists (its bytes
    // and its time): taken for that record, it would look deleted on A2.
    std::filesystem::copy_file(b1 + "/only-b.txt", b2 + "/only-b.txt");
    std::filesystem::last_write_time(b2 + "/only-b.txt", std::filesystem::last_write_time(b1 + "/only-b.txt"));
    std::filesystem::copy_file(stateOf(a1, b1), stateOf(a2, b2), std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(RunSync(&fixture, a2, b2, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(b2 + "/only-b.txt"), "pair 1");
    EXPECT_EQ(SideHolds(a2 + "/only-b.txt"), "pair 1");
    // Its own record now: a deletion on A2 goes across.
    std::filesystem::remove(a2 + "/only-b.txt");
    ASSERT_EQ(RunSync(&fixture, a2, b2, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(b2 + "/only-b.txt"), "(none)");
}

// A run that keeps a record (both two-way modes, the one-way modes that
// delete) and has no data directory has no place for it: it is refused
// with the reason before it touches a file (its record would otherwise go
// to "/sync" at the machine's root). One that keeps none runs.
TEST(SyncTwoWayState, NoDataDirectoryNoRecordAndNoRun)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/f.txt", "from A");
    EXPECT_EQ(TRV_SyncPairState::BuildFileName("", "Sync Test", {{a, b}}), "");
    EXPECT_EQ(TRV_SyncPairState::BuildFileName(nullptr, "Sync Test", {{a, b}}), "");
    for (const uint32_t mode : {TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA, TRV_SYNC_MODE_SD}) {
        SCOPED_TRACE(mode);
        SyncFixture fixture("");
        ReportCapture capture;
        EXPECT_EQ(RunSync(&fixture, a, b, mode), 1000u);
        EXPECT_TRUE(capture.Contains(TRV_MSG_SYNC_STATE_NO_DATA_DIR));
        EXPECT_EQ(SideHolds(b + "/f.txt"), "(none)");
    }
    SyncFixture fixture("");
    EXPECT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_SAD), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(b + "/f.txt"), "from A");
}

// A state of an older kind names no roots: taken for no record, its first
// run deletes nothing.
TEST(SyncTwoWayState, AStateThatNamesNoRootsDeletesNothing)
{
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    WriteSyncFile(a + "/gone.txt", "gone");
    WriteSyncFile(a + "/keep.txt", "keep");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    const std::string state =
        TRV_SyncPairState::BuildFileName(fixture.User()->GetDataDirectory(), "Sync Test", {{a, b}});
    std::string kept;
    std::istringstream lines(ReadSyncFile(state));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("0 A ", 0) != 0 && line.rfind("0 B ", 0) != 0)
            kept += line + "\n";
    }
    std::ofstream(state, std::ios::binary | std::ios::trunc) << kept;
    std::filesystem::remove(a + "/gone.txt");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
    EXPECT_EQ(SideHolds(a + "/gone.txt"), "gone");
    EXPECT_EQ(SideHolds(b + "/gone.txt"), "gone");
}

// A mirror (and the other one-way modes that delete) of a source whose
// root is empty, or on another file system than at the command's last run
// (a disk that is not mounted), deletes nothing unless -sync_allow_emptied
// asks for it; a destination that is empty too is no refusal.
struct MirrorEmptyCase {
    const char* What;
    bool OtherDevice;  // else the source emptied
    bool Allow;
};

const MirrorEmptyCase kMirrorEmptyCases[] = {
    {"empty source", false, false},
    {"empty source, allowed", false, true},
    {"source on another file system", true, false},
    {"source on another file system, allowed", true, true},
};

class SyncMirrorEmptied : public ::testing::TestWithParam<MirrorEmptyCase> {};

TEST_P(SyncMirrorEmptied, AnEmptySourceEmptiesNothing)
{
    const MirrorEmptyCase& c = GetParam();
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    for (int i = 0; i < 3; ++i)
        WriteSyncFile(a + "/f" + std::to_string(i) + ".txt", "file");
    SyncFixture fixture(tmp / "state");
    ASSERT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_SD), TRV_STATUS_COMPLETED);
    const std::vector<std::string> full = ListSyncTree(b);
    ASSERT_EQ(full.size(), 3u);
    const std::string state =
        TRV_SyncPairState::BuildFileName(fixture.User()->GetDataDirectory(), "Sync Test", {{a, b}});
    if (c.OtherDevice) {
        const std::string text = ReadSyncFile(state);
        const size_t at = text.find("0 R ");
        ASSERT_NE(at, std::string::npos) << text;
        std::ofstream(state, std::ios::binary | std::ios::trunc)
            << text.substr(0, at) << "0 R 1 2\n" << text.substr(text.find('\n', at) + 1);
    } else {
        for (int i = 0; i < 3; ++i)
            std::filesystem::remove(a + "/f" + std::to_string(i) + ".txt");
    }
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    operation->SetAllowEmptied(c.Allow ? 1 : 0);
    const uint32_t status = fixture.Run(&manager, operation.get());
    if (!c.Allow) {
        EXPECT_EQ(status, TRV_STATUS_COMPLETED_WITH_ERRORS);
        EXPECT_EQ(ListSyncTree(b), full);
        const auto* node = manager.GetProcessLog()->GetOperationList()->GetHead();
        ASSERT_TRUE(node);
        EXPECT_NE(std::string(node->m_Item->GetDescription()).find("-sync_allow_emptied"), std::string::npos)
            << node->m_Item->GetDescription();
        return;
    }
    EXPECT_EQ(status, TRV_STATUS_COMPLETED) << manager.GetStatusString();
    EXPECT_EQ(ListSyncTree(b), ListSyncTree(a));
    // Gone on once: the next run is no refusal.
    EXPECT_EQ(RunSync(&fixture, a, b, TRV_SYNC_MODE_SD), TRV_STATUS_COMPLETED);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncMirrorEmptied, ::testing::ValuesIn(kMirrorEmptyCases),
                         &CaseName<MirrorEmptyCase>);

// A mirror compares times exactly where the file system keeps fine times:
// a destination edited 1.1 s after its source is overwritten only with the
// mark the user sees first.
TEST(SyncMirror, ADestinationEditedJustAfterItsSourceIsMarked)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/f.txt", "source");
    WriteSyncFile(d + "/f.txt", "dest-1", kSecond + kSecond / 10);
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_PREVIEW);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    ASSERT_EQ(DescribeSyncActions(manager.GetSyncReport(), s, d), std::vector<std::string>{"1 S D f.txt"});
    EXPECT_EQ(TRV_SyncReport::IsDestinationNewer(manager.GetSyncReport()->GetActionList()->Head), 1);
}

TEST(SyncRules, TreeDeleteKeepsWhatTheRulesDoNotSelect)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    std::filesystem::create_directories(s);
    WriteSyncFile(d + "/old/a.txt", "a");
    WriteSyncFile(d + "/old/b.dat", "b");
    WriteSyncFile(d + "/all/c.txt", "c");
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    // The source is empty: a mirror of it is asked for.
    operation->SetAllowEmptied(1);
    TRV_SearchRuleFactory factory(fixture.User(), 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_TRUE(operation->GetSearchRules()->AddRule(&factory, "NAME", &rule));
    auto* name = static_cast<TRV_SearchRuleName*>(rule);
    name->SetOperator(TRV_RULE_OP_WILDCARD);
    ASSERT_TRUE(name->SetValue("*.txt"));
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    const std::vector<std::string> expected = {"old/", "old/b.dat=b"};
    EXPECT_EQ(ListSyncTree(d), expected);
}

TEST(SyncLinks, PlantedLinkIsRemovedAsALink)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    const std::string outside = tmp / "outside";
    std::filesystem::create_directories(s);
    WriteSyncFile(outside + "/precious.txt", "precious");
    WriteSyncFile(d + "/tree/file.txt", "f");
    std::filesystem::create_directory_symlink(outside, d + "/tree/link");
    std::filesystem::create_directory_symlink(outside, d + "/toplink");
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    // The source is empty: a mirror of it is asked for.
    operation->SetAllowEmptied(1);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
    EXPECT_TRUE(ListSyncTree(d).empty());
    EXPECT_EQ(ReadSyncFile(outside + "/precious.txt"), "precious");
}

TEST(SyncRecursive, OffLeavesSubdirectoriesOnBothSides)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/a.txt", "a");
    WriteSyncFile(s + "/sub/b.txt", "b");
    WriteSyncFile(d + "/other/c.txt", "c");
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_PREVIEW);
    operation->SetRecursive(0);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    const std::vector<std::string> expected = {"1 S D a.txt"};
    EXPECT_EQ(DescribeSyncActions(manager.GetSyncReport(), s, d), expected);
}

TEST(SyncParallelScan, SameActionsAsTheSequentialScan)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            WriteSyncFile(s + "/d" + std::to_string(i) + "/e" + std::to_string(j) + "/f.txt", "x");
    WriteSyncFile(d + "/gone/g.txt", "g");
    SyncFixture fixture(tmp / "state");
    auto plan = [&](uint32_t scanMode) {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_PREVIEW);
        operation->GetProcessOptions()->SetDirScanMode(scanMode);
        operation->GetProcessOptions()->SetDirScanThreads(3);
        EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        std::vector<std::string> actions = DescribeSyncActions(manager.GetSyncReport(), s, d);
        std::sort(actions.begin(), actions.end());
        return actions;
    };
    const std::vector<std::string> sequential = plan(0);
    EXPECT_EQ(sequential.size(), 6u + 24u + 24u + 2u);
    EXPECT_EQ(plan(1), sequential);
}

// A mirror over many destination-only trees: the scanning threads delete
// them all (each tree by the thread that found it), the files counted and
// nothing left under an aside name, with either scanner; a file of the
// source where the destination has a directory takes its name.
TEST(SyncParallelScan, AMirrorDeletesEveryDestinationOnlyTree)
{
    for (const uint32_t scanMode : {0u, 1u}) {
        SCOPED_TRACE(scanMode ? "parallel scanner" : "sequential scanner");
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/keep.txt", "keep");
        WriteSyncFile(s + "/was-a-tree", "file");
        WriteSyncFile(d + "/was-a-tree/inside.txt", "old");
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 3; ++j)
                WriteSyncFile(d + "/gone" + std::to_string(i) + "/sub/f" + std::to_string(j) + ".txt", "x");
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->GetProcessOptions()->SetDirScanMode(scanMode);
        operation->GetProcessOptions()->SetDirScanThreads(3);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << manager.GetStatusString();
        EXPECT_EQ(ListSyncTree(d), ListSyncTree(s));
        // 22 files deleted, 2 copied.
        EXPECT_EQ(manager.GetSyncFiles(), 24u);
        EXPECT_EQ(manager.GetErrorFiles(), 0u);
    }
}

}  // namespace
