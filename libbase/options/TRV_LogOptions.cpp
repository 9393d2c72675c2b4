#include "options/TRV_LogOptions.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* kMode = "Mode";
constexpr const char* kFormat = "Format";
constexpr const char* kHistory = "History";

// Reads a number field when present; false (reported) when it is malformed.
bool ReadNumber(const TRV_ConfigObj* object, const char* key, uint32_t* value)
{
    const char* text = object->GetField(key);
    if (!text || object->GetField(key, value))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogOptions::Deserialize: invalid value of %s - %s", key, text);
    return false;
}

}  // namespace

TRV_LogOptions::TRV_LogOptions()
{
    SetObjectValid(1);
}

TRV_LogOptions::~TRV_LogOptions() = default;

const char* TRV_LogOptions::GetFileExtension() const
{
    switch (m_Format) {
    case 0:
        return "html";
    case 2:
        return "csv";
    case 5:
        return "xml";
    case 6:
        return "pdf";
    default:
        return "txt";
    }
}

int TRV_LogOptions::Serialize(TRV_ConfigObj* parent, const char* name) const
{
    if (!parent || !name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogOptions::Serialize: invalid configuration object");
        return 0;
    }
    while (parent->DeleteField(name)) {
    }
    TRV_ConfigObj* child = parent->AddConfigObj(name);
    if (!child)
        return 0;
    return child->AddField(kMode, m_Mode, 0) && child->AddField(kFormat, m_Format, 0) &&
                   child->AddField(kHistory, m_History, 0)
               ? 1
               : 0;
}

int TRV_LogOptions::Deserialize(const TRV_ConfigObj* parent, const char* name)
{
    const TRV_ConfigObj* child = parent && name ? parent->GetConfigObj(name) : nullptr;
    if (!child)
        return 0;
    TRV_LogOptions read(*this);
    if (!ReadNumber(child, kMode, &read.m_Mode) || !ReadNumber(child, kFormat, &read.m_Format) ||
        !ReadNumber(child, kHistory, &read.m_History))
        return 0;
    *this = read;
    return 1;
}

int TRV_LogOptions::SetContent(const TRV_LogOptions* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object;
    return other->Serialize(&object, "LogOptions") && Deserialize(&object, "LogOptions") ? 1 : 0;
}

int TRV_LogOptions::ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name, const char* text) const
{
    if (!exporter || !name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogOptions::ExportXml: invalid exporter");
        return 0;
    }
    const std::string mode = std::to_string(m_Mode);
    const std::string format = std::to_string(m_Format);
    const std::string history = std::to_string(m_History);
    return exporter->AddElement(level, name, text ? text : "",
                                {{"mode", mode.c_str()}, {"format", format.c_str()}, {"history", history.c_str()}});
}

int TRV_LogOptions::ImportXml(const TRV_XmlElement* element)
{
    if (!element) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogOptions::ImportXml: invalid element");
        return 0;
    }
    TRV_LogOptions read(*this);
    TRV_XmlImporter importer;
    if (!importer.GetNumProperty(element, "MODE", m_Mode, &read.m_Mode) ||
        !importer.GetNumProperty(element, "FORMAT", m_Format, &read.m_Format) ||
        !importer.GetNumProperty(element, "HISTORY", m_History, &read.m_History)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogOptions::ImportXml: invalid log options in %s", element->GetName());
        return 0;
    }
    *this = read;
    return 1;
}
