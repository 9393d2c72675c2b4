#include "size/TRV_SizeSaveReportDlg.h"

#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeReport.h"

namespace {

const tagTRV_SAVE_REPORT_ROW kSizeFormats[] = {
    {6, "PDF Format", ":/images/file_pdf_16px.png"},     {0, "HTML Format", ":/images/file_html_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {2, "CSV Format", ":/images/file_csv_16px.png"},      {5, "XML Format", ":/images/file_xml_16px.png"},
    {3, "QRP Format", ":/images/harbrook_16px.png"},      {4, "SQL Database", ":/images/database_16px.png"},
};

const tagTRV_SAVE_REPORT_ROW kSizeTypes[] = {
    {1, "Compact Disk Space Analysis Report", ":/images/chart_16px.png"},
    {0, "Summary Disk Space Analysis Report", ":/images/select_16px.png"},
    {5, "Detailed Disk Space Analysis Report", ":/images/reports_16px.png"},
    {6, "Compact, Single-Table Analysis Report", ":/images/profile_16px.png"},
    {7, "Detailed, Single-Table Analysis Report", ":/images/profile_16px.png"},
};

const tagTRV_SAVE_REPORT_FORM kSizeForm = {
    "TRV_SizeSaveReportDlg",
    "Save Disk Space Analysis Report",
    "Disk Space Analysis Report",
    kSizeFormats,
    sizeof(kSizeFormats) / sizeof(kSizeFormats[0]),
    kSizeTypes,
    sizeof(kSizeTypes) / sizeof(kSizeTypes[0]),
    1,
    276,
    &TRV_SizeSaveReportDlg::Reset,
    nullptr,
    nullptr,
    0,
    0,
};

}  // namespace

TRV_SizeSaveReportDlg::TRV_SizeSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             int database)
    : TRV_SaveReportDlgBase(parent, config, userConfig, database, kSizeForm)
{
}

int TRV_SizeSaveReportDlg::InitDialog(TRV_SizeReport* report)
{
    InitFromReport(report, 0, 1000, 10000);
    return 1;
}

void TRV_SizeSaveReportDlg::Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options)
{
    options->Levels = 1000;
    options->ItemsPerLevel = 10000;
    if (type != 1 && type != 5)
        return;
    const bool compact = type == 1;
    if (TRV_ReportFormatHas(format, TRV_RF_HTML)) {
        options->Levels = compact ? 3 : 4;
        options->ItemsPerLevel = compact ? 10 : 20;
    } else if (TRV_ReportFormatHas(format, TRV_RF_LAID_OUT)) {
        options->Levels = compact ? 3 : 5;
        options->ItemsPerLevel = compact ? 10 : 50;
    } else if (compact) {
        options->Levels = 5;
        options->ItemsPerLevel = 100;
    }
}
