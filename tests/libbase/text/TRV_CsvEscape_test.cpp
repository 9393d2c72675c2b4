/*
 * Runs each text through both CSV escapers and checks which delimiters the setting accepts. Both
 * put quotes around a field that holds the delimiter, a quote or a line break, and double the
 * quotes inside. The text variant also puts an apostrophe before a leading =, +, - or @, which
 * spreadsheets would read as a formula.
 */
#include "text/TRV_CsvEscape.h"

#include <gtest/gtest.h>

TEST(TRV_CsvEscape, QuotesOnlyWhatNeedsIt)
{
    // The apostrophe goes inside the quotes: -x,y becomes "'-x,y".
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

TEST(TRV_CsvEscape, DelimiterSetting)
{
    EXPECT_EQ(TRV_CsvDelimiterOf(';'), ';');
    // 0x109 gives a tab: only the low byte counts.
    EXPECT_EQ(TRV_CsvDelimiterOf(0x100 | '\t'), '\t');
    for (uint32_t refused : {0u, static_cast<uint32_t>('"'), static_cast<uint32_t>('\n'), static_cast<uint32_t>('\r')})
        EXPECT_EQ(TRV_CsvDelimiterOf(refused), ',') << refused;
}
