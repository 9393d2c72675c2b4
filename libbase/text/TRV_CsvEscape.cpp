/*
 * Builds CSV fields by appending to a caller's line; the delimiters between fields are left to the
 * caller. The text variants only add an apostrophe where needed and then share TRV_CsvAppend's
 * quoting.
 */
#include "text/TRV_CsvEscape.h"

#include <cstring>

#include "text/TRV_Utf8.h"

void TRV_CsvAppend(std::string& line, const char* raw, char delimiter)
{
    if (!raw)
        return;
    // A name that is not UTF-8 is written with the report database's
    // reversible escape, so that the file is valid UTF-8 and the bytes can
    // be had back.
    const std::string escaped = TRV_Utf8EscapeBytes(raw);
    const char* text = escaped.c_str();
    const char specials[] = {delimiter, '"', '\r', '\n', '\0'};
    if (!strpbrk(text, specials)) {
        line += text;
        return;
    }
    // With a comma as delimiter, a"b,c becomes "a""b,c".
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

void TRV_CsvAppendText(std::string& line, const char* text, char delimiter)
{
    if (!text)
        return;
    // strchr also finds the terminating NUL, so without the test of *text an empty cell would get
    // an apostrophe. The apostrophe goes in before the quoting and so lands inside the quotes:
    // -a,b becomes "'-a,b".
    if (*text && strchr("=+-@\t\r", *text)) {
        std::string defused = "'";
        defused += text;
        TRV_CsvAppend(line, defused.c_str(), delimiter);
        return;
    }
    TRV_CsvAppend(line, text, delimiter);
}

std::string TRV_CsvEscapeText(const char* text, char delimiter)
{
    std::string field;
    TRV_CsvAppendText(field, text, delimiter);
    return field;
}

char TRV_CsvDelimiterOf(uint32_t setting)
{
    const char delimiter = static_cast<char>(setting & 0xFF);
    if (delimiter == '\0' || delimiter == '"' || delimiter == '\r' || delimiter == '\n')
        return ',';
    return delimiter;
}
