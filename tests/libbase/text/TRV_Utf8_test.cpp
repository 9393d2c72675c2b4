#include <gtest/gtest.h>

#include "text/TRV_Utf8.h"

TEST(TRV_Utf8, MakeDisplayUtf8RepairsBadBytesAndControls)
{
    const char* const R = "\xEF\xBF\xBD";
    const struct {
        const char* Input;
        std::string Expected;
    } cases[] = {
        {"plain \"quoted\" & <tag>", "plain \"quoted\" & <tag>"},
        {"Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5\xF0\x9F\x98\x80", "Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"a\xFF" "b", std::string("a") + R + "b"},
        {"tab\there\nnew", std::string("tab") + R + "here" + R + "new"},
        {"\xC0\xAF", std::string(R) + R},                     // overlong "/"
        {"\xED\xA0\x80", std::string(R) + R + R},             // surrogate
        {"\xF4\x90\x80\x80", std::string(R) + R + R + R},     // beyond U+10FFFF
        {"cut \xE6\x97", std::string("cut ") + R + R},        // truncated sequence
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRV_MakeDisplayUtf8(c.Input), c.Expected) << c.Input;
    EXPECT_EQ(TRV_MakeDisplayUtf8(nullptr), "");
}

TEST(TRV_Utf8, LengthAndPrefixCountCharacters)
{
    const std::string text = "a\xC3\xB6\xE6\x97\xA5\xF0\x9F\x98\x80z";  // a ö 日 😀 z
    EXPECT_EQ(TRV_Utf8Length(text), 5u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 0), 0u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 2), 3u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 4), 10u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 9), text.size());
}
