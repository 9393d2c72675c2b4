/*
 * Copies, compares, tokenizes, parses and formats text, with case and blank tests that know only
 * ASCII and ignore the locale. The three token functions differ only in the separator test they
 * pass to one shared tokenizer, and the caller's position carries the scan from call to call.
 * Apart from the tokenizer, the functions that fill a caller's buffer refuse a null buffer or a
 * zero capacity. A 0 from the copying and number-formatting functions can also mean that the text
 * was cut, while cut tokens and short names still give 1.
 */
#include "text/TRV_String.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The terminator is not a blank, so the loops that skip blanks stop at the end of the text.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Shared tokenizer: isSeparator decides which characters separate tokens.
template <typename Pred>
int GetToken(const char* text, uint32_t* position, char* token, uint32_t capacity,
             Pred isSeparator)
{
    // Emptied before any return, so the caller never reads an old token after a 0.
    if (token && capacity > 0)
        token[0] = '\0';
    if (!text || !position)
        return 0;
    size_t length = strlen(text);
    size_t pos = *position;
    // A position beyond the end is pulled back to the end, where later calls keep giving 0.
    if (pos >= length) {
        if (pos > length)
            *position = static_cast<uint32_t>(length);
        return 0;
    }
    // Skipping a whole run of separators means there are no empty tokens: "a,,b" split at ','
    // gives "a" with the position at 1, then "b" with the position at 4, then 0.
    while (pos < length && isSeparator(text[pos]))
        ++pos;
    if (pos >= length) {
        *position = static_cast<uint32_t>(pos);
        return 0;
    }
    size_t start = pos;
    while (pos < length && !isSeparator(text[pos]))
        ++pos;
    if (token && capacity > 0) {
        size_t n = pos - start;
        // A token too long for the buffer is cut, but the position still moves past all of it, so
        // its rest does not come back as the next token.
        if (n > capacity - 1)
            n = capacity - 1;
        memcpy(token, text + start, n);
        token[n] = '\0';
    }
    *position = static_cast<uint32_t>(pos);
    return 1;
}

}  // namespace

int TRV_StrnCpy(char* destination, const char* source, uint32_t capacity)
{
    if (!destination || capacity == 0)
        return 0;
    if (!source) {
        destination[0] = '\0';
        return 1;
    }
    // Reads at most capacity bytes of the source, so a longer source need not be terminated within
    // them. memmove below allows the two buffers to overlap.
    size_t length = strnlen(source, capacity);
    if (length < capacity) {
        memmove(destination, source, length + 1);
        return 1;
    }
    // With capacity 4, "abcd" arrives here: "abc" is stored and 0 reports the cut.
    memmove(destination, source, capacity - 1);
    destination[capacity - 1] = '\0';
    return 0;
}

int TRV_StrCopyToUpper(const char* text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (!text) {
        buffer[0] = '\0';
        return 1;
    }
    uint32_t i = 0;
    for (; text[i] && i < capacity - 1; ++i)
        buffer[i] = ToUpperAscii(text[i]);
    buffer[i] = '\0';
    // The loop ends at the terminator or at a full buffer; only the first means that everything
    // was copied.
    return text[i] == '\0' ? 1 : 0;
}

int TRV_StrCopyToLower(const char* text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (!text) {
        buffer[0] = '\0';
        return 1;
    }
    uint32_t i = 0;
    for (; text[i] && i < capacity - 1; ++i)
        buffer[i] = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    buffer[i] = '\0';
    return text[i] == '\0' ? 1 : 0;
}

// Gives 1 for equal texts and 0 otherwise, the reverse of strcmp's zero for equality. Null counts
// as an empty text.
int TRV_StrCompareNoCase(const char* text1, const char* text2)
{
    const char* a = text1 ? text1 : "";
    const char* b = text2 ? text2 : "";
    for (; *a && *b; ++a, ++b) {
        if (ToUpperAscii(*a) != ToUpperAscii(*b))
            return 0;
    }
    // At least one text has ended here, so the two are equal only if both have.
    return *a == *b ? 1 : 0;
}

int TRV_ReverseStringEx(const char* text, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    if (!text) {
        buffer[0] = '\0';
        return 1;
    }
    size_t size = strlen(text);
    // A short buffer keeps the end of the text, which comes first when reversed: "abcdef" with
    // length 4 gives "fed" and 0.
    size_t n = size < length ? size : length - 1;
    for (size_t i = 0; i < n; ++i)
        buffer[i] = text[size - 1 - i];
    buffer[n] = '\0';
    return n == size ? 1 : 0;
}

int TRV_GetToken1(const char* text, uint32_t* position, char* token, uint32_t capacity)
{
    return GetToken(text, position, token, capacity, IsBlank);
}

int TRV_GetToken2(const char* text, uint32_t* position, char* token, uint32_t capacity,
                  char separator)
{
    return GetToken(text, position, token, capacity,
                    [separator](char c) { return c == separator; });
}

int TRV_GetToken3(const char* text, uint32_t* position, char* token, uint32_t capacity,
                  const char* separators)
{
    // Without separators the whole rest of the text is one token.
    const char* set = separators ? separators : "";
    // strchr also finds the set's own terminator, hence the separate test for a zero character.
    return GetToken(text, position, token, capacity,
                    [set](char c) { return c != '\0' && strchr(set, c) != nullptr; });
}

// Lenient: it stops at the first character that is not a digit, gives 0 when there are no digits,
// and saturates at UINT64_MAX.
uint64_t TRV_AtoUint64(const char* text)
{
    if (!text)
        return 0;
    while (IsBlank(*text))
        ++text;
    if (*text == '+')
        ++text;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        uint64_t digit = static_cast<uint64_t>(*text - '0');
        // Tests before multiplying, because the product could wrap. After 1844674407370955161 a
        // digit 5 still fits and gives exactly UINT64_MAX, while a 6 saturates.
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// Strict: signs are refused, only blanks may surround the digits, and *value is written only on
// success.
int TRV_ParseUnsigned(const char* text, uint64_t max, uint64_t* value)
{
    if (!text || !value)
        return 0;
    while (IsBlank(*text))
        ++text;
    if (*text < '0' || *text > '9')
        return 0;
    uint64_t number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        // The first test keeps max - digit from wrapping when max is below 9. With max 255, "256"
        // fails at its last digit, since 25 > (255 - 6) / 10 = 24, while "255" passes.
        if (digit > max || number > (max - digit) / 10)
            return 0;
        number = number * 10 + digit;
    }
    while (IsBlank(*text))
        ++text;
    if (*text)
        return 0;
    *value = number;
    return 1;
}

int TRV_FormatSize(uint64_t bytes, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
    int written;
    if (bytes < 1024) {
        written = snprintf(buffer, capacity, "%" PRIu64 " %s", bytes, bytes == 1 ? "Byte" : "Bytes");
    } else {
        double value = static_cast<double>(bytes) / 1024.0;
        size_t unit = 0;
        // Move up while the value would print as 1024.00 or more, so that a
        // text never reads "1024.00 KB".
        while (unit + 1 < sizeof(kUnits) / sizeof(kUnits[0]) && value >= 1023.995) {
            // 1048571 bytes are about 1023.9951 KB and so become "1.00 MB"; one byte less stays
            // "1023.99 KB". PB is the last unit, so larger values just grow there.
            value /= 1024.0;
            ++unit;
        }
        written = snprintf(buffer, capacity, "%.2f %s", value, kUnits[unit]);
    }
    // snprintf returns the length it needed without the terminator, so a result equal to the
    // capacity already means a cut.
    return (written >= 0 && static_cast<uint32_t>(written) < capacity) ? 1 : 0;
}

int TRV_FormatCount(uint64_t count, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    char digits[32];
    const int length = snprintf(digits, sizeof(digits), "%" PRIu64, count);
    std::string text;
    for (int i = 0; i < length; ++i) {
        // A comma goes where the digits still to come are a multiple of three: 1234567 gets one at
        // i = 1 and i = 4, giving "1,234,567". The test i > 0 prevents a leading comma in 123456.
        if (i > 0 && (length - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return TRV_StrnCpy(buffer, text.c_str(), capacity);
}

// The value is printed as it is, not scaled: 0.5 gives "0.50%".
int TRV_FormatPercent(double percent, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    int written = snprintf(buffer, capacity, "%.2f%%", percent);
    return (written >= 0 && static_cast<uint32_t>(written) < capacity) ? 1 : 0;
}

int TRV_BuildShortName(const char* text, uint32_t maxLength, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (!text)
        text = "";
    // From here on maxLength plus the terminator fits the buffer, which the copies below rely on.
    if (maxLength > capacity - 1)
        maxLength = capacity - 1;
    size_t length = strlen(text);
    if (length <= maxLength) {
        memcpy(buffer, text, length + 1);
        return 1;
    }
    static const char kEllipsis[] = "...";
    const size_t dots = sizeof(kEllipsis) - 1;
    if (maxLength <= dots + 1) {
        // No room for both ends: the beginning alone.
        size_t head = maxLength;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. If the first byte left out
        // is one, the cut would split that character, so it moves back.
        while (head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80)
            --head;
        memcpy(buffer, text, head);
        buffer[head] = '\0';
        return 1;
    }
    // With maxLength 10, seven bytes are left for text, three for the head and four for the tail:
    // "abcdefghijklmno" becomes "abc...lmno".
    size_t room = maxLength - dots;
    size_t head = room / 2;
    size_t tail = room - head;
    // Move the cuts back onto character starts.
    while (head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80)
        --head;
    size_t tailStart = length - tail;
    // The tail's cut moves forward, which can only shorten the result, so maxLength still holds.
    while (tailStart < length && (static_cast<unsigned char>(text[tailStart]) & 0xC0) == 0x80)
        ++tailStart;
    memcpy(buffer, text, head);
    memcpy(buffer + head, kEllipsis, dots);
    // The extra byte copies the terminator along with the tail.
    memcpy(buffer + head + dots, text + tailStart, length - tailStart + 1);
    return 1;
}

std::string TRV_FormatStringV(const char* format, va_list args)
{
    std::string text;
    if (!format)
        return text;
    va_list measure;
    // The measuring pass uses up the list it is given, so it gets a copy and args stays fresh for
    // the real pass. Afterwards args is spent, and the caller still has to end it.
    va_copy(measure, args);
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error and an empty result both give an empty string.
    if (length <= 0)
        return text;
    // Makes room for the terminator vsnprintf writes; the second resize drops it from the string
    // again.
    text.resize(static_cast<size_t>(length) + 1);
    vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string TRV_FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = TRV_FormatStringV(format, args);
    va_end(args);
    return text;
}
