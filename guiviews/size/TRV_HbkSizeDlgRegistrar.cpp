// Registers the result window of disk space reports (TRV_HbkSizeDlg); a
// report without a directory tree is said. Its open over the report another
// window's operation made shows it as that window got it, unchecked.
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeReport.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kHbkSizeDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_HbkSizeDlg, TRV_SizeReport, Build::Frame, Fill::Update,
                                    [](TRV_SizeReport* report) { return report->GetSizeTree() != nullptr; }>(
        TRV_REPORT_TYPE_DISK_SPACE, "The report holds no analysed directories."));

}  // namespace
