#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/TRV_String.h"

TEST(StrnCpy, CopiesBoundedAndAlwaysTerminates)
{
    char buffer[6];
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(TRV_StrnCpy(buffer, "abcde", sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "abcde");

    EXPECT_EQ(TRV_StrnCpy(buffer, "abcdef", sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "abcde");

    EXPECT_EQ(TRV_StrnCpy(buffer, nullptr, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");

    buffer[0] = 'q';
    EXPECT_EQ(TRV_StrnCpy(buffer, "abc", 0), 0);
    EXPECT_EQ(buffer[0], 'q');  // nothing written without room

    EXPECT_EQ(TRV_StrnCpy(buffer, "abc", 1), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(StrCopyToUpper, UpperCasesAsciiOnlyAndBounds)
{
    char buffer[16];
    EXPECT_EQ(TRV_StrCopyToUpper("jpeg.Tar-9z", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "JPEG.TAR-9Z");
    // UTF-8 bytes are left alone ("é" stays two bytes C3 A9).
    EXPECT_EQ(TRV_StrCopyToUpper("caf\xc3\xa9", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "CAF\xc3\xa9");
    EXPECT_EQ(TRV_StrCopyToUpper("abcdef", buffer, 4), 0);
    EXPECT_STREQ(buffer, "ABC");
}

TEST(StrCopyToLower, LowerCasesAsciiOnlyAndBounds)
{
    char buffer[16];
    EXPECT_EQ(TRV_StrCopyToLower("MTIME-Op_9\xc3\x89", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "mtime-op_9\xc3\x89");  // "É" keeps its bytes
    EXPECT_EQ(TRV_StrCopyToLower("ABCDEF", buffer, 4), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TRV_StrCopyToLower(nullptr, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");
}

TEST(StrCompareNoCase, NonZeroWhenEqualIgnoringCase)
{
    EXPECT_NE(TRV_StrCompareNoCase("Share1", "sHARE1"), 0);
    EXPECT_EQ(TRV_StrCompareNoCase("Share1", "Share"), 0);
    EXPECT_EQ(TRV_StrCompareNoCase("Share", "Share1"), 0);
    EXPECT_NE(TRV_StrCompareNoCase("", nullptr), 0);
}

TEST(ReverseStringEx, ReversesAndKeepsTheEndWhenCut)
{
    char buffer[8];
    EXPECT_EQ(TRV_ReverseStringEx("abc.txt", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "txt.cba");
    // Too short: the reversal of the text's end, so "ends with" still works.
    EXPECT_EQ(TRV_ReverseStringEx("long-name.txt", buffer, 5), 0);
    EXPECT_STREQ(buffer, "txt.");
    EXPECT_EQ(TRV_ReverseStringEx("", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");
}

namespace {

std::vector<std::string> Tokens(int kind, const char* text, const char* separators,
                                uint32_t capacity = 260)
{
    std::vector<std::string> out;
    uint32_t position = 0;
    std::vector<char> token(capacity);
    for (;;) {
        int got = kind == 1   ? TRV_GetToken1(text, &position, token.data(), capacity)
                  : kind == 2 ? TRV_GetToken2(text, &position, token.data(), capacity, separators[0])
                              : TRV_GetToken3(text, &position, token.data(), capacity, separators);
        if (!got)
            break;
        out.push_back(token.data());
        if (out.size() > 20)
            break;  // a tokenizer that stops advancing must not hang the test
    }
    return out;
}

}  // namespace

TEST(Tokens, SplitTable)
{
    struct Case {
        int Kind;
        const char* Text;
        const char* Separators;
        std::vector<std::string> Expected;
    } cases[] = {
        {1, "  SIZE\tMDATE \r\n ALL ", "", {"SIZE", "MDATE", "ALL"}},
        {1, "", "", {}},
        {1, "   ", "", {}},
        {2, "/12/7/", "/", {"12", "7"}},  // leading separator yields no token
        {2, "a;;b", ";", {"a", "b"}},    // empty tokens are skipped
        {2, "path?x=1", "?", {"path", "x=1"}},
        {3, "1,2\r\n3", ",\r\n", {"1", "2", "3"}},
        {3, "KB(10).20 ", "(). ", {"KB", "10", "20"}},
        {3, "/a\\b//c", "/\\", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(c.Kind, c.Text, c.Separators), c.Expected) << c.Text;
    }
}

TEST(Tokens, PositionStopsOnTheSeparatorAfterTheToken)
{
    const char* url = "/page?sid=1";
    uint32_t position = 0;
    char token[260];
    ASSERT_EQ(TRV_GetToken2(url, &position, token, sizeof(token), '?'), 1);
    EXPECT_STREQ(token, "/page");
    EXPECT_EQ(url[position], '?');

    uint32_t pos1 = 0;
    ASSERT_EQ(TRV_GetToken1("$FILE rest", &pos1, token, sizeof(token)), 1);
    EXPECT_EQ(pos1, 5u);
}

TEST(Tokens, LongTokenIsCutButWhollyConsumed)
{
    EXPECT_EQ(Tokens(1, "ABCDEFGHIJKLMNOPQRSTU V", "", 17),
              (std::vector<std::string>{"ABCDEFGHIJKLMNOP", "V"}));
}

TEST(Tokens, PositionBeyondTheTextGivesNone)
{
    uint32_t position = 50;
    char token[8] = "x";
    EXPECT_EQ(TRV_GetToken1("abc", &position, token, sizeof(token)), 0);
    EXPECT_STREQ(token, "");
    EXPECT_EQ(TRV_GetToken1(nullptr, &position, token, sizeof(token)), 0);
}

TEST(AtoUint64, ParsesDecimalPrefix)
{
    EXPECT_EQ(TRV_AtoUint64("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(TRV_AtoUint64("18446744073709551616"), UINT64_MAX);  // saturates
    EXPECT_EQ(TRV_AtoUint64("  4096 bytes"), 4096u);
    EXPECT_EQ(TRV_AtoUint64("12345678901234"), 12345678901234ull);
    EXPECT_EQ(TRV_AtoUint64("x1"), 0u);
    EXPECT_EQ(TRV_AtoUint64(nullptr), 0u);
}

TEST(ParseUnsigned, WholeNumbersWithinTheirBound)
{
    struct Case {
        const char* Text;
        uint64_t Max;
        int Ok;
        uint64_t Value;
    } cases[] = {
        {"0", UINT32_MAX, 1, 0},
        {" 42 ", UINT32_MAX, 1, 42},
        {"4294967295", UINT32_MAX, 1, 4294967295u},
        {"4294967296", UINT32_MAX, 0, 7},
        {"4294967297", UINT32_MAX, 0, 7},
        {"99999999999", UINT32_MAX, 0, 7},
        {"18446744073709551615", UINT64_MAX, 1, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, 0, 7},
        {"256", 256, 1, 256},
        {"257", 256, 0, 7},
        {"-1", UINT64_MAX, 0, 7},
        {"+1", UINT64_MAX, 0, 7},
        {"", UINT64_MAX, 0, 7},
        {"  ", UINT64_MAX, 0, 7},
        {"12ab", UINT64_MAX, 0, 7},
        {"1 2", UINT64_MAX, 0, 7},
        {"0x10", UINT64_MAX, 0, 7},
        {"5", 3, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        uint64_t value = 7;
        EXPECT_EQ(TRV_ParseUnsigned(c.Text, c.Max, &value), c.Ok);
        EXPECT_EQ(value, c.Value);
    }
    uint64_t value = 7;
    EXPECT_EQ(TRV_ParseUnsigned(nullptr, 1, &value), 0);
}

TEST(FormatSize, HumanSizeTable)
{
    struct Case {
        uint64_t Bytes;
        const char* Text;
    } cases[] = {
        {0, "0 Bytes"},
        {1, "1 Byte"},
        {1023, "1023 Bytes"},
        {1024, "1.00 KB"},
        {1536 * 1024, "1.50 MB"},
        {1048575, "1.00 MB"},  // never "1024.00 KB"
        {5ull * 1024 * 1024 * 1024, "5.00 GB"},
        {3ull << 40, "3.00 TB"},
        {UINT64_MAX, "16384.00 PB"},
    };
    char buffer[260];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_FormatSize(c.Bytes, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.Text) << c.Bytes;
    }
    EXPECT_EQ(TRV_FormatSize(1536 * 1024, buffer, 4), 0);
    EXPECT_STREQ(buffer, "1.5");
}

TEST(BuildShortName, KeepsBothEndsAroundAnEllipsis)
{
    char buffer[64];
    struct Case {
        const char* text;
        uint32_t max;
        const char* expected;
    } cases[] = {
        {"short", 10, "short"},
        {"exactly10!", 10, "exactly10!"},
        {"/home/user/documents/report.txt", 15, "/home/...rt.txt"},
        {"abcdefghij", 4, "abcd"},                // no room for both ends: the beginning
        {"", 5, ""},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 7, "\xc3\xa9...\xc3\xa9"},  // cuts on character starts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_BuildShortName(c.text, c.max, buffer, sizeof(buffer)), 1) << c.text;
        EXPECT_STREQ(buffer, c.expected) << c.text;
        EXPECT_LE(strlen(buffer), c.max);
    }
    // The capacity bounds the text too.
    EXPECT_EQ(TRV_BuildShortName("0123456789abcdef", 250, buffer, 11), 1);
    EXPECT_STREQ(buffer, "012...cdef");
    EXPECT_EQ(TRV_BuildShortName("x", 5, nullptr, 5), 0);
}

TEST(FormatPercent, TwoDecimalsAndASign)
{
    char buffer[32];
    EXPECT_EQ(TRV_FormatPercent(12.5, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "12.50%");
    EXPECT_EQ(TRV_FormatPercent(0.0, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "0.00%");
    EXPECT_EQ(TRV_FormatPercent(100.0, buffer, 4), 0);
}

TEST(String, FormatStringIsNeverCut)
{
    std::string longName(20000, 'n');
    std::string text = TRV_FormatString("<a name='%s'>%u</a>", longName.c_str(), 7u);
    EXPECT_EQ(text, "<a name='" + longName + "'>7</a>");
    EXPECT_EQ(TRV_FormatString("%s", ""), "");
}

TEST(FormatCount, GroupsTheDigitsByThousands)
{
    struct Case {
        uint64_t Count;
        const char* Text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
                 {18446744073709551615ull, "18,446,744,073,709,551,615"}};
    char text[64];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_FormatCount(c.Count, text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
    char small[4];
    EXPECT_EQ(TRV_FormatCount(12345, small, sizeof(small)), 0);
}
