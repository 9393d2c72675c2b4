#include "monitor/TRV_MonActionCtrl.h"

#include <cinttypes>
#include <new>

#include "core/TRV_Reporter.h"
#include "monitor/TRV_MonAction.h"

namespace {

// Milliseconds the thread waits for an action before it looks at its stop
// event again.
constexpr uint32_t kActionWait = 100;

}  // namespace

TRV_MonActionCtrl::TRV_MonActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Queue(TRV_MON_MAX_PENDING_ACTIONS)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_Queue.IsObjectValid());
}

TRV_MonActionCtrl::~TRV_MonActionCtrl()
{
    StopAll();
    ClearAll();
}

int TRV_MonActionCtrl::StartProcess()
{
    if (m_Status.load() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::StartProcess: already running");
        return 0;
    }
    m_Submitted.store(0);
    m_Completed.store(0);
    m_Status.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    if (!Lock("TRV_MonActionCtrl::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::StartProcess: Cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_MonActionCtrl::SubmitAction(TRV_ActionCtrl* hostCtrl, const TRV_MonOperation* operation,
                                    TRV_MonReport* report)
{
    if (m_Status.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::SubmitAction: action controller is not running");
        return 0;
    }
    const uint32_t pending = m_Queue.Count();
    if (pending >= TRV_MON_MAX_PENDING_ACTIONS) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::SubmitAction: Too many pending actions (%" PRIu32 ")",
                   pending);
        return 0;
    }
    auto* action = new (std::nothrow) TRV_MonAction(m_Config, m_UserConfig, m_Params);
    if (!action || !action->IsObjectValid()) {
        delete action;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::SubmitAction: cannot create action object");
        return 0;
    }
    if (!action->Init(hostCtrl, operation, report)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::SubmitAction: cannot init action object");
        delete action;
        return 0;
    }
    if (!m_Queue.PushItem(action)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonActionCtrl::SubmitAction: Too many pending actions (%" PRIu32 ")",
                   m_Queue.Count());
        delete action;
        return 0;
    }
    m_Submitted.fetch_add(1);
    return 1;
}

uint32_t TRV_MonActionCtrl::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != 1) {
        TRV_MonAction* action = nullptr;
        if (!m_Queue.PopItem(&action, kActionWait) || !action)
            continue;
        action->Execute();
        delete action;
        m_Completed.fetch_add(1);
    }
    m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}

int TRV_MonActionCtrl::StopAll()
{
    if (m_Status.load() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    if (m_Status.load() == TRV_STATUS_RUNNING)
        m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}

int TRV_MonActionCtrl::ClearAll()
{
    TRV_MonAction* action = nullptr;
    while (m_Queue.PopItem(&action, 0)) {
        delete action;
        action = nullptr;
    }
    return 1;
}
