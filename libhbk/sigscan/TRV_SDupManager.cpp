#include "sigscan/TRV_SDupManager.h"

#include <cinttypes>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kSDupThread = "TRV_SDupManager::StartProcess";
constexpr const char* kSDupOperationName = "Hash Signatures Generation";
constexpr const char* kSDupRunning = "Operation In Progress, Please Wait ...";
constexpr const char* kParamSignatureType = "signature_type";
constexpr uint32_t kSDupQueueWait = 100;
constexpr uint64_t kSDupRateInterval = 200;  // milliseconds
constexpr double kBytesPerMB = 1048576.0;
// Process-log operation type of a file that cannot be read.
constexpr uint32_t kLogRead = 3;
// Full speed, medium, low: file delay and block delay in milliseconds.
constexpr TRV_HbkPerformanceMode kSDupPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

int SDupProgress(uint64_t /*done*/, uint64_t /*total*/, uint64_t block, void* user1, void* user2)
{
    static_cast<TRV_SDupManager*>(user1)->AddHashedBytes(block);
    const uint32_t delay = user2 ? *static_cast<const uint32_t*>(user2) : 0;
    if (delay)
        TRV_Sleep(delay);
    return 1;
}

const TRV_HbkStatusRow<TRV_SDupManager> kSDupStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SDupManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SDupManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_SDupManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_SDupManager& m) -> uint64_t { return m.GetProcessTime(); }},
    // The performance row has its own text ("%.2f MB/Sec"): see GetStatusValue.
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Count, [](TRV_SDupManager&) -> uint64_t { return 0; }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_SDupManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_SDupManager> kSDupStatus{kSDupStatusRows};
constexpr uint32_t kPerformanceRow = 4;

}  // namespace

TRV_SDupManager::TRV_SDupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_RunGate(1, 1),
      m_FreeQueue(TRV_SDUP_MANAGER_TASKS),
      m_ScannedQueue(TRV_SDUP_MANAGER_TASKS),
      m_HashedQueue(TRV_SDUP_MANAGER_TASKS),
      m_PerformanceMode(0),
      m_BlockDelay(0),
      m_SignatureType(TRV_SIG_SHA256),
      m_Submitted(0),
      m_Completed(0),
      m_TotalDirs(0),
      m_TotalFiles(0),
      m_ErrorFiles(0),
      m_TotalSpace(0),
      m_ProcessTime(0),
      m_FilesPerSec(0.0),
      m_MBPerSec(0.0)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_FileScanner.IsObjectValid() && m_Operation.IsObjectValid() && m_Report.IsObjectValid() &&
                   m_RunGate.IsObjectValid() && m_FreeQueue.IsObjectValid() && m_ScannedQueue.IsObjectValid() &&
                   m_HashedQueue.IsObjectValid());
}

TRV_SDupManager::~TRV_SDupManager()
{
    m_RunGate.Set();
    Unlock(kSDupThread);
    m_FileScanner.StopAll();
    m_Processor.Stop();
    ClearQueues();
}

int TRV_SDupManager::ResetAll()
{
    ResetProcessState();
    m_Submitted = 0;
    m_Completed = 0;
    m_TotalDirs.store(0);
    m_TotalFiles.store(0);
    m_ErrorFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_MBPerSec.store(0.0);
    m_Report.ClearAll();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_SDupManager::ClearState()
{
    return m_Report.ClearData();
}

int TRV_SDupManager::SaveState(const char* path)
{
    uint32_t error = 0;
    return m_Report.Save(path, nullptr, nullptr, &error) && ClearState();
}

int TRV_SDupManager::LoadState(const char* path)
{
    ClearState();
    uint32_t error = 0;
    return m_Report.Load(path, 1, nullptr, &error);
}

int TRV_SDupManager::ClearAll()
{
    ClearWorkingData();
    return m_Report.ClearAll();
}

int TRV_SDupManager::ClearWorkingData()
{
    ClearQueues();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_SDupManager::Init(const TRV_SDupOperation* operation, const TRV_List<uint32_t>* inputDirs,
                          const TRV_List<uint32_t>* inputFiles, uint32_t inputsMode)
{
    ResetAll();
    m_FileScanner.ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SDupManager::Init: invalid signature scan settings");
        return 0;
    }
    TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE);
    char name[TRV_MAX_NAME] = {};
    TRV_ConfigObj* profile = GetProfile();
    if (profile && profile->GetField(kParamSignatureType, name, sizeof(name)) && *name) {
        const uint32_t type = TRV_SDupOperation::SignatureTypeOf(name);
        if (type != TRV_NO_ID)
            m_Operation.SetSignatureType(type);
    }
    m_SignatureType = m_Operation.GetSignatureType();
    if (!InitParamsInput(inputDirs, inputFiles, inputsMode))
        return 0;
    if (TRV_HbkEngineKit::HasExcludeParam(profile) &&
        !TRV_HbkEngineKit::AddExcludeParams(profile, &m_FileScanner))
        return 0;
    // An invalid mode is reported; the delays copied with the options stay.
    SetPerformanceMode(options->GetPerfMode());
    m_BlockDelay = options->GetBlockDelay();
    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    if (!rules->Init(GetConfig(), GetUserConfig(), profile, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SDupManager::Init: cannot initialize file matching rules");
        return 0;
    }
    m_Processor.SetThreadCount(options->GetStreamCount());
    m_Processor.SetInputQueue(&m_ScannedQueue);
    m_Processor.SetOutputQueue(&m_HashedQueue);
    m_FileScanner.SetParams(profile);
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_ScannedQueue);
    return AllocTasks();
}

int TRV_SDupManager::InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                     uint32_t inputsMode)
{
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name && !TRV_IsDirExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
            return 0;
        }
    }
    return TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, inputsMode,
                                         "No input directories or files specified", &m_InputList);
}

int TRV_SDupManager::AllocTasks()
{
    ClearQueues();
    if (!m_FreeQueue.Setup(TRV_SDUP_MANAGER_TASKS) || !m_ScannedQueue.Setup(TRV_SDUP_MANAGER_TASKS) ||
        !m_HashedQueue.Setup(TRV_SDUP_MANAGER_TASKS))
        return 0;
    return m_TaskPool.Fill(&m_FreeQueue, TRV_SDUP_MANAGER_TASKS, "Cannot alloc TRV_FileTask");
}

void TRV_SDupManager::ClearQueues()
{
    m_TaskPool.Clear({&m_FreeQueue, &m_ScannedQueue, &m_HashedQueue});
}

int TRV_SDupManager::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kSDupPerformanceModes, mode, "TRV_SDupManager",
                                                m_Operation.GetProcessOptions(), &m_FileScanner))
        return 0;
    m_PerformanceMode = mode;
    m_BlockDelay = m_Operation.GetProcessOptions()->GetBlockDelay();
    return 1;
}

void TRV_SDupManager::AddHashedBytes(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_CounterLock);
    m_TotalSpace.fetch_add(bytes);
}

int TRV_SDupManager::ProcessTask(uint32_t /*worker*/, TRV_FileTask* task)
{
    m_RunGate.Wait(TRV_INFINITE);
    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    if (rules->GetRuleCount()) {
        tagTRV_SEARCH_RESULT result{};
        result.State = TRV_SEARCH_STATE_NO_MATCH;
        result.Status = TRV_SEARCH_STATUS_IDLE;
        if (!rules->DoProcess(task, GetStopEvent(), 0, &result) || result.State != TRV_SEARCH_STATE_MATCH) {
            task->SetStatus(TRV_FILE_TASK_STATUS_EXCLUDED);
            std::lock_guard<std::mutex> lock(m_CounterLock);
            ++m_Submitted;
            return 1;
        }
    }
    if (task->GetSize() && task->GetStatus() == TRV_FILE_TASK_STATUS_FILLED) {
        if (!TRV_SDupOperation::IsSignatureType(m_SignatureType)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SDupManager::ProcessTask: Unsupported signature type - %ld",
                       static_cast<long>(m_SignatureType));
            return 0;
        }
        TRV_FileSig sig(GetStopEvent());
        sig.SetProgressCallback(SDupProgress, this, &m_BlockDelay);
        uint32_t error = 0;
        if (!sig.CalcSignature(m_SignatureType, task, &error)) {
            task->SetStatusCode(TRV_FILE_TASK_SIG_FAILED);
            task->SetStatus(TRV_FILE_TASK_STATUS_FAILED);
            if (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT && !IsStopInProgress())
                m_ProcessLog.AddError(kLogRead, error, task->GetFullName(), "File Access Error: %s",
                                      TRV_FileSig::FailureCause(task->GetFullName(), error).c_str());
        }
    }
    std::lock_guard<std::mutex> lock(m_CounterLock);
    ++m_Submitted;
    return 1;
}

// ---- the run

int TRV_SDupManager::StartProcess()
{
    m_RunGate.Set();
    if (!StartProcessThread(kSDupThread, kSDupOperationName)) {
        SetStatusString("Cannot Start Process");
        return 0;
    }
    SetStatusString(kSDupRunning);
    return 1;
}

uint32_t TRV_SDupManager::ThreadFunc()
{
    const int result = DoProcess();
    SetThreadResult(result);
    if (!result)
        ClearAll();
    return result ? 1 : 0;
}

void TRV_SDupManager::UpdateRates(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    uint64_t total = m_ProcessTime.load() + elapsed;
    m_ProcessTime.store(total);
    if (!total)
        total = 1;
    const double seconds = static_cast<double>(total) / 1000.0;
    m_FilesPerSec.store(static_cast<double>(m_TotalFiles.load()) / seconds);
    m_MBPerSec.store(static_cast<double>(m_TotalSpace.load()) / kBytesPerMB / seconds);
}

int TRV_SDupManager::DoProcess()
{
    if (!m_Processor.Start(&m_RunGate, [this](uint32_t worker, TRV_FileTask* task) {
            return ProcessTask(worker, task);
        }))
        return 0;
    if (!m_FileScanner.StartProcess()) {
        m_Processor.Stop();
        return 0;
    }
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    while (m_FileScanner.GetProcessStatus() == TRV_STATUS_RUNNING || m_ScannedQueue.Count() ||
           m_HashedQueue.Count() || m_FreeQueue.Count() < TRV_SDUP_MANAGER_TASKS) {
        TRV_FileTask* task = nullptr;
        if (m_HashedQueue.PopItem(&task, kSDupQueueWait) && task) {
            if (task->GetStatus() != TRV_FILE_TASK_STATUS_EXCLUDED) {
                m_Report.AddSignature(task);
                m_TotalFiles.fetch_add(1);
                if (task->GetStatus() != TRV_FILE_TASK_STATUS_FILLED)
                    m_ErrorFiles.fetch_add(1);
            }
            m_FreeQueue.PushItem(task);
            ++m_Completed;
        }
        if ((TRV_GetTickCountUs() - mark) / 1000 >= kSDupRateInterval)
            UpdateRates(&mark);
        m_TotalDirs.store(m_FileScanner.GetTotalDirs());
        m_RunGate.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    m_TotalDirs.store(m_FileScanner.GetTotalDirs());
    UpdateRates(&mark);
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    if (!m_TotalFiles.load()) {
        m_FilesPerSec.store(0.0);
        m_MBPerSec.store(0.0);
    }
    if (!IsStopped() && !IsAborted()) {
        if (m_HashedQueue.Count() || m_ScannedQueue.Count())
            TRV_REPORT(TRV_LEVEL_ERROR, "Pending tasks in queues: Output - %ld, Process - %ld",
                       static_cast<long>(m_HashedQueue.Count()), static_cast<long>(m_ScannedQueue.Count()));
        uint32_t submitted = 0;
        {
            std::lock_guard<std::mutex> lock(m_CounterLock);
            submitted = m_Submitted;
        }
        if (submitted != m_Completed)
            TRV_REPORT(TRV_LEVEL_ERROR, "Task Counters Mismatch: submitted - %ld, completed - %ld",
                       static_cast<long>(submitted), static_cast<long>(m_Completed));
    }
    return 1;
}

int TRV_SDupManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_RunGate.Set();
    Unlock(kSDupThread);
    m_FileScanner.StopAll();
    m_Processor.Stop();
    const uint32_t threadStatus = GetProcessStatus();
    m_Report.UpdateResults(this);
    ClearWorkingData();
    FinishStop(cancel, threadStatus);
    return 1;
}

int TRV_SDupManager::Pause()
{
    return PauseRun(&m_RunGate);
}

int TRV_SDupManager::Continue()
{
    return ContinueRun(&m_RunGate, kSDupRunning);
}

int TRV_SDupManager::UpdateStatusString()
{
    char size[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), size, sizeof(size));
    FormatStatusString("Total: %s, Files: %ld", size, static_cast<long>(m_TotalFiles.load()));
    return 1;
}

uint32_t TRV_SDupManager::GetStatusCount()
{
    return kSDupStatus.GetCount();
}

int TRV_SDupManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kSDupStatus.GetInfo(index, name, value);
}

int TRV_SDupManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (index == kPerformanceRow && buffer && size) {
        snprintf(buffer, size, "%.2f MB/Sec", m_MBPerSec.load());
        return 1;
    }
    return kSDupStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_SDupManager::GetStatusIcon(uint32_t index)
{
    return kSDupStatus.GetIcon(index);
}
