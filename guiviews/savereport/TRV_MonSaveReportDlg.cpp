/*
 * Describes the save dialog for disk monitoring reports as constant tables of formats, types and
 * settings, which the base class builds the widgets from. The caller constructs the dialog and
 * then calls InitDialog with the report to fill in its title and limits.
 */
#include "savereport/TRV_MonSaveReportDlg.h"

#include "monitor/TRV_MonReport.h"

namespace {

// "SQL Database" has to stay the last row, because the base class leaves out the last one when no
// database is offered.
const tagTRV_SAVE_REPORT_ROW kMonFormats[] = {
    {0, "HTML Format", ":/images/file_html_16px.png"},  {6, "PDF Format", ":/images/file_pdf_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {2, "CSV Format", ":/images/file_csv_16px.png"},     {5, "XML Format", ":/images/file_xml_16px.png"},
    {3, "QRP Format", ":/images/harbrook_16px.png"},     {4, "SQL Database", ":/images/database_16px.png"},
};

// The first row is the choice when no earlier type was stored.
const tagTRV_SAVE_REPORT_ROW kMonTypes[] = {
    {1, "Compact Disk Monitoring Report", ":/images/select_16px.png"},
    {5, "Detailed Disk Monitoring Report", ":/images/reports_16px.png"},
    {0, "Disk Monitoring Statistics Report", ":/images/chart_16px.png"},
};

// The values are matched to the members by position, so their order matters. The row counts follow
// the tables by themselves.
const tagTRV_SAVE_REPORT_FORM kMonForm = {
    "TRV_MonSaveReportDlg",
    "Save Disk Monitoring Report",
    "Disk Monitoring Report",
    kMonFormats,
    sizeof(kMonFormats) / sizeof(kMonFormats[0]),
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
    // Only the number of changes is limited here, so levels and items per level are passed as 0.
    InitFromReport(report, TRV_MON_REPORT_MAX_CHANGES, 0, 0);
    return 1;
}
