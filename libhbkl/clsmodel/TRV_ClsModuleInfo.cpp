/*
 * Holds a plug-in's description in fixed-size texts and numbers and moves it between memory, a
 * configuration object and XML elements. The configuration-object form is also how one description
 * is copied into another, so Serialize and Deserialize must know the same keys. The XML writer
 * leaves several default values out and the XML reader puts them back. Both readers can refuse a
 * plug-in that requires a newer product, and on success they recompute the two numeric versions
 * from their texts.
 */
#include "clsmodel/TRV_ClsModuleInfo.h"

#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "records/TRV_ExeVersion.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Shared by Serialize and Deserialize. After a rename, values stored under the old key are no
// longer found, and Deserialize does not report it because it ignores the result of each read.
constexpr const char* kKeyName = "Name";
constexpr const char* kKeyVersion = "Version";
constexpr const char* kKeyHbkVersion = "HarbrookVersion";
constexpr const char* kKeyDate = "Date";
constexpr const char* kKeyTime = "Time";
constexpr const char* kKeyServer = "Server";
constexpr const char* kKeyFile = "File";
constexpr const char* kKeyHelp = "Help";
constexpr const char* kKeyUrl = "Url";
constexpr const char* kKeyMinVersionType = "MinVersionType";
constexpr const char* kKeyMatchCount = "MatchCount";
constexpr const char* kKeyProtected = "Protected";
constexpr const char* kKeyAuthor = "Author";
constexpr const char* kKeyPlatform = "Platform";
constexpr const char* kKeyMode = "Mode";
constexpr const char* kKeyIconName = "IconName";

// Indexed directly by mode number, so the order must follow the TRV_CLS_MODE constants: entry 3 is
// AUTO-CDATE because TRV_CLS_MODE_AUTO_CDATE is 3.
constexpr const char* kModeNames[] = {
    "MANUAL",     "AUTO-EXTENSION", "AUTO-USER",    "AUTO-CDATE", "AUTO-MDATE",
    "AUTO-ADATE", "AUTO-GROUP",     "AUTO-PROGRAM", "AUTO-DACL",
};

// Turns the names that ExportXml takes from kModeNames back into numbers, so both must spell each
// mode alike. The closing entry differs from MANUAL, which is also 0, by its null name.
const tagTRV_XML_ENUM kModeTable[] = {
    {TRV_CLS_MODE_MANUAL, "MANUAL"},
    {TRV_CLS_MODE_AUTO_EXTENSION, "AUTO-EXTENSION"},
    {TRV_CLS_MODE_AUTO_USER, "AUTO-USER"},
    {TRV_CLS_MODE_AUTO_CDATE, "AUTO-CDATE"},
    {TRV_CLS_MODE_AUTO_MDATE, "AUTO-MDATE"},
    {TRV_CLS_MODE_AUTO_ADATE, "AUTO-ADATE"},
    {TRV_CLS_MODE_AUTO_GROUP, "AUTO-GROUP"},
    {TRV_CLS_MODE_AUTO_PROGRAM, "AUTO-PROGRAM"},
    {TRV_CLS_MODE_AUTO_DACL, "AUTO-DACL"},
    {0, nullptr},
};

const tagTRV_XML_ENUM kPlatformTable[] = {
    {TRV_CLS_PLATFORM_ALL, "ALL"},
    {TRV_CLS_PLATFORM_WINDOWS, "WINDOWS"},
    {TRV_CLS_PLATFORM_UNIX, "UNIX"},
    {0, nullptr},
};

// Characters a file name may not hold on any platform a plug-in may travel to.
bool IsForbiddenNameChar(unsigned char c)
{
    // A zero byte would match the terminator in strchr, but the first test catches it. Bytes from
    // 0x80 up pass, so names in UTF-8 are accepted.
    return c < 0x20 || c == 0x7F || strchr("<>:\"/\\|?*", c) != nullptr;
}

void ReadText(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity)
{
    object->GetField(key, field, capacity);
}

}  // namespace

// These values also serve as defaults for loading: Deserialize leaves a field alone when its key
// is absent, so a fresh description then keeps a match count of 1, protection on and MANUAL mode.
// Both absolute versions stay 0 until UpdateAbsVersions runs, although the required version is set
// below.
TRV_ClsModuleInfo::TRV_ClsModuleInfo()
    : m_MinVersionType(0),
      m_MatchCount(1),
      m_AbsModuleVersion(0),
      m_AbsHbkVersion(0),
      m_Platform(TRV_CLS_PLATFORM_ALL),
      m_ModuleId(0),
      m_ModuleName(),
      m_IconName(),
      m_ModuleVersion(),
      m_HbkVersion(),
      m_ModuleDate(),
      m_ModuleTime(),
      m_ModuleStatus(),
      m_ModuleAuthor(),
      m_ServerName(),
      m_Url(),
      m_FileName(),
      m_HelpFileName(),
      m_Protected(1),
      m_Mode(TRV_CLS_MODE_MANUAL)
{
    SetHbkVersion(TRV_CLS_PRODUCT_VERSION);
    SetModuleStatus(TRV_CLS_DEFAULT_STATUS);
    SetModuleAuthor(TRV_CLS_DEFAULT_AUTHOR);
    SetObjectValid(1);
}

TRV_ClsModuleInfo::~TRV_ClsModuleInfo() = default;

int TRV_ClsModuleInfo::ValidateModuleName(const char* name)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Module name is missing");
        return 0;
    }
    // These two names hold no forbidden character, so they are compared whole; a name such as
    // "..a" passes.
    bool valid = strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); valid && *p; ++p)
        valid = !IsForbiddenNameChar(*p);
    if (!valid) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - plugin name contains invalid characters.", name);
        return 0;
    }
    return 1;
}

int TRV_ClsModuleInfo::Validate()
{
    if (!ValidateModuleName(m_ModuleName))
        return 0;
    if (!m_ModuleVersion[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Module version is missing");
        return 0;
    }
    if (!m_HbkVersion[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook version is missing");
        return 0;
    }
    return 1;
}

const char* TRV_ClsModuleInfo::GetModeName(uint32_t mode)
{
    // AUTO_DACL is the highest index of kModeNames. A new mode needs an entry in both tables and a
    // new bound here, or it is shown as MANUAL.
    return mode <= TRV_CLS_MODE_AUTO_DACL ? kModeNames[mode] : kModeNames[TRV_CLS_MODE_MANUAL];
}

const char* TRV_ClsModuleInfo::GetPlatformName(uint32_t platform)
{
    if (platform == TRV_CLS_PLATFORM_WINDOWS)
        return "WINDOWS";
    if (platform == TRV_CLS_PLATFORM_UNIX)
        return "UNIX";
    return "ALL";
}

// The chain stops at the first field that fails, so a result of 0 means an incomplete object. A
// new field needs a line here and in Deserialize, or SetContent loses it. The absolute versions
// have no key because they are derived from their texts.
int TRV_ClsModuleInfo::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    int ok = object->AddField(kKeyName, m_ModuleName, 0) && object->AddField(kKeyVersion, m_ModuleVersion, 0) &&
             object->AddField(kKeyHbkVersion, m_HbkVersion, 0) && object->AddField(kKeyDate, m_ModuleDate, 0) &&
             object->AddField(kKeyTime, m_ModuleTime, 0) && object->AddField(kKeyServer, m_ServerName, 0) &&
             object->AddField(kKeyFile, m_FileName, 0) && object->AddField(kKeyHelp, m_HelpFileName, 0) &&
             object->AddField(kKeyUrl, m_Url, 0) && object->AddField(kKeyMinVersionType, m_MinVersionType, 0) &&
             object->AddField(kKeyMatchCount, m_MatchCount, 0) && object->AddField(kKeyProtected, m_Protected, 0) &&
             object->AddField(kKeyAuthor, m_ModuleAuthor, 0) && object->AddField(kKeyPlatform, m_Platform, 0) &&
             object->AddField(kKeyMode, m_Mode, 0) && object->AddField(kKeyIconName, m_IconName, 0);
    return ok ? 1 : 0;
}

int TRV_ClsModuleInfo::Deserialize(TRV_ConfigObj* object, int versionCheck)
{
    if (!object)
        return 0;
    ReadText(object, kKeyName, m_ModuleName, sizeof(m_ModuleName));
    ReadText(object, kKeyVersion, m_ModuleVersion, sizeof(m_ModuleVersion));
    ReadText(object, kKeyHbkVersion, m_HbkVersion, sizeof(m_HbkVersion));
    ReadText(object, kKeyDate, m_ModuleDate, sizeof(m_ModuleDate));
    ReadText(object, kKeyTime, m_ModuleTime, sizeof(m_ModuleTime));
    ReadText(object, kKeyServer, m_ServerName, sizeof(m_ServerName));
    ReadText(object, kKeyFile, m_FileName, sizeof(m_FileName));
    ReadText(object, kKeyHelp, m_HelpFileName, sizeof(m_HelpFileName));
    ReadText(object, kKeyUrl, m_Url, sizeof(m_Url));
    object->GetField(kKeyMinVersionType, &m_MinVersionType);
    object->GetField(kKeyMatchCount, &m_MatchCount);
    object->GetField(kKeyProtected, &m_Protected);
    ReadText(object, kKeyAuthor, m_ModuleAuthor, sizeof(m_ModuleAuthor));
    object->GetField(kKeyPlatform, &m_Platform);
    object->GetField(kKeyMode, &m_Mode);
    ReadText(object, kKeyIconName, m_IconName, sizeof(m_IconName));
    // The check follows the reads because it needs the required version and names the plug-in in
    // its message. When it refuses, the fields already hold the new values while the absolute
    // versions are still the old ones.
    if (versionCheck && !CheckHbkVersion())
        return 0;
    UpdateAbsVersions();
    return 1;
}

// Compares numbers rather than texts, since as text "16.10" would sort before "16.8". An equal
// version passes, so a plug-in that asks for 16.8.24 loads.
int TRV_ClsModuleInfo::CheckHbkVersion() const
{
    if (TRV_GetAbsVersion(m_HbkVersion) <= TRV_GetAbsVersion(TRV_CLS_PRODUCT_VERSION))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load plugin '%s'", m_ModuleName);
    TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook Version %s or newer required.", m_HbkVersion);
    return 0;
}

void TRV_ClsModuleInfo::UpdateAbsVersions()
{
    m_AbsModuleVersion = TRV_GetAbsVersion(m_ModuleVersion);
    m_AbsHbkVersion = TRV_GetAbsVersion(m_HbkVersion);
}

int TRV_ClsModuleInfo::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    m_ModuleDate[0] = '\0';
    m_ModuleTime[0] = '\0';
    m_HelpFileName[0] = '\0';

    TRV_XmlImporter importer;
    if (!importer.GetStringProperty(element, "NAME", nullptr, m_ModuleName, sizeof(m_ModuleName)) ||
        !importer.GetStringValue(element, "VERSION", nullptr, m_ModuleVersion, sizeof(m_ModuleVersion)) ||
        !importer.GetStringValue(element, "HARBROOK", nullptr, m_HbkVersion, sizeof(m_HbkVersion)))
        return 0;
    // Done before the remaining elements are read, so a plug-in for a newer product is refused
    // with the version message and not because of some later element.
    if (!CheckHbkVersion())
        return 0;

    // A plug-in without a date or time takes the moment of the import. Each part of the time is
    // padded to two digits, as in 09:05:07.
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    TRV_GetCurrentDate(&today);
    TRV_GetCurrentTime(&now);
    char todayText[TRV_CLS_TEXT_SIZE] = "";
    char nowText[TRV_CLS_TEXT_SIZE] = "";
    TRV_FormatDateString(&today, TRV_DATE_FORMAT_YYYY_MM_DD, todayText, sizeof(todayText));
    snprintf(nowText, sizeof(nowText), "%.2d:%.2d:%.2d", now.Hour, now.Minute, now.Second);
    if (!importer.GetStringValue(element, "DATE", todayText, m_ModuleDate, sizeof(m_ModuleDate)) ||
        !importer.GetStringValue(element, "TIME", nowText, m_ModuleTime, sizeof(m_ModuleTime)))
        return 0;

    // The file and help names are limited to their fields: a longer text is
    // kept cut, not refused.
    importer.GetStringValue(element, "FILE", "", m_FileName, sizeof(m_FileName));
    importer.GetStringValue(element, "HELP", TRV_CLS_DEFAULT_HELP, m_HelpFileName, sizeof(m_HelpFileName));

    // ExportXml does not write a match count of 1 or an MVT of 0; they come back through the
    // defaults given here. Changing one side alone would alter a plug-in on its way through XML.
    if (!importer.GetNumValue(element, "MATCH", static_cast<uint32_t>(1), &m_MatchCount) ||
        !importer.GetNumValue(element, "MVT", static_cast<uint32_t>(0), &m_MinVersionType) ||
        !importer.GetBoolValue(element, "PROTECTED", 1, &m_Protected) ||
        !importer.GetStringValue(element, "AUTHOR", TRV_CLS_DEFAULT_AUTHOR, m_ModuleAuthor, sizeof(m_ModuleAuthor)))
        return 0;

    importer.GetEnumValue(element, "PLATFORM", kPlatformTable, TRV_CLS_PLATFORM_ALL, &m_Platform);
    importer.GetEnumValue(element, "MODE", kModeTable, TRV_CLS_MODE_MANUAL, &m_Mode);

    // Rules are portable, so a plug-in made for Windows is loaded here too.
    if (m_Platform == TRV_CLS_PLATFORM_WINDOWS) {
        TRV_REPORT(TRV_LEVEL_WARNING, "Plugin '%s' is marked for platform %s and is used on %s", m_ModuleName,
                   GetPlatformName(m_Platform), GetPlatformName(TRV_CLS_PLATFORM_CURRENT));
    } else if (m_Platform != TRV_CLS_PLATFORM_ALL && m_Platform != TRV_CLS_PLATFORM_CURRENT) {
        // With UNIX as the current platform, 0 and 2 pass in silence, 1 gets the warning above and
        // the import goes on, and only another number is refused here.
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load plugin '%s'", m_ModuleName);
        TRV_REPORT(TRV_LEVEL_ERROR, "Required platform - %s", GetPlatformName(m_Platform));
        TRV_REPORT(TRV_LEVEL_ERROR, "Current platform - %s", GetPlatformName(TRV_CLS_PLATFORM_CURRENT));
        return 0;
    }

    if (!CheckHbkVersion())
        return 0;
    UpdateAbsVersions();
    return 1;
}

// The name is not written here: ImportXml expects it as a property of the enclosing element, not
// as an element inside it. Once a step fails, ok stays 0 and the rest is skipped. An empty author
// or help name is left out, and ImportXml then fills in its default.
int TRV_ClsModuleInfo::ExportXml(uint32_t level, TRV_XmlExporter* exporter, int full) const
{
    if (!exporter)
        return 0;
    int ok = exporter->AddElement(level, "version", m_ModuleVersion) &&
             exporter->AddElement(level, "harbrook", m_HbkVersion) &&
             exporter->AddElement(level, "protected", m_Protected ? "yes" : "no");
    if (ok && m_Platform != TRV_CLS_PLATFORM_ALL)
        ok = exporter->AddElement(level, "platform", GetPlatformName(m_Platform));
    if (ok && m_Mode != TRV_CLS_MODE_MANUAL)
        ok = exporter->AddElement(level, "mode", GetModeName(m_Mode));
    if (ok && m_ModuleAuthor[0])
        ok = exporter->AddElement(level, "author", m_ModuleAuthor);
    if (ok && m_HelpFileName[0])
        ok = exporter->AddElement(level, "help", m_HelpFileName);
    if (ok && m_MatchCount > 1)
        ok = exporter->AddString(level, "<match>%" PRId32 "</match>", static_cast<int32_t>(m_MatchCount));
    if (ok && m_MinVersionType != 0)
        ok = exporter->AddString(level, "<mvt>%" PRId32 "</mvt>", static_cast<int32_t>(m_MinVersionType));
    if (ok && full && m_ServerName[0])
        ok = exporter->AddElement(level, "server", m_ServerName);
    if (ok && full && m_FileName[0])
        ok = exporter->AddElement(level, "file", m_FileName);
    if (ok && full && m_Url[0])
        ok = exporter->AddElement(level, "url", m_Url);
    return ok ? 1 : 0;
}

int TRV_ClsModuleInfo::SetContent(const TRV_ClsModuleInfo* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object("ModuleInfo", nullptr);
    // Serialize is not virtual and is called through the base type, so when the source is a whole
    // TRV_ClsModule only its description is copied, not its classes and groups.
    if (!other->Serialize(&object))
        return 0;
    // With the check on, the description of a plug-in that needs a newer product could not be
    // copied.
    return Deserialize(&object, 0);
}

// Stores the text unchecked; ValidateModuleName has to be asked separately before the name is used
// as a file name.
int TRV_ClsModuleInfo::SetModuleName(const char* text)
{
    return TRV_StrnCpy(m_ModuleName, text, sizeof(m_ModuleName));
}

int TRV_ClsModuleInfo::SetIconName(const char* text)
{
    return TRV_StrnCpy(m_IconName, text, sizeof(m_IconName));
}

int TRV_ClsModuleInfo::SetModuleVersion(const char* text)
{
    return TRV_StrnCpy(m_ModuleVersion, text, sizeof(m_ModuleVersion));
}

// Leaves the absolute version as it was, as SetModuleVersion does; UpdateAbsVersions brings the
// numbers in line with the texts.
int TRV_ClsModuleInfo::SetHbkVersion(const char* text)
{
    return TRV_StrnCpy(m_HbkVersion, text, sizeof(m_HbkVersion));
}

int TRV_ClsModuleInfo::SetModuleDate(const char* text)
{
    return TRV_StrnCpy(m_ModuleDate, text, sizeof(m_ModuleDate));
}

int TRV_ClsModuleInfo::SetModuleTime(const char* text)
{
    return TRV_StrnCpy(m_ModuleTime, text, sizeof(m_ModuleTime));
}

// Neither file form carries the status, so a newly created and loaded description shows the
// constructor's default until this is called.
int TRV_ClsModuleInfo::SetModuleStatus(const char* text)
{
    return TRV_StrnCpy(m_ModuleStatus, text, sizeof(m_ModuleStatus));
}

int TRV_ClsModuleInfo::SetModuleAuthor(const char* text)
{
    return TRV_StrnCpy(m_ModuleAuthor, text, sizeof(m_ModuleAuthor));
}

int TRV_ClsModuleInfo::SetServerName(const char* text)
{
    return TRV_StrnCpy(m_ServerName, text, sizeof(m_ServerName));
}

int TRV_ClsModuleInfo::SetUrl(const char* text)
{
    return TRV_StrnCpy(m_Url, text, sizeof(m_Url));
}

// This field has its own capacity, TRV_MAX_PATH. The sizeof follows it only while the field is an
// array; for a pointer it would give the pointer's size.
int TRV_ClsModuleInfo::SetFileName(const char* text)
{
    return TRV_StrnCpy(m_FileName, text, sizeof(m_FileName));
}

int TRV_ClsModuleInfo::SetHelpFileName(const char* text)
{
    return TRV_StrnCpy(m_HelpFileName, text, sizeof(m_HelpFileName));
}
