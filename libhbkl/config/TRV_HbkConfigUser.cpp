/*
 * Holds one user's configuration in memory and moves it to and from a file that other programs may
 * write too. The keyed settings are driven by one table, which the defaults, the reset, the saving
 * and the loading all walk; lists such as bookmarks, commands and plug-ins are members that
 * serialise themselves. Init settles the directories, the key file and the file name before
 * LoadConfig can read anything. SaveConfig takes a lock and merges three images: the last known
 * one, the memory and the file as it is now. A repair or conversion during a load sets m_Changed,
 * and the load then ends with a save.
 */
#include "config/TRV_HbkConfigUser.h"


#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkText.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigMerge.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Users.h"
#include "process/TRV_ProcessId.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

#ifndef HBK_DEFAULT_ACCOUNT_NAME
// Used only when the build defines no name of its own. The value reaches the settings table
// through DefaultAccountName, where it is the default of both UserName and ConnectUser.
#define HBK_DEFAULT_ACCOUNT_NAME "admin"
#endif

const char* const TRV_HBK_DEFAULT_ACCOUNT_NAME = HBK_DEFAULT_ACCOUNT_NAME;

namespace {

// Written to the Platform field by Serialize. DeserializeParts does not read that field, so
// another value in a file changes nothing in a load.
constexpr const char* kPlatform = "Harbrook";

// A default advanced option. The name is the key in the stored AdvancedOptions object as well as
// the text GetAdvancedOption looks up. Changing a text here makes ValidateAdvancedOptions delete
// the user's value under the old text and add the new text with its default.
struct AdvancedOption {
    const char* Name;
    // Zero is off; GetAdvancedOption turns any other value into 1.
    int32_t Value;
};

// The rows must fit into TRV_MAX_ADVANCED_OPTIONS. CopyDefaultOptions stops at that capacity
// without an error, and ValidateAdvancedOptions would then treat the rows left over as unknown
// options and delete them from the user's configuration.
const AdvancedOption kDesktopOptions[] = {
    {"Show Main Toolbar", 1},
    {"Show Navigation Bar", 1},
    {"Show Directories' Buttons on Navigation Bar", 1},
    {"Show Delete Confirmation Dialog", 1},
    {"Save Last GUI Layout", 0},
    {"Minimize To System Tray", 0},
    {"Start Minimized", 0},
    {"Show Tasks Info on Status Bar", 1},
    {"Close Successfully Completed Operations", 1},
    {"Use Internal Image Viewer", 1},
    {"Copy File Attributes", 0},
    {"Copy File Timestamps", 0},
    {"Copy, Sync System Files and Directories", 0},
    {"Process Directory Links and Junctions", 0},
    {"Detect Recursive Directories", 1},
    {"Hide File Extensions", 1},
    {"Rename Files With Extensions", 0},
    {"Show Protected System Files", 0},
    {"Request Admin Scanning Permissions", 0},
    {"Show File Scanning Errors", 0},
    {"Show Unknown EXIF Tags", 0},
    {"Abort Operation on Critical Errors", 0},
    {"Abort Operation if Too Many Errors", 1},
    {"Enable Crash Log File", 0},
    {"Add UTF-8 Header to Text and CSV Reports", 0},
    {"Add Memory Usage to Tasks Logs", 0},
};

// An option that both kinds of product have must carry the same text in both tables, since code
// asks for it by that text. An option found in one table only, such as "Confirm Commands That
// Change Files", is removed when a configuration is validated by the other kind of product.
const AdvancedOption kServerOptions[] = {
    {"Show Main Toolbar", 1},
    {"Save Last GUI Layout", 0},
    {"Detect Recursive Directories", 1},
    {"Request Admin Scanning Permissions", 0},
    {"Process Directory Links and Junctions", 0},
    {"Show Protected System Files", 0},
    {"Show File Scanning Errors", 0},
    {"Show Unknown EXIF Tags", 0},
    {"Copy File Attributes", 0},
    {"Copy File Timestamps", 0},
    {"Copy, Sync System Files and Directories", 0},
    {"Enable Server-To-Server File Transfers", 0},
    {"Send Errors to the System Event Log", 0},
    {"Send Warnings to the System Event Log", 0},
    {"Abort Operation on Critical Errors", 0},
    {"Abort Operation if Too Many Errors", 1},
    {"Enable Crash Log File", 0},
    {"Save Running Tasks Before Shutdown", 0},
    {"Add UTF-8 Header to Text and CSV Reports", 0},
    {"Add Memory Usage to Tasks Logs", 0},
    {"Minimize To System Tray", 0},
    {"Start Minimized", 0},
    {"Confirm Commands That Change Files", 1},
};

struct ExifTag {
    const char* Name;
    // The tag number of the EXIF standard in decimal: 36867 is 0x9003, for instance. It is stored
    // under the name in m_ExifTags, and GetExifTagDescription parses the stored text back into a
    // number to compare it.
    uint32_t Tag;
};

// Added in this order by InitDefaultExifTags. GetExifTagDescription returns the first match, so a
// number listed twice would be shown under its first name only.
const ExifTag kExifTags[] = {
    {"Image Width", 40962},        {"Image Height", 40963},        {"Date Time Saved", 306},
    {"Date Time Original", 36867}, {"Date Time Digitized", 36868}, {"Exposure Time", 33434},
    {"Exposure Bias", 37380},      {"Exposure Program", 34850},    {"Exposure Mode", 41986},
    {"F-Number", 33437},           {"Max Aperture Value", 37381},  {"Metering Mode", 37383},
    {"Flash", 37385},              {"Light Source", 37384},        {"Focal Length", 37386},
    {"Focal Length 35mm", 41989},  {"Color Space", 40961},         {"White Balance", 41987},
    {"Scene Type", 41729},         {"Scene Capture Type", 41990},  {"Contrast", 41992},
    {"Saturation", 41993},         {"Sharpness", 41994},           {"Gain Control", 41991},
    {"Digital Zoom Ratio", 41988}, {"Subject Distance", 41996},    {"Camera Vendor", 271},
    {"Camera Model", 272},         {"EXIF Version", 36864},        {"Software", 305},
    {"Orientation", 274},          {"X Resolution", 282},          {"Y Resolution", 283},
    {"Resolution Units", 296},     {"Compression", 259},           {"User Comment", 37510},
};

// A default column of the detailed view, handed over value by value to m_DetailedColumns.AddField.
struct DetailColumn {
    const char* Name;
    // Tells the columns apart independently of the order of the rows: Attributes stands second in
    // the table but has kind 5, while Created, the third row, has kind 1.
    uint32_t Kind;
    uint32_t Width;
    int32_t Enabled;
};

const DetailColumn kDetailColumns[] = {
    {"Size", 0, 100, 1},          {"Attributes", 5, 100, 0},    {"Created", 1, 140, 1},
    {"Last Modified", 2, 140, 1}, {"Last Accessed", 3, 140, 0}, {"Type", 4, 100, 1},
};

// A default file type with its colours as #RRGGBB text. A row holds one extension, which is why
// HTM and HTML are two rows with the same name and colours.
struct FileType {
    const char* Extension;
    const char* Name;
    const char* Background;
    const char* Text;
    int32_t Bold;
};

const FileType kFileTypes[] = {
    {"TXT", "Text File", "#D8D8D8", "#000000", 0},    {"BMP", "Bitmap Image", "#FFFFFF", "#000000", 0},
    {"JPG", "JPEG Image", "#FFFFFF", "#000000", 0},   {"PDF", "PDF Document", "#C8FFC8", "#000000", 0},
    {"EXE", "Program File", "#FFFF7F", "#000000", 1}, {"DLL", "DLL Library", "#FFFFFF", "#000000", 0},
    {"HTM", "HTML File", "#AFCEFF", "#000000", 0},    {"HTML", "HTML File", "#AFCEFF", "#000000", 0},
};

// The name does double duty: it is shown to the user, and RegisterPlugin adds ".qly" to it to find
// the file in the plugins directory below the program's root. It must therefore match the file's
// name exactly and pass TRV_HbkIsSafeName; a row that does not pass makes InitDefaultPlugins fail,
// and with it the first start.
struct DefaultPlugin {
    const char* Name;
    const char* Icon;
};

// Registered in this order. GetCustomPlugins compares the registered modules with these names too,
// so a plug-in whose row is removed here counts as the user's own from then on.
const DefaultPlugin kDefaultPlugins[] = {
    {"Default File Classification Plugin", "plugin_16px.png"},
    {"Extension-Based Classification Plugin", "plugin_16px.png"},
    {"Simple File Classification Plugin", "plugin_16px.png"},
    {"Programs Classification Plugin", "options_16px.png"},
    {"User-Based Classification Plugin", "user_16px.png"},
    {"Group-Based Classification Plugin", "user_16px.png"},
    {"File Permissions Classification Plugin", "lock_center_16px.png"},
    {"Creation Time Classification Plugin", "time_16px.png"},
    {"Modification Time Classification Plugin", "time_16px.png"},
    {"Access Time Classification Plugin", "time_16px.png"},
    {"Creation Date Classification Plugin", "date_16px.png"},
    {"Modification Date Classification Plugin", "date_16px.png"},
    {"Access Date Classification Plugin", "date_16px.png"},
    {"Size-Based Classification Plugin", "size_16px.png"},
    {"Movies and Video Files", "video_16px.png"},
    {"Hidden Movies and Video Files", "video_16px.png"},
    {"Music and Audio Files", "music_16px.png"},
    {"Hidden Music and Audio Files", "music_16px.png"},
    {"Pictures and Image Files", "image_16px.png"},
    {"Hidden Pictures and Image Files", "image_16px.png"},
};

// Fewer shortcuts than this after a load mean an incomplete set: DeserializeParts then runs
// ValidateShortcuts and has the result saved. A list of this size or more is left as it was read.
constexpr uint32_t kMinShortcuts = 34;

// The classic document font where it is installed, else the packaged one.
const char* DefaultFontName()
{
    // The disk is searched once, at the first call, and the language guarantees that two threads
    // arriving together still run the initialiser only once. A font installed while the program
    // runs is noticed at the next start.
    static const bool classic = [] {
        // Both spellings are tried in each directory because file names on Linux are case
        // sensitive.
        for (const char* path : {"/usr/share/fonts/truetype/msttcorefonts/verdana.ttf",
                                 "/usr/share/fonts/truetype/msttcorefonts/Verdana.ttf",
                                 "/usr/share/fonts/TTF/verdana.ttf", "/usr/share/fonts/TTF/Verdana.ttf"}) {
            if (TRV_IsFileExists(path))
                return true;
        }
        return false;
    }();
    return classic ? TRV_HBK_CLASSIC_FONT : TRV_HBK_PACKAGED_FONT;
}

// Stores a text that may be shortened: a field of 64 bytes keeps 63 and the terminating zero, with
// a warning. The report names the setting but never shows the value, since passwords are stored
// through this function too.
void SetSettingText(char* field, uint32_t capacity, const char* text, const char* what)
{
    if (!TRV_HbkCopyText(field, capacity, text))
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser: %s cut to %u bytes", what, capacity - 1);
}

// A path is treated more strictly than a text, because a path cut short would name another file or
// directory. An overlong one is refused and reported as an error.
void SetSettingPath(char* field, uint32_t capacity, const char* text, const char* what)
{
    if (!TRV_HbkCopyPath(field, capacity, text))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser: %s refused - %s", what,
                   TRV_GetErrorText(TRV_ERR_PATH_TOO_LONG));
}

// Creates a private directory when it is missing; *created tells whether
// it had to be made.
bool MakeDirectory(const char* path, bool* created)
{
    *created = false;
    // A directory that is already there is accepted as it stands; the private mode is given only
    // to one made here.
    if (TRV_IsDirExists(path))
        return true;
    // A failure leaves *created false, so the callers cannot take a directory that could not be
    // made for a new one.
    if (!TRV_CreateDirectory(path, nullptr, TRV_DIR_MODE_PRIVATE))
        return false;
    *created = true;
    return true;
}

// The user configuration's directory for a user without a usable home
// directory (a service account whose home does not exist): the state
// directory's "config" when $HARBROOK_STATE_DIR names one, else a private
// directory of this process (mkdtemp), made once and removed with all it
// holds when the process ends.
class HomelessConfigDir {
public:
    HomelessConfigDir() = default;
    // A copy would hold the same m_Temporary, and both destructors would delete that directory,
    // the first of them while the other object still uses it.
    HomelessConfigDir(const HomelessConfigDir&) = delete;
    HomelessConfigDir& operator=(const HomelessConfigDir&) = delete;
    ~HomelessConfigDir()
    {
        // Only by the process that made it (not by a child that ends).
        if (!m_Temporary.empty() && m_Owner == TRV_GetCurrentProcessId())
            TRV_DeleteDirectoryEx2(m_Temporary.c_str(), TRV_DELETE_DIR_TREE, nullptr);
    }

    // Gives the directory (made when missing), or 0.
    int Get(char* buffer, uint32_t capacity, bool* created)
    {
        *created = false;
        // A variable that is set but empty counts as not set, and the temporary directory is used.
        const char* state = getenv(TRV_HBK_STATE_DIR_ENV);
        if (state && *state) {
            char dir[TRV_MAX_PATH];
            if (!TRV_HbkGetStateDir(dir, sizeof(dir)) || !TRV_PathJoin(dir, "config", buffer, capacity))
                return 0;
            // "config" lies inside the state directory, so the state directory has to exist first.
            // *created speaks of "config" alone and stays false if only the directory above it had
            // to be made.
            if (!TRV_IsDirExists(dir) && !TRV_CreateDirectory(dir, nullptr, TRV_DIR_MODE_PRIVATE))
                return 0;
            return MakeDirectory(buffer, created) ? 1 : 0;
        }
        // Held from the test to the assignment, so that two threads without a home directory share
        // one temporary directory: the second finds m_Temporary filled, gets the same path and
        // sees *created as false.
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Temporary.empty()) {
            char dir[TRV_MAX_PATH];
            if (!TRV_MakeTempDir("harbrook-config-", dir, sizeof(dir)))
                return 0;
            m_Temporary = dir;
            // A fork copies this object together with its path. The stored process id lets the
            // destructor in the child see that the directory belongs to the parent.
            m_Owner = TRV_GetCurrentProcessId();
            *created = true;
        }
        return TRV_HbkCopyText(buffer, capacity, m_Temporary.c_str());
    }

    // Says once per process and directory where the configuration is kept
    // instead of the one wanted.
    void Warn(const std::string& wanted, const char* used)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Only the last directory is remembered. The same place is mentioned once, but a change to
        // another place is reported again.
        if (m_Warned == used)
            return;
        m_Warned = used;
        // The words about this run are added only when the directory is the temporary one, which
        // is deleted with the process. The "config" of a state directory outlives it and is named
        // without them.
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot create directory - %s: the user configuration is kept in %s%s",
                   wanted.c_str(), used, m_Temporary == used ? " for this run only" : "");
    }

private:
    // Guards the members below in Get and Warn, which configurations in different threads may call
    // on the one global object.
    std::mutex m_Lock;
    // Empty until Get has to make a directory of its own. A value here is also what tells the
    // destructor that there is something to delete.
    std::string m_Temporary;
    std::string m_Warned;
    int32_t m_Owner = 0;
};

// One object for the whole process, so that PrepareInstallationKey, Init and further
// configurations all get the same directory and a key file put there once is found again. As a
// static object it is destroyed, and its directory deleted, when the process ends normally.
HomelessConfigDir g_HomelessConfigDir;

// The user's documents directory: $XDG_DOCUMENTS_DIR, else ~/Documents
// when it exists, else the home directory.
bool GetDocumentsDir(char* buffer, uint32_t capacity)
{
    // Only an absolute path is accepted from the environment. An empty or relative value is passed
    // over, and the home directory decides.
    const char* xdg = getenv("XDG_DOCUMENTS_DIR");
    if (xdg && xdg[0] == '/')
        return TRV_NormalizePath(xdg, buffer, capacity, 1) != 0;
    char home[TRV_MAX_PATH];
    if (!TRV_GetUserDir(home, sizeof(home)))
        return false;
    char documents[TRV_MAX_PATH];
    if (TRV_PathJoin(home, "Documents", documents, sizeof(documents)) && TRV_IsDirExists(documents))
        return TRV_StrnCpy(buffer, documents, capacity) != 0;
    return TRV_StrnCpy(buffer, home, capacity) != 0;
}

}  // namespace

// Builds the object with the table's defaults and touches no configuration file. A null config is
// allowed but gives product type 0 and an object marked invalid, so whoever creates one has to ask
// IsObjectValid, as Clone does.
TRV_HbkConfigUser::TRV_HbkConfigUser(TRV_HbkConfig* config, TRV_ConfigObj* params)
    : m_Config(config),
      m_Params(params),
      m_DetailedColumns("DetailedColumns"),
      m_CommandList(this),
      m_History("History", nullptr),
      m_AdvancedOptions("AdvancedOptions", nullptr),
      m_ExifTags("ExifTags", nullptr),
      m_ExcludeDirs("ExcludeDirs", nullptr),
      m_CustomRules(this),
      m_CustomConfigs("CustomConfigs", nullptr)
{
    m_ProductType = config ? config->GetProductType() : 0;
    SetDefaults();
    // A member that could not be built makes the whole object invalid. A new member that can fail
    // in its constructor belongs in this list, or its failure goes unnoticed.
    const TRV_Object* members[] = {&m_Bookmarks,     &m_DetailedColumns, &m_FileTypes,     &m_CommandList,
                                   &m_DiskList,      &m_Shortcuts,       &m_History,       &m_AdvancedOptions,
                                   &m_ExifTags,      &m_ModuleList,      &m_JobList,       &m_CrashLog,
                                   &m_SoundList,     &m_ExcludeDirs,     &m_Rules,         &m_NetShares,
                                   &m_SpaceMonitors, &m_ExportProfiles,  &m_CustomRules,   &m_CustomConfigs,
                                   &m_InputStats,    &m_UserList,        &m_NetDisks,      &m_TikaConfig};
    uint32_t valid = config ? 1 : 0;
    for (const TRV_Object* member : members)
        valid = valid && member->IsObjectValid();
    SetObjectValid(valid);
}

TRV_HbkConfigUser::~TRV_HbkConfigUser()
{
    ClearAll();
}

// ---- the keyed settings

namespace {

// How a setting is stored and read: a number, a text, a path (refused when
// too long) or a password (stored protected, sent to clients as the
// "unchanged" marker).
using SettingKind = TRV_SettingKind;

// What a fresh installation (InitDefConfig) makes of a setting: kept as it
// is, its default, a value of its own, or the product's task count.
struct Reset {
    enum Rule : uint8_t { Keep, Default, Own, TaskCount };
    Rule How;
    // Read only when How is Own; the other rules ignore it.
    uint64_t Value;
    // SearchColumns shows the use: the constructor gives it 31 from the table, while Reset::To(23)
    // makes a fresh installation start with 23.
    static constexpr Reset To(uint64_t value) { return {Own, value}; }
    static const Reset Kept;
    static const Reset ToDefault;
    static const Reset ToTaskCount;
};
// Defined outside the struct because Reset is still an incomplete type inside its own body. As
// constants of compile time they are ready whenever the settings table is built, whatever the
// order of initialisation.
constexpr Reset Reset::Kept{Reset::Keep, 0};
constexpr Reset Reset::ToDefault{Reset::Default, 0};
constexpr Reset Reset::ToTaskCount{Reset::TaskCount, 0};

// Default texts.
const char* NoText() { return ""; }
const char* DefaultAccountName() { return TRV_HBK_DEFAULT_ACCOUNT_NAME; }
const char* LocalHost() { return "localhost"; }
// A path that Init sets from the places of the program (no default of its
// own).
constexpr const char* (*kSetByInit)() = nullptr;

// The permission a client needs to change a setting (none: any client).
constexpr uint32_t kConfiguration = TRV_HBK_PERMISSION_CONFIGURATION;
constexpr uint32_t kUsers = TRV_HBK_PERMISSION_USERS;

// What this table's rows hold beyond the common columns: what a fresh
// installation does with the setting, and the permission a client needs
// for it.
struct ConfigExtra {
    Reset OnReset;
    // Zero leaves the setting open to each client. Otherwise one bit shared with the client's
    // permissions is enough for DeserializeParts to take the value.
    uint32_t Permission;
};

}  // namespace

// One keyed setting of the shared settings table (TRV_SettingsTable.h): its
// key in the file (the rows are in the file's order), its member, kind and
// default (a number, or a text function), and the extra columns above.
struct TRV_HbkConfigUser::Setting : TRV_SettingRow<TRV_HbkConfigUser, ConfigExtra> {
    // Deliberately not explicit: the helpers below return what Row::Num and Row::Str build, and
    // this constructor turns such a plain row into a table entry.
    Setting(const TRV_SettingRow<TRV_HbkConfigUser, ConfigExtra>& row) : TRV_SettingRow(row) {}
};

namespace {

using Setting = TRV_HbkConfigUser::Setting;
using U = TRV_HbkConfigUser;
using Row = TRV_SettingRow<U, ConfigExtra>;

// The type is deduced from the member pointer, so a row follows the field when its integer type
// changes. The default is passed as 64 bits for every type, and must itself fit the field.
template <typename T>
Setting NumberSetting(const char* key, T U::*member, uint64_t value, Reset reset, uint32_t permission = 0)
{
    return Row::Num(key, member, value, {reset, permission});
}

// N is the size of the member array, taken from its type. The capacity is thus never written in
// the table and cannot drift from the declaration in the class.
template <size_t N>
Setting TextSettingOf(SettingKind kind, const char* key, char (U::*member)[N], const char* (*value)(), Reset reset,
               uint32_t permission)
{
    return Row::Str(kind, key, member, value, {reset, permission});
}

template <size_t N>
Setting TextSetting(const char* key, char (U::*member)[N], const char* (*value)(), Reset reset, uint32_t permission = 0)
{
    return TextSettingOf(SettingKind::Text, key, member, value, reset, permission);
}

// The kind Path sends the loaded value through ReadPath, which refuses an overlong path; listed as
// Text, the same value would be cut.
template <size_t N>
Setting PathSetting(const char* key, char (U::*member)[N], const char* (*value)(), Reset reset, uint32_t permission = 0)
{
    return TextSettingOf(SettingKind::Path, key, member, value, reset, permission);
}

// The separate kind is what routes the field through WritePassword and ReadPassword. A secret
// listed as Text would be written to the file, and sent to clients, in clear.
template <size_t N>
Setting PasswordSetting(const char* key, char (U::*member)[N], const char* (*value)(), Reset reset,
                 uint32_t permission = 0)
{
    return TextSettingOf(SettingKind::Password, key, member, value, reset, permission);
}

}  // namespace

// The one list of keyed settings. A new setting needs a member and a row here; the defaults, the
// reset, RangeOf, Serialize and DeserializeParts then handle it without further code. The key is
// the name in the users' files: after a renaming, the old value is no longer found and the field
// keeps its default. Rows hold member pointers instead of addresses, so one table serves all
// objects.
const TRV_HbkConfigUser::Setting* TRV_HbkConfigUser::GetSettings(size_t* count)
{
    // Built at the first call and shared afterwards. MaxTaskCount reads as: 10 from the
    // constructor, a range of 3 to 1000, and the product's own count in a fresh installation. The
    // rows marked kSetByInit must keep the rule Kept, because Init fills those paths before it
    // calls InitDefConfig, and a reset there would wipe them.
    static const Setting kSettings[] = {
        NumberSetting("FirstStart", &U::m_FirstStart, 1, Reset::Kept),
        PathSetting("DataDirectory", &U::m_DataDirectory, kSetByInit, Reset::Kept, kConfiguration),
        PathSetting("TemplatesDirectory", &U::m_TemplatesDirectory, kSetByInit, Reset::Kept, kConfiguration),
        NumberSetting("CheckFreeMemory", &U::m_CheckFreeMemory, 1, Reset::ToDefault),
        NumberSetting("MinFreeMemory", &U::m_MinFreeMemory, 100, Reset::ToDefault).Within(10, 10000),
        NumberSetting("MaxLogMessage", &U::m_MaxLogMessage, 500, Reset::Kept),
        NumberSetting("ErrorMode", &U::m_ErrorMode, 0, Reset::Kept),
        NumberSetting("DebugLevel", &U::m_DebugLevel, 0, Reset::ToDefault).Within(0, 10),
        NumberSetting("SaveLogFile", &U::m_SaveLogFile, 0, Reset::Kept),
        NumberSetting("MaxLogSize", &U::m_MaxLogSize, 1024000, Reset::Kept),
        PathSetting("LogFileName", &U::m_LogFileName, kSetByInit, Reset::Kept, kConfiguration),
        NumberSetting("LastRepFormat", &U::m_LastRepFormat, TRV_NO_ID, Reset::ToDefault),
        NumberSetting("LastRepMode", &U::m_LastRepMode, TRV_NO_ID, Reset::ToDefault),
        NumberSetting("ViewMode", &U::m_ViewMode, 1, Reset::ToDefault),
        NumberSetting("LMultiView", &U::m_LMultiView, 6, Reset::Kept),
        NumberSetting("RMultiView", &U::m_RMultiView, 4, Reset::Kept),
        NumberSetting("SMultiView", &U::m_SMultiView, 2, Reset::Kept),
        NumberSetting("ConnectMode", &U::m_ConnectMode, 1, Reset::Kept),
        TextSetting("ProxyServer", &U::m_ProxyServer, NoText, Reset::Kept),
        NumberSetting("ProxyPort", &U::m_ProxyPort, 8080, Reset::Kept),
        TextSetting("GuiGeometry", &U::m_GuiGeometry, NoText, Reset::ToDefault),
        TextSetting("SplitterSizes", &U::m_SplitterSizes, NoText, Reset::ToDefault),
        TextSetting("ViewSizes", &U::m_ViewSizes, NoText, Reset::ToDefault),
        NumberSetting("LayoutId", &U::m_LayoutId, 4, Reset::ToDefault),
        NumberSetting("SearchColumns", &U::m_SearchColumns, 31, Reset::To(23)),
        NumberSetting("MaxTaskCount", &U::m_MaxTaskCount, 10, Reset::ToTaskCount).Within(3, 1000),
        NumberSetting("MaxActiveTasks", &U::m_MaxActiveTasks, 1, Reset::ToDefault).Within(1, 128),
        NumberSetting("MaxBatchTasks", &U::m_MaxBatchTasks, 1, Reset::ToDefault).Within(1, 128),
        NumberSetting("MaxTotalErrors", &U::m_MaxTotalErrors, 1000, Reset::Kept).Within(1, 100000),
        NumberSetting("MaxConsErrors", &U::m_MaxConsErrors, 100, Reset::Kept).Within(1, 100000),
        TextSetting("DefaultFont", &U::m_DefaultFont, DefaultFontName, Reset::ToDefault),
        TextSetting("CaptionFont", &U::m_CaptionFont, DefaultFontName, Reset::ToDefault),
        NumberSetting("TotalTasks", &U::m_TotalTasks, 0, Reset::ToDefault),
        NumberSetting("TotalFiles", &U::m_TotalFiles, 0, Reset::ToDefault),
        NumberSetting("TotalSpace", &U::m_TotalSpace, 0, Reset::ToDefault),
        NumberSetting("SaveProcessLogs", &U::m_SaveProcessLogs, 0, Reset::ToDefault),
        PathSetting("ProcessLogsDirectory", &U::m_ProcessLogsDirectory, NoText, Reset::ToDefault, kConfiguration),
        NumberSetting("SaveMessageLogs", &U::m_SaveMessageLogs, 0, Reset::ToDefault),
        PathSetting("MessageLogsDirectory", &U::m_MessageLogsDirectory, NoText, Reset::ToDefault, kConfiguration),
        NumberSetting("SaveTasksLogs", &U::m_SaveTasksLogs, 0, Reset::ToDefault),
        NumberSetting("TasksLogsMode", &U::m_TasksLogsMode, 0, Reset::ToDefault),
        PathSetting("TasksLogsDirectory", &U::m_TasksLogsDirectory, NoText, Reset::ToDefault, kConfiguration),
        NumberSetting("SendReports", &U::m_SendReports, 0, Reset::Kept),
        TextSetting("SendReportsServer", &U::m_SendReportsServer, NoText, Reset::Kept),
        NumberSetting("SendErrorNotifications", &U::m_SendErrorNotifications, 0, Reset::Kept),
        TextSetting("ErrorNotificationsAddress", &U::m_ErrorNotificationsAddress, NoText, Reset::Kept),
        NumberSetting("SendStatusNotifications", &U::m_SendStatusNotifications, 0, Reset::Kept),
        TextSetting("StatusNotificationsAddress", &U::m_StatusNotificationsAddress, NoText, Reset::Kept),
        NumberSetting("EnableEmail", &U::m_EnableEmail, 0, Reset::Kept),
        TextSetting("EmailServer", &U::m_EmailServer, NoText, Reset::Kept),
        NumberSetting("EmailServerPort", &U::m_EmailServerPort, 25, Reset::Kept),
        TextSetting("EmailAccount", &U::m_EmailAccount, NoText, Reset::Kept),
        PasswordSetting("EmailPassword", &U::m_EmailPassword, NoText, Reset::Kept),
        TextSetting("EmailAddress", &U::m_EmailAddress, NoText, Reset::Kept),
        NumberSetting("EmailConnectMode", &U::m_EmailConnectMode, 0, Reset::Kept),
        NumberSetting("EmailSecureConnect", &U::m_EmailSecureConnect, 1, Reset::Kept),
        NumberSetting("EmailLogin", &U::m_EmailLogin, 1, Reset::Kept),
        NumberSetting("EnableOdbc", &U::m_EnableOdbc, 0, Reset::Kept),
        TextSetting("OdbcDataSource", &U::m_OdbcDataSource, NoText, Reset::Kept),
        TextSetting("OdbcUser", &U::m_OdbcUser, NoText, Reset::Kept),
        PasswordSetting("OdbcPassword", &U::m_OdbcPassword, NoText, Reset::Kept),
        NumberSetting("MaxReportFiles", &U::m_MaxReportFiles, 100, Reset::ToDefault).Within(3, 1000000),
        NumberSetting("MaxDatabaseReports", &U::m_MaxDatabaseReports, 100, Reset::ToDefault).Within(3, 1000000),
        NumberSetting("CsvReportsDelimiter", &U::m_CsvReportsDelimiter, 44, Reset::ToDefault),
        NumberSetting("ReportsDateFormat", &U::m_ReportsDateFormat, 0, Reset::ToDefault),
        NumberSetting("PdfReportsMaxPage", &U::m_PdfReportsMaxPage, 1000, Reset::Kept).Within(10, 10000),
        NumberSetting("ExcelReportsMaxRow", &U::m_ExcelReportsMaxRow, 100000, Reset::Kept).Within(1000, 1000000),
        NumberSetting("HtmlReportsMaxResults", &U::m_HtmlReportsMaxResults, 10000, Reset::Kept).Within(1000, 100000),
        NumberSetting("DiskSpaceError", &U::m_DiskSpaceError, 1, Reset::Kept).Within(1, 100),
        NumberSetting("DiskSpaceWarning", &U::m_DiskSpaceWarning, 5, Reset::Kept).Within(1, 100),
        NumberSetting("BinEditorPositionMode", &U::m_BinEditorPositionMode, 0, Reset::Kept),
        NumberSetting("DiskSmartRawValuesMode", &U::m_DiskSmartRawValuesMode, 0, Reset::Kept),
        TextSetting("UserName", &U::m_UserName, DefaultAccountName, Reset::Kept, kUsers),
        // No password is built in: one is sent only once it was given.
        PasswordSetting("Password", &U::m_Password, NoText, Reset::Kept, kUsers),
        NumberSetting("ControlPort", &U::m_ControlPort, 8094, Reset::Kept, kConfiguration).Within(1, 65535),
        NumberSetting("ServerLogonMode", &U::m_ServerLogonMode, 0, Reset::Kept, kConfiguration),
        NumberSetting("EnableOsLogon", &U::m_EnableOsLogon, 0, Reset::Kept, kConfiguration),
        NumberSetting("EnableWebServer", &U::m_EnableWebServer, 0, Reset::ToDefault),
        NumberSetting("WebServerPort", &U::m_WebServerPort, 80, Reset::ToDefault).Within(1, 65535),
        NumberSetting("ConnectPort", &U::m_ConnectPort, 8094, Reset::Kept),
        TextSetting("ConnectHost", &U::m_ConnectHost, LocalHost, Reset::Kept),
        TextSetting("ConnectUser", &U::m_ConnectUser, DefaultAccountName, Reset::Kept),
        PasswordSetting("ConnectPassword", &U::m_ConnectPassword, NoText, Reset::Kept),
    };
    *count = sizeof(kSettings) / sizeof(kSettings[0]);
    return kSettings;
}

// Looks the key up by exact, case-sensitive comparison. A null or unknown key gives a
// default-constructed range and no error.
TRV_SettingRange TRV_HbkConfigUser::RangeOf(const char* key)
{
    size_t count = 0;
    const Setting* settings = GetSettings(&count);
    for (size_t i = 0; i < count; ++i) {
        if (key && strcmp(settings[i].Key, key) == 0)
            return settings[i].Range;
    }
    return TRV_SettingRange{};
}

void TRV_HbkConfigUser::ApplyDefault(const Setting& setting, uint64_t number)
{
    TRV_Settings::ApplyDefault(this, setting, number);
}

// The starting state given by the constructor. Rows without a default, the paths that Init fills,
// are passed over. The reset rules play no part here: MaxTaskCount becomes 10, and only
// InitDefConfig replaces that with the product's task count.
void TRV_HbkConfigUser::SetDefaults()
{
    size_t count = 0;
    const Setting* settings = GetSettings(&count);
    for (size_t i = 0; i < count; ++i) {
        if (settings[i].HasDefault)
            ApplyDefault(settings[i], settings[i].Number);
    }
    memset(m_TasksStats, 0, sizeof(m_TasksStats));
}

// Supplies the value for rows with the rule TaskCount. It depends on m_ProductType, which Init
// refreshes before InitDefConfig asks for it.
uint32_t TRV_HbkConfigUser::DefaultTaskCount() const
{
    return IsServer() ? TRV_HBK_SERVER_TASK_COUNT : TRV_HBK_DESKTOP_TASK_COUNT;
}

uint32_t TRV_HbkConfigUser::IsServer() const
{
    return TRV_HbkIsServer(m_ProductType) ? 1 : 0;
}

// Answers 1 when the flag was set on this object or when the process runs under the service's user
// name. The answer selects the state directory over a user's directory in MakeConfigDirectory and
// the place of the key file. A user name that cannot be found counts as an ordinary account.
int TRV_HbkConfigUser::IsServiceAccount() const
{
    if (m_ServiceAccount)
        return 1;
    char user[TRV_MAX_NAME];
    return TRV_GetUserName(user, sizeof(user)) && strcmp(user, TRV_HBK_SERVICE_USER_NAME) == 0 ? 1 : 0;
}

// This setter and those below pass the size of the member array itself, so they must name the
// array and never a pointer to it. File and directory names go through SetSettingPath and are
// refused when too long; the other texts go through SetSettingText and are cut.
void TRV_HbkConfigUser::SetConfigFileName(const char* value)
{
    SetSettingPath(m_ConfigFileName, sizeof(m_ConfigFileName), value, "ConfigFileName");
}

void TRV_HbkConfigUser::SetDataDirectory(const char* value)
{
    SetSettingPath(m_DataDirectory, sizeof(m_DataDirectory), value, "DataDirectory");
}

void TRV_HbkConfigUser::SetPluginsDirectory(const char* value)
{
    SetSettingPath(m_PluginsDirectory, sizeof(m_PluginsDirectory), value, "PluginsDirectory");
}

void TRV_HbkConfigUser::SetTemplatesDirectory(const char* value)
{
    SetSettingPath(m_TemplatesDirectory, sizeof(m_TemplatesDirectory), value, "TemplatesDirectory");
}

void TRV_HbkConfigUser::SetLogFileName(const char* value)
{
    SetSettingPath(m_LogFileName, sizeof(m_LogFileName), value, "LogFileName");
}

void TRV_HbkConfigUser::SetProcessLogsDirectory(const char* value)
{
    SetSettingPath(m_ProcessLogsDirectory, sizeof(m_ProcessLogsDirectory), value, "ProcessLogsDirectory");
}

void TRV_HbkConfigUser::SetMessageLogsDirectory(const char* value)
{
    SetSettingPath(m_MessageLogsDirectory, sizeof(m_MessageLogsDirectory), value, "MessageLogsDirectory");
}

void TRV_HbkConfigUser::SetTasksLogsDirectory(const char* value)
{
    SetSettingPath(m_TasksLogsDirectory, sizeof(m_TasksLogsDirectory), value, "TasksLogsDirectory");
}

void TRV_HbkConfigUser::SetErrorNotificationsAddress(const char* value)
{
    SetSettingText(m_ErrorNotificationsAddress, sizeof(m_ErrorNotificationsAddress), value, "ErrorNotificationsAddress");
}

void TRV_HbkConfigUser::SetStatusNotificationsAddress(const char* value)
{
    SetSettingText(m_StatusNotificationsAddress, sizeof(m_StatusNotificationsAddress), value, "StatusNotificationsAddress");
}

void TRV_HbkConfigUser::SetSendReportsServer(const char* value)
{
    SetSettingText(m_SendReportsServer, sizeof(m_SendReportsServer), value, "SendReportsServer");
}

void TRV_HbkConfigUser::SetProxyServer(const char* value)
{
    SetSettingText(m_ProxyServer, sizeof(m_ProxyServer), value, "ProxyServer");
}

void TRV_HbkConfigUser::SetUserName(const char* value)
{
    SetSettingText(m_UserName, sizeof(m_UserName), value, "UserName");
}

// The member holds the password as given. Protection is applied only on the way out, by
// WritePassword.
void TRV_HbkConfigUser::SetPassword(const char* value)
{
    SetSettingText(m_Password, sizeof(m_Password), value, "Password");
}

void TRV_HbkConfigUser::SetConnectHost(const char* value)
{
    SetSettingText(m_ConnectHost, sizeof(m_ConnectHost), value, "ConnectHost");
}

void TRV_HbkConfigUser::SetConnectUser(const char* value)
{
    SetSettingText(m_ConnectUser, sizeof(m_ConnectUser), value, "ConnectUser");
}

void TRV_HbkConfigUser::SetConnectPassword(const char* value)
{
    SetSettingText(m_ConnectPassword, sizeof(m_ConnectPassword), value, "ConnectPassword");
}

// Gives the stored password only for the very server it was saved with, so that it is not offered
// to another one. The host is compared letter by letter: with "localhost" and port 8094 stored,
// "Localhost" or port 8095 gets an empty text. The pointer leads into this object, so a later
// SetConnectPassword changes what it shows.
const char* TRV_HbkConfigUser::GetConnectPasswordFor(const char* host, uint16_t port) const
{
    if (!host || !*host || !m_ConnectHost[0] || strcmp(host, m_ConnectHost) != 0 || port != m_ConnectPort)
        return "";
    return m_ConnectPassword;
}

void TRV_HbkConfigUser::SetGuiGeometry(const char* value)
{
    SetSettingText(m_GuiGeometry, sizeof(m_GuiGeometry), value, "GuiGeometry");
}

void TRV_HbkConfigUser::SetSplitterSizes(const char* value)
{
    SetSettingText(m_SplitterSizes, sizeof(m_SplitterSizes), value, "SplitterSizes");
}

void TRV_HbkConfigUser::SetViewSizes(const char* value)
{
    SetSettingText(m_ViewSizes, sizeof(m_ViewSizes), value, "ViewSizes");
}

void TRV_HbkConfigUser::SetDefaultFont(const char* value)
{
    SetSettingText(m_DefaultFont, sizeof(m_DefaultFont), value, "DefaultFont");
}

void TRV_HbkConfigUser::SetCaptionFont(const char* value)
{
    SetSettingText(m_CaptionFont, sizeof(m_CaptionFont), value, "CaptionFont");
}

void TRV_HbkConfigUser::SetEmailServer(const char* value)
{
    SetSettingText(m_EmailServer, sizeof(m_EmailServer), value, "EmailServer");
}

void TRV_HbkConfigUser::SetEmailAccount(const char* value)
{
    SetSettingText(m_EmailAccount, sizeof(m_EmailAccount), value, "EmailAccount");
}

void TRV_HbkConfigUser::SetEmailPassword(const char* value)
{
    SetSettingText(m_EmailPassword, sizeof(m_EmailPassword), value, "EmailPassword");
}

void TRV_HbkConfigUser::SetEmailAddress(const char* value)
{
    SetSettingText(m_EmailAddress, sizeof(m_EmailAddress), value, "EmailAddress");
}

void TRV_HbkConfigUser::SetOdbcDataSource(const char* value)
{
    SetSettingText(m_OdbcDataSource, sizeof(m_OdbcDataSource), value, "OdbcDataSource");
}

void TRV_HbkConfigUser::SetOdbcUser(const char* value)
{
    SetSettingText(m_OdbcUser, sizeof(m_OdbcUser), value, "OdbcUser");
}

void TRV_HbkConfigUser::SetOdbcPassword(const char* value)
{
    SetSettingText(m_OdbcPassword, sizeof(m_OdbcPassword), value, "OdbcPassword");
}

// ---- life cycle and file

int TRV_HbkConfigUser::InitInstallationKey(const char* configDir, bool service)
{
    // HARBROOK_KEY_FILE names the key file wherever it is; otherwise the
    // service's lies in the product configuration directory and a user's
    // beside the user configuration.
    const char* named = getenv(TRV_DCK_FILE_ENV);
    std::string keyFile;
    if (named && *named) {
        keyFile = named;
    } else {
        char dir[TRV_MAX_PATH];
        char path[TRV_MAX_PATH];
        if (service && !TRV_HbkGetConfDir(dir, sizeof(dir)))
            dir[0] = '\0';
        if (!TRV_PathJoin(service ? dir : configDir, TRV_HBK_KEY_FILE_NAME, path, sizeof(path))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: Cannot place the installation key file");
            return 0;
        }
        keyFile = path;
        // Only a path worked out here is announced to the protection code. One taken from the
        // environment variable is just used for the creation below.
        TRV_SetDckFile(path);
    }
    // Init and PrepareInstallationKey come here before a configuration is saved, so the key file
    // is in place by the time WritePassword has to protect something.
    return TRV_CreateDckFile(keyFile.c_str());
}

// Tries the places in a fixed order. A service account gets "config" in the state directory, and a
// failure there is final. A user gets the application configuration directory and, when that
// cannot be made, the directory from g_HomelessConfigDir. *created is true only if the directory
// was made by this call.
int TRV_HbkConfigUser::MakeConfigDirectory(char* configDir, size_t size, bool* created) const
{
    // Emptied before anything can fail, because the error reports print this buffer even when no
    // path was ever built in it.
    configDir[0] = '\0';
    *created = false;
    if (IsServiceAccount()) {
        char stateDir[TRV_MAX_PATH];
        if (!TRV_HbkGetStateDir(stateDir, sizeof(stateDir)) || !TRV_PathJoin(stateDir, "config", configDir, size) ||
            !MakeDirectory(configDir, created)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create product config directory - %s", configDir);
            return 0;
        }
        return 1;
    }
    if (TRV_GetUserAppConfDir(configDir, static_cast<uint32_t>(size)) && MakeDirectory(configDir, created))
        return 1;
    // No home directory to keep it in: the run still works, with the
    // configuration where it can be kept, and says where that is.
    const std::string wanted = configDir[0] ? configDir : "the home directory";
    configDir[0] = '\0';
    if (!g_HomelessConfigDir.Get(configDir, static_cast<uint32_t>(size), created)) {
        // The buffer was emptied before the second attempt, so a path in it now is the second
        // place tried, and the report names both. When no second path was built, only the first is
        // named.
        if (configDir[0])
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s (nor %s)", wanted.c_str(), configDir);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s", wanted.c_str());
        return 0;
    }
    g_HomelessConfigDir.Warn(wanted, configDir);
    return 1;
}

// Performs the first steps of Init alone, the directory and the key file, without choosing a file
// name or changing a setting. A later Init repeats both steps and arrives at the same directory.
int TRV_HbkConfigUser::PrepareInstallationKey()
{
    char configDir[TRV_MAX_PATH];
    bool created = false;
    if (!MakeConfigDirectory(configDir, sizeof(configDir), &created))
        return 0;
    return InitInstallationKey(configDir, IsServiceAccount() != 0);
}

// Prepares everything a load or save needs: the directories, the key file, the paths and the file
// name, in that order, because each step uses the ones before it. An existing file is only
// noticed, not read, and LoadConfig has to follow. Without a file the defaults are made and saved
// at once. A result of 0 can leave directories behind that were made before the failure.
int TRV_HbkConfigUser::Init(const char* nameSuffix)
{
    m_Changed = 0;
    // Without a TRV_HbkConfig the product type this object already had stays in force.
    m_ProductType = m_Config ? m_Config->GetProductType() : m_ProductType;
    char user[TRV_MAX_NAME];
    if (!TRV_GetUserName(user, sizeof(user))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: Cannot get user name.");
        return 0;
    }
    const char* suffix = nameSuffix ? nameSuffix : "";
    // The suffix gives separate files to separate configurations in one directory: "-test" leads
    // to the product's short name followed by "-test.qly". A null suffix is the same as an empty
    // one.
    std::string fileName = std::string(TRV_HbkGetProductSName(m_ProductType)) + suffix + ".qly";
    // Tested before the first directory is made, since the suffix comes from the caller and
    // becomes part of a file name. A refused suffix thus leaves nothing behind on the disk.
    if (!TRV_HbkIsSafeName(fileName.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: invalid configuration name suffix - %s", suffix);
        return 0;
    }

    char configDir[TRV_MAX_PATH] = "";
    bool created = false;
    if (!MakeConfigDirectory(configDir, sizeof(configDir), &created))
        return 0;
    // Marks the configuration as changed, so that the next successful DeserializeParts ends with a
    // save even if it had nothing to repair.
    if (created)
        m_Changed = 1;
    if (!InitInstallationKey(configDir, IsServiceAccount() != 0))
        return 0;

    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(configDir, "plugins", path, sizeof(path)) || !MakeDirectory(path, &created)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s", path);
        return 0;
    }
    SetPluginsDirectory(path);
    if (!TRV_PathJoin(configDir, "data", path, sizeof(path)) || !MakeDirectory(path, &created)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create data directory - %s", path);
        return 0;
    }
    if (created)
        m_Changed = 1;
    SetDataDirectory(path);
    // Templates belong to the installation and not to the user, so their path starts at the
    // program's root. Without m_Config there is no root, and the former value stays.
    if (m_Config && TRV_PathJoin(m_Config->GetRootDir(), "templates", path, sizeof(path)))
        SetTemplatesDirectory(path);
    if (TRV_PathJoin(configDir, TRV_HBK_LOG_FILE_NAME, path, sizeof(path)))
        SetLogFileName(path);
    if (!TRV_HbkBuildSafePath(configDir, fileName.c_str(), path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: invalid configuration name suffix - %s", suffix);
        return 0;
    }
    SetConfigFileName(path);
    // Has to come before plug-ins are registered: RegisterPlugin asks the module list for this
    // directory when a plug-in is not one of the defaults.
    m_ModuleList.SetUserPluginDir(m_PluginsDirectory);
    // Only the first Init records its suffix. A later call with another suffix changes the file
    // name but not this record, which ResetConfig goes back to.
    if (!m_Initialised) {
        TRV_HbkCopyText(m_NameSuffix, sizeof(m_NameSuffix), suffix);
        m_Initialised = 1;
    }

    // The file is there and the caller goes on with LoadConfig. Making defaults at this point
    // would bring the user's settings into danger at the next save.
    if (TRV_IsFileExists(m_ConfigFileName))
        return 1;
    if (!InitDefConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot init default user configuration.");
        return 0;
    }
    if (!InitDefaultPlugins())
        return 0;
    // No file exists yet, so this save normally finds nothing to merge with and writes the
    // defaults as they are.
    if (!SaveConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save default configuration file.");
        return 0;
    }
    return 1;
}

// Reads the file into this object and returns 1 only when that worked completely. After a 0,
// m_Refused set to 1 says that a file which could not be read is still in place and must not be
// replaced by defaults. It stays 0 for a file that does not exist or was renamed out of the way.
int TRV_HbkConfigUser::LoadConfig()
{
    m_Refused = 0;
    // No file yet (a first start): nothing to load and nothing wrong, the
    // caller makes the defaults.
    tagTRV_FILE_INFO entry{};
    uint32_t missing = 0;
    // Only a plain "not found" ends here in silence. An entry that is there but cannot be examined
    // goes on to Load, whose error code then decides between refusing the file and setting it
    // aside.
    if (m_ConfigFileName[0] && !TRV_GetFileInfo(m_ConfigFileName, 0, &entry, &missing) &&
        missing == TRV_ERR_NOT_FOUND)
        return 0;
    TRV_ConfigObj root(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.Load(m_ConfigFileName, nullptr, &error)) {
        // A file that cannot be opened (its owner's, or sealed with a key
        // file this process may not use) is not damaged: it is refused and
        // left as it is, never set aside or reset.
        if ((error != TRV_ERR_INVALID_FILE && error != TRV_ERR_NOT_FOUND) || TRV_IsDckRefused()) {
            m_Refused = 1;
            TRV_REPORT(TRV_LEVEL_ERROR, "The configuration file cannot be opened and is left as it is - %s",
                       m_ConfigFileName);
            return 0;
        }
        // A damaged file is renamed so that the next save cannot write over what may still be
        // recovered. If the renaming fails, the file stays where it is and m_Refused protects it
        // instead.
        if (error == TRV_ERR_INVALID_FILE && !SetAside("damaged"))
            m_Refused = 1;
        return 0;
    }
    // Every setting is found by its name: a field without one is damage.
    if (root.HasUnnamedField()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::LoadConfig: Invalid file (unnamed field) - %s",
                   m_ConfigFileName);
        if (!SetAside("damaged"))
            m_Refused = 1;
        return 0;
    }
    // Set by DeserializeParts when the content itself is unusable. A load that fails for another
    // reason, such as a repair that cannot be saved or default plug-ins that cannot be registered,
    // leaves this at 0, and the file is not renamed.
    m_ContentError = 0;
    // The file as read is the base of a save the load itself makes (a
    // repair): what another program saved since is not taken for this
    // object's removal.
    m_HasSavedImage = m_SavedImage.SetContent(&root) ? 1 : 0;
    if (!Deserialize(1, &root, TRV_CFG_PART_ALL)) {
        if (m_ContentError && !SetAside("unreadable"))
            m_Refused = 1;
        return 0;
    }
    // The base of the next save's merge, in the form a save writes.
    m_SavedImage.Clear();
    m_HasSavedImage = Serialize(&m_SavedImage);
    // Can be decided only now, because the option that switches the crash log on is itself part of
    // the configuration just read.
    if (GetAdvancedOption(TRV_CRASHLOG_OPTION))
        m_CrashLog.Init(m_ProductType, m_Config ? m_Config->GetRootDir() : "", &m_AdvancedOptions,
                        IsServiceAccount());
    return 1;
}

// Renames the configuration file by adding ".corrupt-", the date, an underscore and the time to
// its name. The file stays in the same directory and keeps its content. Returns 1 once the old
// name is free; on 0 the file is still there under its own name, and the caller has to treat it as
// refused.
int TRV_HbkConfigUser::SetAside(const char* why)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &date, &time);
    char stamp[64];
    snprintf(stamp, sizeof(stamp), ".corrupt-%04u%02u%02u_%02u%02u%02u", date.Year, date.Month, date.Day,
             time.Hour, time.Minute, time.Second);
    std::string base = std::string(m_ConfigFileName) + stamp;
    std::string kept = base;
    uint32_t error = 0;
    // Two files set aside in the same second would get the same name, so a number is added: the
    // plain name is tried first, then "-2", "-3" and so on up to "-99". This relies on the
    // renaming reporting an existing target as an error instead of replacing it. Any other error
    // ends the loop at once.
    for (int attempt = 2; !TRV_RenameFile(m_ConfigFileName, kept.c_str(), &error); ++attempt) {
        if (error != TRV_ERR_ALREADY_EXISTS || attempt > 99) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::LoadConfig: cannot keep the %s configuration file - %s",
                       why, m_ConfigFileName);
            return 0;
        }
        kept = base + "-" + std::to_string(attempt);
    }
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser::LoadConfig: %s configuration file kept as - %s", why,
               kept.c_str());
    return 1;
}

namespace {

// What the file holds now; 0 when there is none or it cannot be read.
int ReadConfigImage(const char* path, TRV_ConfigObj* root)
{
    if (!TRV_IsFileExists(path))
        return 0;
    uint32_t error = 0;
    // An image with an unnamed field counts as unreadable, by the same rule as in LoadConfig.
    // Settings are matched by name, and such a field could not take part in a merge.
    return root->Load(path, nullptr, &error) && !root->HasUnnamedField() ? 1 : 0;
}

// The file lock held for a scope.
class HeldConfigLock {
public:
    // Keeps the result of LockFile, because the destructor may release only what was really taken.
    // An unlock after a failed lock would lower the depth of a holder further out.
    explicit HeldConfigLock(TRV_HbkConfigUser* config) : m_Config(config), m_Held(config->LockFile()) {}
    ~HeldConfigLock()
    {
        if (m_Held)
            m_Config->UnlockFile();
    }
    HeldConfigLock(const HeldConfigLock&) = delete;
    HeldConfigLock& operator=(const HeldConfigLock&) = delete;
    int IsHeld() const { return m_Held; }

private:
    TRV_HbkConfigUser* m_Config;
    int m_Held;
};

}  // namespace

// Two locks in one: m_FileMutex keeps out the other threads of this process, m_FileLock the other
// programs. The mutex is recursive, so a caller that holds the lock can call SaveConfig, which
// locks again; only the first level takes the file lock. Each successful call needs one
// UnlockFile. Without a file name nothing is taken, and UnlockFile makes the same test.
int TRV_HbkConfigUser::LockFile()
{
    if (!m_ConfigFileName[0])
        return 1;
    m_FileMutex.lock();
    if (m_FileLockDepth == 0) {
        uint32_t error = 0;
        // Read once, so that the test and the call below see the same value even if it is changed
        // meanwhile. All bits set means that no limit was given, and the lock is asked for without
        // a waiting time.
        const uint32_t wait = m_FileLockWait.load();
        const int locked = wait == 0xFFFFFFFFu ? m_FileLock.Lock(m_ConfigFileName, &error)
                                               : m_FileLock.Lock(m_ConfigFileName, &error, wait);
        if (!locked) {
            // A caller that gets 0 does not call UnlockFile, so the mutex must be given back here.
            // Otherwise every later LockFile of another thread would wait for ever.
            m_FileMutex.unlock();
            if (error == TRV_ERR_RETRY_LATER)
                ReportLockHeld();
            else
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot lock the configuration file (ERR:%u) - %s", error,
                           TRV_FileLock::LockPathOf(m_ConfigFileName).c_str());
            return 0;
        }
    }
    ++m_FileLockDepth;
    return 1;
}

std::string TRV_HbkConfigUser::LockHeldText() const
{
    return "the configuration is being saved by another program (pid " +
           std::to_string(TRV_FileLock::HolderOf(m_ConfigFileName)) + "); try again";
}

void TRV_HbkConfigUser::ReportLockHeld() const
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", LockHeldText().c_str());
}

// Waits until the lock looks free but does not take it, so another program can still be first, and
// LockFile has to be ready to fail afterwards. Answers 1 immediately when there is no file name or
// no limit is set.
int TRV_HbkConfigUser::WaitForFileLock()
{
    const uint32_t wait = m_FileLockWait.load();
    if (!m_ConfigFileName[0] || wait == 0xFFFFFFFFu || TRV_FileLock::WaitUntilFree(m_ConfigFileName, wait))
        return 1;
    ReportLockHeld();
    return 0;
}

// Undoes one LockFile and must run in the thread that made it, as a mutex can only be released by
// its owner. Calls without a file name or without a held level do nothing.
void TRV_HbkConfigUser::UnlockFile()
{
    if (!m_ConfigFileName[0] || m_FileLockDepth == 0)
        return;
    // Only the outermost level frees the file. The cached image goes first: as soon as another
    // program can lock the file and write it, the image may no longer match.
    if (--m_FileLockDepth == 0) {
        m_HasFileImage = 0;
        m_FileImage.Clear();
        m_FileLock.Unlock();
    }
    m_FileMutex.unlock();
}

// Gives the file's present content, read at most once while the lock is held. Null means that the
// lock is not held, that there is no file or that it cannot be read, and the callers then go on
// without merging. The pointer is good only until the last UnlockFile or the next save, which
// replaces the content.
const TRV_ConfigObj* TRV_HbkConfigUser::ReadFileImage()
{
    if (!m_ConfigFileName[0] || m_FileLockDepth == 0)
        return nullptr;
    // Three states: 0 is not read yet, 1 is read, and -1 is tried without success. The -1 keeps an
    // absent or damaged file from being opened again at each call under the same lock.
    if (!m_HasFileImage) {
        m_FileImage.Clear();
        m_HasFileImage = ReadConfigImage(m_ConfigFileName, &m_FileImage) ? 1 : -1;
    }
    return m_HasFileImage > 0 ? &m_FileImage : nullptr;
}

// Brings the commands another program saved into this object's command list; other parts of the
// file are not touched in memory. It works only under LockFile, as ReadFileImage gives null
// otherwise and the method returns 1 without doing anything. The base, the list as last loaded or
// saved, shows which side made a change.
int TRV_HbkConfigUser::RefreshFromFile()
{
    const TRV_ConfigObj* theirs = ReadFileImage();
    if (!theirs)
        return 1;
    TRV_ConfigObj* base = m_HasSavedImage ? m_SavedImage.GetConfigObj("CommandList") : nullptr;
    return m_CommandList.TakeInChanges(theirs->GetConfigObj("CommandList"), base);
}

// Meant to be called often: it looks at the file's stamp and reads the file only when the stamp
// differs from the last one taken in. It does not take the lock between programs. Finding nothing
// to do, having no file and not being able to read it all count as success.
int TRV_HbkConfigUser::TakeInFileChanges()
{
    if (!m_ConfigFileName[0])
        return 1;
    tagTRV_FILE_INFO status {};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(m_ConfigFileName, TRV_FILE_INFO_FOLLOW_LINKS, &status, &error))
        return 1;
    // The parts cover for each other. A file replaced under the same name has another inode even
    // when its size is unchanged, and the nanoseconds tell apart two changes made within one
    // second.
    const uint64_t stamp[4] = {status.Inode, status.Size, status.FileDate.ModificationDate,
                               status.ModificationNsec};
    std::lock_guard<std::mutex> guard(m_Lock);
    // A change of this process under way reads the file itself.
    std::unique_lock<std::recursive_mutex> file(m_FileMutex, std::try_to_lock);
    // The mutex is only tried, so this call never waits for a save of another thread. When it is
    // busy or the stamp is known, the method leaves, and the next call looks again.
    if (!file.owns_lock() || memcmp(stamp, m_TakenStamp, sizeof(stamp)) == 0)
        return 1;
    TRV_ConfigObj theirs(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    // The stamp is not stored on this way out, so a file that cannot be read at the moment is
    // tried again at the next call.
    if (!ReadConfigImage(m_ConfigFileName, &theirs))
        return 1;
    TRV_ConfigObj* base = m_HasSavedImage ? m_SavedImage.GetConfigObj("CommandList") : nullptr;
    int complete = 0;
    const int result = m_CommandList.TakeInChanges(theirs.GetConfigObj("CommandList"), base, &complete);
    // The stamp is taken once every change of that file is in: a file
    // replaced after the look, or a change that waits, is read again at the
    // next call.
    if (result && complete)
        memcpy(m_TakenStamp, stamp, sizeof(stamp));
    return result;
}

// Merges three images instead of writing the memory over the file. Say the base has ProxyPort 8080
// and CheckFreeMemory 1, another program has saved ProxyPort 3128, and this object now has
// CheckFreeMemory 0: the merged file gets 3128 and 0. The lock spans reading, merging and writing,
// or a save in between would be lost. An object without a file name has nothing to save and
// returns 1.
int TRV_HbkConfigUser::SaveConfig()
{
    if (!m_ConfigFileName[0])
        return 1;
    // The server's own state: saved in read-only mode too.
    TRV_OwnStateScope own;
    HeldConfigLock lock(this);
    if (!lock.IsHeld())
        return 0;
    const TRV_ConfigObj* theirs = ReadFileImage();
    const int merge = theirs ? 1 : 0;
    // Has to come before Serialize, so that the commands taken over from the file are already part
    // of "mine".
    if (merge)
        RefreshFromFile();
    TRV_ConfigObj mine(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    if (!Serialize(&mine))
        return 0;
    TRV_ConfigObj merged(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    if (merge) {
        // When no earlier image is known, an empty base is used. Against it each entry looks added
        // and none looks removed, so neither side can delete what the other has.
        TRV_ConfigObj none(TRV_HBK_USER_CONFIG_ROOT, nullptr);
        if (!TRV_ConfigMerge::Merge(m_HasSavedImage ? m_SavedImage : none, mine, *theirs, &merged)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::SaveConfig: cannot merge with the file - %s",
                       m_ConfigFileName);
            return 0;
        }
    }
    uint32_t error = 0;
    TRV_ConfigObj& written = merge ? merged : mine;
    if (!written.Save(m_ConfigFileName, nullptr, &error)) {
        // After a failed save it is not certain what the file holds. The cached image is marked as
        // unread, and the next ReadFileImage looks at the disk again.
        m_HasFileImage = 0;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::SaveConfig: cannot save product configuration file - %s",
                   m_ConfigFileName);
        return 0;
    }
    // The file now holds what was written, for the rest of the lock.
    m_HasFileImage = m_FileImage.SetContent(&written) ? 1 : 0;
    // The base is "mine" and not the merged image, because memory did not take over the other
    // program's settings. In the example above memory still has ProxyPort 8080. With 3128 in the
    // base, the next save would take the 8080 for a change made here and undo the other program's
    // value; with 8080 in both, the file's 3128 wins again.
    m_HasSavedImage = m_SavedImage.SetContent(&mine) ? 1 : 0;
    return 1;
}

// Empties the lists, deletes the file and runs Init again. The deletion is what makes Init build
// defaults, since it leaves an existing file alone. Settings with the reset rule Keep, among them
// the proxy, e-mail and account data, survive the reset.
int TRV_HbkConfigUser::ResetConfig()
{
    ClearAll();
    if (m_ConfigFileName[0])
        TRV_DeleteFile(m_ConfigFileName);
    // The suffix of the first Init: a reset never switches to another
    // program's file.
    std::string suffix = m_NameSuffix;
    if (!Init(suffix.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::ResetConfig: cannot reset product configuration");
        return 0;
    }
    return 1;
}

// Works on the owned lists and leaves the keyed settings as they are; ResetConfig depends on the
// table's reset rules for those. Nothing is written to the file here.
int TRV_HbkConfigUser::ClearAll()
{
    m_Bookmarks.ClearBookmarks();
    m_Shortcuts.ClearShortcuts();
    m_DetailedColumns.ClearAll();
    m_FileTypes.ClearAll();
    m_CommandList.ClearAll();
    m_DiskList.ClearAll();
    m_History.Clear();
    m_AdvancedOptions.Clear();
    m_ExifTags.Clear();
    m_ModuleList.ClearAll();
    m_JobList.ClearAll();
    m_SoundList.ClearAll();
    m_ExcludeDirs.Clear();
    m_Rules.ClearAll();
    m_NetShares.ClearAll();
    m_CustomRules.ClearAll();
    m_SpaceMonitors.ClearAll();
    m_UserList.ClearAll();
    m_TikaConfig.ClearAll();
    return 1;
}

// Makes "reports" below the data directory when it is first needed. m_DataDirectory must have been
// set by Init or SetDataDirectory before. The result is that of the last copy, so the caller has
// to check it before using the buffer.
int TRV_HbkConfigUser::BuildReportsDirName(char* buffer, uint32_t capacity)
{
    char path[TRV_MAX_PATH];
    bool created = false;
    if (!TRV_PathJoin(m_DataDirectory, "reports", path, sizeof(path)) || !MakeDirectory(path, &created)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::BuildReportsDirName: cannot create reports directory - %s",
                   path);
        return 0;
    }
    return TRV_StrnCpy(buffer, path, capacity);
}

// Called by DeserializeParts when the version in the loaded configuration is not this program's.
// Work that an update needs once belongs here; a result of 0 makes the load fail.
int TRV_HbkConfigUser::ValidateVersionChange()
{
    return ValidatePlugins();
}

// Copies by serialising the other object and reading the result back, so a copy passes the same
// checks and conversions as a file. As after any load, a repair on the way can end in a save to
// this object's own file.
int TRV_HbkConfigUser::SetConfig(int checkPluginFiles, const TRV_HbkConfigUser* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj root("UserConfig", nullptr);
    if (!other->Serialize(&root))
        return 0;
    return Deserialize(checkPluginFiles, &root, TRV_CFG_PART_ALL);
}

// Returns a new object that the caller owns, or null. Until the release at the end the unique_ptr
// holds it, so each early return frees a half-filled copy. The copy is not given this object's
// file name.
TRV_HbkConfigUser* TRV_HbkConfigUser::Clone(int checkPluginFiles) const
{
    std::unique_ptr<TRV_HbkConfigUser> copy(new (std::nothrow) TRV_HbkConfigUser(m_Config, m_Params));
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Clone: Cannot create TRV_HbkConfigUser");
        return nullptr;
    }
    // The service flag and the plug-in directory are not among the keyed settings, so SetConfig
    // does not bring them over. They are set before it, so that the module list knows its
    // directory when SetConfig fills it.
    copy->m_ServiceAccount = m_ServiceAccount;
    TRV_HbkCopyPath(copy->m_PluginsDirectory, sizeof(copy->m_PluginsDirectory), m_PluginsDirectory);
    if (m_PluginsDirectory[0])
        copy->m_ModuleList.SetUserPluginDir(m_PluginsDirectory);
    if (!copy->SetConfig(checkPluginFiles, this)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Clone: Cannot copy product configuration");
        return nullptr;
    }
    return copy.release();
}

// ---- serialisation

int TRV_HbkConfigUser::WritePassword(TRV_ConfigObj* object, const char* key, const char* clear,
                                     int withPasswords) const
{
    // "No password" is written as an empty text in both forms, so a client can tell that none is
    // set; the marker would claim that there is one.
    if (!clear[0])
        return object->AddField(key, "", 1);
    // Two cases give the marker: a form for clients, and an object that is itself a client's copy
    // and knows only the marker. Protecting the marker like a password would turn it into a real
    // one when the server reads it back.
    if (!withPasswords || strcmp(clear, TRV_PASSWORD_UNCHANGED_MARKER) == 0)
        return object->AddField(key, TRV_PASSWORD_UNCHANGED_MARKER, 1);
    std::string stored;
    // There is no way round a failure: a value that cannot be protected is not written in clear,
    // and the whole Serialize fails, which also keeps SaveConfig from touching the file.
    if (!TRV_ProtectValue(clear, stored)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Serialize: Cannot protect %s", key);
        return 0;
    }
    return object->AddField(key, stored.c_str(), 1);
}

// Writes a header, the keyed settings in the table's order and then the lists. withPasswords
// selects between the stored form, with protected secrets, and the form for clients, with markers.
// After a 0 the object may be partly filled and must not be used.
int TRV_HbkConfigUser::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    int ok = 1;
    ok &= object->AddField("FileType", TRV_HBK_USER_CONFIG_FILE_TYPE, 1);
    ok &= object->AddField("Platform", kPlatform, 1);
    ok &= object->AddField("ProductType", m_ProductType, 1);
    ok &= object->AddField("Version", TRV_HBK_PRODUCT_VERSION, 1);
    size_t count = 0;
    const Setting* settings = GetSettings(&count);
    for (size_t i = 0; ok && i < count; ++i) {
        const Setting& setting = settings[i];
        // Visit hands over the member with its real type. The if constexpr removes the password
        // branch for numbers, for which the call of WritePassword would not even compile. Texts
        // and paths share the plain way below it.
        TRV_Settings::Visit(*this, setting, [&](const auto& field) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
                if (setting.Kind == SettingKind::Password) {
                    ok &= WritePassword(object, setting.Key, field, withPasswords);
                    return;
                }
            }
            ok &= TRV_Settings::AddValue(object, setting.Key, field, 1);
        });
    }
    if (!ok)
        return 0;
    return SerializeChildren(object, withPasswords);
}

// Writes the parts that are not in the settings table. A list that is tested for its count below
// gets no child object while it is empty, so the loading side must accept that the child is
// absent. The first failure that counts ends the work.
int TRV_HbkConfigUser::SerializeChildren(TRV_ConfigObj* object, int withPasswords) const
{
    auto fail = [](const char* what) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Serialize: %s", what);
        return 0;
    };
    // A copy of an owned object as a child of the same name.
    auto copy = [object](const TRV_ConfigObj& source) {
        // The child takes the name the member got in the constructor, such as "History" or
        // "ExifTags". DeserializeParts asks for the same texts, so both places have to change
        // together.
        TRV_ConfigObj* child = object->AddConfigObj(source.GetName());
        return child && child->SetContent(&source);
    };

    if (!copy(m_ExcludeDirs))
        return 0;
    TRV_ConfigObj* rules = object->AddConfigObj("Rules");
    if (!rules || !m_Rules.Serialize(rules))
        return 0;
    if (!m_Bookmarks.SerializeBookmarks(object) || !m_DetailedColumns.Serialize(object) ||
        !m_FileTypes.Serialize(object))
        return 0;
    TRV_ConfigObj* commands = object->AddConfigObj("CommandList");
    if (!commands)
        return fail("Cannot add command list config object");
    if (!m_CommandList.Serialize(commands))
        return fail("Cannot serialize command list");
    TRV_ConfigObj* disks = object->AddConfigObj("DiskList");
    if (!disks)
        return fail("Cannot add disk list config object");
    if (!m_DiskList.Serialize(disks))
        return fail("Cannot serialize disk list");
    TRV_ConfigObj* shortcuts = object->AddConfigObj("Shortcuts");
    if (!shortcuts || !m_Shortcuts.SerializeShortcuts(shortcuts))
        return fail("Cannot serialize keyboard shortcuts");
    if (!copy(m_History))
        return fail("Cannot serialize navigation history");
    if (!copy(m_AdvancedOptions))
        return fail("Cannot serialize advanced options");
    if (!copy(m_ExifTags))
        return fail("Cannot serialize EXIF Tags");
    if (!m_ModuleList.Serialize(object))
        return 0;
    TRV_ConfigObj* jobs = object->AddConfigObj("PeriodicJobs");
    if (!jobs || !m_JobList.Serialize(jobs))
        return fail("Cannot serialize periodic job list");

    if (m_SoundList.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("SoundList");
        if (!child || !m_SoundList.Serialize(child))
            return fail("Cannot serialize sound list");
    }
    if (m_NetShares.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("NetShares");
        if (!child || !m_NetShares.Serialize(child, withPasswords))
            return fail("Cannot serialize network shares");
    }
    if (m_SpaceMonitors.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("SpaceMonitors");
        if (!child || !m_SpaceMonitors.Serialize(child, 0))
            return fail("Cannot serialize space monitors");
    }
    if (m_ExportProfiles.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("ExportProfiles");
        if (!child || !m_ExportProfiles.Serialize(child))
            return fail("Cannot serialize export profiles");
    }
    if (m_CustomRules.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("CustomRules");
        if (!child || !m_CustomRules.Serialize(child))
            return fail("Cannot serialize custom rules");
    }
    if (m_CustomConfigs.GetFieldCount()) {
        TRV_ConfigObj* child = object->AddConfigObj("CustomConfigs");
        if (!child)
            return fail("Cannot add custom config object");
        if (!child->SetContent(&m_CustomConfigs))
            return 0;
    }
    if (m_UserList.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("UserList");
        if (!child || !m_UserList.Serialize(child))
            return fail("Cannot serialize user list");
        // Accounts as secrets: the client form carries the marker; a copy
        // that holds the marker (a client's) writes it back as such.
        for (uint32_t i = 0; i < child->GetFieldCount(); ++i) {
            TRV_Field* account = nullptr;
            TRV_Field* password = nullptr;
            TRV_HbkUser* held = nullptr;
            if (!child->GetFieldByIndex(i, &account) || !account->IsConfigObj() ||
                !account->GetFieldByName("Password", &password) ||
                !m_UserList.GetUser(account->GetName(), &held))
                continue;
            bool marker = strcmp(held->GetPassword(), TRV_PASSWORD_UNCHANGED_MARKER) == 0;
            if ((marker || (!withPasswords && held->GetPassword()[0])) &&
                !password->SetValue(TRV_PASSWORD_UNCHANGED_MARKER))
                return fail("Cannot serialize user list");
        }
    }
    if (m_NetDisks.Count()) {
        TRV_ConfigObj* child = object->AddConfigObj("NetDisks");
        if (!child || !m_NetDisks.Serialize(child, withPasswords))
            return fail("Cannot serialize network disks");
    }
    TRV_ConfigObj* tika = object->AddConfigObj("TikaConfig");
    if (!tika || !m_TikaConfig.Serialize(tika))
        return fail("Cannot serialize Tika configuration");
    // Statistics are the one part whose failure is tolerated here: the results are not looked at,
    // because lost counters are no reason to refuse saving the settings.
    if (TRV_ConfigObj* stats = object->AddConfigObj("InputStats"))
        m_InputStats.Serialize(stats);
    if (TRV_ConfigObj* stats = object->AddConfigObj("TasksStats")) {
        // The index serves as the field name: a count of 7 at index 3 is stored as field "3" with
        // the value 7. Zeros are written too.
        for (uint32_t i = 0; i < TRV_TASKS_STATS_COUNT; ++i)
            stats->AddField(std::to_string(i).c_str(), m_TasksStats[i], 1);
    }
    return 1;
}

// ---- deserialisation

void TRV_HbkConfigUser::ReadText(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity)
{
    // An absent key leaves the field alone, so a file from before the setting existed keeps the
    // default given by the constructor.
    std::string value;
    if (object->GetField(key, &value))
        SetSettingText(field, capacity, value.c_str(), key);
}

void TRV_HbkConfigUser::ReadPath(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity)
{
    std::string value;
    if (object->GetField(key, &value))
        SetSettingPath(field, capacity, value.c_str(), key);
}

// Goes through the cases in order: absent, marker, not decodable, decoded. In the first and third
// the field keeps what it holds, so a key that no longer fits does not blank a password in memory.
// Only the last case stores the value that was read.
void TRV_HbkConfigUser::ReadPassword(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity)
{
    std::string value;
    if (!object->GetField(key, &value))
        return;
    if (value == TRV_PASSWORD_UNCHANGED_MARKER) {
        // A copy without the secret (a client's) holds the marker itself and
        // sends it back; the server keeps what it holds.
        if (!m_FromClient)
            TRV_HbkCopyText(field, capacity, TRV_PASSWORD_UNCHANGED_MARKER);
        return;
    }
    std::string clear;
    if (!TRV_UnprotectValue(value.c_str(), clear)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_HbkConfigUser::Deserialize: cannot decode %s (protected with another key?); kept",
                   key);
        return;
    }
    if (!value.empty() && !TRV_IsProtectedValue(value.c_str()))
        m_Changed = 1;  // stored in clear: written protected at once
    SetSettingText(field, capacity, clear.c_str(), key);
}

// Keeps the field's value when the key is absent, without a word, and also when the text cannot be
// converted to T, then with a warning. GetField without a target gives the raw text for the
// report, and null if the field has none to show.
template <typename T>
void TRV_HbkConfigUser::ReadNumber(const TRV_ConfigObj* object, const char* key, T* field)
{
    if (!object->IsFieldExists(key))
        return;
    if (!object->GetField(key, field)) {
        const char* text = object->GetField(key);
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser::Deserialize: invalid value of %s - %s; kept", key,
                   text ? text : "(not a value)");
    }
}

// The entry for the file and for copies inside the program. It passes both permissions that the
// settings table uses, so no keyed setting is skipped.
int TRV_HbkConfigUser::Deserialize(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask)
{
    // Only a server's copy carries its report database.
    const char* database = object ? object->GetField("ReportDatabase") : nullptr;
    m_ReportDatabase = database ? database : "";
    return DeserializeParts(checkPluginFiles, object, mask,
                            TRV_HBK_PERMISSION_CONFIGURATION | TRV_HBK_PERMISSION_USERS);
}

// The entry for a configuration sent by a client. Without the permission for users, the user part
// is taken out of the mask and the accounts stay untouched; single settings are filtered by their
// own permission in DeserializeParts.
int TRV_HbkConfigUser::DeserializeFromClient(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask,
                                             uint32_t permissions)
{
    if (!(permissions & TRV_HBK_PERMISSION_USERS))
        mask &= ~TRV_CFG_PART_USERS;
    // Valid for this one call. It makes ReadPassword keep the held secret when it meets the
    // marker, and ReadUserList give no password to an account that is not held. It has to be reset
    // on every way out, or a later load of the file would be treated like a client's data.
    m_FromClient = 1;
    int result = DeserializeParts(checkPluginFiles, object, mask, permissions);
    m_FromClient = 0;
    return result;
}

// Replaces the accounts in two steps: first the markers are exchanged for the passwords held now,
// then the list is rebuilt. The exchange is done in a copy, so the caller's object stays as it
// was. A 0 makes DeserializeParts empty the list.
int TRV_HbkConfigUser::ReadUserList(const TRV_ConfigObj* object)
{
    // Accounts sent back with the "unchanged" marker keep their passwords.
    TRV_ConfigObj users(*object);
    if (!users.IsObjectValid())
        return 0;
    for (uint32_t i = 0; i < users.GetFieldCount(); ++i) {
        TRV_Field* child = nullptr;
        TRV_Field* password = nullptr;
        if (!users.GetFieldByIndex(i, &child) || !child->IsConfigObj() ||
            !child->GetFieldByName("Password", &password) || !password->GetValue() ||
            strcmp(password->GetValue(), TRV_PASSWORD_UNCHANGED_MARKER) != 0)
            continue;
        auto* account = static_cast<TRV_ConfigObj*>(child);
        uint32_t id = TRV_NO_ID;
        TRV_HbkUser* held = nullptr;
        // The account is found by its id and not by its name, so a user renamed by the client
        // keeps the password.
        if (account->GetField("UserId", &id) && m_UserList.GetUser(id, &held) && held->GetPassword()[0])
            password->SetValue(held->GetPassword());
        else if (m_FromClient)
            password->SetValue("");  // an account the server does not hold gets no password from a marker
        else
            password->SetValue(TRV_PASSWORD_UNCHANGED_MARKER);  // a client's copy keeps the marker
    }
    // Only now are the held accounts replaced. Earlier it would have removed the very passwords
    // the loop above has to look up.
    if (!m_UserList.Deserialize(&users))
        return 0;
    // Accounts read in an older form are written back as verifiers at once:
    // no password stays readable in the file.
    for (auto* node = m_UserList.GetHead(); node; node = node->m_Next)
        if (node->m_Item && node->m_Item->WasConverted())
            m_Changed = 1;
    return 1;
}

// Sets all counters to zero first, so an absent object, or one with only some of the indexes,
// leaves no counts of an earlier configuration behind.
void TRV_HbkConfigUser::ReadTasksStats(const TRV_ConfigObj* object)
{
    memset(m_TasksStats, 0, sizeof(m_TasksStats));
    if (!object)
        return;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || field->IsConfigObj())
            continue;
        const char* name = field->GetName();
        // Names that do not start with a digit are passed over here, as the conversion below
        // expects a number.
        if (!name || *name < '0' || *name > '9')
            continue;
        uint64_t index = TRV_AtoUint64(name);
        uint32_t count = 0;
        // The index comes from the file, so it is compared with the size of the array before
        // anything is written. A number beyond the range is ignored and does not make the load
        // fail.
        if (index < TRV_TASKS_STATS_COUNT && object->GetField(name, &count))
            m_TasksStats[index] = count;
    }
}

// Reads the settings, then each part the mask asks for, then deals with a changed version and
// saves if something was altered. Failures have two weights. Most lists that cannot be read are
// reported, emptied or replaced by defaults, and the load goes on. Unusable bookmarks, custom
// configurations or sounds end it and set m_ContentError, which makes LoadConfig rename the file.
int TRV_HbkConfigUser::DeserializeParts(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask,
                                        uint32_t permissions)
{
    if (!object)
        return 0;
    // Tested before any setting is read, so that a refused object does not leave a mixture of old
    // and new settings behind.
    if (object->HasUnnamedField()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: configuration with an unnamed field refused");
        m_ContentError = 1;
        return 0;
    }
    TRV_SearchRuleFactory factory(this, 1);

    // Remembered for the version comparison near the end of this method.
    ReadText(object, "Version", m_SavedProductVersion, sizeof(m_SavedProductVersion));
    size_t count = 0;
    const Setting* settings = GetSettings(&count);
    for (size_t i = 0; i < count; ++i) {
        const Setting& setting = settings[i];
        // A setting the client may not change is passed over without a report, and the present
        // value stays.
        if (setting.More.Permission && !(permissions & setting.More.Permission))
            continue;
        // The field arrives as a reference to the array itself, so sizeof gives its full capacity;
        // with a pointer it would give the size of the pointer. The if constexpr is needed as in
        // Serialize, since numbers and arrays go to different readers.
        TRV_Settings::Visit(*this, setting, [&](auto& field) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
                if (setting.Kind == SettingKind::Password)
                    ReadPassword(object, setting.Key, field, sizeof(field));
                else if (setting.Kind == SettingKind::Path)
                    ReadPath(object, setting.Key, field, sizeof(field));
                else
                    ReadText(object, setting.Key, field, sizeof(field));
            } else {
                ReadNumber(object, setting.Key, &field);
            }
        });
    }

    TRV_ConfigObj* child = nullptr;
    // For this part, as for the rules and the history, an absent child means "empty" and clears
    // the member. The parts that test the child inside their condition, such as the command list,
    // keep their present content when it is absent.
    if (mask & TRV_CFG_PART_EXCLUDE_DIRS) {
        child = object->GetConfigObj("ExcludeDirs");
        if (!child || !m_ExcludeDirs.SetContent(child))
            m_ExcludeDirs.Clear();
    }
    if (mask & TRV_CFG_PART_RULES) {
        child = object->GetConfigObj("Rules");
        if (!child || !factory.IsObjectValid() || !m_Rules.Deserialize(child, &factory))
            m_Rules.ClearAll();
    }
    if ((mask & TRV_CFG_PART_BOOKMARKS) && !m_Bookmarks.DeserializeBookmarks(object)) {
        m_ContentError = 1;
        return 0;
    }
    // Columns or file types that cannot be read are replaced by the built-in ones, and m_Changed
    // has the replacement written back, so the same failure does not return at the next load.
    if ((mask & TRV_CFG_PART_DETAILED_COLUMNS) && !m_DetailedColumns.Deserialize(object)) {
        InitDefaultDetailedColumns();
        m_Changed = 1;
    }
    if ((mask & TRV_CFG_PART_FILE_TYPES) && !m_FileTypes.Deserialize(object)) {
        InitDefaultFileTypes();
        m_Changed = 1;
    }
    if ((mask & TRV_CFG_PART_COMMANDS) && (child = object->GetConfigObj("CommandList")) &&
        !m_CommandList.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize command list");
        m_CommandList.ClearAll();
    }
    if ((mask & TRV_CFG_PART_DISKS) && (child = object->GetConfigObj("DiskList")) && !m_DiskList.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize disk list");
        m_DiskList.ClearAll();
    }
    if (mask & TRV_CFG_PART_SHORTCUTS) {
        child = object->GetConfigObj("Shortcuts");
        if (!child || !m_Shortcuts.DeserializeShortcuts(child)) {
            if (child) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load keyboard shortcuts.");
                TRV_REPORT(TRV_LEVEL_ERROR, "Resetting to default keyboard shortcuts.");
            } else {
                m_Shortcuts.ClearShortcuts();
            }
        }
        // With no shortcut at all ValidateShortcuts gets 1, as for a new configuration in
        // InitDefConfig; with, say, 10 of the required 34 it gets 0.
        if (m_Shortcuts.Count() < kMinShortcuts) {
            m_Shortcuts.ValidateShortcuts(m_Shortcuts.Count() == 0 ? 1 : 0);
            m_Changed = 1;
        }
    }
    if (mask & TRV_CFG_PART_HISTORY) {
        child = object->GetConfigObj("History");
        if (!child || !m_History.SetContent(child))
            m_History.Clear();
    }
    if (mask & TRV_CFG_PART_ADVANCED_OPTIONS) {
        child = object->GetConfigObj("AdvancedOptions");
        if (!child || !m_AdvancedOptions.SetContent(child))
            InitDefaultAdvancedOptions();
        uint32_t changes = 0;
        // Runs for options that were just read as well, which is how an update brings new options
        // into old files and removes dropped ones. A save is asked for only if something really
        // changed.
        if (ValidateAdvancedOptions(&changes) && changes)
            m_Changed = 1;
    }
    if (mask & TRV_CFG_PART_EXIF_TAGS) {
        child = object->GetConfigObj("ExifTags");
        // An empty tag list is treated like an absent one, so the names for EXIF tags cannot be
        // lost for good.
        if (!child || !child->GetFieldCount() || !m_ExifTags.SetContent(child))
            InitDefaultExifTags();
    }
    if (mask & TRV_CFG_PART_PLUGINS) {
        // A configuration without a single plug-in is not accepted, and the defaults are
        // registered instead. If that fails too, the load ends without m_ContentError, because the
        // trouble lies in the installation and the file must stay in place.
        if (!m_ModuleList.Deserialize(checkPluginFiles, object) || !m_ModuleList.Count()) {
            if (!InitDefaultPlugins())
                return 0;
            m_Changed = 1;
        }
    }
    if ((mask & TRV_CFG_PART_JOBS) && (child = object->GetConfigObj("PeriodicJobs")) &&
        !m_JobList.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize periodic jobs");
        m_JobList.ClearAll();
    }
    if ((mask & TRV_CFG_PART_NET_SHARES) && (child = object->GetConfigObj("NetShares")) &&
        !m_NetShares.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize network shares");
        m_NetShares.ClearAll();
    }
    if ((mask & TRV_CFG_PART_SPACE_MONITORS) && (child = object->GetConfigObj("SpaceMonitors")) &&
        !m_SpaceMonitors.Deserialize(child, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize space monitors");
        m_SpaceMonitors.ClearAll();
    }
    if ((mask & TRV_CFG_PART_EXPORT_PROFILES) && (child = object->GetConfigObj("ExportProfiles")) &&
        !m_ExportProfiles.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize export profiles");
        m_ExportProfiles.ClearAll();
    }
    // The custom rules, the custom configurations and the sounds below have no test of the mask:
    // they are read in each call if the object holds them.
    if ((child = object->GetConfigObj("CustomRules")) && !m_CustomRules.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize custom rules");
        m_CustomRules.ClearAll();
    }
    if ((child = object->GetConfigObj("CustomConfigs")) && !m_CustomConfigs.SetContent(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize custom config object");
        m_ContentError = 1;
        return 0;
    }
    if ((child = object->GetConfigObj("SoundList")) && !m_SoundList.Deserialize(child)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: Cannot deserialize sound list");
        m_ContentError = 1;
        return 0;
    }
    // Only product types 20, 21 and 22 get default sounds, taken from the program's root, and only
    // when the list is empty after the reading above.
    if (!m_SoundList.Count() && m_ProductType >= 20 && m_ProductType <= 22) {
        m_SoundList.Init(m_Config ? m_Config->GetRootDir() : "");
        m_Changed = 1;
    }
    if (mask & TRV_CFG_PART_USERS) {
        // Serialize writes no UserList when there are no accounts. An absent child therefore means
        // that the last account was removed, and the list has to be emptied.
        child = object->GetConfigObj("UserList");
        if (!child || !ReadUserList(child))
            m_UserList.ClearAll();
    }
    if (mask & TRV_CFG_PART_INPUT_STATS) {
        child = object->GetConfigObj("InputStats");
        if (!child || !m_InputStats.Deserialize(child))
            m_InputStats.ClearAll();
    }
    if (mask & TRV_CFG_PART_TASKS_STATS)
        ReadTasksStats(object->GetConfigObj("TasksStats"));
    if ((mask & TRV_CFG_PART_NET_DISKS) && (child = object->GetConfigObj("NetDisks")) &&
        !m_NetDisks.Deserialize(child))
        m_NetDisks.ClearAll();
    if ((mask & TRV_CFG_PART_TIKA) && (child = object->GetConfigObj("TikaConfig")) &&
        !m_TikaConfig.Deserialize(child))
        m_TikaConfig.ClearAll();

    // The versions are compared as texts, so any difference counts, a step back to an earlier
    // program included. Comes after the plug-ins were read, because ValidateVersionChange works on
    // the registered ones.
    if (strcmp(m_SavedProductVersion, TRV_HBK_PRODUCT_VERSION) != 0) {
        if (!ValidateVersionChange())
            return 0;
        m_Changed = 1;
    }

    char place[TRV_MAX_PATH];
    // The user's directory, or the system disk if there is none, serves as the default place for
    // logs. With neither, the empty text leaves the directories below empty.
    if (!TRV_GetUserDir(place, sizeof(place)) && !TRV_GetSystemDisk(place, sizeof(place)))
        place[0] = '\0';
    // The loop variable is a pointer, so sizeof cannot supply the capacity and TRV_MAX_PATH is
    // given instead. The three members must be at least that large. A directory the user has
    // chosen is not replaced.
    for (char* directory : {m_ProcessLogsDirectory, m_MessageLogsDirectory, m_TasksLogsDirectory}) {
        if (!directory[0])
            TRV_HbkCopyPath(directory, TRV_MAX_PATH, place);
    }

    // Left to the very end, when all parts are in memory; an earlier save would write a half-read
    // configuration. A save that fails makes the whole load fail.
    if (m_Changed && !SaveConfig())
        return 0;
    return 1;
}

// ---- defaults

int TRV_HbkConfigUser::InitDefConfig()
{
    m_History.Clear();
    size_t count = 0;
    const Setting* settings = GetSettings(&count);
    for (size_t i = 0; i < count; ++i) {
        const Setting& setting = settings[i];
        // Keep does nothing at all, which protects the paths set by Init just before and the
        // account data during a reset. Own and TaskCount use the same ApplyDefault as Default,
        // only with another number: SearchColumns gets 23 and MaxTaskCount the product's count.
        switch (setting.More.OnReset.How) {
        case Reset::Keep:
            break;
        case Reset::Default:
            ApplyDefault(setting, setting.Number);
            break;
        case Reset::Own:
            ApplyDefault(setting, setting.More.OnReset.Value);
            break;
        case Reset::TaskCount:
            ApplyDefault(setting, DefaultTaskCount());
            break;
        }
    }

    m_ExcludeDirs.Clear();
    m_Rules.ClearAll();
    m_NetShares.ClearAll();
    m_CustomRules.ClearAll();
    m_SpaceMonitors.ClearAll();
    m_TikaConfig.ClearAll();

    m_Bookmarks.ClearBookmarks();
    m_Bookmarks.AddBookmark("Computer Home", "/", nullptr);
    char documents[TRV_MAX_PATH];
    // When the directory cannot be found, only this bookmark is left out; the configuration is
    // still made.
    if (GetDocumentsDir(documents, sizeof(documents)))
        m_Bookmarks.AddBookmark("My Documents", documents, nullptr);

    InitDefaultDetailedColumns();
    InitDefaultFileTypes();

    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    uint32_t error = 0;
    if (!TRV_GetDiskVolumeList(&volumes, &error)) {
        TRV_ClearVolumeList(&volumes);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::InitDefConfig: Cannot get disk volume list (ERR:%lu)",
                   static_cast<unsigned long>(error));
        return 1;
    }
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        const tagTRV_DISK_VOLUME* volume = node->m_Item;
        // Volumes of other kinds get no bookmark of their own.
        if (volume->Type != TRV_VOLUME_LOCAL)
            continue;
        // A volume with the root path /home becomes "Disk /home". The test for an existing name
        // drops the second entry when the same path is listed twice.
        std::string name = std::string("Disk ") + volume->RootPath;
        if (!m_Bookmarks.IsBookmarkExists(name.c_str()))
            m_Bookmarks.AddBookmark(name.c_str(), volume->RootPath, nullptr);
    }
    TRV_ClearVolumeList(&volumes);

    m_DiskList.ClearAll();
    m_JobList.ClearAll();
    m_UserList.ClearAll();
    if (!m_Shortcuts.ValidateShortcuts(1))
        return 0;
    if (!InitDefaultAdvancedOptions())
        return 0;
    InitDefaultExifTags();
    return 1;
}

namespace {

// Copies a table of default options into the caller's array, at most
// capacity of them; count gets the number copied. 1.
template <size_t N>
int CopyDefaultOptions(const AdvancedOption (&table)[N], tagTRV_ADVANCED_OPTION* options, uint32_t capacity,
                       uint32_t* count)
{
    uint32_t n = 0;
    for (const AdvancedOption& option : table) {
        if (n >= capacity)
            break;
        TRV_StrnCpy(options[n].Name, option.Name, sizeof(options[n].Name));
        options[n++].Value = option.Value;
    }
    // The caller may pass null when the number does not matter. A count equal to the capacity can
    // mean that the table was longer.
    if (count)
        *count = n;
    return 1;
}

}  // namespace

int TRV_HbkConfigUser::GetDefaultServerOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity, uint32_t* count)
{
    return CopyDefaultOptions(kServerOptions, options, capacity, count);
}

int TRV_HbkConfigUser::GetDefaultDesktopOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity, uint32_t* count)
{
    return CopyDefaultOptions(kDesktopOptions, options, capacity, count);
}

int TRV_HbkConfigUser::GetDefaultAdvancedOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity,
                                                 uint32_t* count) const
{
    // The kind of product selects the table, so a change of m_ProductType changes which options
    // ValidateAdvancedOptions accepts.
    return IsServer() ? GetDefaultServerOptions(options, capacity, count)
                      : GetDefaultDesktopOptions(options, capacity, count);
}

// Throws away the present options with their values and sets the product's defaults. To keep the
// user's choices and only bring the set of names up to date, ValidateAdvancedOptions is the one to
// call.
int TRV_HbkConfigUser::InitDefaultAdvancedOptions()
{
    tagTRV_ADVANCED_OPTION options[TRV_MAX_ADVANCED_OPTIONS];
    uint32_t count = 0;
    GetDefaultAdvancedOptions(options, TRV_MAX_ADVANCED_OPTIONS, &count);
    m_AdvancedOptions.Clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_AdvancedOptions.AddField(options[i].Name, options[i].Value, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add advanced option - %s", options[i].Name);
            return 0;
        }
    }
    return 1;
}

// Makes the stored names equal to the product's set while the user's values stay. With defaults A,
// B and C and stored A, B and X, the first pass adds C, which gives four fields against three; the
// second deletes X, and *changes becomes 2. A caller can pass null for changes.
int TRV_HbkConfigUser::ValidateAdvancedOptions(uint32_t* changes)
{
    tagTRV_ADVANCED_OPTION options[TRV_MAX_ADVANCED_OPTIONS];
    uint32_t count = 0;
    GetDefaultAdvancedOptions(options, TRV_MAX_ADVANCED_OPTIONS, &count);
    uint32_t changed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // An option that exists is not compared with its default, since a different value is the
        // user's choice.
        if (m_AdvancedOptions.IsFieldExists(options[i].Name))
            continue;
        if (!m_AdvancedOptions.AddField(options[i].Name, options[i].Value, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::ValidateAdvancedOptions: Cannot add advanced option - %s",
                       options[i].Name);
            if (changes)
                *changes = changed;
            return 0;
        }
        ++changed;
    }
    // After the first pass each default is present at least once. Equal numbers therefore mean
    // that there is nothing else in the object, and the search for extra fields can be left out.
    if (m_AdvancedOptions.GetFieldCount() != count) {
        // The names are collected first and deleted afterwards, because a deletion during the loop
        // would move the following fields to other positions and some would be skipped.
        std::vector<std::string> extra;
        for (uint32_t i = 0; i < m_AdvancedOptions.GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!m_AdvancedOptions.GetFieldByIndex(i, &field) || !field->GetName())
                continue;
            bool known = false;
            for (uint32_t j = 0; j < count && !known; ++j)
                known = strcmp(field->GetName(), options[j].Name) == 0;
            if (!known)
                extra.push_back(field->GetName());
        }
        for (const std::string& name : extra) {
            // Repeated until no field of that name is left, as the object may hold the same name
            // more than once. Each removed field counts as a change.
            while (m_AdvancedOptions.DeleteField(name.c_str()))
                ++changed;
        }
        // An option without a name is no option.
        for (uint32_t i = m_AdvancedOptions.GetFieldCount(); i-- > 0;) {
            // The loop runs from the last position to the first, so a deletion does not move
            // fields that are still to be looked at.
            TRV_Field* field = nullptr;
            if (m_AdvancedOptions.GetFieldByIndex(i, &field) && !field->GetName() &&
                m_AdvancedOptions.GetFieldList()->DeleteItemByPos(i))
                ++changed;
        }
    }
    if (changes)
        *changes = changed;
    return 1;
}

// Gives 0 both for an option that is off and for a name that is not there, so a misspelt name
// looks like a switched-off option.
int TRV_HbkConfigUser::GetAdvancedOption(const char* name) const
{
    if (!name || !*name)
        return 0;
    int32_t value = 0;
    return m_AdvancedOptions.GetField(name, &value) && value != 0 ? 1 : 0;
}

// Changes existing options only. An unknown name is refused and not added, as
// ValidateAdvancedOptions would delete it at the next load anyway.
int TRV_HbkConfigUser::SetAdvancedOption(const char* name, int32_t value)
{
    if (!name || !*name)
        return 0;
    TRV_Field* field = nullptr;
    if (!m_AdvancedOptions.GetFieldByName(name, &field) || field->IsConfigObj())
        return 0;
    return field->SetIntValue(value);
}

int TRV_HbkConfigUser::InitDefaultExifTags()
{
    m_ExifTags.Clear();
    for (const ExifTag& tag : kExifTags) {
        if (!m_ExifTags.AddField(tag.Name, tag.Tag, 1))
            return 0;
    }
    return 1;
}

// Searches the stored list and not the built-in table, so names from the user's file are honoured.
// With the defaults, 271 gives "Camera Vendor". The pointer belongs to the field and is lost when
// m_ExifTags is cleared or reloaded; "Unknown" is a constant and stays.
const char* TRV_HbkConfigUser::GetExifTagDescription(uint32_t tag) const
{
    for (uint32_t i = 0; i < m_ExifTags.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (m_ExifTags.GetFieldByIndex(i, &field) && !field->IsConfigObj() && field->GetValue() &&
            TRV_AtoUint64(field->GetValue()) == tag)
            return field->GetName();
    }
    return "Unknown";
}

// Empties the list before filling it. A failure part way returns 0 and leaves the columns added so
// far.
int TRV_HbkConfigUser::InitDefaultDetailedColumns()
{
    m_DetailedColumns.ClearAll();
    for (const DetailColumn& column : kDetailColumns) {
        if (!m_DetailedColumns.AddField(column.Name, column.Kind, column.Width, column.Enabled))
            return 0;
    }
    return 1;
}

int TRV_HbkConfigUser::InitDefaultFileTypes()
{
    m_FileTypes.ClearAll();
    for (const FileType& type : kFileTypes) {
        if (!m_FileTypes.AddFileType(type.Extension, type.Name, type.Background, type.Text, type.Bold))
            return 0;
    }
    return 1;
}

// ---- counters

int TRV_HbkConfigUser::UpdateTasksStats(uint32_t index)
{
    // The index comes from the caller and is refused when it lies outside the array. The new count
    // is only in memory until the next save.
    if (index >= TRV_TASKS_STATS_COUNT)
        return 0;
    ++m_TasksStats[index];
    return 1;
}

// Writes the counters that are not zero as pairs of index and count, joined by hyphens: 5 at index
// 2 and 1 at index 7 give "2-5-7-1". With no counts the text is "NA". A pair that does not fit is
// left out whole, since half a number would read as another value.
int TRV_HbkConfigUser::BuildTasksStatsString(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    std::string text;
    for (uint32_t i = 0; i < TRV_TASKS_STATS_COUNT; ++i) {
        if (!m_TasksStats[i])
            continue;
        // Stops when the space runs low: with a capacity of 32, no pair is added once the text is
        // longer than 22 characters. The first half of the test keeps the unsigned subtraction
        // from wrapping round for buffers under 10 bytes.
        if (capacity >= 10 && text.size() > capacity - 10)
            break;
        std::string entry = (text.empty() ? "" : "-") + std::to_string(i) + "-" + std::to_string(m_TasksStats[i]);
        // The extra 1 is the terminating zero. Short buffers, for which the test above does not
        // apply, depend on this one.
        if (text.size() + entry.size() + 1 > capacity)
            break;
        text += entry;
    }
    TRV_StrnCpy(buffer, text.empty() ? "NA" : text.c_str(), capacity);
    return 1;
}

// ---- classification plug-ins

int TRV_HbkConfigUser::RegisterPlugin(const char* name, const char* icon, int isDefault)
{
    // The name becomes a file name, so it is tested before any path is built from it. A null name
    // is reported as an empty text. Note for callers that a result of 1 does not prove a
    // registration: a default plug-in without a file and a plug-in that cannot be loaded return 1
    // as well.
    if (!TRV_HbkIsSafeName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: invalid plug-in name - %s", name ? name : "");
        return 0;
    }
    TRV_ClsModule module(m_Config, this, m_Params);
    std::string fileName = std::string(name) + ".qly";
    char directory[TRV_MAX_PATH];
    if (isDefault) {
        // Default plug-ins are read from the installation, the user's own from the directory given
        // to the module list. Only the second kind has its directory made when it does not exist.
        if (!m_Config || !TRV_PathJoin(m_Config->GetRootDir(), "plugins", directory, sizeof(directory))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Plug-in file does not exist - %s",
                       fileName.c_str());
            return 0;
        }
    } else {
        std::string pluginDir;
        if (!m_ModuleList.GetUserPluginDir(&pluginDir)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Cannot get user directory");
            return 0;
        }
        char parent[TRV_MAX_PATH];
        bool created = false;
        // The directory above is made first, because the plug-in directory is to lie inside it.
        if (TRV_GetDirName(pluginDir.c_str(), parent, sizeof(parent)) && !MakeDirectory(parent, &created)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Cannot create product directory - %s",
                       parent);
            return 0;
        }
        if (!MakeDirectory(pluginDir.c_str(), &created)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Cannot create plug-ins directory - %s",
                       pluginDir.c_str());
            return 0;
        }
        TRV_StrnCpy(directory, pluginDir.c_str(), sizeof(directory));
    }
    char path[TRV_MAX_PATH];
    char normal[TRV_MAX_PATH];
    if (!TRV_HbkBuildSafePath(directory, fileName.c_str(), path, sizeof(path)) ||
        !TRV_NormalizePath(path, normal, sizeof(normal), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: invalid plug-in name - %s", name);
        return 0;
    }
    if (!TRV_IsFileExists(normal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Plug-in file does not exist - %s", normal);
        // A default plug-in missing from the installation is skipped like a
        // damaged one: it must not stop every user's first start.
        return isDefault ? 1 : 0;
    }
    // A file that exists but does not load is reported and skipped with 1. InitDefaultPlugins
    // stops at the first 0, so one damaged plug-in would otherwise keep all the following ones
    // from being registered.
    if (!module.IsObjectValid() || !module.Load(normal, 0, 0) || !module.Validate()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Cannot load plug-in file - %s", normal);
        return 1;
    }
    module.SetFileName(normal);
    module.SetIconName(icon);
    if (!m_ModuleList.AddModule(&module)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: Cannot add plug-in - %s", name);
        return 0;
    }
    return 1;
}

int TRV_HbkConfigUser::InitDefaultPlugins()
{
    // Removes the user's own plug-ins from the list as well. Whoever wants to keep them has to
    // note their names before this call, as ValidatePlugins does.
    m_ModuleList.ClearAll();
    TRV_List<tagTRV_PLUGIN_INFO*> defaults;
    if (!GetDefaultPlugins(&defaults)) {
        ClearDefaultPlugins(&defaults);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::InitDefaultPlugins: cannot get default plug-ins");
        return 0;
    }
    for (auto* node = defaults.GetHead(); node; node = node->m_Next) {
        if (!RegisterPlugin(node->m_Item->Name, node->m_Item->Icon, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::InitDefaultPlugins: cannot register default plug-in - %s",
                       node->m_Item->Name);
            ClearDefaultPlugins(&defaults);
            return 0;
        }
    }
    ClearDefaultPlugins(&defaults);
    // Each RegisterPlugin can return 1 although its plug-in was skipped. If that happened to all
    // of them the list is empty, and this counts as a failure.
    return m_ModuleList.Count() ? 1 : 0;
}

// Fills the list with newly allocated entries that the caller has to release with
// ClearDefaultPlugins, after a failure too, since part of them may already be in. Entries the list
// had before are deleted, so it may hold only pointers from new.
int TRV_HbkConfigUser::GetDefaultPlugins(TRV_List<tagTRV_PLUGIN_INFO*>* list) const
{
    if (!list)
        return 0;
    ClearDefaultPlugins(list);
    for (const DefaultPlugin& plugin : kDefaultPlugins) {
        if (!AddDefaultPlugin(list, plugin.Name, plugin.Icon))
            return 0;
    }
    return 1;
}

// A name that is already in the list is success without a second entry, and the icon of the first
// stays. The list owns the new entry only after it was added.
int TRV_HbkConfigUser::AddDefaultPlugin(TRV_List<tagTRV_PLUGIN_INFO*>* list, const char* name, const char* icon) const
{
    if (!list || !name)
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->Name, name) == 0)
            return 1;
    }
    auto* info = new (std::nothrow) tagTRV_PLUGIN_INFO();
    if (!info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(tagTRV_PLUGIN_INFO)));
        return 0;
    }
    TRV_HbkCopyText(info->Name, sizeof(info->Name), name);
    TRV_HbkCopyText(info->Icon, sizeof(info->Icon), icon);
    if (!list->AddItemToTail(info, info->Name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add default plugin - %s", name);
        // The list did not take the entry, so nobody else would release it.
        delete info;
        return 0;
    }
    return 1;
}

// Deletes the entries before the list forgets them; the other order would lose the only pointers
// to them. A null list or an empty one is no error, so the error paths can call it without a test.
int TRV_HbkConfigUser::ClearDefaultPlugins(TRV_List<tagTRV_PLUGIN_INFO*>* list) const
{
    if (!list)
        return 1;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    list->Clear();
    return 1;
}

// Collects the plug-in files of the installation that the module list does not know. A 0 stands
// for a failure and also for a directory without any plug-in file; a 1 with no names means that
// all are registered. The names are carried by the list items' name, and their number is always 0.
int TRV_HbkConfigUser::GetUnregisteredPlugins(TRV_List<uint32_t>* names) const
{
    char directory[TRV_MAX_PATH];
    char normal[TRV_MAX_PATH];
    if (!names || !m_Config || !TRV_PathJoin(m_Config->GetRootDir(), "plugins", directory, sizeof(directory)) ||
        !TRV_NormalizePath(directory, normal, sizeof(normal), 1) || !TRV_IsDirExists(normal))
        return 0;
    std::vector<std::string> files;
    if (!TRV_GetDirFileNames(normal, &files))
        return 0;
    bool found = false;
    for (const std::string& file : files) {
        const char* extension = TRV_GetExtension(file.c_str());
        // The comparison is case sensitive, so only files ending in lower-case "qly" are looked
        // at.
        if (!extension || strcmp(extension, "qly") != 0)
            continue;
        found = true;
        char name[TRV_MAX_NAME];
        TRV_HbkExtractName(file.c_str(), name, sizeof(name));
        if (name[0] && !m_ModuleList.IsModuleExists(name))
            names->AddItemToTail(0, name);
    }
    return found ? 1 : 0;
}

// A module whose name is not among the defaults counts as the user's own. With a null list of
// defaults every registered module does.
int TRV_HbkConfigUser::GetCustomPlugins(const TRV_List<tagTRV_PLUGIN_INFO*>* defaults,
                                        TRV_List<uint32_t>* names) const
{
    if (!names)
        return 0;
    for (auto* node = m_ModuleList.GetHead(); node; node = node->m_Next) {
        const char* name = node->m_Item->GetModuleName();
        bool isDefault = false;
        for (auto* d = defaults ? defaults->GetHead() : nullptr; d && !isDefault; d = d->m_Next)
            isDefault = strcmp(d->m_Item->Name, name) == 0;
        if (!isDefault)
            names->AddItemToTail(0, name);
    }
    return 1;
}

// Returns 1 whatever happens to the single plug-ins. RegisterPlugin has reported a failure by
// then, and one plug-in whose file has gone should not make the load of the whole configuration
// fail. All of them get the common icon for user plug-ins.
int TRV_HbkConfigUser::ReregisterCustomPlugins(const TRV_List<uint32_t>* names)
{
    for (auto* node = names ? names->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name)
            RegisterPlugin(node->m_Name, TRV_CLS_USER_PLUGIN_ICON, 0);
    }
    return 1;
}

// Brings the list up to date after a change of version, but only if the installation holds a
// plug-in that is not registered. The order counts: the names of the user's plug-ins are collected
// first, then InitDefaultPlugins empties and refills the list, then the collected names are
// registered again from the user's directory.
int TRV_HbkConfigUser::ValidatePlugins()
{
    TRV_List<uint32_t> unregistered;
    if (!GetUnregisteredPlugins(&unregistered) || !unregistered.Count())
        return 1;
    TRV_List<tagTRV_PLUGIN_INFO*> defaults;
    if (!GetDefaultPlugins(&defaults)) {
        ClearDefaultPlugins(&defaults);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::ValidatePlugins: cannot get default plug-ins");
        return 0;
    }
    TRV_List<uint32_t> custom;
    int ok = GetCustomPlugins(&defaults, &custom);
    ClearDefaultPlugins(&defaults);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::ValidatePlugins: cannot get custom plug-ins");
        return 0;
    }
    if (!InitDefaultPlugins()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::ValidatePlugins: cannot init default plug-ins");
        return 0;
    }
    return ReregisterCustomPlugins(&custom);
}

// A null name is answered with 0 and leaves *info as it was.
int TRV_HbkConfigUser::GetModuleInfo(const char* name, TRV_ClsModuleInfo** info) const
{
    return name ? m_ModuleList.GetModule(name, info) : 0;
}

int TRV_HbkConfigUser::IsModuleExists(const char* name) const
{
    return name ? m_ModuleList.IsModuleExists(name) : 0;
}

// ---- bookmarks and shortcuts

int TRV_HbkConfigUser::AddBookmark(const char* name, const char* address, const char* shortcut)
{
    return m_Bookmarks.AddBookmark(name, address, shortcut);
}

// Keys can be taken by a shortcut, a bookmark or a command, and all three are asked: the bookmarks
// are passed along with the shortcuts, the commands looked up on their own. Null or empty keys are
// never in use, so entries without a key do not collide with each other.
int TRV_HbkConfigUser::IsShortcutInUse(const char* keys) const
{
    if (!keys || !*keys)
        return 0;
    return m_Shortcuts.IsShortcutInUse(keys, &m_Bookmarks) || m_CommandList.GetCommandByKey(keys, nullptr) ? 1 : 0;
}
