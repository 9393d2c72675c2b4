// Checks, connects and disconnects network drives (TRV_NetDisk) on worker
// threads of its own: a check finds whether the drive's share is mounted
// here and reads its space; a connect mounts it (TRV_ConnectNetworkDrive)
// and a disconnect unmounts it. A drive being worked on shows status 11
// and its own progress object ends with 1 or 0; the manager as a progress
// object runs (11) until its queue is done, then reads 1, or 22 when a
// drive failed. The drives stay the caller's and must outlive the work
// (StopAll joins the workers). Start, queue and stop from one thread;
// pollers read the statuses from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "threads/TRV_ProgressObjEx.h"

class TRV_NetDisk;
class TRV_NetDiskList;

class TRV_NetDiskManager : public TRV_ProgressObjEx {
public:
    TRV_NetDiskManager();
    ~TRV_NetDiskManager() override;
    TRV_NetDiskManager(const TRV_NetDiskManager&) = delete;
    TRV_NetDiskManager& operator=(const TRV_NetDiskManager&) = delete;

    // Starts that many workers (1 to 4); 0 when running already.
    int StartProcess(uint32_t workers);
    // Queue a check of every drive of the list, a connect or a disconnect;
    // 0 when not started or the drive is busy.
    int UpdateDiskList(TRV_NetDiskList* disks);
    int ConnectDisk(TRV_NetDisk* disk);
    int DisconnectDisk(TRV_NetDisk* disk);
    int StopAll();

    // Worker side.
    struct Job {
        int Kind;  // 0 check, 1 connect, 2 disconnect
        TRV_NetDisk* Disk;
    };
    int TakeJob(Job* job);
    void RunJob(const Job& job);
    int IsStopRequested() const { return m_Stop.load(); }

    // Reads whether the drive's share is mounted here, with its space.
    static int CheckDisk(TRV_NetDisk* disk);

private:
    int Queue(int kind, TRV_NetDisk* disk);

    std::mutex m_Lock;
    std::vector<Job> m_Jobs;
    size_t m_Next = 0;
    size_t m_Done = 0;
    int m_Failed = 0;
    std::atomic<int> m_Stop{0};
    std::vector<std::unique_ptr<TRV_Object>> m_Workers;
};
