/*
 * Runs a disk space analysis from its settings to the saved and mailed reports. Init copies the
 * operation and prepares scanner, rules and builder; StartProcess starts a thread that watches the
 * scan while the scanner's workers pass files to m_Builder, which fills m_SizeReport. StopProcess
 * closes the run: it ends thread and workers, totals the tree, sets the final status and evaluates
 * the size actions. AddReport then stores the report and carries out the report actions through
 * TRV_SizeReporter. All steps share m_SizeReport, so the workers must have ended before the report
 * is evaluated or exported.
 */
#include "size/TRV_SizeManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_CommandInputs.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_Users.h"
#include "net/TRV_SmtpClient.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reports/TRV_ReportFormats.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/export/TRV_SizeReporter.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "size/TRV_SizeAnalyzer.h"
#include "size/TRV_SizeFilter.h"
#include "text/TRV_MailHeader.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "engine/TRV_HbkFormatWriters.h"

namespace {

// The longest wait of the run loop for the scan's end or a stop request,
// and of the thread for a stop request after a run (both "up to 100 ms"):
// short, so that the end of a scan is noticed at once.
constexpr uint32_t kQueueWait = 10;
// Rates and process time are refreshed at most this often (microseconds).
constexpr uint64_t kRateInterval = 100000;
// The owner of files and directories whose owner is not known.
constexpr const char* kUnknownOwner = "Unknown";

using StatusRow = TRV_HbkStatusRow<TRV_SizeManager>;
using Kind = TRV_HbkStatusKind;
// The position of a row is the index that the GetStatus methods take, so inserting or moving a row
// renumbers the values for their callers. A rate is a double and has a getter of its own; its
// integer getter stays null.
constexpr StatusRow kStatusRows[] = {
    {"Total Dirs", "folder_16px.png", Kind::Count, [](TRV_SizeManager& m) -> uint64_t { return m.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", Kind::Count,
     [](TRV_SizeManager& m) -> uint64_t { return m.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", Kind::Size, [](TRV_SizeManager& m) { return m.GetTotalSpace(); }},
    {"Process Time", "time_16px.png", Kind::Time, [](TRV_SizeManager& m) { return m.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr,
     [](TRV_SizeManager& m) { return m.GetFilesPerSec(); }},
    {"Excluded Dirs", "lock_center_16px.png", Kind::Count,
     [](TRV_SizeManager& m) -> uint64_t { return m.GetExcludedDirs(); }},
    {"Excluded Files", "file_attr_16px.png", Kind::Count,
     [](TRV_SizeManager& m) -> uint64_t { return m.GetExcludedFiles(); }},
    {"Excluded Space", "hard_disk_16px.png", Kind::Size, [](TRV_SizeManager& m) { return m.GetExcludedSpace(); }},
    {"Errors", "file_action_16px.png", Kind::Count,
     [](TRV_SizeManager& m) -> uint64_t { return m.GetProcessLog()->GetErrorCount(); }},
};
// The table holds no manager: GetStatusValue passes the one to read, so one constant table serves
// every instance.
constexpr TRV_HbkStatusTable<TRV_SizeManager> kStatusTable {kStatusRows};

}  // namespace

TRV_SizeManager::TRV_SizeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_SizeOperation(userConfig),
      m_SizeReport(config, userConfig, profile),
      m_PauseEvent(1, 1),
      m_FileScanner(userConfig, &m_ProcessLog)
{
    // The workers deliver straight to the builder, without passing through the run thread. The
    // callback gets this as its data pointer and uses it to wake the run loop.
    m_FileScanner.SetTaskSink(&m_Builder);
    m_FileScanner.SetTaskCallback(&TRV_SizeManager::OnScanEvent, this);
    // One invalid member makes the whole manager invalid. The base class's own result is included
    // because SetObjectValid replaces it.
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                           m_SizeOperation.IsObjectValid() && m_SizeReport.IsObjectValid() &&
                           m_PauseEvent.IsObjectValid() && m_FileScanner.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_SizeManager::~TRV_SizeManager()
{
    // The thread uses the members: it ends before they go.
    m_WakeEvent.Set();
    Unlock(TRV_SIZE_MANAGER_THREAD);
    // The workers insert through the builder into the report, so they are stopped before either is
    // emptied.
    m_FileScanner.StopAll();
    ClearWorkingData();
    m_Builder.Drop();
    m_SizeReport.ClearAll();
}

// ---- preparing a run

int TRV_SizeManager::Init(const TRV_SizeOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t flags = inputs.Mode;
    // Everything left from an earlier run goes first, the report included: a caller that still
    // needs the old report must have stored it before calling Init.
    ResetAll();
    m_FileScanner.ClearAll();
    TRV_HbkConfigUser* user = GetUserConfig();

    // Backup privileges: the capability to read every directory, used only
    // when the process holds it already.
    if (user && user->GetAdvancedOption(TRV_SIZE_OPTION_ADMIN_SCAN)) {
        // Missing privileges are not an error: the scan runs with the rights the process has, and
        // the reason is logged as information.
        uint32_t error = 0;
        if (!TRV_EnableBackupPrivileges(&error)) {
            char text[TRV_MAX_NAME];
            TRV_GetErrorDescr(error, text, sizeof(text));
            TRV_REPORT(TRV_LEVEL_INFO, "TRV_SizeManager::Init: backup privileges are not available - %s", text);
        }
    }

    // The run works on its own copy. The global rules and excludes filled in below change this
    // copy, not the operation passed in.
    if (!operation || !m_SizeOperation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::Init: invalid disk space analysis settings");
        return 0;
    }
    if (user) {
        TRV_SearchRuleList* globalRules = user->GetRules();
        // Global rules are a fallback and are not merged: an operation with one rule keeps just
        // that one, however many global rules there are.
        if (globalRules->GetRuleCount() && !m_SizeOperation.GetRuleCount() &&
            !m_SizeOperation.GetSearchRules()->SetContent(user, globalRules))
            return 0;
        TRV_ConfigObj* globalExcludes = user->GetExcludeDirs();
        // The same fallback for excluded directories: a single entry in the operation is enough to
        // leave the global list unused.
        if (globalExcludes->GetFieldCount() && !m_SizeOperation.GetExcludeDirs()->GetFieldCount() &&
            !m_SizeOperation.GetExcludeDirs()->SetContent(globalExcludes))
            return 0;
    }

    const TRV_ProcessOptions* options = m_SizeOperation.GetProcessOptions();
    m_FileScanner.SetParams(GetProfile());
    TRV_HbkEngineKit::SetScanOptions(&m_FileScanner, options, TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST);
    TRV_HbkEngineKit::SetDiskWaitThreads(&m_FileScanner, options);
    // Sizes on disk are requested from the scanner just for the mode that counts them.
    m_FileScanner.SetUpdateSizeOnDisk(m_SizeOperation.GetDscMode() == TRV_DSC_SIZE_ON_DISK ? 1 : 0);
    // File and directory owners follow the same setting, so a report does not have names for one
    // and not for the other.
    m_FileScanner.SetUpdateUserNames(m_SizeOperation.GetProcessUserNames());
    m_FileScanner.SetUpdateDirUserNames(m_SizeOperation.GetProcessUserNames());

    if (!InitParamsInput(inputDirs, inputFiles, flags))
        return 0;

    TRV_ConfigObj* profile = GetProfile();
    // Exclude parameters in the profile replace the operation's exclude list, global entries
    // included; the two are not added together.
    if (TRV_HbkEngineKit::HasExcludeParam(profile) ? !InitParamsExcludeDirs() : !InitExcludeDirs())
        return 0;

    // This pointer leads into m_SizeOperation, which therefore has to outlive the run. It is taken
    // after the global rules were copied in, and the rules are initialized before a worker can
    // evaluate them.
    m_RuleList = m_SizeOperation.GetSearchRules();
    if (!m_RuleList->Init(GetConfig(), user, profile, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::Init: cannot initialize file matching rules");
        return 0;
    }
    // The result is not checked: Init goes on even when the mode could not be applied.
    SetPerformanceMode(options->GetPerfMode());

    TRV_UserInfo* unknown = nullptr;
    // The owner exists before the first file arrives, so that entries without a known owner have
    // one to refer to.
    if (!m_SizeReport.GetUserList()->AddUser(kUnknownOwner, &unknown)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::Init: cannot add user to the owners list - %s", kUnknownOwner);
        return 0;
    }
    // Setup comes last because it hands the builder the operation, report and rules prepared
    // above, together with the stop and pause events.
    m_Builder.Setup(&m_SizeOperation, &m_SizeReport, m_RuleList, &m_ProcessLog, GetStopEvent(), &m_PauseEvent);
    return 1;
}

int TRV_SizeManager::InitParamsInput(const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                     uint32_t flags)
{
    // SetupInputs gives the inputs to the scanner and leaves the resulting list in m_InputList,
    // which StopProcess and AddReport use again after the scan.
    if (!TRV_HbkEngineKit::SetupInputs(GetUserConfig(), &m_FileScanner, inputDirs, inputFiles, flags,
                                       TRV_SIZE_MSG_NO_INPUTS, &m_InputList))
        return 0;
    // The inputs are also recorded in the operation's copy, so that it describes what this run
    // really scanned.
    return m_SizeOperation.SetInputs(&m_InputList, inputFiles);
}

int TRV_SizeManager::InitExcludeDirs()
{
    // An entry the list refuses is left out; the others apply.
    m_FileScanner.GetExcludeList()->SetExcludeList(m_SizeOperation.GetExcludeDirs());
    return 1;
}

int TRV_SizeManager::InitParamsExcludeDirs()
{
    return TRV_HbkEngineKit::AddExcludeParams(GetProfile(), &m_FileScanner);
}

// Frees the scanner's data and leaves the report alone; StopProcess relies on this, since it
// evaluates the report afterwards.
int TRV_SizeManager::ClearWorkingData()
{
    m_FileScanner.ClearWorkingData();
    return 1;
}

int TRV_SizeManager::ClearAll()
{
    ClearWorkingData();
    // The builder lets go before the report is emptied, because it was set up to work on that
    // report. ClearSizeTree, LoadState and ClearState keep the same order.
    m_Builder.Drop();
    m_SizeReport.ClearData();
    return 1;
}

int TRV_SizeManager::ClearSizeTree()
{
    m_Builder.Drop();
    m_SizeReport.ClearAll();
    return 1;
}

// The file counters live in the builder and are reset there; the directory counters are this
// object's copies of the scanner's values.
void TRV_SizeManager::ResetCounters()
{
    m_TotalDirs.store(0);
    m_Builder.ResetCounters();
    m_ExcludedDirs.store(0);
    m_StartTime.store(0);
    m_StopTime.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_TriggeredActions.store(0);
}

// The operation and the scanner are not touched here: Init replaces the first and clears the
// second itself.
int TRV_SizeManager::ResetAll()
{
    ResetProcessState();
    m_InputList.Clear();
    ResetCounters();
    ClearSizeTree();
    m_ProcessLog.Clear();
    return 1;
}

// The result is 1 when ApplyPerformanceMode returns an entry and 0 when it returns null. The mode
// is applied to both the process options and the scanner.
int TRV_SizeManager::SetPerformanceMode(uint32_t mode)
{
    return TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, mode, "TRV_SizeManager",
                                                  m_SizeOperation.GetProcessOptions(), &m_FileScanner) != nullptr;
}

uint32_t TRV_SizeManager::GetPerformanceMode()
{
    return m_SizeOperation.GetProcessOptions()->GetPerfMode();
}

// ---- the run

int TRV_SizeManager::StartProcess()
{
    // The run loop waits on this event without a time limit, so a pause left over from an earlier
    // run has to be lifted before the thread starts.
    m_PauseEvent.Set();
    if (!StartProcessThread(TRV_SIZE_MANAGER_THREAD, TRV_SIZE_MANAGER_OPERATION)) {
        SetStatusString(TRV_SIZE_STATUS_START_FAILED);
        return 0;
    }
    SetStatusString(TRV_SIZE_STATUS_RUNNING);
    return 1;
}

uint32_t TRV_SizeManager::ThreadFunc()
{
    // Ends with the scan: whoever waits for the thread goes on at once.
    if (DoProcess()) {
        // 1 means that the scan was started and watched to its end. A stopped or aborted scan
        // gives 1 as well; those cases are told apart by IsStopped and IsAborted.
        SetThreadResult(1);
        return 1;
    }
    // Reached just when the scanner could not start, so there is nothing in the report worth
    // keeping.
    SetThreadResult(0);
    SetStatusString(TRV_SIZE_STATUS_START_FAILED);
    ClearAll();
    return 0;
}

// Adds the time since the mark to the process time and derives the rate from the new total. A load
// followed by a store is enough, as DoProcess calls this on the run thread and other threads read
// the values while it runs.
void TRV_SizeManager::UpdateProcessTime(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // With 100,700 microseconds since the mark, 100 ms are counted and the mark moves by 100,000;
    // the other 700 are counted next time. Without this, up to 999 microseconds would be lost per
    // update.
    const uint64_t elapsed = (now - *mark) / 1000;
    // The part of a millisecond not counted stays for the next update.
    *mark += elapsed * 1000;
    uint64_t total = m_ProcessTime.load(std::memory_order_relaxed) + elapsed;
    // A scan shorter than a millisecond counts as 1 ms, so the rate is calculated with a time
    // above zero.
    if (total == 0)
        total = 1;
    m_ProcessTime.store(total, std::memory_order_relaxed);
    m_FilesPerSec.store(CalcFilesPerSec(GetTotalFiles(), total), std::memory_order_relaxed);
}

// The copies keep the numbers readable after ClearWorkingData has emptied the scanner.
void TRV_SizeManager::CopyScannerCounters()
{
    m_TotalDirs.store(m_FileScanner.GetTotalDirs(), std::memory_order_relaxed);
    m_ExcludedDirs.store(m_FileScanner.GetExcludedDirs(), std::memory_order_relaxed);
}

int TRV_SizeManager::DoProcess()
{
    // The workers insert what they find; this thread only watches the scan.
    m_FileScanner.SetSubmitDirs(1);
    // This is the one way to return 0, which ThreadFunc reports as a failed start; whatever
    // happens later is recorded in the stopped and aborted states.
    if (!m_FileScanner.StartProcess())
        return 0;
    uint64_t mark = TRV_GetTickCountUs();
    m_StartTime.store(TRV_GetAbsTime());
    TRV_Event* stopEvent = GetStopEvent();
    for (;;) {
        // The status is read before the wait, so a scan that has already ended is not waited for.
        if (m_FileScanner.GetProcessStatus() != TRV_STATUS_RUNNING)
            break;
        // Returns early when OnScanEvent or StopProcess sets the event. Otherwise the timeout
        // brings the loop round, so a missed wake-up costs at most one short wait.
        m_WakeEvent.Wait(kQueueWait);
        if (stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
            // The loop just notes the stop; StopProcess ends the scanner's workers once this
            // thread is gone.
            SetStopped(1);
            break;
        }
        // The loop may turn every 10 ms or faster, but time and rate are recalculated after 100 ms
        // at the earliest. The directory counters are copied on each turn.
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateProcessTime(&mark);
        CopyScannerCounters();
        // A paused run stays here until Continue or StopProcess lets it go on. The mark is not
        // moved meanwhile, so the pause is included in the process time.
        m_PauseEvent.Wait(TRV_INFINITE);
    }
    m_StopTime.store(TRV_GetAbsTime());
    // The last partial interval and the final directory counts are taken here, since the loop may
    // have left before its own refresh.
    UpdateProcessTime(&mark);
    CopyScannerCounters();
    // A failed scan still has a partial tree; its abort code goes into the process state and the
    // method returns 1 like any other ended scan.
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    // Every worker is done once the scan completed: the tree is totalled
    // now. A stopped or failed scan may still have workers running; its
    // tree is totalled when they have stopped (StopProcess).
    if (!IsStopped() && !IsAborted())
        m_Builder.Finish();
    return 1;
}

// Wakes the run loop when a scan task finishes. The event carries no result: the loop reads the
// scanner's status again, so a wake-up for a task that was not the last does no harm.
int TRV_SizeManager::OnScanEvent(TRV_FileScanTask*, uint32_t event, void* data)
{
    if (event == TRV_SCAN_EVENT_TASK_FINISHED)
        static_cast<TRV_SizeManager*>(data)->m_WakeEvent.Set();
    return 1;
}

void TRV_SizeManager::ProcessTask(TRV_FileTask* task)
{
    m_Builder.TakeTask(task);
}

int TRV_SizeManager::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_SizeManager::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_SIZE_STATUS_RUNNING);
}

// Closes a run, whether it completed or was cut short. The order matters: first the run thread
// ends, then the workers, then the tree is totalled, and after that the status, the size actions
// and the results are worked out from a tree that no longer changes.
int TRV_SizeManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    // A paused run thread waits here without a time limit; it must be released, or it would not
    // get back to its check for a stop.
    m_PauseEvent.Set();
    m_WakeEvent.Set();
    // The run thread goes before the scanner is stopped, because its loop reads the scanner's
    // status and counters.
    Unlock(TRV_SIZE_MANAGER_THREAD);
    m_FileScanner.StopAll();
    // No worker runs any more: what a stopped run inserted is totalled.
    m_Builder.Finish();
    // The scanner's data is no longer needed once the tree is totalled; the actions below read the
    // report.
    ClearWorkingData();
    // A run whose work could not start stays failed: only a cancel turns
    // it into another state.
    if (cancel || GetProcessStatus() != TRV_STATUS_FAILED)
        SetFinalStatus(cancel);
    // The analyzer compares the totalled report with the size actions. A failure is logged and
    // does not change the status set above.
    if (m_SizeOperation.GetActionList()->Count()) {
        TRV_SizeAnalyzer analyzer;
        if (!analyzer.AnalyzeSizeReport(&m_InputList, &m_SizeOperation, &m_SizeReport))
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::StopProcess: cannot evaluate the size actions");
    }
    // Comes after the analyzer and the final status, so that the results taken from this manager
    // are the finished ones. The action count is read from the report after that.
    m_SizeReport.UpdateResults(this);
    m_TriggeredActions.store(m_SizeReport.GetActionCount());
    LogStopOperation();
    // Cleared last, so the stop counts as in progress until results and log are complete.
    SetStopInProgress(0);
    return 1;
}

// ---- counters and status

int TRV_SizeManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    // The structure is cleared first, so the fields that this process does not fill are 0 and not
    // left from an earlier use.
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = GetTotalFiles();
    counters->TotalSpace = GetTotalSpace();
    counters->ActionCount = GetTriggeredActions();
    return 1;
}

int TRV_SizeManager::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    TRV_FormatSize(GetTotalSpace(), space, sizeof(space));
    FormatStatusString("Total: %s, Files: %" PRId32, space, static_cast<int32_t>(GetTotalFiles()));
    return 1;
}

uint32_t TRV_SizeManager::GetStatusCount()
{
    return kStatusTable.GetCount();
}

// Name and icon depend on the index alone; just GetStatusValue needs a manager to read from.
int TRV_SizeManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_SizeManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_SizeManager::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}

// ---- report state

int TRV_SizeManager::SaveState(const char* path)
{
    return SaveReportState(m_SizeReport, path);
}

int TRV_SizeManager::LoadState(const char* path)
{
    // Loading replaces the report's data, so the builder gives up its hold on the old tree first.
    m_Builder.Drop();
    return LoadReportState(m_SizeReport, path);
}

int TRV_SizeManager::ClearState()
{
    m_Builder.Drop();
    m_SizeReport.ClearData();
    return 1;
}

// ---- titles and labels

int TRV_SizeManager::CopyStringEx(const char* text, char* buffer, uint32_t size) const
{
    // Titles and labels may refer to the command; its name comes from the operation of this run.
    return ExpandCommandText(text, m_SizeOperation.GetCommandName(), buffer, size);
}

// ---- storing the report and its actions

namespace {

// The longest time between two looks at the stop event while a filter runs.
constexpr uint32_t kReporterPoll = 100;
// The base for generated file names; a destination that names a file is used instead of it.
constexpr const char* kReportBaseName = "Disk Space Analysis";
constexpr const char* kCheckEmailSettings = "Please, open the options dialog and verify e-mail account settings.";

// A reporter for an e-mail body or attachment: no compression, no filter,
// the given levels and files per directory, no pruning of report files.
void SetupMailReporter(TRV_SizeReporter* reporter, uint32_t levels)
{
    reporter->SetCompress(0);
    reporter->SetFilterActive(0);
    reporter->SetExportLevels(levels);
    reporter->SetFilesPerDir(100);
    reporter->SetManageReports(0);
}

}  // namespace

int TRV_SizeManager::AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent)
{
    // The caller's id is invalid from the start, so an early return does not leave an old value in
    // it.
    if (reportId)
        *reportId = TRV_NO_ID;
    // An input directory for which the scan delivered nothing is added as an entry, so the stored
    // report still shows all inputs. The search comes first, so a directory already in the tree is
    // not added twice.
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        TRV_SizeTree* directory = nullptr;
        const char* path = node->m_Name ? node->m_Name : "";
        if (!m_SizeReport.GetSizeTree()->FindDirectory(path, &directory) &&
            !m_SizeReport.AddDir(&m_SizeOperation, path)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::AddReport: cannot add input directory");
            return 0;
        }
    }
    uint32_t id = TRV_NO_ID;
    if (!reportManager || !reportManager->AddReport(&m_SizeReport, nullptr, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::AddReport: cannot add disk space analysis report");
        return 0;
    }
    const uint32_t status = GetProcessStatus();
    // Actions run for completed analyses, with or without errors, and not for canceled or failed
    // ones. A failing action turns the status into completed with errors, but the result stays 1,
    // since the report itself has been stored.
    if ((status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS) &&
        m_SizeOperation.GetReportActions()->Count() && !ExecuteReportActions(reportManager, id, stopEvent))
        SetCompletedWithErrors();
    if (reportId)
        *reportId = id;
    return 1;
}

int TRV_SizeManager::ExecuteReportActions(TRV_HbkReportManager* reportManager, uint32_t reportId,
                                          TRV_Event* stopEvent)
{
    // A failed save or send sets this to 0 and the remaining actions still run. A failed filter, a
    // stop request or an unknown action type ends the loop at once.
    int result = 1;
    for (auto* node = m_SizeOperation.GetReportActions()->GetHead(); node; node = node->m_Next) {
        TRV_ReportAction* action = node->m_Item;
        int filterActive = 0;
        if (action->GetRuleCount()) {
            // The filter writes its marks into the tree of m_SizeReport, so they outlast this
            // block and the reporter can read them after the filter object is gone.
            TRV_SizeFilter filter(GetConfig(), GetUserConfig(), GetProfile());
            if (!action->GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr) ||
                !filter.SetFilter(&m_SizeReport, m_SizeReport.GetSizeTree(), action->GetSearchRules()))
                return 0;
            while (filter.GetProcessStatus() == TRV_STATUS_RUNNING) {
                if (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
                    filter.StopProcess();
                    return 0;
                }
                filter.Wait(kReporterPoll);
            }
            // A pass that did not complete leaves marks on part of the tree; a report made from
            // them would be wrong, so the action is not run.
            if (filter.GetProcessStatus() != TRV_STATUS_COMPLETED)
                return 0;
            // Stays 0 for an action without rules, so marks left by an earlier action's filter do
            // not affect its report.
            filterActive = 1;
        }
        int done = 0;
        switch (action->GetActionType()) {
        case TRV_REPORT_ACTION_SAVE:
            done = ExecuteReportActionSave(reportManager, reportId, stopEvent, action, filterActive);
            break;
        case TRV_REPORT_ACTION_SEND:
            done = ExecuteReportActionSend(reportManager, reportId, stopEvent, action);
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::ExecuteReportActions: invalid action type - %" PRIu32,
                       action->GetActionType());
            return 0;
        }
        if (!done) {
            char description[TRV_MAX_PATH + TRV_MAX_NAME] = {};
            action->BuildDescription(description, sizeof(description));
            TRV_REPORT(TRV_LEVEL_ERROR, "Report action failed - %s", description);
            result = 0;
        }
    }
    return result;
}

int TRV_SizeManager::ExecuteReportActionSave(TRV_HbkReportManager* reportManager, uint32_t reportId,
                                             TRV_Event* /*stopEvent*/, TRV_ReportAction* action, int filterActive)
{
    // The id is the one under which AddReport has just stored this analysis.
    m_SizeReport.SetParentReportId(reportId);
    TRV_SizeReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    reporter.SetCompress(0);
    reporter.SetFilterActive(filterActive);
    reporter.SetExportLevels(action->GetReportLevels());
    reporter.SetFilesPerDir(action->GetItemsPerLevel());
    // This holds for the database and the report store; SaveReportFile sets the value again,
    // depending on who chose the file name.
    reporter.SetManageReports(1);

    char text[TRV_MAX_NAME];
    // Title and label are written into the shared report, so each save action sets both again and
    // does not take over those of the action before it.
    CopyStringEx(action->GetReportTitle()[0] ? action->GetReportTitle() : m_SizeOperation.GetReportTitle(), text,
                 sizeof(text));
    m_SizeReport.SetReportTitle(text);
    // The first text that is not empty wins: the action's label, then the operation's, then the
    // command name. With an empty action label and the operation label "Weekly", the label is
    // "Weekly".
    const char* label = action->GetReportLabel()[0]     ? action->GetReportLabel()
                        : m_SizeOperation.GetReportLabel()[0] ? m_SizeOperation.GetReportLabel()
                                                               : m_SizeOperation.GetCommandName();
    CopyStringEx(label, text, sizeof(text));
    m_SizeReport.SetLabel(text);

    // The formats that write no file: the report database and the report
    // store; every other format is a file.
    using Self = TRV_SizeManager;
    auto database = [](Self* m, TRV_HbkReportManager*, TRV_SizeReporter* r, TRV_ReportAction*) {
        return m->SaveReportToDatabase(r);
    };
    auto store = [](Self* m, TRV_HbkReportManager* manager, TRV_SizeReporter* r, TRV_ReportAction*) {
        if (!manager) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The report store is the server's: this report action runs on the server "
                                        "only (the utility saves to its report database with -save_to_database)");
            return 0;
        }
        uint32_t id = TRV_NO_ID;
        return manager->AddReport(&m->m_SizeReport, r, &id);
    };
    // The table is static and built on the first call. Its lambdas capture nothing and get the
    // manager as an argument, so it keeps no reference to that call's objects.
    static const TRV_HbkFormatWriter<Self, TRV_HbkReportManager*, TRV_SizeReporter*, TRV_ReportAction*> kSave[] = {
        {TRV_REPORT_FORMAT_ODBC, database},
        {TRV_REPORT_FORMAT_REPORT_STORE, store},
    };
    const int saved = TRV_HbkRunFormatWriter(kSave, action->GetReportFormat(), this, reportManager, &reporter, action);
    // A negative value means that no row has this format, and the report goes to a file. A 0 is a
    // failed database or store writer and is returned as it is, without trying a file instead.
    return saved >= 0 ? saved : SaveReportFile(&reporter, action);
}

int TRV_SizeManager::SaveReportToDatabase(TRV_SizeReporter* reporter)
{
    TRV_HbkConfigUser* user = GetUserConfig();
    TRV_SqlManager sql(GetConfig(), user, GetProfile());
    if (!TRV_SqlOpenUserSource(&sql, user))
        return 0;
    // The report is there already when its global id is (two reports of
    // one host finished in the same second are told apart by it).
    uint32_t existing = 0;
    // A report that is already there counts as saved, so repeating the action succeeds and adds no
    // second copy.
    if (sql.IsReportExists(m_SizeReport.GetGlobalId(), &existing))
        return 1;
    if (!reporter->StartProcess(&sql, &m_SizeReport, 0, TRV_SIZE_SQL_SAVE))
        return 0;
    // The wait is needed for more than the result: the reporter works with the local sql object,
    // which goes when this method returns.
    return reporter->WaitDone() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
}

int TRV_SizeManager::SaveReportFile(TRV_SizeReporter* reporter, TRV_ReportAction* action)
{
    // On a host with a report directory (a server task) the file goes
    // only there, as the files of the size actions do.
    TRV_ActionCtrl* host = GetActionCtrl();
    // Without a host the destination is used as the user wrote it.
    const std::string target = host ? host->GetReportTarget(action->GetDestination()) : action->GetDestination();
    std::vector<char> fileName(TRV_MAX_PATH, '\0');
    int generated = 0;
    // An empty target is passed as null and leaves the choice of name to the builder, which
    // reports this in generated. On a host the finished name must also pass its check before
    // anything is written.
    if (!TRV_HbkBuildReportFileName(action->GetReportFormat(), kReportBaseName,
                                    target.empty() ? nullptr : target.c_str(), &generated, fileName.data(),
                                    static_cast<uint32_t>(fileName.size())) ||
        (host && !host->CheckReportFile(fileName.data())))
        return 0;
    // Old report files are pruned only beside a generated name, never
    // beside a file the user named.
    reporter->SetManageReports(generated);
    if (!reporter->StartExport(&m_SizeReport, action->GetReportFormat(), action->GetReportMode(), fileName.data()))
        return 0;
    return reporter->WaitDone() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
}

int TRV_SizeManager::ExecuteReportActionSend(TRV_HbkReportManager* /*reportManager*/, uint32_t /*reportId*/,
                                             TRV_Event* /*stopEvent*/, TRV_ReportAction* action)
{
    TRV_HbkConfigUser* user = GetUserConfig();
    // No user settings, e-mail switched off or an empty recipient make the action fail, and
    // ExecuteReportActions logs it. The two senders below rely on this check and use the user
    // settings without testing them again.
    if (!user || !user->GetEnableEmail() || !action->GetDestination()[0])
        return 0;
    char host[TRV_MAX_NAME] = {};
    TRV_GetHostName(host, sizeof(host));
    // The user settings lead to a configuration when the manager has none of its own; without
    // either, the product name is empty.
    TRV_HbkConfig* config = GetConfig() ? GetConfig() : user->GetConfig();
    char subject[TRV_MAX_NAME];
    if (!action->BuildSubject(host, config ? config->GetProductName() : "", action->GetReportTitle(), subject,
                              sizeof(subject)))
        return 0;
    // How each format goes by mail: written into the body, or attached.
    using Self = TRV_SizeManager;
    auto inline_ = [](Self* m, TRV_ReportAction* a, const char* s) { return m->ExecuteReportActionSendInline(a, s); };
    auto attached = [](Self* m, TRV_ReportAction* a, const char* s) {
        return m->ExecuteReportActionSendAttachment(a, s);
    };
    static const TRV_HbkFormatWriter<Self, TRV_ReportAction*, const char*> kMail[] = {
        {TRV_REPORT_FORMAT_HTML, inline_}, {TRV_REPORT_FORMAT_TEXT, inline_}, {TRV_REPORT_FORMAT_CSV, attached},
        {TRV_REPORT_FORMAT_XML, attached}, {TRV_REPORT_FORMAT_PDF, attached}, {TRV_REPORT_FORMAT_XLSX, attached},
    };
    const int result = TRV_HbkRunFormatWriter(kMail, action->GetReportFormat(), this, action,
                                              static_cast<const char*>(subject));
    // Negative means that the format has no row in the table, which is logged here; a 0 comes from
    // a sender that failed and is passed on.
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeManager::ExecuteReportActionSend: invalid report format - %" PRIu32,
                   action->GetReportFormat());
        return 0;
    }
    return result;
}

// Sends one message over a connection of its own. The user settings must exist, which
// ExecuteReportActionSend has checked. Both kinds of failure log their cause and a hint to the
// e-mail settings.
int TRV_SizeManager::SendReportMail(TRV_ReportAction* action, const char* subject, const TRV_StringList* body,
                                    uint32_t bodyFormat, const char* attachment, uint32_t attachmentFormat)
{
    TRV_HbkConfigUser* user = GetUserConfig();
    TRV_SmtpClient smtp;
    uint32_t error = 0;
    if (!smtp.Connect(user->GetEmailServer(), user->GetEmailServerPort(), user->GetEmailAccount(),
                      user->GetEmailPassword(), user->GetEmailLogin(), user->GetEmailSecureConnect(),
                      user->GetEmailConnectMode(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the specified SMTP server.");
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kCheckEmailSettings);
        return 0;
    }
    // A null attachment selects the call without one; attachmentFormat is then ignored.
    const int sent = attachment ? smtp.SendMessage(user->GetEmailAddress(), action->GetDestination(), subject, body,
                                                   bodyFormat, attachment, attachmentFormat, &error)
                                : smtp.SendMessage(user->GetEmailAddress(), action->GetDestination(), subject, body,
                                                   bodyFormat, &error);
    if (!sent) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s",
                   TRV_MailHeaderText(action->GetDestination()).c_str());
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kCheckEmailSettings);
        return 0;
    }
    return 1;
}

int TRV_SizeManager::ExecuteReportActionSendInline(TRV_ReportAction* action, const char* subject)
{
    TRV_SizeReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    SetupMailReporter(&reporter, 3);
    TRV_StringList body;
    const uint32_t format = action->GetReportFormat();
    // The reporter fills body while it runs, so the text is complete after WaitDone and not after
    // StartExport.
    if (!reporter.StartExport(&m_SizeReport, format, TRV_SIZE_MODE_SUMMARY, &body) ||
        reporter.WaitDone() != TRV_SIZE_REPORTER_DONE)
        return 0;
    // The body type follows the format's properties, so the mail is declared as HTML exactly when
    // the format is.
    const uint32_t bodyFormat = TRV_ReportFormatHas(format, TRV_RF_HTML) ? TRV_SMTP_BODY_HTML : TRV_SMTP_BODY_TEXT;
    return SendReportMail(action, subject, &body, bodyFormat, nullptr, 0);
}

int TRV_SizeManager::ExecuteReportActionSendAttachment(TRV_ReportAction* action, const char* subject)
{
    const uint32_t format = action->GetReportFormat();
    // The extension is checked before the temporary directory is made, so this return has nothing
    // to remove.
    const char* extension = TRV_ReportFormatExtension(format, TRV_RF_FILE);
    if (!extension) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SizeManager::ExecuteReportActionSendAttachment: invalid report format - %" PRIu32, format);
        return 0;
    }
    // The attachment is written into a directory of its own (mode 0700,
    // an unpredictable name), never under a guessable name in /tmp.
    std::vector<char> directory(TRV_MAX_PATH, '\0');
    uint32_t error = 0;
    if (!TRV_MakeTempDir(nullptr, directory.data(), static_cast<uint32_t>(directory.size()), &error)) {
        char text[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, text, sizeof(text));
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SizeManager::ExecuteReportActionSendAttachment: cannot create a temporary directory - %s",
                   text);
        return 0;
    }
    // The mail has two parts from two exports: a body that is HTML whatever the action's format,
    // and the file in the format asked for. From here on nothing returns early, so the clean-up at
    // the end is reached.
    TRV_StringList body;
    TRV_SizeReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    SetupMailReporter(&reporter, 2);
    int result = reporter.StartExport(&m_SizeReport, TRV_REPORT_FORMAT_HTML, TRV_SIZE_MODE_DETAILED_TREE, &body) &&
                 reporter.WaitDone() == TRV_SIZE_REPORTER_DONE;
    std::vector<char> fileName(TRV_MAX_PATH, '\0');
    // Remembers that the file export was started, apart from its result: an export that fails
    // halfway may have left a file that has to be deleted.
    bool exported = false;
    if (result) {
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        TRV_ConvertAbsTime(TRV_GetAbsTime(), &date, &time);
        TRV_HbkConfig* config = GetConfig() ? GetConfig() : GetUserConfig()->GetConfig();
        // The numbers are padded with zeros, month 3 as 03 and hour 9 as 09, so the names of one
        // prefix sort by time.
        snprintf(fileName.data(), fileName.size(), "%s/%s_report_%.4u%.2u%.2u_%.2u%.2u%.2u.%s", directory.data(),
                 config ? config->GetReportFilePrefix() : "harbrook", static_cast<unsigned>(date.Year),
                 static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day),
                 static_cast<unsigned>(time.Hour), static_cast<unsigned>(time.Minute),
                 static_cast<unsigned>(time.Second), extension);
        TRV_SizeReporter fileReporter(GetConfig(), GetUserConfig(), GetProfile());
        SetupMailReporter(&fileReporter, 3);
        exported = fileReporter.StartExport(&m_SizeReport, format, TRV_SIZE_MODE_SUMMARY, fileName.data());
        // The file is attached after WaitDone, when it is complete; the short circuit skips the
        // wait if the export did not start.
        result = exported && fileReporter.WaitDone() == TRV_SIZE_REPORTER_DONE;
    }
    if (result)
        result = SendReportMail(action, subject, &body, TRV_SMTP_BODY_HTML, fileName.data(), format);
    // The file goes before its directory, and both go after SendReportMail has returned, whether
    // or not the mail was sent.
    if (exported)
        TRV_DeleteFile(fileName.data());
    TRV_RemoveDirectory(directory.data());
    return result;
}
