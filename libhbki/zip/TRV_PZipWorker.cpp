/*
 * Measures how far files would shrink by reading them in blocks and compressing each block in
 * memory, without keeping the result. Prepare makes the two buffers that DoProcess reuses for each
 * file, and ProcessTask passes the engine's tasks on to DoProcess. Byte counts go to the manager
 * while a file is still being read, and an optional callback follows the file's progress.
 */
#include "zip/TRV_PZipWorker.h"

#include <algorithm>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_ZipFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileTask.h"
#include "settings/TRV_PZipOperation.h"
#include "zip/TRV_PZipManager.h"

namespace {

// The progress record's states.
constexpr uint32_t kPZipProgressStart = 10;
constexpr uint32_t kPZipProgressRunning = 11;
constexpr uint32_t kPZipProgressDone = 1;

}  // namespace

// Both pointers are kept without ownership, so the manager and the operation have to outlive the
// worker.
TRV_PZipWorker::TRV_PZipWorker(TRV_PZipManager* manager, const TRV_PZipOperation* operation)
    : TRV_ZipEngineWorker("TRV_PZipWorker", manager), m_Manager(manager), m_Operation(operation)
{
}

TRV_PZipWorker::~TRV_PZipWorker()
{
    // The thread uses the buffers: it ends first.
    Stop();
}

int TRV_PZipWorker::Prepare(uint32_t* error)
{
    // Buffers that already exist are kept, so a repeated call allocates nothing. The nothrow form
    // gives null instead of an exception, which is what the check below relies on.
    if (!m_ReadBuffer)
        m_ReadBuffer.reset(new (std::nothrow) uint8_t[TRV_PZIP_READ_BUFFER]);
    if (!m_ReadBuffer) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipWorker::Start: cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(TRV_PZIP_READ_BUFFER));
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!m_CompressBuffer)
        m_CompressBuffer.reset(new (std::nothrow) uint8_t[TRV_PZIP_COMPRESS_BUFFER]);
    if (!m_CompressBuffer) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipWorker::Start: cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(TRV_PZIP_COMPRESS_BUFFER));
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

int TRV_PZipWorker::ProcessTask(TRV_FileTask* task, uint64_t* compressedSize, uint32_t* error)
{
    // The count of bytes read is dropped here because DoProcess has already added it to the
    // manager.
    uint64_t processed = 0;
    return DoProcess(task, &processed, compressedSize, error);
}

int TRV_PZipWorker::DoProcess(TRV_FileTask* task, uint64_t* processed, uint64_t* compressed, uint32_t* error)
{
    *error = TRV_ERR_NONE;
    TRV_ZipProgressFunc callback = m_Manager->GetProgressCallback();
    void* userData = m_Manager->GetProgressUserData();
    tagTRV_PZIP_PROGRESS_INFO progress{task->GetFullName(), task->GetSize(), 0, 0, kPZipProgressStart, 0, 0};
    if (callback)
        callback(&progress, userData);
    TRV_File file;
    uint32_t code = 0;
    if (!file.Open(task->GetFullName(), TRV_FILE_OPEN_READ_ONLY, &code)) {
        SetTaskError(task, "Cannot Open File", task->GetFullName(), code);
        *error = code;
        return 0;
    }
    const int32_t level = static_cast<int32_t>(m_Operation->GetZipLevel());
    // The size from the scan is the limit, so a file that has grown since is measured only up to
    // it. An empty file skips the loop and succeeds with both totals 0.
    uint64_t remaining = task->GetSize();
    uint64_t readTotal = 0;
    uint64_t compressedTotal = 0;
    while (remaining > 0) {
        // A file of 1200000 bytes is read as 524288, 524288 and 151424. The minimum is taken in 64
        // bits, so the cast cannot cut a large size.
        const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(remaining, TRV_PZIP_READ_BUFFER));
        uint32_t got = 0;
        if (!file.Read(m_ReadBuffer.get(), wanted, &got, &code)) {
            SetTaskError(task, "Cannot Read File", task->GetFullName(), code);
            *error = code;
            return 0;
        }
        // A file that shrank since the scan ends with what it held.
        if (!got)
            break;
        // Holds the buffer's room before the call and the bytes produced after it, so it is set
        // anew for each block.
        size_t produced = TRV_PZIP_COMPRESS_BUFFER;
        if (!TRV_ZipFile::CompressBlock(m_ReadBuffer.get(), got, m_CompressBuffer.get(), &produced, level)) {
            SetTaskError(task, "Cannot Compress File Data", task->GetFullName(), TRV_ERR_COMPRESS);
            *error = TRV_ERR_COMPRESS;
            return 0;
        }
        remaining -= got;
        readTotal += got;
        compressedTotal += produced;
        m_Manager->AddProcessSpace(got, produced);
        progress.CompressedBytes += produced;
        // The test keeps 100 for the final call and also rules out a division by zero. After the
        // first block of 1200000 bytes the percentage is 43.
        if (callback && readTotal < task->GetSize()) {
            progress.State = kPZipProgressRunning;
            progress.Percentage = static_cast<uint32_t>(readTotal * 100 / task->GetSize());
            callback(&progress, userData);
        }
        // Checked once per block, so a stop waits for at most one block. No error text is set in
        // the task, as a stop is not a fault of the file.
        if (IsStopRequested()) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
    if (callback) {
        // Set outright, because a file that shrank ends the loop below its scanned size.
        progress.Percentage = 100;
        progress.State = kPZipProgressDone;
        progress.ErrorCode = 0;
        callback(&progress, userData);
    }
    *processed = readTotal;
    *compressed = compressedTotal;
    return 1;
}
