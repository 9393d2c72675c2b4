// Unbuffered and write-through access: the descriptor really carries
// O_DIRECT and O_DSYNC where the file system takes them, the direct unit is
// the kernel's alignment, and a file system without unbuffered access gets a
// working buffered descriptor.
#include "fs/TRV_RawFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

// The open flags the kernel holds for the process's descriptor of the path
// (/proc/self/fdinfo), or -1.
long RawFileOpenFlags(const std::string& path)
{
    for (int fd = 3; fd < 1024; ++fd) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof(target) - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (path != target)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
        std::string key;
        std::string value;
        while (info >> key >> value) {
            if (key == "flags:")
                return strtol(value.c_str(), nullptr, 8);
        }
    }
    return -1;
}

}  // namespace

TEST(TRV_RawFile, DirectAndWriteThroughAsTheFileSystemAllows)
{
    TempDir tmp;
    const std::string path = tmp.WriteFile("data.bin", std::string(3 * 4096 + 100, 'r'));
    uint32_t error = 0;
    TRV_RawFile probe;
    ASSERT_TRUE(probe.OpenRead(path.c_str(), 0, &error));
    EXPECT_EQ(probe.IsDirect(), 0);
    EXPECT_EQ(probe.GetDirectAlign(), 1u);
    probe.Close();

    TRV_RawFile file;
    ASSERT_TRUE(file.OpenWrite(path.c_str(), TRV_RAW_DIRECT | TRV_RAW_WRITE_THROUGH, &error));
    const long flags = RawFileOpenFlags(std::filesystem::canonical(path).string());
    ASSERT_NE(flags, -1);
    EXPECT_EQ(flags & O_DSYNC, O_DSYNC);
    EXPECT_EQ(file.IsWriteThrough(), 1);
    EXPECT_EQ((flags & O_DIRECT) != 0, file.IsDirect() != 0);
    if (file.IsDirect()) {
        // The unit is what the kernel asks for, else the safe 4096.
        const uint32_t unit = file.GetDirectAlign();
        EXPECT_GT(unit, 0u);
        EXPECT_LE(unit, TRV_RAW_DIRECT_MAX_ALIGN);
        EXPECT_EQ(unit & (unit - 1), 0u);
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECT);
        ASSERT_GE(fd, 0);
        uint32_t memoryAlign = 0;
        uint32_t offsetAlign = 0;
        if (TRV_RawFile::GetDirectIoAlignment(fd, &memoryAlign, &offsetAlign)) {
            EXPECT_EQ(unit, offsetAlign);
        } else {
            EXPECT_EQ(unit, 4096u);
        }
        close(fd);
    }
    // An aligned block in, and the unaligned tail read back whole through
    // a buffered reopen.
    void* block = nullptr;
    ASSERT_EQ(posix_memalign(&block, TRV_RAW_DIRECT_MAX_ALIGN, 4096), 0);
    memset(block, 'w', 4096);
    EXPECT_TRUE(file.WriteAt(block, 4096, 4096, &error));
    EXPECT_TRUE(file.Close(&error));
    free(block);
    ASSERT_TRUE(file.OpenRead(path.c_str(), 0, &error));
    std::string back(3 * 4096 + 100, '\0');
    uint32_t got = 0;
    ASSERT_TRUE(file.ReadAt(back.data(), static_cast<uint32_t>(back.size()), 0, &got, &error));
    EXPECT_EQ(got, back.size());
    EXPECT_EQ(back, std::string(4096, 'r') + std::string(4096, 'w') + std::string(4096 + 100, 'r'));
    EXPECT_EQ(file.IsWriteThrough(), 0);
}

// /dev/shm is tmpfs: whether it takes O_DIRECT depends on the kernel, and
// either way the file opens and reads.
TEST(TRV_RawFile, DirectOnTmpfsFallsBackOrWorks)
{
    char pattern[] = "/dev/shm/hbk_raw_XXXXXX";
    const int made = mkstemp(pattern);
    if (made < 0)
        GTEST_SKIP() << "no /dev/shm";
    ASSERT_EQ(write(made, "tail", 4), 4);
    close(made);
    uint32_t error = 0;
    TRV_RawFile file;
    ASSERT_TRUE(file.OpenRead(pattern, TRV_RAW_DIRECT, &error));
    const int fd = open(pattern, O_RDONLY);
    uint32_t memoryAlign = 0;
    uint32_t offsetAlign = 0;
    if (TRV_RawFile::GetDirectIoAlignment(fd, &memoryAlign, &offsetAlign) && offsetAlign == 0) {
        EXPECT_EQ(file.IsDirect(), 0);
    }
    close(fd);
    if (!file.IsDirect()) {
        char text[8] = {};
        uint32_t got = 0;
        EXPECT_TRUE(file.ReadAt(text, sizeof(text), 0, &got, &error));
        EXPECT_EQ(std::string(text, got), "tail");
    }
    file.Close();
    unlink(pattern);
}

// The runs of data of a sparse file, and a hole punched into its data: the
// range reads as zeros, takes no space and is no longer a run of data.
TEST(TRV_RawFile, FindsDataRunsAndPunchesHoles)
{
    TempDir tmp;
    constexpr uint64_t kSize = 1u << 20;
    constexpr uint32_t kRun = 65536;
    const std::string path = tmp / "sparse.bin";
    uint32_t error = 0;
    TRV_RawFile file;
    ASSERT_TRUE(file.CreateNew(path.c_str(), &error, 0600));
    ASSERT_TRUE(file.Truncate(kSize, &error));
    const std::string data(kRun, 'd');
    ASSERT_TRUE(file.WriteAt(data.data(), kRun, 0, &error));
    ASSERT_TRUE(file.WriteAt(data.data(), kRun, kSize / 2, &error));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    if (static_cast<uint64_t>(st.st_blocks) * 512 >= kSize)
        GTEST_SKIP() << "the temporary directory's file system keeps no holes";
    file.Close();
    ASSERT_TRUE(file.OpenWrite(path.c_str(), 0, &error));
    uint64_t at = 0;
    uint64_t end = 0;
    const struct {
        uint64_t From, Data, End;
    } runs[] = {{0, 0, kRun}, {100, 100, kRun}, {kRun, kSize / 2, kSize / 2 + kRun},
                {kSize / 2 + kRun, kSize, kSize}, {kSize + 1, kSize, kSize}};
    for (const auto& run : runs) {
        ASSERT_TRUE(file.FindData(run.From, &at, &end, &error)) << run.From;
        EXPECT_EQ(at, run.Data) << run.From;
        EXPECT_EQ(end, run.End) << run.From;
    }
    ASSERT_TRUE(file.PunchHole(0, kRun, &error)) << error;
    ASSERT_TRUE(file.FindData(0, &at, &end, &error));
    EXPECT_EQ(at, kSize / 2);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(static_cast<uint64_t>(st.st_size), kSize);
    EXPECT_LE(static_cast<uint64_t>(st.st_blocks) * 512, uint64_t{kRun} + 8192);
    file.Close();
    TRV_RawFile read;
    ASSERT_TRUE(read.OpenRead(path.c_str(), 0, &error));
    std::string back(kRun, 'x');
    uint32_t got = 0;
    ASSERT_TRUE(read.ReadAt(back.data(), kRun, 0, &got, &error));
    EXPECT_EQ(back, std::string(kRun, '\0'));
}
