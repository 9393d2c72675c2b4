// The settings pages (menu, advanced options, ports, web login, e-mail and
// database settings with their tests, restart) and the information pages
// (about, product identity, message console, help).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_ErrorDescr.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "logs/TRV_HbkLog.h"
#include "net/TRV_SmtpClient.h"
#include "process/TRV_MemoryUsage.h"
#include "process/TRV_SystemInfo.h"
#include "service/TRV_HarbrookCtrl.h"
#include "sql/TRV_SqlInterface.h"
#include "text/TRV_String.h"
#include "web/TRV_HbkWebSessions.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Shared by SetupSmtp, which refuses to store an enabled login without a secure connection, and
// TestSmtp, which refuses to connect with one. Keeping one text means both pages explain the rule
// in the same words.
constexpr const char* kSmtpLoginInClear =
    "A login to the SMTP server needs a secure connection: turn on Use Secure Connect.";
// Shown when ParsePort fails. The text promises that 0 picks the default, so it has to stay in
// step with the zero case in ParsePort.
constexpr const char* kBadPort = "The port number is not valid: enter a number from 1 to 65535 (0 for the default).";

// A posted field: 1 with its value (cut to the length) when posted.
int Posted(tagTRV_HTTP_WEB_DATA* webData, const char* name, std::string* value, size_t length = 259)
{
    // A return of 0 means the form did not hold the field at all, which callers keep apart from a
    // field posted empty: the first leaves a stored setting alone, the second is often reported as
    // missing.
    if (!webData->Request->GetPostField(name, value))
        return 0;
    // A longer value is shortened without an error and still counts as posted: 300 characters
    // become the first 259. Callers that must accept or refuse longer text have to read the field
    // directly, as ServerOptions does for its directory.
    if (value->size() > length)
        value->resize(length);
    return 1;
}

// A browser sends "on" for a checked box that has no value attribute and sends nothing for an
// unchecked one, so a missing field reads as off. Boxes read this way must therefore be written
// without a value attribute.
bool IsOn(tagTRV_HTTP_WEB_DATA* webData, const char* name)
{
    // The length check comes first through the short circuit, so the comparison only runs on a
    // value that was really posted.
    std::string value;
    return Posted(webData, name, &value) && value == "on";
}

// A port field: 0 stands for the default; 1-65535 are taken.
int ParsePort(const std::string& text, uint16_t fallback, uint16_t* port)
{
    // The limit of 65535 goes to the parser, so the cast below cannot lose bits. With a fallback
    // of 25, "0" gives 25, "587" gives 587, and "70000" returns 0 with the caller's port
    // untouched.
    uint64_t number = 0;
    if (!TRV_ParseUnsigned(text.c_str(), 65535, &number))
        return 0;
    *port = number == 0 ? fallback : static_cast<uint16_t>(number);
    return 1;
}

// A driver's message without the secrets a connection string may hold
// ("PWD=...;", "Password=...").
std::string WithoutPasswords(const char* text)
{
    // A null message becomes an empty string, so the result can always be formatted.
    std::string out = text ? text : "";
    // Each key gets its own pass from the start of the text. The keys are written in lower case
    // because they are searched for in a lowered copy.
    for (const char* key : {"pwd=", "password="}) {
        size_t at = 0;
        for (;;) {
            // The copy is lowered one byte at a time, so it keeps the length of the text and a
            // position found in it is valid in the original. It is rebuilt on each turn because
            // the replacement below may change the length. The cast to unsigned char is needed
            // since tolower is undefined for negative values other than EOF.
            std::string lower = out;
            for (char& c : lower)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            at = lower.find(key, at);
            if (at == std::string::npos)
                break;
            // The value runs from behind the key to the next delimiter, or to the end of the text.
            // In "UID=sa;PWD=abc;" the key is found at 7, start is 11 and end is 14, which gives
            // "UID=sa;PWD=***;".
            const size_t start = at + strlen(key);
            size_t end = out.find_first_of(";} \t\r\n'\"", start);
            if (end == std::string::npos)
                end = out.size();
            out.replace(start, end - start, "***");
            // The search goes on behind the three stars, so the same key is not found again and
            // the loop moves forward on every turn. In the example above it resumes at 14.
            at = start + 3;
        }
    }
    return out;
}

bool IsWebAddress(const char* url)
{
    return url && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0);
}

// Advanced options of the configuration that only the desktop client reads
// (its windows, its copy dialog and image viewer): the server's options page
// does not offer them, and its saves leave them as they are.
constexpr const char* kDesktopOnlyOptions[] = {
    "Show Main Toolbar",    "Save Last GUI Layout", "Minimize To System Tray", "Start Minimized",
    "Copy File Attributes", "Copy File Timestamps", "Show Unknown EXIF Tags", "Confirm Commands That Change Files",
};

// Names are compared exactly, including case and spaces. ServerOptions asks this when it lists the
// options, when it clears them and when it sets them; all three must agree, or a save would switch
// off an option the page never showed.
bool IsDesktopOnlyOption(const char* name)
{
    for (const char* option : kDesktopOnlyOptions) {
        if (strcmp(option, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

// ---- settings

int TRV_HbkWebSrv::SettingsPage(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    // A page that cannot be opened ends the handler with 0. The other handlers follow the same
    // convention, while a request answered with an error message returns 1.
    if (!page.OpenPage("Settings"))
        return 0;
    AddPageHeader(webData);
    const std::string sid = Sid(webData);
    // The product name is escaped once here, and both the caption and the "About" title below are
    // built from the escaped text. The entry titles are then written without further escaping, so
    // a new title must already be valid HTML.
    const std::string product = TRV_FormatHtmlString(m_Config->GetProductName());
    page.AddString("<div class='caption' style='margin-top: 100px;'>%s Settings</div>", product.c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='settings'>");
    page.AddString("<tr><td><ul class='settings'>");
    // This string must outlive the entries table, which keeps only a pointer into it through
    // c_str().
    const std::string about = "About " + product;
    const struct {
        const char* Title;
        const char* Path;
        const char* Icon;
        const char* Extra;
    } entries[] = {
        {"Configure Periodic Jobs", "periodic_jobs", "periodic_jobs_16px.png", "&ref=settings"},
        {"Advanced Server Options", "server_options", "console_16px.png", ""},
        {"View Message Console", "message_console", "actions_16px.png", ""},
        {about.c_str(), "about", "harbrook_16px.png", ""},
        {"----------------------", "", "", ""},
        {"Configure Server Login", "setup_login", "login_16px.png", ""},
        {"Configure Server Ports", "setup_ports", "ports_16px.png", ""},
        {"Configure E-Mail Server", "setup_smtp", "email_16px.png", ""},
        {"Configure SQL Database", "setup_odbc", "database_16px.png", ""},
    };
    for (const auto& entry : entries) {
        // A title that starts with a dash is not a link: it closes the left column and opens the
        // right one. The table therefore gives four entries before the divider and four after it,
        // less those whose pages are not registered.
        if (entry.Title[0] == '-') {
            page.AddString("</ul></td><td><ul class='settings'>");
            continue;
        }
        // Entries of pages this build does not serve are left out.
        if (!IsPageRegistered(entry.Path))
            continue;
        // Each link carries the session id, and Extra is appended directly behind it, so it has to
        // begin with an ampersand, as "&ref=settings" does.
        page.AddString("<li><img align=top src='resources/%s'><a href='%s?sid=%s%s'>%s</a></li>",
                       entry.Icon[0] ? entry.Icon : "harbrook_16px.png", entry.Path, sid.c_str(), entry.Extra,
                       entry.Title);
    }
    page.AddString("</ul></td></tr>");
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    AddButton(webData, "Close", ("status?sid=" + sid).c_str());
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Any method but POST draws the form; a POST stores it and moves on to the restart question. The
// two halves are tied together by the option number, which the form writes into each checkbox name
// and the POST looks up again.
int TRV_HbkWebSrv::ServerOptions(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        std::string dataDir;
        // Each option the server reads, with its number (its place among
        // the configuration's options) and whether it is on.
        struct Shown {
            uint32_t Number;
            std::string Name;
            int On;
        };
        std::vector<Shown> options;
        {
            // The directory and options are copied while the configuration lock is held, and the
            // page is written afterwards from the copies, so the lock is not held during the
            // output.
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            dataDir = m_UserConfig->GetDataDirectory();
            TRV_ConfigObj* advanced = m_UserConfig->GetAdvancedOptions();
            for (uint32_t index = 0; index < advanced->GetFieldCount(); ++index) {
                TRV_Field* field = nullptr;
                if (advanced->GetFieldByIndex(index, &field) && field && field->GetName() &&
                    !IsDesktopOnlyOption(field->GetName())) {
                    // The stored value is text, and only a number other than zero counts as on.
                    // "1" is shown checked; "0", a null value and text without a leading number
                    // are shown unchecked.
                    const char* value = advanced->GetField(field->GetName());
                    // The index among all fields is kept, not the position in the shown list. If
                    // field 2 is a desktop-only option, the rows around it carry the numbers 1 and
                    // 3.
                    options.push_back({index, field->GetName(), value && strtoul(value, nullptr, 10) != 0 ? 1 : 0});
                }
            }
        }
        if (!OpenDialogForm(webData, "Advanced Server Options", "server_options", 0, nullptr))
            return 0;
        page.AddString("<tr><td>Data Directory:</td>");
        page.AddString("<td><input type='text' class='options_entry' name='data_dir' maxlength=%u value='%s'></td></tr>",
                       260u, TRV_FormatHtmlString(dataDir.c_str()).c_str());
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='advanced_options'>");
        const size_t count = options.size();
        for (size_t index = 0; index < count; ++index) {
            // The first row gets space above and the last row space below. With a single option
            // the first test wins and only the upper padding is used. Each style starts with a
            // blank because it is written directly behind another attribute or the tag name.
            const char* style = index == 0                            ? " style='padding-top: 10px;'"
                                : (count > 1 && index + 1 == count) ? " style='padding-bottom: 10px;'"
                                                                      : "";
            page.AddString("<tr><td width=16%s><center><input type='checkbox' name='advanced_option_%" PRIu32 "' "
                           "value='%" PRIu32 "'%s></center></td><td%s>%s</td></tr>",
                           style, options[index].Number, options[index].Number, options[index].On ? " checked" : "",
                           style, TRV_FormatHtmlString(options[index].Name.c_str()).c_str());
        }
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    std::string dataDir;
    // Read directly rather than through Posted, whose default would cut the path to 259
    // characters, while up to 260 are accepted here.
    webData->Request->GetPostField("data_dir", &dataDir);
    // An empty path, or one longer than 260 characters, leaves the stored directory as it is, and
    // the options below are still saved.
    const bool newDataDir = !dataDir.empty() && dataDir.size() <= 260;
    // The path must be absolute and must exist as a directory. The check comes before the lock and
    // before the first change, so a refused path leaves the options untouched as well.
    if (newDataDir && (dataDir[0] != '/' || !TRV_IsDirExists(dataDir.c_str()))) {
        AddErrorMessage(webData, 200, 1, "The data directory does not exist: %s",
                        TRV_FormatHtmlString(dataDir.c_str()).c_str());
        return 1;
    }
    {
        // One lock spans the whole update. The options are first switched off and then on again,
        // and a reader that takes the same lock cannot see the state in between.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (newDataDir)
            m_UserConfig->SetDataDirectory(dataDir.c_str());
        TRV_ConfigObj* advanced = m_UserConfig->GetAdvancedOptions();
        // The names are copied before anything is changed, so the loops below do not walk the
        // configuration object while SetAdvancedOption writes to it. The list keeps the order of
        // the fields, because the posted numbers are used as positions in it.
        std::vector<std::string> names;
        for (uint32_t index = 0; index < advanced->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (advanced->GetFieldByIndex(index, &field) && field && field->GetName())
                names.push_back(field->GetName());
        }
        // The page's options are off unless checked; the others keep
        // their values.
        for (const std::string& name : names) {
            if (!IsDesktopOnlyOption(name.c_str()))
                m_UserConfig->SetAdvancedOption(name.c_str(), 0);
        }
        // Only checked boxes are posted, so each matching field means on. The number comes from
        // the field's name, not its value: "advanced_option_3" sets names[3]. A suffix that is no
        // number, a number past the end of the list or one that belongs to a desktop-only option
        // is skipped.
        for (const auto& [field, value] : webData->Request->GetPostData()) {
            const char* prefix = "advanced_option_";
            uint64_t number = 0;
            if (field.rfind(prefix, 0) == 0 &&
                TRV_ParseUnsigned(field.c_str() + strlen(prefix), UINT32_MAX, &number) && number < names.size() &&
                !IsDesktopOnlyOption(names[number].c_str()))
                m_UserConfig->SetAdvancedOption(names[number].c_str(), 1);
        }
    }
    // The saved options lead to the restart page, which asks with a form of its own before it
    // restarts the server.
    return page.RedirectTo(("restart_server?sid=" + sid).c_str());
}

// The form compares the ports in use with the saved ones; the POST checks both ports before it
// stores either, then leads to the restart question.
int TRV_HbkWebSrv::SetupPorts(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        uint16_t savedControl = 0;
        uint16_t savedWeb = 0;
        {
            // The lock covers only the user configuration. The running ports come from the
            // controller and are read after it is released.
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            savedControl = m_UserConfig->GetControlPort();
            savedWeb = m_UserConfig->GetWebServerPort();
        }
        // The fields show the ports the server runs on (its command line may
        // override the saved ones); the note says what a save writes.
        const uint16_t runningControl = m_Ctrl ? m_Ctrl->GetControlPort() : 0;
        const uint16_t runningWeb = m_Ctrl ? m_Ctrl->GetWebServerPort() : 0;
        // Zero stands for unknown, which is also the result without a controller, and then the
        // saved port is shown. With 9000 saved and 9001 running, the field holds 9001 and the note
        // names both, so saving the form unchanged writes 9001 to the configuration.
        const uint16_t control = runningControl ? runningControl : savedControl;
        const uint16_t web = runningWeb ? runningWeb : savedWeb;
        if (!OpenDialogForm(webData, "Setup Server Ports", "setup_ports", 0, nullptr))
            return 0;
        page.AddString("<tr><td colspan=2>The server runs on control port %u and web port %u.",
                       static_cast<unsigned>(control), static_cast<unsigned>(web));
        if (savedControl != control || savedWeb != web)
            page.AddString(" The configuration holds control port %u and web port %u (the server's command line "
                           "overrides them).",
                           static_cast<unsigned>(savedControl), static_cast<unsigned>(savedWeb));
        page.AddString(" Save writes the ports below to the configuration and restarts the server on them.</td></tr>");
        page.AddString("<tr><td>Server Control Port:</td>");
        page.AddString("<td><input type='text' class='port' name='control_port' maxlength=6 value='%u'></td></tr>",
                       static_cast<unsigned>(control));
        page.AddString("<tr><td>Web Server Port:</td>");
        page.AddString("<td><input type='text' class='port' name='web_server_port' maxlength=6 value='%u'></td></tr>",
                       static_cast<unsigned>(web));
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // One buffer serves both fields in turn, so each port has to be parsed before the next field
    // is read into it.
    std::string text;
    uint16_t control = 0;
    uint16_t web = 0;
    const bool hasControl = Posted(webData, "control_port", &text);
    // An entry of 0 takes the default from the product configuration, not the port saved by the
    // user. The web port below works the same way with its own default.
    if (hasControl && !ParsePort(text, m_Config->GetControlPort(), &control)) {
        AddErrorMessage(webData, 200, 1, "%s", kBadPort);
        return 1;
    }
    const bool hasWeb = Posted(webData, "web_server_port", &text);
    if (hasWeb && !ParsePort(text, m_Config->GetWebAccessPort(), &web)) {
        AddErrorMessage(webData, 200, 1, "%s", kBadPort);
        return 1;
    }
    {
        // Both ports have passed their checks here, so a bad web port cannot leave a new control
        // port behind. A port that was not posted keeps its saved value.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (hasControl)
            m_UserConfig->SetControlPort(control);
        if (hasWeb)
            m_UserConfig->SetWebServerPort(web);
    }
    return page.RedirectTo(("restart_server?sid=" + sid).c_str());
}

// The POST replaces the web login, ends the existing sessions and gives this browser a new one.
// The name and password are checked in full first, so a refused form leaves both the login and the
// sessions as they were.
int TRV_HbkWebSrv::SetupLogin(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!OpenDialogForm(webData, "Setup User Name and Password", "setup_login", 1, nullptr))
            return 0;
        page.AddString("<tr><td>User Name:</td><td><input type='text' class='entry' name='username' "
                       "maxlength=32></td></tr>");
        page.AddString("<tr><td>Password:</td><td><input type='password' class='entry' name='password' "
                       "maxlength=32></td></tr>");
        page.AddString("<tr><td>Confirm Password:</td><td><input type='password' class='entry' name='cpassword' "
                       "maxlength=32></td></tr>");
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // The results of Posted are not needed here: a field that was not posted leaves its string
    // empty and is reported as missing by the checks below.
    std::string name, password, confirmation;
    Posted(webData, "username", &name);
    Posted(webData, "password", &password);
    Posted(webData, "cpassword", &confirmation);
    if (name.empty()) {
        AddErrorMessage(webData, 200, 1, "User name is missing.");
        return 1;
    }
    if (password.empty()) {
        AddErrorMessage(webData, 200, 1, "Password is missing.");
        return 1;
    }
    if (confirmation.empty()) {
        AddErrorMessage(webData, 200, 1, "Password confirmation is missing.");
        return 1;
    }
    if (password != confirmation) {
        AddErrorMessage(webData, 200, 1, "The specified passwords do not match.");
        return 1;
    }
    // A server account of that name is checked first at every login: a web
    // login under its name could never be used.
    if (IsServerUserName(name)) {
        AddErrorMessage(webData, 200, 1, "%s", TRV_MSG_WEB_LOGIN_NAME_TAKEN);
        return 1;
    }
    // The login is stored before any session is dropped. If storing fails, the method stops here
    // and everyone stays logged in under the old login.
    if (!m_WebLogin.Set(name.c_str(), password.c_str())) {
        AddErrorMessage(webData, 200, 1, "Cannot save the web login.");
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "The web login was changed");
    // Every browser logs in again with the new login; this one goes on,
    // as the user it logged in as.
    std::string owner;
    // The owner must be read before DropSessions, because it is looked up through the session that
    // is about to be removed.
    TRV_HbkWebSessions::Instance().Check(webData->SessionId, &owner);
    DropSessions();
    // The new id is written over the old one in webData. The redirect below therefore calls Sid
    // again instead of using the copy taken at the top, which names the dropped session.
    if (!BuildSessionId(webData, webData->SessionId, sizeof(webData->SessionId), owner))
        return 0;
    return page.RedirectTo(("settings?sid=" + Sid(webData)).c_str());
}

// The form shows the stored settings without the password. The POST runs in three steps: read the
// fields, check them all, then store them under one lock. When e-mail is enabled it ends with an
// offer to run TestSmtp.
int TRV_HbkWebSrv::SetupSmtp(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        int enabled = 0, login = 0, secure = 0;
        uint32_t mode = 0;
        uint16_t port = 25;
        std::string server, account, address;
        {
            // The settings are copied together under the lock, so the form shows one consistent
            // set; the page is then written without holding it.
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            enabled = m_UserConfig->GetEnableEmail();
            server = m_UserConfig->GetEmailServer();
            port = m_UserConfig->GetEmailServerPort();
            login = m_UserConfig->GetEmailLogin();
            account = m_UserConfig->GetEmailAccount();
            secure = m_UserConfig->GetEmailSecureConnect();
            mode = m_UserConfig->GetEmailConnectMode();
            address = m_UserConfig->GetEmailAddress();
        }
        page.AddScript("resources/settings.js", "text/javascript");
        if (!OpenDialogForm(webData, "Setup SMTP E-Mail Server", "setup_smtp", 1, "width: 568px;"))
            return 0;
        page.AddString("<tr><td><input type='checkbox' class='cenable' name='smtp_enable'%s>Enable SMTP Server:</td>",
                       enabled ? " checked" : "");
        page.AddString("<td><input type='text' style='width: 160px' name='smtp_server' maxlength=32 value='%s'>",
                       TRV_FormatHtmlString(server.c_str()).c_str());
        page.AddString("<span style='display: inline-block; width: 80px; text-align: right;'>Port:</span>");
        page.AddString("<input type='text' style='width: 100px' name='smtp_port' maxlength=5 value='%u'>",
                       static_cast<unsigned>(port));
        page.AddString("</td></tr>");
        page.AddString("<tr><td><input type='checkbox' class='cenable' name='smtp_login'%s>E-Mail User Name:</td>",
                       login ? " checked" : "");
        page.AddString("<td><input style='width: 160px;' type='text' name='smtp_user' maxlength=32 value='%s'>",
                       TRV_FormatHtmlString(account.c_str()).c_str());
        page.AddString("<span style='display: inline-block; width: 80px; text-align: right;'>Password:</span>");
        // The stored password is not sent to the browser. The field starts empty, and a POST that
        // leaves it empty keeps the password already stored.
        page.AddString("<input style='width: 100px;' type='password' name='smtp_password' maxlength=32 "
                       "value='%s'></td></tr>",
                       "");
        page.AddString("<tr><td><input type='checkbox' class='cenable' name='smtp_secure_connect'%s>Use Secure "
                       "Connect:</td>",
                       secure ? " checked" : "");
        // The option values 0 to 2 are stored as the connect mode, and the POST accepts numbers up
        // to 2. A new mode needs both this list and that limit changed.
        page.AddString("<td><select style='width: 356px;' name='smtp_connect_mode'>");
        page.AddString("<option value='%u'%s>If Available, Use Secure TLS Connection</option>", 0u,
                       mode == 0 ? " selected" : "");
        page.AddString("<option value='%u'%s>Use Secure TLS Connection</option>", 1u, mode == 1 ? " selected" : "");
        page.AddString("<option value='%u'%s>Use Secure SSL Connection</option>", 2u, mode == 2 ? " selected" : "");
        page.AddString("</select></td></tr>");
        page.AddString("<tr><td>Source E-Mail Address:</td>");
        page.AddString("<td><input style='width: 351px;' type='text' maxlength=64 name='smtp_email_address' "
                       "value='%s'></td></tr>",
                       TRV_FormatHtmlString(address.c_str()).c_str());
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // Every field is checked before any is stored.
    std::string server, portText, account, password, modeText, address;
    // The three checkboxes are stored on every save, since an unchecked box is simply absent from
    // the POST. The text fields are stored only when posted, which is why they carry a flag of
    // their own.
    const int enable = IsOn(webData, "smtp_enable") ? 1 : 0;
    const bool hasServer = Posted(webData, "smtp_server", &server);
    const bool hasPort = Posted(webData, "smtp_port", &portText);
    const int login = IsOn(webData, "smtp_login") ? 1 : 0;
    const bool hasAccount = Posted(webData, "smtp_user", &account);
    // A posted but empty password does not count as given, so it cannot overwrite the stored one.
    const bool hasPassword = Posted(webData, "smtp_password", &password) && !password.empty();
    const int secure = IsOn(webData, "smtp_secure_connect") ? 1 : 0;
    const bool hasMode = Posted(webData, "smtp_connect_mode", &modeText);
    const bool hasAddress = Posted(webData, "smtp_email_address", &address);
    // The checks for empty fields do not depend on the enable box, so the form has to be complete
    // even when e-mail is being switched off.
    if (hasServer && server.empty()) {
        AddErrorMessage(webData, 200, 1, "The SMTP server host name is missing.");
        return 1;
    }
    uint16_t port = 25;
    if (hasPort && portText.empty()) {
        AddErrorMessage(webData, 200, 1, "The SMTP server port number is missing.");
        return 1;
    }
    // An entry of 0 gives port 25 here, the same value the variable starts with. Empty text has
    // been refused above with a message of its own.
    if (hasPort && !ParsePort(portText, 25, &port)) {
        AddErrorMessage(webData, 200, 1, "%s", kBadPort);
        return 1;
    }
    if (hasAccount && account.empty()) {
        AddErrorMessage(webData, 200, 1, "The SMTP user name is missing.");
        return 1;
    }
    // Whether a password exists is noted under a short lock, which is released before any message
    // is written.
    bool passwordStored = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        passwordStored = m_UserConfig->GetEmailPassword()[0] != '\0';
    }
    // The null pointer asks only whether the field was in the form. The error needs all three
    // conditions: the field was posted, it was empty and nothing is stored yet. On first setup a
    // password is thus required, while later it may be left blank.
    if (webData->Request->GetPostField("smtp_password", nullptr) && !hasPassword && !passwordStored) {
        AddErrorMessage(webData, 200, 1, "The SMTP user password is missing.");
        return 1;
    }
    uint64_t mode = 0;
    // The mode arrives as text, and a number above 2 or text that is no number is refused here.
    // Without the field, mode stays 0 but is not stored.
    if (hasMode && !TRV_ParseUnsigned(modeText.c_str(), 2, &mode)) {
        AddErrorMessage(webData, 200, 1, "The SMTP connection mode is not valid.");
        return 1;
    }
    if (hasAddress && address.empty()) {
        AddErrorMessage(webData, 200, 1, "The source E-Mail address is missing.");
        return 1;
    }
    // The combination is refused only while e-mail is being enabled. With the enable box off, a
    // login without a secure connection can still be stored, so the rule takes effect when e-mail
    // is switched on.
    if (enable && login && !secure) {
        AddErrorMessage(webData, 200, 1, "%s", kSmtpLoginInClear);
        return 1;
    }
    {
        // The settings are written under one lock, so TestSmtp, which copies them under the same
        // lock, gets either the old set or the new one and not a mixture.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        m_UserConfig->SetEnableEmail(enable);
        if (hasServer)
            m_UserConfig->SetEmailServer(server.c_str());
        if (hasPort)
            m_UserConfig->SetEmailServerPort(port);
        m_UserConfig->SetEmailLogin(login);
        if (hasAccount)
            m_UserConfig->SetEmailAccount(account.c_str());
        if (hasPassword)
            m_UserConfig->SetEmailPassword(password.c_str());
        m_UserConfig->SetEmailSecureConnect(secure);
        if (hasMode)
            m_UserConfig->SetEmailConnectMode(static_cast<uint32_t>(mode));
        if (hasAddress)
            m_UserConfig->SetEmailAddress(address.c_str());
    }
    // With e-mail off there is nothing to test, as TestSmtp would answer that the server is
    // disabled, so the offer is skipped.
    if (!enable)
        return page.RedirectTo(("settings?sid=" + sid).c_str());
    if (!page.OpenPage("Test E-Mail Server"))
        return 0;
    AddPageHeader(webData);
    // The offer is a form that posts, with the token field added below, because TestSmtp checks
    // the token before it does anything else.
    page.AddString("<form method='POST' action='test_smtp?sid=%s'>", sid.c_str());
    AddTokenField(webData);
    page.AddString("<div class='info_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: normal;'>");
    page.AddString("<p>SMTP Server Configuration Updated</p>");
    page.AddString("<p>Would you like to test the SMTP server now?</p>");
    page.AddString("</div>");
    CloseFormPage(webData, "Yes", "No", ("settings?sid=" + sid).c_str());
    return 1;
}

// The test uses the stored settings rather than values from the request, so it follows a save by
// SetupSmtp.
int TRV_HbkWebSrv::TestSmtp(tagTRV_HTTP_WEB_DATA* webData)
{
    // A test connects out with the stored password: only from the form.
    if (!ValidatePostToken(webData, ""))
        return 1;
    const std::string sid = Sid(webData);
    std::string server, account, password;
    int enabled = 0, login = 0, secure = 0;
    uint16_t port = 25;
    uint32_t mode = 0;
    {
        // Everything the connection needs, the password included, is copied here and the lock
        // released before Connect. A slow or silent mail server then does not keep others waiting
        // for the configuration.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        enabled = m_UserConfig->GetEnableEmail();
        server = m_UserConfig->GetEmailServer();
        port = m_UserConfig->GetEmailServerPort();
        account = m_UserConfig->GetEmailAccount();
        password = m_UserConfig->GetEmailPassword();
        login = m_UserConfig->GetEmailLogin();
        secure = m_UserConfig->GetEmailSecureConnect();
        mode = m_UserConfig->GetEmailConnectMode();
    }
    if (!enabled) {
        AddErrorMessage(webData, 200, 1, "The SMTP server is disabled.");
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    // The header is written only after the disabled case has returned. From here on this method
    // builds the page itself: the messages below pass 0 where that early exit passes 1, and the
    // toolbar and footer follow them.
    AddPageHeader(webData);
    // SetupSmtp applies the same rule to the form, but this method reads the stored configuration,
    // so the rule is checked again before the password is used.
    if (login && !secure) {
        AddErrorMessage(webData, 200, 0, "%s", kSmtpLoginInClear);
    } else {
        TRV_SmtpClient client;
        uint32_t error = 0;
        if (client.Connect(server.c_str(), port, account.c_str(), password.c_str(), login, secure, mode, &error))
            AddInfoMessage(webData, 200, 0, "Successfully connected to the specified SMTP server.");
        else
            AddErrorMessage(webData, 200, 0, "Unable to connect to the specified SMTP server.");
    }
    page.AddString("<div class='toolbar'>");
    AddButton(webData, "Close", ("settings?sid=" + sid).c_str(), "margin-top: 20px");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Works like SetupSmtp: a form from the stored settings, then a POST that checks, stores and
// offers a test. It writes its dialog table itself, since the enable box has a row of its own
// above the nested table with the data fields.
int TRV_HbkWebSrv::SetupOdbc(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        int enabled = 0;
        std::string source, user;
        {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            enabled = m_UserConfig->GetEnableOdbc();
            source = m_UserConfig->GetOdbcDataSource();
            user = m_UserConfig->GetOdbcUser();
        }
        if (!page.OpenPage("Setup ODBC Database Interface"))
            return 0;
        page.AddScript("resources/settings.js", "text/javascript");
        AddPageHeader(webData);
        page.AddString("<form method='POST' autocomplete='off' action='setup_odbc?sid=%s'>", sid.c_str());
        AddTokenField(webData);
        page.AddString("<table style='width: 412px;' border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog'>");
        page.AddString("<tr><th>Setup ODBC Database Interface</th></tr>");
        page.AddString("<tr><td style='padding-left: 20px; padding-top: 20px; padding-bottom: 4px;'>");
        page.AddString("<input type='checkbox' class='cenable' name='odbc_enable'%s>Use ODBC Interface to Save Reports "
                       "to SQL Database</td></tr>",
                       enabled ? " checked" : "");
        // The percent sign is passed as an argument because AddString treats its text as a format;
        // a bare one in the text would be read as the start of a conversion.
        page.AddString("<tr><td><table border=0 padding=0 cellpadding=0 cellspacing=0 width=100%c "
                       "class='dialog_data'>",
                       '%');
        page.AddString("<tr><td>ODBC Data Source:</td><td><input type='text' style='width: 218px;' "
                       "name='odbc_data_source' maxlength=128 value='%s'></td></tr>",
                       TRV_FormatHtmlString(source.c_str()).c_str());
        page.AddString("<tr><td>ODBC User Name:</td><td><input type='text' style='width: 218px;' name='odbc_user' "
                       "maxlength=32 value='%s'></td></tr>",
                       TRV_FormatHtmlString(user.c_str()).c_str());
        // As with e-mail, the stored password is left out of the page, and an empty entry keeps
        // it.
        page.AddString("<tr><td>ODBC Password:</td><td><input type='password' style='width: 218px;' "
                       "name='odbc_password' maxlength=32 value='%s'></td></tr>",
                       "");
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    const int enable = IsOn(webData, "odbc_enable") ? 1 : 0;
    std::string source, user, password;
    // A field that was not posted leaves its string empty, so here a missing field and an empty
    // one are refused alike. The source and user are required even when the interface is being
    // switched off.
    Posted(webData, "odbc_data_source", &source);
    Posted(webData, "odbc_user", &user);
    const bool hasPassword = Posted(webData, "odbc_password", &password) && !password.empty();
    if (source.empty()) {
        AddErrorMessage(webData, 200, 1, "ODBC Data source is missing.");
        return 1;
    }
    if (user.empty()) {
        AddErrorMessage(webData, 200, 1, "ODBC User name is missing.");
        return 1;
    }
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        // This check shares the lock with the writes below, so the stored password cannot change
        // between the test and the save. It comes before the first setter, and a refused form
        // therefore changes nothing.
        if (!hasPassword && m_UserConfig->GetOdbcPassword()[0] == '\0') {
            AddErrorMessage(webData, 200, 1, "ODBC Password is missing.");
            return 1;
        }
        m_UserConfig->SetEnableOdbc(enable);
        m_UserConfig->SetOdbcDataSource(source.c_str());
        m_UserConfig->SetOdbcUser(user.c_str());
        if (hasPassword)
            m_UserConfig->SetOdbcPassword(password.c_str());
    }
    // The test is offered only for an enabled interface, since TestOdbc refuses a disabled one.
    if (!enable)
        return page.RedirectTo(("settings?sid=" + sid).c_str());
    if (!page.OpenPage("Test ODBC Database Interface"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<form method='POST' action='test_odbc?sid=%s'>", sid.c_str());
    AddTokenField(webData);
    page.AddString("<div class='info_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: normal;'>");
    page.AddString("<p>ODBC Database Interface Configuration Updated</p>");
    page.AddString("<p>Would you like to test the ODBC database interface now?</p>");
    page.AddString("</div>");
    page.AddString("<input type=submit value='Yes'>");
    AddButton(webData, "No", ("settings?sid=" + sid).c_str());
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

// Connects with the stored data source, user and password. The token check comes first, so a
// request without a valid token does not cause a connection.
int TRV_HbkWebSrv::TestOdbc(tagTRV_HTTP_WEB_DATA* webData)
{
    if (!ValidatePostToken(webData, ""))
        return 1;
    const std::string sid = Sid(webData);
    int enabled = 0;
    std::string source, user, password;
    {
        // The settings are copied and the lock released before Connect, which may take as long as
        // the database needs to answer.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        enabled = m_UserConfig->GetEnableOdbc();
        source = m_UserConfig->GetOdbcDataSource();
        user = m_UserConfig->GetOdbcUser();
        password = m_UserConfig->GetOdbcPassword();
    }
    if (!enabled) {
        AddErrorMessage(webData, 200, 1, "The ODBC interface is disabled.");
        return 1;
    }
    AddPageHeader(webData);
    TRV_SqlInterface sql;
    // The buffer is filled with zeros, so it reads as an empty message if Connect writes nothing
    // into it.
    std::vector<char> errorText(4096, '\0');
    // On failure the driver's text is passed through WithoutPasswords before it is escaped. The
    // order matters: escaping replaces quotes and similar characters with entities, and the search
    // for the end of a password relies on the plain delimiters.
    if (sql.Connect(source.c_str(), user.c_str(), password.c_str(), errorText.data(),
                    static_cast<uint32_t>(errorText.size())))
        AddInfoMessage(webData, 200, 0, "Successfully connected to the specified ODBC data source.");
    else
        AddErrorMessage(webData, 200, 0, "Unable to connect to the specified ODBC data source.<br>%s",
                        TRV_FormatHtmlString(WithoutPasswords(errorText.data()).c_str()).c_str());
    webData->Reply->Page.AddString("<div class='toolbar'>");
    AddButton(webData, "Close", ("settings?sid=" + sid).c_str(), "margin-top: 20px");
    webData->Reply->Page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// ServerOptions and SetupPorts send the browser here after a save. Opening the page only shows the
// question; a POST with a valid token is needed to request the restart, so a plain link to this
// address restarts nothing.
int TRV_HbkWebSrv::RestartServer(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Restart"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='restart_server?sid=%s'>", sid.c_str());
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: "
                       "normal;'>");
        page.AddString("<p><b>Warning</b>: %s should be restarted.</p>",
                       TRV_FormatHtmlString(m_Config->GetProductName()).c_str());
        page.AddString("<p>Would you like to restart the server now?</p>");
        page.AddString("</div>");
        page.AddString("<input type=submit value='Yes'>");
        AddButton(webData, "No", ("settings?sid=" + sid).c_str());
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    TRV_REPORT(TRV_LEVEL_INFO, "Server restart requested from the web interface");
    // The restart is requested from the controller before the answer is written, and the browser
    // is then sent back to the settings page.
    m_Ctrl->RequestRestart();
    return page.RedirectTo(("settings?sid=" + sid).c_str());
}

// ---- information pages

int TRV_HbkWebSrv::AboutPage(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("About"))
        return 0;
    AddPageHeader(webData);
    const std::string sid = Sid(webData);
    const std::string product = TRV_FormatHtmlString(m_Config->GetProductName());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='about'>");
    page.AddString("<tr><th>About %s</th></tr>", product.c_str());
    page.AddString("<tr><td><table border=0 padding=0 cellpadding=0 cellspacing=0>");
    page.AddString("<tr class='fr'><td>Product:</td><td>%s v%s</td></tr>", product.c_str(), TRV_HBK_PRODUCT_VERSION);
    const char* vendor = m_Config->GetOemVendorName();
    // The vendor row needs both an OEM identity and a vendor name. An OEM identity with an empty
    // name falls through to the product's web site, as does a product without one.
    if (m_Config->IsOemIdentity() && vendor && *vendor) {
        const char* url = m_Config->GetOemVendorUrl();
        // The name is escaped before it is placed in the link. The link markup is then added
        // around it, so the cell is written below without being escaped again.
        std::string cell = TRV_FormatHtmlString(vendor);
        // Only a web address becomes a link.
        if (IsWebAddress(url))
            cell = "<a class='nf' href='" + TRV_FormatHtmlString(url) + "'>" + cell + "</a>";
        page.AddString("<tr><td>Vendor:</td><td>%s</td></tr>", cell.c_str());
    } else {
        page.AddString("<tr><td>Web Site:</td><td><a class='nf' href='%s'>%s</a></td></tr>", TRV_HBK_PRODUCT_URL,
                       TRV_HBK_PRODUCT_URL);
    }
    // These macros hold the time at which this source file was compiled, so the date moves only
    // when the file is compiled again.
    page.AddString("<tr><td>Build Date:</td><td>%s %s</td></tr>", __DATE__, __TIME__);
    char os[128] = {};
    TRV_GetOsDescription(os, sizeof(os));
    page.AddString("<tr><td>Build OS:</td><td>%s (%s)</td></tr>", TRV_FormatHtmlString(os).c_str(), "Release");
    uint64_t resident = 0, virtualSize = 0;
    // "NA" stays in place when the memory usage cannot be read or is reported as zero.
    char memory[64] = "NA";
    if (TRV_GetMemoryUsage(&resident, &virtualSize) && resident)
        TRV_FormatSize(resident, memory, sizeof(memory));
    page.AddString("<tr class='lr'><td>Memory Usage:</td><td>%s</td></tr>", memory);
    page.AddString("</td></tr></table>");
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    // The button follows the same condition that SetOemInfo tests at its start, so it is shown
    // only where that page is available.
    if (m_Config->IsOemIdentity())
        AddButton(webData, "Set OEM Info", ("set_oem_info?sid=" + sid).c_str());
    AddBackButton(webData, "Close");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Form and POST both walk one table of fields, which ties each label and form name to its getter
// and setter. The identity check comes before either, so the page cannot be reached by its address
// on a product without an OEM identity.
int TRV_HbkWebSrv::SetOemInfo(tagTRV_HTTP_WEB_DATA* webData)
{
    if (!m_Config->IsOemIdentity()) {
        AddErrorMessage(webData, 200, 1, "The requested operation is not available.");
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    // Get and Set are pointers to member functions and need an object to be called on, hence the
    // (m_Config->*field.Get)() form below. Url marks the fields whose value must be a web address.
    struct Field {
        const char* Label;
        const char* Name;
        const char* (TRV_HbkConfig::*Get)() const;
        int (TRV_HbkConfig::*Set)(const char*);
        bool Url;
    };
    static const Field kFields[] = {
        {"OEM Vendor Name:", "oem_vendor_name", &TRV_HbkConfig::GetOemVendorName, &TRV_HbkConfig::SetOemVendorName,
         false},
        {"OEM Vendor URL:", "oem_vendor_url", &TRV_HbkConfig::GetOemVendorUrl, &TRV_HbkConfig::SetOemVendorUrl, true},
        {"OEM Product Name:", "oem_product_name", &TRV_HbkConfig::GetOemProductName, &TRV_HbkConfig::SetOemProductName,
         false},
        {"OEM Product URL:", "oem_product_url", &TRV_HbkConfig::GetOemProductUrl, &TRV_HbkConfig::SetOemProductUrl,
         true},
    };
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!OpenDialogForm(webData, "Set OEM Info", "set_oem_info", 0, nullptr))
            return 0;
        for (const Field& field : kFields) {
            page.AddString("<tr><td>%s</td>", field.Label);
            page.AddString("<td><input type='text' class='entry' name='%s' maxlength=%u value='%s'></td></tr>",
                           field.Name, 130u, TRV_FormatHtmlString((m_Config->*field.Get)()).c_str());
        }
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // These arrays and the two loops below use the fixed size 4, which has to match the number of
    // entries in kFields.
    std::string values[4];
    bool posted[4] = {};
    // The first pass only reads and checks. A bad address in the last field therefore ends the
    // request before the second pass has set the first one.
    for (size_t index = 0; index < 4; ++index) {
        posted[index] = Posted(webData, kFields[index].Name, &values[index]);
        // An address must be a web address (or empty): no "javascript:".
        if (posted[index] && kFields[index].Url && !values[index].empty() && !IsWebAddress(values[index].c_str())) {
            AddErrorMessage(webData, 200, 1, "The address must begin with http:// or https://: %s",
                            TRV_FormatHtmlString(values[index].c_str()).c_str());
            return 1;
        }
    }
    // A field that was not posted keeps its value, while one posted empty is set to an empty
    // string, which is how a name or address is removed.
    for (size_t index = 0; index < 4; ++index)
        if (posted[index])
            (m_Config->*kFields[index].Set)(values[index].c_str());
    uint32_t error = 0;
    // The setters have already changed the configuration in memory; this call writes it to the
    // file. If it fails, the user gets the error instead of the redirect to the about page.
    if (!m_Config->SaveConfig(&error)) {
        AddErrorMessage(webData, 200, 1, "Cannot save product configuration file.");
        return 1;
    }
    return page.RedirectTo(("about?sid=" + sid).c_str());
}

// The messages are collected first and written afterwards, because the style of a row depends on
// its place among those really shown.
int TRV_HbkWebSrv::MessageConsole(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Message Console"))
        return 0;
    AddPageHeader(webData);
    const std::string sid = Sid(webData);
    page.AddString("<div style='margin-top: 100px;' class='caption'>%s Message Console</div>",
                   TRV_FormatHtmlString(m_Config->GetProductName()).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='messages_header'>");
    page.AddString("<tr><th style='padding: 0px;' width=28></th><th width='100'>Date</th><th width='80'>Time</th><th>"
                   "Message</th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='messages'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='messages'>");
    std::vector<tagTRV_ERROR_DESCR> messages;
    const uint32_t total = m_MessageLog->GetMessageCount();
    for (uint32_t position = 0; position < total; ++position) {
        tagTRV_ERROR_DESCR record;
        // A position that yields no record is skipped, so the count used for the rows is taken
        // from the collected list and not from the log.
        if (m_MessageLog->GetMessageByPos(position, &record))
            messages.push_back(record);
    }
    const uint32_t count = static_cast<uint32_t>(messages.size());
    for (uint32_t index = 0; index < count; ++index) {
        const tagTRV_ERROR_DESCR& record = messages[index];
        // Levels 3, 4 and 5 have icons of their own, and any other level gets the idle one.
        const char* icon = record.Level == 3   ? "resources/ready_16px.png"
                           : record.Level == 4 ? "resources/warning_16px.png"
                           : record.Level == 5 ? "resources/error_16px.png"
                                               : "resources/idle_16px.png";
        // The headings stand in a separate table above the list. The first row repeats their
        // widths of 28, 100 and 80 so that the columns of both tables line up, and the rows below
        // follow it.
        const bool first = index == 0;
        page.AddString("<tr class='%s'><td style='text-align: center;'%s><img align=top src='%s'></td><td%s>%s</td>"
                       "<td%s>%s</td><td>%s</td></tr>",
                       RowClass(index, count, "mr"), first ? " width=28" : "", icon, first ? " width=100" : "",
                       TRV_FormatHtmlString(record.Date).c_str(), first ? " width=80" : "",
                       TRV_FormatHtmlString(record.Time).c_str(), TRV_FormatHtmlString(record.Message).c_str());
    }
    page.AddString("</table>");
    page.AddString("</div>");
    page.AddString("<div class='toolbar'>");
    AddButton(webData, "Save", ("save_message_log?sid=" + sid).c_str());
    // Clearing changes state: a form that posts.
    page.AddString("<form class='inline' method='POST' action='clear_message_log?sid=%s'>", sid.c_str());
    AddTokenField(webData);
    page.AddString("<input type=submit value='Clear'></form>");
    AddButton(webData, "Close", ("status?sid=" + sid).c_str());
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Writes the log to a generated file and answers with a link to it, instead of sending the text
// itself.
int TRV_HbkWebSrv::SaveMessageLog(tagTRV_HTTP_WEB_DATA* webData)
{
    const std::string sid = Sid(webData);
    std::string fileName;
    // The helper returns the full path for writing and fills in the bare file name for the link.
    // An empty path means there is no file to write, and the short circuit then keeps
    // SaveTextReport from being called.
    const std::string path = MakeGeneratedFile("message_log", &fileName);
    if (path.empty() || !m_MessageLog->SaveTextReport(path.c_str())) {
        AddErrorMessage(webData, 200, 1, "Cannot save message log file.");
        return 1;
    }
    // The file is offered under resources/ with the session id attached. The whole link is escaped
    // below because it goes into a quoted attribute.
    const std::string link = "resources/" + fileName + "?sid=" + sid;
    AddInfoMessage(webData, 200, 1, "Download the message log file: <a href='%s'>%s</a>",
                   TRV_FormatHtmlString(link.c_str()).c_str(), TRV_FormatHtmlString(fileName.c_str()).c_str());
    return 1;
}

// Clears the log only for a POST with a valid token, which the inline form on the message console
// supplies.
int TRV_HbkWebSrv::ClearMessageLog(tagTRV_HTTP_WEB_DATA* webData)
{
    if (!ValidatePostToken(webData, ""))
        return 1;
    m_MessageLog->Clear();
    // Reported after the clearing, so the line is not written before the messages it refers to
    // have been removed.
    TRV_REPORT(TRV_LEVEL_INFO, "Clear server message log");
    return webData->Reply->Page.RedirectTo(("status?sid=" + Sid(webData)).c_str());
}

// Builds a page of links in two columns; the help texts themselves are separate HTML pages.
int TRV_HbkWebSrv::HelpPage(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Online Help"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<div class='caption' style='margin-top: 100px;'>Harbrook Server Online Help</div>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='help'>");
    page.AddString("<tr>");
    // Column says in which of the two lists a topic stands, and within a list the topics keep the
    // order of this table. The loop below runs over columns 1 and 2 only, so a topic with another
    // number would not be shown.
    static const struct {
        int Column;
        const char* Title;
        const char* Page;
    } kTopics[] = {
        {1, "Harbrook Server Overview", "server_overview.html"},
        {1, "Managing Analysis Commands", "server_commands.html"},
        {1, "Disk Space Analysis Reports", "server_reports.html"},
        {1, "Periodic Disk Analysis Jobs", "server_periodic_jobs.html"},
        {2, "Actions and E-Mail Notifications", "server_actions.html"},
        {2, "Configuring Harbrook Server", "server_configuration.html"},
        {2, "Updating Harbrook Server", "server_update.html"},
    };
    // The help's host is a setting of the installation; without one the
    // pages that ship with the server are linked.
    std::string base = "resources";
    // The directory is used only together with a host name. Without a host the base stays
    // "resources", which gives for example "resources/server_update.html".
    if (m_Config->GetWebServerName()[0]) {
        base = std::string("http://") + m_Config->GetWebServerName();
        if (m_Config->GetWebDirectory()[0])
            base += std::string("/") + m_Config->GetWebDirectory();
    }
    // The table is walked once per column, and each pass skips the topics of the other one.
    for (int column = 1; column <= 2; ++column) {
        page.AddString("<td><ul class='help'>");
        for (const auto& topic : kTopics) {
            if (topic.Column != column)
                continue;
            const std::string address = base + "/" + topic.Page;
            // The link opens in a new tab. With noopener the help page gets no handle on this
            // window, and with noreferrer the browser does not pass on the address of this page,
            // which can carry the session id.
            page.AddString("<li><img align=top src='resources/bullet_16px.png'><a href='%s' target=\"_blank\" "
                           "rel=\"noopener noreferrer\">%s</a></li>",
                           TRV_FormatHtmlString(address.c_str()).c_str(), topic.Title);
        }
        page.AddString("</ul></td>");
    }
    page.AddString("</tr>");
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    AddBackButton(webData, "Close");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}
