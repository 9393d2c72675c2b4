// TRV_DelReporter: exports a delete report (TRV_DelReport) on a thread of
// its own - HTML status page (format 0), text (1), CSV (2), the native
// report file (3), XML (5), PDF (6), XLSX (16) or JSON (21) - while the
// caller polls status and progress (the reporter job of every engine,
// TRV_HbkReporterJob; one export per reporter). Every writer writes the
// summary (the report's results in order) and, when the report's log holds
// errors, the error items (time, description, name). Outputs are written
// through a temporary file that replaces the target only when complete.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>
#include <string>

#include "delete/TRV_DelReport.h"
#include "engine/TRV_HbkReporterJob.h"

class TRV_ProcessOp;

constexpr uint32_t TRV_DEL_REPORT_FORMAT_JSON = 21;
constexpr const char* TRV_DEL_REPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";

class TRV_DelReporter : public TRV_HbkReporterJob<TRV_DelReporter, TRV_DelReport> {
    using Base = TRV_HbkReporterJob<TRV_DelReporter, TRV_DelReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_DEL_REPORTER_TEXT_EXPORTING,
        "TRV_DelReporter::StartExport",
        "TRV_DelReporter::StartExport",
        "TRV_DelReporter::StartExport: export manager is already running.",
        "TRV_DelReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_DelReporter: invalid report mode - %" PRIu32,
        "TRV_DelReporter: no report database",
        TRV_REPORT_TYPE_DELETE,
        1,
        0,
    };

    TRV_DelReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
        : Base(config, userConfig, params)
    {
    }
    ~TRV_DelReporter() override { StopAll(); }
    TRV_DelReporter(const TRV_DelReporter&) = delete;
    TRV_DelReporter& operator=(const TRV_DelReporter&) = delete;

    // Walks the report's error items in order with the progress after
    // each; a stop request ends the walk as a failure (the output is
    // abandoned).
    int ForEachError(const std::function<int(const TRV_ProcessOp*, uint32_t index, uint32_t count)>& visitor);
    // The time of an error item as the writers show it.
    static std::string ErrorTime(const TRV_ProcessOp* item);

protected:
    int DoProcess();
};
