// Registers the result window of delete reports (TRV_DelReportDlg). Its open
// over the report another window's operation made shows it as that window got
// it, unchecked.
#include "delete/TRV_DelReport.h"
#include "delete/TRV_DelReportDlg.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kDelReportDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_DelReportDlg, TRV_DelReport, Build::Plain, Fill::FillDialog>(
        TRV_REPORT_TYPE_DELETE, ""));

}  // namespace
