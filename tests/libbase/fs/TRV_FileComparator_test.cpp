// Comparing two real files: identical files, a changed block in the second
// region with the unchanged regions around it sharing records, a longer
// second file whose tail counts as changed, a missing file, a stop, and a
// second comparison that starts from an empty list.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TRV_Types.h"
#include "fs/TRV_FileComparator.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

namespace {

std::string Content(size_t size)
{
    std::string content(size, '\0');
    // A fixed pattern keeps every run's figures the same. The bytes start 7, 138, 16 (269 % 253)
    // and repeat after 253, which does not line up with blocks of a power of two.
    for (size_t k = 0; k < size; ++k)
        content[k] = static_cast<char>((k * 131 + 7) % 253);
    return content;
}

void Write(const std::string& path, const std::string& content)
{
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before a comparison opens it.
    std::ofstream(path, std::ios::binary) << content;
}

// Members are destroyed in reverse order, so the comparator goes before the directory whose files
// it may still be reading.
struct ComparatorFixture : ::testing::Test {
    TempDir Dir;
    TRV_FileComparator Comparator;

    // Compares and waits for the end; the records as "position length
    // changed blocks changedBlocks".
    std::vector<std::string> Run(const std::string& a, const std::string& b)
    {
        uint32_t error = 0;
        EXPECT_EQ(Comparator.CompareFiles(a.c_str(), b.c_str(), &error), 1);
        // CompareFiles only starts the work. Status 11 means it is still running, and the records
        // are complete once the status is anything else.
        EXPECT_TRUE(test_support::Eventually([&] { return Comparator.GetProcessStatus() != 11; }));
        std::vector<std::string> rows;
        // The event guards the change list: it is waited for before the walk and set again after
        // it. The two calls must stay paired.
        Comparator.GetReady()->Wait(TRV_INFINITE);
        for (auto* node = Comparator.GetChangeList()->GetHead(); node; node = node->m_Next) {
            const tagTRV_FILE_CHANGES* c = node->m_Item;
            rows.push_back(std::to_string(c->Position) + " " + std::to_string(c->DataLength) + " " +
                           std::to_string(c->ChangedBytes) + " " + std::to_string(c->DiskBlocks) + " " +
                           std::to_string(c->ChangedBlocks));
        }
        Comparator.GetReady()->Set();
        return rows;
    }
};

constexpr uint64_t kRegion = TRV_FileComparator::kRegionSize;

TEST_F(ComparatorFixture, IdenticalFilesAreOneUnchangedRecord)
{
    const std::string content = Content(3 * kRegion + 100);
    Write(Dir / "a", content);
    Write(Dir / "b", content);
    std::vector<std::string> rows = Run(Dir / "a", Dir / "b");
    EXPECT_EQ(Comparator.GetProcessStatus(), 1u);
    EXPECT_EQ(Comparator.GetTotalChanges(), 0u);
    EXPECT_DOUBLE_EQ(Comparator.GetSimilarity(), 100.0);
    EXPECT_EQ(Comparator.GetProgress(), 100u);
    // Neighbouring unchanged regions join into one record. Three regions of 256 blocks and one
    // block for the last 100 bytes make 769.
    EXPECT_EQ(rows, std::vector<std::string>{"0 " + std::to_string(3 * kRegion + 100) + " 0 769 0"});
}

TEST_F(ComparatorFixture, ChangedRegionsStandBetweenUnchangedOnes)
{
    std::string content = Content(4 * kRegion);
    Write(Dir / "a", content);
    // Ten bytes of one block in the second region.
    for (size_t k = 0; k < 10; ++k)
        content[kRegion + 5000 + k] = static_cast<char>(~content[kRegion + 5000 + k]);
    Write(Dir / "b", content);
    std::vector<std::string> rows = Run(Dir / "a", Dir / "b");
    EXPECT_EQ(Comparator.GetProcessStatus(), 1u);
    // The count is in bytes, not blocks. Inverting a byte always changes it, so all ten count.
    EXPECT_EQ(Comparator.GetTotalChanges(), 10u);
    EXPECT_NEAR(Comparator.GetSimilarity(), 100.0 * (4.0 * kRegion - 10) / (4.0 * kRegion), 1e-9);
    const std::string region = std::to_string(kRegion);
    // The first region stands alone, the second has its 10 changed bytes in 1 of 256 blocks, and
    // the last two join into one record of 512 blocks.
    EXPECT_EQ(rows, (std::vector<std::string>{"0 " + region + " 0 256 0", region + " " + region + " 10 256 1",
                                              std::to_string(2 * kRegion) + " " + std::to_string(2 * kRegion) +
                                                  " 0 512 0"}));
}

TEST_F(ComparatorFixture, TheLongerFilesTailCountsAsChanged)
{
    const std::string content = Content(5000);
    Write(Dir / "a", content);
    Write(Dir / "b", content + std::string(96, 'x'));
    std::vector<std::string> rows = Run(Dir / "a", Dir / "b");
    EXPECT_EQ(Comparator.GetTotalChanges(), 96u);
    // 5096 bytes take 2 blocks. The tail starts at 5000, inside the second block, so only that one
    // counts as changed.
    EXPECT_EQ(rows, std::vector<std::string>{"0 5096 96 2 1"});
    // Two empty files are identical.
    Write(Dir / "e1", "");
    Write(Dir / "e2", "");
    // With no bytes to describe there is no record at all, yet the similarity is still 100.
    EXPECT_TRUE(Run(Dir / "e1", Dir / "e2").empty());
    EXPECT_EQ(Comparator.GetProcessStatus(), 1u);
    EXPECT_DOUBLE_EQ(Comparator.GetSimilarity(), 100.0);
}

TEST_F(ComparatorFixture, MissingFileFailsAndBadNamesDoNotStart)
{
    Write(Dir / "a", "abc");
    // Run expects CompareFiles to return 1 here too: a missing file is found only once the work
    // has started, and shows as status 0 instead of 1.
    EXPECT_TRUE(Run(Dir / "a", Dir / "missing").empty());
    EXPECT_EQ(Comparator.GetProcessStatus(), 0u);
    uint32_t error = 0;
    EXPECT_EQ(Comparator.CompareFiles("", (Dir / "a").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    // An overlong name is refused at the call, like the empty one, so no run starts.
    EXPECT_EQ(Comparator.CompareFiles(std::string(5000, 'a').c_str(), (Dir / "a").c_str(), &error), 0);
}

TEST_F(ComparatorFixture, StopEndsARunAndANewRunStartsEmpty)
{
    // 64 regions make it likely that the run is still going when StopAll is called. The check
    // after it holds either way, since a finished run does not have status 11.
    const std::string content = Content(64 * kRegion);
    Write(Dir / "a", content);
    Write(Dir / "b", content);
    uint32_t error = 0;
    ASSERT_EQ(Comparator.CompareFiles((Dir / "a").c_str(), (Dir / "b").c_str(), &error), 1);
    Comparator.StopAll();
    // Read without waiting, so StopAll may return only when the run is over.
    EXPECT_NE(Comparator.GetProcessStatus(), 11u);
    Write(Dir / "c", "xyz");
    Write(Dir / "d", "xyw");
    std::vector<std::string> rows = Run(Dir / "c", Dir / "d");
    // "xyz" and "xyw" differ in the last of 3 bytes, which gives 1 changed byte in 1 block. A
    // record left from the stopped run would show up as an extra row.
    EXPECT_EQ(rows, std::vector<std::string>{"0 3 1 1 1"});
}

}  // namespace
