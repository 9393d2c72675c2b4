// "Save Compression Preview Report": the save-report dialog of the
// compression preview window - the plain member of the family
// (TRV_SaveReportDlgBase): file name, seven formats (no database), the
// compact and the detailed report; the window runs the export. GUI thread
// only.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_PZipReport;

class TRV_PZipSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_PZipSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    // Takes any report: the dialog does not read it. 1.
    int InitDialog(TRV_PZipReport* report);
    // No limits to choose here.
    static void Reset(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
};
