// TRV_MonReporter: moves one change monitor report out of memory on its own
// thread - into a document in a report format and mode (through the
// format's writer), into a native report file, or into or out of the report
// database - and afterwards keeps only the newest generated report files of
// its series (or trims the stored monitor reports). It also carries the
// options the monitor's writers read: the change limit (the newest changes
// written), the filter flag with the count of changes that pass it, the
// categories of a summary, the date format and the file flags. Its owner
// (the report's Export, the monitor actions, the utility, a window) starts
// it and polls the status; the report is borrowed and must not change while
// it runs (a running manager's report: hold the manager's lock). One job per
// reporter.
//
// Formats: 0 HTML, 1 text, 2 CSV, 3 native report file, 4 report database,
// 5 XML, 6 PDF, 16 XLSX; into a string list only 0, 1, 2 and 5. Modes: 0
// summary (TRV_MonExporterSmr), 1 compact, 5 detailed (TRV_MonExporterHtml,
// ...Text, ...Csv, ...Xml, ...Pdf, ...Xls). Every file is written
// atomically: a failed job, or one stopped by StopAll (status 17,
// canceled), leaves a file of the target's name as it was.
#pragma once

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_MonReport;

// The change limit of a reporter until one is set.
constexpr uint32_t TRV_MON_REPORTER_MAX_CHANGE = 10000;
// Report modes.
constexpr uint32_t TRV_MON_MODE_SUMMARY = 0;
constexpr uint32_t TRV_MON_MODE_COMPACT = 1;
constexpr uint32_t TRV_MON_MODE_DETAILED = 5;

class TRV_MonReporter : public TRV_HbkReporterJob<TRV_MonReporter, TRV_MonReport> {
    using Base = TRV_HbkReporterJob<TRV_MonReporter, TRV_MonReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Export In Progress, Please Wait ...",
        "TRV_MonReporter::StartExport",
        "TRV_MonReporter::StartProcess",
        "TRV_MonReporter::StartExport: export manager is already running.",
        "TRV_MonReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_MonReporter::ThreadFunc: invalid report mode - %" PRIu32,
        "TRV_MonReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_CHANGE_MONITOR,
        1,
        0,
    };

    TRV_MonReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_MonReporter() override { StopAll(); }
    TRV_MonReporter(const TRV_MonReporter&) = delete;
    TRV_MonReporter& operator=(const TRV_MonReporter&) = delete;

    using Base::GetStringList;

    // The newest changes a save or a document holds at most (TRV_INFINITE:
    // all).
    uint32_t GetMaxChange() const { return m_MaxChange; }
    void SetMaxChange(uint32_t count) { m_MaxChange = count; }
    // Changes that pass the user's filter (shown when the filter is on).
    uint32_t GetFilteredChanges() const { return m_FilteredChanges; }
    void SetFilteredChanges(uint32_t count) { m_FilteredChanges = count; }
    // Date format code of the writers (the user's reports date format).
    uint32_t GetDateFormatA() const { return m_DateFormat; }
    void SetDateFormat(uint32_t format) { m_DateFormat = format; }

protected:
    int DoProcessSummary();
    int DoProcessFull();

private:
    // A line writer into the file or the string list.
    template <class Writer>
    int RunLineWriter();

    uint32_t m_MaxChange = TRV_MON_REPORTER_MAX_CHANGE;
    uint32_t m_FilteredChanges = 0;
    uint32_t m_DateFormat = 0;
};
