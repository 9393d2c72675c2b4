/*
 * Answers the HTTP requests of the web interface with pages, feeds and downloads. Start reads the
 * web settings, hands them to the session store, the login guard and the HTTP layer, and then
 * listens. HandleRequest cuts a URL into a first segment and parameters, checks the session, and
 * calls the handler registered for that segment, so RegisterPages has to run before pages can be
 * found. A login has two halves: LoginPage asks the guard on the connection thread, and
 * CheckLoginPost checks the password later on a worker and issues the session. Sessions and
 * failure counts are process-wide, while the user configuration is shared with the rest of the
 * server and read under its own lock.
 */
#include "web/TRV_HbkWebSrv.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_ReportThrottle.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_HbkLog.h"
#include "service/TRV_HarbrookCtrl.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebDevice.h"
#include "web/TRV_HbkWebLoginGuard.h"
#include "web/TRV_HbkWebSessions.h"
#include "web/TRV_WebTask.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The page table, in registration order. Pages that answer without a login
// only while the public status page is on are marked kPublic.
constexpr int kNoSession = 0;
// The one value that RegisterPages turns into the SessionRequired flag of a page record.
constexpr int kSession = 1;
// Registered without the flag; HandleRequest adds the demand for a session at request time, while
// PublicStatusPage is 0. That is why the table is asked again through IsPublicPath.
constexpr int kPublic = 2;

// Path must be in lower case: HandleRequest lowers the segment of the URL before it compares, so a
// name with a capital would not be found. Handler is a pointer to a member function and needs the
// server object to be called.
struct PageRow {
    const char* Path;
    int Session;
    TRV_HbkWebHandler Handler;
};

// The pages whose post changes nothing the configuration holds: they never
// wait for another program's save (a login, a stop answer at once while a
// utility holds the configuration's lock).
const char* const kStoresNothing[] = {"login", "logout", "stop_command", "stop_all_commands"};

// A page that is not listed counts as storing, so a new page waits for the lock unless it is added
// to kStoresNothing by its exact registered name.
bool PostMayStore(const char* page)
{
    for (const char* name : kStoresNothing) {
        if (strcmp(name, page) == 0)
            return false;
    }
    return true;
}

// Names must be unique: RegisterPage refuses a second one, and RegisterPages then stops, which
// leaves the rows after it unregistered.
const PageRow kPageTable[] = {
    {"status", kSession, &TRV_HbkWebSrv::StatusPage},
    {"commands", kPublic, &TRV_HbkWebSrv::CommandsFeed},
    {"login", kNoSession, &TRV_HbkWebSrv::LoginPage},
    {"logout", kSession, &TRV_HbkWebSrv::LogoutPage},
    {"command", kSession, &TRV_HbkWebSrv::CommandPage},
    {"command_status", kPublic, &TRV_HbkWebSrv::CommandStatusFeed},
    {"start_command", kSession, &TRV_HbkWebSrv::StartCommand},
    {"stop_command", kSession, &TRV_HbkWebSrv::StopCommand},
    {"start_all_commands", kSession, &TRV_HbkWebSrv::StartAllCommands},
    {"stop_all_commands", kSession, &TRV_HbkWebSrv::StopAllCommands},
    {"command_errors", kSession, &TRV_HbkWebSrv::CommandErrors},
    {"save_command_errors", kSession, &TRV_HbkWebSrv::SaveCommandErrors},
    {"add_command", kSession, &TRV_HbkWebSrv::AddCommand},
    {"edit_command", kSession, &TRV_HbkWebSrv::EditCommand},
    {"edit_command_options", kSession, &TRV_HbkWebSrv::EditCommandOptions},
    {"rename_command", kSession, &TRV_HbkWebSrv::RenameCommand},
    {"delete_command", kSession, &TRV_HbkWebSrv::DeleteCommand},
    {"server_options", kSession, &TRV_HbkWebSrv::ServerOptions},
    {"setup_ports", kSession, &TRV_HbkWebSrv::SetupPorts},
    {"setup_login", kSession, &TRV_HbkWebSrv::SetupLogin},
    {"setup_smtp", kSession, &TRV_HbkWebSrv::SetupSmtp},
    {"test_smtp", kSession, &TRV_HbkWebSrv::TestSmtp},
    {"setup_odbc", kSession, &TRV_HbkWebSrv::SetupOdbc},
    {"test_odbc", kSession, &TRV_HbkWebSrv::TestOdbc},
    {"restart_server", kSession, &TRV_HbkWebSrv::RestartServer},
    {"message_console", kSession, &TRV_HbkWebSrv::MessageConsole},
    {"save_message_log", kSession, &TRV_HbkWebSrv::SaveMessageLog},
    {"clear_message_log", kSession, &TRV_HbkWebSrv::ClearMessageLog},
    {"help", kSession, &TRV_HbkWebSrv::HelpPage},
    {"settings", kSession, &TRV_HbkWebSrv::SettingsPage},
    {"about", kSession, &TRV_HbkWebSrv::AboutPage},
    {"set_oem_info", kSession, &TRV_HbkWebSrv::SetOemInfo},
    {"wtask", kSession, &TRV_HbkWebSrv::WebTaskPage},
    {"wtask_status", kSession, &TRV_HbkWebSrv::WebTaskFeed},
    {"analyze", kSession, &TRV_HbkWebSrv::AnalyzeDiskSpace},
    {"classify", kSession, &TRV_HbkWebSrv::ClassifyFiles},
    {"duplicates", kSession, &TRV_HbkWebSrv::SearchDuplicates},
    {"view_reports", kSession, &TRV_HbkWebSrv::ViewReports},
    {"view_report", kSession, &TRV_HbkWebSrv::ViewReport},
    {"report_details", kSession, &TRV_HbkWebSrv::ShowReportDetails},
    {"save_report", kSession, &TRV_HbkWebSrv::SaveReport},
    {"delete_report", kSession, &TRV_HbkWebSrv::DeleteReport},
    {"delete_reports", kSession, &TRV_HbkWebSrv::DeleteReports},
    {"command_results", kSession, &TRV_HbkWebSrv::ShowCommandResults},
    {"analyze_reports", kSession, &TRV_HbkWebSrv::AnalyzeReports},
    {"view_dup_set", kSession, &TRV_HbkWebSrv::ViewDupSet},
    {"set_dup_original_file", kSession, &TRV_HbkWebSrv::SetDupOriginalFile},
    {"set_dup_removal_action", kSession, &TRV_HbkWebSrv::SetDupRemovalAction},
    {"select_dup_removal_actions", kSession, &TRV_HbkWebSrv::SelectDupRemovalActions},
    {"clear_dup_removal_actions", kSession, &TRV_HbkWebSrv::ClearDupRemovalActions},
    {"execute_dup_removal_actions", kSession, &TRV_HbkWebSrv::ExecuteDupRemovalActions},
    {"task", kSession, &TRV_HbkWebSrv::TaskPage},
    {"search_result", kSession, &TRV_HbkWebSrv::ViewSearchResult},
    {"search_columns", kSession, &TRV_HbkWebSrv::SelectSearchColumns},
    {"edit_command_rules", kSession, &TRV_HbkWebSrv::EditCommandRules},
    {"add_command_rule", kSession, &TRV_HbkWebSrv::AddCommandRule},
    {"edit_command_rule", kSession, &TRV_HbkWebSrv::EditCommandRule},
    {"delete_command_rule", kSession, &TRV_HbkWebSrv::DeleteCommandRule},
    {"rule_select_category", kSession, &TRV_HbkWebSrv::CommandRuleSelectCategory},
    {"rule_select_attributes", kSession, &TRV_HbkWebSrv::RuleSelectAttributes},
    {"rule_select_exif_tag", kSession, &TRV_HbkWebSrv::RuleSelectExifTag},
    {"plugin_get_categories", kSession, &TRV_HbkWebSrv::PluginGetCategories},
};

// The longest URL taken: the links of the pages carry tree paths ("tid")
// that grow with the depth of the directory shown, and every directory of
// a deep tree must open (each parameter value is still cut at 4096).
constexpr size_t kMaxUrl = 16384;
// Generated download files older than this are removed (seconds).
constexpr uint64_t kGeneratedFileAge = 3600;

// Looks in the static table and not in the registered list, because the page records keep just a
// yes or no for the session and cannot tell kPublic from kNoSession. A name outside the table is
// not public.
bool IsPublicPath(const char* path)
{
    for (const PageRow& row : kPageTable)
        if (strcmp(row.Path, path) == 0)
            return row.Session == kPublic;
    return false;
}

// The session cookie of a reply.
std::string SessionCookie(const char* sessionId, int secure, bool clear)
{
    // For a logout the value is empty and the id passed in is not used.
    std::string cookie = std::string(TRV_HBK_WEB_SESSION_COOKIE) + "=" + (clear ? "" : sessionId);
    // HttpOnly keeps the id from page scripts, and SameSite=Strict keeps the browser from sending
    // it with requests that other sites start. The path has to be the same when the cookie is set
    // and when it is cleared, or the browser would treat them as two cookies.
    cookie += "; HttpOnly; SameSite=Strict; Path=/";
    // Set just under TLS: a browser does not send a Secure cookie back over plain HTTP, and
    // CheckSessionId would then refuse the session right after the login.
    if (secure)
        cookie += "; Secure";
    // An age of 0 makes the browser drop the cookie at once.
    if (clear)
        cookie += "; Max-Age=0";
    return cookie;
}

// A name for a log line: control characters become blanks, and it is cut.
std::string LogName(const std::string& text)
{
    // Cut by bytes, so a long name in a multi-byte encoding may end in the middle of a character.
    std::string out = text.substr(0, 64);
    // A line break in a name would otherwise split one log line into two. The cast matters where
    // char is signed: a byte such as 0xC3 would be negative, count as below 0x20, and letters
    // beyond ASCII would become blanks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

// The lines of failed and refused logins, which a flood sends by the
// thousand: one per address and minute (with the number left unwritten
// since), at most ten a minute in all, and a summary of the rest (the
// console keeps its other messages).
void ReportLoginLine(const char* what, const std::string& name, const std::string& address)
{
    // Static, so the counts last from one request to the next. Each kind of line has its own
    // throttle, and a flood of one kind does not use up the room of the other two.
    static TRV_ReportThrottle failed, delayed, busy;
    // The kind is read from the wording: "Failed web login" goes to failed, "... after repeated
    // failures" to delayed, and "... too many logins wait" to busy. Rewording a message in a
    // caller can move it to another throttle.
    TRV_ReportThrottle& throttle = strncmp(what, "Failed", 6) == 0  ? failed
                                   : strstr(what, "repeated")        ? delayed
                                                                     : busy;
    throttle.Report(TRV_REPORT, TRV_LEVEL_WARNING, address, what, "%s - user %s from %s", what, LogName(name).c_str(),
                    address.c_str());
}

}  // namespace

// The pointers are borrowed from the controller and nothing here frees them, so the controller's
// objects must outlive the server. The object is marked valid last, when the members are set.
TRV_HbkWebSrv::TRV_HbkWebSrv(TRV_HarbrookCtrl* ctrl)
    : TRV_HttpServer(TRV_HBK_PRODUCT_VERSION),
      m_Config(ctrl->GetConfig()),
      m_UserConfig(ctrl->GetUserConfig()),
      m_Params(ctrl->GetParams()),
      m_Ctrl(ctrl),
      m_TaskManager(ctrl->GetTaskManager()),
      m_ReportManager(ctrl->GetReportManager()),
      m_MessageLog(ctrl->GetMessageLog())
{
    SetObjectValid(1);
}

// The server is stopped before the lists are freed, because a request still running walks m_Pages
// and calls through its records.
TRV_HbkWebSrv::~TRV_HbkWebSrv()
{
    if (GetProcessStatus() == 11)
        StopAll();
    ClearAll();
}

// The lists hold bare pointers: each loop frees the items while the nodes still exist, and Clear
// then drops the nodes, which by that time point at freed memory. After it no page is found until
// RegisterPages runs again.
int TRV_HbkWebSrv::ClearAll()
{
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Pages.Clear();
    for (auto* node = m_TempCommands.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_TempCommands.Clear();
    for (auto* node = m_WebTasks.GetHead(); node; node = node->m_Next) {
        // Stopped before it is freed, since a task that still runs would go on using the object.
        node->m_Item->StopProcess();
        delete node->m_Item;
    }
    m_WebTasks.Clear();
    return 1;
}

// Also fetches the host and account names that pages show, such as the host in the title
// HandleRequest makes. It returns 0 at the first page that cannot be registered and leaves the
// earlier ones in place; a second call without ClearAll between fails at the first row as a
// duplicate.
int TRV_HbkWebSrv::RegisterPages()
{
    // A name that cannot be had is no reason to fail: it stays empty and the pages are registered
    // all the same.
    if (!TRV_GetHostName(m_HostName, sizeof(m_HostName)))
        m_HostName[0] = '\0';
    if (!TRV_GetUserName(m_AccountName, sizeof(m_AccountName)))
        m_AccountName[0] = '\0';
    // The service account: root, or the user the service runs as.
    m_SystemAccount = m_UserConfig->IsServiceAccount() || strcmp(m_AccountName, "root") == 0 ? 1 : 0;
    // Rows of kPublic and kNoSession both get 0 here; HandleRequest tells them apart later.
    for (const PageRow& row : kPageTable)
        if (!RegisterPage(row.Path, row.Handler, row.Session == kSession ? 1 : 0))
            return 0;
    return 1;
}

// The record belongs to m_Pages once it has been added, and ClearAll frees it. Each failure is
// reported, and none leaves a half-made record in the list.
int TRV_HbkWebSrv::RegisterPage(const char* name, TRV_HbkWebHandler handler, int sessionRequired)
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next) {
        // The lookup in HandleRequest takes the first match, so a second handler of the same name
        // could not be reached.
        if (strcmp(node->m_Item->Name, name) == 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate command name - %s", name);
            return 0;
        }
    }
    auto* record = new (std::nothrow) tagTRV_HBK_WEB_CMD();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc command - %s", name);
        return 0;
    }
    TRV_StrnCpy(record->Name, name, sizeof(record->Name));
    record->Handler = handler;
    record->SessionRequired = sessionRequired;
    // The list has not taken the record when this fails, so it is freed here.
    if (!m_Pages.AddItemToTail(record, record->Name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add command (%s) to the list", name);
        delete record;
        return 0;
    }
    return 1;
}

// Read from the table, so the names are the same whether or not RegisterPages has run.
std::vector<std::string> TRV_HbkWebSrv::PagePaths()
{
    std::vector<std::string> paths;
    for (const PageRow& row : kPageTable)
        paths.emplace_back(row.Path);
    return paths;
}

// Compares case and all; a caller that holds a segment of a URL has to lower it first, as
// HandleRequest does.
int TRV_HbkWebSrv::IsPageRegistered(const char* name) const
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next)
        if (strcmp(node->m_Item->Name, name) == 0)
            return 1;
    return 0;
}

// The settings reach the session store and the login guard before StartProcess, because requests
// may come in as soon as the port is open. It returns 0 when the HTTP layer does not start; the
// settings loaded by then stay in m_Settings.
int TRV_HbkWebSrv::Start(uint16_t port, uint32_t* error)
{
    char confDir[TRV_MAX_PATH] = {};
    char settingsPath[TRV_MAX_PATH] = {};
    // Without a configuration directory the path stays empty, and Load is still called so that the
    // command-line parameters are taken.
    if (TRV_HbkGetConfDir(confDir, sizeof(confDir)))
        TRV_PathJoin(confDir, TRV_HBK_WEB_SETTINGS_FILE, settingsPath, sizeof(settingsPath));
    // The result is not looked at: the start goes on with the settings as they stand after the
    // call.
    m_Settings.Load(settingsPath, m_Params);
    // The store counts in seconds: the defaults of 30 minutes and 12 hours become 1800 and 43200.
    TRV_HbkWebSessions::Instance().Configure(m_Settings.SessionIdleMinutes * 60, m_Settings.SessionMaxHours * 3600,
                                             m_Settings.MaxSessions);
    TRV_HbkWebLoginGuard::Instance().Configure(m_Settings.LoginFailures, m_Settings.LoginWindowSeconds,
                                               m_Settings.LoginBackoffSeconds);
    char loginPath[TRV_MAX_PATH] = {};
    std::string userDir = m_UserConfig->GetConfigFileName();
    // The web login's file lies beside the user configuration file: from "/a/b/user.conf" the
    // directory "/a/b" is taken. A name without a slash, or a path too long for the buffer, leaves
    // m_WebLogin as it was.
    const size_t slash = userDir.rfind('/');
    if (slash != std::string::npos && TRV_PathJoin(userDir.substr(0, slash).c_str(), TRV_HBK_WEB_LOGIN_FILE,
                                                   loginPath, sizeof(loginPath)))
        m_WebLogin.Load(loginPath);
    tagTRV_HTTP_SETTINGS http;
    http.BindAddress = m_Settings.BindAddress;
    http.CertificateFile = m_Settings.CertificateFile;
    http.KeyFile = m_Settings.KeyFile;
    // Form tokens live as long as the longest session, 43200 seconds by default, so a form opened
    // early in a session can still be posted near its end.
    http.TokenLifetime = m_Settings.SessionMaxHours * 3600;
    http.PerAddressLimit = m_Settings.ConnectionsPerAddress;
    http.HeaderDeadline = m_Settings.RequestHeaderSeconds;
    http.BodyTimeout = m_Settings.RequestBodySeconds;
    http.BodyMinRate = m_Settings.RequestBodyMinRate;
    http.KeepAliveTimeout = m_Settings.KeepAliveSeconds;
    http.BusyKeepAliveTimeout = m_Settings.BusyKeepAliveSeconds;
    http.HostNames = m_Settings.HostNames;
    if (!StartProcess(port, http, error))
        return 0;
    if (m_Settings.IsWideBind() && !IsSecure())
        TRV_REPORT(TRV_LEVEL_WARNING, "The web interface listens on %s without TLS: logins and pages travel in clear",
                   m_Settings.BindAddress.c_str());
    return 1;
}

// ---- requests

std::string TRV_HbkWebSrv::Sid(const tagTRV_HTTP_WEB_DATA* webData)
{
    return TRV_UrlEncode(webData->SessionId);
}

// Pass a null value to ask just whether the parameter is there. On 0 the caller's string is left
// alone. "name=" counts as missing, since HandleRequest does not store empty values, and null
// UrlParams count as no parameters at all.
int TRV_HbkWebSrv::GetUrlParam(tagTRV_HTTP_WEB_DATA* webData, const char* name, std::string* value)
{
    const char* text = webData->UrlParams ? webData->UrlParams->GetField(name) : nullptr;
    if (!text)
        return 0;
    if (value)
        *value = text;
    return 1;
}

// On failure the number is 0, which a request may also give as a real value, so the caller must
// look at the result. The limit makes "4294967296" fail instead of wrapping round to 0.
int TRV_HbkWebSrv::GetUrlNumber(tagTRV_HTTP_WEB_DATA* webData, const char* name, uint32_t* value)
{
    std::string text;
    uint64_t number = 0;
    *value = 0;
    if (!GetUrlParam(webData, name, &text) || !TRV_ParseUnsigned(text.c_str(), UINT32_MAX, &number))
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

// On 0 the error page is already in the reply, so a caller returns 1 at once and adds nothing. On
// 1 SessionId and SessionValid are set, and the page header and the links rely on both.
int TRV_HbkWebSrv::CheckRequestSession(tagTRV_HTTP_WEB_DATA* webData)
{
    std::string sid;
    if (!GetUrlParam(webData, "sid", &sid) || sid.empty()) {
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_SESSION_MISSING);
        return 0;
    }
    // The id goes into webData before the check, and the check is made on this copy, so what is
    // accepted is exactly what the links will carry.
    TRV_StrnCpy(webData->SessionId, sid.c_str(), sizeof(webData->SessionId));
    if (!CheckSessionId(webData, webData->SessionId)) {
        // Cleared before the error page is built, so that no link of it repeats a refused id.
        webData->SessionId[0] = '\0';
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_SESSION_INVALID);
        return 0;
    }
    webData->SessionValid = 1;
    return 1;
}

// Returns 1 when the reply holds something to send, error pages included, and 0 when the URL is
// too long, no page has the name, or a handler gives up; the HTTP layer then has to answer. The
// order of the steps counts: static files first, then the session, the read-only check, the
// refresh of the configuration, the wait for its lock, and the handler last.
int TRV_HbkWebSrv::HandleRequest(TRV_HttpRequest* request, TRV_HttpReply* reply)
{
    // A page keeps the server's own state (its settings, sessions, reports).
    TRV_OwnStateScope own;
    TRV_ConfigObj urlParams("UrlParams", nullptr);
    tagTRV_HTTP_WEB_DATA webData;
    webData.Request = request;
    webData.Reply = reply;
    webData.UrlParams = &urlParams;
    const std::string& url = request->GetUrl();
    if (url.size() > kMaxUrl)
        return 0;
    // Set as the default here; SendXml and the download functions change it to data or a file.
    reply->ReplyKind = TRV_HTTP_REPLY_PAGE;
    char title[600];
    snprintf(title, sizeof(title), "%s @ %s", m_Config->GetProductName(), m_HostName);
    reply->Page.SetTitle(title);
    reply->Page.SetStyleSheet(m_CssFile.c_str());
    // The behaviour of the pages' buttons and lists (no inline script).
    reply->Page.AddScript(TRV_HBK_WEB_PAGE_SCRIPT);
    if (url == "/") {
        // The public home page, when it is open to visitors; otherwise the
        // way in is the login page.
        if (!m_Settings.PublicStatusPage)
            return reply->Page.RedirectTo("login");
        return StatusPage(&webData);
    }
    const size_t question = url.find('?');
    const std::string rawPath = url.substr(0, question);
    // Looked for in the text as sent, since the decoded name is handled as a C string further on,
    // where the NUL could no longer be seen.
    if (rawPath.find("%00") != std::string::npos) {
        // A NUL would cut a name short: no resource, page or file has one.
        reply->StatusCode = 400;
        AddErrorMessage(&webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
        return 1;
    }
    std::string path = TRV_UrlDecode(rawPath.c_str(), false);
    // Several slashes count as one: "//status" and "/status" lead to the same page.
    while (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    if (path.empty()) {
        AddErrorMessage(&webData, 200, 1, "Invalid HTTP Request");
        return 1;
    }
    // From "cid=5&x&cid=7&y=" just cid=5 is kept: "x" has no equal sign, the second cid finds the
    // name taken, and y is empty.
    if (question != std::string::npos) {
        const std::string query = url.substr(question + 1);
        size_t at = 0;
        // The comparison includes the size so that an empty query, or one that ends in "&", is
        // walked to its end: the last pair is then empty, is skipped for want of "=", and the
        // position moves past the size.
        while (at <= query.size()) {
            size_t end = query.find('&', at);
            if (end == std::string::npos)
                end = query.size();
            // Split first and decoded afterwards, so an encoded separator stays part of the value:
            // "a=1%262" gives a the value "1&2".
            const std::string pair = query.substr(at, end - at);
            // The first equal sign divides the pair: "a=b=c" gives a the value "b=c".
            const size_t equal = pair.find('=');
            if (equal != std::string::npos) {
                const std::string name = TRV_UrlDecode(pair.substr(0, equal).c_str(), true);
                const std::string value = TRV_UrlDecode(pair.substr(equal + 1).c_str(), true);
                // A name of 260 bytes or more, or a value of 4096 or more, drops the pair whole,
                // and the page sees the parameter as missing. The first of two equal names wins.
                if (!name.empty() && !value.empty() && name.size() < 260 && value.size() < 4096 &&
                    !urlParams.IsFieldExists(name.c_str()))
                    urlParams.AddField(name.c_str(), value.c_str(), 1);
            }
            at = end + 1;
        }
    }
    const size_t slash = path.find('/');
    // From "Status/extra" the segment is "Status", lowered below to "status", and the rest is
    // "extra". Only the resources and the reports use the rest; for a page it is ignored.
    std::string segment = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // Through unsigned char, because tolower is undefined for a negative value other than EOF.
    for (char& c : segment)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (segment.empty()) {
        AddErrorMessage(&webData, 200, 1, "Invalid HTTP Request");
        return 1;
    }
    // Before any session check, as the login page itself needs its style sheet and script.
    // SendResource asks for a session on its own for generated text files.
    if (segment == "resources")
        return SendResource(&webData, rest.c_str());
    if (segment == "favicon.ico")
        return SendResource(&webData, "favicon.ico");
    // SendReportFile does not check the session itself and relies on this call.
    if (segment == "reports") {
        if (!CheckRequestSession(&webData))
            return 1;
        return SendReportFile(&webData, rest.c_str());
    }
    tagTRV_HBK_WEB_CMD* page = nullptr;
    for (auto* node = m_Pages.GetHead(); node && !page; node = node->m_Next)
        if (segment == node->m_Item->Name)
            page = node->m_Item;
    if (!page)
        return 0;
    // With PublicStatusPage at 0 the page "commands" is registered without the flag but found
    // public in the table, so it needs a session; "login" is not public in that sense and stays
    // open, or nobody could log in.
    const bool sessionRequired =
        page->SessionRequired || (!m_Settings.PublicStatusPage && IsPublicPath(page->Name));
    if (sessionRequired) {
        if (!CheckRequestSession(&webData))
            return 1;
    } else {
        // A public page still knows a logged-in visitor.
        std::string sid;
        // A missing or stale id is no error on an open page: it is then shown as to any visitor.
        // An id too long for the buffer is passed over, not cut.
        if (GetUrlParam(&webData, "sid", &sid) && sid.size() < sizeof(webData.SessionId) &&
            CheckSessionId(&webData, sid.c_str())) {
            TRV_StrnCpy(webData.SessionId, sid.c_str(), sizeof(webData.SessionId));
            webData.SessionValid = 1;
        }
    }
    // Asked before the wait below, so a request refused for this reason does not stand waiting for
    // the file lock first.
    if (RefusedInReadOnlyMode(&webData, page->Name))
        return 1;
    // The page reads the command list as the stored file gives it now; a
    // post that may change it waits a bounded time for another program's
    // save.
    m_UserConfig->TakeInFileChanges();
    // Requests that only read do not wait, nor do the posts in kStoresNothing.
    if (webData.Request->GetMethod() == TRV_HTTP_POST && PostMayStore(page->Name) &&
        !m_UserConfig->WaitForFileLock()) {
        std::string text = m_UserConfig->LockHeldText();
        // Makes a sentence of the text: the first character is overwritten, so this reads right
        // only while LockHeldText begins with that letter.
        text[0] = 'T';
        text += '.';
        AddErrorMessage(&webData, 200, 1, "%s", text.c_str());
        return 1;
    }
    return (this->*page->Handler)(&webData);
}

// ---- sessions

int TRV_HbkWebSrv::BuildSessionId(tagTRV_HTTP_WEB_DATA* webData, char* buffer, uint32_t size,
                                  const std::string& owner)
{
    // The owner is stored with the session and comes back in CheckSessionId; it is empty for the
    // web login.
    const std::string id = TRV_HbkWebSessions::Instance().Issue(owner);
    // The 1 is for the closing NUL. An id that does not fit is a failure, since a shortened one
    // would match no session.
    if (id.empty() || id.size() + 1 > size)
        return 0;
    TRV_StrnCpy(buffer, id.c_str(), size);
    // The same id goes into the cookie and, through the buffer, into the links; CheckSessionId
    // asks for both. Without a reply to write to, no cookie is set.
    if (webData && webData->Reply)
        webData->Reply->Headers.emplace_back("Set-Cookie", SessionCookie(id.c_str(), IsSecure(), false));
    return 1;
}

// Three checks in order: the cookie equals the id, the store still knows the id, and the account
// behind it is unchanged. It writes no error page. It takes the configuration's lock through
// IsSessionOwnerValid, and that mutex is not recursive, so it must not be called with the lock
// held.
int TRV_HbkWebSrv::CheckSessionId(tagTRV_HTTP_WEB_DATA* webData, const char* sessionId)
{
    if (!sessionId || !*sessionId)
        return 0;
    // Without a request the cookie is empty, and since the id is not empty here, the comparison
    // fails.
    const std::string cookie = webData && webData->Request ? webData->Request->GetCookie(TRV_HBK_WEB_SESSION_COOKIE)
                                                           : std::string();
    // Both the parameter and the cookie must name the session: a link that
    // leaks the id is no use without the browser's cookie.
    if (!TRV_ConstantTimeEquals(cookie, sessionId))
        return 0;
    std::string owner;
    if (!TRV_HbkWebSessions::Instance().Check(sessionId, &owner))
        return 0;
    // An empty owner means the web login, which has no server account to compare with.
    if (!owner.empty() && !IsSessionOwnerValid(owner)) {
        // The account was deleted, its password or its permissions changed:
        // what it logged in as no longer holds.
        TRV_HbkWebSessions::Instance().Drop(sessionId);
        // The owner is cut at the line break: what follows is the stored password verifier, which
        // must not get into the log.
        TRV_REPORT(TRV_LEVEL_INFO, "Web session ended: its server user was changed or deleted - user %s",
                   LogName(owner.substr(0, owner.find('\n'))).c_str());
        return 0;
    }
    return 1;
}

// The owner is the text CheckLogin made, "name", a line break, and the verifier as it stood at
// login. With "ops" and V1 in the session and V2 in the account after a change of password, the
// result is 0. A text without a line break and an account no longer in the list give 0 too.
int TRV_HbkWebSrv::IsSessionOwnerValid(const std::string& owner)
{
    const size_t newline = owner.find('\n');
    if (newline == std::string::npos)
        return 0;
    const std::string name = owner.substr(0, newline);
    const std::string verifier = owner.substr(newline + 1);
    // Held to the end, because the user is read in place and not copied.
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    for (auto* node = m_UserConfig->GetUserList()->GetHead(); node; node = node->m_Next) {
        const TRV_HbkUser* user = node->m_Item;
        if (strcmp(user->GetUserName(), name.c_str()) == 0)
            return TRV_ConstantTimeEquals(user->GetPassword(), verifier) &&
                           (user->GetPermissions() & TRV_HBK_WEB_ALL_PERMISSIONS) == TRV_HBK_WEB_ALL_PERMISSIONS
                       ? 1
                       : 0;
    }
    return 0;
}

// Names are compared exactly, case included, as CheckLogin and DeviceSecret compare them, so the
// three agree on who is a server user.
int TRV_HbkWebSrv::IsServerUserName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    for (auto* node = m_UserConfig->GetUserList()->GetHead(); node; node = node->m_Next)
        if (strcmp(node->m_Item->GetUserName(), name.c_str()) == 0)
            return 1;
    return 0;
}

int TRV_HbkWebSrv::DropSessions()
{
    return TRV_HbkWebSessions::Instance().DropAll();
}

// ---- downloads

std::string TRV_HbkWebSrv::GetGeneratedDir() const
{
    // An empty result stands for no data directory or a path too long; callers test for it before
    // they build a path.
    char path[TRV_MAX_PATH] = {};
    const char* data = m_UserConfig->GetDataDirectory();
    if (!data || !*data || !TRV_PathJoin(data, "web", path, sizeof(path)))
        return std::string();
    return path;
}

// Makes the name and the path but not the file, which the caller writes. The ".txt" ending is what
// makes SendResource look for it in the generated directory and ask for a session. An empty result
// means failure, and the file name may have been set even so.
std::string TRV_HbkWebSrv::MakeGeneratedFile(const char* suffix, std::string* fileName)
{
    const std::string dir = GetGeneratedDir();
    uint32_t error = 0;
    // The directory is made at the first use, not at start.
    if (dir.empty() || (!TRV_IsDirExists(dir.c_str()) && !TRV_CreateDirectory(dir.c_str(), &error))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create the web interface's file directory - %s", dir.c_str());
        return std::string();
    }
    // The "-" after the suffix keeps kinds apart: with the prefix P, the files of "log" begin with
    // "P_log-", which does not match "P_log2-...".
    const std::string stem = std::string(m_Config->GetReportFilePrefix()) + "_" + suffix + "-";
    // Files of the kind that earlier requests left are removed after an
    // hour (only names of this pattern are touched).
    TRV_Dir listing;
    std::vector<std::string> old;
    const uint64_t now = TRV_GetAbsTime();
    const std::string mask = stem + "*";
    if (listing.Parse(dir.c_str(), mask.c_str(), &error)) {
        for (auto* node = listing.GetHead(); node; node = node->m_Next) {
            const TRV_DirEntry* entry = node->m_Item;
            // The start of the name is compared again byte for byte and not left to the mask
            // alone. The test that now is later than the date must come before the subtraction:
            // the times are unsigned, and a file dated in the future would get a huge age and be
            // deleted. A file exactly 3600 seconds old stays.
            if (strncmp(entry->GetName(), stem.c_str(), stem.size()) == 0 &&
                now > entry->GetFileDate().ModificationDate &&
                (now - entry->GetFileDate().ModificationDate) / TRV_ABS_TIME_TICKS_PER_SECOND > kGeneratedFileAge)
                old.push_back(entry->GetFullPath());
        }
    }
    for (const std::string& path : old)
        TRV_DeleteFile(path.c_str());
    // The random part keeps two requests from writing the same file. Without it there is no
    // fallback name: the call fails.
    const std::string random = TRV_RandomHex(8);
    if (random.empty())
        return std::string();
    *fileName = stem + random + ".txt";
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(dir.c_str(), fileName->c_str(), path, sizeof(path)))
        return std::string();
    return path;
}

// Takes the configured directory, or "web" under the data directory when none is set. The path may
// name a file that does not exist, which the caller must test; an empty result means that no path
// could be built from the name.
std::string TRV_HbkWebSrv::StaticResourcePath(const std::string& name) const
{
    std::string dir = m_Config->GetHttpdDir();
    if (dir.empty()) {
        char data[TRV_MAX_PATH] = {};
        char web[TRV_MAX_PATH] = {};
        if (TRV_HbkGetDataDir(data, sizeof(data)) && TRV_PathJoin(data, "web", web, sizeof(web)))
            dir = web;
    }
    char path[TRV_MAX_PATH] = {};
    if (dir.empty() || !TRV_HbkBuildSafePath(dir.c_str(), name.c_str(), path, sizeof(path)))
        return std::string();
#ifdef HBK_BUILD_WEB_VENDOR_DIR
    // The libraries the build fetched (the chart library) lie in the build
    // tree until an installation puts them into the web directory.
    char fetched[TRV_MAX_PATH] = {};
    // The build tree is tried only when the web directory does not have the file, so an installed
    // copy comes first.
    if (!TRV_IsFileExists(path) &&
        TRV_HbkBuildSafePath(HBK_BUILD_WEB_VENDOR_DIR, name.c_str(), fetched, sizeof(fetched)))
        return fetched;
#endif
    return path;
}

// Returns 1 when the reply is ready, a refusal included, and 0 when the name has no extension or
// the file cannot be loaded.
int TRV_HbkWebSrv::SendResource(tagTRV_HTTP_WEB_DATA* webData, const char* rest)
{
    std::string name = rest ? rest : "";
    // Subdirectories are not served: "a.css/b" is taken as "a.css".
    const size_t slash = name.find('/');
    if (slash != std::string::npos)
        name.resize(slash);
    // The name is checked before any path is made from it; a leading dot is refused, which keeps
    // hidden files out of reach.
    if (name.empty() || name.size() >= 260 || name[0] == '.' || name.find("..") != std::string::npos ||
        !TRV_HbkIsSafeName(name.c_str())) {
        webData->Reply->StatusCode = 400;
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
        return 1;
    }
    // The last dot counts: "data.tar.gz" has the extension GZ.
    const char* dot = strrchr(name.c_str(), '.');
    if (!dot) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unknown HTTP resource file");
        return 0;
    }
    char extension[16] = {};
    TRV_StrCopyToUpper(dot + 1, extension, sizeof(extension));
    // The extension, in upper case, decides where the file is looked for: "x.txt" and "x.TXT" both
    // come from the generated directory. A text file put into the static web directory is
    // therefore not found.
    const bool generated = strcmp(extension, "TXT") == 0 || strcmp(extension, "QLY") == 0;
    // Generated text files (logs, error lists) lie in the writable
    // directory and go only to the session that may see them.
    char path[TRV_MAX_PATH] = {};
    if (generated) {
        if (!CheckRequestSession(webData))
            return 1;
        // The name was checked above, and TRV_HbkBuildSafePath joins it to the directory; a
        // failure gives the same answer as a bad name.
        const std::string dir = GetGeneratedDir();
        if (dir.empty() || !TRV_HbkBuildSafePath(dir.c_str(), name.c_str(), path, sizeof(path))) {
            webData->Reply->StatusCode = 400;
            AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
            return 1;
        }
    } else {
        const std::string found = StaticResourcePath(name);
        if (found.empty()) {
            webData->Reply->StatusCode = 400;
            AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
            return 1;
        }
        TRV_StrnCpy(path, found.c_str(), sizeof(path));
    }
    if (!TRV_IsFileExists(path)) {
        AddErrorMessage(webData, 200, 1, "Resource does not exist");
        return 1;
    }
    TRV_HttpReply* reply = webData->Reply;
    // Handed to the HTTP layer as a file to send, while the other kinds are loaded into memory
    // below.
    if (strcmp(extension, "GZ") == 0) {
        reply->ReplyKind = TRV_HTTP_REPLY_FILE;
        reply->FileName = path;
        reply->FileContentType = "application/gzip";
        return 1;
    }
    if (!reply->Data.LoadFile(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load HTTP server resource file - %s", path);
        return 0;
    }
    reply->ReplyKind = TRV_HTTP_REPLY_DATA;
    if (generated) {
        // Set after LoadFile, so that nothing it does to the data can replace them: the browser is
        // to save a log, not show it.
        reply->Data.SetContentDisposition(("attachment; filename=\"" + name + "\"").c_str());
        reply->Data.SetContentType("application/octet-stream");
    } else {
        // Style sheets, scripts and pictures are the same for everyone.
        reply->NoStore = 0;
    }
    return 1;
}

// The caller has checked the session. The name is cut and tested as in SendResource, but the file
// comes from the reports directory of the user configuration.
int TRV_HbkWebSrv::SendReportFile(tagTRV_HTTP_WEB_DATA* webData, const char* rest)
{
    std::string name = rest ? rest : "";
    const size_t slash = name.find('/');
    if (slash != std::string::npos)
        name.resize(slash);
    if (name.empty() || name.size() >= 260 || name[0] == '.' || !TRV_HbkIsSafeName(name.c_str())) {
        webData->Reply->StatusCode = 400;
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
        return 1;
    }
    char reports[TRV_MAX_PATH] = {};
    {
        // The lock covers just the copy of the directory name and is let go before the disk is
        // touched.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!m_UserConfig->BuildReportsDirName(reports, sizeof(reports)))
            return 0;
    }
    char path[TRV_MAX_PATH] = {};
    if (!TRV_HbkBuildSafePath(reports, name.c_str(), path, sizeof(path))) {
        webData->Reply->StatusCode = 400;
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_BAD_RESOURCE);
        return 1;
    }
    // The directory also holds the report store's own files (its index, the
    // stored reports): only the documents the pages export are given out.
    if (!IsExportedReportName(name) || !TRV_IsFileExists(path)) {
        // The same words for a file that is missing and one that may not be given out, so the
        // reply does not tell which files of the store exist.
        AddErrorMessage(webData, 200, 1, "Report file does not exist");
        return 1;
    }
    // The directory and the name are passed apart, unlike SendResource, which gives one full path.
    TRV_HttpReply* reply = webData->Reply;
    reply->ReplyKind = TRV_HTTP_REPLY_FILE;
    reply->FileDirectory = reports;
    reply->FileName = name;
    reply->FileContentType = TRV_HttpData::ContentTypeOf(name.c_str());
    // A download, never a page of this origin.
    reply->FileDisposition = "attachment; filename=\"" + name + "\"";
    return 1;
}

// ---- page frame

std::string TRV_HbkWebSrv::CurrentDateTime()
{
    char text[64] = {};
    TRV_FormatAbsTime(TRV_GetAbsTime(), text, sizeof(text));
    return text;
}

// Opens the content block that AddPageFooter closes, so the two go in pairs. The menu needs both a
// checked session and its id, since its links carry the id; a page shown to a visitor gets an
// empty cell instead.
int TRV_HbkWebSrv::AddPageHeader(tagTRV_HTTP_WEB_DATA* webData)
{
    webData->HeaderAdded = 1;
    TRV_HttpPage& page = webData->Reply->Page;
    // The text is a printf-style format, so the percent sign of the width is passed as an
    // argument.
    if (!page.AddString("<div id='header'><table border=0 padding=0 cellpadding=0 cellspacing=0 width='100%c'><tr>",
                        '%') ||
        !page.AddString("<td width=%u align=left>%s v%s</td>", 220u,
                        TRV_FormatHtmlString(m_Config->GetProductName()).c_str(), TRV_HBK_PRODUCT_VERSION))
        return 0;
    if (webData->SessionValid == 1 && webData->SessionId[0]) {
        const std::string sid = Sid(webData);
        page.AddString("<td align=center><div class='header_menu'>");
        page.AddString("<a href='status?sid=%s'>Home</a> -", sid.c_str());
        page.AddString("<a href='settings?sid=%s'>Settings</a> -", sid.c_str());
        // Shown just when there is something to see: 1 gives "1 Error", 3 gives "3 Errors", and 0
        // gives no link.
        const uint32_t errors = m_MessageLog->GetErrorCount();
        if (errors)
            page.AddString("<a class='menu_errors' href='message_console?sid=%s'>%u Error%s</a> -", sid.c_str(),
                           errors, errors == 1 ? "" : "s");
        // Under another maker's identity the built-in help is not linked; when the address is
        // missing or not a web address, the menu has no Help at all.
        if (m_Config->IsOemIdentity()) {
            const char* url = m_Config->GetOemProductUrl();
            // Only web addresses become links.
            if (url && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0))
                page.AddString("<a href='%s'>Help</a> -", TRV_FormatHtmlString(url).c_str());
        } else {
            page.AddString("<a href='help?sid=%s'>Help</a> -", sid.c_str());
        }
        page.AddString("<a href='about?sid=%s'>About</a> -", sid.c_str());
        // Logout ends the session: a small form, since it changes state.
        char token[260] = {};
        // Made with the empty scope, the same that LogoutPage validates; the two must change
        // together.
        BuildPostToken(webData, token, sizeof(token), "");
        page.AddString("<form class='logout' method='POST' action='logout?sid=%s'>"
                       "<input type=hidden name='token' value='%s'>"
                       "<input type=submit class='menu_link' id='logout' value='Logout'></form>",
                       sid.c_str(), token);
        page.AddString("</div></td>");
    } else {
        page.AddString("<td></td>");
    }
    if (!page.AddString("<td width=%u align=right id='stime'>%s</td>", 220u, CurrentDateTime().c_str()) ||
        !page.AddString("</tr></table></div>"))
        return 0;
    page.AddString("<div id='content'>");
    return 1;
}

int TRV_HbkWebSrv::AddPageFooter(tagTRV_HTTP_WEB_DATA* webData)
{
    webData->Reply->Page.AddString("</div>");
    return 1;
}

// ---- shared helpers

int TRV_HbkWebSrv::AddTokenField(tagTRV_HTTP_WEB_DATA* webData, const char* scope)
{
    // The scope must be the one the receiving handler gives to ValidatePostToken, or the post is
    // refused. On failure nothing is written.
    char token[260] = {};
    if (!BuildPostToken(webData, token, sizeof(token), scope))
        return 0;
    return webData->Reply->Page.AddString("<input type=hidden id='token' name='token' value='%s'>", token);
}

// Label and address are escaped here, so callers pass them plain; escaping them before would show
// the entities. The style goes in as it is. The target sits in data-href, which the page script
// acts on.
void TRV_HbkWebSrv::AddButton(tagTRV_HTTP_WEB_DATA* webData, const char* label, const char* address,
                              const char* style)
{
    const std::string target = TRV_FormatHtmlString(address);
    if (style)
        webData->Reply->Page.AddString("<input type='button' value='%s' style='%s' data-href='%s'>",
                                       TRV_FormatHtmlString(label).c_str(), style, target.c_str());
    else
        webData->Reply->Page.AddString("<input type='button' value='%s' data-href='%s'>",
                                       TRV_FormatHtmlString(label).c_str(), target.c_str());
}

void TRV_HbkWebSrv::AddBackButton(tagTRV_HTTP_WEB_DATA* webData, const char* label)
{
    webData->Reply->Page.AddString("<input type='button' value='%s' data-back>",
                                   TRV_FormatHtmlString(label).c_str());
}

// Leaves the form, the outer table and the inner table open: the caller adds its rows, closes both
// tables and ends with CloseFormPage or CloseFormToolbar. Title and path are not escaped here, and
// the path must have no query of its own, because "?sid=" is added to it.
int TRV_HbkWebSrv::OpenDialogForm(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* path,
                                  int noAutocomplete, const char* tableStyle)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    page.AddString("<form method='POST'%s action='%s?sid=%s'>", noAutocomplete ? " autocomplete='off'" : "", path,
                   Sid(webData).c_str());
    AddTokenField(webData);
    if (tableStyle)
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog' style='%s'>", tableStyle);
    else
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog'>");
    page.AddString("<tr><th>%s</th></tr>", title);
    page.AddString("<tr><td><table border=0 padding=0 cellpadding=0 cellspacing=0 width=100%c class='dialog_data'>",
                   '%');
    return 1;
}

// Opens the toolbar block that CloseFormToolbar closes. The submit text goes in unescaped, while
// the cancel text is escaped by the button helpers.
void TRV_HbkWebSrv::CloseFormPage(tagTRV_HTTP_WEB_DATA* webData, const char* submit, const char* cancel,
                                  const char* cancelAddress)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<div class='toolbar'>");
    page.AddString("<input type=submit value='%s'>", submit);
    CloseFormToolbar(webData, cancel, cancelAddress);
}

// For pages that put more buttons in the toolbar: the caller must have opened the toolbar block
// and the form, which this closes before the footer. Without a cancel address the button goes back
// in the browser.
void TRV_HbkWebSrv::CloseFormToolbar(tagTRV_HTTP_WEB_DATA* webData, const char* cancel, const char* cancelAddress)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (cancelAddress)
        AddButton(webData, cancel, cancelAddress);
    else
        AddBackButton(webData, cancel);
    page.AddString("</div>");
    page.AddString("</form>");
    AddPageFooter(webData);
}

// A link that changes something must be a post with a token, so it is a small form whose button is
// styled as a link. The address is escaped here, but the markup is not: text in it must come
// escaped. The handler has to validate the token with the empty scope.
void TRV_HbkWebSrv::AddPostLink(tagTRV_HTTP_WEB_DATA* webData, const char* address, const char* markup,
                                const char* id)
{
    char token[260] = {};
    BuildPostToken(webData, token, sizeof(token), "");
    webData->Reply->Page.AddString("<form class='post_link' method='POST' action='%s'>"
                                   "<input type=hidden name='token' value='%s'>"
                                   "<button type=submit class='link' id='%s'>%s</button></form>",
                                   TRV_FormatHtmlString(address).c_str(), token, id ? id : "", markup);
}

// For 3 rows the classes are "fr", middle and "lr"; a single row is first and last at once and
// gets "qrp", which is why that case is tested first.
const char* TRV_HbkWebSrv::RowClass(uint32_t index, uint32_t count, const char* middle)
{
    if (count == 1)
        return "qrp";
    if (index == 0)
        return "fr";
    // Written as index + 1, since count - 1 would wrap round for a count of 0.
    if (index + 1 == count)
        return "lr";
    return middle;
}

// Turns the reply from the page that HandleRequest prepared into data. The caller escapes the
// texts it puts into the XML.
int TRV_HbkWebSrv::SendXml(tagTRV_HTTP_WEB_DATA* webData, const std::string& xml)
{
    TRV_HttpReply* reply = webData->Reply;
    reply->ReplyKind = TRV_HTTP_REPLY_DATA;
    reply->DynamicContent = 1;
    return reply->Data.SetData(xml, "text/xml");
}

// Gives the caller a copy made under the lock: the list may change as soon as the lock is free,
// and a pointer into it could not be kept. It writes no error page; without a valid "cid" the id
// is 0.
int TRV_HbkWebSrv::FindCommand(tagTRV_HTTP_WEB_DATA* webData, uint32_t* id, TRV_CommandInfo* info)
{
    if (!GetUrlNumber(webData, "cid", id))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* found = nullptr;
    if (!m_UserConfig->GetCommandList()->GetCommandInfo(*id, &found) || !found)
        return 0;
    *info = *found;
    return 1;
}

// TRV_NO_ID is turned away before the task manager is asked.
int TRV_HbkWebSrv::FindCommandTask(uint32_t taskId, TRV_TaskRef* task)
{
    if (taskId == TRV_NO_ID)
        return 0;
    return m_TaskManager->GetTask(taskId, task);
}

// ---- login

int TRV_HbkWebSrv::CheckLogin(const std::string& name, const std::string& password, int* lacksPermissions,
                              std::string* owner)
{
    *lacksPermissions = 0;
    // Stays empty for the web login and for a failure; CheckSessionId reads an empty owner as a
    // session without a server account.
    owner->clear();
    // The account is copied under the configuration's lock and checked
    // outside it: the key derivation takes long, and the rest of the server
    // waits for that lock.
    TRV_HbkUser account;
    int accountFound = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_HbkUserList* users = m_UserConfig->GetUserList();
        for (auto* node = users->GetHead(); node && !accountFound; node = node->m_Next) {
            if (strcmp(node->m_Item->GetUserName(), name.c_str()) == 0) {
                accountFound = 1;
                // The copy includes the verifier. If the account changes while the password is
                // being checked, the owner made below holds the old verifier, and the first
                // CheckSessionId ends the session.
                account = *node->m_Item;
            }
        }
    }
    // One key derivation whatever the name: the account's, else the web
    // login's (spent alike when there is none), so that the time taken does
    // not tell which names exist. The web login never has a server user's
    // name, and the server user is checked first.
    if (!accountFound)
        return m_WebLogin.Check(name.c_str(), password.c_str());
    const int accountOk = account.CheckPassword(password.c_str());
    // The pages let a session do all that any permission allows: an account
    // kept to some of them stays out.
    if (accountOk && (account.GetPermissions() & TRV_HBK_WEB_ALL_PERMISSIONS) != TRV_HBK_WEB_ALL_PERMISSIONS) {
        *lacksPermissions = 1;
        // A failure to the caller, but marked, so that CheckLoginPost can give its own message and
        // not count it against the address or the name. It is reached just with the right
        // password.
        return 0;
    }
    // The form that IsSessionOwnerValid takes apart at the first line break. Holding the verifier
    // is what ends the session when the password changes.
    if (accountOk)
        *owner = name + "\n" + account.GetPassword();
    return accountOk;
}

// A GET, or any method but POST, shows the form. A POST is first weighed by the login guard,
// without looking at the password, and then leaves the check to a worker; the 1 returned at the
// end means that the work is set up, not that the login succeeded.
int TRV_HbkWebSrv::LoginPage(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const uint32_t method = webData->Request->GetMethod();
    if (method != TRV_HTTP_POST) {
        if (!page.OpenPage("Login"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='login'>");
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='login'>");
        page.AddString("<tr><th>%s Login</th></tr>", TRV_FormatHtmlString(m_Config->GetProductName()).c_str());
        page.AddString("<tr><td><table border=0 padding=0 cellpadding=0 cellspacing=0 width=100%c class='login_data'>",
                       '%');
        page.AddString("<tr><td>User Name:</td><td><input type='text' name='username' maxlength=64></td></tr>");
        page.AddString("<tr><td>Password:</td><td><input type='password' name='password' maxlength=64></td></tr>");
        page.AddString("</table></td></tr>");
        // The buttons in the box, under the fields.
        page.AddString("<tr><td class='login_buttons'>");
        page.AddString("<input type=submit value='Login'>");
        page.AddString("<input type='button' value='Cancel' data-href='/'>");
        page.AddString("</td></tr>");
        page.AddString("</table>");
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    std::string name, password;
    webData->Request->GetPostField("username", &name);
    webData->Request->GetPostField("password", &password);
    // The form's maxlength binds only the browser, so both are cut again here, before the name
    // goes to the guard as a key.
    name = name.substr(0, 259);
    password = password.substr(0, 259);
    if (name.empty()) {
        AddErrorMessage(webData, 200, 1, "User name is missing.");
        return 1;
    }
    if (password.empty()) {
        AddErrorMessage(webData, 200, 1, "Password is missing.");
        return 1;
    }
    const std::string& address = webData->Request->GetClientAddress();
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    // A browser that logged in as this name before (its device cookie
    // holds for the name) is held back only by its own failures; the
    // others by those of their address and of the name from new devices.
    const std::string cookie = webData->Request->GetCookie(TRV_HBK_WEB_DEVICE_COOKIE);
    // Empty without a cookie, or with one that does not hold for this name. That choice runs
    // through the rest: a login with an empty device is entered with BeginName and must be ended
    // with EndName, one with a device is not.
    const std::string device = cookie.empty() ? std::string() : TRV_HbkWebDevice::IdOf(cookie, name, DeviceSecret(name));
    uint32_t secondsLeft = 0;
    // Null means go on to the check. Otherwise it is the format of the error page and is given the
    // seconds left, so each of these messages must take that number.
    const char* delayed = nullptr;
    // A login of a new device while the name waits out its back-off is
    // told when to come back with a ticket (a cookie): the one that waited
    // the time it was told gets the check beside the back-off.
    int begun = 0;
    if (!device.empty()) {
        if (guard.IsDeviceBlocked(device, &secondsLeft))
            delayed = TRV_MSG_WEB_LOGIN_DEVICE_DELAYED;
    } else if (guard.IsBlocked(address, name, &secondsLeft)) {
        delayed = TRV_MSG_WEB_LOGIN_DELAYED;
    } else {
        TRV_HbkWebLoginGuard::WaitTicket presented, issued;
        const bool hasTicket =
            ReadWaitTicket(webData->Request->GetCookie(TRV_HBK_WEB_WAIT_COOKIE), name, &presented);
        // Gives 0 when the name has to wait, otherwise the login is entered for the name; 2 stands
        // for one let through beside the back-off.
        begun = guard.BeginName(name, &secondsLeft, hasTicket ? &presented : nullptr, &issued);
        if (!begun) {
            delayed = TRV_MSG_WEB_LOGIN_NAME_DELAYED;
            // A serial of 0 means that the guard issued no ticket.
            if (issued.Serial)
                webData->Reply->Headers.emplace_back("Set-Cookie", WaitTicketCookie(name, issued, secondsLeft));
        }
    }
    // Refused before any key derivation, so a flood of repeated logins costs little time.
    if (delayed) {
        ReportLoginLine("Web login refused without a check after repeated failures", name, address);
        webData->Reply->StatusCode = 429;
        webData->Reply->Headers.emplace_back("Retry-After", std::to_string(secondsLeft));
        AddErrorMessage(webData, 200, 1, delayed, secondsLeft);
        return 1;
    }
    // A check beside the back-off counted for the name as it began.
    const bool beside = begun == 2;
    // The password check takes long (a key derivation or two): a worker of
    // the web server makes the rest of the reply, so that the connection
    // threads go on serving pages. A known device's login has a queue of
    // its own, served first. When the queue is full the others are
    // answered "429" at once, told how long the logins waiting will take;
    // a login of an address, and of a name from there, without recent
    // failures goes before the others and is the last to wait for room.
    TRV_HttpRequest* request = webData->Request;
    TRV_HttpLaterWork& later = webData->Reply->Later;
    later.Known = !device.empty();
    later.Urgent = !guard.HasFailed(address, name);
    // Asked again as its turn comes: a burst from fresh addresses that fail
    // meanwhile goes behind a user's login.
    later.StillUrgent = [address, name] { return !TRV_HbkWebLoginGuard::Instance().HasFailed(address, name); };
    // A login without a device cookie counts against its name (BeginName)
    // until its check ends or it is refused.
    later.Work = [this, request, name, password, device, beside](TRV_HttpReply* reply) {
        // Runs on a worker after HandleRequest has returned, so webData and its parameters are
        // gone and a new set is built. The strings were captured by value for the same reason; the
        // request is held by pointer and must live until the work is done.
        TRV_ConfigObj urlParams("UrlParams", nullptr);
        tagTRV_HTTP_WEB_DATA data;
        data.Request = request;
        data.Reply = reply;
        data.UrlParams = &urlParams;
        const int made = CheckLoginPost(&data, name, password, device, beside);
        // After the check whatever it gave, or the name would stay entered as having a login under
        // way.
        if (device.empty())
            TRV_HbkWebLoginGuard::Instance().EndName(name);
        return made;
    };
    // Takes the place of Work when the queue has no room, so it must release the name as Work
    // would; no password is checked and no failure is counted.
    later.Refused = [this, request, name, device](TRV_HttpReply* reply) {
        if (device.empty())
            TRV_HbkWebLoginGuard::Instance().EndName(name);
        tagTRV_HTTP_WEB_DATA data;
        data.Request = request;
        data.Reply = reply;
        // Taken from the queue as it stands now; the same number goes into the header and the
        // message.
        const uint32_t wait = GetWorkQueue()->GetWaitSeconds();
        ReportLoginLine("Web login refused without a check: too many logins wait", name,
                        request->GetClientAddress());
        reply->StatusCode = 429;
        reply->Headers.emplace_back("Retry-After", std::to_string(wait));
        AddErrorMessage(&data, 200, 1, TRV_MSG_WEB_LOGIN_BUSY, wait);
    };
    return 1;
}

// A wait ticket's cookie value: its serial and due time (hexadecimal) and
// the server's MAC of them with the name.
namespace {

// Serial 26 and due time 255 give "1a.ff", a line break and the name. The cookie shows the part
// before the line break, and the MAC covers it all. The numbers hold no line break, so the name
// cannot be mistaken for part of them. Two numbers of 16 digits and the dot take 33 characters of
// the buffer.
std::string WaitTicketText(const std::string& name, uint64_t serial, int64_t due)
{
    char fields[64];
    snprintf(fields, sizeof(fields), "%" PRIx64 ".%" PRIx64, serial, static_cast<uint64_t>(due));
    return std::string(fields) + "\n" + name;
}

}  // namespace

// The name is in the MAC but not in the cookie, so a ticket got for one name fails for another.
// The browser sends it to the login page and keeps it a minute beyond the wait: for 30 seconds,
// Max-Age is 90.
std::string TRV_HbkWebSrv::WaitTicketCookie(const std::string& name, const TRV_HbkWebLoginGuard::WaitTicket& ticket,
                                            uint32_t seconds)
{
    const std::string text = WaitTicketText(name, ticket.Serial, ticket.Due);
    // The leading words keep this MAC from being valid for another kind of text signed by
    // SignText; ReadWaitTicket has to use the same ones.
    const std::string mac = SignText("wait ticket\n" + text);
    std::string cookie = std::string(TRV_HBK_WEB_WAIT_COOKIE) + "=" + text.substr(0, text.find('\n')) + "." + mac +
                         "; HttpOnly; SameSite=Strict; Path=/login; Max-Age=" + std::to_string(seconds + 60);
    if (IsSecure())
        cookie += "; Secure";
    return cookie;
}

// Fills the ticket before the MAC is compared, so the caller may use it only when the result is
// true, as LoginPage does.
bool TRV_HbkWebSrv::ReadWaitTicket(const std::string& value, const std::string& name,
                                   TRV_HbkWebLoginGuard::WaitTicket* ticket)
{
    const size_t first = value.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : value.find('.', first + 1);
    // Serial and due time must have 1 to 16 digits each: in "1a.ff.MAC" the dots are at 2 and 5,
    // and the distance of 3 means two digits. With 16 at most, the numbers fit 64 bits and
    // strtoull cannot overflow.
    if (second == std::string::npos || first == 0 || second - first < 2 || second - first > 17 || first > 16)
        return false;
    const std::string serial = value.substr(0, first), due = value.substr(first + 1, second - first - 1);
    // strtoull alone would also take blanks, a sign or "0x"; here just the digits that
    // WaitTicketText writes pass.
    if (serial.find_first_not_of("0123456789abcdef") != std::string::npos ||
        due.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    ticket->Serial = strtoull(serial.c_str(), nullptr, 16);
    ticket->Due = static_cast<int64_t>(strtoull(due.c_str(), nullptr, 16));
    // The text is built anew from the numbers read, so a serial with leading zeros does not match.
    // An empty MAC, from signing that failed, is refused, since an empty end of the cookie would
    // equal it.
    const std::string expected = SignText("wait ticket\n" + WaitTicketText(name, ticket->Serial, ticket->Due));
    return !expected.empty() && TRV_ConstantTimeEquals(expected, value.substr(second + 1));
}

// The stored verifier of the name is the key of its device cookies, so a new password makes the
// old cookies worthless. The server users come first, then the web login, in the order of
// CheckLogin.
std::string TRV_HbkWebSrv::DeviceSecret(const std::string& name)
{
    {
        // The password is copied into the returned string before the guard lets go of the lock.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        for (auto* node = m_UserConfig->GetUserList()->GetHead(); node; node = node->m_Next)
            if (strcmp(node->m_Item->GetUserName(), name.c_str()) == 0)
                return node->m_Item->GetPassword();
    }
    return m_WebLogin.VerifierOf(name);
}

// The second half of a login, on a worker thread. Its session, cookies and redirect go into the
// reply that the connection is waiting for. A result of 0 means that the password was right but no
// session could be made.
int TRV_HbkWebSrv::CheckLoginPost(tagTRV_HTTP_WEB_DATA* webData, const std::string& name, const std::string& password,
                                  const std::string& device, bool beside)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string& address = webData->Request->GetClientAddress();
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    int lacksPermissions = 0;
    std::string owner;
    const int loginOk = CheckLogin(name, password, &lacksPermissions, &owner);
    // Tested before the plain failure, because CheckLogin returns 0 here too.
    if (lacksPermissions) {
        TRV_REPORT(TRV_LEVEL_WARNING, "Web login refused: the account lacks permissions - user %s from %s",
                   LogName(name).c_str(), address.c_str());
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_LOGIN_PERMISSIONS);
        return 1;
    }
    if (!loginOk) {
        // A failure of a known device counts against that device alone, so it does not hold up
        // others at the same address or with the same name. A login beside the back-off passes 0,
        // as it was counted when it began.
        if (device.empty())
            guard.Failed(address, name, beside ? 0 : 1);
        else
            guard.DeviceFailed(device);
        ReportLoginLine("Failed web login", name, address);
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_LOGIN_FAILED);
        return 1;
    }
    // Reported for the address and the name even when a known device logged in.
    guard.Succeeded(address, name);
    if (!device.empty())
        guard.DeviceSucceeded(device);
    // Before the device cookie, so a login that gets no session makes no known device either. It
    // also adds the session cookie to the reply.
    if (!BuildSessionId(webData, webData->SessionId, sizeof(webData->SessionId), owner))
        return 0;
    // The browser is a known device of the name from now on (a new id at
    // every login).
    const std::string known = TRV_HbkWebDevice::Issue(name, DeviceSecret(name));
    // Without it the login still holds; the browser is then simply treated as a new device next
    // time.
    if (!known.empty())
        webData->Reply->Headers.emplace_back("Set-Cookie", TRV_HbkWebDevice::SetCookie(known, IsSecure()));
    TRV_REPORT(TRV_LEVEL_INFO, "Web login - user %s from %s", LogName(name).c_str(), address.c_str());
    // The id travels in the address while the reply sets the cookie, and the next request has to
    // show both.
    char target[320];
    snprintf(target, sizeof(target), "status?sid=%s", webData->SessionId);
    return page.RedirectTo(target);
}

// The session is ended in the store and not just in the browser, so the id is worth nothing even
// if the cookie were kept. SessionId was checked by HandleRequest, as the page needs a session.
int TRV_HbkWebSrv::LogoutPage(tagTRV_HTTP_WEB_DATA* webData)
{
    if (!ValidatePostToken(webData, ""))
        return 1;
    TRV_HbkWebSessions::Instance().Drop(webData->SessionId);
    webData->Reply->Headers.emplace_back("Set-Cookie", SessionCookie("", IsSecure(), true));
    return webData->Reply->Page.RedirectTo("/");
}

// ---- operation load and save

namespace {

// The words of the log lines, passed in because one template serves all the kinds.
struct OperationWords {
    const char* Member;
    const char* What;
};

// The caller owns the operation it gets; on 0 the pointer is not touched. Operation must have a
// constructor taking the configuration, and Deserialize.
template <class Operation>
int LoadOperationOf(TRV_HbkConfigUser* userConfig, const TRV_CommandInfo* info, TRV_Operation** operation,
                    const OperationWords& words)
{
    TRV_Command command(userConfig);
    {
        // Held just while the command is read from the list; the operation is then built from the
        // local copy without keeping the rest of the server waiting.
        std::lock_guard<std::mutex> guard(userConfig->GetLock());
        if (!userConfig->GetCommandList()->LoadCommand(info, &command)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot load %s command - %s", words.Member, words.What, info->GetName());
            return 0;
        }
    }
    auto created = std::unique_ptr<Operation>(new (std::nothrow) Operation(userConfig));
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot create %s operation - %s", words.Member, words.What, info->GetName());
        return 0;
    }
    // The unique_ptr frees the half-read operation on this way out.
    if (!created->Deserialize(command.GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot deserialize %s command - %s", words.Member, words.What,
                   info->GetName());
        return 0;
    }
    *operation = created.release();
    return 1;
}

// Loads the stored command first and replaces only its data, so the rest of it is saved as it was.
// The operation stays the caller's.
template <class Operation>
int SaveOperationOf(TRV_HbkConfigUser* userConfig, const TRV_CommandInfo* info, TRV_Operation* operation,
                    const OperationWords& words)
{
    TRV_Command command(userConfig);
    // Held over loading, changing and saving, unlike in LoadOperationOf: a change by another
    // thread between the two would be lost.
    std::lock_guard<std::mutex> guard(userConfig->GetLock());
    if (!userConfig->GetCommandList()->LoadCommand(info, &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot load %s command - %s", words.Member, words.What, info->GetName());
        return 0;
    }
    // Emptied first, or fields of the old settings that the new ones do not write would be left
    // behind.
    command.GetData()->Clear();
    // The cast is not checked, so the object must really be of this class; the row chosen by the
    // command's type sees to that as long as the operation belongs to the same command. When it
    // fails, the stored command is unchanged.
    if (!static_cast<Operation*>(operation)->Serialize(command.GetData()))
        return 0;
    return userConfig->GetCommandList()->SaveCommand(&command);
}

}  // namespace

namespace {

// The kinds whose settings the pages edit: each kind's operation class, and
// the words of its messages.
struct OperationRow {
    // The key of the row; FindOperationRow takes the first match.
    uint32_t Type;
    // Load and Save are instances of the templates above, with the class settled by the row, so
    // the callers handle just the base type.
    int (*Load)(TRV_HbkConfigUser*, const TRV_CommandInfo*, TRV_Operation**, const OperationWords&);
    int (*Save)(TRV_HbkConfigUser*, const TRV_CommandInfo*, TRV_Operation*, const OperationWords&);
    OperationWords LoadWords;
    OperationWords SaveWords;
};

// Load and Save of one row must name the same class, since saving casts to it without a check. A
// further kind needs a row here and nothing in LoadOperation or SaveOperation.
const OperationRow kOperations[] = {
    {TRV_CMD_SEARCH, &LoadOperationOf<TRV_SearchOperation>, &SaveOperationOf<TRV_SearchOperation>,
     {"LoadOperationSearch", "file search"}, {"SaveOperationSearch", "file search"}},
    {TRV_CMD_CLASSIFY, &LoadOperationOf<TRV_ClsOperation>, &SaveOperationOf<TRV_ClsOperation>,
     {"LoadOperationCls", "file classification"}, {"SaveOperationCls", "file classification"}},
    {TRV_CMD_ANALYZE, &LoadOperationOf<TRV_SizeOperation>, &SaveOperationOf<TRV_SizeOperation>,
     {"LoadOperationSize", "disk analysis"}, {"SaveOperationSize", "disk analysis"}},
    {TRV_CMD_DUPLICATES, &LoadOperationOf<TRV_DupOperation>, &SaveOperationOf<TRV_DupOperation>,
     {"LoadOperationDup", "duplicate files search"}, {"SaveOperationDup", "duplicate files search"}},
};

// Null for a command kind that has no row; both callers report it and return 0.
const OperationRow* FindOperationRow(uint32_t type)
{
    for (const OperationRow& row : kOperations) {
        if (row.Type == type)
            return &row;
    }
    return nullptr;
}

}  // namespace

// Picks the class by the type stored in the command. On 1 the caller must delete the operation; on
// 0 there is nothing to free.
int TRV_HbkWebSrv::LoadOperation(const TRV_CommandInfo* info, TRV_Operation** operation)
{
    const OperationRow* row = FindOperationRow(info->GetType());
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::LoadOperation: unsupported command type - %lu",
                   static_cast<unsigned long>(info->GetType()));
        return 0;
    }
    return row->Load(m_UserConfig, info, operation, row->LoadWords);
}

// The operation must be of the class that belongs to the type of info, normally the one
// LoadOperation gave for the same command. It is not freed here, whether or not the save succeeds.
int TRV_HbkWebSrv::SaveOperation(const TRV_CommandInfo* info, TRV_Operation* operation)
{
    const OperationRow* row = FindOperationRow(info->GetType());
    if (!row) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::SaveOperation: unsupported command type - %lu",
                   static_cast<unsigned long>(info->GetType()));
        return 0;
    }
    return row->Save(m_UserConfig, info, operation, row->SaveWords);
}
