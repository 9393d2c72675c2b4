// The number past the new kind's has no row: compared, listed and handed
// to a function, it is another number space's.
#include "reports/TRV_HbkReport.h"

static const uint32_t kCodes[] = {219, 404};

int Past(TRV_HbkReport* report, const TRV_SqlHistoryChart* chart)
{
    report->SetSize(219);
    return chart->GetReportType() != 219;
}
