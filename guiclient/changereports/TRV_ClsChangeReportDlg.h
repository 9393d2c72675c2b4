// "Change Report" of two classification reports: one row per category
// whose file count or disk space changed, with the change and its
// percentage, saved in five formats. The caller owns the change report.
// GUI thread only.
#pragma once

#include "changereports/TRV_ChangeReportDlg.h"

class TRV_ClsChangeReport;
class TRV_ClsChangeView;

class TRV_ClsChangeReportDlg : public TRV_ChangeReportDlg {
    Q_OBJECT
public:
    TRV_ClsChangeReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params, TRV_ClsChangeReport* report);

protected:
    std::vector<tagTRV_CHANGE_LIST_ROW> BuildRows() const override;
    int SaveTo(uint32_t format, const char* fileName) override;

private:
    TRV_ClsChangeReport* m_Report;
};
