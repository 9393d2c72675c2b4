// The escape of a text kept in one field of a line-oriented file (a
// baseline's owner and path, a hash report's file name): a backslash,
// line feed and carriage return become "\\", "\n" and "\r", and with quote
// a single quote becomes "\'", so that any name (a newline in it, a quote in
// an owner) reads back as it was. Plain functions, any thread.
#pragma once

#include <string>

// Appends the escaped form of text to *out.
void TRV_LineEscape(std::string* out, const char* text, bool quote);
// Reads one character of the escaped form at *cursor into *out and moves
// the cursor past it; false at an escape this form does not have.
bool TRV_LineUnescapeChar(const char** cursor, char* out);
// The whole escaped text read back into *out; false at a bad escape.
bool TRV_LineUnescape(const char* text, std::string* out);
