// TRV_HsmPreviewScanW: one worker of the organizing preview scan. Its thread
// takes the listed files from the scan's worker queue, finds the first
// organizing command whose rules match each one and hands the pair back to
// the scan (ReleaseTask), which plans the action. A cancel task (type 0)
// ends the thread. Owned, started and stopped by TRV_HsmPreviewScan.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/TRV_ThreadObj.h"

class TRV_HsmPreviewScan;

class TRV_HsmPreviewScanW : public TRV_ThreadObj {
public:
    explicit TRV_HsmPreviewScanW(TRV_HsmPreviewScan* scan);
    ~TRV_HsmPreviewScanW() override;
    TRV_HsmPreviewScanW(const TRV_HsmPreviewScanW&) = delete;
    TRV_HsmPreviewScanW& operator=(const TRV_HsmPreviewScanW&) = delete;

    // 1, or 0 ("TRV_HsmPreviewScanW::Start: Already running", "Cannot start
    // file scanning thread").
    int Start(int32_t index);
    int Stop();
    uint32_t ThreadFunc() override;
    uint32_t GetStatus() const { return m_Status.load(); }
    int32_t GetIndex() const { return m_Index; }

private:
    TRV_HsmPreviewScan* m_Scan;
    int32_t m_Index = -1;
    std::atomic<uint32_t> m_Status{10};
};
