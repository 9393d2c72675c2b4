/*
 * Checks a single field: how it stores name and value as text, how typed setters write numbers
 * into that text, and how TRV_ParseFieldValue reads them back. The parser returns 1 or 0 and
 * writes its output only on success. Further tests cover copying, the kind that sets config
 * objects apart from plain fields, and paths built through the chain of owners. Config objects are
 * fields themselves, so several tests use one as owner or as the field under test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"

TEST(Field, SetIntValueWritesDecimalAndTheLengthWithItsZero)
{
    TRV_Field field("Count", "old value");
    ASSERT_EQ(field.IsObjectValid(), 1u);
    // Lengths include the terminating zero: "Count" has five letters and gives 6.
    EXPECT_EQ(field.GetNameLength(), 6u);
    // The smallest int is written as a difference because 2147483648 does not fit an int before
    // the minus is applied.
    ASSERT_EQ(field.SetIntValue(-2147483647 - 1), 1);
    EXPECT_STREQ(field.GetValue(), "-2147483648");
    // Eleven characters and the zero.
    EXPECT_EQ(field.GetValueLength(), 12u);
    // A short number after a long one shows that the length follows the new text: "7" and its zero
    // give 2.
    ASSERT_EQ(field.SetIntValue(7), 1);
    EXPECT_STREQ(field.GetValue(), "7");
    EXPECT_EQ(field.GetValueLength(), 2u);
}

TEST(Field, NullNameAndValue)
{
    // Null is kept for the name, with length 0, but a null value turns into empty text, whose zero
    // gives length 1.
    TRV_Field field(nullptr, nullptr);
    EXPECT_EQ(field.IsObjectValid(), 1u);
    EXPECT_EQ(field.GetName(), nullptr);
    EXPECT_EQ(field.GetNameLength(), 0u);
    EXPECT_STREQ(field.GetValue(), "");
    EXPECT_EQ(field.GetValueLength(), 1u);
    ASSERT_EQ(field.SetName("N"), 1);
    EXPECT_EQ(field.GetNameLength(), 2u);
    ASSERT_EQ(field.SetName(nullptr), 1);
    EXPECT_EQ(field.GetName(), nullptr);
}

TEST(Field, TypedSettersWriteTextsThatReadBack)
{
    TRV_Field field("F", "");
    field.SetUIntValue(4294967295u);
    EXPECT_STREQ(field.GetValue(), "4294967295");
    field.SetUInt64Value(std::numeric_limits<uint64_t>::max());
    EXPECT_STREQ(field.GetValue(), "18446744073709551615");
    field.SetInt64Value(std::numeric_limits<int64_t>::min());
    EXPECT_STREQ(field.GetValue(), "-9223372036854775808");
    // Seventeen fixed digits would give 0.10000000000000001, so the setter has to choose a shorter
    // text that still reads back exactly.
    field.SetDoubleValue(0.1);
    EXPECT_STREQ(field.GetValue(), "0.1");
    double back = 0;
    // A repeating fraction, a huge value and the smallest denormal are hard to carry as text. The
    // comparison below is meant to be exact, not approximate.
    for (double d : {0.1, 1.0 / 3.0, -1e300, 5e-324, 123456789.125}) {
        field.SetDoubleValue(d);
        ASSERT_EQ(TRV_ParseFieldValue(field.GetValue(), &back), 1) << field.GetValue();
        EXPECT_EQ(back, d);
    }
}

TEST(Field, ParseAcceptsOnlyWholeNumbersOfTheAskedType)
{
    struct Case {
        const char* Text;
        // Expected result for each output type. The 32-bit types both take -2147483648 to
        // 4294967295, and the 64-bit types likewise take the joint signed and unsigned range,
        // while 16 bits take only 0 to 65535. So "-1" fails for U16 alone, and
        // 18446744073709551616 passes only as a double.
        int U16, I32, U32, I64, U64, Dbl;
    } cases[] = {
        {"0", 1, 1, 1, 1, 1, 1},
        {"65535", 1, 1, 1, 1, 1, 1},
        {"65536", 0, 1, 1, 1, 1, 1},
        {"-1", 0, 1, 1, 1, 1, 1},
        {"4294967295", 0, 1, 1, 1, 1, 1},
        {"4294967296", 0, 0, 0, 1, 1, 1},
        {"-2147483648", 0, 1, 1, 1, 1, 1},
        {"-2147483649", 0, 0, 0, 1, 1, 1},
        {"18446744073709551615", 0, 0, 0, 1, 1, 1},
        {"18446744073709551616", 0, 0, 0, 0, 0, 1},
        {"1.5", 0, 0, 0, 0, 0, 1},
        {"", 0, 0, 0, 0, 0, 0},
        {"12abc", 0, 0, 0, 0, 0, 0},
        {" 12", 0, 0, 0, 0, 0, 0},
        {"12 ", 0, 0, 0, 0, 0, 0},
        {"0x10", 0, 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, 0, 0},
        {"-", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // No case has the text 77, so finding 77 afterwards means that nothing was written.
        uint16_t u16 = 77;
        int32_t i32 = 77;
        uint32_t u32 = 77;
        int64_t i64 = 77;
        uint64_t u64 = 77;
        double dbl = 77;
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &u16), c.U16);
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &i32), c.I32);
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &u32), c.U32);
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &i64), c.I64);
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &u64), c.U64);
        EXPECT_EQ(TRV_ParseFieldValue(c.Text, &dbl), c.Dbl);
        // A refused text leaves the out value as it was.
        if (!c.U16) {
            EXPECT_EQ(u16, 77);
        }
        if (!c.I32) {
            EXPECT_EQ(i32, 77);
        }
        if (!c.U32) {
            EXPECT_EQ(u32, 77u);
        }
        if (!c.I64) {
            EXPECT_EQ(i64, 77);
        }
        if (!c.U64) {
            EXPECT_EQ(u64, 77u);
        }
        if (!c.Dbl) {
            EXPECT_EQ(dbl, 77);
        }
    }
    // The cast picks one overload; a bare nullptr would fit several.
    EXPECT_EQ(TRV_ParseFieldValue(nullptr, static_cast<uint32_t*>(nullptr)), 0);
}

// The sign is a matter of reading: a text in the joint range is stored as its two's complement
// bits, so 4294967295 read as int32_t is -1.
TEST(Field, SignedAndUnsignedWordsReadAsTheSameBits)
{
    uint32_t u32 = 0;
    ASSERT_EQ(TRV_ParseFieldValue("-1", &u32), 1);
    EXPECT_EQ(u32, 0xFFFFFFFFu);
    int32_t i32 = 0;
    ASSERT_EQ(TRV_ParseFieldValue("4294967295", &i32), 1);
    EXPECT_EQ(i32, -1);
    uint64_t u64 = 0;
    ASSERT_EQ(TRV_ParseFieldValue("-1", &u64), 1);
    EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
}

TEST(Field, CopyIsDeepAndUnlinked)
{
    TRV_ConfigObj owner("Owner", nullptr);
    TRV_Field* original = new TRV_Field("Key", "value", TRV_FIELD_KIND_UINT32);
    owner.AddField(original);
    // Gives the original a following field, so that the null check on the copy's next link means
    // something.
    owner.AddField("Other", "x", 0);

    TRV_Field copy(*original);
    original->SetValue("changed");
    EXPECT_STREQ(copy.GetName(), "Key");
    EXPECT_STREQ(copy.GetValue(), "value");
    EXPECT_EQ(copy.GetKind(), TRV_FIELD_KIND_UINT32);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetNext(), nullptr);
    // Compares the pointers, not the text: the copy must hold its own name buffer.
    EXPECT_NE(copy.GetName(), original->GetName());
}

TEST(Field, ObjectKindBelongsToObjectsOnly)
{
    TRV_Field field("F", "v", TRV_FIELD_KIND_OBJECT);
    // Neither the constructor nor SetKind can turn a plain field into an object.
    EXPECT_EQ(field.IsConfigObj(), 0);
    field.SetKind(TRV_FIELD_KIND_OBJECT);
    EXPECT_EQ(field.IsConfigObj(), 0);
    field.SetKind(TRV_FIELD_KIND_DOUBLE);
    EXPECT_EQ(field.GetKind(), TRV_FIELD_KIND_DOUBLE);

    TRV_ConfigObj object("O", nullptr);
    // The reverse holds too: an object stays one whatever kind is set.
    object.SetKind(TRV_FIELD_KIND_TEXT);
    EXPECT_EQ(object.IsConfigObj(), 1);
    // A field copied from an object is a plain field.
    TRV_Field sliced(static_cast<const TRV_Field&>(object));
    // Only the field part was copied, so a 1 here would invite a cast to an object that is not
    // there.
    EXPECT_EQ(sliced.IsConfigObj(), 0);
}

TEST(Field, BuildPathAppendsTheOwnersPath)
{
    TRV_ConfigObj root("Root", nullptr);
    TRV_ConfigObj* child = root.AddConfigObj("Child");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->AddField("Leaf", "v", 0), 1);
    TRV_Field* leaf = nullptr;
    ASSERT_EQ(child->GetFieldByName("Leaf", &leaf), 1);

    // The path is appended to the text already in the buffer, so the buffer must hold a terminated
    // string beforehand.
    char buffer[64] = "at:";
    ASSERT_EQ(leaf->BuildPath(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "at:Root/Child/Leaf");

    char root_only[8] = "";
    ASSERT_EQ(root.BuildPath(root_only, sizeof(root_only)), 1);
    EXPECT_STREQ(root_only, "Root");

    // "x", the 15 characters of the path and the zero need 17 bytes. With 10 the call fails and
    // leaves the text whole, with no partial path.
    char small[10] = "x";
    EXPECT_EQ(leaf->BuildPath(small, sizeof(small)), 0);
    EXPECT_STREQ(small, "x");
}
