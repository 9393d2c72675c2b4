// The CSV field form of the system (RFC 4180): every text written as a field
// of a CSV line passes through it, so that a name holding the delimiter, a
// quote or a line break stays one field. Free functions, any thread.
#pragma once

#include <string>

// The text as one CSV field: unchanged when it holds none of the delimiter,
// '"', CR or LF; otherwise wrapped in double quotes with every inner '"'
// doubled. A null text gives "".
std::string TRV_CsvEscape(const char* text, char delimiter = ',');

// Appends the field form of the text to a line.
void TRV_CsvAppend(std::string& line, const char* text, char delimiter = ',');
