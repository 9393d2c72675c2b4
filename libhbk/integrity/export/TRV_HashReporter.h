// TRV_HashReporter: writes one hash signatures report (type 207) into a file
// on its own thread and, when asked, prunes the older generated report files
// of the target's series. Format 3 is the native report file (the report's
// own Save); the document formats go to their writers where the build has
// them, and a format without a writer fails with "TRV_HashReporter: invalid
// report type - %ld". The report is borrowed and must not change while the
// job runs. One job per reporter.
#pragma once

#include <cinttypes>
#include <cstdint>

#include "engine/TRV_HbkReporterJob.h"

class TRV_HashReport;

class TRV_HashReporter : public TRV_HbkReporterJob<TRV_HashReporter, TRV_HashReport> {
    using Base = TRV_HbkReporterJob<TRV_HashReporter, TRV_HashReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Export In Progress, Please Wait ...",
        "TRV_HashReporter::StartExport",
        "TRV_HashReporter::StartExport",
        "TRV_HashReporter::StartExport: export manager is already running.",
        "TRV_HashReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_HashReporter: invalid report type - %" PRIu32,
        "TRV_HashReporter: the SQL manager is not set",
        TRV_REPORT_TYPE_HASH,
        1,
        0,
    };

    TRV_HashReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params = nullptr)
        : Base(config, userConfig, params)
    {
    }
    ~TRV_HashReporter() override { StopAll(); }
    TRV_HashReporter(const TRV_HashReporter&) = delete;
    TRV_HashReporter& operator=(const TRV_HashReporter&) = delete;

protected:
    // The writer of the format (a database job is refused: hash reports are
    // not stored in the report database).
    int DoProcess();
};
