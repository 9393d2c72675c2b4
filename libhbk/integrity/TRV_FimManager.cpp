/*
 * Takes a baseline of a set of files, or verifies files against one, as a pipeline over a fixed
 * number of tasks. A task goes from the free queue to the process queue, through a worker that
 * examines and signs the file, to the signed queue, where the run's thread stores or compares it
 * and frees it again. Its id selects its slots in m_Expected, m_Actual and m_Reasons, so whoever
 * holds the task owns them without a lock. Init must succeed before StartProcess; StopProcess then
 * settles the outcome and commits or drops a new baseline.
 */
#include "integrity/TRV_FimManager.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "engine/TRV_HbkTaskWorkers.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// StartProcess starts the thread under this name, and the destructor and StopProcess pass the same
// name to Unlock, so the three must agree.
constexpr const char* kFimThread = "TRV_FimManager::StartProcess";
constexpr const char* kFimOperationName = "File Integrity Monitor";
// Longest wait for a task in one pass of the loops below; a larger value also delays their
// reaction to a stop.
constexpr uint32_t kFimQueueWait = 10;
constexpr uint64_t kFimRateInterval = 200000;  // microseconds
// Process-log operation tag of a signature.
constexpr uint32_t kLogSig = 4;
// Found, missing or unreadable, per task.
constexpr uint32_t kFound = 0;
constexpr uint32_t kMissing = 1;
constexpr uint32_t kNoAccess = 2;
// Full speed, medium speed, low speed: file delay and block delay.
constexpr TRV_HbkPerformanceMode kFimPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};

// Called while a worker signs a file. user1 is the byte counter that all workers share, hence the
// atomic add; user2 points to the block delay and may be null. The result is 1 each time: a stop
// reaches the signer through the stop event that SignFile gives it.
int FimSignProgress(uint64_t /*done*/, uint64_t /*total*/, uint64_t block, void* user1, void* user2)
{
    auto* bytes = static_cast<std::atomic<uint64_t>*>(user1);
    bytes->fetch_add(block);
    const uint32_t delay = user2 ? *static_cast<const uint32_t*>(user2) : 0;
    if (delay)
        TRV_Sleep(delay);
    return 1;
}

// "user:group" of the ids, each the number when it has no name.
void FormatOwner(uint32_t uid, uint32_t gid, char* buffer, uint32_t size)
{
    // CompareTask compares owners as text, so the fallback shows: when an account loses its name,
    // backup:staff turns into 1001:staff, and that differs although the ids on the file are the
    // same.
    char user[TRV_MAX_NAME];
    char group[TRV_MAX_NAME];
    if (!TRV_GetUserNameFromId(uid, user, sizeof(user)) || !*user)
        snprintf(user, sizeof(user), "%" PRIu32, uid);
    if (!TRV_GetGroupNameFromId(gid, group, sizeof(group)) || !*group)
        snprintf(group, sizeof(group), "%" PRIu32, gid);
    TRV_StrnCpy(buffer, TRV_FormatString("%s:%s", user, group).c_str(), size);
}

void FormatChangeTime(uint64_t absTime, char* buffer, uint32_t size)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // A time of 0, or one that cannot be converted, still gives a readable text for the change
    // description.
    if (!absTime || !TRV_ConvertAbsTime(absTime, &date, &time)) {
        TRV_StrnCpy(buffer, "Unknown", size);
        return;
    }
    snprintf(buffer, size, "%.4u/%.2u/%.2u %.2u:%.2u:%.2u", date.Year, date.Month, date.Day, time.Hour, time.Minute,
             time.Second);
}

// /data/a.txt gives /data, /a.txt gives / and a name without a slash gives an empty string. The
// result is the key of m_Recorded.
std::string DirectoryOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (!slash)
        return std::string();
    return slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
}

}  // namespace

// The three slot vectors have one entry for each task, which is what lets a task id index them.
// The mode stays TRV_NO_ID until Init accepts one.
TRV_FimManager::TRV_FimManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_FileScanner(userConfig, &m_ProcessLog),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_FIM_MANAGER_TASKS),
      m_ProcessQueue(TRV_FIM_MANAGER_TASKS),
      m_SignedQueue(TRV_FIM_MANAGER_TASKS),
      m_NewQueue(TRV_FIM_MANAGER_TASKS),
      m_Expected(TRV_FIM_MANAGER_TASKS),
      m_Actual(TRV_FIM_MANAGER_TASKS),
      m_Reasons(TRV_FIM_MANAGER_TASKS, kFound),
      m_Mode(TRV_NO_ID),
      m_PerformanceMode(0),
      m_BlockDelay(0),
      m_FileDelay(0),
      m_Submitted(0),
      m_Stored(0),
      m_ProcessedFiles(0),
      m_ProcessedBytes(0),
      m_ErrorFiles(0),
      m_ProcessTime(0),
      m_FilesPerSec(0.0),
      m_Rate(0.0),
      m_Progress(0),
      m_LimitReached(0),
      m_StorageFailed(0),
      m_Finished(0)
{
    // One part that failed to build makes the whole object invalid, because the pipeline cannot
    // run with a queue or an event missing.
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_FileScanner.IsObjectValid() &&
                   m_PauseEvent.IsObjectValid() && m_FreeQueue.IsObjectValid() && m_ProcessQueue.IsObjectValid() &&
                   m_SignedQueue.IsObjectValid() && m_NewQueue.IsObjectValid());
}

TRV_FimManager::~TRV_FimManager()
{
    // The threads use the members: they end before the members go.
    m_PauseEvent.Set();
    Unlock(kFimThread);
    m_FileScanner.StopAll();
    StopWorkers();
    ReleaseTasks();
    // Drops a baseline that StopProcess has not committed, so destroying the object in the middle
    // of an update leaves the old one in place.
    m_Storage.Abort();
    m_Storage.Close();
}

// Makes the object ready for another run, also after one that ended halfway. The report is not
// touched here; Init clears it. If m_Recorded were kept, files of an earlier baseline would pass
// as known, and if m_Finished stayed set, StopProcess would return at once.
int TRV_FimManager::ResetAll()
{
    ResetProcessState();
    m_ProcessLog.Clear();
    m_ProcessedFiles.store(0);
    m_ProcessedBytes.store(0);
    m_ErrorFiles.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_Rate.store(0.0);
    m_Progress.store(0);
    m_LimitReached.store(0);
    m_StorageFailed.store(0);
    m_BaselineDamaged.store(0);
    m_Submitted = 0;
    m_Stored = 0;
    m_Finished = 0;
    m_Recorded.clear();
    m_Storage.Abort();
    m_Storage.Close();
    return 1;
}

// Refuses bad settings, signature types, modes, rules, inputs and baselines before the run's
// thread exists. The operation is copied into m_Operation, and the run works on that copy and not
// on the caller's object.
int TRV_FimManager::Init(uint32_t commandId, const TRV_FimOperation* operation, const TRV_List<uint32_t>* inputDirs,
                         const TRV_List<uint32_t>* inputFiles, uint32_t inputFlags, uint32_t mode)
{
    ResetAll();
    m_Report.ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimManager::Init: invalid file integrity settings");
        return 0;
    }
    m_Operation.SetCommandName(operation->GetCommandName());
    if (!TRV_FimOperation::IsSignatureOffered(m_Operation.GetSignatureType())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimManager::Init: Unsupported signature type - %ld",
                   static_cast<long>(m_Operation.GetSignatureType()));
        return 0;
    }
    if (mode != TRV_FIM_MODE_UPDATE && mode != TRV_FIM_MODE_VERIFY) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimManager::Init - invalid init mode - %ld", static_cast<long>(mode));
        return 0;
    }
    m_Mode = mode;
    m_Report.SetProcessMode(mode);
    char dataFile[TRV_MAX_PATH];
    if (!TRV_FimOperation::BuildDataFileName(GetUserConfig(), commandId, dataFile, sizeof(dataFile)))
        return 0;
    m_DataFile = dataFile;
    // The baseline names the command and the inputs it is taken for: another
    // command's (a file copied over this one) is refused as damaged.
    const std::string owner = TRV_FimStorage::OwnerKey(commandId, inputDirs, inputFiles);

    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    if (!rules->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimManager::Init: cannot initialize file matching rules");
        return 0;
    }
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    // Needed for a verification that does not look for new files: SetupScanner, which sets the
    // delays through SetPerformanceMode, is not called then.
    m_FileDelay = options->GetFileDelay();
    m_BlockDelay = options->GetBlockDelay();

    m_ScanNewFiles = 0;
    if (mode == TRV_FIM_MODE_UPDATE) {
        for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
            // An update refuses a missing input directory, because the new baseline would lack its
            // files without a word. The verification below goes on instead, since missing files
            // are what it looks for.
            if (node->m_Name && !TRV_IsDirExists(node->m_Name)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
                return 0;
            }
        }
        // Comes before the storage is created, so refused inputs do not begin a new baseline.
        if (!SetupScanner(inputDirs, inputFiles, inputFlags, &m_ProcessQueue) ||
            !m_Operation.SetInputs(&m_InputList, inputFiles))
            return 0;
        // The new baseline replaces the old one only when the run completes.
        if (!m_Storage.Create(m_DataFile.c_str(), m_Operation.GetSignatureType(), owner))
            return 0;
    } else {
        if (!m_Storage.Open(m_DataFile.c_str(), m_Operation.GetSignatureType(), owner)) {
            // Damage is marked as well as reported, and StopProcess gives it a status text of its
            // own. Other failures to open the baseline just end Init with 0.
            if (m_Storage.IsDamaged())
                ReportDamagedBaseline();
            return 0;
        }
        if (m_Operation.GetMonitorFlags() & TRV_FIM_MONITOR_NEW_FILES) {
            // The inputs still there are listed as the update listed them;
            // the files of one that is gone are reported missing.
            TRV_List<uint32_t> existing;
            for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
                if (node->m_Name && TRV_IsDirExists(node->m_Name))
                    existing.AddItemToTail(node->m_Item, node->m_Name);
            }
            TRV_List<uint32_t> files;
            for (auto* node = inputFiles ? inputFiles->GetHead() : nullptr; node; node = node->m_Next) {
                if (node->m_Name && TRV_IsPathExists(node->m_Name))
                    files.AddItemToTail(node->m_Item, node->m_Name);
            }
            // With no input left there is nothing to scan, and the run still goes ahead to report
            // the recorded files as missing.
            if (existing.Count() || files.Count()) {
                if (!SetupScanner(&existing, &files, inputFlags, &m_NewQueue))
                    return 0;
                m_ScanNewFiles = 1;
            }
        }
    }
    return AllocTasks();
}

// Prepares the scanner as a source of tasks that draws on the free queue and fills the queue
// passed in. An update passes m_ProcessQueue, so that the workers sign what is listed; the search
// for new files passes m_NewQueue, which the workers do not read.
int TRV_FimManager::SetupScanner(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                 uint32_t inputFlags, TRV_FastDataQueue<TRV_FileTask*>* output)
{
    const TRV_ProcessOptions* options = m_Operation.GetProcessOptions();
    m_FileScanner.ClearAll();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE);
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, inputFlags,
                                       "No input directories or files specified", &m_InputList))
        return 0;
    if (!TRV_HbkEngineKit::InitExcludeDirs(GetProfile(), &m_FileScanner, m_Operation.GetExcludeDirs()))
        return 0;
    if (!SetPerformanceMode(options->GetPerfMode()))
        return 0;
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(output);
    return 1;
}

int TRV_FimManager::AllocTasks()
{
    return m_TaskPool.Alloc(TRV_FIM_MANAGER_TASKS, "Cannot alloc TRV_FileTask");
}

void TRV_FimManager::ReleaseTasks()
{
    m_TaskPool.Release();
}

// The lambda drops the result of ProcessTask: what became of a file travels in the task's status
// and in m_Reasons.
int TRV_FimManager::StartWorkers(uint32_t count)
{
    return m_Workers.Start(
        count, [this](uint32_t number, TRV_FileTask* task) { ProcessTask(number, task); }, &m_ProcessQueue,
        &m_SignedQueue, &m_PauseEvent, "TRV_FimManager::StartWorkers");
}

void TRV_FimManager::StopWorkers()
{
    m_Workers.Stop();
}

// Hands the mode table, the options and the scanner to the engine kit, then reads the delays back
// from the options. When the kit returns no row, the delays and the mode kept here stay as they
// were.
int TRV_FimManager::SetPerformanceMode(uint32_t mode)
{
    const TRV_HbkPerformanceMode* row = TRV_HbkEngineKit::ApplyPerformanceMode(
        kFimPerformanceModes, mode, "TRV_FimManager", m_Operation.GetProcessOptions(), &m_FileScanner);
    if (!row)
        return 0;
    m_FileDelay = m_Operation.GetProcessOptions()->GetFileDelay();
    m_BlockDelay = m_Operation.GetProcessOptions()->GetBlockDelay();
    m_PerformanceMode = mode;
    return 1;
}

// ---- the run

int TRV_FimManager::StartProcess()
{
    // A pause left over from an earlier run would hold the new thread at its first wait.
    m_PauseEvent.Set();
    if (!StartProcessThread(kFimThread, kFimOperationName))
        return 0;
    UpdateStatusString();
    return 1;
}

uint32_t TRV_FimManager::ThreadFunc()
{
    // The result is 0 only when the pipeline could not start. A run that was stopped or aborted
    // also gives 1 and is told apart later by IsStopped and IsAborted.
    const int result = m_Mode == TRV_FIM_MODE_UPDATE ? DoUpdateProcess() : DoVerifyProcess();
    SetThreadResult(result);
    return result ? 1 : 0;
}

// Adds the whole milliseconds since the mark and moves the mark by just those, so the rest counts
// next time: 200700 microseconds add 200 and leave 700. A total of 0 becomes 1 to keep the
// divisions defined. For the rate, 52428800 bytes in 2000 ms are 50 MiB in 2 seconds, which gives
// 25.
void TRV_FimManager::UpdateTiming(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    uint64_t total = m_ProcessTime.load() + elapsed;
    if (total == 0)
        total = 1;
    m_ProcessTime.store(total);
    m_FilesPerSec.store(CalcFilesPerSec(m_ProcessedFiles.load(), total));
    // MiB per second.
    m_Rate.store(static_cast<double>(m_ProcessedBytes.load()) / (1024.0 * 1024.0) / (static_cast<double>(total) / 1000.0));
}

int TRV_FimManager::DoUpdateProcess()
{
    const uint32_t streams = m_Operation.GetProcessOptions()->GetStreamCount();
    if (!StartWorkers(streams ? streams : 1) || !m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    for (;;) {
        // A failed scan has not listed all files. Marking the run as aborted keeps StopProcess
        // from committing a partial baseline.
        if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED) {
            SetAborted(m_FileScanner.GetAbortStatusCode());
            break;
        }
        TRV_FileTask* task = nullptr;
        // The bounded wait keeps the loop turning when no file is ready, so that failures, a stop
        // and the end of the work are still noticed.
        if (m_SignedQueue.PopItem(&task, kFimQueueWait) && task) {
            StoreTask(task);
            m_FreeQueue.PushItem(task);
        }
        if (m_StorageFailed.load()) {
            SetAborted(m_Storage.GetWriteError() ? m_Storage.GetWriteError() : TRV_FIM_REPORT_WRITE_ERROR);
            break;
        }
        // Empty queues alone do not prove the end, because a worker may hold a task that is in
        // neither of them. The full count in the free queue does: every task has come back.
        if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_ProcessQueue.Count() == 0 &&
            m_SignedQueue.Count() == 0 && m_FreeQueue.Count() >= TRV_FIM_MANAGER_TASKS)
            break;
        if (TRV_GetTickCountUs() - mark >= kFimRateInterval)
            UpdateTiming(&mark);
        // Blocks while the run is paused. StopProcess sets this event before it waits for
        // anything, so a paused run wakes here and then finds the stop.
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    m_Progress.store(100);
    UpdateTiming(&mark);
    return 1;
}

int TRV_FimManager::DoVerifyProcess()
{
    const uint32_t streams = m_Operation.GetProcessOptions()->GetStreamCount();
    if (!StartWorkers(streams ? streams : 1))
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    bool readDone = false;
    for (;;) {
        TRV_FileTask* task = nullptr;
        // Fill every free task with the next baseline line.
        while (!readDone && m_FreeQueue.PopItem(&task, 0) && task) {
            const uint32_t id = task->GetId();
            TRV_FimItem* expected = &m_Expected[id];
            const int read = m_Storage.ReadItem(expected);
            // 1 is an item, 0 a failed read, and other values mean the end of the list. The task
            // goes back to the free queue in either case, since the loop's end condition counts
            // it.
            if (read != 1) {
                readDone = true;
                if (read == 0) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::DoReadProcess: Cannot read signature data file");
                    ReportDamagedBaseline();
                    m_StorageFailed.store(1);
                }
                m_FreeQueue.PushItem(task);
                break;
            }
            task->Reset(TRV_FILE_TASK_SCAN);
            task->SetFullName(expected->Path);
            // Remembers the name under its directory for CheckNewFiles: /data/a.txt is kept as
            // a.txt under /data.
            m_Recorded[DirectoryOf(expected->Path)].insert(strrchr(expected->Path, '/') ? strrchr(expected->Path, '/') + 1
                                                                                       : expected->Path);
            ++m_Submitted;
            m_ProcessQueue.PushItem(task);
            // Waiting on the stop event instead of sleeping lets a stop cut the delay short.
            if (m_FileDelay && stopEvent->Wait(m_FileDelay) == TRV_WAIT_OBJECT)
                break;
        }
        // Files still with the workers are not compared after a failed read, but changes already
        // found stay in the report.
        if (m_StorageFailed.load()) {
            SetAborted(TRV_FIM_REPORT_READ_ERROR);
            break;
        }
        const uint64_t length = m_Storage.GetFileLength();
        // The share of the baseline read so far, not of files compared: 512 of 2048 bytes give 25.
        // A length of 0 counts as 100, which also avoids a division by zero.
        m_Progress.store(length ? static_cast<uint32_t>(m_Storage.GetReadBytes() * 100 / length) : 100);
        if (m_SignedQueue.PopItem(&task, kFimQueueWait) && task) {
            CompareTask(task);
            m_FreeQueue.PushItem(task);
        }
        // Checked on each pass, so with a limit of 10 the run ends once the report counts 10 or
        // more. StopProcess does not treat this end as a cancel.
        if (m_Operation.GetUseMaxChange() && m_Report.GetChangedFiles() >= m_Operation.GetMaxChange()) {
            m_LimitReached.store(1);
            break;
        }
        if (readDone && m_FreeQueue.Count() >= TRV_FIM_MANAGER_TASKS)
            break;
        if (TRV_GetTickCountUs() - mark >= kFimRateInterval)
            UpdateTiming(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    // New files can be told only against a baseline read to its end. After a stop, an abort or the
    // change limit, m_Recorded may be incomplete, and recorded files would be reported as
    // unexpected.
    if (!IsStopped() && !IsAborted() && !m_LimitReached.load() &&
        (m_Operation.GetMonitorFlags() & TRV_FIM_MONITOR_NEW_FILES))
        CheckNewFiles();
    m_Progress.store(100);
    UpdateTiming(&mark);
    return 1;
}

void TRV_FimManager::ExamineFile(const char* path, TRV_FimItem* item, uint32_t* reason)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    *reason = kFound;
    // ENOTDIR counts as missing too: when /data/a has become a plain file, /data/a/b no longer
    // exists. After other errors the file may still be there but cannot be examined. In both cases
    // the item keeps its reset values.
    if (!TRV_GetFileInfo(path, 0, &info, &error)) {
        *reason = error == TRV_ERR_NOT_FOUND || error == ENOTDIR ? kMissing : kNoAccess;
        return;
    }
    item->Size = info.Size;
    item->Attributes = info.Mode;
    item->CreationTime = info.FileDate.CreationDate;
    item->ModificationTime = info.FileDate.ModificationDate;
    FormatOwner(info.Uid, info.Gid, item->Owner, sizeof(item->Owner));
}

int TRV_FimManager::SignFile(TRV_FileTask* task, TRV_FimItem* item, uint32_t* error)
{
    // Each call has its own signer. It gets the stop event so that the calculation for a large
    // file can be cut short, and the address of m_BlockDelay so that a new performance mode takes
    // effect within a file.
    TRV_FileSig sig(GetStopEvent());
    sig.SetProgressCallback(FimSignProgress, &m_ProcessedBytes, &m_BlockDelay);
    if (!sig.CalcSignature(m_Operation.GetSignatureType(), task, error))
        return 0;
    // Keeps the copy within the item's buffer of 64 bytes.
    const uint32_t length = std::min(task->GetSigLength(), TRV_FIM_MAX_SIGNATURE);
    memcpy(item->Signature, task->GetSignature(), length);
    item->SignatureLength = length;
    return 1;
}

// Runs on a worker's thread and leaves its findings in the task's slots. The status tells whether
// the file was examined, m_Reasons what was found. StoreTask and CompareTask read both and skip a
// task that is not completed.
int TRV_FimManager::ProcessTask(uint32_t /*worker*/, TRV_FileTask* task)
{
    m_PauseEvent.Wait(TRV_INFINITE);
    const uint32_t id = task->GetId();
    TRV_FimItem* item = &m_Actual[id];
    item->Reset();
    TRV_StrnCpy(item->Path, task->GetFullName(), sizeof(item->Path));
    uint32_t reason = kFound;
    if (m_Mode == TRV_FIM_MODE_UPDATE) {
        // The rules select files when the baseline is taken. A verification examines what is
        // recorded, whether or not the rules still match it; CheckNewFiles applies them to files
        // that are not recorded.
        TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
        if (rules->GetRuleCount()) {
            tagTRV_SEARCH_RESULT result{};
            result.State = TRV_SEARCH_STATE_NO_MATCH;
            result.Status = TRV_SEARCH_STATUS_IDLE;
            if (!rules->DoProcess(task, GetStopEvent(), 0, &result) || result.State != TRV_SEARCH_STATE_MATCH) {
                task->SetStatus(TRV_FILE_TASK_STATUS_EXCLUDED);
                return 1;
            }
        }
    }
    ExamineFile(task->GetFullName(), item, &reason);
    uint32_t error = 0;
    // A symbolic link is recorded as itself: its target is not read.
    const bool link = TRV_IsLinkMode(item->Attributes) != 0;
    // An empty file or a link passes without a digest and keeps the signature length 0 that Reset
    // gave it. CompareTask compares the lengths, so a file that was empty and now has a digest
    // differs there.
    if (reason == kFound && item->Size && !link && !SignFile(task, item, &error)) {
        // A stop ends the calculation: that is no fault of the file.
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
            task->SetStatus(TRV_STATUS_FAILED);
            m_Reasons[id] = kNoAccess;
            return 1;
        }
        reason = kNoAccess;
    }
    m_Reasons[id] = reason;
    if (m_Mode == TRV_FIM_MODE_UPDATE && reason != kFound) {
        // Recorded as unreadable, so that every verification reports it.
        item->Unreadable = 1;
        item->SignatureLength = 0;
        // error is filled by SignFile only; after a failure in ExamineFile it is still 0, and
        // TRV_ERR_ACCESS_DENIED is logged.
        m_ProcessLog.AddError(kLogSig, error ? error : TRV_ERR_ACCESS_DENIED, task->GetFullName(), "%s",
                              "File Access Error");
        m_ErrorFiles.fetch_add(1);
    }
    // Completed means examined, also for a file that was missing or unreadable: those are findings
    // for the run's thread to handle.
    task->SetStatus(TRV_STATUS_COMPLETED);
    m_ProcessedFiles.fetch_add(1);
    return 1;
}

int TRV_FimManager::StoreTask(TRV_FileTask* task)
{
    if (task->GetStatus() != TRV_STATUS_COMPLETED)
        return 1;
    const uint32_t id = task->GetId();
    if (m_Reasons[id] == kMissing)
        return 1;  // gone between the listing and the signature
    // The slot is stable during the write, because the task returns to the free queue only after
    // this method. A failed write sets the flag that makes DoUpdateProcess abort in the same pass.
    if (!m_Storage.WriteItem(m_Actual[id])) {
        m_StorageFailed.store(1);
        return 0;
    }
    ++m_Stored;
    return 1;
}

int TRV_FimManager::AddChange(uint32_t type, const char* path, uint64_t size, const char* description)
{
    return m_Report.AddChange(&m_Operation, type, path, size, description);
}

int TRV_FimManager::CompareTask(TRV_FileTask* task)
{
    if (task->GetStatus() != TRV_STATUS_COMPLETED)
        return 1;  // stopped before it was examined
    const uint32_t id = task->GetId();
    const TRV_FimItem& expected = m_Expected[id];
    const TRV_FimItem& actual = m_Actual[id];
    const uint32_t flags = m_Operation.GetMonitorFlags();
    char text[TRV_MAX_NAME];
    // Missing and inaccessible files end the comparison at once: their current properties were not
    // obtained in full, and comparing reset values would add misleading changes.
    if (m_Reasons[id] == kMissing)
        return AddChange(TRV_FIM_CHANGE_MISSING, expected.Path, expected.Size, "File is Missing");
    if (m_Reasons[id] == kNoAccess)
        return AddChange(TRV_FIM_CHANGE_NO_ACCESS, expected.Path, expected.Size, "Cannot Access File");
    // Every property that differs is a change of its own.
    // The file's size counts once in the changed space, with its first
    // change.
    uint64_t size = actual.Size;
    int ok = 1;
    // The &= keeps a failure for the result without skipping the changes that follow. Because size
    // drops to 0 after the first call, a 4096-byte file with two changes adds 4096 and then 0.
    auto add = [&](uint32_t type, const char* description) {
        ok &= AddChange(type, expected.Path, size, description);
        size = 0;
    };
    // A different size already proves different contents, so the signature is not compared as well
    // and only one contents change is added: sizes 100 and 120 end here. In the other branch the
    // lengths are compared before memcmp, so both digests have the length passed to it.
    if ((flags & TRV_FIM_MONITOR_SIZE) && expected.Size != actual.Size) {
        snprintf(text, sizeof(text), "File Size and Contents Changed: Expected File Size %" PRIu64 ", Actual %" PRIu64,
                 expected.Size, actual.Size);
        add(TRV_FIM_CHANGE_CONTENTS, text);
    } else if ((flags & TRV_FIM_MONITOR_SIGNATURE) &&
               (expected.Unreadable || expected.SignatureLength != actual.SignatureLength ||
                memcmp(expected.Signature, actual.Signature, actual.SignatureLength) != 0)) {
        // A file emptied since the baseline has no digest: that is a change too.
        add(TRV_FIM_CHANGE_CONTENTS, "File Contents Changed");
    }
    const struct {
        uint32_t Flag;
        uint32_t Type;
        const char* Name;
        uint64_t Expected;
        uint64_t Actual;
    } times[] = {
        {TRV_FIM_MONITOR_CREATION_DATE, TRV_FIM_CHANGE_CREATION, "Creation Date Changed", expected.CreationTime,
         actual.CreationTime},
        {TRV_FIM_MONITOR_MODIFICATION_DATE, TRV_FIM_CHANGE_MODIFICATION, "Last Modification Date Changed",
         expected.ModificationTime, actual.ModificationTime},
    };
    for (const auto& t : times) {
        // Times are compared after division by 10000000, so small differences are ignored:
        // 25000000 and 29999999 both give 2, while 30000000 gives 3 and is a change.
        if (!(flags & t.Flag) || t.Expected / 10000000 == t.Actual / 10000000)
            continue;
        char before[64];
        char after[64];
        FormatChangeTime(t.Expected, before, sizeof(before));
        FormatChangeTime(t.Actual, after, sizeof(after));
        snprintf(text, sizeof(text), "%s: Expected %s, Actual %s", t.Name, before, after);
        add(t.Type, text);
    }
    if ((flags & TRV_FIM_MONITOR_OWNER) && strcmp(expected.Owner, actual.Owner) != 0) {
        // The report keeps the description within its column.
        const std::string owner =
            TRV_FormatString("File Owner Changed: Expected %s, Actual %s", expected.Owner, actual.Owner);
        add(TRV_FIM_CHANGE_OWNER, owner.c_str());
    }
    // The mode holds the type bits as well as the permissions, so a regular file replaced by a
    // directory differs here even if its permissions are equal.
    if ((flags & TRV_FIM_MONITOR_ATTRIBUTES) && expected.Attributes != actual.Attributes) {
        char before[16];
        char after[16];
        TRV_FormatFileMode(expected.Attributes, before, sizeof(before));
        TRV_FormatFileMode(actual.Attributes, after, sizeof(after));
        snprintf(text, sizeof(text), "File Attributes Changed: Expected %s, Actual %s", before, after);
        add(TRV_FIM_CHANGE_ATTRIBUTES, text);
    }
    return ok;
}

// Lists the inputs again and reports what m_Recorded does not hold. It is called when the
// verification loop has ended with all tasks back in the free queue, from where the scanner now
// takes them. The workers have nothing to do, because nothing enters their queue.
int TRV_FimManager::CheckNewFiles()
{
    if (!m_ScanNewFiles)
        return 1;
    if (!m_FileScanner.StartProcess())
        return 0;
    TRV_SearchRuleList* rules = m_Operation.GetSearchRules();
    TRV_Event* stopEvent = GetStopEvent();
    // Every file of the inputs the baseline does not hold, in the order of
    // their paths.
    std::vector<std::pair<std::string, uint64_t>> found;
    for (;;) {
        TRV_FileTask* task = nullptr;
        if (m_NewQueue.PopItem(&task, kFimQueueWait) && task) {
            const std::string path = task->GetFullName();
            const char* slash = strrchr(path.c_str(), '/');
            // Splits the path into directory and name just as DoVerifyProcess did when it filled
            // m_Recorded. The two must stay alike, or recorded files would look new.
            const auto recorded = m_Recorded.find(DirectoryOf(path.c_str()));
            const bool known =
                slash && recorded != m_Recorded.end() && recorded->second.count(std::string(slash + 1)) != 0;
            bool selected = !known;
            // Only files that are not recorded go through the rules, which spares a search whose
            // result would not matter.
            if (selected && rules->GetRuleCount()) {
                tagTRV_SEARCH_RESULT result{};
                result.State = TRV_SEARCH_STATE_NO_MATCH;
                result.Status = TRV_SEARCH_STATUS_IDLE;
                selected = rules->DoProcess(task, stopEvent, 0, &result) && result.State == TRV_SEARCH_STATE_MATCH;
            }
            if (selected)
                found.emplace_back(path, task->GetSize());
            m_FreeQueue.PushItem(task);
            continue;
        }
        if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED) {
            SetAborted(m_FileScanner.GetAbortStatusCode());
            break;
        }
        // As in the update, the full free queue shows that the scanner holds no task any more.
        if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING && m_NewQueue.Count() == 0 &&
            m_FreeQueue.Count() >= TRV_FIM_MANAGER_TASKS)
            break;
        m_PauseEvent.Wait(TRV_INFINITE);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            SetStopped(1);
            break;
        }
    }
    m_FileScanner.StopAll();
    // Makes the order in the report independent of the order of the scan. After a stop or a failed
    // scan, the files found so far are still reported.
    std::sort(found.begin(), found.end());
    for (const auto& [path, size] : found) {
        if (!AddChange(TRV_FIM_CHANGE_UNEXPECTED, path.c_str(), size, "Unexpected File Detected"))
            return 0;
        // A file found under the inputs is one of their files too.
        m_ProcessedFiles.fetch_add(1);
        m_ProcessedBytes.fetch_add(size);
    }
    return 1;
}

void TRV_FimManager::ReportDamagedBaseline()
{
    // Damage can be detected while opening the baseline or while reading it, but is told once a
    // run. The exchange sets and tests the flag in one step, and ResetAll clears it.
    if (m_BaselineDamaged.exchange(1))
        return;
    TRV_REPORT(TRV_LEVEL_ERROR, "The baseline is damaged, nothing was verified against it - %s (take a new one with "
               "-fim_update)", m_DataFile.c_str());
}

int TRV_FimManager::StopProcess(int cancel)
{
    // The run is finished once: a second call returns before it touches the storage or the status,
    // until ResetAll clears the flag.
    if (m_Finished)
        return 1;
    SetStopInProgress(1);
    // The order matters: paused threads are woken first, then the scanner and the workers are
    // stopped, and only then are the tasks released, which those threads could still be using.
    m_PauseEvent.Set();
    Unlock(kFimThread);
    m_FileScanner.StopAll();
    StopWorkers();
    ReleaseTasks();
    // Taken now, because the branches below overwrite the status.
    const bool failed = GetProcessStatus() == TRV_STATUS_FAILED;
    // Reaching the change limit is a planned end, so it does not count as canceled unless the
    // caller asks for a cancel.
    const bool canceled = cancel || (IsStopped() && !m_LimitReached.load());
    if (m_Mode == TRV_FIM_MODE_UPDATE) {
        // Only a complete run replaces the old baseline. A commit that fails marks the run as
        // aborted, and the status branches below take that into account.
        if (!canceled && !failed && !IsAborted()) {
            if (!m_Storage.Commit())
                SetAborted(m_Storage.GetWriteError() ? m_Storage.GetWriteError() : TRV_FIM_REPORT_WRITE_ERROR);
        } else {
            m_Storage.Abort();
        }
    } else {
        m_Storage.Close();
    }
    // The scanner and the workers have stopped by now, so the counters no longer move while the
    // report takes its results.
    m_Report.UpdateResults(this);
    if (m_Mode == TRV_FIM_MODE_VERIFY && m_LimitReached.load()) {
        m_Report.GetResults()->AddField("Note", "Change Limit Reached, Verification Stopped", 1);
        TRV_REPORT(TRV_LEVEL_WARNING, "Too Many Changes Detected: the verification stopped after %" PRIu32 " changes",
                   m_Report.GetChangedFiles());
    }
    // The first branch that fits decides. A requested cancel outranks an earlier failure, a
    // damaged baseline outranks a cancel, and logged errors outrank changes: a verification with 1
    // logged error and 3 changes ends as completed with errors.
    if (failed && !cancel) {
        // A run whose pipeline could not start stays failed.
    } else if (m_BaselineDamaged.load()) {
        // Nothing was verified: no outcome of a verification is told.
        SetProcessStatus(TRV_STATUS_FAILED);
        SetStatusString("Verification Failed: the baseline is damaged");
    } else if (canceled) {
        SetFinalStatus(1);
    } else if (IsAborted()) {
        SetFinalStatus(0);
    } else if (m_Mode == TRV_FIM_MODE_UPDATE) {
        SetFinalStatus(0);
    } else if (m_ProcessLog.GetErrorCount() > 0) {
        SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
        SetStatusString("Verification Completed With Errors");
    } else if (m_Report.GetChangedFiles() > 0) {
        const uint32_t changes = m_Report.GetChangedFiles();
        SetProcessStatus(TRV_FIM_STATUS_CHANGES);
        FormatStatusString("Verification Completed, %ld Change%s Detected", static_cast<long>(changes),
                           changes == 1 ? "" : "s");
    } else {
        SetProcessStatus(TRV_STATUS_COMPLETED);
        SetStatusString("Verification Successfully Completed");
    }
    if (m_Mode == TRV_FIM_MODE_UPDATE && GetProcessStatus() == TRV_STATUS_COMPLETED_WITH_ERRORS)
        SetStatusString("Operation Completed With Errors");
    // Comes after the branches above, when the status and its text are final.
    LogStopOperation();
    m_Finished = 1;
    SetStopInProgress(0);
    return 1;
}

int TRV_FimManager::Pause()
{
    // The event is the one the run's thread and the workers wait on between files, so a file
    // already being signed is finished first.
    return PauseRun(&m_PauseEvent);
}

int TRV_FimManager::Continue()
{
    return ContinueRun(&m_PauseEvent, nullptr);
}

int TRV_FimManager::UpdateStatusString()
{
    // After the end the text belongs to StopProcess; updating it then would overwrite the outcome.
    if (GetProcessStatus() != TRV_STATUS_RUNNING)
        return 1;
    char space[TRV_MAX_NAME];
    TRV_FormatSize(m_ProcessedBytes.load(), space, sizeof(space));
    if (m_Mode == TRV_FIM_MODE_VERIFY)
        FormatStatusString("Verification In Progress: %" PRIu32 " Files, %s, %" PRIu32 " Changes",
                           m_ProcessedFiles.load(), space, m_Report.GetChangedFiles());
    else
        FormatStatusString("Update In Progress: %" PRIu32 " Files, %s", m_ProcessedFiles.load(), space);
    return 1;
}

int TRV_FimManager::SaveState(const char* path)
{
    // Without changes no file is written and the call still succeeds; LoadState in turn accepts a
    // missing file as an empty result.
    if (m_Mode != TRV_FIM_MODE_VERIFY || m_Report.GetChangedFiles() == 0)
        return 1;
    return SaveReportState(m_Report, path);
}

int TRV_FimManager::LoadState(const char* path)
{
    // Clears first, so that changes of another run do not remain when there is nothing to load.
    ClearState();
    if (m_Mode != TRV_FIM_MODE_VERIFY || !path || !TRV_IsFileExists(path))
        return 1;
    return LoadReportState(m_Report, path);
}

int TRV_FimManager::ClearState()
{
    m_Report.ClearData();
    return 1;
}

void TRV_FimManager::ShowResults(FILE* stream)
{
    ShowResultFields(m_Report.GetResults(), stream);
    fprintf(stream, "\n");
    if (m_Mode != TRV_FIM_MODE_VERIFY)
        return;
    const uint32_t count = m_Report.GetChangeList()->Count();
    // Changes found before the damage are still listed, under a heading that does not claim a full
    // verification. Without any, the failure line stands alone.
    if (m_BaselineDamaged.load()) {
        fprintf(stream, "Verification Failed: the baseline is damaged - %s\n\n", m_DataFile.c_str());
        if (!count)
            return;
        fprintf(stream, "%ld Change%s Detected Before the Damaged Part\n\n", static_cast<long>(count),
                count == 1 ? "" : "s");
    } else if (!count) {
        fprintf(stream, "No Changes Detected\n\n");
        return;
    } else {
        fprintf(stream, "%ld Change%s Detected\n\n", static_cast<long>(count), count == 1 ? "" : "s");
    }
    // The description comes first, then the path, as in "File is Missing /data/a.txt".
    for (auto* node = m_Report.GetChangeList()->GetHead(); node; node = node->m_Next)
        fprintf(stream, "%s %s\n", node->m_Item->GetDescription(), node->m_Item->GetFileName());
}
