#include "cmdfiles/TRV_HbkCommandAdmin.h"
#include "reports/TRV_ReportKinds.h"
#include "support/ReportKindRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A command's name becomes one file name inside the export directory.
TEST(HbkCommandAdminTest, SafeFileNameKeepsOneComponent)
{
    struct Case {
        const char* Name;
        const char* File;
    } cases[] = {
        {"Weekly Report", "Weekly Report"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"a/b\\c", "a_b_c"},
        {"..", ""},
        {".hidden", "hidden"},
        {"line\nbreak", "line_break"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HbkCommandAdmin::SafeFileName(c.Name), c.File) << c.Name;
}

}  // namespace

// -validate_report has a check for exactly the kinds whose report row has
// TRV_RK_VALIDATE: a flag without a check would say "Unsupported report
// type" for a kind the row says it reads.
TEST(TRV_HbkCommandAdmin, AReportCheckForEachKindThatValidates)
{
    ExpectARowForEachKindFlagged(TRV_HbkCommandAdmin::HasReportCheck, TRV_RK_VALIDATE);
}
