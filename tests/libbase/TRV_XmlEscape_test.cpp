/*
 * Checks both forms of the escape function, one returning a string and one filling a buffer and
 * returning the length without the zero. Null text counts as empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TRV_XmlEscape.h"

namespace {

TEST(XmlEscape, EscapesMarkupAndControlCharacters)
{
    struct Case {
        const char* Text;
        const char* Escaped;
    };
    const Case cases[] = {
        {"plain /data/file.txt", "plain /data/file.txt"},
        {"a&b", "a&amp;b"},
        {"<rule name='x'/>", "&lt;rule name=&apos;x&apos;/&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"tab\tline\ncr\r", "tab&#9;line&#10;cr&#13;"},
        {"\x01\x1f", "&#1;&#31;"},
        {"na\xC3\xAFve \xE2\x82\xAC", "na\xC3\xAFve \xE2\x82\xAC"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_XmlEscape(c.Text), c.Escaped) << (c.Text ? c.Text : "null");
        char buffer[128];
        EXPECT_EQ(TRV_XmlEscape(c.Text, buffer, sizeof(buffer)), strlen(c.Escaped));
        EXPECT_STREQ(buffer, c.Escaped);
    }
}

TEST(XmlEscape, BoundedFormNeverCutsAnEntityOrACharacter)
{
    struct Case {
        const char* Text;
        uint32_t Capacity;
        const char* Expected;
    };
    // The escaped a&amp; has 6 characters and needs 7 with its zero. At 6 the entity is left out
    // whole, and output ends there although b would still fit.
    const Case cases[] = {
        {"a&b", 2, "a"},
        {"a&b", 6, "a"},
        {"a&b", 7, "a&amp;"},
        {"a\xE2\x82\xAC", 4, "a"},
        {"a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"},
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // Filled with a visible character, so a missing closing zero shows up in the comparison.
        memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(TRV_XmlEscape(c.Text, buffer, c.Capacity), strlen(c.Expected));
        EXPECT_STREQ(buffer, c.Expected) << c.Text << " in " << c.Capacity;
    }
    EXPECT_EQ(TRV_XmlEscape("abc", nullptr, 8), 0u);
}

}  // namespace
