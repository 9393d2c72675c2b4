/*
 * Checks that added files and bytes go on top of a field's starting values, leaving its id alone.
 */
#include <gtest/gtest.h>

#include "reportdb/TRV_ExportDataField.h"

TEST(ExportDataField, AddDataAddsToBothCounters)
{
    TRV_ExportDataField field(3, 1, 10);
    field.AddData(2, 5000000000ull);
    EXPECT_EQ(field.GetFieldId(), 3u);
    EXPECT_EQ(field.GetFileCount(), 3u);
    EXPECT_EQ(field.GetDiskSpace(), 5000000010ull);
}
