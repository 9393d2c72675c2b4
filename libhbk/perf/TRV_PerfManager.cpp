/*
 * Measures disk speed with a test file of its own and reports the figures. Init copies the
 * operation, checks directory and free space, and writes the file; StartProcess starts the thread
 * whose ThreadFunc takes the selected tasks in turn, each timed by a worker that ProcessTask
 * starts and stops. StopProcess ends thread and workers, settles the status, completes the report
 * and removes the files. The figures are atomics, so a caller can poll them during the run.
 * m_FolderMade and m_FilesMade record what the run has created, and DeleteTestFiles goes by them.
 */
#include "perf/TRV_PerfManager.h"

#include <cstdlib>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_NewDirectory.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_TreeDelete.h"
#include "perf/TRV_PerfWorker.h"
#include "records/TRV_PerfTask.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kPerfThread = "TRV_PerfManager::StartProcess";
constexpr const char* kPerfOperationName = "Disk Benchmark";
constexpr const char* kPerfRunning = "Operation In Progress, Please Wait ...";
constexpr uint32_t kStatusPoll = 100;
// Bytes written per call while the test file is filled.
constexpr uint32_t kFillBlock = 1048576;

const TRV_HbkStatusRow<TRV_PerfManager> kPerfStatusRows[] = {
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_PerfManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_PerfManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    // The performance row has its own text ("%.2f MB/Sec"): see GetStatusValue.
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Count, [](TRV_PerfManager&) -> uint64_t { return 0; }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_PerfManager& m) -> uint64_t { return m.GetProcessTime(); }},
};
constexpr TRV_HbkStatusTable<TRV_PerfManager> kPerfStatus{kPerfStatusRows};
// Position of "Performance" in kPerfStatusRows, counted from 0. It must change with the table, or
// GetStatusValue would print another row as a speed.
constexpr uint32_t kPerformanceRow = 2;

// Every entry with its details, hidden names and special files.
constexpr uint32_t kLeftOverParse =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN;

// A name TestFileName gives: digits, then ".bin".
bool IsTestFileName(const char* name)
{
    // "0.bin" and "12.bin" pass; ".bin" has no digits, and "a1.bin" and "1.bin.bak" fail the
    // comparison.
    size_t digits = 0;
    while (name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    return digits > 0 && strcmp(name + digits, ".bin") == 0;
}

}  // namespace

TRV_PerfManager::TRV_PerfManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_PauseEvent(1, 1),
      m_FilesMade(0),
      m_FolderMade(0),
      m_TestTime(TRV_PERF_TEST_TIME),
      m_TestPause(TRV_PERF_TEST_PAUSE),
      m_Progress(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_ProcessTime(0),
      m_Performance(0.0),
      m_Buffered(0)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Operation.IsObjectValid() && m_Report.IsObjectValid() && m_PauseEvent.IsObjectValid());
    // A test run shortens the tests, whichever program runs them (the
    // utility, or the server for a client).
    if (const char* testTime = getenv(TRV_PERF_TEST_TIME_VARIABLE)) {
        // Text that is no number gives 0 and is ignored, as is a value not below the normal time,
        // so the variable can only shorten a test.
        const unsigned long milliseconds = strtoul(testTime, nullptr, 10);
        if (milliseconds > 0 && milliseconds < TRV_PERF_TEST_TIME)
            SetTestTime(static_cast<uint32_t>(milliseconds));
    }
}

TRV_PerfManager::~TRV_PerfManager()
{
    // Set first, so that a paused run can go on and notice that it has to end.
    m_PauseEvent.Set();
    Unlock(kPerfThread);
    StopWorkers();
    DeleteTestFiles();
}

void TRV_PerfManager::SetTestTime(uint32_t milliseconds)
{
    // Zero becomes 1 ms. The pause between tests is capped at the test time, so short tests are
    // not followed by a longer rest.
    m_TestTime = milliseconds ? milliseconds : 1;
    m_TestPause = m_TestTime < TRV_PERF_TEST_PAUSE ? m_TestTime : TRV_PERF_TEST_PAUSE;
}

int TRV_PerfManager::ResetAll()
{
    // Clears state and figures but leaves the test files on disk; Init removes those with its own
    // call.
    ResetProcessState();
    m_Progress.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessTime.store(0);
    m_Performance.store(0.0);
    m_Buffered.store(0);
    m_ProcessLog.Clear();
    return ClearAll();
}

int TRV_PerfManager::ClearAll()
{
    m_Report.ClearAll();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_PerfManager::ClearState()
{
    // The log and the figures stay, so the status rows can still be read after the report has been
    // handed over.
    m_Report.ClearAll();
    return 1;
}

int TRV_PerfManager::AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* /*stopEvent*/)
{
    // The report is cleared only once the manager has added it; after a failure it is still there
    // for another try.
    if (!reportManager || !reportManager->AddReport(&m_Report, nullptr, reportId))
        return 0;
    return ClearState();
}

void TRV_PerfManager::AddTotals(uint32_t files, uint64_t space)
{
    // Keeps the two additions of one caller together, so those of two callers do not interleave.
    std::lock_guard<std::mutex> lock(m_CounterLock);
    m_TotalFiles.fetch_add(files);
    m_TotalSpace.fetch_add(space);
}

std::string TRV_PerfManager::TestFileName(uint32_t index) const
{
    // Index 0 gives "<folder>/0.bin". Creation and deletion both build the name here, and
    // IsTestFileName recognises this form, so the two must change together.
    return TRV_FormatString("%s/%" PRIu32 ".bin", m_TestFolder.c_str(), index);
}

int TRV_PerfManager::Init(const TRV_PerfOperation* operation)
{
    ResetAll();
    // Comes before SetContent, because it takes the root of the earlier run's files from
    // m_Operation, which SetContent replaces.
    DeleteTestFiles();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfManager::Init: cannot set perf operation");
        return 0;
    }
    const char* directory = m_Operation.GetTestDirectory();
    if (!*directory) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Performance test directory not specified");
        return 0;
    }
    uint32_t error = 0;
    if (!TRV_IsDirExists(directory) && !TRV_CreateDirectory(directory, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create performance test directory (ERR:%" PRIu32 ") - %s", error,
                   directory);
        return 0;
    }
    tagTRV_DISK_VOLUME volume{};
    if (!TRV_GetDiskVolumeInfo(directory, &volume, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get free disk space for performance test (ERR:%" PRIu32 ")", error);
        return 0;
    }
    // Checked before anything is written, so a nearly full disk is not filled by the test file.
    if (volume.FreeSize < TRV_PERF_MIN_FREE_SPACE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_PERF_MSG_NO_SPACE);
        return 0;
    }
    char folder[TRV_MAX_PATH];
    const std::string joined = TRV_FormatString("%s/%s", directory, TRV_PERF_TEST_FOLDER);
    TRV_NormalizePath(joined.c_str(), folder, sizeof(folder), 1);
    // The folder is made fresh: an entry of that name already there (a
    // left-over folder, a link) is never used. A killed run's own folder
    // goes first.
    char normalRoot[TRV_MAX_PATH];
    TRV_NormalizePath(directory, normalRoot, sizeof(normalRoot), 1);
    RemoveLeftOverFolder(normalRoot, folder);
    if (!TRV_CreateNewDirectory(folder, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create performance test directory (ERR:%" PRIu32 ") - %s", error, folder);
        return 0;
    }
    // Recorded only after the folder was really created. Until then DeleteTestFiles does nothing,
    // so a failed creation leaves whatever stands at that path alone.
    m_TestFolder = folder;
    m_FolderMade = 1;
    // One file, in line with the single worker that ProcessTask starts for a task.
    if (!CreateTestFiles(1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create performance test files.");
        DeleteTestFiles();
        return 0;
    }
    return 1;
}

int TRV_PerfManager::CreateTestFiles(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (!CreateTestFile(TestFileName(i).c_str()))
            return 0;
    }
    return 1;
}

int TRV_PerfManager::CreateTestFile(const char* path)
{
    TRV_RawFile file;
    uint32_t error = 0;
    if (!file.CreateNew(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create (ERR:%" PRIu32 ") performance test file - %s", error, path);
        return 0;
    }
    // Counted as soon as the file exists, so that it is deleted even when filling it fails below.
    // Names run from 0 upwards, so the count alone is enough to find the files again.
    ++m_FilesMade;
    // The whole file is written once, before any test is timed: a file that
    // is only sized would be sparse, and reading it would measure nothing.
    TRV_CopyBuffer buffer;
    if (!buffer.Init(kFillBlock, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set performance test file size (ERR:%" PRIu32 ") for - %s", error, path);
        return 0;
    }
    auto* words = reinterpret_cast<uint32_t*>(buffer.GetDataBuffer());
    // Only whole blocks are written; a file size that is not a multiple of 1 MiB would be rounded
    // up.
    for (uint64_t position = 0; position < TRV_PERF_TEST_FILE_SIZE; position += kFillBlock) {
        // Each 32-bit word holds its own index in the file: the block at position 1048576 starts
        // with 262144 and ends with 524287. The blocks therefore differ from one another.
        for (uint32_t i = 0; i < kFillBlock / 4; ++i)
            words[i] = static_cast<uint32_t>(position / 4) + i;
        if (!file.WriteAt(buffer.GetDataBuffer(), kFillBlock, position, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set performance test file size (ERR:%" PRIu32 ") for - %s", error,
                       path);
            return 0;
        }
    }
    // Sync has to come before DropCache, as pages not yet written cannot be dropped, and a test
    // reading them would measure memory. Close is checked too, because it can still report a write
    // error.
    if (!file.Sync(&error) || !file.DropCache(&error) || !file.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set performance test file size (ERR:%" PRIu32 ") for - %s", error, path);
        return 0;
    }
    return 1;
}

void TRV_PerfManager::RemoveLeftOverFolder(const char* root, const char* folder)
{
    // Only a real directory that holds nothing but test files ("<n>.bin")
    // is a run's own; anything else there is not ours and stays.
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    // A missing folder ends here as well, which is the usual case and not an error.
    if (!TRV_GetFileInfo(folder, 0, &info, &error) || !(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) ||
        (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    TRV_Directory listing;
    // A single subdirectory is enough to leave the whole folder alone.
    if (!listing.Parse(folder, "*", kLeftOverParse, 0, 0, &error) || listing.GetDirList()->First)
        return;
    // Names are gathered before anything is deleted, so a folder with "0.bin" and "notes.txt"
    // keeps both files.
    std::vector<std::string> names;
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
        if (!IsTestFileName(item->Name))
            return;
        names.emplace_back(item->Name);
    }
    for (const std::string& name : names) {
        // On a failure the folder stays, and Init then reports that it cannot create its own.
        if (!TRV_DeleteInTree(root, (std::string(folder) + "/" + name).c_str(), 0, &error))
            return;
    }
    if (TRV_DeleteInTree(root, folder, 1, &error))
        TRV_REPORT(TRV_LEVEL_INFO, "Removed the test directory of an earlier performance test - %s", folder);
}

void TRV_PerfManager::DeleteTestFiles()
{
    // Makes repeated calls harmless: Init, StopProcess and the destructor all call this, whether
    // or not a folder was made.
    if (!m_FolderMade)
        return;
    // Only what this run made, each removed inside the test directory
    // without following a link.
    const std::string root = m_Operation.GetTestDirectory();
    char normalRoot[TRV_MAX_PATH];
    TRV_NormalizePath(root.c_str(), normalRoot, sizeof(normalRoot), 1);
    uint32_t error = 0;
    // Errors for single files are not reported; only a failed removal of the folder gives a
    // warning.
    for (uint32_t i = 0; i < m_FilesMade; ++i)
        TRV_DeleteInTree(normalRoot, TestFileName(i).c_str(), 0, &error);
    if (!TRV_DeleteInTree(normalRoot, m_TestFolder.c_str(), 1, &error))
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot delete performance test directory (ERR:%" PRIu32 ") - %s", error,
                   m_TestFolder.c_str());
    // Reset even when the removal failed, so it is not tried again from here. What remains is left
    // to RemoveLeftOverFolder in a later Init.
    m_FilesMade = 0;
    m_FolderMade = 0;
}

// ---- the run

int TRV_PerfManager::StartProcess()
{
    // An earlier run may have ended while paused; without this the new one could start out held.
    m_PauseEvent.Set();
    if (!StartProcessThread(kPerfThread, kPerfOperationName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfManager::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(kPerfRunning);
    return 1;
}

uint32_t TRV_PerfManager::ThreadFunc()
{
    TRV_List<TRV_PerfTask*>* tasks = m_Operation.GetTaskList();
    const uint32_t count = tasks->Count();
    uint32_t passed = 0;
    TRV_Event* stopEvent = GetStopEvent();
    for (auto* node = tasks->GetHead(); node; node = node->m_Next) {
        TRV_PerfTask* task = node->m_Item;
        // Otherwise a caller polling the status would see the previous task's speed while this one
        // starts.
        m_Performance.store(0.0);
        if (task->IsSelected()) {
            task->SetStatus(TRV_STATUS_RUNNING);
            if (!ProcessTask(task)) {
                task->SetStatus(TRV_STATUS_FAILED);
                // One failed task ends the run; the tasks after it are not tried.
                SetThreadResult(0);
                return 0;
            }
            // The rest between two tests ends early on a stop. ProcessTask returns 1 for a test
            // cut short as well, so it is this wait that tells canceled from completed.
            if (stopEvent->Wait(m_TestPause) == TRV_WAIT_OBJECT) {
                task->SetStatus(TRV_STATUS_CANCELED);
                SetStopped(1);
                break;
            }
            task->SetStatus(TRV_STATUS_COMPLETED);
        }
        // Tasks that are not selected count too, so the progress still reaches 100: the first of
        // four gives 25, selected or not.
        ++passed;
        m_Progress.store(count ? static_cast<uint32_t>(static_cast<double>(passed) * 100.0 / count) : 100);
    }
    m_Progress.store(100);
    // A stopped run also gets result 1; SetStopped is what marks it.
    SetThreadResult(1);
    return 1;
}

int TRV_PerfManager::StartWorkers(TRV_PerfTask* task, uint32_t count)
{
    // All workers are created before the first one starts, so a failed Init leaves none running.
    // On failure those already made stay in m_Workers, and the caller has to call StopWorkers.
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_PerfWorker>(this, task, i);
        if (!worker->IsObjectValid() || !worker->Init()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfManager::StartWorkers: cannot create worker - %" PRIu32, i);
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    for (uint32_t i = 0; i < m_Workers.size(); ++i) {
        if (!m_Workers[i]->Start()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfManager::StartWorkers: cannot start worker - %" PRIu32, i);
            return 0;
        }
    }
    return 1;
}

double TRV_PerfManager::StopWorkers()
{
    double sum = 0.0;
    const size_t removed = m_Workers.size();
    for (auto& worker : m_Workers) {
        double performance = 0.0;
        if (worker->Stop(&performance))
            sum += performance;
        // Read before clear() destroys the worker. The flag stays set for the rest of the run, and
        // ResetAll takes it back.
        if (worker->UsedBufferedIo())
            m_Buffered.store(1);
    }
    m_Workers.clear();
    // The average over all workers, including those that gave no figure: 100 and a failed Stop
    // make 50. Without workers it is 0.0, so a second call does no harm.
    return removed ? sum / static_cast<double>(removed) : 0.0;
}

void TRV_PerfManager::GetWorkersStatus(uint32_t* running, uint32_t* done, uint32_t* failed)
{
    *running = *done = *failed = 0;
    for (auto& worker : m_Workers) {
        // Any other status counts as running, including that of a worker that has not begun yet.
        const uint32_t status = worker->GetStatus();
        if (status == TRV_STATUS_COMPLETED)
            ++*done;
        else if (status == TRV_STATUS_FAILED)
            ++*failed;
        else
            ++*running;
    }
}

int TRV_PerfManager::ProcessTask(TRV_PerfTask* task)
{
    if (!StartWorkers(task, 1)) {
        StopWorkers();
        return 0;
    }
    const uint64_t start = TRV_GetTickCountUs();
    TRV_Event* stopEvent = GetStopEvent();
    for (;;) {
        // The wait doubles as the polling interval: a stop is noticed at once, a finished worker
        // within about 100 ms.
        const int stopped = stopEvent->Wait(kStatusPoll) == TRV_WAIT_OBJECT;
        uint32_t running = 0;
        uint32_t done = 0;
        uint32_t failed = 0;
        GetWorkersStatus(&running, &done, &failed);
        // Looked at before the stop, so a worker that failed makes the task fail even if a stop
        // arrives in the same round.
        if (failed) {
            StopWorkers();
            return 0;
        }
        if (stopped || done == m_Workers.size())
            break;
    }
    // Elapsed time summed over the tasks, without the rests between them. It includes the polling
    // delay: a worker done after 1010 ms is seen at about 1100. The speed is not affected, as it
    // comes from the worker.
    m_ProcessTime.fetch_add(static_cast<uint32_t>((TRV_GetTickCountUs() - start) / 1000));
    const double performance = StopWorkers();
    m_Performance.store(performance);
    task->SetResult(performance);
    if (!m_Report.AddResult(task->GetTaskName(), performance)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfManager::ProcessTask: cannot add perf result for task - %s",
                   task->GetTaskName());
        return 0;
    }
    return 1;
}

int TRV_PerfManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    // The thread must be gone before StopWorkers runs here, since ProcessTask on that thread fills
    // and clears m_Workers without a lock.
    Unlock(kPerfThread);
    StopWorkers();
    if (cancel) {
        SetProcessStatus(TRV_STATUS_CANCELED);
        // Without a cancel, only a run whose status already says completed ends as such; any other
        // status is turned into failed.
        SetStatusString(TRV_HBK_STATUS_CANCELED);
    } else if (GetProcessStatus() == TRV_STATUS_COMPLETED) {
        SetStatusString(TRV_HBK_STATUS_COMPLETED);
    } else {
        SetProcessStatus(TRV_STATUS_FAILED);
        SetStatusString("Operation Failed");
    }
    // Has to follow StopWorkers, which collects the flag from the workers.
    m_Report.SetBufferedIo(m_Buffered.load());
    m_Report.UpdateResults(this);
    m_Figures.Clear();
    m_Report.AddFigures(&m_Figures);
    // Comes after the workers have ended, as they work on these files.
    DeleteTestFiles();
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_PerfManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_PerfManager::Continue()
{
    return ContinueRun(&m_PauseEvent, kPerfRunning);
}

int TRV_PerfManager::BuildProgressString(char* buffer, uint32_t size)
{
    return GetStatusString(buffer, size);
}

uint32_t TRV_PerfManager::GetStatusCount()
{
    return kPerfStatus.GetCount();
}

int TRV_PerfManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kPerfStatus.GetInfo(index, name, value);
}

int TRV_PerfManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    // A speed of 153.456 reads "153.46 MB/Sec". The table's own function for this row yields a
    // plain 0, so the row must be handled before the table is asked.
    if (index == kPerformanceRow && buffer && size) {
        snprintf(buffer, size, "%.2f MB/Sec", m_Performance.load());
        return 1;
    }
    return kPerfStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_PerfManager::GetStatusIcon(uint32_t index)
{
    return kPerfStatus.GetIcon(index);
}
