#include "tasks/TRV_Task.h"

#include <string>

#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "tasks/TRV_TaskActionCtrl.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

struct StatusRow {
    uint32_t Code;
    const char* Short;
    const char* Long;
    uint32_t RepStatus;
};

constexpr StatusRow kStatuses[] = {
    {TRV_TASK_STATUS_FAILED, "Failed", "Operation Failed", 5},
    {TRV_TASK_STATUS_COMPLETED, "Completed", "Operation Successfully Completed", 1},
    {TRV_TASK_STATUS_IDLE, "Idle", "Idle, Press 'Continue' To Resume ...", 3},
    {TRV_TASK_STATUS_RUNNING, "Running", "Operation In Progress, Please Wait ...", 4},
    {TRV_TASK_STATUS_PAUSED, "Paused", "Paused, Press 'Continue' To Resume ...", 4},
    {TRV_TASK_STATUS_PENDING, "Pending", "Pending, Press 'Continue' To Start ...", 3},
    {TRV_TASK_STATUS_CANCELED, "Canceled", "Operation Canceled", 4},
    {TRV_TASK_STATUS_COMPLETED_WITH_ERRORS, "Completed With Errors", "Operation Completed With Errors", 4},
    {TRV_TASK_STATUS_CHANGES_DETECTED, "Changes Detected", "File System Changes Detected", 4},
    {TRV_TASK_STATUS_ABORTED, "Failed", "Operation Failed", 5},
};
constexpr StatusRow kInvalidStatus = {0, "Invalid Status", "Invalid Operation Status", 3};
// A completed run with something to look at.
constexpr const char* kWarningsShort = "Completed With Warnings";
constexpr const char* kWarningsLong = "Operation Completed With Warnings";

const StatusRow& StatusRowOf(uint32_t status)
{
    for (const StatusRow& row : kStatuses) {
        if (row.Code == status)
            return row;
    }
    return kInvalidStatus;
}

} // namespace

TRV_Task::TRV_Task(TRV_TaskManager* taskManager) : m_TaskManager(taskManager)
{
    TRV_StrnCpy(m_StatusString, "Idle", sizeof(m_StatusString));
    m_Ready = new TRV_Event(1, 1);
    SetObjectValid(m_Ready->IsObjectValid());
}

TRV_Task::~TRV_Task()
{
    if (m_ActionCtrl)
        m_ActionCtrl->Destroy();
    if (m_OwnsProcessManager && m_ProcessManager)
        m_ProcessManager->Destroy();
    delete m_Ready;
}

void TRV_Task::BeginCommand()
{
    std::lock_guard<std::mutex> lock(m_ReadyLock);
    ++m_Outstanding;
    m_Ready->Reset();
}

void TRV_Task::EndCommand()
{
    std::lock_guard<std::mutex> lock(m_ReadyLock);
    if (m_Outstanding > 0 && --m_Outstanding == 0)
        m_Ready->Set();
}

void TRV_Task::MarkReady()
{
    std::lock_guard<std::mutex> lock(m_ReadyLock);
    if (m_Outstanding == 0)
        m_Ready->Set();
}

void TRV_Task::Release()
{
    if (m_References.fetch_sub(1) == 1)
        delete this;
}

int TRV_Task::Init(TRV_ActionCtrl* actionCtrl)
{
    if (!actionCtrl) {
        auto* own = new (std::nothrow) TRV_TaskActionCtrl();
        if (!own || !own->IsObjectValid()) {
            delete own;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Task::Init: Cannot create task action controller");
            return 0;
        }
        own->SetTask(this);
        actionCtrl = own;
    } else if (auto* own = dynamic_cast<TRV_TaskActionCtrl*>(actionCtrl)) {
        own->SetTask(this);
    }
    m_ActionCtrl = actionCtrl;
    m_StartTime.store(TRV_GetAbsTime());
    if (m_ProcessManager)
        m_ProcessManager->SetActionCtrl(actionCtrl);
    m_Ready->Reset();
    return 1;
}

void TRV_Task::ReturnActionCtrl()
{
    if (auto* own = dynamic_cast<TRV_TaskActionCtrl*>(m_ActionCtrl))
        own->SetTask(nullptr);
    if (m_ProcessManager && m_ActionCtrl)
        m_ProcessManager->SetActionCtrl(nullptr);
    m_ActionCtrl = nullptr;
}

int TRV_Task::AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent)
{
    TRV_HbkReport* report = m_ProcessManager ? m_ProcessManager->GetReport() : nullptr;
    // Nothing to store, or nowhere to store it (a task manager without a
    // report store keeps reports in memory only).
    if (!report || !reportManager) {
        if (reportId)
            *reportId = TRV_NO_ID;
        return 1;
    }
    uint32_t id = TRV_NO_ID;
    int stored = m_ProcessManager->AddReport(reportManager, &id, stopEvent);
    if (!stored)
        stored = reportManager->AddReport(report, nullptr, &id);
    if (stored) {
        m_ReportId.store(id);
        if (!m_Visible.load())
            m_ProcessManager->ClearState();
        if (reportId)
            *reportId = id;
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Task::AddReport: cannot add report for task - %lu",
               static_cast<unsigned long>(GetTaskId()));
    if (reportId)
        *reportId = TRV_NO_ID;
    return 0;
}

int TRV_Task::SaveReport(TRV_HbkReportManager* reportManager)
{
    TRV_HbkReport* report = m_ProcessManager ? m_ProcessManager->GetReport() : nullptr;
    if (!report)
        return 1;
    if (!reportManager || !reportManager->SaveReport(GetReportId(), report)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Task::SaveReport: cannot save report (%lu) for task - %lu",
                   static_cast<unsigned long>(GetReportId()), static_cast<unsigned long>(GetTaskId()));
        return 0;
    }
    m_ProcessManager->ClearState();
    return 1;
}

int TRV_Task::LoadReport(TRV_HbkReportManager* reportManager, TRV_ProgressObj* progress)
{
    TRV_HbkReport* report = m_ProcessManager ? m_ProcessManager->GetReport() : nullptr;
    if (!report)
        return 1;
    if (!reportManager || !reportManager->LoadReport(GetReportId(), report, progress)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Task::LoadReport: cannot load report (%lu) for task - %lu",
                   static_cast<unsigned long>(GetReportId()), static_cast<unsigned long>(GetTaskId()));
        return 0;
    }
    return 1;
}

int TRV_Task::DeleteReport(TRV_HbkReportManager* reportManager)
{
    if (reportManager)
        reportManager->DeleteReport(GetReportId(), 1);
    return 1;
}

int TRV_Task::ClearReport()
{
    return m_ProcessManager ? m_ProcessManager->ClearState() : 1;
}

int TRV_Task::ExecuteEventCallback(uint32_t code)
{
    TRV_TaskEventCallback callback = nullptr;
    void* userData = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_EventLock);
        callback = m_EventCallback;
        userData = m_EventUserData;
    }
    return callback ? callback(code, userData) : 1;
}

void TRV_Task::SetEventCallback(TRV_TaskEventCallback callback, void* userData)
{
    std::lock_guard<std::mutex> lock(m_EventLock);
    m_EventCallback = callback;
    m_EventUserData = userData;
}

std::string TRV_Task::GetCommandName() const
{
    {
        std::lock_guard<std::mutex> lock(m_TextLock);
        if (m_CommandName[0])
            return m_CommandName;
    }
    return GetTaskTypeDescription();
}

const char* TRV_Task::GetTaskTypeDescription(uint32_t type)
{
    const TRV_OperationKind* kind = TRV_FindOperationKind(type);
    return kind ? kind->TaskTitle : "Invalid Task Type";
}

const char* TRV_Task::GetTaskTypeName(uint32_t type)
{
    const TRV_OperationKind* kind = TRV_FindOperationKind(type);
    return kind ? kind->TaskWord : "process";
}

uint32_t TRV_Task::GetRepStatus(uint32_t status)
{
    return StatusRowOf(status).RepStatus;
}

const char* TRV_Task::GetRepStatusString(uint32_t status)
{
    return StatusRowOf(status).Long;
}

const char* TRV_Task::GetShortRepStatusString(uint32_t status)
{
    return StatusRowOf(status).Short;
}

int TRV_Task::HasWarnings() const
{
    return GetStatus() == TRV_TASK_STATUS_COMPLETED &&
                   (m_EndedWithWarnings.load() || (m_ProcessManager && m_ProcessManager->HasWarnings()))
               ? 1
               : 0;
}

const char* TRV_Task::GetRepStatusString() const
{
    return HasWarnings() ? kWarningsLong : GetRepStatusString(GetStatus());
}

TRV_Task::LeftOutList TRV_Task::LeftOutOf(TRV_ConfigObj* results)
{
    static constexpr const char* kLeftOut[] = {"Hidden Entries Left Out", "Special Files Left Out",
                                               "Owners and Groups Not Kept", "Mount Points Left",
                                               "Extended Attributes Not Set"};
    LeftOutList fields;
    for (const char* name : kLeftOut) {
        const char* value = results ? results->GetField(name) : nullptr;
        if (value && *value)
            fields.emplace_back(name, value);
    }
    return fields;
}

void TRV_Task::SetLeftOut(const LeftOutList& fields)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    m_LeftOut = fields;
}

TRV_Task::LeftOutList TRV_Task::GetLeftOut() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_LeftOut;
}

std::string TRV_Task::GetLeftOutText() const
{
    std::string text;
    for (const auto& [name, value] : GetLeftOut())
        text += (text.empty() ? "" : "; ") + name + " - " + value;
    return text;
}

void TRV_Task::AddKeptResults(TRV_ConfigObj* results) const
{
    if (!results)
        return;
    const uint32_t conflicts = GetConflicts();
    if (conflicts && !results->IsFieldExists("Conflicts"))
        results->AddField("Conflicts", std::to_string(conflicts).c_str(), 1);
    for (const auto& [name, value] : GetLeftOut()) {
        if (!results->IsFieldExists(name.c_str()))
            results->AddField(name.c_str(), value.c_str(), 1);
    }
}

const char* TRV_Task::GetShortRepStatusString(uint32_t status, int warnings)
{
    return warnings && status == TRV_TASK_STATUS_COMPLETED ? kWarningsShort : GetShortRepStatusString(status);
}

const char* TRV_Task::GetShortRepStatusString() const
{
    return HasWarnings() ? kWarningsShort : GetShortRepStatusString(GetStatus());
}

int TRV_Task::IsRunning() const
{
    const uint32_t status = GetStatus();
    return status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED ? 1 : 0;
}

int TRV_Task::IsActive() const
{
    const uint32_t status = GetStatus();
    return status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_PENDING || IsRunning() ? 1 : 0;
}

int TRV_Task::IsCompleted() const
{
    const uint32_t status = GetStatus();
    return status == TRV_TASK_STATUS_COMPLETED || status == TRV_TASK_STATUS_CANCELED ||
                   status == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS || status == TRV_TASK_STATUS_CHANGES_DETECTED
               ? 1
               : 0;
}

int TRV_Task::IsFailed() const
{
    const uint32_t status = GetStatus();
    return status == TRV_TASK_STATUS_FAILED || status == TRV_TASK_STATUS_ABORTED ? 1 : 0;
}

int TRV_Task::IsCancelable() const
{
    const uint32_t type = GetTaskType();
    return TRV_OperationHas(type, TRV_OP_NOT_CANCELABLE) ? 0 : 1;
}

int TRV_Task::CheckStatus(uint32_t status) const
{
    const uint32_t own = GetStatus();
    if (own == status)
        return 1;
    if (status == TRV_TASK_STATUS_COMPLETED)
        return IsCompleted();
    if (status == TRV_TASK_STATUS_RUNNING)
        return own == TRV_TASK_STATUS_PAUSED ? 1 : 0;
    if (status == TRV_TASK_STATUS_FAILED)
        return own == TRV_TASK_STATUS_ABORTED ? 1 : 0;
    return 0;
}

int TRV_Task::Serialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    if (m_ProcessManager) {
        TRV_ProcessLog* log = m_ProcessManager->GetProcessLog();
        m_ErrorCount.store(log ? log->GetErrorCount() : 0);
        char progress[TRV_TASK_TEXT] = {};
        m_ProcessManager->BuildProgressString(progress, sizeof(progress));
        SetProgressString(progress);
    } else if (!m_FromRecord.load()) {
        m_ErrorCount.store(0);
        SetProgressString("");
    }
    // A task read back after a restart keeps the count and text it was
    // saved with.
    std::string commandName;
    std::string statusString;
    std::string progressString;
    {
        std::lock_guard<std::mutex> lock(m_TextLock);
        commandName = m_CommandName;
        statusString = m_StatusString;
        progressString = m_ProgressString;
    }
    object->AddField("TaskId", GetTaskId(), 1);
    object->AddField("TaskType", GetTaskType(), 1);
    object->AddField("StartTime", GetStartTime(), 1);
    object->AddField("StartMode", GetStartMode(), 1);
    object->AddField("Status", GetStatus(), 1);
    object->AddField("LastStatus", GetLastStatus(), 1);
    object->AddField("ErrorCount", GetErrorCount(), 1);
    object->AddField("Paused", static_cast<uint32_t>(IsPaused()), 1);
    object->AddField("UserCommand", static_cast<uint32_t>(IsUserCommand()), 1);
    object->AddField("CommandGroupId", GetCommandGroupId(), 1);
    object->AddField("CommandName", commandName.c_str(), 1);
    object->AddField("StatusString", statusString.c_str(), 1);
    object->AddField("ProgressString", progressString.c_str(), 1);
    object->AddField("ReportId", GetReportId(), 1);
    object->AddField("TotalFiles", GetTotalFiles(), 1);
    object->AddField("TotalSpace", GetTotalSpace(), 1);
    object->AddField("Conflicts", GetConflicts(), 1);
    object->AddField("Warnings", static_cast<uint32_t>(m_EndedWithWarnings.load()), 1);
    // What the run left out, when it left anything: one line for the lists,
    // and one field each to read back.
    const std::string leftOut = GetLeftOutText();
    if (!leftOut.empty()) {
        object->AddField("LeftOut", leftOut.c_str(), 1);
        object->DeleteField("LeftOutFields");
        if (TRV_ConfigObj* fields = object->AddConfigObj("LeftOutFields")) {
            for (const auto& [name, value] : GetLeftOut())
                fields->AddField(name.c_str(), value.c_str(), 1);
        }
    }
    return 1;
}

int TRV_Task::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    auto read = [&](const char* key, std::atomic<uint32_t>& field) {
        uint32_t value = 0;
        if (object->GetField(key, &value))
            field.store(value);
    };
    auto readFlag = [&](const char* key, std::atomic<int32_t>& field) {
        uint32_t value = 0;
        if (object->GetField(key, &value))
            field.store(static_cast<int32_t>(value));
    };
    auto readText = [&](const char* key, char* field) {
        char value[TRV_TASK_TEXT];
        if (object->GetField(key, value, sizeof(value))) {
            std::lock_guard<std::mutex> lock(m_TextLock);
            TRV_StrnCpy(field, value, TRV_TASK_TEXT);
        }
    };
    read("TaskId", m_TaskId);
    read("TaskType", m_TaskType);
    uint64_t startTime = 0;
    if (object->GetField("StartTime", &startTime))
        m_StartTime.store(startTime);
    read("StartMode", m_StartMode);
    read("Status", m_Status);
    read("LastStatus", m_LastStatus);
    read("ErrorCount", m_ErrorCount);
    readFlag("Paused", m_Paused);
    readFlag("UserCommand", m_UserCommand);
    read("CommandGroupId", m_CommandGroupId);
    readText("CommandName", m_CommandName);
    readText("StatusString", m_StatusString);
    readText("ProgressString", m_ProgressString);
    read("ReportId", m_ReportId);
    m_FromRecord.store(1);
    read("TotalFiles", m_TotalFiles);
    read("Conflicts", m_Conflicts);
    uint64_t totalSpace = 0;
    if (object->GetField("TotalSpace", &totalSpace))
        m_TotalSpace.store(totalSpace);
    uint32_t warnings = 0;
    if (object->GetField("Warnings", &warnings))
        m_EndedWithWarnings.store(warnings ? 1 : 0);
    TRV_ConfigObj* fields = nullptr;
    if (object->GetField("LeftOutFields", &fields) && fields) {
        LeftOutList leftOut;
        for (const TRV_Field* field = fields->GetFieldList()->GetHead(); field; field = field->GetNext()) {
            if (!field->IsConfigObj() && field->GetName() && field->GetValue())
                leftOut.emplace_back(field->GetName(), field->GetValue());
        }
        SetLeftOut(leftOut);
    }
    return 1;
}

void TRV_Task::SetChangesFiles(const std::string& changes)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    m_ChangesFiles = changes;
}

std::string TRV_Task::GetChangesFiles() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_ChangesFiles;
}

int TRV_Task::SetCommandName(const char* name)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return TRV_StrnCpy(m_CommandName, name ? name : "", sizeof(m_CommandName));
}

std::string TRV_Task::GetStatusString() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_StatusString;
}

int TRV_Task::GetStatusString(char* buffer, uint32_t size) const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return TRV_StrnCpy(buffer, m_StatusString, size);
}

int TRV_Task::SetStatusString(const char* text)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

std::string TRV_Task::GetProgressString() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_ProgressString;
}

int TRV_Task::SetProgressString(const char* text)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return TRV_StrnCpy(m_ProgressString, text ? text : "", sizeof(m_ProgressString));
}
