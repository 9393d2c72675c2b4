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
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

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
constexpr uint32_t TRV_WORKER_TOP_DIRS = 5;
constexpr uint32_t TRV_WORKER_TOP_FILES = 6;
constexpr uint32_t TRV_WORKER_CLASSIFY_REPORTS = 7;
constexpr uint32_t TRV_WORKER_SEARCH_FILES = 9;
constexpr uint32_t TRV_WORKER_LOAD_USERS = 10;
constexpr uint32_t TRV_WORKER_LOAD_TASK = 11;


class TRV_HbkReportWorker : public TRV_ThreadObj, public TRV_ProgressObj {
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
    int BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs);
    int BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files);
    int ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier, uint32_t mode);
    int SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                    TRV_SearchReport* results);
    int LoadUsers(TRV_HbkReport* report);
    int LoadTask(TRV_Task* task);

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

    int SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Progress from a byte count: done / total in per cent. 1.
    int ProgressCallback(uint64_t total, uint64_t done, uint64_t unused);

    uint32_t GetProcessedReports() const { return m_ProcessedReports; }
    void SetProcessedReports(uint32_t count) { m_ProcessedReports = count; }
    uint32_t GetSkippedReports() const { return m_SkippedReports; }
    void SetSkippedReports(uint32_t count) { m_SkippedReports = count; }
    uint32_t GetFailedReports() const { return m_FailedReports; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint64_t GetProcessedFiles() const { return m_ProcessedFiles; }
    uint32_t GetMode() const { return m_Mode; }

    // The name an exported report gets in the directory: the report's
    // global id when it is a plain name ([A-Za-z0-9._-]+, not "." or ".."),
    // else its id in six digits ("harbrook_report_000042.qrp").
    static std::string ExportFileName(const char* directory, const TRV_HbkReportInfo* info, const char* extension);
    // The extension of an export format; null for a format the worker does
    // not export.
    static const char* FormatExtension(uint32_t format);

protected:
    int StartProcess(uint32_t mode);
    int CreateReportObject(uint32_t reportType, TRV_HbkReport** report);
    void SetStatusStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int DoLoadReport();
    int DoExportReports();
    int DoImportReports();
    int DoDeleteReports();
    int DoBuildTopDirList();
    int DoBuildTopFileList();
    int DoClassifyReports();
    int DoSearchFiles();
    int DoLoadTask();

    int DoLoadUsers();
    int DoLoadUsersSize(TRV_SizeReport* report);

private:
    // The common loop of the report-list operations: for each record, the
    // status text, its totals, the report loaded (when load), the work, the
    // report destroyed, progress and the stop test. A false work ends the
    // operation as a failure.
    template <typename Work>
    int ForEachReport(const char* statusFormat, int load, uint32_t onlyType, Work work);
    // 1 when a stop was asked for (waits up to the time).
    int IsStopped(uint32_t waitMs);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HbkReportManager* m_Manager;

    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_ProcessedReports{0};
    std::atomic<uint32_t> m_SkippedReports{0};
    std::atomic<uint32_t> m_FailedReports{0};
    uint32_t m_StatusCode = 0;
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_StageString[TRV_MAX_NAME] = {};
    uint64_t m_StartTime = 0;
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint64_t> m_ProcessedFiles{0};
    int m_Canceled = 0;

    uint32_t m_Mode = 0xFFFFFFFF;
    uint32_t m_ReportFormat = 0;
    char m_ExportDirectory[TRV_MAX_PATH] = {};
    TRV_Task* m_Task = nullptr;
    TRV_HbkReportInfo* m_ReportInfo = nullptr;
    TRV_List<TRV_HbkReportInfo*>* m_ReportList = nullptr;
    TRV_StringList* m_ReportFiles = nullptr;
    TRV_HbkReport* m_Report = nullptr;
    TRV_SizeDirList* m_DirList = nullptr;
    TRV_SizeFileList* m_FileList = nullptr;
    TRV_SizeClassifier* m_Classifier = nullptr;
    uint32_t m_ClassificationMode = 0;
    TRV_SearchOperation* m_SearchOperation = nullptr;
    TRV_SearchReport* m_SearchReport = nullptr;
};
