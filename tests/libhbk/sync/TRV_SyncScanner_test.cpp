// The plan and the result of every sync mode on one generated pair of
// trees: times just under and exactly 3 seconds apart, files and a tree
// only on either side, a compressed file, and the two-way mode's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "support/TempDir.h"

namespace {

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
const std::vector<std::string> kSourceTwoWay = {"dstnew.txt=dstnew-d", "near.txt=near-s",   "olddir/",
                                                "olddir/g.txt=g",      "only-dst.txt=only-dst", "only-src.txt=only-src",
                                                "photo.zip=zip",       "same.txt=same",     "srcnew.txt=srcnew-s",
                                                "sub/",                "sub/f.txt=f"};
const std::vector<std::string> kCompressedPlan = {
    "1 S D dstnew.txt gz", "1 S D near.txt gz", "1 S D only-src.txt gz", "1 S D photo.zip", "1 S D same.txt gz",
    "1 S D srcnew.txt gz", "4 S/sub D/sub *",   "1 S/sub D/sub f.txt gz"};

std::vector<ModeCase> ModeCases()
{
    const std::vector<std::string> mirror = {"dstnew.txt=dstnew-s", "near.txt=near-d", "only-src.txt=only-src",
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
    std::vector<std::string> twoWay = {"2 S D dstnew.txt",       "1 S D only-src.txt", "1 S D photo.zip",
                                       "1 S D srcnew.txt",       "4 S/sub D/sub *",    "1 S/sub D/sub f.txt",
                                       "2 S D only-dst.txt",     "4 D/olddir S/olddir *", "1 D/olddir S/olddir g.txt"};
    std::vector<std::string> twoWayDest = {"dstnew.txt=dstnew-d", "near.txt=near-d", "olddir/", "olddir/g.txt=g",
                                           "only-dst.txt=only-dst", "only-src.txt=only-src", "photo.zip=zip",
                                           "same.txt=same",       "srcnew.txt=srcnew-s", "sub/", "sub/f.txt=f"};
    std::vector<std::string> accumulate = {"dstnew.txt=dstnew-d", "near.txt=near-d", "olddir/", "olddir/g.txt=g",
                                           "only-dst.txt=only-dst", "only-src.txt=only-src", "photo.zip=zip",
                                           "same.txt=same",       "srcnew.txt=srcnew-s", "sub/", "sub/f.txt=f"};
    std::vector<std::string> updateDest = {"dstnew.txt=dstnew-d", "near.txt=near-d", "only-src.txt=only-src",
                                           "photo.zip=zip",       "same.txt=same",   "srcnew.txt=srcnew-s",
                                           "sub/",                "sub/f.txt=f"};
    return {
        {0,
         plan({"1 S D dstnew.txt", "1 S D only-src.txt", "1 S D photo.zip", "1 S D srcnew.txt", "4 S/sub D/sub *",
               "1 S/sub D/sub f.txt"},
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
        {3, twoWay, kSourceTwoWay, twoWayDest},
        {4, twoWay, kSourceTwoWay, twoWayDest},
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
    TRV_SyncManager again(fixture.Product(), fixture.User(), fixture.Params());
    auto preview = fixture.Operation(s, d, c.Mode, TRV_SYNC_PROCESS_PREVIEW);
    ASSERT_EQ(fixture.Run(&again, preview.get()), TRV_STATUS_COMPLETED);
    const std::vector<std::string> left = DescribeSyncActions(again.GetSyncReport(), s, d);
    EXPECT_TRUE(left.empty()) << (left.empty() ? "" : left.front());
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
    {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    }
    ASSERT_EQ(ReadSyncFile(d + "/gone.txt"), "gone");
    // Deleted on the source since; new on the destination since.
    std::filesystem::remove(s + "/gone.txt");
    std::filesystem::remove_all(s + "/tree");
    WriteSyncFile(d + "/fresh.txt", "fresh");
    WriteSyncFile(d + "/tree/new.txt", "new");

    TRV_SyncManager plan(fixture.Product(), fixture.User(), fixture.Params());
    auto preview = fixture.Operation(s, d, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_PREVIEW);
    ASSERT_EQ(fixture.Run(&plan, preview.get()), TRV_STATUS_COMPLETED);
    const std::vector<std::string> expected = {"2 S D fresh.txt", "6 S D gone.txt", "4 D/tree S/tree *",
                                               "1 D/tree S/tree new.txt", "6 - D/tree x.txt"};
    EXPECT_EQ(DescribeSyncActions(plan.GetSyncReport(), s, d), expected);

    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    const std::vector<std::string> both = {"fresh.txt=fresh", "keep.txt=keep", "tree/", "tree/new.txt=new"};
    EXPECT_EQ(ListSyncTree(s), both);
    EXPECT_EQ(ListSyncTree(d), both);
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

}  // namespace
