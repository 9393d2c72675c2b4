/*
 * Tables describe the formats and report types on offer, and the shared base dialog does the work
 * from them. The form built here is passed to the base constructor, and InitDialog then fills in
 * the report's values, so it belongs after construction and before the dialog is shown.
 */
#include "classify/TRV_ClsSaveReportDlg.h"

#include "classify/TRV_ClsReport.h"
#include "size/TRV_SizeSaveReportDlg.h"

namespace {

// The number is the format's code, not its place in the list: Excel stands third but is 16. Rows
// can be reordered, codes cannot.
const tagTRV_SAVE_REPORT_ROW kClsFormats[] = {
    {0, "HTML Format", ":/images/file_html_16px.png"}, {6, "PDF Format", ":/images/file_pdf_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {21, "JSON Format", ":/images/file_json_16px.png"}, {2, "CSV Format", ":/images/file_csv_16px.png"},
    {5, "XML Format", ":/images/file_xml_16px.png"},    {3, "QRP Format", ":/images/harbrook_16px.png"},
    {4, "SQL Database", ":/images/database_16px.png"},
};

// Type codes are not consecutive either: the third row is type 5.
const tagTRV_SAVE_REPORT_ROW kClsTypes[] = {
    {0, "Short Summary Report", ":/images/select_16px.png"},
    {1, "Compact File Classification Report", ":/images/chart_16px.png"},
    {5, "Detailed File Classification Report", ":/images/reports_16px.png"},
};

// The levels and items per level follow the disk space dialog's rule.
const tagTRV_SAVE_REPORT_FORM kClsForm = {
    "TRV_ClsSaveReportDlg",
    "Save File Classification Report",
    "Harbrook File Classification Report",
    kClsFormats,
    sizeof(kClsFormats) / sizeof(kClsFormats[0]),
    kClsTypes,
    sizeof(kClsTypes) / sizeof(kClsTypes[0]),
    1,
    276,
    &TRV_SizeSaveReportDlg::Reset,
    nullptr,
    nullptr,
    0,
    0,
};

}  // namespace

TRV_ClsSaveReportDlg::TRV_ClsSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           int database)
    : TRV_SaveReportDlgBase(parent, config, userConfig, database, kClsForm)
{
}

int TRV_ClsSaveReportDlg::InitDialog(TRV_ClsReport* report)
{
    InitFromReport(report, 0, 1000, 10000);
    return 1;
}
