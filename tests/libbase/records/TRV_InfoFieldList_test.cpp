/*
 * Checks a named list of detail columns: lookup by exact name, the count of enabled columns, and
 * storage under a child object that carries the list's name.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "records/TRV_InfoFieldList.h"

namespace {

// The user configuration's default detail columns.
void FillDefaults(TRV_InfoFieldList& list)
{
    list.AddField("Size", 0, 100, 1);
    list.AddField("Attributes", 5, 100, 0);
    list.AddField("Created", 1, 140, 1);
    list.AddField("Last Modified", 2, 140, 1);
    list.AddField("Last Accessed", 3, 140, 0);
    list.AddField("Type", 4, 100, 1);
}

}  // namespace

TEST(TRV_InfoFieldList, DefaultColumnsHaveFourEnabled)
{
    TRV_InfoFieldList list("DetailedColumns");
    FillDefaults(list);
    EXPECT_EQ(list.Count(), 6u);
    // Size, Created, Last Modified and Type are enabled; the other two are added with 0.
    EXPECT_EQ(list.GetEnabledFieldCount(), 4u);
    TRV_InfoField* field = nullptr;
    ASSERT_TRUE(list.GetField("Last Modified", &field));
    EXPECT_EQ(field->GetType(), TRV_INFO_FIELD_MODIFIED);
    EXPECT_EQ(field->GetWidth(), 140u);
    EXPECT_FALSE(list.GetField("last modified", &field));
    EXPECT_FALSE(list.AddField("", 0, 1, 1));
    // The copy dereferences field after the failed lookup, which must therefore leave the pointer
    // from the earlier match alone.
    TRV_InfoField copy(*field);
    EXPECT_STREQ(copy.GetName(), "Last Modified");
}

TEST(TRV_InfoFieldList, KeysAndRoundTripUnderItsName)
{
    // A new field starts as type 0, 100 wide and enabled, and those defaults are what gets stored.
    TRV_InfoField field;
    TRV_ConfigObj stored;
    ASSERT_TRUE(field.Serialize(&stored));
    EXPECT_STREQ(stored.GetField("Name"), "");
    EXPECT_STREQ(stored.GetField("Type"), "0");
    EXPECT_STREQ(stored.GetField("Width"), "100");
    EXPECT_STREQ(stored.GetField("Enabled"), "1");

    TRV_InfoFieldList list("DetailedColumns");
    FillDefaults(list);
    TRV_ConfigObj root;
    ASSERT_TRUE(list.Serialize(&root));
    ASSERT_NE(root.GetConfigObj("DetailedColumns"), nullptr);
    TRV_InfoFieldList read("DetailedColumns");
    ASSERT_TRUE(read.Deserialize(&root));
    EXPECT_EQ(read.Count(), 6u);
    EXPECT_EQ(read.GetEnabledFieldCount(), 4u);
    // The column named Type has type number 4 but was added last, so position 5 shows that the
    // order of adding counts.
    EXPECT_STREQ(read.GetItemNameByPos(5), "Type");
    TRV_InfoFieldList other("OtherColumns");
    EXPECT_FALSE(other.Deserialize(&root));
}
