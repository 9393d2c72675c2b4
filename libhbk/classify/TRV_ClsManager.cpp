/*
 * Runs a classification: a scanner fills file tasks, workers classify them, and an engine thread
 * watches until all is recorded. Init must succeed before StartProcess, and StopProcess ends a run
 * and completes its report. Tasks circle between two queues: the scanner takes empty ones from
 * m_FreeQueue and puts filled ones into m_ProcessQueue, and ReleaseTaskBatch counts finished ones
 * and returns them. Workers report fatal errors through AbortRun, whose event DoProcess polls. The
 * counters in m_Status are shared by these threads and updated under its lock.
 */
#include "classify/TRV_ClsManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "classify/TRV_ClsManagerW.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "commands/TRV_CommandInputs.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkReportSave.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Privileges.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The engine thread's longest wait: short, so that the end of a scan is
// seen at once (the stop, abort and pause tests follow each wait).
constexpr uint32_t kLoopWait = 10;
// Process time and rate are refreshed at most this often (microseconds).
constexpr uint64_t kRateInterval = 100000;
// In bytes, the usual limit of one file name on Linux file systems; BuildDestComponent cuts to it.
constexpr uint32_t kMaxComponent = 255;
constexpr const char* kUnknownOwner = "Unknown";
constexpr const char* kOptionAdminScan = "Request Admin Scanning Permissions";

// The levels and files per class of the report the operation asks for.
void SetWriterLimits(TRV_ClsReporter* reporter, const TRV_ClsOperation& operation)
{
    reporter->SetExportLevels(operation.GetReportLevels());
    reporter->SetFilesPerClass(operation.GetFilesPerClass());
}

}  // namespace

TRV_ClsManager::TRV_ClsManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, params),
      m_Status(&m_ProcessLog),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_Module(config, userConfig, params),
      m_PauseEvent(1, 1),
      m_DestReady(0, 0),
      m_AbortEvent(1, 0),
      m_FreeQueue(TRV_CLS_MANAGER_TASKS),
      m_ProcessQueue(TRV_CLS_MANAGER_TASKS)
{
    // A constructor cannot return an error, so the outcome of the parts is folded into one flag
    // for the caller to test.
    const int valid = TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                      m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_FileScanner.IsObjectValid() &&
                      m_Module.IsObjectValid() && m_PauseEvent.IsObjectValid() && m_DestReady.IsObjectValid() &&
                      m_AbortEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() &&
                      m_ProcessQueue.IsObjectValid();
    SetObjectValid(valid ? 1 : 0);
}

TRV_ClsManager::~TRV_ClsManager()
{
    // The threads use the members: they end before the members go.
    SetStopInProgress(1);
    // A paused engine thread waits on this event without a time limit; unless it is set first, the
    // Unlock below would wait for a thread that cannot end.
    m_PauseEvent.Set();
    Unlock(TRV_CLS_MANAGER_THREAD);
    m_FileScanner.StopAll();
    StopWorkers();
    ClearAll();
}

// ---- preparing a run

int TRV_ClsManager::Init(const TRV_ClsOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t inputsMode = inputs.Mode;
    // Everything of the previous run goes first, and the workers end before the tasks they may
    // hold are released.
    ResetAll();
    StopWorkers();
    ReleaseTasks();
    TRV_HbkConfigUser* user = GetUserConfig();
    if (user && user->GetAdvancedOption(kOptionAdminScan)) {
        uint32_t error = 0;
        TRV_EnableBackupPrivileges(&error);
    }
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsManager::Init: invalid file classification settings");
        return 0;
    }
    const uint32_t mode = m_Operation.GetProcessMode();
    // The process modes are ordered numbers with TRV_CLS_PROCESS_EXECUTE as the highest;
    // InitDestination relies on the same order.
    if (mode > TRV_CLS_PROCESS_EXECUTE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid CLS Process Mode - %ld", static_cast<long>(static_cast<int32_t>(mode)));
        return 0;
    }
    if (user) {
        TRV_SearchRuleList* globalRules = user->GetRules();
        // The user's global rules and excluded directories stand in only where the operation has
        // none of its own; the two are never merged. They are set in m_Operation, so the caller's
        // operation stays as it was.
        if (globalRules->GetRuleCount() && !m_Operation.GetRuleCount() &&
            !m_Operation.GetSearchRules()->SetContent(user, globalRules))
            return 0;
        TRV_ConfigObj* globalExcludes = user->GetExcludeDirs();
        if (globalExcludes->GetFieldCount() && !m_Operation.GetExcludeDirs()->GetFieldCount() &&
            !m_Operation.GetExcludeDirs()->SetContent(globalExcludes))
            return 0;
    }
    TRV_UserInfo* unknown = nullptr;
    // Has to follow ResetAll, which clears the report.
    if (!m_Report.GetUserList()->AddUser(kUnknownOwner, &unknown))
        return 0;
    if (!InitDestination())
        return 0;

    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    TRV_HbkEngineKit::SetDiskWaitThreads(&m_FileScanner, options);
    m_FileScanner.SetUpdateSizeOnDisk(m_Operation.GetDscMode() == 1 ? 1 : 0);
    if (!InitParamsInput(inputDirs, inputFiles, inputsMode))
        return 0;
    // Exclusions named in the run's parameters replace those of the operation, and with them any
    // global ones taken over above.
    if (TRV_HbkEngineKit::HasExcludeParam(GetProfile()) ? !InitParamsExcludeDirs(GetProfile())
                                                        : !InitProfileExcludeDirs(m_Operation.GetExcludeDirs()))
        return 0;
    if (!InitPlugin())
        return 0;
    if (!m_Operation.GetSearchRules()->Init(GetConfig(), user, GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsManager::Init: cannot initialize file matching rules");
        return 0;
    }
    if (!SetPerformanceMode(options->GetPerfMode()))
        return 0;
    // The scanner's input is the queue of empty tasks and its output the queue the workers read;
    // swapping the two would stop the circulation.
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_ProcessQueue);
    // Comes after the scan options and the performance mode, because the size of the pool follows
    // from the scanner's thread count.
    if (!AllocTasks())
        return 0;
    // From here on the workers and the engine thread share the counters.
    m_Status.EnableLock();
    m_DestReady.Set();
    return 1;
}

int TRV_ClsManager::InitDestination()
{
    m_DestRoot.clear();
    const uint32_t mode = m_Operation.GetProcessMode();
    // Only the modes from LINK to MOVE_AND_LINK write below a destination. For the others the root
    // stays empty, and ValidateDestPath then refuses every directory.
    if (mode < TRV_CLS_PROCESS_LINK || mode > TRV_CLS_PROCESS_MOVE_AND_LINK)
        return 1;
    const char* root = m_Operation.GetActionValue();
    if (!root || !*root) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is not specified.");
        return 0;
    }
    if (!TRV_IsDirExists(root)) {
        // A missing ordinary directory is created, but a missing disk root cannot be made and is
        // an error.
        if (TRV_IsDiskRoot(root)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory does not exist - %s", root);
            return 0;
        }
        uint32_t error = 0;
        if (!TRV_CreateDirectory(root, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to create destination directory - %s", root);
            return 0;
        }
    }
    // ValidateDestPath compares paths with the root as text and checks resolved paths against it,
    // so the root itself must be kept in resolved form.
    char canonical[TRV_MAX_PATH];
    uint32_t error = 0;
    if (!TRV_GetCanonicalPath(root, canonical, sizeof(canonical), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to create destination directory - %s", root);
        return 0;
    }
    m_DestRoot = canonical;
    return 1;
}

int TRV_ClsManager::InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                    uint32_t inputsMode)
{
    TRV_List<uint32_t> directories;
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, inputsMode,
                                       TRV_CLS_MSG_NO_INPUTS, &directories))
        return 0;
    // The operation keeps the directories that SetupInputs produced, not the caller's list; the
    // files are passed on as they came.
    return m_Operation.SetInputs(&directories, inputFiles);
}

int TRV_ClsManager::InitParamsExcludeDirs(TRV_ConfigObj* params)
{
    return TRV_HbkEngineKit::AddExcludeParams(params, &m_FileScanner);
}

int TRV_ClsManager::InitProfileExcludeDirs(TRV_ConfigObj* excludeDirs)
{
    // An entry the list refuses is left out; the others apply.
    m_FileScanner.GetExcludeList()->SetExcludeList(excludeDirs);
    return 1;
}

int TRV_ClsManager::InitPlugin()
{
    const char* name = m_Operation.GetPluginName();
    TRV_HbkConfigUser* user = GetUserConfig();
    TRV_ClsModuleInfo* found = nullptr;
    if (user && name) {
        // Plug-in names are compared byte for byte.
        for (auto* node = user->GetModuleList()->GetHead(); node && !found; node = node->m_Next) {
            if (node->m_Item && strcmp(node->m_Item->GetModuleName(), name) == 0)
                found = node->m_Item;
        }
    }
    if (!found) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid classification plugin - %s", name ? name : "");
        return 0;
    }
    m_Module.ClearAll();
    if (!m_Module.Load(found->GetFileName(), 1, 1))
        return 0;
    // The name is recorded only once the plug-in has loaded, both in the results module and in the
    // report.
    m_Report.GetResultsModule()->SetModuleName(found->GetModuleName());
    m_Report.SetPluginName(found->GetModuleName());
    return 1;
}

int TRV_ClsManager::AllocTasks()
{
    // Each scanner thread holds up to a batch of filled tasks before it
    // hands them on, and each recording worker holds its batch while it
    // classifies it: with a pool smaller than what they may all hold,
    // scanners wait for tasks that workers wait to fill batches with. The
    // scanners' batches take half the pool at most (the workers' batches are
    // sized to the other half).
    const uint32_t scanners = std::max<uint32_t>(1, m_FileScanner.GetDirScanThreads());
    // The larger of the fixed size and the scanners' need: few threads leave the pool at
    // TRV_CLS_MANAGER_TASKS, many make it grow with their number.
    const uint32_t count = std::max(TRV_CLS_MANAGER_TASKS, scanners * TRV_CLS_MANAGER_SCANNER_TASKS);
    return m_TaskPool.Alloc(count, "Cannot alloc TRV_FileTask");
}

void TRV_ClsManager::ReleaseTasks()
{
    // The pool owns the tasks; the queues only point at them.
    m_TaskPool.Release();
}

int TRV_ClsManager::ClearQueues()
{
    // Drops only the queue's entries; the tasks stay with the pool until ReleaseTasks.
    TRV_HbkTaskPool::Drain(&m_ProcessQueue);
    return 1;
}

int TRV_ClsManager::ClearWorkingData()
{
    ReleaseTasks();
    m_Module.ClearAll();
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_ClsManager::ClearAll()
{
    ClearWorkingData();
    m_Module.ClearAll();
    m_DestDirs.Clear();
    m_Report.ClearAll();
    return 1;
}

int TRV_ClsManager::ResetAll()
{
    ResetProcessState();
    SetStatusString(TRV_CLS_STATUS_IDLE);
    m_FileScanner.ClearAll();
    m_AbortEvent.Reset();
    // AbortRun stores its code only over this value, so without the reset a new run would keep the
    // abort code of the last one.
    m_ErrorCode.store(TRV_HBK_NO_ABORT_CODE);
    m_Status.ResetAll();
    m_Submitted = 0;
    m_Completed = 0;
    m_Unrecorded.store(0);
    m_Module.ClearAll();
    m_Report.ClearAll();
    m_DestDirs.Clear();
    m_DestRoot.clear();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_ClsManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, mode, "TRV_ClsManager",
                                                  m_Operation.GetProcessOptions(), &m_FileScanner) != nullptr;
}

uint32_t TRV_ClsManager::GetPerformanceMode()
{
    return m_Operation.GetProcessOptions()->GetPerfMode();
}

// ---- the run

int TRV_ClsManager::StartProcess()
{
    // A run starts unpaused, even when the previous one was stopped during a pause.
    m_PauseEvent.Set();
    m_Paused.store(0);
    if (!StartProcessThread(TRV_CLS_MANAGER_THREAD, TRV_CLS_MANAGER_OPERATION)) {
        SetStatusString(TRV_CLS_STATUS_START_FAILED);
        return 0;
    }
    SetStatusString(TRV_CLS_STATUS_RUNNING);
    return 1;
}

uint32_t TRV_ClsManager::ThreadFunc()
{
    // 0 comes back only when the workers or the scanner could not start. A stop or an abort
    // returns 1 and is known by its own flag.
    const int done = DoProcess();
    SetThreadResult(done);
    return done ? 1 : 0;
}

int TRV_ClsManager::StartWorkers()
{
    // A stream count of 0 still gives one worker; with none, nothing would empty the process
    // queue.
    uint32_t count = m_Operation.GetProcessOptions()->GetStreamCount();
    if (!count)
        count = 1;
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_ClsManagerW>(this);
        worker->SetIndex(static_cast<int32_t>(i));
        if (!worker->IsObjectValid() || !worker->Start()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create CLS worker");
            return 0;
        }
        // Only started workers are kept. If a later one fails, those before it stay in the list
        // for StopWorkers to end.
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_ClsManager::StopWorkers()
{
    // Every worker is told first, then the queue wakes them with empty
    // entries, so that they end together.
    for (auto& worker : m_Workers) {
        if (worker->GetStopEvent())
            worker->GetStopEvent()->Set();
        // One empty entry per worker, since each entry wakes a single waiting thread.
        m_ProcessQueue.PushItem(nullptr);
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    // Wake-up entries left in the queue go with the next drain.
    TRV_FileTask* task = nullptr;
    // The queue is emptied without waiting, the null entries are dropped and real tasks go back in
    // their old order. Putting them back inside the loop would make it pop them again without end.
    std::vector<TRV_FileTask*> kept;
    while (m_ProcessQueue.PopItem(&task, 0)) {
        if (task)
            kept.push_back(task);
    }
    for (TRV_FileTask* item : kept)
        m_ProcessQueue.PushItem(item);
}

void TRV_ClsManager::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // Whole milliseconds only: 2700 microseconds count as 2, the mark moves by 2000 and the other
    // 700 are counted next time. Moving the mark to now would lose them at each update.
    const uint64_t elapsed = (now - *mark) / 1000;
    // The part of a millisecond not counted stays for the next update.
    *mark += elapsed * 1000;
    uint64_t total = m_Status.GetProcessTime() + elapsed;
    // The time is never 0, which keeps the divisor of the rate valid in a run that ends at once.
    if (total == 0)
        total = 1;
    // The workers count files under the counter lock.
    m_Status.Lock();
    m_Status.SetProcessTime(total);
    m_Status.SetFilesPerSec(CalcFilesPerSec(m_Status.GetTotalFiles(), total));
    m_Status.Unlock();
}

void TRV_ClsManager::CopyScannerCounters()
{
    m_Status.SetTotalDirs(m_FileScanner.GetTotalDirs());
    m_Status.SetExcludedDirs(m_FileScanner.GetExcludedDirs());
}

int TRV_ClsManager::DoProcess()
{
    if (!StartWorkers() || !m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    const uint32_t taskCount = m_TaskPool.Count();
    for (;;) {
        // All four conditions are needed. A task in the hands of a scanner or worker is in neither
        // queue, so an empty process queue proves nothing until the free queue holds the whole
        // pool again; files may also be back there but not yet recorded, which m_Unrecorded
        // covers.
        if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_ProcessQueue.Count() == 0 &&
            m_FreeQueue.Count() >= taskCount && m_Unrecorded.load(std::memory_order_acquire) == 0)
            break;
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        CopyScannerCounters();
        // This wait has no time limit and does not see the stop event, so whoever stops a run must
        // set the pause event first.
        if (m_Paused.load())
            m_PauseEvent.Wait(TRV_INFINITE);
        // Doubles as the loop's delay: at most kLoopWait passes before the conditions are tested
        // again, while a stop ends the wait at once.
        if (stopEvent->Wait(kLoopWait) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT) {
            SetAborted(m_ErrorCode.load());
            break;
        }
    }
    UpdateProcessTime(&mark);
    CopyScannerCounters();
    // A fatal error of the last file ends the run as aborted too.
    if (!IsAborted() && m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
        SetAborted(m_ErrorCode.load());
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    // A stop or an abort leaves tasks in the queue as a matter of course, so leftovers are
    // reported only after a normal end.
    if (!IsAborted() && !IsStopped()) {
        const uint32_t pending = m_ProcessQueue.Count();
        if (pending)
            TRV_REPORT(TRV_LEVEL_ERROR, "Pending tasks in process queue - %ld", static_cast<long>(pending));
        if (m_Submitted != m_Completed)
            TRV_REPORT(TRV_LEVEL_ERROR, "Task Counters Mismatch: submitted - %ld, completed - %ld",
                       static_cast<long>(m_Submitted), static_cast<long>(m_Completed));
    }
    return 1;
}

int TRV_ClsManager::ReleaseTask(TRV_FileTask* task, int passed, int ok)
{
    const FinishedTask finished{task, passed, ok};
    return ReleaseTaskBatch(&finished, 1);
}

int TRV_ClsManager::ReleaseTaskBatch(const FinishedTask* finished, uint32_t count)
{
    if (!count)
        return 1;
    // Counted before the tasks go back. DoProcess may end the run as soon as the free queue is
    // full, and a returned task can be refilled by the scanner, so its size must be read first.
    m_Status.Lock();
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t size = finished[i].task->GetSizeOnDisk();
        ++m_Submitted;
        ++m_Completed;
        m_Status.SetTotalFiles(m_Status.GetTotalFiles() + 1);
        m_Status.SetTotalSpace(m_Status.GetTotalSpace() + size);
        // A file that did not pass counts as excluded, with its space; one that passed but failed
        // counts as an error. Both are in the totals as well.
        if (finished[i].passed) {
            if (!finished[i].ok)
                m_Status.SetErrorFiles(m_Status.GetErrorFiles() + 1);
        } else {
            m_Status.SetExcludedFiles(m_Status.GetExcludedFiles() + 1);
            m_Status.SetExcludedSpace(m_Status.GetExcludedSpace() + size);
        }
    }
    m_Status.Unlock();
    TRV_Mutex* lock = m_FreeQueue.GetLock();
    uint32_t pushed = 0;
    // The batch goes in under one lock instead of one per task. The ready count is then raised by
    // the number really pushed, so that no waiting scanner is woken for an entry that is not
    // there.
    lock->Lock(TRV_INFINITE);
    while (pushed < count && m_FreeQueue.GetQueue()->PushItem(finished[pushed].task))
        ++pushed;
    lock->Unlock();
    m_FreeQueue.GetReady()->ReleaseMany(pushed);
    return 1;
}

void TRV_ClsManager::CountFailedFiles(uint32_t count)
{
    if (!count)
        return;
    m_Status.Lock();
    m_Status.SetErrorFiles(m_Status.GetErrorFiles() + count);
    m_Status.Unlock();
}

void TRV_ClsManager::AbortRun(uint32_t error)
{
    // The first fatal error names the abort.
    uint32_t none = TRV_HBK_NO_ABORT_CODE;
    // The exchange succeeds only while no code is stored, so later errors change nothing. The code
    // is stored before the event is set, because DoProcess reads it as soon as it sees the event.
    m_ErrorCode.compare_exchange_strong(none, error);
    m_AbortEvent.Set();
}

// Makes one directory level out of any name. Separators and control characters become underscores,
// so "a/b" gives "a_b" and cannot open a second level; "." and ".." give "_" and "__", and an
// empty or null name gives "_".
int TRV_ClsManager::BuildDestComponent(const char* name, std::string* component)
{
    std::string out;
    for (const char* p = name ? name : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        out += c == '/' || c == '\\' || c < 0x20 || c == 0x7f ? '_' : static_cast<char>(c);
    }
    if (out.empty() || out == "." || out == "..")
        out = std::string(out.empty() ? 1 : out.size(), '_');
    if (out.size() > kMaxComponent) {
        // With a three-byte character at offsets 254 to 256, out[255] is a continuation byte, so
        // the cut moves back to 254 and drops the whole character. The result may thus be shorter
        // than the limit.
        size_t cut = kMaxComponent;
        // Not inside a UTF-8 sequence: back up over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    *component = out;
    return 1;
}

int TRV_ClsManager::ValidateDestPath(const char* directory, uint32_t* error)
{
    if (error)
        *error = 0;
    if (!directory || m_DestRoot.empty()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // A directory is registered only after each of its levels has passed, so a known one skips the
    // file system checks.
    uint32_t known = 0;
    if (m_DestDirs.GetItem(directory, &known))
        return 1;
    // A common prefix is not enough: with the root /data, the path /database matches all five
    // characters, and the next one must be a slash or the end to count as inside.
    const size_t rootLength = m_DestRoot.size();
    if (strncmp(directory, m_DestRoot.c_str(), rootLength) != 0 ||
        (directory[rootLength] != '/' && directory[rootLength] != 0)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        m_ProcessLog.AddError(TRV_CLS_LOG_CLS, TRV_ERR_INVALID_PARAM, directory, "Cannot Create Directory (%s)",
                              "outside the destination directory");
        return 0;
    }
    // Each level below the root in turn; a level that exists must be a
    // directory that still resolves inside the root (no link out of it).
    std::string current = m_DestRoot;
    const char* p = directory + rootLength;
    while (*p) {
        // Repeated slashes are skipped, and a trailing one leaves an empty level that ends the
        // walk.
        while (*p == '/')
            ++p;
        const char* start = p;
        while (*p && *p != '/')
            ++p;
        if (p == start)
            break;
        current += '/';
        current.append(start, static_cast<size_t>(p - start));
        uint32_t code = 0;
        if (!TRV_IsDirExists(current.c_str()) && !TRV_CreateDirectory(current.c_str(), &code)) {
            char description[TRV_MAX_NAME];
            TRV_GetErrorDescr(code, description, sizeof(description));
            m_ProcessLog.AddError(TRV_CLS_LOG_CLS, code, current.c_str(), "Cannot Create Directory (%s)",
                                  description);
            if (error)
                *error = code ? code : TRV_ERR_CANNOT_CREATE;
            return 0;
        }
        // Checked level by level, before anything is created below it: if a level is a link
        // leading out of the root, no deeper directory is made through it.
        char canonical[TRV_MAX_PATH];
        if (!TRV_GetCanonicalPath(current.c_str(), canonical, sizeof(canonical), &code) ||
            !TRV_IsPathInside(canonical, m_DestRoot.c_str())) {
            m_ProcessLog.AddError(TRV_CLS_LOG_CLS, TRV_ERR_INVALID_PARAM, current.c_str(),
                                  "Cannot Create Directory (%s)", "outside the destination directory");
            if (error)
                *error = TRV_ERR_INVALID_PARAM;
            return 0;
        }
    }
    std::lock_guard<std::mutex> lock(m_DestDirsLock);
    if (!m_DestDirs.AddItem(0u, directory)) {
        m_ProcessLog.AddError(TRV_CLS_LOG_COPY, TRV_ERR_NO_MEMORY, directory, "%s",
                              "Cannot Register Destination Directory");
        return 0;
    }
    return 1;
}

int TRV_ClsManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    // Wakes a paused engine thread, which could not see its stop event otherwise.
    m_PauseEvent.Set();
    m_Paused.store(0);
    // The scanner ends first so that no new tasks arrive, then the workers, then the engine
    // thread. Only with all of them gone are the queue and the results touched without others
    // using them.
    m_FileScanner.StopAll();
    StopWorkers();
    Unlock(TRV_CLS_MANAGER_THREAD);
    ClearQueues();
    // The sums are made once no worker can add a file; the class and unknown-file counts below are
    // read from them.
    m_Report.UpdateResults(this);
    TRV_ClsResultsModule* results = m_Report.GetResultsModule();
    m_Status.SetTotalClasses(results->GetClassList()->Count());
    for (auto* node = results->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && strcmp(node->m_Item->GetGroupName(), TRV_CLS_UNKNOWN_FILES_GROUP) == 0) {
            m_Status.SetUnknownFiles(node->m_Item->GetFileCount());
            break;
        }
    }
    // The tasks, the plug-in and the scanner's data go, while the report stays for saving.
    ClearWorkingData();
    // A run whose thread failed stays failed: only a cancel changes it.
    if (cancel || GetProcessStatus() != TRV_STATUS_FAILED)
        SetFinalStatus(cancel);
    // The report keeps how the run ended: every report made from it, also
    // one saved later from a window over the stored file, has its "Status".
    m_Report.SetProcessStatus(GetProcessStatus());
    m_Report.SetErrorCount(GetProcessLog() ? GetProcessLog()->GetErrorCount() : 0);
    m_Report.SetStatusString(GetFinalStatusText().c_str());
    m_Report.AddStatusResults();
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_ClsManager::Pause()
{
    PauseRun(&m_PauseEvent);
    // DoProcess tests this flag and then waits on the event, so Pause and Continue have to change
    // both.
    m_Paused.store(1);
    return 1;
}

int TRV_ClsManager::Continue()
{
    ContinueRun(&m_PauseEvent, TRV_CLS_STATUS_RUNNING);
    m_Paused.store(0);
    return 1;
}

// ---- status

int TRV_ClsManager::UpdateStatusString()
{
    char text[TRV_HBK_STATUS_TEXT];
    m_Status.FormatStatusString(text, sizeof(text));
    SetStatusString(text);
    return 1;
}

int TRV_ClsManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return TRV_ClsStatusValues::GetStatusInfo(index, name, value);
}

int TRV_ClsManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return m_Status.GetStatusValue(index, buffer, size);
}

const char* TRV_ClsManager::GetStatusIcon(uint32_t index)
{
    return TRV_ClsStatusValues::GetStatusIcon(index);
}

// ---- state and reports

int TRV_ClsManager::SaveState(const char* path)
{
    return SaveReportState(m_Report, path);
}

int TRV_ClsManager::LoadState(const char* path)
{
    return LoadReportState(m_Report, path);
}

int TRV_ClsManager::ClearState()
{
    m_Report.ClearData();
    return 1;
}

int TRV_ClsManager::SaveReport()
{
    // A database has no target file or report mode, so this format takes a path of its own; the
    // others go to the file writer.
    if (m_Operation.GetReportFormat() == TRV_REPORT_FORMAT_ODBC)
        return SaveToDatabase();
    return SaveReport(m_Operation.GetReportFormat(), m_Operation.GetReportMode(), m_Operation.GetReportFile());
}

int TRV_ClsManager::SaveReport(uint32_t format, uint32_t mode, const char* target)
{
    // The callback hands the operation's level and file limits to the reporter, as in
    // SaveToDatabase, so a file and a database report are cut alike.
    return TRV_HbkSaveReportFile<TRV_ClsReporter>(*this, &m_Report, format, mode, target, TRV_CLS_MANAGER_OPERATION,
                                                  [this](TRV_ClsReporter& reporter) { SetWriterLimits(&reporter, m_Operation); });
}

int TRV_ClsManager::SaveToDatabase()
{
    return TRV_HbkSaveReportToDatabase<TRV_ClsReporter>(
        *this, &m_Report, [this](TRV_ClsReporter& reporter) { SetWriterLimits(&reporter, m_Operation); });
}

int TRV_ClsManager::CopyStringEx(const char* text, char* buffer, uint32_t size) const
{
    return ExpandCommandText(text, m_Operation.GetCommandName(), buffer, size);
}
