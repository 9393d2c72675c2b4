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
#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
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
constexpr uint32_t TRV_LOADER_TOP_DIRS = 6;
constexpr uint32_t TRV_LOADER_TOP_FILES = 7;
constexpr uint32_t TRV_LOADER_SET_LABEL = 8;
constexpr uint32_t TRV_LOADER_CLASSIFY_REPORTS = 9;
constexpr uint32_t TRV_LOADER_SEARCH_FILES = 11;
constexpr uint32_t TRV_LOADER_LOAD_USERS = 12;
constexpr uint32_t TRV_LOADER_COMPARE_SIZE = 14;
constexpr uint32_t TRV_LOADER_ARCHIVE_REPORTS = 15;

class TRV_HbkReportLoader : public TRV_ThreadObj, public TRV_ProgressObj {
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
    // The disk space reports' directories or files merged into the list.
    int BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs);
    int BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files);
    // The disk space reports' files added to the classifier's categories
    // (mode 3, by owner: owners loaded first where the report has none).
    int ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier, uint32_t mode,
                        TRV_SearchRuleList* rules);
    // The matches of the operation in the duplicates, disk space and
    // classification reports, into the search report.
    int SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                    TRV_SearchReport* results);
    // The changes between the two disk space reports of the list (the
    // older one first, by time) into the change report.
    int CompareReportsSize(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeChangeReport* changes);

    // Stops a running operation (it ends canceled); then status 10. 1.
    int StopAll();
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t ThreadFunc() override;

    // ---- TRV_ProgressObj
    uint64_t GetStartTime() override { return m_StartTime; }
    const char* GetStatusStringEx() override { return m_StageString; }
    uint32_t GetTotalFiles() override { return m_TotalFiles; }
    uint64_t GetTotalSpace() override { return m_TotalSpace; }
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    uint32_t GetRepStatus() override;
    int IsReady() override { return m_ProcessStatus == 1 ? 1 : 0; }

    // A status text before or during an operation ("Importing Reports ...").
    int SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Progress from a byte count: done / total in per cent (0 for a total
    // of 0). 1.
    int ProgressCallback(uint64_t total, uint64_t done, uint64_t unused);

    uint32_t GetProcessedReports() const { return m_ProcessedReports; }
    void SetProcessedReports(uint32_t count) { m_ProcessedReports = count; }
    uint32_t GetSkippedReports() const { return m_SkippedReports; }
    void SetSkippedReports(uint32_t count) { m_SkippedReports = count; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint64_t GetFilesHandled() const { return m_FilesHandled; }
    uint32_t GetProcessMode() const { return m_Mode; }

    // The name a report gets in a directory: "harbrook_report_<global
    // id>.<ext>" when the global id is a plain name, else
    // "harbrook_report_<id, six digits>.<ext>".
    static std::string ReportFileName(const char* directory, const TRV_HbkReportInfo* info, const char* extension);

protected:
    int StartProcess(uint32_t mode);
    int CreateReportObject(uint32_t reportType, TRV_HbkReport** report);
    void SetStatusStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int DoDownloadReport();
    int DoSendReports();
    int DoExportReports();
    int DoImportReports();
    int DoDeleteReports();
    int DoSetReportLabel();
    int DoLoadUsers();
    int DoArchiveReports();
    int DoBuildTopDirList();
    int DoBuildTopFileList();
    int DoClassifyReports();
    int DoSearchFiles();
    int DoCompareReportsSize();

private:
    // The run's private temporary directory, made on first use; "" (and
    // the message logged by the method) when it cannot be made.
    const char* TempDir(const char* method, const char* message);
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
    // The common loop of the processing modes: for each listed report (of
    // the type, when onlyType is not 0) fetched and loaded, the work; a
    // false work fails the mode. The stop test after each report.
    template <typename Work>
    int ForEachFetched(const char* method, const char* tempMessage, uint32_t onlyType, Work work);
    // The first (older) and second report of a two-report list; 0 when
    // they are one report or not both of the type.
    int OrderTwoReports(const char* method, uint32_t type, TRV_HbkReportInfo** first, TRV_HbkReportInfo** second);
    // Uploads a local report file to the server and imports it there.
    int UploadAndImport(TRV_HarbrookInterface* server, const char* method, const char* local);
    // Progress after the n-th report of total; 1 when a stop was asked for.
    int NextReport(uint32_t n, uint32_t total);
    int IsStopped() const;
    void AddTotals(const TRV_HbkReportInfo* info);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HarbrookInterface* m_Server;

    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_ProcessedReports{0};
    std::atomic<uint32_t> m_SkippedReports{0};
    std::atomic<uint32_t> m_StatusCode{0};
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_StageString[TRV_MAX_NAME] = {};
    uint64_t m_StartTime = 0;
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint64_t> m_FilesHandled{0};

    uint32_t m_Mode = 0xFFFFFFFF;
    uint32_t m_ReportFormat = 0;
    std::string m_Directory;
    std::string m_Label;
    std::string m_TempDir;
    TRV_HbkReportInfo* m_ReportInfo = nullptr;
    TRV_List<TRV_HbkReportInfo*>* m_ReportList = nullptr;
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
};
