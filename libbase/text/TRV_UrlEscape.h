// Escapes for texts placed inside URLs and inside script strings of web
// pages: the query value of a link ("cid=" a number is safe, a name is not),
// the reading of a request's query and form values, and a text written into
// a JavaScript string literal (which itself sits in an HTML attribute, so
// the result is also free of quotes and markup). Free functions, any thread.
#pragma once

#include <string>

// Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX.
std::string TRV_UrlEncode(const char* text);
// Undoes %XX (a malformed escape is kept as it stands) and, with plusAsSpace
// (form and query values), turns '+' into a blank. A decoded NUL ends the
// text: it is dropped with everything after it, so that no name can be cut
// short later by a C string.
std::string TRV_UrlDecode(const char* text, bool plusAsSpace);
// The text for a JavaScript string literal in either quote: every byte that
// is not a letter, a digit, a blank or one of , . _ - / : as \xNN (UTF-8
// bytes of 0x80 and above included, which JavaScript reads back as Latin-1
// code units; the callers only write URLs and names of the ASCII range).
std::string TRV_ScriptStringEscape(const char* text);
