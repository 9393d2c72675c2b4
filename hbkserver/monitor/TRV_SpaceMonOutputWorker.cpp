/*
 * Carries out fired monitor actions on its own thread: it takes a task from the controller's
 * output queue, sends the mail the action asks for, then starts its command, and hands the task
 * back to be deleted. A mail tied to an analysis task first waits for that task, compares the last
 * two analysis reports and carries the differences as a list and a PDF. Long waits are cut into
 * short steps so that the stop event is noticed. Within the mail path, 0 means stopped or failed,
 * while 1 also covers cases where no mail was due.
 */
#include "monitor/TRV_SpaceMonOutputWorker.h"

#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "monitor/TRV_SpaceMonOutputTask.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "process/TRV_CommandLine.h"
#include "process/TRV_Process.h"
#include "reportdocs/TRV_SizeChangeManager.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "reportdocs/TRV_SizeChangeReportHtml.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "service/TRV_HarbrookCtrl.h"
#include "settings/actions/TRV_ActionMail.h"
#include "size/TRV_SizeReport.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr uint32_t kOutputIdle = 10;
constexpr uint32_t kOutputRunning = 11;
constexpr uint32_t kOutputFailed = 0;
// Longest single wait on the queue, a child process or the stop event, and so roughly how long a
// stop request can go unnoticed in those waits.
constexpr uint32_t kOutputStep = 100;
constexpr uint32_t kOutputFormatText = 1;
constexpr uint32_t kOutputDateCode = 3;  // YYYY-MM-DD
constexpr uint32_t kOutputFormatPdf = 6;
constexpr uint32_t kOutputMaxHtmlChanges = 1000;

// Null becomes an empty string, so optional names and field values can be passed straight in.
std::string OutputHtml(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

// The current local date and time as "YYYY-MM-DD" and "HH:MM:SS".
void OutputCurrentDateTime(std::string* date, std::string* time)
{
    char dateText[64] = {};
    char timeText[64] = {};
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), kOutputDateCode, "-", dateText, sizeof(dateText), timeText, sizeof(timeText));
    *date = dateText;
    *time = timeText;
}

// Task states after which an analysis task will not change any more, and
// those of a task still on its way.
bool OutputIsActive(uint32_t status)
{
    // Any other status, including one not known here, ends the wait for an analysis.
    return status == 10 || status == 11 || status == 12 || status == 14;
}

}  // namespace

TRV_SpaceMonOutputWorker::TRV_SpaceMonOutputWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                   TRV_SpaceMonCtrl* controller)
    : m_Config(config), m_UserConfig(userConfig), m_Controller(controller), m_ProcessStatus(kOutputIdle)
{
    // Only the user configuration is required. The configuration and the controller may be null,
    // and the methods below test them before they call into them.
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && userConfig ? 1 : 0);
}

TRV_SpaceMonOutputWorker::~TRV_SpaceMonOutputWorker()
{
    StopAll();
}

int TRV_SpaceMonOutputWorker::StartProcess()
{
    // Only an idle worker can start. After a failed start the status is 0, not idle, so StopAll
    // has to run before the next attempt.
    if (m_ProcessStatus.load() != kOutputIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::StartProcess: already running.");
        return 0;
    }
    // Set before the thread is started, so a caller that sees the new thread also sees the running
    // status.
    m_ProcessStatus.store(kOutputRunning);
    uint32_t error = 0;
    if (!Lock("TRV_SpaceMonOutputWorker::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::StartProcess: Cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus.store(kOutputFailed);
        return 0;
    }
    return 1;
}

int TRV_SpaceMonOutputWorker::StopAll()
{
    // The thread has to be finished before the status returns to idle, since idle is what permits
    // a new start.
    Unlock(__FILE__);
    m_ProcessStatus.store(kOutputIdle);
    return 1;
}

uint32_t TRV_SpaceMonOutputWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    if (stop->Wait(0) == 1 || !m_Controller)
        return 0;
    auto* queue = m_Controller->GetOutputQueue();
    while (stop->Wait(0) != 1) {
        TRV_SpaceMonOutputTask* task = nullptr;
        if (!queue->PopItem(&task, kOutputStep) || !task)
            continue;
        // The result is not used: a task that failed is not queued again. It goes back to the
        // controller either way, because CompleteOutputTask deletes and counts it, and it must not
        // be touched after that call.
        ProcessOutputTask(task);
        m_Controller->CompleteOutputTask(task);
    }
    return 0;
}

int TRV_SpaceMonOutputWorker::ProcessOutputTask(TRV_SpaceMonOutputTask* task)
{
    TRV_SpaceMon* monitor = task->GetMonitor();
    TRV_SpaceMonAction* action = nullptr;
    // The action is looked up by id in the task's own copy of the monitor, so the pointer is good
    // for as long as the task lives, even if the live list is edited meanwhile.
    if (!monitor->GetAction(task->GetActionId(), &action) || !action) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::ProcessOutputTask: invalid action id - %lu",
                   static_cast<unsigned long>(task->GetActionId()));
        return 0;
    }
    // Mail comes first and its result is ignored, so a failed mail does not hold back the command.
    // A mail that waits for an analysis does delay it, however.
    if (action->GetSendEmail())
        SendNotification(monitor, action);
    if (!action->GetExecuteCommand())
        return 1;
    // For the three known types the return value says that the command was handed on, not that it
    // succeeded.
    switch (action->GetCommandType()) {
    case TRV_SPACEMON_CMD_ANALYZE:
        if (m_Controller)
            m_Controller->ExecuteDefaultCommand(monitor, action);
        return 1;
    case TRV_SPACEMON_CMD_SAVED:
        if (m_Controller)
            m_Controller->ExecuteCustomCommand(monitor, action);
        return 1;
    case TRV_SPACEMON_CMD_USER:
        // For this type the command name holds a whole command line, not the name of a saved
        // command.
        ExecuteActionCommand(action->GetCommandName());
        return 1;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::ProcessOutputTask: invalid command type - %lu",
                   static_cast<unsigned long>(action->GetCommandType()));
        return 0;
    }
}

int TRV_SpaceMonOutputWorker::ExecuteActionCommand(const char* commandLine)
{
    std::vector<std::string> words;
    // An empty line, one that cannot be split and one that yields no words all end in the same
    // message.
    if (!commandLine || !*commandLine || !TRV_SplitCommandLine(commandLine, &words) || words.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::ExecuteActionCommand: command name is missing");
        return 0;
    }
    TRV_Process process;
    uint32_t error = 0;
    if (!process.Execute(words, nullptr, 0, &error)) {
        char text[TRV_MAX_PATH] = {};
        TRV_GetErrorDescr(error, text, sizeof(text));
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute user command (%s) - %s", text, commandLine);
        return 0;
    }
    TRV_Event* stop = GetStopEvent();
    // Waits for the command to end, so this worker takes no other task until then. Each time-out
    // is a chance to see the stop event, which terminates the process and returns 0. The exit code
    // is not examined: 1 means that the wait ended, not that the command did its work.
    while (process.Wait(kOutputStep) == TRV_WAIT_TIMEOUT) {
        if (stop && stop->Wait(0) == 1) {
            process.Terminate();
            return 0;
        }
    }
    return 1;
}

// Returns 1 when the notification may go on and 0 when the worker is being stopped. There is no
// overall time limit: the wait lasts as long as the task stays in an active state.
int TRV_SpaceMonOutputWorker::WaitForAnalysisTask(uint32_t taskId)
{
    TRV_HarbrookCtrl* controller = m_Controller ? m_Controller->GetController() : nullptr;
    // Without a server controller there is no task manager to ask, hence nothing to wait for.
    if (!controller)
        return 1;
    TRV_Event* stop = GetStopEvent();
    for (;;) {
        // The task is looked up anew in each round, so that one removed in the meantime is
        // noticed.
        TRV_TaskRef task;
        // A task that is gone, failed or aborted ends the wait too: the
        // notification then goes without the delta.
        if (!controller->GetTaskManager()->GetTask(taskId, &task) || !task || !OutputIsActive(task->GetStatus()))
            return 1;
        // The pause between two looks is spent on the stop event, so a stop ends it at once
        // instead of after the full step.
        if (stop && stop->Wait(kOutputStep) == 1)
            return 0;
    }
}

int TRV_SpaceMonOutputWorker::BuildSummary(const TRV_SpaceMon* monitor, const char* hostName, TRV_ConfigObj* summary)
{
    std::string date;
    std::string time;
    OutputCurrentDateTime(&date, &time);
    char total[64] = {};
    char free[64] = {};
    char percent[64] = {};
    // The figures come from the monitor copy and so show the disk as it was when the action fired,
    // whereas date and time are those of writing the mail.
    TRV_FormatSize(monitor->GetTotalDiskSpace(), total, sizeof(total));
    TRV_FormatSize(monitor->GetFreeDiskSpace(), free, sizeof(free));
    TRV_FormatPercent(monitor->GetFreeSpacePercent(), percent, sizeof(percent));
    // The two "Free Space:" rows: the names are not checked for repeats.
    const std::pair<const char*, std::string> rows[] = {
        {"Date:", date},
        {"Time:", time},
        {"Host Name:", hostName ? hostName : ""},
        {"Disk Monitor:", monitor->GetName()},
        {"Monitor Path:", monitor->GetPath()},
        {"Report Label:", monitor->GetAnalyzeReportLabel()},
        {"Total Space:", total},
        {"Free Space:", free},
        {"Free Space:", percent},
    };
    // The order of the rows is the order in the mail, as both body builders walk the fields by
    // index.
    for (const auto& [name, value] : rows) {
        if (!summary->AddField(name, value.c_str(), 0))
            return 0;
    }
    return 1;
}

int TRV_SpaceMonOutputWorker::SendNotification(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action)
{
    // Mail switched off, globally or for this action, is no failure.
    if (!m_UserConfig->GetEnableEmail() || !action->GetSendEmail())
        return 1;
    TRV_HarbrookCtrl* controller = m_Controller ? m_Controller->GetController() : nullptr;
    // Stays empty unless an analysis task belongs to the action. The later steps then find a
    // change count of 0 and leave out both the change list and the attachment.
    TRV_SizeChangeReport changes(m_Config, m_UserConfig, controller ? controller->GetParams() : nullptr);
    if (action->GetAnalyzeTaskId() != TRV_NO_ID) {
        // The wait has to come before the delta report, which looks for the report that this
        // analysis produces.
        if (!WaitForAnalysisTask(action->GetAnalyzeTaskId()))
            return 0;
        // Three outcomes: -1 (stopped or compare failed) ends with 0, 0 (a report could not be
        // loaded) ends with 1, both without a mail, and 1 goes on, with or without changes.
        const int delta = BuildDeltaReport(monitor, &changes);
        if (delta < 0)
            return 0;
        if (delta == 0)
            return 1;
    }

    char host[TRV_MAX_PATH] = {};
    // A host name that cannot be read is left empty rather than stopping the mail.
    if (!TRV_GetHostName(host, sizeof(host)))
        host[0] = '\0';
    char upper[TRV_MAX_PATH] = {};
    TRV_StrCopyToUpper(host, upper, sizeof(upper));
    // For host "nas01" and monitor "Data Monitor" the title is "NAS01 - Data Monitor
    // Notification". The subject has the product name between the two.
    const std::string title = TRV_FormatString("%s - %s Notification", upper, monitor->GetName());
    const std::string subject = TRV_FormatString("%s - %s - %s Notification", upper,
                                                 m_Config ? m_Config->GetProductName() : "", monitor->GetName());
    const char* address = action->GetEmailAddress();
    if (!address || !*address) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::SendNotification: no e-mail address specified");
        return 1;
    }
    TRV_ConfigObj summary("Summary", nullptr);
    if (!BuildSummary(monitor, upper, &summary))
        return 0;
    char trigger[TRV_MAX_PATH] = {};
    action->BuildTriggerDescription(trigger, sizeof(trigger));
    TRV_StringList body;
    // The body format chosen here and the format given to SendMail both come from GetEmailFormat
    // and have to agree, or the text would be sent as the wrong type.
    if (!BuildNotification(&summary, &changes, title.c_str(), trigger, action->GetEmailFormat(),
                           action->GetRepStatus(), &body))
        return 0;
    // Every format other than 1 is reduced to 0, matching BuildNotification, which writes HTML for
    // all of them.
    return SendMail(address, subject.c_str(), &body, action->GetEmailFormat() == kOutputFormatText ? kOutputFormatText : 0,
                    &changes);
}

// Returns 1 when the mail can go on, 0 when a report cannot be loaded and -1 when the compare
// fails or the worker is stopped. With no controller, or without two usable reports, it returns 1
// and leaves the change report untouched.
int TRV_SpaceMonOutputWorker::BuildDeltaReport(const TRV_SpaceMon* monitor, TRV_SizeChangeReport* changes)
{
    TRV_HarbrookCtrl* controller = m_Controller ? m_Controller->GetController() : nullptr;
    if (!controller)
        return 1;
    TRV_HbkReportManager* manager = controller->GetReportManager();
    struct Found {
        uint32_t Id;
        uint64_t Time;
    };
    std::vector<Found> found;
    {
        // The index entries are only read under the manager's lock. Ids and times are copied out,
        // so the slow loading and comparing below can run without the lock and without pointers
        // into the index.
        std::lock_guard<std::recursive_mutex> guard(manager->GetLock());
        TRV_List<TRV_HbkReportInfo*> reports;
        // Megabytes to bytes: 100 becomes 104857600. The cast comes before the product because
        // 4096 MB is 4294967296 bytes, one more than 32 bits can hold.
        const uint64_t threshold = static_cast<uint64_t>(monitor->GetAnalyzeDeltaThreshold()) * 1048576ULL;
        manager->GetReportIndex()->FindLastDeltaReports(monitor->GetAnalyzeCommandId(), 2, threshold, &reports);
        for (auto* node = reports.GetHead(); node; node = node->m_Next) {
            if (node->m_Item)
                found.push_back({node->m_Item->GetReportId(), node->m_Item->GetAbsTime()});
        }
    }
    // A comparison needs exactly two reports; the first analysis of a monitor, for example, has
    // nothing to be compared with.
    if (found.size() != 2)
        return 1;
    TRV_SizeReport older(m_Config, m_UserConfig, controller->GetParams());
    TRV_SizeReport newer(m_Config, m_UserConfig, controller->GetParams());
    // The search result is taken as newest first, so entry 1 is the older report and entry 0 the
    // newer. Swapping them would turn growth into shrinkage.
    const std::pair<const Found*, TRV_SizeReport*> loads[] = {{&found[1], &older}, {&found[0], &newer}};
    for (const auto& [entry, report] : loads) {
        char time[64] = {};
        TRV_FormatAbsTime(entry->Time, time, sizeof(time));
        TRV_REPORT(TRV_LEVEL_INFO, "Loading disk space monitor analysis report - %s (%u)", time, entry->Id);
        if (!manager->LoadReport(entry->Id, report, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::SendNotification: cannot load monitor analysis report - %lu",
                       static_cast<unsigned long>(entry->Id));
            return 0;
        }
    }
    TRV_SizeChangeManager compare(m_Config, m_UserConfig, controller->GetParams(), nullptr);
    uint32_t error = 0;
    // The stop event is tested once more after the compare, so that a stop arriving during it
    // counts even when DoCompare reports success.
    if (!compare.DoCompare(&older, &newer, changes, GetStopEvent(), &error) || GetStopEvent()->Wait(0) == 1)
        return -1;
    TRV_REPORT(TRV_LEVEL_INFO, "Disk space usage delta report includes %lu changes",
               static_cast<unsigned long>(changes->GetChangeCount()));
    return 1;
}

int TRV_SpaceMonOutputWorker::SendMail(const char* address, const char* subject, const TRV_StringList* body,
                                       uint32_t format, TRV_SizeChangeReport* changes)
{
    // The delta report travels as a PDF made in a directory of our own
    // (mode 0700, unpredictable name), removed once the mail is sent.
    std::string directory;
    std::string attachment;
    // Without changes no directory is made, the attachment name stays empty and the mail goes out
    // with its body alone.
    if (changes && changes->GetChangeCount() > 0) {
        char made[TRV_MAX_PATH] = {};
        if (!TRV_MakeTempDir("harbrook_spacemon_", made, sizeof(made))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::SendNotification: cannot get temp directory");
            return 0;
        }
        directory = made;
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        TRV_GetCurrentDate(&date);
        TRV_GetCurrentTime(&time);
        // The precision pads with zeros, so month 3 is written as 03 and the date and time parts
        // keep a fixed width.
        attachment = TRV_FormatString("%s/disk_usage_delta_report_%.4ld%.2ld%.2ld_%.2ld%.2ld%.2ld.pdf", made,
                                      static_cast<long>(date.Year), static_cast<long>(date.Month),
                                      static_cast<long>(date.Day), static_cast<long>(time.Hour),
                                      static_cast<long>(time.Minute), static_cast<long>(time.Second));
        if (!changes->SaveReport(kOutputFormatPdf, attachment.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonOutputWorker::SendNotification: cannot save delta report file");
            // A failed save may have left a partial file. It is deleted before the directory that
            // holds it.
            TRV_DeleteFile(attachment.c_str());
            TRV_RemoveDirectory(directory.c_str());
            return 0;
        }
    }
    uint32_t step = 0;
    uint32_t error = 0;
    // The step tells how far the sending got; below it separates a failed connection from the
    // other failures.
    const int sent = TRV_SendActionMail(m_UserConfig, address, subject, body, format,
                                        attachment.empty() ? nullptr : attachment.c_str(), kOutputFormatPdf, &step,
                                        &error);
    // Cleaning up before the result is looked at covers success and failure alike. It relies on
    // the attachment having been read by the time the send call returns.
    if (!attachment.empty()) {
        TRV_DeleteFile(attachment.c_str());
        TRV_RemoveDirectory(directory.c_str());
    }
    if (!sent) {
        if (step == TRV_ACTION_MAIL_CONNECT)
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the specified SMTP server.");
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", address);
        // Follows either of the two messages above, whatever the step was.
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    return 1;
}

int TRV_SpaceMonOutputWorker::BuildNotification(const TRV_ConfigObj* summary, TRV_SizeChangeReport* changes,
                                                const char* title, const char* trigger, uint32_t format,
                                                uint32_t severity, TRV_StringList* lines)
{
    // Only format 1 is plain text; any other value, including an unknown one, gives HTML.
    if (format == kOutputFormatText)
        return BuildNotificationText(summary, changes, title, trigger, severity, lines);
    return BuildNotificationHtml(summary, changes, title, trigger, severity, lines);
}

// The change report and the severity are not used here: a text mail shows the changes only through
// the attached PDF.
int TRV_SpaceMonOutputWorker::BuildNotificationText(const TRV_ConfigObj* summary, TRV_SizeChangeReport*,
                                                    const char* title, const char* trigger, uint32_t,
                                                    TRV_StringList* lines)
{
    // Title and trigger each get an empty line after them, which sets them apart from the rows.
    if (!lines->AddString(title) || !lines->AddString("") || !lines->AddString(trigger) || !lines->AddString(""))
        return 0;
    for (uint32_t i = 0; i < summary->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched fails the whole body, while one with a null value is
        // written as an empty value.
        if (!summary->GetFieldByIndex(i, &field) || !field)
            return 0;
        if (!lines->AddStringEx("%s %s", field->GetName(), field->GetValue() ? field->GetValue() : ""))
            return 0;
    }
    return 1;
}

// Builds the page from top to bottom: header, caption, trigger box, summary table, change list if
// there is one, and closing elements. The class names used here have to match the style rules
// written by AddHtmlHeader.
int TRV_SpaceMonOutputWorker::BuildNotificationHtml(const TRV_ConfigObj* summary, TRV_SizeChangeReport* changes,
                                                    const char* title, const char* trigger, uint32_t severity,
                                                    TRV_StringList* lines)
{
    if (!AddHtmlHeader(title, lines))
        return 0;
    // Names, paths and trigger texts can contain ampersands or angle brackets, so each is escaped
    // before it goes into the page.
    lines->AddStringEx("<div class='caption'>%s</div>", OutputHtml(title).c_str());
    // Only the error severity gets the error box; every other value is shown as a warning.
    lines->AddStringEx("<table class='%s'><tr><td><center>%s</center></td></tr></table>",
                       severity == TRV_SPACEMON_REP_ERROR ? "error" : "warning", OutputHtml(trigger).c_str());
    lines->AddString("<table class='summary' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>");
    const uint32_t count = summary->GetFieldCount();
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        if (!summary->GetFieldByIndex(i, &field) || !field)
            return 0;
        // Extra space at the two ends of the table: with nine rows, row 0 gets it above, row 8
        // below and the rest none. A single row would count as the first and get it above only.
        const char* style = "";
        if (i == 0)
            style = " style='padding-top: 10px;'";
        else if (i + 1 == count)
            style = " style='padding-bottom: 10px;'";
        lines->AddStringEx("<tr><td%s>%s</td><td%s>%s</td></tr>", style, OutputHtml(field->GetName()).c_str(), style,
                           OutputHtml(field->GetValue()).c_str());
    }
    lines->AddString("</table>");
    // The rows are appended to the same line list, with kOutputMaxHtmlChanges handed over as the
    // limit so that a large delta does not swell the mail body.
    if (changes && changes->GetChangeCount() > 0) {
        TRV_HarbrookCtrl* controller = m_Controller ? m_Controller->GetController() : nullptr;
        TRV_SizeChangeReportHtml writer(m_Config, m_UserConfig, controller ? controller->GetParams() : nullptr);
        if (!writer.SaveChangeList(changes, lines, kOutputMaxHtmlChanges))
            return 0;
    }
    return AddHtmlTailer(lines);
}

// Writes everything up to the opened center element, which AddHtmlTailer closes together with the
// body and the page. The two therefore have to be used as a pair.
int TRV_SpaceMonOutputWorker::AddHtmlHeader(const char* title, TRV_StringList* lines)
{
    // These lines are written as they stand, without escaping. They start inside the style element
    // opened just before the loop, close it and the head, open the body and leave the header
    // table's row open for the two cells added afterwards.
    static const char* const kStyle[] = {
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "td { font-size: 12px; }",
        "th { font-size: 12px; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 10px;}",
        "table.error { width: 420px; font-size: 1em; font-weight: bold; color: #C05030; border: 1px solid #F0A080; "
        "background: #ffd8b0; margin: 10px; padding: 10px; }",
        "table.warning { width: 420px; font-size: 1em; font-weight: bold; color: #D05030; border: 1px solid #ffB080; "
        "background: #ffe0d0; margin: 10px; padding: 10px; }",
        "table.summary { width: 420px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
        "table.changes { width: 1024px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.changes th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.changes td { padding: 2px 10px; color: #202020; text-align: left; }",
        "tr.fr td { padding-top:\t8px; }",
        "tr.lr td { padding-bottom: 8px; }",
        "tr.flr td { padding-top: 8px; padding-bottom: 8px; }",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "div.warning { text-align: center; border-bottom: 1px solid #c0c0c0; color: #403020; background: #fff8d8; "
        "padding: 10px; }",
        "</style>",
        "</head>",
        "<body>",
        "<div class='header'>",
        "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>",
    };
    // The chain stops at the first line that cannot be added. Its order matters, since the last
    // line opens the style element that the table above continues.
    if (!lines->AddString("<!DOCTYPE html>") || !lines->AddString("<html>") || !lines->AddString("<head>") ||
        !lines->AddStringEx("<title>%s</title>", OutputHtml(title).c_str()) ||
        !lines->AddString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") ||
        !lines->AddString("<style type=\"text/css\">"))
        return 0;
    for (const char* line : kStyle) {
        if (!lines->AddString(line))
            return 0;
    }
    // Without a configuration the product type is 0 and the link target is empty, but the cell is
    // still written.
    const uint32_t productType = m_Config ? m_Config->GetProductType() : 0;
    if (!lines->AddStringEx("<td>Generated By: <a href='%s'>%s v%s</a></td>",
                            OutputHtml(m_Config ? m_Config->GetProductUrl() : "").c_str(),
                            OutputHtml(TRV_HbkGetProductName(productType)).c_str(), TRV_HBK_PRODUCT_VERSION))
        return 0;
    std::string date;
    std::string time;
    // Taken separately from the date and time in the summary rows, so the two can differ by a
    // moment.
    OutputCurrentDateTime(&date, &time);
    if (!lines->AddStringEx("<td></td><td align=right>%s %s</td>", date.c_str(), time.c_str()))
        return 0;
    // Ends the row and the header block left open by the style table, then opens the centred part
    // that holds the content.
    return lines->AddString("</tr></table></div>") && lines->AddString("<center>");
}

int TRV_SpaceMonOutputWorker::AddHtmlTailer(TRV_StringList* lines)
{
    lines->AddString("</center>");
    lines->AddString("</body>");
    lines->AddString("</html>");
    return 1;
}
