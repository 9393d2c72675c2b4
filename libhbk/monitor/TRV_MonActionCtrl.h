// TRV_MonActionCtrl: runs the monitor's actions on its own thread, so that
// the monitor goes on recording while earlier actions run. Actions wait in
// a ring of TRV_MON_MAX_PENDING_ACTIONS; a full ring refuses a new one
// (the manager then keeps its session and asks again). Owns the queued
// actions. SubmitAction runs on the host's thread, the actions on the
// controller's.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_MonAction;
class TRV_MonOperation;
class TRV_MonReport;

constexpr uint32_t TRV_MON_MAX_PENDING_ACTIONS = 100;

class TRV_MonActionCtrl : public TRV_ThreadObj {
public:
    TRV_MonActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_MonActionCtrl() override;
    TRV_MonActionCtrl(const TRV_MonActionCtrl&) = delete;
    TRV_MonActionCtrl& operator=(const TRV_MonActionCtrl&) = delete;

    int StartProcess();
    // Makes an action on a copy of the report and queues it; 0 (reported)
    // when the controller does not run or the queue is full.
    int SubmitAction(TRV_ActionCtrl* hostCtrl, const TRV_MonOperation* operation, TRV_MonReport* report);
    // Stops the thread (queued actions stay). 1.
    int StopAll();
    // Drops every queued action without running it. 1.
    int ClearAll();
    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    uint32_t GetProcessStatus() const { return m_Status.load(); }
    uint32_t GetSubmittedActions() const { return m_Submitted.load(); }
    uint32_t GetCompletedActions() const { return m_Completed.load(); }
    uint32_t GetPendingActions() { return m_Queue.Count(); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_Status{TRV_STATUS_IDLE};
    std::atomic<uint32_t> m_Submitted{0};
    std::atomic<uint32_t> m_Completed{0};
    TRV_FastDataQueue<TRV_MonAction*> m_Queue;
};
