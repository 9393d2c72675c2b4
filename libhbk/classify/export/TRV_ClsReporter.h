// TRV_ClsReporter: writes one classification report in one format and
// report mode on its own thread - into a file, or into or out of the report
// database - and afterwards prunes old generated report files. It picks the
// writer of the format and keeps the settings the writers and the report
// read while writing (compression, filter flag, levels of result groups,
// files per class, the categories of a category view). Its owner (the
// classification manager, the report's own Export, a result window, the
// utility) starts it once and polls GetProcessStatus/GetProgress; the
// report and the category table are borrowed and must not change while it
// runs.
//
// Formats: TRV_REPORT_FORMAT_* (0 HTML, 1 text, 2 CSV, 3 native report
// file, 4 report database, 5 XML, 6 PDF, 16 XLSX, 21 JSON). Modes: 0
// summary, 1 full without files, 5 full with files. A format without a
// writer in this build fails with "TRV_ClsReporter::DoProcessFull: invalid
// report format - %lu".
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Types.h"
#include "records/TRV_Categories.h"
#include "settings/actions/TRV_ReportAction.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsReport;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlManager;

// Report modes.
constexpr uint32_t TRV_CLS_MODE_SUMMARY = 0;
constexpr uint32_t TRV_CLS_MODE_FULL = 1;
constexpr uint32_t TRV_CLS_MODE_FULL_FILES = 5;

// SQL operations of StartProcess.
constexpr uint32_t TRV_CLS_SQL_SAVE = 16;
constexpr uint32_t TRV_CLS_SQL_LOAD = 8;

// Process status codes (and 17, TRV_STATUS_CANCELED, when StopAll ended a
// running export).
constexpr uint32_t TRV_CLS_REPORTER_FAILED = 0;
constexpr uint32_t TRV_CLS_REPORTER_DONE = 1;
constexpr uint32_t TRV_CLS_REPORTER_IDLE = 10;
constexpr uint32_t TRV_CLS_REPORTER_RUNNING = 11;

constexpr const char* TRV_CLS_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";
constexpr const char* TRV_CLS_REPORTER_TEXT_SUCCESS = "Operation Successfully Completed";
constexpr const char* TRV_CLS_REPORTER_TEXT_FAILED = "Operation Failed";
constexpr const char* TRV_CLS_REPORTER_TEXT_CANCELED = "Operation Canceled";

class TRV_ClsReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_ClsReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Stops a running export first.
    ~TRV_ClsReporter() override;
    TRV_ClsReporter(const TRV_ClsReporter&) = delete;
    TRV_ClsReporter& operator=(const TRV_ClsReporter&) = delete;

    // ---- starting and stopping
    // Writes the report into the file. 0 when an export is already running
    // or the thread cannot start.
    int StartExport(TRV_ClsReport* report, uint32_t format, uint32_t mode, const char* fileName);
    // Saves the report into (TRV_CLS_SQL_SAVE) or loads it from
    // (TRV_CLS_SQL_LOAD, with the report id) the report database.
    int StartProcess(TRV_SqlManager* manager, TRV_ClsReport* report, uint32_t reportId, uint32_t sqlMode);
    // Stops a running thread and waits for it. 1.
    int StopAll();
    // 1 when the owner asked the running export to stop (writers test it
    // between groups, classes and files).
    int IsStopRequested();

    // ---- TRV_ThreadObj
    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    void SetStatusString(const char* text) override;
    virtual const char* GetOperationName() { return m_OperationName; }

    // The categories of a category summary: all with showAll; the
    // selected ones when the filter is active; else at most the first ten
    // of the sorted array; and the caption ("Top 10 File Categories",
    // "1 File Category", "3 Selected File Categories"). 1.
    int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                    char* title, uint32_t titleLength, int showAll);

    // 1 when the format writes selected totals (0, 1, 2, 5, 6, 16).
    int IsFilterSupported() const;

    // ---- settings and accessors
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    int GetManageReports() const { return m_ManageReports; }
    void SetManageReports(int manage) { m_ManageReports = manage; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    // Set by the starts; for writers driven without a thread (tests).
    void SetReportFormat(uint32_t format) { m_ReportFormat = format; }
    void SetReportMode(uint32_t mode) { m_ReportMode = mode; }
    const char* GetFileName() const { return m_FileName; }
    uint32_t GetFileFlags() const { return m_FileFlags; }
    void SetFileFlags(uint32_t flags) { m_FileFlags = flags; }
    TRV_SqlManager* GetSqlManager() const { return m_SqlManager; }
    uint32_t GetSqlMode() const { return m_SqlMode; }
    uint32_t GetReportId() const { return m_ReportId; }
    TRV_ClsReport* GetReport() const { return m_Report; }
    int GetCompress() const { return m_Compress; }
    void SetCompress(int compress) { m_Compress = compress; }
    int IsFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active; }
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerClass() const { return m_FilesPerClass; }
    void SetFilesPerClass(uint32_t files) { m_FilesPerClass = files; }
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* GetCategories() const { return m_Categories; }
    void SetCategories(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories) { m_Categories = categories; }
    uint64_t GetCatSpace() const { return m_CatSpace; }
    void SetCatSpace(uint64_t space) { m_CatSpace = space; }
    uint32_t GetCatFiles() const { return m_CatFiles; }
    void SetCatFiles(uint32_t files) { m_CatFiles = files; }
    uint32_t GetCatMode() const { return m_CatMode; }
    void SetCatMode(uint32_t mode) { m_CatMode = mode; }

protected:
    int DoProcessSummary();
    int DoProcessFull();
    int DoProcessSql();
    // Deletes the oldest generated report files of the output's extension
    // in the output's directory beyond the user's limit; names that are not
    // the product's generated report names are never touched.
    int ManageReportFiles();

private:
    int Prepare(TRV_ClsReport* report, uint32_t format, uint32_t mode);
    int Start(const char* threadName);
    int DoProcess();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    int m_ManageReports;
    std::atomic<uint32_t> m_Progress;
    std::atomic<uint32_t> m_ProcessStatus;
    char m_StatusString[TRV_MAX_NAME];
    char m_OperationName[TRV_MAX_NAME];
    uint32_t m_ReportFormat;
    uint32_t m_ReportMode;
    char m_FileName[TRV_MAX_PATH];
    uint32_t m_FileFlags;
    TRV_ClsReport* m_Report;
    TRV_SqlManager* m_SqlManager;
    uint32_t m_SqlMode;
    uint32_t m_ReportId;
    int m_Compress;
    int m_FilterActive;
    uint32_t m_ExportLevels;
    uint32_t m_FilesPerClass;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* m_Categories;
    uint64_t m_CatSpace;
    uint32_t m_CatFiles;
    uint32_t m_CatMode;
};
