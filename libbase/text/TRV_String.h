// Text helpers of the platform layer: bounded copies, ASCII case helpers,
// tokenizers, number parsing and the human-readable size text. Plain
// functions on caller buffers; all are thread-safe.
//
// Conventions: a capacity counts the terminator; every output is always
// terminated when the capacity is at least 1. Functions that copy give 1
// when the whole text fitted and 0 when it was cut (the cut text is still
// written).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// Copies source into destination, at most capacity - 1 bytes, and
// terminates. 1 when the text fitted, 0 when it was truncated (or the
// capacity is 0). A null source copies the empty text.
int TRV_StrnCpy(char* destination, const char* source, uint32_t capacity);

// Copies text with the ASCII letters a-z turned into A-Z (other bytes, UTF-8
// sequences included, unchanged); bounded like TRV_StrnCpy.
int TRV_StrCopyToUpper(const char* text, char* buffer, uint32_t capacity);

// The same with the ASCII letters A-Z turned into a-z.
int TRV_StrCopyToLower(const char* text, char* buffer, uint32_t capacity);

// Non-zero when both texts are equal ignoring ASCII letter case, else 0.
// A null text is taken as the empty text.
int TRV_StrCompareNoCase(const char* text1, const char* text2);

// Writes the bytes of text in reverse order. When the buffer is too short
// it receives the reversal of the text's last (length - 1) bytes, which is
// what an "ends with" comparison of two reversed texts needs; 0 then.
// Bytes are reversed, not characters: reverse both sides of a comparison.
int TRV_ReverseStringEx(const char* text, char* buffer, uint32_t length);

// Tokenizers. *position is the byte offset in text where the search
// starts; separators in front of a token are skipped (so empty tokens are
// never produced), the token is copied into the buffer (cut to
// capacity - 1 bytes when longer, the whole token is still consumed) and
// *position is left on the character after the token: the separator that
// ended it, or the terminator. They give 1 for a token and 0 when none is
// left (the buffer is then empty).
//
// TRV_GetToken1: tokens separated by blanks (space, tab, CR, LF, VT, FF).
int TRV_GetToken1(const char* text, uint32_t* position, char* token, uint32_t capacity);
// TRV_GetToken2: tokens separated by one separator character.
int TRV_GetToken2(const char* text, uint32_t* position, char* token, uint32_t capacity,
                  char separator);
// TRV_GetToken3: tokens separated by any character of a separator set.
int TRV_GetToken3(const char* text, uint32_t* position, char* token, uint32_t capacity,
                  const char* separators);

// The unsigned decimal number at the start of text (leading blanks
// skipped, reading stops at the first non-digit); 0 for a null text or no
// digits; a value beyond 64 bits gives 0xFFFFFFFFFFFFFFFF.
uint64_t TRV_AtoUint64(const char* text);

// A whole unsigned decimal number as a person writes it: digits only, blanks
// around them allowed. 1 with *value set; 0 (value untouched) for a null or
// empty text, a sign, any other character, or a number above max.
int TRV_ParseUnsigned(const char* text, uint64_t max, uint64_t* value);

// A byte count as display text, in units of 1024:
//   below 1024         "%u Bytes"   ("1 Byte" for one)
//   KB, MB, GB, TB, PB "%.2f <unit>" e.g. "512.00 KB", "1.50 MB"; a value
//   that would print as 1024.00 moves up to the next unit
// Gives 1, or 0 when the buffer is too short (the text is then cut).
int TRV_FormatSize(uint64_t bytes, char* buffer, uint32_t capacity);

// A count as the windows show it: the decimal digits in groups of three
// ("1,234,567"). 1, or 0 when the buffer is too short (the text is then cut).
int TRV_FormatCount(uint64_t count, char* buffer, uint32_t capacity);

// A percentage as report texts show it: "%.2f%%" ("12.50%"). 1, or 0
// when the buffer is too short (the text is then cut).
int TRV_FormatPercent(double percent, char* buffer, uint32_t capacity);

// A text shortened for display to at most maxLength bytes: a longer text
// keeps its beginning and its end around "..." (cuts fall on UTF-8
// character boundaries); a shorter one is copied whole. Bounded by the
// capacity as well. 1, or 0 for a null buffer or capacity 0.
int TRV_BuildShortName(const char* text, uint32_t maxLength, char* buffer, uint32_t capacity);

// printf into a string of any length (nothing is cut); "" when the format
// cannot be applied.
std::string TRV_FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string TRV_FormatStringV(const char* format, va_list args);
