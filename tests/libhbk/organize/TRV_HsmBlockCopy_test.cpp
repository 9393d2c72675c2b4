/*
 * Drives large copies into failure at two levels and checks that the same objects still copy
 * correctly afterwards. First a runner executes a copy rule while a process-wide file size limit
 * makes one of two files too big to write. Then the runner's block copier is called directly with
 * a hand-built job, which is reused for a short source, a set stop event, a good copy and two hash
 * checks.
 */
#include "organize/TRV_HsmBlockCopy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "digest/TRV_FileVerify.h"
#include "libhbk/OrganizeTestSupport.h"
#include "organize/TRV_HsmActionRunner.h"
#include "organize/TRV_HsmDestTable.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

using organize_test::BlockBytes;
using organize_test::BlockSource;
using organize_test::OrganizeFixture;

namespace {

namespace fs = std::filesystem;

// The entries of a directory, names only.
std::vector<std::string> BlockListing(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload, a directory that cannot be opened gives an empty list instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files written by this process may grow to the limit only, for the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        // SIGXFSZ ends the process by default; ignored, it lets the oversized write return an
        // error. It has to be in place before the limit drops.
        m_Handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_Saved;
        // Only the soft limit changes: an unprivileged process could not raise a lowered hard
        // limit again.
        limit.rlim_cur = bytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so no write can meet the low limit with the default handler
        // restored.
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        signal(SIGXFSZ, m_Handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_Set; }

private:
    struct rlimit m_Saved {};
    sighandler_t m_Handler = SIG_DFL;
    bool m_Set = false;
};

}  // namespace

// A write that fails in the middle of a large file fails that file only,
// naming its destination, and leaves nothing under its name; the next file
// is copied whole. A source that shrank, a stop and a copy whose hash
// differs fail their copy alone as well.
TEST(TRV_HsmBlockCopy, FailuresFailOneCopyAndTheNextOneIsWhole)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    auto operation = fixture.Operation();
    TRV_HsmCommand* command =
        OrganizeFixture::AddRule(operation.get(), "Copy", "bin", TRV_HSM_ACTION_COPY_TO, dir / "out");
    ASSERT_NE(command, nullptr);
    // The context holds pointers to the event and the table, so both are declared before the
    // runner and outlive it.
    TRV_Event stop(1, 0);
    TRV_HsmDestTable table;
    tagTRV_HSM_ACTION_CONTEXT context;
    context.StopEvent = &stop;
    context.DestTable = &table;
    TRV_HsmActionRunner runner(context);
    const std::string big = BlockBytes(2 * 1048576);
    const std::string fits = BlockBytes(1048576 + 100);
    WriteSyncFile(dir / "in/big.bin", big);
    WriteSyncFile(dir / "in/fits.bin", fits);
    {
        // The limit is 1310720 bytes: big.bin (2097152) crosses it partway, fits.bin (1048676)
        // stays below.
        FileSizeLimit limit(1048576 + 262144);
        if (!limit.IsSet())
            GTEST_SKIP() << "no file size limit here";
        tagTRV_HSM_OUTCOME outcome;
        EXPECT_EQ(runner.Run(BlockSource(dir / "in", "big.bin", big.size()), command, &outcome), 0);
        EXPECT_EQ(outcome.Description.rfind("Cannot Write File (", 0), 0u) << outcome.Description;
        EXPECT_EQ(outcome.ErrorObject, dir / "out/in/big.bin");
        // The failure counts against the destination, not the source.
        EXPECT_EQ(outcome.DestError, 1);
        EXPECT_EQ(runner.Run(BlockSource(dir / "in", "fits.bin", fits.size()), command, &outcome), 1)
            << outcome.Description;
    }
    // An exact listing also rules out a leftover temporary file.
    EXPECT_EQ(BlockListing(dir / "out/in"), std::vector<std::string>{"fits.bin"});
    EXPECT_TRUE(ReadSyncFile(dir / "out/in/fits.bin") == fits);

    TRV_HsmBlockCopy* blocks = runner.GetBlockCopy();
    tagTRV_HSM_BLOCK_JOB job;
    job.Source = dir / "in/big.bin";
    // Bytes go to WritePath while errors name Destination, so the two differ here to tell them
    // apart.
    job.WritePath = dir.WriteFile("copy", "");
    job.Destination = dir / "dest";
    job.Verify = 1;
    struct Failure {
        const char* Name;
        uint64_t Size;
        bool Stopped;
        const char* Description;
        std::string Object;
    };
    // The first row claims 2359296 bytes, 262144 more than the file holds, so reading runs out
    // early.
    const std::vector<Failure> failures = {
        {"source shrank", big.size() + 262144, false, "Cannot Read File (", job.Source},
        {"stopped", big.size(), true, "Operation Canceled", job.Destination},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.Name);
        job.Size = f.Size;
        if (f.Stopped)
            stop.Set();
        tagTRV_HSM_OUTCOME outcome;
        EXPECT_EQ(blocks->Copy(job, &outcome), 0);
        // Without the reset, the good copy below would be cancelled too.
        stop.Reset();
        EXPECT_EQ(outcome.Description.rfind(f.Description, 0), 0u) << outcome.Description;
        EXPECT_EQ(outcome.ErrorObject, f.Object);
    }
    job.Size = big.size();
    tagTRV_HSM_OUTCOME outcome;
    ASSERT_EQ(blocks->Copy(job, &outcome), 1) << outcome.Description;
    EXPECT_TRUE(ReadSyncFile(job.WritePath) == big);
    char hash[65] = {};
    uint32_t error = 0;
    ASSERT_EQ(TRV_CalcFileSHA256(job.Source.c_str(), hash, sizeof(hash), &error), 1);
    EXPECT_EQ(blocks->Verify(job, hash, &outcome), 1) << outcome.Description;
    // Changing one hex digit guarantees a different hash of the same length.
    hash[0] = hash[0] == '0' ? '1' : '0';
    EXPECT_EQ(blocks->Verify(job, hash, &outcome), 0);
    EXPECT_EQ(outcome.StatusCode, TRV_ERR_VERIFY_DIFFERENT);
    EXPECT_EQ(outcome.Description, "Error Verifying Destination File");
    EXPECT_EQ(outcome.ErrorObject, job.Destination);
    EXPECT_EQ(blocks->End(), 1);
}
