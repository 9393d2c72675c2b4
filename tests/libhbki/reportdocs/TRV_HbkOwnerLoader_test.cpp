// The owner loader's rows agree with the report kinds' TRV_RK_OWNERS flag:
// a kind that promises its owners are loaded has a loader row, and a row
// serves only a kind that promises it (a kind with the flag and no row
// would say "DoLoadUsers: unsupported report type" at run time).
#include "reportdocs/TRV_HbkOwnerLoader.h"

#include <gtest/gtest.h>

#include "reports/TRV_ReportKinds.h"

TEST(TRV_HbkOwnerLoader, ARowForEachKindThatLoadsOwners)
{
    int rows = 0;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        EXPECT_EQ(TRV_HbkOwnerLoader::HasKindRow(kind.Type) == 1, (kind.Flags & TRV_RK_OWNERS) != 0) << kind.Type;
        rows += TRV_HbkOwnerLoader::HasKindRow(kind.Type);
    }
    EXPECT_GT(rows, 0);
}
