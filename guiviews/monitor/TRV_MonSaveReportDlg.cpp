/*
 * Supplies the shared save-report dialog with a constant form description and a table of three
 * report types, then passes it the report and the change limit through InitDialog.
 */
#include "monitor/TRV_MonSaveReportDlg.h"

#include "monitor/TRV_MonReport.h"

namespace {

const tagTRV_SAVE_REPORT_ROW kMonTypes[] = {
    {1, "Compact Disk Monitoring Report", ":/images/select_16px.png"},
    {5, "Detailed Disk Monitoring Report", ":/images/reports_16px.png"},
    {0, "Disk Monitoring Statistics Report", ":/images/chart_16px.png"},
};

// The type count comes from the array size, 3 here, so a row added to kMonTypes needs no second
// edit.
const tagTRV_SAVE_REPORT_FORM kMonForm = {
    "TRV_MonSaveReportDlg",
    "Save Disk Monitoring Report",
    "Disk Monitoring Report",
    TRV_SAVE_REPORT_FORMATS,
    TRV_SAVE_REPORT_FORMAT_COUNT,
    kMonTypes,
    sizeof(kMonTypes) / sizeof(kMonTypes[0]),
    0,
    246,
    &TRV_MonSaveReportDlg::Reset,
    "Maximum Changes:",
    nullptr,
    1,
    0,
};

}  // namespace

TRV_MonSaveReportDlg::TRV_MonSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           int database)
    : TRV_SaveReportDlgBase(parent, config, userConfig, database, kMonForm)
{
}

int TRV_MonSaveReportDlg::InitDialog(TRV_MonReport* report)
{
    // The limit goes in as 100000; the two zeros and the return value are fixed.
    InitFromReport(report, TRV_MON_REPORT_MAX_CHANGES, 0, 0);
    return 1;
}
