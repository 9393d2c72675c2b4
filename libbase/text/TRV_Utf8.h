// UTF-8 helpers for writers whose output format refuses bad text (PDF text
// drawn through a TrueType font, XLSX cell strings): repairing a byte string
// into valid, printable UTF-8 and cutting on character boundaries. Plain
// functions; thread-safe.
#pragma once

#include <cstddef>
#include <string>

// The text as valid UTF-8: every byte that does not start a well-formed
// sequence (overlong forms, surrogates and code points beyond U+10FFFF
// included) and every C0 control character and DEL becomes U+FFFD. A null
// text gives "".
std::string TRV_MakeDisplayUtf8(const char* text);

// The number of characters (code points) of a valid UTF-8 text.
size_t TRV_Utf8Length(const std::string& text);

// The byte length of the longest start of a valid UTF-8 text that holds at
// most maxChars characters.
size_t TRV_Utf8PrefixBytes(const std::string& text, size_t maxChars);
