// TRV_SyncScannerHP: the parallel synchronization scanner (dir scan mode 1).
// It keeps every comparison of TRV_SyncScanner and changes only who walks
// the subdirectories: a subdirectory pair goes into a scan queue, and a
// pool of scan workers (TRV_SyncScannerHPW) together with the scanner's own
// thread take pairs from it and compare them. Actions of one directory
// pair, and of one tree copy or delete, keep their order; across
// directories they come in no fixed order. The pairs of the operation are
// processed one after the other.
//
// A comparison that fails so that the scan must end (a stop, no memory, a
// critical error with "Abort Operation on Critical Errors") ends the whole
// scan, on whichever thread it happened.
//
// Threads: the scan queue and the three counters have their lock; a
// request belongs to the thread that took it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "sync/TRV_SyncScanner.h"

class TRV_SyncScannerHPW;

class TRV_SyncScannerHP : public TRV_SyncScanner {
public:
    TRV_SyncScannerHP(TRV_SyncManager* manager, TRV_SyncOperation* operation, TRV_SyncReport* report);
    ~TRV_SyncScannerHP() override;

    int DoProcess(uint32_t* error) override;
    // Schedules the pair instead of comparing it.
    int ProcessDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* error) override;
    uint32_t GetMaxPendingScans() override;

    // Takes part in the work until every scheduled pair is compared, the
    // scan failed (0 with its error) or the stop event is set. The thread
    // that waits for the end (atEnd) is woken by the last pair compared; a
    // worker, which comes back for more, waits for a pair or a look.
    int ProcessPendingScans(TRV_Event* stopEvent, uint32_t* error, bool atEnd = false);
    int StartScanWorkers();
    int StopScanWorkers();
    int ClearScanQueue();

private:
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<tagTRV_SYNC_REQUEST> m_Queue;
    uint32_t m_Submitted = 0;
    uint32_t m_Completed = 0;
    uint32_t m_MaxPending = 0;
    uint32_t m_ScanError = 0;
    int m_ScanFailed = 0;
    // The workers are told to stop (StopScanWorkers).
    int m_Stopping = 0;
    std::vector<std::unique_ptr<TRV_SyncScannerHPW>> m_Workers;
};
