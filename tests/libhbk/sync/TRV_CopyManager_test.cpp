// The copy and move engine: the overwrite modes against existing, older and
// newer targets, unique names, one and two destinations, moves that must
// keep their source (an unreadable file, a failing destination), a move
// across file systems, the cleanup of the directories a move emptied, and a
// run killed with SIGKILL that leaves every target old or new.
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_SyncManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "support/KillTestSupport.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"

namespace {

constexpr int64_t kOlder = 10 * 10000000;   // 10 s after the base time
constexpr int64_t kNewer = 100 * 10000000;  // 100 s after it

std::unique_ptr<TRV_CopyOperation> CopyOperation(SyncFixture* fixture, const std::vector<std::string>& dests,
                                                 uint32_t overwrite, int move = 0)
{
    auto operation = std::make_unique<TRV_CopyOperation>(fixture->User());
    for (const std::string& dest : dests)
        operation->AddDestDirectory(dest.c_str());
    operation->GetProcessOptions()->SetOverwriteMode(overwrite);
    operation->GetProcessOptions()->SetDoMove(move);
    operation->GetProcessOptions()->SetStreamCount(2);
    operation->SetCommandName("Copy Test");
    return operation;
}

void CopyInputList(const std::vector<std::string>& paths, TRV_List<uint32_t>* list)
{
    for (const std::string& path : paths)
        list->AddItemToTail(0, path.c_str());
}

// Init, start, wait, stop: the final status (1000 when Init failed).
uint32_t RunCopyManager(TRV_CopyManager* manager, const TRV_CopyOperation* operation,
                        const std::vector<std::string>& dirs, const std::vector<std::string>& files = {})
{
    TRV_List<uint32_t> dirList;
    TRV_List<uint32_t> fileList;
    CopyInputList(dirs, &dirList);
    CopyInputList(files, &fileList);
    if (!manager->Init(operation, &dirList, &fileList))
        return 1000;
    if (!manager->StartProcess())
        return 1001;
    manager->Wait(TRV_INFINITE);
    manager->StopProcess(0);
    return manager->GetProcessStatus();
}

struct OverwriteCase {
    const char* Name;
    uint32_t Mode;
    int64_t SourceTime;                     // of in/a.txt ("new")
    std::vector<std::string> Existing;      // "name=content" under D/in, older than nothing
    std::vector<std::string> Expected;      // the tree of D
};

class CopyOverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(CopyOverwriteTest, GivesExactlyTheExpectedTree)
{
    const OverwriteCase& c = GetParam();
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/in/a.txt", "new", c.SourceTime);
    WriteSyncFile(s + "/in/README", "readme", c.SourceTime);
    for (const std::string& entry : c.Existing) {
        const size_t eq = entry.find('=');
        WriteSyncFile(d + "/in/" + entry.substr(0, eq), entry.substr(eq + 1), (kOlder + kNewer) / 2);
    }
    std::filesystem::create_directories(d);
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {d}, c.Mode);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ListSyncTree(d), c.Expected);
    EXPECT_EQ(ListSyncTree(s), (std::vector<std::string>{"in/", "in/README=readme", "in/a.txt=new"}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CopyOverwriteTest,
    ::testing::Values(
        OverwriteCase{"AlwaysNoTarget", TRV_OVERWRITE_ALWAYS, kNewer, {}, {"in/", "in/README=readme", "in/a.txt=new"}},
        OverwriteCase{"AlwaysOlderTarget", TRV_OVERWRITE_ALWAYS, kNewer, {"a.txt=old"},
                      {"in/", "in/README=readme", "in/a.txt=new"}},
        OverwriteCase{"AlwaysNewerTarget", TRV_OVERWRITE_ALWAYS, kOlder, {"a.txt=old"},
                      {"in/", "in/README=readme", "in/a.txt=new"}},
        OverwriteCase{"SkipExisting", TRV_OVERWRITE_SKIP, kNewer, {"a.txt=old"},
                      {"in/", "in/README=readme", "in/a.txt=old"}},
        OverwriteCase{"IfNewerOlderTarget", TRV_OVERWRITE_IF_NEWER, kNewer, {"a.txt=old"},
                      {"in/", "in/README=readme", "in/a.txt=new"}},
        OverwriteCase{"IfNewerNewerTarget", TRV_OVERWRITE_IF_NEWER, kOlder, {"a.txt=old"},
                      {"in/", "in/README=readme", "in/a.txt=old"}},
        OverwriteCase{"GenNameFirst", TRV_OVERWRITE_GEN_NAME, kNewer, {"a.txt=old", "README=old"},
                      {"in/", "in/README=old", "in/README_copy(1)=readme", "in/a.txt=old", "in/a_copy(1).txt=new"}},
        OverwriteCase{"GenNameSecond", TRV_OVERWRITE_GEN_NAME, kNewer, {"a.txt=old", "a_copy(1).txt=one"},
                      {"in/", "in/README=readme", "in/a.txt=old", "in/a_copy(1).txt=one", "in/a_copy(2).txt=new"}}),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.Name); });

// Two inputs of the same name into one destination with unique names: each
// copy gets a name of its own, whatever the workers' order.
TEST(CopyManagerNames, ConcurrentUniqueNamesNeverShareOne)
{
    TempDir tmp;
    const std::string d = tmp / "D";
    WriteSyncFile(tmp / "X/in/a.txt", "x");
    WriteSyncFile(tmp / "Y/in/a.txt", "y");
    WriteSyncFile(d + "/in/a.txt", "old");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_GEN_NAME);
    operation->GetProcessOptions()->SetStreamCount(4);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {tmp / "X/in", tmp / "Y/in"}), TRV_STATUS_COMPLETED);
    const std::vector<std::string> tree = ListSyncTree(d);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[1], "in/a.txt=old");
    EXPECT_EQ(ReadSyncFile(d + "/in/a_copy(1).txt") + ReadSyncFile(d + "/in/a_copy(2).txt") == "xy" ||
                  ReadSyncFile(d + "/in/a_copy(1).txt") + ReadSyncFile(d + "/in/a_copy(2).txt") == "yx",
              true);
}

// Every file goes to both destinations and counts once per destination.
TEST(CopyManagerDests, TwoDestinationsGetTheSameTree)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    WriteSyncFile(s + "/in/sub/b.txt", "beta");
    std::filesystem::create_directories(s + "/in/empty");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D1", tmp / "D2/deeper"}, TRV_OVERWRITE_ALWAYS);
    operation->GetProcessOptions()->SetCopyMetaData(TRV_COPY_META_VERIFY | TRV_COPY_META_FILE_TIMES);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
    const std::vector<std::string> expected = {"in/", "in/a.txt=alpha", "in/empty/", "in/sub/", "in/sub/b.txt=beta"};
    EXPECT_EQ(ListSyncTree(tmp / "D1"), expected);
    EXPECT_EQ(ListSyncTree(tmp / "D2/deeper"), expected);
    EXPECT_EQ(manager.GetTotalFiles(), 4u);
    EXPECT_EQ(manager.GetCopyFiles(), 4u);
    EXPECT_EQ(manager.GetTotalDirs(), 6u);
    EXPECT_EQ(manager.GetCopySpace(), 18u);
    EXPECT_EQ(manager.GetErrorFiles(), 0u);
}

// Many workers, directories of more small files than one worker is handed
// before another takes the directory on, a large file among them, two
// destinations: every file arrives once in each, whole. On ext2/3/4 the
// first four workers make the small files and the others copy the large
// one, and the run still ends with each worker given its end.
TEST(CopyManagerWorkers, DirectoriesOfManyFilesArriveWhole)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteManySmallFiles(s + "/in");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D1", tmp / "D2"}, TRV_OVERWRITE_ALWAYS);
    operation->GetProcessOptions()->SetStreamCount(8);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
    const std::vector<std::string> expected = ListSyncTree(s);
    EXPECT_EQ(ListSyncTree(tmp / "D1"), expected);
    EXPECT_EQ(ListSyncTree(tmp / "D2"), expected);
    EXPECT_EQ(manager.GetCopyFiles(), 2u * 901u);
    EXPECT_EQ(manager.GetErrorFiles(), 0u);
    tagTRV_FILE_SYSTEM_INFO info{};
    uint32_t error = 0;
    ASSERT_TRUE(TRV_GetFileSystemInfo(tmp.Path().c_str(), &info, &error));
    EXPECT_EQ(manager.GetSmallFileWorkers(), info.Kind == TRV_FILE_SYSTEM_EXT ? TRV_COPY_SMALL_FILE_WORKERS : 0u);
}

// As the synchronization does: a directory the copy creates gets its
// source's times once its files are in (when times are kept); one that was
// there already gets them back only with "Preserve Directories Timestamps"
// (0x100).
TEST(CopyManagerDirTimes, RestoredAfterTheFilesWentIn)
{
    const struct {
        uint32_t flags;
        bool destExists;
        bool kept;
    } cases[] = {{TRV_COPY_META_FILE_TIMES, false, true},
                 {TRV_COPY_META_FILE_TIMES | TRV_COPY_META_DIR_TIMES, false, true},
                 {TRV_COPY_META_FILE_TIMES, true, false},
                 {TRV_COPY_META_FILE_TIMES | TRV_COPY_META_DIR_TIMES, true, true},
                 {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.destExists ? ", existing" : ", created"));
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/in/a.txt", "a");
        WriteSyncFile(s + "/in/deep/c.txt", "c");
        if (c.destExists)
            WriteSyncFile(d + "/in/old.txt", "old");
        const int64_t inSeconds = kSyncBaseSeconds + 50;
        const int64_t deepSeconds = kSyncBaseSeconds + 70;
        struct timespec times[2] = {{inSeconds, 0}, {inSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (s + "/in").c_str(), times, 0), 0);
        struct timespec deepTimes[2] = {{deepSeconds, 0}, {deepSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (s + "/in/deep").c_str(), deepTimes, 0), 0);
        SyncFixture fixture(tmp / "state");
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_ALWAYS);
        operation->GetProcessOptions()->SetCopyMetaData(c.flags);
        ASSERT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
        EXPECT_EQ(manager.GetErrorFiles(), 0u);
        struct stat st {};
        ASSERT_EQ(stat((d + "/in/deep").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec == deepSeconds, c.flags != 0);
        ASSERT_EQ(stat((d + "/in").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec == inSeconds, c.kept);
    }
}

// A move with one destination renames; the directories it emptied go, and
// with two destinations the source goes only after both copies.
TEST(CopyManagerMove, MovesRemoveSourcesAndTheDirectoriesTheyEmptied)
{
    for (int dests : {1, 2}) {
        TempDir tmp;
        const std::string s = tmp / "S";
        WriteSyncFile(s + "/in/a.txt", "alpha");
        WriteSyncFile(s + "/in/sub/b.txt", "beta");
        WriteSyncFile(s + "/keep.txt", "keep");
        SyncFixture fixture(tmp / "state");
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        std::vector<std::string> targets = {tmp / "D1"};
        if (dests == 2)
            targets.push_back(tmp / "D2");
        auto operation = CopyOperation(&fixture, targets, TRV_OVERWRITE_ALWAYS, 1);
        EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED) << dests;
        for (const std::string& target : targets)
            EXPECT_EQ(ListSyncTree(target), (std::vector<std::string>{"in/", "in/a.txt=alpha", "in/sub/",
                                                                      "in/sub/b.txt=beta"}))
                << dests;
        EXPECT_EQ(ListSyncTree(s), (std::vector<std::string>{"keep.txt=keep"})) << dests;
    }
}

// A mount that shows the destination below an input, made after the check
// (the destination bound at a directory of the source): the scan that
// enters it stops the copy, and nothing is copied into it, for a copy and
// a move.
TEST(CopyManagerDests, AMountThatShowsTheDestinationInsideAnInputStopsTheRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    for (const int move : {0, 1}) {
        SCOPED_TRACE(move);
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        WriteSyncFile(s + "/in/mnt/x.txt", "x");
        WriteSyncFile(d + "/d.txt", "d");
        SyncFixture fixture(tmp / "state");
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_ALWAYS, move);
        TRV_List<uint32_t> dirList;
        TRV_List<uint32_t> fileList;
        CopyInputList({s + "/in"}, &dirList);
        ASSERT_TRUE(manager.Init(operation.get(), &dirList, &fileList));
        std::filesystem::remove_all(s + "/in/mnt/x.txt");
        BindMount bound(d, s + "/in/mnt");
        if (!bound.Mounted())
            GTEST_SKIP() << "cannot bind-mount here: " << strerror(bound.Error());
        ASSERT_TRUE(manager.StartProcess());
        manager.Wait(TRV_INFINITE);
        manager.StopProcess(0);
        EXPECT_NE(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
        EXPECT_EQ(ListSyncTree(d), (std::vector<std::string>{"d.txt=d", "in/"}));
    }
}

namespace {

// The copy of b.txt changed after its commit, as a FAT driver that
// garbles a directory's entries on renames gives a name another file's
// bytes.
void GarbleB(const char* dest)
{
    const std::string name = dest ? dest : "";
    if (name.size() >= 6 && name.compare(name.size() - 6, 6, "/b.txt") == 0)
        WriteSyncFile(name, "BETA");
}

}  // namespace

// A move onto a FAT image mounted through FUSE (fusefat) removes a source
// only once every copy is renamed and reads back as it was written: the
// one whose copy changed afterwards stays, said; the others go.
TEST(CopyManagerMove, OntoAFuseVolumeASourceGoesOnlyWhenItsCopyReadsBack)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a FUSE mount in a namespace of its own needs root";
    for (const char* program : {"/usr/bin/fusefat", "/usr/sbin/mkfs.vfat", "/usr/bin/fusermount"}) {
        if (access(program, X_OK) != 0)
            GTEST_SKIP() << "no " << program << " (packages fusefat, dosfstools, fuse)";
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no /dev/fuse";
    PrivateMounts own;
    if (!own.Active())
        GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    WriteSyncFile(s + "/in/b.txt", "beta");
    WriteSyncFile(s + "/in/c.txt", "gamma");
    std::filesystem::create_directories(d);
    const std::string image = tmp / "fat.img";
    const std::string make = "truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' > /dev/null 2>&1 && fusefat -o rw+ '" +
                             image + "' '" + d + "' > /dev/null 2>&1";
    if (system(make.c_str()) != 0)
        GTEST_SKIP() << "cannot mount a FAT image through FUSE here";
    SyncFixture fixture(tmp / "state");
    {
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_ALWAYS, 1);
        TRV_CopyManager::SetCopyReleasedHookForTest(GarbleB);
        RunCopyManager(&manager, operation.get(), {s + "/in"});
        TRV_CopyManager::SetCopyReleasedHookForTest(nullptr);
        EXPECT_EQ(ListSyncTree(s), (std::vector<std::string>{"in/", "in/b.txt=beta"}));
        EXPECT_EQ(manager.GetErrorFiles(), 1u);
    }
    const std::string unmount = "fusermount -u '" + d + "'";
    EXPECT_EQ(system(unmount.c_str()), 0);
}

// A move whose second destination cannot take the file keeps the source.
TEST(CopyManagerMove, OneFailingDestinationKeepsTheSource)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    WriteSyncFile(s + "/in/b.txt", "beta");
    // A directory where the copy of a.txt would go.
    std::filesystem::create_directories(tmp / "D2/in/a.txt/blocker");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D1", tmp / "D2"}, TRV_OVERWRITE_ALWAYS, 1);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(manager.GetErrorFiles(), 1u);
    EXPECT_EQ(ListSyncTree(s), (std::vector<std::string>{"in/", "in/a.txt=alpha"}));
    EXPECT_EQ(ListSyncTree(tmp / "D1"), (std::vector<std::string>{"in/", "in/a.txt=alpha", "in/b.txt=beta"}));
    EXPECT_EQ(ReadSyncFile(tmp / "D2/in/b.txt"), "beta");
}

// A file the mover cannot read stays with its directory; the readable one
// moves. Two destinations: a rename (one destination) needs no read access.
// Run as an unprivileged user (root reads everything).
TEST(CopyManagerMove, UnreadableFileStaysWithItsDirectory)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    WriteSyncFile(s + "/in/secret.txt", "secret");
    std::filesystem::create_directories(tmp / "D");
    chmod(tmp.Path().c_str(), 0755);
    std::filesystem::create_directories(tmp / "E");
    for (const std::string& dir : {s, s + "/in", tmp / "D", tmp / "E"})
        chmod(dir.c_str(), 0777);
    chmod((s + "/in/secret.txt").c_str(), 0);
    const bool root = geteuid() == 0;
    if (root)
        chown((s + "/in/secret.txt").c_str(), 0, 0);
    const pid_t child = StartChild([&]() {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0))
            return 0;
        SyncFixture fixture(tmp / "D/.state");
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {tmp / "D", tmp / "E"}, TRV_OVERWRITE_ALWAYS, 1);
        return RunCopyManager(&manager, operation.get(), {s + "/in"}) == TRV_STATUS_COMPLETED_WITH_ERRORS ? 1 : 0;
    });
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    chmod((s + "/in/secret.txt").c_str(), 0644);
    EXPECT_EQ(ListSyncTree(s), (std::vector<std::string>{"in/", "in/secret.txt=secret"}));
    EXPECT_EQ(ReadSyncFile(tmp / "D/in/a.txt"), "alpha");
    EXPECT_EQ(ReadSyncFile(tmp / "E/in/a.txt"), "alpha");
    EXPECT_FALSE(std::filesystem::exists(tmp / "D/in/secret.txt"));
}

// tmpfs to disk: the rename fails across file systems, the file is copied,
// verified and only then removed.
TEST(CopyManagerMove, AcrossFileSystemsCopiesThenRemoves)
{
    TmpfsMount tmpfs;
    if (tmpfs.Path().empty())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir tmp;
    WriteSyncFile(tmpfs.Path() + "/in/a.txt", std::string(300000, 'a'));
    WriteSyncFile(tmpfs.Path() + "/in/sub/b.txt", "beta");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D"}, TRV_OVERWRITE_ALWAYS, 1);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {tmpfs.Path() + "/in"}), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ReadSyncFile(tmp / "D/in/a.txt"), std::string(300000, 'a'));
    EXPECT_EQ(ReadSyncFile(tmp / "D/in/sub/b.txt"), "beta");
    EXPECT_EQ(ListSyncTree(tmpfs.Path()), std::vector<std::string>{});
}

// Compressed copies: one ZIP archive per file; an archive kept as it is.
TEST(CopyManagerZip, CompressedCopiesAreArchives)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", std::string(10000, 'z'));
    WriteSyncFile(s + "/in/b.zip", "PK-not-really");
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D"}, TRV_OVERWRITE_ALWAYS);
    operation->GetProcessOptions()->SetCompressedCopy(1);
    operation->GetProcessOptions()->SetCopyMetaData(TRV_COPY_META_VERIFY);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
    const std::string archive = ReadSyncFile(tmp / "D/in/a.txt.zip");
    EXPECT_EQ(archive.compare(0, 2, "PK"), 0);
    EXPECT_LT(archive.size(), 1000u);
    EXPECT_EQ(ReadSyncFile(tmp / "D/in/b.zip"), "PK-not-really");
}

// Refusals of Init: a destination that is a file; no inputs.
TEST(CopyManagerInit, RefusesUnusableDestinationsAndMissingInputs)
{
    TempDir tmp;
    WriteSyncFile(tmp / "S/in/a.txt", "a");
    WriteSyncFile(tmp / "file", "f");
    SyncFixture fixture(tmp / "state");
    {
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {tmp / "file/sub"}, TRV_OVERWRITE_ALWAYS);
        EXPECT_EQ(RunCopyManager(&manager, operation.get(), {tmp / "S/in"}), 1000u);
        EXPECT_EQ(manager.GetStatusString(), "Cannot Create Destination Directory, Operation Aborted");
    }
    {
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {tmp / "D"}, TRV_OVERWRITE_ALWAYS);
        EXPECT_EQ(RunCopyManager(&manager, operation.get(), {tmp / "missing"}), 1000u);
    }
}

// Killed with SIGKILL in the middle of large copies over older files: every
// target holds its old or its new content, never part of one.
TEST(CopyManagerKill, KilledRunLeavesNoTruncatedTarget)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    constexpr size_t kSize = 8u << 20;
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin"};
    for (const std::string& name : names) {
        WriteSyncFile(s + "/in/" + name, std::string(kSize, 'N'), kNewer);
        WriteSyncFile(d + "/in/" + name, std::string(kSize / 2, 'O'));
    }
    SyncFixture fixture(tmp / "state");
    ChangeWatch watch({d + "/in"});
    const pid_t child = StartChild([&]() {
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_ALWAYS);
        operation->SetCopyMode(TRV_COPY_MODE_BUFFERED);
        operation->GetProcessOptions()->SetPerfMode(2);  // slow blocks: the kill lands mid-copy
        return RunCopyManager(&manager, operation.get(), {s + "/in"}) == TRV_STATUS_COMPLETED ? 1 : 0;
    });
    ASSERT_GT(child, 0);
    watch.WaitChanges(6, child);
    KillChild(child);
    for (const std::string& name : names) {
        const std::string content = ReadSyncFile(d + "/in/" + name);
        EXPECT_TRUE(content == std::string(kSize, 'N') || content == std::string(kSize / 2, 'O'))
            << name << " has " << content.size() << " bytes";
    }
}

// With the user's option "Copy, Sync System Files and Directories" a FIFO
// (and, as root, a device) is made as what it is by the copy and by the
// synchronization, with its permission bits and times, as cp -a makes one;
// nothing is left out then.
TEST(CopyManagerSpecial, SystemFilesOptionMakesFifosAndDevices)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    ASSERT_EQ(mkfifo((s + "/in/fifo").c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod((s + "/in/null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    }
    const struct timespec times[2] = {{1500000000, 123456789}, {1500000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (s + "/in/fifo").c_str(), times, 0), 0);
    SyncFixture fixture(tmp / "state");
    fixture.User()->GetAdvancedOptions()->AddField("Copy, Sync System Files and Directories", "1", 1);
    ASSERT_TRUE(fixture.User()->GetAdvancedOption("Copy, Sync System Files and Directories"));
    auto check = [&](const std::string& dir) {
        struct stat st {};
        ASSERT_EQ(lstat((dir + "/fifo").c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
        if (root) {
            ASSERT_EQ(lstat((dir + "/null").c_str(), &st), 0) << dir;
            EXPECT_TRUE(S_ISCHR(st.st_mode));
            EXPECT_EQ(st.st_rdev, makedev(1, 3));
        }
    };
    {
        SCOPED_TRACE("copy");
        const std::string d = tmp / "D";
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {d}, TRV_OVERWRITE_ALWAYS);
        EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
        EXPECT_EQ(manager.GetRunState()->GetSpecialLeftOut(), 0u);
        check(d + "/in");
    }
    {
        SCOPED_TRACE("sync");
        const std::string m = tmp / "M";
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s + "/in", m, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        EXPECT_EQ(manager.GetRunState()->GetSpecialLeftOut(), 0u);
        check(m);
    }
}

}  // namespace

// Without that option a FIFO is left out: the copy of the rest completes
// with errors, and its "Errors" field counts what was left out as the
// status does.
TEST(CopyManagerSpecial, LeftOutFilesAreCountedAsErrors)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    WriteSyncFile(s + "/in/a.txt", "alpha");
    ASSERT_EQ(mkfifo((s + "/in/fifo").c_str(), 0640), 0);
    ASSERT_EQ(mkfifo((s + "/in/fifo2").c_str(), 0640), 0);
    SyncFixture fixture(tmp / "state");
    TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = CopyOperation(&fixture, {tmp / "D"}, TRV_OVERWRITE_ALWAYS);
    EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(ReadSyncFile(tmp / "D/in/a.txt"), "alpha");
    EXPECT_STREQ(manager.GetResults()->GetField("Special Files Left Out"), "2");
    EXPECT_STREQ(manager.GetResults()->GetField("Errors"), "2");
    // Each is named by its path in the source.
    std::vector<std::string> named;
    for (auto* node = manager.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        named.push_back(node->m_Item->GetName());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{s + "/in/fifo", s + "/in/fifo2"}));
}

// With "Process Directory Links and Junctions" on, a copy follows a link
// to a directory and says so: "Links Followed" and one "Link Followed"
// field "link -> directory"; off, it neither follows nor says.
TEST(CopyManagerLinks, FollowedLinksAreSaid)
{
    for (const int follow : {1, 0}) {
        SCOPED_TRACE(follow);
        TempDir tmp;
        const std::string s = tmp / "S";
        WriteSyncFile(s + "/in/a.txt", "alpha");
        WriteSyncFile(tmp / "O/o.txt", "outside");
        std::filesystem::create_directory_symlink(tmp / "O", s + "/in/lnk");
        SyncFixture fixture(tmp / "state");
        fixture.User()->InitDefaultAdvancedOptions();
        ASSERT_TRUE(fixture.User()->SetAdvancedOption("Process Directory Links and Junctions", follow));
        TRV_CopyManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = CopyOperation(&fixture, {tmp / "D"}, TRV_OVERWRITE_ALWAYS);
        EXPECT_EQ(RunCopyManager(&manager, operation.get(), {s + "/in"}), TRV_STATUS_COMPLETED);
        const char* count = manager.GetResults()->GetField("Links Followed");
        const char* link = manager.GetResults()->GetField("Link Followed");
        if (follow) {
            EXPECT_EQ(ReadSyncFile(tmp / "D/in/lnk/o.txt"), "outside");
            EXPECT_STREQ(count, "1");
            EXPECT_EQ(std::string(link ? link : ""), s + "/in/lnk -> " + (tmp / "O"));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(tmp / "D/in/lnk"));
            EXPECT_EQ(count, nullptr);
        }
    }
}
