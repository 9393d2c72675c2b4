// The client's report opener reads the inputs of exactly the kinds whose
// report row has TRV_RK_INPUTS: a flag without a row would let a report
// open unchecked, a row without the flag is never asked.
#include "reportsbrowser/TRV_ClientReportOpener.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"
#include "support/ReportKindRows.h"

TEST(TRV_ClientReportOpener, ARowForEachKindWhoseInputsAreChecked)
{
    ExpectARowForEachKindFlagged(TRV_ClientReportOpener::HasInputsRow, TRV_RK_INPUTS);
}
