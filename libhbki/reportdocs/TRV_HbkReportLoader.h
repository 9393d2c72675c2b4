// TRV_HbkReportLoader: one operation over reports stored on a server, on a
// thread of its own, for the GUI client and the command-line utility. A
// caller builds one loader per operation on a connected server interface,
// calls one entry point, polls the progress interface (process status,
// progress, status texts, processed and skipped counts) until the status
// leaves 11, and reads the results from the objects it passed, which it
// keeps alive meanwhile. StopAll ends a running operation: the thread ends
// at its next stop test (between reports, and inside every transfer) and
// the run ends canceled (status 17) with what was done so far; a finished
// loader takes a new operation after StopAll (status 10).
//
// Report files come down through the interface's transport into a private
// temporary directory made for the run (mode 0700, removed at its end), or
// straight into the target directory of an export. File names built from
// the server's data use the report's global id only when it is a plain
// name ([A-Za-z0-9._-]+, not "." or ".."), else the report id. An archived
// report is deleted on the server only after its download was checked (the
// header loads and the type matches), and an earlier archive of the same
// name is never replaced: the new one gets a numbered name.
//
// The loader owns none of the objects passed to it; report objects it
// creates itself are released on every path.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "reportdocs/TRV_HbkReportRun.h"

class TRV_ConfigObj;
class TRV_ClsChangeReport;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportInfo;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_SearchRuleList;
class TRV_SizeChangeReport;
class TRV_SizeClassifier;
class TRV_SizeDirList;
class TRV_SizeFileList;

// Operations (process modes) of the loader.
constexpr uint32_t TRV_LOADER_DOWNLOAD_REPORT = 0;
constexpr uint32_t TRV_LOADER_SEND_REPORTS = 1;
constexpr uint32_t TRV_LOADER_EXPORT_REPORTS = 2;
constexpr uint32_t TRV_LOADER_IMPORT_REPORTS = 3;
constexpr uint32_t TRV_LOADER_DELETE_REPORTS = 4;
constexpr uint32_t TRV_LOADER_SUMMARY_REPORT = 5;
constexpr uint32_t TRV_LOADER_TOP_DIRS = 6;
constexpr uint32_t TRV_LOADER_TOP_FILES = 7;
constexpr uint32_t TRV_LOADER_SET_LABEL = 8;
constexpr uint32_t TRV_LOADER_CLASSIFY_REPORTS = 9;
constexpr uint32_t TRV_LOADER_CONSOLIDATED_REPORT = 10;
constexpr uint32_t TRV_LOADER_SEARCH_FILES = 11;
constexpr uint32_t TRV_LOADER_LOAD_USERS = 12;
constexpr uint32_t TRV_LOADER_COMPARE_CLS = 13;
constexpr uint32_t TRV_LOADER_COMPARE_SIZE = 14;
constexpr uint32_t TRV_LOADER_ARCHIVE_REPORTS = 15;

class TRV_HbkReportLoader : public TRV_HbkReportRun {
public:
    TRV_HbkReportLoader(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                        TRV_HarbrookInterface* server);
    TRV_HbkReportLoader(const TRV_HbkReportLoader&) = delete;
    TRV_HbkReportLoader& operator=(const TRV_HbkReportLoader&) = delete;
    ~TRV_HbkReportLoader() override;

    // ---- entry points: 1 when the operation started. A refused start logs
    // its reason and leaves the loader idle.
    int DownloadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report);
    int SendReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_HarbrookInterface* destination);
    // format: 0 HTML, 1 text, 2 CSV, 3 native report file, 5 XML, 6 PDF,
    // 16 XLSX, 21 JSON; another fails the operation at the first report.
    int ExportReports(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t format, const char* directory);
    // Each node's name is the path of a local report file.
    int ImportReports(TRV_List<uint32_t>* files);
    int DeleteReports(TRV_List<TRV_HbkReportInfo*>* reports);
    int SetReportLabel(TRV_List<TRV_HbkReportInfo*>* reports, const char* label);
    // The owners of the report's files, looked up on this machine.
    int LoadUsers(TRV_HbkReport* report);
    int ArchiveReports(TRV_List<TRV_HbkReportInfo*>* reports, const char* directory);

    // ---- processing modes over the listed reports
    // The summary document of the reports (TRV_HbkReportSummary) in the
    // format (0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX), written under
    // a temporary name and renamed when complete; a stop writes it with
    // the reports done so far.
    int SaveSummaryReport(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName, const char* title,
                          uint32_t format, uint32_t chartFlags, uint32_t historyDays);
    // The disk space reports' directories or files merged into the list.
    int BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs);
    int BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files);
    // The disk space reports' files added to the classifier's categories
    // (mode 3, by owner: owners loaded first where the report has none).
    int ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier, uint32_t mode,
                        TRV_SearchRuleList* rules);
    // The consolidated disk space report (TRV_HbkConsReport) of the disk
    // space reports by each classification mode of the list (node items),
    // at most maxCategories categories a mode, in the format (0 HTML, 6 PDF,
    // 16 XLSX).
    int SaveConsReport(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes, const char* fileName,
                       uint32_t format, uint32_t maxCategories, const char* title);
    // The matches of the operation in the duplicates, disk space and
    // classification reports, into the search report.
    int SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                    TRV_SearchReport* results);
    // The changes between the two disk space reports of the list (the
    // older one first, by time) into the change report.
    int CompareReportsSize(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeChangeReport* changes);
    // The same for two classification reports.
    int CompareReportsCls(TRV_List<TRV_HbkReportInfo*>* reports, TRV_ClsChangeReport* changes);

    // The name a report gets in a directory: "harbrook_report_<global
    // id>.<ext>" when the global id is a plain name, else
    // "harbrook_report_<id, six digits>.<ext>".
    static std::string ReportFileName(const char* directory, const TRV_HbkReportInfo* info, const char* extension);

protected:
    int RunMode(uint32_t mode) override;
    // Downloads a listed report into the run's temporary directory and
    // loads it into a new report object of its type.
    TRV_HbkReport* LoadListed(const char* method, TRV_HbkReportInfo* info) override;
    int DoDownloadReport();
    int DoSendReports();
    int DoExportReports();
    int DoImportReports();
    int DoDeleteReports();
    int DoSetReportLabel();
    int DoLoadUsers();
    int DoArchiveReports();
    int DoSaveSummaryReport();
    int DoBuildTopDirList();
    int DoBuildTopFileList();
    int DoClassifyReports();
    int DoSaveConsReport();
    int DoSearchFiles();
    int DoCompareReportsCls();
    int DoCompareReportsSize();

private:
    // The run's private temporary directory, made on first use; "" (and
    // the failure logged for the method) when it cannot be made.
    const char* TempDir(const char* method);
    // The temporary file of a report in the run's directory: ".qly" (modes
    // 0 and 1) or ".qrp".
    std::string TempFileName(uint32_t reportId, const char* extension) const;
    // Downloads the server's file of the report to the local path (the
    // partial file removed on failure). withProgress: the byte progress.
    int FetchReport(TRV_HarbrookInterface* server, const char* method, const TRV_HbkReportInfo* info,
                    const std::string& local, int withProgress);
    // Loads a local report file into a new report object of its type.
    int LoadReportFile(const char* method, uint32_t type, const char* path, TRV_HbkReport** report);
    // Downloads a report into the run's temporary directory and loads it
    // into the target; the temporary file is removed on every path.
    int FetchAndLoad(const char* method, const TRV_HbkReportInfo* info, const char* extension,
                     TRV_HbkReport* target, int withProgress);
    // The start of a comparison of the two listed reports (hasChanges: the
    // change report was given).
    int StartCompare(const char* method, uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports, int hasChanges);
    // The first (older) and second report of a two-report list; 0 when
    // they are one report or not both of the type.
    int OrderTwoReports(const char* method, uint32_t type, TRV_HbkReportInfo** first, TRV_HbkReportInfo** second);
    // Uploads a local report file to the server and imports it there.
    int UploadAndImport(TRV_HarbrookInterface* server, const char* method, const char* local);

    TRV_HarbrookInterface* m_Server;

    std::string m_Directory;
    std::string m_Label;
    std::string m_TempDir;
    TRV_HbkReportInfo* m_ReportInfo = nullptr;
    TRV_List<uint32_t>* m_ImportList = nullptr;
    TRV_HbkReport* m_Report = nullptr;
    TRV_HarbrookInterface* m_Destination = nullptr;
    TRV_SizeDirList* m_DirList = nullptr;
    TRV_SizeFileList* m_FileList = nullptr;
    TRV_SizeClassifier* m_Classifier = nullptr;
    uint32_t m_ClassificationMode = 0;
    TRV_SearchRuleList* m_RuleList = nullptr;
    TRV_SearchOperation* m_SearchOperation = nullptr;
    TRV_SearchReport* m_SearchReport = nullptr;
    TRV_SizeChangeReport* m_SizeChangeReport = nullptr;
    TRV_ClsChangeReport* m_ClsChangeReport = nullptr;
};
