/*
 * Checks one file type record: how its texts are set and cleared, that copies do not share them,
 * and that its fields survive a trip through a configuration object.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "records/TRV_FileType.h"

TEST(TRV_FileType, EmptyTextsAreNoText)
{
    TRV_FileType type;
    EXPECT_EQ(type.GetExtension(), nullptr);
    EXPECT_EQ(type.GetDisplayName(), nullptr);
    ASSERT_TRUE(type.SetDisplayName("Text File"));
    EXPECT_STREQ(type.GetDisplayName(), "Text File");
    // An empty string clears the field just as null does, and the getter then gives null, not an
    // empty text.
    ASSERT_TRUE(type.SetDisplayName(""));
    EXPECT_EQ(type.GetDisplayName(), nullptr);
    ASSERT_TRUE(type.SetDisplayName("Again"));
    ASSERT_TRUE(type.SetDisplayName(nullptr));
    EXPECT_EQ(type.GetDisplayName(), nullptr);
    // Setting a field from its own text keeps it.
    type.SetBGColor("#FFFFFF");
    // The argument may point into the field being set, so the setter must not release the old text
    // before it has copied it.
    ASSERT_TRUE(type.SetBGColor(type.GetBGColor()));
    EXPECT_STREQ(type.GetBGColor(), "#FFFFFF");
}

TEST(TRV_FileType, CopiesOwnTheirTextsAndRoundTrip)
{
    TRV_FileType type;
    type.SetExtension("EXE");
    type.SetDisplayName("Program File");
    type.SetBGColor("#FFFF7F");
    type.SetFGColor("#000000");
    type.SetBold(1);
    TRV_FileType copy(type);
    // Different pointers show that the copy holds its own text; the change to the source below
    // must not reach it.
    EXPECT_NE(copy.GetDisplayName(), type.GetDisplayName());
    type.SetDisplayName("Changed");
    EXPECT_STREQ(copy.GetDisplayName(), "Program File");
    TRV_FileType assigned;
    // A value set beforehand checks that assignment replaces an existing text.
    assigned.SetFGColor("#123456");
    assigned = copy;
    EXPECT_STREQ(assigned.GetFGColor(), "#000000");
    EXPECT_EQ(assigned.IsBold(), 1);

    TRV_ConfigObj object;
    ASSERT_TRUE(copy.Serialize(&object));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"Extension", "EXE"}, {"DisplayName", "Program File"}, {"BGColor", "#FFFF7F"},
                {"FGColor", "#000000"}, {"Bold", "1"}};
    ASSERT_EQ(object.GetFieldCount(), 5u);
    for (const auto& k : keys)
        EXPECT_STREQ(object.GetField(k.Key), k.Value) << k.Key;
    TRV_FileType read;
    ASSERT_TRUE(read.Deserialize(&object));
    EXPECT_STREQ(read.GetBGColor(), "#FFFF7F");
    EXPECT_EQ(read.IsBold(), 1);

    TRV_FileType empty;
    TRV_ConfigObj stored;
    ASSERT_TRUE(empty.Serialize(&stored));
    // Null texts are stored as empty fields, not left out.
    EXPECT_STREQ(stored.GetField("Extension"), "");
    EXPECT_STREQ(stored.GetField("Bold"), "0");
}
