// The owner loader's rows agree with the report kinds' TRV_RK_OWNERS flag:
// a kind that promises its owners are loaded has a loader row, and a row
// serves only a kind that promises it (a kind with the flag and no row
// would say "DoLoadUsers: unsupported report type" at run time).
#include "reportdocs/TRV_HbkOwnerLoader.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"
#include "support/ReportKindRows.h"

TEST(TRV_HbkOwnerLoader, ARowForEachKindThatLoadsOwners)
{
    ExpectARowForEachKindFlagged(TRV_HbkOwnerLoader::HasKindRow, TRV_RK_OWNERS);
}
