// The status page, one command's page, their XML feeds, and the pages that
// start and stop commands and show or save a command's errors.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskRef.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "service/TRV_HarbrookCtrl.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Shared by the page that lists the errors and the one that saves them, so both refuse a running
// command in the same words.
constexpr const char* kRunningErrors = "The command is running: its errors can be listed once it has ended.";

// Maps a task status to its small icon. Statuses 0 and 24 share the error icon, 17 and 22 the
// warning icon, and a status not listed gets the "ask" icon, so the result is never null. The
// strings are literals, so the pointer may be kept in the command state without owning it.
const char* IconOf(uint32_t status)
{
    switch (status) {
    case 0:
    case 24:
        return "resources/error_16px.png";
    case 1:
        return "resources/ready_16px.png";
    case 10:
        return "resources/idle_16px.png";
    case 11:
        return "resources/active_16px.gif";
    case 14:
        return "resources/pending_16px.png";
    case 17:
    case 22:
        return "resources/warning_16px.png";
    default:
        return "resources/ask_16px.png";
    }
}

// Turns a byte count into display text through a local buffer and returns a copy, so the result
// can be used several times within one statement.
std::string SizeText(uint64_t bytes)
{
    char text[64] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

// The result is plain text, not markup. Callers shorten first and escape afterwards; the other way
// round, the cut could fall in the middle of an entity such as "&amp;" and leave a broken piece of
// it on the page.
std::string ShortName(const char* name, uint32_t length)
{
    char text[520] = {};
    TRV_BuildShortName(name, length, text, sizeof(text));
    return text;
}

// The saved commands in list order (copies taken under the lock).
std::vector<TRV_CommandInfo> CommandsOf(TRV_HbkConfigUser* userConfig, uint32_t* stamp)
{
    // The lock is a plain mutex and is let go when this function returns. Callers therefore work
    // on the copies and may take the same lock again, as StartAllCommands does for each row; doing
    // that with the lock still held would block the thread for good. A command changed or deleted
    // after the copy still appears as it was.
    std::vector<TRV_CommandInfo> commands;
    std::lock_guard<std::mutex> guard(userConfig->GetLock());
    TRV_CommandList* list = userConfig->GetCommandList();
    // A list node without an item is passed over, so the number of copies can be smaller than the
    // number of nodes.
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        if (node->m_Item)
            commands.push_back(*node->m_Item);
    // The stamp is read under the same lock as the copies, so it belongs to exactly this state of
    // the list. Callers with no use for it pass null.
    if (stamp)
        *stamp = list->GetCommandsStatus();
    return commands;
}

}  // namespace

// Fills the state that the status page, the command page and both feeds show, so that they agree
// with each other. A command whose task is still known is described by that task; any other is
// described by what the command itself and its stored report remember. The return value is 1 in
// both cases.
int TRV_HbkWebSrv::GetCommandState(const TRV_CommandInfo* info, tagTRV_HBK_COMMAND_STATE* state)
{
    TRV_StrnCpy(state->StatusText, "NA", sizeof(state->StatusText));
    TRV_TaskRef task;
    if (FindCommandTask(info->GetTaskId(), &task)) {
        state->TaskId = task->GetTaskId();
        state->Status = task->GetStatus();
        // Active decides whether the status page offers the start or the stop control for the
        // command.
        state->Active = IsRunningTaskStatus(state->Status) ? 1 : 0;
        TRV_StrnCpy(state->StatusText, task->GetShortRepStatusString(), sizeof(state->StatusText));
        state->LeftOut = task->GetLeftOutText();
        // A task read back after a restart: what its end counted.
        state->Files = task->GetTotalFiles();
        state->Space = task->GetTotalSpace();
        state->Errors = task->GetErrorCount();
        // While the task has a process manager, its counters replace the totals just read from the
        // task. The error count is replaced only if the manager has a log; otherwise the task's
        // own count stands.
        if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
            state->Files = manager->GetTotalFiles();
            state->Space = manager->GetTotalSpace();
            if (TRV_ProcessLog* log = manager->GetProcessLog())
                state->Errors = log->GetErrorCount();
        }
    } else {
        // Without its task (deleted, or gone with a restart of the server)
        // a command shows how its last run ended, as the desktop client
        // does; one never run is idle.
        const uint32_t last = info->GetLastStatus();
        // There is no task to point to, so the feed sends TRV_NO_ID as "tid", and the state is not
        // active whatever the last status was.
        state->TaskId = TRV_NO_ID;
        state->Status = last;
        state->Active = 0;
        state->Errors = 0;
        // Status 10 is answered here with a fixed word. Any other last status is put into words by
        // the static function of TRV_Task, which needs no task object and takes the warnings of
        // that run into account.
        TRV_StrnCpy(state->StatusText,
                    last == 10 ? "Idle" : TRV_Task::GetShortRepStatusString(last, info->GetLastWarnings()),
                    sizeof(state->StatusText));
        state->Files = static_cast<uint32_t>(info->GetTotalFiles());
        state->Space = info->GetTotalSpace();
        // When the command has a report that the index still knows, the totals of that report
        // replace the ones kept with the command. Without such an entry the command's own totals
        // stay.
        if (info->GetReportId() != TRV_NO_ID) {
            // The entry is a pointer into the report index, so it is read only while this guard is
            // held and is not kept after the block.
            std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
            TRV_HbkReportInfo* entry = nullptr;
            if (m_ReportManager->GetReportIndex()->GetReportInfo(info->GetReportId(), &entry) && entry) {
                state->Files = static_cast<uint32_t>(entry->GetTotalFiles());
                state->Space = entry->GetTotalSpace();
            }
        }
    }
    state->IconStatus = state->Status;
    state->Icon = IconOf(state->IconStatus);
    return 1;
}

// Works with and without a login. Without a valid session the table is still shown, but the
// command names are not links, the tools column stays empty and the only button is Login.
int TRV_HbkWebSrv::StatusPage(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpPage& page = webData->Reply->Page;
    // The script and the body attribute are set before OpenPage, as on the command page, so that
    // they are known when the page is opened.
    page.AddScript("resources/commands.js", "text/javascript");
    page.SetBodyTags("data-onload='scheduleCommandsUpdate'");
    if (!page.OpenPage(nullptr))
        return 0;
    AddPageHeader(webData);
    // Both parts are needed: the session must be marked valid and its id must not be empty,
    // because that id goes into every link below.
    const bool session = webData->SessionValid == 1 && webData->SessionId[0];
    const std::string sid = session ? Sid(webData) : std::string("NA");
    uint32_t stamp = 0;
    const std::vector<TRV_CommandInfo> commands = CommandsOf(m_UserConfig, &stamp);
    // The caption carries the stamp of the list as "cstatus". CommandsFeed sends the same value
    // under the same name, so a page already open can be compared with the current list.
    page.AddString("<div style='margin-top: 100px;' class='caption' id='commands_status' cstatus='%" PRIu32
                   "' sid='%s'>%s Status</div>",
                   stamp, sid.c_str(), TRV_FormatHtmlString(m_Config->GetProductName()).c_str());
    if (commands.empty()) {
        page.AddString("<div class='info_message' style='margin-top: 20px; margin-bottom: 20px;'>%s</div>",
                       "No analysis or file management commands configured.");
    } else {
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='commands_header'>");
        page.AddString("<tr><th style='padding: 0px;' width=28></th><th>Command</th><th width=100>Status</th><th "
                       "width=100>Files</th><th width=100>Disk Space</th><th width=80>Errors</th><th "
                       "width=80>Tools</th></tr>");
        page.AddString("</table>");
        page.AddString("<div class='commands'>");
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='commands' id='commands_table'>");
        // RowClass takes the number of rows along with the index, which is why the count is
        // settled before the first row is written.
        const uint32_t count = static_cast<uint32_t>(commands.size());
        for (uint32_t index = 0; index < count; ++index) {
            const TRV_CommandInfo& info = commands[index];
            tagTRV_HBK_COMMAND_STATE state;
            GetCommandState(&info, &state);
            // Only the first row carries the column widths; the rows after it follow them.
            const bool first = index == 0;
            const std::string shortName = TRV_FormatHtmlString(ShortName(info.GetName(), 40).c_str());
            // The name is already escaped here, so the link below and the plain cell insert it
            // without escaping it a second time.
            std::string nameCell = shortName;
            if (session) {
                char link[700];
                snprintf(link, sizeof(link), "<a href='command?sid=%s&cid=%" PRIu32 "'>%s</a>", sid.c_str(),
                         info.GetId(), shortName.c_str());
                nameCell = link;
            }
            page.AddString("<tr cid='%" PRIu32 "' class='%s'><td style='text-align: center;'%s><img align=top "
                           "src='%s'></td><td>%s</td><td%s>%s</td><td%s>%" PRIu32 "</td><td%s>%s</td><td%s>%" PRIu32
                           "</td><td%s>",
                           info.GetId(), RowClass(index, count), first ? " width=28" : "", state.Icon,
                           nameCell.c_str(), first ? " width=100" : "",
                           TRV_FormatHtmlString(state.StatusText).c_str(), first ? " width=100" : "", state.Files,
                           first ? " width=100" : "", SizeText(state.Space).c_str(), first ? " width=80" : "",
                           state.Errors, first ? " width=64" : "");
            if (session) {
                // Start and stop change state: small forms that post.
                char address[200];
                char markup[300];
                char id[40];
                // Gives for example "start_command?sid=...&cid=7" for an idle command with id 7.
                // The address and the markup are used only in the start case; the stop link below
                // writes its own.
                snprintf(address, sizeof(address), "%s_command?sid=%s&cid=%" PRIu32,
                         state.Active ? "stop" : "start", sid.c_str(), info.GetId());
                snprintf(markup, sizeof(markup), "<img title='Start/Stop Command' align=top src='resources/%s_16px.png'>",
                         state.Active ? "stop" : "start");
                // The id is the same for the start and the stop control, such as "ctrl_7", so the
                // control of a command is found under one name whatever its state.
                snprintf(id, sizeof(id), "ctrl_%" PRIu32, info.GetId());
                // Stop can be an ordinary link, because StopCommand answers a GET with a question
                // and its form does the posting. StartCommand does not start anything on a GET, so
                // the start control has to post from here.
                if (state.Active)
                    page.AddString("<a href='stop_command?sid=%s&cid=%" PRIu32 "' id='%s'><img title='Start/Stop "
                                   "Command' align=top src='resources/stop_16px.png'></a>",
                                   sid.c_str(), info.GetId(), id);
                else
                    AddPostLink(webData, address, markup, id);
                // The edit tool appears only for kinds that have an editor, while every command
                // can be deleted.
                if (HasCommandEditor(info.GetType()))
                    page.AddString("<a href='edit_command?sid=%s&cid=%" PRIu32 "'><img title='Edit Command' "
                                   "align=top src='resources/options_16px.png'></a>",
                                   sid.c_str(), info.GetId());
                page.AddString("<a href='delete_command?sid=%s&cid=%" PRIu32 "'><img title='Delete Command' "
                               "align=top src='resources/delete_16px.png'></a>",
                               sid.c_str(), info.GetId());
            }
            page.AddString("</td></tr>");
        }
        page.AddString("</table>");
        page.AddString("</div>");
    }
    page.AddString("<div class='toolbar'>");
    // This branch closes the toolbar and the page on its own and returns, so the buttons below can
    // rely on a real session id.
    if (!session) {
        AddButton(webData, "Login", "login");
        page.AddString("</div>");
        AddPageFooter(webData);
        return 1;
    }
    // Buttons of pages this build serves; the others are left out.
    static const struct {
        const char* Label;
        const char* Path;
        const char* Extra;
    } kButtons[] = {
        {"Analyze", "analyze", ""},         {"Classify", "classify", ""},
        {"Duplicates", "duplicates", ""},   {"Add Command", "add_command", ""},
        {"Schedule", "periodic_jobs", "&ref=status"}, {"Reports", "view_reports", ""},
        {"Start All", "start_all_commands", ""},      {"Stop All", "stop_all_commands", ""},
    };
    for (const auto& button : kButtons) {
        // The table may name a page that is not registered. Its button is skipped, so no button
        // leads to an address the server does not answer.
        if (!IsPageRegistered(button.Path))
            continue;
        // Extra is appended as it stands and so has to begin with "&" when it is not empty: the
        // Schedule entry becomes "periodic_jobs?sid=...&ref=status".
        const std::string address = std::string(button.Path) + "?sid=" + sid + button.Extra;
        AddButton(webData, button.Label, address.c_str());
    }
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Sends as XML what the status page shows, from the same copies and the same state function. With
// no commands it still sends the outer element, with a "ccount" of 0 and the current stamp.
int TRV_HbkWebSrv::CommandsFeed(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t stamp = 0;
    const std::vector<TRV_CommandInfo> commands = CommandsOf(m_UserConfig, &stamp);
    char line[512];
    snprintf(line, sizeof(line), "<commands stime='%s' ccount='%zu' cstatus='%" PRIu32 "'>", CurrentDateTime().c_str(),
             commands.size(), stamp);
    std::string xml = line;
    for (const TRV_CommandInfo& info : commands) {
        tagTRV_HBK_COMMAND_STATE state;
        GetCommandState(&info, &state);
        // Names and texts are escaped because they may hold quotes or angle brackets. Numbers and
        // the icon path, which is one of the fixed strings from IconOf, need no escaping. The
        // "leftout" attribute is written only when there is something to tell, so a reader must
        // accept that it is missing.
        xml += "<command id='" + std::to_string(info.GetId()) + "' name='" + TRV_FormatXmlString(info.GetName()) +
               "' tid='" + std::to_string(state.TaskId) + "' tstatus='" + std::to_string(state.Status) + "' icon='" +
               state.Icon + "' space='" + TRV_FormatXmlString(SizeText(state.Space).c_str()) + "' files='" +
               std::to_string(state.Files) + "' errors='" + std::to_string(state.Errors) + "'" +
               (state.LeftOut.empty() ? std::string() : " leftout='" + TRV_FormatXmlString(state.LeftOut.c_str()) + "'") +
               ">" + TRV_FormatXmlString(state.StatusText) + "</command>";
    }
    xml += "</commands>";
    return SendXml(webData, xml);
}

// Shows one command with its state and its controls. FindCommand takes the command from the
// request and gives back a copy in info, so the rest of the page does not touch the saved list.
int TRV_HbkWebSrv::CommandPage(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        // The id was set to 0 beforehand, so the message prints a defined number even if the
        // request had no usable one.
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    tagTRV_HBK_COMMAND_STATE state;
    GetCommandState(&info, &state);
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddScript("resources/command_status.js", "text/javascript");
    page.SetBodyTags("data-onload='scheduleCommandStatusUpdate'");
    if (!page.OpenPage(info.GetName()))
        return 0;
    AddPageHeader(webData);
    const std::string sid = Sid(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command_status'>");
    page.AddString("<tr><th>%s</th></tr>", TRV_FormatHtmlString(ShortName(info.GetName(), 40).c_str()).c_str());
    page.AddString("<tr><td>");
    // AddString takes a format, so the percent sign of the width is passed as a character argument
    // instead of being written in the text.
    page.AddString("<table id='command' border=0 padding=0 cellpadding=0 cellspacing=0 width=100%c "
                   "class='command_status_data' cid='%" PRIu32 "' sid='%s'>",
                   '%', info.GetId(), sid.c_str());
    page.AddString("<tr><td>");
    page.AddString("<table id='status' border=0 padding=0 cellpadding=0 cellspacing=0 width=100%c>", '%');
    // The ids of these cells name values that CommandStatusFeed sends too: text, files, space and
    // errors. Changing one of them here affects whatever looks the cell up by its id.
    page.AddString("<tr><td width=100>Status:</td><td id='status_text'>%s</td>",
                   TRV_FormatHtmlString(state.StatusText).c_str());
    page.AddString("<tr><td>Total Files:</td><td id='status_files'>%" PRIu32 "</td>", state.Files);
    page.AddString("<tr><td>Disk Space:</td><td id='status_space'>%s</td>", SizeText(state.Space).c_str());
    page.AddString("<tr><td>Errors:</td><td id='status_errors'>%" PRIu32 "</td>", state.Errors);
    if (!state.LeftOut.empty())
        page.AddString("<tr><td>Left Out:</td><td id='status_left_out'>%s</td>",
                       TRV_FormatHtmlString(state.LeftOut.c_str()).c_str());
    page.AddString("</table></td>");
    // Only statuses 11 and 14 have a large image of their own. Every other status, a failed one
    // included, shows the product image, so the text beside it is what tells them apart.
    page.AddString("<td width=100><center><img id='status_image' src='resources/%s'></center></td>",
                   state.Status == 11 ? "active_64px.gif" : state.Status == 14 ? "pending_64px.gif" : "harbrook_64px.png");
    page.AddString("</tr></table>");
    page.AddString("</td></tr></table>");
    page.AddString("<div class='toolbar'>");
    char address[200];
    // Start and Stop are both offered whatever the state is. A start of a command already at work
    // and a stop of one that is not running simply lead back to this page.
    snprintf(address, sizeof(address), "start_command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    AddPostLink(webData, address, "<span class='button'>Start</span>", "start");
    snprintf(address, sizeof(address), "stop_command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    AddButton(webData, "Stop", address);
    // Offered only where a page here shows the kind's results.
    if (TRV_OperationHas(info.GetType(), TRV_OP_HAS_RESULTS) &&
        TRV_OperationReportHas(info.GetType(), TRV_RK_WEB_PAGE) && IsPageRegistered("command_results")) {
        // The button needs all three: the kind gives results, its report has a web page, and the
        // results page is registered. If one is missing, the link would lead nowhere useful.
        snprintf(address, sizeof(address), "command_results?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
        AddButton(webData, "View Results", address);
    }
    snprintf(address, sizeof(address), "command_errors?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    AddButton(webData, "Errors", address);
    snprintf(address, sizeof(address), "status?sid=%s", sid.c_str());
    AddButton(webData, "Close", address);
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// The state of one command as a single XML element. Unlike the pages, it builds no message for an
// unknown command and returns 0, so a reader of the feed gets no HTML in place of XML.
int TRV_HbkWebSrv::CommandStatusFeed(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info))
        return 0;
    tagTRV_HBK_COMMAND_STATE state;
    GetCommandState(&info, &state);
    const std::string xml = "<command cid='" + std::to_string(info.GetId()) + "' stime='" + CurrentDateTime() +
                            "' tstatus='" + std::to_string(state.Status) + "' files='" + std::to_string(state.Files) +
                            "' space='" + TRV_FormatXmlString(SizeText(state.Space).c_str()) + "' errors='" +
                            std::to_string(state.Errors) + "'" +
                            (state.LeftOut.empty() ? std::string()
                                                   : " leftout='" + TRV_FormatXmlString(state.LeftOut.c_str()) + "'") +
                            ">" + TRV_FormatXmlString(state.StatusText) + "</command>";
    return SendXml(webData, xml);
}

// The checks run from the harmless to the binding: find the command, require a POST, validate the
// token, see whether it is already at work, and only then start it. Nothing is changed before the
// token has been accepted.
int TRV_HbkWebSrv::StartCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    const std::string sid = Sid(webData);
    const std::string back = "status?sid=" + sid;
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "TRV_SizeWebSrv::StartCommand: Invalid command ID - %lu",
                        static_cast<unsigned long>(id));
        return 1;
    }
    char commandPage[200];
    snprintf(commandPage, sizeof(commandPage), "command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    // A start changes state: a POST with the session's token only.
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        AddMessage(webData, 200, "info_message", commandPage, "%s",
                   "Start the command with the Start button of its page.");
        return 1;
    }
    // When the token is refused, the request ends here with 1 and the command is left alone.
    if (!ValidatePostToken(webData, ""))
        return 1;
    TRV_TaskRef task;
    // A second click or a reloaded POST must not start the command again, so a task at status 11
    // or 12 only sends the browser to the command page. Any other status goes on to the start.
    if (FindCommandTask(info.GetTaskId(), &task) && (task->GetStatus() == 11 || task->GetStatus() == 12))
        return webData->Reply->Page.RedirectTo(commandPage);
    std::string reason;
    // The start mode 1 is the value that the form of StartAllCommands offers as parallel
    // execution.
    if (!StartSavedCommand(info.GetName(), 1, &reason)) {
        // The name and the reason are escaped on their own and joined by the format. With a reason
        // the text reads "Cannot Start Command - Backup: disk not found"; without one the colon is
        // left out as well.
        AddMessage(webData, 200, "error_message", back.c_str(), "Cannot Start Command - %s%s%s",
                   TRV_FormatHtmlString(info.GetName()).c_str(), reason.empty() ? "" : ": ",
                   TRV_FormatHtmlString(reason.c_str()).c_str());
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s - Start Command", info.GetName());
    // The redirect makes the browser load the command page by GET, so reloading that page does not
    // post the start again.
    return webData->Reply->Page.RedirectTo(commandPage);
}

// Starts a saved command by name through the task manager and returns nonzero unless the outcome
// is Failed. For the length of the call it listens to the messages reported on this thread, which
// is how it learns the reason of a refusal. A caller that does not need the reason may pass null.
int TRV_HbkWebSrv::StartSavedCommand(const char* name, uint32_t startMode, std::string* reason)
{
    // The reason of a refusal is the last error the start reported on this
    // thread; a tap already set still sees every message.
    std::string last;
    // Declared before the tap is set because the lambda holds it by reference: the value is filled
    // in by the assignment and is then used for every message that follows.
    TRV_ReportSink previous;
    previous = TRV_SetThreadReportTap([&](const tagTRV_REPORT_MESSAGE& message) {
        // Each further error overwrites the one before. If a start reports "Cannot open input" and
        // then "Cannot start task", the second is returned. Messages below the error level, or
        // without text, leave the reason as it is.
        if (message.Level >= TRV_LEVEL_ERROR && message.Text)
            last = message.Text;
        if (previous)
            previous(message);
    });
    uint32_t taskId = 0;
    const int started =
        m_TaskManager->StartSavedCommand(
            name,
            [&](uint32_t* made) {
                // The task manager gets this callback to do the actual start, and the callback
                // passes on the place where the id of the new task is to be written.
                return m_Ctrl->ExecuteCommandByName(name, nullptr, nullptr, startMode, TRV_NO_ID, made);
            },
            &taskId) != TRV_TaskManager::SavedStart::Failed;
    // The earlier tap has to be put back before this function returns. The lambda refers to the
    // local variables last and previous, and a message reported later on this thread would
    // otherwise reach them after they are gone.
    TRV_SetThreadReportTap(previous);
    // After a successful start the reason is cleared, even if errors were reported on the way, so
    // callers can take a text in it as belonging to a refusal.
    if (reason)
        *reason = started ? std::string() : last;
    return started;
}

// Stops one running command in two steps: a GET shows a question, and the form in it posts back to
// the same address with the token. Only that POST stops the task.
int TRV_HbkWebSrv::StopCommand(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    const std::string sid = Sid(webData);
    char commandPage[200];
    snprintf(commandPage, sizeof(commandPage), "command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    TRV_TaskRef task;
    // This test comes before the method is looked at, so it covers both steps. If the task ends
    // while the question is still on the screen, answering Yes just leads back to the command page
    // without an error.
    if (!FindCommandTask(info.GetTaskId(), &task) || !IsRunningTaskStatus(task->GetStatus()))
        return webData->Reply->Page.RedirectTo(commandPage);
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Stop Command"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='stop_command?sid=%s&cid=%" PRIu32 "'>", sid.c_str(), info.GetId());
        // ValidatePostToken checks this field when the form comes back; without it the Yes button
        // would be refused.
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: "
                       "normal;'>");
        page.AddString("<p><b>Operation In Progress!</b></p>");
        page.AddString("<p>Are you sure you would like to stop the operation?</p>");
        page.AddString("</div>");
        page.AddString("<input type=submit value='Yes'>");
        AddBackButton(webData, "No");
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // The stop is asked for by the id of the task found above, not by the command, so it concerns
    // the run that was just seen as active.
    if (!m_TaskManager->StopTask(task->GetTaskId())) {
        AddErrorMessage(webData, 200, 1, "Cannot Stop Task: %lu", static_cast<unsigned long>(task->GetTaskId()));
        return 1;
    }
    return page.RedirectTo(commandPage);
}

// A GET lists the commands with a check box each, and the POST starts the chosen ones. Both steps
// take a fresh copy of the commands, so the list may have changed between them; ids that have gone
// in the meantime are passed over.
int TRV_HbkWebSrv::StartAllCommands(tagTRV_HTTP_WEB_DATA* webData)
{
    const std::vector<TRV_CommandInfo> commands = CommandsOf(m_UserConfig, nullptr);
    if (commands.empty()) {
        AddInfoMessage(webData, 200, 1, "No user-defined commands configured.");
        return 1;
    }
    const std::string sid = Sid(webData);
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Start All Commands"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='start_all_commands?sid=%s'>", sid.c_str());
        AddTokenField(webData);
        page.AddString("<div style='margin-top: 100px;' class='caption'>Select Commands to Start</div>");
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='start_commands'>");
        page.AddString("<tr><th style='padding: 0px;' width=28></th><th width='320px;'>Command</th><th>Input "
                       "Directories</th></tr>");
        const uint32_t count = static_cast<uint32_t>(commands.size());
        for (uint32_t index = 0; index < count; ++index) {
            const TRV_CommandInfo& info = commands[index];
            // "NA" stays in the column when the command cannot be loaded. The row is shown all the
            // same and the command can still be chosen.
            char inputs[260] = "NA";
            TRV_Command command(m_UserConfig);
            {
                // The lock covers only the loading of one command and the building of its
                // description, and is free again before the row is written. Others can thus use
                // the configuration between two rows.
                std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
                if (m_UserConfig->GetCommandList()->LoadCommand(&info, &command))
                    TRV_CommandInfo::BuildInputsDescription(command.GetInputDirs(), command.GetInputFiles(), inputs,
                                                            sizeof(inputs));
            }
            // All boxes share the field name "cid", so the form sends one value for each box that
            // is checked. The boxes start out checked: sending the form untouched starts every
            // command listed.
            page.AddString("<tr class='%s'><td style='text-align: center;'><input type='checkbox' class='senable' "
                           "name='cid' value='%" PRIu32 "' checked></td><td>%s</td><td>%s</td></tr>",
                           RowClass(index, count), info.GetId(),
                           TRV_FormatHtmlString(ShortName(info.GetName(), 40).c_str()).c_str(),
                           TRV_FormatHtmlString(ShortName(inputs, 40).c_str()).c_str());
        }
        page.AddString("</table>");
        page.AddString("<div class='toolbar'>");
        page.AddString("<input type=submit value='Start'>");
        page.AddString("<select name='start_mode'>");
        // These values are what the POST reads back as the start mode; 0 is also the mode used
        // when the field is missing.
        page.AddString("<option value='%u'>Execute Commands Sequentially</option>", 0u);
        page.AddString("<option value='%u'>Execute Commands in Parallel</option>", 1u);
        page.AddString("</select>");
        CloseFormToolbar(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // A missing or unreadable mode keeps 0, which is sequential execution. The limit of 1 given to
    // the parser matches the two options of the form, so a posted "2" is not taken over.
    uint32_t startMode = 0;
    std::string text;
    uint64_t number = 0;
    if (webData->Request->GetPostField("start_mode", &text) && TRV_ParseUnsigned(text.c_str(), 1, &number))
        startMode = static_cast<uint32_t>(number);
    std::vector<uint32_t> ids;
    // Values that are not numbers in the 32-bit range are dropped without a message. If none is
    // left, the user is asked to select a command.
    for (const std::string& value : webData->Request->GetPostValues("cid"))
        if (TRV_ParseUnsigned(value.c_str(), UINT32_MAX, &number))
            ids.push_back(static_cast<uint32_t>(number));
    if (ids.empty()) {
        AddInfoMessage(webData, 200, 1, "Select at least one command to execute.");
        return 1;
    }
    const std::string back = "status?sid=" + sid;
    // Each command is started on its own: one refused (read-only mode
    // refuses those that change files) keeps none of the others back, and
    // the page then tells every refusal.
    std::string refusals;
    // The commands are started in the order in which their ids were posted, which for the form
    // above is the order of the list.
    for (uint32_t id : ids) {
        // The pointer leads into the local copies, which are not changed in this loop, so it stays
        // valid for the rest of the round.
        const TRV_CommandInfo* info = nullptr;
        for (const TRV_CommandInfo& candidate : commands)
            if (candidate.GetId() == id)
                info = &candidate;
        // An id that matches no saved command is skipped silently, so only commands that exist can
        // appear among the refusals.
        if (!info)
            continue;
        TRV_TaskRef task;
        // A command already at status 11 or 12 is left running. It counts neither as a new start
        // nor as a refusal.
        if (FindCommandTask(info->GetTaskId(), &task) && (task->GetStatus() == 11 || task->GetStatus() == 12))
            continue;
        std::string reason;
        if (!StartSavedCommand(info->GetName(), startMode, &reason)) {
            // Each name and reason is escaped before it is added, because the finished text
            // contains real "<br>" marks and can no longer be escaped as a whole. Two refusals
            // give two lines with one "<br>" between them and none at the start.
            refusals += std::string(refusals.empty() ? "" : "<br>") + "Cannot Start Command - " +
                        TRV_FormatHtmlString(info->GetName()) + (reason.empty() ? "" : ": ") +
                        TRV_FormatHtmlString(reason.c_str());
            continue;
        }
        TRV_REPORT(TRV_LEVEL_INFO, "%s - Start Command", info->GetName());
    }
    if (!refusals.empty()) {
        // The text goes in as an argument of "%s", since a command name may hold a percent sign
        // that must not be read as part of a format. Commands that did start keep running,
        // although the page shows only the refusals.
        AddMessage(webData, 200, "error_message", back.c_str(), "%s", refusals.c_str());
        return 1;
    }
    return page.RedirectTo(back.c_str());
}

// Follows the same two steps as StopCommand, a question on GET and the action on a POST with a
// valid token. Without any saved command it only says so and never reaches the stop.
int TRV_HbkWebSrv::StopAllCommands(tagTRV_HTTP_WEB_DATA* webData)
{
    if (CommandsOf(m_UserConfig, nullptr).empty()) {
        AddInfoMessage(webData, 200, 1, "No user-defined commands configured.");
        return 1;
    }
    const std::string sid = Sid(webData);
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Stop All Commands"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='stop_all_commands?sid=%s'>", sid.c_str());
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: "
                       "normal;'>");
        page.AddString("<p><b>Warning</b>: All running commands will be canceled.</p>");
        page.AddString("<p>Are you sure you would like to stop all commands?</p>");
        page.AddString("</div>");
        CloseFormPage(webData, "Yes", "No");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // This goes to the task manager as a whole and not command by command. No result is looked at,
    // so the page returns to the status table, where the state of each command can be seen.
    m_TaskManager->StopAllTasks();
    return page.RedirectTo(("status?sid=" + sid).c_str());
}

// Lists the errors of the command's current task. They come from the process log of that task, so
// a command whose task or process manager is gone has nothing to list, even if its last run had
// errors.
int TRV_HbkWebSrv::CommandErrors(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    const std::string sid = Sid(webData);
    char back[200];
    snprintf(back, sizeof(back), "command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    // The task reference is declared at function level so that it is held as long as the log,
    // which is reached through the task, is being read.
    TRV_TaskRef task;
    TRV_ProcessLog* log = nullptr;
    if (FindCommandTask(info.GetTaskId(), &task) && task->GetProcessManager())
        log = task->GetProcessManager()->GetProcessLog();
    // No task, no manager, no log and no errors all end in the same message. Past this point the
    // log is not null, and that is possible only if the task was found, so the task can be used
    // below without another test.
    if (!log || log->GetErrorCount() == 0) {
        AddMessage(webData, 200, "info_message", back, "No process errors to display.");
        return 1;
    }
    // The workers add to the log while the task runs: it is read once they
    // have ended.
    if (IsRunningTaskStatus(task->GetStatus())) {
        AddMessage(webData, 200, "info_message", back, "%s", kRunningErrors);
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Process Errors"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<div style='margin-top: 100px;' class='caption'>%s</div>", "Process Errors");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='errors_header'>");
    page.AddString("<tr><th style='padding: 0px;' width=28></th><th width='100'>Date</th><th width='80'>Time</th><th "
                   "width=350>Description</th><th>Name</th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='errors'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='errors'>");
    // Holds copies of what one log entry says, so the table is written from plain values and not
    // from the list itself.
    struct Row {
        uint64_t Time;
        std::string Name;
        std::string Description;
    };
    std::vector<Row> rows;
    for (auto* node = log->GetOperationList()->GetHead(); node; node = node->m_Next)
        rows.push_back(Row{node->m_Item->GetAbsTime(), node->m_Item->GetName(), node->m_Item->GetDescription()});
    // The entries are gathered first because RowClass needs the total number of rows while the
    // first one is being written.
    const uint32_t count = static_cast<uint32_t>(rows.size());
    for (uint32_t index = 0; index < count; ++index) {
        const Row& row = rows[index];
        char date[64] = {};
        char time[64] = {};
        // One time stamp is split into two texts, a date in the format chosen for the user's
        // reports and a time, to fill two columns.
        TRV_FormatAbsTimeEx2(row.Time, m_UserConfig->GetReportsDateFormat(), "-", date, sizeof(date), time,
                             sizeof(time));
        const bool first = index == 0;
        // Descriptions and names are escaped, since a file name may hold characters such as "&"
        // that have a meaning in HTML. The date and time come from the formatter and go in as they
        // are.
        page.AddString("<tr class='%s'><td style='text-align: center;'%s><img align=top "
                       "src='resources/error_16px.png'></td><td%s>%s</td><td%s>%s</td><td%s>%s</td><td>%s</td></tr>",
                       RowClass(index, count, "mr"), first ? " width=28" : "", first ? " width=100" : "", date,
                       first ? " width=80" : "", time, first ? " width=350" : "",
                       TRV_FormatHtmlString(row.Description.c_str()).c_str(),
                       TRV_FormatHtmlString(row.Name.c_str()).c_str());
    }
    page.AddString("</table>");
    page.AddString("</div>");
    page.AddString("<div class='toolbar'>");
    char address[200];
    // Save leads to a page of its own that finds the log again from the command id; nothing of the
    // list shown here is sent along.
    snprintf(address, sizeof(address), "save_command_errors?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    AddButton(webData, "Save", address);
    AddButton(webData, "Close", back);
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Writes the error log to a text file and answers with a link to it. It can be requested without
// going through the list of errors, so it repeats the checks of CommandErrors in the same order:
// command, log, errors, and no running task.
int TRV_HbkWebSrv::SaveCommandErrors(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    const std::string sid = Sid(webData);
    char back[200];
    snprintf(back, sizeof(back), "command?sid=%s&cid=%" PRIu32, sid.c_str(), info.GetId());
    TRV_TaskRef task;
    TRV_ProcessLog* log = nullptr;
    if (FindCommandTask(info.GetTaskId(), &task) && task->GetProcessManager())
        log = task->GetProcessManager()->GetProcessLog();
    // As in CommandErrors, passing this test means that the task was found, so its status can be
    // read next.
    if (!log || log->GetErrorCount() == 0) {
        AddMessage(webData, 200, "info_message", back, "No process errors to save.");
        return 1;
    }
    if (IsRunningTaskStatus(task->GetStatus())) {
        AddMessage(webData, 200, "info_message", back, "%s", kRunningErrors);
        return 1;
    }
    // Each request writes a file of its own, so two users never overwrite
    // each other's list.
    std::string fileName;
    const std::string path = MakeGeneratedFile("errors", &fileName);
    // An empty path means that no file could be set up; the test comes first, so saving is not
    // tried without a path. Both failures give the same message.
    if (path.empty() || !log->SaveTextReport(path.c_str())) {
        AddErrorMessage(webData, 200, 1, "Cannot save process errors log file.");
        return 1;
    }
    // The link uses the bare file name under "resources/", not the path on the server, and carries
    // the session id with it.
    const std::string link = "resources/" + fileName + "?sid=" + sid;
    AddMessage(webData, 200, "info_message", back, "Download the errors log file: <a href='%s'>%s</a>",
               TRV_FormatHtmlString(link.c_str()).c_str(), TRV_FormatHtmlString(fileName.c_str()).c_str());
    return 1;
}
