/*
 * Supplies the classification-specific steps of a batch: it holds the borrowed report, passes its
 * title through and produces one file per rule list. Each file takes two stages run strictly in
 * turn, a filter that marks files in the report and then an export that reads those marks, so both
 * depend on the same report object.
 */
#include "reportdocs/TRV_ClsBatchReporter.h"

#include "classify/TRV_ClsFilter.h"
#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"

namespace {

const tagTRV_BATCH_TEXTS kClsBatchTexts = {
    "TRV_ClsBatchReporter",       "cannot init CLS filter", "File Classification Report",
    "File Classification Report - ", 0, 0,
};

}  // namespace

TRV_ClsBatchReporter::TRV_ClsBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params)
    : TRV_HbkBatchReporter(config, userConfig, params, kClsBatchTexts)
{
}

TRV_ClsBatchReporter::~TRV_ClsBatchReporter()
{
    // Stopping has to happen in this destructor, because a batch still running calls this class's
    // overrides and reads m_Report.
    StopAll();
}

int TRV_ClsBatchReporter::SaveReports(TRV_ClsReport* report, uint32_t format, uint32_t reportType,
                                      TRV_SearchRuleSet* ruleSet, const char* directory)
{
    if (!CheckIdle())
        return 0;
    // Set only after the idle check, so a running batch keeps its report, and before StartBatch,
    // whose thread may need it at once.
    m_Report = report;
    return StartBatch(format, reportType, ruleSet, directory);
}

std::string TRV_ClsBatchReporter::GetReportTitle() const
{
    return m_Report->GetReportTitle();
}

void TRV_ClsBatchReporter::SetReportTitle(const char* title)
{
    m_Report->SetReportTitle(title);
}

int TRV_ClsBatchReporter::DoSaveReport(const char* path, TRV_SearchRuleList* rules)
{
    TRV_ClsFilter filter(m_Config, m_UserConfig, m_Params);
    if (!filter.SetClsFilter(m_Report, nullptr, nullptr, rules))
        return 0;
    const int waited = WaitFor(&filter);
    // StopProcess returns the filter to idle: take its outcome first.
    const uint32_t filtered = filter.GetProcessStatus();
    filter.StopProcess();
    // Without a completed filter the marks are not those of this list, so no export is started.
    if (!waited || filtered != TRV_STATUS_COMPLETED)
        return 0;

    TRV_ClsReporter reporter(m_Config, m_UserConfig, m_Params);
    // Limits the export to the files the filter has just marked.
    reporter.SetFilterActive(1);
    // The batch mode is the report type given to SaveReports; an unlisted one leaves the
    // reporter's own limits in place.
    switch (GetBatchMode()) {
    case TRV_CLS_BATCH_SUMMARY:
        reporter.SetExportLevels(3);
        reporter.SetFilesPerClass(0);
        break;
    case TRV_CLS_BATCH_COMPACT:
        reporter.SetExportLevels(3);
        reporter.SetFilesPerClass(100);
        break;
    case TRV_CLS_BATCH_FULL:
        reporter.SetExportLevels(1000000);
        reporter.SetFilesPerClass(1000000);
        break;
    default:
        break;
    }
    // StartExport only launches the work, so success also needs the wait to succeed and the
    // reporter to end in its own done status.
    if (!reporter.StartExport(m_Report, GetReportFormat(), TRV_CLS_MODE_FULL_FILES, path))
        return 0;
    // Leaving early destroys the reporter, which stops its thread.
    return WaitFor(&reporter) && reporter.GetProcessStatus() == TRV_CLS_REPORTER_DONE ? 1 : 0;
}
