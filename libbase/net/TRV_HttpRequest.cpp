/*
 * Looks fields up by walking the stored pairs in order, so the first match wins where one value is
 * returned. Posted names and cookies must match in case; header names need not.
 */
#include "net/TRV_HttpRequest.h"

#include <strings.h>

int TRV_HttpRequest::GetPostField(const char* name, std::string* value) const
{
    for (const auto& [field, text] : m_PostData)
        if (field == name) {
            // A null value just asks whether the field was posted; on 0 the caller's string is
            // unchanged.
            if (value)
                *value = text;
            return 1;
        }
    return 0;
}

std::vector<std::string> TRV_HttpRequest::GetPostValues(const char* name) const
{
    std::vector<std::string> values;
    for (const auto& [field, text] : m_PostData)
        if (field == name)
            values.push_back(text);
    return values;
}

std::string TRV_HttpRequest::GetHeader(const char* name) const
{
    for (const auto& [field, text] : m_Headers)
        if (strcasecmp(field.c_str(), name) == 0)
            return text;
    // A header sent with an empty value gives this same result.
    return std::string();
}

std::string TRV_HttpRequest::GetCookie(const char* name) const
{
    for (const auto& [field, text] : m_Cookies)
        if (field == name)
            return text;
    return std::string();
}
