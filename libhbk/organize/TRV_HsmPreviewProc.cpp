#include "organize/TRV_HsmPreviewProc.h"

#include <cinttypes>
#include <cstring>
#include <new>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Privileges.h"
#include "logs/TRV_ProcessOp.h"
#include "organize/TRV_HsmActionRunner.h"
#include "organize/TRV_HsmEngine.h"
#include "organize/TRV_HsmLogManager.h"
#include "organize/TRV_HsmPreviewProcW.h"
#include "organize/TRV_HsmStatusRows.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "settings/TRV_HsmCommand.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kQueueWait = 100;
constexpr uint64_t kRateInterval = 200000;
constexpr const char* kThreadName = "TRV_HsmPreviewProc::StartProcess";
constexpr uint32_t kDateFormat = 1027;
constexpr TRV_HbkPerformanceMode kProcModes[] = {{0, 0}, {5, 1}, {50, 20}};

constexpr const auto& kStatusTable = TRV_HsmStatusRows<TRV_HsmPreviewProc>::kTable;

std::string Canonical(const std::string& path)
{
    char buffer[TRV_MAX_PATH] = {};
    uint32_t error = 0;
    return TRV_GetCanonicalPath(path.c_str(), buffer, sizeof(buffer), &error) ? std::string(buffer) : std::string();
}

}  // namespace

TRV_HsmPreviewProc::TRV_HsmPreviewProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params),
      m_Operation(userConfig),
      m_ProcessLog(userConfig),
      m_Report(config, userConfig, params),
      m_Results("Results", nullptr),
      m_PauseEvent(1, 1),
      m_AbortEvent(1, 0),
      m_WorkerQueue(TRV_HSM_ENGINE_TASKS),
      m_TokenQueue(TRV_HSM_ENGINE_TASKS)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_Operation.IsObjectValid() &&
                           m_ProcessLog.IsObjectValid() && m_Report.IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                           m_AbortEvent.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_HsmPreviewProc::~TRV_HsmPreviewProc()
{
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorkers();
}

int TRV_HsmPreviewProc::Init(const TRV_HsmOperation* operation, const char* name)
{
    ResetAll();
    if (!operation || !m_Operation.SetContent(operation) || !m_Operation.SetInputs(operation->GetInputs()))
        return 0;
    m_Operation.SetCommandName(name ? name : operation->GetCommandName());
    m_InputDirs.clear();
    m_InputFiles.clear();
    for (auto* node = m_Operation.GetInputs()->GetHead(); node; node = node->m_Next) {
        const std::string canonical = Canonical(node->m_Name ? node->m_Name : "");
        if (canonical.empty())
            continue;
        (node->m_Item == TRV_INPUT_FILE ? m_InputFiles : m_InputDirs).push_back(canonical);
    }
    for (auto* node = m_Operation.GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(GetConfig(), GetProfile())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to init HSM command - %s", node->m_Item->GetName());
            return 0;
        }
    }
    if (m_Operation.GetSaveProcessLog() && !m_HsmLog.Init(GetUserConfig(), &m_Operation))
        return 0;
    SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
    return TRV_HsmActionRunner::ElevatePermissions(&m_Operation, &m_ProcessLog);
}

int TRV_HsmPreviewProc::LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId)
{
    if (!reportManager || !reportManager->LoadReport(reportId, &m_Report, nullptr))
        return 0;
    m_FilesToProcess = m_Report.GetSelectedFiles();
    m_SpaceToProcess = m_Report.GetSelectedSpace();
    return 1;
}

int TRV_HsmPreviewProc::LoadReportFile(const char* path)
{
    uint32_t error = 0;
    if (!m_Report.Load(path, 1, nullptr, &error))
        return 0;
    m_FilesToProcess = m_Report.GetSelectedFiles();
    m_SpaceToProcess = m_Report.GetSelectedSpace();
    return 1;
}

int TRV_HsmPreviewProc::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kProcModes, mode, "TRV_HsmPreviewProc", m_Operation.GetProcessOptions(),
                                                nullptr))
        return 0;
    m_PerformanceMode = mode;
    return 1;
}

int TRV_HsmPreviewProc::ResetAll()
{
    ResetProcessState();
    for (auto* counter : {&m_TotalFiles, &m_ProcessFiles, &m_ErrorFiles, &m_ConsErrors, &m_Submitted, &m_Completed,
                          &m_NextActionId, &m_Progress, &m_XattrsNotSet})
        counter->store(0);
    m_TotalSpace.store(0);
    m_ProcessSpace.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Results.Clear();
    m_ProcessLog.Clear();
    m_WorkerQueue.Setup(TRV_HSM_ENGINE_TASKS);
    m_DestTable.Clear();
    m_AbortEvent.Reset();
    return 1;
}

int TRV_HsmPreviewProc::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kThreadName, TRV_HSM_OPERATION_NAME)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewProc::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(TRV_HSM_STATUS_RUNNING);
    return 1;
}

int TRV_HsmPreviewProc::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_HsmPreviewProc::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_HSM_STATUS_RUNNING);
}

int TRV_HsmPreviewProc::UpdateStatusString()
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING && m_PauseEvent.Wait(0) != TRV_WAIT_OBJECT)
        return 1;
    FormatStatusString("Total Files: %" PRId32 ", Processed: %" PRId32 ", Perf: %.2f Files/sec",
                       static_cast<int32_t>(m_ProcessFiles.load()), static_cast<int32_t>(m_ProcessFiles.load()),
                       m_FilesPerSec.load());
    return 1;
}

uint32_t TRV_HsmPreviewProc::ThreadFunc()
{
    SetThreadResult(DoPreviewProc());
    return 1;
}

int TRV_HsmPreviewProc::StartWorkers()
{
    const uint32_t streams =
        m_Operation.GetProcessOptions()->GetStreamCount() ? m_Operation.GetProcessOptions()->GetStreamCount() : 1;
    if (!m_TokenQueue.Setup(TRV_HSM_ENGINE_TASKS) || !m_WorkerQueue.Setup(TRV_HSM_ENGINE_TASKS))
        return 0;
    for (uint32_t i = 0; i < streams && i < TRV_HSM_ENGINE_TASKS; ++i) {
        tagTRV_HSM_PREVIEW_ACTION* token = m_Report.AllocAction();
        if (!token || !m_TokenQueue.PushItem(token))
            return 0;
    }
    for (uint32_t i = 0; i < streams; ++i) {
        auto worker = std::unique_ptr<TRV_HsmPreviewProcW>(new (std::nothrow) TRV_HsmPreviewProcW(this));
        if (!worker || !worker->IsObjectValid() || !worker->Start(static_cast<int32_t>(i))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewProc::DoPreviewProc: Cannot start process threads");
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_HsmPreviewProc::StopWorkers()
{
    for (size_t i = 0; i < m_Workers.size(); ++i) {
        tagTRV_HSM_PREVIEW_ACTION* marker = m_Report.AllocAction();
        if (marker)
            m_WorkerQueue.PushItem(marker);  // entry type 0: the worker ends
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    tagTRV_HSM_PREVIEW_ACTION* item = nullptr;
    while (m_WorkerQueue.PopItem(&item, 0)) {
    }
    while (m_TokenQueue.PopItem(&item, 0)) {
    }
}

void TRV_HsmPreviewProc::UpdateRate(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.store(m_ProcessTime.load() + elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    m_Progress.store(m_SpaceToProcess ? static_cast<uint32_t>(m_ProcessSpace.load() * 100 / m_SpaceToProcess) : 0);
}

int TRV_HsmPreviewProc::DoPreviewProc()
{
    if (!StartWorkers()) {
        StopWorkers();
        return 0;
    }
    TRV_Event* stopEvent = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    int leave = 0;
    for (tagTRV_HSM_PREVIEW_ACTION* action = m_Report.GetActionList()->Head; action && !leave;
         action = action->Next) {
        if (action->Selected == 1 && action->EntryType == 1) {
            while (stopEvent->Wait(0) != TRV_WAIT_OBJECT) {
                tagTRV_HSM_PREVIEW_ACTION* token = nullptr;
                if (m_TokenQueue.PopItem(&token, kQueueWait)) {
                    m_WorkerQueue.PushItem(action);
                    m_Submitted.fetch_add(1);
                    break;
                }
                if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
                    break;
            }
            m_TotalFiles.fetch_add(1);
            m_TotalSpace.fetch_add(action->FileSize);
        }
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateRate(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(m_Operation.GetProcessOptions()->GetFileDelay()) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            leave = 1;
        }
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
            leave = 1;
    }
    // The actions in hand are finished.
    while (!IsStopped() && stopEvent->Wait(0) != TRV_WAIT_OBJECT) {
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
            break;
        if (m_WorkerQueue.Count() == 0 && m_Completed.load() == m_Submitted.load())
            break;
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateRate(&mark);
        if (stopEvent->Wait(kQueueWait) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    StopWorkers();
    const int aborted = m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT;
    // Every action is done: the copied directories take their sources'
    // times.
    if (!aborted && !IsStopped())
        m_DestTable.RestoreDirTimes(&m_ProcessLog);
    UpdateRate(&mark);
    m_Progress.store(aborted ? 0 : 100);
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    return aborted ? 0 : 1;
}

int TRV_HsmPreviewProc::IsInsideInputs(const std::string& path) const
{
    for (const std::string& directory : m_InputDirs)
        if (TRV_IsPathInside(path.c_str(), directory.c_str()))
            return 1;
    for (const std::string& file : m_InputFiles)
        if (path == file)
            return 1;
    return 0;
}

int TRV_HsmPreviewProc::ResolveAction(const tagTRV_HSM_PREVIEW_ACTION* action, tagTRV_HSM_SOURCE* source,
                                      const TRV_HsmCommand** command, std::string* description, uint32_t* code)
{
    const std::string directory = m_Report.GetDirectory(action);
    const char* fileName = action->FileName ? action->FileName : "";
    source->FileName = fileName;
    source->DirName = directory;
    source->FullName = m_Report.GetSourcePath(action);
    source->ScanRoot = directory.substr(0, std::min<size_t>(action->ScanRootLength, directory.size()));
    source->DirectScan = action->DirectScan ? 1 : 0;
    source->Attributes = action->Attributes;
    source->Size = action->FileSize;
    TRV_HsmCommand* found = nullptr;
    if (!m_Operation.GetCommand(action->CommandId, &found) || !found) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewProcW::ThreadFunc: Invalid HSM Command ID - %lu",
                   static_cast<unsigned long>(action->CommandId));
        *code = TRV_ERR_INVALID_PARAM;
        *description = TRV_FormatString("Invalid HSM Command ID - %lu", static_cast<unsigned long>(action->CommandId));
        return 0;
    }
    if (found->GetActionType() > TRV_HSM_ACTION_COMPRESSED_MOVE || action->ActionType != found->GetActionType()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewProcW::ThreadFunc: Invalid HSM Action Type - %ld",
                   static_cast<long>(action->ActionType));
        *code = TRV_ERR_INVALID_PARAM;
        *description = TRV_FormatString("Invalid HSM Action Type - %ld", static_cast<long>(action->ActionType));
        return 0;
    }
    // The file must be one of the operation's own: a name is one component,
    // and its directory lies under an input (links resolved).
    const std::string canonicalDir = Canonical(directory);
    const bool plainName = fileName[0] && !strchr(fileName, '/') && strcmp(fileName, ".") != 0 &&
                           strcmp(fileName, "..") != 0;
    const std::string canonical = canonicalDir.empty() ? std::string()
                                                       : canonicalDir + (canonicalDir == "/" ? "" : "/") + fileName;
    if (!plainName || canonical.empty() || !IsInsideInputs(canonical)) {
        *code = TRV_ERR_INVALID_PARAM;
        *description = "File Outside The Operation's Inputs";
        return 0;
    }
    *command = found;
    return 1;
}

void TRV_HsmPreviewProc::LogFailure(uint32_t code, const std::string& object, const std::string& description)
{
    m_ProcessLog.AddError(TRV_PROCESS_OP_HSM, code, object.c_str(), "%s", description.c_str());
    if (code == TRV_ERR_DISK_FULL) {
        SetAborted(TRV_ERR_DISK_FULL);
        m_AbortEvent.Set();
    }
}

int TRV_HsmPreviewProc::ReleaseAction(tagTRV_HSM_PREVIEW_ACTION* action, int success)
{
    // Any record serves as a token: it only counts the actions in flight.
    m_TokenQueue.PushItem(action);
    uint32_t errors = 0;
    uint32_t consecutive = 0;
    {
        std::lock_guard<std::mutex> lock(m_CountersLock);
        if (success) {
            m_ProcessFiles.fetch_add(1);
            m_ConsErrors.store(0);
        } else {
            errors = m_ErrorFiles.fetch_add(1) + 1;
            consecutive = m_ConsErrors.fetch_add(1) + 1;
        }
        m_Completed.fetch_add(1);
    }
    TRV_HbkConfigUser* user = GetUserConfig();
    if (!success && user && user->GetAdvancedOption(TRV_HSM_OPTION_ABORT) != 0) {
        if (errors > user->GetMaxTotalErrors()) {
            SetAborted(TRV_ERR_TOO_MANY_ERRORS);
            m_AbortEvent.Set();
        } else if (consecutive > user->GetMaxConsErrors()) {
            SetAborted(TRV_ERR_TOO_MANY_CONSEC);
            m_AbortEvent.Set();
        }
    }
    return 1;
}

void TRV_HsmPreviewProc::AddProcessSpace(uint64_t size)
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    m_ProcessSpace.fetch_add(size);
}

void TRV_HsmPreviewProc::FillResults()
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char text[64] = {};
    m_Results.Clear();
    TRV_HbkFormatDateString(&date, kDateFormat, text, sizeof(text));
    m_Results.AddField("Date", text, 0);
    TRV_HbkBuildTimeString(&time, text, sizeof(text));
    m_Results.AddField("Time", text, 0);
    m_Results.AddField("Total Files", m_TotalFiles.load(), 0);
    TRV_FormatSize(m_TotalSpace.load(), text, sizeof(text));
    m_Results.AddField("Total Space", text, 0);
    m_Results.AddField("Processed Files", m_ProcessFiles.load(), 0);
    TRV_FormatSize(m_ProcessSpace.load(), text, sizeof(text));
    m_Results.AddField("Processed Space", text, 0);
    TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 0);
    m_Results.AddField("Performance", TRV_FormatString("%.2f Files/Sec", m_FilesPerSec.load()).c_str(), 0);
    TRV_HbkEngineKit::SayXattrsNotSet(m_XattrsNotSet.load(), TRV_PROCESS_OP_HSM, &m_Results, nullptr);
}

int TRV_HsmPreviewProc::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorkers();
    FillResults();
    TRV_HbkEngineKit::SayXattrsNotSet(m_XattrsNotSet.load(), TRV_PROCESS_OP_HSM, nullptr, &m_ProcessLog);
    if (cancel)
        SetStopped(1);
    if (cancel || IsAborted() || GetProcessStatus() == TRV_STATUS_COMPLETED)
        SetFinalStatus(cancel);
    else
        SetStatusString("Operation Failed");
    TRV_HsmLogManager logManager(GetConfig(), GetUserConfig());
    if (m_Operation.GetSaveProcessLog())
        m_HsmLog.Flush(1);
    if (m_Operation.GetSaveTaskLog())
        logManager.SaveTaskLog(this, &m_Operation);
    if (m_ProcessLog.GetErrorCount() && m_Operation.GetSaveErrorLog())
        logManager.SaveErrorLog(this, &m_Operation);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

uint32_t TRV_HsmPreviewProc::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_HsmPreviewProc::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_HsmPreviewProc::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_HsmPreviewProc::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}
