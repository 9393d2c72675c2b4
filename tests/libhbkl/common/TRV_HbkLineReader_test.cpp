#include "common/TRV_HbkLineReader.h"

#include <gtest/gtest.h>

TEST(TRV_HbkLineReader, NumbersThenTheRestAfterOneBlank)
{
    TRV_HbkLineReader reader("12 -1 18446744073709551615  two blanks ");
    uint32_t a = 0;
    uint32_t b = 0;
    uint64_t c = 0;
    ASSERT_EQ(reader.GetUInt32(&a), 1);
    ASSERT_EQ(reader.GetUInt32(&b), 1);
    ASSERT_EQ(reader.GetUInt64(&c), 1);
    EXPECT_EQ(a, 12u);
    EXPECT_EQ(b, 0xFFFFFFFFu);
    EXPECT_EQ(c, UINT64_MAX);
    EXPECT_STREQ(reader.GetRest(), " two blanks ");
}

TEST(TRV_HbkLineReader, RefusesWhatIsNotANumberOfItsWidth)
{
    struct Case {
        const char* Line;
        int Wide;
    };
    const Case cases[] = {{"", 0}, {"   ", 0}, {"x1", 0}, {"1x", 0}, {"4294967296", 0}, {"-", 0},
                          {"-2147483649", 0}, {"18446744073709551616", 1}, {"-1", 1}};
    for (const Case& c : cases) {
        TRV_HbkLineReader reader(c.Line);
        uint32_t narrow = 7;
        uint64_t wide = 7;
        EXPECT_EQ(c.Wide ? reader.GetUInt64(&wide) : reader.GetUInt32(&narrow), 0) << c.Line;
    }
    TRV_HbkLineReader end("5");
    uint32_t value = 0;
    ASSERT_EQ(end.GetUInt32(&value), 1);
    EXPECT_STREQ(end.GetRest(), "");
    EXPECT_EQ(end.GetUInt32(&value), 0);
}
