/*
 * Holds one e-mail notification and moves it between memory, a configuration object and command
 * XML. The caller passes in the keys or element names, so the same code can serve several
 * notifications in one owner. The stored form carries the send flag as it is, while the XML form
 * has none: export writes nothing for an unsent notification, and import derives the flag from the
 * addresses.
 */
#include "settings/TRV_EmailNotification.h"

#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

TRV_EmailNotification::TRV_EmailNotification()
{
    SetObjectValid(1);
}

TRV_EmailNotification::~TRV_EmailNotification() = default;

void TRV_EmailNotification::Reset()
{
    *this = TRV_EmailNotification();
}

int TRV_EmailNotification::SetAddress(const char* address)
{
    return TRV_StrnCpy(m_Address, address, sizeof(m_Address));
}

int TRV_EmailNotification::Serialize(TRV_ConfigObj* object, const tagTRV_EMAIL_NOTIFICATION_KEYS& keys) const
{
    if (!object)
        return 0;
    return object->AddField(keys.Send, m_Send, 0) && object->AddField(keys.Address, m_Address, 0) &&
                   m_Options.Serialize(object, keys.Block)
               ? 1
               : 0;
}

int TRV_EmailNotification::Deserialize(const TRV_ConfigObj* object, const tagTRV_EMAIL_NOTIFICATION_KEYS& keys)
{
    if (!object)
        return 0;
    object->GetField(keys.Send, &m_Send);
    object->GetField(keys.Address, m_Address, sizeof(m_Address));
    if (object->GetConfigObj(keys.Block) && !m_Options.Deserialize(object, keys.Block))
        return 0;
    return 1;
}

int TRV_EmailNotification::ImportXml(const TRV_XmlElement* element, const char* name, const char* optionsName)
{
    if (!element || !name || !optionsName)
        return 0;
    // The parts are read into a local object and assigned at the end, so a failure half way leaves
    // this one as it was.
    TRV_EmailNotification read;
    TRV_XmlElement* addresses = nullptr;
    if (element->GetElement(name, &addresses)) {
        // A cut copy fails the import, as a shortened list could end in half an address.
        if (!read.SetAddress(addresses->GetValue())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_EmailNotification::ImportXml: Addresses of %s longer than %u bytes",
                       name, TRV_MAX_NAME - 1);
            return 0;
        }
        read.m_Send = read.m_Address[0] ? 1 : 0;
    }
    TRV_XmlImporter importer;
    if (!importer.GetEmailOptions(element, optionsName, &read.m_Options))
        return 0;
    *this = read;
    return 1;
}

int TRV_EmailNotification::ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name,
                                     const char* optionsName) const
{
    if (!exporter)
        return 0;
    // Leaving out an unsent notification is a success, so the result is 1.
    if (!m_Send)
        return 1;
    return exporter->AddElement(level, name, m_Address) && exporter->AddEmailOptions(level, optionsName, &m_Options)
               ? 1
               : 0;
}
