// A preview stored as a report file, read back and carried out for a
// selection; stored plans that name anything outside the pairs; the
// checks of the pairs before anything runs.
#include "sync/TRV_SyncManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "fs/TRV_TreeRemovalCrew.h"
#include "fs/TRV_TreeWalker.h"
#include "support/BindMount.h"
#include "support/TempDir.h"
#include "support/TreeChanges.h"

namespace {

// A preview of S into D stored at path; its actions described.
std::vector<std::string> StorePreview(SyncFixture* fixture, const std::string& s, const std::string& d,
                                      const std::string& path)
{
    TRV_SyncManager manager(fixture->Product(), fixture->User(), fixture->Params());
    auto operation = fixture->Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_PREVIEW);
    EXPECT_EQ(fixture->Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    std::vector<std::string> actions = DescribeSyncActions(manager.GetSyncReport(), s, d);
    uint32_t error = 0;
    EXPECT_TRUE(manager.GetSyncReport()->Save(path.c_str(), nullptr, nullptr, &error)) << error;
    return actions;
}

// A manager in preview-sync mode with the stored preview loaded.
std::unique_ptr<TRV_SyncManager> LoadPreview(SyncFixture* fixture, const std::string& s, const std::string& d,
                                             const std::string& path)
{
    auto manager = std::make_unique<TRV_SyncManager>(fixture->Product(), fixture->User(), fixture->Params());
    auto operation = fixture->Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_REVIEWED);
    EXPECT_TRUE(manager->Init(operation.get(), "Sync Test", 1));
    EXPECT_TRUE(manager->LoadState(path.c_str()));
    return manager;
}

void MakePreviewTrees(const std::string& s, const std::string& d)
{
    WriteSyncFile(s + "/a.txt", "a");
    WriteSyncFile(s + "/b with blank.txt", "b");
    WriteSyncFile(s + "/sub/c.txt", "c");
    WriteSyncFile(d + "/old.txt", "old");
}

TEST(SyncPreview, StoredReloadedAndOnlyTheSelectionCarriedOut)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    MakePreviewTrees(s, d);
    SyncFixture fixture(tmp / "state");
    const std::string qrp = tmp / "plan.qrp";
    const std::vector<std::string> planned = StorePreview(&fixture, s, d, qrp);
    const std::vector<std::string> expected = {"1 S D a.txt", "1 S D b with blank.txt", "4 S/sub D/sub *",
                                               "1 S/sub D/sub c.txt", "6 S D old.txt"};
    ASSERT_EQ(planned, expected);

    auto manager = LoadPreview(&fixture, s, d, qrp);
    TRV_SyncReport* report = manager->GetSyncReport();
    EXPECT_EQ(DescribeSyncActions(report, s, d), planned);
    EXPECT_EQ(report->GetSelectedFiles(), 4u);
    EXPECT_EQ(report->GetSelectedDirs(), 1u);
    // Unselect the blank-named file and the deletion.
    for (tagTRV_SYNC_ACTION* a = report->GetActionList()->Head; a; a = a->Next) {
        if (a->FileName && (strcmp(a->FileName, "b with blank.txt") == 0 || strcmp(a->FileName, "old.txt") == 0))
            a->Selected = 0;
    }
    ASSERT_EQ(SyncFixture::Start(manager.get()), TRV_STATUS_COMPLETED) << manager->GetStatusString();
    const std::vector<std::string> tree = {"a.txt=a", "old.txt=old", "sub/", "sub/c.txt=c"};
    EXPECT_EQ(ListSyncTree(d), tree);
    EXPECT_EQ(manager->GetProgress(), 100u);
    EXPECT_EQ(manager->GetSyncFiles(), 2u);
    // The stored plan itself is intact after the run.
    EXPECT_EQ(DescribeSyncActions(report, s, d), planned);
}

TEST(SyncPreview, EmptyAndUnselectedPlansCarryOutNothing)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    MakePreviewTrees(s, d);
    SyncFixture fixture(tmp / "state");
    const std::string qrp = tmp / "plan.qrp";
    StorePreview(&fixture, s, d, qrp);
    auto manager = LoadPreview(&fixture, s, d, qrp);
    for (tagTRV_SYNC_ACTION* a = manager->GetSyncReport()->GetActionList()->Head; a; a = a->Next)
        a->Selected = 0;
    ASSERT_EQ(SyncFixture::Start(manager.get()), TRV_STATUS_COMPLETED);
    const std::vector<std::string> untouched = {"old.txt=old"};
    EXPECT_EQ(ListSyncTree(d), untouched);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A copy of the plan edited elsewhere (the client's preview window): the
// stored plan takes only its ticks, the counters with them; a copy whose
// rows differ gives nothing.
TEST(SyncPreview, AnEditedCopyGivesOnlyItsTicks)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    MakePreviewTrees(s, d);
    SyncFixture fixture(tmp / "state");
    const std::string qrp = tmp / "plan.qrp";
    StorePreview(&fixture, s, d, qrp);
    uint32_t error = 0;
    TRV_SyncReport stored(fixture.Product(), fixture.User(), fixture.Params());
    TRV_SyncReport edited(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_TRUE(stored.Load(qrp.c_str(), 1, nullptr, &error));
    ASSERT_TRUE(edited.Load(qrp.c_str(), 1, nullptr, &error));
    for (tagTRV_SYNC_ACTION* a = edited.GetActionList()->Head; a; a = a->Next) {
        if (a->FileName && (strcmp(a->FileName, "b with blank.txt") == 0 || strcmp(a->FileName, "old.txt") == 0)) {
            EXPECT_EQ(edited.SetActionSelected(a, 0), 1);
        }
        // A directory creation follows its files: never unticked alone.
        if (TRV_SyncReport::IsDirectoryCreation(a->ActionType)) {
            EXPECT_EQ(edited.SetActionSelected(a, 0), 0);
        }
    }
    EXPECT_EQ(edited.GetSelectedFiles(), 2u);

    // Another plan: one name differs.
    const std::string otherPath = tmp / "other.qrp";
    {
        std::ifstream in(qrp);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(otherPath) << ReplaceAll(text, "a.txt", "z.txt");
    }
    TRV_SyncReport other(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_TRUE(other.Load(otherPath.c_str(), 1, nullptr, &error));
    EXPECT_EQ(stored.ApplySelection(other), 0);
    EXPECT_EQ(stored.GetSelectedFiles(), 4u);

    ASSERT_EQ(stored.ApplySelection(edited), 1);
    EXPECT_EQ(stored.GetSelectedFiles(), 2u);
    EXPECT_EQ(stored.GetSelectedDirs(), 1u);
    std::vector<std::string> ticked;
    for (const tagTRV_SYNC_ACTION* a = stored.GetActionList()->Head; a; a = a->Next)
        if (a->Selected == 1 && !TRV_SyncReport::IsDirectoryCreation(a->ActionType))
            ticked.push_back(a->FileName ? a->FileName : "");
    const std::vector<std::string> expected = {"a.txt", "c.txt"};
    EXPECT_EQ(ticked, expected);
}

// Edits of a stored plan: each must be refused before anything is done.
struct Tamper {
    const char* Name;
    std::function<std::string(const std::string& text, const std::string& d, const std::string& outside)> Edit;
};

class SyncTamperTest : public ::testing::TestWithParam<Tamper> {};

TEST_P(SyncTamperTest, PlanNamingAnythingOutsideThePairsChangesNothing)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    const std::string outside = tmp / "outside";
    MakePreviewTrees(s, d);
    WriteSyncFile(outside + "/old.txt", "precious");
    WriteSyncFile(outside + "/a.txt", "precious-a");
    WriteSyncFile(tmp / "x.txt", "x");
    SyncFixture fixture(tmp / "state");
    const std::string qrp = tmp / "plan.qrp";
    StorePreview(&fixture, s, d, qrp);
    const std::string text = ReadSyncFile(qrp);
    const std::string edited = GetParam().Edit(text, d, outside);
    ASSERT_NE(edited, text);
    {
        std::ofstream out(qrp, std::ios::binary | std::ios::trunc);
        out << edited;
    }
    const std::vector<std::string> before = ListSyncTree(tmp.Path());
    auto manager = std::make_unique<TRV_SyncManager>(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_REVIEWED);
    ASSERT_TRUE(manager->Init(operation.get(), "Sync Test", 1));
    if (manager->LoadState(qrp.c_str())) {
        const uint32_t status = SyncFixture::Start(manager.get());
        EXPECT_NE(status, TRV_STATUS_COMPLETED);
        EXPECT_NE(status, TRV_STATUS_COMPLETED_WITH_ERRORS);
    }
    std::vector<std::string> after = ListSyncTree(tmp.Path());
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SyncTamperTest,
    ::testing::Values(
        Tamper{"DestOutside",
               [](const std::string& text, const std::string& d, const std::string& outside) {
                   return ReplaceAll(text, " " + d + "\n", " " + outside + "\n");
               }},
        Tamper{"NameWithSlash",
               [](const std::string& text, const std::string&, const std::string&) {
                   return ReplaceAll(text, " old.txt\n", " ../x.txt\n");
               }},
        Tamper{"NameDotDot",
               [](const std::string& text, const std::string&, const std::string&) {
                   return ReplaceAll(text, " old.txt\n", " ..\n");
               }},
        Tamper{"UnknownDirectoryId",
               [](const std::string& text, const std::string&, const std::string&) {
                   // The deletion's directory id (the last line) becomes 999.
                   const size_t line = text.rfind("\n", text.size() - 2) + 1;
                   std::string last = text.substr(line);
                   size_t at = 0;
                   for (int i = 0; i < 4; ++i)
                       at = last.find(' ', at) + 1;
                   const size_t end = last.find(' ', at);
                   return text.substr(0, line) + last.substr(0, at) + "999" + last.substr(end);
               }}),
    [](const ::testing::TestParamInfo<Tamper>& info) { return std::string(info.param.Name); });

TEST(SyncPairs, SameOrNestedTreesAreRefused)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/a.txt", "a");
    std::filesystem::create_directory_symlink(s, tmp / "alias");
    SyncFixture fixture(tmp / "state");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {s, s}, {s, s + "/inner"}, {s + "/..", s}, {tmp / "alias", s}, {s, tmp / "alias/inner"}};
    for (const auto& c : cases) {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(c.first, c.second, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        EXPECT_FALSE(manager.Init(operation.get(), "Sync Test", 1)) << c.first << " -> " << c.second;
    }
    const std::vector<std::string> tree = {"a.txt=a"};
    EXPECT_EQ(ListSyncTree(s), tree);
}

// A mount that joins the ends after the check (the source bound below the
// destination where the source has a directory of that name) is met by the
// scan: the run stops there and the source keeps what it held, in every
// mode.
TEST(SyncPairs, AMountThatJoinsTheEndsAfterTheCheckStopsTheRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    for (const uint32_t mode : {TRV_SYNC_MODE_SD, TRV_SYNC_MODE_SAD, TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA}) {
        SCOPED_TRACE(mode);
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/a.txt", "a");
        WriteSyncFile(s + "/mnt/x.txt", "x");
        std::filesystem::create_directories(d + "/mnt");
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, mode, TRV_SYNC_PROCESS_STREAM);
        ASSERT_TRUE(manager.Init(operation.get(), "Sync Test", 1));
        BindMount bound(s, d + "/mnt");
        if (!bound.Mounted())
            GTEST_SKIP() << "cannot bind-mount here: " << strerror(bound.Error());
        EXPECT_NE(SyncFixture::Start(&manager), TRV_STATUS_COMPLETED);
        const std::vector<std::string> tree = {"a.txt=a", "mnt/", "mnt/x.txt=x"};
        EXPECT_EQ(ListSyncTree(s), tree);
    }
}

TEST(SyncPairs, SourceListsMapToSubdirectories)
{
    TempDir tmp;
    WriteSyncFile(tmp / "one/data/a.txt", "a");
    WriteSyncFile(tmp / "two/data/b.txt", "b");
    WriteSyncFile(tmp / "two/more/c.txt", "c");
    SyncFixture fixture(tmp / "state");
    struct Case {
        std::string Sources;
        bool Valid;
        std::vector<std::string> Dests;
    };
    const std::string d = tmp / "D";
    const std::vector<Case> cases = {
        {tmp / "one/data" + ";", true, {d + "/data"}},
        {tmp / "one/data" + ";" + tmp / "two/more", true, {d + "/data", d + "/more"}},
        {tmp / "one/data" + ";" + tmp / "two/data", false, {}},   // same last component
        {tmp / "one/data" + ";" + tmp / "one/data", false, {}},   // same source twice
        {tmp / "one/data" + ";" + tmp / "missing", false, {}},
        {tmp / "one/data" + ";" + std::string(5000, 'x'), false, {}},  // too long: refused, not cut
    };
    for (const Case& c : cases) {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(c.Sources, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_PREVIEW);
        EXPECT_EQ(manager.Init(operation.get(), "Sync Test", 1) ? true : false, c.Valid) << c.Sources;
        if (!c.Valid)
            continue;
        std::vector<std::string> dests;
        for (const auto& pair : manager.GetPairs())
            dests.push_back(pair.second);
        EXPECT_EQ(dests, c.Dests);
    }
}

// A first mirror with many workers of directories of more small files than
// one worker is handed before another takes the directory on, a large file
// among them: the mirror equals its source, every file copied once.
TEST(SyncManagerWorkers, FirstMirrorOfManyFilesArrivesWhole)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteManySmallFiles(s);
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, tmp / "D", TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    operation->GetProcessOptions()->SetStreamCount(8);
    EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ListSyncTree(tmp / "D"), ListSyncTree(s));
    EXPECT_EQ(manager.GetSyncFiles(), 901u);
    EXPECT_EQ(manager.GetErrorFiles(), 0u);
}

TEST(SyncManagerFigures, SizeOnDiskProgressAndSettings)
{
    EXPECT_EQ(TRV_SyncManager::CalcFileSizeOnDisk(4096, 4097), 8192u);
    EXPECT_EQ(TRV_SyncManager::CalcFileSizeOnDisk(4096, 100), 4096u);
    EXPECT_EQ(TRV_SyncManager::CalcFileSizeOnDisk(4096, 4096), 4096u);
    EXPECT_EQ(TRV_SyncManager::CalcFileSizeOnDisk(0, 100), 100u);
    TempDir tmp;
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(tmp / "S", tmp / "D", 0, TRV_SYNC_PROCESS_STREAM);
    EXPECT_FALSE(manager.Init(operation.get(), "", 1));
    EXPECT_TRUE(manager.SetPerformanceMode(2));
    EXPECT_FALSE(manager.SetPerformanceMode(3));
    EXPECT_EQ(manager.GetPerformanceMode(), 2u);
    EXPECT_STREQ(TRV_SyncManager::GetProcessModeName(1), "Preview Sync");
    EXPECT_STREQ(TRV_SyncManager::GetProcessModeName(7), "INV");
}

}  // namespace

namespace {

// A directory the run creates gets its source's times once its files are
// in, as rsync -a leaves it; a directory that was there already gets them
// back only with "Preserve Directories Timestamps" (0x100).
TEST(SyncDirectoryTimes, RestoredAfterTheFilesWentIn)
{
    const struct {
        uint32_t flags;
        bool destExists;
        bool kept;
    } cases[] = {{4u, false, true}, {4u | 0x100u, false, true}, {4u, true, false}, {4u | 0x100u, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.destExists ? ", existing" : ", created"));
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/sub/a.txt", "a");
        WriteSyncFile(s + "/sub/b.txt", "b");
        WriteSyncFile(s + "/sub/deep/c.txt", "c");
        if (c.destExists)
            WriteSyncFile(d + "/sub/old.txt", "old");
        const int64_t subSeconds = kSyncBaseSeconds + 50;
        const int64_t deepSeconds = kSyncBaseSeconds + 70;
        ASSERT_TRUE(SetUnixTimes(s + "/sub", subSeconds));
        ASSERT_TRUE(SetUnixTimes(s + "/sub/deep", deepSeconds));
        const int64_t rootSeconds = kSyncBaseSeconds + 30;
        ASSERT_TRUE(SetUnixTimes(s, rootSeconds));
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->GetProcessOptions()->SetCopyMetaData(c.flags);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        struct stat st {};
        // The destination itself, made by the run when it was missing.
        ASSERT_EQ(stat(d.c_str(), &st), 0);
        if (c.destExists)
            EXPECT_NE(st.st_mtim.tv_sec, rootSeconds);
        else
            EXPECT_EQ(st.st_mtim.tv_sec, rootSeconds);
        ASSERT_EQ(stat((d + "/sub/deep").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, deepSeconds);
        ASSERT_EQ(stat((d + "/sub").c_str(), &st), 0);
        if (c.kept)
            EXPECT_EQ(st.st_mtim.tv_sec, subSeconds);
        else
            EXPECT_NE(st.st_mtim.tv_sec, subSeconds);
    }
}

// The directories a first mirror made keep their source's access time as
// well (cp -a keeps it): nothing reads them after their times are given
// back, not even the journal of temporaries of a run that left none (the
// times are older than a day, so that a read sets the access time).
TEST(SyncDirectoryTimes, AccessTimesKeptAfterTheRun)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/sub/a.txt", "a");
    WriteSyncFile(s + "/sub/deep/c.txt", "c");
    for (const std::string& dir : {s + "/sub/deep", s + "/sub", s})
        ASSERT_TRUE(SetUnixTimes(dir, kSyncBaseSeconds + 50));
    SyncFixture fixture(tmp / "state");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    operation->GetProcessOptions()->SetStreamCount(2);
    ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    for (const std::string& dir : {std::string("/sub"), std::string("/sub/deep")}) {
        struct stat source {};
        struct stat copy {};
        ASSERT_EQ(stat((s + dir).c_str(), &source), 0);
        ASSERT_EQ(stat((d + dir).c_str(), &copy), 0);
        EXPECT_EQ(copy.st_atim.tv_sec, source.st_atim.tv_sec) << dir;
        EXPECT_EQ(copy.st_atim.tv_nsec, source.st_atim.tv_nsec) << dir;
        EXPECT_EQ(copy.st_mtim.tv_sec, kSyncBaseSeconds + 50) << dir;
    }
}

}  // namespace

// With "Process Directory Links and Junctions" on, a link to a directory in
// the source is followed and the run says so: "Links Followed" and one
// "Link Followed" field "link -> directory". A link in the destination
// where the source has nothing is removed as a link by the modes that
// delete, never followed into the directory it leads to. Off, nothing is
// followed and nothing said.
TEST(SyncManagerLinks, FollowedLinksAreSaidAndDestinationLinksAreNotEmptied)
{
    for (const int follow : {1, 0}) {
        SCOPED_TRACE(follow);
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/a.txt", "alpha");
        WriteSyncFile(tmp / "O/o.txt", "outside");
        WriteSyncFile(tmp / "P/p.txt", "precious");
        std::filesystem::create_directory_symlink(tmp / "O", s + "/lnk");
        std::filesystem::create_directories(d);
        std::filesystem::create_directory_symlink(tmp / "P", d + "/plink");
        SyncFixture fixture(tmp / "state");
        fixture.User()->InitDefaultAdvancedOptions();
        ASSERT_TRUE(fixture.User()->SetAdvancedOption("Process Directory Links and Junctions", follow));
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        EXPECT_EQ(ReadSyncFile(tmp / "P/p.txt"), "precious");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(d + "/plink")));
        const char* count = manager.GetResults()->GetField("Links Followed");
        const char* link = manager.GetResults()->GetField("Link Followed");
        if (follow) {
            EXPECT_EQ(ReadSyncFile(d + "/lnk/o.txt"), "outside");
            EXPECT_STREQ(count, "1");
            EXPECT_EQ(std::string(link ? link : ""), s + "/lnk -> " + (tmp / "O"));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(d + "/lnk"));
            EXPECT_EQ(count, nullptr);
        }
    }
}

namespace {

// The directory of the destination exchanged for a link while the first of
// its files is deleted (once that file is set aside): the path it goes by
// and the link planted there.
std::string g_ExchangedDir;
std::string g_PlantedLink;

void ExchangeForLinkOnce(int, const char*)
{
    if (g_ExchangedDir.empty())
        return;
    renameat2(AT_FDCWD, g_ExchangedDir.c_str(), AT_FDCWD, g_PlantedLink.c_str(), RENAME_EXCHANGE);
    g_ExchangedDir.clear();
}

struct ExchangedLevel {
    const char* What;
    const char* Exchanged;  // below D: the directory exchanged for a link
    bool SourceHasFilesDir; // else the files' directory is a tree only D has, removed whole
};

}  // namespace

// A mirror deleting the files of a directory, one walker kept from one
// deletion to the next: the directory of the files, or one above it, is
// exchanged for a link to a tree outside between two deletions of the same
// run; or, where the files' directory is a tree only the destination has,
// the directory above it is exchanged once the tree is set aside. Nothing
// the link leads to is deleted (files of the same names and sizes there),
// the link stays, and nothing more is done in the directory moved away.
// The same with the parallel scanner.
TEST(SyncManagerDeletions, ADirectoryExchangedForALinkBetweenTwoDeletionsLeadsNowhere)
{
    for (const uint32_t scanMode : {0u, 1u}) {
        for (const ExchangedLevel& c :
             {ExchangedLevel{"the files' directory", "top/sub", true},
              ExchangedLevel{"a directory above them", "top", true},
              ExchangedLevel{"the directory above a tree set aside", "top", false}}) {
            SCOPED_TRACE(std::string(c.What) + (scanMode ? ", parallel scanner" : ", sequential scanner"));
            TempDir tmp;
            const std::string s = tmp / "S";
            const std::string d = tmp / "D";
            WriteSyncFile(s + "/keep.txt", "keep");
            WriteSyncFile(d + "/keep.txt", "keep");
            std::filesystem::create_directories(c.SourceHasFilesDir ? s + "/top/sub" : s + "/top");
            for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
                WriteSyncFile(d + "/top/sub/" + name, "mirror");
                // The same names and sizes where the link leads, either way.
                WriteSyncFile(tmp / "O/sub/" + name, "secret");
                WriteSyncFile(tmp / "O/" + name, "secret");
            }
            const std::vector<std::string> outside = ListSyncTree(tmp / "O");
            const std::string exchanged = d + "/" + c.Exchanged;
            std::filesystem::create_directory_symlink(
                std::string(c.Exchanged) == "top" ? tmp / "O" : tmp / "O/sub", tmp / "link");
            g_ExchangedDir = exchanged;
            g_PlantedLink = tmp / "link";
            TRV_TreeWalker::SetAsideHookForTest(&ExchangeForLinkOnce);
            SyncFixture fixture(tmp / "state");
            TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
            auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
            operation->GetProcessOptions()->SetDirScanMode(scanMode);
            operation->GetProcessOptions()->SetDirScanThreads(3);
            fixture.Run(&manager, operation.get());
            TRV_TreeWalker::SetAsideHookForTest(nullptr);
            ASSERT_TRUE(g_ExchangedDir.empty()) << "no deletion was made";

            EXPECT_EQ(ListSyncTree(tmp / "O"), outside);
            EXPECT_TRUE(std::filesystem::is_symlink(exchanged));
            EXPECT_EQ(ReadSyncFile(d + "/keep.txt"), "keep");
            // The directory the scan listed the files in moved out of the
            // destination (to where the link was): nothing more is done in it
            // once it did. Its files but the one set aside as it moved stay as
            // they were; nothing is left there under an aside name.
            size_t kept = 0;
            for (const std::string& entry : ListSyncTree(tmp / "link")) {
                EXPECT_EQ(entry.find(".hbk-deleting"), std::string::npos) << entry;
                if (entry.back() == '/')
                    continue;
                EXPECT_EQ(entry.substr(entry.find('=')), "=mirror") << entry;
                ++kept;
            }
            EXPECT_GE(kept, 2u);
            EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS) << manager.GetStatusString();
        }
    }
}

// A tree only the destination has, deleted whole by the mirror that
// scans it (with either scanner): every file and directory goes, each is
// in the sync log as a deletion that succeeded (the directories after
// their files) and counted in the run's figures; a link inside is removed
// as a link (its target outside stays); nothing stays under an aside name.
TEST(SyncManagerDeletions, ATreeOnlyTheDestinationHasGoesWholeAndIsLoggedEntryByEntry)
{
    // Either scanner, with the crew (the tree's subdirectories on its
    // threads) or the scanning thread alone.
    const std::pair<int, uint32_t> runs[] = {{0, 0u}, {0, 1u}, {1, 0u}, {1, 1u}};
    for (const auto& [crew, scanMode] : runs) {
        SCOPED_TRACE(scanMode ? "parallel scanner" : "sequential scanner");
        SCOPED_TRACE(crew ? "with the crew" : "the scanning thread alone");
        TRV_TreeRemovalCrew::SetGatherAlwaysForTest(crew);
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/keep.txt", "keep");
        WriteSyncFile(d + "/keep.txt", "keep");
        const std::vector<std::pair<std::string, std::string>> files = {
            {"only/a.txt", "aaa"}, {"only/sub/b.txt", "bbbbb"}, {"only/sub/deeper/c.txt", "c"}, {"only/empty.txt", ""}};
        for (const auto& [name, content] : files)
            WriteSyncFile(d + "/" + name, content);
        WriteSyncFile(tmp / "O/precious.txt", "precious");
        std::filesystem::create_directory_symlink(tmp / "O", d + "/only/sub/link");
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->GetProcessOptions()->SetDirScanMode(scanMode);
        operation->GetProcessOptions()->SetDirScanThreads(3);
        std::filesystem::create_directories(tmp / "logs");
        operation->SetSaveSyncLog(1);
        operation->SetSyncLogDirectory((tmp / "logs").c_str());
        EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);

        EXPECT_EQ(ListSyncTree(d), std::vector<std::string>{"keep.txt=keep"});
        EXPECT_EQ(ListSyncTree(tmp / "O"), std::vector<std::string>{"precious.txt=precious"});
        EXPECT_EQ(manager.GetSyncFiles(), 5u);
        EXPECT_EQ(manager.GetSyncSpace(), 9u);
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(tmp / "logs"))
            log += ReadSyncFile(entry.path().string());
        std::vector<std::string> lines;
        for (size_t at = 0, end; at < log.size(); at = end + 1) {
            end = log.find('\n', at);
            if (end == std::string::npos)
                end = log.size();
            lines.push_back(log.substr(at, end - at));
        }
        const auto lineOf = [&](const std::string& path, const char* what) -> long {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].find(what) != std::string::npos && lines[i].size() >= path.size() &&
                    lines[i].compare(lines[i].size() - path.size(), path.size(), path) == 0)
                    return static_cast<long>(i);
            return -1;
        };
        for (const auto& [name, content] : files) {
            EXPECT_GE(lineOf(d + "/" + name, "Delete File"), 0) << name << "\n" << log;
            EXPECT_NE(lines[static_cast<size_t>(std::max(lineOf(d + "/" + name, "Delete File"), 0L))].find("READY"),
                      std::string::npos);
        }
        EXPECT_GE(lineOf(d + "/only/sub/link", "Delete File"), 0) << log;
        for (const char* dir : {"/only/sub/deeper", "/only/sub", "/only"})
            EXPECT_GE(lineOf(d + dir, "Delete Directory"), 0) << dir << "\n" << log;
        EXPECT_LT(lineOf(d + "/only/sub/deeper/c.txt", "Delete File"),
                  lineOf(d + "/only/sub/deeper", "Delete Directory"));
        EXPECT_LT(lineOf(d + "/only/sub", "Delete Directory"), lineOf(d + "/only", "Delete Directory"));
        EXPECT_EQ(log.find(".hbk-deleting"), std::string::npos) << log;
        TRV_TreeRemovalCrew::SetGatherAlwaysForTest(0);
    }
}

// ---- a destination changed while the run is inside it

namespace {

enum class SyncNowKind { MirrorDeletes, MirrorReplaces, TwoWayDeletes, CrewRemoves };

const struct {
    SyncNowKind Kind;
    const char* Name;
} kSyncNowKinds[] = {{SyncNowKind::MirrorDeletes, "mirror's deletions"},
                     {SyncNowKind::MirrorReplaces, "mirror's replacements"},
                     {SyncNowKind::TwoWayDeletes, "two-way deletions"},
                     {SyncNowKind::CrewRemoves, "a tree only the destination has"}};

std::string g_SyncNowAside;

void NoteSyncNowAside(int, const char* name)
{
    if (strncmp(name, ".hbk-deleting-", 14) == 0)
        g_SyncNowAside = name;
}

}  // namespace

// A mirror's deletions and replacements, a two-way run's deletions and a
// tree only the destination has (removed whole, by the crew): a
// directory of the destination moved out of it once the run acts in it
// (its listing, its first file, then the move), moved within it, or
// covered by a mount made just before its listing (once, or mounted and
// unmounted at every step of the run), on the disk's file system and on a
// tmpfs. Every file outside the destination keeps its bytes, and the run
// says what it left: completed with errors, or the mount point left.
TEST(SyncManagerNow, ADirectoryMovedOrCoveredDuringTheRunIsLeftAlone)
{
    TRV_TreeWalker::SetAsideHookForTest(&NoteSyncNowAside);
    int rows = 0;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            for (const auto& kind : kSyncNowKinds) {
                TempDir tmp;
                TreePlace place(tmp, tmpfs);
                SCOPED_TRACE(place.Name() + ", " + row.Name + ", " + kind.Name);
                if (TreeRowSkipped(place, row))
                    continue;
                const std::string s = place.Base() + "/S";
                const std::string d = place.Base() + "/D";
                const bool crew = kind.Kind == SyncNowKind::CrewRemoves;
                const std::string dir = crew ? d + "/gone" : d + "/big";
                WriteSyncFile(s + "/keep.txt", "keep");
                WriteSyncFile(d + "/keep.txt", "keep");
                if (crew) {
                    for (const char* sub : {"s0", "s1", "s2", "s3"}) {
                        for (int n = 1; n <= 6; ++n)
                            WriteSyncFile(dir + "/" + sub + "/f" + std::to_string(n), std::string(sub) + " old");
                    }
                } else {
                    WriteSyncFile(s + "/big/keep.txt", "keep");
                    WriteSyncFile(dir + "/keep.txt", "keep");
                    for (int n = 1; n <= 8; ++n) {
                        const std::string name = "/g" + std::to_string(n) + ".txt";
                        WriteSyncFile(dir + name, "old " + std::to_string(n));
                        if (kind.Kind != SyncNowKind::MirrorDeletes)
                            WriteSyncFile(s + "/big" + name, "new version " + std::to_string(n), 10000000);
                    }
                }
                SyncFixture fixture(place.Base() + "/state");
                const bool twoWay = kind.Kind == SyncNowKind::TwoWayDeletes;
                if (twoWay) {
                    // The pair in step first; then the source's files go.
                    ASSERT_EQ(RunSync(&fixture, s, d, TRV_SYNC_MODE_STW), TRV_STATUS_COMPLETED);
                    for (int n = 1; n <= 8; ++n)
                        std::filesystem::remove(s + "/big/g" + std::to_string(n) + ".txt");
                }
                // The directory a move takes: where the run acts. A mount
                // covers it just before its listing; the loop covers it and
                // the source's in turn at every step.
                const bool move = IsMove(row.Change);
                const std::string victim = crew ? dir + "/s2" : dir;
                const std::string counted = !move                                        ? dir
                                            : kind.Kind == SyncNowKind::MirrorReplaces ? s + "/big"
                                                                                       : victim;
                const int at = !move ? 1 : crew ? 2 : 3;
                g_SyncNowAside.clear();
                TreeChanger changer(row.Change, {victim}, place.Base() + "/outside", at, counted);
                changer.SetWhere([&](const std::string& path) {
                    if (g_SyncNowAside.empty() || std::filesystem::exists(dir) ||
                        path.compare(0, dir.size(), dir) != 0)
                        return path;
                    return d + "/" + g_SyncNowAside + path.substr(dir.size());
                });
                TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
                auto operation = fixture.Operation(s, d, twoWay ? TRV_SYNC_MODE_STW : TRV_SYNC_MODE_SD,
                                                   TRV_SYNC_PROCESS_STREAM);
                operation->GetProcessOptions()->SetStreamCount(1);
                const uint32_t status = fixture.Run(&manager, operation.get());
                changer.Settle();
                ASSERT_TRUE(changer.Made()) << changer.Trouble();
                EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
                EXPECT_TRUE(status == TRV_STATUS_COMPLETED_WITH_ERRORS ||
                            (!move && manager.GetRunState()->GetMountPointsLeft()->GetCount() > 0))
                    << status << " " << manager.GetStatusString();
                EXPECT_EQ(ReadSyncFile(d + "/keep.txt"), "keep");
                ++rows;
            }
        }
    }
    TRV_TreeWalker::SetAsideHookForTest(nullptr);
    std::printf("%d rows\n", rows);
}
