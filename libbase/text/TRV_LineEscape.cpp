/*
 * Turns a text into a one-line form and back; reading accepts \' whatever the quote flag was when
 * writing.
 */
#include "text/TRV_LineEscape.h"

void TRV_LineEscape(std::string* out, const char* text, bool quote)
{
    for (const char* p = text; p && *p; ++p) {
        switch (*p) {
        // Doubling the backslash keeps a typed \n, written as \\n, apart from a real line feed.
        case '\\': *out += "\\\\"; break;
        case '\n': *out += "\\n"; break;
        case '\r': *out += "\\r"; break;
        case '\'':
            *out += quote ? "\\'" : "'";
            break;
        default: *out += *p; break;
        }
    }
}

// The caller checks for the end of the text first: a NUL here counts as a character and the cursor
// moves past it. On false the cursor stays at the backslash.
bool TRV_LineUnescapeChar(const char** cursor, char* out)
{
    const char* p = *cursor;
    if (*p != '\\') {
        *out = *p;
        *cursor = p + 1;
        return true;
    }
    switch (p[1]) {
    case '\\': *out = '\\'; break;
    case 'n': *out = '\n'; break;
    case 'r': *out = '\r'; break;
    case '\'': *out = '\''; break;
    default: return false;
    }
    *cursor = p + 2;
    return true;
}

bool TRV_LineUnescape(const char* text, std::string* out)
{
    out->clear();
    for (const char* p = text; p && *p;) {
        char c = 0;
        if (!TRV_LineUnescapeChar(&p, &c))
            return false;
        *out += c;
    }
    return true;
}
