/*
 * Filters the report's whole tree by one rule list, then exports the filtered tree to the given
 * path. SaveReports stores the borrowed report and passes the other arguments to StartBatch; the
 * title accessors and DoSaveReport work through that stored pointer, so it has to be set before a
 * batch starts.
 */
#include "size/export/TRV_SizeBatchReporter.h"

#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeFilter.h"
#include "size/TRV_SizeReport.h"

namespace {

const tagTRV_BATCH_TEXTS kSizeBatchTexts = {
    "TRV_SizeBatchReporter", "cannot init CLS filter", "Disk Analysis Report", "Disk Analysis Report - ", 1, 1,
};

}  // namespace

TRV_SizeBatchReporter::TRV_SizeBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* params)
    : TRV_HbkBatchReporter(config, userConfig, params, kSizeBatchTexts)
{
}

TRV_SizeBatchReporter::TRV_SizeBatchReporter(const TRV_SizeBatchReporter& other)
    : TRV_HbkBatchReporter(other), m_Report(other.m_Report)
{
}

TRV_SizeBatchReporter& TRV_SizeBatchReporter::operator=(const TRV_SizeBatchReporter& other)
{
    // Assigning an object to itself must not reach StopAll, which would end its own batch.
    if (this != &other) {
        // Stop first: DoSaveReport reads the report and the settings that the next lines
        // overwrite.
        StopAll();
        CopyBatch(other);
        m_Report = other.m_Report;
    }
    return *this;
}

TRV_SizeBatchReporter::~TRV_SizeBatchReporter()
{
    // A batch must end while this class's part still exists, because DoSaveReport is overridden
    // here and uses m_Report.
    StopAll();
}

int TRV_SizeBatchReporter::SaveReports(TRV_SizeReport* report, uint32_t format, uint32_t batchMode,
                                       TRV_SearchRuleSet* ruleSet, const char* targetDirectory)
{
    // Tested before m_Report changes, so that a refused call leaves the report of the current
    // batch in place.
    if (!CheckIdle())
        return 0;
    m_Report = report;
    return StartBatch(format, batchMode, ruleSet, targetDirectory);
}

std::string TRV_SizeBatchReporter::GetReportTitle() const
{
    return m_Report->GetReportTitle();
}

void TRV_SizeBatchReporter::SetReportTitle(const char* title)
{
    m_Report->SetReportTitle(title);
}

int TRV_SizeBatchReporter::DoSaveReport(const char* path, TRV_SearchRuleList* rules)
{
    TRV_SizeFilter filter(m_Config, m_UserConfig, m_Params);
    if (!filter.SetFilter(m_Report, m_Report->GetSizeTree(), rules))
        return 0;
    int waited = WaitFor(&filter);
    // StopProcess returns the filter to idle: take its outcome first.
    const uint32_t filtered = filter.GetProcessStatus();
    filter.StopProcess();
    // An export after an incomplete pass would mix marks of this list with older ones, so the list
    // fails here.
    if (!waited || filtered != TRV_STATUS_COMPLETED)
        return 0;

    TRV_SizeReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetFilterActive(1);
    switch (GetBatchMode()) {
    case TRV_SIZE_BATCH_SMALL:
        reporter.SetExportLevels(3);
        reporter.SetFilesPerDir(10);
        break;
    case TRV_SIZE_BATCH_MEDIUM:
        reporter.SetExportLevels(5);
        reporter.SetFilesPerDir(20);
        break;
    case TRV_SIZE_BATCH_LARGE:
        reporter.SetExportLevels(1000000);
        reporter.SetFilesPerDir(1000000);
        break;
    // Any other mode, 2 for example, leaves the reporter's own level and file limits as they are.
    default:
        break;
    }
    if (!reporter.StartExport(m_Report, GetReportFormat(), TRV_SIZE_MODE_DETAILED_TREE, path))
        return 0;
    waited = WaitFor(&reporter);
    reporter.StopAll();
    return waited && reporter.GetProcessStatus() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
}
