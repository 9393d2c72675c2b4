// Overwriting bytes inside a file through a replacing copy: only the given
// bytes change, the file keeps its size and mode, and a refused patch leaves
// it whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/TempDir.h"
#include "fs/TRV_PatchFile.h"

namespace {

std::string ReadPatched(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PatchFile, ReplacesOnlyTheGivenBytes)
{
    TempDir dir;
    // Larger than the copy's block, so the patch falls across two blocks.
    std::string data((1 << 20) + 100, 'a');
    const std::string path = dir.WriteFile("data.bin", data);
    chmod(path.c_str(), 0640);
    uint32_t error = 0;
    ASSERT_EQ(TRV_PatchFile(path.c_str(), (1 << 20) - 2, "WXYZ", 4, &error), 1) << error;
    data.replace((1 << 20) - 2, 4, "WXYZ");
    EXPECT_EQ(ReadPatched(path), data);
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    struct Case {
        uint64_t Position;
        uint32_t Length;
    } refused[] = {{data.size() - 3, 4}, {data.size(), 1}, {0, 0}};
    for (const Case& test : refused) {
        EXPECT_EQ(TRV_PatchFile(path.c_str(), test.Position, "abcd", test.Length, &error), 0) << test.Position;
        EXPECT_EQ(ReadPatched(path), data);
    }
    EXPECT_EQ(TRV_PatchFile((dir / "missing").c_str(), 0, "a", 1, &error), 0);
    EXPECT_EQ(dir.Entries().size(), 1u);
}
