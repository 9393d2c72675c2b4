#include "text/TRV_CsvEscape.h"

#include <gtest/gtest.h>

TEST(TRV_CsvEscape, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        const char* Text;
        char Delimiter;
        const char* Field;
        const char* TextField;  // TRV_CsvEscapeText
    } cases[] = {
        {"plain name", ',', "plain name", "plain name"},
        {"a,b", ',', "\"a,b\"", "\"a,b\""},
        {"a,b", ';', "a,b", "a,b"},
        {"a;b", ';', "\"a;b\"", "\"a;b\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", ',', "\"two\nlines\"", "\"two\nlines\""},
        {"cr\r", ',', "\"cr\r\"", "\"cr\r\""},
        {"=SUM(A1)", ',', "=SUM(A1)", "'=SUM(A1)"},
        {"+1", ',', "+1", "'+1"},
        {"-x,y", ',', "\"-x,y\"", "\"'-x,y\""},
        {"@home", ',', "@home", "'@home"},
        {"a=b", ',', "a=b", "a=b"},
        {"", ',', "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_CsvEscape(c.Text, c.Delimiter), c.Field) << c.Text;
        EXPECT_EQ(TRV_CsvEscapeText(c.Text, c.Delimiter), c.TextField) << c.Text;
    }
    EXPECT_EQ(TRV_CsvEscape(nullptr), "");
    EXPECT_EQ(TRV_CsvEscapeText(nullptr), "");
}
