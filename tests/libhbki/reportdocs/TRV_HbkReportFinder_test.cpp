// The report finder's rows agree with the report kinds' TRV_RK_FIND flag:
// a kind whose stored reports can be searched has a finder row, and a row
// serves only a kind that promises it.
#include "reportdocs/TRV_HbkReportFinder.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"
#include "support/ReportKindRows.h"

TEST(TRV_HbkReportFinder, ARowForEachKindThatCanBeSearched)
{
    ExpectARowForEachKindFlagged(TRV_HbkReportFinder::HasKindRow, TRV_RK_FIND);
}
