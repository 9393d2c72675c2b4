// Registers the result window of duplicates reports (TRV_HbkDupDlg); a report
// without duplicate sets is said. Its open over the report another window's
// operation made shows it as that window got it, unchecked.
#include "dup/TRV_DupReport.h"
#include "dup/TRV_HbkDupDlg.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kHbkDupDlgRow({
    TRV_REPORT_TYPE_DUPLICATES,
    &TRV_ResultWindowRows::RunWindow<TRV_HbkDupDlg, TRV_DupReport, Build::Frame, Fill::Update,
                                     [](TRV_DupReport* report) {
                                         return report->GetDupFiles() != 0 && report->GetSetCount() != 0;
                                     }>,
    "The report holds no duplicate files.",
    &TRV_ResultWindowRows::OpenOverReport<TRV_HbkDupDlg, TRV_DupReport, Build::Frame, Fill::Update>,
});

}  // namespace
