// Reads one line of a stored text form from the left: blank-separated
// decimal numbers first, then a name, which is the rest of the line after
// the single blank that writers put in front of it ("%lu %s"), so a name may
// begin or end with blanks. Works on the caller's text, which must outlive
// the reader. One thread; plain helper of the report text forms.
#pragma once

#include <cstdint>

class TRV_HbkLineReader {
public:
    explicit TRV_HbkLineReader(const char* line);

    // The next blank-separated token as a decimal number. A number written
    // signed ("%ld", "-1") is taken as its 32-bit pattern. 0 when no token
    // is left or the token is not a number of that width (the position is
    // then past the token).
    int GetUInt32(uint32_t* value);
    int GetUInt64(uint64_t* value);
    // The rest of the line after the last token read and the one blank that
    // follows it; "" when the line ends there.
    const char* GetRest() const;

private:
    int NextToken(char* token, uint32_t capacity);

    const char* m_Line;
    uint32_t m_Position;
};
