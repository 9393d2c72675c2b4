#include "settings/TRV_ScopyOperation.h"

#include <cinttypes>
#include <string>

#include "config/TRV_SettingsUserData.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_DestPassword.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_DEST_HOST = "DestHost";
constexpr const char* KEY_DEST_PORT = "DestPort";
constexpr const char* KEY_DEST_USER = "DestUser";
constexpr const char* KEY_DEST_PASSWORD = "DestPassword";
constexpr const char* KEY_DEST_DIRECTORY = "DestDirectory";
constexpr const char* KEY_COMPRESSION_LEVEL = "CompressionLevel";
constexpr const char* SCOPY_OPERATION_COPY = "ScopyOperation";

// Room for a protected password: the prefix and the base64 of nonce, text
// and tag.
constexpr uint32_t STORED_PASSWORD_SIZE = 2048;

// A required element: present, possibly empty (no value chosen yet, as new
// settings write it; the run refuses such settings, not their file).
int HasElement(TRV_XmlElement* element, const char* name, const char* missing)
{
    TRV_XmlElement* child = nullptr;
    if (element->GetElement(name, &child))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", missing);
    return 0;
}

}  // namespace

TRV_ScopyOperation::TRV_ScopyOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig),
      m_DestHost{},
      m_DestPort(TRV_REMOTE_DEFAULT_PORT),
      m_DestUser{},
      m_DestPassword{},
      m_DestDirectory{},
      m_CompressionLevel(TRV_COMPRESSION_LEVEL_DEFAULT)
{
    SetDestUser(TRV_GetSettingsDefaultAccount());
}

TRV_ScopyOperation::TRV_ScopyOperation(const TRV_ScopyOperation& other)
    : TRV_ScopyOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_ScopyOperation& TRV_ScopyOperation::operator=(const TRV_ScopyOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_ScopyOperation::~TRV_ScopyOperation() = default;

int TRV_ScopyOperation::SetDestHost(const char* destHost)
{
    return TRV_StrnCpy(m_DestHost, destHost, sizeof(m_DestHost));
}

int TRV_ScopyOperation::SetDestUser(const char* destUser)
{
    return TRV_StrnCpy(m_DestUser, destUser, sizeof(m_DestUser));
}

int TRV_ScopyOperation::SetDestPassword(const char* destPassword)
{
    return TRV_StrnCpy(m_DestPassword, destPassword, sizeof(m_DestPassword));
}

int TRV_ScopyOperation::SetDestDirectory(const char* destDirectory)
{
    return TRV_StrnCpy(m_DestDirectory, destDirectory, sizeof(m_DestDirectory));
}

int TRV_ScopyOperation::ProcessesNetworkLocations() const
{
    return m_DestDirectory[0] && TRV_IsNetworkPath(m_DestDirectory) ? 1 : 0;
}

// ---- configuration-object form

int TRV_ScopyOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Serialize: invalid config object.");
        return 0;
    }
    std::string password;
    if (!TRV_ProtectDestPassword(m_DestPassword, password)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Serialize: Cannot protect the destination password");
        return 0;
    }
    object->Clear();
    return TRV_Operation::Serialize(object) && object->AddField(KEY_DEST_HOST, m_DestHost, 0) &&
                   object->AddField(KEY_DEST_PORT, m_DestPort, 0) && object->AddField(KEY_DEST_USER, m_DestUser, 0) &&
                   object->AddField(KEY_DEST_PASSWORD, password.c_str(), 0) &&
                   object->AddField(KEY_DEST_DIRECTORY, m_DestDirectory, 0) &&
                   object->AddField(KEY_COMPRESSION_LEVEL, m_CompressionLevel, 0)
               ? 1
               : 0;
}

int TRV_ScopyOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    object->GetField(KEY_DEST_HOST, m_DestHost, sizeof(m_DestHost));
    object->GetField(KEY_DEST_PORT, &m_DestPort);
    object->GetField(KEY_DEST_USER, m_DestUser, sizeof(m_DestUser));
    std::string password;
    if (object->GetField(KEY_DEST_PASSWORD, &password) &&
        !TRV_ReadDestPassword(password.c_str(), m_DestPassword, sizeof(m_DestPassword),
                              "TRV_ScopyOperation::Deserialize"))
        return 0;
    object->GetField(KEY_DEST_DIRECTORY, m_DestDirectory, sizeof(m_DestDirectory));
    object->GetField(KEY_COMPRESSION_LEVEL, &m_CompressionLevel);
    if (m_DestPort == 0 || m_DestPort > TRV_REMOTE_PORT_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Deserialize: Invalid destination port - %" PRIu32,
                   m_DestPort);
        return 0;
    }
    if (m_CompressionLevel < TRV_COMPRESSION_LEVEL_MIN || m_CompressionLevel > TRV_COMPRESSION_LEVEL_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Deserialize: Invalid compression level - %" PRIu32,
                   m_CompressionLevel);
        return 0;
    }
    return 1;
}

int TRV_ScopyOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ScopyOperation::Deserialize: invalid config object.");
        return 0;
    }
    TRV_ConfigObj backup(SCOPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ScopyOperation::SetContent(const TRV_ScopyOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(SCOPY_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_ScopyOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    if (!HasElement(element, "DEST-HOST", "Destination host is missing"))
        return 0;
    if (!importer.GetStringValue(element, "DEST-HOST", "", m_DestHost, sizeof(m_DestHost)))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-HOST");
    if (!importer.GetNumValue(element, "DEST-PORT", TRV_REMOTE_DEFAULT_PORT, &m_DestPort) || m_DestPort == 0 ||
        m_DestPort > TRV_REMOTE_PORT_MAX)
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-PORT");
    if (!importer.GetStringValue(element, "DEST-USER", TRV_GetSettingsDefaultAccount(), m_DestUser, sizeof(m_DestUser)))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-USER");
    char password[STORED_PASSWORD_SIZE];
    if (!importer.GetStringValue(element, "DEST-PASSWORD", "", password, sizeof(password)) ||
        !TRV_ReadDestPassword(password, m_DestPassword, sizeof(m_DestPassword), "TRV_ScopyOperation::ImportXml"))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-PASSWORD");
    if (!HasElement(element, "DEST-DIR", "Destination directory is missing"))
        return 0;
    if (!importer.GetStringValue(element, "DEST-DIR", "", m_DestDirectory, sizeof(m_DestDirectory)))
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "DEST-DIR");
    if (!importer.GetNumValue(element, "COMPRESSION-LEVEL", TRV_COMPRESSION_LEVEL_DEFAULT, &m_CompressionLevel) ||
        m_CompressionLevel < TRV_COMPRESSION_LEVEL_MIN || m_CompressionLevel > TRV_COMPRESSION_LEVEL_MAX)
        return TRV_Operation::InvalidElement("TRV_ScopyOperation", "COMPRESSION-LEVEL");
    return ReadBaseXml(element);
}

int TRV_ScopyOperation::ImportXml(const TRV_Command* /*command*/, TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(SCOPY_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_ScopyOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    return exporter->AddElement(1, "dest-host", m_DestHost) &&
                   exporter->AddString(1, "<dest-port>%" PRIu32 "</dest-port>", m_DestPort) &&
                   exporter->AddElement(1, "dest-user", m_DestUser) &&
                   exporter->AddElement(1, "dest-dir", m_DestDirectory) &&
                   exporter->AddString(1, "<compression-level>%" PRIu32 "</compression-level>",
                                       m_CompressionLevel) &&
                   AddEmptyLine(exporter) && ExportProcessXml(exporter) && ExportRulesXml(exporter) &&
                   ExportExcludeXml(exporter)
               ? 1
               : 0;
}
