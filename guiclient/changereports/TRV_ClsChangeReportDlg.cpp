/*
 * Binds the shared change window to a classification change report, which gives the title and rows
 * and writes the files; row properties and copying stay off because HasRowEntries keeps its
 * default.
 */
#include "changereports/TRV_ClsChangeReportDlg.h"

#include "changereports/TRV_ClsChangeView.h"
#include "reportdocs/TRV_ClsChange.h"
#include "reportdocs/TRV_ClsChangeReport.h"

namespace {

const tagTRV_CHANGE_WINDOW_STYLE kClsStyle = {"TRV_ClsChangeReportDlg", 320, 620, 320};

}  // namespace

// The report is read for its title before the base is built, so it must not be null.
TRV_ClsChangeReportDlg::TRV_ClsChangeReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj* params, TRV_ClsChangeReport* report)
    : TRV_ChangeReportDlg(parent, config, userConfig, params, report->GetReportTitle(), kClsStyle), m_Report(report)
{
    BuildWindow(new TRV_ClsChangeView(this, this));
}

std::vector<tagTRV_CHANGE_LIST_ROW> TRV_ClsChangeReportDlg::BuildRows() const
{
    return RowsOf(m_Report->GetChangeList());
}

int TRV_ClsChangeReportDlg::SaveTo(uint32_t format, const char* fileName)
{
    return m_Report->SaveReport(format, fileName);
}
