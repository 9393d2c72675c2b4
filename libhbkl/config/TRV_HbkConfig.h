// TRV_HbkConfig: the product configuration of an installation (product
// type, the installation's directories, the web interface's and the update
// check's places, the product's addresses, the server's ports, the OEM
// identity and the server's client-permission and read-only switches). Every
// program builds one at start-up, calls Init and LoadConfig, and hands it by
// pointer to every engine, report and server object; it lives as long as
// the program. The server changes it from a client's connection thread and
// guards it itself: the object takes no lock.
//
// File: a sealed configuration-object file (root "QuilCfg") named
// "<base name>.qly" in the product configuration directory
// (TRV_HbkGetConfDir: $HARBROOK_CONF_DIR, /etc/harbrook or the program's
// directory). RootDir is the install data directory that holds "plugins",
// "sounds" and "templates"; $HARBROOK_DATA_DIR, when set, takes its place.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

constexpr int32_t TRV_HBK_CONFIG_FILE_TYPE = 1008;
constexpr const char* TRV_HBK_CONFIG_ROOT = "QuilCfg";
constexpr const char* TRV_HBK_PLATFORM = "Harbrook";
constexpr const char* TRV_HBK_PRODUCT_VERSION = "16.8.24";
// Base name of the product configuration file unless a program is told
// another ("conf_name").
constexpr const char* TRV_HBK_CONFIG_BASE_NAME = "harbrook";
constexpr const char* TRV_HBK_VENDOR_NAME = "Quillory Ltd.";
// The product's home page: the one address reports, pages and the package
// (its Homepage field in cmake/Install.cmake) name.
constexpr const char* TRV_HBK_PRODUCT_URL = "https://harbrook.org";
// The maker's web site: the same address.
constexpr const char* TRV_HBK_VENDOR_URL = TRV_HBK_PRODUCT_URL;
constexpr const char* TRV_HBK_REPORT_FILE_PREFIX = "harbrook";
// Default values of the OEM names.
constexpr const char* TRV_HBK_OEM_PRODUCT_NAME = "OEM Product Name";
constexpr const char* TRV_HBK_OEM_VENDOR_NAME = "OEM Vendor Name";

// Reported (level 5) by Init when the program's own path cannot be had.
constexpr const char* TRV_MSG_CONFIG_NO_EXE = "TRV_HbkConfig::Init: Cannot get EXE file name (ERR:%lu)";
// Reported (level 5) by Init for a base name that is not one file name.
constexpr const char* TRV_MSG_CONFIG_BAD_NAME = "TRV_HbkConfig::Init: invalid configuration name - %s";

// Permission a client needs for the protected keys of the product
// configuration it sends (the server's user permission "Manage
// Configuration").
constexpr uint32_t TRV_HBK_PERMISSION_MANAGE_CONFIG = 32;

class TRV_HbkConfig : public TRV_Object {
public:
    // The defaults: every text empty except the OEM names, ports 0,
    // RootDir the data directory (TRV_HbkGetDataDir) and both
    // client-permission checks on (new installations check permissions).
    explicit TRV_HbkConfig(uint32_t productType);
    TRV_HbkConfig(const TRV_HbkConfig& other) = default;
    TRV_HbkConfig& operator=(const TRV_HbkConfig& other) = default;
    ~TRV_HbkConfig() override;

    // Sets ConfigFileName to "<configuration directory>/<base name>.qly".
    // The base name must be one file name (no '/', '\', "." or ".."):
    // otherwise 0, reported. 0 when the program's path is needed and cannot
    // be had (reported), or the directory does not exist (not reported).
    int Init(const char* baseName);

    // Reads ConfigFileName; 0 with the load's error number, or with 100139
    // when the content cannot be read.
    int LoadConfig(uint32_t* error);
    // For the programs that only read the product configuration (the
    // utility, the desktop client's viewers): ConfigFileName when it exists,
    // else the defaults. A file this account cannot open or check (another
    // account's, or sealed with another installation key: a console server
    // started under another home wrote it) leaves the defaults in force with
    // a warning naming it. 0 only when the file was read and its content is
    // invalid.
    int LoadConfigIfReadable(uint32_t* error);
    // Writes ConfigFileName (atomically, mode 0600); 0 with 100137 when the
    // settings cannot be serialised, else with the save's error number.
    int SaveConfig(uint32_t* error);
    // The same to another path; ConfigFileName stays.
    int SaveAs(const char* path, uint32_t* error);

    // Writes every key in the file's order; 1, or 0 for a null object or
    // one that cannot take a key.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads every key present except "FileType" and "Platform"; a missing
    // key leaves its field. PluginsDirectory becomes RootDir's "plugins".
    // 1, or 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Deserialize for an object a client sent: without the permission
    // "Manage Configuration" in permissions, the keys that decide the
    // server's security and places are ignored ("CheckClientRepsPermissions",
    // "CheckClientOpsPermissions", "ReadOnlyMode", "AllowPluginCommands", "RootDir", "HttpdDir",
    // "UpdateServerName", "UpdateResourceName"). Whether the client may send
    // a configuration at all is the server's check.
    int DeserializeFromClient(const TRV_ConfigObj* object, uint32_t permissions);

    uint32_t IsServer() const;

    // ---- identity
    const char* GetProductName() const;
    const char* GetVendorName() const;
    const char* GetProductUrl() const;
    // The maker's web site: the OEM vendor's address under the OEM identity
    // (the OEM product address when that is empty), else the product's.
    const char* GetVendorUrl() const;
    const char* GetReportFilePrefix();
    const char* GetReportVendorInfo() const;
    // The OEM identity switch (not stored in the file): the programs set it
    // for a reseller's build.
    int32_t IsOemIdentity() const { return m_OemIdentity; }
    void SetOemIdentity(int32_t on) { m_OemIdentity = on ? 1 : 0; }

    // ---- fields. A null text is the empty text. Name and address setters
    // copy at most 259 bytes; a cut text is reported at level 4 and gives 0.
    // Directory and file setters refuse a path of 4096 bytes or more
    // (reported, the field keeps its value, 0).
    const char* GetConfigFileName() const { return m_ConfigFileName; }
    int SetConfigFileName(const char* text);
    uint32_t GetProductType() const { return m_ProductType; }
    void SetProductType(uint32_t type) { m_ProductType = type; }
    const char* GetSavedProductVersion() const { return m_SavedProductVersion; }
    const char* GetRootDir() const { return m_RootDir; }
    int SetRootDir(const char* text);
    const char* GetHttpdDir() const { return m_HttpdDir; }
    int SetHttpdDir(const char* text);
    const char* GetPluginsDirectory() const { return m_PluginsDirectory; }
    int SetPluginsDirectory(const char* text);
    const char* GetWebServerName() const { return m_WebServerName; }
    int SetWebServerName(const char* text);
    const char* GetWebDirectory() const { return m_WebDirectory; }
    int SetWebDirectory(const char* text);
    uint16_t GetWebPortNumber() const { return m_WebPortNumber; }
    void SetWebPortNumber(uint16_t port) { m_WebPortNumber = port; }
    const char* GetUpdateServerName() const { return m_UpdateServerName; }
    int SetUpdateServerName(const char* text);
    const char* GetUpdateResourceName() const { return m_UpdateResourceName; }
    int SetUpdateResourceName(const char* text);
    uint16_t GetUpdatePortNumber() const { return m_UpdatePortNumber; }
    void SetUpdatePortNumber(uint16_t port) { m_UpdatePortNumber = port; }
    const char* GetOnlineHelpUrl() const { return m_OnlineHelpUrl; }
    int SetOnlineHelpUrl(const char* text);
    const char* GetReleaseNotesUrl() const { return m_ReleaseNotesUrl; }
    int SetReleaseNotesUrl(const char* text);
    const char* GetProductPageUrl() const { return m_ProductPageUrl; }
    int SetProductPageUrl(const char* text);
    const char* GetPluginsHelpUrl() const { return m_PluginsHelpUrl; }
    int SetPluginsHelpUrl(const char* text);
    uint16_t GetControlPort() const { return m_ControlPort; }
    void SetControlPort(uint16_t port) { m_ControlPort = port; }
    uint16_t GetWebAccessPort() const { return m_WebAccessPort; }
    void SetWebAccessPort(uint16_t port) { m_WebAccessPort = port; }
    const char* GetOemProductName() const { return m_OemProductName; }
    int SetOemProductName(const char* text);
    const char* GetOemProductUrl() const { return m_OemProductUrl; }
    int SetOemProductUrl(const char* text);
    const char* GetOemVendorName() const { return m_OemVendorName; }
    int SetOemVendorName(const char* text);
    const char* GetOemVendorUrl() const { return m_OemVendorUrl; }
    int SetOemVendorUrl(const char* text);
    int32_t GetCheckClientRepsPermissions() const { return m_CheckClientRepsPermissions; }
    void SetCheckClientRepsPermissions(int32_t on) { m_CheckClientRepsPermissions = on; }
    int32_t GetCheckClientOpsPermissions() const { return m_CheckClientOpsPermissions; }
    void SetCheckClientOpsPermissions(int32_t on) { m_CheckClientOpsPermissions = on; }
    int32_t GetReadOnlyMode() const { return m_ReadOnlyMode; }
    void SetReadOnlyMode(int32_t on) { m_ReadOnlyMode = on; }
    // Whether classification plug-ins may hold rules that run programs or
    // read rule files from paths (an administrator's setting, off by default).
    int32_t GetAllowPluginCommands() const { return m_AllowPluginCommands; }
    void SetAllowPluginCommands(int32_t on) { m_AllowPluginCommands = on ? 1 : 0; }

private:
    // The stored keys and their defaults (TRV_SettingsTable.h), in the .cpp
    // file.
    struct Table;

    int Save(const char* path, uint32_t* error) const;
    int Read(const TRV_ConfigObj* object, uint32_t permissions);

    char m_ConfigFileName[TRV_MAX_PATH];
    uint32_t m_ProductType;
    char m_SavedProductVersion[TRV_MAX_NAME];
    char m_RootDir[TRV_MAX_PATH];
    char m_HttpdDir[TRV_MAX_PATH];
    char m_PluginsDirectory[TRV_MAX_PATH];
    char m_WebServerName[TRV_MAX_NAME];
    char m_WebDirectory[TRV_MAX_PATH];
    uint16_t m_WebPortNumber;
    char m_UpdateServerName[TRV_MAX_NAME];
    char m_UpdateResourceName[TRV_MAX_NAME];
    uint16_t m_UpdatePortNumber;
    char m_OnlineHelpUrl[TRV_MAX_NAME];
    char m_ReleaseNotesUrl[TRV_MAX_NAME];
    char m_ProductPageUrl[TRV_MAX_NAME];
    char m_PluginsHelpUrl[TRV_MAX_NAME];
    uint16_t m_ControlPort;
    uint16_t m_WebAccessPort;
    char m_OemProductName[TRV_MAX_NAME];
    char m_OemProductUrl[TRV_MAX_NAME];
    char m_OemVendorName[TRV_MAX_NAME];
    char m_OemVendorUrl[TRV_MAX_NAME];
    char m_ReportFilePrefix[TRV_MAX_NAME];
    int32_t m_CheckClientRepsPermissions;
    int32_t m_CheckClientOpsPermissions;
    int32_t m_ReadOnlyMode;
    int32_t m_AllowPluginCommands;
    int32_t m_OemIdentity;
};
