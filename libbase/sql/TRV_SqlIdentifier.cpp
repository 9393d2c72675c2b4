/*
 * Checks a name against the small set of characters allowed in built SQL names, and reduces free
 * text to that set.
 */
#include "sql/TRV_SqlIdentifier.h"

#include <cstring>

namespace {

bool IsIdentifierChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int TRV_SqlIsIdentifier(const char* name)
{
    if (!name || !*name)
        return 0;
    size_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        // The count is raised before it is compared, so 64 characters pass and the 65th is
        // refused.
        if (!IsIdentifierChar(*p) || ++length > TRV_SQL_MAX_IDENTIFIER)
            return 0;
    }
    return 1;
}

uint32_t TRV_SqlReduceIdentifier(const char* name, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = 0;
    if (!name)
        return 0;
    // One byte of the buffer is kept for the terminator: a capacity of 10 leaves room for 9
    // characters.
    uint32_t limit = capacity - 1 < TRV_SQL_MAX_IDENTIFIER ? capacity - 1 : TRV_SQL_MAX_IDENTIFIER;
    uint32_t length = 0;
    bool replacing = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p && length < limit; ++p) {
        unsigned char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (IsIdentifierChar(c)) {
            buffer[length++] = static_cast<char>(c);
            // Only replaced bytes merge: "A -- b" becomes "a_b", while "a_ b" becomes "a__b"
            // because its own '_' is kept.
            replacing = false;
        } else if (!replacing) {
            buffer[length++] = '_';
            replacing = true;
        }
    }
    buffer[length] = 0;
    return length;
}
