/*
 * Runs one upload thread that pulls tasks from the manager, sends each over the worker's own
 * connection and hands the outcome back. Connect has to succeed before Start, since UploadFile
 * fails a task when there is no transport. While a file is being sent, byte counts reach the
 * manager through OnUploadProgress; ReleaseTask then closes the task whatever its result.
 */
#include "rts/TRV_ScopyWorker.h"

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetTransport.h"
#include "rts/TRV_ScopyManager.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kScopyWait = 100;
constexpr uint32_t kScopyBlock = 1024 * 1024;

}  // namespace

TRV_ScopyWorker::TRV_ScopyWorker(TRV_ScopyManager* manager) : m_Manager(manager)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid());
}

TRV_ScopyWorker::~TRV_ScopyWorker()
{
    Stop();
}

int TRV_ScopyWorker::Connect(uint32_t* error)
{
    m_Transfer.Disconnect();
    return m_Manager->ConnectToServer(&m_Transfer, error);
}

int TRV_ScopyWorker::Start()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ScopyWorker::Start: Already running");
        return 0;
    }
    // Set before the thread starts: ThreadFunc writes the final status itself, and an assignment
    // after Lock could overwrite it.
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_ScopyWorker::Start", &error)) {
        m_Status = TRV_STATUS_IDLE;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyWorker::Start: Cannot start process thread");
        return 0;
    }
    return 1;
}

int TRV_ScopyWorker::Stop()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        m_Status = TRV_STATUS_IDLE;
        Unlock(__FILE__);
    }
    m_Transfer.Disconnect();
    return 1;
}

uint32_t TRV_ScopyWorker::ThreadFunc()
{
    while (GetStopEvent()->Wait(0) != 1) {
        tagTRV_SCOPY_TASK task;
        // A wait that brings no task goes back to the loop head, so the stop event is looked at
        // again.
        if (!m_Manager->GetNextTask(kScopyWait, &task))
            continue;
        uint32_t error = 0;
        const int ok = UploadFile(task, &error);
        m_Manager->ReleaseTask(task, ok, error);
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

void TRV_ScopyWorker::OnUploadProgress(uint64_t done, uint64_t, void* data)
{
    auto* self = static_cast<TRV_ScopyWorker*>(data);
    // The transport reports running totals but the manager adds, so only the growth is passed on:
    // totals of 1 MiB and then 1.5 MiB add 1 MiB and 0.5 MiB.
    const uint64_t step = done - self->m_Reported;
    self->m_Reported = done;
    self->m_Manager->AddSpace(step, step);
}

int TRV_ScopyWorker::UploadFile(const tagTRV_SCOPY_TASK& task, uint32_t* error)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        *error = TRV_ERR_INVALID;
        m_Manager->AddProcessError("Cannot Copy File", task.Local.c_str(), *error);
        return 0;
    }
    m_Reported = 0;
    if (transport->UploadFileEx(task.Local.c_str(), task.Remote.c_str(), kScopyBlock, m_Manager->GetOverwriteMode(),
                                error, GetStopEvent(), &TRV_ScopyWorker::OnUploadProgress, this))
        return 1;
    // A file the overwrite mode keeps also returns 0 but is no process error; the code handed to
    // ReleaseTask tells the two apart.
    if (*error != TRV_ERR_ALREADY_EXISTS)
        m_Manager->AddProcessError("Cannot Copy File", task.Local.c_str(), *error);
    return 0;
}
