#include "tasks/TRV_CmpActionCtrl.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "process/TRV_CommandLine.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_CmpAction.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_MailHeader.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "reportstore/TRV_HbkReportFiles.h"

namespace {

constexpr uint32_t kCmpMailPoll = 200;

struct CmpSaveAction {
    uint32_t ActionType;
    uint32_t Format;
};
constexpr CmpSaveAction kCmpSaveActions[] = {
    {TRV_CMP_ACTION_REPORT_HTML, TRV_REPORT_FORMAT_HTML}, {TRV_CMP_ACTION_REPORT_TEXT, TRV_REPORT_FORMAT_TEXT},
    {TRV_CMP_ACTION_REPORT_CSV, TRV_REPORT_FORMAT_CSV},   {TRV_CMP_ACTION_REPORT_XML, TRV_REPORT_FORMAT_XML},
    {TRV_CMP_ACTION_REPORT_PDF, TRV_REPORT_FORMAT_PDF},
};

// The extension of a report format of the save actions; null for none.
const char* CmpExtension(uint32_t format)
{
    const char* extension = TRV_HbkGetReportFileExt(format);
    return *extension ? extension : nullptr;
}

}  // namespace

TRV_CmpActionCtrl::TRV_CmpActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    SetObjectValid(1);
}

TRV_CmpActionCtrl::~TRV_CmpActionCtrl() = default;

int TRV_CmpActionCtrl::ExecuteActions(TRV_CmpOperation* settings, TRV_CmpReport* report, TRV_ActionCtrl* host,
                                      uint32_t* userCommands)
{
    if (!host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpActionCtrl::ExecuteActions: action controller is not set");
        return 0;
    }
    if (!settings || !report)
        return 0;
    const uint32_t changes = report->GetTotalChanges();
    uint32_t started = 0;
    for (auto* node = settings->GetActionList()->GetHead(); node; node = node->m_Next) {
        const TRV_CmpAction* action = node->m_Item;
        if (!action->GetEnable() || changes < action->GetActionTrigger())
            continue;
        const uint32_t type = action->GetActionType();
        int ok = 0;
        switch (type) {
        case TRV_CMP_ACTION_EMAIL_HTML:
        case TRV_CMP_ACTION_EMAIL_TEXT:
            ok = SendEmailNotification(
                report, action, type == TRV_CMP_ACTION_EMAIL_HTML ? TRV_REPORT_FORMAT_HTML : TRV_REPORT_FORMAT_TEXT,
                host);
            break;
        case TRV_CMP_ACTION_USER_CMD: {
            TRV_List<uint32_t> dirs;
            TRV_List<uint32_t> files;
            ok = host->ExecuteUserCommand(action->GetActionValue(), &dirs, &files, 0);
            started += ok ? 1 : 0;
            break;
        }
        case TRV_CMP_ACTION_CUSTOM_CMD: {
            std::vector<std::string> words;
            char reason[TRV_MAX_NAME] = "";
            if (!TRV_SplitCommandLine(action->GetActionValue(), &words, reason, sizeof(reason)) || words.empty()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpActionCtrl::ExecuteActions: invalid custom command - %s%s%s",
                           action->GetActionValue(), reason[0] ? " - " : "", reason);
                break;
            }
            ok = host->ExecuteCustomCommand(words);
            break;
        }
        case TRV_CMP_ACTION_REPORT_SQL:
            ok = SaveToDatabase(report, host);
            break;
        default: {
            const CmpSaveAction* save = nullptr;
            for (const CmpSaveAction& entry : kCmpSaveActions)
                save = entry.ActionType == type ? &entry : save;
            if (!save) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpActionCtrl::ExecuteActions: Invalid action type - %ld",
                           static_cast<long>(type));
                return 0;
            }
            ok = SaveReport(report, save->Format, action->GetActionValue(), host);
            break;
        }
        }
        if (!ok)
            return 0;
    }
    if (userCommands)
        *userCommands = started;
    return 1;
}

int TRV_CmpActionCtrl::SendEmailNotification(TRV_CmpReport* report, const TRV_CmpAction* action, uint32_t format,
                                             TRV_ActionCtrl* host)
{
    TRV_StringList body;
    TRV_CmpReporter reporter(m_Config, m_UserConfig);
    const std::string subject =
        TRV_MailHeaderText(TRV_FormatString("Harbrook Compare Directories Notification - %s", report->GetCommandName()).c_str());
    reporter.SetMaxChange(TRV_CMP_NOTIFICATION_CHANGES);
    if (!reporter.StartExport(report, format, &body))
        return 0;
    while (reporter.GetProcessStatus() == TRV_HBK_REPORTER_RUNNING)
        reporter.Wait(kCmpMailPoll);
    if (reporter.WaitDone() != TRV_HBK_REPORTER_DONE)
        return 0;
    if (!host->SendNotification(m_UserConfig, TRV_MailHeaderText(action->GetActionValue()).c_str(), subject.c_str(),
                                &body, format)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", action->GetActionValue());
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    return 1;
}

int TRV_CmpActionCtrl::SaveReport(TRV_CmpReport* report, uint32_t format, const char* path, TRV_ActionCtrl* host)
{
    if (!host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpActionCtrl::SaveReport: action controller is not set");
        return 0;
    }
    const char* extension = CmpExtension(format);
    if (!extension) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpActionCtrl::ActionSaveReport: invalid report type - %ld",
                   static_cast<long>(format));
        return 0;
    }
    char normal[TRV_MAX_PATH] = {};
    const std::string given = host->GetReportTarget(path);
    if (!given.empty())
        TRV_NormalizePath(given.c_str(), normal, sizeof(normal), 1);
    std::string directory;
    int manage = 0;
    if (!*normal) {
        char home[TRV_MAX_PATH] = {};
        if (!TRV_GetUserDir(home, sizeof(home)) || !*home)
            TRV_GetSystemDisk(home, sizeof(home));
        directory = home;
        manage = 1;
    } else if (TRV_IsPathExists(normal)) {
        directory = normal;
        manage = 1;
    }
    std::string target = normal;
    if (manage) {
        tagTRV_DATE_TIME now{};
        TRV_GetCurrentDate(&now.Date);
        TRV_GetCurrentTime(&now.Time);
        char stamp[TRV_MAX_NAME] = {};
        TRV_HbkBuildDateTimeStringFs(&now, stamp, sizeof(stamp));
        char joined[TRV_MAX_PATH] = {};
        const std::string name = TRV_FormatString("harbrook_compare_report_%s.%s", stamp, extension);
        if (!TRV_PathJoin(directory.c_str(), name.c_str(), joined, sizeof(joined)))
            return 0;
        TRV_NormalizePath(joined, normal, sizeof(normal), 1);
        target = normal;
    }
    if (!host->CheckReportFile(target.c_str()))
        return 0;
    TRV_CmpReporter reporter(m_Config, m_UserConfig);
    reporter.SetManageReports(manage);
    if (!reporter.StartExport(report, format, target.c_str()))
        return 0;
    return host->ExecuteAction(&reporter) ? 1 : 0;
}

int TRV_CmpActionCtrl::SaveToDatabase(TRV_CmpReport* report, TRV_ActionCtrl* host)
{
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Profile);
    if (!TRV_SqlOpenUserSource(&sql, m_UserConfig))
        return 0;
    uint32_t existing = 0;
    if (sql.IsReportExists(TRV_REPORT_TYPE_COMPARE, report->GetDate(), report->GetTime(), report->GetHostName(),
                           &existing))
        return 1;
    TRV_CmpReporter reporter(m_Config, m_UserConfig);
    reporter.SetManageReports(1);
    if (!reporter.StartExport(&sql, report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE))
        return 0;
    return host->ExecuteAction(&reporter) ? 1 : 0;
}
