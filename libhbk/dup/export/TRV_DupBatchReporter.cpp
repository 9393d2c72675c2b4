/*
 * Writes filtered duplicate reports in batches on top of the general batch reporter. SaveReports
 * remembers the source report and starts the batch; for one output file, DoSaveReport runs a
 * filter over that report, waits for it, and hands the match totals to an exporter. The title
 * methods and DoSaveReport use the stored report without checking it, so SaveReports has to come
 * first.
 */
#include "dup/export/TRV_DupBatchReporter.h"

#include "dup/TRV_DupFilter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"

namespace {

const tagTRV_BATCH_TEXTS kDupBatchTexts = {
    "TRV_DupBatchReporter", "cannot init filter", "Duplicate Files Report", "Duplicate Files Report - ", 0, 0,
};

// The most sets per report of a batch mode; 0 keeps the reporter's.
uint32_t DupBatchSets(uint32_t batchMode)
{
    switch (batchMode) {
    case 0:
        return 10;
    case 1:
        return 100;
    case 5:
        return 1000000;
    default:
        return 0;
    }
}

}  // namespace

TRV_DupBatchReporter::TRV_DupBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params)
    : TRV_HbkBatchReporter(config, userConfig, params, kDupBatchTexts)
{
}

TRV_DupBatchReporter::~TRV_DupBatchReporter()
{
    // Stopped here, while this class's part of the object still exists, and not left to the base
    // destructor.
    StopAll();
}

int TRV_DupBatchReporter::SaveReports(TRV_DupReport* report, uint32_t format, uint32_t batchMode,
                                      TRV_SearchRuleSet* ruleSet, const char* targetDirectory)
{
    // Checked before m_Report changes, so a batch still running keeps its own report.
    if (!CheckIdle())
        return 0;
    m_Report = report;
    return StartBatch(format, batchMode, ruleSet, targetDirectory);
}

std::string TRV_DupBatchReporter::GetReportTitle() const
{
    return m_Report->GetReportTitle();
}

void TRV_DupBatchReporter::SetReportTitle(const char* title)
{
    m_Report->SetReportTitle(title);
}

int TRV_DupBatchReporter::DoSaveReport(const char* path, TRV_SearchRuleList* rules)
{
    TRV_DupFilter filter(m_Config, m_UserConfig, m_Params);
    if (!filter.SetFilter(m_Report, rules))
        return 0;
    const int waited = WaitFor(&filter);
    // StopProcess returns the filter to idle: take its outcome first.
    const uint32_t filtered = filter.GetProcessStatus();
    const uint32_t matchedSets = filter.GetMatchedSets();
    const uint64_t matchedSpace = filter.GetMaxMatchedSpace();
    filter.StopProcess();
    // Without a completed filter run nothing is exported, so a stopped or failed filter produces
    // no report from partial matches.
    if (!waited || filtered != TRV_STATUS_COMPLETED)
        return 0;

    TRV_DupReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetFilterActive(1);
    reporter.SetFilteredSets(matchedSets);
    reporter.SetMaxFilteredSpace(matchedSpace);
    // Batch mode 1 limits the report to 100 sets; a mode without a limit of its own yields 0 and
    // skips the call.
    if (const uint32_t sets = DupBatchSets(GetBatchMode()))
        reporter.SetMaxSet(sets);
    if (!reporter.StartExport(m_Report, GetReportFormat(), TRV_DUP_MODE_DETAILED, path))
        return 0;
    // Leaving early destroys the reporter, which stops its thread.
    return WaitFor(&reporter) && reporter.GetProcessStatus() == TRV_DUP_REPORTER_DONE ? 1 : 0;
}
