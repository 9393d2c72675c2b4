// The description of a classification plug-in: name, versions, author,
// platform, mode, icon and the path of its plug-in file. A plug-in module
// (TRV_ClsModule) is a description with content; the plug-in registry
// (TRV_ClsModuleList) keeps one description per installed plug-in. Plain
// data: whoever holds it uses it on one thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Capacity of the description's texts (the file name is a path).
constexpr uint32_t TRV_CLS_TEXT_SIZE = 260;

// The product version this library is: the newest plug-in it loads.
constexpr const char* TRV_CLS_PRODUCT_VERSION = "16.8.24";

// Classification modes.
constexpr uint32_t TRV_CLS_MODE_MANUAL = 0;
constexpr uint32_t TRV_CLS_MODE_AUTO_EXTENSION = 1;
constexpr uint32_t TRV_CLS_MODE_AUTO_USER = 2;
constexpr uint32_t TRV_CLS_MODE_AUTO_CDATE = 3;
constexpr uint32_t TRV_CLS_MODE_AUTO_MDATE = 4;
constexpr uint32_t TRV_CLS_MODE_AUTO_ADATE = 5;
constexpr uint32_t TRV_CLS_MODE_AUTO_GROUP = 6;
constexpr uint32_t TRV_CLS_MODE_AUTO_PROGRAM = 7;
constexpr uint32_t TRV_CLS_MODE_AUTO_DACL = 8;

// Platforms a plug-in may be marked for.
constexpr uint32_t TRV_CLS_PLATFORM_ALL = 0;
constexpr uint32_t TRV_CLS_PLATFORM_WINDOWS = 1;
constexpr uint32_t TRV_CLS_PLATFORM_UNIX = 2;
// This build's platform.
constexpr uint32_t TRV_CLS_PLATFORM_CURRENT = TRV_CLS_PLATFORM_UNIX;

// Defaults of a new description and of the XML form.
constexpr const char* TRV_CLS_DEFAULT_STATUS = "Unknown";
constexpr const char* TRV_CLS_DEFAULT_AUTHOR = "Quillory";
constexpr const char* TRV_CLS_DEFAULT_HELP = "quilcls.html";

class TRV_ClsModuleInfo : public TRV_Object {
public:
    TRV_ClsModuleInfo();
    ~TRV_ClsModuleInfo() override;
    TRV_ClsModuleInfo(const TRV_ClsModuleInfo&) = default;
    TRV_ClsModuleInfo& operator=(const TRV_ClsModuleInfo&) = default;

    // Checks the description: a name that can be a file name, a version and
    // a required product version (messages at level 5); 1 or 0.
    virtual int Validate();

    // A plug-in name is a single file-name component: not empty, not "."
    // or "..", none of < > : " / \ | ? * and no control character
    // ("Module name is missing", "%s - plugin name contains invalid
    // characters."). 1 when valid.
    static int ValidateModuleName(const char* name);

    // "MANUAL", "AUTO-EXTENSION" ... "AUTO-DACL"; "MANUAL" for any other.
    static const char* GetModeName(uint32_t mode);
    // "WINDOWS" for 1, "UNIX" for 2, "ALL" for anything else.
    static const char* GetPlatformName(uint32_t platform);

    // ---- file forms
    // The sixteen keys "Name" ... "IconName"; 1.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (absent ones leave their field); with
    // versionCheck, refuses a plug-in that needs a newer product; then
    // recomputes both absolute versions.
    int Deserialize(TRV_ConfigObj* object, int versionCheck);
    // Reads the description from a plug-in element of the XML form.
    int ImportXml(TRV_XmlElement* element);
    // Writes the description elements at the level; full 1 adds server,
    // file and URL.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter, int full) const;
    // Copies another description through its configuration-object form
    // (without the version check); module id and status are not copied.
    int SetContent(const TRV_ClsModuleInfo* other);

    // ---- fields
    uint32_t GetMinVersionType() const { return m_MinVersionType; }
    void SetMinVersionType(uint32_t value) { m_MinVersionType = value; }
    uint32_t GetMatchCount() const { return m_MatchCount; }
    void SetMatchCount(uint32_t value) { m_MatchCount = value; }
    uint32_t GetAbsModuleVersion() const { return m_AbsModuleVersion; }
    void SetAbsModuleVersion(uint32_t value) { m_AbsModuleVersion = value; }
    uint32_t GetAbsHbkVersion() const { return m_AbsHbkVersion; }
    void SetAbsHbkVersion(uint32_t value) { m_AbsHbkVersion = value; }
    uint32_t GetPlatform() const { return m_Platform; }
    void SetPlatform(uint32_t value) { m_Platform = value; }
    uint32_t GetModuleId() const { return m_ModuleId; }
    void SetModuleId(uint32_t value) { m_ModuleId = value; }
    int32_t IsProtected() const { return m_Protected; }
    void SetProtected(int32_t value) { m_Protected = value; }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t value) { m_Mode = value; }

    // Text setters copy at most capacity - 1 bytes and give 0 when the
    // text was cut (null sets the empty text).
    const char* GetModuleName() const { return m_ModuleName; }
    int SetModuleName(const char* text);
    const char* GetIconName() const { return m_IconName; }
    int SetIconName(const char* text);
    const char* GetModuleVersion() const { return m_ModuleVersion; }
    int SetModuleVersion(const char* text);
    const char* GetHbkVersion() const { return m_HbkVersion; }
    int SetHbkVersion(const char* text);
    const char* GetModuleDate() const { return m_ModuleDate; }
    int SetModuleDate(const char* text);
    const char* GetModuleTime() const { return m_ModuleTime; }
    int SetModuleTime(const char* text);
    const char* GetModuleStatus() const { return m_ModuleStatus; }
    int SetModuleStatus(const char* text);
    const char* GetModuleAuthor() const { return m_ModuleAuthor; }
    int SetModuleAuthor(const char* text);
    const char* GetServerName() const { return m_ServerName; }
    int SetServerName(const char* text);
    const char* GetUrl() const { return m_Url; }
    int SetUrl(const char* text);
    const char* GetFileName() const { return m_FileName; }
    int SetFileName(const char* text);
    const char* GetHelpFileName() const { return m_HelpFileName; }
    int SetHelpFileName(const char* text);

protected:
    // 1 when the required product version is not newer than this product;
    // else the two messages and 0.
    int CheckHbkVersion() const;
    void UpdateAbsVersions();

private:
    uint32_t m_MinVersionType;
    uint32_t m_MatchCount;
    uint32_t m_AbsModuleVersion;
    uint32_t m_AbsHbkVersion;
    uint32_t m_Platform;
    uint32_t m_ModuleId;
    char m_ModuleName[TRV_CLS_TEXT_SIZE];
    char m_IconName[TRV_CLS_TEXT_SIZE];
    char m_ModuleVersion[TRV_CLS_TEXT_SIZE];
    char m_HbkVersion[TRV_CLS_TEXT_SIZE];
    char m_ModuleDate[TRV_CLS_TEXT_SIZE];
    char m_ModuleTime[TRV_CLS_TEXT_SIZE];
    char m_ModuleStatus[TRV_CLS_TEXT_SIZE];
    char m_ModuleAuthor[TRV_CLS_TEXT_SIZE];
    char m_ServerName[TRV_CLS_TEXT_SIZE];
    char m_Url[TRV_CLS_TEXT_SIZE];
    char m_FileName[TRV_MAX_PATH];
    char m_HelpFileName[TRV_CLS_TEXT_SIZE];
    int32_t m_Protected;
    uint32_t m_Mode;
};
