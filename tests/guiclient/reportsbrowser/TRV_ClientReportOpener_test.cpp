// The client's report opener reads the inputs of exactly the kinds whose
// report row has TRV_RK_INPUTS: a flag without a row would let a report
// open unchecked, a row without the flag is never asked.
#include "reportsbrowser/TRV_ClientReportOpener.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"

TEST(TRV_ClientReportOpener, ARowForEachKindWhoseInputsAreChecked)
{
    int rows = 0;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        EXPECT_EQ(TRV_ClientReportOpener::HasInputsRow(kind.Type) == 1, (kind.Flags & TRV_RK_INPUTS) != 0)
            << kind.Type;
        rows += TRV_ClientReportOpener::HasInputsRow(kind.Type);
    }
    EXPECT_GT(rows, 0);
}
