/*
 * Gathers the parts of a page in strings and joins them only when Build runs, so the setters may
 * come in any order; scripts and body text keep the order they were added in. Build escapes the
 * title, style sheet and script values, but writes body tags and body text as given.
 */
#include "net/TRV_HttpPage.h"

#include <cstdarg>
#include <cstdio>

#include "xml/TRV_XmlEscape.h"

int TRV_HttpPage::OpenPage(const char* title)
{
    if (title && *title)
        m_Title = title;
    return 1;
}

void TRV_HttpPage::AddScript(const char* path, const char* type)
{
    m_Scripts.emplace_back(path ? path : "", type ? type : "text/javascript");
}

int TRV_HttpPage::AddString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the list it is given, so the measuring pass takes a copy and the writing
    // pass the original.
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return 0;
    }
    // One byte more for the terminating NUL, which the resize below drops: "abc" needs 4 bytes and
    // adds 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<size_t>(length));
    m_Body += text;
    return 1;
}

int TRV_HttpPage::AddText(const std::string& text)
{
    m_Body += text;
    return 1;
}

int TRV_HttpPage::RedirectTo(const char* address)
{
    m_Redirect = address ? address : "";
    return 1;
}

// A redirect leaves no trace in the result, so the caller has to look at GetRedirect first.
std::string TRV_HttpPage::Build() const
{
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>";
    out += TRV_FormatHtmlString(m_Title.c_str());
    out += "</title>";
    if (!m_StyleSheet.empty())
        out += "<link rel='stylesheet' type='text/css' href='" + TRV_FormatHtmlString(m_StyleSheet.c_str()) + "'>";
    for (const auto& [path, type] : m_Scripts)
        out += "<script type='" + TRV_FormatHtmlString(type.c_str()) + "' src='" +
               TRV_FormatHtmlString(path.c_str()) + "'></script>";
    out += "</head>\n<body";
    if (!m_BodyTags.empty())
        out += " " + m_BodyTags;
    out += ">\n";
    out += m_Body;
    out += "\n</body></html>\n";
    return out;
}
