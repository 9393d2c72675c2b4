/*
 * Checks how text is made fit for XML and HTML. TRV_XmlEscape comes in a string form and a bounded
 * buffer form, both writing control characters as numeric references. The document forms replace
 * bytes that XML cannot hold by private-use characters instead, and Escaped builds the expected
 * text for those. Field titles turned into element names are covered last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "xml/TRV_XmlEscape.h"

namespace {

TEST(XmlEscape, EscapesMarkupAndControlCharacters)
{
    struct Case {
        const char* Text;
        const char* Escaped;
    };
    // Tabs and line breaks become references because a parser would turn them into spaces inside
    // an attribute value. Valid UTF-8 passes through as it is.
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
        // The returned length leaves out the terminator.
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
    // "a&amp;" is 6 characters and needs 7 bytes with its terminator, so a capacity of 6 gives
    // "a". Output stops at the first piece that does not fit: the "b" would still have fitted
    // there but is not written.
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
// name holds: what XML cannot carry becomes the private-use character
// U+F700 + byte, so that the name is kept whole and two names that differ
// in one such byte differ in the document too; the rest as above.
std::string Escaped(std::initializer_list<unsigned> bytes)
{
    std::string out;
    for (const unsigned byte : bytes) {
        // The code lies between U+F700 and U+F7FF, which is three bytes in UTF-8 with a fixed
        // first byte. For 0xE9 it is U+F7E9, giving EF 9F A9.
        const unsigned code = 0xF700u + byte;
        out += static_cast<char>(0xEF);
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

TEST(XmlEscape, DocumentFormsKeepWhatXmlCannotHoldReversibly)
{
    struct Case {
        const char* Text;
        std::string Xml;
        std::string Html;
    };
    // XML and HTML results differ only for the apostrophe, since &apos; is no HTML 4 entity.
    const Case cases[] = {
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;", "a&amp;b&lt;c&gt;&quot;d&#39;"},
        {"tab\tline\ncr\r", "tab&#9;line&#10;cr&#13;", "tab&#9;line&#10;cr&#13;"},
        {"\x01x\x1f", Escaped({0x01}) + "x" + Escaped({0x1F}), Escaped({0x01}) + "x" + Escaped({0x1F})},
        {"na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80", "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80",
         "na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80"},
        // Latin-1 bytes, a cut sequence, an overlong '/', a surrogate and U+FFFF.
        {"caf\xE9.txt", "caf" + Escaped({0xE9}) + ".txt", "caf" + Escaped({0xE9}) + ".txt"},
        {"a\xE2\x82", "a" + Escaped({0xE2, 0x82}), "a" + Escaped({0xE2, 0x82})},
        {"\xC0\xAF", Escaped({0xC0, 0xAF}), Escaped({0xC0, 0xAF})},
        {"\xED\xA0\x80", Escaped({0xED, 0xA0, 0x80}), Escaped({0xED, 0xA0, 0x80})},
        {"\xEF\xBF\xBF", Escaped({0xEF, 0xBF, 0xBF}), Escaped({0xEF, 0xBF, 0xBF})},
        // A name that holds an escape character itself has its bytes escaped.
        {"\xEF\x9F\xA9", Escaped({0xEF, 0x9F, 0xA9}), Escaped({0xEF, 0x9F, 0xA9})},
        {"\xEF\x9C\x81", Escaped({0xEF, 0x9C, 0x81}), Escaped({0xEF, 0x9C, 0x81})},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_FormatXmlString(c.Text), c.Xml) << (c.Text ? c.Text : "null");
        EXPECT_EQ(TRV_FormatHtmlString(c.Text), c.Html) << (c.Text ? c.Text : "null");
    }
    EXPECT_NE(TRV_FormatXmlString("caf\xE9"), TRV_FormatXmlString("caf\xE8"));
    // The second name already holds U+F7E9. If its bytes were passed through, it would equal the
    // escaped form of the first.
    EXPECT_NE(TRV_FormatXmlString("caf\xE9"), TRV_FormatXmlString("caf\xEF\x9F\xA9"));
}

}  // namespace

TEST(TRV_XmlEscape, ElementNameOfAField)
{
    EXPECT_EQ(TRV_XmlElementName("Total Files"), "total-files");
    // Each character that is not allowed gives one dash and runs are not merged, so the five
    // characters between "Dirs" and "x" give five dashes.
    EXPECT_EQ(TRV_XmlElementName("Input <Dirs> & \"x\""), "input--dirs-----x-");
    // An XML name cannot start with a digit, so "field" is put in front; an empty title leaves
    // just that prefix.
    EXPECT_EQ(TRV_XmlElementName("2nd"), "field2nd");
    EXPECT_EQ(TRV_XmlElementName(""), "field");
    EXPECT_EQ(TRV_XmlElementName(nullptr), "field");
}
