// A table of a few report kinds checked against the kinds' own flags: it
// has a row for exactly the kinds whose flags have FLAG (a kind the flags
// name without a row, or a row the flags do not name, fails with the kind's
// number), and a row for one kind at least.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "reports/TRV_ReportKinds.h"

// hasRow(type) is 1 where the table has a row for that kind, else 0.
template <typename HasRow>
void ExpectARowForEachKindFlagged(HasRow hasRow, uint32_t flag)
{
    int rows = 0;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        EXPECT_EQ(hasRow(kind.Type) == 1, (kind.Flags & flag) != 0) << kind.Type;
        rows += hasRow(kind.Type);
    }
    EXPECT_GT(rows, 0);
}
