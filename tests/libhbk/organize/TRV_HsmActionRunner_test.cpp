#include "organize/TRV_HsmActionRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "libhbk/OrganizeTestSupport.h"
#include "organize/TRV_HsmBlockCopy.h"
#include "organize/TRV_HsmDestTable.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

using organize_test::BlockBytes;
using organize_test::BlockSource;
using organize_test::GunzipFile;
using organize_test::OrganizeFixture;

namespace {

namespace fs = std::filesystem;

// A runner as one worker has it: its stop event and the run's directories.
struct RunnerSetup {
    TRV_Event Stop{1, 0};
    TRV_HsmDestTable Table;
    tagTRV_HSM_ACTION_CONTEXT Context()
    {
        tagTRV_HSM_ACTION_CONTEXT context;
        context.StopEvent = &Stop;
        context.DestTable = &Table;
        return context;
    }
};

}  // namespace

// A file below 1 MiB is copied in one pass, one of 1 MiB and more through
// the blocks (whole blocks and a partial last one), with and without the
// hash check: every copy holds the source's bytes under its name, and no
// temporary file is left beside them.
TEST(TRV_HsmActionRunner, LargeFilesGoThroughTheBlocksFromOneMebibyte)
{
    struct Case {
        uint64_t Size;
        bool Verify;
        bool Blocks;
    };
    const std::vector<Case> cases = {
        {0, true, false},
        {1048575, true, false},
        {1048576, false, true},
        {1048576, true, true},
        {1048576 + 2 * 262144 + 17, true, true},
        {4 * 262144 + 4095, false, true},
    };
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    auto operation = fixture.Operation();
    TRV_HsmCommand* command =
        OrganizeFixture::AddRule(operation.get(), "Copy", "bin", TRV_HSM_ACTION_COPY_TO, dir / "out");
    ASSERT_NE(command, nullptr);
    RunnerSetup setup;
    TRV_HsmActionRunner runner(setup.Context());
    ASSERT_TRUE(runner.IsValid());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.Size) + (c.Verify ? " verified" : ""));
        command->GetProcessOptions()->SetCopyMetaData(c.Verify ? TRV_COPY_META_VERIFY : 0);
        const std::string name = "f" + std::to_string(i) + ".bin";
        const std::string data = BlockBytes(c.Size);
        WriteSyncFile(dir / ("in/" + name), data);
        const uint64_t before = runner.GetBlockCopy()->GetBlockCopies();
        tagTRV_HSM_OUTCOME outcome;
        ASSERT_EQ(runner.Run(BlockSource(dir / "in", name, c.Size), command, &outcome), 1) << outcome.Description;
        EXPECT_EQ(runner.GetBlockCopy()->GetBlockCopies() - before, c.Blocks ? 1u : 0u);
        EXPECT_EQ(outcome.Destination, dir / ("out/in/" + name));
        EXPECT_TRUE(ReadSyncFile(outcome.Destination) == data);
    }
    runner.End();
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir / "out/in")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, cases.size());
}

// A source that cannot be read (a directory now stands where the scanned
// file was) fails each copying action with the source named and leaves the
// destination as it was, small and large alike.
TEST(TRV_HsmActionRunner, AnUnreadableSourceFailsItsActionAndTouchesNothing)
{
    struct Case {
        uint32_t Type;
        uint64_t Size;
        const char* Description;
    };
    const std::vector<Case> cases = {
        {TRV_HSM_ACTION_COPY_TO, 10, "Cannot Open File ("},
        {TRV_HSM_ACTION_COPY_TO, 2 * 1048576, "Cannot Open File ("},
        {TRV_HSM_ACTION_COMPRESSED_COPY, 10, "Cannot Open Source File ("},
        {TRV_HSM_ACTION_COMPRESS, 10, "Cannot Open Source File ("},
    };
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    fs::create_directories(dir / "in/gone.bin");
    WriteSyncFile(dir / "out/in/gone.bin", "old");
    RunnerSetup setup;
    TRV_HsmActionRunner runner(setup.Context());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " " + std::to_string(c.Size));
        auto operation = fixture.Operation();
        TRV_HsmCommand* command = OrganizeFixture::AddRule(operation.get(), "Act", "bin", c.Type, dir / "out");
        ASSERT_NE(command, nullptr);
        tagTRV_HSM_OUTCOME outcome;
        EXPECT_EQ(runner.Run(BlockSource(dir / "in", "gone.bin", c.Size), command, &outcome), 0);
        EXPECT_EQ(outcome.Description.rfind(c.Description, 0), 0u) << outcome.Description;
        EXPECT_EQ(outcome.ErrorObject, dir / "in/gone.bin");
        EXPECT_EQ(outcome.DestError, 0);
    }
    EXPECT_EQ(ListSyncTree(dir / "out"), (std::vector<std::string>{"in/", "in/gone.bin=old"}));
    EXPECT_TRUE(fs::is_directory(dir / "in/gone.bin"));
}

// A link swapped in during a run where a directory the run already made
// stood ("out/in" -> a directory elsewhere): the next file's action
// replaces it by a directory and writes there, small and large copies
// and the gzip copy alike; the link's target keeps only what it held, and
// the outcome names the file by its path in the destination.
TEST(TRV_HsmActionRunner, ALinkSwappedInDuringTheRunIsNoWayOut)
{
    struct Case {
        uint32_t Type;
        uint64_t Size;
        const char* Suffix;
    };
    const std::vector<Case> cases = {
        {TRV_HSM_ACTION_COPY_TO, 10, ""},
        {TRV_HSM_ACTION_COPY_TO, 1048576 + 17, ""},
        {TRV_HSM_ACTION_COMPRESSED_COPY, 10, ".gz"},
    };
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    RunnerSetup setup;
    TRV_HsmActionRunner runner(setup.Context());
    ASSERT_TRUE(runner.IsValid());
    WriteSyncFile(dir / "victim/keep.txt", "victim's");
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.Type) + " " + std::to_string(c.Size));
        const std::string out = dir / ("out" + std::to_string(i));
        auto operation = fixture.Operation();
        TRV_HsmCommand* command = OrganizeFixture::AddRule(operation.get(), "Copy", "bin", c.Type, out);
        ASSERT_NE(command, nullptr);
        const std::string data = BlockBytes(c.Size);
        WriteSyncFile(dir / "in/first.bin", data);
        WriteSyncFile(dir / "in/second.bin", data);
        tagTRV_HSM_OUTCOME outcome;
        ASSERT_EQ(runner.Run(BlockSource(dir / "in", "first.bin", c.Size), command, &outcome), 1)
            << outcome.Description;
        fs::rename(out + "/in", out + "/made");
        fs::create_directory_symlink(dir / "victim", out + "/in");
        ASSERT_EQ(runner.Run(BlockSource(dir / "in", "second.bin", c.Size), command, &outcome), 1)
            << outcome.Description;
        const std::string written = out + "/in/second.bin" + c.Suffix;
        EXPECT_EQ(outcome.Destination, written);
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(out + "/in")));
        EXPECT_TRUE((c.Suffix[0] ? GunzipFile(written) : ReadSyncFile(written)) == data);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "victim"), fs::directory_iterator()), 1);
        EXPECT_EQ(ReadSyncFile(dir / "victim/keep.txt"), "victim's");
    }
    runner.End();
}
