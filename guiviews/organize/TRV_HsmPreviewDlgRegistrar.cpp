// Registers the result window of organizing plans (TRV_HsmPreviewDlg), a
// stored plan to select and export, not to execute. Its open over the report
// another window's operation made shows it as that window got it, unchecked.
#include "organize/TRV_HsmPreviewDlg.h"
#include "organize/TRV_HsmReport.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kHsmPreviewDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_HsmPreviewDlg, TRV_HsmReport, Build::Stored, Fill::Update>(
        TRV_REPORT_TYPE_ORGANIZING, ""));

}  // namespace
