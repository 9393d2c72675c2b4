// TRV_SyncScannerHPW: one scan worker of the parallel synchronization
// scanner: its thread compares scheduled directory pairs through its
// owner's ProcessPendingScans until it is stopped. Owned by the scanner,
// which starts and stops it within one scan.
#pragma once

#include <cstdint>

#include "core/TRV_Types.h"
#include "threads/TRV_ThreadObj.h"

class TRV_SyncScannerHP;

class TRV_SyncScannerHPW : public TRV_ThreadObj {
public:
    explicit TRV_SyncScannerHPW(TRV_SyncScannerHP* owner);
    ~TRV_SyncScannerHPW() override;

    int StartProcess();
    int StopAll();
    uint32_t GetStatus() const { return m_Status; }
    uint32_t ThreadFunc() override;

private:
    TRV_SyncScannerHP* m_Owner;
    uint32_t m_Status = TRV_STATUS_IDLE;
};
