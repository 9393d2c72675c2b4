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

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_ClsReport;

// Report modes.
constexpr uint32_t TRV_CLS_MODE_SUMMARY = 0;
constexpr uint32_t TRV_CLS_MODE_FULL = 1;
constexpr uint32_t TRV_CLS_MODE_FULL_FILES = 5;

// SQL operations of StartProcess.
constexpr uint32_t TRV_CLS_SQL_SAVE = TRV_HBK_REPORTER_SQL_SAVE;
constexpr uint32_t TRV_CLS_SQL_LOAD = TRV_HBK_REPORTER_SQL_LOAD;

// The process status codes callers name (all of them: TRV_HBK_REPORTER_*
// and 17, TRV_STATUS_CANCELED).
constexpr uint32_t TRV_CLS_REPORTER_DONE = TRV_HBK_REPORTER_DONE;
constexpr uint32_t TRV_CLS_REPORTER_RUNNING = TRV_HBK_REPORTER_RUNNING;

constexpr const char* TRV_CLS_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";

class TRV_ClsReporter : public TRV_HbkReporterJob<TRV_ClsReporter, TRV_ClsReport> {
    using Base = TRV_HbkReporterJob<TRV_ClsReporter, TRV_ClsReport>;
    friend Base;

public:
    // One start per reporter.
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_CLS_REPORTER_TEXT_EXPORTING,
        "TRV_ClsReporter::StartExport",
        "TRV_ClsReporter::StartProcess",
        "TRV_ClsReporter::StartExport: export manager is already running.",
        "TRV_ClsReporter::StartExport: export manager is already running.",
        "Cannot start update thread",
        "Cannot start update thread",
        "TRV_ClsReporter::ThreadFunc: invalid report mode - %" PRIu32,
        "TRV_ClsReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_CLASSIFICATION,
        1,
        0,
    };

    TRV_ClsReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    // Stops a running export first.
    ~TRV_ClsReporter() override { StopAll(); }
    TRV_ClsReporter(const TRV_ClsReporter&) = delete;
    TRV_ClsReporter& operator=(const TRV_ClsReporter&) = delete;

    // Writes the report into the file (there is no string-list output).
    int StartExport(TRV_ClsReport* report, uint32_t format, uint32_t mode, const char* fileName)
    {
        return Base::StartExport(report, format, mode, fileName);
    }
    virtual const char* GetOperationName() { return Base::GetOperationName(); }
    // 1 when the format writes selected totals (0, 1, 2, 5, 6, 16).
    using Base::IsFilterSupported;
    // Set by the starts; for writers driven without a thread (tests).
    using Base::SetReportFormat;
    using Base::SetReportMode;
    using Base::GetSqlManager;
    uint32_t GetSqlMode() const { return GetSqlOperation(); }

    // ---- settings of the classification writers
    uint32_t GetExportLevels() const { return m_ExportLevels; }
    void SetExportLevels(uint32_t levels) { m_ExportLevels = levels; }
    uint32_t GetFilesPerClass() const { return m_FilesPerClass; }
    void SetFilesPerClass(uint32_t files) { m_FilesPerClass = files; }

protected:
    int DoProcessSummary();
    int DoProcessFull();
    // With the filter active, a document export shows the selected totals.
    int RunJob();
    int LoadSql();

private:
    uint32_t m_ExportLevels = TRV_INFINITE;
    uint32_t m_FilesPerClass = TRV_INFINITE;
};
