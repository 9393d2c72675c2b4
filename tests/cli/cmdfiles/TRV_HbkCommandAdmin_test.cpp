#include "cmdfiles/TRV_HbkCommandAdmin.h"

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
