#include "config/TRV_HbkConfigUser.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkText.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Users.h"
#include "process/TRV_ProcessId.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

#ifndef HBK_DEFAULT_ACCOUNT_NAME
#define HBK_DEFAULT_ACCOUNT_NAME "admin"
#endif

const char* const TRV_HBK_DEFAULT_ACCOUNT_NAME = HBK_DEFAULT_ACCOUNT_NAME;

namespace {

constexpr const char* kProductVersion = "16.8.24";
constexpr const char* kPlatform = "Harbrook";

struct AdvancedOption {
    const char* Name;
    int32_t Value;
};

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
};

struct ExifTag {
    const char* Name;
    uint32_t Tag;
};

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

struct DetailColumn {
    const char* Name;
    uint32_t Kind;
    uint32_t Width;
    int32_t Enabled;
};

const DetailColumn kDetailColumns[] = {
    {"Size", 0, 100, 1},          {"Attributes", 5, 100, 0},    {"Created", 1, 140, 1},
    {"Last Modified", 2, 140, 1}, {"Last Accessed", 3, 140, 0}, {"Type", 4, 100, 1},
};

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

struct DefaultPlugin {
    const char* Name;
    const char* Icon;
};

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

constexpr uint32_t kMinShortcuts = 34;

// The classic document font where it is installed, else the packaged one.
const char* DefaultFontName()
{
    static const bool classic = [] {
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

void SetText(char* field, uint32_t capacity, const char* text, const char* what)
{
    if (!TRV_HbkCopyText(field, capacity, text))
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser: %s cut to %u bytes", what, capacity - 1);
}

void SetPath(char* field, uint32_t capacity, const char* text, const char* what)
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
    if (TRV_IsDirExists(path))
        return true;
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
        const char* state = getenv(TRV_HBK_STATE_DIR_ENV);
        if (state && *state) {
            char dir[TRV_MAX_PATH];
            if (!TRV_HbkGetStateDir(dir, sizeof(dir)) || !TRV_PathJoin(dir, "config", buffer, capacity))
                return 0;
            if (!TRV_IsDirExists(dir) && !TRV_CreateDirectory(dir, nullptr, TRV_DIR_MODE_PRIVATE))
                return 0;
            return MakeDirectory(buffer, created) ? 1 : 0;
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Temporary.empty()) {
            char dir[TRV_MAX_PATH];
            if (!TRV_MakeTempDir("harbrook-config-", dir, sizeof(dir)))
                return 0;
            m_Temporary = dir;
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
        if (m_Warned == used)
            return;
        m_Warned = used;
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot create directory - %s: the user configuration is kept in %s%s",
                   wanted.c_str(), used, m_Temporary == used ? " for this run only" : "");
    }

private:
    std::mutex m_Lock;
    std::string m_Temporary;
    std::string m_Warned;
    int32_t m_Owner = 0;
};

HomelessConfigDir g_HomelessConfigDir;

// Keys of the plain settings that only a client with one of the
// permissions may change.
uint32_t RequiredPermission(const char* key)
{
    if (!strcmp(key, "UserName") || !strcmp(key, "Password"))
        return TRV_HBK_PERMISSION_USERS;
    if (!strcmp(key, "ServerLogonMode") || !strcmp(key, "EnableOsLogon") || !strcmp(key, "ControlPort"))
        return TRV_HBK_PERMISSION_CONFIGURATION;
    // The directories and the log file the server writes to.
    for (const char* place : {"DataDirectory", "TemplatesDirectory", "LogFileName", "ProcessLogsDirectory",
                              "MessageLogsDirectory", "TasksLogsDirectory"}) {
        if (!strcmp(key, place))
            return TRV_HBK_PERMISSION_CONFIGURATION;
    }
    return 0;
}

bool Allowed(const char* key, uint32_t permissions)
{
    uint32_t required = RequiredPermission(key);
    return !required || (permissions & required);
}

// The user's documents directory: $XDG_DOCUMENTS_DIR, else ~/Documents
// when it exists, else the home directory.
bool GetDocumentsDir(char* buffer, uint32_t capacity)
{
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

void TRV_HbkConfigUser::SetDefaults()
{
    m_FirstStart = 1;
    m_ViewMode = 1;
    m_LayoutId = 4;
    m_SearchColumns = 31;
    m_LastRepFormat = TRV_NO_ID;
    m_LastRepMode = TRV_NO_ID;
    m_RMultiView = 4;
    m_LMultiView = 6;
    m_SMultiView = 2;
    m_MaxTaskCount = 10;
    m_MaxActiveTasks = 1;
    m_MaxBatchTasks = 1;
    m_MaxLogMessage = 500;
    m_MinFreeMemory = 100;
    m_CheckFreeMemory = 1;
    m_ErrorMode = 0;
    m_DebugLevel = 0;
    m_MaxTotalErrors = 1000;
    m_MaxConsErrors = 100;
    m_TotalTasks = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_MaxReportFiles = 100;
    m_MaxDatabaseReports = 100;
    m_CsvReportsDelimiter = 44;
    m_ReportsDateFormat = 0;
    m_PdfReportsMaxPage = 1000;
    m_ExcelReportsMaxRow = 100000;
    m_HtmlReportsMaxResults = 10000;
    m_SaveLogFile = 0;
    m_MaxLogSize = 1024000;
    m_SaveProcessLogs = 0;
    m_ProcessLogsDirectory[0] = '\0';
    m_SaveMessageLogs = 0;
    m_MessageLogsDirectory[0] = '\0';
    m_SaveTasksLogs = 0;
    m_TasksLogsMode = 0;
    m_TasksLogsDirectory[0] = '\0';
    m_SendErrorNotifications = 0;
    m_ErrorNotificationsAddress[0] = '\0';
    m_SendStatusNotifications = 0;
    m_StatusNotificationsAddress[0] = '\0';
    m_SendReports = 0;
    m_SendReportsServer[0] = '\0';
    m_ConnectMode = 1;
    m_ProxyServer[0] = '\0';
    m_ProxyPort = 8080;
    TRV_HbkCopyText(m_UserName, sizeof(m_UserName), TRV_HBK_DEFAULT_ACCOUNT_NAME);
    // No password is built in: one is sent only once it was given.
    m_Password[0] = '\0';
    m_ControlPort = 8094;
    m_ServerLogonMode = 0;
    m_EnableOsLogon = 0;
    m_EnableWebServer = 0;
    m_WebServerPort = 80;
    TRV_HbkCopyText(m_ConnectHost, sizeof(m_ConnectHost), "localhost");
    TRV_HbkCopyText(m_ConnectUser, sizeof(m_ConnectUser), TRV_HBK_DEFAULT_ACCOUNT_NAME);
    m_ConnectPassword[0] = '\0';
    m_ConnectPort = 8094;
    m_GuiGeometry[0] = '\0';
    m_SplitterSizes[0] = '\0';
    m_ViewSizes[0] = '\0';
    TRV_HbkCopyText(m_DefaultFont, sizeof(m_DefaultFont), DefaultFontName());
    TRV_HbkCopyText(m_CaptionFont, sizeof(m_CaptionFont), DefaultFontName());
    m_EnableEmail = 0;
    m_EmailServer[0] = '\0';
    m_EmailServerPort = 25;
    m_EmailAccount[0] = '\0';
    m_EmailPassword[0] = '\0';
    m_EmailAddress[0] = '\0';
    m_EmailConnectMode = 0;
    m_EmailSecureConnect = 1;
    m_EmailLogin = 1;
    m_EnableOdbc = 0;
    m_OdbcDataSource[0] = '\0';
    m_OdbcUser[0] = '\0';
    m_OdbcPassword[0] = '\0';
    m_DiskSpaceError = 1;
    m_DiskSpaceWarning = 5;
    m_BinEditorPositionMode = 0;
    m_DiskSmartRawValuesMode = 0;
    memset(m_TasksStats, 0, sizeof(m_TasksStats));
}

uint32_t TRV_HbkConfigUser::DefaultTaskCount() const
{
    return IsServer() ? TRV_HBK_SERVER_TASK_COUNT : TRV_HBK_DESKTOP_TASK_COUNT;
}

uint32_t TRV_HbkConfigUser::IsServer() const
{
    return TRV_HbkIsServer(m_ProductType) ? 1 : 0;
}

int TRV_HbkConfigUser::IsServiceAccount() const
{
    if (m_ServiceAccount)
        return 1;
    char user[TRV_MAX_NAME];
    return TRV_GetUserName(user, sizeof(user)) && strcmp(user, TRV_HBK_SERVICE_USER_NAME) == 0 ? 1 : 0;
}

void TRV_HbkConfigUser::SetConfigFileName(const char* value)
{
    SetPath(m_ConfigFileName, sizeof(m_ConfigFileName), value, "ConfigFileName");
}

void TRV_HbkConfigUser::SetDataDirectory(const char* value)
{
    SetPath(m_DataDirectory, sizeof(m_DataDirectory), value, "DataDirectory");
}

void TRV_HbkConfigUser::SetPluginsDirectory(const char* value)
{
    SetPath(m_PluginsDirectory, sizeof(m_PluginsDirectory), value, "PluginsDirectory");
}

void TRV_HbkConfigUser::SetTemplatesDirectory(const char* value)
{
    SetPath(m_TemplatesDirectory, sizeof(m_TemplatesDirectory), value, "TemplatesDirectory");
}

void TRV_HbkConfigUser::SetLogFileName(const char* value)
{
    SetPath(m_LogFileName, sizeof(m_LogFileName), value, "LogFileName");
}

void TRV_HbkConfigUser::SetProcessLogsDirectory(const char* value)
{
    SetPath(m_ProcessLogsDirectory, sizeof(m_ProcessLogsDirectory), value, "ProcessLogsDirectory");
}

void TRV_HbkConfigUser::SetMessageLogsDirectory(const char* value)
{
    SetPath(m_MessageLogsDirectory, sizeof(m_MessageLogsDirectory), value, "MessageLogsDirectory");
}

void TRV_HbkConfigUser::SetTasksLogsDirectory(const char* value)
{
    SetPath(m_TasksLogsDirectory, sizeof(m_TasksLogsDirectory), value, "TasksLogsDirectory");
}

void TRV_HbkConfigUser::SetErrorNotificationsAddress(const char* value)
{
    SetText(m_ErrorNotificationsAddress, sizeof(m_ErrorNotificationsAddress), value, "ErrorNotificationsAddress");
}

void TRV_HbkConfigUser::SetStatusNotificationsAddress(const char* value)
{
    SetText(m_StatusNotificationsAddress, sizeof(m_StatusNotificationsAddress), value, "StatusNotificationsAddress");
}

void TRV_HbkConfigUser::SetSendReportsServer(const char* value)
{
    SetText(m_SendReportsServer, sizeof(m_SendReportsServer), value, "SendReportsServer");
}

void TRV_HbkConfigUser::SetProxyServer(const char* value)
{
    SetText(m_ProxyServer, sizeof(m_ProxyServer), value, "ProxyServer");
}

void TRV_HbkConfigUser::SetUserName(const char* value)
{
    SetText(m_UserName, sizeof(m_UserName), value, "UserName");
}

void TRV_HbkConfigUser::SetPassword(const char* value)
{
    SetText(m_Password, sizeof(m_Password), value, "Password");
}

void TRV_HbkConfigUser::SetConnectHost(const char* value)
{
    SetText(m_ConnectHost, sizeof(m_ConnectHost), value, "ConnectHost");
}

void TRV_HbkConfigUser::SetConnectUser(const char* value)
{
    SetText(m_ConnectUser, sizeof(m_ConnectUser), value, "ConnectUser");
}

void TRV_HbkConfigUser::SetConnectPassword(const char* value)
{
    SetText(m_ConnectPassword, sizeof(m_ConnectPassword), value, "ConnectPassword");
}

void TRV_HbkConfigUser::SetGuiGeometry(const char* value)
{
    SetText(m_GuiGeometry, sizeof(m_GuiGeometry), value, "GuiGeometry");
}

void TRV_HbkConfigUser::SetSplitterSizes(const char* value)
{
    SetText(m_SplitterSizes, sizeof(m_SplitterSizes), value, "SplitterSizes");
}

void TRV_HbkConfigUser::SetViewSizes(const char* value)
{
    SetText(m_ViewSizes, sizeof(m_ViewSizes), value, "ViewSizes");
}

void TRV_HbkConfigUser::SetDefaultFont(const char* value)
{
    SetText(m_DefaultFont, sizeof(m_DefaultFont), value, "DefaultFont");
}

void TRV_HbkConfigUser::SetCaptionFont(const char* value)
{
    SetText(m_CaptionFont, sizeof(m_CaptionFont), value, "CaptionFont");
}

void TRV_HbkConfigUser::SetEmailServer(const char* value)
{
    SetText(m_EmailServer, sizeof(m_EmailServer), value, "EmailServer");
}

void TRV_HbkConfigUser::SetEmailAccount(const char* value)
{
    SetText(m_EmailAccount, sizeof(m_EmailAccount), value, "EmailAccount");
}

void TRV_HbkConfigUser::SetEmailPassword(const char* value)
{
    SetText(m_EmailPassword, sizeof(m_EmailPassword), value, "EmailPassword");
}

void TRV_HbkConfigUser::SetEmailAddress(const char* value)
{
    SetText(m_EmailAddress, sizeof(m_EmailAddress), value, "EmailAddress");
}

void TRV_HbkConfigUser::SetOdbcDataSource(const char* value)
{
    SetText(m_OdbcDataSource, sizeof(m_OdbcDataSource), value, "OdbcDataSource");
}

void TRV_HbkConfigUser::SetOdbcUser(const char* value)
{
    SetText(m_OdbcUser, sizeof(m_OdbcUser), value, "OdbcUser");
}

void TRV_HbkConfigUser::SetOdbcPassword(const char* value)
{
    SetText(m_OdbcPassword, sizeof(m_OdbcPassword), value, "OdbcPassword");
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
        TRV_SetDckFile(path);
    }
    return TRV_CreateDckFile(keyFile.c_str());
}

int TRV_HbkConfigUser::MakeConfigDirectory(char* configDir, size_t size, bool* created) const
{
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
        if (configDir[0])
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s (nor %s)", wanted.c_str(), configDir);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create directory - %s", wanted.c_str());
        return 0;
    }
    g_HomelessConfigDir.Warn(wanted, configDir);
    return 1;
}

int TRV_HbkConfigUser::PrepareInstallationKey()
{
    char configDir[TRV_MAX_PATH];
    bool created = false;
    if (!MakeConfigDirectory(configDir, sizeof(configDir), &created))
        return 0;
    return InitInstallationKey(configDir, IsServiceAccount() != 0);
}

int TRV_HbkConfigUser::Init(const char* nameSuffix)
{
    m_Changed = 0;
    m_ProductType = m_Config ? m_Config->GetProductType() : m_ProductType;
    char user[TRV_MAX_NAME];
    if (!TRV_GetUserName(user, sizeof(user))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: Cannot get user name.");
        return 0;
    }
    const char* suffix = nameSuffix ? nameSuffix : "";
    std::string fileName = std::string(TRV_HbkGetProductSName(m_ProductType)) + suffix + ".qly";
    if (!TRV_HbkIsSafeName(fileName.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: invalid configuration name suffix - %s", suffix);
        return 0;
    }

    char configDir[TRV_MAX_PATH] = "";
    bool created = false;
    if (!MakeConfigDirectory(configDir, sizeof(configDir), &created))
        return 0;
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
    if (m_Config && TRV_PathJoin(m_Config->GetRootDir(), "templates", path, sizeof(path)))
        SetTemplatesDirectory(path);
    if (TRV_PathJoin(configDir, TRV_HBK_LOG_FILE_NAME, path, sizeof(path)))
        SetLogFileName(path);
    if (!TRV_HbkBuildSafePath(configDir, fileName.c_str(), path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Init: invalid configuration name suffix - %s", suffix);
        return 0;
    }
    SetConfigFileName(path);
    m_ModuleList.SetUserPluginDir(m_PluginsDirectory);
    if (!m_Initialised) {
        TRV_HbkCopyText(m_NameSuffix, sizeof(m_NameSuffix), suffix);
        m_Initialised = 1;
    }

    if (TRV_IsFileExists(m_ConfigFileName))
        return 1;
    if (!InitDefConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot init default user configuration.");
        return 0;
    }
    if (!InitDefaultPlugins())
        return 0;
    if (!SaveConfig()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save default configuration file.");
        return 0;
    }
    return 1;
}

int TRV_HbkConfigUser::LoadConfig()
{
    TRV_ConfigObj root(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.Load(m_ConfigFileName, nullptr, &error)) {
        if (error == TRV_ERR_INVALID_FILE)
            SetAside("damaged");
        return 0;
    }
    // Every setting is found by its name: a field without one is damage.
    if (root.HasUnnamedField()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::LoadConfig: Invalid file (unnamed field) - %s",
                   m_ConfigFileName);
        SetAside("damaged");
        return 0;
    }
    m_ContentError = 0;
    if (!Deserialize(1, &root, TRV_CFG_PART_ALL)) {
        if (m_ContentError)
            SetAside("unreadable");
        return 0;
    }
    if (GetAdvancedOption(TRV_CRASHLOG_OPTION))
        m_CrashLog.Init(m_ProductType, m_Config ? m_Config->GetRootDir() : "", &m_AdvancedOptions,
                        IsServiceAccount());
    return 1;
}

void TRV_HbkConfigUser::SetAside(const char* why)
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
    for (int attempt = 2; !TRV_RenameFile(m_ConfigFileName, kept.c_str(), &error); ++attempt) {
        if (error != TRV_ERR_ALREADY_EXISTS || attempt > 99) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::LoadConfig: cannot keep the %s configuration file - %s",
                       why, m_ConfigFileName);
            return;
        }
        kept = base + "-" + std::to_string(attempt);
    }
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser::LoadConfig: %s configuration file kept as - %s", why,
               kept.c_str());
}

int TRV_HbkConfigUser::SaveConfig()
{
    if (!m_ConfigFileName[0])
        return 1;
    TRV_ConfigObj root(TRV_HBK_USER_CONFIG_ROOT, nullptr);
    if (!Serialize(&root))
        return 0;
    uint32_t error = 0;
    if (!root.Save(m_ConfigFileName, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::SaveConfig: cannot save product configuration file - %s",
                   m_ConfigFileName);
        return 0;
    }
    return 1;
}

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

int TRV_HbkConfigUser::ValidateVersionChange()
{
    return ValidatePlugins();
}

int TRV_HbkConfigUser::SetConfig(int checkPluginFiles, const TRV_HbkConfigUser* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj root("UserConfig", nullptr);
    if (!other->Serialize(&root))
        return 0;
    return Deserialize(checkPluginFiles, &root, TRV_CFG_PART_ALL);
}

TRV_HbkConfigUser* TRV_HbkConfigUser::Clone(int checkPluginFiles) const
{
    std::unique_ptr<TRV_HbkConfigUser> copy(new (std::nothrow) TRV_HbkConfigUser(m_Config, m_Params));
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Clone: Cannot create TRV_HbkConfigUser");
        return nullptr;
    }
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
    if (!clear[0])
        return object->AddField(key, "", 1);
    if (!withPasswords || strcmp(clear, TRV_PASSWORD_UNCHANGED_MARKER) == 0)
        return object->AddField(key, TRV_PASSWORD_UNCHANGED_MARKER, 1);
    std::string stored;
    if (!TRV_ProtectValue(clear, stored)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Serialize: Cannot protect %s", key);
        return 0;
    }
    return object->AddField(key, stored.c_str(), 1);
}

int TRV_HbkConfigUser::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    int ok = 1;
    ok &= object->AddField("FileType", TRV_HBK_USER_CONFIG_FILE_TYPE, 1);
    ok &= object->AddField("Platform", kPlatform, 1);
    ok &= object->AddField("ProductType", m_ProductType, 1);
    ok &= object->AddField("Version", kProductVersion, 1);
    ok &= object->AddField("FirstStart", m_FirstStart, 1);
    ok &= object->AddField("DataDirectory", m_DataDirectory, 1);
    ok &= object->AddField("TemplatesDirectory", m_TemplatesDirectory, 1);
    ok &= object->AddField("CheckFreeMemory", m_CheckFreeMemory, 1);
    ok &= object->AddField("MinFreeMemory", m_MinFreeMemory, 1);
    ok &= object->AddField("MaxLogMessage", m_MaxLogMessage, 1);
    ok &= object->AddField("ErrorMode", m_ErrorMode, 1);
    ok &= object->AddField("DebugLevel", m_DebugLevel, 1);
    ok &= object->AddField("SaveLogFile", m_SaveLogFile, 1);
    ok &= object->AddField("MaxLogSize", m_MaxLogSize, 1);
    ok &= object->AddField("LogFileName", m_LogFileName, 1);
    ok &= object->AddField("LastRepFormat", m_LastRepFormat, 1);
    ok &= object->AddField("LastRepMode", m_LastRepMode, 1);
    ok &= object->AddField("ViewMode", m_ViewMode, 1);
    ok &= object->AddField("LMultiView", m_LMultiView, 1);
    ok &= object->AddField("RMultiView", m_RMultiView, 1);
    ok &= object->AddField("SMultiView", m_SMultiView, 1);
    ok &= object->AddField("ConnectMode", m_ConnectMode, 1);
    ok &= object->AddField("ProxyServer", m_ProxyServer, 1);
    ok &= object->AddField("ProxyPort", m_ProxyPort, 1);
    ok &= object->AddField("GuiGeometry", m_GuiGeometry, 1);
    ok &= object->AddField("SplitterSizes", m_SplitterSizes, 1);
    ok &= object->AddField("ViewSizes", m_ViewSizes, 1);
    ok &= object->AddField("LayoutId", m_LayoutId, 1);
    ok &= object->AddField("SearchColumns", m_SearchColumns, 1);
    ok &= object->AddField("MaxTaskCount", m_MaxTaskCount, 1);
    ok &= object->AddField("MaxActiveTasks", m_MaxActiveTasks, 1);
    ok &= object->AddField("MaxBatchTasks", m_MaxBatchTasks, 1);
    ok &= object->AddField("MaxTotalErrors", m_MaxTotalErrors, 1);
    ok &= object->AddField("MaxConsErrors", m_MaxConsErrors, 1);
    ok &= object->AddField("DefaultFont", m_DefaultFont, 1);
    ok &= object->AddField("CaptionFont", m_CaptionFont, 1);
    ok &= object->AddField("TotalTasks", m_TotalTasks, 1);
    ok &= object->AddField("TotalFiles", m_TotalFiles, 1);
    ok &= object->AddField("TotalSpace", m_TotalSpace, 1);
    ok &= object->AddField("SaveProcessLogs", m_SaveProcessLogs, 1);
    ok &= object->AddField("ProcessLogsDirectory", m_ProcessLogsDirectory, 1);
    ok &= object->AddField("SaveMessageLogs", m_SaveMessageLogs, 1);
    ok &= object->AddField("MessageLogsDirectory", m_MessageLogsDirectory, 1);
    ok &= object->AddField("SaveTasksLogs", m_SaveTasksLogs, 1);
    ok &= object->AddField("TasksLogsMode", m_TasksLogsMode, 1);
    ok &= object->AddField("TasksLogsDirectory", m_TasksLogsDirectory, 1);
    ok &= object->AddField("SendReports", m_SendReports, 1);
    ok &= object->AddField("SendReportsServer", m_SendReportsServer, 1);
    ok &= object->AddField("SendErrorNotifications", m_SendErrorNotifications, 1);
    ok &= object->AddField("ErrorNotificationsAddress", m_ErrorNotificationsAddress, 1);
    ok &= object->AddField("SendStatusNotifications", m_SendStatusNotifications, 1);
    ok &= object->AddField("StatusNotificationsAddress", m_StatusNotificationsAddress, 1);
    ok &= object->AddField("EnableEmail", m_EnableEmail, 1);
    ok &= object->AddField("EmailServer", m_EmailServer, 1);
    ok &= object->AddField("EmailServerPort", m_EmailServerPort, 1);
    ok &= object->AddField("EmailAccount", m_EmailAccount, 1);
    ok &= WritePassword(object, "EmailPassword", m_EmailPassword, withPasswords);
    ok &= object->AddField("EmailAddress", m_EmailAddress, 1);
    ok &= object->AddField("EmailConnectMode", m_EmailConnectMode, 1);
    ok &= object->AddField("EmailSecureConnect", m_EmailSecureConnect, 1);
    ok &= object->AddField("EmailLogin", m_EmailLogin, 1);
    ok &= object->AddField("EnableOdbc", m_EnableOdbc, 1);
    ok &= object->AddField("OdbcDataSource", m_OdbcDataSource, 1);
    ok &= object->AddField("OdbcUser", m_OdbcUser, 1);
    ok &= WritePassword(object, "OdbcPassword", m_OdbcPassword, withPasswords);
    ok &= object->AddField("MaxReportFiles", m_MaxReportFiles, 1);
    ok &= object->AddField("MaxDatabaseReports", m_MaxDatabaseReports, 1);
    ok &= object->AddField("CsvReportsDelimiter", m_CsvReportsDelimiter, 1);
    ok &= object->AddField("ReportsDateFormat", m_ReportsDateFormat, 1);
    ok &= object->AddField("PdfReportsMaxPage", m_PdfReportsMaxPage, 1);
    ok &= object->AddField("ExcelReportsMaxRow", m_ExcelReportsMaxRow, 1);
    ok &= object->AddField("HtmlReportsMaxResults", m_HtmlReportsMaxResults, 1);
    ok &= object->AddField("DiskSpaceError", m_DiskSpaceError, 1);
    ok &= object->AddField("DiskSpaceWarning", m_DiskSpaceWarning, 1);
    ok &= object->AddField("BinEditorPositionMode", m_BinEditorPositionMode, 1);
    ok &= object->AddField("DiskSmartRawValuesMode", m_DiskSmartRawValuesMode, 1);
    ok &= object->AddField("UserName", m_UserName, 1);
    ok &= WritePassword(object, "Password", m_Password, withPasswords);
    ok &= object->AddField("ControlPort", m_ControlPort, 1);
    ok &= object->AddField("ServerLogonMode", m_ServerLogonMode, 1);
    ok &= object->AddField("EnableOsLogon", m_EnableOsLogon, 1);
    ok &= object->AddField("EnableWebServer", m_EnableWebServer, 1);
    ok &= object->AddField("WebServerPort", m_WebServerPort, 1);
    ok &= object->AddField("ConnectPort", m_ConnectPort, 1);
    ok &= object->AddField("ConnectHost", m_ConnectHost, 1);
    ok &= object->AddField("ConnectUser", m_ConnectUser, 1);
    ok &= WritePassword(object, "ConnectPassword", m_ConnectPassword, withPasswords);
    if (!ok)
        return 0;
    return SerializeChildren(object, withPasswords);
}

int TRV_HbkConfigUser::SerializeChildren(TRV_ConfigObj* object, int withPasswords) const
{
    auto fail = [](const char* what) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Serialize: %s", what);
        return 0;
    };
    // A copy of an owned object as a child of the same name.
    auto copy = [object](const TRV_ConfigObj& source) {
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
    if (TRV_ConfigObj* stats = object->AddConfigObj("InputStats"))
        m_InputStats.Serialize(stats);
    if (TRV_ConfigObj* stats = object->AddConfigObj("TasksStats")) {
        for (uint32_t i = 0; i < TRV_TASKS_STATS_COUNT; ++i)
            stats->AddField(std::to_string(i).c_str(), m_TasksStats[i], 1);
    }
    return 1;
}

// ---- deserialisation

void TRV_HbkConfigUser::ReadText(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity,
                                 uint32_t permissions)
{
    std::string value;
    if (Allowed(key, permissions) && object->GetField(key, &value))
        SetText(field, capacity, value.c_str(), key);
}

void TRV_HbkConfigUser::ReadPath(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity,
                                 uint32_t permissions)
{
    std::string value;
    if (Allowed(key, permissions) && object->GetField(key, &value))
        SetPath(field, capacity, value.c_str(), key);
}

void TRV_HbkConfigUser::ReadPassword(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity,
                                     uint32_t permissions)
{
    std::string value;
    if (!Allowed(key, permissions) || !object->GetField(key, &value))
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
    SetText(field, capacity, clear.c_str(), key);
}

template <typename T>
void TRV_HbkConfigUser::ReadNumber(const TRV_ConfigObj* object, const char* key, T* field, uint32_t permissions)
{
    if (!Allowed(key, permissions) || !object->IsFieldExists(key))
        return;
    if (!object->GetField(key, field)) {
        const char* text = object->GetField(key);
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkConfigUser::Deserialize: invalid value of %s - %s; kept", key,
                   text ? text : "(not a value)");
    }
}

int TRV_HbkConfigUser::Deserialize(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask)
{
    return DeserializeParts(checkPluginFiles, object, mask,
                            TRV_HBK_PERMISSION_CONFIGURATION | TRV_HBK_PERMISSION_USERS);
}

int TRV_HbkConfigUser::DeserializeFromClient(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask,
                                             uint32_t permissions)
{
    if (!(permissions & TRV_HBK_PERMISSION_USERS))
        mask &= ~TRV_CFG_PART_USERS;
    m_FromClient = 1;
    int result = DeserializeParts(checkPluginFiles, object, mask, permissions);
    m_FromClient = 0;
    return result;
}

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
        if (account->GetField("UserId", &id) && m_UserList.GetUser(id, &held) && held->GetPassword()[0])
            password->SetValue(held->GetPassword());
        else if (m_FromClient)
            password->SetValue("");  // an account the server does not hold gets no password from a marker
        else
            password->SetValue(TRV_PASSWORD_UNCHANGED_MARKER);  // a client's copy keeps the marker
    }
    if (!m_UserList.Deserialize(&users))
        return 0;
    // Accounts read in an older form are written back as verifiers at once:
    // no password stays readable in the file.
    for (auto* node = m_UserList.GetHead(); node; node = node->m_Next)
        if (node->m_Item && node->m_Item->WasConverted())
            m_Changed = 1;
    return 1;
}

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
        if (!name || *name < '0' || *name > '9')
            continue;
        uint64_t index = TRV_AtoUint64(name);
        uint32_t count = 0;
        if (index < TRV_TASKS_STATS_COUNT && object->GetField(name, &count))
            m_TasksStats[index] = count;
    }
}

int TRV_HbkConfigUser::DeserializeParts(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask,
                                        uint32_t permissions)
{
    if (!object)
        return 0;
    if (object->HasUnnamedField()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::Deserialize: configuration with an unnamed field refused");
        m_ContentError = 1;
        return 0;
    }
    TRV_SearchRuleFactory factory(this, 1);

    ReadText(object, "Version", m_SavedProductVersion, sizeof(m_SavedProductVersion), permissions);
    ReadNumber(object, "FirstStart", &m_FirstStart, permissions);
    ReadPath(object, "DataDirectory", m_DataDirectory, sizeof(m_DataDirectory), permissions);
    ReadPath(object, "TemplatesDirectory", m_TemplatesDirectory, sizeof(m_TemplatesDirectory), permissions);
    ReadNumber(object, "CheckFreeMemory", &m_CheckFreeMemory, permissions);
    ReadNumber(object, "MinFreeMemory", &m_MinFreeMemory, permissions);
    ReadNumber(object, "MaxLogMessage", &m_MaxLogMessage, permissions);
    ReadNumber(object, "ErrorMode", &m_ErrorMode, permissions);
    ReadNumber(object, "DebugLevel", &m_DebugLevel, permissions);
    ReadNumber(object, "SaveLogFile", &m_SaveLogFile, permissions);
    ReadNumber(object, "MaxLogSize", &m_MaxLogSize, permissions);
    ReadPath(object, "LogFileName", m_LogFileName, sizeof(m_LogFileName), permissions);
    ReadNumber(object, "LastRepFormat", &m_LastRepFormat, permissions);
    ReadNumber(object, "LastRepMode", &m_LastRepMode, permissions);
    ReadNumber(object, "ViewMode", &m_ViewMode, permissions);
    ReadNumber(object, "LMultiView", &m_LMultiView, permissions);
    ReadNumber(object, "RMultiView", &m_RMultiView, permissions);
    ReadNumber(object, "SMultiView", &m_SMultiView, permissions);
    ReadNumber(object, "ConnectMode", &m_ConnectMode, permissions);
    ReadText(object, "ProxyServer", m_ProxyServer, sizeof(m_ProxyServer), permissions);
    ReadNumber(object, "ProxyPort", &m_ProxyPort, permissions);
    ReadText(object, "GuiGeometry", m_GuiGeometry, sizeof(m_GuiGeometry), permissions);
    ReadText(object, "SplitterSizes", m_SplitterSizes, sizeof(m_SplitterSizes), permissions);
    ReadText(object, "ViewSizes", m_ViewSizes, sizeof(m_ViewSizes), permissions);
    ReadNumber(object, "LayoutId", &m_LayoutId, permissions);
    ReadNumber(object, "SearchColumns", &m_SearchColumns, permissions);
    ReadNumber(object, "MaxTaskCount", &m_MaxTaskCount, permissions);
    ReadNumber(object, "MaxActiveTasks", &m_MaxActiveTasks, permissions);
    ReadNumber(object, "MaxBatchTasks", &m_MaxBatchTasks, permissions);
    ReadNumber(object, "MaxTotalErrors", &m_MaxTotalErrors, permissions);
    ReadNumber(object, "MaxConsErrors", &m_MaxConsErrors, permissions);
    ReadText(object, "DefaultFont", m_DefaultFont, sizeof(m_DefaultFont), permissions);
    ReadText(object, "CaptionFont", m_CaptionFont, sizeof(m_CaptionFont), permissions);
    ReadNumber(object, "TotalTasks", &m_TotalTasks, permissions);
    ReadNumber(object, "TotalFiles", &m_TotalFiles, permissions);
    ReadNumber(object, "TotalSpace", &m_TotalSpace, permissions);
    ReadNumber(object, "SaveProcessLogs", &m_SaveProcessLogs, permissions);
    ReadPath(object, "ProcessLogsDirectory", m_ProcessLogsDirectory, sizeof(m_ProcessLogsDirectory), permissions);
    ReadNumber(object, "SaveMessageLogs", &m_SaveMessageLogs, permissions);
    ReadPath(object, "MessageLogsDirectory", m_MessageLogsDirectory, sizeof(m_MessageLogsDirectory), permissions);
    ReadNumber(object, "SaveTasksLogs", &m_SaveTasksLogs, permissions);
    ReadNumber(object, "TasksLogsMode", &m_TasksLogsMode, permissions);
    ReadPath(object, "TasksLogsDirectory", m_TasksLogsDirectory, sizeof(m_TasksLogsDirectory), permissions);
    ReadNumber(object, "SendReports", &m_SendReports, permissions);
    ReadText(object, "SendReportsServer", m_SendReportsServer, sizeof(m_SendReportsServer), permissions);
    ReadNumber(object, "SendErrorNotifications", &m_SendErrorNotifications, permissions);
    ReadText(object, "ErrorNotificationsAddress", m_ErrorNotificationsAddress, sizeof(m_ErrorNotificationsAddress), permissions);
    ReadNumber(object, "SendStatusNotifications", &m_SendStatusNotifications, permissions);
    ReadText(object, "StatusNotificationsAddress", m_StatusNotificationsAddress, sizeof(m_StatusNotificationsAddress), permissions);
    ReadNumber(object, "EnableEmail", &m_EnableEmail, permissions);
    ReadText(object, "EmailServer", m_EmailServer, sizeof(m_EmailServer), permissions);
    ReadNumber(object, "EmailServerPort", &m_EmailServerPort, permissions);
    ReadText(object, "EmailAccount", m_EmailAccount, sizeof(m_EmailAccount), permissions);
    ReadPassword(object, "EmailPassword", m_EmailPassword, sizeof(m_EmailPassword), permissions);
    ReadText(object, "EmailAddress", m_EmailAddress, sizeof(m_EmailAddress), permissions);
    ReadNumber(object, "EmailConnectMode", &m_EmailConnectMode, permissions);
    ReadNumber(object, "EmailSecureConnect", &m_EmailSecureConnect, permissions);
    ReadNumber(object, "EmailLogin", &m_EmailLogin, permissions);
    ReadNumber(object, "EnableOdbc", &m_EnableOdbc, permissions);
    ReadText(object, "OdbcDataSource", m_OdbcDataSource, sizeof(m_OdbcDataSource), permissions);
    ReadText(object, "OdbcUser", m_OdbcUser, sizeof(m_OdbcUser), permissions);
    ReadPassword(object, "OdbcPassword", m_OdbcPassword, sizeof(m_OdbcPassword), permissions);
    ReadNumber(object, "MaxReportFiles", &m_MaxReportFiles, permissions);
    ReadNumber(object, "MaxDatabaseReports", &m_MaxDatabaseReports, permissions);
    ReadNumber(object, "CsvReportsDelimiter", &m_CsvReportsDelimiter, permissions);
    ReadNumber(object, "ReportsDateFormat", &m_ReportsDateFormat, permissions);
    ReadNumber(object, "PdfReportsMaxPage", &m_PdfReportsMaxPage, permissions);
    ReadNumber(object, "ExcelReportsMaxRow", &m_ExcelReportsMaxRow, permissions);
    ReadNumber(object, "HtmlReportsMaxResults", &m_HtmlReportsMaxResults, permissions);
    ReadNumber(object, "DiskSpaceError", &m_DiskSpaceError, permissions);
    ReadNumber(object, "DiskSpaceWarning", &m_DiskSpaceWarning, permissions);
    ReadNumber(object, "BinEditorPositionMode", &m_BinEditorPositionMode, permissions);
    ReadNumber(object, "DiskSmartRawValuesMode", &m_DiskSmartRawValuesMode, permissions);
    ReadText(object, "UserName", m_UserName, sizeof(m_UserName), permissions);
    ReadPassword(object, "Password", m_Password, sizeof(m_Password), permissions);
    ReadNumber(object, "ControlPort", &m_ControlPort, permissions);
    ReadNumber(object, "ServerLogonMode", &m_ServerLogonMode, permissions);
    ReadNumber(object, "EnableOsLogon", &m_EnableOsLogon, permissions);
    ReadNumber(object, "EnableWebServer", &m_EnableWebServer, permissions);
    ReadNumber(object, "WebServerPort", &m_WebServerPort, permissions);
    ReadNumber(object, "ConnectPort", &m_ConnectPort, permissions);
    ReadText(object, "ConnectHost", m_ConnectHost, sizeof(m_ConnectHost), permissions);
    ReadText(object, "ConnectUser", m_ConnectUser, sizeof(m_ConnectUser), permissions);
    ReadPassword(object, "ConnectPassword", m_ConnectPassword, sizeof(m_ConnectPassword), permissions);

    TRV_ConfigObj* child = nullptr;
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
                TRV_REPORT(TRV_LEVEL_ERROR, "Reseting to default keyboard shortcuts.");
            } else {
                m_Shortcuts.ClearShortcuts();
            }
        }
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
        if (ValidateAdvancedOptions(&changes) && changes)
            m_Changed = 1;
    }
    if (mask & TRV_CFG_PART_EXIF_TAGS) {
        child = object->GetConfigObj("ExifTags");
        if (!child || !child->GetFieldCount() || !m_ExifTags.SetContent(child))
            InitDefaultExifTags();
    }
    if (mask & TRV_CFG_PART_PLUGINS) {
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
    if (!m_SoundList.Count() && m_ProductType >= 20 && m_ProductType <= 22) {
        m_SoundList.Init(m_Config ? m_Config->GetRootDir() : "");
        m_Changed = 1;
    }
    if (mask & TRV_CFG_PART_USERS) {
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

    if (strcmp(m_SavedProductVersion, kProductVersion) != 0) {
        if (!ValidateVersionChange())
            return 0;
        m_Changed = 1;
    }

    char place[TRV_MAX_PATH];
    if (!TRV_GetUserDir(place, sizeof(place)) && !TRV_GetSystemDisk(place, sizeof(place)))
        place[0] = '\0';
    for (char* directory : {m_ProcessLogsDirectory, m_MessageLogsDirectory, m_TasksLogsDirectory}) {
        if (!directory[0])
            TRV_HbkCopyPath(directory, TRV_MAX_PATH, place);
    }

    if (m_Changed && !SaveConfig())
        return 0;
    return 1;
}

// ---- defaults

int TRV_HbkConfigUser::InitDefConfig()
{
    m_History.Clear();
    m_ViewMode = 1;
    m_LayoutId = 4;
    m_SearchColumns = 23;
    m_LastRepFormat = TRV_NO_ID;
    m_LastRepMode = TRV_NO_ID;
    m_MaxTaskCount = DefaultTaskCount();
    m_MaxActiveTasks = 1;
    m_MaxBatchTasks = 1;
    m_MinFreeMemory = 100;
    m_CheckFreeMemory = 1;
    m_DebugLevel = 0;
    m_TotalTasks = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_MaxReportFiles = 100;
    m_MaxDatabaseReports = 100;
    m_CsvReportsDelimiter = 44;
    m_ReportsDateFormat = 0;
    m_SaveProcessLogs = 0;
    m_ProcessLogsDirectory[0] = '\0';
    m_SaveMessageLogs = 0;
    m_MessageLogsDirectory[0] = '\0';
    m_SaveTasksLogs = 0;
    m_TasksLogsMode = 0;
    m_TasksLogsDirectory[0] = '\0';
    m_EnableWebServer = 0;
    m_WebServerPort = 80;
    m_GuiGeometry[0] = '\0';
    m_SplitterSizes[0] = '\0';
    m_ViewSizes[0] = '\0';
    TRV_HbkCopyText(m_DefaultFont, sizeof(m_DefaultFont), DefaultFontName());
    TRV_HbkCopyText(m_CaptionFont, sizeof(m_CaptionFont), DefaultFontName());

    m_ExcludeDirs.Clear();
    m_Rules.ClearAll();
    m_NetShares.ClearAll();
    m_CustomRules.ClearAll();
    m_SpaceMonitors.ClearAll();
    m_TikaConfig.ClearAll();

    m_Bookmarks.ClearBookmarks();
    m_Bookmarks.AddBookmark("Computer Home", "/", nullptr);
    char documents[TRV_MAX_PATH];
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
        if (volume->Type != TRV_VOLUME_LOCAL)
            continue;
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
    return IsServer() ? GetDefaultServerOptions(options, capacity, count)
                      : GetDefaultDesktopOptions(options, capacity, count);
}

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

int TRV_HbkConfigUser::ValidateAdvancedOptions(uint32_t* changes)
{
    tagTRV_ADVANCED_OPTION options[TRV_MAX_ADVANCED_OPTIONS];
    uint32_t count = 0;
    GetDefaultAdvancedOptions(options, TRV_MAX_ADVANCED_OPTIONS, &count);
    uint32_t changed = 0;
    for (uint32_t i = 0; i < count; ++i) {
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
    if (m_AdvancedOptions.GetFieldCount() != count) {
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
            while (m_AdvancedOptions.DeleteField(name.c_str()))
                ++changed;
        }
        // An option without a name is no option.
        for (uint32_t i = m_AdvancedOptions.GetFieldCount(); i-- > 0;) {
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

int TRV_HbkConfigUser::GetAdvancedOption(const char* name) const
{
    if (!name || !*name)
        return 0;
    int32_t value = 0;
    return m_AdvancedOptions.GetField(name, &value) && value != 0 ? 1 : 0;
}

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
    if (index >= TRV_TASKS_STATS_COUNT)
        return 0;
    ++m_TasksStats[index];
    return 1;
}

int TRV_HbkConfigUser::BuildTasksStatsString(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    std::string text;
    for (uint32_t i = 0; i < TRV_TASKS_STATS_COUNT; ++i) {
        if (!m_TasksStats[i])
            continue;
        if (capacity >= 10 && text.size() > capacity - 10)
            break;
        std::string entry = (text.empty() ? "" : "-") + std::to_string(i) + "-" + std::to_string(m_TasksStats[i]);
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
    if (!TRV_HbkIsSafeName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkConfigUser::RegisterPlugin: invalid plug-in name - %s", name ? name : "");
        return 0;
    }
    TRV_ClsModule module(m_Config, this, m_Params);
    std::string fileName = std::string(name) + ".qly";
    char directory[TRV_MAX_PATH];
    if (isDefault) {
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
    return m_ModuleList.Count() ? 1 : 0;
}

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
        delete info;
        return 0;
    }
    return 1;
}

int TRV_HbkConfigUser::ClearDefaultPlugins(TRV_List<tagTRV_PLUGIN_INFO*>* list) const
{
    if (!list)
        return 1;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    list->Clear();
    return 1;
}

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

int TRV_HbkConfigUser::ReregisterCustomPlugins(const TRV_List<uint32_t>* names)
{
    for (auto* node = names ? names->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name)
            RegisterPlugin(node->m_Name, TRV_CLS_USER_PLUGIN_ICON, 0);
    }
    return 1;
}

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

int TRV_HbkConfigUser::IsShortcutInUse(const char* keys) const
{
    if (!keys || !*keys)
        return 0;
    return m_Shortcuts.IsShortcutInUse(keys, &m_Bookmarks) || m_CommandList.GetCommandByKey(keys, nullptr) ? 1 : 0;
}
