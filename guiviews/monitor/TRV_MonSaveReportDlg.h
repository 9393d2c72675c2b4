// "Save Disk Monitoring Report": the save-report dialog of the change
// monitor windows (TRV_SaveReportDlgBase) with the compact, detailed and
// statistics monitoring reports, "SQL Database" with the database flag, and
// in its advanced panel the maximum number of changes, which keeps the
// value it was given or the user typed whatever the format and type.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_MonReport;

// The changes a monitoring report carries unless the user says otherwise.
constexpr uint32_t TRV_MON_REPORT_MAX_CHANGES = 100000;

class TRV_MonSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_MonSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);
    // The report's title, 100000 changes, no compression. 1.
    int InitDialog(TRV_MonReport* report);
    // Monitoring reports have no limits that follow the format or type.
    static void Reset(uint32_t, uint32_t, tagTRV_HBK_REPORT_OPTIONS*) {}
};
