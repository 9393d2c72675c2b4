// TRV_HbkWebSrv: the server's web interface. An HTTP server (the platform's
// TRV_HttpServer) whose page table maps each path to a handler of this
// class; HandleRequest parses the query, checks the session of the pages
// that need one (the "sid" parameter and the session cookie must both name
// a live session) and calls the handler, which builds an HTML page, an XML
// feed or a download. The handlers live in several source files by page
// family: this file's .cpp (dispatch, page table, frame, downloads, login,
// operation load and save), TRV_HbkWebSrvStatus.cpp (status page, command
// control, feeds), TRV_HbkWebSrvTools.cpp (settings, about, message
// console, help), TRV_HbkWebSrvWebTasks.cpp (web tasks) and
// TRV_HbkWebSrvCmds.cpp (add, edit routing, rename, delete commands) and
// TRV_HbkWebSrvRules.cpp (the rule lists of the command editors, the rule
// form and its selection pages).
//
// Owned by the server controller (TRV_HarbrookCtrl), which creates it when
// the web interface is enabled, registers the pages and starts it, and
// destroys it on a stop request and at shut-down. It points at the
// controller's configurations, task manager, report manager and message
// log, none of which it owns. The session table and the login back-off are
// the process's (TRV_HbkWebSessions, TRV_HbkWebLoginGuard): they outlive a
// restart of this object.
//
// Threads: handlers run on the HTTP server's connection threads, several at
// once. The page table is filled before the server starts and only read
// afterwards; the web task and temporary operation lists are guarded by
// m_ListLock; the user configuration by its own lock (GetLock), taken for
// short steps and never held across calls into the task manager.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "net/TRV_HttpServer.h"
#include "web/TRV_HbkWebLogin.h"
#include "web/TRV_HbkWebLoginGuard.h"
#include "web/TRV_HbkWebSettings.h"

class TRV_Command;
class TRV_CommandInfo;
class TRV_ConfigObj;
class TRV_HbkReport;
class TRV_HbkCategories;
class TRV_HbkReportDisplay;
class TRV_HbkReportView;
class TRV_ClsResultsClass;
class TRV_SearchRule;
class TRV_SearchRuleList;
class TRV_DupReport;
class TRV_DupSet;
class TRV_ClsResultsGroup;
class TRV_SizeTree;
class TRV_HarbrookCtrl;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkLog;
class TRV_HbkReportManager;
class TRV_Operation;
class TRV_TaskManager;
class TRV_TaskRef;
class TRV_WebTask;
class TRV_HbkWebSrv;
class TRV_HttpRules;

using TRV_HbkWebHandler = int (TRV_HbkWebSrv::*)(tagTRV_HTTP_WEB_DATA* webData);

// One page of the table.
struct tagTRV_HBK_WEB_CMD {
    char Name[260];
    int SessionRequired;
    TRV_HbkWebHandler Handler;
};

// The state of one saved command as the status pages show it.
struct tagTRV_HBK_COMMAND_STATE {
    int Active = 0;
    uint32_t TaskId = 0xFFFFFFFF;
    uint32_t Status = 10;
    uint32_t IconStatus = 10;
    uint32_t Errors = 0;
    uint32_t Files = 0;
    uint64_t Space = 0;
    const char* Icon = "resources/idle_16px.png";
    char StatusText[64] = "NA";
    // What the last run left out ("Hidden Entries Left Out - 1 (...)"; ""
    // for nothing).
    std::string LeftOut;
};

// One slice of a page's pie chart: its label and its share in percent.
struct tagTRV_HBK_CHART_ITEM {
    std::string Label;
    double Percent = 0.0;
};
using TRV_HbkChartList = std::vector<tagTRV_HBK_CHART_ITEM>;
// One row of a disk space report page: a directory or file of the level
// shown, or at the top one input; Path: the name is a full path (never
// shortened).
struct tagTRV_SIZE_ROW {
    std::string Name;
    uint64_t Size = 0;
    uint32_t Files = 0;
    TRV_SizeTree* SubTree = nullptr;
    bool Path = false;
};
// The totals of the hosts or users analysis: a name and its total.
using TRV_HbkRawTotals = std::vector<std::pair<std::string, uint64_t>>;

// The words of a quick-command flow (a page that makes a command of the
// chosen disks or directories and starts it).
struct tagTRV_HBK_QUICK_FLOW {
    const char* Member;        // "AnalyzeDiskSpace", for the messages
    const char* Field;         // "analyze": fields "<Field>_locations_mode" and "_value"
    uint32_t CommandType;
    const char* AllDisksName;  // "Analyze All Disks"
    const char* DirsName;      // "Analyze Director%s"
    const char* EnterText;     // "Enter at least one directory or network share to analyze."
    const char* What;          // "analysis", for "cannot add analysis command."
    const char* ModeText;      // "invalid analyze locations mode" or "invalid locations mode"
    const char* SubmitMode;    // the form's "submit_mode": "ANALYZE", "CLASSIFY", "SEARCH"
};

// Messages the tests and the controller name.
constexpr const char* TRV_MSG_WEB_SESSION_MISSING = "Session ID is missing.";
constexpr const char* TRV_MSG_WEB_SESSION_INVALID = "Session ID is invalid.";
constexpr const char* TRV_MSG_WEB_LOGIN_FAILED = "The specified user name and/or password is incorrect.";
// A login refused unchecked after failed logins (the seconds to wait).
constexpr const char* TRV_MSG_WEB_LOGIN_DELAYED =
    "The login is delayed after failed logins from this address: try again in %u seconds.";
// A login refused unchecked while too many wait for their check (the
// seconds to wait).
constexpr const char* TRV_MSG_WEB_LOGIN_BUSY =
    "The server is checking too many logins: try again in %u seconds.";
// A login without a device cookie refused unchecked after failed logins of
// its name from other places (the seconds to wait).
// The cookie of a login told to wait while its name waits out its
// back-off (TRV_HbkWebLoginGuard::BeginName); it goes only to the login page.
constexpr const char* TRV_HBK_WEB_WAIT_COOKIE = "hbk_wait";
constexpr const char* TRV_MSG_WEB_LOGIN_NAME_DELAYED =
    "The login of this name from a new device is delayed after failed logins: try again in %u seconds.";
// A login from a known device refused unchecked after its own failures.
constexpr const char* TRV_MSG_WEB_LOGIN_DEVICE_DELAYED =
    "The login is delayed after failed logins from this device: try again in %u seconds.";
constexpr const char* TRV_MSG_WEB_LOGIN_PERMISSIONS =
    "This account cannot log in to the web interface: it needs every permission.";
// The permissions of server users (View Reports 1 ... Delete Periodic Jobs
// 8192). The web interface checks none of them page by page, so a server
// user logs in only holding them all.
constexpr uint32_t TRV_HBK_WEB_ALL_PERMISSIONS = 0x3FFF;
constexpr const char* TRV_MSG_WEB_BAD_RESOURCE = "Invalid HTTP Resource Name";
constexpr const char* TRV_MSG_WEB_LOGIN_NAME_TAKEN =
    "A server user has this name: choose another name for the web login.";
// The cookie that carries the session id beside the "sid" parameter.
constexpr const char* TRV_HBK_WEB_SESSION_COOKIE = "hbk_sid";
constexpr const char* TRV_MSG_WEB_NO_DIRECTORY = "One or more of the specified directories does not exist.";
constexpr const char* TRV_MSG_WEB_NO_DESTINATION = "Please, enter the destination directory.";
// The script of the pages' pie charts and the chart library it draws with.
constexpr const char* TRV_HBK_WEB_CHART_LIBRARY = "resources/chart.umd.js";
constexpr const char* TRV_HBK_WEB_CHART_SCRIPT = "resources/pie_chart.js";
constexpr const char* TRV_HBK_WEB_PAGE_SCRIPT = "resources/page.js";
// The report views the server keeps (the oldest go first).
constexpr uint32_t TRV_HBK_WEB_MAX_VIEWS = 16;

class TRV_HbkWebSrv : public TRV_HttpServer {
public:
    explicit TRV_HbkWebSrv(TRV_HarbrookCtrl* ctrl);
    ~TRV_HbkWebSrv() override;
    TRV_HbkWebSrv(const TRV_HbkWebSrv&) = delete;
    TRV_HbkWebSrv& operator=(const TRV_HbkWebSrv&) = delete;

    // Deletes the page records, the temporary operations and the web tasks
    // (stopping the running ones). 1.
    int ClearAll();
    // Fills the host and account names and registers the page table; 0 at
    // the first registration that fails.
    int RegisterPages();
    int RegisterPage(const char* name, TRV_HbkWebHandler handler, int sessionRequired);
    // 1 when the path is in the page table (links to pages that are not are
    // left out of the pages).
    int IsPageRegistered(const char* name) const;
    // The path of every page the server answers, in the page table's order.
    static std::vector<std::string> PagePaths();
    // 1 when the web interface has an editor for the command type.
    int HasCommandEditor(uint32_t type) const;
    // Reads the web settings (web.conf and the command line) and starts
    // listening on the port; 1 or 0 (reported by the caller).
    int Start(uint16_t port, uint32_t* error);
    const TRV_HbkWebSettings& GetWebSettings() const { return m_Settings; }

    int HandleRequest(TRV_HttpRequest* request, TRV_HttpReply* reply) override;
    int AddPageHeader(tagTRV_HTTP_WEB_DATA* webData) override;
    int AddPageFooter(tagTRV_HTTP_WEB_DATA* webData) override;

    // ---- sessions (the process's table)
    // Issues a session id of the owner (the server user who logged in, see
    // CheckLogin; "" for the web login) into the buffer, sets the session
    // cookie on the reply; 0 when no random bytes could be drawn.
    int BuildSessionId(tagTRV_HTTP_WEB_DATA* webData, char* buffer, uint32_t size,
                       const std::string& owner = std::string());
    // 1 when the text is a live session id, the request's cookie names the
    // same session and its server user still is as it logged in (same
    // password, every permission); a session whose user was deleted or
    // changed ends.
    int CheckSessionId(tagTRV_HTTP_WEB_DATA* webData, const char* sessionId);
    int DropSessions();
    // 1 when a server account has exactly this name.
    int IsServerUserName(const std::string& name);

    // ---- downloads
    int SendResource(tagTRV_HTTP_WEB_DATA* webData, const char* rest);
    int SendReportFile(tagTRV_HTTP_WEB_DATA* webData, const char* rest);
    // The directory of files the pages generate for download (a log or an
    // error list): writable, served under "resources/" to a session only.
    std::string GetGeneratedDir() const;
    // The file of a style sheet, script or picture of the pages: in the web
    // directory, else among the libraries the build fetched; "" for a name
    // that is no plain file name. The file need not exist.
    std::string StaticResourcePath(const std::string& name) const;
    // A new file name "<prefix>_<suffix>-<random>.txt" in it (older files
    // of the kind removed); "" when the directory cannot be made.
    std::string MakeGeneratedFile(const char* suffix, std::string* fileName);

    // ---- operation load and save of the command editors
    int LoadOperation(const TRV_CommandInfo* info, TRV_Operation** operation);
    int SaveOperation(const TRV_CommandInfo* info, TRV_Operation* operation);

    // ---- web tasks
    int AddWebTask(uint32_t taskType, TRV_WebTask** task);
    // Runs the function with the task of the id (under the list's lock, so
    // that the task is not deleted meanwhile); 0 when there is none.
    template <class F>
    int WithWebTask(uint32_t taskId, F function)
    {
        std::lock_guard<std::recursive_mutex> guard(m_ListLock);
        TRV_WebTask* task = nullptr;
        if (!m_WebTasks.GetItem(taskId, &task) || !task)
            return 0;
        function(task);
        return 1;
    }

    // ---- state of the status pages
    int GetCommandState(const TRV_CommandInfo* info, tagTRV_HBK_COMMAND_STATE* state);

    // ---- parts
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_HarbrookCtrl* GetCtrl() const { return m_Ctrl; }
    const char* GetHostName() const { return m_HostName; }
    int IsSystemAccount() const { return m_SystemAccount; }

    // ---- page handlers (one per path of the page table)
    int LoginPage(tagTRV_HTTP_WEB_DATA* webData);
    int LogoutPage(tagTRV_HTTP_WEB_DATA* webData);
    // Status pages, command control and feeds.
    int StatusPage(tagTRV_HTTP_WEB_DATA* webData);
    int CommandsFeed(tagTRV_HTTP_WEB_DATA* webData);
    int CommandPage(tagTRV_HTTP_WEB_DATA* webData);
    int CommandStatusFeed(tagTRV_HTTP_WEB_DATA* webData);
    int StartCommand(tagTRV_HTTP_WEB_DATA* webData);
    // Starts a saved command for a page; 0 with *reason, the last error the
    // start reported (a refusal's reason, such as read-only mode), when it
    // does not start.
    int StartSavedCommand(const char* name, uint32_t startMode, std::string* reason);
    int StopCommand(tagTRV_HTTP_WEB_DATA* webData);
    int StartAllCommands(tagTRV_HTTP_WEB_DATA* webData);
    int StopAllCommands(tagTRV_HTTP_WEB_DATA* webData);
    int CommandErrors(tagTRV_HTTP_WEB_DATA* webData);
    int SaveCommandErrors(tagTRV_HTTP_WEB_DATA* webData);
    // Settings.
    int SettingsPage(tagTRV_HTTP_WEB_DATA* webData);
    int ServerOptions(tagTRV_HTTP_WEB_DATA* webData);
    int SetupPorts(tagTRV_HTTP_WEB_DATA* webData);
    int SetupLogin(tagTRV_HTTP_WEB_DATA* webData);
    int SetupSmtp(tagTRV_HTTP_WEB_DATA* webData);
    int TestSmtp(tagTRV_HTTP_WEB_DATA* webData);
    int SetupOdbc(tagTRV_HTTP_WEB_DATA* webData);
    int TestOdbc(tagTRV_HTTP_WEB_DATA* webData);
    int RestartServer(tagTRV_HTTP_WEB_DATA* webData);
    // About, identity, message console, help.
    int AboutPage(tagTRV_HTTP_WEB_DATA* webData);
    int SetOemInfo(tagTRV_HTTP_WEB_DATA* webData);
    int MessageConsole(tagTRV_HTTP_WEB_DATA* webData);
    int SaveMessageLog(tagTRV_HTTP_WEB_DATA* webData);
    int ClearMessageLog(tagTRV_HTTP_WEB_DATA* webData);
    int HelpPage(tagTRV_HTTP_WEB_DATA* webData);
    // Web tasks.
    int WebTaskPage(tagTRV_HTTP_WEB_DATA* webData);
    int WebTaskFeed(tagTRV_HTTP_WEB_DATA* webData);
    // Command management.
    int AddCommand(tagTRV_HTTP_WEB_DATA* webData);
    int EditCommand(tagTRV_HTTP_WEB_DATA* webData);
    int EditCommandOptions(tagTRV_HTTP_WEB_DATA* webData);
    int RenameCommand(tagTRV_HTTP_WEB_DATA* webData);
    int DeleteCommand(tagTRV_HTTP_WEB_DATA* webData);
    // A post of a page that changes what the server stores (commands and
    // their rules, settings, reports) while the server is in read-only
    // mode: answered with the reason instead (1). 0 lets the page run.
    int RefusedInReadOnlyMode(tagTRV_HTTP_WEB_DATA* webData, const char* pageName);
    // Disk space analysis.
    int AnalyzeDiskSpace(tagTRV_HTTP_WEB_DATA* webData);
    int EditCommandSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    // File classification and duplicates search.
    int ClassifyFiles(tagTRV_HTTP_WEB_DATA* webData);
    int SearchDuplicates(tagTRV_HTTP_WEB_DATA* webData);
    int EditCommandCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int EditCommandOptionsCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandOptionsCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int EditCommandDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int EditCommandOptionsDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandOptionsDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    // File search command editor and the rule pages of every editor.
    int EditCommandSearch(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandSearch(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int EditCommandRules(tagTRV_HTTP_WEB_DATA* webData);
    int AddCommandRule(tagTRV_HTTP_WEB_DATA* webData);
    int EditCommandRule(tagTRV_HTTP_WEB_DATA* webData);
    int DeleteCommandRule(tagTRV_HTTP_WEB_DATA* webData);
    int CommandRuleSelectCategory(tagTRV_HTTP_WEB_DATA* webData);
    int RuleSelectAttributes(tagTRV_HTTP_WEB_DATA* webData);
    int RuleSelectExifTag(tagTRV_HTTP_WEB_DATA* webData);
    int RuleSelectNestedRules(tagTRV_HTTP_WEB_DATA* webData);
    int PluginGetCategories(tagTRV_HTTP_WEB_DATA* webData);
    // The rule form of one rule of the temporary operation (add: a new
    // rule of the parent list); the caller holds m_ListLock.
    // The rule form of add_command_rule and edit_command_rule.
    int CommandRulePage(tagTRV_HTTP_WEB_DATA* webData, int add);
    int DoEditCommandRule(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info, TRV_Operation* operation,
                          int add);
    // The session's temporary operation of the command (the copy whose
    // rules the rule pages edit), or none; the caller holds m_ListLock.
    TRV_Operation* FindTempOperation(const tagTRV_HTTP_WEB_DATA* webData, uint32_t commandId);
    // Replaces the session's temporary operation of the command with a
    // fresh copy of the stored command (LoadOperation); none on failure
    // (answered with the messages of the member).
    TRV_Operation* ReloadTempOperation(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
                                       const char* member, const char* addMember);
    int OpenReportCls(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report);
    int ViewReportCls(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId, const char* back);
    static int BuildChartDataCls(const TRV_List<TRV_ClsResultsGroup*>* groups,
                                 const TRV_List<TRV_ClsResultsClass*>* classes, uint64_t totalSpace,
                                 uint32_t totalFiles, uint32_t chartMode, TRV_HbkChartList* list);
    // Duplicate results and removal actions.
    int OpenReportDup(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report);
    int ViewReportDup(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId, const char* back);
    int ViewDupSet(tagTRV_HTTP_WEB_DATA* webData);
    int SetDupOriginalFile(tagTRV_HTTP_WEB_DATA* webData);
    int SetDupRemovalAction(tagTRV_HTTP_WEB_DATA* webData);
    int SelectDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData);
    int ClearDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData);
    int ExecuteDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData);
    // Search results.
    int OpenReportSearch(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report);
    int ViewReportSearch(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId, const char* back);
    int ViewSearchResult(tagTRV_HTTP_WEB_DATA* webData);
    int SelectSearchColumns(tagTRV_HTTP_WEB_DATA* webData);
    // The progress page of a task ("tid").
    int TaskPage(tagTRV_HTTP_WEB_DATA* webData);
    // The POST of a report page's category filters: the filter mode kept,
    // the filter cleared (submit_mode 1 or 2) or built from the ticked
    // categories of the report's category set; 0 when the token is refused
    // (answered).
    int ApplyCategoryFilter(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportDisplay* display,
                            const std::function<int(TRV_HbkCategories**)>& categoriesOf);
    // The table of categories with their check boxes (duplicates: counts
    // then space, bars by space; search results: space then counts, bars by
    // the share of the results).
    void AddCategoryTable(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportDisplay* display, TRV_HbkCategories* categories,
                          int duplicates, uint64_t barTotal);
    // The filter bar: the buttons before, the categorize modes, Set Filter,
    // Clear Filter, the buttons after.
    void AddFilterControl(tagTRV_HTTP_WEB_DATA* webData, uint32_t filterMode, int ruleNames,
                          const std::vector<std::pair<std::string, std::string>>& before,
                          const std::vector<std::pair<std::string, std::string>>& after);
    // Result filters: the posted category names ("filters") of the filter
    // mode read into the value list and turned into rules (modes 0 to 9) or
    // into the name list (mode 15). 0 without names, for a value that
    // cannot be read, a rule that cannot be made or another mode.
    static int BuildFilter(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const std::vector<std::string>& posted,
                           TRV_ConfigObj* values, TRV_SearchRuleList* rules, TRV_ConfigObj* names);
    static int BuildFilterExt(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values, TRV_SearchRuleList* rules);
    static int BuildFilterCategory(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules);
    static int BuildFilterSize(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values, TRV_SearchRuleList* rules);
    static int BuildFilterUser(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values, TRV_SearchRuleList* rules);
    static int BuildFilterTime(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                               TRV_SearchRuleList* rules);
    static int BuildFilterDate(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                               TRV_SearchRuleList* rules);
    static int BuildFilterNames(const TRV_ConfigObj* values, TRV_ConfigObj* names);
    // The installed classification plug-ins (id, name) in list order.
    std::vector<std::pair<uint32_t, std::string>> PluginList();
    int SaveCommandSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int EditCommandOptionsSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int SaveCommandOptionsSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info);
    int OpenReportSize(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report);
    int ViewReportSize(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId, const char* back);
    static int BuildChartDataSize(const std::vector<tagTRV_SIZE_ROW>& rows, uint64_t totalSpace, uint32_t totalFiles,
                                  uint32_t chartMode, TRV_HbkChartList* list);
    // Stored reports.
    int ViewReports(tagTRV_HTTP_WEB_DATA* webData);
    int AnalyzeReportsForm(tagTRV_HTTP_WEB_DATA* webData, int filterActive, uint32_t filterMode,
                           const std::string& filterValue);
    int DeleteReportsForm(tagTRV_HTTP_WEB_DATA* webData, int filterActive, uint32_t filterMode,
                          const std::string& filterValue);
    int DeleteReports(tagTRV_HTTP_WEB_DATA* webData);
    int DeleteReport(tagTRV_HTTP_WEB_DATA* webData);
    int ViewReport(tagTRV_HTTP_WEB_DATA* webData);
    int ShowReportDetails(tagTRV_HTTP_WEB_DATA* webData);
    int SaveReport(tagTRV_HTTP_WEB_DATA* webData);
    int ShowCommandResults(tagTRV_HTTP_WEB_DATA* webData);
    // The save form of a report and its export task (every report type).
    int SaveReportOf(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId, uint32_t type, const std::string& reportTitle);
    // The export file name of the stem and extension that neither a file
    // in the reports directory nor a kept web task has: exports of one
    // report within a second get "_1", "_2" ... after the stem. The caller
    // holds m_ListLock until its task holds the name.
    std::string FreeReportFileName(const std::string& reportsDir, const std::string& stem, const char* extension);
    // 1 when name has the form of a document that the report pages export
    // into the reports directory (a saved report, an analysis PDF): the
    // only files of that directory the browser is given.
    int IsExportedReportName(const std::string& name);
    // The report page of the report's type; another type answers the
    // member's "Invalid report type" message.
    int OpenReportOfType(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t type, const char* member);
    // Hosts and users analysis.
    int AnalyzeReports(tagTRV_HTTP_WEB_DATA* webData);
    int AnalyzeHostsOrUsers(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, uint32_t type,
                            uint32_t chartMode);
    int AddAnalysisFilters(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view);
    int AddAnalysisHosts(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, int small);
    int AddAnalysisUsers(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view);
    int SaveAnalysisReport(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, uint32_t type);
    // The totals of the selected hosts (users) over the selected commands
    // and directories: disk space for chart modes 0 and 1, files for 2 and
    // 3; each host's newest report per input (each user's statistics of the
    // newest report with owners). 1.
    static int CollectHostTotals(TRV_HbkReportView* view, uint32_t chartMode, TRV_HbkRawTotals* totals, uint64_t* sum);
    static int CollectUserTotals(TRV_HbkReportView* view, uint32_t chartMode, TRV_HbkRawTotals* totals, uint64_t* sum);
    // The chart of the analysis type (0 hosts, 1 users); 0 for another type.
    static int BuildChartData(TRV_HbkReportView* view, uint32_t type, uint32_t chartMode, TRV_HbkChartList* list);
    // The PDF document of the analysis: the disk space and the file count
    // pie charts; 0 when it cannot be made or saved (logged).
    int DoSaveAnalysisReport(TRV_HbkReportView* view, uint32_t type, const char* path);

    // ---- helpers the page families share
    // The hidden token field of a form of the scope.
    int AddTokenField(tagTRV_HTTP_WEB_DATA* webData, const char* scope = "");
    // A button whose click opens the address (escaped for the script
    // string and the attribute).
    void AddButton(tagTRV_HTTP_WEB_DATA* webData, const char* label, const char* address, const char* style = nullptr);
    void AddBackButton(tagTRV_HTTP_WEB_DATA* webData, const char* label);
    // The start of a settings dialog page: the page of the title, a form
    // posting to the path (with the session id; autocomplete off for forms
    // of secrets) and its token, the dialog table (with the style) headed by
    // the title and the start of its data table. 0 when the page cannot be
    // opened.
    int OpenDialogForm(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* path, int noAutocomplete,
                       const char* tableStyle);
    // The end of a form page: the toolbar with the submit button and the
    // cancel button (back in the history, or to the address), the form's
    // end and the page footer.
    void CloseFormPage(tagTRV_HTTP_WEB_DATA* webData, const char* submit, const char* cancel = "Cancel",
                       const char* cancelAddress = nullptr);
    // The same after the toolbar's own buttons: the cancel button, the
    // toolbar's, the form's and the page's end.
    void CloseFormToolbar(tagTRV_HTTP_WEB_DATA* webData, const char* cancel = "Cancel",
                          const char* cancelAddress = nullptr);
    // A link that changes something: a small form that posts to the
    // address with the token, shown as the given markup.
    void AddPostLink(tagTRV_HTTP_WEB_DATA* webData, const char* address, const char* markup, const char* id);
    // "cid" of the query: 1 with the command's information copied under
    // the configuration's lock, else 0 (id is the number read, 0 when
    // absent).
    int FindCommand(tagTRV_HTTP_WEB_DATA* webData, uint32_t* id, TRV_CommandInfo* info);
    // The task of the command's last run, held; 0 when there is none.
    int FindCommandTask(uint32_t taskId, TRV_TaskRef* task);
    // 1 for a task status the pages count as still running (10, 11, 12, 14).
    static int IsRunningTaskStatus(uint32_t status)
    {
        return status == 10 || status == 11 || status == 12 || status == 14 ? 1 : 0;
    }
    // The row class of a list row by its place.
    static const char* RowClass(uint32_t index, uint32_t count, const char* middle = "nr");
    // The current local date and time "YYYY-MM-DD HH:MM:SS".
    static std::string CurrentDateTime();
    // A query parameter; 1 when present.
    int GetUrlParam(tagTRV_HTTP_WEB_DATA* webData, const char* name, std::string* value);
    int GetUrlNumber(tagTRV_HTTP_WEB_DATA* webData, const char* name, uint32_t* value);
    // An XML reply of the text.
    int SendXml(tagTRV_HTTP_WEB_DATA* webData, const std::string& xml);
    // The session's escaped id for links.
    static std::string Sid(const tagTRV_HTTP_WEB_DATA* webData);
    // The text shortened for display to at most the length.
    static std::string ShortText(const char* text, uint32_t length);
    // The caption of a page.
    void AddCaption(tagTRV_HTTP_WEB_DATA* webData, const char* text);
    // A posted field, cut to the length; 1 when present.
    static int GetPostText(tagTRV_HTTP_WEB_DATA* webData, const char* name, std::string* value, size_t length);
    // A posted unsigned decimal field; 1 when present and a number.
    static int GetPostNumber(tagTRV_HTTP_WEB_DATA* webData, const char* name, uint32_t* value);
    // The "ref" return page of a report page ("status" when absent or not a
    // page of the table).
    std::string ReturnPage(tagTRV_HTTP_WEB_DATA* webData);
    // The chart of a report page: the chart's div, the hidden "chart_data"
    // table that its script draws, and the scripts.
    void AddChartScripts(tagTRV_HTTP_WEB_DATA* webData, const char* onload);
    void AddChartData(tagTRV_HTTP_WEB_DATA* webData, const char* divId, const TRV_HbkChartList& list);
    // The POST of the stored reports' group pages (scope "reports"); 0 with
    // the answer written.
    int ReportsPost(tagTRV_HTTP_WEB_DATA* webData, const char* member);
    // The display of the report; 0 with the answer written.
    int ReportDisplayOf(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId, int initPool,
                        TRV_HbkReportDisplay** display);
    // The display of a report page with a chart, its chart mode set by a
    // POST of the page's form; 0 with the answer written.
    int ChartReportDisplay(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId, TRV_HbkReportDisplay** display);
    // The end of such a page: the chart, the form with the toolbar (Up,
    // Home, Save Report, the chart mode, Properties, Close), the footer.
    void CloseChartReport(tagTRV_HTTP_WEB_DATA* webData, const TRV_HbkChartList& chart, const std::string& action,
                          const std::string& upAttribute, uint32_t reportId, const std::string& ref,
                          const std::string& close, uint32_t chartMode);
    // The chart mode select of the report pages ("Category" or another word).
    void AddChartModeSelect(tagTRV_HTTP_WEB_DATA* webData, uint32_t mode, const char* per);
    // A directory list as one ";"-joined text (below 4096 characters), and
    // the list refilled from such a text (unique: a path once).
    static std::string JoinDirs(const TRV_ConfigObj* list);
    static int ReadDirs(const std::string& text, TRV_ConfigObj* list, int unique);
    // The quick-command flow's POST: the command made, stored and started
    // (or the service-account warning); what it answers is written.
    int RunQuickCommand(tagTRV_HTTP_WEB_DATA* webData, const tagTRV_HBK_QUICK_FLOW& flow,
                        const char* pluginName);
    // The quick-command page's form (GET).
    int QuickCommandForm(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* script, const char* onload,
                         const tagTRV_HBK_QUICK_FLOW& flow, const char* allText, const char* dirsText,
                         const char* submit, const std::vector<std::pair<uint32_t, std::string>>* plugins);
    // The warning that a service account may not reach network locations.
    int ShowSystemAccountWarning(tagTRV_HTTP_WEB_DATA* webData, const char* product, const char* back);
    // The typed editors' page frame: the load of the command and the title
    // rows; the toolbar after the editor's own rows.
    int OpenCommandEditor(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info, const char* title,
                          const TRV_Command* command, const TRV_ConfigObj* excludes);
    void CloseCommandEditor(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info, int rules);
    // The report of "rid" as a duplicates report and, with a set out, the
    // set of "id"; 0 with the answer written.
    int FindDupSet(tagTRV_HTTP_WEB_DATA* webData, const char* member, TRV_DupReport** report, TRV_DupSet** set,
                   uint32_t* reportId);
    // The removal action form (open: its closing tag is the caller's).
    void AddRemovalActionForm(tagTRV_HTTP_WEB_DATA* webData, const char* action, int withValues, uint32_t type,
                              const char* value);
    // The performance mode row of the options pages.
    void AddPerfModeRow(tagTRV_HTTP_WEB_DATA* webData, uint32_t mode);
    // The rules-logic options of a rule list's select (AND, OR, and a
    // logic read from a command file that the pages do not offer).
    void AddRulesLogicOptions(tagTRV_HTTP_WEB_DATA* webData, const TRV_SearchRuleList* list);
    // Sets the list's logic from a posted "rules_logic" (nothing when it
    // is not posted); 0 with the message for a logic not offered.
    int ApplyRulesLogic(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRuleList* list);
    // The rule lists of a command are edited here: one temporary operation
    // per session and command, at most this many in all (the oldest go).
    static constexpr uint32_t kMaxTempOperations = 64;

private:
    // Answers the typed editors' routing.
    int RouteCommandEditor(tagTRV_HTTP_WEB_DATA* webData, int options);
    // The checks of the rule selection pages (command, temporary
    // operation, rule); the rule, or none with the answer written.
    TRV_SearchRule* FindEditedRule(tagTRV_HTTP_WEB_DATA* webData, const char* member, const char* ruleMember,
                                   uint32_t* commandId);
    void DropTempOperation(const tagTRV_HTTP_WEB_DATA* webData, uint32_t commandId);
    // A selection page of the rule engine for the edited rule.
    int SelectRuleValue(tagTRV_HTTP_WEB_DATA* webData, const char* member, const char* ruleMember,
                        int (TRV_HttpRules::*page)(tagTRV_HTTP_WEB_DATA*, TRV_SearchRule*, uint32_t));
    // 1 when the name and password are a server user's or the web login's;
    // a server user's that lacks a permission sets *lacksPermissions. The
    // owner text of a server user's session: its name and verifier.
    int CheckLogin(const std::string& name, const std::string& password, int* lacksPermissions,
                   std::string* owner);
    // The login page's answer to a posted name and password, on a worker of
    // the web server: the check, the back-off's count (of the device, when
    // the login came from a known one: its id), the session and a new
    // device cookie. 1.
    // beside: a check beside the name's back-off (counted for the name as
    // it began).
    int CheckLoginPost(tagTRV_HTTP_WEB_DATA* webData, const std::string& name, const std::string& password,
                       const std::string& device, bool beside);
    // The "Set-Cookie" of a wait ticket for the name (kept the seconds it
    // says and a minute), and the ticket of a cookie value when the server
    // signed it for the name.
    std::string WaitTicketCookie(const std::string& name, const TRV_HbkWebLoginGuard::WaitTicket& ticket,
                                 uint32_t seconds);
    bool ReadWaitTicket(const std::string& value, const std::string& name, TRV_HbkWebLoginGuard::WaitTicket* ticket);
    // The key of the name's device cookies: its account's verifier (the
    // server user's, else the web login's), "" when no account has it.
    std::string DeviceSecret(const std::string& name);
    // 1 while the server user of the owner text exists with that verifier
    // and every permission.
    int IsSessionOwnerValid(const std::string& owner);
    // The session check of a request; 0 with the answer written.
    int CheckRequestSession(tagTRV_HTTP_WEB_DATA* webData);
    int StatusNeedsSession() const { return m_Settings.PublicStatusPage ? 0 : 1; }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HarbrookCtrl* m_Ctrl;
    TRV_TaskManager* m_TaskManager;
    TRV_HbkReportManager* m_ReportManager;
    TRV_HbkLog* m_MessageLog;
    std::recursive_mutex m_ListLock;
    TRV_List<TRV_Operation*> m_TempCommands;
    TRV_List<TRV_WebTask*> m_WebTasks;
    TRV_List<tagTRV_HBK_WEB_CMD*> m_Pages;
    std::string m_CssFile = "resources/harbrook.css";
    char m_HostName[260] = {};
    char m_AccountName[260] = {};
    int m_SystemAccount = 0;
    TRV_HbkWebSettings m_Settings;
    TRV_HbkWebLogin m_WebLogin;
};
