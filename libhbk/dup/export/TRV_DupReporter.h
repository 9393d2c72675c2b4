// TRV_DupReporter: moves one duplicate report out of memory on its own
// thread - into a file in one format and report mode through the format's
// writer, into a native report file, or into or out of the report database
// - and afterwards prunes old generated report files or database reports.
// It also holds the settings every duplicate writer reads (compression,
// filter, set limit, categories, file flags). Its owner (the engine, a
// result window, the report's own Export) starts it and polls
// GetProcessStatus/GetProgress; the report must not change while it runs and
// is borrowed, never owned.
//
// Formats: 0 HTML, 1 text, 2 CSV, 3 native report file, 4 report database,
// 5 XML, 6 PDF, 16 XLSX. Modes: 0 summary, 1 compact, 5 detailed.
//
// Writers: RunWriter (TRV_DupReporter.cpp) builds the format's writer of the
// compact and detailed layouts (TRV_DupExporterHtml, ...Text, ...Csv, ...Xml,
// ...Pdf, ...Xls) and runs its DoExport (report, file name);
// RunSummaryWriter the summary (TRV_DupExporterSmr, every format); a
// format whose writer is not part of this build answers "no writer for
// report format" and the job fails. Every file output is written atomically, so a
// failed job leaves a previous file of the target's name as it was.
#pragma once

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_DupReport;

// Report modes.
constexpr uint32_t TRV_DUP_MODE_SUMMARY = 0;
constexpr uint32_t TRV_DUP_MODE_COMPACT = 1;
constexpr uint32_t TRV_DUP_MODE_DETAILED = 5;

// SQL operations of StartProcess.
constexpr uint32_t TRV_DUP_SQL_SAVE = TRV_HBK_REPORTER_SQL_SAVE;
constexpr uint32_t TRV_DUP_SQL_LOAD = TRV_HBK_REPORTER_SQL_LOAD;

// The process status codes callers name (all of them: TRV_HBK_REPORTER_*
// and 17, TRV_STATUS_CANCELED).
constexpr uint32_t TRV_DUP_REPORTER_FAILED = TRV_HBK_REPORTER_FAILED;
constexpr uint32_t TRV_DUP_REPORTER_DONE = TRV_HBK_REPORTER_DONE;
constexpr uint32_t TRV_DUP_REPORTER_RUNNING = TRV_HBK_REPORTER_RUNNING;

// Sets the writers take unless told otherwise.
constexpr uint32_t TRV_DUP_REPORTER_MAX_SETS = 1000;

constexpr const char* TRV_DUP_REPORTER_TEXT_EXPORTING = "Exporting Report, Please Wait ...";

class TRV_DupReporter : public TRV_HbkReporterJob<TRV_DupReporter, TRV_DupReport> {
    using Base = TRV_HbkReporterJob<TRV_DupReporter, TRV_DupReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_DUP_REPORTER_TEXT_EXPORTING,
        "TRV_DupReporter::StartExport",
        "TRV_DupReporter::StartProcess",
        "TRV_DupReporter::StartExport: export manager is already running.",
        "TRV_DupReporter::StartExport: export manager is already running.",
        "Cannot start update thread",
        "Cannot start update thread",
        "TRV_DupReporter::ThreadFunc: invalid report mode - %" PRIu32,
        "TRV_DupReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_DUPLICATES,
        0,
        0,
    };

    TRV_DupReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    // Stops a running job first.
    ~TRV_DupReporter() override { StopAll(); }
    TRV_DupReporter(const TRV_DupReporter&) = delete;
    TRV_DupReporter& operator=(const TRV_DupReporter&) = delete;

    // StartExport into a file or into a string list (an e-mail body):
    // formats 0, 1 and 2, and the summary (mode 0) also in 5; another
    // format fails with "no writer for report format". StartProcess saves
    // (TRV_DUP_SQL_SAVE) or loads (TRV_DUP_SQL_LOAD) a stored report.
    using Base::GetSqlManager;
    using Base::GetSqlOperation;
    using Base::GetStringList;
    virtual const char* GetOperationName() { return Base::GetOperationName(); }

    // ---- settings of the duplicate writers
    uint32_t GetMaxSet() const { return m_MaxSet; }
    void SetMaxSet(uint32_t sets) { m_MaxSet = sets; }
    uint32_t GetFilteredSets() const { return m_FilteredSets; }
    void SetFilteredSets(uint32_t sets) { m_FilteredSets = sets; }
    uint64_t GetMaxFilteredSpace() const { return m_MaxFilteredSpace; }
    void SetMaxFilteredSpace(uint64_t space) { m_MaxFilteredSpace = space; }

protected:
    int DoProcessSummary();
    int DoProcessFull();

private:
    // The format's compact/detailed writer: 1 or 0, -1 when there is none.
    int RunWriter();
    // The summary writer of the format: 1 or 0, -1 when there is none.
    int RunSummaryWriter();

    uint32_t m_MaxSet = TRV_DUP_REPORTER_MAX_SETS;
    uint32_t m_FilteredSets = 0;
    uint64_t m_MaxFilteredSpace = 0;
};
