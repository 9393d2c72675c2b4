/*
 * Checks a file hasher that reads the file named by a TRV_FileTask block by block and stores the
 * digest or checksum back in the task. Known digests of small and large files are the measure, and
 * block sizes, progress callbacks and kept buffers must not change them. Other tests cover how a
 * hash stops early or fails with an error number, and a checksum over the first bytes only. Some
 * tests reuse one task for several hashes, so each result has to replace the one before.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/TRV_Errors.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileTask.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// Writes the task's current digest as lowercase hex, two digits a byte; %02x keeps a leading zero,
// and pair has room for the terminator. A signature length of 0 gives an empty string.
std::string Hex(const TRV_FileTask& task)
{
    std::string text;
    char pair[3];
    for (uint32_t i = 0; i < task.GetSigLength(); ++i) {
        snprintf(pair, sizeof(pair), "%02x", task.GetSignature()[i]);
        text += pair;
    }
    return text;
}

// Builds 4096 runs of the byte values 0 to 255, 1048576 bytes in all; the block counts and digests
// expected below depend on this exact content.
std::string Big()
{
    std::string data;
    for (int i = 0; i < 4096; ++i)
        for (int b = 0; b < 256; ++b)
            data.push_back(static_cast<char>(b));
    return data;
}

}  // namespace

TEST(TRV_FileSig, NamesOfTheTypes)
{
    const char* names[] = {"SHA256", "SHA1", "MD5", "CRC64", "CRC32", "BLAKE2S", "BLAKE2B", "SHA512"};
    // The type numbers are indexes into names, so the order there must follow the numbering; 8 is
    // the first number past the end.
    for (uint32_t type = 0; type < 8; ++type) {
        EXPECT_STREQ(TRV_GetSignatureName(type), names[type]);
        EXPECT_STREQ(TRV_GetSignatureSName(type), names[type]);
    }
    EXPECT_STREQ(TRV_GetSignatureName(8), "INV");
}

TEST(TRV_FileSig, DigestsOfEveryType)
{
    TempDir dir;
    auto task = std::make_unique<TRV_FileTask>();
    task->SetFullName(dir.WriteFile("abc.txt", "abc").c_str());
    const struct {
        uint32_t Type;
        const char* Digest;
    } cases[] = {
        {TRV_SIG_SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {TRV_SIG_SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {TRV_SIG_MD5, "900150983cd24fb0d6963f7d28e17f72"},
        {TRV_SIG_CRC64, "66501a349a0e0855"},
        {TRV_SIG_BLAKE2S, "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
        {TRV_SIG_BLAKE2B,
         "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"},
        {TRV_SIG_SHA512,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    TRV_FileSig sig(nullptr);
    for (const auto& c : cases) {
        // Starts at a value that is not success, so the check below shows that a good hash writes
        // 0.
        uint32_t error = 99;
        ASSERT_TRUE(sig.CalcSignature(c.Type, task.get(), &error)) << c.Type;
        EXPECT_EQ(error, 0u);
        // Digest lengths differ between rows, from 8 to 64 bytes, so a length left over from the
        // type before would show here.
        EXPECT_EQ(Hex(*task), c.Digest) << c.Type;
    }
    ASSERT_TRUE(sig.CalcSHA1(task.get(), nullptr));
    EXPECT_EQ(Hex(*task), "a9993e364706816aba3e25717850c26c9cd0d89d");
    ASSERT_TRUE(sig.CalcCRC(task.get()));
    EXPECT_EQ(task->GetCrc(), 0x352441c2u);
    uint32_t error = 0;
    EXPECT_FALSE(sig.CalcSignature(99, task.get(), &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

TEST(TRV_FileSig, SmallBlocksGiveTheSameResultAndReportProgress)
{
    TempDir dir;
    auto task = std::make_unique<TRV_FileTask>();
    task->SetFullName(dir.WriteFile("big.bin", Big()).c_str());
    struct Seen {
        uint64_t Done = 0;
        uint64_t Total = 0;
        int Calls = 0;
    } seen;
    TRV_FileSig sig(nullptr, 4096, 0, 16);
    // A lambda without captures, so its state comes in through the user pointer; returning 1 lets
    // the hash go on.
    sig.SetProgressCallback(
        [](uint64_t done, uint64_t total, uint64_t, void* user, void*) {
            auto* s = static_cast<Seen*>(user);
            s->Done = done;
            s->Total = total;
            ++s->Calls;
            return 1;
        },
        &seen, nullptr);
    // One call yields both the checksum and the SHA1. A second pass over the file that reported
    // progress would push the call count above 16.
    ASSERT_TRUE(sig.CalcCRCSHA1(task.get()));
    EXPECT_EQ(Hex(*task), "ecfc8e86fdd83811f9cc9bf500993b63069923be");
    EXPECT_EQ(task->GetCrc(), 0x4d0e435u);
    EXPECT_EQ(seen.Done, 1048576u);
    EXPECT_EQ(seen.Total, 1048576u);
    EXPECT_EQ(seen.Calls, 16);  // 256 blocks, every 16th
}

TEST(TRV_FileSig, StopsOnAbortOrCallback)
{
    TempDir dir;
    auto task = std::make_unique<TRV_FileTask>();
    task->SetFullName(dir.WriteFile("big.bin", Big()).c_str());
    // Nothing sets the event later, so it has to count as set from construction on; the hash then
    // stops and leaves the task with no signature rather than a partial one.
    TRV_Event abort(1, 1);
    TRV_FileSig stopped(&abort, 4096);
    uint32_t error = 0;
    EXPECT_FALSE(stopped.CalcSHA256(task.get(), &error));
    EXPECT_EQ(error, TRV_ERR_STOP_REQUESTED);
    EXPECT_EQ(task->GetSigLength(), 0u);

    TRV_FileSig refused(nullptr, 4096);
    // Returning 0 from the callback stops the hash with the same error as the abort event. No
    // interval is given, so the default has to bring at least one call within the 256 blocks.
    refused.SetProgressCallback([](uint64_t, uint64_t, uint64_t, void*, void*) { return 0; }, nullptr, nullptr);
    EXPECT_FALSE(refused.CalcMD5(task.get(), &error));
    EXPECT_EQ(error, TRV_ERR_STOP_REQUESTED);
}

TEST(TRV_FileSig, MissingAndSpecialFilesFail)
{
    ReportCapture capture;
    TempDir dir;
    auto task = std::make_unique<TRV_FileTask>();
    task->SetFullName((dir / "missing").c_str());
    // The third argument turns on error reports, which the captured message below depends on.
    TRV_FileSig sig(nullptr, 0, 1);
    EXPECT_EQ(sig.GetShowErrors(), 1);
    uint32_t error = 0;
    EXPECT_FALSE(sig.CalcSHA256(task.get(), &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(capture.Contains("TRV_FileSig: Cannot calculate SHA256 of file"));

    std::string fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a hasher
    // that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    task->SetFullName(fifo.c_str());
    EXPECT_FALSE(sig.CalcSHA256(task.get(), &error));  // refused, never blocks
    EXPECT_NE(error, 0u);
    EXPECT_FALSE(sig.CalcSHA256(nullptr, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

// The read block is kept from file to file (per thread): a small file hashed
// after a big one, with hashers of other block sizes and from inside a
// progress callback (another hash while the block is in use), still gets its
// own digest.
TEST(TRV_FileSig, BlocksKeptBetweenFilesNeverMixThem)
{
    TempDir dir;
    const std::string big = dir.WriteFile("big.bin", Big());
    const std::string abc = dir.WriteFile("abc.txt", "abc");
    const std::string empty = dir.WriteFile("empty.txt", "");
    const char* const kBig = "ecfc8e86fdd83811f9cc9bf500993b63069923be";
    const char* const kAbc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    const char* const kEmpty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    struct Case {
        const std::string* Path;
        uint32_t BlockSize;
        const char* Digest;
    };
    // The order matters: a short or empty file follows a big one, so bytes left in a kept block
    // would spoil its digest. Sizes go down to 1 byte, where abc needs a read for each letter, and
    // up to 3 MiB, which has room for the whole big file.
    const Case cases[] = {
        {&big, 0, kBig}, {&abc, 0, kAbc}, {&empty, 0, kEmpty}, {&big, 4096, kBig},
        {&abc, 4096, kAbc}, {&big, 3 * 1024 * 1024, kBig}, {&abc, 1, kAbc}, {&empty, 7, kEmpty},
    };
    for (const Case& c : cases) {
        TRV_FileSig sig(nullptr, c.BlockSize);
        TRV_FileTask task;
        task.SetFullName(c.Path->c_str());
        ASSERT_TRUE(sig.CalcSHA1(&task, nullptr)) << *c.Path;
        EXPECT_EQ(Hex(task), c.Digest) << *c.Path << " block " << c.BlockSize;
    }

    struct Nested {
        std::string Path;
        std::string Digest;
    } nested{abc, ""};
    // Blocks of 65536 bytes with a callback for each one: the big file makes 1048576 / 65536 = 16
    // blocks, so the inner hash cuts in 16 times.
    TRV_FileSig outer(nullptr, 65536, 0, 1);
    outer.SetProgressCallback(
        [](uint64_t, uint64_t, uint64_t, void* user, void*) {
            auto* n = static_cast<Nested*>(user);
            // The inner hasher has no callback of its own, so the nesting stops at one level.
            TRV_FileSig inner(nullptr);
            TRV_FileTask task;
            task.SetFullName(n->Path.c_str());
            // Digest stays empty if no inner hash succeeds, and the comparison at the end then
            // catches it; the callback returns 1 either way, so the outer hash goes on.
            if (inner.CalcSHA1(&task, nullptr))
                n->Digest = Hex(task);
            return 1;
        },
        &nested, nullptr);
    TRV_FileTask task;
    task.SetFullName(big.c_str());
    ASSERT_TRUE(outer.CalcSHA1(&task, nullptr));
    // The outer digest is checked as well, since an inner hash writing into the block in use could
    // change it.
    EXPECT_EQ(Hex(task), kBig);
    EXPECT_EQ(nested.Digest, kAbc);
}

// The head checksum reads only the first bytes: two files that differ after
// the head agree, a difference inside it shows, and a short file is read
// whole (its checksum is that of the whole file).
TEST(TRV_FileSig, HeadChecksumCoversOnlyTheHead)
{
    TempDir dir;
    std::string data = Big();
    std::string later = data;
    // Byte 5000 lies past the 4096-byte head and byte 100 inside it; flipping one bit in each copy
    // keeps the file sizes equal.
    later[5000] ^= 1;
    std::string early = data;
    early[100] ^= 1;
    auto task = std::make_unique<TRV_FileTask>();
    // Writes the content to a file and returns the checksum of its head. It uses EXPECT because a
    // failing ASSERT returns without a value, which does not compile in a lambda that returns one.
    auto crcOf = [&](const std::string& name, const std::string& content, uint64_t head, uint32_t block) {
        task->SetFullName(dir.WriteFile(name, content).c_str());
        TRV_FileSig sig(nullptr, block);
        EXPECT_TRUE(sig.CalcCRCHead(task.get(), head));
        return task->GetCrc();
    };
    // A block of 1000 does not divide the head evenly: 4 * 1000 + 96 = 4096, so the head ends
    // inside the fifth block. The base is taken anew for each block size.
    for (uint32_t block : {0u, 1000u}) {
        const uint32_t base = crcOf("a.bin", data, 4096, block);
        EXPECT_EQ(crcOf("later.bin", later, 4096, block), base);
        EXPECT_NE(crcOf("early.bin", early, 4096, block), base);
    }
    TRV_FileSig whole(nullptr);
    task->SetFullName(dir.WriteFile("short.bin", "short").c_str());
    ASSERT_TRUE(whole.CalcCRC(task.get()));
    // Saved now because crcOf hashes into the same task and replaces its checksum.
    const uint32_t full = task->GetCrc();
    EXPECT_EQ(crcOf("short.bin", "short", 4096, 0), full);
}
