/*
 * Supplies the duplicates window's variant of the shared save-report dialog, mostly as data: a
 * form table with the captions, report types and limits goes to the base class, which receives
 * Reset as a plain function pointer in it. The methods here only adapt the base's calls to this
 * window's types.
 */
#include "dup/TRV_DupSaveReportDlg.h"

#include "dup/TRV_DupReport.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"

namespace {

// The first value of each row is the report type code; Reset compares against it, so 5 must remain
// the detailed report in both places.
const tagTRV_SAVE_REPORT_ROW kDupTypes[] = {
    {1, "Compact Duplicate Files Report", ":/images/chart_16px.png"},
    {5, "Detailed Duplicate Files Report", ":/images/reports_16px.png"},
    {0, "Statistics Summary Report", ":/images/select_16px.png"},
};

// Initialised by position, so the entries must stay in the order of the structure's fields.
const tagTRV_SAVE_REPORT_FORM kDupForm = {
    "TRV_DupSaveReportDlg",
    "Save Duplicate Files Report",
    "Duplicate Files Report",
    TRV_SAVE_REPORT_FORMATS,
    TRV_SAVE_REPORT_FORMAT_COUNT,
    kDupTypes,
    sizeof(kDupTypes) / sizeof(kDupTypes[0]),
    0,
    246,
    &TRV_DupSaveReportDlg::Reset,
    "Maximum Sets:",
    nullptr,
    0,
    1,
};

}  // namespace

TRV_DupSaveReportDlg::TRV_DupSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           int database)
    : TRV_SaveReportDlgBase(parent, config, userConfig, database, kDupForm)
{
}

int TRV_DupSaveReportDlg::InitDialog(TRV_DupReport* report)
{
    InitFromReport(report, 0, 0, 0);
    return 1;
}

int TRV_DupSaveReportDlg::GetData(unsigned long* format, unsigned long* type, char* path, unsigned long size)
{
    // The base writes 32-bit values, while unsigned long is 64 bits wide on some platforms. Locals
    // of the exact type receive them and are then widened into the caller's variables.
    uint32_t chosenFormat = 0;
    uint32_t chosenType = 0;
    // The uint32_t pointers select the base overload that the class brings in with its using
    // declaration, not this method again.
    GetData(&chosenFormat, &chosenType, path, static_cast<uint32_t>(size));
    *format = chosenFormat;
    *type = chosenType;
    return 1;
}

// Changes MaxItems and leaves the other options alone. Type 5 gets 5000 sets in a format with the
// TRV_RF_PAGES flag and 10000 in one without it; types 0 and 1 get 1000 in either case.
void TRV_DupSaveReportDlg::Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options)
{
    if (type == 5)
        options->MaxItems = TRV_ReportFormatHas(format, TRV_RF_PAGES) ? 5000 : 10000;
    else
        options->MaxItems = 1000;
}
