#include "monitor/TRV_SpaceMonCtrl.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_DiskVolumeList.h"
#include "monitor/TRV_SpaceMonInputWorker.h"
#include "monitor/TRV_SpaceMonOutputTask.h"
#include "monitor/TRV_SpaceMonOutputWorker.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "monitors/TRV_SpaceMonList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "service/TRV_HarbrookCtrl.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_ReportActionList.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kCtrlIdle = 10;
constexpr uint32_t kCtrlRunning = 11;
constexpr uint32_t kCtrlFinished = 1;
constexpr uint32_t kCtrlFailed = 0;
constexpr uint32_t kCtrlLoopWait = 100;
constexpr uint32_t kCtrlRecordQueue = 64;
// Volume calls of the input workers end after this long (ms).
constexpr uint32_t kCtrlDefaultVolumeTimeout = 5000;
// The time rules' operator "today".
constexpr uint32_t kCtrlOpToday = 14;
constexpr double kCtrlGiB = 1073741824.0;
constexpr double kCtrlMiB = 1048576.0;

uint64_t CtrlNowSeconds()
{
    return TRV_GetAbsTime() / 10000000ULL;
}

// Task states in which a command's task is still its own: running, or
// waiting to be continued.
constexpr uint32_t kCtrlTaskRunning = 11;
bool CtrlIsResumable(uint32_t status)
{
    return status == 10 || status == 12 || status == 14;
}

}  // namespace

TRV_SpaceMonCtrl::TRV_SpaceMonCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HarbrookCtrl* controller)
    : m_Config(config), m_UserConfig(userConfig), m_Controller(controller),
      m_Monitors(userConfig ? userConfig->GetSpaceMonitors() : nullptr), m_ProcessStatus(kCtrlIdle),
      m_LastMonitorsStatus(TRV_NO_ID), m_InputWorkerCount(1), m_OutputWorkerCount(1), m_Records(nullptr),
      m_RecordCount(0), m_InputQueue(kCtrlRecordQueue), m_ResultQueue(kCtrlRecordQueue), m_InputWorkers(1),
      m_OutputWorkers(1), m_OutputQueue(TRV_SPACEMON_OUTPUT_QUEUE), m_Submitted(0), m_Completed(0),
      m_VolumeTimeout(kCtrlDefaultVolumeTimeout)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_UserConfig && m_Monitors ? 1 : 0);
}

TRV_SpaceMonCtrl::~TRV_SpaceMonCtrl()
{
    StopAll();
}

uint32_t TRV_SpaceMonCtrl::GetCompletedCount()
{
    std::lock_guard<std::mutex> guard(m_CounterLock);
    return m_Completed;
}

// ---- start and stop

int TRV_SpaceMonCtrl::CreateDefaultMonitors()
{
    TRV_DiskVolumeList volumes;
    if (!volumes.Update())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_Monitors->Count() != 0)
        return 1;
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        const TRV_DiskVolume* volume = node->m_Item;
        if (!volume || volume->GetType() != TRV_VOLUME_LOCAL)
            continue;
        auto monitor = std::make_unique<TRV_SpaceMon>();
        const std::string name = TRV_FormatString("Disk %s Monitor", volume->GetPath());
        if (!monitor->SetName(name.c_str()) || !monitor->SetPath(volume->GetPath()))
            continue;
        if (m_Monitors->AddMonitor(monitor.get()))
            monitor.release();
    }
    m_Monitors->UpdateMonitorsStatus();
    return 1;
}

int TRV_SpaceMonCtrl::StartProcess(int createDefaults, uint32_t inputWorkers, uint32_t outputWorkers)
{
    if (m_ProcessStatus.load() != kCtrlIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::StartProcess: already running.");
        return 0;
    }
    if (createDefaults) {
        bool empty = false;
        {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            empty = m_Monitors->Count() == 0;
        }
        if (empty && !CreateDefaultMonitors())
            return 0;
    }
    m_InputWorkerCount = inputWorkers ? inputWorkers : 1;
    m_OutputWorkerCount = outputWorkers ? outputWorkers : 1;
    m_ProcessStatus.store(kCtrlRunning);
    uint32_t error = 0;
    if (!Lock("TRV_SpaceMonCtrl::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::StartProcess: Cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus.store(kCtrlFailed);
        return 0;
    }
    return 1;
}

int TRV_SpaceMonCtrl::StopAll()
{
    Unlock(__FILE__);
    m_ProcessStatus.store(kCtrlIdle);
    StopInputWorkers();
    StopOutputWorkers();
    ClearQueues();
    return 1;
}

uint32_t TRV_SpaceMonCtrl::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(kCtrlLoopWait) != 1) {
        uint32_t stamp = 0;
        {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            stamp = m_Monitors->GetMonitorsStatus();
        }
        if (stamp != m_LastMonitorsStatus) {
            m_LastMonitorsStatus = stamp;
            if (!RestartMonitors()) {
                m_ProcessStatus.store(kCtrlFailed);
                return 1;
            }
        }
        const uint64_t now = CtrlNowSeconds();
        UpdateMonitors(now);
        ProcessMonitorUpdates(now);
        if (m_OutputQueue.Count() > 0 && m_OutputWorkers.Count() == 0) {
            StartOutputWorkers();
        } else if (GetCompletedCount() == m_Submitted.load() && m_OutputQueue.Count() == 0 &&
                   m_OutputWorkers.Count() > 0) {
            StopOutputWorkers();
        }
    }
    m_ProcessStatus.store(kCtrlFinished);
    return 0;
}

// ---- check records

int TRV_SpaceMonCtrl::RestartMonitors()
{
    StopInputWorkers();
    ClearQueues();
    if (!InitMonitors())
        return 0;
    return m_RecordCount ? StartInputWorkers() : 1;
}

int TRV_SpaceMonCtrl::InitMonitors()
{
    FreeMonitorRecords();
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    const uint32_t count = m_Monitors->GetActiveMonitorCount();
    if (count == 0)
        return 1;
    if (!m_InputQueue.Setup(2 * count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot setup input queue");
        return 0;
    }
    if (!m_ResultQueue.Setup(2 * count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot setup output queue");
        return 0;
    }
    m_Records = new (std::nothrow) tagTRV_SPACE_MONITOR[count];
    if (!m_Records) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(count * sizeof(tagTRV_SPACE_MONITOR)));
        return 0;
    }
    memset(m_Records, 0, count * sizeof(tagTRV_SPACE_MONITOR));
    uint32_t index = 0;
    for (auto* node = m_Monitors->GetHead(); node && index < count; node = node->m_Next) {
        TRV_SpaceMon* monitor = node->m_Item;
        if (!monitor || !monitor->IsEnabled())
            continue;
        tagTRV_SPACE_MONITOR* record = &m_Records[index++];
        record->Active = 1;
        record->MonitorId = monitor->GetMonitorId();
        record->CheckInterval = monitor->GetFrequency();
        record->CheckState = TRV_SPACEMON_CHECK_IDLE;
        record->LastResult = TRV_SPACEMON_CHECK_IDLE;
        TRV_StrnCpy(record->Path, monitor->GetPath(), sizeof(record->Path));
        m_RecordCount = index;
        if (monitor->GetAnalyzeDiskSpace() && !CheckAnalysisCommand(monitor))
            return 0;
    }
    m_RecordCount = index;
    return 1;
}

int TRV_SpaceMonCtrl::CheckAnalysisCommand(TRV_SpaceMon* monitor)
{
    TRV_CommandList* commands = m_UserConfig->GetCommandList();
    TRV_CommandInfo* info = nullptr;
    if (monitor->GetAnalyzeCommandId() != TRV_NO_ID && commands->GetCommandInfo(monitor->GetAnalyzeCommandId(), &info) &&
        info)
        return 1;
    const std::string name = TRV_FormatString("%s Analysis Command", monitor->GetName());
    if (commands->GetCommandInfo(name.c_str(), &info) && info) {
        monitor->SetAnalyzeCommandId(info->GetId());
        return 1;
    }
    uint32_t id = TRV_NO_ID;
    if (!commands->AddCommand(name.c_str(), TRV_CMD_ANALYZE, &id, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot create analysis command for monitor - %s",
                   monitor->GetName());
        return 0;
    }
    if (!commands->GetCommandInfo(id, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot get analysis command for monitor - %s",
                   monitor->GetName());
        return 0;
    }
    TRV_Command command(m_UserConfig);
    if (!commands->LoadCommand(info, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot load analysis command for monitor - %s",
                   monitor->GetName());
        return 0;
    }
    if (!command.AddInputDir(monitor->GetPath()) || !commands->SaveCommand(&command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::InitMonitors: cannot save analysis command for monitor - %s",
                   monitor->GetName());
        return 0;
    }
    monitor->SetAnalyzeCommandId(id);
    monitor->SetAnalyzeCommandName(name.c_str());
    TRV_REPORT(TRV_LEVEL_INFO, "%s - Analysis command created", monitor->GetName());
    return 1;
}

int TRV_SpaceMonCtrl::UpdateMonitors(uint64_t now)
{
    for (uint32_t i = 0; i < m_RecordCount; ++i) {
        tagTRV_SPACE_MONITOR* record = &m_Records[i];
        std::atomic_ref<uint32_t> state(record->CheckState);
        if (!record->Active || state.load(std::memory_order_acquire) != TRV_SPACEMON_CHECK_IDLE ||
            record->CheckTime >= now)
            continue;
        const uint32_t interval =
            record->LastResult == 0 && record->CheckDuration > TRV_SPACEMON_SLOW_CHECK ? TRV_SPACEMON_SLOW_RETRY
                                                                                    : record->CheckInterval;
        if (now - record->CheckTime < interval)
            continue;
        // The record is queued only once the queue has taken it: a record
        // the queue refused stays idle and is offered again next pass.
        state.store(TRV_SPACEMON_CHECK_QUEUED, std::memory_order_relaxed);
        if (!m_InputQueue.PushItem(record)) {
            state.store(TRV_SPACEMON_CHECK_IDLE, std::memory_order_relaxed);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::UpdateMonitors: input queue overflow");
            return 0;
        }
    }
    return 1;
}

int TRV_SpaceMonCtrl::ProcessMonitorUpdates(uint64_t now)
{
    if (m_RecordCount == 0)
        return 1;
    // Analyses are started once the lock is released (starting a command
    // takes the same lock).
    std::vector<std::string> analyses;
    std::vector<std::pair<std::string, TRV_SpaceMonOutputTask*>> firedWithAnalysis;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        tagTRV_SPACE_MONITOR* record = nullptr;
        while (m_ResultQueue.PopItem(&record, 0) && record) {
            const uint32_t result = std::atomic_ref<uint32_t>(record->CheckState).load() == 1 ? 1 : 0;
            TRV_SpaceMon* monitor = nullptr;
            if (m_Monitors->GetMonitor(record->MonitorId, &monitor) && monitor) {
                monitor->SetStatus(result);
                monitor->SetUpdateTime(record->CheckTime);
                monitor->SetTotalDiskSpace(record->TotalSpace);
                monitor->SetFreeDiskSpace(record->FreeSpace);
                monitor->SetFreeSpacePercent(record->FreePercent);
                monitor->SetReadOnly(record->ReadOnly);

                const bool measured = record->TotalSpace != 0;
                if (measured && !record->ReadOnly && m_UserConfig->GetDiskSpaceError() > record->FreePercent) {
                    monitor->SetRepStatus(TRV_SPACEMON_REP_ERROR);
                    monitor->SetStatusString("Error");
                } else if (measured && !record->ReadOnly &&
                           m_UserConfig->GetDiskSpaceWarning() > record->FreePercent) {
                    monitor->SetRepStatus(TRV_SPACEMON_REP_WARNING);
                    monitor->SetStatusString("Warning");
                } else if (measured) {
                    monitor->SetRepStatus(TRV_SPACEMON_REP_NORMAL);
                    monitor->SetStatusString("Normal");
                } else {
                    monitor->SetRepStatus(TRV_SPACEMON_REP_OFFLINE);
                    monitor->SetStatusString("Offline");
                }

                if (result == 0) {
                    monitor->AddError();
                    if (monitor->GetAutoDisable() && monitor->GetErrorCount() >= monitor->GetMaxErrorCount()) {
                        monitor->SetEnabled(0);
                        monitor->SetErrorCount(0);
                        record->Active = 0;
                    }
                } else {
                    monitor->SetErrorCount(0);
                }

                TRV_SpaceMonAction* action =
                    result == 1 && monitor->GetActionCount() ? CheckMonitorActions(monitor) : nullptr;
                if (action) {
                    monitor->SetRepStatus(action->GetRepStatus());
                    const char* text = action->GetRepStatusString();
                    monitor->SetStatusString(text && *text ? text
                                             : action->GetRepStatus() == TRV_SPACEMON_REP_WARNING ? "Warning"
                                                                                                  : "Error");
                    if (CheckActionRepeat(monitor, action, now)) {
                        // A fired action of a monitor whose analysis ran
                        // before starts a new one; the notification
                        // compares its report with the previous one.
                        const bool analyse = monitor->GetAnalyzeDiskSpace() &&
                                             monitor->GetAnalyzeCommandId() != TRV_NO_ID &&
                                             monitor->GetLastAnalyzeTime() != 0;
                        if (analyse) {
                            monitor->SetLastAnalyzeTime(now);
                            auto* task = new (std::nothrow) TRV_SpaceMonOutputTask();
                            if (!task) {
                                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot create output task object");
                            } else {
                                task->SetActionId(action->GetActionId());
                                if (!task->SetMonitor(monitor)) {
                                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot copy space monitor object");
                                    delete task;
                                } else {
                                    firedWithAnalysis.emplace_back(monitor->GetAnalyzeCommandName(), task);
                                }
                            }
                        } else {
                            AddOutputTask(monitor, action);
                        }
                    }
                }

                // F27: the analysis frequency is in hours.
                if (result == 1 && monitor->GetAnalyzeDiskSpace() && monitor->GetAnalyzeCommandId() != TRV_NO_ID &&
                    (monitor->GetLastAnalyzeTime() == 0 ||
                     (now > monitor->GetLastAnalyzeTime() &&
                      (now - monitor->GetLastAnalyzeTime()) / 3600 >= monitor->GetAnalyzeFrequency()))) {
                    analyses.emplace_back(monitor->GetAnalyzeCommandName());
                    monitor->SetLastAnalyzeTime(now);
                }
            }
            record->LastResult = result;
            std::atomic_ref<uint32_t>(record->CheckState).store(TRV_SPACEMON_CHECK_IDLE, std::memory_order_release);
        }
    }
    for (const std::string& name : analyses)
        StartCommandByName(name.c_str());
    for (auto& [name, task] : firedWithAnalysis) {
        TRV_SpaceMonAction* copy = nullptr;
        if (task->GetMonitor()->GetAction(task->GetActionId(), &copy) && copy)
            copy->SetAnalyzeTaskId(StartCommandByName(name.c_str()));
        if (!m_OutputQueue.PushItem(task)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot add output task to the queue");
            delete task;
            continue;
        }
        m_Submitted.fetch_add(1);
    }
    return 1;
}

TRV_SpaceMonAction* TRV_SpaceMonCtrl::CheckMonitorActions(TRV_SpaceMon* monitor)
{
    for (auto* node = monitor->GetActionList()->GetHead(); node; node = node->m_Next) {
        TRV_SpaceMonAction* action = node->m_Item;
        if (!action)
            continue;
        double value = 0;
        switch (action->GetCondUnits()) {
        case TRV_SPACEMON_UNIT_PERCENT:
            value = monitor->GetFreeSpacePercent();
            break;
        case TRV_SPACEMON_UNIT_GB:
            value = static_cast<double>(monitor->GetFreeDiskSpace()) / kCtrlGiB;
            break;
        case TRV_SPACEMON_UNIT_MB:
            value = static_cast<double>(monitor->GetFreeDiskSpace()) / kCtrlMiB;
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::CheckMonitorActions: invalid action condition units - %lu",
                       static_cast<unsigned long>(action->GetCondUnits()));
            return nullptr;
        }
        const double limit = static_cast<double>(action->GetCondValue());
        bool holds = false;
        switch (action->GetCondType()) {
        case TRV_SPACEMON_COND_BELOW:
            holds = value < limit;
            break;
        case TRV_SPACEMON_COND_ABOVE:
            holds = value > limit;
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::CheckMonitorActions: invalid action condition type - %lu",
                       static_cast<unsigned long>(action->GetCondType()));
            return nullptr;
        }
        if (holds)
            return action;
        action->SetTriggered(0);
        action->SetTriggerCount(0);
        action->SetTriggerTime(0);
    }
    return nullptr;
}

int TRV_SpaceMonCtrl::CheckActionRepeat(TRV_SpaceMon*, TRV_SpaceMonAction* action, uint64_t now)
{
    if (action->IsTriggered()) {
        action->AddTrigger();
    } else {
        action->SetTriggered(1);
        action->SetTriggerCount(1);
        action->SetTriggerTime(now);
    }
    if (!action->GetSendEmail() && !action->GetExecuteCommand())
        return 0;
    if (action->GetTriggerCount() == 1)
        return 1;
    if (action->GetTriggerCount() > 1 && action->GetRepeatAction() == 1 && now > action->GetTriggerTime()) {
        const uint64_t period = static_cast<uint64_t>(action->GetRepeatTimeValue()) *
                                (action->GetRepeatTimeUnits() == TRV_SPACEMON_REPEAT_MINUTES ? 60 : 3600);
        if (now - action->GetTriggerTime() > period) {
            action->SetTriggerTime(now);
            return 1;
        }
    }
    return 0;
}

// ---- output tasks

int TRV_SpaceMonCtrl::AddOutputTask(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action)
{
    auto* task = new (std::nothrow) TRV_SpaceMonOutputTask();
    if (!task) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot create output task object");
        return 0;
    }
    task->SetActionId(action->GetActionId());
    if (!task->SetMonitor(monitor)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot copy space monitor object");
        delete task;
        return 0;
    }
    // No analysis was started for this firing.
    TRV_SpaceMonAction* copy = nullptr;
    if (task->GetMonitor()->GetAction(action->GetActionId(), &copy) && copy)
        copy->SetAnalyzeTaskId(TRV_NO_ID);
    if (!m_OutputQueue.PushItem(task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::AddOutputTask: cannot add output task to the queue");
        delete task;
        return 0;
    }
    m_Submitted.fetch_add(1);
    return 1;
}

int TRV_SpaceMonCtrl::CompleteOutputTask(TRV_SpaceMonOutputTask* task)
{
    delete task;
    std::lock_guard<std::mutex> guard(m_CounterLock);
    ++m_Completed;
    return 1;
}

int TRV_SpaceMonCtrl::ClearQueues()
{
    TRV_SpaceMonOutputTask* task = nullptr;
    while (m_OutputQueue.PopItem(&task, 0)) {
        delete task;
        task = nullptr;
    }
    tagTRV_SPACE_MONITOR* record = nullptr;
    while (m_InputQueue.PopItem(&record, 0)) {
    }
    while (m_ResultQueue.PopItem(&record, 0)) {
    }
    return FreeMonitorRecords();
}

int TRV_SpaceMonCtrl::FreeMonitorRecords()
{
    delete[] m_Records;
    m_Records = nullptr;
    m_RecordCount = 0;
    return 1;
}

// ---- worker pools

int TRV_SpaceMonCtrl::StartInputWorkers()
{
    for (uint32_t i = 0; i < m_InputWorkerCount; ++i) {
        auto* worker = new (std::nothrow) TRV_SpaceMonInputWorker(this);
        if (!worker || !worker->IsObjectValid() || !worker->StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::StartInputWorkers: cannot create input worker - %lu",
                       static_cast<unsigned long>(i));
            delete worker;
            StopInputWorkers();
            return 0;
        }
        uint32_t id = 0;
        m_InputWorkers.AddItemToTail(worker, &id);
        worker->SetWorkerId(id);
    }
    return 1;
}

int TRV_SpaceMonCtrl::StartOutputWorkers()
{
    for (uint32_t i = 0; i < m_OutputWorkerCount; ++i) {
        auto* worker = new (std::nothrow) TRV_SpaceMonOutputWorker(m_Config, m_UserConfig, this);
        if (!worker || !worker->IsObjectValid() || !worker->StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::StartOutputWorkers: cannot create output worker - %lu",
                       static_cast<unsigned long>(i));
            delete worker;
            StopOutputWorkers();
            return 0;
        }
        uint32_t id = 0;
        m_OutputWorkers.AddItemToTail(worker, &id);
        worker->SetWorkerId(id);
    }
    return 1;
}

int TRV_SpaceMonCtrl::StopInputWorkers()
{
    while (auto* node = m_InputWorkers.GetHead()) {
        TRV_SpaceMonInputWorker* worker = node->m_Item;
        m_InputWorkers.DeleteListItem(node);
        worker->StopAll();
        delete worker;
    }
    return 1;
}

int TRV_SpaceMonCtrl::StopOutputWorkers()
{
    while (auto* node = m_OutputWorkers.GetHead()) {
        TRV_SpaceMonOutputWorker* worker = node->m_Item;
        m_OutputWorkers.DeleteListItem(node);
        worker->StopAll();
        delete worker;
    }
    return 1;
}

// ---- commands of fired actions (output worker threads)

uint32_t TRV_SpaceMonCtrl::StartCommandByName(const char* name)
{
    uint32_t taskId = TRV_NO_ID;
    if (!m_Controller || !name || !*name)
        return TRV_NO_ID;
    if (!m_Controller->ExecuteCommandByName(name, nullptr, nullptr, 1, TRV_NO_ID, &taskId))
        return TRV_NO_ID;
    return taskId;
}

int TRV_SpaceMonCtrl::ResumeCommandTask(const char* name, int* handled)
{
    *handled = 0;
    uint32_t taskId = TRV_NO_ID;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name, &info) && info)
            taskId = info->GetTaskId();
    }
    if (taskId == TRV_NO_ID || !m_Controller)
        return 1;
    TRV_TaskRef task;
    if (!m_Controller->GetTaskManager()->GetTask(taskId, &task) || !task)
        return 1;
    const uint32_t status = task->GetStatus();
    if (status == kCtrlTaskRunning) {
        *handled = 1;
        return 1;
    }
    if (!CtrlIsResumable(status))
        return 1;
    *handled = 1;
    if (!m_Controller->GetTaskManager()->ContinueTask(taskId))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "%s - command resumed", name);
    return 1;
}

int TRV_SpaceMonCtrl::RunSavedCommand(const char* name, const char* loadMessage)
{
    int handled = 0;
    if (!ResumeCommandTask(name, &handled))
        return 0;
    if (handled)
        return 1;
    TRV_Command command(m_UserConfig);
    bool loaded = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        loaded = m_UserConfig->GetCommandList()->GetCommandInfo(name, &info) && info &&
                 m_UserConfig->GetCommandList()->LoadCommand(info, &command);
    }
    if (!loaded) {
        TRV_REPORT(TRV_LEVEL_ERROR, loadMessage, name);
        return 0;
    }
    if (!m_Controller)
        return 0;
    uint32_t taskId = TRV_NO_ID;
    return m_Controller->ExecuteCommand(&command, nullptr, nullptr, 1, TRV_NO_ID, &taskId);
}

int TRV_SpaceMonCtrl::ExecuteDefaultCommand(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action)
{
    const std::string name = TRV_FormatString("Disk Space Monitor - %s", monitor->GetPath());
    bool exists = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        exists = m_UserConfig->GetCommandList()->IsCommandExists(name.c_str());
    }
    if (!exists) {
        TRV_Command command(m_UserConfig);
        if (!command.SetName(name.c_str()))
            return 0;
        command.SetType(TRV_CMD_ANALYZE);
        TRV_SizeOperation settings(m_UserConfig);
        settings.InitDefaultOptions();
        const std::string title = TRV_FormatString("Disk Space Monitor Report - %s", monitor->GetPath());
        settings.SetReportTitle(title.c_str());
        TRV_SearchRuleList* rules = settings.GetSearchRules();
        rules->SetRuleLogic(0);
        // The files created or modified today.
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        for (uint32_t kind : {TRV_RULE_TYPE_CTIME, TRV_RULE_TYPE_MTIME}) {
            TRV_SearchRule* rule = nullptr;
            if (!rules->AddRule(&factory, kind, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
                return 0;
            auto* time = static_cast<TRV_SearchRuleTime*>(rule);
            time->SetOperator(kCtrlOpToday);
            time->SetTime1(0);
            time->SetUnits(TRV_TIME_UNITS_DAYS);
        }
        if (action->GetSendEmail()) {
            TRV_ReportAction* report = nullptr;
            if (!settings.GetReportActions()->AddAction(&report) || !report)
                return 0;
            report->SetActionType(TRV_REPORT_ACTION_SEND);
            report->SetReportFormat(action->GetEmailFormat());
            if (!report->SetDestination(action->GetEmailAddress()) || !report->SetReportTitle(title.c_str()) ||
                !report->SetReportLabel(title.c_str()))
                return 0;
        }
        if (!command.AddInputDir(monitor->GetPath()))
            return 0;
        command.GetData()->Clear();
        if (!settings.Serialize(command.GetData())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeSpaceMonCtrl::ExecuteDefaultCommand: cannot add command - %s", name.c_str());
            return 0;
        }
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!m_UserConfig->GetCommandList()->AddCommand(&command, TRV_NO_ID, nullptr, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeSpaceMonCtrl::ExecuteDefaultCommand: cannot add command - %s", name.c_str());
            return 0;
        }
        if (!m_UserConfig->GetCommandList()->IsCommandExists(name.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeSpaceMonCtrl::ExecuteDefaultCommand: cannot get command - %s", name.c_str());
            return 0;
        }
    }
    return RunSavedCommand(name.c_str(), "TRV_SpaceMonCtrl::ExecuteDefaultCommand: Cannot load command - %s");
}

int TRV_SpaceMonCtrl::ExecuteCustomCommand(TRV_SpaceMon*, TRV_SpaceMonAction* action)
{
    const char* name = action->GetCommandName();
    bool exists = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        exists = name && *name && m_UserConfig->GetCommandList()->IsCommandExists(name);
    }
    if (!exists) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonCtrl::ExecuteCustomCommand: Invalid command name - %s", name ? name : "");
        return 0;
    }
    return RunSavedCommand(name, "TRV_SpaceMonCtrl::ExecuteCustomCommand: Cannot load command - %s");
}
