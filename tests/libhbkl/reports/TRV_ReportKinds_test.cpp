#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Types.h"
#include "reports/TRV_ReportKinds.h"

// An operation makes at most one kind of report, and every operation whose
// task leaves results has the kind its results are read from: the web's
// and the client's results follow the operation through it.
TEST(ReportKinds, EachOperationWithResultsHasOneKindOfReport)
{
    std::set<uint32_t> operations;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        if (kind.OperationType == TRV_NO_ID)
            continue;
        EXPECT_NE(TRV_FindOperationKind(kind.OperationType), nullptr) << kind.Type;
        EXPECT_TRUE(operations.insert(kind.OperationType).second) << kind.Type;
        EXPECT_EQ(TRV_FindReportKindOfOperation(kind.OperationType), &kind);
    }
    for (const TRV_OperationKind& operation : TRV_OperationKinds()) {
        if (operation.Flags & TRV_OP_HAS_RESULTS) {
            EXPECT_NE(TRV_FindReportKindOfOperation(operation.Type), nullptr) << operation.Type;
        }
    }
    EXPECT_EQ(TRV_FindReportKindOfOperation(TRV_NO_ID), nullptr);
    EXPECT_EQ(TRV_OperationReportHas(TRV_CMD_GROUP, 0), 0);
}

// The numbers around the table answer no row, and the texts asked for them
// say so: none, the one before the first row, the one past the last row and
// no id.
TEST(ReportKinds, NumbersWithoutARowAnswerNone)
{
    std::span<const TRV_ReportKind> kinds = TRV_ReportKinds();
    ASSERT_FALSE(kinds.empty());
    for (uint32_t type : {0u, kinds.front().Type - 1, kinds.back().Type + 1, TRV_NO_ID}) {
        EXPECT_EQ(TRV_FindReportKind(type), nullptr) << type;
        EXPECT_EQ(TRV_ReportKindHas(type, 0), 0) << type;
        EXPECT_STREQ(TRV_ReportKindText(type), "unknown") << type;
        EXPECT_STREQ(TRV_ReportKindDescr(type), "Unknown") << type;
    }
}

// The report browser lists each kind once, in the places of their rows, and
// a kind shown under its title in a report view carries its keywords.
TEST(ReportKinds, BrowserPlacesAndViewTextsAreWhole)
{
    std::set<uint32_t> places;
    uint32_t last = 0;
    for (uint32_t type : TRV_ReportBrowserTypes()) {
        const TRV_ReportKind* kind = TRV_FindReportKind(type);
        ASSERT_NE(kind, nullptr);
        EXPECT_GT(kind->BrowserPlace, last);
        last = kind->BrowserPlace;
        EXPECT_NE(kind->Title, nullptr);
    }
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        ASSERT_NE(kind.Text, nullptr);
        ASSERT_NE(kind.Title, nullptr);
        EXPECT_EQ(kind.ViewKeywords != nullptr, (kind.Flags & TRV_RK_VIEW) != 0) << kind.Type;
        if (kind.BrowserPlace) {
            EXPECT_TRUE(places.insert(kind.BrowserPlace).second) << kind.Type;
        }
    }
}
