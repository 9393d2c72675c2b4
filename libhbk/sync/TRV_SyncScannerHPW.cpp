/*
 * Runs one pool thread that calls the owner's ProcessPendingScans again and again, so that it
 * helps to empty the shared scan queue until its own stop event is set. StopAll ends it, from the
 * owner or from the destructor at the latest.
 */
#include "sync/TRV_SyncScannerHPW.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "sync/TRV_SyncScannerHP.h"
#include "threads/TRV_Event.h"

TRV_SyncScannerHPW::TRV_SyncScannerHPW(TRV_SyncScannerHP* owner) : m_Owner(owner) {}

TRV_SyncScannerHPW::~TRV_SyncScannerHPW()
{
    StopAll();
}

int TRV_SyncScannerHPW::StartProcess()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SyncScannerHPW::Start: Already running");
        return 0;
    }
    // Set before Lock, since ThreadFunc writes the final status itself: set afterwards, it could
    // overwrite the COMPLETED of a thread that had already ended.
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SyncScannerHPW::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncScannerHPW::StartProcess: Cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        m_Status = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_SyncScannerHPW::StopAll()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_SyncScannerHPW::ThreadFunc()
{
    TRV_SyncScanner::SetThreadStopEvent(GetStopEvent());
    while (GetStopEvent()->Wait(0) != 1) {
        uint32_t error = 0;
        // A failed scan is ended by the scanner's thread; wait for the stop.
        if (!m_Owner->ProcessPendingScans(GetStopEvent(), &error))
            GetStopEvent()->Wait(100);
    }
    TRV_SyncScanner::EndThreadDeletions();
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}
