// Registers the result window of folder comparison reports
// (TRV_CmpReportDlg), which says a report without differences itself; over
// the files another window selected, the kind's window is the comparison of
// two files (TRV_FileCompareDlg), run once it has started comparing them.
#include "compare/TRV_CmpReport.h"
#include "compare/TRV_CmpReportDlg.h"
#include "compare/TRV_FileCompareDlg.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

int OpenComparison(const TRV_ResultWindowCall& call)
{
    if (!call.Files)
        return TRV_ResultWindowRows::OpenOverReport<TRV_CmpReportDlg, TRV_CmpReport, Build::Plain, Fill::FillDialog>(
            call);
    TRV_FileCompareDlg dialog(call.Parent);
    if (!dialog.CompareFiles(call.Files))
        return 0;
    dialog.exec();
    return 1;
}

const TRV_ResultWindowRegistrar kCmpReportDlgRow({
    TRV_REPORT_TYPE_COMPARE,
    &TRV_ResultWindowRows::RunWindow<TRV_CmpReportDlg, TRV_CmpReport, Build::Plain, Fill::FillDialog>,
    "",
    &OpenComparison,
});

}  // namespace
