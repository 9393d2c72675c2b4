#include "text/TRV_Utf8.h"

#include <algorithm>
#include <cstring>

#include <cstdint>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at text[i] (1-4), or 0 when the bytes
// there are not one.
size_t SequenceLength(const unsigned char* text, size_t i, size_t size)
{
    const unsigned char lead = text[i];
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint32_t codePoint = 0;
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((text[i + k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (text[i + k] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

size_t TRV_Utf8SequenceLength(const char* text, size_t at, size_t size)
{
    if (!text || at >= size)
        return 0;
    return SequenceLength(reinterpret_cast<const unsigned char*>(text), at, size);
}

std::string TRV_MakeDisplayUtf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t size = 0;
    while (bytes[size])
        ++size;
    out.reserve(size);
    for (size_t i = 0; i < size;) {
        const size_t length = SequenceLength(bytes, i, size);
        if (length == 0 || (length == 1 && (bytes[i] < 0x20 || bytes[i] == 0x7F))) {
            out += kReplacement;
            ++i;
            continue;
        }
        out.append(text + i, length);
        i += length;
    }
    return out;
}

size_t TRV_Utf8Length(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

size_t TRV_Utf8PrefixBytes(const std::string& text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars)
                return i;
            ++chars;
        }
    }
    return text.size();
}

namespace {

// First byte of every escape character, and the range of its second byte.
constexpr unsigned char kEscapeLead = 0xEF;
constexpr unsigned char kEscapeLow = 0x9E;
constexpr unsigned char kEscapeHigh = 0x9F;

// 1 when the well-formed three-byte sequence at p is an escape character.
bool IsEscapeCharacter(const unsigned char* p)
{
    return p[0] == kEscapeLead && (p[1] == kEscapeLow || p[1] == kEscapeHigh) && (p[2] & 0xC0) == 0x80;
}

void AppendEscaped(std::string* out, unsigned char byte)
{
    // U+F700 + byte: EF, 0x80 | (code >> 6 & 0x3F), 0x80 | (code & 0x3F).
    const uint32_t code = 0xF700u + byte;
    out->push_back(static_cast<char>(kEscapeLead));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

// Characters of the escaped form of the sequence of `length` bytes at p
// (length 0: one stray byte).
size_t EscapedCharacters(const unsigned char* p, size_t length)
{
    if (length == 0)
        return 1;
    return length == 3 && IsEscapeCharacter(p) ? 3 : 1;
}

}  // namespace

namespace {

// The reversible escape; markup: also the control characters, U+FFFE,
// U+FFFF and U+F700 ... U+F71F (TRV_Utf8EscapeForMarkup).
std::string EscapeBytes(const char* text, bool markup)
{
    std::string out;
    if (!text)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t size = strlen(text);
    if (!markup && std::all_of(bytes, bytes + size, [](unsigned char c) { return c < 0x80; }))
        return std::string(text, size);
    out.reserve(size + 8);
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            if (markup && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                AppendEscaped(&out, c);
            else
                out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const size_t length = SequenceLength(bytes, i, size);
        // An escape character already in the text goes byte by byte, so
        // that every byte can be had back; so do, in markup, U+FFFE and
        // U+FFFF, which no XML document holds.
        bool byBytes = length == 3 && IsEscapeCharacter(bytes + i);
        if (markup && length == 3 && c == kEscapeLead)
            byBytes = byBytes || (bytes[i + 1] == 0xBF && bytes[i + 2] >= 0xBE) ||
                      (bytes[i + 1] == 0x9C && bytes[i + 2] < 0xA0);
        if (length == 0) {
            AppendEscaped(&out, c);
            ++i;
        } else if (byBytes) {
            for (size_t k = 0; k < 3; ++k)
                AppendEscaped(&out, bytes[i + k]);
            i += 3;
        } else {
            out.append(text + i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace

std::string TRV_Utf8EscapeBytes(const char* text)
{
    return EscapeBytes(text, false);
}

std::string TRV_Utf8EscapeForMarkup(const char* text)
{
    return EscapeBytes(text, true);
}

void TRV_Utf8UnescapeBytes(char* text)
{
    if (!text)
        return;
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    size_t read = 0;
    size_t write = 0;
    while (bytes[read]) {
        if (bytes[read] == kEscapeLead && bytes[read + 1] && bytes[read + 2] && IsEscapeCharacter(bytes + read)) {
            const uint32_t code = 0xF000u | ((bytes[read + 1] & 0x3Fu) << 6) | (bytes[read + 2] & 0x3Fu);
            bytes[write++] = static_cast<unsigned char>(code - 0xF700u);
            read += 3;
            continue;
        }
        bytes[write++] = bytes[read++];
    }
    bytes[write] = 0;
}

size_t TRV_Utf8EscapedPrefixBytes(const char* text, size_t maxChars)
{
    if (!text)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t size = 0;
    while (bytes[size])
        ++size;
    size_t chars = 0;
    size_t i = 0;
    while (i < size) {
        const size_t length = SequenceLength(bytes, i, size);
        const size_t cost = EscapedCharacters(bytes + i, length);
        if (chars + cost > maxChars)
            break;
        chars += cost;
        i += length ? length : 1;
    }
    return i;
}
