/*
 * Measures disk speed by moving block after block to or from the test file on a separate thread.
 * The caller runs Init, then Start; ThreadFunc goes through DoProcess to one of four task methods,
 * which differ only in the flags and name they pass to RunRoutine. Its loop calls Transfer for
 * each block and asks IsDone whether to go on. Stop ends the thread and turns the byte count and
 * the active time into MB/s. Status, byte count and buffered flag are atomic because their getters
 * can be called during a run; m_Time is plain, so Stop reads it after the join.
 */
#include "perf/TRV_PerfWorker.h"

#include <cerrno>
#include <cinttypes>
#include <random>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_RawFile.h"
#include "perf/TRV_PerfManager.h"
#include "records/TRV_PerfTask.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kWorkerIdle = 10;
constexpr uint32_t kWorkerRunning = 11;
constexpr uint64_t kAlignment = 4096;
constexpr uint32_t kPausePoll = 100;

}  // namespace

TRV_PerfWorker::TRV_PerfWorker(TRV_PerfManager* manager, TRV_PerfTask* task, uint32_t index)
    : m_Manager(manager), m_Task(task), m_Index(index), m_Status(kWorkerIdle), m_Bytes(0), m_Buffered(0),
      m_Time(0.0), m_ActiveStart(0), m_ActiveMicros(0)
{
}

TRV_PerfWorker::~TRV_PerfWorker()
{
    // The thread uses the block buffer and the other members, so it has to end before they are
    // destroyed.
    Unlock(__FILE__);
}

int TRV_PerfWorker::Init()
{
    const char* directory = m_Manager->GetPerfOperation()->GetTestDirectory();
    if (!TRV_IsDirExists(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Performance test directory does not exist - %s", directory);
        return 0;
    }
    const uint32_t length = m_Task->GetBlockSize();
    if (!length || !m_Buffer.Init(length))
        return 0;
    auto* words = reinterpret_cast<uint32_t*>(m_Buffer.GetDataBuffer());
    // A 4096-byte block gets the words 0 to 1023. Write tests send this same pattern for each
    // block; read tests overwrite it.
    for (uint32_t i = 0; i < length / 4; ++i)
        words[i] = i;
    m_Buffer.SetActiveLength(length);
    return 1;
}

int TRV_PerfWorker::Start()
{
    if (m_Status.load() == kWorkerRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::Start: already running");
        return 0;
    }
    // Set before the thread exists: a short run may already have stored its end status when Lock
    // returns, and a later store here would wipe that out.
    m_Status.store(kWorkerRunning);
    uint32_t error = 0;
    if (!Lock("TRV_PerfWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::Start: cannot start process thread");
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_PerfWorker::Stop(double* performance)
{
    if (performance)
        *performance = 0.0;
    const uint32_t status = m_Status.load();
    // The join comes before m_Time and m_Bytes are read, so both are final. The status was taken
    // first and only tells whether there was a run at all.
    Unlock(__FILE__);
    if (status == kWorkerIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::Stop: worker %" PRIu32 " is not running", m_Index);
        return 0;
    }
    // The floor of 1 ms avoids a division by zero. For example, 104,857,600 bytes in 2000 ms are
    // 100 MB in 2 s, so 50 MB/s. A failed run still yields the speed of the blocks it moved.
    const double milliseconds = m_Time > 0.0 ? m_Time : 1.0;
    const uint64_t bytes = m_Bytes.load();
    if (performance && bytes)
        *performance = static_cast<double>(bytes) / 1048576.0 / (milliseconds / 1000.0);
    // Back to idle, so a second Stop without a new Start returns 0.
    m_Status.store(kWorkerIdle);
    return 1;
}

uint32_t TRV_PerfWorker::ThreadFunc()
{
    const int result = DoProcess();
    m_Status.store(result ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    return result ? 1 : 0;
}

int TRV_PerfWorker::DoProcess()
{
    m_Bytes.store(0);
    m_Time = 0.0;
    m_ActiveMicros = 0;
    // The clock starts before the file is opened and is read again after the routine returns, so
    // opening, syncing and closing count as test time.
    m_ActiveStart = TRV_GetTickCountUs();
    const std::string path = m_Manager->TestFileName(m_Index);
    int result = 0;
    switch (m_Task->GetTaskType()) {
    case TRV_PERF_SEQ_WRITE:
        result = DoSeqWriteTask(path.c_str());
        break;
    case TRV_PERF_SEQ_READ:
        result = DoSeqReadTask(path.c_str());
        break;
    case TRV_PERF_RANDOM_WRITE:
        result = DoRandomWriteTask(path.c_str());
        break;
    case TRV_PERF_RANDOM_READ:
        result = DoRandomReadTask(path.c_str());
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::DoProcess: invalid task type - %" PRIu32,
                   m_Task->GetTaskType());
        return 0;
    }
    m_Time = static_cast<double>(m_ActiveMicros + (TRV_GetTickCountUs() - m_ActiveStart)) / 1000.0;
    return result;
}

int TRV_PerfWorker::OpenTestFile(TRV_RawFile* file, const char* path, int write, const char* routine)
{
    uint32_t error = 0;
    // The flag is sticky: once a run has fallen back to the cache, later opens by this worker no
    // longer ask for direct access.
    const int direct = m_Buffered.load() ? 0 : 1;
    const int opened = write ? file->OpenWrite(path, direct, &error) : file->OpenRead(path, direct, &error);
    if (!opened) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::%s: Cannot open test file (ERR:%" PRIu32 ") - %s", routine,
                   error, path);
        return 0;
    }
    if (!file->IsDirect()) {
        m_Buffered.store(1);
        // Reads through the cache come from the device only once the
        // file's pages are dropped.
        if (!write)
            file->DropCache(nullptr);
    }
    return 1;
}

int TRV_PerfWorker::Transfer(TRV_RawFile* file, const char* path, int write, uint64_t position, const char* routine)
{
    const uint32_t length = m_Buffer.GetBufferLength();
    uint32_t error = 0;
    uint32_t count = 0;
    int ok = write ? file->WriteAt(m_Buffer.GetDataBuffer(), length, position, &error)
                   : file->ReadAt(m_Buffer.GetDataBuffer(), length, position, &count, &error);
    // Only a direct transfer refused with EINVAL is tried again, and once: the file is reopened
    // with the flag set and the same block goes to the same position. Other errors end the test.
    if (!ok && file->IsDirect() && error == TRV_TranslateOsError(EINVAL)) {
        // Blocks below the device's logical block size cannot go around the
        // cache: the rest of the test goes through it.
        m_Buffered.store(1);
        file->Close();
        if (!OpenTestFile(file, path, write, routine))
            return 0;
        ok = write ? file->WriteAt(m_Buffer.GetDataBuffer(), length, position, &error)
                   : file->ReadAt(m_Buffer.GetDataBuffer(), length, position, &count, &error);
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::%s: cannot %s file (ERR:%" PRIu32 ") - %s", routine,
                   write ? "write" : "read", error, path);
        return 0;
    }
    // A read may deliver less than a block, so the count it returned is added, not the block
    // length.
    m_Bytes.fetch_add(write ? length : count);
    return 1;
}

int TRV_PerfWorker::IsDone(uint64_t blocks)
{
    TRV_Event* stop = GetStopEvent();
    TRV_Event* pause = m_Manager->GetPauseEvent();
    // The event is set while the test may run; a failed wait of 0 means that the manager has
    // paused it.
    if (pause->Wait(0) != TRV_WAIT_OBJECT) {
        // A pause is not measured.
        m_ActiveMicros += TRV_GetTickCountUs() - m_ActiveStart;
        while (pause->Wait(kPausePoll) != TRV_WAIT_OBJECT) {
            // The stop event is looked at after each timed-out wait, so a paused test can still be
            // ended.
            if (stop->Wait(0) == TRV_WAIT_OBJECT)
                break;
        }
        m_ActiveStart = TRV_GetTickCountUs();
    }
    // Earlier stretches plus the current one, from microseconds to milliseconds: 3,000,000 run
    // before a pause and 2,000,000 since give 5000.
    const uint64_t elapsed = (m_ActiveMicros + (TRV_GetTickCountUs() - m_ActiveStart)) / 1000;
    if (blocks >= TRV_PERF_MIN_BLOCKS && elapsed >= m_Manager->GetTestTime())
        return 1;
    return stop->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

int TRV_PerfWorker::RunRoutine(const char* path, int write, int random, const char* routine)
{
    TRV_RawFile file;
    if (!OpenTestFile(&file, path, write, routine))
        return 0;
    // A stop before the first block counts as success with no bytes, for which Stop gives 0 MB/s.
    if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
        return file.Close() ? 1 : 1;
    const uint64_t block = m_Buffer.GetBufferLength();
    // Random offsets are multiples of 4096 inside the file, never 0, and
    // leave room for a whole block.
    const uint64_t span = block > kAlignment ? block : kAlignment;
    // The highest offset, slots * 4096, is at most the file size less the span, so the block still
    // ends inside the file. A 512-byte block reserves 4096 bytes, a 65536-byte block its own
    // length.
    const uint64_t slots = (TRV_PERF_TEST_FILE_SIZE - span) / kAlignment;
    std::mt19937_64 generator(TRV_GetTickCountUs());
    std::uniform_int_distribution<uint64_t> slot(1, slots ? slots : 1);
    uint64_t position = 0;
    uint64_t blocks = 0;
    for (;;) {
        if (random) {
            position = slot(generator) * kAlignment;
        } else if (position + block > TRV_PERF_TEST_FILE_SIZE) {
            // A sequential run starts over at 0 as soon as the next block would pass the end, so
            // the file never grows however long the test lasts.
            position = 0;
        }
        if (!Transfer(&file, path, write, position, routine))
            return 0;
        if (!random)
            position += block;
        ++blocks;
        if (IsDone(blocks))
            break;
    }
    // Written data that went through the cache is measured to the device.
    if (write && !file.IsDirect()) {
        uint32_t error = 0;
        if (!file.Sync(&error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfWorker::%s: cannot write file (ERR:%" PRIu32 ") - %s", routine,
                       error, path);
            return 0;
        }
    }
    file.Close();
    return 1;
}

int TRV_PerfWorker::DoSeqWriteTask(const char* path)
{
    return RunRoutine(path, 1, 0, "DoSeqWriteTask");
}

int TRV_PerfWorker::DoSeqReadTask(const char* path)
{
    return RunRoutine(path, 0, 0, "DoSeqReadTask");
}

int TRV_PerfWorker::DoRandomWriteTask(const char* path)
{
    return RunRoutine(path, 1, 1, "DoRandomWriteTask");
}

int TRV_PerfWorker::DoRandomReadTask(const char* path)
{
    return RunRoutine(path, 0, 1, "DoRandomReadTask");
}
