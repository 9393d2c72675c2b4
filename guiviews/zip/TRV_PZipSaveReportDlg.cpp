/*
 * Describes the compression preview's save dialog as constant tables and hands them to the shared
 * base, which builds the dialog from them. The row counts are computed from the arrays, so a row
 * can be added or removed without touching kPZipForm.
 */
#include "zip/TRV_PZipSaveReportDlg.h"

namespace {

// The first value is the format's number, not its position: PDF is 6 but stands second, so rows
// may be reordered while their numbers must stay.
const tagTRV_SAVE_REPORT_ROW kPZipFormats[] = {
    {0, "HTML Format", ":/images/file_html_16px.png"},    {6, "PDF Format", ":/images/file_pdf_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {2, "CSV Format", ":/images/file_csv_16px.png"},      {5, "XML Format", ":/images/file_xml_16px.png"},
    {3, "QRP Format", ":/images/harbrook_16px.png"},
};

const tagTRV_SAVE_REPORT_ROW kPZipTypes[] = {
    {1, "Compact Report", ":/images/select_16px.png"},
    {5, "Detailed Report", ":/images/reports_16px.png"},
};

// The table has no "SQL Database" row: the dialog is built with the
// database flag so that the base shows every row of it.
const tagTRV_SAVE_REPORT_FORM kPZipForm = {
    "TRV_PZipSaveReportDlg",
    "Save Compression Preview Report",
    "Compression Preview Report",
    kPZipFormats,
    sizeof(kPZipFormats) / sizeof(kPZipFormats[0]),
    kPZipTypes,
    sizeof(kPZipTypes) / sizeof(kPZipTypes[0]),
    0,
    158,
    &TRV_PZipSaveReportDlg::Reset,
    nullptr,
    nullptr,
    0,
    0,
};

}  // namespace

TRV_PZipSaveReportDlg::TRV_PZipSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SaveReportDlgBase(parent, config, userConfig, 1, kPZipForm, 1)
{
}

int TRV_PZipSaveReportDlg::InitDialog(TRV_PZipReport*)
{
    return 1;
}

// Leaves the options as they are; kPZipForm holds its address, so the signature must match that
// field.
void TRV_PZipSaveReportDlg::Reset(uint32_t, uint32_t, tagTRV_HBK_REPORT_OPTIONS*) {}
