/*
 * Runs the UTF-8 helpers over tables of input and expected bytes. Two treatments of bad bytes are
 * covered: a lossy repair for display, and an escape that turns stray bytes into characters and
 * can be undone in place. The prefix helpers turn a limit in characters into a number of input
 * bytes, once counting plain characters and once counting them as they stand after escaping.
 */
#include <gtest/gtest.h>

#include "text/TRV_Utf8.h"

TEST(TRV_Utf8, MakeDisplayUtf8RepairsBadBytesAndControls)
{
    // U+FFFD in UTF-8. One stands for each bad byte, not for each bad sequence, so the three
    // surrogate bytes ED A0 80 give three. Tab and newline are replaced as well.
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
    // The widths are 1, 2, 3, 4 and 1, 11 bytes in all. Two characters end at 1 + 2 = 3 bytes,
    // four at 10, and asking for nine gives the whole text.
    const std::string text = "a\xC3\xB6\xE6\x97\xA5\xF0\x9F\x98\x80z";  // a ö 日 😀 z
    EXPECT_EQ(TRV_Utf8Length(text), 5u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 0), 0u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 2), 3u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 4), 10u);
    EXPECT_EQ(TRV_Utf8PrefixBytes(text, 9), text.size());
}

TEST(TRV_Utf8, EscapeBytesIsReversibleAndLeavesUtf8Alone)
{
    struct Case {
        const char* Input;
        const char* Escaped;
    };
    // A byte outside valid UTF-8 becomes U+F700 plus its value, so E9 gives U+F7E9. A character
    // already in the escape range is itself escaped byte by byte; otherwise unescaping would turn
    // it into one stray byte.
    const Case cases[] = {
        {"", ""},
        {"plain.txt", "plain.txt"},
        {"na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80", "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9.txt", "caf\xEF\x9F\xA9.txt"},                        // U+F7E9
        {"\x80\xFF", "\xEF\x9E\x80\xEF\x9F\xBF"},                  // U+F780, U+F7FF
        {"\xE2\x82", "\xEF\x9F\xA2\xEF\x9E\x82"},                  // cut sequence: each byte
        {"\xC0\xAF", "\xEF\x9F\x80\xEF\x9E\xAF"},                  // overlong
        {"\xEF\x9E\xA9", "\xEF\x9F\xAF\xEF\x9E\x9E\xEF\x9E\xA9"},  // the escape character itself
        {"\xEF\x9D\x80", "\xEF\x9D\x80"},                            // its neighbour U+F740 stays
    };
    for (const Case& c : cases) {
        const std::string escaped = TRV_Utf8EscapeBytes(c.Input);
        EXPECT_EQ(escaped, c.Escaped) << c.Input;
        EXPECT_EQ(TRV_MakeDisplayUtf8(escaped.c_str()), escaped) << "valid UTF-8: " << c.Input;
        std::string back = escaped;
        // Works on the raw buffer and cannot change the string's size, so the result is compared
        // up to its terminator.
        TRV_Utf8UnescapeBytes(back.data());
        EXPECT_STREQ(back.c_str(), c.Input);
    }
    EXPECT_EQ(TRV_Utf8EscapeBytes(nullptr), "");
}

TEST(TRV_Utf8, EscapedPrefixCountsStoredCharacters)
{
    struct Case {
        const char* Input;
        size_t MaxChars;
        size_t Bytes;
    };
    // MaxChars limits the characters after escaping, while Bytes counts input bytes. With 3
    // allowed, "a" takes one and the escape character needs three more, 4 in all, so only the 1
    // byte of "a" fits.
    const Case cases[] = {
        {"abcdef", 4, 4},
        {"ab", 10, 2},
        {"\xC3\xA9\xC3\xA9", 1, 2},              // never inside a sequence
        {"\xE9\xE9\xE9", 2, 2},                    // a stray byte is one stored character
        {"a\xEF\x9E\xA9", 3, 1},                   // the escape character costs three
        {"a\xEF\x9E\xA9", 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_Utf8EscapedPrefixBytes(c.Input, c.MaxChars), c.Bytes) << c.Input << " " << c.MaxChars;
}
