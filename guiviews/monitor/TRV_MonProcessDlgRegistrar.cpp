// Registers the result window of change monitor reports (TRV_MonProcessDlg),
// the changes as recorded; a report its fill refuses is said. Its open over
// the report another window's operation made shows it as that window got it,
// unchecked.
#include "monitor/TRV_MonProcessDlg.h"
#include "monitor/TRV_MonReport.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kMonProcessDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_MonProcessDlg, TRV_MonReport, Build::Stored, Fill::UpdateOrEmpty>(
        TRV_REPORT_TYPE_CHANGE_MONITOR, "The change monitor report cannot be shown."));

}  // namespace
