#include "config/TRV_HbkBookmark.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "xml/TRV_XmlExporter.h"

TRV_HbkBookmark::TRV_HbkBookmark()
{
    SetObjectValid(1);
}

TRV_HbkBookmark::~TRV_HbkBookmark() = default;

int TRV_HbkBookmark::SetName(const char* name)
{
    return TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_HbkBookmark::SetName");
}

int TRV_HbkBookmark::SetShortcut(const char* shortcut)
{
    return TRV_SetTextField(m_Shortcut, sizeof(m_Shortcut), shortcut, "TRV_HbkBookmark::SetShortcut");
}

int TRV_HbkBookmark::SetAddress(const char* address)
{
    return TRV_SetPathField(m_Address, sizeof(m_Address), address, "TRV_HbkBookmark::SetAddress");
}

int TRV_HbkBookmark::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return object->AddField("Id", m_Id, 0) && object->AddField("Type", m_Type, 0) &&
                   object->AddField("Name", m_Name, 0) && object->AddField("Address", m_Address, 0) &&
                   object->AddField("Shortcut", m_Shortcut, 0)
               ? 1
               : 0;
}

int TRV_HbkBookmark::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("Id", &m_Id);
    object->GetField("Type", &m_Type);
    std::string text;
    if (object->GetField("Name", &text))
        SetName(text.c_str());
    if (object->GetField("Address", &text) && !SetAddress(text.c_str()))
        return 0;
    if (object->GetField("Shortcut", &text))
        SetShortcut(text.c_str());
    return 1;
}

int TRV_HbkBookmark::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (m_Type == TRV_BOOKMARK_SEPARATOR)
        return exporter->AddEmptyElement(level, "separator");
    if (m_Shortcut[0])
        return exporter->AddElement(level, "bookmark", m_Address, {{"name", m_Name}, {"shortcut", m_Shortcut}});
    return exporter->AddElement(level, "bookmark", m_Address, {{"name", m_Name}});
}
