/*
 * Computes a digest, a CRC or both over a regular file in a single pass. The task methods choose a
 * type and outputs and go through CalcTask to CalcFile, which opens the file and gives ReadBlocks
 * a callback; for each block the callback checks the abort event, updates the sums and reports
 * progress. It runs on the calling thread in file order, while for large files a second thread
 * does the reading. Results are handed out only after the file was read to its end without a stop
 * or error.
 */
#include "TRV_FileSig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "TRV_Digest.h"
#include "TRV_Errors.h"
#include "TRV_Event.h"
#include "TRV_FileTask.h"
#include "TRV_Reporter.h"
#include "TRV_Signature.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

constexpr size_t kBlockSize = 512 * 1024;
// Files of at least this size are read ahead by a second thread while the
// calling thread hashes, so that copying from the page cache does not
// slow the digest down.
constexpr uint64_t kReadAheadSize = 8 * 1024 * 1024;
constexpr size_t kReadAheadBlocks = 4;

// An open descriptor closed on every path.
struct FileHandle {
    int Fd = -1;
    ~FileHandle()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

// Reads up to length bytes (less only at the end of the file); the count,
// or -1 with errno.
ssize_t ReadFull(int fd, char* buffer, size_t length)
{
    // read may give less than asked before the end of the file, so it is repeated until the buffer
    // is full or read gives 0. After an error the bytes already read are dropped.
    size_t done = 0;
    while (done < length) {
        ssize_t got = read(fd, buffer + done, length - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Hands every block of the file to consume (bytes, count) in order; consume
// gives 0 to stop. Gives 1 at the end of the file, 0 when consume stopped
// it, -1 with *osError when a read failed.
using BlockConsumer = std::function<int(const char*, size_t)>;

// The size only picks the method and the buffer; reading goes on to the actual end, even if the
// file has grown or shrunk since it was measured.
int ReadBlocks(int fd, uint64_t size, const BlockConsumer& consume, int* osError)
{
    if (size < kReadAheadSize) {
        // For 1000 bytes the buffer has 1001: the first pass delivers 1000, the second gets 0 and
        // ends the loop. The extra byte keeps the buffer non-empty for size 0.
        size_t bufferSize = size < kBlockSize ? static_cast<size_t>(size) + 1 : kBlockSize;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
        if (!buffer) {
            *osError = ENOMEM;
            return -1;
        }
        for (;;) {
            ssize_t got = ReadFull(fd, buffer.get(), bufferSize);
            if (got < 0) {
                *osError = errno;
                return -1;
            }
            if (got == 0)
                return 1;
            if (!consume(buffer.get(), static_cast<size_t>(got)))
                return 0;
        }
    }

    // A block's index is in freeBlocks, in fullBlocks or held by one thread, so its data is used
    // without the mutex; only the queues and stop need it. Four blocks limit the read-ahead to 2
    // MiB.
    struct Block {
        std::unique_ptr<char[]> Data;
        ssize_t Length = 0;
        int Error = 0;
    };
    std::vector<Block> blocks(kReadAheadBlocks);
    for (Block& block : blocks) {
        block.Data.reset(new (std::nothrow) char[kBlockSize]);
        if (!block.Data) {
            *osError = ENOMEM;
            return -1;
        }
    }
    std::mutex lock;
    std::condition_variable changed;
    std::deque<size_t> freeBlocks;
    std::deque<size_t> fullBlocks;
    for (size_t i = 0; i < blocks.size(); ++i)
        freeBlocks.push_back(i);
    bool stop = false;

    // The reader fills free blocks in file order; a block of length 0 marks
    // the end of the file, one of length -1 a read error.
    std::thread reader([&]() {
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> guard(lock);
                // Waiting for a free block holds the reader back when hashing is slower than
                // reading.
                changed.wait(guard, [&] { return stop || !freeBlocks.empty(); });
                if (stop)
                    return;
                index = freeBlocks.front();
                freeBlocks.pop_front();
            }
            Block& block = blocks[index];
            block.Length = ReadFull(fd, block.Data.get(), kBlockSize);
            // errno belongs to each thread, so the reader must store it in the block for the
            // calling thread.
            block.Error = block.Length < 0 ? errno : 0;
            {
                std::lock_guard<std::mutex> guard(lock);
                fullBlocks.push_back(index);
            }
            changed.notify_all();
            // The last block, empty or failed, is queued before the thread ends: the calling
            // thread waits for a full block without any other way out and would otherwise hang.
            if (block.Length <= 0)
                return;
        }
    });

    int result = 1;
    for (;;) {
        size_t index;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return !fullBlocks.empty(); });
            index = fullBlocks.front();
            fullBlocks.pop_front();
        }
        Block& block = blocks[index];
        if (block.Length < 0) {
            *osError = block.Error;
            result = -1;
            break;
        }
        if (block.Length == 0)
            break;
        if (!consume(block.Data.get(), static_cast<size_t>(block.Length))) {
            result = 0;
            break;
        }
        {
            // Given back only now that consume is done with the data, as the reader may overwrite
            // a free block at once.
            std::lock_guard<std::mutex> guard(lock);
            freeBlocks.push_back(index);
        }
        changed.notify_all();
    }
    {
        // Needed when the loop ended early: the reader may be waiting for a free block and would
        // not wake. The join must come before the return because the reader uses this function's
        // locals and the caller's descriptor; it waits for at most one more block.
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    changed.notify_all();
    reader.join();
    return result;
}

}  // namespace

TRV_FileSig::TRV_FileSig(TRV_Event* abortEvent, uint32_t value1, int32_t showErrors, uint32_t value2)
    : m_AbortEvent(abortEvent), m_ShowErrors(showErrors), m_Value1(value1), m_Value2(value2)
{
    SetObjectValid(1);
}

TRV_FileSig::~TRV_FileSig() = default;

void TRV_FileSig::SetProgressCallback(TRV_FileSigProgress callback, void* user1, void* user2)
{
    m_Progress = callback;
    m_ProgressUser1 = user1;
    m_ProgressUser2 = user2;
}

int TRV_FileSig::Fail(uint32_t* error, uint32_t code, const char* what, const char* path) const
{
    SetError(error, code);
    if (m_ShowErrors) {
        char text[TRV_MAX_NAME];
        TRV_GetErrorDescr(code, text, sizeof(text));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileSig::CalcFile: %s (%s) - %s", what, text, path ? path : "");
    }
    return 0;
}

int TRV_FileSig::CalcFile(const char* path, uint32_t type, uint8_t* digest, uint32_t* digestLength,
                          uint32_t* crc, uint32_t* error)
{
    if (!path || !*path || (!digest && !crc))
        return Fail(error, TRV_ERR_INVALID_PARAM, "Invalid parameters", path);
    // Set up before the file is opened, so an unsupported type fails without touching it. Without
    // a digest buffer the type is not looked at.
    std::unique_ptr<TRV_Digest> calc;
    if (digest) {
        calc.reset(new (std::nothrow) TRV_Digest());
        if (!calc || !calc->IsObjectValid())
            return Fail(error, TRV_ERR_NO_MEMORY, "Cannot create the digest", path);
        if (!calc->Init(type))
            return Fail(error, TRV_ERR_INVALID_PARAM, "Unsupported signature type", path);
    }

    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is
    // checked before anything is read.
    FileHandle file;
    file.Fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.Fd < 0)
        return Fail(error, TRV_TranslateOsError(errno), "Cannot open file", path);
    struct stat st;
    if (fstat(file.Fd, &st) != 0)
        return Fail(error, TRV_TranslateOsError(errno), "Cannot examine file", path);
    if (!S_ISREG(st.st_mode))
        return Fail(error, TRV_ERR_INVALID_FILE, "Not a regular file", path);
    int flags = fcntl(file.Fd, F_GETFL);
    if (flags >= 0)
        fcntl(file.Fd, F_SETFL, flags & ~O_NONBLOCK);
    const uint64_t total = static_cast<uint64_t>(st.st_size);
    posix_fadvise(file.Fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    uint32_t crcValue = 0;
    uint64_t done = 0;
    uint32_t stopCode = TRV_ERR_NONE;
    // Gives 0 to stop, leaving the reason in stopCode. A file of 1,200,000 bytes arrives as
    // 524288, 524288 and 151424 bytes, so done goes 524288, 1048576, 1200000. Progress is called
    // after the block is counted, and a 0 from it stops the run even on the last block.
    auto consume = [&](const char* data, size_t length) {
        if (m_AbortEvent && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT) {
            stopCode = TRV_ERR_STOPPED;
            return 0;
        }
        if (calc && !calc->Update(data, length)) {
            stopCode = TRV_ERR_GENERIC;
            return 0;
        }
        // Each result is the seed for the next block, which makes the CRC that of the whole file.
        if (crc)
            crcValue = TRV_CalcBufferCrc(crcValue, data, length);
        done += length;
        if (m_Progress && !m_Progress(done, total, length, m_ProgressUser1, m_ProgressUser2)) {
            stopCode = TRV_ERR_STOPPED;
            return 0;
        }
        return 1;
    };
    int osError = 0;
    int read = ReadBlocks(file.Fd, total, consume, &osError);
    if (read < 0)
        return Fail(error, TRV_TranslateOsError(osError), "Cannot read file", path);
    if (read == 0) {
        return Fail(error, stopCode, stopCode == TRV_ERR_STOPPED ? "Calculation stopped" : "Cannot update the digest",
                    path);
    }
    // consume does not run for an empty file, so this is its only abort check; it also catches an
    // event set during the last block. digest and crc are still untouched here.
    if (m_AbortEvent && m_AbortEvent->Wait(0) == TRV_WAIT_OBJECT)
        return Fail(error, TRV_ERR_STOPPED, "Calculation stopped", path);
    if (calc && !calc->Finish(digest, digestLength))
        return Fail(error, TRV_ERR_GENERIC, "Cannot finish the digest", path);
    if (crc)
        *crc = crcValue;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_FileSig::CalcTask(TRV_FileTask* task, uint32_t type, bool withDigest, bool withCrc, uint32_t* error)
{
    if (!task) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The old signature is dropped first, so a failed calculation cannot leave it looking current.
    if (withDigest)
        task->SetSignature(nullptr, 0);
    uint8_t digest[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    uint32_t crc = 0;
    if (!CalcFile(task->GetFullName(), type, withDigest ? digest : nullptr, &length, withCrc ? &crc : nullptr,
                  error))
        return 0;
    if (withDigest)
        task->SetSignature(digest, length);
    if (withCrc)
        task->SetCrc(crc);
    return 1;
}

int TRV_FileSig::CalcSignature(uint32_t type, TRV_FileTask* task, uint32_t* error)
{
    // The type comes from the caller, so it is checked before CalcTask drops the old signature.
    // CRC32 is refused because the result here is stored as a signature; CalcCRC handles it.
    if (TRV_GetSignatureLength(type) == 0 || type == TRV_SIG_CRC32) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    return CalcTask(task, type, true, false, error);
}

int TRV_FileSig::CalcSHA256(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA256, true, false, error);
}

int TRV_FileSig::CalcSHA1(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA1, true, false, error);
}

int TRV_FileSig::CalcMD5(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_MD5, true, false, error);
}

int TRV_FileSig::CalcBlake2S(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_BLAKE2S, true, false, error);
}

int TRV_FileSig::CalcBlake2B(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_BLAKE2B, true, false, error);
}

int TRV_FileSig::CalcSHA512(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA512, true, false, error);
}

// The type passed here has no effect: with no digest asked for, CalcFile does not create one.
int TRV_FileSig::CalcCRC(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_CRC32, false, true, error);
}

// Both sums come from one read of the file, so they describe the same bytes; two separate calls
// could see different contents.
int TRV_FileSig::CalcCRCMD5(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_MD5, true, true, error);
}

int TRV_FileSig::CalcCRCSHA1(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA1, true, true, error);
}

int TRV_FileSig::CalcCRCSHA256(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA256, true, true, error);
}

int TRV_FileSig::CalcCRCSHA512(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_SHA512, true, true, error);
}

int TRV_FileSig::CalcCRCBlake2S(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_BLAKE2S, true, true, error);
}

int TRV_FileSig::CalcCRCBlake2B(TRV_FileTask* task, uint32_t* error)
{
    return CalcTask(task, TRV_SIG_BLAKE2B, true, true, error);
}
