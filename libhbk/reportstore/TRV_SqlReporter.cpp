/*
 * Runs maintenance on a report database in a worker thread: clearing it, deleting, exporting and
 * importing reports, and backing up to or restoring from a directory of report files. A start
 * method records mode, item list and directory while the object is idle, then StartProcess
 * launches ThreadFunc, which dispatches on the mode to one Do method. Those methods collect the
 * reports that failed in m_FailedItems and go on, and ThreadFunc turns their result and that list
 * into the final status. Restore differs: one file that fails undoes the whole run, and it may use
 * several connections.
 */
#include "reportstore/TRV_SqlReporter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "core/TRV_Reporter.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "reportstore/TRV_SqlReportTransfer.h"
#include "reportstore/TRV_SqlRestoreWorker.h"
#include "sql/TRV_SqlInterface.h"

namespace {

constexpr const char* kInProgress = "Operation In Progress, Please Wait ...";
// Reports a unit of a restore holds, and the most connections a restore
// stores on at once.
constexpr uint32_t kRestoreReportsPerUnit = 6;
constexpr uint32_t kRestoreConnections = 4;

// A new report object of the type with its transfer, or null with the
// transfer unset when the type cannot be moved.
std::unique_ptr<TRV_HbkReport> MakeReport(uint32_t type, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                          TRV_ConfigObj* profile, tagTRV_SQL_REPORT_TRANSFER* transfer)
{
    TRV_HbkReportCreator creator = TRV_HbkFindReportCreator(type);
    if (!creator || !TRV_HbkFindSqlReportTransfer(type, transfer))
        return nullptr;
    std::unique_ptr<TRV_HbkReport> report(creator(config, userConfig, profile));
    if (report && !report->IsObjectValid())
        report.reset();
    return report;
}

}  // namespace

TRV_SqlReporter::TRV_SqlReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                 TRV_SqlManager* manager)
    : TRV_ThreadObj(0), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_SqlManager(manager)
{
}

TRV_SqlReporter::~TRV_SqlReporter()
{
    // The worker runs on this object's members, so it has to be joined before they are destroyed;
    // leaving that to the base class destructor would be too late.
    StopAll();
}

int TRV_SqlReporter::StopAll()
{
    Unlock(__FILE__);  // joins a finished thread too
    return 1;
}

int TRV_SqlReporter::IsStageProgressReported()
{
    // A range test on the numeric mode values, so reordering the enum can change its answer.
    // DoExportReport and DoImportReport set the stage progress; DoClearDatabase and
    // DoDeleteReports do not.
    return m_ProcessMode >= TRV_SQL_REPORTER_EXPORT && m_ProcessMode <= TRV_SQL_REPORTER_RESTORE ? 1 : 0;
}

uint32_t TRV_SqlReporter::GetRepStatus()
{
    switch (GetProcessStatus()) {
    case TRV_STATUS_COMPLETED:
        return 1;
    case TRV_STATUS_IDLE:
        return 3;
    case TRV_STATUS_RUNNING:
        return 4;
    default:
        return 5;
    }
}

const char* TRV_SqlReporter::GetOperationName() const
{
    switch (m_ProcessMode) {
    case TRV_SQL_REPORTER_DELETE:
        return "Delete";
    case TRV_SQL_REPORTER_EXPORT:
        return "Export";
    case TRV_SQL_REPORTER_IMPORT:
        return "Import";
    case TRV_SQL_REPORTER_BACKUP:
        return "Backup";
    case TRV_SQL_REPORTER_RESTORE:
        return "Restore";
    default:
        return "Operation";
    }
}

void TRV_SqlReporter::SetStatusText(const char* format, ...)
{
    char text[TRV_MAX_NAME];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_Text.SetStatusString(text);
}

int TRV_SqlReporter::BuildReportFileName(const char* directory, uint32_t reportId, char* buffer, uint32_t capacity)
{
    char name[64];
    // The id is padded to at least four digits: 7 gives harbrook_report_0007.qrp and 12345 gives
    // harbrook_report_12345.qrp. The extension has to match the *.qrp pattern DoRestoreDatabase
    // looks for, or a backup could not be restored.
    snprintf(name, sizeof(name), "harbrook_report_%.4" PRIu32 ".qrp", reportId);
    char joined[TRV_MAX_PATH];
    return TRV_PathJoin(directory, name, joined, sizeof(joined)) &&
           TRV_NormalizePath(joined, buffer, capacity, 0);
}

// ---- start operations

int TRV_SqlReporter::SetDirectory(const char* directory)
{
    m_Directory[0] = '\0';
    if (!directory || !TRV_NormalizePath(directory, m_Directory, sizeof(m_Directory), 1) ||
        !TRV_IsPathExists(m_Directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Directory does not exist - %s",
                   m_Directory[0] ? m_Directory : (directory ? directory : ""));
        return 0;
    }
    return 1;
}

int TRV_SqlReporter::ClearDatabase()
{
    // While a run is active the worker reads the mode, list and directory, so none may change.
    // StartProcess is called here just for its refusal: the status is not idle, so it reports and
    // returns 0. A finished run is not idle either. The other start methods begin the same way.
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    m_ProcessMode = TRV_SQL_REPORTER_CLEAR;
    m_ItemList = nullptr;
    m_Directory[0] = '\0';
    return StartProcess();
}

int TRV_SqlReporter::DeleteReports(TRV_List<uint32_t>* reportIds)
{
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    m_ProcessMode = TRV_SQL_REPORTER_DELETE;
    // Only the pointer is kept and the worker walks the list later, so the caller must keep the
    // list alive and unchanged until the run has ended.
    m_ItemList = reportIds;
    m_Directory[0] = '\0';
    return StartProcess();
}

int TRV_SqlReporter::ExportReports(TRV_List<uint32_t>* reportIds, const char* directory)
{
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    // Checked on the caller's thread, so a bad directory fails the call at once and the status
    // stays idle for another try.
    if (!SetDirectory(directory))
        return 0;
    m_ProcessMode = TRV_SQL_REPORTER_EXPORT;
    m_ItemList = reportIds;
    return StartProcess();
}

int TRV_SqlReporter::ImportReports(TRV_List<uint32_t>* files)
{
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    m_ProcessMode = TRV_SQL_REPORTER_IMPORT;
    m_ItemList = files;
    m_Directory[0] = '\0';
    return StartProcess();
}

int TRV_SqlReporter::BackupDatabase(const char* directory)
{
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    if (!SetDirectory(directory))
        return 0;
    m_ProcessMode = TRV_SQL_REPORTER_BACKUP;
    m_ItemList = nullptr;
    return StartProcess();
}

int TRV_SqlReporter::RestoreDatabase(const char* directory)
{
    if (GetProcessStatus() != TRV_STATUS_IDLE)
        return StartProcess();
    if (!SetDirectory(directory))
        return 0;
    m_ProcessMode = TRV_SQL_REPORTER_RESTORE;
    m_ItemList = nullptr;
    return StartProcess();
}

int TRV_SqlReporter::StartProcess()
{
    if (GetProcessStatus() != TRV_STATUS_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::StartExport: already running.");
        return 0;
    }
    // Set before the thread starts: a short run could otherwise finish first, and its final status
    // would be overwritten with running.
    SetProcessStatus(TRV_STATUS_RUNNING);
    SetStatusText("%s", kInProgress);
    uint32_t error = 0;
    if (!Lock("TRV_SqlReporter::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start process thread");
        SetStatusText("Error");
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

// ---- the worker

uint32_t TRV_SqlReporter::ThreadFunc()
{
    m_FailedItems.clear();
    int result = 0;
    if (!m_SqlManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::ThreadFunc: no report database");
    } else {
        switch (m_ProcessMode) {
        case TRV_SQL_REPORTER_CLEAR:
            result = DoClearDatabase();
            break;
        case TRV_SQL_REPORTER_DELETE:
            result = DoDeleteReports();
            break;
        case TRV_SQL_REPORTER_EXPORT:
            result = DoExportReports();
            break;
        case TRV_SQL_REPORTER_IMPORT:
            result = DoImportReports();
            break;
        case TRV_SQL_REPORTER_BACKUP:
            result = DoBackupDatabase();
            break;
        case TRV_SQL_REPORTER_RESTORE:
            result = DoRestoreDatabase();
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::ThreadFunc: unsupported process mode - %ld",
                       static_cast<long>(m_ProcessMode));
            break;
        }
    }
    // A 0 means the operation as a whole failed. Exports that fail singly come back as 1 with
    // m_FailedItems filled, so 2 failures out of 10 end as completed with errors. The status is
    // set last in each branch, so whoever sees an end status finds the text and progress already
    // final.
    if (!result) {
        SetStatusText("Operation Failed");
        SetProgress(0);
        m_StageProgress.store(0);
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    SetProgress(100);
    m_StageProgress.store(100);
    if (!m_FailedItems.empty()) {
        SetStatusText("Operation Completed With Errors (%zu Reports Failed)", m_FailedItems.size());
        SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
        return 1;
    }
    SetStatusText("Operation Successfully Completed");
    SetProcessStatus(TRV_STATUS_COMPLETED);
    return 1;
}

void TRV_SqlReporter::SetLoopProgress(uint32_t done, uint32_t total)
{
    // An empty list has total 0 and is skipped, which avoids the division. The cast cuts the
    // fraction: 2 of 3 gives 66, and 3 of 3 gives 100.
    if (total)
        SetProgress(static_cast<uint32_t>(static_cast<double>(done) / total * 100.0));
}

// Logs the failed reports in one line, ids 3 and 7 as "3, 7", but does not fail the operation: the
// result is 1 in either case, and ThreadFunc sees the failures through m_FailedItems.
int TRV_SqlReporter::EndWithFailures(const char* what)
{
    if (m_FailedItems.empty())
        return 1;
    std::string list;
    for (uint32_t item : m_FailedItems)
        list += (list.empty() ? "" : ", ") + std::to_string(item);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter: %s failed for %zu reports - %s", what, m_FailedItems.size(),
               list.c_str());
    return 1;
}

int TRV_SqlReporter::DoClearDatabase()
{
    if (!m_SqlManager->IsTableExists(TRV_SQL_TABLE_REPORTS))
        return 1;
    TRV_SqlReportList rows;
    if (!rows.Load(m_SqlManager, TRV_SQL_ANY, TRV_SQL_ANY, 0)) {
        // Dropping "reports" now would leave every report's own tables behind.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::DoClearDatabase: Cannot read the stored reports");
        return 0;
    }
    const uint32_t total = rows.Count();
    uint32_t done = 0;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        ++done;
        SetStatusText("Deleting Report %" PRIu32 " of %" PRIu32 " ...", done, total);
        if (!m_SqlManager->DeleteReport(node->m_Item))
            m_FailedItems.push_back(node->m_Item->GetReportId());
        SetLoopProgress(done, total);
    }
    if (!m_FailedItems.empty()) {
        // Called for its log line; its 1 is not passed on, since the reports table must stay and
        // the clear has therefore failed.
        EndWithFailures("Delete");
        return 0;  // "reports" stays: it still names the reports left
    }
    return m_SqlManager->DeleteTable("%s", TRV_SQL_TABLE_REPORTS);
}

int TRV_SqlReporter::DoDeleteReports()
{
    const uint32_t total = m_ItemList ? m_ItemList->Count() : 0;
    uint32_t done = 0;
    for (auto* node = m_ItemList ? m_ItemList->GetHead() : nullptr; node; node = node->m_Next) {
        ++done;
        SetStatusText("Deleting Report %" PRIu32 " of %" PRIu32 " ...", done, total);
        if (!m_SqlManager->DeleteReport(node->m_Item))
            m_FailedItems.push_back(node->m_Item);
        SetLoopProgress(done, total);
    }
    return EndWithFailures("Delete");
}

int TRV_SqlReporter::DoExportReports()
{
    const uint32_t total = m_ItemList ? m_ItemList->Count() : 0;
    uint32_t done = 0;
    for (auto* node = m_ItemList ? m_ItemList->GetHead() : nullptr; node; node = node->m_Next) {
        ++done;
        SetStatusText("Exporting Report %" PRIu32 " of %" PRIu32 " ...", done, total);
        char file[TRV_MAX_PATH];
        // A failed report is noted and the loop goes on, so one unreadable report does not cost
        // the others. The short circuit keeps DoExportReport from running with a file name that
        // could not be built.
        if (!BuildReportFileName(m_Directory, node->m_Item, file, sizeof(file)) ||
            !DoExportReport(node->m_Item, file))
            m_FailedItems.push_back(node->m_Item);
        SetLoopProgress(done, total);
    }
    return EndWithFailures("Export");
}

int TRV_SqlReporter::DoImportReports()
{
    const uint32_t total = m_ItemList ? m_ItemList->Count() : 0;
    uint32_t done = 0;
    for (auto* node = m_ItemList ? m_ItemList->GetHead() : nullptr; node; node = node->m_Next) {
        ++done;
        SetStatusText("Importing Report %" PRIu32 " of %" PRIu32 " ...", done, total);
        char file[TRV_MAX_PATH];
        // The path is taken from the node's m_Name. A file that failed may have no report id, so
        // its 1-based place in the list is recorded instead: a bad third file is listed as 3.
        if (!node->m_Name || !TRV_NormalizePath(node->m_Name, file, sizeof(file), 0) ||
            !DoImportReport(m_SqlManager, file))
            m_FailedItems.push_back(done);
        SetLoopProgress(done, total);
    }
    return EndWithFailures("Import");
}

int TRV_SqlReporter::DoBackupDatabase()
{
    TRV_SqlReportList rows;
    // Unlike a single failed export, an unreadable list fails the whole backup, since there is
    // nothing to go through.
    if (!rows.Load(m_SqlManager, TRV_SQL_ANY, TRV_SQL_ANY, 1))
        return 0;
    const uint32_t total = rows.Count();
    uint32_t done = 0;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        ++done;
        SetStatusText("Saving Report %" PRIu32 " of %" PRIu32 " ...", done, total);
        const uint32_t id = node->m_Item->GetReportId();
        char file[TRV_MAX_PATH];
        if (!BuildReportFileName(m_Directory, id, file, sizeof(file)) || !DoExportReport(id, file))
            m_FailedItems.push_back(id);
        SetLoopProgress(done, total);
    }
    return EndWithFailures("Backup");
}

int TRV_SqlReporter::DoRestoreDatabase()
{
    if (!m_SqlManager->IsTableExists(TRV_SQL_TABLE_REPORTS) && !m_SqlManager->InitDatabase())
        return 0;
    TRV_Dir entries;
    uint32_t error = 0;
    if (!entries.Parse(m_Directory, "*.qrp", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot parse the reports directory - %s", m_Directory);
        return 0;
    }
    // Read before a file is stored, so this list holds just the earlier reports. The removal at
    // the end walks it and therefore does not reach a report this run added.
    TRV_SqlReportList stored;
    if (!stored.Load(m_SqlManager, TRV_SQL_ANY, TRV_SQL_ANY, 1))
        return 0;
    RestoreRun run;
    for (auto* node = entries.GetHead(); node; node = node->m_Next) {
        char file[TRV_MAX_PATH];
        if (!TRV_PathJoin(m_Directory, node->m_Name, file, sizeof(file))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::DoRestoreDatabase: Cannot restore report file - %s",
                       node->m_Name ? node->m_Name : "");
            return 0;
        }
        run.Names.emplace_back(node->m_Name ? node->m_Name : "");
        run.Files.emplace_back(file);
    }

    // Every file goes in beside the stored reports first; a report that is
    // stored already stays as it is. Only when all are in are the reports
    // the backup does not hold removed, so a bad file loses nothing.
    //
    // A PostgreSQL server spends most of a report's store making its
    // tables, work it does for several connections at once: there the
    // files are shared among a few connections of their own, each storing
    // its files in units as one connection does. Other servers (an SQLite
    // file takes one writer at a time) store them on this connection.
    const uint32_t total = static_cast<uint32_t>(run.Files.size());
    // A connection of its own has to be worth at least two units, 12 files: 23 files give 1
    // worker, 30 give 2, and 48 or more give 4. Step equals the worker count, so worker i takes
    // files i, i + Step and so on, and no file is taken twice.
    uint32_t workers = 1;
    if (m_SqlManager->GetServerType() == TRV_SQL_SERVER_POSTGRESQL)
        workers = std::clamp<uint32_t>(total / (2 * kRestoreReportsPerUnit), 1, kRestoreConnections);
    run.Step = workers;
    int restored = 1;
    std::vector<RestoreShare> shares(workers);
    if (workers == 1) {
        shares[0].Manager = m_SqlManager;
        restored = RestoreFiles(&run, 0, &shares[0]);
    } else {
        // The connections are made and closed here, one after another: the
        // PostgreSQL driver sets the process's locale while it connects.
        std::vector<std::unique_ptr<TRV_SqlManager>> managers;
        for (uint32_t i = 0; i < workers; ++i) {
            managers.push_back(std::make_unique<TRV_SqlManager>(m_Config, m_UserConfig, m_Profile));
            char connectError[4096] = {};
            if (!m_SqlManager->ConnectAgain(managers.back().get(), connectError, sizeof(connectError))) {
                TRV_REPORT(TRV_LEVEL_ERROR,
                           "TRV_SqlReporter::DoRestoreDatabase: Cannot connect to the report database - %s",
                           connectError);
                return 0;
            }
            managers.back()->SetMaxDatabaseReports(m_SqlManager->GetMaxDatabaseReports());
            shares[i].Manager = managers.back().get();
        }
        std::vector<std::unique_ptr<TRV_SqlRestoreWorker>> threads;
        for (uint32_t i = 0; i < workers; ++i) {
            threads.push_back(std::make_unique<TRV_SqlRestoreWorker>(
                [this, &run, &shares, i]() { return RestoreFiles(&run, i, &shares[i]); }));
            uint32_t startError = 0;
            if (!threads.back()->Lock("TRV_SqlReporter::DoRestoreDatabase", &startError)) {
                // A thread that did not start is taken out so the loops below neither wait for it
                // nor ask its result. Failed makes the workers already running stop at their next
                // file.
                threads.pop_back();
                run.Failed.store(1);
                break;
            }
        }
        // The workers' progress, shown from here.
        for (auto& thread : threads) {
            // This thread alone writes the status text and loop progress here; the workers only
            // raise run.Done, and RestoreFiles skips both when it is not alone.
            while (thread->Wait(100) == 15) {
                const uint32_t done = run.Done.load();
                SetStatusText("Restoring Report %" PRIu32 " of %" PRIu32 " ...", done, total);
                SetLoopProgress(done, total);
            }
        }
        SetLoopProgress(run.Done.load(), total);
        for (auto& thread : threads) {
            thread->Unlock(__FILE__);
            restored = restored && thread->GetResult();
        }
        // A missing thread means its share of the files was never tried, so a smaller thread count
        // is a failure even if the others succeeded.
        restored = restored && !run.Failed.load() && threads.size() == workers;
    }
    if (!restored) {
        // Each connection rolled its open unit back; what was committed goes.
        for (const RestoreShare& share : shares) {
            // Committed holds only ids this run added, never a report that was stored before, so
            // the earlier reports are left alone.
            for (uint32_t id : share.Committed)
                m_SqlManager->DeleteReport(id);
        }
        return 0;
    }
    // Kept holds the ids of both newly stored and already present reports. An earlier report is
    // removed only if no file matched it: with 1, 2 and 3 stored and files for 2 and a new report,
    // just 1 and 3 go.
    std::set<uint32_t> kept;
    for (const RestoreShare& share : shares)
        kept.insert(share.Kept.begin(), share.Kept.end());
    for (auto* node = stored.GetHead(); node; node = node->m_Next) {
        if (kept.count(node->m_Item->GetReportId()))
            continue;
        if (!m_SqlManager->DeleteReport(node->m_Item))
            m_FailedItems.push_back(node->m_Item->GetReportId());
    }
    return EndWithFailures("Removing a report not in the backup");
}

// Stores every Step-th file from first on through the share's connection, in units of one
// transaction each. Several workers may run it at once, so the run's changing state is atomic or
// locked, and each writes only its own share. With 50 files and Step 4, worker 1 takes files 1, 5
// and so on up to 49: 13 files in units of 6, 6 and 1. Returns 0 at the first failure, its own or
// one seen from another worker.
int TRV_SqlReporter::RestoreFiles(RestoreRun* run, uint32_t first, RestoreShare* share)
{
    TRV_SqlManager* manager = share->Manager;
    const uint32_t total = static_cast<uint32_t>(run->Files.size());
    const bool alone = run->Step == 1;
    // A few reports to a unit: one commit (and its waits for the disk) for
    // them all. Few enough for their files to be open at once.
    int started = 0;
    uint32_t inUnit = 0;
    std::vector<uint32_t> added;
    auto fail = [&]() {
        // A failed write in the unit rolled it back; what was committed the
        // caller removes.
        if (manager->IsInTransaction())
            manager->EndWrite(started, 0);
        run->Failed.store(1);
        return 0;
    };
    // Two files of one report on two connections: the first to claim it
    // stores it, the other keeps what that one stores.
    std::function<bool(const std::string&)> claim = [run](const std::string& key) {
        std::lock_guard<std::mutex> guard(run->ClaimLock);
        return run->Claimed.insert(key).second;
    };
    for (uint32_t i = first; i < total; i += run->Step) {
        if (run->Failed.load())
            return fail();
        if (alone)
            SetStatusText("Restoring Report %" PRIu32 " of %" PRIu32 " ...", i + 1, total);
        if (!manager->IsInTransaction()) {
            inUnit = 0;
            if (!manager->BeginWrite(&started))
                return fail();
        }
        uint32_t id = TRV_NO_ID;
        int isNew = 0;
        if (!DoImportReport(manager, run->Files[i].c_str(), &id, &isNew, alone ? nullptr : &claim)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::DoRestoreDatabase: Cannot restore report file - %s",
                       run->Names[i].c_str());
            return fail();
        }
        // The id stays TRV_NO_ID when another worker claimed the same report; that worker puts it
        // in its own Kept.
        if (id != TRV_NO_ID)
            share->Kept.push_back(id);
        if (isNew)
            added.push_back(id);
        // The second test closes a unit that is not full when this share has no further file;
        // without it the last reports would stay uncommitted.
        if (++inUnit == kRestoreReportsPerUnit || i + run->Step >= total) {
            if (!manager->EndWrite(started, 1))
                return fail();
            // Copied only after the commit, so Committed never names a report from a unit that was
            // rolled back.
            share->Committed = added;
        }
        const uint32_t done = run->Done.fetch_add(1) + 1;
        if (alone)
            SetLoopProgress(done, total);
    }
    return 1;
}

int TRV_SqlReporter::DoExportReport(uint32_t reportId, const char* file)
{
    m_StageProgress.store(0);
    TRV_SqlReportInfo row;
    if (!m_SqlManager->GetReportInfo(reportId, &row))
        return 0;
    tagTRV_SQL_REPORT_TRANSFER transfer;
    std::unique_ptr<TRV_HbkReport> report =
        MakeReport(row.GetReportType(), m_Config, m_UserConfig, m_Profile, &transfer);
    if (!report) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::DoExportReport: unsupported report type - %ld",
                   static_cast<long>(row.GetReportType()));
        return 0;
    }
    uint32_t error = 0;
    const int result = transfer.Load(report.get(), m_SqlManager, reportId) &&
                       report->Save(file, nullptr, nullptr, &error);
    m_StageProgress.store(result ? 100 : 0);
    return result;
}

int TRV_SqlReporter::DoImportReport(TRV_SqlManager* manager, const char* file, uint32_t* reportId, int* added,
                                    const std::function<bool(const std::string&)>* claim)
{
    m_StageProgress.store(0);
    if (added)
        *added = 0;
    if (reportId)
        *reportId = TRV_NO_ID;
    uint32_t type = 0;
    if (!TRV_HbkGetReportType(file, &type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReporter::DoImportReport: Cannot read report file - %s", file);
        return 0;
    }
    tagTRV_SQL_REPORT_TRANSFER transfer;
    std::unique_ptr<TRV_HbkReport> report = MakeReport(type, m_Config, m_UserConfig, m_Profile, &transfer);
    if (!report) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported report type - %ld", static_cast<long>(type));
        return 0;
    }
    uint32_t error = 0;
    if (!report->Load(file, 1, nullptr, &error))
        return 0;
    // A file imported before is its global id stored already; another
    // report of the same second and host is another report. Only a file
    // without a global id (none of ours) is taken for the stored report of
    // its type, date, time and host.
    if (claim) {
        // The prefix keeps the two kinds of key apart: the other form starts with the type's
        // digits. Claiming comes before the database lookup because another connection may have
        // the same report in a unit not yet committed, which the lookup would not find.
        const std::string key = report->IsGlobalIdSet()
                                    ? std::string("gid ") + report->GetGlobalId()
                                    : std::to_string(type) + " " + report->GetDate() + " " + report->GetTime() +
                                          " " + report->GetHostName();
        // A lost claim is a success with no id and added still 0: the winner stores the report,
        // and if it fails the whole restore fails.
        if (!(*claim)(key)) {
            m_StageProgress.store(100);
            return 1;
        }
    }
    uint32_t existing = TRV_NO_ID;
    // Asked on the connection passed in, which in a restore also sees the reports of its own open
    // unit, so a second copy of a file in the same unit is found.
    const int stored = report->IsGlobalIdSet()
                           ? manager->IsReportExists(report->GetGlobalId(), &existing)
                           : manager->IsReportExists(type, report->GetDate(), report->GetTime(),
                                                     report->GetHostName(), &existing);
    // A stored report is not written again; its id goes back with added left at 0, so a restore
    // keeps it and does not delete it when a later file fails.
    if (stored) {
        if (reportId)
            *reportId = existing;
        m_StageProgress.store(100);
        return 1;
    }
    if (!transfer.Store(report.get(), manager))
        return 0;
    if (reportId)
        *reportId = report->GetReportId();
    if (added)
        *added = 1;
    m_StageProgress.store(100);
    return 1;
}
