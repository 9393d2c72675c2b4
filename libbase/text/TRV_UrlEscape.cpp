/*
 * Percent-encodes and decodes URL text and escapes text for script strings, working byte by byte
 * and returning new strings. A null text gives an empty string.
 */
#include "text/TRV_UrlEscape.h"

#include <cctype>
#include <cstdio>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string TRV_UrlEncode(const char* text)
{
    std::string out;
    if (!text)
        return out;
    static const char kHex[] = "0123456789ABCDEF";
    // Bytes must be unsigned: isalnum is undefined for negative values other than EOF, and the
    // shift below would give a negative index for bytes from 0x80 up.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (isalnum(*p) || *p == '-' || *p == '.' || *p == '_' || *p == '~') {
            out += static_cast<char>(*p);
        } else {
            out += '%';
            out += kHex[*p >> 4];
            out += kHex[*p & 15];
        }
    }
    return out;
}

std::string TRV_UrlDecode(const char* text, bool plusAsSpace)
{
    std::string out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '%') {
            const int high = HexValue(p[1]);
            // The second digit is read only after a valid first one, so a "%" at the end never
            // reads past the terminator. A malformed escape such as "%zz" is copied unchanged.
            const int low = high >= 0 ? HexValue(p[2]) : -1;
            if (high >= 0 && low >= 0) {
                c = static_cast<char>(high * 16 + low);
                p += 2;
                // An encoded zero byte ends the result: "a%00b" gives "a".
                if (c == '\0')
                    break;
            }
        } else if (c == '+' && plusAsSpace) {
            // Only a literal plus gets here; one decoded from "%2B" stays a plus.
            c = ' ';
        }
        out += c;
    }
    return out;
}

std::string TRV_ScriptStringEscape(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (isalnum(*p) || *p == ' ' || *p == ',' || *p == '.' || *p == '_' || *p == '-' || *p == '/' ||
            *p == ':') {
            out += static_cast<char>(*p);
        } else {
            char escape[8];
            // Quotes, backslashes, angle brackets and line breaks become a backslash, x and two
            // digits, such as \x22 for a double quote: five bytes with the terminator.
            snprintf(escape, sizeof(escape), "\\x%02X", *p);
            out += escape;
        }
    }
    return out;
}
