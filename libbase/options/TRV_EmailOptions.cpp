#include "options/TRV_EmailOptions.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* kSubject = "Subject";
constexpr const char* kFormat = "Format";
constexpr const char* kFlags = "Flags";
constexpr const char* kSupportedFlags = "SupportedFlags";
constexpr const char* kSupportedFormats = "SupportedFormats";

// Reads a number field when present; false (reported) when it is malformed.
bool ReadNumber(const TRV_ConfigObj* object, const char* key, uint32_t* value)
{
    const char* text = object->GetField(key);
    if (!text || object->GetField(key, value))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailOptions::Deserialize: invalid value of %s - %s", key, text);
    return false;
}

}  // namespace

TRV_EmailOptions::TRV_EmailOptions(uint32_t supportedFormats, uint32_t supportedFlags, uint32_t format)
    : m_Format(format), m_Flags(supportedFlags), m_SupportedFlags(supportedFlags), m_SupportedFormats(supportedFormats)
{
    SetObjectValid(1);
}

TRV_EmailOptions::~TRV_EmailOptions() = default;

int TRV_EmailOptions::SetSubject(const char* subject)
{
    return TRV_StrnCpy(m_Subject, subject, sizeof(m_Subject));
}

int TRV_EmailOptions::Serialize(TRV_ConfigObj* parent, const char* name) const
{
    if (!parent || !name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailOptions::Serialize: invalid configuration object");
        return 0;
    }
    while (parent->DeleteField(name)) {
    }
    TRV_ConfigObj* child = parent->AddConfigObj(name);
    if (!child)
        return 0;
    return child->AddField(kSubject, m_Subject, 0) && child->AddField(kFormat, m_Format, 0) &&
                   child->AddField(kFlags, m_Flags, 0) && child->AddField(kSupportedFlags, m_SupportedFlags, 0) &&
                   child->AddField(kSupportedFormats, m_SupportedFormats, 0)
               ? 1
               : 0;
}

int TRV_EmailOptions::Deserialize(const TRV_ConfigObj* parent, const char* name)
{
    const TRV_ConfigObj* child = parent && name ? parent->GetConfigObj(name) : nullptr;
    if (!child)
        return 0;
    TRV_EmailOptions read(*this);
    std::string subject;
    if (child->GetField(kSubject, &subject))
        read.SetSubject(subject.c_str());
    if (!ReadNumber(child, kFormat, &read.m_Format) || !ReadNumber(child, kFlags, &read.m_Flags) ||
        !ReadNumber(child, kSupportedFlags, &read.m_SupportedFlags) ||
        !ReadNumber(child, kSupportedFormats, &read.m_SupportedFormats))
        return 0;
    *this = read;
    return 1;
}

int TRV_EmailOptions::SetContent(const TRV_EmailOptions* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object;
    return other->Serialize(&object, "EmailOptions") && Deserialize(&object, "EmailOptions") ? 1 : 0;
}

int TRV_EmailOptions::ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name) const
{
    if (!exporter || !name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailOptions::ExportXml: invalid exporter");
        return 0;
    }
    return exporter->AddStartElement(level, name) && exporter->AddElement(level + 1, "subject", m_Subject) &&
                   exporter->AddElement(level + 1, "format", std::to_string(m_Format).c_str()) &&
                   exporter->AddElement(level + 1, "flags", std::to_string(m_Flags).c_str()) &&
                   exporter->AddEndElement(level, name)
               ? 1
               : 0;
}

int TRV_EmailOptions::ImportXml(const TRV_XmlElement* element)
{
    if (!element) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailOptions::ImportXml: invalid element");
        return 0;
    }
    TRV_EmailOptions read(*this);
    TRV_XmlImporter importer;
    // An over-long subject is cut to the field as SetSubject does.
    char subject[TRV_MAX_PATH];
    TRV_StrnCpy(subject, m_Subject, sizeof(subject));
    importer.GetStringValue(element, "SUBJECT", m_Subject, subject, sizeof(subject));
    read.SetSubject(subject);
    if (!importer.GetNumValue(element, "FORMAT", m_Format, &read.m_Format) ||
        !importer.GetNumValue(element, "FLAGS", m_Flags, &read.m_Flags)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailOptions::ImportXml: invalid e-mail options in %s", element->GetName());
        return 0;
    }
    *this = read;
    return 1;
}
