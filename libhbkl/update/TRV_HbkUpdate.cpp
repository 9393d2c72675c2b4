#include "update/TRV_HbkUpdate.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "records/TRV_ExeVersion.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* kSetupsOutputDir = "install/output";

int DeserializeFail(const char* what)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUpdate::Deserialize: cannot get update %s", what);
    return 0;
}

void ReadText(const TRV_ConfigObj* object, const char* key, char* member)
{
    char value[TRV_MAX_NAME];
    if (object->GetField(key, value, sizeof(value)))
        TRV_StrnCpy(member, value, TRV_MAX_NAME);
}

}  // namespace

TRV_HbkUpdate::TRV_HbkUpdate()
{
    SetObjectValid(1);
}

TRV_HbkUpdate::~TRV_HbkUpdate() = default;

TRV_HbkUpdate* TRV_HbkUpdate::Clone() const
{
    auto* copy = new (std::nothrow) TRV_HbkUpdate();
    if (copy)
        copy->SetContent(this);
    return copy;
}

int TRV_HbkUpdate::Init()
{
    SetPlatformName("Harbrook");
    SetVersion(TRV_HBK_PRODUCT_VERSION);
    tagTRV_DATE date{};
    TRV_GetCurrentDate(&date);
    snprintf(m_Date, sizeof(m_Date), "%.2d/%.2d/%.4d", date.Day, date.Month, date.Year);
    return 1;
}

int TRV_HbkUpdate::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    int ok = object->AddField("PackageType", m_PackageType, 1);
    ok &= object->AddField("PlatformName", m_PlatformName, 1);
    ok &= object->AddField("ProductName", m_ProductName, 1);
    ok &= object->AddField("ProductType", m_ProductType, 1);
    ok &= object->AddField("Version", m_Version, 1);
    ok &= object->AddField("Date", m_Date, 1);
    ok &= object->AddField("Server", m_ServerName, 1);
    ok &= object->AddField("PortNumber", m_PortNumber, 1);
    ok &= object->AddField("Url", m_Url, 1);
    ok &= object->AddField("ReleaseNotesUrl", m_ReleaseNotesUrl, 1);
    ok &= object->AddField("FileSize", m_FileSize, 1);
    ok &= object->AddField("SHA256", m_SHA256, 1);
    return ok ? 1 : 0;
}

int TRV_HbkUpdate::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("PackageType", &m_PackageType);
    ReadText(object, "PlatformName", m_PlatformName);
    ReadText(object, "ProductName", m_ProductName);
    object->GetField("ProductType", &m_ProductType);
    ReadText(object, "Version", m_Version);
    ReadText(object, "Date", m_Date);
    ReadText(object, "Server", m_ServerName);
    object->GetField("PortNumber", &m_PortNumber);
    ReadText(object, "Url", m_Url);
    ReadText(object, "ReleaseNotesUrl", m_ReleaseNotesUrl);
    object->GetField("FileSize", &m_FileSize);
    ReadText(object, "SHA256", m_SHA256);
    m_AbsVersion = TRV_GetAbsVersion(m_Version);
    return 1;
}

int TRV_HbkUpdate::Serialize(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    int ok = exporter->AddString(0, "<update>");
    ok &= exporter->AddString(1, "<package>%" PRIu32 "</package>", m_PackageType);
    ok &= exporter->AddElement(1, "platform", m_PlatformName);
    ok &= exporter->AddElement(1, "pname", m_ProductName);
    ok &= exporter->AddString(1, "<ptype>%" PRIu32 "</ptype>", m_ProductType);
    ok &= exporter->AddElement(1, "version", m_Version);
    ok &= exporter->AddElement(1, "date", m_Date);
    ok &= exporter->AddElement(1, "server", m_ServerName);
    ok &= exporter->AddString(1, "<port>%u</port>", static_cast<unsigned>(m_PortNumber));
    ok &= exporter->AddElement(1, "url", m_Url);
    ok &= exporter->AddElement(1, "news", m_ReleaseNotesUrl);
    ok &= exporter->AddString(1, "<size>%" PRIu64 "</size>", m_FileSize);
    ok &= exporter->AddElement(1, "sha256", m_SHA256);
    ok &= exporter->AddString(0, "</update>");
    return ok ? 1 : 0;
}

int TRV_HbkUpdate::Deserialize(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    uint32_t number = 0xFFFFFFFFu;
    if (!importer.GetNumValue(element, "PACKAGE", 0xFFFFFFFFu, &number) || number == 0xFFFFFFFFu)
        return DeserializeFail("package type");
    m_PackageType = number;
    if (!importer.GetStringValue(element, "PLATFORM", nullptr, m_PlatformName, sizeof(m_PlatformName)))
        return DeserializeFail("platform name");
    if (!importer.GetStringValue(element, "PNAME", nullptr, m_ProductName, sizeof(m_ProductName)))
        return DeserializeFail("product name");
    number = 0xFFFFFFFFu;
    if (!importer.GetNumValue(element, "PTYPE", 0xFFFFFFFFu, &number) || number == 0xFFFFFFFFu)
        return DeserializeFail("product type");
    m_ProductType = number;
    if (!importer.GetStringValue(element, "VERSION", nullptr, m_Version, sizeof(m_Version)))
        return DeserializeFail("version");
    if (!importer.GetStringValue(element, "DATE", nullptr, m_Date, sizeof(m_Date)))
        return DeserializeFail("date");
    if (!importer.GetStringValue(element, "SERVER", nullptr, m_ServerName, sizeof(m_ServerName)))
        return DeserializeFail("server");
    number = 0;
    if (!importer.GetNumValue(element, "PORT", 0u, &number) || number == 0 || number > 0xFFFF) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUpdate::Deserialize: cannot get server port number");
        return 0;
    }
    m_PortNumber = static_cast<uint16_t>(number);
    if (!importer.GetStringValue(element, "URL", nullptr, m_Url, sizeof(m_Url)))
        return DeserializeFail("URL");
    if (!importer.GetStringValue(element, "NEWS", nullptr, m_ReleaseNotesUrl, sizeof(m_ReleaseNotesUrl)))
        return DeserializeFail("release notes URL");
    uint64_t size = 0;
    if (!importer.GetNumValue(element, "SIZE", uint64_t{0}, &size) || size == 0)
        return DeserializeFail("file size");
    m_FileSize = size;
    if (!importer.GetStringValue(element, "SHA256", nullptr, m_SHA256, sizeof(m_SHA256)))
        return DeserializeFail("SHA256 signature");
    m_OpCode = 0;
    m_RefId = 0;
    importer.GetNumValue(element, "OPCODE", 0u, &m_OpCode);
    importer.GetNumValue(element, "REFID", 0u, &m_RefId);
    m_AbsVersion = TRV_GetAbsVersion(m_Version);
    return 1;
}

int TRV_HbkUpdate::SetContent(const TRV_HbkUpdate* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object("Update", nullptr);
    if (!other->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

int TRV_HbkUpdate::Load(const char* fileName, const char* key)
{
    TRV_ConfigObj object("QuilCfg", nullptr);
    uint32_t error = 0;
    if (!fileName || !object.Load(fileName, key, &error))
        return 0;
    return Deserialize(&object);
}

int TRV_HbkUpdate::Save(const char* fileName, const char* key) const
{
    TRV_ConfigObj object("QuilCfg", nullptr);
    uint32_t error = 0;
    return fileName && Serialize(&object) && object.Save(fileName, key, &error) ? 1 : 0;
}

const char* TRV_HbkUpdate::GetPackageTypeName() const
{
    switch (m_PackageType) {
    case TRV_HBK_PACKAGE_UPDATE:
        return "Update";
    case TRV_HBK_PACKAGE_SETUP:
        return "Setup";
    default:
        return "INV";
    }
}

const char* TRV_HbkUpdate::GetPackageFolder(uint32_t packageType)
{
    return packageType == TRV_HBK_PACKAGE_SETUP ? "setups_amd64" : "updates_amd64";
}

const char* TRV_HbkUpdate::GetPackageKind(uint32_t packageType)
{
    return packageType == TRV_HBK_PACKAGE_SETUP ? "setup" : "update";
}

std::string TRV_HbkUpdate::PackageFileName(const char* name, const char* kind, const char* version)
{
    return std::string(name ? name : "") + "_" + kind + "_v" + (version ? version : "") + "_amd64.deb";
}

int TRV_HbkUpdate::GetSetupValue(const TRV_XmlFile* setupConfig, const char* path, char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    buffer[0] = '\0';
    const TRV_XmlElement* element = nullptr;
    if (!setupConfig || !setupConfig->GetHead())
        return 0;
    element = setupConfig->GetHead()->m_Item;  // the document's top element
    std::string rest = path ? path : "";
    while (element && !rest.empty()) {
        const size_t dot = rest.find('.');
        const std::string name = rest.substr(0, dot);
        rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        TRV_XmlElement* child = nullptr;
        if (!element->GetElement(name.c_str(), &child))
            return 0;
        element = child;
    }
    return element && TRV_StrnCpy(buffer, element->GetValue(), capacity) ? 1 : 0;
}

int TRV_HbkUpdate::BuildPackageUrl(const TRV_XmlFile* setupConfig, uint32_t productType, uint32_t packageType)
{
    char server[TRV_MAX_NAME] = {};
    char directory[TRV_MAX_NAME] = {};
    GetSetupValue(setupConfig, "UPDATE_SERVER.NAME", server, sizeof(server));
    GetSetupValue(setupConfig, "UPDATE_SERVER.DIR", directory, sizeof(directory));
    std::string url = std::string("https://") + server;
    if (directory[0])
        url += std::string("/") + directory;
    url += std::string("/") + GetPackageFolder(packageType) + "/" +
           PackageFileName(TRV_HbkGetProductSName(productType), GetPackageKind(packageType),
                                  TRV_HBK_PRODUCT_VERSION);
    SetUrl(url.c_str());
    return 1;
}

int TRV_HbkUpdate::BuildReleaseNotesUrl(const TRV_XmlFile* setupConfig)
{
    char server[TRV_MAX_NAME] = {};
    GetSetupValue(setupConfig, "WEB_SERVER.NAME", server, sizeof(server));
    SetReleaseNotesUrl((std::string("https://") + server + "/news.html").c_str());
    return 1;
}

int TRV_HbkUpdate::BuildRemoteDir(const TRV_XmlFile* setupConfig, uint32_t packageType)
{
    char root[TRV_MAX_PATH] = {};
    GetSetupValue(setupConfig, "FTP_SERVER.ROOT", root, sizeof(root));
    SetRemoteDir((std::string(root) + "/" + GetPackageFolder(packageType)).c_str());
    return 1;
}

int TRV_HbkUpdate::BuildRemoteFileName(const TRV_XmlFile*, uint32_t productType, uint32_t packageType)
{
    SetRemoteFileName(
        PackageFileName(TRV_HbkGetProductSName(productType), GetPackageKind(packageType), m_Version).c_str());
    return 1;
}

int TRV_HbkUpdate::GetSetupsOutputDir(char* buffer, uint32_t length, uint32_t* outLength) const
{
    const char* configured = getenv(TRV_HBK_SETUPS_DIR_ENV);
    const char* directory = configured && *configured ? configured : kSetupsOutputDir;
    if (!buffer || !TRV_StrnCpy(buffer, directory, length) || strlen(directory) >= length)
        return 0;
    if (outLength)
        *outLength = static_cast<uint32_t>(strlen(buffer));
    return 1;
}

int TRV_HbkUpdate::BuildLocalFileName(uint32_t productType, uint32_t packageType)
{
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!GetSetupsOutputDir(directory, sizeof(directory), &length))
        return 0;
    const std::string name = std::string("harbrook") + TRV_HbkGetProductPVName(productType);
    const std::string path = std::string(directory) + "/" +
                             PackageFileName(name.c_str(), GetPackageKind(packageType), TRV_HBK_PRODUCT_VERSION);
    SetLocalFileName(path.c_str());
    return 1;
}

void TRV_HbkUpdate::SetPlatformName(const char* value)
{
    TRV_StrnCpy(m_PlatformName, value ? value : "", sizeof(m_PlatformName));
}
void TRV_HbkUpdate::SetProductName(const char* value)
{
    TRV_StrnCpy(m_ProductName, value ? value : "", sizeof(m_ProductName));
}
void TRV_HbkUpdate::SetVersion(const char* value)
{
    TRV_StrnCpy(m_Version, value ? value : "", sizeof(m_Version));
}
void TRV_HbkUpdate::SetDate(const char* value)
{
    TRV_StrnCpy(m_Date, value ? value : "", sizeof(m_Date));
}
void TRV_HbkUpdate::SetServerName(const char* value)
{
    TRV_StrnCpy(m_ServerName, value ? value : "", sizeof(m_ServerName));
}
void TRV_HbkUpdate::SetUrl(const char* value)
{
    TRV_StrnCpy(m_Url, value ? value : "", sizeof(m_Url));
}
void TRV_HbkUpdate::SetReleaseNotesUrl(const char* value)
{
    TRV_StrnCpy(m_ReleaseNotesUrl, value ? value : "", sizeof(m_ReleaseNotesUrl));
}
void TRV_HbkUpdate::SetSHA256(const char* value)
{
    TRV_StrnCpy(m_SHA256, value ? value : "", sizeof(m_SHA256));
}
void TRV_HbkUpdate::SetLocalFileName(const char* value)
{
    TRV_StrnCpy(m_LocalFileName, value ? value : "", sizeof(m_LocalFileName));
}
void TRV_HbkUpdate::SetRemoteFileName(const char* value)
{
    TRV_StrnCpy(m_RemoteFileName, value ? value : "", sizeof(m_RemoteFileName));
}
void TRV_HbkUpdate::SetRemoteDir(const char* value)
{
    TRV_StrnCpy(m_RemoteDir, value ? value : "", sizeof(m_RemoteDir));
}
