// TRV_HbkUpdate: one installable package of the product as the update
// server publishes it (product and kind, version and date, where it is
// downloaded, release notes, size and SHA-256 digest). The update check fills
// it from the server's reply, the download uses its server, port and URL, and
// publishing builds it for the packages it uploads. Three forms: a
// configuration object, the XML element "<update>" and a configuration file.
//
// Package files are Debian packages for amd64: "<name>_<kind>_v<version>
// _amd64.deb" in the folders "setups_amd64" (setup packages, type 1) and
// "updates_amd64" (update packages, any other type). The build leaves them
// in the setups output directory: $HARBROOK_SETUPS_DIR, else
// "install/output" below the working directory.
//
// A plain record: copied by value; one thread uses a record at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;
class TRV_XmlFile;

constexpr uint32_t TRV_HBK_PACKAGE_UPDATE = 0;
constexpr uint32_t TRV_HBK_PACKAGE_SETUP = 1;
constexpr const char* TRV_HBK_SETUPS_DIR_ENV = "HARBROOK_SETUPS_DIR";

class TRV_HbkUpdate : public TRV_Object {
public:
    TRV_HbkUpdate();
    TRV_HbkUpdate(const TRV_HbkUpdate& other) = default;
    TRV_HbkUpdate& operator=(const TRV_HbkUpdate& other) = default;
    ~TRV_HbkUpdate() override;

    // A new record with the content of this one (SetContent); null when it
    // cannot be made.
    TRV_HbkUpdate* Clone() const;
    // Platform "Harbrook", the product's version and today's date.
    int Init();

    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (texts cut to 260 bytes), then recomputes
    // AbsVersion from Version.
    int Deserialize(const TRV_ConfigObj* object);
    int Serialize(TRV_XmlExporter* exporter) const;
    // Reads an "<update>" element; the first missing or invalid child is
    // reported (level 5) and gives 0.
    int Deserialize(const TRV_XmlElement* element);
    // Takes every member that has a configuration key from other.
    int SetContent(const TRV_HbkUpdate* other);
    // The configuration file form, sealed with the key (null: the
    // installation key).
    int Load(const char* fileName, const char* key = nullptr);
    int Save(const char* fileName, const char* key = nullptr) const;

    // "Update", "Setup" or "INV".
    const char* GetPackageTypeName() const;
    // The folder and kind words of a package type ("setups_amd64"/"setup",
    // "updates_amd64"/"update").
    static const char* GetPackageFolder(uint32_t packageType);
    static const char* GetPackageKind(uint32_t packageType);

    // "<name>_<kind>_v<version>_amd64.deb".
    static std::string PackageFileName(const char* name, const char* kind, const char* version);
    // The text of the element at a dotted path below the setup
    // configuration's top element ("FTP_SERVER.NAME"); 0 with an empty buffer
    // when there is none (or it does not fit).
    static int GetSetupValue(const TRV_XmlFile* setupConfig, const char* path, char* buffer, uint32_t capacity);

    // Publishing names (values from the setup configuration by dotted path).
    int BuildPackageUrl(const TRV_XmlFile* setupConfig, uint32_t productType, uint32_t packageType);
    int BuildReleaseNotesUrl(const TRV_XmlFile* setupConfig);
    int BuildRemoteDir(const TRV_XmlFile* setupConfig, uint32_t packageType);
    int BuildRemoteFileName(const TRV_XmlFile* setupConfig, uint32_t productType, uint32_t packageType);
    int BuildLocalFileName(uint32_t productType, uint32_t packageType);

    uint32_t GetPackageType() const { return m_PackageType; }
    void SetPackageType(uint32_t value) { m_PackageType = value; }
    const char* GetPlatformName() const { return m_PlatformName; }
    void SetPlatformName(const char* value);
    const char* GetProductName() const { return m_ProductName; }
    void SetProductName(const char* value);
    uint32_t GetProductType() const { return m_ProductType; }
    void SetProductType(uint32_t value) { m_ProductType = value; }
    const char* GetVersion() const { return m_Version; }
    void SetVersion(const char* value);
    uint32_t GetAbsVersion() const { return m_AbsVersion; }
    void SetAbsVersion(uint32_t value) { m_AbsVersion = value; }
    const char* GetDate() const { return m_Date; }
    void SetDate(const char* value);
    const char* GetServerName() const { return m_ServerName; }
    void SetServerName(const char* value);
    uint16_t GetPortNumber() const { return m_PortNumber; }
    void SetPortNumber(uint16_t value) { m_PortNumber = value; }
    const char* GetUrl() const { return m_Url; }
    void SetUrl(const char* value);
    const char* GetReleaseNotesUrl() const { return m_ReleaseNotesUrl; }
    void SetReleaseNotesUrl(const char* value);
    const char* GetSHA256() const { return m_SHA256; }
    void SetSHA256(const char* value);
    uint64_t GetFileSize() const { return m_FileSize; }
    void SetFileSize(uint64_t value) { m_FileSize = value; }
    const char* GetLocalFileName() const { return m_LocalFileName; }
    void SetLocalFileName(const char* value);
    const char* GetRemoteFileName() const { return m_RemoteFileName; }
    void SetRemoteFileName(const char* value);
    const char* GetRemoteDir() const { return m_RemoteDir; }
    void SetRemoteDir(const char* value);
    uint32_t GetOpCode() const { return m_OpCode; }
    void SetOpCode(uint32_t value) { m_OpCode = value; }
    uint32_t GetRefId() const { return m_RefId; }
    void SetRefId(uint32_t value) { m_RefId = value; }

protected:
    // The directory where the build leaves the packages, and its length.
    int GetSetupsOutputDir(char* buffer, uint32_t length, uint32_t* outLength) const;

private:
    uint32_t m_PackageType = 0xFFFFFFFFu;
    char m_PlatformName[TRV_MAX_NAME] = {};
    char m_ProductName[TRV_MAX_NAME] = {};
    uint32_t m_ProductType = 0xFFFFFFFFu;
    char m_Version[TRV_MAX_NAME] = {};
    uint32_t m_AbsVersion = 0;
    char m_Date[TRV_MAX_NAME] = {};
    char m_ServerName[TRV_MAX_NAME] = {};
    uint16_t m_PortNumber = 0;
    char m_Url[TRV_MAX_NAME] = {};
    char m_ReleaseNotesUrl[TRV_MAX_NAME] = {};
    char m_SHA256[TRV_MAX_NAME] = {};
    uint64_t m_FileSize = 0;
    char m_LocalFileName[TRV_MAX_PATH] = {};
    char m_RemoteFileName[TRV_MAX_PATH] = {};
    char m_RemoteDir[TRV_MAX_PATH] = {};
    uint32_t m_OpCode = 0;
    uint32_t m_RefId = 0;
};
