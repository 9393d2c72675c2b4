// "Save Disk Space Analysis Report": the save-report dialog of the disk
// space window (TRV_SaveReportDlgBase) with its formats (PDF first), its
// five report types and the levels and items per level of each choice.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_SizeReport;

class TRV_SizeSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_SizeSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);
    // The report's title, 1000 levels, 10000 items, then the defaults of
    // the current choice. 1.
    int InitDialog(TRV_SizeReport* report);
    static void Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
};
