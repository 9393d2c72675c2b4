// A block-by-block update of a copy written in full from a sparse source:
// the changed block gets only the source's data, the holes of every block
// are punched, and the copy ends with the source's bytes and space.
#include "fs/TRV_SparseBlockWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "fs/TRV_RawFile.h"
#include "support/SparseFiles.h"
#include "support/TempDir.h"

TEST(TRV_SparseBlockWriter, UpdateTakesTheSourcesHoles)
{
    TempDir tmp;
    constexpr uint32_t kBlock = 65536;
    constexpr uint64_t kSize = 16 * kBlock;
    const std::string source = tmp / "source.bin";
    const std::string copy = tmp / "copy.bin";
    uint32_t error = 0;
    {
        TRV_RawFile file;
        ASSERT_TRUE(file.CreateNew(source.c_str(), &error, 0600));
        ASSERT_TRUE(file.Truncate(kSize, &error));
        const std::string page(4096, 's');
        for (uint64_t at : {uint64_t{0}, 5 * uint64_t{kBlock} + 8192, kSize - 4096})
            ASSERT_TRUE(file.WriteAt(page.data(), 4096, at, &error));
    }
    struct stat st {};
    ASSERT_EQ(stat(source.c_str(), &st), 0);
    if (static_cast<uint64_t>(st.st_blocks) * 512 >= kSize)
        GTEST_SKIP() << "the temporary directory's file system keeps no holes";
    // The old copy: the same bytes written in full, one block different.
    const std::string sourceBytes = test_support::ReadInOnePiece(source);
    std::string old = sourceBytes;
    old[5 * kBlock + 100] = 'o';
    tmp.WriteFile("copy.bin", old);
    TRV_RawFile in;
    TRV_RawFile out;
    TRV_RawFile current;
    ASSERT_TRUE(in.OpenRead(source.c_str(), 0, &error));
    ASSERT_TRUE(out.OpenWrite(copy.c_str(), 0, &error));
    ASSERT_TRUE(current.OpenRead(copy.c_str(), 0, &error));
    TRV_SparseBlockWriter writer(&in, &out);
    std::vector<char> block(kBlock);
    std::vector<char> have(kBlock);
    int changedBlocks = 0;
    for (uint64_t at = 0; at < kSize; at += kBlock) {
        uint32_t got = 0;
        uint32_t oldGot = 0;
        ASSERT_TRUE(in.ReadAt(block.data(), kBlock, at, &got, &error));
        ASSERT_TRUE(current.ReadAt(have.data(), kBlock, at, &oldGot, &error));
        const int changed = block != have ? 1 : 0;
        changedBlocks += changed;
        ASSERT_TRUE(writer.Block(block.data(), got, at, changed, &error)) << error;
    }
    writer.Finish();
    out.Close();
    EXPECT_EQ(changedBlocks, 1);
    EXPECT_TRUE(test_support::ReadInOnePiece(copy) == sourceBytes);
    const int64_t from = test_support::AllocatedBlocks(source);
    const int64_t to = test_support::AllocatedBlocks(copy);
    EXPECT_LE(to, from + 16) << "blocks of the copy " << to << ", of the source " << from;
}
