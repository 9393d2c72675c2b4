// Registers the result window of integrity reports (TRV_FimChangeListDlg),
// which say a report without changes themselves. Its open over the report
// another window's operation made shows it as that window got it, unchecked.
#include "integrity/TRV_FimChangeListDlg.h"
#include "integrity/TRV_FimReport.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kFimChangeListDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_FimChangeListDlg, TRV_FimReport, Build::Plain, Fill::FillDialog>(
        TRV_REPORT_TYPE_INTEGRITY, ""));

}  // namespace
