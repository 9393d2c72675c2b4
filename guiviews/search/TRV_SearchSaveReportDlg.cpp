/*
 * Describes the search report variant of the shared save dialog as a constant form: its titles,
 * formats, report types and the Reset callback. The base class gets that form at construction, and
 * InitDialog then hands it the report.
 */
#include "search/TRV_SearchSaveReportDlg.h"

#include "search/TRV_SearchReport.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"

namespace {

const tagTRV_SAVE_REPORT_ROW kSearchTypes[] = {
    {1, "Compact File Search Report", ":/images/select_16px.png"},
    {5, "Detailed File Search Report", ":/images/reports_16px.png"},
    {0, "File Search Statistics Report", ":/images/chart_16px.png"},
};

const tagTRV_SAVE_REPORT_FORM kSearchForm = {
    "TRV_SearchSaveReportDlg",
    "Save File Search Report",
    "File Search Report",
    TRV_SAVE_REPORT_FORMATS,
    TRV_SAVE_REPORT_FORMAT_COUNT,
    kSearchTypes,
    sizeof(kSearchTypes) / sizeof(kSearchTypes[0]),
    0,
    246,
    &TRV_SearchSaveReportDlg::Reset,
    nullptr,
    nullptr,
    0,
    0,
};

}  // namespace

TRV_SearchSaveReportDlg::TRV_SearchSaveReportDlg(QWidget* parent, TRV_HbkConfig* config,
                                                 TRV_HbkConfigUser* userConfig, int database)
    : TRV_SaveReportDlgBase(parent, config, userConfig, database, kSearchForm)
{
}

int TRV_SearchSaveReportDlg::InitDialog(TRV_SearchReport* report)
{
    InitFromReport(report, TRV_SEARCH_ALL_RESULTS, 0, 0);
    return 1;
}

// Type 1 gets 1000 results in paged formats and 10000 in others. Type 5 in a laid-out format gets
// 5000 for HTML, 10000 for paged and 100000 for the rest; HTML is tested first, so it wins if both
// flags are set. Everything else keeps all results.
void TRV_SearchSaveReportDlg::Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options)
{
    options->MaxItems = TRV_SEARCH_ALL_RESULTS;
    if (type == 1)
        options->MaxItems = TRV_ReportFormatHas(format, TRV_RF_PAGES) ? 1000 : 10000;
    else if (type == 5 && TRV_ReportFormatHas(format, TRV_RF_LAID_OUT))
        options->MaxItems = TRV_ReportFormatHas(format, TRV_RF_HTML)
                                ? 5000
                                : (TRV_ReportFormatHas(format, TRV_RF_PAGES) ? 10000 : 100000);
}
