#include "common/TRV_HbkText.h"

#include <cstring>

int TRV_HbkCopyText(char* field, uint32_t capacity, const char* text)
{
    if (!field || capacity == 0)
        return 0;
    const char* value = text ? text : "";
    size_t length = strlen(value);
    int fitted = length < capacity ? 1 : 0;
    if (!fitted) {
        length = capacity - 1;
        while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80)
            --length;
    }
    memmove(field, value, length);
    field[length] = '\0';
    return fitted;
}

int TRV_HbkCopyPath(char* field, uint32_t capacity, const char* path)
{
    if (!field || capacity == 0)
        return 0;
    const char* value = path ? path : "";
    size_t length = strlen(value);
    if (length >= capacity)
        return 0;
    memmove(field, value, length + 1);
    return 1;
}
