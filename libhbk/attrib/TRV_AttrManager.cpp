#include "attrib/TRV_AttrManager.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "attrib/TRV_AttrWorker.h"
#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Privileges.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kAttrThread = "TRV_AttrManager::StartProcess";
constexpr const char* kAttrOperationName = "Attributes Change";
constexpr const char* kAttrRunning = "Operation In Progress, Please Wait ...";
constexpr const char* kOptionAdminScan = "Request Admin Scanning Permissions";
constexpr uint32_t kAttrQueueWait = 100;
constexpr uint64_t kAttrRateInterval = 50;  // milliseconds
// Parse-directory flags of the scanner for this engine.
constexpr uint32_t kAttrParseDirFlags = 31;
// Room in the worker queue for the tasks and one cancel task per worker.
constexpr uint32_t kAttrWorkerQueue = TRV_ATTR_MANAGER_TASKS * 2;
// Full speed, low, lowest: file delay and block delay in milliseconds.
constexpr TRV_HbkPerformanceMode kAttrPerformanceModes[] = {{0, 0}, {1, 1}, {10, 10}};

const TRV_HbkStatusRow<TRV_AttrManager> kAttrStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count, [](TRV_AttrManager& m) -> uint64_t {
         return m.GetDirectories();
     }},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_AttrManager& m) -> uint64_t { return m.GetProcessFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_AttrManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_AttrManager& m) -> uint64_t { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Rate, nullptr,
     [](TRV_AttrManager& m) { return m.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_AttrManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_AttrManager> kAttrStatus{kAttrStatusRows};

}  // namespace

TRV_AttrManager::TRV_AttrManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Results("Results", nullptr),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_ATTR_MANAGER_TASKS),
      m_ScanQueue(TRV_ATTR_MANAGER_TASKS),
      m_WorkerQueue(kAttrWorkerQueue),
      m_HasRules(0),
      m_PerformanceMode(0),
      m_ConsErrors(0),
      m_ProcessedFiles(0),
      m_ProcessedDirs(0),
      m_ErrorFiles(0),
      m_TotalSpace(0),
      m_ProcessTime(0),
      m_FilesPerSec(0.0),
      m_Progress(0)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_FileScanner.IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_FreeQueue.IsObjectValid() && m_ScanQueue.IsObjectValid() && m_WorkerQueue.IsObjectValid());
}

TRV_AttrManager::~TRV_AttrManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    Unlock(kAttrThread);
    m_FileScanner.StopAll();
    ClearWorkingData();
}

int TRV_AttrManager::ResetAll()
{
    ResetProcessState();
    m_ProcessedFiles.store(0);
    m_ProcessedDirs.store(0);
    m_ErrorFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Progress.store(0);
    m_ConsErrors = 0;
    m_Results.Clear();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_AttrManager::Init(const TRV_AttrOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t inputsMode = inputs.Mode;
    ResetAll();
    m_FileScanner.ClearAll();
    TRV_HbkConfigUser* user = GetUserConfig();
    if (user && user->GetAdvancedOption(kOptionAdminScan)) {
        uint32_t error = 0;
        TRV_EnableBackupPrivileges(&error);
    }
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrManager::Init: invalid attribute settings");
        return 0;
    }
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name && !TRV_IsDirExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
            return 0;
        }
    }
    TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    if (!TRV_HbkEngineKit::SetupInputs(user, &m_FileScanner, inputDirs, inputFiles, inputsMode,
                                       "No input directories or files specified", &m_InputList))
        return 0;
    if (!TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs()))
        return 0;
    SetPerformanceMode(options->GetPerfMode());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    m_FileScanner.SetParseDirFlags(kAttrParseDirFlags);
    m_FileScanner.SetSubmitDirs(1);
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_ScanQueue);
    if (!AllocTasks())
        return 0;
    if (!InitWorkers(options->GetStreamCount() ? options->GetStreamCount() : 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrManager::InitWorkers: Cannot create copy worker");
        ReleaseWorkers();
        ClearQueues();
        return 0;
    }
    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    if (!rules->Init(GetConfig(), user, GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrManager::Init: cannot initialize file matching rules");
        return 0;
    }
    m_HasRules = rules->GetRuleCount() ? 1 : 0;
    return 1;
}

int TRV_AttrManager::AllocTasks()
{
    ClearQueues();
    if (!m_FreeQueue.Setup(TRV_ATTR_MANAGER_TASKS) || !m_ScanQueue.Setup(TRV_ATTR_MANAGER_TASKS) ||
        !m_WorkerQueue.Setup(kAttrWorkerQueue))
        return 0;
    return m_TaskPool.Fill(&m_FreeQueue, TRV_ATTR_MANAGER_TASKS,
                           "TRV_AttrManager::AllocTasks: Cannot alloc TRV_FileTask");
}

void TRV_AttrManager::ClearQueues()
{
    m_TaskPool.Clear({&m_FreeQueue, &m_ScanQueue, &m_WorkerQueue});
}

int TRV_AttrManager::InitWorkers(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_AttrWorker>(this, &m_WorkerQueue, &m_ProcessLog, &m_Operation,
                                                       &m_PauseEvent);
        if (!worker->IsObjectValid() || !worker->Start(i))
            return 0;
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_AttrManager::ReleaseWorkers()
{
    // One cancel task per running worker ends its loop after the tasks
    // queued before it; the stop event ends a worker that waits.
    std::vector<std::unique_ptr<TRV_FileTask>> cancels;
    for (auto& worker : m_Workers) {
        if (worker->GetStatus() != 11)
            continue;
        auto* cancel = new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_CANCEL);
        if (!cancel) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrManager::ReleaseWorkers: Cannot create cancel task");
            continue;
        }
        cancels.emplace_back(cancel);
        m_WorkerQueue.PushItem(cancel);
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    // Cancel tasks no worker took are still in the queue: drop them there.
    TRV_FileTask* task = nullptr;
    std::vector<TRV_FileTask*> kept;
    while (m_WorkerQueue.PopItem(&task, 0)) {
        if (task && task->GetTaskType() != TRV_FILE_TASK_CANCEL)
            kept.push_back(task);
    }
    for (TRV_FileTask* item : kept)
        m_WorkerQueue.PushItem(item);
}

int TRV_AttrManager::ClearWorkingData()
{
    ReleaseWorkers();
    ClearQueues();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_AttrManager::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kAttrPerformanceModes, mode, "TRV_AttrManager",
                                                m_Operation.GetProcessOptions(), &m_FileScanner))
        return 0;
    m_PerformanceMode = mode;
    return 1;
}

int TRV_AttrManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = GetTotalFiles();
    counters->TotalSpace = GetTotalSpace();
    counters->ErrorFiles = GetErrorFiles();
    return 1;
}

// ---- the run

int TRV_AttrManager::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kAttrThread, kAttrOperationName)) {
        SetStatusString("Unable to start process");
        return 0;
    }
    SetStatusString(kAttrRunning);
    return 1;
}

uint32_t TRV_AttrManager::ThreadFunc()
{
    const int result = DoProcess();
    SetThreadResult(result);
    return result ? 1 : 0;
}

int TRV_AttrManager::CheckSearchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return m_Operation.GetSearchRules()->DoProcess(task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

int TRV_AttrManager::PassesFilter(TRV_FileTask* task)
{
    return task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER || !m_HasRules || CheckSearchRules(task);
}

int TRV_AttrManager::GetNextTask(TRV_FileTask** task)
{
    TRV_FileTask* scanned = nullptr;
    if (!task || !m_ScanQueue.PopItem(&scanned, kAttrQueueWait) || !scanned)
        return 0;
    if (!PassesFilter(scanned)) {
        m_FreeQueue.PushItem(scanned);
        return 0;
    }
    *task = scanned;
    return 1;
}

void TRV_AttrManager::AddElapsed(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.fetch_add(elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_ProcessedFiles.load(), m_ProcessTime.load()));
}

int TRV_AttrManager::DoProcess()
{
    if (!m_FileScanner.StartProcess())
        return 0;
    const uint32_t fileDelay = m_Operation.GetProcessOptions()->GetFileDelay();
    TRV_Event* stopEvent = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    while (m_FileScanner.GetProcessStatus() == TRV_STATUS_RUNNING || m_WorkerQueue.Count() ||
           m_ScanQueue.Count() || m_FreeQueue.Count() < TRV_ATTR_MANAGER_TASKS) {
        TRV_FileTask* task = nullptr;
        if (m_ScanQueue.PopItem(&task, kAttrQueueWait) && task) {
            if (PassesFilter(task))
                m_WorkerQueue.PushItem(task);
            else
                m_FreeQueue.PushItem(task);
        }
        if ((TRV_GetTickCountUs() - mark) / 1000 >= kAttrRateInterval)
            AddElapsed(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(fileDelay) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (GetAbortCode() != TRV_HBK_NO_ABORT_CODE) {
            SetAborted(GetAbortCode());
            break;
        }
    }
    if (GetAbortCode() == TRV_HBK_NO_ABORT_CODE && m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    AddElapsed(&mark);
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_ProcessedFiles.load(), m_ProcessTime.load()));
    m_Progress.store(100);
    return 1;
}

void TRV_AttrManager::AddTotalSpace(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_CounterLock);
    m_TotalSpace.fetch_add(bytes);
}

void TRV_AttrManager::ReleaseTask(TRV_FileTask* task)
{
    const bool isFile = task->GetTaskType() != TRV_FILE_TASK_DIR_ENTER;
    if (task->GetStatus() != TRV_FILE_TASK_STATUS_FAILED) {
        std::lock_guard<std::mutex> lock(m_CounterLock);
        if (isFile) {
            m_TotalSpace.fetch_add(task->GetSize());
            m_ProcessedFiles.fetch_add(1);
        } else {
            m_ProcessedDirs.fetch_add(1);
        }
        m_ConsErrors = 0;
    } else if (task->GetStatusCode() != TRV_ERR_STOPPED) {
        uint32_t errors = 0;
        uint32_t consecutive = 0;
        {
            std::lock_guard<std::mutex> lock(m_CounterLock);
            if (isFile) {
                m_TotalSpace.fetch_add(task->GetSize());
                m_ProcessedFiles.fetch_add(1);
                errors = m_ErrorFiles.fetch_add(1) + 1;
            } else {
                m_ProcessedDirs.fetch_add(1);
                errors = m_ErrorFiles.load();
            }
            consecutive = ++m_ConsErrors;
        }
        CheckErrorLimits(errors, consecutive);
    }
    m_FreeQueue.PushItem(task);
}

void TRV_AttrManager::FillResults()
{
    m_Results.Clear();
    char text[TRV_MAX_NAME];
    char date[TRV_MAX_NAME] = {};
    char clock[TRV_MAX_NAME] = {};
    TRV_HbkGetNowTexts(1027, date, sizeof(date), clock, sizeof(clock));
    m_Results.AddField("Date", date, 0);
    m_Results.AddField("Time", clock, 0);
    snprintf(text, sizeof(text), "%" PRIu32, m_ProcessedFiles.load());
    m_Results.AddField("Total Files", text, 1);
    TRV_FormatSize(m_TotalSpace.load(), text, sizeof(text));
    m_Results.AddField("Total Space", text, 1);
    TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 1);
    snprintf(text, sizeof(text), "%.2f Files/Sec", m_FilesPerSec.load());
    m_Results.AddField("Performance", text, 1);
}

int TRV_AttrManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kAttrThread);
    m_FileScanner.StopAll();
    const uint32_t threadStatus = GetProcessStatus();
    ReleaseWorkers();
    ClearQueues();
    FillResults();
    ClearWorkingData();
    FinishStop(cancel, threadStatus);
    return 1;
}

int TRV_AttrManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_AttrManager::Continue()
{
    return ContinueRun(&m_PauseEvent, kAttrRunning);
}

int TRV_AttrManager::UpdateStatusString()
{
    char size[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), size, sizeof(size));
    FormatStatusString("Total: %s, Files: %ld, Perf: %.2f Files/sec", size,
                       static_cast<long>(m_ProcessedFiles.load()), m_FilesPerSec.load());
    return 1;
}

int TRV_AttrManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t files = m_ProcessedFiles.load();
    const int written =
        snprintf(buffer, size, "Processed: %ld File%s, ", static_cast<long>(files), files == 1 ? "" : "s");
    const uint32_t used = written < 0 ? 0 : static_cast<uint32_t>(written);
    if (used < size - 1)
        TRV_FormatSize(m_TotalSpace.load(), buffer + used, size - used);
    return 1;
}

void TRV_AttrManager::ShowResults(FILE* stream)
{
    for (uint32_t i = 0; i < m_Results.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!m_Results.GetFieldByIndex(i, &field) || !field)
            continue;
        const char* value = field->GetValue();
        if (value && *value)
            fprintf(stream, "%-30s - %s\n", field->GetName(), value);
        else
            fprintf(stream, "%-30s\n", field->GetName());
    }
}

uint32_t TRV_AttrManager::GetStatusCount()
{
    return kAttrStatus.GetCount();
}

int TRV_AttrManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kAttrStatus.GetInfo(index, name, value);
}

int TRV_AttrManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kAttrStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_AttrManager::GetStatusIcon(uint32_t index)
{
    return kAttrStatus.GetIcon(index);
}
