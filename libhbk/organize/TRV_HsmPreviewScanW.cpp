#include "organize/TRV_HsmPreviewScanW.h"

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "organize/TRV_HsmActionRunner.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kQueueWait = 100;

}  // namespace

TRV_HsmPreviewScanW::TRV_HsmPreviewScanW(TRV_HsmPreviewScan* scan) : m_Scan(scan)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && scan ? 1 : 0);
}

TRV_HsmPreviewScanW::~TRV_HsmPreviewScanW()
{
    Stop();
}

int TRV_HsmPreviewScanW::Start(int32_t index)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HsmPreviewScanW::Start: Already running");
        return 0;
    }
    m_Index = index;
    m_Status.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    if (!Lock("TRV_HsmPreviewScanW::Start", &error)) {
        m_Status.store(TRV_STATUS_IDLE);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file scanning thread");
        return 0;
    }
    return 1;
}

int TRV_HsmPreviewScanW::Stop()
{
    if (m_Status.load() == TRV_STATUS_RUNNING)
        m_Status.store(TRV_STATUS_IDLE);
    Unlock(__FILE__);
    return 1;
}

uint32_t TRV_HsmPreviewScanW::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_FileTask* task = nullptr;
        if (!m_Scan->m_Pool.Work()->PopItem(&task, kQueueWait) || !task)
            continue;
        if (task->GetTaskType() == TRV_FILE_TASK_CANCEL) {
            delete task;
            break;
        }
        m_Scan->ReleaseTask(task, TRV_HsmActionRunner::FindCommand(&m_Scan->m_Operation, task, stop));
        m_Scan->m_PauseEvent.Wait(TRV_INFINITE);
    }
    m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}
