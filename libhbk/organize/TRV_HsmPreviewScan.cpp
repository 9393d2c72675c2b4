#include "organize/TRV_HsmPreviewScan.h"

#include <cinttypes>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_FileSystem.h"
#include "logs/TRV_ProcessOp.h"
#include "organize/TRV_HsmEngine.h"
#include "organize/TRV_HsmPreviewScanW.h"
#include "organize/TRV_HsmStatusRows.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kQueueWait = 100;
constexpr uint64_t kRateInterval = 50000;
constexpr const char* kThreadName = "TRV_HsmPreviewScan::StartProcess";
// The scan's own delays: full speed, low, lowest.
constexpr TRV_HbkPerformanceMode kScanModes[] = {{0, 0}, {1, 1}, {10, 20}};

constexpr const auto& kStatusTable = TRV_HsmStatusRows<TRV_HsmPreviewScan>::kTable;

}  // namespace

TRV_HsmPreviewScan::TRV_HsmPreviewScan(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params),
      m_Operation(userConfig),
      m_ProcessLog(userConfig),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_Report(config, userConfig, params),
      m_PauseEvent(1, 1)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_Operation.IsObjectValid() &&
                           m_ProcessLog.IsObjectValid() && m_FileScanner.IsObjectValid() && m_Report.IsObjectValid() &&
                           m_PauseEvent.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_HsmPreviewScan::~TRV_HsmPreviewScan()
{
    m_PauseEvent.Set();
    Unlock(kThreadName);
    m_FileScanner.StopAll();
    ClearWorkingData();
}

int TRV_HsmPreviewScan::Init(const TRV_HsmOperation* operation, const TRV_List<uint32_t>* inputDirs,
                             const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode)
{
    ResetAll();
    m_FileScanner.ClearAll();
    if (!operation || !m_Operation.SetContent(operation))
        return 0;
    m_Operation.SetCommandName(operation->GetCommandName());
    // The carrying out of the plan takes only files under the inputs
    // scanned: those given, else the settings' own.
    const int given = (inputDirs && inputDirs->Count()) || (inputFiles && inputFiles->Count());
    const TRV_List<uint32_t> noDirs;
    if (given ? !m_Operation.SetInputs(inputDirs ? inputDirs : &noDirs, inputFiles)
              : !m_Operation.SetInputs(operation->GetInputs()))
        return 0;
    if (!TRV_HsmTaskPool::PrepareCommands(&m_Operation, GetConfig(), GetProfile(),
                                          "TRV_HsmPreviewScan::Init: Cannot init HSM command - %s") ||
        !TRV_HsmTaskPool::PrepareScanner(&m_FileScanner, &m_Operation, GetConfig(), GetUserConfig(), GetProfile(),
                                         inputDirs, inputFiles, inputsMode, &m_InputList, &m_HasRules))
        return 0;
    if (!m_Pool.Alloc(&m_FileScanner))
        return 0;
    if (!StartWorkers()) {
        ReleaseWorkers();
        m_Pool.Release();
        return 0;
    }
    return 1;
}

int TRV_HsmPreviewScan::StartWorkers()
{
    ReleaseWorkers();
    const uint32_t count = GetProcessOptions()->GetStreamCount() ? GetProcessOptions()->GetStreamCount() : 1;
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::unique_ptr<TRV_HsmPreviewScanW>(new (std::nothrow) TRV_HsmPreviewScanW(this));
        if (!worker || !worker->IsObjectValid() || !worker->Start(static_cast<int32_t>(i))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create copy worker");
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_HsmPreviewScan::ReleaseWorkers()
{
    for (auto& worker : m_Workers) {
        if (worker->GetStatus() == TRV_STATUS_RUNNING && !m_Pool.PushCancel())
            break;
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
}

int TRV_HsmPreviewScan::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kScanModes, mode, "TRV_HsmPreviewScan", GetProcessOptions(),
                                                &m_FileScanner))
        return 0;
    m_PerformanceMode = mode;
    return 1;
}

int TRV_HsmPreviewScan::ResetAll()
{
    ResetProcessState();
    m_ErrorFiles.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Progress.store(0xFFFFFFFFu);
    m_Report.ClearAll();
    m_Report.ResetAllCounters();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_HsmPreviewScan::ClearState()
{
    return m_Report.ClearAll();
}

int TRV_HsmPreviewScan::ClearWorkingData()
{
    ReleaseWorkers();
    m_Pool.Release();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_HsmPreviewScan::ClearAll()
{
    ClearWorkingData();
    return m_Report.ClearAll();
}

int TRV_HsmPreviewScan::SaveState(TRV_HbkReportManager* reportManager, uint32_t* reportId)
{
    if (!reportManager || !reportManager->AddReport(&m_Report, nullptr, reportId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewScan::SaveState: cannot add HSM report");
        return 0;
    }
    return m_Report.ClearAll();
}

int TRV_HsmPreviewScan::LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId)
{
    m_Report.ClearAll();
    return reportManager && reportManager->LoadReport(reportId, &m_Report, nullptr) ? 1 : 0;
}

int TRV_HsmPreviewScan::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kThreadName, TRV_HSM_OPERATION_NAME)) {
        SetStatusString(TRV_HSM_STATUS_START_FAILED);
        return 0;
    }
    SetStatusString(TRV_HSM_SCAN_STATUS_RUNNING);
    return 1;
}

int TRV_HsmPreviewScan::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_HsmPreviewScan::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_HSM_SCAN_STATUS_RUNNING);
}

int TRV_HsmPreviewScan::UpdateStatusString()
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING && m_PauseEvent.Wait(0) != TRV_WAIT_OBJECT)
        return 1;
    FormatStatusString("Files: %" PRId32 ", Processed: %" PRId32 ", Perf: %.2f Files/sec",
                       static_cast<int32_t>(GetTotalFiles()), static_cast<int32_t>(GetProcessFiles()),
                       m_FilesPerSec.load());
    return 1;
}

uint32_t TRV_HsmPreviewScan::GetTotalFiles()
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    return m_Report.GetTotalFiles();
}

uint64_t TRV_HsmPreviewScan::GetTotalSpace()
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    return m_Report.GetTotalSpace();
}

uint32_t TRV_HsmPreviewScan::GetProcessFiles()
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    return m_Report.GetProcessFiles();
}

uint64_t TRV_HsmPreviewScan::GetProcessSpace()
{
    std::lock_guard<std::mutex> lock(m_CountersLock);
    return m_Report.GetProcessSpace();
}

uint32_t TRV_HsmPreviewScan::ThreadFunc()
{
    if (DoProcess()) {
        SetThreadResult(1);
        return 1;
    }
    SetThreadResult(0);
    m_FileScanner.StopAll();
    ClearAll();
    return 1;
}

int TRV_HsmPreviewScan::CheckRules(const TRV_SearchRuleList* rules, TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_STATUS_IDLE;
    return rules->DoProcess(task, GetStopEvent(), 0, &result) && result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

void TRV_HsmPreviewScan::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.store(m_ProcessTime.load() + elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(GetTotalFiles(), m_ProcessTime.load()));
}

int TRV_HsmPreviewScan::DoProcess()
{
    if (!m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    while (!m_Pool.IsDone(m_FileScanner.GetProcessStatus())) {
        TRV_FileTask* task = nullptr;
        if (m_Pool.Scanned()->PopItem(&task, kQueueWait) && task) {
            if (task->GetTaskType() != TRV_FILE_TASK_SCAN) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmPreviewScan::DoProcess: Invalid task type - %ld",
                           static_cast<long>(task->GetTaskType()));
                m_Pool.Free()->PushItem(task);
            } else if (m_HasRules && !CheckRules(m_Operation.GetSearchRules(), task)) {
                m_Pool.Free()->PushItem(task);
            } else {
                m_Pool.Work()->PushItem(task);
            }
        }
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(GetProcessOptions()->GetFileDelay()) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    UpdateProcessTime(&mark);
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(GetTotalFiles(), m_ProcessTime.load()));
    m_Progress.store(100);
    return 1;
}

int TRV_HsmPreviewScan::ReleaseTask(TRV_FileTask* task, const TRV_HsmCommand* command)
{
    if (!task)
        return 1;
    {
        std::lock_guard<std::mutex> lock(m_CountersLock);
        if (task->GetStatus() == 0) {
            m_ProcessLog.AddError(TRV_PROCESS_OP_HSM, task->GetStatusCode(), task->GetErrorObjectName(), "%s",
                                  task->GetErrorDescription());
            m_ErrorFiles.fetch_add(1);
        } else if (command && !m_Report.AddAction(task, command)) {
            m_ProcessLog.AddError(TRV_PROCESS_OP_HSM, TRV_ERR_NO_MEMORY, task->GetFullName(), "%s",
                                  "Cannot Add Organizing Action");
            m_ErrorFiles.fetch_add(1);
        }
        m_Report.AddTotalFile(task->GetSize());
        if (command)
            m_Report.AddProcessFile(task->GetSize());
    }
    m_Pool.Free()->PushItem(task);
    return 1;
}

int TRV_HsmPreviewScan::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kThreadName);
    m_FileScanner.StopAll();
    ClearWorkingData();
    if (cancel)
        SetStopped(1);
    if (cancel || GetProcessStatus() != TRV_STATUS_FAILED)
        SetFinalStatus(cancel);
    else
        SetStatusString("Operation Failed");
    m_Report.UpdateResults(this);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

uint32_t TRV_HsmPreviewScan::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_HsmPreviewScan::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_HsmPreviewScan::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_HsmPreviewScan::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}
