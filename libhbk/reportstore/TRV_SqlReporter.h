// TRV_SqlReporter: maintenance of the report database on a worker thread of
// its own: deleting every stored report, deleting chosen reports, exporting
// chosen reports as native report files, importing native report files,
// backing the whole database up into a directory of native report files
// and restoring the database from such a directory. A report moves between
// the database and a file through its engine's report object: the report
// creator (TRV_HbkReportRegistry.h) makes it, the report-database transfer
// (TRV_SqlReportTransfer.h) fills it from or writes it to the database,
// and the report object reads or writes the file. Every engine that
// registers both takes part.
//
// The caller (report database browser, program options) makes one reporter
// per action on its configuration objects and its open SQL manager, starts
// one operation, polls progress, stage progress, status and status text
// from its own thread, and destroys the reporter, which stops and joins the
// worker. The caller keeps the item list and the SQL manager unchanged
// until the run ends. A reporter runs one operation in its life.
//
// Runs that go past failing reports end "completed with errors" (22), not
// "completed": a backup that misses a report, or a list of which some
// reports could not be deleted, exported or imported, says so. A restore
// first imports every backup file next to the stored reports and removes
// the reports that the backup does not hold only when every file is in; a
// file that cannot be read or stored ends the restore with the database as
// it was. On PostgreSQL a restore stores the files over up to four
// connections of its own to the manager's database at once
// (TRV_SqlRestoreWorker), which the server serves side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ProgressObjEx.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlManager;

// Process modes.
constexpr int32_t TRV_SQL_REPORTER_CLEAR = 0;
constexpr int32_t TRV_SQL_REPORTER_DELETE = 1;
constexpr int32_t TRV_SQL_REPORTER_EXPORT = 2;
constexpr int32_t TRV_SQL_REPORTER_IMPORT = 3;
constexpr int32_t TRV_SQL_REPORTER_BACKUP = 4;
constexpr int32_t TRV_SQL_REPORTER_RESTORE = 5;

class TRV_SqlReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SqlReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_SqlManager* manager);
    TRV_SqlReporter(const TRV_SqlReporter&) = delete;
    TRV_SqlReporter& operator=(const TRV_SqlReporter&) = delete;
    ~TRV_SqlReporter() override;

    // ---- start operations: 1 when the worker started
    int ClearDatabase();
    // Report ids as item values.
    int DeleteReports(TRV_List<uint32_t>* reportIds);
    // Writes "harbrook_report_<id, at least 4 digits>.qrp" per report into
    // the directory, which must exist.
    int ExportReports(TRV_List<uint32_t>* reportIds, const char* directory);
    // File paths as item names.
    int ImportReports(TRV_List<uint32_t>* files);
    int BackupDatabase(const char* directory);
    int RestoreDatabase(const char* directory);

    // Stops the worker and waits for it when it runs. 1; the status stays.
    int StopAll();

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) override { m_Progress.store(progress); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus.store(status); }
    // A copy of the status text (see TRV_ProgressObjEx).
    const char* GetStatusString() override { return m_Text.GetStatusString(); }
    void SetStatusString(const char*) override {}
    void Destroy() override { delete this; }
    uint32_t GetStageProgress() override { return m_StageProgress.load(); }
    int IsStageProgressReported() override;
    // 1 done, 3 idle, 4 running, 5 anything else.
    uint32_t GetRepStatus() override;
    // "Delete", "Export", "Import", "Backup", "Restore", or "Operation".
    const char* GetOperationName() const;

    int32_t GetProcessMode() const { return m_ProcessMode; }
    const char* GetDirectory() const { return m_Directory; }
    // Reports of the last run that could not be handled (ids, or the item
    // positions of an import); read after the run.
    const std::vector<uint32_t>& GetFailedItems() const { return m_FailedItems; }

    // The file a report is exported or backed up to: the directory, '/',
    // "harbrook_report_%.4u.qrp". 0 when it does not fit.
    static int BuildReportFileName(const char* directory, uint32_t reportId, char* buffer, uint32_t capacity);

protected:
    uint32_t ThreadFunc() override;
    int StartProcess();
    void SetStatusText(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int DoClearDatabase();
    int DoDeleteReports();
    int DoExportReports();
    int DoImportReports();
    int DoBackupDatabase();
    int DoRestoreDatabase();
    // Loads the stored report into its report object and saves it as the file.
    int DoExportReport(uint32_t reportId, const char* file);
    // Reads the file and stores it through the manager as a new report
    // unless one of the same type, date, time and host (or the same global
    // id) is stored already. *reportId gets the stored report's id, *added
    // whether it is new. With a claim, a report whose key (its global id, or
    // its type, date, time and host) the claim refuses is another file's to
    // store: 1 with no id.
    int DoImportReport(TRV_SqlManager* manager, const char* file, uint32_t* reportId = nullptr,
                       int* added = nullptr, const std::function<bool(const std::string&)>* claim = nullptr);

private:
    // The files of a restore, shared by the connections that store them
    // (file i goes to connection i modulo Step).
    struct RestoreRun {
        std::vector<std::string> Names;
        std::vector<std::string> Files;
        uint32_t Step = 1;
        std::atomic<uint32_t> Done{0};
        std::atomic<int> Failed{0};
        std::mutex ClaimLock;
        std::set<std::string> Claimed;
    };
    // What one connection of a restore kept and committed.
    struct RestoreShare {
        TRV_SqlManager* Manager = nullptr;
        std::vector<uint32_t> Kept;
        std::vector<uint32_t> Committed;
    };
    // Stores the share of files from first on through share->Manager, in
    // units; on a failure the open unit is rolled back and the run marked
    // failed (the committed reports are the caller's to remove).
    int RestoreFiles(RestoreRun* run, uint32_t first, RestoreShare* share);

    int SetDirectory(const char* directory);
    void SetLoopProgress(uint32_t done, uint32_t total);
    // The end of a run that goes past failures: 1 when none, else 22.
    int EndWithFailures(const char* what);

    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_StageProgress{0};
    std::atomic<uint32_t> m_ProcessStatus{TRV_STATUS_IDLE};
    TRV_ProgressObjEx m_Text;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SqlManager* m_SqlManager;
    int32_t m_ProcessMode = -1;
    TRV_List<uint32_t>* m_ItemList = nullptr;
    char m_Directory[TRV_MAX_PATH] = {};
    std::vector<uint32_t> m_FailedItems;
};
