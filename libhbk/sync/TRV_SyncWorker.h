// TRV_SyncWorker: a thread that carries out the file copies (action types 1
// and 2) of a synchronization run. Workers take actions from the manager's
// worker queue, copy one file per action with the routine the copy mode
// asks for - buffered, unbuffered for large files, bit-level (only changed
// blocks written), fault-tolerant, the kernel's copy, or gzip-compressed -
// optionally verify the copy by signature, carry over times, permission
// bits, owner and ACLs, retry failed copies, and hand each action back to
// the manager (ReleaseAction).
//
// Every routine writes into a temporary file beside its target
// ("<name>.hbkftc"; the kernel's copy and a bit-level update, which starts
// from a clone of the old file, use the safe copy's temporary) and renames
// it over the target only when complete and verified. A failed
// read of the source, a stop, a kill at any moment leave the old file as it
// was and no temporary of this attempt behind. A failure that concerns
// only metadata (times, attributes, owner, ACLs, the source's access time)
// keeps the verified copy and is logged.
//
// Threads: the worker's own; everything reached through the manager is
// guarded there. Each worker owns its buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/TRV_Types.h"
#include "fs/TRV_CopyBuffer.h"
#include "sync/TRV_SyncTypes.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Digest;
class TRV_ProcessLog;
class TRV_RawFile;
class TRV_SyncManager;
class TRV_SyncOperation;
struct tagTRV_FILE_INFO;

constexpr uint32_t TRV_SYNC_BIT_LEVEL_BLOCK = 65536;
constexpr uint32_t TRV_SYNC_SIGNATURE_BLOCK = 262144;

class TRV_SyncWorker : public TRV_ThreadObj {
public:
    TRV_SyncWorker(TRV_SyncManager* manager, TRV_SyncOperation* operation);
    ~TRV_SyncWorker() override;

    int GetInitState() const { return m_InitState; }
    int GetWorkerIndex() const { return m_WorkerIndex; }
    void SetWorkerIndex(int index) { m_WorkerIndex = index; }
    uint32_t GetStatus() const { return m_Status; }
    uint64_t GetLargeFileThreshold() const { return m_LargeFileThreshold; }

    int InitBuffers();
    int ReleaseBuffers();
    int Start();
    int Stop();
    uint32_t ThreadFunc() override;

    // One action with its retries; 1 with the bytes copied, or 0.
    int DoFileCopy(const tagTRV_SYNC_ACTION* action, const std::string& from, const std::string& to, uint64_t size,
                   uint64_t* bytes);
    // One process-log entry "message (description)" for the path; a full
    // disk also aborts the run.
    void ReportFileError(const char* message, const std::string& path, uint32_t error);

    // The copy routines: 1 with the bytes, or 0 (reported).
    int CopyFileBuffered(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileUnbuffered(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileBitLevel(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileTemp(const std::string& from, const std::string& to, uint64_t* bytes);
    int CopyFileSystem(const std::string& from, const std::string& to, uint64_t size, uint64_t* bytes);
    int CopyFileCompressed(const std::string& from, const std::string& to, uint64_t* bytes);
    // The verify-mode signature of a whole file as text.
    int CalcFileSignature(const std::string& path, std::string* signature, uint32_t* error);

    // The large-file threshold of a buffer size.
    static uint64_t CalcLargeFileThreshold(uint32_t bufferSize);

private:
    // Writes one block where it goes: 1, or 0 with the error number.
    using BlockWriter = std::function<int(const uint8_t* data, uint32_t length, uint64_t position, uint32_t* error)>;
    // Reads the source from *position to size in buffer-sized blocks and
    // hands each to write (progress, block delay); it stops before the
    // first block that is not a whole multiple of unit (the direct-I/O
    // unit; 1 for buffered files). 1, or 0 (reported).
    int PumpBlocks(TRV_RawFile* in, const std::string& from, const std::string& to, uint64_t size, uint32_t unit,
                   uint64_t* position, const BlockWriter& write);
    int CopyBlocks(const std::string& from, const std::string& to, int direct, uint64_t* bytes);
    // Verification, metadata and the rename of a finished temporary file.
    int Complete(const std::string& from, const std::string& to, const std::string& temp,
                 const tagTRV_FILE_INFO& source, const std::string& sourceSignature, int verifyDest,
                 int verifySource, uint64_t size);
    // Waits the block delay; 0 when the run is stopped.
    int Throttle();
    int StartDigest(TRV_Digest* digest, uint64_t size);
    static std::string DigestText(TRV_Digest* digest);
    void AddWarning(const char* message, const std::string& path, uint32_t error);

    TRV_SyncManager* m_Manager;
    TRV_SyncOperation* m_Operation;
    TRV_ProcessLog* m_ProcessLog;
    int m_InitState = 0;
    int m_WorkerIndex = -1;
    uint32_t m_Status = TRV_STATUS_IDLE;
    TRV_CopyBuffer m_Buffer;
    std::vector<uint8_t> m_SourceBlock;
    std::vector<uint8_t> m_DestBlock;
    uint32_t m_Flags;
    uint64_t m_LargeFileThreshold;
    int m_Verify;
    int m_CopySecurity;
    int m_BitLevel;
    uint32_t m_BlockDelay;
    uint32_t m_CopyMode;
    uint32_t m_VerifyMode;
    int m_Attempt = 0;
    int m_Current = 0;  // 1 while an action is in hand (for Throttle)
};
