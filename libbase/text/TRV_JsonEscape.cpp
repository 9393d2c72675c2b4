/*
 * Escapes text for JSON strings in one pass: ASCII bytes are handled one at a time, higher ones by
 * the UTF-8 sequence that TRV_Utf8SequenceLength measures. Names and values take the same path.
 */
#include "text/TRV_JsonEscape.h"

#include <cstdio>
#include <cstring>

#include "text/TRV_Utf8.h"

namespace {

void AppendUnicodeEscape(std::string& out, unsigned code)
{
    // Backslash, u, four hex digits and the NUL take 7 bytes; the codes passed here reach at most
    // 0x2029, so four digits are enough.
    char escape[8];
    snprintf(escape, sizeof(escape), "\\u%04x", code);
    out += escape;
}

}  // namespace

std::string TRV_FormatJsonValue(const char* text)
{
    std::string out;
    if (!text)
        return out;
    const size_t size = strlen(text);
    out.reserve(size + 8);
    for (size_t i = 0; i < size;) {
        // Without the cast a byte above 0x7F would be negative where char is signed, and would
        // pass for ASCII below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendUnicodeEscape(out, c);
                else
                    out += static_cast<char>(c);
                break;
            }
            ++i;
            continue;
        }
        const size_t length = TRV_Utf8SequenceLength(text, i, size);
        if (!length) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        // U+2028 and U+2029 (E2 80 A8, E2 80 A9).
        if (length == 3 && c == 0xE2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            AppendUnicodeEscape(out, 0x2000u + 0x28u + (static_cast<unsigned char>(text[i + 2]) - 0xA8u));
        } else {
            out.append(text + i, length);
        }
        i += length;
    }
    return out;
}

std::string TRV_FormatJsonName(const char* text)
{
    return TRV_FormatJsonValue(text);
}
