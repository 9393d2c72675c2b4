// TRV_PerfWorker: the thread that runs one disk benchmark test on the test
// file - sequential or random, writing or reading, one block of the test's
// size at a time, through an aligned buffer and without the file cache
// where the file system allows it - until at least 10 blocks are done and
// the test time has passed, or its stop event is set. Between blocks it
// waits on the manager's pause event; time spent paused is not measured.
// Owned by the manager's worker list.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "fs/TRV_CopyBuffer.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Event;
class TRV_PerfManager;
class TRV_PerfTask;
class TRV_RawFile;

class TRV_PerfWorker : public TRV_ThreadObj {
public:
    TRV_PerfWorker(TRV_PerfManager* manager, TRV_PerfTask* task, uint32_t index);
    TRV_PerfWorker(const TRV_PerfWorker&) = delete;
    TRV_PerfWorker& operator=(const TRV_PerfWorker&) = delete;
    ~TRV_PerfWorker() override;

    // The test directory must exist; makes the block buffer (numbers 0, 1,
    // 2 ... as 32-bit words). 0 (reported) otherwise.
    int Init();
    int Start();
    // Stops and joins the thread; the MB/s of the run (1,048,576 bytes per
    // MB; 0 when nothing was transferred). 0 when it was not running.
    int Stop(double* performance);
    uint32_t ThreadFunc() override;
    int DoProcess();

    uint32_t GetStatus() const { return m_Status.load(); }
    uint64_t GetBytes() const { return m_Bytes.load(); }
    // 1 when the file system refused unbuffered access and the test ran
    // through the cache (dropped before reads, synced after writes).
    int UsedBufferedIo() const { return m_Buffered.load(); }

    int DoSeqWriteTask(const char* path);
    int DoSeqReadTask(const char* path);
    int DoRandomWriteTask(const char* path);
    int DoRandomReadTask(const char* path);

private:
    int OpenTestFile(TRV_RawFile* file, const char* path, int write, const char* routine);
    // One block at the position; a direct transfer the file system refuses
    // for this block size is repeated through the cache from then on.
    int Transfer(TRV_RawFile* file, const char* path, int write, uint64_t position, const char* routine);
    // 1 when the routine should end after this block.
    int IsDone(uint64_t blocks);
    int RunRoutine(const char* path, int write, int random, const char* routine);

    TRV_PerfManager* m_Manager;
    TRV_PerfTask* m_Task;
    uint32_t m_Index;
    TRV_CopyBuffer m_Buffer;
    std::atomic<uint32_t> m_Status;
    std::atomic<uint64_t> m_Bytes;
    std::atomic<int> m_Buffered;
    double m_Time;            // milliseconds the test took, pauses left out
    uint64_t m_ActiveStart;   // microseconds: start of the running stretch
    uint64_t m_ActiveMicros;  // microseconds run before the current stretch
};
