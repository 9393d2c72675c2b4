#include "text/TRV_Utf8.h"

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
