/*
 * Checks file digests and CRCs against known values and against the same bytes hashed in memory,
 * then the ways a calculation can fail or be stopped. A TRV_FileTask carries the path in and the
 * signature and CRC out, so the tests reset or preset those fields where a leftover result could
 * pass for a new one. The first argument of the calculator is an abort event or null, the third
 * turns error reports on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TRV_Errors.h"
#include "TRV_Event.h"
#include "TRV_FileSig.h"
#include "TRV_FileTask.h"
#include "TRV_Signature.h"
#include "TempDir.h"
#include "support/ReportCapture.h"

namespace {

std::string TaskSignature(const TRV_FileTask& task)
{
    // Two hex digits for a byte, plus the closing zero.
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    TRV_FormatSignature(task.GetSignature(), task.GetSigLength(), text, sizeof(text));
    return text;
}

// Hashes memory without touching a file, which gives the file tests a result that does not depend
// on how a file is read.
std::string BufferSignature(uint32_t type, const std::string& data)
{
    uint8_t digest[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    TRV_CalcBufferSignature(type, data.data(), data.size(), digest, &length);
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    TRV_FormatSignature(digest, length, text, sizeof(text));
    return text;
}

std::unique_ptr<TRV_FileTask> TaskFor(const std::string& path)
{
    auto task = std::make_unique<TRV_FileTask>();
    task->SetFullName(path.c_str());
    return task;
}

using Calc = int (TRV_FileSig::*)(TRV_FileTask*, uint32_t*);

}  // namespace

TEST(FileSig, EachAlgorithmOnAFile)
{
    TempDir dir;
    auto task = TaskFor(dir.WriteFile("abc.txt", "abc"));
    struct Case {
        // Both members must give the same digest; only the second one also sets the CRC.
        Calc calc;
        Calc calcWithCrc;
        const char* expected;
    };
    const Case cases[] = {
        {&TRV_FileSig::CalcSHA256, &TRV_FileSig::CalcCRCSHA256,
         "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {&TRV_FileSig::CalcSHA1, &TRV_FileSig::CalcCRCSHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {&TRV_FileSig::CalcMD5, &TRV_FileSig::CalcCRCMD5, "900150983CD24FB0D6963F7D28E17F72"},
        {&TRV_FileSig::CalcBlake2S, &TRV_FileSig::CalcCRCBlake2S,
         "508C5E8C327C14E2E1A72BA34EEB452F37458B209ED63A294D999B4C86675982"},
        {&TRV_FileSig::CalcBlake2B, &TRV_FileSig::CalcCRCBlake2B,
         "BA80A53F981C4D0D6A2797B69F12F6E94C212F14685AC4B74B12BB6FDBFFA2D17D87C5392AAB792DC252D5DE4533CC9518D38AA8DBF1"
         "925AB92386EDD4009923"},
        {&TRV_FileSig::CalcSHA512, &TRV_FileSig::CalcCRCSHA512,
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE"
         "80E2A9AC94FA54CA49F"},
    };
    TRV_FileSig sig(nullptr, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        uint32_t error = 1;
        task->SetCrc(0);
        ASSERT_EQ((sig.*c.calc)(task.get(), &error), 1);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(TaskSignature(*task), c.expected);
        EXPECT_EQ(task->GetCrc(), 0u);
        // Without this the digest of the first call would still be in the task and hide a second
        // call that stored none.
        task->SetSignature(nullptr, 0);
        ASSERT_EQ((sig.*c.calcWithCrc)(task.get(), &error), 1);
        EXPECT_EQ(TaskSignature(*task), c.expected);
        EXPECT_EQ(task->GetCrc(), 0x352441C2u);
    }
    task->SetCrc(0);
    EXPECT_EQ(sig.CalcCRC(task.get()), 1);
    EXPECT_EQ(task->GetCrc(), 0x352441C2u);

    uint32_t error = 0;
    EXPECT_EQ(sig.CalcSignature(TRV_SIG_SHA1, task.get(), &error), 1);
    EXPECT_EQ(TaskSignature(*task), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // CRC64 has a type constant, but CalcSignature turns it down as an invalid parameter.
    EXPECT_EQ(sig.CalcSignature(TRV_SIG_CRC64, task.get(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

// Small files are read in one pass, large ones by a reader thread ahead
// of the digest: both give the digest of the whole content.
TEST(FileSig, SmallAndLargeFilesMatchTheirBytes)
{
    TempDir dir;
    // Covers the empty file, both sides of 512 KiB (524288 and 524289 bytes), and 9437191 bytes,
    // whose odd tail leaves the last block partly filled for an even block size.
    for (size_t size : {size_t(0), size_t(1), size_t(512 * 1024), size_t(512 * 1024 + 1), size_t(9 * 1024 * 1024 + 7)}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        // The bytes vary with their position, so blocks hashed twice, left out or taken in the
        // wrong order change the digest. A file of one repeated byte would hide a swap.
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>((i * 2654435761u) >> 13);
        auto task = TaskFor(dir.WriteFile("data.bin", content));
        TRV_FileSig sig(nullptr, 0, 0, 0);
        uint32_t error = 0;
        ASSERT_EQ(sig.CalcCRCSHA256(task.get(), &error), 1);
        EXPECT_EQ(TaskSignature(*task), BufferSignature(TRV_SIG_SHA256, content));
        EXPECT_EQ(task->GetCrc(), TRV_CalcBufferCrc(0, content.data(), content.size()));
    }
}

TEST(FileSig, FilesThatCannotBeHashed)
{
    TempDir dir;
    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        uint32_t error;
        const char* message;
    };
    const Case cases[] = {
        {dir / "missing.bin", TRV_ERR_NOT_FOUND, "TRV_FileSig::CalcFile: Cannot open file (Path or file not found)"},
        {dir.Path(), TRV_ERR_INVALID_FILE, "TRV_FileSig::CalcFile: Not a regular file (Invalid file content)"},
        // A FIFO is refused at once instead of waiting for a writer.
        {fifo, TRV_ERR_INVALID_FILE, "TRV_FileSig::CalcFile: Not a regular file (Invalid file content)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so a message from an earlier case cannot satisfy the check
        // below.
        ReportCapture capture;
        auto task = TaskFor(c.path);
        // A leftover signature is planted so that the length of 0 further down proves that a
        // failed calculation clears it.
        const uint8_t stale[] = {1, 2, 3};
        task->SetSignature(stale, 3);
        TRV_FileSig sig(nullptr, 0, 1, 0);
        uint32_t error = 0;
        EXPECT_EQ(sig.CalcMD5(task.get(), &error), 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(task->GetSigLength(), 0u);
        EXPECT_TRUE(capture.Contains(c.message + std::string(" - ") + c.path));
    }
    // Without ShowErrors the failure is only given back.
    ReportCapture capture;
    auto task = TaskFor(dir / "missing.bin");
    TRV_FileSig quiet(nullptr, 0, 0, 0);
    uint32_t error = 0;
    EXPECT_EQ(quiet.CalcMD5(task.get(), &error), 0);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(FileSig, AbortEventAndProgressStopACalculation)
{
    TempDir dir;
    auto small = TaskFor(dir.WriteFile("small.bin", "abc"));
    auto large = TaskFor(dir.WriteFile("large.bin", std::string(20 * 1024 * 1024, 'x')));
    // The event is signalled from the start and stays so: nothing sets it later, yet it has to
    // stop both the small file and the large one.
    TRV_Event abort(1, 1);
    for (TRV_FileTask* task : {small.get(), large.get()}) {
        TRV_FileSig sig(&abort, 0, 0, 0);
        uint32_t error = 0;
        EXPECT_EQ(sig.CalcSHA1(task, &error), 0);
        EXPECT_EQ(error, TRV_ERR_STOPPED);
        EXPECT_EQ(task->GetSigLength(), 0u);
    }

    struct Progress {
        uint64_t Calls = 0;
        uint64_t LastDone = 0;
        uint64_t Total = 0;
    } progress;
    // Returns 1 to go on and 0 to stop, so the first call continues and the second ends the run.
    // The counters are reached through user1 because the lambda captures nothing.
    auto stopAfterTwo = [](uint64_t done, uint64_t total, uint64_t, void* user1, void*) -> int {
        auto* p = static_cast<Progress*>(user1);
        ++p->Calls;
        p->LastDone = done;
        p->Total = total;
        return p->Calls < 2 ? 1 : 0;
    };
    TRV_FileSig sig(nullptr, 0, 0, 0);
    sig.SetProgressCallback(stopAfterTwo, &progress, nullptr);
    uint32_t error = 0;
    EXPECT_EQ(sig.CalcSHA1(large.get(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    // Exactly 2 means that the callback is not called again once it has returned 0.
    EXPECT_EQ(progress.Calls, 2u);
    EXPECT_EQ(progress.Total, 20u * 1024 * 1024);
    // Fewer than 20971520 bytes done shows that the work was cut short, not finished and then
    // reported as stopped.
    EXPECT_LT(progress.LastDone, progress.Total);
}
