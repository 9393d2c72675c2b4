// A test that adds a report by its type number, beside the type of a kind
// it makes up (a constant of its own).
#include "reports/TRV_HbkReportIndex.h"

constexpr uint32_t kType = 296;

TEST(Index, Adds)
{
    AddInfo(index, 208, "alpha search", "weekly");
    AddInfo(index, kType, "made up", "");
}
