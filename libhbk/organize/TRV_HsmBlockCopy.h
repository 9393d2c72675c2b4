// TRV_HsmBlockCopy: the large-file copy of an organizing worker (and of the
// preview execution's workers). The worker's thread reads the file in
// blocks of 256 KiB into four circulating buffers aligned to 4096 and hands
// them to this object's write thread, which writes them while the next
// blocks are read; with verification the reader hashes what it read
// (SHA-256) and the write thread then hashes the written copy, block by
// block, for the comparison. Whole blocks go through unbuffered handles
// (O_DIRECT where the file system allows it), the last partial block
// through plain ones.
//
// The copy is written into the temporary file of the caller's TRV_SafeCopy
// (which gives it its name once complete and removes it otherwise): a
// failed, stopped or short copy never reaches the destination's name.
//
// A failure is described in the outcome: the reader's own (open, read, a
// source that shrank), the write thread's ("%s (%s)" with "Cannot Create
// File" or "Cannot Write File"), a stop ("Operation Canceled") or a copy
// that differs ("Error Verifying Destination File", 100104). Buffers of a
// failed copy still queued are dropped by the write thread before the
// reader returns, so the next file starts clean.
//
// Threads: Copy and Verify run on the owning worker's thread, which also
// starts (on its first large file) and ends the write thread (End, and the
// destructor); the write thread touches the job only between the reader's
// hand-over and the reader's return. The write thread is always told to
// end and joined, never killed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "digest/TRV_Digest.h"
#include "fs/TRV_CopyBuffer.h"
#include "fs/TRV_RawFile.h"
#include "threads/TRV_Event.h"

struct tagTRV_HSM_OUTCOME;

// Bytes of a block, blocks in circulation and the capacity of the queues.
constexpr uint32_t TRV_HSM_BLOCK_SIZE = 262144;
constexpr uint32_t TRV_HSM_BLOCK_BUFFERS = 4;
constexpr uint32_t TRV_HSM_BLOCK_QUEUE = 64;

// Commands of a block for the write thread.
constexpr uint32_t TRV_HSM_BLOCK_WRITE = 0;
constexpr uint32_t TRV_HSM_BLOCK_HASH = 1;
constexpr uint32_t TRV_HSM_BLOCK_EXIT = 2;

// One large copy.
struct tagTRV_HSM_BLOCK_JOB {
    std::string Source;       // the file read
    std::string SourceName;   // the name errors of the source name (empty: Source)
    std::string WritePath;    // where the blocks go (the temporary file)
    std::string Destination;  // the name errors of the copy name
    uint64_t Size = 0;        // bytes to copy: the size the source had when opened
    int Verify = 0;           // hash the source and compare with the copy's hash
    uint32_t BlockDelay = 0;  // milliseconds of pause after each block
};

class TRV_HsmBlockCopy {
public:
    // className: the owning worker's class, in the reporter's messages;
    // stopEvent: the worker's stop event, watched by every wait.
    TRV_HsmBlockCopy(const char* className, TRV_Event* stopEvent);
    ~TRV_HsmBlockCopy();
    TRV_HsmBlockCopy(const TRV_HsmBlockCopy&) = delete;
    TRV_HsmBlockCopy& operator=(const TRV_HsmBlockCopy&) = delete;

    // The buffers, queues and events were made ("Cannot create
    // TRV_CopyBuffer" reported otherwise).
    int IsValid() const { return m_Valid; }
    // Told the bytes of each block written, on the write thread.
    void SetWrittenHook(std::function<void(uint64_t)> hook) { m_WrittenHook = std::move(hook); }
    // One 256 KiB buffer of the worker's own, for the copies it does alone
    // (the gzip copy).
    TRV_CopyBuffer* GetLocalBuffer() { return &m_LocalBuffer; }

    // Copies the job's source into its write path (and verifies the copy
    // when asked). 1, or 0 with the outcome described. A source found empty
    // when opened writes nothing.
    int Copy(const tagTRV_HSM_BLOCK_JOB& job, tagTRV_HSM_OUTCOME* outcome);
    // Has the write thread hash the file at path (the job's size) and
    // compares with the expected hash text (64 upper-case hexadecimal
    // digits). 1 when equal, else 0 with the outcome described.
    int Verify(const tagTRV_HSM_BLOCK_JOB& job, const char* expectedHash, tagTRV_HSM_OUTCOME* outcome);
    // Ends the write thread (it closes what it holds open) and waits for
    // it. 1.
    int End();
    // Copies that went through the blocks (not counting empty ones).
    uint64_t GetBlockCopies() const { return m_BlockCopies; }

private:
    class WriteThread;

    int StartWriter(tagTRV_HSM_OUTCOME* outcome);
    // A free buffer, waiting in rounds of 100 ms; null when the stop or the
    // write-error event is set.
    TRV_CopyBuffer* TakeFreeBuffer();
    int IsStopped() const;
    int IsWriteFailed();
    // Waits in rounds of 100 ms for the write-done event; 0 on a stop or a
    // write error.
    int WaitWriteDone();
    // After a failure: the blocks of the job still queued are dropped and
    // every buffer is back before the reader goes on.
    void Drain(uint32_t sequence);
    // The outcome of a failed job: the write thread's error, a stop, or
    // (when neither) the given one already set.
    int JobFailed(uint32_t sequence, tagTRV_HSM_OUTCOME* outcome);

    uint32_t WriteThreadFunc();
    void CloseWriteFiles();
    void SetWriteError(TRV_CopyBuffer* buffer, const char* message, uint32_t error);
    void WriteBlock(TRV_CopyBuffer* buffer);
    void HashBlock(TRV_CopyBuffer* buffer);

    std::string m_ClassName;
    TRV_Event* m_StopEvent;
    int m_Valid = 0;
    std::function<void(uint64_t)> m_WrittenHook;
    TRV_CopyBuffer m_LocalBuffer;
    std::vector<std::unique_ptr<TRV_CopyBuffer>> m_Buffers;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_WriteQueue;
    TRV_FastDataQueue<TRV_CopyBuffer*> m_FreeQueue;
    TRV_Event m_WriteDone;
    TRV_Event m_WriteError;
    TRV_Event m_WriteExit;
    std::unique_ptr<WriteThread> m_Thread;
    uint32_t m_Sequence = 0;
    uint64_t m_BlockCopies = 0;
    // The job whose blocks the write thread drops (set by the reader after
    // a failure).
    std::atomic<uint32_t> m_DropSequence;
    // The destination the write thread's errors name (set by the reader
    // before the job's first block).
    std::string m_JobDestination;

    // ---- the write thread's own (read by the reader after the write-done
    // or write-error event)
    TRV_RawFile m_DestDirect;
    TRV_RawFile m_DestPlain;
    uint32_t m_OpenSequence;
    uint32_t m_FailedSequence;
    uint64_t m_WriteOffset = 0;
    TRV_Digest m_WriteHash;
    int m_Hashing = 0;
    char m_HashText[65] = {};
    uint32_t m_WriteErrorCode = 0;
    std::string m_WriteErrorText;
    std::string m_WriteErrorObject;
};
