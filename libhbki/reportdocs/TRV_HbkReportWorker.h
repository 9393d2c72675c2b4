// TRV_HbkReportWorker: one multi-report operation at a time, on a thread of
// its own, over the reports of the local report manager: load one report,
// export reports to files, import report files, delete reports, build the
// top-directory and top-file lists, classify disk space reports, search the
// listed files of stored reports, load the file owners of a report, and
// load a task's report. A caller starts one operation, polls the progress
// interface until the status leaves 11 and reads the results from the
// objects it passed (which it keeps alive meanwhile). StopAll ends a
// running operation, which then ends canceled (status 17) with what was
// done; a finished worker takes a new operation after StopAll (status 10).
//
// Owner loading (LoadUsers; also classification by owner) resolves the
// owner of every file of a disk space, duplicates, classification or search
// report with the
// file system, on the worker's thread for small reports and on two to eight
// loader threads from 500 files; the report's owner list, owner totals and
// items are updated under the worker's lock. The users-loaded flag is set
// only after a complete run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "reportdocs/TRV_HbkReportRun.h"

class TRV_ChartList;
class TRV_ClsReport;
class TRV_ConfigObj;
class TRV_DupReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportInfo;
class TRV_HbkReportManager;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_SizeClassifier;
class TRV_SizeDirList;
class TRV_SizeFileList;
class TRV_SizeReport;
class TRV_SizeTree;
class TRV_SmpLoader;
class TRV_StringList;
class TRV_Task;
struct tagTRV_SIZE_LIST_ITEM;
struct tagTRV_SMP_TASK;

// Operations (modes) of the worker.
constexpr uint32_t TRV_WORKER_LOAD_REPORT = 0;
constexpr uint32_t TRV_WORKER_EXPORT_REPORTS = 1;
constexpr uint32_t TRV_WORKER_IMPORT_REPORTS = 2;
constexpr uint32_t TRV_WORKER_DELETE_REPORTS = 3;
constexpr uint32_t TRV_WORKER_SUMMARY_REPORT = 4;
constexpr uint32_t TRV_WORKER_TOP_DIRS = 5;
constexpr uint32_t TRV_WORKER_TOP_FILES = 6;
constexpr uint32_t TRV_WORKER_CLASSIFY_REPORTS = 7;
constexpr uint32_t TRV_WORKER_CONSOLIDATED_REPORT = 8;
constexpr uint32_t TRV_WORKER_SEARCH_FILES = 9;
constexpr uint32_t TRV_WORKER_LOAD_USERS = 10;
constexpr uint32_t TRV_WORKER_LOAD_TASK = 11;
constexpr uint32_t TRV_WORKER_CHART_LIST = 12;


class TRV_HbkReportWorker : public TRV_HbkReportRun {
public:
    TRV_HbkReportWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                        TRV_HbkReportManager* manager);
    TRV_HbkReportWorker(const TRV_HbkReportWorker&) = delete;
    TRV_HbkReportWorker& operator=(const TRV_HbkReportWorker&) = delete;
    ~TRV_HbkReportWorker() override;

    // ---- starters: 1 when the operation started
    int LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report);
    // format: 0 HTML, 1 text, 2 CSV, 3 native, 5 XML, 6 PDF, 16 XLSX, 21 JSON.
    int ExportReports(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t format, const char* directory);
    int ImportReports(TRV_StringList* files);
    int DeleteReports(TRV_List<TRV_HbkReportInfo*>* reports);
    // The summary document of the reports (TRV_HbkReportSummary): format 0
    // HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX.
    int SaveSummaryReport(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName, const char* title,
                          uint32_t format, uint32_t chartFlags, uint32_t historyDays);
    int BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs);
    int BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files);
    int ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier, uint32_t mode);
    // The consolidated disk space report (TRV_HbkConsReport) of the disk
    // space reports by each classification mode of the list (node items).
    int SaveConsReport(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes, const char* fileName,
                       uint32_t format, uint32_t maxCategories, const char* title);
    int SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                    TRV_SearchReport* results);
    // Two pie charts (disk space, files) per classification mode of the
    // list that gives categories, for a disk space report; owners are
    // loaded first for mode 3 where the report has none.
    int BuildChartList(TRV_HbkReport* report, TRV_List<uint32_t>* modes, TRV_ChartList* charts);
    int LoadUsers(TRV_HbkReport* report);
    int LoadTask(TRV_Task* task);

    uint32_t GetFailedReports() const { return m_FailedReports; }

    // The name an exported report gets in the directory: the report's
    // global id when it is a plain name ([A-Za-z0-9._-]+, not "." or ".."),
    // else its id in six digits ("harbrook_report_000042.qrp").
    static std::string ExportFileName(const char* directory, const TRV_HbkReportInfo* info, const char* extension);

protected:
    int RunMode(uint32_t mode) override;
    // A listed report loaded from the report manager.
    TRV_HbkReport* LoadListed(const char* method, TRV_HbkReportInfo* info) override;

    int DoLoadReport();
    int DoExportReports();
    int DoImportReports();
    int DoDeleteReports();
    int DoSaveSummaryReport();
    int DoBuildTopDirList();
    int DoBuildTopFileList();
    int DoClassifyReports();
    int DoSaveConsReport();
    int DoSearchFiles();
    int DoBuildChartList();
    int DoLoadTask();

    int DoLoadUsers();
    int DoLoadUsersSize(TRV_SizeReport* report);

private:
    TRV_HbkReportManager* m_Manager;
    std::atomic<uint32_t> m_FailedReports{0};

    char m_ExportDirectory[TRV_MAX_PATH] = {};
    TRV_Task* m_Task = nullptr;
    TRV_HbkReportInfo* m_ReportInfo = nullptr;
    TRV_StringList* m_ReportFiles = nullptr;
    TRV_HbkReport* m_Report = nullptr;
    TRV_SizeDirList* m_DirList = nullptr;
    TRV_SizeFileList* m_FileList = nullptr;
    TRV_SizeClassifier* m_Classifier = nullptr;
    uint32_t m_ClassificationMode = 0;
    TRV_SearchOperation* m_SearchOperation = nullptr;
    TRV_SearchReport* m_SearchReport = nullptr;
    TRV_List<uint32_t>* m_ChartModes = nullptr;
    TRV_ChartList* m_ChartList = nullptr;
};
