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

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_SizeReport;

// Report formats: TRV_REPORT_FORMAT_* of TRV_ReportAction.h.

// Report modes (layouts).
constexpr uint32_t TRV_SIZE_MODE_SUMMARY = 0;
constexpr uint32_t TRV_SIZE_MODE_COMPACT_TREE = 1;
constexpr uint32_t TRV_SIZE_MODE_DETAILED_TREE = 5;
constexpr uint32_t TRV_SIZE_MODE_COMPACT_FLAT = 6;
constexpr uint32_t TRV_SIZE_MODE_DETAILED_FLAT = 7;

// SQL operations of StartProcess.
constexpr uint32_t TRV_SIZE_SQL_SAVE = TRV_HBK_REPORTER_SQL_SAVE;
constexpr uint32_t TRV_SIZE_SQL_LOAD = TRV_HBK_REPORTER_SQL_LOAD;

// Process status codes of the reporters (and 17, TRV_STATUS_CANCELED, when
// StopAll ended a running export).
constexpr uint32_t TRV_SIZE_REPORTER_FAILED = TRV_HBK_REPORTER_FAILED;
constexpr uint32_t TRV_SIZE_REPORTER_DONE = TRV_HBK_REPORTER_DONE;
constexpr uint32_t TRV_SIZE_REPORTER_IDLE = TRV_HBK_REPORTER_IDLE;
constexpr uint32_t TRV_SIZE_REPORTER_RUNNING = TRV_HBK_REPORTER_RUNNING;

// Status texts.
constexpr const char* TRV_SIZE_REPORTER_TEXT_EXPORTING = "Exporting Report, Please Wait ...";
constexpr const char* TRV_SIZE_REPORTER_TEXT_SUCCESS = TRV_HBK_REPORTER_TEXT_SUCCESS;
constexpr const char* TRV_SIZE_REPORTER_TEXT_FAILED = TRV_HBK_REPORTER_TEXT_FAILED;
constexpr const char* TRV_SIZE_REPORTER_TEXT_CANCELED = TRV_HBK_REPORTER_TEXT_CANCELED;

class TRV_SizeReporter : public TRV_HbkReporterJob<TRV_SizeReporter, TRV_SizeReport> {
    using Base = TRV_HbkReporterJob<TRV_SizeReporter, TRV_SizeReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_SIZE_REPORTER_TEXT_EXPORTING,
        "TRV_SizeReporter::StartExport",
        "TRV_SizeReporter::StartProcess",
        "TRV_SizeReporter::StartExport: export manager is already running.",
        "TRV_SizeReporter::StartExport: export manager is already running.",
        "TRV_SizeReporter::StartExport: Cannot start process thread",
        "TRV_SizeReporter::StartProcess: Cannot start process thread",
        "TRV_SizeReporter: invalid report mode - %" PRIu32,
        "TRV_SizeReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_DISK_SPACE,
        0,
        0,
    };

    TRV_SizeReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    // Copies every setting; the copy is idle and has no thread.
    TRV_SizeReporter(const TRV_SizeReporter& other) : Base(other) { CopySettings(other); }
    TRV_SizeReporter& operator=(const TRV_SizeReporter& other);
    // Stops a running export first.
    ~TRV_SizeReporter() override { StopAll(); }

    // Exports the report into the file; format 3 is always written in mode
    // 5. Into a string list: formats 0, 1 and 2, and the summary in any
    // format.
    using Base::StartExport;
    int StartExport(TRV_SizeReport* report, uint32_t format, uint32_t mode, const char* fileName)
    {
        return Base::StartExport(report, format, format == TRV_REPORT_FORMAT_NATIVE ? TRV_SIZE_MODE_DETAILED_TREE : mode,
                                 fileName);
    }
    virtual const char* GetOperationName() { return Base::GetOperationName(); }
    // 1 when the format can show filtered figures (0, 1, 2, 5, 6, 16).
    using Base::IsFilterSupported;
    // Set by the starts; for writers driven without a thread (tests).
    using Base::SetReportFormat;
    using Base::SetReportMode;
    using Base::GetSqlManager;
    using Base::GetSqlOperation;
    using Base::GetStringList;

    // ---- settings of the disk space writers
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerDir() const { return m_FilesPerDir; }
    void SetFilesPerDir(uint32_t files) { m_FilesPerDir = files; }

protected:
    int DoProcessSummary();
    int DoProcessFull();
    int DoProcessFlat();
    // With the filter active, a document export shows the filtered totals.
    int RunJob();
    // The layouts of the modes: 1 and 5 trees, 6 and 7 flat lists.
    int DoProcess();
    int LoadSql();

private:
    int DoExportFormat(int flat);
    void CopySettings(const TRV_SizeReporter& other);

    uint32_t m_ExportLevels = TRV_INFINITE;
    uint32_t m_FilesPerDir = TRV_INFINITE;
};
