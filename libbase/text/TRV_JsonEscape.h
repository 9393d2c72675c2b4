// The JSON string form of the system: every text written into a JSON
// document (names, titles, paths, values) passes through it, so that the
// document stays valid JSON whatever bytes a name holds. Free functions,
// any thread.
#pragma once

#include <string>

// The text as the inside of a JSON string (without the enclosing quotes):
// '"' and '\' are escaped with a backslash; the control characters U+0000 to
// U+001F as \b \f \n \r \t or \u00XX; DEL and the line and paragraph
// separators U+2028 and U+2029 as \u escapes, so that the document is also
// safe to embed in a script. Bytes that do not form UTF-8 (a Linux file
// name may hold any byte) become U+FFFD, the replacement character; other
// UTF-8 text is kept as it is. A null text gives "".
std::string TRV_FormatJsonValue(const char* text);

// A member name: the same escape, the name kept as written (so that names
// that differ only in case or blanks stay two members).
std::string TRV_FormatJsonName(const char* text);
