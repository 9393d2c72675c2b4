// TRV_HarbrookAgent: the tasks of the task manager: their lists, status,
// results and state; stopping, pausing, continuing and deleting them.
#include "agents/TRV_HarbrookAgent.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "classify/TRV_ClsManager.h"
#include "commands/TRV_OperationKinds.h"
#include "dup/TRV_DupManager.h"
#include "engine/TRV_HbkCounters.h"
#include "engine/TRV_HbkProcessManager.h"
#include "integrity/TRV_FimManager.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/TRV_MonReport.h"
#include "perf/TRV_PerfManager.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "sync/TRV_SyncManager.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetServerAgent.h"
#include "text/TRV_String.h"
#include "service/TRV_HarbrookCtrl.h"
#include "threads/TRV_Event.h"

namespace {

// The process mode a task's client shows: that of the classification or
// synchronization settings, the actions mode of a duplicates search, the
// integrity monitor's mode; 4294967295 for every other type.
uint32_t ProcessModeOf(uint32_t taskType, TRV_HbkProcessManager* manager)
{
    if (!TRV_OperationHas(taskType, TRV_OP_PROCESS_MODE))
        return TRV_NO_ID;
    using Mode = uint32_t (*)(TRV_HbkProcessManager* manager);
    struct ModeRow {
        uint32_t Type;
        Mode Of;
    };
    static constexpr ModeRow kRows[] = {
        {TRV_CMD_CLASSIFY,
         [](TRV_HbkProcessManager* m) {
             auto* cls = dynamic_cast<TRV_ClsManager*>(m);
             return cls ? cls->GetClsOperation()->GetProcessMode() : TRV_NO_ID;
         }},
        {TRV_CMD_SYNC,
         [](TRV_HbkProcessManager* m) {
             auto* sync = dynamic_cast<TRV_SyncManager*>(m);
             return sync ? sync->GetProcessMode() : TRV_NO_ID;
         }},
        {TRV_CMD_DUPLICATES,
         [](TRV_HbkProcessManager* m) {
             auto* dup = dynamic_cast<TRV_DupManager*>(m);
             return dup ? dup->GetDupOperation()->GetActionsMode() : TRV_NO_ID;
         }},
        {TRV_CMD_FIM,
         [](TRV_HbkProcessManager* m) {
             auto* fim = dynamic_cast<TRV_FimManager*>(m);
             return fim ? fim->GetProcessMode() : TRV_NO_ID;
         }},
    };
    for (const ModeRow& row : kRows) {
        if (row.Type == taskType)
            return row.Of(manager);
    }
    return TRV_NO_ID;
}

}  // namespace

int TRV_HarbrookAgent::GetTasksStatus(uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* errorTasks)
{
    if (!Allow())
        return 0;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    *totalTasks = tasks->GetTaskCount();
    *runningTasks = tasks->GetRunningTaskCount();
    *errorTasks = tasks->GetErrorTaskCount();
    return 1;
}

int TRV_HarbrookAgent::GetTaskList(uint32_t taskCount, TRV_ConfigObj** taskList)
{
    if (!Allow())
        return 0;
    std::vector<TRV_TaskRef> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) { listed.emplace_back(task); });
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    uint32_t added = 0;
    for (auto it = listed.rbegin(); it != listed.rend() && added < taskCount; ++it, ++added) {
        TRV_Task* task = it->Get();
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(task->GetTaskId()));
        std::string description = task->GetTaskDescription();
        if (description.empty())
            description = task->GetTaskTypeDescription();
        char status[kTextCapacity] = {};
        task->GetStatusString(status, sizeof(status));
        // A task read back after a restart: what its record kept.
        char progress[kTextCapacity] = {};
        TRV_StrnCpy(progress, task->GetProgressString().c_str(), sizeof(progress));
        uint32_t errors = task->GetErrorCount();
        uint64_t processTime = 0;
        if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
            manager->BuildProgressString(progress, sizeof(progress));
            TRV_ProcessLog* log = manager->GetProcessLog();
            errors = log ? log->GetErrorCount() : 0;
            processTime = manager->GetProcessTime();
        }
        TRV_ConfigObj* child = object->AddConfigObj(name);
        const int ok = child && child->AddField("Id", task->GetTaskId(), 1) &&
                       child->AddField("Stat", task->GetStatus(), 1) &&
                       child->AddField("Type", task->GetTaskType(), 1) &&
                       child->AddField("Descr", description.c_str(), 1) && child->AddField("Status", status, 1) &&
                       child->AddField("StartTime", task->GetStartTime(), 1) &&
                       child->AddField("Progress", progress, 1) && child->AddField("Errors", errors, 1) &&
                       child->AddField("ProcessTime", processTime, 1) &&
                       child->AddField("GroupId", task->GetCommandGroupId(), 1) &&
                       child->AddField("ParentId", task->GetParentTaskId(), 1);
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create task status object");
            return 0;
        }
    }
    *taskList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetRunningTasks(TRV_ConfigObj** taskList)
{
    if (!Allow())
        return 0;
    std::vector<TRV_TaskRef> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) {
        if (task->GetStatus() == 11 || task->GetStatus() == 12)
            listed.emplace_back(task);
    });
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        TRV_Task* task = it->Get();
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(task->GetTaskId()));
        // A task read back after a restart: what its record kept.
        char progress[kTextCapacity] = {};
        TRV_StrnCpy(progress, task->GetProgressString().c_str(), sizeof(progress));
        uint32_t errors = task->GetErrorCount();
        uint64_t processTime = 0;
        if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
            manager->BuildProgressString(progress, sizeof(progress));
            TRV_ProcessLog* log = manager->GetProcessLog();
            errors = log ? log->GetErrorCount() : 0;
            processTime = manager->GetProcessTime();
        }
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !child->AddField("Id", task->GetTaskId(), 1) || !child->AddField("Progress", progress, 1) ||
            !child->AddField("Errors", errors, 1) || !child->AddField("ProcessTime", processTime, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create task status object");
            return 0;
        }
    }
    *taskList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskInfo(uint32_t taskId, uint32_t* taskType, char* commandName, uint32_t* progressReported,
                                   uint32_t* perfMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *taskType = task->GetTaskType();
    TRV_StrnCpy(commandName, task->GetTaskDescription().c_str(), kTextCapacity);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    *progressReported = manager ? static_cast<uint32_t>(manager->IsProgressReported()) : 0;
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatus(uint32_t taskId, uint32_t* taskType, uint32_t* status, char* statusString,
                                     char* progressString, uint32_t* totalFiles, uint64_t* totalSpace,
                                     uint32_t* processErrors, uint32_t* processMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *taskType = task->GetTaskType();
    *status = task->GetStatus();
    task->GetStatusString(statusString, kTextCapacity);
    progressString[0] = '\0';
    *totalFiles = 0;
    *totalSpace = 0;
    *processErrors = task->GetProcessManager() ? 0 : task->GetErrorCount();
    *processMode = TRV_NO_ID;
    if (!task->GetProcessManager()) {
        *totalFiles = task->GetTotalFiles();
        *totalSpace = task->GetTotalSpace();
    }
    if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
        manager->UpdateStatusString();
        manager->GetStatusString(progressString, kTextCapacity);
        *totalFiles = manager->GetTotalFiles();
        *totalSpace = manager->GetTotalSpace();
        TRV_ProcessLog* log = manager->GetProcessLog();
        *processErrors = log ? log->GetErrorCount() : 0;
        *processMode = ProcessModeOf(task->GetTaskType(), manager);
    }
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusEx(uint32_t taskId, uint32_t* taskStatus, uint32_t* repStatus,
                                       char* statusString, uint32_t* perfMode, char* progressString,
                                       uint32_t* progress, uint32_t* errorCount, TRV_ConfigObj** statusListObj)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task, 1)) {
        *taskStatus = TRV_NO_ID;
        return 0;
    }
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    if (manager)
        manager->UpdateStatusString();
    *taskStatus = task->GetStatus();
    *repStatus = task->GetRepStatus();
    TRV_StrnCpy(statusString, task->GetRepStatusString(), kTextCapacity);
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    progressString[0] = '\0';
    if (manager)
        manager->GetStatusString(progressString, kTextCapacity);
    *progress = manager ? manager->GetProgress() : 0;
    TRV_ProcessLog* log = manager ? manager->GetProcessLog() : nullptr;
    *errorCount = log ? log->GetErrorCount() : 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create task status list object");
        return 0;
    }
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value) || !manager->GetStatusValue(index, value, sizeof(value)) ||
            !object->AddField(name, value, 0))
            return 0;
    }
    // The conflicts it kept and what it left out, once it ended: rows of
    // their own.
    if (task->GetConflicts() && !object->IsFieldExists("Conflicts") &&
        !object->AddField("Conflicts", std::to_string(task->GetConflicts()).c_str(), 0))
        return 0;
    for (const auto& [name, value] : task->GetLeftOut()) {
        if (!object->AddField(name.c_str(), value.c_str(), 0))
            return 0;
    }
    *statusListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusList(uint32_t taskId, TRV_ConfigObj** statusList)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value))
            return 0;
        if (!manager->GetStatusValue(index, value, sizeof(value))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetTaskStatusList: cannot get task status info - %lu",
                       static_cast<unsigned long>(index));
            return 0;
        }
        if (!object->AddField(name, value, 0))
            return 0;
    }
    *statusList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusLabels(uint32_t taskId, TRV_ConfigObj** statusList)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetTaskStatusLabels: cannot get task status info - %lu",
                       static_cast<unsigned long>(index));
            return 0;
        }
        const char* icon = manager->GetStatusIcon(index);
        if (!object->AddField(name, icon ? icon : "", 0))
            return 0;
    }
    *statusList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus,
                                         uint32_t* totalFiles, char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *reportId = TRV_NO_ID;
    *reportStatus = 0;
    *totalFiles = 0;
    reportFileName[0] = '\0';
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    const uint32_t id = task->GetReportId();
    if (id == TRV_NO_ID)
        return 1;
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (!reports->GetReportIndex()->GetReportInfo(id, &info) || !info)
        return 1;
    *reportId = id;
    *reportStatus = 1;
    *totalFiles = static_cast<uint32_t>(info->GetTotalFiles());
    if (!reports->BuildReportFileName(id, reportFileName, kTextCapacity))
        reportFileName[0] = '\0';
    // The plan of a preview that takes a selection now is uploaded back
    // under this name: the server takes the edited copy's ticks into the
    // stored report (every row must match), never the file itself. Any
    // other stored report stays read only.
    if (m_Connection && reportFileName[0]) {
        TRV_HarbrookCtrl* controller = m_Controller;
        TRV_NetServerAgent::UploadReceiver receiver;
        if (controller->PreviewAcceptsSelection(taskId, 1))
            receiver = [controller, taskId](const char* uploaded) {
                return controller->UpdatePreviewReport(taskId, uploaded);
            };
        m_Connection->SetUploadReceiver(reportFileName, std::move(receiver));
    }
    return 1;
}

int TRV_HarbrookAgent::GetTaskResults(uint32_t taskId, TRV_ConfigObj** counters, TRV_ConfigObj** results)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status == 10 || status == 11 || status == 12 || status == 14) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Task %ld is still running", static_cast<long>(taskId));
        return 0;
    }
    tagTRV_HBK_COUNTERS values{};
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    if (manager) {
        manager->UpdateCounters(&values);
    } else {
        // A task read back after a restart: what its end counted.
        values.TotalFiles = task->GetTotalFiles();
        values.TotalSpace = task->GetTotalSpace();
    }
    auto countersObj = std::make_unique<TRV_ConfigObj>("Counters", nullptr);
    if (!countersObj->IsObjectValid() || !TRV_HbkSerializeCounters(&values, countersObj.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetTaskResults: Cannot create counters object");
        return 0;
    }
    TRV_ConfigObj* source = manager ? manager->GetResults() : nullptr;
    std::unique_ptr<TRV_ConfigObj> copy(source ? source->Clone() : new (std::nothrow) TRV_ConfigObj("Results", nullptr));
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create results object");
        return 0;
    }
    task->AddKeptResults(copy.get());
    // A benchmark's figures are in its report, which the server keeps not:
    // they go with the results.
    if (auto* perf = dynamic_cast<TRV_PerfManager*>(manager)) {
        const TRV_ConfigObj* figures = perf->GetFigures();
        for (const TRV_Field* field = figures->GetFieldList()->GetHead(); field; field = field->GetNext())
            copy->AddField(field->GetName(), field->GetValue() ? field->GetValue() : "", 1);
    }
    *counters = countersObj.release();
    *results = copy.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskProcessLog(uint32_t taskId, TRV_ConfigObj** processLog)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ProcessLog", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create process log object");
        return 0;
    }
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    TRV_ProcessLog* log = manager ? manager->GetProcessLog() : nullptr;
    if (log && !log->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize process log.");
        return 0;
    }
    *processLog = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskPerfMode(uint32_t taskId, uint32_t* perfMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    return 1;
}

int TRV_HarbrookAgent::SetTaskPerfMode(uint32_t taskId, uint32_t perfMode)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    if (TRV_HbkProcessManager* manager = task->GetProcessManager())
        manager->SetPerformanceMode(perfMode);
    return 1;
}

int TRV_HarbrookAgent::LoadTaskState(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    return task->LoadReport(m_Controller->GetReportManager(), nullptr);
}

int TRV_HarbrookAgent::ClearTaskState(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    return task->ClearReport();
}

int TRV_HarbrookAgent::GetReportState(uint32_t taskId, TRV_ConfigObj** reportState)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ReportState", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create report state object");
        return 0;
    }
    // A change monitor answers the state of its change report (read while
    // the monitor holds its report still); every other task the empty
    // object.
    if (TRV_OperationHas(task->GetTaskType(), TRV_OP_HAS_REPORT_STATE)) {
        auto* monitor = dynamic_cast<TRV_MonManager*>(task->GetProcessManager());
        int result = 0;
        if (monitor) {
            TRV_Event* lock = monitor->GetReady();
            lock->Wait(TRV_INFINITE);
            // The report's totals are those of the run so far (its own are
            // set only when the run ends).
            TRV_MonReport* report = monitor->GetMonReport();
            report->SetTotalChanges(monitor->GetTotalFiles());
            report->SetDroppedChanges(monitor->GetDroppedChanges());
            result = report->GetReportState(object.get());
            lock->Set();
        }
        if (!result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get report state from task - %ld", static_cast<long>(taskId));
            return 0;
        }
    }
    *reportState = object.release();
    return 1;
}

int TRV_HarbrookAgent::StopAllTasks()
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    std::vector<uint32_t> active;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) {
        const uint32_t status = task->GetStatus();
        if (status == 10 || status == 11 || status == 12 || status == 14)
            active.push_back(task->GetTaskId());
    });
    for (uint32_t id : active)
        m_Controller->GetTaskManager()->StopTask(id);
    TRV_REPORT(TRV_LEVEL_INFO, "Stop All Commands");
    return 1;
}

int TRV_HarbrookAgent::StopTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status != 11 && status != 12)
        return 1;
    return m_Controller->GetTaskManager()->StopTask(taskId);
}

int TRV_HarbrookAgent::PauseTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    if (task->GetStatus() != 11)
        return 1;
    return m_Controller->GetTaskManager()->PauseTask(taskId);
}

int TRV_HarbrookAgent::ContinueTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status != 10 && status != 12)
        return 1;
    return m_Controller->GetTaskManager()->ContinueTask(taskId);
}

int TRV_HarbrookAgent::DeleteTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    return m_Controller->GetTaskManager()->DeleteTask(taskId);
}

int TRV_HarbrookAgent::DeleteAllTasks()
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    std::vector<uint32_t> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) { listed.push_back(task->GetTaskId()); });
    for (uint32_t id : listed)
        m_Controller->GetTaskManager()->DeleteTask(id);
    TRV_REPORT(TRV_LEVEL_INFO, "Delete All Tasks");
    return 1;
}

int TRV_HarbrookAgent::FindTask(uint32_t taskId, TRV_TaskRef* task, int quiet)
{
    if (m_Controller->GetTaskManager()->GetTask(taskId, task) && *task)
        return 1;
    if (!quiet)
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid task id - %ld", static_cast<long>(static_cast<int32_t>(taskId)));
    return 0;
}

int TRV_HarbrookAgent::FindMonitor(uint32_t taskId, TRV_TaskRef* task, TRV_MonManager** monitor)
{
    if (!FindTask(taskId, task))
        return 0;
    auto* engine = dynamic_cast<TRV_MonManager*>((*task)->GetProcessManager());
    if ((*task)->GetTaskType() != TRV_TASK_TYPE_MONITOR || !engine) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid task type - %ld", static_cast<long>((*task)->GetTaskType()));
        return 0;
    }
    *monitor = engine;
    return 1;
}

int TRV_HarbrookAgent::FindCommandTask(uint32_t commandTaskId, TRV_TaskRef* task)
{
    if (commandTaskId == TRV_NO_ID)
        return 0;
    return FindTask(commandTaskId, task, 1);
}
