// TRV_FimReporter: moves one integrity report (type 209) out of memory on
// its own thread - into a file in one format, into a string list (the body
// of an e-mail notification), or into or out of the report database - and
// afterwards, when asked, prunes the older generated report files of the
// target's series or the stored integrity reports of the same host and
// inputs. Its owner (the integrity actions, a results window, the task
// manager) starts it and polls GetProcessStatus/GetProgress, or hands it to
// its action controller; the report is borrowed and must not change while
// the job runs. One job per reporter.
//
// Formats: 3 the native report file (the report's own Save), and the
// document writers: 0 HTML, 1 text, 2 CSV and 5 XML (file or list), 6 PDF
// (file). Any other format, and 3 or 6 into a string list, fail with
// "TRV_FimReporter: invalid report type - %ld". A stop request ends the job
// as canceled. Every file is written atomically: a failed job leaves a
// previous file of the target's name as it was.
#pragma once

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_FimReport;

constexpr const char* TRV_FIM_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";
// The kind of report in generated report file names.
constexpr const char* TRV_FIM_REPORT_FILE_KIND = "FIM";

class TRV_FimReporter : public TRV_HbkReporterJob<TRV_FimReporter, TRV_FimReport> {
    using Base = TRV_HbkReporterJob<TRV_FimReporter, TRV_FimReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_FIM_REPORTER_TEXT_EXPORTING,
        "TRV_FimReporter::StartExport",
        "TRV_FimReporter::StartExport",
        "TRV_FimReporter::StartExport: export manager is already running.",
        "TRV_FimReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_FimReporter: invalid report type - %" PRIu32,
        "TRV_FimReporter: the SQL manager is not set",
        TRV_REPORT_TYPE_INTEGRITY,
        1,
        0,
    };

    TRV_FimReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params = nullptr)
        : Base(config, userConfig, params)
    {
    }
    ~TRV_FimReporter() override { StopAll(); }
    TRV_FimReporter(const TRV_FimReporter&) = delete;
    TRV_FimReporter& operator=(const TRV_FimReporter&) = delete;

    using Base::StartExport;
    // The report into a file, or into a string list, in the format.
    int StartExport(TRV_FimReport* report, uint32_t format, const char* fileName)
    {
        return Base::StartExport(report, format, kFullMode, fileName);
    }
    int StartExport(TRV_FimReport* report, uint32_t format, TRV_StringList* list)
    {
        return Base::StartExport(report, format, kFullMode, list);
    }
    using Base::GetReportId;
    using Base::GetStringList;

    // The most changes a writer lists (TRV_INFINITE: all).
    uint32_t GetMaxChange() const { return m_MaxChange; }
    void SetMaxChange(uint32_t count) { m_MaxChange = count; }

protected:
    // The database job with a manager set, else the writer of the format.
    int DoProcess();
    int SaveSql();

private:
    static constexpr uint32_t kFullMode = 5;
    // The writer of the format: 1 or 0, -1 when there is none.
    int RunWriter();
    // A writer that writes into a file or the string list.
    template <class Writer>
    int RunLineWriter();

    uint32_t m_MaxChange = TRV_INFINITE;
};
