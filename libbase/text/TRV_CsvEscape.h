// The CSV field form of the system (RFC 4180): every text written as a field
// of a CSV line passes through it, so that a name holding the delimiter, a
// quote or a line break stays one field. Free functions, any thread.
#pragma once

#include <cstdint>
#include <string>

// The text as one CSV field: unchanged when it holds none of the delimiter,
// '"', CR or LF; otherwise wrapped in double quotes with every inner '"'
// doubled. Bytes that are not UTF-8 (a Latin-1 file name) are first written
// with the reversible escape of TRV_Utf8EscapeBytes (U+F780 ... U+F7FF, the
// report database's), so that every field is valid UTF-8 and
// TRV_Utf8UnescapeBytes gives the name's bytes back. A null text gives "".
std::string TRV_CsvEscape(const char* text, char delimiter = ',');

// Appends the field form of the text to a line.
void TRV_CsvAppend(std::string& line, const char* text, char delimiter = ',');

// The field form of a text cell taken from outside (a file or directory
// name, a path, an owner, a title): as TRV_CsvEscape, but a text starting
// with '=', '+', '-', '@', a tab or a CR gets an apostrophe in front first,
// so that a spreadsheet opening the file shows it as text instead of
// running it as a formula.
std::string TRV_CsvEscapeText(const char* text, char delimiter = ',');
void TRV_CsvAppendText(std::string& line, const char* text, char delimiter = ',');

// The field delimiter of a CSV delimiter setting (its low byte): a byte
// that cannot separate fields (none, the quote, a line break) means a
// comma, so that the file stays readable.
char TRV_CsvDelimiterOf(uint32_t setting);
