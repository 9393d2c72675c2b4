// Registers the result window of compression preview reports
// (TRV_PZipResultsDlg); a report without files is said. Its open over the
// report another window's operation made shows it as that window got it,
// unchecked.
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipResultsDlg.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kPZipResultsDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_PZipResultsDlg, TRV_PZipReport, Build::ReportThenRules, Fill::Update,
                                    [](TRV_PZipReport* report) { return report->GetFileCount() != 0; }>(
        TRV_REPORT_TYPE_COMPRESSION_PREVIEW, "The report holds no previewed files."));

}  // namespace
