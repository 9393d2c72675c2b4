/*
 * Flattens a text to one line by remembering whether the last byte was a break: "a\r\n\r\nb"
 * becomes "a b".
 */
#include "text/TRV_MailHeader.h"

std::string TRV_MailHeaderText(const char* text)
{
    std::string out;
    if (!text)
        return out;
    bool inBreak = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (!inBreak)
                out += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        out += *p;
    }
    return out;
}
