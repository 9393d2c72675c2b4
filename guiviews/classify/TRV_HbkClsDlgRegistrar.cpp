// Registers the result window of classification reports (TRV_HbkClsDlg); a
// report without classified files is said. Its open over the report another
// window's operation made shows it as that window got it, unchecked.
#include "classify/TRV_ClsReport.h"
#include "classify/TRV_HbkClsDlg.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kHbkClsDlgRow({
    TRV_REPORT_TYPE_CLASSIFICATION,
    &TRV_ResultWindowRows::RunWindow<TRV_HbkClsDlg, TRV_ClsReport, Build::Frame, Fill::Update,
                                     [](TRV_ClsReport* report) {
                                         return report->GetResultsModule()->GetGroupList()->Count() != 0;
                                     }>,
    "The report holds no classified files.",
    &TRV_ResultWindowRows::OpenOverReport<TRV_HbkClsDlg, TRV_ClsReport, Build::Frame, Fill::Update>,
});

}  // namespace
