/*
 * Runs one operation over a list of stored reports on a thread while the caller polls its status,
 * progress and texts. A start function stores its settings in members, then StartProcess sets the
 * status to running and starts the thread, which enters ThreadFunc and from there the derived
 * class's RunMode. SaveSummary and SaveConsolidated walk the stored list, load reports through
 * LoadListed and keep totals and progress up to date. How a run ended is decided in ThreadFunc,
 * from the stop event first and the result of RunMode second.
 */
#include "reportdocs/TRV_HbkReportRun.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/TRV_Reporter.h"
#include "common/TRV_HbkDescrTables.h"
#include "reportdocs/TRV_HbkConsReport.h"
#include "reportdocs/TRV_HbkReportSummary.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// The header holds two of these numbers as literals, 10 as the start value of m_ProcessStatus and
// 1 in IsReady, so they have to be changed together.
constexpr uint32_t kRunIdle = 10;
constexpr uint32_t kRunRunning = 11;
constexpr uint32_t kRunCompleted = 1;
constexpr uint32_t kRunFailed = 0;
constexpr uint32_t kRunCanceled = 17;

}  // namespace

TRV_HbkReportRun::TRV_HbkReportRun(const char* className, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_ClassName(className ? className : "")
{
    TRV_StrnCpy(m_StatusString, "Operation In Progress, Please Wait ...", sizeof(m_StatusString));
}

TRV_HbkReportRun::~TRV_HbkReportRun()
{
    // The derived part is already gone when this runs, so a thread still inside RunMode or
    // LoadListed would call into a destroyed object; that is why the derived destructor has to
    // call StopAll first.
    Unlock(__FILE__);
}

void TRV_HbkReportRun::ReportError(const char* method, const char* format, ...) const
{
    char text[TRV_MAX_PATH + 512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: %s", m_ClassName.c_str(), method, text);
}

int TRV_HbkReportRun::SetStatusString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_StatusString, sizeof(m_StatusString), format, args);
    va_end(args);
    return 1;
}

void TRV_HbkReportRun::SetStatusStringEx(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_StageString, sizeof(m_StageString), format, args);
    va_end(args);
}

int TRV_HbkReportRun::ProgressCallback(uint64_t total, uint64_t done, uint64_t /*unused*/)
{
    m_Progress = total ? static_cast<uint32_t>(static_cast<double>(done) / static_cast<double>(total) * 100.0) : 0;
    return 1;
}

uint32_t TRV_HbkReportRun::GetRepStatus()
{
    switch (m_ProcessStatus) {
    case kRunCompleted:
        return 1;
    case kRunIdle:
        return 3;
    case kRunRunning:
        return 4;
    default:
        return 5;
    }
}

int TRV_HbkReportRun::IsStopped(uint32_t waitMs) const
{
    return GetStopEvent()->Wait(waitMs) == TRV_WAIT_OBJECT;
}

int TRV_HbkReportRun::StartProcess(uint32_t mode)
{
    // A run that StopAll canceled may be followed by a new one at once.
    if (m_ProcessStatus != kRunIdle && m_ProcessStatus != kRunCanceled) {
        // A completed (1) or failed (0) run is refused here too, until StopAll has set the status
        // back to 10.
        ReportError("StartProcess", "already running.");
        return 0;
    }
    Unlock(__FILE__);  // joins the thread of an earlier run
    m_Mode = mode;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_Progress = 0;
    m_StartTime = TRV_GetAbsTime();
    // Has to be set before the thread starts: a short run could finish first, and a later write of
    // 11 would cover its final status.
    m_ProcessStatus = kRunRunning;
    uint32_t error = 0;
    if (!Lock((m_ClassName + "::StartProcess").c_str(), &error)) {
        ReportError("StartProcess", "Cannot start process thread");
        SetStatusString("%s", "Error");
        m_ProcessStatus = kRunFailed;
        m_Progress = 0;
        return 0;
    }
    return 1;
}

int TRV_HbkReportRun::StopAll()
{
    if (m_ProcessStatus == kRunRunning) {
        // The status is left as ThreadFunc writes it; a second StopAll takes the path below and
        // sets it to 10.
        Unlock(__FILE__);  // the run ends canceled (17)
        return 1;
    }
    Unlock(__FILE__);
    m_ProcessStatus = kRunIdle;
    return 1;
}

uint32_t TRV_HbkReportRun::ThreadFunc()
{
    const int done = RunMode(m_Mode);
    // A stop ends a run canceled, also one whose transfer it broke off.
    if (IsStopped()) {
        SetStatusString("%s", "Operation Canceled");
        SetStatusStringEx("Canceled");
        // In each branch the status is written last, so a caller that sees a final status also
        // finds the matching texts and progress. A canceled run keeps the progress it had reached.
        m_ProcessStatus = kRunCanceled;
    } else if (done) {
        m_Progress = 100;
        SetStatusString("%s", "Operation Successfully Completed");
        SetStatusStringEx("Completed");
        m_ProcessStatus = kRunCompleted;
    } else {
        SetStatusString("%s", "Operation Failed");
        SetStatusStringEx("Failed");
        m_Progress = 0;
        m_ProcessStatus = kRunFailed;
    }
    // This result follows RunMode, not the status: a run that was stopped in ForEachListed gives 1
    // here although it ends with 17.
    return done ? 1 : 0;
}

int TRV_HbkReportRun::CreateReportObject(uint32_t reportType, TRV_HbkReport** report)
{
    *report = nullptr;
    TRV_HbkReportCreator create = TRV_HbkFindReportCreator(reportType);
    if (!create) {
        ReportError("CreateReportObject", "invalid report type - %" PRIu32, reportType);
        return 0;
    }
    TRV_HbkReport* made = create(m_Config, m_UserConfig, m_Params);
    // An object that was made but is not valid is deleted here, so the caller gets a valid object
    // or null. Unlike an unknown type, this failure is not logged here.
    if (!made || !made->IsObjectValid()) {
        delete made;
        return 0;
    }
    *report = made;
    return 1;
}

void TRV_HbkReportRun::SetSummary(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName, const char* title,
                                  uint32_t format, uint32_t chartFlags, uint32_t historyDays)
{
    // The list itself is not copied, so it has to stay alive until the run has ended; the file
    // name and title are copied.
    m_ReportList = reports;
    m_SummaryFile = fileName ? fileName : "";
    m_SummaryTitle = title ? title : "";
    m_ReportFormat = format;
    m_ChartFlags = chartFlags;
    m_HistoryDays = historyDays;
}

int TRV_HbkReportRun::CheckStart(const char* method, const TRV_List<TRV_HbkReportInfo*>* reports,
                                 const char* invalid, const char* listMessage) const
{
    const char* message = !reports || reports->Count() == 0 ? listMessage : invalid;
    if (!message)
        return 1;
    ReportError(method, "%s", message);
    return 0;
}

int TRV_HbkReportRun::StartSummary(uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName,
                                   const char* title, uint32_t format, uint32_t chartFlags, uint32_t historyDays)
{
    if (!CheckStart("SaveSummaryReport", reports, fileName && *fileName ? nullptr : "report file name is invalid"))
        return 0;
    SetSummary(reports, fileName, title, format, chartFlags, historyDays);
    return StartProcess(mode);
}

int TRV_HbkReportRun::StartConsolidated(uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports,
                                        TRV_List<uint32_t>* modes, const char* fileName, uint32_t format,
                                        uint32_t maxCategories, const char* title)
{
    if (!CheckStart("SaveConsReport", reports, fileName && *fileName ? nullptr : "report file name is invalid"))
        return 0;
    SetConsolidated(reports, modes, fileName, format, maxCategories, title);
    return StartProcess(mode);
}

void TRV_HbkReportRun::AddTotals(const TRV_HbkReportInfo* info)
{
    m_TotalFiles += info->GetTotalFiles();
    m_TotalSpace += info->GetTotalSpace();
}

int TRV_HbkReportRun::NextReport(uint32_t n, uint32_t total)
{
    // Widened to 64 bits because n * 100 would wrap in 32 bits from n = 42,949,673 on. Example: 3
    // of 7 gives 42.
    m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(n) * 100 / total);
    return IsStopped();
}

int TRV_HbkReportRun::ForEachReport(const char* verb, const std::function<int(TRV_HbkReportInfo*)>& step)
{
    // An empty node counts as a success, so it still takes its number in the status text and its
    // share of the progress.
    return ForEachListed(verb, m_ReportList, [&](auto* node) { return !node->m_Item || step(node->m_Item); });
}

int TRV_HbkReportRun::ForEachLoaded(const char* method, uint32_t onlyType,
                                    const std::function<int(TRV_HbkReportInfo*, TRV_HbkReport*)>& work,
                                    const char* verb)
{
    return ForEachReport(verb, [&](TRV_HbkReportInfo* info) {
        // A report of another type is passed over as a success; it adds nothing to the totals but
        // still counts in the progress.
        if (onlyType && info->GetReportType() != onlyType)
            return 1;
        AddTotals(info);
        // The totals above are raised before the load, so they include a report that then fails to
        // load. The report is freed when the step ends, so work must not keep the pointer.
        std::unique_ptr<TRV_HbkReport> report(LoadListed(method, info));
        if (!report)
            return 0;
        SetStatusStringEx("Processing Report");
        return work(info, report.get());
    });
}

int TRV_HbkReportRun::SaveSummary(const char* method)
{
    if (!TRV_HbkReportSummary::IsSummaryFormat(m_ReportFormat)) {
        ReportError(method, "invalid report format - %" PRIu32, m_ReportFormat);
        return 0;
    }
    SetStatusStringEx("Processing Reports");
    const uint32_t total = m_ReportList->Count();
    uint32_t n = 0;
    TRV_HbkSummaryJob job;
    job.Format = m_ReportFormat;
    job.FileName = m_SummaryFile.c_str();
    job.Title = m_SummaryTitle.c_str();
    job.ChartFlags = m_ChartFlags;
    job.HistoryDays = m_HistoryDays;
    job.Reports = m_ReportList;
    job.LoadReport = [&](TRV_HbkReportInfo* info) -> TRV_HbkReport* {
        ++n;
        SetStatusString("Please Wait, Processing Report %" PRIu32 " of %" PRIu32 " ...", n, total);
        AddTotals(info);
        TRV_HbkReport* report = LoadListed(method, info);
        if (report) {
            SetStatusStringEx("Processing Report");
            ++m_ProcessedReports;
        }
        return report;
    };
    job.Progress = [&](uint32_t percent) { m_Progress = percent; };
    // A stopped summary is not a failure here: the document with the reports added so far was
    // closed normally, and ThreadFunc then marks the run canceled.
    if (TRV_HbkReportSummary::WriteSummary(m_Config, m_UserConfig, m_Params, GetStopEvent(), job) ==
        TRV_SUMMARY_FAILED) {
        ReportError(method, "cannot save summary report file - %s", m_SummaryFile.c_str());
        return 0;
    }
    return 1;
}

void TRV_HbkReportRun::SetConsolidated(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes,
                                       const char* fileName, uint32_t format, uint32_t maxCategories,
                                       const char* title)
{
    SetSummary(reports, fileName, title, format, 0, 0);
    m_ModeList = modes;
    m_MaxCategories = maxCategories;
}

int TRV_HbkReportRun::ConsolidateReport(const char* method, TRV_HbkConsReport* cons, TRV_HbkReportInfo* info,
                                        TRV_SizeReport* report, uint32_t* steps)
{
    // One step is one report by one mode. With 4 reports and 3 modes there are 12 steps, so the
    // first mode of the second report is step 4 and gives 33. Without modes the total is 0, but
    // then the loop that divides by it is not entered.
    const uint64_t all = static_cast<uint64_t>(m_ReportList->Count()) * (m_ModeList ? m_ModeList->Count() : 0);
    for (auto* node = m_ModeList ? m_ModeList->GetHead() : nullptr; node; node = node->m_Next) {
        const uint32_t mode = node->m_Item;
        SetStatusStringEx("Classifying Files By %s", TRV_HbkGetClsModeDescription(mode));
        if (!cons->ProcessReport(info, report, mode)) {
            ReportError(method, "Cannot process report %" PRIu32 ", mode %" PRIu32, info->GetReportId(), mode);
            return 0;
        }
        ++*steps;
        m_Progress = static_cast<uint32_t>(static_cast<double>(*steps) / static_cast<double>(all) * 100.0);
        // A stop leaves the remaining modes out but returns success, so that SaveConsolidated
        // still writes what was added.
        if (IsStopped())
            break;
    }
    ++m_ProcessedReports;
    return 1;
}

int TRV_HbkReportRun::SaveConsolidated(const char* method)
{
    TRV_HbkConsReport cons(m_Config, m_UserConfig, m_Params);
    cons.SetReportTitle(m_SummaryTitle.c_str());
    cons.SetMaxCategories(m_MaxCategories);
    uint32_t steps = 0;
    const int done =
        ForEachLoaded(method, TRV_REPORT_TYPE_DISK_SPACE, [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
            // The cast holds because ForEachLoaded lets only disk space reports through.
            return ConsolidateReport(method, &cons, info, static_cast<TRV_SizeReport*>(report), &steps);
        });
    if (!done)
        return 0;
    // A stopped run saves what it has.
    SetStatusStringEx("Saving Report");
    if (!cons.Save(m_SummaryFile.c_str(), m_ReportFormat)) {
        ReportError(method, "cannot save report file - %s", m_SummaryFile.c_str());
        return 0;
    }
    return 1;
}
