// Registers the result window of search reports (TRV_SearchResultsDlg);
// results its fill refuses are said. Its open over the report another
// window's operation made shows it as that window got it, unchecked.
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowRows.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsDlg.h"

namespace {

using TRV_ResultWindowRows::Build;
using TRV_ResultWindowRows::Fill;

const TRV_ResultWindowRegistrar kSearchResultsDlgRow(
    TRV_ResultWindowRows::ReportRow<TRV_SearchResultsDlg, TRV_SearchReport, Build::Rules, Fill::UpdateOrEmpty>(
        TRV_REPORT_TYPE_SEARCH, "The search results cannot be shown."));

}  // namespace
