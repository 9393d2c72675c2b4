/*
 * Checks the product type lookups and the files-per-level table with fixed inputs.
 */
#include <gtest/gtest.h>

#include "TRV_HbkProduct.h"

TEST(HbkProduct, ServerTypesAndNames)
{
    EXPECT_EQ(TRV_HbkIsServer(22), 0);
    EXPECT_EQ(TRV_HbkIsServer(25), 1);
    EXPECT_EQ(TRV_HbkIsServer(26), 0);
    EXPECT_STREQ(TRV_HbkGetProductName(20), "Harbrook");
    EXPECT_STREQ(TRV_HbkGetProductSName(24), "harbrook");
    EXPECT_STREQ(TRV_HbkGetProductVName(23), "");
    // Types 19 and 26 give this text rather than null.
    EXPECT_STREQ(TRV_HbkGetProductName(19), "Invalid Product Type");
    EXPECT_STREQ(TRV_HbkGetProductSName(26), "Invalid Product Type");
}

TEST(HbkProduct, FilesPerLevelTable)
{
    // The table is probed at its steps: 4999 files still give 1000000 per level, and 5000 give
    // 500.
    struct Case {
        uint64_t files;
        uint32_t perLevel;
    } cases[] = {{0, 1000000}, {4999, 1000000}, {5000, 500}, {9999, 500}, {10000, 200}, {49999, 200},
                 {50000, 100}, {100000, 50}, {499999, 50}, {500000, 20}, {999999, 20}, {1000000, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_GetFilesPerLevel(c.files), c.perLevel) << c.files;
    EXPECT_EQ(TRV_HbkGetMaxNameLength(7), 4096u);
}
