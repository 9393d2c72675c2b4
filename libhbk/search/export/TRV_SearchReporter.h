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

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_SearchReport;

// The plain file list: one full path per line.
constexpr uint32_t TRV_REPORT_FORMAT_FILE_LIST = 7;

// Report modes.
constexpr uint32_t TRV_SEARCH_MODE_SUMMARY = 0;
constexpr uint32_t TRV_SEARCH_MODE_COMPACT = 1;
constexpr uint32_t TRV_SEARCH_MODE_DETAILED = 5;

// SQL operations of StartProcess.
constexpr uint32_t TRV_SEARCH_SQL_SAVE = TRV_HBK_REPORTER_SQL_SAVE;
constexpr uint32_t TRV_SEARCH_SQL_LOAD = TRV_HBK_REPORTER_SQL_LOAD;

// The process status codes callers name (all of them: TRV_HBK_REPORTER_*
// and 17, TRV_STATUS_CANCELED).
constexpr uint32_t TRV_SEARCH_REPORTER_DONE = TRV_HBK_REPORTER_DONE;
constexpr uint32_t TRV_SEARCH_REPORTER_RUNNING = TRV_HBK_REPORTER_RUNNING;

constexpr const char* TRV_SEARCH_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";

class TRV_SearchReporter : public TRV_HbkReporterJob<TRV_SearchReporter, TRV_SearchReport> {
    using Base = TRV_HbkReporterJob<TRV_SearchReporter, TRV_SearchReport>;
    friend Base;

public:
    // One job per reporter; a save stores the new report id (GetReportId)
    // and always trims the stored search reports.
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_SEARCH_REPORTER_TEXT_EXPORTING,
        "TRV_SearchReporter::StartExport",
        "TRV_SearchReporter::StartProcess",
        "TRV_SearchReporter::StartExport: export manager is already running.",
        "TRV_SearchReporter::StartProcess: export manager is already running.",
        "Cannot start export thread",
        "Cannot start process thread",
        "TRV_SearchReporter::ThreadFunc: invalid report mode - %" PRIu32,
        "TRV_SearchReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_SEARCH,
        1,
        1,
    };

    TRV_SearchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    // Stops a running job first.
    ~TRV_SearchReporter() override { StopAll(); }
    TRV_SearchReporter(const TRV_SearchReporter&) = delete;
    TRV_SearchReporter& operator=(const TRV_SearchReporter&) = delete;

    // StartExport into a file, or into a string list (an e-mail body):
    // formats 0, 1, 2, 5 and 7 (the summary 0, 1, 2 and 5).
    using Base::GetStringList;
    using Base::SetReportId;

    // Results a full export writes at most (TRV_INFINITE: all).
    uint32_t GetMaxResult() const { return m_MaxResult; }
    void SetMaxResult(uint32_t count) { m_MaxResult = count; }

protected:
    int DoProcessSummary();
    int DoProcessFull();
    int SaveSql();

private:
    // The format's compact/detailed writer: 1 or 0, -1 when there is none.
    int RunWriter();
    // The summary writer of the format: 1 or 0, -1 when there is none.
    int RunSummaryWriter();

    uint32_t m_MaxResult = TRV_INFINITE;
};
