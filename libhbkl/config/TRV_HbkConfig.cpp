/*
 * Keeps the product configuration in fixed-size fields and moves it to and from a file through one
 * table of rows, Table::kRows. The constructor applies the table's defaults, Init builds the file
 * name, and LoadConfig parses the file and hands the object to Read, which a client's object
 * reaches through DeserializeFromClient. SaveConfig and SaveAs share Save, which fills a fresh
 * object through Serialize. The file name starts empty, so Init or SetConfigFileName has to come
 * before LoadConfig or SaveConfig. The identity getters choose between the OEM fields and the
 * product's own values by m_OemIdentity, a switch the table does not store.
 */
#include "config/TRV_HbkConfig.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkText.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_Users.h"
#include "text/TRV_String.h"

namespace {

// Copies a name or address; a cut text is reported.
int SetText(char* field, uint32_t capacity, const char* text, const char* what)
{
    // A cut text stays in the field, so 0 means shortened, not refused. The size in the message
    // leaves out the terminating null: a field of 260 bytes reports 259.
    if (TRV_HbkCopyText(field, capacity, text))
        return 1;
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfig: %s cut to %u bytes", what, capacity - 1);
    return 0;
}

// Copies a path; one that does not fit is refused and the field kept.
int SetPath(char* field, uint32_t capacity, const char* text, const char* what)
{
    if (TRV_HbkCopyPath(field, capacity, text))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfig: %s refused - %s", what, TRV_GetErrorText(TRV_ERR_PATH_TOO_LONG));
    return 0;
}

// The error pointer is optional in the load and save methods; a null one is skipped here.
void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Whether a client without the permission "Manage Configuration" may set a
// key: not those that decide the server's security and places.
struct HbkConfigExtra {
    // Off by default, so a row given {} is open to every client and protection has to be asked for
    // with kProtectedSetting.
    bool Protected = false;
};
constexpr HbkConfigExtra kProtectedSetting{true};

}  // namespace

// The stored keys in the file's order. The file type, platform and version
// are the program's own (the version read is the saved one); the product
// type is the program's until a file names it, and the root directory the
// data directory.
struct TRV_HbkConfig::Table {
    using Row = TRV_SettingRow<TRV_HbkConfig, HbkConfigExtra>;
    using M = TRV_HbkConfig;
    using K = TRV_SettingKind;
    // Reader for rows that are written from constants and never taken back from an object.
    static int Ignore(M*, const TRV_ConfigObj*) { return 1; }
    // A row takes its text default as a function, so the OEM constants are wrapped in one.
    static const char* OemProductName() { return TRV_HBK_OEM_PRODUCT_NAME; }
    static const char* OemVendorName() { return TRV_HBK_OEM_VENDOR_NAME; }
    static Row Text(const char* key, char (M::*member)[TRV_MAX_NAME], const char* (*value)(), HbkConfigExtra more)
    {
        return Row::Str(K::Text, key, member, value, more);
    }
    static Row Path(const char* key, char (M::*member)[TRV_MAX_PATH], const char* (*value)(), HbkConfigExtra more)
    {
        return Row::Str(K::Path, key, member, value, more);
    }
    // The same rows drive the defaults, the writing and the reading, so a key added here takes
    // part in all three. RootDir has null in place of a default function; the constructor fills it
    // from the data directory.
    inline static const Row kRows[] = {
        Row::Part(
            "FileType", [](const M&, TRV_ConfigObj* o) { return o->AddField("FileType", TRV_HBK_CONFIG_FILE_TYPE, 1); },
            Ignore),
        Row::Part(
            "Platform", [](const M&, TRV_ConfigObj* o) { return o->AddField("Platform", TRV_HBK_PLATFORM, 1); }, Ignore),
        Row::Num("ProductType", &M::m_ProductType, 0),
        Row::Part(
            "Version", [](const M&, TRV_ConfigObj* o) { return o->AddField("Version", TRV_HBK_PRODUCT_VERSION, 1); },
            [](M* config, const TRV_ConfigObj* o) {
                // The text read goes to m_SavedProductVersion while the row writes the program's
                // own version. A file from an older program therefore shows its version through
                // GetSavedProductVersion until the next load, and a save writes
                // TRV_HBK_PRODUCT_VERSION in its place.
                std::string value;
                if (o->GetField("Version", &value))
                    SetText(config->m_SavedProductVersion, sizeof(config->m_SavedProductVersion), value.c_str(),
                            "Version");
                return 1;
            }),
        Path("RootDir", &M::m_RootDir, nullptr, kProtectedSetting),
        Path("HttpdDir", &M::m_HttpdDir, TRV_Settings::NoText, kProtectedSetting),
        Text("WebServerName", &M::m_WebServerName, TRV_Settings::NoText, {}),
        Path("WebDirectory", &M::m_WebDirectory, TRV_Settings::NoText, {}),
        Row::Num("WebPortNumber", &M::m_WebPortNumber, 0),
        Text("UpdateServerName", &M::m_UpdateServerName, TRV_Settings::NoText, kProtectedSetting),
        Row::Num("UpdatePortNumber", &M::m_UpdatePortNumber, 0),
        Text("UpdateResourceName", &M::m_UpdateResourceName, TRV_Settings::NoText, kProtectedSetting),
        Text("OnlineHelpUrl", &M::m_OnlineHelpUrl, TRV_Settings::NoText, {}),
        Text("ReleaseNotesUrl", &M::m_ReleaseNotesUrl, TRV_Settings::NoText, {}),
        Text("ProductPageUrl", &M::m_ProductPageUrl, TRV_Settings::NoText, {}),
        Text("PluginsHelpUrl", &M::m_PluginsHelpUrl, TRV_Settings::NoText, {}),
        Row::Num("ControlPort", &M::m_ControlPort, 0),
        Row::Num("WebAccessPort", &M::m_WebAccessPort, 0),
        Text("OemProductName", &M::m_OemProductName, OemProductName, {}),
        Text("OemVendorName", &M::m_OemVendorName, OemVendorName, {}),
        Text("OemVendorUrl", &M::m_OemVendorUrl, TRV_Settings::NoText, {}),
        Text("OemProductUrl", &M::m_OemProductUrl, TRV_Settings::NoText, {}),
        // New installations check the clients' permissions.
        Row::Num("CheckClientRepsPermissions", &M::m_CheckClientRepsPermissions, 1, kProtectedSetting),
        Row::Num("CheckClientOpsPermissions", &M::m_CheckClientOpsPermissions, 1, kProtectedSetting),
        Row::Num("ReadOnlyMode", &M::m_ReadOnlyMode, 0, kProtectedSetting),
        Row::Num("AllowPluginCommands", &M::m_AllowPluginCommands, 0, kProtectedSetting),
    };
};

// Members without a row in the table, such as m_ConfigFileName, m_ReportFilePrefix and
// m_OemIdentity, get their starting value from this list alone. The two permission checks start at
// 0 here and become 1 when the table's defaults are applied.
TRV_HbkConfig::TRV_HbkConfig(uint32_t productType)
    : m_ConfigFileName{},
      m_ProductType(0),
      m_SavedProductVersion{},
      m_RootDir{},
      m_HttpdDir{},
      m_PluginsDirectory{},
      m_WebServerName{},
      m_WebDirectory{},
      m_WebPortNumber(0),
      m_UpdateServerName{},
      m_UpdateResourceName{},
      m_UpdatePortNumber(0),
      m_OnlineHelpUrl{},
      m_ReleaseNotesUrl{},
      m_ProductPageUrl{},
      m_PluginsHelpUrl{},
      m_ControlPort(0),
      m_WebAccessPort(0),
      m_OemProductName{},
      m_OemProductUrl{},
      m_OemVendorName{},
      m_OemVendorUrl{},
      m_ReportFilePrefix{},
      m_CheckClientRepsPermissions(0),
      m_CheckClientOpsPermissions(0),
      m_ReadOnlyMode(0),
      m_AllowPluginCommands(0),
      m_OemIdentity(0)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    // Has to follow ApplyDefaults, whose ProductType row would set the caller's type back to 0.
    m_ProductType = productType;
    // An installation that was never configured still finds its data.
    if (TRV_HbkGetDataDir(m_RootDir, sizeof(m_RootDir)))
        TRV_PathJoin(m_RootDir, "plugins", m_PluginsDirectory, sizeof(m_PluginsDirectory));
    // The object is valid whether or not a data directory was found.
    SetObjectValid(1);
}

TRV_HbkConfig::~TRV_HbkConfig() = default;

// The file name is stored in the last step only, so each earlier failure leaves m_ConfigFileName
// as it was.
int TRV_HbkConfig::Init(const char* baseName)
{
    if (!TRV_HbkIsSafeName(baseName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_CONFIG_BAD_NAME, baseName ? baseName : "");
        return 0;
    }
    char dir[TRV_MAX_PATH];
    if (!TRV_HbkGetConfDir(dir, sizeof(dir))) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_CONFIG_NO_EXE, static_cast<unsigned long>(TRV_ERR_NOT_FOUND));
        return 0;
    }
    if (!TRV_IsDirExists(dir))
        return 0;
    // The base name "harbrook" gives "harbrook.qly", which is then joined to the configuration
    // directory.
    std::string fileName = std::string(baseName) + ".qly";
    char path[TRV_MAX_PATH];
    if (!TRV_HbkBuildSafePath(dir, fileName.c_str(), path, sizeof(path)))
        return 0;
    return SetConfigFileName(path);
}

int TRV_HbkConfig::LoadConfig(uint32_t* error)
{
    TRV_ConfigObj root(TRV_HBK_CONFIG_ROOT, nullptr);
    uint32_t loadError = 0;
    // The file is parsed into a local object first, so a load that fails here has changed no
    // setting.
    if (!root.Load(m_ConfigFileName, nullptr, &loadError)) {
        SetError(error, loadError);
        return 0;
    }
    if (!Deserialize(&root)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_HbkConfig::LoadConfigIfReadable(uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    // A file that does not exist counts as success: 1, with no error and the current values kept.
    if (!TRV_IsFileExists(m_ConfigFileName))
        return 1;
    // Another account's file, or one sealed with another installation key:
    // nothing of it is taken, the defaults stand. A file that is no
    // configuration, truncated or damaged still stops the program.
    // The file of another account that only it may read, or that its key
    // seals (the installed service's), is that account's own: this account
    // works on the defaults without a word (and without trying to read
    // it). One of this account that it cannot use is worth a warning.
    tagTRV_FILE_INFO info{};
    char user[TRV_MAX_NAME] = {};
    uint32_t uid = 0;
    // The file is passed over quietly only when its owner is known, is not this account, and the
    // file is either closed to other readers or sealed with another key. 0044 is the read bit of
    // the group and of others: mode 0600 gives 0 and is enough by itself, mode 0640 gives 0040 and
    // still needs the key check. If the file's data or the account's id cannot be had, the steps
    // below decide.
    if (TRV_GetFileInfo(m_ConfigFileName, 0, &info, nullptr) && TRV_GetUserName(user, sizeof(user)) &&
        TRV_GetUserIdsFromName(user, &uid, nullptr) && info.Uid != uid &&
        ((info.Mode & 0044) == 0 || TRV_ConfigObj::IsSealedWithAnotherKey(m_ConfigFileName, nullptr))) {
        TRV_REPORT(TRV_LEVEL_DEBUG, "The product configuration is another account's: the product defaults are used - %s",
                   m_ConfigFileName);
        return 1;
    }
    // Shared by the two cases below. It returns 1 because the program can go on, and the caller's
    // error number is still the TRV_ERR_NONE set at the top.
    auto useDefaults = [this] {
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "This account cannot use the product configuration (it belongs to another account or another "
                   "installation key seals it; HARBROOK_KEY_FILE names the key): the product defaults are used - %s",
                   m_ConfigFileName);
        return 1;
    };
    // Asked before the load, so a file under another key ends in a warning and not in a load
    // error.
    if (TRV_ConfigObj::IsSealedWithAnotherKey(m_ConfigFileName, nullptr))
        return useDefaults();
    uint32_t loadError = 0;
    if (LoadConfig(&loadError))
        return 1;
    // Denied access can only be found out by trying. Other errors, such as TRV_ERR_INVALID_FILE,
    // go to the caller together with 0.
    if (loadError == TRV_ERR_ACCESS_DENIED)
        return useDefaults();
    SetError(error, loadError);
    return 0;
}

int TRV_HbkConfig::SaveConfig(uint32_t* error)
{
    // The server's own state (the read-only mode's switch is saved in it).
    TRV_OwnStateScope own;
    // The scope object is destroyed after the result is computed, so it covers the whole write.
    // SaveAs opens no such scope.
    return Save(m_ConfigFileName, error);
}

int TRV_HbkConfig::SaveAs(const char* path, uint32_t* error)
{
    return Save(path, error);
}

int TRV_HbkConfig::Save(const char* path, uint32_t* error) const
{
    // The object is built anew from the table and not from the old file, so a key the table does
    // not know is not carried over.
    TRV_ConfigObj root(TRV_HBK_CONFIG_ROOT, nullptr);
    if (!Serialize(&root)) {
        SetError(error, TRV_ERR_NO_MEMORY);
        return 0;
    }
    uint32_t saveError = 0;
    if (!root.Save(path, nullptr, &saveError)) {
        SetError(error, saveError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_HbkConfig::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 1);
}

int TRV_HbkConfig::Deserialize(const TRV_ConfigObj* object)
{
    // Reads with the permission bit set, so the protected keys are taken as well.
    return Read(object, TRV_HBK_PERMISSION_MANAGE_CONFIG);
}

int TRV_HbkConfig::DeserializeFromClient(const TRV_ConfigObj* object, uint32_t permissions)
{
    return Read(object, permissions);
}

// Walks the table once and then settles the two directories that depend on the environment. Fields
// change as the walk goes on; a refused path or a cut text neither stops it nor alters the result,
// which is 0 only for a null object.
int TRV_HbkConfig::Read(const TRV_ConfigObj* object, uint32_t permissions)
{
    if (!object)
        return 0;
    // The permission is one bit of a mask: 33 (32 + 1) lets every row through, while 31 has the
    // bit clear and skips the protected rows.
    const bool all = (permissions & TRV_HBK_PERMISSION_MANAGE_CONFIG) != 0;
    for (const Table::Row& row : Table::kRows) {
        // A protected key is passed over without a report and its field keeps its value; the other
        // keys are still taken.
        if (row.More.Protected && !all)
            continue;
        // Part rows bring their own reader, as Version does, instead of a single member to visit.
        if (row.Kind == TRV_SettingKind::Part) {
            row.ReadConstPart(this, object);
            continue;
        }
        // Visit passes the member with its real type, so one lambda serves texts, paths and
        // numbers. The field is a reference to the array, not a pointer, which is why sizeof gives
        // the full capacity.
        TRV_Settings::Visit(*this, row, [&](auto& field) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
                std::string value;
                // This return leaves the lambda only: the field keeps its value and the loop goes
                // on with the next row.
                if (!object->GetField(row.Key, &value))
                    return;
                if (row.Kind == TRV_SettingKind::Path)
                    SetPath(field, sizeof(field), value.c_str(), row.Key);
                else
                    SetText(field, sizeof(field), value.c_str(), row.Key);
            } else {
                object->GetField(row.Key, &field);
            }
        });
    }
    // The data directory named by the environment wins over the file's, and
    // an empty one means the default place.
    char dataDir[TRV_MAX_PATH];
    const char* fromEnvironment = getenv(TRV_HBK_DATA_DIR_ENV);
    // With the variable unset or empty, a RootDir of "/srv/data" from the file stays. With it set
    // to some text, the result of TRV_HbkGetDataDir replaces the file's value. The step also runs
    // for a client's object.
    if ((!m_RootDir[0] || (fromEnvironment && *fromEnvironment)) && TRV_HbkGetDataDir(dataDir, sizeof(dataDir)))
        SetPath(m_RootDir, sizeof(m_RootDir), dataDir, "RootDir");
    // Derived again on each read: RootDir "/srv/data" gives "/srv/data/plugins". When the join
    // fails the field is emptied, so it cannot go on naming the plug-ins of a former root.
    if (!TRV_PathJoin(m_RootDir, "plugins", m_PluginsDirectory, sizeof(m_PluginsDirectory)))
        m_PluginsDirectory[0] = '\0';
    return 1;
}

uint32_t TRV_HbkConfig::IsServer() const
{
    // The answer follows the product type held now, which a loaded file can replace.
    return TRV_HbkIsServer(m_ProductType) ? 1 : 0;
}

const char* TRV_HbkConfig::GetProductName() const
{
    // The default OEM name is not empty, so the fallback to the product's name applies only after
    // the field was emptied.
    if (m_OemIdentity && m_OemProductName[0])
        return m_OemProductName;
    return TRV_HbkGetProductName(m_ProductType);
}

const char* TRV_HbkConfig::GetVendorName() const
{
    if (m_OemIdentity && m_OemVendorName[0])
        return m_OemVendorName;
    return TRV_HBK_VENDOR_NAME;
}

const char* TRV_HbkConfig::GetProductUrl() const
{
    // Unlike the names, an empty OEM address has no fallback, so the result can be the empty text.
    return m_OemIdentity ? m_OemProductUrl : TRV_HBK_PRODUCT_URL;
}

const char* TRV_HbkConfig::GetVendorUrl() const
{
    if (!m_OemIdentity)
        return TRV_HBK_VENDOR_URL;
    // The fallback stays among the OEM addresses; the result is empty when both are.
    return m_OemVendorUrl[0] ? m_OemVendorUrl : m_OemProductUrl;
}

// The prefix is rebuilt in m_ReportFilePrefix on each call under the OEM identity, which is why
// the method is not const. The returned pointer refers to that field, so a later call overwrites
// the text and two threads must not make the call on one object at once.
const char* TRV_HbkConfig::GetReportFilePrefix()
{
    if (!m_OemIdentity)
        return TRV_HBK_REPORT_FILE_PREFIX;
    char lower[TRV_MAX_NAME];
    // "OEM Product Name" becomes "oem product name" here, before TRV_NormalizeFileName adapts it
    // for a file name.
    TRV_StrCopyToLower(m_OemProductName, lower, sizeof(lower));
    TRV_NormalizeFileName(lower, m_ReportFilePrefix, sizeof(m_ReportFilePrefix));
    return m_ReportFilePrefix;
}

// Gives a name or an address: under the OEM identity the first that is not empty of vendor name,
// vendor address and product address. Otherwise it is the stored ProductPageUrl, which is empty by
// default, and not the constant TRV_HBK_PRODUCT_URL.
const char* TRV_HbkConfig::GetReportVendorInfo() const
{
    if (!m_OemIdentity)
        return m_ProductPageUrl;
    if (m_OemVendorName[0])
        return m_OemVendorName;
    if (m_OemVendorUrl[0])
        return m_OemVendorUrl;
    return m_OemProductUrl;
}

int TRV_HbkConfig::SetConfigFileName(const char* text)
{
    // The last argument only names the field in the report. On 0 the former file name is still in
    // place.
    return SetPath(m_ConfigFileName, sizeof(m_ConfigFileName), text, "ConfigFileName");
}

// Changes the root alone: m_PluginsDirectory keeps its value until the next read or a call of
// SetPluginsDirectory.
int TRV_HbkConfig::SetRootDir(const char* text)
{
    return SetPath(m_RootDir, sizeof(m_RootDir), text, "RootDir");
}

int TRV_HbkConfig::SetHttpdDir(const char* text)
{
    return SetPath(m_HttpdDir, sizeof(m_HttpdDir), text, "HttpdDir");
}

// The table has no row for this directory, so it is not saved, and the next read derives it from
// m_RootDir again.
int TRV_HbkConfig::SetPluginsDirectory(const char* text)
{
    return SetPath(m_PluginsDirectory, sizeof(m_PluginsDirectory), text, "PluginsDirectory");
}

// As in the other text setters, 0 still means the field has changed: it now holds the cut text.
int TRV_HbkConfig::SetWebServerName(const char* text)
{
    return SetText(m_WebServerName, sizeof(m_WebServerName), text, "WebServerName");
}

int TRV_HbkConfig::SetWebDirectory(const char* text)
{
    return SetPath(m_WebDirectory, sizeof(m_WebDirectory), text, "WebDirectory");
}

int TRV_HbkConfig::SetUpdateServerName(const char* text)
{
    return SetText(m_UpdateServerName, sizeof(m_UpdateServerName), text, "UpdateServerName");
}

int TRV_HbkConfig::SetUpdateResourceName(const char* text)
{
    return SetText(m_UpdateResourceName, sizeof(m_UpdateResourceName), text, "UpdateResourceName");
}

int TRV_HbkConfig::SetOnlineHelpUrl(const char* text)
{
    return SetText(m_OnlineHelpUrl, sizeof(m_OnlineHelpUrl), text, "OnlineHelpUrl");
}

int TRV_HbkConfig::SetReleaseNotesUrl(const char* text)
{
    return SetText(m_ReleaseNotesUrl, sizeof(m_ReleaseNotesUrl), text, "ReleaseNotesUrl");
}

// Also sets what GetReportVendorInfo returns while the OEM identity is off.
int TRV_HbkConfig::SetProductPageUrl(const char* text)
{
    return SetText(m_ProductPageUrl, sizeof(m_ProductPageUrl), text, "ProductPageUrl");
}

int TRV_HbkConfig::SetPluginsHelpUrl(const char* text)
{
    return SetText(m_PluginsHelpUrl, sizeof(m_PluginsHelpUrl), text, "PluginsHelpUrl");
}

// Feeds GetProductName and the report file prefix, both only while the OEM identity is on.
int TRV_HbkConfig::SetOemProductName(const char* text)
{
    return SetText(m_OemProductName, sizeof(m_OemProductName), text, "OemProductName");
}

int TRV_HbkConfig::SetOemProductUrl(const char* text)
{
    return SetText(m_OemProductUrl, sizeof(m_OemProductUrl), text, "OemProductUrl");
}

int TRV_HbkConfig::SetOemVendorName(const char* text)
{
    return SetText(m_OemVendorName, sizeof(m_OemVendorName), text, "OemVendorName");
}

// An empty text here makes GetVendorUrl return the OEM product address under the OEM identity.
int TRV_HbkConfig::SetOemVendorUrl(const char* text)
{
    return SetText(m_OemVendorUrl, sizeof(m_OemVendorUrl), text, "OemVendorUrl");
}
