#include "organize/TRV_HsmPreviewProcW.h"

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "organize/TRV_HsmLog.h"
#include "organize/TRV_HsmPreviewProc.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kQueueWait = 100;

tagTRV_HSM_ACTION_CONTEXT ProcContext(TRV_HsmPreviewProcW* worker, TRV_HsmPreviewProc* proc)
{
    tagTRV_HSM_ACTION_CONTEXT context;
    context.StopEvent = worker->GetStopEvent();
    context.DestTable = proc ? proc->GetDestTable() : nullptr;
    context.ProcessLog = proc ? proc->GetProcessLog() : nullptr;
    context.XattrsNotSet = proc ? proc->GetXattrsNotSet() : nullptr;
    context.ClassName = "TRV_HsmPreviewProcW";
    context.AllowVerify = 0;
    context.ExecuteErrorNamesCommand = 1;
    if (proc)
        context.AddSpace = [proc](uint64_t bytes) { proc->AddProcessSpace(bytes); };
    return context;
}

}  // namespace

TRV_HsmPreviewProcW::TRV_HsmPreviewProcW(TRV_HsmPreviewProc* proc) : m_Proc(proc), m_Runner(ProcContext(this, proc))
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && proc && m_Runner.IsValid() ? 1 : 0);
}

TRV_HsmPreviewProcW::~TRV_HsmPreviewProcW()
{
    Stop();
}

int TRV_HsmPreviewProcW::Start(int32_t index)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HsmPreviewProcW::Start: Already running");
        return 0;
    }
    m_Index = index;
    m_Status.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    if (!Lock("TRV_HsmPreviewProcW::Start", &error)) {
        m_Status.store(TRV_STATUS_IDLE);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start HSM preview process thread");
        return 0;
    }
    return 1;
}

int TRV_HsmPreviewProcW::Stop()
{
    if (m_Status.load() == TRV_STATUS_RUNNING)
        m_Status.store(TRV_STATUS_IDLE);
    Unlock(__FILE__);
    return 1;
}

void TRV_HsmPreviewProcW::Perform(tagTRV_HSM_PREVIEW_ACTION* action)
{
    tagTRV_HSM_SOURCE source;
    const TRV_HsmCommand* command = nullptr;
    std::string description;
    uint32_t code = 0;
    if (!m_Proc->ResolveAction(action, &source, &command, &description, &code)) {
        // Refused: counted and logged as a failed action, the run goes on.
        m_Proc->LogFailure(code, source.FullName, description);
        m_Proc->ReleaseAction(action, 0);
        return;
    }
    const uint64_t started = TRV_GetTickCountUs();
    tagTRV_HSM_OUTCOME outcome;
    const int done = m_Runner.Run(source, command, &outcome);
    TRV_HsmOperation* operation = m_Proc->GetOperation();
    if (operation->GetSaveProcessLog()) {
        const double seconds = static_cast<double>((TRV_GetTickCountUs() - started) / 1000) / 1000.0;
        const double speed = source.Size && seconds > 0 ? static_cast<double>(source.Size) / 1048576.0 / seconds : 0.0;
        m_Proc->GetHsmLog()->AddAction(m_Proc->GetNextActionId(), command->GetName(), command->GetActionType(),
                                       command->GetActionValue(), source.FullName.c_str(), source.Size, seconds,
                                       speed, done ? "READY" : "ERROR");
    }
    ++m_ActionCount;
    if (!done)
        m_Proc->LogFailure(outcome.StatusCode, outcome.ErrorObject, outcome.Description);
    m_Proc->ReleaseAction(action, done);
}

uint32_t TRV_HsmPreviewProcW::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        tagTRV_HSM_PREVIEW_ACTION* action = nullptr;
        if (!m_Proc->GetWorkerQueue()->PopItem(&action, kQueueWait) || !action)
            continue;
        if (action->EntryType == 0)
            break;
        Perform(action);
        if (m_Proc->GetAbortEvent()->Wait(0) == TRV_WAIT_OBJECT)
            break;
        m_Proc->GetPauseEvent()->Wait(TRV_INFINITE);
    }
    m_Runner.End();
    m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}
