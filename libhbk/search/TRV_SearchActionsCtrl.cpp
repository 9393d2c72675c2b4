/*
 * Decides which actions of a finished search apply, queues a record for each and carries the
 * records out one at a time on a thread of its own. ExecuteActions runs on the caller's side: it
 * tests the trigger, and a method per kind of action fills a record and hands it to Submit.
 * ThreadFunc takes records from the queue, and Carry passes each to the matching Do method, which
 * works through the host. The list owns the records and the queue only points at them.
 * StartProcess must have succeeded before anything can be queued.
 */
#include "search/TRV_SearchActionsCtrl.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "process/TRV_CommandLine.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "search/TRV_SearchEngine.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_SearchAction.h"
#include "text/TRV_MailHeader.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// Longest wait for a record before the thread looks at its stop event again.
constexpr uint32_t kQueueWait = 100;
// Pause between two looks at a running e-mail export; a stop request ends it early.
constexpr uint32_t kNotificationPoll = 200;
// Upper bound on the results in an e-mail, whatever the operation allows.
constexpr uint32_t kNotificationMaxResults = 1000;

// The report of each saving action type; the file's extension is its
// format's row (reports/TRV_ReportFormats.h).
struct ReportKind {
    uint32_t Type;
    uint32_t Format;
    uint32_t Limit;  // TRV_INFINITE: the operation's maximum
};
// Single source for format and limit of the saving types. ExecuteActions and Carry both accept a
// type as a file report when it has a row here, so a new format needs no further branch in either.
constexpr ReportKind kReportKinds[] = {
    {TRV_SEARCH_ACTION_REPORT_HTML, TRV_REPORT_FORMAT_HTML, 1000},
    {TRV_SEARCH_ACTION_REPORT_TEXT, TRV_REPORT_FORMAT_TEXT, TRV_INFINITE},
    {TRV_SEARCH_ACTION_REPORT_CSV, TRV_REPORT_FORMAT_CSV, TRV_INFINITE},
    {TRV_SEARCH_ACTION_REPORT_XML, TRV_REPORT_FORMAT_XML, TRV_INFINITE},
    {TRV_SEARCH_ACTION_REPORT_QRP, TRV_REPORT_FORMAT_NATIVE, TRV_INFINITE},
    {TRV_SEARCH_ACTION_REPORT_PDF, TRV_REPORT_FORMAT_PDF, 10000},
    {TRV_SEARCH_ACTION_REPORT_XLS, TRV_REPORT_FORMAT_XLSX, 100000},
};

// Returns a pointer into the constant table, valid for the whole run, or null for types that save
// no file, such as e-mail or database export.
const ReportKind* FindKind(uint32_t type)
{
    for (const ReportKind& kind : kReportKinds) {
        if (kind.Type == type)
            return &kind;
    }
    return nullptr;
}

uint32_t Smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

}  // namespace

TRV_SearchActionsCtrl::TRV_SearchActionsCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* params, TRV_ActionCtrl* host)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Host(host),
      m_ActionQueue(TRV_SEARCH_ACTIONS_QUEUE)
{
    // Both the thread object and the queue have to be usable; either one failing makes the
    // controller invalid.
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_ActionQueue.IsObjectValid() ? 1 : 0);
}

TRV_SearchActionsCtrl::~TRV_SearchActionsCtrl()
{
    // The thread has to end first, since it works on records that ClearAll destroys.
    StopAll();
    ClearAll();
}

int TRV_SearchActionsCtrl::StartProcess()
{
    if (m_ProcessStatus.load() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl::StartProcess: already running");
        return 0;
    }
    // Set before the thread starts, because ThreadFunc stores the completed status when it ends.
    // Storing running after Lock could overwrite that, and the queueing methods would go on
    // accepting records for a thread that is gone.
    m_ProcessStatus.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    if (!Lock("TRV_SearchActionsCtrl::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl::StartProcess: cannot start process thread");
        m_ProcessStatus.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_SearchActionsCtrl::StopAll()
{
    Unlock(__FILE__);
    // Only a running status is changed, so a failed start stays visible as failed.
    if (m_ProcessStatus.load() == TRV_STATUS_RUNNING)
        m_ProcessStatus.store(TRV_STATUS_COMPLETED);
    return 1;
}

int TRV_SearchActionsCtrl::ClearAll()
{
    TRV_SearchActionResult* record = nullptr;
    // Popped pointers are dropped, not deleted, because the list owns the records. The queue is
    // emptied before the list so that it never points at freed records.
    while (m_ActionQueue.PopItem(&record, 0)) {
    }
    return m_ActionList.ClearAll();
}

int TRV_SearchActionsCtrl::ResetCounters()
{
    m_ExecutedActions.store(0);
    return 1;
}

// ---- queueing

int TRV_SearchActionsCtrl::ExecuteActions(TRV_SearchEngine* engine, uint32_t* userCommands)
{
    if (!m_Host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl::ExecuteActions: action controller is not set");
        return 0;
    }
    if (!engine)
        return 0;
    TRV_SearchReport* report = engine->GetSearchReport();
    TRV_SearchOperation* operation = engine->GetSearchOperation();
    uint32_t commands = 0;
    for (auto* node = operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        TRV_SearchAction* action = node->m_Item;
        if (!action || !action->GetEnable())
            continue;
        // The number of live results is the measure unless the trigger mode names a size unit.
        uint64_t measure = report->GetLiveResultCount();
        const uint64_t space = report->GetResultsSpace();
        switch (action->GetTriggerMode()) {
        case TRV_SEARCH_TRIGGER_BYTES:
            measure = space;
            break;
        case TRV_SEARCH_TRIGGER_KBYTES:
            // The shifts drop the remainder, so the comparison works on whole units. 1,572,864
            // bytes (1.5 MB) count as 1 MB: "more than 1" does not hold, "exactly 1" does, and
            // "more than 1" first holds at 2,097,152 bytes.
            measure = space >> 10;
            break;
        case TRV_SEARCH_TRIGGER_MBYTES:
            measure = space >> 20;
            break;
        case TRV_SEARCH_TRIGGER_GBYTES:
            measure = space >> 30;
            break;
        default:
            break;
        }
        const uint64_t value = action->GetActionTrigger();
        bool holds = false;
        switch (action->GetActionOperator()) {
        case TRV_SEARCH_ACTION_MORE:
            holds = measure > value;
            break;
        case TRV_SEARCH_ACTION_LESS:
            holds = measure < value;
            break;
        case TRV_SEARCH_ACTION_EXACTLY:
            holds = measure == value;
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl::ExecuteActions: invalid action operator - %" PRIu32,
                       action->GetActionOperator());
            return 0;
        }
        // A trigger that does not hold is no error; the next action is tried.
        if (!holds)
            continue;
        int queued = 0;
        const uint32_t type = action->GetActionType();
        if (type == TRV_SEARCH_ACTION_EMAIL_HTML || type == TRV_SEARCH_ACTION_EMAIL_TEXT) {
            queued = SendNotification(report, operation, action);
        } else if (type == TRV_SEARCH_ACTION_REPORT_SQL) {
            queued = ExportToDatabase(report, operation, action);
        } else if (type == TRV_SEARCH_ACTION_CUSTOM_COMMAND) {
            queued = ExecuteCustomCommand(operation, action);
        } else if (type == TRV_SEARCH_ACTION_USER_COMMAND) {
            queued = ExecuteUserCommand(operation, action);
            // Counts user commands for the caller. The count reaches it only when every action
            // that applied was queued.
            ++commands;
        } else if (FindKind(type)) {
            queued = SaveReportFile(report, operation, action);
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SigActionCtrl::ExecuteActions: Invalid action type - %" PRIu32, type);
            return 0;
        }
        if (!queued)
            return 0;
    }
    if (userCommands)
        *userCommands = commands;
    return 1;
}

// Takes over the record in every case: a failed append deletes it here, a failed push destroys it
// through WithdrawAction. Callers must not use or delete it after the call, whatever the result.
int TRV_SearchActionsCtrl::Submit(TRV_SearchActionResult* record, const char* overflow)
{
    // Stamped while no other thread can see the record.
    record->UpdateDateTime();
    if (!m_ActionList.AppendAction(record)) {
        delete record;
        return 0;
    }
    // Counted before it is queued: the thread may finish the record (and
    // count it off) before PushItem returns.
    const uint32_t id = record->GetActionId();
    m_ActionList.AddAction();
    // From a successful push on, the thread may finish the record and TrimFinished may destroy it,
    // so the record is not touched again. That is why its id was read beforehand.
    if (!m_ActionQueue.PushItem(record)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", overflow);
        m_ActionList.WithdrawAction(id);
        return 0;
    }
    return 1;
}

int TRV_SearchActionsCtrl::SendNotification(TRV_SearchReport* report, TRV_SearchOperation* operation,
                                            TRV_SearchAction* action)
{
    // Without the thread nothing would take the record from the queue, and ActiveActions would not
    // return to 0 for a host that waits for it. The other queueing methods make the same test.
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SEARCH_ACTIONS_NOT_ACTIVE);
        return 0;
    }
    char subject[TRV_MAX_NAME] = {};
    if (!action->BuildEmailSubject(report->GetCommandName(), subject, sizeof(subject)))
        return 0;
    auto* record = new (std::nothrow) TRV_SearchActionResult();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action result object");
        return 0;
    }
    record->SetActionType(action->GetActionType());
    record->SetCommandName(operation->GetName());
    record->SetEmailAddress(action->GetActionValue());
    record->SetEmailSubject(subject);
    record->SetReportFormat(action->GetActionType() == TRV_SEARCH_ACTION_EMAIL_TEXT ? TRV_REPORT_FORMAT_TEXT
                                                                                     : TRV_REPORT_FORMAT_HTML);
    record->SetReportMode(TRV_SEARCH_MODE_COMPACT);
    // An operation maximum of 250 stays 250, one of 50000 becomes 1000.
    record->SetMaxResult(Smaller(operation->GetMaxSearchResult(), kNotificationMaxResults));
    record->SetReportTitle(report->GetReportTitle());
    // The record gets a clone because it is carried out later on another thread. Until Submit is
    // called the record belongs to this method, so a failed clone has to delete it.
    if (!record->SetReport(report)) {
        delete record;
        return 0;
    }
    return Submit(record, "TRV_SearchActionsCtrl::SendNotification: Action queue overflow");
}

// Settles the file name before queueing, so a bad target fails here and not later on the thread.
// An empty target or an existing directory gets a generated name; anything else is taken as a file
// path whose parent directory must exist.
int TRV_SearchActionsCtrl::SaveReportFile(TRV_SearchReport* report, TRV_SearchOperation* operation,
                                          TRV_SearchAction* action)
{
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SEARCH_ACTIONS_NOT_ACTIVE);
        return 0;
    }
    const ReportKind* kind = FindKind(action->GetActionType());
    if (!kind)
        return 0;
    const std::string target = m_Host->GetReportTarget(action->GetActionValue());
    const char* value = target.c_str();
    std::string directory;
    std::string fileName;
    if (!value || !value[0]) {
        char home[TRV_MAX_PATH] = {};
        // Never the root of a disk: the user's directory, else the working one.
        if (!TRV_GetUserDir(home, sizeof(home)) || !home[0])
            snprintf(home, sizeof(home), ".");
        directory = home;
    } else if (TRV_IsDirExists(value)) {
        directory = value;
    } else {
        char parent[TRV_MAX_PATH] = {};
        char normal[TRV_MAX_PATH] = {};
        if (!TRV_GetDirName(value, parent, sizeof(parent)) || !parent[0] || !TRV_IsDirExists(parent) ||
            !TRV_NormalizePath(value, normal, sizeof(normal), 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid search action report file name - %s", value);
            return 0;
        }
        fileName = normal;
    }
    // Still empty means that only the directory is known. At 09:05:07 a PDF report gets the name
    // "File Search Report", the date with dashes, "090507" and the extension of its format.
    if (fileName.empty()) {
        char date[TRV_MAX_NAME] = {};
        TRV_GetDateStringEx("-", date, sizeof(date));
        tagTRV_DATE today{};
        tagTRV_TIME now{};
        TRV_ConvertAbsTime(TRV_GetAbsTime(), &today, &now);
        char stamp[TRV_MAX_NAME * 2] = {};
        snprintf(stamp, sizeof(stamp), "%s %.2d%.2d%.2d", date, now.Hour, now.Minute, now.Second);
        char joined[TRV_MAX_PATH] = {};
        const std::string name =
            std::string("File Search Report ") + stamp + "." + TRV_HbkGetReportFileExt(kind->Format);
        if (!TRV_PathJoin(directory.c_str(), name.c_str(), joined, sizeof(joined)))
            return 0;
        fileName = joined;
    }
    // Asked before a record exists, so a refusal by the host leaves nothing to free.
    if (!m_Host->CheckReportFile(fileName.c_str()))
        return 0;
    // With an operation maximum of 50000, a PDF report is limited to 10000 results and a CSV
    // report to 50000. With a maximum of 500 both end at 500, because the smaller value is taken
    // when the record is filled.
    const uint32_t limit = kind->Limit == TRV_INFINITE ? operation->GetMaxSearchResult() : kind->Limit;
    auto* record = new (std::nothrow) TRV_SearchActionResult();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action object");
        return 0;
    }
    record->SetActionType(action->GetActionType());
    record->SetCommandName(operation->GetName());
    record->SetReportFile(fileName.c_str());
    record->SetReportTitle(report->GetReportTitle());
    record->SetReportFormat(kind->Format);
    record->SetReportMode(TRV_SEARCH_MODE_DETAILED);
    record->SetMaxResult(Smaller(limit, operation->GetMaxSearchResult()));
    if (!record->SetReport(report)) {
        delete record;
        return 0;
    }
    return Submit(record, "TRV_SearchActionsCtrl::SaveReport: Action queue overflow");
}

int TRV_SearchActionsCtrl::ExportToDatabase(TRV_SearchReport* report, TRV_SearchOperation* operation,
                                            TRV_SearchAction* /*action*/)
{
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SEARCH_ACTIONS_NOT_ACTIVE);
        return 0;
    }
    auto* record = new (std::nothrow) TRV_SearchActionResult();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action object");
        return 0;
    }
    record->SetActionType(TRV_SEARCH_ACTION_REPORT_SQL);
    record->SetReportTitle(report->GetReportTitle());
    record->SetCommandName(operation->GetName());
    // No limit of its own applies here, the operation's maximum is used as it is.
    record->SetMaxResult(operation->GetMaxSearchResult());
    if (!record->SetReport(report)) {
        delete record;
        return 0;
    }
    return Submit(record, "TRV_SearchActionsCtrl::ExportToDatabase: Action queue overflow");
}

int TRV_SearchActionsCtrl::ExecuteCustomCommand(TRV_SearchOperation* /*operation*/, TRV_SearchAction* action)
{
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SEARCH_ACTIONS_NOT_ACTIVE);
        return 0;
    }
    auto* record = new (std::nothrow) TRV_SearchActionResult();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action object");
        return 0;
    }
    record->SetActionType(TRV_SEARCH_ACTION_CUSTOM_COMMAND);
    // Only the text is stored. It is split into words on the thread, so a malformed command shows
    // up as a failed record and not as a failed call. No report clone is needed, as the command
    // does not read one.
    record->SetCustomCommand(action->GetActionValue());
    return Submit(record, "TRV_SearchActionsCtrl::ExecuteCommand: Action queue overflow");
}

int TRV_SearchActionsCtrl::ExecuteUserCommand(TRV_SearchOperation* /*operation*/, TRV_SearchAction* action)
{
    if (m_ProcessStatus.load() != TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SEARCH_ACTIONS_NOT_ACTIVE);
        return 0;
    }
    auto* record = new (std::nothrow) TRV_SearchActionResult();
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action object");
        return 0;
    }
    record->SetActionType(TRV_SEARCH_ACTION_USER_COMMAND);
    // Kept apart from the custom command, because Carry reads a different field for each of the
    // two types.
    record->SetUserCommand(action->GetActionValue());
    return Submit(record, "TRV_SearchActionsCtrl::ExecuteCommand: Action queue overflow");
}

// ---- the thread

int TRV_SearchActionsCtrl::Carry(TRV_SearchActionResult* record)
{
    // The types tested here have to match those ExecuteActions queues; a type known only there
    // would end as a failed record.
    const uint32_t type = record->GetActionType();
    if (type == TRV_SEARCH_ACTION_EMAIL_HTML || type == TRV_SEARCH_ACTION_EMAIL_TEXT)
        return DoSendNotification(record);
    if (type == TRV_SEARCH_ACTION_REPORT_SQL)
        return DoExportToDatabase(record);
    if (type == TRV_SEARCH_ACTION_CUSTOM_COMMAND)
        return DoExecuteCustomCommand(record->GetCustomCommand());
    if (type == TRV_SEARCH_ACTION_USER_COMMAND)
        return DoExecuteUserCommand(record->GetUserCommand());
    if (FindKind(type))
        return DoSaveReport(record);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl::ThreadFunc: unsupported action type - %ld",
               static_cast<long>(static_cast<int32_t>(type)));
    return 0;
}

uint32_t TRV_SearchActionsCtrl::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    // The stop event is looked at between records, so a stop request lets the current record
    // finish or break off by itself. Records still queued are left for ClearAll.
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_SearchActionResult* record = nullptr;
        // An empty queue is normal: the wait runs out and the loop goes on to trimming and the
        // next stop test.
        if (m_ActionQueue.PopItem(&record, kQueueWait) && record) {
            record->SetProcessStatus(TRV_SEARCH_ACTION_RUNNING);
            const int ok = Carry(record);
            // Outcome first, then the clone, then the counter. A host that sees ActiveActions
            // reach 0 must find the final state set, and once the record is finished and counted
            // off it may be deleted, so nothing touches it after that.
            record->SetProcessStatus(ok ? TRV_SEARCH_ACTION_DONE : TRV_SEARCH_ACTION_FAILED);
            record->ClearAll();
            m_ActionList.ActionCompleted(ok);
            m_ExecutedActions.fetch_add(1);
        }
        // Runs on idle passes too. As each call removes one record at most, a list that is too
        // long shrinks pass by pass.
        m_ActionList.TrimFinished(m_MaxAction);
    }
    m_ProcessStatus.store(TRV_STATUS_COMPLETED);
    return 1;
}

int TRV_SearchActionsCtrl::DoSendNotification(TRV_SearchActionResult* record)
{
    TRV_SearchReport* report = record->GetReport();
    if (!report || !m_Host)
        return 0;
    // Declared before the reporter so that it is destroyed after it; the reporter writes its
    // output into this list.
    TRV_StringList body;
    TRV_SearchReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxResult(record->GetMaxResult());
    if (!reporter.StartExport(report, record->GetReportFormat(), record->GetReportMode(), &body))
        return 0;
    TRV_Event* stop = GetStopEvent();
    while (reporter.GetProcessStatus() == TRV_SEARCH_REPORTER_RUNNING) {
        // The wait doubles as the pause between polls. A stop request ends the export, and no
        // e-mail is sent.
        if (stop && stop->Wait(kNotificationPoll) == TRV_WAIT_OBJECT) {
            reporter.StopAll();
            return 0;
        }
    }
    // Leaving the loop only means that the export no longer runs; the final status tells whether
    // the body is complete enough to send.
    if (reporter.WaitDone() != TRV_SEARCH_REPORTER_DONE)
        return 0;
    if (!m_Host->SendNotification(m_UserConfig, TRV_MailHeaderText(record->GetEmailAddress()).c_str(),
                                  TRV_MailHeaderText(record->GetEmailSubject()).c_str(), &body,
                                  record->GetReportFormat())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", record->GetEmailAddress());
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    return 1;
}

int TRV_SearchActionsCtrl::DoSaveReport(TRV_SearchActionResult* record)
{
    TRV_SearchReport* report = record->GetReport();
    if (!report || !m_Host)
        return 0;
    TRV_SearchReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    reporter.SetMaxResult(record->GetMaxResult());
    if (!reporter.StartExport(report, record->GetReportFormat(), TRV_SEARCH_MODE_DETAILED, record->GetReportFile()))
        return 0;
    // The result is kept and judged only after WaitDone, which stands first in the condition
    // below. The export is therefore waited for even when the host reports a failure.
    const int ok = m_Host->ExecuteAction(&reporter);
    return reporter.WaitDone() == TRV_SEARCH_REPORTER_DONE && ok ? 1 : 0;
}

int TRV_SearchActionsCtrl::DoExportToDatabase(TRV_SearchActionResult* record)
{
    TRV_SearchReport* report = record->GetReport();
    if (!report || !m_Host)
        return 0;
    if (!m_UserConfig || !m_UserConfig->GetEnableOdbc()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "ODBC Interface is disabled.");
        return 0;
    }
    // A manager of this call's own, declared before the reporter that uses it so that it outlives
    // it.
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Params);
    if (!TRV_SqlConnectUserSource(&sql, m_UserConfig))
        return 0;
    // The same report (its global id) stored before is not stored twice; a
    // report of another run that finished in the same second is.
    uint32_t existing = 0;
    // A report without a global id cannot be matched and is stored without this test. Finding the
    // report counts as success, so the record ends as done.
    if (report->IsGlobalIdSet() && sql.IsReportExists(report->GetGlobalId(), &existing)) {
        TRV_REPORT(TRV_LEVEL_INFO, "This report is already in the database.");
        return 1;
    }
    TRV_SearchReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetMaxResult(record->GetMaxResult());
    // The reporter writes through the manager opened above, so the export uses the connection that
    // was just made.
    if (!reporter.StartProcess(&sql, report, TRV_INFINITE, TRV_SEARCH_SQL_SAVE))
        return 0;
    const int ok = m_Host->ExecuteAction(&reporter);
    if (reporter.WaitDone() != TRV_SEARCH_REPORTER_DONE || !ok)
        return 0;
    // In this mode the stored report is removed again once the export has succeeded. The result of
    // the removal does not change the outcome.
    if (m_AutoTestMode)
        sql.DeleteReport(reporter.GetReportId());
    return 1;
}

int TRV_SearchActionsCtrl::DoExecuteCustomCommand(const char* command)
{
    if (!m_Host)
        return 0;
    std::vector<std::string> words;
    char reason[TRV_MAX_NAME] = "";
    // A command that splits without an error but yields no words is refused as well, so the host
    // gets at least one word.
    if (!TRV_SplitCommandLine(command, &words, reason, sizeof(reason)) || words.empty()) {
        // The separator is printed only when the splitter gave a reason; otherwise the message
        // ends after the command.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionsCtrl: invalid custom command - %s%s%s", command ? command : "",
                   reason[0] ? " - " : "", reason);
        return 0;
    }
    return m_Host->ExecuteCustomCommand(words) ? 1 : 0;
}

int TRV_SearchActionsCtrl::DoExecuteUserCommand(const char* name)
{
    if (!m_Host)
        return 0;
    // The host's result is reduced to 1 or 0, which ThreadFunc turns into the record's final
    // state.
    return m_Host->ExecuteUserCommand(name, nullptr, nullptr, 0) ? 1 : 0;
}
