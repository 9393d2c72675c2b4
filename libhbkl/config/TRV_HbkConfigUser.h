// TRV_HbkConfigUser: the per-user configuration. Every setting one user of a
// desktop program (or the server's service account) can change, and every
// list that user owns: saved commands, scheduled jobs, disks, rules, rule
// sets, export profiles, space monitors, server users, network disks and
// shares, text-extraction settings, bookmarks, keyboard shortcuts, sounds
// and classification plug-ins. Each program builds one on its product
// configuration at start-up (constructor, Init, LoadConfig) and hands it by
// pointer to every engine, report, exporter and server object for the whole
// run. The server sends it to clients and takes it back as a serialised
// configuration object of the file's form.
//
// Places: the configuration directory is the user's
// $XDG_CONFIG_HOME/Harbrook; for the service account (the daemon, or the
// user named "SYSTEM") it is "config" in the daemon's data directory
// (/var/lib/harbrook, TRV_HbkGetStateDir). It holds the file
// "<product short name><suffix>.qly", "plugins", "data" and the program
// log; directories are made 0700, files 0600.
//
// Secrets: the four passwords are held in clear in memory (the logins need
// them), are stored protected with the installation key, are never logged,
// and the form sent to clients carries only the "unchanged" marker.
//
// Threads: the object takes no lock itself. A program that changes it while
// engines read it (the server applying a client's change) holds GetLock()
// around changes and reads, or gives each task a Clone taken under it.
#pragma once

#include <cstdint>
#include <atomic>
#include <mutex>
#include <string>

#include "clsmodel/TRV_ClsModuleList.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_ExportProfiles.h"
#include "config/TRV_HbkBookmarkList.h"
#include "config/TRV_HbkConfigUserBase.h"
#include "config/TRV_HbkShortcutList.h"
#include "config/TRV_HbkUserList.h"
#include "config/TRV_SoundList.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingRange.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileLock.h"
#include "jobs/TRV_JobList.h"
#include "logs/TRV_CrashLog.h"
#include "monitors/TRV_DiskList.h"
#include "monitors/TRV_InputStats.h"
#include "monitors/TRV_SpaceMonList.h"
#include "net/TRV_NetDiskList.h"
#include "net/TRV_NetShareList.h"
#include "records/TRV_FileTypeList.h"
#include "records/TRV_InfoFieldList.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "tika/TRV_TikaConfigHbk.h"

class TRV_HbkConfig;

// The account name the server's own login and the GUI client's connection
// start with (a setting of the build: -DHBK_DEFAULT_ACCOUNT_NAME). Their
// passwords start empty: none is built in.
extern const char* const TRV_HBK_DEFAULT_ACCOUNT_NAME;

constexpr int32_t TRV_HBK_USER_CONFIG_FILE_TYPE = 1009;
constexpr const char* TRV_HBK_USER_CONFIG_ROOT = "QuilConf";
// Name suffix of the GUI client's configuration file.
constexpr const char* TRV_HBK_CLIENT_CONFIG_SUFFIX = "_client";
// The user name of the Windows service account, still honoured.
constexpr const char* TRV_HBK_SERVICE_USER_NAME = "SYSTEM";
constexpr const char* TRV_HBK_LOG_FILE_NAME = "harbrook_log.txt";
// File name of the installation key beside a user configuration, or in the
// product configuration directory for the service.
constexpr const char* TRV_HBK_KEY_FILE_NAME = "key";
// Task limit of the server products and, by default, of the desktop ones.
constexpr uint32_t TRV_HBK_SERVER_TASK_COUNT = 100;
constexpr uint32_t TRV_HBK_DESKTOP_TASK_COUNT = 10;
// The font of documents and the GUI unless the classic one is installed.
constexpr const char* TRV_HBK_CLASSIC_FONT = "verdana.ttf";
constexpr const char* TRV_HBK_PACKAGED_FONT = "DejaVuSans.ttf";

constexpr uint32_t TRV_TASKS_STATS_COUNT = 27;
constexpr uint32_t TRV_MAX_ADVANCED_OPTIONS = 30;

// Parts of Deserialize (all bits: everything).
constexpr uint32_t TRV_CFG_PART_ADVANCED_OPTIONS = 0x1;
constexpr uint32_t TRV_CFG_PART_SHORTCUTS = 0x2;
constexpr uint32_t TRV_CFG_PART_COMMANDS = 0x4;
constexpr uint32_t TRV_CFG_PART_JOBS = 0x8;
constexpr uint32_t TRV_CFG_PART_PLUGINS = 0x10;
constexpr uint32_t TRV_CFG_PART_BOOKMARKS = 0x20;
constexpr uint32_t TRV_CFG_PART_DETAILED_COLUMNS = 0x40;
constexpr uint32_t TRV_CFG_PART_FILE_TYPES = 0x80;
constexpr uint32_t TRV_CFG_PART_DISKS = 0x100;
constexpr uint32_t TRV_CFG_PART_HISTORY = 0x200;
constexpr uint32_t TRV_CFG_PART_EXIF_TAGS = 0x400;
constexpr uint32_t TRV_CFG_PART_EXCLUDE_DIRS = 0x800;
constexpr uint32_t TRV_CFG_PART_RULES = 0x1000;
constexpr uint32_t TRV_CFG_PART_NET_SHARES = 0x2000;
constexpr uint32_t TRV_CFG_PART_EXPORT_PROFILES = 0x4000;
constexpr uint32_t TRV_CFG_PART_SPACE_MONITORS = 0x8000;
constexpr uint32_t TRV_CFG_PART_INPUT_STATS = 0x10000;
constexpr uint32_t TRV_CFG_PART_TASKS_STATS = 0x20000;
constexpr uint32_t TRV_CFG_PART_USERS = 0x40000;
constexpr uint32_t TRV_CFG_PART_NET_DISKS = 0x80000;
constexpr uint32_t TRV_CFG_PART_TIKA = 0x100000;
constexpr uint32_t TRV_CFG_PART_ALL = 0xFFFFFFFFu;

// Permissions of a client for the protected parts of a configuration it
// sends (the server user permissions "Manage Configuration" and "Manage
// Users").
constexpr uint32_t TRV_HBK_PERMISSION_CONFIGURATION = 32;
constexpr uint32_t TRV_HBK_PERMISSION_USERS = 64;

// One entry of a default advanced-option table.
struct tagTRV_ADVANCED_OPTION {
    char Name[64];
    int32_t Value;
};

// One default classification plug-in.
struct tagTRV_PLUGIN_INFO {
    char Name[64];
    char Icon[64];
};

class TRV_HbkConfigUser : public TRV_HbkConfigUserBase {
public:
    // Builds every owned member and sets the defaults; the valid flag is 1
    // only when every member was built. Neither object is owned.
    TRV_HbkConfigUser(TRV_HbkConfig* config, TRV_ConfigObj* params);
    ~TRV_HbkConfigUser() override;
    TRV_HbkConfigUser(const TRV_HbkConfigUser&) = delete;
    TRV_HbkConfigUser& operator=(const TRV_HbkConfigUser&) = delete;

    // ---- life cycle and file
    // Builds the places, creating missing directories, and the file name
    // (the suffix, "_client" for the GUI client, may be null or empty; the
    // file name must stay one path component). When the file does not
    // exist, writes the defaults to it. 1, or 0 (reported).
    int Init(const char* nameSuffix);
    // Reads the file and everything in it. A file that is damaged (or
    // sealed with another key) or whose content cannot be read is first
    // moved aside as "<file>.corrupt-<yyyymmdd_hhmmss>" (reported at level
    // 4), so that the reset that follows (ResetConfig, or Init and
    // InitDefConfig) never overwrites it. A file that cannot be opened (not
    // readable, or sealed with an installation key file this process may
    // not use: another owner's, as with another user's HOME under sudo -E)
    // is refused and left as it is: IsConfigRefused, and no reset may
    // follow. 1 or 0.
    int LoadConfig();
    // 1 when the last LoadConfig left the file as it was without moving it
    // aside: the caller must not reset (it would write over the file).
    int IsConfigRefused() const { return m_Refused; }
    // Writes the file (atomically); 1 also without a file name (nothing is
    // written). Other programs write the file too (the utility and a server
    // of the same user): the save holds the file's lock (LockFile), reads
    // the file and writes it with only this object's changes since its last
    // load or save applied (TRV_ConfigMerge), so that another program's
    // commands, jobs and settings saved meanwhile stay. The command records
    // another program added are taken into the command list as well. A file
    // that cannot be read is written over with this object's content.
    int SaveConfig();
    // The lock between the programs writing the file, taken around a change
    // that must see the file as it is (a new command's id, a rename); taken
    // again by the same thread (SaveConfig inside) it only counts. 1 also
    // without a file name; 0 (reported) when the lock cannot be taken.
    // Each LockFile that gave 1 is paired with one UnlockFile.
    int LockFile();
    void UnlockFile();
    // The longest LockFile waits for another program's lock (default: no
    // limit). When it runs out, LockFile reports "the configuration is
    // being saved by another program (pid N); try again" and gives 0. The
    // server sets a bound: it never waits long on another program.
    void SetFileLockWait(uint32_t milliseconds) { m_FileLockWait = milliseconds; }
    // Waits, holding nothing, until no other holder has the file's lock,
    // for at most the LockFile bound: 1, or 0 with the report above. The
    // server calls it before a request that changes what it stores, so that
    // no lock of its own is held while another program saves.
    int WaitForFileLock();
    // The report of a lock another program kept too long, with its pid.
    void ReportLockHeld() const;
    // Its text: "the configuration is being saved by another program (pid
    // N); try again".
    std::string LockHeldText() const;
    // With the lock held: reads the file and takes in the command records
    // another program added since this object last read or wrote it. 1 also
    // when there is no file or it cannot be read (nothing taken).
    int RefreshFromFile();
    // Takes in what other programs (the utility, another server of the
    // same user) changed in the file's command list since this object last
    // read or wrote it, when the file changed since it was last looked at:
    // their renames, deletions and additions (TRV_CommandList::
    // TakeInChanges), so that a name always means the one command file and
    // definition the file gives it. Called before the server uses the list
    // (every request of a client or the web, a periodic job, a start by
    // name), without GetLock held: it takes that lock, never the file's
    // lock (the file is replaced whole, never written in place). 1 also when
    // there is no file or it cannot be read (nothing taken).
    int TakeInFileChanges();
    // With the lock held, what the file holds (read once while the lock is
    // held); null when there is no file or it cannot be read.
    const TRV_ConfigObj* ReadFileImage();
    // Clears everything, deletes the file and runs Init again with the
    // suffix the first Init was given, which writes fresh defaults.
    int ResetConfig();
    // Serialises into the object; passwords protected.
    int Serialize(TRV_ConfigObj* object) const { return Serialize(object, 1); }
    // With withPasswords 0, the form sent to clients: each password key
    // (these four, the network shares' and disks', the server users') holds
    // the "unchanged" marker, or "" when no password is set.
    int Serialize(TRV_ConfigObj* object, int withPasswords) const;
    // Reads the parts of mask from the object. A password key holding the
    // "unchanged" marker makes this a copy without that secret (a client's):
    // the field holds the marker and sends it back as such. A clear password
    // is taken and the file rewritten with it protected; one that does not
    // decode with this installation's key is reported and the password
    // kept. An object that came from a client is read with
    // DeserializeFromClient, never with this.
    int Deserialize(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask);
    // Deserialize for an object a client sent: a password key holding the
    // marker keeps the password held. Without "Manage Users" (64)
    // in permissions the server's login account ("UserName", "Password")
    // and the "UserList" part are left as they are; without "Manage
    // Configuration" (32) so are "ServerLogonMode", "EnableOsLogon",
    // "ControlPort" and the places the server writes to ("DataDirectory",
    // "TemplatesDirectory", "LogFileName", "ProcessLogsDirectory",
    // "MessageLogsDirectory", "TasksLogsDirectory"). The permission check
    // itself is the server's.
    int DeserializeFromClient(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask, uint32_t permissions);
    // Copies another configuration (through a root object "UserConfig").
    int SetConfig(int checkPluginFiles, const TRV_HbkConfigUser* other);
    // A copy on the same product configuration and parameters, without a
    // file name; null (reported) on failure.
    TRV_HbkConfigUser* Clone(int checkPluginFiles) const;
    // Empties the lists the file holds, except the export profiles, custom
    // configurations, input statistics and network disks; 1.
    int ClearAll();
    // "<DataDirectory>/reports", created when missing.
    int BuildReportsDirName(char* buffer, uint32_t capacity);
    // After a file written by another program version: ValidatePlugins.
    int ValidateVersionChange();

    // The daemon sets this before Init: its configuration then lives in the
    // daemon's data directory.
    void SetServiceAccount(int serviceAccount) { m_ServiceAccount = serviceAccount ? 1 : 0; }
    // Makes the configuration directory and the installation key file this
    // process uses (as Init does), so that a program can read and write its
    // product configuration with that key before the user configuration is
    // set up. 0 (reported) when either cannot be made.
    int PrepareInstallationKey();
    int IsServiceAccount() const;
    // Set when a load repaired or completed something; cleared only by Init.
    int IsChanged() const { return m_Changed; }
    // The lock of the program's own use (see the file comment).
    std::mutex& GetLock() { return m_Lock; }

    // ---- defaults
    // Resets the settings to those of a fresh installation (in memory).
    int InitDefConfig();
    int InitDefaultAdvancedOptions();
    int ValidateAdvancedOptions(uint32_t* changes);
    int InitDefaultExifTags();
    const char* GetExifTagDescription(uint32_t tag) const;
    int InitDefaultDetailedColumns();
    int InitDefaultFileTypes();
    int GetDefaultAdvancedOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity, uint32_t* count) const;
    static int GetDefaultServerOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity, uint32_t* count);
    static int GetDefaultDesktopOptions(tagTRV_ADVANCED_OPTION* options, uint32_t capacity, uint32_t* count);
    // 1 when the option exists and its value is not 0.
    int GetAdvancedOption(const char* name) const override;
    // Sets an existing option; 0 for an unknown one (nothing created).
    int SetAdvancedOption(const char* name, int32_t value);

    // ---- counters
    uint32_t IsServer() const;
    void AddTotalTasks() { ++m_TotalTasks; }
    // Kept in 64 bits: large installations do not wrap.
    void AddTotalFiles(uint64_t count) { m_TotalFiles += count; }
    void AddTotalSpace(uint64_t bytes) { m_TotalSpace += bytes; }
    int UpdateTasksStats(uint32_t index);
    uint32_t GetTasksStats(uint32_t index) const { return index < TRV_TASKS_STATS_COUNT ? m_TasksStats[index] : 0; }
    // "NA", or "index-count" pairs joined by "-" ("2-5-7-1").
    int BuildTasksStatsString(char* buffer, uint32_t capacity) const;

    // ---- classification plug-ins
    int RegisterPlugin(const char* name, const char* icon, int isDefault);
    int InitDefaultPlugins();
    int GetDefaultPlugins(TRV_List<tagTRV_PLUGIN_INFO*>* list) const;
    int AddDefaultPlugin(TRV_List<tagTRV_PLUGIN_INFO*>* list, const char* name, const char* icon) const;
    int ClearDefaultPlugins(TRV_List<tagTRV_PLUGIN_INFO*>* list) const;
    // Names of plug-in files in the installation's "plugins" directory that
    // are not registered (nodes named by the plug-in names).
    int GetUnregisteredPlugins(TRV_List<uint32_t>* names) const;
    int GetCustomPlugins(const TRV_List<tagTRV_PLUGIN_INFO*>* defaults, TRV_List<uint32_t>* names) const;
    int ReregisterCustomPlugins(const TRV_List<uint32_t>* names);
    int ValidatePlugins();
    int GetModuleInfo(const char* name, TRV_ClsModuleInfo** info) const;
    int IsModuleExists(const char* name) const;

    // ---- bookmarks and keyboard shortcuts
    int AddBookmark(const char* name, const char* address, const char* shortcut);
    int AddBookmarkSeparator() { return m_Bookmarks.AddBookmarkSeparator(); }
    int DeleteBookmark(uint32_t id) { return m_Bookmarks.DeleteBookmark(id); }
    int ClearBookmarks() { return m_Bookmarks.ClearBookmarks(); }
    int GetBookmark(uint32_t id, TRV_HbkBookmark** bookmark) const { return m_Bookmarks.GetBookmark(id, bookmark); }
    int GetBookmark(const char* name, TRV_HbkBookmark** bookmark) const
    {
        return m_Bookmarks.GetBookmark(name, bookmark);
    }
    int IsBookmarkExists(const char* name) const { return m_Bookmarks.IsBookmarkExists(name); }
    int GetBookmarkByKey(const char* keys, TRV_HbkBookmark** bookmark) const
    {
        return m_Bookmarks.GetBookmarkByKey(keys, bookmark);
    }
    int32_t GetNextBookmarkId() const { return m_Bookmarks.GetNextBookmarkId(); }
    int SerializeBookmarks(TRV_ConfigObj* parent) const { return m_Bookmarks.SerializeBookmarks(parent); }
    int DeserializeBookmarks(const TRV_ConfigObj* parent) { return m_Bookmarks.DeserializeBookmarks(parent); }
    int AddShortcut(uint32_t cmdId, const char* keys, int check) { return m_Shortcuts.AddShortcut(cmdId, keys, check); }
    int ValidateShortcut(uint32_t cmdId, const char* keys, int force)
    {
        return m_Shortcuts.ValidateShortcut(cmdId, keys, force);
    }
    int ValidateShortcuts(int clear) { return m_Shortcuts.ValidateShortcuts(clear); }
    int ClearShortcuts() { return m_Shortcuts.ClearShortcuts(); }
    int IsKeyboardShortcutExists(uint32_t cmdId) const { return m_Shortcuts.IsKeyboardShortcutExists(cmdId); }
    // 1 when a keyboard shortcut, a bookmark or a saved command has the key
    // sequence; 0 for a null or empty one.
    int IsShortcutInUse(const char* keys) const;
    int SerializeShortcuts(TRV_ConfigObj* object) const { return m_Shortcuts.SerializeShortcuts(object); }
    int DeserializeShortcuts(const TRV_ConfigObj* object) { return m_Shortcuts.DeserializeShortcuts(object); }

    // ---- owned members
    TRV_HbkBookmarkList* GetBookmarks() { return &m_Bookmarks; }
    TRV_InfoFieldList* GetDetailedColumns() { return &m_DetailedColumns; }
    TRV_FileTypeList* GetFileTypeList() { return &m_FileTypes; }
    TRV_CommandList* GetCommandList() { return &m_CommandList; }
    TRV_DiskList* GetDiskList() { return &m_DiskList; }
    TRV_HbkShortcutList* GetKeyboardShortcuts() { return &m_Shortcuts; }
    TRV_ConfigObj* GetHistory() { return &m_History; }
    TRV_ConfigObj* GetAdvancedOptions() { return &m_AdvancedOptions; }
    TRV_ConfigObj* GetExifTags() { return &m_ExifTags; }
    TRV_ClsModuleList* GetModuleList() { return &m_ModuleList; }
    TRV_JobList* GetJobList() { return &m_JobList; }
    TRV_CrashLog* GetCrashLog() override { return &m_CrashLog; }
    TRV_SoundList* GetSoundList() { return &m_SoundList; }
    TRV_ConfigObj* GetExcludeDirs() { return &m_ExcludeDirs; }
    TRV_SearchRuleList* GetRules() { return &m_Rules; }
    TRV_NetShareList* GetNetShares() { return &m_NetShares; }
    TRV_SpaceMonList* GetSpaceMonitors() { return &m_SpaceMonitors; }
    TRV_ExportProfiles* GetExportProfiles() { return &m_ExportProfiles; }
    TRV_SearchRuleSet* GetCustomRules() { return &m_CustomRules; }
    TRV_ConfigObj* GetCustomConfigs() { return &m_CustomConfigs; }
    TRV_InputStats* GetInputStats() { return &m_InputStats; }
    TRV_HbkUserList* GetUserList() { return &m_UserList; }
    TRV_NetDiskList* GetNetDisks() { return &m_NetDisks; }
    TRV_TikaConfigHbk* GetTikaConfig() { return &m_TikaConfig; }

    // ---- settings. Text setters cut to 259 bytes (reported at level 4);
    // directory and file setters refuse a path of 4096 bytes or more
    // (reported, the field keeps its value). A null text is the empty text.
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    int32_t IsFirstStart() const { return m_FirstStart; }
    void SetFirstStart(int32_t value) { m_FirstStart = value; }
    const char* GetConfigFileName() const { return m_ConfigFileName; }
    void SetConfigFileName(const char* value);
    uint32_t GetProductType() const override { return m_ProductType; }
    void SetProductType(uint32_t value) { m_ProductType = value; }
    const char* GetSavedProductVersion() const { return m_SavedProductVersion; }
    const char* GetDataDirectory() const { return m_DataDirectory; }
    void SetDataDirectory(const char* value);
    const char* GetPluginsDirectory() const { return m_PluginsDirectory; }
    void SetPluginsDirectory(const char* value);
    const char* GetTemplatesDirectory() const { return m_TemplatesDirectory; }
    void SetTemplatesDirectory(const char* value);
    uint32_t GetViewMode() const { return m_ViewMode; }
    void SetViewMode(uint32_t value) { m_ViewMode = value; }
    uint32_t GetLayoutId() const { return m_LayoutId; }
    void SetLayoutId(uint32_t value) { m_LayoutId = value; }
    uint32_t GetSearchColumns() const { return m_SearchColumns; }
    void SetSearchColumns(uint32_t value) { m_SearchColumns = value; }
    uint32_t GetLastRepFormat() const { return m_LastRepFormat; }
    void SetLastRepFormat(uint32_t value) { m_LastRepFormat = value; }
    uint32_t GetLastRepMode() const { return m_LastRepMode; }
    void SetLastRepMode(uint32_t value) { m_LastRepMode = value; }
    uint32_t GetRMultiView() const { return m_RMultiView; }
    void SetRMultiView(uint32_t value) { m_RMultiView = value; }
    uint32_t GetLMultiView() const { return m_LMultiView; }
    void SetLMultiView(uint32_t value) { m_LMultiView = value; }
    uint32_t GetSMultiView() const { return m_SMultiView; }
    void SetSMultiView(uint32_t value) { m_SMultiView = value; }
    uint32_t GetMaxTaskCount() const { return m_MaxTaskCount; }
    void SetMaxTaskCount(uint32_t value) { m_MaxTaskCount = value; }
    uint32_t GetMaxActiveTasks() const { return m_MaxActiveTasks; }
    void SetMaxActiveTasks(uint32_t value) { m_MaxActiveTasks = value; }
    uint32_t GetMaxBatchTasks() const { return m_MaxBatchTasks; }
    void SetMaxBatchTasks(uint32_t value) { m_MaxBatchTasks = value; }
    uint32_t GetMaxLogMessage() const { return m_MaxLogMessage; }
    void SetMaxLogMessage(uint32_t value) { m_MaxLogMessage = value; }
    uint32_t GetMinFreeMemory() const { return m_MinFreeMemory; }
    void SetMinFreeMemory(uint32_t value) { m_MinFreeMemory = value; }
    int32_t GetCheckFreeMemory() const { return m_CheckFreeMemory; }
    void SetCheckFreeMemory(int32_t value) { m_CheckFreeMemory = value; }
    uint32_t GetErrorMode() const { return m_ErrorMode; }
    void SetErrorMode(uint32_t value) { m_ErrorMode = value; }
    uint32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(uint32_t value) { m_DebugLevel = value; }
    uint32_t GetMaxTotalErrors() const override { return m_MaxTotalErrors; }
    void SetMaxTotalErrors(uint32_t value) { m_MaxTotalErrors = value; }
    uint32_t GetMaxConsErrors() const { return m_MaxConsErrors; }
    void SetMaxConsErrors(uint32_t value) { m_MaxConsErrors = value; }
    uint32_t GetTotalTasks() const { return m_TotalTasks; }
    void SetTotalTasks(uint32_t value) { m_TotalTasks = value; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t value) { m_TotalFiles = value; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t value) { m_TotalSpace = value; }
    uint32_t GetMaxReportFiles() const { return m_MaxReportFiles; }
    void SetMaxReportFiles(uint32_t value) { m_MaxReportFiles = value; }
    uint32_t GetMaxDatabaseReports() const { return m_MaxDatabaseReports; }
    void SetMaxDatabaseReports(uint32_t value) { m_MaxDatabaseReports = value; }
    uint32_t GetCsvReportsDelimiter() const { return m_CsvReportsDelimiter; }
    void SetCsvReportsDelimiter(uint32_t value) { m_CsvReportsDelimiter = value; }
    uint32_t GetReportsDateFormat() const { return m_ReportsDateFormat; }
    void SetReportsDateFormat(uint32_t value) { m_ReportsDateFormat = value; }
    uint32_t GetPdfReportsMaxPage() const { return m_PdfReportsMaxPage; }
    void SetPdfReportsMaxPage(uint32_t value) { m_PdfReportsMaxPage = value; }
    uint32_t GetExcelReportsMaxRow() const { return m_ExcelReportsMaxRow; }
    void SetExcelReportsMaxRow(uint32_t value) { m_ExcelReportsMaxRow = value; }
    uint32_t GetHtmlReportsMaxResults() const { return m_HtmlReportsMaxResults; }
    void SetHtmlReportsMaxResults(uint32_t value) { m_HtmlReportsMaxResults = value; }
    int32_t GetSaveLogFile() const { return m_SaveLogFile; }
    void SetSaveLogFile(int32_t value) { m_SaveLogFile = value; }
    uint32_t GetMaxLogSize() const { return m_MaxLogSize; }
    void SetMaxLogSize(uint32_t value) { m_MaxLogSize = value; }
    const char* GetLogFileName() const { return m_LogFileName; }
    void SetLogFileName(const char* value);
    int32_t GetSaveProcessLogs() const { return m_SaveProcessLogs; }
    void SetSaveProcessLogs(int32_t value) { m_SaveProcessLogs = value; }
    const char* GetProcessLogsDirectory() const { return m_ProcessLogsDirectory; }
    void SetProcessLogsDirectory(const char* value);
    int32_t GetSaveMessageLogs() const override { return m_SaveMessageLogs; }
    void SetSaveMessageLogs(int32_t value) { m_SaveMessageLogs = value; }
    const char* GetMessageLogsDirectory() const override { return m_MessageLogsDirectory; }
    void SetMessageLogsDirectory(const char* value);
    int32_t GetSaveTasksLogs() const { return m_SaveTasksLogs; }
    void SetSaveTasksLogs(int32_t value) { m_SaveTasksLogs = value; }
    uint32_t GetTasksLogsMode() const { return m_TasksLogsMode; }
    void SetTasksLogsMode(uint32_t value) { m_TasksLogsMode = value; }
    const char* GetTasksLogsDirectory() const { return m_TasksLogsDirectory; }
    void SetTasksLogsDirectory(const char* value);
    int32_t GetSendErrorNotifications() const { return m_SendErrorNotifications; }
    void SetSendErrorNotifications(int32_t value) { m_SendErrorNotifications = value; }
    const char* GetErrorNotificationsAddress() const { return m_ErrorNotificationsAddress; }
    void SetErrorNotificationsAddress(const char* value);
    int32_t GetSendStatusNotifications() const { return m_SendStatusNotifications; }
    void SetSendStatusNotifications(int32_t value) { m_SendStatusNotifications = value; }
    const char* GetStatusNotificationsAddress() const { return m_StatusNotificationsAddress; }
    void SetStatusNotificationsAddress(const char* value);
    int32_t GetSendReports() const { return m_SendReports; }
    void SetSendReports(int32_t value) { m_SendReports = value; }
    const char* GetSendReportsServer() const { return m_SendReportsServer; }
    void SetSendReportsServer(const char* value);
    uint32_t GetConnectMode() const { return m_ConnectMode; }
    void SetConnectMode(uint32_t value) { m_ConnectMode = value; }
    const char* GetProxyServer() const { return m_ProxyServer; }
    void SetProxyServer(const char* value);
    uint16_t GetProxyPort() const { return m_ProxyPort; }
    void SetProxyPort(uint16_t value) { m_ProxyPort = value; }
    const char* GetUserNameA() const { return m_UserName; }
    void SetUserName(const char* value);
    const char* GetPassword() const { return m_Password; }
    void SetPassword(const char* value);
    uint16_t GetControlPort() const { return m_ControlPort; }
    void SetControlPort(uint16_t value) { m_ControlPort = value; }
    uint32_t GetServerLogonMode() const { return m_ServerLogonMode; }
    void SetServerLogonMode(uint32_t value) { m_ServerLogonMode = value; }
    int32_t GetEnableOsLogon() const { return m_EnableOsLogon; }
    void SetEnableOsLogon(int32_t value) { m_EnableOsLogon = value; }
    int32_t GetEnableWebServer() const { return m_EnableWebServer; }
    void SetEnableWebServer(int32_t value) { m_EnableWebServer = value; }
    uint16_t GetWebServerPort() const { return m_WebServerPort; }
    void SetWebServerPort(uint16_t value) { m_WebServerPort = value; }
    const char* GetConnectHost() const { return m_ConnectHost; }
    void SetConnectHost(const char* value);
    const char* GetConnectUser() const { return m_ConnectUser; }
    void SetConnectUser(const char* value);
    const char* GetConnectPassword() const { return m_ConnectPassword; }
    // The saved password for that server only: it was saved with the host
    // and port it logged in to, and goes to no other ("" for another).
    const char* GetConnectPasswordFor(const char* host, uint16_t port) const;
    void SetConnectPassword(const char* value);
    uint16_t GetConnectPort() const { return m_ConnectPort; }
    void SetConnectPort(uint16_t value) { m_ConnectPort = value; }
    const char* GetGuiGeometry() const { return m_GuiGeometry; }
    void SetGuiGeometry(const char* value);
    const char* GetSplitterSizes() const { return m_SplitterSizes; }
    void SetSplitterSizes(const char* value);
    const char* GetViewSizes() const { return m_ViewSizes; }
    void SetViewSizes(const char* value);
    const char* GetDefaultFont() const { return m_DefaultFont; }
    void SetDefaultFont(const char* value);
    const char* GetCaptionFont() const { return m_CaptionFont; }
    void SetCaptionFont(const char* value);
    int32_t GetEnableEmail() const override { return m_EnableEmail; }
    void SetEnableEmail(int32_t value) override { m_EnableEmail = value; }
    const char* GetEmailServer() const override { return m_EmailServer; }
    void SetEmailServer(const char* value) override;
    uint16_t GetEmailServerPort() const override { return m_EmailServerPort; }
    void SetEmailServerPort(uint16_t value) override { m_EmailServerPort = value; }
    const char* GetEmailAccount() const override { return m_EmailAccount; }
    void SetEmailAccount(const char* value) override;
    const char* GetEmailPassword() const override { return m_EmailPassword; }
    void SetEmailPassword(const char* value) override;
    const char* GetEmailAddress() const override { return m_EmailAddress; }
    void SetEmailAddress(const char* value) override;
    uint32_t GetEmailConnectMode() const { return m_EmailConnectMode; }
    void SetEmailConnectMode(uint32_t value) { m_EmailConnectMode = value; }
    int32_t GetEmailSecureConnect() const { return m_EmailSecureConnect; }
    void SetEmailSecureConnect(int32_t value) { m_EmailSecureConnect = value; }
    int32_t GetEmailLogin() const { return m_EmailLogin; }
    void SetEmailLogin(int32_t value) { m_EmailLogin = value; }
    int32_t GetEnableOdbc() const override { return m_EnableOdbc; }
    void SetEnableOdbc(int32_t value) override { m_EnableOdbc = value; }
    const char* GetOdbcDataSource() const override { return m_OdbcDataSource; }
    void SetOdbcDataSource(const char* value) override;
    const char* GetOdbcUser() const override { return m_OdbcUser; }
    void SetOdbcUser(const char* value) override;
    const char* GetOdbcPassword() const override { return m_OdbcPassword; }
    void SetOdbcPassword(const char* value) override;
    // The report database a server's runs use when its configuration names
    // no data source (the connection string of its embedded database), as
    // the server sends it with its configuration ("ReportDatabase"). Kept
    // in memory only: never written, never taken from a client.
    const char* GetReportDatabase() const { return m_ReportDatabase.c_str(); }
    void SetReportDatabase(const char* value) { m_ReportDatabase = value ? value : ""; }
    uint32_t GetDiskSpaceError() const { return m_DiskSpaceError; }
    void SetDiskSpaceError(uint32_t value) { m_DiskSpaceError = value; }
    uint32_t GetDiskSpaceWarning() const { return m_DiskSpaceWarning; }
    void SetDiskSpaceWarning(uint32_t value) { m_DiskSpaceWarning = value; }
    uint32_t GetBinEditorPositionMode() const { return m_BinEditorPositionMode; }
    void SetBinEditorPositionMode(uint32_t value) { m_BinEditorPositionMode = value; }
    uint32_t GetDiskSmartRawValuesMode() const { return m_DiskSmartRawValuesMode; }
    void SetDiskSmartRawValuesMode(uint32_t value) { m_DiskSmartRawValuesMode = value; }
    // One keyed setting of the table that drives the defaults, the stored
    // form, its reading and a fresh installation (TRV_HbkConfigUser.cpp).
    struct Setting;
    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    static const Setting* GetSettings(size_t* count);
    // The setting's member to its default text, or to the number.
    void ApplyDefault(const Setting& setting, uint64_t number);
    void SetDefaults();
    int DeserializeParts(int checkPluginFiles, TRV_ConfigObj* object, uint32_t mask, uint32_t permissions);
    // Makes the installation key file this process uses and creates it with
    // a random key when there is none (HARBROOK_KEY_FILE, else the service's
    // "key" in the product configuration directory, else a user's "key" in
    // configDir). 0 (reported) when it cannot be made.
    int InitInstallationKey(const char* configDir, bool service);
    // The directory of the user configuration (the service's under the
    // state directory), made when missing; 0 (reported) when it cannot be.
    int MakeConfigDirectory(char* configDir, size_t size, bool* created) const;
    int SerializeChildren(TRV_ConfigObj* object, int withPasswords) const;
    int WritePassword(TRV_ConfigObj* object, const char* key, const char* clear, int withPasswords) const;
    void ReadText(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity);
    void ReadPath(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity);
    void ReadPassword(const TRV_ConfigObj* object, const char* key, char* field, uint32_t capacity);
    template <typename T>
    void ReadNumber(const TRV_ConfigObj* object, const char* key, T* field);
    int ReadUserList(const TRV_ConfigObj* object);
    void ReadTasksStats(const TRV_ConfigObj* object);
    // 1 when the file was moved aside.
    int SetAside(const char* why);
    uint32_t DefaultTaskCount() const;

    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    int32_t m_Changed = 0;
    int32_t m_ServiceAccount = 0;
    int32_t m_Initialised = 0;
    // Set by a load that failed on the content of the file (not on a place).
    int32_t m_ContentError = 0;
    // Set by a load that refused the file and left it (see LoadConfig).
    int32_t m_Refused = 0;
    // Set while a client's object is read (DeserializeFromClient).
    int32_t m_FromClient = 0;
    char m_NameSuffix[TRV_MAX_NAME] = {};
    int32_t m_FirstStart = 0;
    char m_ConfigFileName[TRV_MAX_PATH] = {};
    uint32_t m_ProductType = 0;
    char m_SavedProductVersion[TRV_MAX_NAME] = {};
    char m_DataDirectory[TRV_MAX_PATH] = {};
    char m_PluginsDirectory[TRV_MAX_PATH] = {};
    char m_TemplatesDirectory[TRV_MAX_PATH] = {};
    uint32_t m_ViewMode = 0;
    uint32_t m_LayoutId = 0;
    uint32_t m_SearchColumns = 0;
    uint32_t m_LastRepFormat = 0;
    uint32_t m_LastRepMode = 0;
    uint32_t m_RMultiView = 0;
    uint32_t m_LMultiView = 0;
    uint32_t m_SMultiView = 0;
    uint32_t m_MaxTaskCount = 0;
    uint32_t m_MaxActiveTasks = 0;
    uint32_t m_MaxBatchTasks = 0;
    uint32_t m_MaxLogMessage = 0;
    uint32_t m_MinFreeMemory = 0;
    int32_t m_CheckFreeMemory = 0;
    uint32_t m_ErrorMode = 0;
    uint32_t m_DebugLevel = 0;
    uint32_t m_MaxTotalErrors = 0;
    uint32_t m_MaxConsErrors = 0;
    uint32_t m_TotalTasks = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_MaxReportFiles = 0;
    uint32_t m_MaxDatabaseReports = 0;
    uint32_t m_CsvReportsDelimiter = 0;
    uint32_t m_ReportsDateFormat = 0;
    uint32_t m_PdfReportsMaxPage = 0;
    uint32_t m_ExcelReportsMaxRow = 0;
    uint32_t m_HtmlReportsMaxResults = 0;
    int32_t m_SaveLogFile = 0;
    uint32_t m_MaxLogSize = 0;
    char m_LogFileName[TRV_MAX_PATH] = {};
    int32_t m_SaveProcessLogs = 0;
    char m_ProcessLogsDirectory[TRV_MAX_PATH] = {};
    int32_t m_SaveMessageLogs = 0;
    char m_MessageLogsDirectory[TRV_MAX_PATH] = {};
    int32_t m_SaveTasksLogs = 0;
    uint32_t m_TasksLogsMode = 0;
    char m_TasksLogsDirectory[TRV_MAX_PATH] = {};
    int32_t m_SendErrorNotifications = 0;
    char m_ErrorNotificationsAddress[TRV_MAX_NAME] = {};
    int32_t m_SendStatusNotifications = 0;
    char m_StatusNotificationsAddress[TRV_MAX_NAME] = {};
    int32_t m_SendReports = 0;
    char m_SendReportsServer[TRV_MAX_NAME] = {};
    uint32_t m_ConnectMode = 0;
    char m_ProxyServer[TRV_MAX_NAME] = {};
    uint16_t m_ProxyPort = 0;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_Password[TRV_MAX_NAME] = {};
    uint16_t m_ControlPort = 0;
    uint32_t m_ServerLogonMode = 0;
    int32_t m_EnableOsLogon = 0;
    int32_t m_EnableWebServer = 0;
    uint16_t m_WebServerPort = 0;
    char m_ConnectHost[TRV_MAX_NAME] = {};
    char m_ConnectUser[TRV_MAX_NAME] = {};
    char m_ConnectPassword[TRV_MAX_NAME] = {};
    uint16_t m_ConnectPort = 0;
    char m_GuiGeometry[TRV_MAX_NAME] = {};
    char m_SplitterSizes[TRV_MAX_NAME] = {};
    char m_ViewSizes[TRV_MAX_NAME] = {};
    char m_DefaultFont[TRV_MAX_NAME] = {};
    char m_CaptionFont[TRV_MAX_NAME] = {};
    int32_t m_EnableEmail = 0;
    char m_EmailServer[TRV_MAX_NAME] = {};
    uint16_t m_EmailServerPort = 0;
    char m_EmailAccount[TRV_MAX_NAME] = {};
    char m_EmailPassword[TRV_MAX_NAME] = {};
    char m_EmailAddress[TRV_MAX_NAME] = {};
    uint32_t m_EmailConnectMode = 0;
    int32_t m_EmailSecureConnect = 0;
    int32_t m_EmailLogin = 0;
    int32_t m_EnableOdbc = 0;
    char m_OdbcDataSource[TRV_MAX_NAME] = {};
    char m_OdbcUser[TRV_MAX_NAME] = {};
    char m_OdbcPassword[TRV_MAX_NAME] = {};
    std::string m_ReportDatabase;
    uint32_t m_DiskSpaceError = 0;
    uint32_t m_DiskSpaceWarning = 0;
    uint32_t m_BinEditorPositionMode = 0;
    uint32_t m_DiskSmartRawValuesMode = 0;
    uint32_t m_TasksStats[TRV_TASKS_STATS_COUNT] = {};

    TRV_HbkBookmarkList m_Bookmarks;
    TRV_InfoFieldList m_DetailedColumns;
    TRV_FileTypeList m_FileTypes;
    TRV_CommandList m_CommandList;
    TRV_DiskList m_DiskList;
    TRV_HbkShortcutList m_Shortcuts;
    TRV_ConfigObj m_History;
    TRV_ConfigObj m_AdvancedOptions;
    TRV_ConfigObj m_ExifTags;
    TRV_ClsModuleList m_ModuleList;
    TRV_JobList m_JobList;
    TRV_CrashLog m_CrashLog;
    TRV_SoundList m_SoundList;
    TRV_ConfigObj m_ExcludeDirs;
    TRV_SearchRuleList m_Rules;
    TRV_NetShareList m_NetShares;
    TRV_SpaceMonList m_SpaceMonitors;
    TRV_ExportProfiles m_ExportProfiles;
    TRV_SearchRuleSet m_CustomRules;
    TRV_ConfigObj m_CustomConfigs;
    TRV_InputStats m_InputStats;
    TRV_HbkUserList m_UserList;
    TRV_NetDiskList m_NetDisks;
    TRV_TikaConfigHbk m_TikaConfig;
    std::mutex m_Lock;
    // The file as this object last read or wrote it (the merge's base).
    TRV_ConfigObj m_SavedImage;
    int32_t m_HasSavedImage = 0;
    // What the file holds, read once while the lock is held; valid while
    // m_HasFileImage (cleared when the lock goes).
    TRV_ConfigObj m_FileImage;
    int32_t m_HasFileImage = 0;
    std::recursive_mutex m_FileMutex;
    uint32_t m_FileLockDepth = 0;
    // The file's inode, size and change time when TakeInFileChanges last
    // read it.
    uint64_t m_TakenStamp[4] = {};
    std::atomic<uint32_t> m_FileLockWait{0xFFFFFFFFu};
    TRV_FileLock m_FileLock;
};
