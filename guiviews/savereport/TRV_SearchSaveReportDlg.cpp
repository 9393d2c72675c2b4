#include "savereport/TRV_SearchSaveReportDlg.h"

#include "search/TRV_SearchReport.h"

namespace {

const tagTRV_SAVE_REPORT_ROW kSearchFormats[] = {
    {0, "HTML Format", ":/images/file_html_16px.png"},  {6, "PDF Format", ":/images/file_pdf_16px.png"},
    {16, "Excel Format", ":/images/file_excel_16px.png"}, {1, "Text Format", ":/images/file_text_16px.png"},
    {2, "CSV Format", ":/images/file_csv_16px.png"},     {5, "XML Format", ":/images/file_xml_16px.png"},
    {3, "QRP Format", ":/images/harbrook_16px.png"},     {4, "SQL Database", ":/images/database_16px.png"},
};

const tagTRV_SAVE_REPORT_ROW kSearchTypes[] = {
    {1, "Compact File Search Report", ":/images/select_16px.png"},
    {5, "Detailed File Search Report", ":/images/reports_16px.png"},
    {0, "File Search Statistics Report", ":/images/chart_16px.png"},
};

const tagTRV_SAVE_REPORT_FORM kSearchForm = {
    "TRV_SearchSaveReportDlg",
    "Save File Search Report",
    "File Search Report",
    kSearchFormats,
    sizeof(kSearchFormats) / sizeof(kSearchFormats[0]),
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

void TRV_SearchSaveReportDlg::Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options)
{
    options->MaxItems = TRV_SEARCH_ALL_RESULTS;
    if (type == 1)
        options->MaxItems = format == 0 || format == 6 ? 1000 : 10000;
    else if (type == 5 && (format == 0 || format == 6 || format == 16))
        options->MaxItems = format == 0 ? 5000 : (format == 6 ? 10000 : 100000);
}
