// The report finder's rows agree with the report kinds' TRV_RK_FIND flag:
// a kind whose stored reports can be searched has a finder row, and a row
// serves only a kind that promises it.
#include "reportdocs/TRV_HbkReportFinder.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"

TEST(TRV_HbkReportFinder, ARowForEachKindThatCanBeSearched)
{
    int rows = 0;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        EXPECT_EQ(TRV_HbkReportFinder::HasKindRow(kind.Type) == 1, (kind.Flags & TRV_RK_FIND) != 0) << kind.Type;
        rows += TRV_HbkReportFinder::HasKindRow(kind.Type);
    }
    EXPECT_GT(rows, 0);
}
