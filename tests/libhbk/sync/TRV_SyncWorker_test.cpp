// The copy routines: a source that cannot be read leaves the old copy in
// every copy mode, a bit-level update writes only the blocks that differ
// and keeps the holes of a sparse source, and a run killed during large
// copies leaves every file old or new.
#include "sync/TRV_SyncWorker.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "support/KillTestSupport.h"
#include "support/SparseFiles.h"
#include "support/TempDir.h"

namespace {

struct CopyCase {
    const char* Name;
    uint32_t CopyMode;
    uint32_t MetaData;
    uint32_t SyncMode;
};

class SyncUnreadableTest : public ::testing::TestWithParam<CopyCase> {};

// One bit-level mirror run from s into d, completed; the bytes it wrote and
// the files it could not sync.
std::pair<uint64_t, uint32_t> RunBitLevel(SyncFixture& fixture, const std::string& s, const std::string& d)
{
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    operation->SetCopyMode(TRV_SYNC_COPY_ACTIVE);
    operation->GetProcessOptions()->SetCopyMetaData(4 | 0x800 | 0x80);
    EXPECT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
    return {manager.GetSyncSpace(), manager.GetErrorFiles()};
}

// The plan is made while the source is readable; then the source file
// becomes a directory, which no copy routine can read.
TEST_P(SyncUnreadableTest, OldCopyStaysAndNoTemporaryIsLeft)
{
    const CopyCase& c = GetParam();
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    const bool compressed = c.SyncMode >= TRV_SYNC_MODE_CSD;
    const std::string target = d + (compressed ? "/data.txt.gz" : "/data.txt");
    WriteSyncFile(s + "/data.txt", std::string(300000, 'n'), 100 * 10000000);
    WriteSyncFile(target, "old content");
    SyncFixture fixture(tmp / "state");
    const std::string qrp = tmp / "plan.qrp";
    {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, c.SyncMode, TRV_SYNC_PROCESS_PREVIEW);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        ASSERT_EQ(manager.GetSyncReport()->GetActionList()->Count, 1u);
        uint32_t error = 0;
        ASSERT_TRUE(manager.GetSyncReport()->Save(qrp.c_str(), nullptr, nullptr, &error));
    }
    std::filesystem::remove(s + "/data.txt");
    std::filesystem::create_directories(s + "/data.txt");
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    auto operation = fixture.Operation(s, d, c.SyncMode, TRV_SYNC_PROCESS_REVIEWED);
    operation->SetCopyMode(c.CopyMode);
    operation->GetProcessOptions()->SetCopyMetaData(c.MetaData);
    operation->SetRetryCount(1);
    ASSERT_TRUE(manager.Init(operation.get(), "Sync Test", 1));
    ASSERT_TRUE(manager.LoadState(qrp.c_str()));
    EXPECT_EQ(SyncFixture::Start(&manager), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(manager.GetErrorFiles(), 1u);
    EXPECT_EQ(ReadSyncFile(target), "old content");
    const std::vector<std::string> left = {std::filesystem::path(target).filename().string() + "=old content"};
    EXPECT_EQ(ListSyncTree(d), left);
}

INSTANTIATE_TEST_SUITE_P(CopyModes, SyncUnreadableTest,
                         ::testing::Values(CopyCase{"Active", TRV_SYNC_COPY_ACTIVE, 4, TRV_SYNC_MODE_SD},
                                           CopyCase{"BitLevel", TRV_SYNC_COPY_ACTIVE, 4 | 0x800, TRV_SYNC_MODE_SD},
                                           CopyCase{"Buffered", TRV_SYNC_COPY_BUFFERED, 4, TRV_SYNC_MODE_SD},
                                           CopyCase{"FaultTolerant", TRV_SYNC_COPY_FAULT_TOLERANT, 4,
                                                    TRV_SYNC_MODE_SD},
                                           CopyCase{"System", TRV_SYNC_COPY_SYSTEM, 4, TRV_SYNC_MODE_SD},
                                           CopyCase{"Verified", TRV_SYNC_COPY_BUFFERED, 4 | 0x80, TRV_SYNC_MODE_SD},
                                           CopyCase{"Compressed", TRV_SYNC_COPY_ACTIVE, 4, TRV_SYNC_MODE_CSD}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.Name); });

// Every copy mode writes the same bytes, times and permission bits.
TEST(SyncWorkerCopy, EveryModeCopiesContentTimesAndMode)
{
    for (uint32_t mode : {TRV_SYNC_COPY_ACTIVE, TRV_SYNC_COPY_BUFFERED, TRV_SYNC_COPY_FAULT_TOLERANT,
                          TRV_SYNC_COPY_SYSTEM}) {
        TempDir tmp;
        const std::string s = tmp / "S";
        const std::string d = tmp / "D";
        std::string big(2200000, 'b');
        big[2199999] = 'e';
        WriteSyncFile(s + "/big.bin", big, 5 * 10000000);
        WriteSyncFile(s + "/small.txt", "small", 7 * 10000000);
        chmod((s + "/small.txt").c_str(), 0640);
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->SetCopyMode(mode);
        operation->GetProcessOptions()->SetCopyMetaData(4 | 0x80);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED) << mode;
        EXPECT_EQ(ReadSyncFile(d + "/big.bin"), big) << mode;
        struct stat small {};
        ASSERT_EQ(stat((d + "/small.txt").c_str(), &small), 0);
        EXPECT_EQ(small.st_mode & 07777, 0640u) << mode;
        EXPECT_EQ(small.st_mtim.tv_sec, kSyncBaseSeconds + 7) << mode;
        const std::vector<std::string> names = {"big.bin", "small.txt"};
        std::vector<std::string> listed;
        for (const auto& entry : std::filesystem::directory_iterator(d))
            listed.push_back(entry.path().filename().string());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, names) << mode;
        EXPECT_EQ(manager.GetSyncFiles(), 2u);
    }
}

// Every verify mode (CRC64 too) checks a copy; with CRC64 and SHA-256 a
// large file goes unbuffered with write-through (an unaligned tail too).
TEST(SyncWorkerCopy, EveryVerifyModeWithWriteThrough)
{
    TempDir tmp;
    std::string big(2200000 + 123, 'v');
    for (size_t i = 0; i < big.size(); i += 4093)
        big[i] = static_cast<char>('a' + i % 26);
    const std::string mid = big.substr(0, 300001);
    WriteSyncFile(tmp / "S/mid.bin", mid, 5 * 10000000);
    WriteSyncFile(tmp / "S/small.txt", "small", 7 * 10000000);
    WriteSyncFile(tmp / "L/big.bin", big, 5 * 10000000);
    for (uint32_t verifyMode = 0; verifyMode <= 7; ++verifyMode) {
        SCOPED_TRACE(verifyMode);
        const bool large = verifyMode == 0 || verifyMode == 3;
        const std::string s = tmp / (large ? "L" : "S");
        const std::string d = tmp / ("D" + std::to_string(verifyMode));
        SyncFixture fixture(tmp / "state");
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->SetCopyMode(TRV_SYNC_COPY_ACTIVE);
        operation->SetVerifyMode(verifyMode);
        operation->GetProcessOptions()->SetCopyMetaData(4 | 0x80 | 0x80000);
        ASSERT_EQ(fixture.Run(&manager, operation.get()), TRV_STATUS_COMPLETED);
        EXPECT_EQ(manager.GetErrorFiles(), 0u);
        if (large) {
            EXPECT_EQ(ReadSyncFile(d + "/big.bin"), big);
        } else {
            EXPECT_EQ(ReadSyncFile(d + "/mid.bin"), mid);
            EXPECT_EQ(ReadSyncFile(d + "/small.txt"), "small");
        }
    }
}

TEST(SyncWorkerCopy, BitLevelWritesOnlyChangedBlocks)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    std::string content(5 * TRV_SYNC_BIT_LEVEL_BLOCK + 100, 'x');
    WriteSyncFile(s + "/f.bin", content, 20 * 10000000);
    WriteSyncFile(d + "/f.bin", content);
    SyncFixture fixture(tmp / "state");
    auto run = [&]() { return RunBitLevel(fixture, s, d).first; };
    // Identical content, older time: nothing written, the time carried.
    EXPECT_EQ(run(), 0u);
    struct stat st {};
    ASSERT_EQ(stat((d + "/f.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, kSyncBaseSeconds + 20);
    // One changed block, and a shorter file (cut, nothing written).
    content[2 * TRV_SYNC_BIT_LEVEL_BLOCK + 5] = 'y';
    content.resize(content.size() - 50);
    WriteSyncFile(s + "/f.bin", content, 40 * 10000000);
    EXPECT_EQ(run(), uint64_t{TRV_SYNC_BIT_LEVEL_BLOCK});
    EXPECT_EQ(ReadSyncFile(d + "/f.bin"), content);
}

namespace {

// Changes the file as test_support::ChangeSparseFile does and gives it the
// base time plus the 100 ns units.
void ChangeSparseFile(const std::string& path, uint64_t size, uint64_t position, const std::string& bytes, bool punch,
                      int64_t units)
{
    ASSERT_TRUE(test_support::ChangeSparseFile(path, size, position, bytes, punch)) << path;
    const int64_t total = kSyncBaseSeconds * 10000000 + units;
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(total / 10000000);
    times[0].tv_nsec = static_cast<long>((total % 10000000) * 100);
    times[1] = times[0];
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace

// An 8 MiB file with three pages of data: whatever the change (data
// rewritten, data written into a hole, data made a hole) and whether the
// old copy kept the holes or was written in full, the bit-level update
// holds the source's bytes and takes no more space than the source.
TEST(SyncWorkerCopy, BitLevelKeepsTheSourcesHoles)
{
    TempDir tmp;
    if (!test_support::HolesKept(tmp.Path()))
        GTEST_SKIP() << "the temporary directory's file system keeps no holes";
    constexpr uint64_t kSize = 8u << 20;
    constexpr uint64_t kPage = 4096;
    const uint64_t pages[] = {0, (3u << 20) + 2 * kPage, kSize - kPage};
    struct Case {
        const char* Name;
        bool FilledCopy;  // the old copy written in full, same bytes
        uint64_t Position;
        bool Punch;
    };
    const Case cases[] = {
        {"DataRewritten", false, pages[1] + 10, false},
        {"DataIntoHole", false, (5u << 20) + 100, false},
        {"DataMadeHole", false, pages[1], true},
        {"FilledOldCopy", true, pages[1] + 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string s = tmp / (std::string(c.Name) + "/S");
        const std::string d = tmp / (std::string(c.Name) + "/D");
        std::filesystem::create_directories(s);
        for (uint64_t page : pages)
            ChangeSparseFile(s + "/f.bin", kSize, page, std::string(kPage, 'd'), false, 20 * 10000000);
        if (c.FilledCopy)
            WriteSyncFile(d + "/f.bin", test_support::ReadInOnePiece(s + "/f.bin"));
        SyncFixture fixture(tmp / (std::string(c.Name) + "/state"));
        auto run = [&]() { EXPECT_EQ(RunBitLevel(fixture, s, d).second, 0u); };
        run();
        ChangeSparseFile(s + "/f.bin", kSize, c.Position, std::string(c.Punch ? kPage : kPage / 2, 'y'), c.Punch,
                         40 * 10000000);
        run();
        EXPECT_TRUE(test_support::ReadInOnePiece(d + "/f.bin") == test_support::ReadInOnePiece(s + "/f.bin"));
        struct stat st {};
        ASSERT_EQ(stat((d + "/f.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, kSyncBaseSeconds + 40);
        const int64_t source = test_support::AllocatedBlocks(s + "/f.bin");
        const int64_t copy = test_support::AllocatedBlocks(d + "/f.bin");
        EXPECT_LE(copy, source + 16) << "blocks of the copy " << copy << ", of the source " << source;
    }
}

TEST(SyncWorkerCopy, LargeFileThresholds)
{
    EXPECT_EQ(TRV_SyncWorker::CalcLargeFileThreshold(262144), 2097152u);
    EXPECT_EQ(TRV_SyncWorker::CalcLargeFileThreshold(1048576), 6291456u);
    EXPECT_EQ(TRV_SyncWorker::CalcLargeFileThreshold(4194304), 8388608u);
    EXPECT_EQ(TRV_SyncWorker::CalcLargeFileThreshold(65536), 2097152u);
}

// A stream sync killed while it copies large files: each destination file
// is its old version or its new one, byte for byte.
TEST(SyncKill, KilledDuringLargeCopiesLeavesOldOrNew)
{
    TempDir tmp;
    const std::string s = tmp / "S";
    const std::string d = tmp / "D";
    constexpr size_t kSize = 8u << 20;
    std::vector<std::string> names = {"a.bin", "b.bin", "c.bin"};
    for (const std::string& name : names) {
        WriteSyncFile(s + "/" + name, std::string(kSize, 'N'), 100 * 10000000);
        WriteSyncFile(d + "/" + name, std::string(kSize / 2, 'O'));
    }
    SyncFixture fixture(tmp / "state");
    ChangeWatch watch({d});
    const pid_t child = StartChild([&]() {
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(s, d, TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
        operation->SetCopyMode(TRV_SYNC_COPY_BUFFERED);
        operation->GetProcessOptions()->SetPerfMode(2);  // slow blocks: the kill lands mid-copy
        return fixture.Run(&manager, operation.get()) == TRV_STATUS_COMPLETED ? 1 : 0;
    });
    ASSERT_GT(child, 0);
    watch.WaitChanges(6, child);
    KillChild(child);
    for (const std::string& name : names) {
        const std::string content = ReadSyncFile(d + "/" + name);
        EXPECT_TRUE(content == std::string(kSize, 'N') || content == std::string(kSize / 2, 'O'))
            << name << " has " << content.size() << " bytes";
    }
}

}  // namespace

// The temporaries' names: hidden, the run's tag and the worker's number
// after the target's name (cut when the whole would be longer than a name may be),
// read back with the writer's process id and the run; nothing else is
// taken for one.
TEST(SyncTempNames, TagAfterTheNameAndReadBack)
{
    EXPECT_EQ(TRV_CopyRoutines::TempName("/d/a.txt", "41-2-3"), "/d/.a.txt.41-2-3.hbkftc");
    EXPECT_EQ(TRV_CopyRoutines::TempName("/d/a.txt", ""), "/d/.a.txt.hbkftc");
    EXPECT_EQ(TRV_CopyRoutines::TempName("a.txt", "41-2-3"), ".a.txt.41-2-3.hbkftc");
    const std::string longName(250, 'n');
    const std::string cut = TRV_CopyRoutines::TempName("/d/" + longName, "41-2-3");
    EXPECT_EQ(cut.size() - 3, 255u);
    EXPECT_EQ(cut.compare(cut.size() - 14, 14, ".41-2-3.hbkftc"), 0);
    const struct {
        const char* Name;
        int Parsed;
        int32_t Writer;
        const char* Run;
    } cases[] = {
        {".a.txt.41-2-3.hbkftc", 1, 41, "41-2"},
        {"a.txt.41-2-3.hbkftc", 1, 41, "41-2"},  // visible, as an older build named them
        {"..41-2-3.hbkftc", 0, 0, ""},
        {"a.txt.41-2.hbkftc", 1, 41, "41-2"},  // a copy worker of an older build
        {"a.txt.hbkftc", 0, 0, ""},            // no tag
        {".41-2-3.hbkftc", 0, 0, ""},          // no name before the tag
        {"a.41-x-3.hbkftc", 0, 0, ""},
        {"a.41.hbkftc", 0, 0, ""},
        {"a.1-2-3-4.hbkftc", 0, 0, ""},
        {"a.0-2-3.hbkftc", 0, 0, ""},
        {"a.41-2-3.hbkftc.txt", 0, 0, ""},
        {"a.41-2-3hbkftc", 0, 0, ""},
    };
    TRV_CopyRoutines::NewRunTag();
    for (const auto& c : cases) {
        int32_t writer = 0;
        std::string run;
        EXPECT_EQ(TRV_CopyRoutines::ParseTempName(c.Name, &writer, &run), c.Parsed) << c.Name;
        EXPECT_EQ(writer, c.Writer) << c.Name;
        EXPECT_EQ(run, c.Run) << c.Name;
    }
    // Every run of a process gets a tag of its own.
    EXPECT_NE(TRV_CopyRoutines::NewRunTag(), TRV_CopyRoutines::NewRunTag());
}
