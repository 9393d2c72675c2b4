// TRV_SpaceMonInputWorker: a measuring thread of the disk space monitor.
// It takes the check records that are due from the controller's input
// queue, reads the size, free space and read-only state of the record's
// volume and puts the measured record on the result queue. Each volume
// call has the controller's time limit: a mount that does not answer in
// time is a failed check, and the worker goes on with the next record.
// Owned by the controller's worker list; touches the controller only
// through the two queues.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/TRV_ThreadObj.h"

class TRV_SpaceMonCtrl;
struct tagTRV_SPACE_MONITOR;

class TRV_SpaceMonInputWorker : public TRV_ThreadObj {
public:
    explicit TRV_SpaceMonInputWorker(TRV_SpaceMonCtrl* controller);
    ~TRV_SpaceMonInputWorker() override;
    TRV_SpaceMonInputWorker(const TRV_SpaceMonInputWorker&) = delete;
    TRV_SpaceMonInputWorker& operator=(const TRV_SpaceMonInputWorker&) = delete;

    int StartProcess();
    int StopAll();
    uint32_t ThreadFunc() override;

    // Measures one record: the check result (1 or 0) into CheckState, the
    // figures, the duration and CheckTime.
    void MeasureRecord(tagTRV_SPACE_MONITOR* record);

    uint32_t GetWorkerId() const { return m_WorkerId; }
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }

private:
    TRV_SpaceMonCtrl* m_Controller;
    uint32_t m_WorkerId = 0;
    std::atomic<uint32_t> m_ProcessStatus;
};
