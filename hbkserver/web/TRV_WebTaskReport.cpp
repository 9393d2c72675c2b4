/*
 * Runs a report export on the task's own thread and turns its outcome into the text, link and
 * button the web pages show. StartProcess moves the status from 10 to 11 and starts the thread;
 * ThreadFunc picks the file or database path and ends with status 1 or 0. Both paths fetch the
 * report under the report manager's lock, find its row in kReportKinds by type, and call the
 * matching RunExport instance. GetStatusText then reads the status word to choose what to show, so
 * the status must change only after the work is finished.
 */
#include "web/TRV_WebTaskReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_HbkReporterJob.h"
#include "net/TRV_HttpServer.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "service/TRV_HarbrookCtrl.h"
#include "size/TRV_SizeReport.h"
#include "size/export/TRV_SizeReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"

namespace {

// Milliseconds between two looks at a running reporter.
constexpr uint32_t kPoll = 100;

// What differs between the two kinds of export. Database picks the mode, and with it set RunExport
// ignores FilterActive.
struct ExportSettings {
    bool Database;
    int FilterActive;
    uint32_t FilteredSets;
    uint64_t MaxFilteredSpace;
};

// One overload for each reporter class, chosen at compile time inside RunExport; a new reporter
// type needs its own overload. Database exports go three levels deep, file exports five.
void Configure(TRV_SizeReporter& reporter, const ExportSettings& settings)
{
    reporter.SetExportLevels(settings.Database ? 3 : 5);
    reporter.SetFilesPerDir(100);
}

void Configure(TRV_ClsReporter& reporter, const ExportSettings& settings)
{
    reporter.SetExportLevels(settings.Database ? 3 : 5);
    reporter.SetFilesPerClass(100);
}

void Configure(TRV_DupReporter& reporter, const ExportSettings& settings)
{
    // The set and space limits apply to file exports only; a database export leaves the reporter's
    // own values in place.
    if (settings.Database)
        return;
    reporter.SetFilteredSets(settings.FilteredSets);
    reporter.SetMaxFilteredSpace(settings.MaxFilteredSpace);
}

void Configure(TRV_SearchReporter& reporter, const ExportSettings&)
{
    reporter.SetMaxResult(10000);
}

// Runs one export to its end on the calling thread and gives 1 only when the reporter finishes as
// done. The reporter is a local object, so it lives exactly as long as the export.
template <class Report, class Reporter>
int RunExport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile, TRV_HbkReport* report,
              const ExportSettings& settings, uint32_t format, const char* path, TRV_SqlManager* sql,
              TRV_Event* stop)
{
    Reporter reporter(config, userConfig, profile);
    reporter.SetCompress(0);
    reporter.SetFilterActive(settings.Database ? 0 : settings.FilterActive);
    Configure(reporter, settings);
    reporter.SetManageReports(settings.Database ? 1 : 0);
    // Nothing checks this cast at run time. It is right only because FindKind matched the report's
    // type to the table row that names this Report class.
    auto* typed = static_cast<Report*>(report);
    // A database export uses sql and ignores format and path; a file export does the reverse,
    // which is why the callers pass nullptr for the one they don't need.
    const int started = settings.Database
                            ? reporter.StartProcess(sql, typed, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE)
                            : reporter.StartExport(typed, format, 5, path);
    if (!started)
        return 0;
    while (reporter.GetProcessStatus() == TRV_HBK_REPORTER_RUNNING) {
        // A wait of zero only polls the stop event, so a stop request is noticed about every 100
        // milliseconds, after the current wait on the reporter. A null event means the export
        // cannot be interrupted here.
        if (stop && stop->Wait(0) == 1) {
            reporter.StopAll();
            break;
        }
        reporter.Wait(kPoll);
    }
    // WaitDone is also called after a stop, so the reporter has ended before it is destroyed. A
    // stopped export counts as success only if the reporter still reports done.
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

struct ReportKind {
    uint32_t Type;
    int (*Run)(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_HbkReport*, const ExportSettings&, uint32_t,
               const char*, TRV_SqlManager*, TRV_Event*);
    const char* FileMessage;
    const char* DatabaseMessage;
};

// Each row ties a report type to the Report and Reporter classes that fit it. A mismatched pair
// would compile and then make the cast in RunExport wrong.
const ReportKind kReportKinds[] = {
    {TRV_REPORT_TYPE_DUPLICATES, &RunExport<TRV_DupReport, TRV_DupReporter>,
     "TRV_WebTaskReport::SaveReportFileDup: Cannot save report file.",
     "TRV_WebTaskReport::SaveDatabaseReportDup: Cannot save SQL database report."},
    {TRV_REPORT_TYPE_DISK_SPACE, &RunExport<TRV_SizeReport, TRV_SizeReporter>,
     "TRV_WebTaskReport::SaveReportFileSize: Cannot save report file.",
     "TRV_WebTaskReport::SaveDatabaseReportSize: Cannot save SQL database report."},
    {TRV_REPORT_TYPE_CLASSIFICATION, &RunExport<TRV_ClsReport, TRV_ClsReporter>,
     "TRV_WebTaskReport::SaveReportFileCls: Cannot save report file.",
     "TRV_WebTaskReport::SaveDatabaseReportCls: Cannot save SQL database report."},
    {TRV_REPORT_TYPE_SEARCH, &RunExport<TRV_SearchReport, TRV_SearchReporter>,
     "TRV_WebTaskReport::SaveReportFileSearch: Cannot save report file.",
     "TRV_WebTaskReport::SaveDatabaseReportSearch: Cannot save SQL database report."},
};

// Gives nullptr for a type without a row; both save methods treat that as a failure.
const ReportKind* FindKind(uint32_t type)
{
    for (const ReportKind& kind : kReportKinds)
        if (kind.Type == type)
            return &kind;
    return nullptr;
}

// Sets the report's title for the export and puts the old one back after.
class TitleForExport {
public:
    // The old title is copied into a string, since SetReportTitle may change the text the report's
    // pointer refers to.
    TitleForExport(TRV_HbkReport* report, const char* title) : m_Report(report), m_Old(report->GetReportTitle())
    {
        // A null or empty title keeps the report's own one; the destructor then just sets the same
        // text again.
        if (title && *title)
            m_Report->SetReportTitle(title);
    }
    ~TitleForExport() { m_Report->SetReportTitle(m_Old.c_str()); }
    // A copy would restore the title a second time, possibly while another export has its own
    // title set.
    TitleForExport(const TitleForExport&) = delete;
    TitleForExport& operator=(const TitleForExport&) = delete;

private:
    TRV_HbkReport* m_Report;
    std::string m_Old;
};

}  // namespace

TRV_WebTaskReport::TRV_WebTaskReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                     TRV_HarbrookCtrl* ctrl, uint32_t taskType)
    : TRV_WebTask(config, userConfig, profile, ctrl, taskType)
{
}

TRV_WebTaskReport::~TRV_WebTaskReport()
{
    // The stop has to happen in this destructor: once it ends, the members ThreadFunc reads, such
    // as FileName, are gone. For a pruned task this is the second call, after the one in
    // AddWebTask.
    StopProcess();
}

int TRV_WebTaskReport::StartProcess()
{
    if (m_ProcessStatus.load() != 10) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::StartProcess: task is not idle");
        return 0;
    }
    // The status becomes running before the thread starts. Set afterwards, it could overwrite the
    // 1 or 0 of a very quick export, and the page would wait forever.
    m_ProcessStatus.store(11);
    uint32_t error = 0;
    if (!Lock("TRV_WebTaskReport::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::StartProcess: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        // Without a thread nobody else would end the running state, so the failure is recorded
        // here and the page shows it. The task is no longer idle and cannot be started again.
        m_ProcessStatus.store(0);
        return 0;
    }
    return 1;
}

int TRV_WebTaskReport::StopProcess()
{
    if (Wait(0) != 0)
        Unlock(__FILE__);
    return 1;
}

uint32_t TRV_WebTaskReport::ThreadFunc()
{
    int result = 0;
    switch (m_TaskType) {
    case TRV_WEB_TASK_SAVE_FILE:
        result = SaveReportFile();
        break;
    case TRV_WEB_TASK_SAVE_DATABASE:
        result = SaveDatabaseReport();
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::ThreadFunc: invalid task type - %lu", static_cast<unsigned long>(m_TaskType));
        break;
    }
    // This is the last write of the run. A page that sees 1 may offer the download at once, so the
    // file must be complete by now.
    m_ProcessStatus.store(result ? 1 : 0);
    return result ? 0 : 1;
}

int TRV_WebTaskReport::SaveReportFile()
{
    TRV_HbkReportManager* manager = m_Ctrl->GetReportManager();
    // Held for the whole export, so other users of the manager's lock wait until it ends. The lock
    // also covers the temporary title change.
    std::lock_guard<std::recursive_mutex> guard(manager->GetLock());
    TRV_HbkReport* report = nullptr;
    if (!manager->GetReport(ReportId, &report) || !report) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::SaveReportFile: Cannot load report - %lu", static_cast<unsigned long>(ReportId));
        return 0;
    }
    // An unknown report type is a failure: the browser would otherwise be
    // offered a file that was never written.
    const ReportKind* kind = FindKind(report->GetType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::SaveReportFile: Invalid report type - %lu",
                   static_cast<unsigned long>(report->GetType()));
        return 0;
    }
    char reports[TRV_MAX_PATH] = {};
    {
        // The settings lock is needed only while the directory name is built, so the inner block
        // drops it before the long export.
        std::lock_guard<std::mutex> configGuard(m_UserConfig->GetLock());
        if (!m_UserConfig->BuildReportsDirName(reports, sizeof(reports)))
            return 0;
    }
    char path[TRV_MAX_PATH] = {};
    // FileName is joined to the reports directory through this helper, and a name it refuses ends
    // the task before anything is written.
    if (!TRV_HbkBuildSafePath(reports, FileName, path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kind->FileMessage);
        return 0;
    }
    // Declared after the lock guard and therefore destroyed before it, so the old title is back
    // before another thread can get the report.
    TitleForExport title(report, ReportTitle);
    const ExportSettings settings{false, FilterActive, FilteredSets, MaxFilteredSpace};
    if (!kind->Run(m_Config, m_UserConfig, m_Profile, report, settings, ReportFormat, path, nullptr, GetStopEvent())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kind->FileMessage);
        return 0;
    }
    return 1;
}

int TRV_WebTaskReport::SaveDatabaseReport()
{
    // The connection settings are copied under the settings lock, which is then released, so a
    // slow connect does not hold it.
    std::string dataSource, user, password;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        dataSource = m_UserConfig->GetOdbcDataSource();
        user = m_UserConfig->GetOdbcUser();
        password = m_UserConfig->GetOdbcPassword();
    }
    TRV_SqlManager sql(m_Config, m_UserConfig, m_Profile);
    char errorText[4096] = {};
    // Connecting comes before taking the report manager's lock, so an unreachable database does
    // not block the other users of reports.
    if (!sql.Connect(dataSource.c_str(), user.c_str(), password.c_str(), errorText, sizeof(errorText))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the specified ODBC data source.");
        return 0;
    }
    TRV_HbkReportManager* manager = m_Ctrl->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(manager->GetLock());
    TRV_HbkReport* report = nullptr;
    if (!manager->GetReport(ReportId, &report) || !report) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::SaveDatabaseReport: Cannot load report - %lu",
                   static_cast<unsigned long>(ReportId));
        return 0;
    }
    uint32_t storedId = 0;
    // A report with the same type, date, time and host counts as already stored. Saving it again
    // succeeds without writing a second copy and only records the stored id.
    if (sql.IsReportExists(report->GetType(), report->GetDate(), report->GetTime(), report->GetHostName(),
                           &storedId)) {
        DatabaseReportId = storedId;
        return 1;
    }
    const ReportKind* kind = FindKind(report->GetType());
    if (!kind) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_WebTaskReport::SaveDatabaseReport: Invalid report type - %lu",
                   static_cast<unsigned long>(report->GetType()));
        return 0;
    }
    // As in the file export, the title is restored while the manager's lock is still held.
    TitleForExport title(report, ReportTitle);
    // The filter fields are zero because a database export stores the report unfiltered, whatever
    // the task's own filter fields say.
    const ExportSettings settings{true, 0, 0, 0};
    if (!kind->Run(m_Config, m_UserConfig, m_Profile, report, settings, ReportFormat, nullptr, &sql,
                   GetStopEvent())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kind->DatabaseMessage);
        return 0;
    }
    return 1;
}

int TRV_WebTaskReport::GetTitle(char* buffer, uint32_t size)
{
    static const char* const kTitles[] = {"Save Report File", "Save Database Report", "Load Database Report"};
    // The check keeps a type of 3 or more from reading past the three titles; such a type gets an
    // empty title.
    return TRV_StrnCpy(buffer, m_TaskType < 3 ? kTitles[m_TaskType] : "", size);
}

int TRV_WebTaskReport::GetStatusText(tagTRV_HTTP_WEB_DATA* webData, std::string* text, std::string* link)
{
    link->clear();
    // The status is read once, so all the branches judge the same value even if the thread
    // finishes meanwhile.
    const uint32_t status = m_ProcessStatus.load();
    if (status == 0) {
        *text = "Operation Failed!";
    } else if (status == 1) {
        if (m_TaskType == TRV_WEB_TASK_SAVE_DATABASE) {
            *text = "Report Saved To the SQL Database";
        } else if (m_TaskType == TRV_WEB_TASK_LOAD_DATABASE) {
            *text = "Report Loaded From the SQL Database";
        } else {
            *text = "Download Report File";
            *link = "reports/" + TRV_UrlEncode(FileName) + "?sid=" + TRV_UrlEncode(webData ? webData->SessionId : "");
        }
    } else if (status == 10 || status == 11 || status == 14) {
        *text = "Please Wait, Operation In Progress...";
    } else {
        text->clear();
    }
    return 1;
}

uint32_t TRV_WebTaskReport::GetButtonCount(tagTRV_HTTP_WEB_DATA*)
{
    return 1;
}

int TRV_WebTaskReport::GetButton(tagTRV_HTTP_WEB_DATA* webData, uint32_t index, std::string* label,
                                 std::string* link)
{
    // Index 0 is the only button, matching the count of 1 above. It leads back to the report by
    // the report manager's id, even after a database save.
    if (index != 0)
        return 0;
    *label = "Close";
    char text[400];
    snprintf(text, sizeof(text), "view_report?sid=%s&rid=%" PRIu32, TRV_UrlEncode(webData->SessionId).c_str(),
             ReportId);
    *link = text;
    return 1;
}
