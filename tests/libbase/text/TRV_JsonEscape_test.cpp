/*
 * Checks the JSON string escaper first against a table of known answers, then with one-byte and
 * two-byte texts. The second test needs no expected strings: it walks each output and checks the
 * rules that a JSON string body must keep.
 */
#include "text/TRV_JsonEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "text/TRV_Utf8.h"

TEST(TRV_JsonEscape, EscapesWhatJsonRefuses)
{
    struct Case {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        {"plain name", "plain name"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\file", "C:\\\\dir\\\\file"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {"\b\f", "\\b\\f"},
        {"bell\x07 esc\x1B del\x7F", "bell\\u0007 esc\\u001b del\\u007f"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin1 caf\xE9.txt", "latin1 caf\\ufffd.txt"},
        {"overlong \xC0\xAF cut \xE2\x82", "overlong \\ufffd\\ufffd cut \\ufffd\\ufffd"},
        {"surrogate \xED\xA0\x80", "surrogate \\ufffd\\ufffd\\ufffd"},
        {"sep \xE2\x80\xA8 \xE2\x80\xA9", "sep \\u2028 \\u2029"},
        {"</script>", "</script>"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_FormatJsonValue(c.Text), c.Escaped) << c.Text;
    EXPECT_EQ(TRV_FormatJsonValue(nullptr), "");
    EXPECT_EQ(TRV_FormatJsonName("Total \"Files\""), "Total \\\"Files\\\"");
}

// Every byte value, alone and after a lead byte, gives text that a JSON
// string can hold: valid UTF-8, no raw control character, and every quote
// and backslash part of an escape.
TEST(TRV_JsonEscape, AnyByteGivesAValidString)
{
    // A lead of 0 stands for no lead byte. The inner loop starts at 1 because the text is passed
    // as a C string, which a zero byte would end.
    for (int lead = 0; lead < 256; lead += 1) {
        for (int byte = 1; byte < 256; ++byte) {
            std::string text;
            if (lead)
                text.push_back(static_cast<char>(lead));
            text.push_back(static_cast<char>(byte));
            const std::string out = TRV_FormatJsonValue(text.c_str());
            // Text that comes back unchanged from the UTF-8 conversion is taken as valid already.
            ASSERT_EQ(TRV_MakeDisplayUtf8(out.c_str()), out) << lead << " " << byte;
            for (size_t i = 0; i < out.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(out[i]);
                ASSERT_GE(c, 0x20) << lead << " " << byte;
                ASSERT_NE(c, '"') << lead << " " << byte;
                if (c == '\\') {
                    // A backslash at the very end would be half an escape, and the next line reads
                    // the byte after it.
                    ASSERT_LT(i + 1, out.size());
                    const char next = out[i + 1];
                    ASSERT_NE(std::string("\"\\/bfnrtu").find(next), std::string::npos);
                    i += next == 'u' ? 5 : 1;
                }
            }
        }
    }
}
