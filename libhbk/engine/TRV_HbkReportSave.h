// The engines' one way to save the report of a run: into a report file of a
// format and mode (a generated name when the target is empty or a
// directory, older generated files of the series pruned) or into the report
// database of the user's configuration, each through a reporter job of the
// engine (TRV_HbkReporterJob) that the caller waits for. The configure
// callback sets the engine's own writer settings on the reporter (levels,
// files per class) before it starts. Free function templates, the owner's
// thread.
#pragma once

#include <cstdint>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "engine/TRV_HbkReporterJob.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "reportstore/TRV_HbkReportFiles.h"

constexpr const char* TRV_HBK_TEXT_REPORT_IN_DATABASE = "This report is already in the database.";

// Writes the report into the file of target (see TRV_HbkBuildReportFileName,
// kind is the "<kind>" of a generated name) in the format and mode without
// compression or filter; never over a file of the user's report store
// (TRV_ReportStoreGuard). 1 when the reporter finished with success.
template <class Reporter, class Configure>
int TRV_HbkSaveReportFile(TRV_HbkProcessManager& manager, typename Reporter::ReportType* report,
                          uint32_t format, uint32_t mode, const char* target, const char* kind, Configure configure)
{
    char fileName[TRV_MAX_PATH];
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(format, kind, target, &generated, fileName, sizeof(fileName)))
        return 0;
    // Never a file of the report store: refused in the run's process log.
    if (!TRV_ReportStoreGuard(manager.GetUserConfig()).Check(fileName, manager.GetProcessLog()))
        return 0;
    Reporter reporter(manager.GetConfig(), manager.GetUserConfig(), manager.GetProfile());
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    configure(reporter);
    // Old report files are pruned only beside a generated name.
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(report, format, mode, fileName))
        return 0;
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

// Stores the report in the user's ODBC report database unless a report of
// its global id is there already ("This report is already in the
// database.", 0); the stored reports of its kind, host and inputs are
// trimmed afterwards. A failed save logs the reporter's status text. 1 when
// stored.
template <class Reporter, class Configure>
int TRV_HbkSaveReportToDatabase(const TRV_HbkProcessManager& manager, typename Reporter::ReportType* report,
                                Configure configure)
{
    TRV_HbkConfigUser* user = manager.GetUserConfig();
    TRV_SqlManager sql(manager.GetConfig(), user, manager.GetProfile());
    if (!TRV_SqlOpenUserSource(&sql, user))
        return 0;
    // The same report is the same global id; another run that ended in the
    // same second is another report.
    uint32_t existing = 0;
    if (sql.IsReportExists(report->GetGlobalId(), &existing)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_HBK_TEXT_REPORT_IN_DATABASE);
        return 0;
    }
    Reporter reporter(manager.GetConfig(), user, manager.GetProfile());
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    configure(reporter);
    reporter.SetManageReports(1);
    if (!reporter.StartProcess(&sql, report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE))
        return 0;
    if (reporter.WaitDone() != TRV_HBK_REPORTER_DONE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", reporter.GetStatusString());
        return 0;
    }
    return 1;
}

// Without writer settings of the engine's own.
template <class Reporter>
int TRV_HbkSaveReportFile(TRV_HbkProcessManager& manager, typename Reporter::ReportType* report,
                          uint32_t format, uint32_t mode, const char* target, const char* kind)
{
    return TRV_HbkSaveReportFile<Reporter>(manager, report, format, mode, target, kind, [](Reporter&) {});
}

template <class Reporter>
int TRV_HbkSaveReportToDatabase(const TRV_HbkProcessManager& manager, typename Reporter::ReportType* report)
{
    return TRV_HbkSaveReportToDatabase<Reporter>(manager, report, [](Reporter&) {});
}
