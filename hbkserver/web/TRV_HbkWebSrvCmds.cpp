// The command management pages: add, rename and delete a saved command,
// and the routing of "edit_command" and "edit_command_options" to the
// editor of the command's type.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "reportstore/TRV_HbkNames.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

using EditorHandler = int (TRV_HbkWebSrv::*)(tagTRV_HTTP_WEB_DATA*, const TRV_CommandInfo*);

// The editors of the command types the web interface edits: the page of
// edit_command (GET and POST) and of edit_command_options (GET and POST);
// a null options pair writes no page. A type without a row answers
// "Unsupported command type". Rows are added here as the editors are
// built.
struct CommandEditorRow {
    uint32_t Type;
    EditorHandler Edit;
    EditorHandler Save;
    EditorHandler EditOptions;
    EditorHandler SaveOptions;
};

// The table is built on the first call and shared by later ones; C++ guarantees that this
// initialization runs once even with concurrent callers. The rows hold member pointers and no
// object, so one table serves every server instance.
const std::vector<CommandEditorRow>& CommandEditors()
{
    static const std::vector<CommandEditorRow> rows = {
        {TRV_CMD_ANALYZE, &TRV_HbkWebSrv::EditCommandSize, &TRV_HbkWebSrv::SaveCommandSize,
         &TRV_HbkWebSrv::EditCommandOptionsSize, &TRV_HbkWebSrv::SaveCommandOptionsSize},
        {TRV_CMD_CLASSIFY, &TRV_HbkWebSrv::EditCommandCls, &TRV_HbkWebSrv::SaveCommandCls,
         &TRV_HbkWebSrv::EditCommandOptionsCls, &TRV_HbkWebSrv::SaveCommandOptionsCls},
        {TRV_CMD_DUPLICATES, &TRV_HbkWebSrv::EditCommandDup, &TRV_HbkWebSrv::SaveCommandDup,
         &TRV_HbkWebSrv::EditCommandOptionsDup, &TRV_HbkWebSrv::SaveCommandOptionsDup},
        {TRV_CMD_SEARCH, &TRV_HbkWebSrv::EditCommandSearch, &TRV_HbkWebSrv::SaveCommandSearch, nullptr, nullptr},
    };
    return rows;
}

// Returns a pointer into the static table, valid for as long as the program runs, or null for a
// type without a row. HasCommandEditor and RouteCommandEditor both ask here, so they cannot
// disagree on which types have an editor.
const CommandEditorRow* FindEditor(uint32_t type)
{
    for (const CommandEditorRow& row : CommandEditors())
        if (row.Type == type)
            return &row;
    return nullptr;
}

// A name a command can take: printable, not "." or "..", without a path
// separator; the same check for a new command and a renamed one.
bool IsUsableName(const char* name)
{
    // Both checks must accept the name. Callers test for an empty name first, so that case gets
    // its own message.
    return TRV_Command::IsValidCommandName(name) && TRV_HbkIsSafeName(name);
}

}  // namespace

int TRV_HbkWebSrv::HasCommandEditor(uint32_t type) const
{
    return FindEditor(type) ? 1 : 0;
}

// Serves both halves of the form: a POST checks the input and adds the command, and any other
// method writes the form. A refused input writes a message and returns 1, while 0 means that the
// page could not be opened.
int TRV_HbkWebSrv::AddCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        const char* title = "Add Analysis or File Management Command";
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        page.AddString("<div style='margin-top: 100px;' class='caption'>%s</div>", title);
        page.AddString("<form method='POST' action='add_command?sid=%s'>", sid.c_str());
        // The POST half checks this token through ValidatePostToken, so a form written without it
        // would be turned away.
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command'>");
        page.AddString("<tr><td style='padding-top: 10px'>Command Name:</td>");
        page.AddString("<td style='padding-top: 10px'><input type='text' class='command_entry' name='command_name' "
                       "maxlength='%u'></td></tr>",
                       130u);
        page.AddString("<tr><td>Command Type:</td>");
        page.AddString("<td><select class='command_select' name='command_type'>");
        for (uint32_t type : TRV_WebAddableTypes())
            page.AddString("<option value='%" PRIu32 "'>%s</option>", type,
                           TRV_FormatHtmlString(TRV_HbkGetCommandTypeDescr(type)).c_str());
        page.AddString("</select></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Add", "Cancel", ("status?sid=" + sid).c_str());
        return 1;
    }
    // The token is checked before any posted field is read or any state is touched.
    if (!ValidatePostToken(webData, ""))
        return 1;
    std::string name;
    webData->Request->GetPostField("command_name", &name);
    // The form's limit of 130 binds only the browser, so the length is limited again here, in
    // bytes: a name of 300 bytes keeps its first 259. The checks below then judge the text exactly
    // as it will be stored.
    if (name.size() > 259)
        name.resize(259);
    if (name.empty()) {
        AddInfoMessage(webData, 200, 1, "Please, enter the command name.");
        return 1;
    }
    if (!IsUsableName(name.c_str())) {
        AddInfoMessage(webData, 200, 1, "The command name contains one or more special characters.");
        return 1;
    }
    std::string typeText;
    uint64_t type = 0;
    if (!webData->Request->GetPostField("command_type", &typeText)) {
        AddErrorMessage(webData, 200, 1, "Cannot access command type post data field.");
        return 1;
    }
    // The number is parsed into 64 bits with UINT32_MAX as its limit, so the narrowing cast in the
    // AddCommand call below does not change it.
    if (!TRV_ParseUnsigned(typeText.c_str(), UINT32_MAX, &type)) {
        AddErrorMessage(webData, 200, 1, "Cannot add command");
        return 1;
    }
    // Declared outside the locked block because the log line after it needs the new id.
    uint32_t id = 0;
    {
        // The existence test and the addition share one lock. Were it released between them, two
        // posts of the same name could both pass the test. An early return inside the block
        // releases it through the guard.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        if (list->IsCommandExists(name.c_str())) {
            AddInfoMessage(webData, 200, 1, "%s - command already exists.", TRV_FormatHtmlString(name.c_str()).c_str());
            return 1;
        }
        if (!list->AddCommand(name.c_str(), static_cast<uint32_t>(type), &id, 1)) {
            AddErrorMessage(webData, 200, 1, "Cannot add command");
            return 1;
        }
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Add Command - %s (Id=%lu, Type=%lu)", name.c_str(), static_cast<unsigned long>(id),
               static_cast<unsigned long>(type));
    // The redirect follows a successful POST, so reloading the status page does not submit the
    // form again.
    return page.RedirectTo(("status?sid=" + sid).c_str());
}

// The common body of EditCommand and EditCommandOptions. The command's type picks the row, options
// picks the pair of handlers, and the method picks one of the pair: a POST to edit_command_options
// for a TRV_CMD_CLASSIFY command runs SaveCommandOptionsCls. The handler's result is passed back
// unchanged.
int TRV_HbkWebSrv::RouteCommandEditor(tagTRV_HTTP_WEB_DATA* webData, int options)
{
    uint32_t id = 0;
    // The handler receives a pointer to this local object, so it must not keep that pointer after
    // it returns.
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    const uint32_t method = webData->Request->GetMethod();
    // A method other than GET or POST ends here with no page. The command id has been checked by
    // then, so a bad id is reported for every method.
    if (method != TRV_HTTP_GET && method != TRV_HTTP_POST)
        return 1;
    const CommandEditorRow* row = FindEditor(info.GetType());
    if (!row) {
        AddErrorMessage(webData, 200, 1, "Unsupported command type - %lu", static_cast<unsigned long>(info.GetType()));
        return 1;
    }
    EditorHandler handler = options ? (method == TRV_HTTP_GET ? row->EditOptions : row->SaveOptions)
                                    : (method == TRV_HTTP_GET ? row->Edit : row->Save);
    // Reached with null for the options of a TRV_CMD_SEARCH command, whose row has an editor page
    // but no options pair.
    if (!handler)
        return 1;
    return (this->*handler)(webData, &info);
}

int TRV_HbkWebSrv::EditCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    return RouteCommandEditor(webData, 0);
}

int TRV_HbkWebSrv::EditCommandOptions(tagTRV_HTTP_WEB_DATA* webData)
{
    return RouteCommandEditor(webData, 1);
}

// Returns 1 when the request has been refused and answered, so the caller must stop there, and 0
// when it may go on. The decision rests on the page name alone: a new page that must be refused in
// read-only mode has to be added to the list.
int TRV_HbkWebSrv::RefusedInReadOnlyMode(tagTRV_HTTP_WEB_DATA* webData, const char* pageName)
{
    // The pages whose post changes the server's commands, settings or
    // reports, or acts on files (a duplicates removal).
    static const char* const kChanging[] = {
        "add_command", "edit_command", "edit_command_options", "rename_command", "delete_command",
        "edit_command_rules", "add_command_rule", "edit_command_rule", "delete_command_rule", "server_options",
        "setup_ports", "setup_login", "setup_smtp", "setup_odbc", "set_oem_info", "delete_report",
        "delete_reports", "execute_dup_removal_actions"};
    // Requests other than POST pass, so the forms can still be opened in read-only mode and only
    // their submission is refused.
    if (!pageName || webData->Request->GetMethod() != TRV_HTTP_POST || !m_Config->GetReadOnlyMode())
        return 0;
    for (const char* changing : kChanging) {
        // The comparison is exact and case-sensitive, so the entries must be spelled just as the
        // caller passes the page name.
        if (strcmp(changing, pageName) == 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Web %s: the server is in read-only mode: its commands, jobs, users, "
                                        "monitors, reports and settings cannot be changed", pageName);
            AddErrorMessage(webData, 200, 1, "The server is in read-only mode: nothing it stores can be changed.");
            return 1;
        }
    }
    return 0;
}

// Looks the command up by id for both the form and its POST, then uses the name found there as the
// key of the rename. The id stays the same, which is why the form's address carries it and not the
// old name.
int TRV_HbkWebSrv::RenameCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Rename Command"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<div style='margin-top: 100px;' class='caption'>Rename Command</div>");
        page.AddString("<form method='POST' action='rename_command?sid=%s&cid=%" PRIu32 "'>", sid.c_str(), info.GetId());
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='rename_command'>");
        page.AddString("<tr><td>Rename Command:</td>");
        // The current name is escaped because it lands inside a quoted attribute, where a quote in
        // the name would otherwise end the value early.
        page.AddString("<td><input type='text' class='command_name' name='command_name' maxlength='%u' "
                       "value='%s'></td></tr>",
                       130u, TRV_FormatHtmlString(info.GetName()).c_str());
        page.AddString("</table>");
        page.AddString("<input type=submit value='Save'>");
        AddBackButton(webData, "Cancel");
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    std::string name;
    webData->Request->GetPostField("command_name", &name);
    if (name.size() > 259)
        name.resize(259);
    if (name.empty()) {
        AddInfoMessage(webData, 200, 1, "Enter a new command name.");
        return 1;
    }
    if (!IsUsableName(name.c_str())) {
        AddInfoMessage(webData, 200, 1, "The command name contains one or more special characters.");
        return 1;
    }
    const std::string back = "status?sid=" + sid;
    {
        // The clash test, the rename and the save run under one lock, so no other holder of it can
        // take the name in between or save a half-made change.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* other = nullptr;
        // Finding the command itself is not a clash, hence the id test. If command 7 is named A,
        // posting A finds id 7 and goes on, while posting the name of command 9 is refused.
        if (m_UserConfig->GetCommandList()->GetCommandInfo(name.c_str(), &other) && other &&
            other->GetId() != info.GetId()) {
            AddInfoMessage(webData, 200, 1, "The specified command name is already in use.");
            return 1;
        }
        // An unchanged name is a success with nothing to do, so neither the list nor the
        // configuration file is touched.
        if (name == info.GetName())
            return page.RedirectTo(back.c_str());
        if (!m_UserConfig->GetCommandList()->RenameCommand(info.GetName(), name.c_str())) {
            AddInfoMessage(webData, 200, 1, "The command cannot be renamed.");
            return 1;
        }
        TRV_REPORT(TRV_LEVEL_INFO, "%s - Command Renamed To - %s", info.GetName(), name.c_str());
        if (!m_UserConfig->SaveConfig()) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::RenameCommand: cannot save product configuration file.");
            return 1;
        }
    }
    return page.RedirectTo(back.c_str());
}

// Removes the command's task first and the command second. The running check comes ahead of the
// method test, so a running command does not even get the confirmation page.
int TRV_HbkWebSrv::DeleteCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    // One text for both running checks, so the user sees the same message whichever of them stops
    // the request.
    static const char* const kRunning = "The command is running. Stop the command and try again.";
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task) && IsRunningTaskStatus(task->GetStatus())) {
        AddErrorMessage(webData, 200, 1, "%s", kRunning);
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        char shortName[260] = {};
        // Only the displayed name is shortened, and before it is escaped. The form identifies the
        // command by its id.
        TRV_BuildShortName(info.GetName(), 40, shortName, sizeof(shortName));
        if (!page.OpenPage("Delete Command"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='delete_command?sid=%s&cid=%" PRIu32 "'>", sid.c_str(), info.GetId());
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: "
                       "normal;'>");
        page.AddString("<p><b>Delete Command</b> - %s</p>", TRV_FormatHtmlString(shortName).c_str());
        page.AddString("<p>Are you sure you would like to delete the command?</p>");
        page.AddString("</div>");
        page.AddString("<input type=submit value='Yes'>");
        AddBackButton(webData, "No");
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // The task is looked up afresh and its status tested again just before the deletion, because
    // it may have started or gone since the first check.
    task.Reset(nullptr);
    // A command without a task skips this block and goes straight to its own deletion.
    if (FindCommandTask(info.GetTaskId(), &task)) {
        if (IsRunningTaskStatus(task->GetStatus())) {
            AddErrorMessage(webData, 200, 1, "%s", kRunning);
            return 1;
        }
        // If the task cannot be deleted, the command stays too, so no task is left behind without
        // its command.
        if (!m_TaskManager->DeleteTask(task->GetTaskId())) {
            AddErrorMessage(webData, 200, 1, "Cannot Delete Task - %ld", static_cast<long>(task->GetTaskId()));
            return 1;
        }
    }
    // Written before the deletion is tried, so the line alone does not prove that the command is
    // gone.
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Command: %s (CmdId=%lu)", info.GetName(), static_cast<unsigned long>(info.GetId()));
    {
        // The lock covers the deletion and the save together, and it is not held during the task
        // work above.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!m_UserConfig->GetCommandList()->DeleteCommand(info.GetName()))
            return 0;
        if (!m_UserConfig->SaveConfig()) {
            AddErrorMessage(webData, 200, 1, "Error saving product configuration file.");
            return 1;
        }
    }
    return page.RedirectTo(("status?sid=" + sid).c_str());
}
