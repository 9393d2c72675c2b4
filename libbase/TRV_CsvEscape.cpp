/*
 * Appends CSV fields straight to a line, copying plain text whole and going character by character
 * only when quoting is needed.
 */
#include "TRV_CsvEscape.h"

#include <cstring>

void TRV_CsvAppend(std::string& line, const char* text, char delimiter)
{
    if (!text)
        return;
    // The closing zero makes the array a C string, as strpbrk requires.
    const char specials[] = {delimiter, '"', '\r', '\n', '\0'};
    if (!strpbrk(text, specials)) {
        line += text;
        return;
    }
    // For example, a"b becomes "a""b".
    line += '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"')
            line += '"';
        line += *p;
    }
    line += '"';
}

std::string TRV_CsvEscape(const char* text, char delimiter)
{
    std::string field;
    TRV_CsvAppend(field, text, delimiter);
    return field;
}
