// TRV_DupSaveReportDlg: "Save Duplicate Files Report", the save-report
// dialog of the duplicates window (TRV_SaveReportDlgBase) with its formats,
// its three report types and the maximum number of duplicate sets of each
// choice. The window constructs it, calls InitDialog, exec(), then GetData
// and GetReportOptions before destroying it. GUI thread only.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_DupReport;

class TRV_DupSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_DupSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);

    // The report's title, no compression, then the defaults of the current
    // choice. 1.
    int InitDialog(TRV_DupReport* report);
    // The base's GetData in the duplicates window's types. 1.
    int GetData(unsigned long* format, unsigned long* type, char* path, unsigned long size);
    using TRV_SaveReportDlgBase::GetData;
    // The maximum sets of a format and type.
    static void Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
};
