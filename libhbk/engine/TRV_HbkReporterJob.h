// TRV_HbkReporterJob: the job every engine's reporter runs on its own
// thread - one report into a file in one format and report mode, into a
// string list (an e-mail body), or into or out of the report database - and
// the settings every writer of the engine reads (compression, filter,
// categories, file flags). Each reporter derives from it with itself and its
// report type (CRTP) and keeps only its writers and its own settings; the
// per-engine texts are the reporter's kJobTexts record.
//
// The template adds no virtual function: it overrides the progress and
// thread interfaces of its two bases (TRV_ProgressObj first, TRV_ThreadObj
// second) and reaches the reporter's own steps by name. A reporter supplies:
//   DoProcessSummary(), DoProcessFull()  the writers of its report modes;
//   and may hide RunJob() (the whole job, e.g. under filtered totals),
//   DoProcess() (the choice by report mode), SaveSql() and LoadSql().
//
// Threads: the owner starts, stops, waits and destroys on its thread and
// polls status and progress from any thread; the job's thread runs
// ThreadFunc. The report is borrowed and must not change while a job runs.
// A reporter's destructor calls StopAll before its own members go.
#pragma once

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportCategories.h"
#include "fs/TRV_File.h"
#include "records/TRV_Categories.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportFormats.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "reportstore/TRV_ReportFilePattern.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_HbkConfig;

// Process status codes of every reporter (and 17, TRV_STATUS_CANCELED, when
// StopAll ended a running job).
constexpr uint32_t TRV_HBK_REPORTER_FAILED = 0;
constexpr uint32_t TRV_HBK_REPORTER_DONE = 1;
constexpr uint32_t TRV_HBK_REPORTER_IDLE = 10;
constexpr uint32_t TRV_HBK_REPORTER_RUNNING = 11;

// SQL operations of StartProcess.
constexpr uint32_t TRV_HBK_REPORTER_SQL_SAVE = 16;
constexpr uint32_t TRV_HBK_REPORTER_SQL_LOAD = 8;

// Milliseconds between two looks at a running job in WaitDone.
constexpr uint32_t TRV_HBK_REPORTER_POLL = 100;

constexpr const char* TRV_HBK_REPORTER_TEXT_SUCCESS = "Operation Successfully Completed";
constexpr const char* TRV_HBK_REPORTER_TEXT_FAILED = "Operation Failed";
constexpr const char* TRV_HBK_REPORTER_TEXT_CANCELED = "Operation Canceled";

// What differs between the engines' reporters: their texts, the report type
// their stored reports are trimmed by, and whether one reporter serves one
// job only.
struct TRV_HbkReporterTexts {
    const char* Exporting;        // status text of a file or list export
    const char* ExportThread;     // thread name of StartExport
    const char* ProcessThread;    // thread name of StartProcess
    const char* BusyExport;       // logged when StartExport is refused
    const char* BusyProcess;      // logged when StartProcess is refused
    const char* NoExportThread;   // logged when the export thread does not start
    const char* NoProcessThread;  // logged when the database thread does not start
    const char* InvalidMode;      // printf form with the report mode (%PRIu32)
    const char* NoSqlManager;     // logged by a database job without a manager
    uint32_t ReportType;          // TRV_SqlManager::ManageReports after a save
    int OneJob;                   // 1: refused unless idle; 0: a finished job may be followed by the next
    int AlwaysTrimStored;         // 1: stored reports are trimmed after every save, not only with manage reports
};

template <class Derived, class Report>
class TRV_HbkReporterJob : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    using ReportType = Report;

    TRV_HbkReporterJob(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : m_Config(config), m_UserConfig(userConfig), m_Params(params)
    {
    }
    // Copies every setting; the copy is idle and has no thread.
    TRV_HbkReporterJob(const TRV_HbkReporterJob& other)
        : TRV_ProgressObj(other), TRV_ThreadObj(other.NeedWindowsCOM())
    {
        CopyJob(other);
    }
    TRV_HbkReporterJob& operator=(const TRV_HbkReporterJob&) = delete;
    ~TRV_HbkReporterJob() override { StopAll(); }

    // ---- starting, stopping and waiting
    // Writes the report into the file in the format and mode. 0 when the
    // job is refused (busy), the file is one of the user's report store
    // (TRV_ReportStoreGuard, reported) or the thread cannot start.
    int StartExport(Report* report, uint32_t format, uint32_t mode, const char* fileName)
    {
        if (!Prepare(report, format, mode, Texts().BusyExport))
            return 0;
        std::string refusal;
        if (!TRV_ReportStoreGuard(m_UserConfig).Allows(fileName, &refusal)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", refusal.c_str());
            SetStatusString(refusal.c_str());
            m_ProcessStatus = TRV_HBK_REPORTER_FAILED;
            return 0;
        }
        TRV_StrnCpy(m_FileName, fileName ? fileName : "", sizeof(m_FileName));
        SetExportTexts();
        return Start(Texts().ExportThread, Texts().NoExportThread);
    }
    // Writes the report into the string list, emptied first.
    int StartExport(Report* report, uint32_t format, uint32_t mode, TRV_StringList* list)
    {
        if (!Prepare(report, format, mode, Texts().BusyExport))
            return 0;
        m_StringList = list;
        if (m_StringList)
            m_StringList->Clear();
        SetExportTexts();
        return Start(Texts().ExportThread, Texts().NoExportThread);
    }
    // Saves the report into (TRV_HBK_REPORTER_SQL_SAVE) or loads it from
    // (TRV_HBK_REPORTER_SQL_LOAD, the report id) the report database.
    int StartProcess(TRV_SqlManager* manager, Report* report, uint32_t reportId, uint32_t sqlOperation)
    {
        if (!Prepare(report, TRV_REPORT_FORMAT_ODBC, kDatabaseMode, Texts().BusyProcess))
            return 0;
        m_SqlManager = manager;
        m_ReportId = reportId;
        m_SqlOperation = sqlOperation;
        const bool load = sqlOperation == TRV_HBK_REPORTER_SQL_LOAD;
        TRV_StrnCpy(m_OperationName, load ? kOperationLoad : kOperationExport, sizeof(m_OperationName));
        SetStatusString(load ? "Loading Report, Please Wait ..." : "Exporting Report, Please Wait ...");
        return Start(Texts().ProcessThread, Texts().NoProcessThread);
    }
    // Stops a running thread and waits for it. 1.
    int StopAll()
    {
        if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
            Unlock(__FILE__);
        SetThreadStatus(TRV_STATUS_IDLE);
        return 1;
    }
    // Waits until the started job has ended (a look every 100 ms), joins its
    // thread and gives the final process status: TRV_HBK_REPORTER_DONE,
    // TRV_HBK_REPORTER_FAILED or TRV_STATUS_CANCELED.
    uint32_t WaitDone()
    {
        while (m_ProcessStatus == TRV_HBK_REPORTER_RUNNING)
            Wait(TRV_HBK_REPORTER_POLL);
        StopAll();
        return m_ProcessStatus;
    }
    // 1 when StopAll asked the running job to end (writers test it between
    // their rows).
    int IsStopRequested()
    {
        TRV_Event* stop = GetStopEvent();
        return stop && stop->Wait(0) == 1 ? 1 : 0;
    }

    // ---- TRV_ThreadObj
    uint32_t ThreadFunc() override { return Finish(Self().RunJob()); }
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    // The job's thread changes the text while others show it: each reading
    // thread gets its own copy, good until its next call.
    const char* GetStatusString() override
    {
        thread_local char shown[TRV_MAX_NAME];
        std::lock_guard<std::mutex> lock(m_StatusLock);
        TRV_StrnCpy(shown, m_StatusString, sizeof(shown));
        return shown;
    }
    void SetStatusString(const char* text) override
    {
        std::lock_guard<std::mutex> lock(m_StatusLock);
        TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
    }
    const char* GetOperationName() const { return m_OperationName; }

    // The category section of the writers: fills list with the categories
    // to show (all with showAll; the selected ones when the filter is
    // active; else at most the first ten) and writes the caption ("Top 10
    // File Categories", "1 File Category", "3 Selected File Categories"). 1.
    int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                    char* title, uint32_t titleLength, int showAll)
    {
        return TRV_ExportCategories::Choose(categories, count, list, title, titleLength, showAll, m_FilterActive);
    }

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
    uint32_t GetReportId() const { return m_ReportId; }
    Report* GetReport() const { return m_Report; }
    int GetCompress() const { return m_Compress; }
    void SetCompress(int compress) { m_Compress = compress; }
    int IsFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active; }
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* GetCategories() const { return m_Categories; }
    void SetCategories(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories) { m_Categories = categories; }
    uint64_t GetCatSpace() const { return m_CatSpace; }
    void SetCatSpace(uint64_t space) { m_CatSpace = space; }
    uint32_t GetCatFiles() const { return m_CatFiles; }
    void SetCatFiles(uint32_t files) { m_CatFiles = files; }
    uint32_t GetCatMode() const { return m_CatMode; }
    void SetCatMode(uint32_t mode) { m_CatMode = mode; }

protected:
    // Members only some reporters show; a reporter makes them public with
    // a using-declaration.
    void SetReportFormat(uint32_t format) { m_ReportFormat = format; }
    void SetReportMode(uint32_t mode) { m_ReportMode = mode; }
    void SetReportId(uint32_t id) { m_ReportId = id; }
    TRV_StringList* GetStringList() const { return m_StringList; }
    TRV_SqlManager* GetSqlManager() const { return m_SqlManager; }
    uint32_t GetSqlOperation() const { return m_SqlOperation; }
    // 1 when the format can show filtered figures (0, 1, 2, 5, 6, 16).
    int IsFilterSupported() const { return IsDocumentFormat(m_ReportFormat); }
    // 1 for the document formats every engine writes: HTML, text, CSV, XML,
    // PDF and XLSX (their rows' TRV_RF_DOCUMENT).
    static int IsDocumentFormat(uint32_t format) { return TRV_ReportFormatHas(format, TRV_RF_DOCUMENT); }

    // The whole job; a reporter may hide it to run DoProcess under other
    // conditions.
    int RunJob() { return Self().DoProcess(); }
    // The database job with a manager set; else the writers of the report
    // mode: 0 the summary, 1 and 5 the full layouts.
    int DoProcess()
    {
        if (m_SqlManager)
            return Self().DoProcessSql();
        switch (m_ReportMode) {
        case 0:
            return Self().DoProcessSummary();
        case 1:
        case 5:
            return Self().DoProcessFull();
        default:
            return InvalidMode();
        }
    }
    // Logs the reporter's "invalid report mode" text. 0.
    int InvalidMode()
    {
        TRV_REPORT(TRV_LEVEL_ERROR, Texts().InvalidMode, m_ReportMode);
        return 0;
    }
    // Operation TRV_HBK_REPORTER_SQL_SAVE stores the report (and trims the
    // stored reports of its kind, host and inputs), TRV_HBK_REPORTER_SQL_LOAD
    // loads the report id; any other operation fails.
    int DoProcessSql()
    {
        if (!m_SqlManager) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts().NoSqlManager);
            return 0;
        }
        if (!m_Report)
            return 0;
        if (m_SqlOperation == TRV_HBK_REPORTER_SQL_SAVE) {
            if (!Self().SaveSql())
                return 0;
            if (m_ManageReports || Texts().AlwaysTrimStored)
                m_SqlManager->ManageReports(Texts().ReportType, m_Report->GetHostName(), m_Report->GetInputSignature());
            return 1;
        }
        if (m_SqlOperation == TRV_HBK_REPORTER_SQL_LOAD)
            return Self().LoadSql();
        return 0;
    }
    int SaveSql() { return m_Report->Save(m_SqlManager, &Self()); }
    int LoadSql() { return m_Report->Load(m_SqlManager, &Self(), m_ReportId); }
    // After a writer: a file written with manage reports set prunes the
    // older generated files of its series. The writer's result.
    int Written(int result)
    {
        if (result > 0 && m_ManageReports && !m_StringList)
            ManageReportFiles();
        return result;
    }
    // Runs the job with the report's "Total Files" and "Total Space" results
    // showing the filtered totals, and puts the results back afterwards:
    // the filtered totals are for this export only.
    int RunWithFilteredTotals(uint32_t files, uint64_t space)
    {
        TRV_ConfigObj* results = m_Report->GetResults();
        const TRV_ConfigObj saved(*results);
        char text[TRV_MAX_NAME];
        snprintf(text, sizeof(text), "%" PRIu32, files);
        SetResultField(results, "Total Files", text);
        TRV_FormatSize(space, text, sizeof(text));
        SetResultField(results, "Total Space", text);
        const int result = Self().DoProcess();
        results->SetContent(&saved);
        return result;
    }
    // Deletes the oldest generated report files of the target's series
    // beyond the user's limit; a name the user chose is never touched.
    int ManageReportFiles()
    {
        return TRV_PruneGeneratedReportFiles(m_FileName,
                                             m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE);
    }
    // The job settings of another reporter (Size's copies); a running job
    // is copied as idle.
    void CopyJob(const TRV_HbkReporterJob& other)
    {
        m_Config = other.m_Config;
        m_UserConfig = other.m_UserConfig;
        m_Params = other.m_Params;
        m_ManageReports = other.m_ManageReports;
        m_Progress = other.m_Progress.load();
        const uint32_t status = other.m_ProcessStatus.load();
        m_ProcessStatus = status == TRV_HBK_REPORTER_RUNNING ? TRV_HBK_REPORTER_IDLE : status;
        char statusText[TRV_MAX_NAME];
        {
            std::lock_guard<std::mutex> lock(other.m_StatusLock);
            TRV_StrnCpy(statusText, other.m_StatusString, sizeof(statusText));
        }
        SetStatusString(statusText);
        TRV_StrnCpy(m_OperationName, other.m_OperationName, sizeof(m_OperationName));
        m_ReportFormat = other.m_ReportFormat;
        m_ReportMode = other.m_ReportMode;
        TRV_StrnCpy(m_FileName, other.m_FileName, sizeof(m_FileName));
        m_FileFlags = other.m_FileFlags;
        m_StringList = other.m_StringList;
        m_SqlManager = other.m_SqlManager;
        m_SqlOperation = other.m_SqlOperation;
        m_ReportId = other.m_ReportId;
        m_Report = other.m_Report;
        m_Compress = other.m_Compress;
        m_FilterActive = other.m_FilterActive;
        m_Categories = other.m_Categories;
        m_CatSpace = other.m_CatSpace;
        m_CatFiles = other.m_CatFiles;
        m_CatMode = other.m_CatMode;
    }

private:
    static constexpr const char* kOperationExport = "Export";
    static constexpr const char* kOperationLoad = "Load";
    // Database jobs run in the detailed mode of every engine.
    static constexpr uint32_t kDatabaseMode = 5;

    Derived& Self() { return static_cast<Derived&>(*this); }
    static const TRV_HbkReporterTexts& Texts() { return Derived::kJobTexts; }

    static void SetResultField(TRV_ConfigObj* results, const char* name, const char* value)
    {
        TRV_Field* field = nullptr;
        if (results->GetFieldByName(name, &field) && field)
            field->SetValue(value);
    }

    void SetExportTexts()
    {
        SetStatusString(Texts().Exporting);
        TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    }

    // Refuses a start while busy (with OneJob: unless idle), joins the
    // previous job's ended thread and resets the job.
    int Prepare(Report* report, uint32_t format, uint32_t mode, const char* busyText)
    {
        const uint32_t status = m_ProcessStatus;
        if (Texts().OneJob ? status != TRV_HBK_REPORTER_IDLE : status == TRV_HBK_REPORTER_RUNNING) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", busyText);
            return 0;
        }
        StopAll();
        m_Report = report;
        m_ReportFormat = format;
        m_ReportMode = mode;
        m_FileName[0] = '\0';
        m_StringList = nullptr;
        m_SqlManager = nullptr;
        m_SqlOperation = TRV_INFINITE;
        m_ReportId = TRV_INFINITE;
        return 1;
    }

    int Start(const char* threadName, const char* failure)
    {
        m_ProcessStatus = TRV_HBK_REPORTER_RUNNING;
        m_Progress = 0;
        uint32_t error = 0;
        if (Lock(threadName, &error))
            return 1;
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", failure);
        SetStatusString("Error");
        m_ProcessStatus = TRV_HBK_REPORTER_FAILED;
        return 0;
    }

    // The final status: canceled when a failed job was asked to stop,
    // done, or failed. The status text is set before the status, so that a
    // poller that sees the final status reads its text. Outputs are written
    // atomically: a failed job leaves no partial file and never removes one
    // that was there before.
    uint32_t Finish(int result)
    {
        if (!result && IsStopRequested()) {
            SetStatusString(TRV_HBK_REPORTER_TEXT_CANCELED);
            m_Progress = 0;
            m_ProcessStatus = TRV_STATUS_CANCELED;
            return 0;
        }
        if (result) {
            m_Progress = 100;
            SetStatusString(TRV_HBK_REPORTER_TEXT_SUCCESS);
            m_ProcessStatus = TRV_HBK_REPORTER_DONE;
            return 1;
        }
        SetStatusString(TRV_HBK_REPORTER_TEXT_FAILED);
        m_Progress = 0;
        m_ProcessStatus = TRV_HBK_REPORTER_FAILED;
        return 0;
    }

protected:
    // The job's state, read by the reporters' writers.
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    int m_ManageReports = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{TRV_HBK_REPORTER_IDLE};
    mutable std::mutex m_StatusLock;
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_OperationName[TRV_MAX_NAME] = {};
    uint32_t m_ReportFormat = TRV_INFINITE;
    uint32_t m_ReportMode = TRV_INFINITE;
    char m_FileName[TRV_MAX_PATH] = {};
    uint32_t m_FileFlags = TRV_FILE_CREATE_WRITE;
    TRV_StringList* m_StringList = nullptr;
    TRV_SqlManager* m_SqlManager = nullptr;
    uint32_t m_SqlOperation = TRV_INFINITE;
    uint32_t m_ReportId = TRV_INFINITE;
    Report* m_Report = nullptr;
    int m_Compress = 0;
    int m_FilterActive = 0;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* m_Categories = nullptr;
    uint64_t m_CatSpace = 0;
    uint32_t m_CatFiles = 0;
    uint32_t m_CatMode = TRV_INFINITE;
};
