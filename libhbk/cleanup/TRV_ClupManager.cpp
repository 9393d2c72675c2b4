/*
 * Runs a disk scan or cleanup on a worker while a manager thread polls it, updates rate and
 * progress, and reacts to stop and pause. Init comes first, since it fixes the mode and resets the
 * counters; StartProcess then launches ThreadFunc. StopProcess settles the run: it lets go of the
 * worker and derives the final status from the cancel flag, the thread's status and the error
 * count. The counters are atomics, so the status getters can read them while the run goes on.
 */
#include "cleanup/TRV_ClupManager.h"

#include <cinttypes>
#include <cstdio>

#include "cleanup/TRV_ClupWorker.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkStatusTable.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kClupThread = "TRV_ClupManager::StartProcess";
constexpr uint32_t kManagerPoll = 100;
constexpr uint64_t kRateInterval = 200;  // milliseconds

const TRV_HbkStatusRow<TRV_ClupManager> kClupStatusRows[] = {
    {"Total Files", "file_attr_16px.png", TRV_HbkStatusKind::Count,
     [](TRV_ClupManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size,
     [](TRV_ClupManager& m) -> uint64_t { return m.GetTotalSpace(); }},
    // The performance row has its own text ("%.2f Files/Sec"): see GetStatusValue.
    {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Count, [](TRV_ClupManager&) -> uint64_t { return 0; }},
    {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time,
     [](TRV_ClupManager& m) -> uint64_t { return m.GetProcessTime(); }},
};
constexpr TRV_HbkStatusTable<TRV_ClupManager> kClupStatus{kClupStatusRows};
// Must equal the zero-based position of "Performance" in kClupStatusRows; moving rows there means
// changing this too.
constexpr uint32_t kPerformanceRow = 2;

}  // namespace

TRV_ClupManager::TRV_ClupManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Report(config, userConfig, profile),
      m_PauseEvent(1, 1),
      m_Mode(TRV_CLUP_MODE_SCAN),
      m_DoWipe(0),
      m_WipeMode(0),
      m_TimerStart(0),
      m_Progress(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_ErrorFiles(0),
      m_ProcessTime(0),
      m_FilesPerSec(0.0)
{
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                   m_Report.IsObjectValid() && m_PauseEvent.IsObjectValid());
}

TRV_ClupManager::~TRV_ClupManager()
{
    // The manager thread may be blocked in its endless pause wait, so it is released first. The
    // worker goes last because ThreadFunc uses it until it returns.
    m_PauseEvent.Set();
    Unlock(kClupThread);
    m_Worker.reset();
}

int TRV_ClupManager::ResetAll()
{
    ResetProcessState();
    m_Progress.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_ErrorFiles.store(0);
    m_MountPointsLeft.Clear();
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_ProcessLog.Clear();
    // Outside scan mode the report is emptied as well, so a stored report must be loaded after
    // Init or ResetAll, not before.
    if (m_Mode != TRV_CLUP_MODE_SCAN)
        ClearAll();
    return 1;
}

int TRV_ClupManager::ClearAll()
{
    m_Report.ClearAll();
    m_ProcessLog.Clear();
    return 1;
}

int TRV_ClupManager::ClearState()
{
    return m_Report.ClearAll();
}

int TRV_ClupManager::Init(uint32_t mode)
{
    // Set before the reset, because ResetAll decides by the mode whether to clear the report.
    m_Mode = mode;
    ResetAll();
    // Cleanup works on the tasks of a loaded report, so it builds no list of its own.
    return mode == TRV_CLUP_MODE_CLEANUP ? 1 : m_Report.InitTaskList();
}

void TRV_ClupManager::SetWipeMode(int doWipe, uint32_t wipeMode)
{
    m_DoWipe = doWipe ? 1 : 0;
    m_WipeMode = wipeMode;
}

void TRV_ClupManager::AddTotals(uint32_t files, uint64_t space)
{
    // Keeps the two additions of one call together when several callers add at once; the getters
    // read each atomic without this lock.
    std::lock_guard<std::mutex> lock(m_CounterLock);
    m_TotalFiles.fetch_add(files);
    m_TotalSpace.fetch_add(space);
}

int TRV_ClupManager::AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* /*stopEvent*/)
{
    // A cleanup stores no new report and only drops the one it worked from.
    if (m_Mode != TRV_CLUP_MODE_SCAN)
        return ClearState();
    // When storing fails the state is kept, as ClearState is not reached.
    if (!reportManager || !reportManager->AddReport(&m_Report, nullptr, reportId))
        return 0;
    return ClearState();
}

int TRV_ClupManager::LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId)
{
    // Dropped first, so the tasks of an earlier report cannot mix with the loaded ones.
    ClearState();
    return reportManager && reportManager->LoadReport(reportId, &m_Report, nullptr) ? 1 : 0;
}

// ---- the run

int TRV_ClupManager::StartProcess()
{
    // A pause left over from an earlier run would otherwise block the new thread at its first
    // pause wait.
    m_PauseEvent.Set();
    const std::string running = TRV_FormatString("%s In Progress, Please Wait ...", ModeWord());
    if (!StartProcessThread(kClupThread, m_Mode == TRV_CLUP_MODE_CLEANUP ? "Disk Cleaner Process"
                                                                         : "Disk Cleaner Scan")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupManager::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(running.c_str());
    return 1;
}

void TRV_ClupManager::UpdateRate()
{
    // Adds only the time since the last call and restarts the timer, so intervals are not counted
    // twice. Ticks are microseconds and the sum is milliseconds: 250,400 ticks add 250.
    const uint64_t now = TRV_GetTickCountUs();
    m_ProcessTime.fetch_add((now - m_TimerStart) / 1000);
    m_TimerStart = now;
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

void TRV_ClupManager::UpdateProgress()
{
    double done = 0;
    double all = 0;
    // A cleanup knows its selected files in advance and counts files. A scan does not know how
    // many it will find, so it counts finished tasks: 3 of 12 gives 25.
    if (m_Mode == TRV_CLUP_MODE_CLEANUP) {
        done = m_Worker->GetFilesDone();
        all = m_Report.GetSelectedFiles();
    } else {
        done = m_Worker->GetTasksDone();
        all = m_Report.GetTaskCount();
    }
    m_Progress.store(all > 0 ? static_cast<uint32_t>(done * 100.0 / all) : 0);
}

uint32_t TRV_ClupManager::ThreadFunc()
{
    // UpdateRate measures from this value, so it is set before the worker starts.
    m_TimerStart = TRV_GetTickCountUs();
    m_Worker = std::make_unique<TRV_ClupWorker>(this);
    if (!m_Worker->Start()) {
        SetThreadResult(0);
        return 0;
    }
    TRV_Event* stopEvent = GetStopEvent();
    while (m_Worker->GetStatus() != TRV_STATUS_COMPLETED) {
        // The wait for the stop event is also the pause between two polls, so a stop is noticed
        // without waiting out the interval.
        if (stopEvent->Wait(kManagerPoll) == TRV_WAIT_OBJECT) {
            // A stopped run leaves by the same path as a finished one, with progress 100 and
            // result 1; the cancel flag given to StopProcess tells them apart.
            SetStopped(1);
            break;
        }
        if ((TRV_GetTickCountUs() - m_TimerStart) / 1000 >= kRateInterval) {
            UpdateRate();
            UpdateProgress();
        }
        if (m_Worker->GetStatus() == TRV_STATUS_FAILED) {
            m_Worker->Stop();
            m_Progress.store(0);
            SetThreadResult(0);
            return 0;
        }
        // Blocks while the run is paused. The stop event is not watched here, so whoever stops the
        // run must also set the pause event.
        m_PauseEvent.Wait(TRV_INFINITE);
    }
    m_Worker->Stop();
    UpdateRate();
    // A run shorter than a millisecond is booked as 1, so the final rate is worked out from a time
    // that is not zero.
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    m_Progress.store(100);
    SetThreadResult(1);
    return 1;
}

int TRV_ClupManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    // Frees a paused manager thread so that it can get back to its stop check and end.
    m_PauseEvent.Set();
    Unlock(kClupThread);
    m_Worker.reset();
    // Sorted only after the worker is gone, since the running thread reads the report for its
    // progress.
    m_Report.SortTaskList();
    // Read before a cancel overwrites it, as the branches below need to know how the thread itself
    // ended.
    const uint32_t threadStatus = GetProcessStatus();
    // A stopped run is a canceled one, in the report too.
    if (cancel)
        SetProcessStatus(TRV_STATUS_CANCELED);
    m_Report.UpdateResults(this);
    // The order sets the priority: cancel beats failure, and failure beats file errors. A canceled
    // run with three failed files is reported as canceled.
    if (cancel) {
        FormatStatusString("%s Canceled", ModeWord());
    } else if (threadStatus != TRV_STATUS_COMPLETED) {
        SetProcessStatus(TRV_STATUS_FAILED);
        FormatStatusString("%s Failed", ModeWord());
    } else if (m_ErrorFiles.load()) {
        SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
        FormatStatusString("%s Completed With Errors", ModeWord());
    } else {
        SetProcessStatus(TRV_STATUS_COMPLETED);
        FormatStatusString("%s Successfully Completed", ModeWord());
    }
    if (m_Mode == TRV_CLUP_MODE_SCAN)
        m_Report.SetSelectLevel(TRV_CLUP_LEVEL_TEMPORARY);
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_ClupManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_ClupManager::Continue()
{
    const std::string running = TRV_FormatString("%s In Progress, Please Wait ...", ModeWord());
    return ContinueRun(&m_PauseEvent, running.c_str());
}

int TRV_ClupManager::UpdateStatusString()
{
    char size[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), size, sizeof(size));
    FormatStatusString("Files: %ld, Space: %s, Perf: %.2f Files/sec", static_cast<long>(m_TotalFiles.load()), size,
                       m_FilesPerSec.load());
    return 1;
}

int TRV_ClupManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t files = m_TotalFiles.load();
    const int written = snprintf(buffer, size, "%s: %ld File%s, ", m_Mode == TRV_CLUP_MODE_CLEANUP ? "Deleted" : "Total",
                                 static_cast<long>(files), files == 1 ? "" : "s");
    // snprintf returns the length it needed, which can exceed the buffer, so the size is added
    // only if room is left. "Total: 1 File, " takes 15 characters: a 16-byte buffer is then full,
    // while a 64-byte one leaves 49 bytes.
    const uint32_t used = written < 0 ? 0 : static_cast<uint32_t>(written);
    if (used < size - 1)
        TRV_FormatSize(m_TotalSpace.load(), buffer + used, size - used);
    return 1;
}

uint32_t TRV_ClupManager::GetStatusCount()
{
    return kClupStatus.GetCount();
}

int TRV_ClupManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kClupStatus.GetInfo(index, name, value);
}

int TRV_ClupManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    // The rate has decimals, which the table's integer getter cannot carry, so this row is
    // formatted here and the others go to the table.
    if (index == kPerformanceRow && buffer && size) {
        snprintf(buffer, size, "%.2f Files/Sec", m_FilesPerSec.load());
        return 1;
    }
    return kClupStatus.GetValue(*this, index, buffer, size);
}

const char* TRV_ClupManager::GetStatusIcon(uint32_t index)
{
    return kClupStatus.GetIcon(index);
}
