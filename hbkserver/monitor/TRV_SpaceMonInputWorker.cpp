/*
 * Worker thread that measures check records: it pops a record pointer from the controller's input
 * queue, asks the volume for its figures, writes them into the record and pushes the same pointer
 * on to the result queue. Nothing is copied, so the record itself carries the result, and
 * CheckState is stored last to mark it as measured. StartProcess needs the idle status, which
 * StopAll restores.
 */
#include "monitor/TRV_SpaceMonInputWorker.h"

#include <atomic>

#include "core/TRV_Reporter.h"
#include "fs/TRV_VolumeSpace.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kInputIdle = 10;
constexpr uint32_t kInputRunning = 11;
constexpr uint32_t kInputFailed = 0;
constexpr uint32_t kInputQueueWait = 100;

void InputClearFigures(tagTRV_SPACE_MONITOR* record)
{
    record->TotalSpace = 0;
    record->FreeSpace = 0;
    record->FreePercent = 0;
    record->ReadOnly = 0;
}

double InputElapsedMs(uint64_t startUs)
{
    return static_cast<double>(TRV_GetTickCountUs() - startUs) / 1000.0;
}

}  // namespace

TRV_SpaceMonInputWorker::TRV_SpaceMonInputWorker(TRV_SpaceMonCtrl* controller)
    : m_Controller(controller), m_ProcessStatus(kInputIdle)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && controller ? 1 : 0);
}

TRV_SpaceMonInputWorker::~TRV_SpaceMonInputWorker()
{
    StopAll();
}

int TRV_SpaceMonInputWorker::StartProcess()
{
    if (m_ProcessStatus.load() != kInputIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonInputWorker::StartProcess: already running.");
        return 0;
    }
    m_ProcessStatus.store(kInputRunning);
    uint32_t error = 0;
    if (!Lock("TRV_SpaceMonInputWorker::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonInputWorker::StartProcess: Cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        // The status stays at failed (0), so another start is refused until StopAll has set it
        // back to idle.
        m_ProcessStatus.store(kInputFailed);
        return 0;
    }
    return 1;
}

int TRV_SpaceMonInputWorker::StopAll()
{
    Unlock(__FILE__);
    m_ProcessStatus.store(kInputIdle);
    return 1;
}

void TRV_SpaceMonInputWorker::MeasureRecord(tagTRV_SPACE_MONITOR* record)
{
    const uint32_t timeout = m_Controller ? m_Controller->GetVolumeTimeout() : 5000;
    tagTRV_VOLUME_SPACE space{};
    // Any nonzero value means "not failed yet" here; a failed first call sets 0, which skips the
    // second call.
    uint32_t state = TRV_SPACEMON_CHECK_QUEUED;
    // The volume's state only when the record has no size yet (the first
    // check after a rebuild, or after a failed one).
    if (record->TotalSpace == 0) {
        const uint64_t start = TRV_GetTickCountUs();
        if (TRV_GetVolumeSpace(record->Path, timeout, &space, &record->ErrorCode)) {
            record->ReadOnly = space.ReadOnly;
        } else {
            state = 0;
            // Zeroing TotalSpace also sends the next check through the two-call path again, which
            // rereads ReadOnly.
            InputClearFigures(record);
        }
        record->CheckDuration = InputElapsedMs(start);
    }
    if (state != 0) {
        const uint64_t start = TRV_GetTickCountUs();
        // A volume that reports no size counts as failed, which also keeps the division below away
        // from zero. With 200 bytes in total and 50 free, FreePercent becomes 25.0.
        if (TRV_GetVolumeSpace(record->Path, timeout, &space, &record->ErrorCode) && space.TotalBytes > 0) {
            record->TotalSpace = space.TotalBytes;
            record->FreeSpace = space.FreeBytes;
            record->FreePercent =
                static_cast<double>(space.FreeBytes) / static_cast<double>(space.TotalBytes) * 100.0;
            state = 1;
        } else {
            state = 0;
            InputClearFigures(record);
        }
        // Overwrites the first call's time, so a check that made two calls keeps the duration of
        // the second.
        record->CheckDuration = InputElapsedMs(start);
    }
    record->CheckTime = TRV_GetAbsTime() / 10000000ULL;
    // The controller looks at the state of records it does not hold.
    std::atomic_ref<uint32_t>(record->CheckState).store(state, std::memory_order_release);
}

uint32_t TRV_SpaceMonInputWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    if (stop->Wait(0) == 1)
        return 0;
    auto* input = m_Controller->GetInputQueue();
    auto* results = m_Controller->GetResultQueue();
    while (stop->Wait(0) != 1) {
        tagTRV_SPACE_MONITOR* record = nullptr;
        // The bounded wait lets the loop look at the stop event again while the queue stays empty.
        if (!input->PopItem(&record, kInputQueueWait) || !record)
            continue;
        MeasureRecord(record);
        // A full result queue drops the record: it goes back to idle so
        // that the controller schedules it again.
        if (!results->PushItem(record)) {
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SpaceMonInputWorker::ThreadFunc: result queue full, check dropped - %s", record->Path);
            std::atomic_ref<uint32_t>(record->CheckState).store(TRV_SPACEMON_CHECK_IDLE, std::memory_order_release);
        }
    }
    return 0;
}
