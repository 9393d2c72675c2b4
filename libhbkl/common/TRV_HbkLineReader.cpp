/*
 * Takes decimal numbers off the front of a line, token by token, and hands out what follows them
 * as the name. The methods share m_Position, which moves forward only, so numbers must be read in
 * the order they were written and GetRest called after them.
 */
#include "common/TRV_HbkLineReader.h"

#include "core/TRV_Types.h"
#include "text/TRV_String.h"

namespace {

// Digits only, within the limit; false for anything else.
bool ParseDecimal(const char* text, uint64_t limit, uint64_t* value)
{
    if (!*text)
        return false;
    uint64_t result = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tested before multiplying, so the sum cannot wrap. With limit 4294967295 and result
        // 429496729, digit 5 passes and digit 6 is refused.
        if (result > (limit - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

}  // namespace

TRV_HbkLineReader::TRV_HbkLineReader(const char* line) : m_Line(line ? line : ""), m_Position(0) {}

int TRV_HbkLineReader::NextToken(char* token, uint32_t capacity)
{
    return TRV_GetToken1(m_Line, &m_Position, token, capacity);
}

int TRV_HbkLineReader::GetUInt32(uint32_t* value)
{
    char token[TRV_MAX_NAME];
    if (!NextToken(token, sizeof(token)))
        return 0;
    uint64_t number = 0;
    if (token[0] == '-') {
        // The limit admits -2147483648; unsigned subtraction then turns "-1" into 0xFFFFFFFF.
        if (!ParseDecimal(token + 1, 0x80000000u, &number))
            return 0;
        *value = static_cast<uint32_t>(0u - static_cast<uint32_t>(number));
        return 1;
    }
    if (!ParseDecimal(token, 0xFFFFFFFFu, &number))
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

int TRV_HbkLineReader::GetUInt64(uint64_t* value)
{
    char token[TRV_MAX_NAME];
    if (!NextToken(token, sizeof(token)))
        return 0;
    uint64_t number = 0;
    if (!ParseDecimal(token, UINT64_MAX, &number))
        return 0;
    *value = number;
    return 1;
}

const char* TRV_HbkLineReader::GetRest() const
{
    // Before the first token there is no separating blank to skip.
    if (m_Position == 0)
        return m_Line;
    const char* rest = m_Line + m_Position;
    return *rest ? rest + 1 : rest;
}
