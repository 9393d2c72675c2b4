// TRV_ClsSaveReportDlg: "Save File Classification Report", the save-report
// dialog of the classification window (TRV_SaveReportDlgBase) with its
// formats, its three report types and the levels and items per level of
// each choice (the disk space dialog's rule). It collects the choices; the
// window writes the report. GUI thread only.
#pragma once

#include "savereport/TRV_SaveReportDlgBase.h"

class TRV_ClsReport;

class TRV_ClsSaveReportDlg : public TRV_SaveReportDlgBase {
public:
    TRV_ClsSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);
    // The report's title, 1000 levels, 10000 items, then the defaults of
    // the current choice. 1.
    int InitDialog(TRV_ClsReport* report);
};
