#include "text/TRV_UrlEscape.h"

#include <gtest/gtest.h>

TEST(TRV_UrlEscape, EncodesDecodesAndEscapesScriptStrings)
{
    EXPECT_EQ(TRV_UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(TRV_UrlEncode(nullptr), "");
    struct {
        const char* Text;
        bool Plus;
        const char* Decoded;
    } const cases[] = {
        {"a%20b%26c", false, "a b&c"}, {"a+b", true, "a b"},     {"a+b", false, "a+b"},
        {"100%", false, "100%"},        {"%zz%4", false, "%zz%4"}, {"name%00.txt", false, "name"},
        {"%C3%A9", false, "\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRV_UrlDecode(c.Text, c.Plus), c.Decoded) << c.Text;
    EXPECT_EQ(TRV_ScriptStringEscape("status?sid=1&cid=2"), "status\\x3Fsid\\x3D1\\x26cid\\x3D2");
    EXPECT_EQ(TRV_ScriptStringEscape("'\"<>\\"), "\\x27\\x22\\x3C\\x3E\\x5C");
}
