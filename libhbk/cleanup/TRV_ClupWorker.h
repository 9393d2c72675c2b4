// TRV_ClupWorker: the one worker thread of a disk cleanup run. In scan
// mode it lists the categories in order; in cleanup mode it deletes the
// files of the selected categories, each only when it is still the file
// the scan saw, reached from its category's folder without following a
// link (a file of another user in a sticky folder is left alone). Owned by
// the manager, which starts, stops and joins it.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/TRV_ThreadObj.h"

class TRV_ClupManager;
class TRV_ClupTask;

class TRV_ClupWorker : public TRV_ThreadObj {
public:
    explicit TRV_ClupWorker(TRV_ClupManager* manager);
    TRV_ClupWorker(const TRV_ClupWorker&) = delete;
    TRV_ClupWorker& operator=(const TRV_ClupWorker&) = delete;
    ~TRV_ClupWorker() override;

    int Start();
    int Stop();
    uint32_t ThreadFunc() override;

    uint32_t GetStatus() const { return m_Status.load(); }
    uint32_t GetTasksDone() const { return m_TasksDone.load(); }
    uint32_t GetFilesDone() const { return m_FilesDone.load(); }

private:
    int DoScan();
    int DoCleanup();
    void DeleteFiles(TRV_ClupTask* task);

    TRV_ClupManager* m_Manager;
    std::atomic<uint32_t> m_Status;
    std::atomic<uint32_t> m_TasksDone;
    std::atomic<uint32_t> m_FilesDone;
};
