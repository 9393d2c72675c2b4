/*
 * Turns text into forms that can stand in markup. EscapeOf decides for a single byte, and the
 * string, bounded and document forms loop over it, each with its own handling of the bytes it
 * keeps. The document forms first pass the text through TRV_Utf8EscapeForMarkup and differ only in
 * how they write the apostrophe. TRV_XmlElementName is separate: it replaces bytes instead of
 * escaping them, so its result cannot be turned back.
 */
#include "xml/TRV_XmlEscape.h"

#include <cstdio>
#include <cstring>

#include "text/TRV_Utf8.h"

namespace {

// The escaped form of the byte at p, or nullptr to keep the character;
// small holds numeric references.
const char* EscapeOf(unsigned char c, char* small, size_t capacity)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        break;
    }
    // The longest reference is that of 0x7F, six characters and a terminator, which fits the
    // callers' eight-byte buffers. It stays in small only until the next one is written.
    if (c < 0x20 || c == 0x7F) {
        snprintf(small, capacity, "&#%u;", static_cast<unsigned>(c));
        return small;
    }
    return nullptr;
}

// Length of the UTF-8 character at p (1 for a stray byte), never beyond the
// terminator.
size_t CharLength(const unsigned char* p)
{
    size_t n = 1;
    if (*p >= 0xF0 && *p <= 0xF7)
        n = 4;
    else if (*p >= 0xE0)
        n = 3;
    else if (*p >= 0xC0)
        n = 2;
    size_t i = 1;
    // A terminator is no continuation byte, so a cut-off sequence ends the count: E2 82 followed
    // by 0 gives 2, not 3.
    while (i < n && (p[i] & 0xC0) == 0x80)
        ++i;
    return i;
}

std::string FormatDocumentString(const char* text, const char* apostrophe)
{
    std::string out;
    if (!text)
        return out;
    // What a document cannot hold is escaped reversibly first; what is left
    // is valid UTF-8 with tab, line feed and carriage return the only
    // control characters.
    const std::string valid = TRV_Utf8EscapeForMarkup(text);
    char small[8];
    for (const char ch : valid) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The apostrophe is tested ahead of EscapeOf, which would give the XML entity to HTML as
        // well.
        if (c >= 0x80)
            out += ch;
        else if (c == '\'')
            out += apostrophe;
        else if (const char* escaped = EscapeOf(c, small, sizeof(small)))
            out += escaped;
        else
            out += ch;
    }
    return out;
}

}  // namespace

std::string TRV_FormatXmlString(const char* text)
{
    return FormatDocumentString(text, "&apos;");
}

std::string TRV_FormatHtmlString(const char* text)
{
    return FormatDocumentString(text, "&#39;");
}

std::string TRV_XmlEscape(const char* text)
{
    std::string out;
    if (!text)
        return out;
    char small[8];
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const char* escaped = EscapeOf(*p, small, sizeof(small));
        if (escaped)
            out += escaped;
        else
            out += static_cast<char>(*p);
    }
    return out;
}

uint32_t TRV_XmlEscape(const char* text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = 0;
    if (!text)
        return 0;
    uint32_t length = 0;
    char small[8];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const char* escaped = EscapeOf(*p, small, sizeof(small));
        size_t n = escaped ? strlen(escaped) : CharLength(p);
        // One byte stays free for the terminator. With capacity 6, "a&" stops after "a", because 1
        // + 5 is more than 5; with capacity 7 it fits.
        if (length + n > capacity - 1)
            break;
        memcpy(buffer + length, escaped ? escaped : reinterpret_cast<const char*>(p), n);
        length += static_cast<uint32_t>(n);
        // An escape stands for one source byte, while a kept character moves on by all its bytes.
        p += escaped ? 1 : n;
    }
    buffer[length] = 0;
    return length;
}

std::string TRV_XmlElementName(const char* fieldName)
{
    std::string name;
    for (const char* p = fieldName ? fieldName : ""; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            name.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            name.push_back(c);
        else
            name.push_back('-');
    }
    // "2nd" becomes "field2nd" and an empty name becomes "field". Different names can meet: "A B"
    // and "a-b" both give "a-b".
    if (name.empty() || !((name[0] >= 'a' && name[0] <= 'z') || name[0] == '_'))
        name = "field" + name;
    return name;
}
