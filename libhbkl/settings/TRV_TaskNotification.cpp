#include "settings/TRV_TaskNotification.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "xml/TRV_XmlEscape.h"

namespace {

const char* ColourOf(uint32_t iconCode)
{
    switch (iconCode) {
    case 1:
        return "#2e7d32";
    case 4:
        return "#ef6c00";
    case 5:
        return "#c62828";
    default:
        return "#1565c0";
    }
}

} // namespace

TRV_TaskNotification::TRV_TaskNotification()
{
    SetObjectValid(1);
}

int TRV_TaskNotification::Open(const char* title, uint32_t format, uint32_t iconCode)
{
    if (m_Open)
        return 0;
    m_Open = 1;
    m_Format = format;
    const char* text = title ? title : "";
    if (m_Format != 0)
        return m_Text.AddString(text) && m_Text.AddString("");
    const std::string escaped = TRV_FormatHtmlString(text);
    return m_Text.AddString("<html><head><meta charset=\"utf-8\"></head><body>") &&
           m_Text.AddStringEx("<h2 style=\"color:%s\">%s</h2>", ColourOf(iconCode), escaped.c_str());
}

int TRV_TaskNotification::AddSummary(const TRV_ConfigObj* results)
{
    if (!m_Open || m_Closed || !results)
        return 0;
    if (m_Format == 0 && !m_Text.AddString("<h3>Summary</h3><table border=\"1\" cellpadding=\"3\">"))
        return 0;
    if (m_Format != 0 && !m_Text.AddString("Summary"))
        return 0;
    for (uint32_t index = 0; index < results->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(index, &field) || !field)
            continue;
        const char* name = field->GetName() ? field->GetName() : "";
        const char* value = field->GetValue() ? field->GetValue() : "";
        int added = 0;
        if (m_Format == 0) {
            const std::string escapedName = TRV_FormatHtmlString(name);
            const std::string escapedValue = TRV_FormatHtmlString(value);
            added = m_Text.AddStringEx("<tr><td>%s</td><td>%s</td></tr>", escapedName.c_str(), escapedValue.c_str());
        } else {
            added = m_Text.AddStringEx("%-17s %s", (std::string(name) + ":").c_str(), value);
        }
        if (!added)
            return 0;
    }
    return m_Format == 0 ? m_Text.AddString("</table>") : m_Text.AddString("");
}

int TRV_TaskNotification::Close()
{
    if (!m_Open || m_Closed)
        return 0;
    m_Closed = 1;
    return m_Format == 0 ? m_Text.AddString("</body></html>") : 1;
}
