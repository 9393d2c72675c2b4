/*
 * Exports one report per rule list of a rule set on a worker thread while other threads can follow
 * its status, text and progress. StartBatch stores the parameters and StartProcess starts the
 * thread; ThreadFunc runs DoSaveReports there and turns its result into the final state. A new run
 * needs the idle status, which a finished run does not restore by itself: StopAll does.
 */
#include "engine/TRV_HbkBatchReporter.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kBatchPollMs = 100;
const char* const kBatchCanceled = "Operation Canceled";
const char* const kBatchCompleted = "Operation Successfully Completed";
const char* const kBatchFailed = "Operation Failed";

}  // namespace

// Only the address of texts is kept, so the texts must outlive this object and its copies.
TRV_HbkBatchReporter::TRV_HbkBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params, const tagTRV_BATCH_TEXTS& texts)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Texts(&texts),
      m_Progress(0),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_StatusString(),
      m_ReportFormat(TRV_INFINITE),
      m_BatchMode(TRV_INFINITE),
      m_TargetDirectory(),
      m_RuleSet(nullptr)
{
    TRV_StrnCpy(m_StatusString, "Operation In Progress, Please Wait ...", sizeof(m_StatusString));
}

// The thread base is built anew with just the COM setting, so a copy never shares the thread of
// its source.
TRV_HbkBatchReporter::TRV_HbkBatchReporter(const TRV_HbkBatchReporter& other)
    : TRV_ProgressObj(other), TRV_ThreadObj(other.NeedWindowsCOM()), m_Texts(other.m_Texts)
{
    CopyBatch(other);
}

void TRV_HbkBatchReporter::CopyBatch(const TRV_HbkBatchReporter& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    m_Texts = other.m_Texts;
    m_Progress = other.m_Progress.load();
    const uint32_t status = other.m_ProcessStatus.load();
    // The copy has no running thread. Taking over the running status would make CheckIdle refuse
    // every start.
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    m_StatusCode = other.m_StatusCode;
    TRV_StrnCpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    m_ReportFormat = other.m_ReportFormat;
    m_BatchMode = other.m_BatchMode;
    TRV_StrnCpy(m_TargetDirectory, other.m_TargetDirectory, sizeof(m_TargetDirectory));
    // The pointer is shared: both objects use the same rule set.
    m_RuleSet = other.m_RuleSet;
}

TRV_HbkBatchReporter::~TRV_HbkBatchReporter()
{
    // The subclass has stopped the thread (its part is gone by now); this
    // only joins a thread that has ended.
    if (Wait(0) != 0)
        Unlock(__FILE__);
}

void TRV_HbkBatchReporter::SetStatusString(const char* format, ...)
{
    if (!format) {
        m_StatusString[0] = 0;
        return;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(m_StatusString, sizeof(m_StatusString), format, args);
    va_end(args);
}

uint32_t TRV_HbkBatchReporter::GetRepStatus()
{
    switch (m_ProcessStatus.load()) {
    case TRV_STATUS_COMPLETED:
        return 1;
    case TRV_STATUS_IDLE:
        return 3;
    case TRV_STATUS_RUNNING:
        return 4;
    // Canceled and failed runs both end up here.
    default:
        return 5;
    }
}

// Lets only the idle status pass, so a completed, failed or canceled run is refused too.
int TRV_HbkBatchReporter::CheckIdle()
{
    if (m_ProcessStatus == TRV_STATUS_IDLE)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartExport: already running.", m_Texts->ClassName);
    return 0;
}

int TRV_HbkBatchReporter::StartBatch(uint32_t format, uint32_t batchMode, TRV_SearchRuleSet* ruleSet,
                                     const char* targetDirectory)
{
    // Checked before anything is stored, because a running thread reads these same members.
    if (!CheckIdle())
        return 0;
    m_ReportFormat = format;
    m_BatchMode = batchMode;
    m_RuleSet = ruleSet;
    TRV_StrnCpy(m_TargetDirectory, targetDirectory ? targetDirectory : "", sizeof(m_TargetDirectory));
    return StartProcess();
}

int TRV_HbkBatchReporter::StartProcess()
{
    if (!CheckIdle())
        return 0;
    // The thread of the previous run has ended; join it first.
    if (Wait(0) != 0)
        Unlock(__FILE__);
    // Set before the thread starts. A short run could otherwise write its final status first and
    // have it overwritten with running.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    const std::string caller = std::string(m_Texts->ClassName) + "::StartProcess";
    if (Lock(caller.c_str(), &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartProcess: cannot start process thread (ERR:%" PRIu32 ")",
               m_Texts->ClassName, error);
    SetStatusString("%s", "Error");
    m_Progress = 0;
    m_ProcessStatus = TRV_STATUS_FAILED;
    return 0;
}

int TRV_HbkBatchReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    // Set to idle only after the join, so the final status written by ThreadFunc does not remain.
    SetThreadStatus(TRV_STATUS_IDLE);
    m_ProcessStatus = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_HbkBatchReporter::ThreadFunc()
{
    const int result = DoSaveReports();
    TRV_Event* stop = GetStopEvent();
    // DoSaveReports returns 1 after a stop as well, so the event has to be asked here. With
    // StopCancels a stop outweighs any result; without it a stopped run ends as completed.
    if (m_Texts->StopCancels && stop && stop->Wait(0) == 1) {
        m_Progress = 0;
        SetStatusString("%s", kBatchCanceled);
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else if (result) {
        // Progress and text are set before the status, so a thread that sees the completed status
        // finds them in place.
        m_Progress = 100;
        SetStatusString("%s", kBatchCompleted);
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        SetStatusString("%s", kBatchFailed);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_HbkBatchReporter::DoSaveReports()
{
    if (!HasReport() || !m_RuleSet)
        return 0;
    const std::string title = GetReportTitle();
    // The loop gives the report a new title for each list. The destructor puts the old one back on
    // every way out, failures included.
    struct TitleRestore {
        TRV_HbkBatchReporter* Batch;
        const std::string& Title;
        ~TitleRestore()
        {
            if (Batch->m_Texts->RestoresTitle)
                Batch->SetReportTitle(Title.c_str());
        }
    } restore{this, title};
    TRV_Event* stop = GetStopEvent();
    const uint32_t count = m_RuleSet->Count();
    uint32_t done = 0;
    // An empty rule set skips the loop and succeeds, and the division by count is never reached.
    for (auto* node = m_RuleSet->GetHead(); node; node = node->m_Next) {
        if (stop && stop->Wait(0) == 1)
            break;
        SetStatusString("Please Wait, Exporting Report %" PRIu32 " of %" PRIu32 " ...", done + 1, count);
        TRV_SearchRuleList* rules = node->m_Item;
        const char* listName = node->m_Name ? node->m_Name : "";
        // One failing list ends the whole batch; the reports saved before it stay on disk.
        if (!rules || !rules->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoSaveReports: %s - %s", m_Texts->ClassName, m_Texts->InitFailed,
                       listName);
            return 0;
        }
        char fileName[TRV_MAX_NAME];
        TRV_NormalizeFileName(listName, fileName, sizeof(fileName));
        const std::string joined = std::string(m_TargetDirectory) + "/" + m_Texts->FilePrefix + " " + fileName + "." +
                                   TRV_HbkGetReportFileExt(m_ReportFormat);
        char path[TRV_MAX_PATH];
        if (!TRV_NormalizePath(joined.c_str(), path, sizeof(path), 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoSaveReports: invalid report path - %s", m_Texts->ClassName,
                       joined.c_str());
            return 0;
        }
        SetReportTitle((std::string(m_Texts->TitlePrefix) + listName).c_str());
        if (!DoSaveReport(path, rules))
            return 0;
        ++done;
        if (stop && stop->Wait(0) == 1)
            break;
        // Three lists give 33, 66 and 100. The product is 64 bits wide because done * 100 would
        // overflow 32 bits from 42949673 on.
        m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(done) * 100 / count);
    }
    return 1;
}

// Returns 0 only for a stop request. 1 means that the status is no longer running, which covers
// failure too, so the caller has to look at the outcome itself.
int TRV_HbkBatchReporter::WaitWhileRunning(const std::function<uint32_t()>& status)
{
    TRV_Event* stop = GetStopEvent();
    while (status() == TRV_STATUS_RUNNING) {
        // Waiting on the stop event doubles as the pause between two polls, so a stop is noticed
        // without waiting out the interval.
        if (stop && stop->Wait(kBatchPollMs) == 1)
            return 0;
    }
    return 1;
}
