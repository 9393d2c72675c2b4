// TRV_SizeReporter: writes one disk space analysis report in one format and
// report mode on its own thread - into a file, into a string list (an
// e-mail body), or into or out of the report database - and afterwards
// prunes old generated report files. It picks the writer for the format and
// layout and keeps the settings the writers read (compression, filter flag,
// levels, files per directory, categories). Its owner (a result window, a
// size action, the batch reporter, the report's own Export) starts it and
// polls GetProcessStatus/GetProgress; the report, its tree and the category
// table must not change while it runs. The report is borrowed, never owned.
//
// Formats: 0 HTML, 1 text, 2 CSV, 3 native report file, 4 report database,
// 5 XML, 6 PDF, 16 XLSX. Modes: 0 summary, 1 compact tree, 5 detailed tree,
// 6 compact flat, 7 detailed flat.
//
// Writers: DoProcessFull/DoProcessFlat build the writer of the format on
// the stack and run it through RunStreamWriter (file or string list) or
// RunFileWriter (file only) in TRV_SizeReporter.cpp; a format without a
// case fails with "TRV_SizeReporter: invalid report format - %ld".
// DoProcessSummary runs the summary writer (mode 0).
//
// Every file output is written atomically (a temporary file beside the
// target, renamed over it on success), so a failed export leaves the
// previous file of that name as it was.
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

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeReport;
class TRV_SqlManager;
class TRV_StringList;

// Report formats: TRV_REPORT_FORMAT_* of TRV_ReportAction.h.

// Report modes (layouts).
constexpr uint32_t TRV_SIZE_MODE_SUMMARY = 0;
constexpr uint32_t TRV_SIZE_MODE_COMPACT_TREE = 1;
constexpr uint32_t TRV_SIZE_MODE_DETAILED_TREE = 5;
constexpr uint32_t TRV_SIZE_MODE_COMPACT_FLAT = 6;
constexpr uint32_t TRV_SIZE_MODE_DETAILED_FLAT = 7;

// SQL operations of StartProcess.
constexpr uint32_t TRV_SIZE_SQL_SAVE = 16;
constexpr uint32_t TRV_SIZE_SQL_LOAD = 8;

// Process status codes of the reporters (and 17, TRV_STATUS_CANCELED, when
// StopAll ended a running export).
constexpr uint32_t TRV_SIZE_REPORTER_FAILED = 0;
constexpr uint32_t TRV_SIZE_REPORTER_DONE = 1;
constexpr uint32_t TRV_SIZE_REPORTER_IDLE = 10;
constexpr uint32_t TRV_SIZE_REPORTER_RUNNING = 11;

// Status texts.
constexpr const char* TRV_SIZE_REPORTER_TEXT_EXPORTING = "Exporting Report, Please Wait ...";
constexpr const char* TRV_SIZE_REPORTER_TEXT_SUCCESS = "Operation Successfully Completed";
constexpr const char* TRV_SIZE_REPORTER_TEXT_FAILED = "Operation Failed";
constexpr const char* TRV_SIZE_REPORTER_TEXT_CANCELED = "Operation Canceled";

class TRV_SizeReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SizeReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Copies every setting; the copy is idle and has no thread.
    TRV_SizeReporter(const TRV_SizeReporter& other);
    TRV_SizeReporter& operator=(const TRV_SizeReporter& other);
    // Stops a running export first.
    ~TRV_SizeReporter() override;

    // ---- starting and stopping
    // Exports the report into the file. Format 3 is always written in mode 5.
    // 0 when an export is already running or the thread cannot start.
    int StartExport(TRV_SizeReport* report, uint32_t format, uint32_t mode, const char* fileName);
    // Exports the report into the string list (formats 0, 1 and 2, and the
    // summary in any format); the list is emptied first.
    int StartExport(TRV_SizeReport* report, uint32_t format, uint32_t mode, TRV_StringList* list);
    // Saves the report into (TRV_SIZE_SQL_SAVE) or loads it from
    // (TRV_SIZE_SQL_LOAD, with the report id) the report database.
    int StartProcess(TRV_SqlManager* manager, TRV_SizeReport* report, uint32_t reportId, uint32_t sqlOperation);
    // Stops a running thread and waits for it. 1.
    int StopAll();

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

    // The category section of the tree layouts: fills list with the
    // categories to show (all with showAll; the selected ones when the
    // filter is active; else at most the first ten of the sorted array) and
    // writes the caption ("Top 10 File Categories", "1 File Category",
    // "3 Selected File Categories"). 1.
    int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                    char* title, uint32_t titleLength, int showAll);

    // 1 when the format can show filtered figures (0, 1, 2, 5, 6, 16).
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
    TRV_StringList* GetStringList() const { return m_StringList; }
    TRV_SqlManager* GetSqlManager() const { return m_SqlManager; }
    uint32_t GetSqlOperation() const { return m_SqlOperation; }
    uint32_t GetReportId() const { return m_ReportId; }
    TRV_SizeReport* GetReport() const { return m_Report; }
    int GetCompress() const { return m_Compress; }
    void SetCompress(int compress) { m_Compress = compress; }
    int IsFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active; }
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerDir() const { return m_FilesPerDir; }
    void SetFilesPerDir(uint32_t files) { m_FilesPerDir = files; }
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
    int DoProcessFlat();
    int DoProcessSql();
    // Deletes the oldest generated report files of the output's extension
    // in the output's directory beyond the user's limit; names that are not
    // the product's generated report names are never touched.
    int ManageReportFiles();

private:
    // The running test and the settings every start shares.
    int Prepare(TRV_SizeReport* report, uint32_t format, uint32_t mode);
    int Start(const char* threadName, const char* methodName);
    int DoProcess();
    int DoExportFormat(int flat);
    void CopySettings(const TRV_SizeReporter& other);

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
    TRV_StringList* m_StringList;
    TRV_SqlManager* m_SqlManager;
    uint32_t m_SqlOperation;
    uint32_t m_ReportId;
    TRV_SizeReport* m_Report;
    int m_Compress;
    int m_FilterActive;
    uint32_t m_ExportLevels;
    uint32_t m_FilesPerDir;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* m_Categories;
    uint64_t m_CatSpace;
    uint32_t m_CatFiles;
    uint32_t m_CatMode;
};
