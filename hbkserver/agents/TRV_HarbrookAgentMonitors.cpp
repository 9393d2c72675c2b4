// TRV_HarbrookAgent: the change monitor tasks, the SMART report and the
// space monitors.
#include "agents/TRV_HarbrookAgent.h"

#include <memory>
#include <mutex>

#include "monitor/TRV_MonManager.h"
#include "tasks/TRV_TaskRef.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_SmartInterface.h"
#include "monitors/TRV_SmartReport.h"
#include "core/TRV_Reporter.h"
#include "monitors/TRV_SpaceMon.h"
#include "threads/TRV_Event.h"

// Serves two kinds of monitors and the disks' SMART report to the client. Change monitors run as
// tasks: FindMonitor turns a task id into a task reference and its monitor, whose session and
// report are read while holding the monitor's own event. Space monitors live in the user
// configuration, so those methods take its lock, and the ones that change the list refresh the
// statuses and save before the lock is released. Each method checks the caller's rights through
// Allow before anything else. Objects for the client are built in a unique_ptr and handed over
// only once they are filled.
int TRV_HarbrookAgent::GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId,
                                        uint32_t* stopId, double* changeRate, uint32_t* sActions,
                                        uint32_t* cActions, uint32_t* pActions)
{
    if (!Allow())
        return 0;
    // Declared at method level so that the reference outlives the last use of monitor below.
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    *status = task->GetStatus();
    {
        // The report and the session change under the monitor's lock.
        TRV_Event* lock = monitor->GetReady();
        // The event serves as a lock: Wait takes it and Set gives it back. No guard object does
        // this, so a return added between the two would leave it taken and block the next one to
        // wait.
        lock->Wait(TRV_INFINITE);
        *sessionId = monitor->GetSessionId();
        // Read in the same hold as the session id, so that the start and stop ids belong to the
        // session returned with them. The rate and the action counters are read after the release
        // and may be slightly newer.
        monitor->GetChangeWindow(startId, stopId);
        lock->Set();
    }
    *changeRate = monitor->GetFilesPerSec();
    TRV_MonActionCtrl* actions = monitor->GetMonActionCtrl();
    *sActions = actions->GetSubmittedActions();
    *cActions = actions->GetCompletedActions();
    *pActions = actions->GetPendingActions();
    return 1;
}

int TRV_HarbrookAgent::GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count,
                                         TRV_ConfigObj** changeListObj)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    // The object is created and checked before the event is taken, so these failure paths have
    // nothing to release.
    auto object = std::make_unique<TRV_ConfigObj>("ChangeListObj", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create change list object");
        return 0;
    }
    TRV_Event* lock = monitor->GetReady();
    lock->Wait(TRV_INFINITE);
    // The result is only stored here and tested after Set; returning at once on a failure would
    // keep the event taken.
    const int result = monitor->GetMonReport()->GetChanges(start, count, object.get());
    lock->Set();
    if (!result)
        return 0;
    *changeListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ResetMonitor(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    // 0 while the monitor's actions wait for room: the session is kept.
    return monitor->Reset();
}

int TRV_HarbrookAgent::GetSmartReportObj(TRV_ConfigObj** reportObj)
{
    if (!Allow())
        return 0;
    TRV_SmartInterface smart;
    TRV_SmartReport report;
    // Gives up only when the read failed and left no failure text. A failed read with a text goes
    // on and is answered with 1, so a client has to look inside the report to learn that the disks
    // could not be read.
    if (!smart.GetSmartReport(&report) && !report.GetFailure()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSmartReportObj: Cannot read the disks' S.M.A.R.T. report");
        return 0;
    }
    // A report that could not be read goes back with its reason, for the
    // client to show.
    auto object = std::make_unique<TRV_ConfigObj>("SmartReport", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSmartReportObj: Cannot create report object");
        return 0;
    }
    if (!report.Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSmartReportObj: Cannot serialize report object");
        return 0;
    }
    *reportObj = object.release();
    return 1;
}

// Any nonzero addRunTimeData counts as 1, so 5 asks for the same as 1. The object is created
// before the lock is taken, which keeps the time under the lock to the serialization itself.
int TRV_HarbrookAgent::GetSpaceMonitorListObj(TRV_ConfigObj** spaceMonListObj, uint32_t addRunTimeData)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("SpaceMonList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSpaceMonListObj: cannot create space monitor list config object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetSpaceMonitors()->Serialize(object.get(), addRunTimeData ? 1 : 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSpaceMonListObj: cannot serialize space monitor list");
        return 0;
    }
    *spaceMonListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetSpaceMonitorsStatusObj(TRV_ConfigObj** spaceMonitorsStatusObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("MonitorsStatus", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetSpaceMonitors()->BuildStatusList(object.get()))
        return 0;
    *spaceMonitorsStatusObj = object.release();
    return 1;
}

// Returns the result of the save, so 0 can also mean that the monitor was added in memory but the
// configuration was not written. A null object is refused before the list is touched.
int TRV_HarbrookAgent::AddSpaceMonitorObj(TRV_ConfigObj* spaceMonObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!spaceMonObj || !m_UserConfig->GetSpaceMonitors()->AddMonitor(spaceMonObj))
        return 0;
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::SetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj* spaceMonObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!spaceMonObj || !m_UserConfig->GetSpaceMonitors()->SetMonitor(monitorId, spaceMonObj))
        return 0;
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

// An unknown id is an error here, while EnableSpaceMonitor lets it pass as a success. The monitor
// belongs to the list, so the lock is held until it has been serialized.
int TRV_HarbrookAgent::GetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj** spaceMonObj, uint32_t addRunTimeData)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMon* monitor = nullptr;
    if (!m_UserConfig->GetSpaceMonitors()->GetMonitor(monitorId, &monitor) || !monitor) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSpaceMonitorObj: invalid monitor id - %lu",
                   static_cast<unsigned long>(monitorId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("SpaceMon", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSpaceMonitorObj: cannot create space monitor config object");
        return 0;
    }
    if (!monitor->Serialize(object.get(), addRunTimeData ? 1 : 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetSpaceMonitorObj: cannot serialize space monitor - %lu",
                   static_cast<unsigned long>(monitorId));
        return 0;
    }
    *spaceMonObj = object.release();
    return 1;
}

// Returns 1 without saving when MoveItemUp reports no move. The result therefore tells that the
// request was accepted, not that the order changed.
int TRV_HarbrookAgent::MoveSpaceMonitorUp(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->MoveItemUp(monitorId)) {
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
        return SaveUserConfigLocked();
    }
    return 1;
}

int TRV_HarbrookAgent::MoveSpaceMonitorDown(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->MoveItemDown(monitorId)) {
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
        return SaveUserConfigLocked();
    }
    return 1;
}

int TRV_HarbrookAgent::EnableSpaceMonitor(uint32_t monitorId, uint32_t enable)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMon* monitor = nullptr;
    // An unknown id is answered with 1, and neither the statuses nor the file are touched.
    if (!m_UserConfig->GetSpaceMonitors()->GetMonitor(monitorId, &monitor) || !monitor)
        return 1;
    monitor->SetEnabled(enable ? 1 : 0);
    // Only switching off sets a status directly. Switching on leaves the old value in place until
    // UpdateMonitorsStatus runs below, so that call has to stay after this step.
    if (!enable)
        monitor->SetStatus(10);
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

// Applies the change of EnableSpaceMonitor to the whole list under one lock and with one save.
// *monitorCount is the length of the list, not the number of monitors that changed. An empty list
// gives 0 and, unlike EnableAllJobs, is still saved.
int TRV_HarbrookAgent::EnableAllSpaceMonitors(uint32_t enable, uint32_t* monitorCount)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMonList* monitors = m_UserConfig->GetSpaceMonitors();
    for (auto* node = monitors->GetHead(); node; node = node->m_Next) {
        node->m_Item->SetEnabled(enable ? 1 : 0);
        if (!enable)
            node->m_Item->SetStatus(10);
    }
    *monitorCount = monitors->Count();
    monitors->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

// The configuration is saved whether or not the id was found, and only the save decides the
// result: deleting an unknown id returns 1 when the file could be written.
int TRV_HarbrookAgent::DeleteSpaceMonitor(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->DeleteMonitor(monitorId))
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::DeleteAllSpaceMonitors()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // ClearAll comes first so that the status refresh sees the emptied list; the save then stores
    // it. An already empty list goes through the same steps.
    m_UserConfig->GetSpaceMonitors()->ClearAll();
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}
