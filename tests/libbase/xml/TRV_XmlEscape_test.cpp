#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xml/TRV_XmlEscape.h"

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
        memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(TRV_XmlEscape(c.Text, buffer, c.Capacity), strlen(c.Expected));
        EXPECT_STREQ(buffer, c.Expected) << c.Text << " in " << c.Capacity;
    }
    EXPECT_EQ(TRV_XmlEscape("abc", nullptr, 8), 0u);
}

// Report documents must stay well-formed XML 1.0 whatever bytes a file
// name holds: what XML cannot carry becomes U+FFFD, the rest as above.
TEST(XmlEscape, DocumentFormsReplaceWhatXmlCannotHold)
{
    const char* fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* Text;
        std::string Xml;
        std::string Html;
    };
    const Case cases[] = {
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;", "a&amp;b&lt;c&gt;&quot;d&#39;"},
        {"tab\tline\ncr\r", "tab&#9;line&#10;cr&#13;", "tab&#9;line&#10;cr&#13;"},
        {"\x01x\x1f", std::string(fffd) + "x" + fffd, std::string(fffd) + "x" + fffd},
        {"na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80", "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80",
         "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80"},
        // Latin-1 bytes, a cut sequence, an overlong '/', a surrogate and U+FFFF.
        {"caf\xE9.txt", std::string("caf") + fffd + ".txt", std::string("caf") + fffd + ".txt"},
        {"a\xE2\x82", std::string("a") + fffd + fffd, std::string("a") + fffd + fffd},
        {"\xC0\xAF", std::string(fffd) + fffd, std::string(fffd) + fffd},
        {"\xED\xA0\x80", std::string(fffd) + fffd + fffd, std::string(fffd) + fffd + fffd},
        {"\xEF\xBF\xBF", std::string(fffd) + fffd + fffd, std::string(fffd) + fffd + fffd},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_FormatXmlString(c.Text), c.Xml) << (c.Text ? c.Text : "null");
        EXPECT_EQ(TRV_FormatHtmlString(c.Text), c.Html) << (c.Text ? c.Text : "null");
    }
}

}  // namespace

TEST(TRV_XmlEscape, ElementNameOfAField)
{
    EXPECT_EQ(TRV_XmlElementName("Total Files"), "total-files");
    EXPECT_EQ(TRV_XmlElementName("Input <Dirs> & \"x\""), "input--dirs-----x-");
    EXPECT_EQ(TRV_XmlElementName("2nd"), "field2nd");
    EXPECT_EQ(TRV_XmlElementName(""), "field");
    EXPECT_EQ(TRV_XmlElementName(nullptr), "field");
}
