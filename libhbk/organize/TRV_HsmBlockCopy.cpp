/*
 * Copies a large file with two threads: the caller reads blocks into buffers taken from a free
 * queue, and the write thread takes them from the write queue, writes them and returns them. Copy
 * and Verify send numbered jobs over the same two queues; for Verify the write thread hashes the
 * copy as the caller reads it back. Success and failure come back through two events, and a third
 * tells that the write thread has ended. When a job fails midway its buffers are collected again
 * before the call returns, so that its late blocks cannot disturb the next job.
 */
#include "organize/TRV_HsmBlockCopy.h"

#include <algorithm>
#include <cerrno>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_FileVerify.h"
#include "digest/TRV_Signature.h"
#include "organize/TRV_HsmActionRunner.h"
#include "text/TRV_String.h"
#include "threads/TRV_ThreadObj.h"

namespace {

// Rounds of every wait.
constexpr uint32_t kWaitRound = 100;
// How long End waits for the write thread before it warns (and waits on).
constexpr uint32_t kExitWait = 5000;
// Stands for "no job" in the sequence fields. Job numbers skip it, so a block of a copy or
// verification never matches a field that holds it.
constexpr uint32_t kNoSequence = 0xFFFFFFFFu;

// A failed file's outcome, as the action runner writes it.
constexpr auto Describe = &TRV_HsmActionRunner::Fail;
constexpr auto DescribeText = &TRV_HsmActionRunner::FailText;

// The digest as 64 upper-case hexadecimal digits.
void FinishHash(TRV_Digest* digest, char* text, uint32_t capacity)
{
    uint8_t bytes[TRV_SIG_MAX_LENGTH] = {};
    uint32_t length = 0;
    // Stays empty when the digest cannot be finished. Copy passes 65 characters: 64 digits and the
    // terminating null.
    text[0] = '\0';
    if (digest->Finish(bytes, &length))
        TRV_FormatSignature(bytes, length, text, capacity);
}

}  // namespace

// Runs the owner's write loop. It holds a plain pointer to the owner, whose destructor therefore
// destroys this object before the files and queues the loop uses.
class TRV_HsmBlockCopy::WriteThread : public TRV_ThreadObj {
public:
    explicit WriteThread(TRV_HsmBlockCopy* owner) : m_Owner(owner) {}
    // Once the base class's destructor runs, ThreadFunc no longer resolves to the override above,
    // so the thread is dealt with here.
    ~WriteThread() override { Unlock(__FILE__); }
    WriteThread(const WriteThread&) = delete;
    WriteThread& operator=(const WriteThread&) = delete;
    uint32_t ThreadFunc() override { return m_Owner->WriteThreadFunc(); }

private:
    TRV_HsmBlockCopy* m_Owner;
};

// The thread is only prepared here; StartWriter starts it for the first job that needs it.
// m_WriteExit begins set, meaning that no write thread runs, so that nobody waits for one.
TRV_HsmBlockCopy::TRV_HsmBlockCopy(const char* className, TRV_Event* stopEvent)
    : m_ClassName(className ? className : "TRV_HsmWorker"),
      m_StopEvent(stopEvent),
      m_WriteQueue(TRV_HSM_BLOCK_QUEUE),
      m_FreeQueue(TRV_HSM_BLOCK_QUEUE),
      m_WriteDone(1, 0),
      m_WriteError(1, 0),
      m_WriteExit(1, 1),
      m_Thread(new WriteThread(this)),
      m_DropSequence(kNoSequence),
      m_OpenSequence(kNoSequence),
      m_FailedSequence(kNoSequence)
{
    int valid = m_WriteQueue.IsObjectValid() && m_FreeQueue.IsObjectValid() && m_WriteDone.IsObjectValid() &&
                m_WriteError.IsObjectValid() && m_WriteExit.IsObjectValid() && m_Thread->IsObjectValid();
    if (valid) {
        int made = m_LocalBuffer.Init(TRV_HSM_BLOCK_SIZE);
        for (uint32_t i = 0; made && i < TRV_HSM_BLOCK_BUFFERS; ++i) {
            auto buffer = std::make_unique<TRV_CopyBuffer>();
            // The queue gets the raw pointer, m_Buffers the ownership; moving the unique_ptr
            // leaves the buffer at its address. A buffer that cannot be queued is freed with this
            // round, so m_Buffers counts just those Drain has to collect.
            made = buffer->Init(TRV_HSM_BLOCK_SIZE) && m_FreeQueue.PushItem(buffer.get());
            if (made)
                m_Buffers.push_back(std::move(buffer));
        }
        if (!made) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_CopyBuffer");
            valid = 0;
        }
    }
    m_Valid = valid;
}

// The order matters: the write thread must be gone before its files are closed from this thread
// and the queues are emptied.
TRV_HsmBlockCopy::~TRV_HsmBlockCopy()
{
    End();
    m_Thread.reset();
    CloseWriteFiles();
    // Every buffer is owned by m_Buffers; the queues only point at them.
    TRV_CopyBuffer* buffer = nullptr;
    while (m_WriteQueue.PopItem(&buffer, 0)) {
    }
    while (m_FreeQueue.PopItem(&buffer, 0)) {
    }
}

int TRV_HsmBlockCopy::IsStopped() const
{
    // Without a stop event a job cannot be cancelled.
    return m_StopEvent && m_StopEvent->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

int TRV_HsmBlockCopy::IsWriteFailed()
{
    // The event has to stay set after this look: TakeFreeBuffer or WaitWriteDone sees it first,
    // then JobFailed asks again before it takes over the error.
    return m_WriteError.Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

int TRV_HsmBlockCopy::StartWriter(tagTRV_HSM_OUTCOME* outcome)
{
    if (m_Thread->GetThreadStatus() == TRV_STATUS_RUNNING)
        return 1;
    // Reset before the start, not after it: a thread that ended at once would otherwise have its
    // exit signal wiped out, and End would wait for it forever.
    m_WriteExit.Reset();
    uint32_t error = 0;
    if (m_Thread->Lock((m_ClassName + "::Start").c_str(), &error))
        return 1;
    // No thread came up, so the "ended" state is restored for Drain and End.
    m_WriteExit.Set();
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::Start: Cannot start write thread (ERR:%lu)", m_ClassName.c_str(),
               static_cast<unsigned long>(error));
    Describe(outcome, error ? error : TRV_ERR_GENERIC, "Cannot Write File", m_JobDestination, 1);
    return 0;
}

// Waits in rounds so that a stop or a write error is noticed while no buffer comes back. A buffer
// that is free is handed out even after a stop; the callers test for that once they have queued
// it.
TRV_CopyBuffer* TRV_HsmBlockCopy::TakeFreeBuffer()
{
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (m_FreeQueue.PopItem(&buffer, kWaitRound) && buffer)
            return buffer;
        if (IsStopped() || IsWriteFailed())
            return nullptr;
    }
}

// Completion is looked at first: a job that finished counts as done even if the stop event was set
// meanwhile.
int TRV_HsmBlockCopy::WaitWriteDone()
{
    for (;;) {
        if (m_WriteDone.Wait(kWaitRound) == TRV_WAIT_OBJECT)
            return 1;
        if (IsStopped() || IsWriteFailed())
            return 0;
    }
}

// Gives up a job and returns once the write thread holds none of its blocks. The caller must have
// put back any buffer it took, or the count of m_Buffers is never reached while the write thread
// runs.
void TRV_HsmBlockCopy::Drain(uint32_t sequence)
{
    m_DropSequence.store(sequence);
    // Every buffer once through the free queue: the write thread has dealt
    // with (dropped) whatever of the job was still queued.
    std::vector<TRV_CopyBuffer*> held;
    while (held.size() < m_Buffers.size()) {
        TRV_CopyBuffer* buffer = nullptr;
        if (m_FreeQueue.PopItem(&buffer, kWaitRound) && buffer)
            held.push_back(buffer);
        else if (m_WriteExit.Wait(0) == TRV_WAIT_OBJECT)
            break;  // no write thread to wait for
    }
    for (TRV_CopyBuffer* buffer : held)
        m_FreeQueue.PushItem(buffer);
}

// Ends a job that broke off. A write error replaces whatever the reader described, while a stop is
// reported only if nothing else was. Draining comes first, so an error raised by a block still
// queued is seen too.
int TRV_HsmBlockCopy::JobFailed(uint32_t sequence, tagTRV_HSM_OUTCOME* outcome)
{
    Drain(sequence);
    if (IsWriteFailed()) {
        outcome->StatusCode = m_WriteErrorCode;
        outcome->Description = m_WriteErrorText;
        outcome->ErrorObject = m_WriteErrorObject;
        outcome->DestError = 1;
    } else if (IsStopped() && outcome->Description.empty()) {
        DescribeText(outcome, TRV_ERR_STOPPED, "Operation Canceled", m_JobDestination, 0);
    }
    return 0;
}

// Reads job.Size bytes in order and queues them for the write thread, then waits until the copy is
// written and closed. Bytes appended to the source after its size was taken are not copied.
int TRV_HsmBlockCopy::Copy(const tagTRV_HSM_BLOCK_JOB& job, tagTRV_HSM_OUTCOME* outcome)
{
    m_JobDestination = job.Destination;
    if (!m_Valid) {
        DescribeText(outcome, TRV_ERR_NO_MEMORY, "Cannot create TRV_CopyBuffer", job.Destination, 1);
        return 0;
    }
    // A file found empty when opened sends no block: nothing to wait for.
    if (job.Size == 0)
        return 1;
    uint32_t error = 0;
    // Two handles on one source: unbuffered reads need aligned offsets and lengths, which full
    // blocks keep and a shorter last block does not. A file of two and a half buffers is read
    // twice through direct and once through plain.
    TRV_RawFile direct;
    TRV_RawFile plain;
    if (!direct.OpenRead(job.Source.c_str(), TRV_RAW_DIRECT, &error) ||
        !plain.OpenRead(job.Source.c_str(), 0, &error)) {
        Describe(outcome, error, "Cannot Open File", job.SourceName.empty() ? job.Source : job.SourceName, 0);
        return 0;
    }
    if (!StartWriter(outcome))
        return 0;
    // Numbers wrap past the reserved value: after 0xFFFFFFFE the first increment gives 0xFFFFFFFF,
    // so a second one makes it 0.
    const uint32_t sequence = ++m_Sequence == kNoSequence ? ++m_Sequence : m_Sequence;
    // Signals of the previous job would end this one at its first wait. They must be cleared
    // before the first block is queued, since the write thread may answer right after it.
    m_WriteDone.Reset();
    m_WriteError.Reset();
    TRV_Digest hash;
    if (job.Verify)
        hash.Init(TRV_SIG_SHA256);
    const uint32_t invalid = TRV_TranslateOsError(EINVAL);
    uint64_t offset = 0;
    ++m_BlockCopies;
    while (offset < job.Size) {
        TRV_CopyBuffer* buffer = TakeFreeBuffer();
        if (!buffer)
            return JobFailed(sequence, outcome);
        // The minimum is taken in 64 bits and narrowed afterwards; it is at most one buffer
        // length, so nothing is cut off.
        const uint32_t chunk =
            static_cast<uint32_t>(std::min<uint64_t>(job.Size - offset, buffer->GetBufferLength()));
        uint32_t got = 0;
        int read = 0;
        if (chunk == buffer->GetBufferLength() && direct.IsDirect()) {
            read = direct.ReadAt(buffer->GetDataBuffer(), chunk, offset, &got, &error);
            // A file system may accept the unbuffered open and still refuse the read with EINVAL;
            // the same block is then read through the cache.
            if (!read && error == invalid)
                read = plain.ReadAt(buffer->GetDataBuffer(), chunk, offset, &got, &error);
        } else {
            read = plain.ReadAt(buffer->GetDataBuffer(), chunk, offset, &got, &error);
        }
        if (!read || got != chunk) {
            // A read error, or a source that shrank while it was copied.
            m_FreeQueue.PushItem(buffer);
            Describe(outcome, read ? TRV_ERR_VERIFY_DIFFERENT : error, "Cannot Read File",
                     job.SourceName.empty() ? job.Source : job.SourceName, 0);
            return JobFailed(sequence, outcome);
        }
        // Hashed before it is queued: from then on the buffer belongs to the write thread and may
        // be refilled or reused.
        if (job.Verify)
            hash.Update(buffer->GetDataBuffer(), got);
        buffer->SetCommand(TRV_HSM_BLOCK_WRITE);
        buffer->SetTaskId(sequence);
        buffer->SetTask(nullptr);
        buffer->SetFirstBuffer(offset == 0);
        if (offset == 0)
            buffer->SetDestFileName(job.WritePath.c_str());
        // The offset moves on between the flags: "first" looks at the block's start, "last" at its
        // end. In a file of two and a half buffers the third block starts at two, ends at the
        // file's size and is marked last, and its position is set back to two.
        offset += got;
        buffer->SetLastBuffer(offset == job.Size);
        buffer->SetFilePos(offset - got);
        buffer->SetActiveLength(got);
        if (!m_WriteQueue.PushItem(buffer)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoDbCopy: WriteQueue Push Error", m_ClassName.c_str());
            m_FreeQueue.PushItem(buffer);
            Describe(outcome, TRV_ERR_GENERIC, "Cannot Write File", job.Destination, 1);
            return JobFailed(sequence, outcome);
        }
        // The pause between blocks is a wait on the stop event, so a stop cuts it short. Without a
        // stop event there is no pause.
        if ((m_StopEvent && m_StopEvent->Wait(job.BlockDelay) == TRV_WAIT_OBJECT) || IsWriteFailed())
            return JobFailed(sequence, outcome);
    }
    direct.Close();
    plain.Close();
    char sourceHash[65] = {};
    if (job.Verify)
        FinishHash(&hash, sourceHash, sizeof(sourceHash));
    // Completion is signalled after both destination handles are closed, so Verify can reopen the
    // file by its path.
    if (!WaitWriteDone())
        return JobFailed(sequence, outcome);
    return job.Verify ? Verify(job, sourceHash, outcome) : 1;
}

// Reads the written file back and compares its SHA-256 with the expected text. This thread reads
// while the write thread hashes, over the same buffers as a copy, so it must not run while another
// job is under way.
int TRV_HsmBlockCopy::Verify(const tagTRV_HSM_BLOCK_JOB& job, const char* expectedHash, tagTRV_HSM_OUTCOME* outcome)
{
    m_JobDestination = job.Destination;
    uint32_t error = 0;
    TRV_RawFile copy;
    uint64_t size = 0;
    if (!copy.OpenRead(job.WritePath.c_str(), 0, &error) || !copy.GetSize(&size, &error)) {
        Describe(outcome, error, "Cannot Open File", job.Destination, 0);
        return 0;
    }
    if (size != job.Size || size == 0) {
        // Not the bytes that were read (an empty copy of an empty source
        // has nothing to compare).
        if (size == job.Size)
            return 1;
        DescribeText(outcome, TRV_ERR_VERIFY_DIFFERENT, "Error Verifying Destination File", job.Destination, 0);
        return 0;
    }
    if (!m_Valid || !StartWriter(outcome))
        return 0;
    const uint32_t sequence = ++m_Sequence == kNoSequence ? ++m_Sequence : m_Sequence;
    m_WriteDone.Reset();
    m_WriteError.Reset();
    uint64_t offset = 0;
    while (offset < size) {
        TRV_CopyBuffer* buffer = TakeFreeBuffer();
        if (!buffer)
            return JobFailed(sequence, outcome);
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(size - offset, buffer->GetBufferLength()));
        uint32_t got = 0;
        // A short read also fails: the file lost bytes after its size was taken above.
        if (!copy.ReadAt(buffer->GetDataBuffer(), chunk, offset, &got, &error) || got != chunk) {
            m_FreeQueue.PushItem(buffer);
            Describe(outcome, got != chunk && error == 0 ? TRV_ERR_VERIFY_DIFFERENT : error, "Cannot Read File",
                     job.Destination, 0);
            return JobFailed(sequence, outcome);
        }
        // The same queue carries hash blocks; they need no file name, as the write thread touches
        // only their bytes.
        buffer->SetCommand(TRV_HSM_BLOCK_HASH);
        buffer->SetTaskId(sequence);
        buffer->SetTask(nullptr);
        buffer->SetFirstBuffer(offset == 0);
        offset += got;
        buffer->SetLastBuffer(offset == size);
        buffer->SetFilePos(offset - got);
        buffer->SetActiveLength(got);
        if (!m_WriteQueue.PushItem(buffer)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoDbCopy: WriteQueue Push Error (Verify)", m_ClassName.c_str());
            m_FreeQueue.PushItem(buffer);
            Describe(outcome, TRV_ERR_VERIFY_FAILED, "Cannot Read File", job.Destination, 0);
            return JobFailed(sequence, outcome);
        }
        if (IsStopped() || IsWriteFailed())
            return JobFailed(sequence, outcome);
    }
    if (!WaitWriteDone())
        return JobFailed(sequence, outcome);
    // m_HashText is filled by the write thread before it signals completion, so it may be read
    // only after the wait above.
    if (!TRV_IsSameDigestText(m_HashText, expectedHash)) {
        DescribeText(outcome, TRV_ERR_VERIFY_DIFFERENT, "Error Verifying Destination File", job.Destination, 0);
        return 0;
    }
    return 1;
}

// Ends the write thread through an exit block queued behind any remaining work. A call with no
// thread running does no more than the final Unlock, so the destructor may call it again.
int TRV_HsmBlockCopy::End()
{
    if (m_Thread->GetThreadStatus() != TRV_STATUS_RUNNING) {
        m_Thread->Unlock(__FILE__);
        return 1;
    }
    TRV_CopyBuffer* buffer = nullptr;
    // The exit block needs a buffer, and all may be in use for a while. If the thread has already
    // left by itself, none is needed.
    while (!m_FreeQueue.PopItem(&buffer, kWaitRound) || !buffer) {
        if (m_WriteExit.Wait(0) == TRV_WAIT_OBJECT) {
            buffer = nullptr;
            break;
        }
    }
    if (buffer) {
        buffer->SetCommand(TRV_HSM_BLOCK_EXIT);
        buffer->SetTaskId(kNoSequence);
        buffer->SetActiveLength(0);
        if (!m_WriteQueue.PushItem(buffer))
            m_FreeQueue.PushItem(buffer);
        if (m_WriteExit.Wait(kExitWait) != TRV_WAIT_OBJECT) {
            // Never killed: it is told to end and waited for.
            TRV_REPORT(TRV_LEVEL_WARNING, "%s::Stop: write thread exit timeout !!!", m_ClassName.c_str());
            m_WriteExit.Wait(TRV_INFINITE);
        }
    }
    m_Thread->Unlock(__FILE__);
    return 1;
}

// ---- the write thread

void TRV_HsmBlockCopy::CloseWriteFiles()
{
    m_DestDirect.Close();
    m_DestPlain.Close();
    // Later blocks of the copy that was open no longer match and are dropped by WriteBlock.
    m_OpenSequence = kNoSequence;
}

// Runs on the write thread. The error's fields are filled before the event is set, because the
// reader takes them over as soon as it sees the event.
void TRV_HsmBlockCopy::SetWriteError(TRV_CopyBuffer* buffer, const char* message, uint32_t error)
{
    char description[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_WriteErrorCode = error;
    m_WriteErrorText = TRV_FormatString("%s (%s)", message, description);
    m_WriteErrorObject = m_JobDestination;
    // What was written stays in the temporary file, which the reader's
    // side removes.
    CloseWriteFiles();
    m_Hashing = 0;
    // The job's remaining blocks are recognised by this number in the write loop and returned
    // unused.
    m_FailedSequence = buffer->GetTaskId();
    m_WriteError.Set();
}

// Writes at its own running offset, not at the block's position, and so relies on blocks arriving
// in the order they were read.
void TRV_HsmBlockCopy::WriteBlock(TRV_CopyBuffer* buffer)
{
    const uint32_t sequence = buffer->GetTaskId();
    uint32_t error = 0;
    if (buffer->IsFirstBuffer()) {
        CloseWriteFiles();  // a copy left open by a reader that failed
        m_FailedSequence = kNoSequence;
        m_WriteOffset = 0;
        if (!m_DestDirect.OpenWrite(buffer->GetDestFileName(), TRV_RAW_DIRECT, &error) ||
            !m_DestPlain.OpenWrite(buffer->GetDestFileName(), 0, &error)) {
            SetWriteError(buffer, "Cannot Create File", error);
            return;
        }
        m_OpenSequence = sequence;
    } else if (m_OpenSequence != sequence) {
        return;  // not the copy that is open: dropped
    }
    const uint32_t length = buffer->GetActiveLength();
    int written = 0;
    // As in the reader, full blocks go unbuffered and a shorter last one through the cache, with
    // the same fallback on EINVAL.
    if (length == buffer->GetBufferLength() && m_DestDirect.IsDirect()) {
        written = m_DestDirect.WriteAt(buffer->GetDataBuffer(), length, m_WriteOffset, &error);
        if (!written && error == TRV_TranslateOsError(EINVAL))
            written = m_DestPlain.WriteAt(buffer->GetDataBuffer(), length, m_WriteOffset, &error);
    } else {
        written = m_DestPlain.WriteAt(buffer->GetDataBuffer(), length, m_WriteOffset, &error);
    }
    if (!written) {
        SetWriteError(buffer, "Cannot Write File", error);
        return;
    }
    m_WriteOffset += length;
    // Called on the write thread, for bytes written rather than bytes read.
    if (m_WrittenHook)
        m_WrittenHook(length);
    if (buffer->IsLastBuffer()) {
        // Some file systems report a failed write only at close, so the copy counts as done after
        // both closes succeed. If the first fails, SetWriteError closes the other.
        const int closed = m_DestDirect.Close(&error) && m_DestPlain.Close(&error);
        m_OpenSequence = kNoSequence;
        if (!closed) {
            SetWriteError(buffer, "Cannot Write File", error);
            return;
        }
        m_WriteOffset = 0;
        m_Hashing = 0;
        m_WriteDone.Set();
    }
}

// A first block starts the digest afresh, which also discards one left unfinished by a
// verification that was given up.
void TRV_HsmBlockCopy::HashBlock(TRV_CopyBuffer* buffer)
{
    if (buffer->IsFirstBuffer()) {
        m_WriteHash.Init(TRV_SIG_SHA256);
        m_Hashing = 1;
    }
    if (!m_Hashing)
        return;
    m_WriteHash.Update(buffer->GetDataBuffer(), buffer->GetActiveLength());
    if (buffer->IsLastBuffer()) {
        FinishHash(&m_WriteHash, m_HashText, sizeof(m_HashText));
        m_Hashing = 0;
        m_WriteDone.Set();
    }
}

uint32_t TRV_HsmBlockCopy::WriteThreadFunc()
{
    for (;;) {
        TRV_CopyBuffer* buffer = nullptr;
        if (!m_WriteQueue.PopItem(&buffer, kWaitRound) || !buffer) {
            // Looked at only when no block came within the round, so queued blocks are dealt with
            // first.
            if (m_Thread->GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
                break;  // the owner is going without an exit block
            continue;
        }
        const uint32_t command = buffer->GetCommand();
        const uint32_t sequence = buffer->GetTaskId();
        // Exit blocks are let through whatever their number; they carry the reserved value, which
        // both fields hold when no job is marked.
        if (command != TRV_HSM_BLOCK_EXIT &&
            (sequence == m_FailedSequence || sequence == m_DropSequence.load())) {
            // A copy that failed or was given up: its blocks go back unused.
            if (m_OpenSequence == sequence)
                CloseWriteFiles();
            m_FreeQueue.PushItem(buffer);
            continue;
        }
        if (command == TRV_HSM_BLOCK_EXIT) {
            CloseWriteFiles();
            m_FreeQueue.PushItem(buffer);
            break;
        }
        if (command == TRV_HSM_BLOCK_HASH) {
            HashBlock(buffer);
        } else if (command == TRV_HSM_BLOCK_WRITE) {
            WriteBlock(buffer);
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::WriteThreadFunc: unsupported buffer command - %ld", m_ClassName.c_str(),
                       static_cast<long>(command));
            // No reader waits for what will not come.
            SetWriteError(buffer, "Cannot Write File", TRV_ERR_INVALID_PARAM);
            m_FreeQueue.PushItem(buffer);
            break;
        }
        // Returned last, after any event and error fields are set: when Drain has collected every
        // buffer, the outcome of the job's blocks is known.
        m_FreeQueue.PushItem(buffer);
    }
    // Reached on every way out of the loop; Drain and End rely on it to stop waiting for buffers.
    m_WriteExit.Set();
    return 1;
}
