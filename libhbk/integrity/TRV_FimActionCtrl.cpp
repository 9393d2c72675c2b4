/*
 * Turns the actions configured on an integrity operation into mails, log entries, commands and
 * saved reports once a verification has produced its report. ExecuteActions walks the list in
 * order, sends each action to its handler and counts failures instead of stopping at one. The
 * handlers for mail, files and the database build their output with a local TRV_FimReporter and
 * pass it to the caller's action controller. Report files take one more step first:
 * BuildReportFile resolves the destination and checks it before the export starts.
 */
#include "integrity/TRV_FimActionCtrl.h"

#include <cinttypes>
#include <cstring>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_SystemLog.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporter.h"
#include "process/TRV_CommandLine.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/TRV_FimOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_FimAction.h"
#include "text/TRV_MailHeader.h"

namespace {

// The report format of a report-file action.
struct SaveAction {
    uint32_t ActionType;
    uint32_t Format;
};

// Read in two directions: FindSaveFormat maps an action type to its format, and SaveReport accepts
// a format only if a row here has it. A new file format therefore needs its row here to pass both
// checks.
constexpr SaveAction kSaveActions[] = {
    {TRV_FIM_ACTION_REPORT_HTML, TRV_REPORT_FORMAT_HTML}, {TRV_FIM_ACTION_REPORT_TEXT, TRV_REPORT_FORMAT_TEXT},
    {TRV_FIM_ACTION_REPORT_CSV, TRV_REPORT_FORMAT_CSV},   {TRV_FIM_ACTION_REPORT_XML, TRV_REPORT_FORMAT_XML},
    {TRV_FIM_ACTION_REPORT_PDF, TRV_REPORT_FORMAT_PDF},
};

// Leaves *format untouched when no row matches, so the caller must go by the result and not by the
// value.
int FindSaveFormat(uint32_t actionType, uint32_t* format)
{
    for (const SaveAction& entry : kSaveActions) {
        if (entry.ActionType == actionType) {
            *format = entry.Format;
            return 1;
        }
    }
    return 0;
}

// The switch in ExecuteActions sends only the three event log types here, so the default branch
// stands for the plain message.
uint32_t EventLevel(uint32_t actionType)
{
    switch (actionType) {
    case TRV_FIM_ACTION_EVENT_LOG_ERROR:
        return TRV_LEVEL_ERROR;
    case TRV_FIM_ACTION_EVENT_LOG_WARNING:
        return TRV_LEVEL_WARNING;
    default:
        return TRV_LEVEL_INFO;
    }
}

// The canonical form of a path whose last component may not exist yet: its
// directory resolved, the name kept. 0 when the directory does not exist.
int CanonicalTarget(const char* path, std::string* canonical)
{
    char resolved[TRV_MAX_PATH];
    uint32_t error = 0;
    // An existing path, a directory included, is resolved whole; the split below is for a file
    // still to be created. With /data/reports linked to /srv/reports, a new /data/reports/a.html
    // becomes /srv/reports/a.html.
    if (TRV_GetCanonicalPath(path, resolved, sizeof(resolved), &error)) {
        *canonical = resolved;
        return 1;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetDirName(path, directory, sizeof(directory)) || !*directory ||
        !TRV_GetCanonicalPath(directory, resolved, sizeof(resolved), &error))
        return 0;
    // The kept name must be a real component: ".." would climb out of the directory that was just
    // resolved. When joining, the root already ends in a slash, so / and a.html give /a.html,
    // while /srv and a.html give /srv/a.html.
    const char* name = TRV_GetFileName(path);
    if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return 0;
    *canonical = std::string(resolved) + (strcmp(resolved, "/") == 0 ? "" : "/") + name;
    return 1;
}

}  // namespace

TRV_FimActionCtrl::TRV_FimActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

TRV_FimActionCtrl::~TRV_FimActionCtrl() = default;

int TRV_FimActionCtrl::ExecuteActions(const TRV_FimOperation* operation, TRV_FimReport* report, TRV_ActionCtrl* host,
                                      uint32_t* userCommands, uint32_t* failed)
{
    // Both counters are cleared before the first early return, so the caller finds no stale number
    // when the run is refused.
    if (userCommands)
        *userCommands = 0;
    if (failed)
        *failed = 0;
    if (!host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::ExecuteActions: action controller is not set");
        return 0;
    }
    if (!operation || !report)
        return 0;
    // Without a configuration the product type is 0. The event id follows from the type: 3 gives 3
    // * 200 + 2 = 602, and 0 gives 2.
    const uint32_t productType = m_Config ? m_Config->GetProductType() : 0;
    const char* source = TRV_HbkGetProductName(productType);
    const uint32_t eventId = productType * 200 + 2;
    // Read once, so that every action is judged by the same number of changed files.
    const uint32_t changed = report->GetChangedFiles();
    uint32_t started = 0;
    uint32_t failures = 0;
    for (auto* node = operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        const TRV_FimAction* action = node->m_Item;
        if (!TRV_FimActionList::ShouldRun(action, changed))
            continue;
        const uint32_t type = action->GetActionType();
        uint32_t format = 0;
        // Failure is the starting value: an unknown type or a command line that cannot be split
        // leaves the switch with 0 and is counted below like an action that ran and failed.
        int ok = 0;
        switch (type) {
        case TRV_FIM_ACTION_EMAIL_HTML:
        case TRV_FIM_ACTION_EMAIL_TEXT:
            ok = SendEmailNotification(report, action,
                                       type == TRV_FIM_ACTION_EMAIL_HTML ? TRV_ACTION_BODY_HTML : TRV_ACTION_BODY_TEXT,
                                       host);
            break;
        case TRV_FIM_ACTION_EVENT_LOG_ERROR:
        case TRV_FIM_ACTION_EVENT_LOG_WARNING:
        case TRV_FIM_ACTION_EVENT_LOG_MESSAGE:
            ok = TRV_SystemLog(source, eventId, EventLevel(type), action->GetActionValue());
            break;
        case TRV_FIM_ACTION_USER_CMD: {
            TRV_List<uint32_t> dirs;
            TRV_List<uint32_t> files;
            ok = host->ExecuteUserCommand(action->GetActionValue(), &dirs, &files, 0);
            // Saved commands alone are counted; a custom command that succeeds leaves
            // *userCommands as it is.
            if (ok)
                ++started;
            break;
        }
        case TRV_FIM_ACTION_CUSTOM_CMD: {
            std::vector<std::string> words;
            char reason[TRV_MAX_NAME] = "";
            // A line that splits without error but yields no words is refused too, since it names
            // no program to start.
            if (!TRV_SplitCommandLine(action->GetActionValue(), &words, reason, sizeof(reason)) || words.empty()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::ExecuteActions: invalid custom command - %s%s%s",
                           action->GetActionValue(), reason[0] ? " - " : "", reason);
                break;
            }
            ok = host->ExecuteCustomCommand(words);
            break;
        }
        case TRV_FIM_ACTION_REPORT_SQL:
            ok = SaveToDatabase(report, host);
            break;
        default:
            if (FindSaveFormat(type, &format))
                ok = SaveReport(report, format, action->GetActionValue(), host);
            else
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::ExecuteActions: Invalid action type - %ld",
                           static_cast<long>(type));
            break;
        }
        if (!ok) {
            ++failures;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::ExecuteActions: action failed - %s %s",
                       action->GetActionTypeName(), action->GetActionValue());
        }
    }
    if (userCommands)
        *userCommands = started;
    if (failed)
        *failed = failures;
    if (failures) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%" PRIu32 " integrity action%s failed", failures, failures == 1 ? "" : "s");
        return 0;
    }
    return 1;
}

int TRV_FimActionCtrl::SendEmailNotification(TRV_FimReport* report, const TRV_FimAction* action, uint32_t format,
                                             TRV_ActionCtrl* host)
{
    TRV_StringList body;
    TRV_FimReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxChange(TRV_FIM_NOTIFICATION_CHANGES);
    // The body is a local list that the export fills, so the reporter must be done before the list
    // is sent or goes out of scope.
    if (!reporter.StartExport(report, format, &body) || reporter.WaitDone() != TRV_HBK_REPORTER_DONE)
        return 0;
    // The temporary header text lives until the whole call ends, so its c_str() stays valid while
    // the host runs.
    if (!host->SendNotification(m_UserConfig, TRV_MailHeaderText(action->GetActionValue()).c_str(),
                                TRV_FIM_NOTIFICATION_SUBJECT, &body, format)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", action->GetActionValue());
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    return 1;
}

// Narrows the destination in steps: normalize it, resolve links, compare it with the resolved
// reports directory, then form the file name and ask the store guard. Both sides of the comparison
// are canonical; otherwise a link inside the directory that leads elsewhere would pass as inside.
int TRV_FimActionCtrl::BuildReportFile(uint32_t format, const char* destination, char* buffer, uint32_t size,
                                       int* generated)
{
    char reports[TRV_MAX_PATH];
    if (!m_UserConfig || !m_UserConfig->BuildReportsDirName(reports, sizeof(reports)))
        return 0;
    std::string root;
    if (!CanonicalTarget(reports, &root))
        return 0;
    char normalized[TRV_MAX_PATH] = "";
    if (destination && *destination && !TRV_NormalizePath(destination, normalized, sizeof(normalized), 1))
        normalized[0] = '\0';
    // An empty destination keeps the reports directory itself as the target, and the file name is
    // generated there.
    std::string target = root;
    if (*normalized && !CanonicalTarget(normalized, &target)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::SaveReport: the directory of the report file does not exist - %s",
                   normalized);
        return 0;
    }
    if (!TRV_IsPathInside(target.c_str(), root.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::SaveReport: report files are written only inside %s - %s",
                   root.c_str(), normalized);
        return 0;
    }
    // Gets the resolved target and not the text from the action, so the path that was checked is
    // the one the file name is built from.
    if (!TRV_HbkBuildReportFileName(format, TRV_FIM_REPORT_FILE_KIND, target.c_str(), generated, buffer, size))
        return 0;
    std::string refusal;
    // Asked last because the complete file name exists only now; a generated one is not known
    // earlier.
    if (!TRV_ReportStoreGuard(m_UserConfig).Allows(buffer, &refusal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", refusal.c_str());
        return 0;
    }
    return 1;
}

int TRV_FimActionCtrl::SaveReport(TRV_FimReport* report, uint32_t format, const char* destination,
                                  TRV_ActionCtrl* host)
{
    if (!host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::SaveReport: action controller is not set");
        return 0;
    }
    // This method can be called with a format that did not come through FindSaveFormat, so the
    // format is checked against the same table here.
    uint32_t known = 0;
    for (const SaveAction& entry : kSaveActions)
        known |= entry.Format == format ? 1u : 0u;
    if (!known) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionCtrl::SaveReport: invalid report format - %" PRIu32, format);
        return 0;
    }
    char file[TRV_MAX_PATH];
    int generated = 0;
    if (!BuildReportFile(format, destination, file, sizeof(file), &generated))
        return 0;
    TRV_FimReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    // Hands on whether the file name was generated or chosen by the action's value.
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(report, format, file))
        return 0;
    // The reporter is a local that dies on return, so this relies on the host following the export
    // to its end.
    return host->ExecuteAction(&reporter) ? 1 : 0;
}

int TRV_FimActionCtrl::SaveToDatabase(TRV_FimReport* report, TRV_ActionCtrl* host)
{
    // Declared before the reporter and therefore destroyed after it, which matters because the
    // reporter works on this connection.
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Params);
    if (!TRV_SqlOpenUserSource(&sql, m_UserConfig))
        return 0;
    uint32_t existing = 0;
    // A report already stored counts as success, so running the same action twice neither fails
    // nor adds a second copy.
    if (sql.IsReportExists(TRV_REPORT_TYPE_INTEGRITY, report->GetDate(), report->GetTime(), report->GetHostName(),
                           &existing))
        return 1;
    TRV_FimReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetManageReports(1);
    if (!reporter.StartProcess(&sql, report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE))
        return 0;
    return host->ExecuteAction(&reporter) ? 1 : 0;
}
