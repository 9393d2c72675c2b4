// TRV_SearchReporter: moves one file search report out of memory on its own
// thread - into a file in one format and report mode through the format's
// writer, into a native report file, or into or out of the report database
// - and afterwards prunes old generated report files or database reports.
// It also holds the settings every search writer reads (compression,
// filter, result limit, categories, file flags). Its owner (the engine, the
// result actions, a results window, the report's own Export) starts it and
// polls GetProcessStatus/GetProgress; the report must not change while it
// runs and is borrowed, never owned. One job per reporter.
//
// Formats: 0 HTML, 1 text, 2 CSV, 3 native report file, 4 report database,
// 5 XML, 6 PDF, 7 plain file list, 16 XLSX. Modes: 0 summary, 1 compact,
// 5 detailed.
//
// Writers: RunWriter (TRV_SearchReporter.cpp) is the one switch from a
// format to the writer of the compact and detailed layouts; RunSummaryWriter
// the one for the summary. A format whose writer is not part of this build
// answers "no writer for report format" and the job fails. Every file
// output is written atomically, so a failed job leaves a previous file of
// the target's name as it was, and a stopped job counts as canceled.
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
class TRV_SearchReport;
class TRV_SqlManager;
class TRV_StringList;

// The plain file list: one full path per line.
constexpr uint32_t TRV_REPORT_FORMAT_FILE_LIST = 7;

// Report modes.
constexpr uint32_t TRV_SEARCH_MODE_SUMMARY = 0;
constexpr uint32_t TRV_SEARCH_MODE_COMPACT = 1;
constexpr uint32_t TRV_SEARCH_MODE_DETAILED = 5;

// SQL operations of StartProcess.
constexpr uint32_t TRV_SEARCH_SQL_SAVE = 16;
constexpr uint32_t TRV_SEARCH_SQL_LOAD = 8;

// Process status codes (and 17, TRV_STATUS_CANCELED, when StopAll ended a
// running job).
constexpr uint32_t TRV_SEARCH_REPORTER_FAILED = 0;
constexpr uint32_t TRV_SEARCH_REPORTER_DONE = 1;
constexpr uint32_t TRV_SEARCH_REPORTER_IDLE = 10;
constexpr uint32_t TRV_SEARCH_REPORTER_RUNNING = 11;

constexpr const char* TRV_SEARCH_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";
constexpr const char* TRV_SEARCH_REPORTER_TEXT_SUCCESS = "Operation Successfully Completed";
constexpr const char* TRV_SEARCH_REPORTER_TEXT_FAILED = "Operation Failed";
constexpr const char* TRV_SEARCH_REPORTER_TEXT_CANCELED = "Operation Canceled";

class TRV_SearchReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SearchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Stops a running job first.
    ~TRV_SearchReporter() override;
    TRV_SearchReporter(const TRV_SearchReporter&) = delete;
    TRV_SearchReporter& operator=(const TRV_SearchReporter&) = delete;

    // Writes the report into the file in the format and mode. 0 when the
    // reporter has had its job already or the thread cannot start.
    int StartExport(TRV_SearchReport* report, uint32_t format, uint32_t mode, const char* fileName);
    // Writes the report into the string list (an e-mail body), emptied
    // first: formats 0, 1, 2, 5 and 7 (the summary 0, 1, 2 and 5).
    int StartExport(TRV_SearchReport* report, uint32_t format, uint32_t mode, TRV_StringList* list);
    // Saves the report into (TRV_SEARCH_SQL_SAVE; the new id in
    // GetReportId) or loads it from (TRV_SEARCH_SQL_LOAD, the report id) the
    // report database.
    int StartProcess(TRV_SqlManager* manager, TRV_SearchReport* report, uint32_t reportId, uint32_t sqlOperation);
    // Stops a running thread and waits for it. 1.
    int StopAll();
    // Polls every 100 ms until the job has ended; the final status.
    uint32_t WaitDone();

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
    const char* GetOperationName() const { return m_OperationName; }
    // 1 when StopAll asked the running job to end (writers test it once per
    // result).
    int IsStopRequested();

    // The category section of the writers: fills list with the categories
    // to show (all with showAll; the selected ones when the filter is
    // active; else at most the first ten) and writes the caption. 1.
    int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                    char* title, uint32_t titleLength, int showAll);

    // ---- settings
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    int GetManageReports() const { return m_ManageReports; }
    void SetManageReports(int manage) { m_ManageReports = manage; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    const char* GetFileName() const { return m_FileName; }
    uint32_t GetFileFlags() const { return m_FileFlags; }
    void SetFileFlags(uint32_t flags) { m_FileFlags = flags; }
    TRV_StringList* GetStringList() const { return m_StringList; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t id) { m_ReportId = id; }
    TRV_SearchReport* GetReport() const { return m_Report; }
    int GetCompress() const { return m_Compress; }
    void SetCompress(int compress) { m_Compress = compress; }
    int IsFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active; }
    // Results a full export writes at most (TRV_INFINITE: all).
    uint32_t GetMaxResult() const { return m_MaxResult; }
    void SetMaxResult(uint32_t count) { m_MaxResult = count; }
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
    // Deletes the oldest generated report files of the target's kind and
    // extension in its directory beyond the user's limit; a name the user
    // chose and other programs' files are never touched.
    int ManageReportFiles();

private:
    int Prepare(TRV_SearchReport* report, uint32_t format, uint32_t mode, const char* caller);
    int Start(const char* threadName, const char* failure);
    // The format's compact/detailed writer: 1 or 0, -1 when there is none.
    int RunWriter();
    // The summary writer of the format: 1 or 0, -1 when there is none.
    int RunSummaryWriter();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    int m_ManageReports = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{TRV_SEARCH_REPORTER_IDLE};
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_OperationName[TRV_MAX_NAME] = {};
    int m_Compress = 0;
    int m_FilterActive = 0;
    uint32_t m_ReportFormat = TRV_INFINITE;
    uint32_t m_ReportMode = TRV_INFINITE;
    uint32_t m_MaxResult = TRV_INFINITE;
    char m_FileName[TRV_MAX_PATH] = {};
    TRV_StringList* m_StringList = nullptr;
    uint32_t m_FileFlags;
    TRV_SqlManager* m_SqlManager = nullptr;
    uint32_t m_SqlOperation = TRV_INFINITE;
    uint32_t m_ReportId = TRV_INFINITE;
    TRV_SearchReport* m_Report = nullptr;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* m_Categories = nullptr;
    uint64_t m_CatSpace = 0;
    uint32_t m_CatFiles = 0;
    uint32_t m_CatMode = TRV_INFINITE;
};
