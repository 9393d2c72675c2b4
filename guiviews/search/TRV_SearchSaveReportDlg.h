// "Save File Search Report": the save-report dialog of the search results
// window (TRV_SaveReportDlgBase) with its formats, its three report types
// and the maximum results of each choice.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_SearchReport;

// The largest number of results a search report carries.
constexpr uint32_t TRV_SEARCH_ALL_RESULTS = 0x7FFFFFFF;

class TRV_SearchSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_SearchSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);
    // The report's title, all results, then the defaults of the current
    // choice. 1.
    int InitDialog(TRV_SearchReport* report);
    static void Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
};
