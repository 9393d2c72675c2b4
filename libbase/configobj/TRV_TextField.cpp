/*
 * Both setters measure the text first and copy it with its terminator only when it is shorter than
 * the capacity; they differ in what an overlong text leaves in the field.
 */
#include "configobj/TRV_TextField.h"

#include <cinttypes>
#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"

int TRV_SetTextField(char* field, uint32_t capacity, const char* text, const char* where)
{
    if (!field || capacity == 0)
        return 0;
    if (!text)
        text = "";
    size_t length = strlen(text);
    if (length < capacity) {
        // memmove, since the text may overlap the field.
        memmove(field, text, length + 1);
        return 1;
    }
    // text[cut] is the first byte dropped, so the cut moves back while that is a continuation
    // byte: capacity 8, six letters and a two-byte character give 7, then 6.
    size_t cut = capacity - 1;
    // Never leave half a UTF-8 sequence at the end.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    memmove(field, text, cut);
    field[cut] = '\0';
    TRV_REPORT(TRV_LEVEL_WARNING, "%s: text cut to %" PRIu32 " bytes - %s", where ? where : "",
               static_cast<uint32_t>(cut), field);
    return 0;
}

int TRV_SetPathField(char* field, uint32_t capacity, const char* path, const char* where)
{
    if (!field || capacity == 0)
        return 0;
    if (!path)
        path = "";
    size_t length = strlen(path);
    if (length < capacity) {
        memmove(field, path, length + 1);
        return 1;
    }
    field[0] = '\0';
    // Quotes at most 256 bytes, as the path can be any length.
    TRV_REPORT(TRV_LEVEL_WARNING, "%s: path too long, refused (ERR:%" PRIu32 ") - %.256s...",
               where ? where : "", TRV_ERR_PATH_TOO_LONG, path);
    return 0;
}
