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

// The byte length (1-4) of the well-formed UTF-8 sequence that starts at
// text[at], or 0 when the bytes there do not form one (overlong forms,
// surrogates, code points beyond U+10FFFF, a sequence cut by the end).
size_t TRV_Utf8SequenceLength(const char* text, size_t at, size_t size);

// The number of characters (code points) of a valid UTF-8 text.
size_t TRV_Utf8Length(const std::string& text);

// The byte length of the longest start of a valid UTF-8 text that holds at
// most maxChars characters.
size_t TRV_Utf8PrefixBytes(const std::string& text, size_t maxChars);

// The reversible escape of texts that must be valid UTF-8 where they are
// stored (a PostgreSQL text column refuses anything else) but come from the
// file system, where a name is any byte string (a Latin-1 "caf\xE9.txt").
// Every byte that does not belong to a well-formed UTF-8 sequence becomes
// the private-use character U+F700 + byte (U+F780 ... U+F7FF, three bytes
// EF 9E/9F xx); a text that holds one of these characters already has each
// of its three bytes escaped the same way, so that unescaping gives back
// exactly the bytes escaped. Valid UTF-8 without those characters (every
// ordinary name) is left as it is, so texts stored before read back the
// same. A null text gives "".
std::string TRV_Utf8EscapeBytes(const char* text);
// The same escape for documents whose text must be valid XML 1.0 (XML,
// HTML and XLSX reports): besides the bytes that form no UTF-8, each C0
// control character but tab, line feed and carriage return becomes U+F700 +
// byte (U+F700 ... U+F71F), and U+FFFE, U+FFFF and the escape characters
// themselves (U+F700 ... U+F71F, U+F780 ... U+F7FF) have each of their three
// bytes escaped: a name is kept whole, its bytes can be had back, and two
// names never read the same. A null text gives "".
std::string TRV_Utf8EscapeForMarkup(const char* text);
// Undoes TRV_Utf8EscapeBytes in place (the text only gets shorter): every
// U+F780 ... U+F7FF becomes its byte again. A null text is left.
void TRV_Utf8UnescapeBytes(char* text);
// The byte length of the longest start of a text whose escaped form holds
// at most maxChars characters, never inside a well-formed sequence.
size_t TRV_Utf8EscapedPrefixBytes(const char* text, size_t maxChars);
