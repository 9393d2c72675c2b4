#include "sync/TRV_SyncScannerHP.h"

#include <chrono>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncScannerHPW.h"
#include "threads/TRV_Event.h"

namespace {

constexpr auto kQueueWait = std::chrono::milliseconds(100);
// A scan worker with nothing to compare sleeps until a pair is queued, the
// scan fails or the workers stop (each of which wakes it); the limit only
// bounds a wait nothing woke. An idle thread that woke ten times a second
// cost as much processor time as a few percent of a mirror's deletions.
constexpr auto kIdleWorkerWait = std::chrono::milliseconds(2000);

}  // namespace

TRV_SyncScannerHP::TRV_SyncScannerHP(TRV_SyncManager* manager, TRV_SyncOperation* operation, TRV_SyncReport* report)
    : TRV_SyncScanner(manager, operation, report)
{
}

TRV_SyncScannerHP::~TRV_SyncScannerHP()
{
    StopAll();
    StopScanWorkers();
    ClearScanQueue();
}

int TRV_SyncScannerHP::DoProcess(uint32_t* error)
{
    if (!StartScanWorkers()) {
        StopScanWorkers();
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ScanFailed = 0;
        m_ScanError = 0;
    }
    const auto& pairs = m_Manager->GetPairs();
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        if (GetStopEvent()->Wait(0) == 1)
            break;
        if (!ProcessSyncPair(i, pairs[i].first, pairs[i].second, error) ||
            !ProcessPendingScans(GetStopEvent(), error, true)) {
            StopScanWorkers();
            ClearScanQueue();
            return 0;
        }
    }
    StopScanWorkers();
    ClearScanQueue();
    if (GetStopEvent()->Wait(0) == 1) {
        *error = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    return 1;
}

int TRV_SyncScannerHP::ProcessDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* /*error*/)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(
            {context->Depth, context->Pair, context->Reversed, context->SourcePath, context->DestPath, context->Relative,
             context->SourceDevice, context->SourceInode, context->DestDevice, context->DestInode});
        ++m_Submitted;
        if (m_Submitted - m_Completed > m_MaxPending)
            m_MaxPending = m_Submitted - m_Completed;
    }
    m_Ready.notify_one();
    return 1;
}

int TRV_SyncScannerHP::ProcessPendingScans(TRV_Event* stopEvent, uint32_t* error, bool atEnd)
{
    if (stopEvent->Wait(0) == 1)
        return 1;
    for (;;) {
        tagTRV_SYNC_REQUEST request;
        bool taken = false;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            if (m_ScanFailed) {
                *error = m_ScanError;
                return 0;
            }
            // Woken by a directory queued, a failure, and the thread that
            // waits for the end by the last directory done (the scan's end
            // is then seen at once, not at the end of the wait), a worker by
            // the stop.
            if (m_Queue.empty())
                m_Ready.wait_for(lock, atEnd ? kQueueWait : kIdleWorkerWait, [this, atEnd] {
                    return !m_Queue.empty() || m_ScanFailed || (atEnd ? m_Completed >= m_Submitted : m_Stopping != 0);
                });
            if (!atEnd && m_Queue.empty() && m_Stopping)
                return 1;
            if (!m_Queue.empty()) {
                request = std::move(m_Queue.front());
                m_Queue.pop_front();
                taken = true;
            }
        }
        if (taken) {
            tagTRV_SYNC_CONTEXT context{nullptr,
                                        request.Depth,
                                        request.Pair,
                                        request.Reversed,
                                        request.SourcePath,
                                        request.DestPath,
                                        request.Relative,
                                        0,
                                        0,
                                        request.SourceDevice,
                                        request.SourceInode,
                                        request.DestDevice,
                                        request.DestInode};
            uint32_t compareError = 0;
            const int ok = CompareDirectories(&context, &compareError);
            std::lock_guard<std::mutex> lock(m_Lock);
            ++m_Completed;
            if (m_Completed >= m_Submitted && m_Queue.empty())
                m_Ready.notify_all();
            if (!ok) {
                // A comparison that must end the scan ends it for every
                // thread.
                if (!m_ScanFailed) {
                    m_ScanFailed = 1;
                    m_ScanError = compareError;
                }
                m_Ready.notify_all();
                *error = compareError;
                return 0;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_ScanFailed) {
                *error = m_ScanError;
                return 0;
            }
            if (m_Completed >= m_Submitted && m_Queue.empty())
                return 1;
        }
        if (stopEvent->Wait(0) == 1)
            return 1;
    }
}

int TRV_SyncScannerHP::StartScanWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopping = 0;
    }
    const uint32_t count = m_Operation->GetProcessOptions()->GetDirScanThreads();
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_SyncScannerHPW>(this);
        if (!worker->StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncScannerHP::StartScanWorkers: cannot create scan worker");
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_SyncScannerHP::StopScanWorkers()
{
    // Said under the lock: a worker about to wait sees it, one waiting is
    // woken.
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopping = 1;
    }
    for (auto& worker : m_Workers)
        worker->GetStopEvent()->Set();
    m_Ready.notify_all();
    for (auto& worker : m_Workers)
        worker->StopAll();
    m_Workers.clear();
    return 1;
}

int TRV_SyncScannerHP::ClearScanQueue()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue.clear();
    m_Submitted = 0;
    m_Completed = 0;
    return 1;
}

uint32_t TRV_SyncScannerHP::GetMaxPendingScans()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MaxPending;
}
