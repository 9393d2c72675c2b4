#include "rts/TRV_ScopyManager.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessOp.h"
#include "net/TRV_NetTransport.h"
#include "rts/TRV_ScopyWorker.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kScopyQueue = 64;
constexpr uint32_t kScopyTaskWait = 100;
constexpr uint32_t kScopyDepthLimit = 4096;

const TRV_HbkStatusRow<TRV_ScopyManager> kScopyStatusRows[] = {
    {"Total Dirs", "folder_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    {"Copied Files", "file_process_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetCopiedFiles(); }},
    {"Copied Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetCopiedSpace(); }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Throughput, nullptr,
     [](TRV_ScopyManager& m) { return m.GetPerformance(); }},
    {"Errors", "file_action_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_ScopyManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_ScopyManager> kScopyStatus{kScopyStatusRows};

std::string JoinScopy(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

uint32_t ScopyParseFlags(TRV_HbkConfigUser* user)
{
    // Special files (sockets, FIFOs, devices) only with the user's option;
    // names starting with "." always.
    const uint32_t flags =
        TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN;
    return user && user->GetAdvancedOption("Copy, Sync System Files and Directories") ? flags | TRV_DIR_PARSE_SPECIAL
                                                                                       : flags;
}

}  // namespace

TRV_ScopyManager::TRV_ScopyManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_Operation(userConfig),
      m_Results("Results", nullptr),
      m_ProcessLog(userConfig)
{
    SetProcessStatus(TRV_STATUS_IDLE);
    ResetAll();
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid());
}

TRV_ScopyManager::~TRV_ScopyManager()
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        StopProcess(1);
    ReleaseWorkers();
}

int TRV_ScopyManager::ResetAll()
{
    ResetProcessState();
    m_TotalDirs = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_ProcessedFiles = 0;
    m_ProcessedSpace = 0;
    m_CopiedFiles = 0;
    m_CopiedSpace = 0;
    m_ErrorFiles = 0;
    m_ConsErrors = 0;
    m_Performance = 0;
    m_Throughput = 0;
    m_ProcessTime = 0;
    m_DestDirectory.clear();
    m_Results.Clear();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_ScopyManager::Init(const TRV_ScopyOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    ResetAll();
    ReleaseWorkers();
    if (!operation || !m_Operation.SetContent(operation))
        return 0;
    char dest[TRV_MAX_PATH] = {};
    if (!m_Operation.GetDestDirectory()[0] || m_Operation.GetDestDirectory()[0] != '/' ||
        !TRV_NormalizePath(m_Operation.GetDestDirectory(), dest, sizeof(dest), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is missing");
        return 0;
    }
    m_DestDirectory = dest;
    m_InputDirs.clear();
    m_InputFiles.clear();
    m_DirectNames.clear();
    // Pseudo file systems below an input (/proc, a tmpfs ...) are not
    // walked; one an input lies on is.
    m_PseudoFs.Init();
    for (auto* node = inputFiles ? inputFiles->GetHead() : nullptr; node; node = node->m_Next)
        if (node->m_Name && node->m_Name[0])
            m_InputFiles.emplace_back(node->m_Name);
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        char canonical[TRV_MAX_PATH] = {};
        uint32_t error = 0;
        if (!node->m_Name || !TRV_GetCanonicalPath(node->m_Name, canonical, sizeof(canonical), &error) ||
            !TRV_IsDirExists(canonical)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name ? node->m_Name : "");
            return 0;
        }
        m_InputDirs.emplace_back(canonical);
        m_PseudoFs.AddInput(canonical);
    }
    if (!m_ExcludeList.SetExcludeList(m_Operation.GetExcludeDirs()))
        return 0;
    SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
    if (m_Operation.GetRuleCount() &&
        !m_Operation.GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr))
        return 0;
    m_Dest.Host = m_Operation.GetDestHost();
    m_Dest.Port = static_cast<uint16_t>(m_Operation.GetDestPort());
    m_Dest.User = m_Operation.GetDestUser();
    m_Dest.Password = m_Operation.GetDestPassword();
    // Every connection is made (and its login checked) before the run.
    uint32_t error = 0;
    if (!ConnectToServer(&m_DirTransfer, &error))
        return 0;
    const uint32_t count = m_Operation.GetProcessOptions()->GetStreamCount() ? m_Operation.GetProcessOptions()->GetStreamCount() : 1;
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_ScopyWorker>(this);
        if (!worker->IsObjectValid() || !worker->Connect(&error) || !worker->Start()) {
            ReleaseWorkers();
            return 0;
        }
        worker->SetIndex(static_cast<int32_t>(i));
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_ScopyManager::ConnectToServer(TRV_SecureTransfer* transfer, uint32_t* error)
{
    return transfer->Connect("TRV_ScopyManager", m_Dest, GetUserConfig(), error);
}

int TRV_ScopyManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(TRV_SECURE_PERFORMANCE_MODES, mode, "TRV_ScopyManager",
                                                  m_Operation.GetProcessOptions(), nullptr) != nullptr;
}

int TRV_ScopyManager::StartProcess()
{
    m_RunGate.Set();
    if (!StartProcessThread("TRV_ScopyManager::StartProcess", "Secure File Copy"))
        return 0;
    SetStatusString(TRV_SECURE_STATUS_RUNNING);
    return 1;
}

uint32_t TRV_ScopyManager::ThreadFunc()
{
    const int ok = DoProcess();
    SetProcessStatus(ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    return ok ? 1 : 0;
}

int TRV_ScopyManager::IsStopped()
{
    return GetStopEvent()->Wait(0) == 1 || IsAborted();
}

int TRV_ScopyManager::CreateDestDir(const std::string& remote)
{
    uint32_t error = 0;
    int created = 0;
    if (m_DirTransfer.CreateRemoteDirectory(remote, &created, &error))
        return 1;
    AddProcessError("Cannot Create Directory", remote.c_str(), error);
    m_ErrorFiles.fetch_add(1);
    return 0;
}

int TRV_ScopyManager::CheckSearchRules(const std::string& directory, const char* name, uint64_t size,
                                       uint64_t modified, uint32_t attributes)
{
    if (!m_Operation.GetRuleCount())
        return 1;
    const std::string full = JoinScopy(directory, name);
    TRV_FileTask task;
    task.SetTaskType(1);
    task.SetFullName(full.c_str());
    task.SetFileName(name);
    task.SetDirName(directory.c_str());
    task.SetFileExt(TRV_GetExtension(name));
    task.SetSize(size);
    task.SetModificationDate(modified);
    task.SetAttributes(attributes);
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return m_Operation.GetSearchRules()->DoProcess(&task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

int TRV_ScopyManager::QueueFile(const std::string& local, const std::string& remote, uint64_t size)
{
    // Held while paused; a stop (which opens the gate) or an abort ends
    // the wait.
    while (m_RunGate.Wait(kScopyTaskWait) != 1 && !IsStopped()) {
    }
    std::unique_lock<std::mutex> lock(m_QueueLock);
    while (m_Queue.size() >= kScopyQueue) {
        if (IsStopped())
            return 0;
        m_QueueSpace.wait_for(lock, std::chrono::milliseconds(kScopyTaskWait));
    }
    m_Queue.push_back({local, remote, size});
    m_InFlight.fetch_add(1);
    m_TotalFiles.fetch_add(1);
    m_TotalSpace.fetch_add(size);
    lock.unlock();
    m_QueueReady.notify_one();
    GetStopEvent()->Wait(m_Operation.GetProcessOptions()->GetFileDelay());
    return 1;
}

int TRV_ScopyManager::CopyDirectory(const std::string& local, const std::string& remote, uint32_t depth)
{
    if (IsStopped() || depth > kScopyDepthLimit)
        return 0;
    m_TotalDirs.fetch_add(1);
    if (!CreateDestDir(remote))
        return 1;
    TRV_Directory listing;
    uint32_t error = 0;
    if (!listing.Parse(local.c_str(), "*", ScopyParseFlags(GetUserConfig()), 0, 0, &error)) {
        AddProcessError("Cannot Parse Source Directory", local.c_str(), error);
        m_ErrorFiles.fetch_add(1);
        return 1;
    }
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
        if (item->LinkFlag || !CheckSearchRules(local, item->Name, item->Size, item->ModificationDate, item->Attributes))
            continue;
        if (!QueueFile(JoinScopy(local, item->Name), JoinScopy(remote, item->Name), item->Size))
            return 0;
    }
    for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
        const std::string from = JoinScopy(local, item->Name);
        if (item->LinkFlag || m_PseudoFs.IsSkipped(item->Device) || m_ExcludeList.IsDirExcluded(from.c_str()))
            continue;
        if (!CopyDirectory(from, JoinScopy(remote, item->Name), depth + 1))
            return 0;
    }
    return 1;
}

int TRV_ScopyManager::DoProcess()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int walked = 1;
    if (!m_InputFiles.empty() && !CreateDestDir(m_DestDirectory))
        walked = 0;
    for (const std::string& input : m_InputDirs) {
        if (!walked)
            break;
        char name[TRV_MAX_PATH] = {};
        TRV_GetSubDirName(input.c_str(), name, sizeof(name));
        if (!CopyDirectory(input, name[0] ? JoinScopy(m_DestDirectory, name) : m_DestDirectory, 0)) {
            walked = 0;
            break;
        }
    }
    for (const std::string& file : m_InputFiles) {
        if (!walked)
            break;
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_GetFileInfo(file.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error)) {
            AddProcessError("Cannot Copy File", file.c_str(), error);
            m_ErrorFiles.fetch_add(1);
            continue;
        }
        char directory[TRV_MAX_PATH] = {};
        TRV_GetDirName(file.c_str(), directory, sizeof(directory));
        const char* base = TRV_GetFileName(file.c_str());
        if (!CheckSearchRules(directory, base, info.Size, info.FileDate.ModificationDate, info.Attributes))
            continue;
        // Two input files of one name would land on one destination file:
        // the second one gets a name of its own.
        std::string target = base;
        for (uint32_t number = 1; m_DirectNames.count(target); ++number) {
            const std::string text = base;
            const size_t dot = text.rfind('.');
            const bool split = dot != std::string::npos && dot != 0;
            target = (split ? text.substr(0, dot) : text) + "_copy(" + std::to_string(number) + ")" +
                     (split ? text.substr(dot) : "");
        }
        m_DirectNames.insert(target);
        if (!QueueFile(file, JoinScopy(m_DestDirectory, target), info.Size))
            break;
    }
    // Wait for the workers to finish what was handed out.
    while (m_InFlight.load() && GetStopEvent()->Wait(kScopyTaskWait) != 1 && !IsAborted()) {
        const uint64_t elapsed = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        m_ProcessTime = elapsed;
    }
    const uint64_t elapsed =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    m_ProcessTime = elapsed ? elapsed : 1;
    const double seconds = static_cast<double>(m_ProcessTime.load()) / 1000.0;
    m_Throughput = m_TotalFiles.load() / seconds;
    m_Performance = static_cast<double>(m_CopiedSpace.load()) / 1048576.0 / seconds;
    m_Progress = 100;
    return 1;
}

int TRV_ScopyManager::GetNextTask(uint32_t timeout, tagTRV_SCOPY_TASK* task)
{
    std::unique_lock<std::mutex> lock(m_QueueLock);
    if (!m_QueueReady.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return !m_Queue.empty(); }))
        return 0;
    *task = std::move(m_Queue.front());
    m_Queue.pop_front();
    lock.unlock();
    m_QueueSpace.notify_one();
    return 1;
}

void TRV_ScopyManager::ReleaseTask(const tagTRV_SCOPY_TASK& task, int ok, uint32_t code)
{
    if (ok) {
        m_CopiedFiles.fetch_add(1);
        m_ConsErrors = 0;
    } else if (code == TRV_ERR_ALREADY_EXISTS) {
        // Kept by the overwrite mode: processed, not copied, no error.
        m_ProcessedSpace.fetch_add(task.Size);
        m_ConsErrors = 0;
    } else {
        const uint32_t consecutive = m_ConsErrors.fetch_add(1) + 1;
        const uint32_t errors = m_ErrorFiles.fetch_add(1) + 1;
        if (code == TRV_ERR_DISK_FULL || code == ENOSPC)
            SetAborted(TRV_ERR_DISK_FULL);
        else
            CheckErrorLimits(errors, consecutive);
    }
    m_ProcessedFiles.fetch_add(1);
    m_InFlight.fetch_sub(1);
}

void TRV_ScopyManager::ReleaseWorkers()
{
    while (!m_Workers.empty()) {
        m_Workers.front()->Stop();
        m_Workers.pop_front();
    }
    m_DirTransfer.Disconnect();
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Queue.clear();
    m_InFlight = 0;
}

int TRV_ScopyManager::StopProcess(int cancel)
{
    Continue();
    Unlock(__FILE__);
    ReleaseWorkers();
    char text[TRV_MAX_NAME];
    TRV_SecureTransfer::AddRunResults(&m_Results, "Copied", m_TotalFiles.load(), m_TotalSpace.load(),
                                      m_CopiedFiles.load(), m_CopiedSpace.load(), m_ProcessTime.load());
    snprintf(text, sizeof(text), "%.2f MB/Sec", m_Performance.load());
    m_Results.AddField("Performance", text, 1);
    snprintf(text, sizeof(text), "%.0f Files/Sec", m_Throughput.load());
    m_Results.AddField("Throughput", text, 1);
    SetFinalStatus(cancel);
    LogStopOperation();
    return 1;
}

int TRV_ScopyManager::Pause()
{
    return PauseRun(&m_RunGate);
}

int TRV_ScopyManager::Continue()
{
    m_RunGate.Set();
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        SetStatusString(TRV_SECURE_STATUS_RUNNING);
    return 1;
}

int TRV_ScopyManager::AddProcessError(const char* text, const char* name, uint32_t code)
{
    char description[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, description, sizeof(description));
    m_ProcessLog.AddError(TRV_PROCESS_OP_COPY, code, name ? name : "", "%s (%s)", text ? text : "", description);
    return 1;
}

int TRV_ScopyManager::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), space, sizeof(space));
    FormatStatusString("Total: %" PRIu32 " Files, %s, Performance: %.2f MB/sec, %.0f Files/Sec", m_TotalFiles.load(),
                       space, m_Performance.load(), m_Throughput.load());
    return 1;
}

int TRV_ScopyManager::BuildProgressString(char* buffer, uint32_t size)
{
    return FormatFilesProgress("Copied", m_CopiedFiles.load(), m_CopiedSpace.load(), buffer, size);
}

uint32_t TRV_ScopyManager::GetStatusCount()
{
    return kScopyStatus.GetCount();
}

int TRV_ScopyManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kScopyStatus.GetInfo(index, name, value);
}

int TRV_ScopyManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kScopyStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_ScopyManager::GetStatusIcon(uint32_t index)
{
    return kScopyStatus.GetIcon(index);
}
