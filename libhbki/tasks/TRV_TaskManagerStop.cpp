// TRV_TaskManager: the stop of a task: the engine's last steps and the
// kind's, the report, the logs and notifications, the counters and the
// status the task ends with; and the stop of the tasks that change files
// when the server turns read-only.
#include "tasks/TRV_TaskManager.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "tasks/TRV_TaskKinds.h"

namespace {

constexpr const char* kEventLogErrorsOption = "Send Errors to the System Event Log";
constexpr const char* kEventLogWarningsOption = "Send Warnings to the System Event Log";

} // namespace

int TRV_TaskManager::DoStopAllTasks()
{
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        if (IsActiveStatus(node->m_Item->GetStatus())) {
            DoStopTask(node->m_Item, 1, 1);
            m_CommandCount.fetch_add(1);
        }
    }
    return 1;
}

int TRV_TaskManager::DoStopTask(uint32_t taskId)
{
    TRV_Task* task = nullptr;
    if (!FindTaskLocked(taskId, &task)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::DoStopTask: Invalid task id - %ld", static_cast<long>(taskId));
        return 0;
    }
    if (IsRunningStatus(task->GetStatus()))
        DoStopTask(task, 1, 1);
    else
        task->MarkReady();
    return 1;
}

int TRV_TaskManager::DoStopTask(TRV_Task* task, int cancel, int saveReport)
{
    const uint32_t previous = task->GetStatus();
    if (!IsActiveStatus(previous)) {
        task->MarkReady();
        return 1;
    }
    const uint32_t type = task->GetTaskType();
    const int effective = task->IsCancelable() ? cancel : 0;
    task->GetReady()->Reset();
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    // The engine's last steps and the kind's are the task's: its gate names
    // it in a refusal and keeps the refusal for the run's end; they have
    // none of the server's own state (the report store and the logs are
    // their writers' own).
    TRV_ThreadGateScope gate(task->GetGate());
    std::optional<TRV_NoOwnStateScope> none;
    none.emplace();
    // An engine that never started (a pending or idle task) has nothing to
    // stop.
    if (engine && IsRunningStatus(previous))
        engine->StopProcess(effective);
    else if (engine && effective)
        engine->SetProcessStatus(TRV_STATUS_CANCELED);
    // What it left out, as its results count it, for the task's list, the
    // process window and the web pages.
    const TRV_Task::LeftOutList leftOut =
        engine ? TRV_Task::LeftOutOf(engine->GetResults()) : TRV_Task::LeftOutList();
    task->SetLeftOut(leftOut);
    TRV_ConfigObj* engineResults = engine ? engine->GetResults() : nullptr;
    uint32_t conflicts = 0;
    if (const char* kept = engineResults ? engineResults->GetField("Conflicts") : nullptr)
        conflicts = static_cast<uint32_t>(strtoul(kept, nullptr, 10));
    // How the run ended, taken now: the kind's steps and the report that
    // follow may leave the engine's final text behind. A run that kept
    // conflicts or left entries out completed with something to look at.
    task->SetEndedWithWarnings(engine && !effective && (engine->HasWarnings() || conflicts || !leftOut.empty()));
    const uint32_t totalFiles = engine ? engine->GetTotalFiles() : 0;
    const uint64_t totalSpace = engine ? engine->GetTotalSpace() : 0;
    task->SetTotals(totalFiles, totalSpace, conflicts);
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        m_UserConfig->AddTotalFiles(totalFiles);
        m_UserConfig->AddTotalSpace(totalSpace);
    }
    TRV_ProcessLog* log = engine ? engine->GetProcessLog() : nullptr;
    task->SetErrorCount(log ? log->GetErrorCount() : 0);

    // The kind's own steps: reports, post actions, the results shown.
    if (engine && IsRunningStatus(previous)) {
        const TRV_TaskKind* kind = TRV_TaskKinds::Find(type);
        if (kind && kind->Stop)
            kind->Stop(*this, task, effective);
    }
    none.reset();
    // A change the read-only gate refused, in the run or its last steps, is
    // an error of the run: it ends "Completed With Errors", the reason in
    // its log.
    if (engine && task->GetGate() && task->GetGate()->IsTripped()) {
        // The reason, the path it names apart.
        const std::string refusal = task->GetGate()->GetRefusal();
        const size_t named = refusal.rfind(" - ");
        const std::string reason = named == std::string::npos ? refusal : refusal.substr(0, named);
        const std::string path = named == std::string::npos ? std::string() : refusal.substr(named + 3);
        if (log)
            log->AddError(TRV_PROCESS_OP_ERR, TRV_TranslateOsError(EROFS), path.c_str(), "%s", reason.c_str());
        if (engine->GetProcessStatus() == TRV_TASK_STATUS_COMPLETED)
            engine->SetProcessStatus(TRV_TASK_STATUS_COMPLETED_WITH_ERRORS);
    }
    // The kind's steps may have failed too (a result action's command that
    // could not start): the run completed with those errors.
    if (engine && log && log->GetErrorCount() > task->GetErrorCount()) {
        if (engine->GetProcessStatus() == TRV_TASK_STATUS_COMPLETED)
            engine->SetProcessStatus(TRV_TASK_STATUS_COMPLETED_WITH_ERRORS);
        task->SetErrorCount(log->GetErrorCount());
        task->SetEndedWithWarnings(0);
    }

    uint32_t reportId = TRV_NO_ID;
    if (saveReport && engine && IsRunningStatus(previous)) {
        if (task->AddReport(m_ReportManager, &reportId, GetStopEvent()) && reportId != TRV_NO_ID)
            CallProcessCallback(task->GetTaskId(), TRV_TASK_EVENT_REPORT, reportId);
    }
    const int hasErrors = task->GetErrorCount() > 0 ? 1 : 0;
    int saveProcessLogs = 0;
    int saveTasksLogs = 0;
    int sendErrors = 0;
    int sendStatus = 0;
    std::string errorAddress;
    std::string statusAddress;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        saveProcessLogs = m_UserConfig->GetSaveProcessLogs();
        saveTasksLogs = m_UserConfig->GetSaveTasksLogs();
        sendErrors = m_UserConfig->GetSendErrorNotifications();
        sendStatus = m_UserConfig->GetSendStatusNotifications();
        errorAddress = m_UserConfig->GetErrorNotificationsAddress();
        statusAddress = m_UserConfig->GetStatusNotificationsAddress();
    }
    if (hasErrors && saveProcessLogs)
        SaveProcessLog(task);

    // The status the notification, the logs and the counters describe.
    const uint32_t engineStatus = engine ? engine->GetProcessStatus() : TRV_TASK_STATUS_FAILED;
    const uint32_t status = effective ? TRV_TASK_STATUS_CANCELED : engineStatus;
    if (hasErrors && sendErrors) {
        if (!engine || !engine->GetSendErrorNotifications())
            SendTaskNotification(task, TRV_TASK_NOTIFY_ERROR, errorAddress.c_str());
    } else if (sendStatus && (!engine || !engine->GetSendStatusNotifications())) {
        SendTaskNotification(task, TRV_TASK_NOTIFY_STATUS, statusAddress.c_str());
    }
    // The counters leave the status the task had and count the one it ends
    // with, before the task shows its end: whoever sees the task ended sees
    // the counters without it.
    if (IsRunningStatus(previous)) {
        Lower(m_RunningTasks);
        if (IsContinuous(task))
            Lower(m_RunningContinuous);
        if (type == TRV_TASK_TYPE_MONITOR)
            Lower(m_RunningMonitors);
    } else if (previous == TRV_TASK_STATUS_PENDING) {
        Lower(m_PendingTasks);
    }
    if (IsFailedStatus(status))
        m_FailedTasks.fetch_add(1);
    else if (IsCompletedStatus(status))
        m_CompletedTasks.fetch_add(1);
    task->SetStatus(status);
    if (effective) {
        task->SetStatusString("Canceled");
    } else if (IsFailedStatus(engineStatus)) {
        task->SetStatusString("Failed");
    } else if (engineStatus == TRV_TASK_STATUS_COMPLETED || engineStatus == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS ||
               engineStatus == TRV_TASK_STATUS_CHANGES_DETECTED) {
        // The word the task's row and the reports give this outcome; a
        // two-way sync that kept conflicts says so, as its report does.
        task->SetStatusString(task->GetShortRepStatusString());
    } else if (engineStatus == TRV_TASK_STATUS_CANCELED) {
        task->SetStatusString("Canceled");
    } else {
        task->SetStatusString("Invalid Status");
    }
    if (saveTasksLogs)
        SaveTasksLog(task);

    if (IsFailedStatus(status) && AdvancedNumber(m_UserConfig, kEventLogErrorsOption))
        SendErrorToEventLog(task);
    else if (hasErrors && AdvancedNumber(m_UserConfig, kEventLogWarningsOption))
        SendWarningToEventLog(task);

    const std::string name = task->GetCommandName();
    if (task->IsTopLevelCommand() && task->IsUserCommand() && m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &info) && info) {
            info->SetRunning(0);
            info->SetLastStatus(status);
            info->SetLastWarnings(task->HasWarnings());
            info->SetTotalFiles(totalFiles);
            info->SetTotalSpace(totalSpace);
            info->SetReportId(reportId);
        }
    }
    task->MarkReady();
    CallProcessCallback(task->GetTaskId(), TRV_TASK_EVENT_STOP, status);
    m_TasksStatus.fetch_add(1);
    TRV_REPORT(TRV_LEVEL_INFO, "Stop Command: %s", name.c_str());
    return 1;
}

int TRV_TaskManager::StopChangingTasks()
{
    int stopped = 0;
    for (auto* node = m_TaskList.GetHead(); node; node = node->m_Next) {
        TRV_Task* task = node->m_Item;
        if (task->GetStatus() != TRV_TASK_STATUS_RUNNING)
            continue;
        std::string changes = task->GetChangesFiles();
        // A task said to change nothing that still tried: its gate's refusal.
        if (changes.empty() && task->GetGate() && task->GetGate()->IsTripped())
            changes = "tried to change a file: " + task->GetGate()->GetRefusal();
        if (changes.empty())
            continue;
        const std::string name = task->GetCommandName();
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_READ_ONLY_STOPPED, name.empty() ? "(unnamed)" : name.c_str(),
                   changes.c_str());
        DoStopTask(task, 1, 1);
        task->SetStatusString(TRV_TASK_STOPPED_READ_ONLY);
        m_CommandCount.fetch_add(1);
        stopped = 1;
    }
    return stopped;
}

void TRV_TaskManager::CancelForReadOnly(TRV_Task* task)
{
    DoStopTask(task, 1, 0);
    task->SetStatusString(TRV_TASK_STOPPED_READ_ONLY);
}
