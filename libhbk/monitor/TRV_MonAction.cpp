#include "monitor/TRV_MonAction.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "fs/TRV_FileSystem.h"
#include "monitor/export/TRV_MonReporter.h"
#include "process/TRV_CommandLine.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reports/TRV_ReportFormats.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/TRV_MonOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kReportKind = "Disk Monitor";
// Milliseconds between two looks at a reporter that writes an e-mail.
constexpr uint32_t kMailPoll = 200;

uint32_t WaitReporter(TRV_MonReporter* reporter, uint32_t poll)
{
    while (reporter->GetProcessStatus() == TRV_HBK_REPORTER_RUNNING)
        reporter->Wait(poll);
    return reporter->WaitDone();
}

}  // namespace

TRV_MonAction::TRV_MonAction(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Report(config, userConfig, params)
{
    SetObjectValid(m_Report.IsObjectValid());
}

TRV_MonAction::~TRV_MonAction()
{
    ClearAll();
}

int TRV_MonAction::ClearAll()
{
    return m_Report.ClearAll();
}

int TRV_MonAction::Init(TRV_ActionCtrl* hostCtrl, const TRV_MonOperation* operation, TRV_MonReport* report)
{
    m_HostCtrl = hostCtrl;
    m_Operation = operation;
    if (!report || !m_Report.SetContent(report)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonAction::Init: cannot set monitor report");
        return 0;
    }
    // The copy carries the session's counters, not only its list.
    m_Report.SetTotalChanges(report->GetTotalChanges());
    m_Report.SetDroppedChanges(report->GetDroppedChanges());
    m_Report.UpdateResults();
    return 1;
}

int TRV_MonAction::Execute()
{
    if (!m_Operation)
        return 0;
    if (m_Operation->GetSaveReport() && !SaveReport())
        return 0;
    if (m_Operation->GetExecuteUserCommand()) {
        if (!m_HostCtrl ||
            !m_HostCtrl->ExecuteUserCommand(m_Operation->GetUserCommandName(), nullptr, nullptr, 1))
            return 0;
    }
    if (m_Operation->GetExecuteCustomCommand()) {
        std::vector<std::string> words;
        char reason[TRV_MAX_NAME] = "";
        const char* command = m_Operation->GetCustomCommandName();
        if (!TRV_SplitCommandLine(command, &words, reason, sizeof(reason)) || words.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonAction::Execute: invalid custom command - %s%s%s", command,
                       reason[0] ? " - " : "", reason);
            return 0;
        }
        if (!m_HostCtrl || !m_HostCtrl->ExecuteCustomCommand(words))
            return 0;
    }
    if (m_UserConfig && m_UserConfig->GetEnableEmail() && m_Operation->GetSendNotification() &&
        m_Operation->GetEmailAddress()[0]) {
        // How each format goes by mail: its lines in the body, or a file
        // attached; a failed mail is reported and the action goes on.
        auto notify = [](TRV_MonAction* action) { return action->SendEmailNotification(); };
        auto attach = [](TRV_MonAction* action) { return action->SendEmailReport(); };
        static const TRV_HbkFormatWriter<TRV_MonAction> kMail[] = {
            {TRV_REPORT_FORMAT_HTML, notify}, {TRV_REPORT_FORMAT_TEXT, notify}, {TRV_REPORT_FORMAT_CSV, notify},
            {TRV_REPORT_FORMAT_XML, attach},  {TRV_REPORT_FORMAT_PDF, attach},  {TRV_REPORT_FORMAT_XLSX, attach},
        };
        TRV_HbkRunFormatWriter(kMail, m_Operation->GetEmailFormat(), this);
    }
    return 1;
}

int TRV_MonAction::SaveReport()
{
    const uint32_t type = m_Operation->GetReportType();
    if (type == TRV_MON_ACTION_DATABASE)
        return SaveDatabaseReport();
    if (type == TRV_MON_ACTION_USER_TABLE)
        return ExportToDatabaseTable();
    return SaveReportFile(type, m_Operation->GetReportFile());
}

int TRV_MonAction::SaveReportFile(uint32_t format, const char* target)
{
    char fileName[TRV_MAX_PATH];
    int generated = 0;
    const std::string where = m_HostCtrl ? m_HostCtrl->GetReportTarget(target) : std::string(target ? target : "");
    if (!TRV_HbkBuildReportFileName(format, kReportKind, where.empty() ? nullptr : where.c_str(), &generated, fileName,
                                    sizeof(fileName)) ||
        (m_HostCtrl && !m_HostCtrl->CheckReportFile(fileName)))
        return 0;
    TRV_MonReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxChange(m_Operation->GetTriggerChanges());
    reporter.SetFilterActive(0);
    reporter.SetFilteredChanges(0);
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(&m_Report, format, TRV_MON_MODE_DETAILED, fileName))
        return 0;
    return WaitReporter(&reporter, TRV_HBK_REPORTER_POLL) == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

int TRV_MonAction::SaveDatabaseReport()
{
    if (!m_UserConfig || !m_UserConfig->GetEnableOdbc())
        return 1;
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Params);
    if (!TRV_SqlConnectUserSource(&sql, m_UserConfig))
        return 0;
    TRV_MonReporter reporter(m_Config, m_UserConfig, m_Params);
    if (!reporter.StartProcess(&sql, &m_Report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE))
        return 0;
    return WaitReporter(&reporter, TRV_HBK_REPORTER_POLL) == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

int TRV_MonAction::IsValidTableName(const char* name)
{
    if (!name || !*name)
        return 0;
    const size_t length = strlen(name);
    if (length > 63)
        return 0;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0]))
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!letter(name[i]) && !(name[i] >= '0' && name[i] <= '9'))
            return 0;
    }
    return 1;
}

int TRV_MonAction::ExportToDatabaseTable()
{
    if (!m_UserConfig || !m_UserConfig->GetEnableOdbc()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "ODBC Interface is disabled.");
        return 0;
    }
    const char* given = m_Operation->GetReportFile();
    if (!IsValidTableName(given)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_MonAction::ExportToDatabaseTable: invalid table name - %s (letters, digits and '_', "
                   "not starting with a digit, at most 63)",
                   given);
        return 0;
    }
    // Checked above; one letter case on every server.
    char table[TRV_SQL_MAX_IDENTIFIER + 1];
    if (!TRV_SqlReduceIdentifier(given, table, sizeof(table)) || !TRV_SqlIsIdentifier(table))
        return 0;
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Params);
    if (!TRV_SqlConnectUserSource(&sql, m_UserConfig))
        return 0;
    if (!sql.IsTableExists(table)) {
        const std::string columns = std::string("id ") + sql.GetIdentityColumn() + ", dt " + sql.GetDateTimeType() +
                                    ", ctype INT, fsize BIGINT, owner VARCHAR(256), fname VARCHAR(4096)";
        if (!sql.TRV_SqlInterface::CreateTable(table, columns.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonAction::ExportToDatabaseTable: Cannot create SQL database table - %s",
                       table);
            return 0;
        }
    }
    uint32_t statement = 0;
    if (!sql.CreateSqlStatement(&statement))
        return 0;
    int started = 0;
    int ok = sql.BeginWrite(&started) &&
             sql.PrepareBatchInsert(statement, table, "dt, ctype, fsize, owner, fname", 5);
    char path[TRV_MAX_PATH];
    for (const tagTRV_MONITOR_CHANGE* change = m_Report.GetChangeList()->First; change && ok;
         change = change->Next) {
        tagTRV_DATE date{};
        tagTRV_TIME clock{};
        TRV_ConvertAbsTime(change->ChangeTime, &date, &clock);
        const tagTRV_SQL_TIMESTAMP stamp{static_cast<int16_t>(date.Year), date.Month, date.Day, clock.Hour,
                                         clock.Minute, clock.Second, 0};
        if (!m_Report.BuildFullName(change, path, sizeof(path)))
            continue;
        ok = sql.BindParameter(statement, 1, stamp) && sql.BindParameter(statement, 2, change->ChangeType) &&
             sql.BindParameter(statement, 3, static_cast<int64_t>(change->Size)) &&
             sql.BindTextParameter(statement, 4, change->Owner ? change->Owner : "-", TRV_SQL_TEXT_WIDTH) &&
             sql.BindTextParameter(statement, 5, path, TRV_SQL_PATH_WIDTH) && sql.AddBatchRow(statement);
    }
    ok = ok && sql.FlushBatch(statement);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO %s", table);
        sql.ReportSqlErrors(statement);
    }
    ok = sql.EndWrite(started, ok);
    sql.DeleteSqlStatement(statement);
    return ok;
}

int TRV_MonAction::SendEmailNotification()
{
    TRV_StringList lines;
    TRV_MonReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxChange(m_Operation->GetTriggerChanges());
    reporter.SetFilterActive(0);
    reporter.SetFilteredChanges(0);
    const uint32_t format = m_Operation->GetEmailFormat();
    if (!reporter.StartExport(&m_Report, format, TRV_MON_MODE_DETAILED, &lines) ||
        WaitReporter(&reporter, kMailPoll) != TRV_HBK_REPORTER_DONE)
        return 0;
    const uint32_t body = TRV_ReportFormatHas(format, TRV_RF_HTML) ? TRV_ACTION_BODY_HTML : TRV_ACTION_BODY_TEXT;
    if (!m_HostCtrl || !m_HostCtrl->SendNotification(m_UserConfig, m_Operation->GetEmailAddress(),
                                                     m_Operation->GetEmailSubject(), &lines, body)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", m_Operation->GetEmailAddress());
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "E-Mail Notification Sent To - %s", m_Operation->GetEmailAddress());
    return 1;
}

int TRV_MonAction::SendEmailReport()
{
    const uint32_t format = m_Operation->GetEmailFormat();
    const char* extension = TRV_ReportFormatExtension(format, TRV_RF_FILE);
    if (!extension) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonAction::SendEmailReport: invalid report format - %" PRIu32, format);
        return 0;
    }
    // A private directory: no other user can see, replace or redirect the
    // attachment while it exists.
    char directory[TRV_MAX_PATH];
    if (!TRV_MakeTempDir("harbrook_mail_", directory, sizeof(directory))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonAction::SendEmailReport: cannot get temp directory");
        return 0;
    }
    tagTRV_DATE date{};
    tagTRV_TIME clock{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&clock);
    char leaf[TRV_MAX_NAME];
    snprintf(leaf, sizeof(leaf), "disk_monitoring_report_%.4u%.2u%.2u_%.2u%.2u%.2u.%s", date.Year, date.Month,
             date.Day, clock.Hour, clock.Minute, clock.Second, extension);
    const std::string path = std::string(directory) + "/" + leaf;
    const char* fileName = path.c_str();
    TRV_MonReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxChange(m_Operation->GetTriggerChanges());
    reporter.SetFilterActive(0);
    reporter.SetFilteredChanges(0);
    int sent = 0;
    if (reporter.StartExport(&m_Report, format, TRV_MON_MODE_DETAILED, fileName) &&
        WaitReporter(&reporter, kMailPoll) == TRV_HBK_REPORTER_DONE) {
        TRV_StringList lines;
        char line[2 * TRV_MAX_PATH];
        snprintf(line, sizeof(line), "Command: %s", m_Operation->GetCommandName());
        lines.AddString(line);
        snprintf(line, sizeof(line), "Title: %s", m_Operation->GetReportTitle());
        lines.AddString(line);
        TRV_ConfigObj* results = m_Report.GetResults();
        for (TRV_Field* field = results->GetFieldList()->GetHead(); field; field = field->GetNext()) {
            snprintf(line, sizeof(line), "%s: %s", field->GetName(), field->GetValue() ? field->GetValue() : "");
            lines.AddString(line);
        }
        sent = m_HostCtrl && m_HostCtrl->SendNotification(m_UserConfig, m_Operation->GetEmailAddress(),
                                                          m_Operation->GetEmailSubject(), &lines,
                                                          TRV_ACTION_BODY_TEXT, fileName, format);
        if (sent)
            TRV_REPORT(TRV_LEVEL_INFO, "E-Mail Notification Sent To - %s", m_Operation->GetEmailAddress());
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s",
                       m_Operation->GetEmailAddress());
    }
    TRV_DeleteFile(fileName);
    TRV_RemoveDirectory(directory);
    return sent;
}
