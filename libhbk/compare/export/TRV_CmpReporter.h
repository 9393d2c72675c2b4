// TRV_CmpReporter: exports a compare report (TRV_CmpReport) on a thread of
// its own - HTML (format 0), text (1), CSV (2), the native report file (3),
// XML (5) or PDF (6) into a file, HTML, text, CSV or XML into a string
// list (an e-mail body), or into and out of the report database - while the
// caller polls status and progress (the reporter job of every engine,
// TRV_HbkReporterJob; one export per reporter). The CSV, text, HTML and
// PDF writers list at most the max change changes (all in a new reporter);
// the XML writer lists every change. Files are written to a temporary file
// that replaces the target only when complete.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>
#include <string>

#include "compare/TRV_CmpReport.h"
#include "engine/TRV_HbkReporterJob.h"

class TRV_ExportSink;

constexpr const char* TRV_CMP_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";

class TRV_CmpReporter : public TRV_HbkReporterJob<TRV_CmpReporter, TRV_CmpReport> {
    using Base = TRV_HbkReporterJob<TRV_CmpReporter, TRV_CmpReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_CMP_REPORTER_TEXT_EXPORTING,
        "TRV_CmpReporter::StartExport",
        "TRV_CmpReporter::StartExport",
        "TRV_CmpReporter::StartExport: export manager is already running.",
        "TRV_CmpReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_CmpReporter: invalid report type - %" PRIu32,
        "TRV_CmpReporter: no report database",
        TRV_REPORT_TYPE_COMPARE,
        1,
        0,
    };

    TRV_CmpReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig) : Base(config, userConfig, nullptr) {}
    // The third pointer of the engines' common reporter shape (unused).
    TRV_CmpReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj*)
        : Base(config, userConfig, nullptr)
    {
    }
    ~TRV_CmpReporter() override { StopAll(); }
    TRV_CmpReporter(const TRV_CmpReporter&) = delete;
    TRV_CmpReporter& operator=(const TRV_CmpReporter&) = delete;

    int StartExport(TRV_CmpReport* report, uint32_t format, const char* fileName)
    {
        return Base::StartExport(report, format, 5, fileName);
    }
    int StartExport(TRV_CmpReport* report, uint32_t format, TRV_StringList* list)
    {
        return Base::StartExport(report, format, 5, list);
    }
    // The engines' shape with a report mode (the compare writers have one).
    int StartExport(TRV_CmpReport* report, uint32_t format, uint32_t /*mode*/, const char* fileName)
    {
        return StartExport(report, format, fileName);
    }
    // mode 16 saves the report into the database, 8 loads the report id.
    int StartExport(TRV_SqlManager* sql, TRV_CmpReport* report, uint32_t reportId, uint32_t mode)
    {
        return Base::StartProcess(sql, report, reportId, mode);
    }

    uint32_t GetMaxChange() const { return m_MaxChange; }
    void SetMaxChange(uint32_t maxChange) { m_MaxChange = maxChange; }

    // Walks the changes from the head - at most the max change of them
    // unless all is set - with the progress after each; a stop request ends
    // the walk early as a success. 0 when the visitor fails.
    int ForEachChange(int all, const std::function<int(const tagTRV_CMP_CHANGE*, uint32_t index)>& visitor);
    // 1 when the max change cuts the list (the captions that name it).
    int IsCut() const;
    // The text and CSV layout: "GENERATOR: %s v%s - %s", the title,
    // "Summary:", the "Command Name" line and one line per result (the
    // text of each through text, the pair through fieldLine), then, with
    // changes, "File System Changes:" (or "First %lu File System
    // Changes:") and changeLine for each listed change.
    int WriteTextLayout(TRV_ExportSink* sink, const std::function<std::string(const char*)>& text,
                        const std::function<std::string(const char* name, const char* value)>& fieldLine,
                        const std::function<int(const tagTRV_CMP_CHANGE*)>& changeLine);

protected:
    int DoProcess();

private:
    uint32_t m_MaxChange = 0xFFFFFFFFu;
};
