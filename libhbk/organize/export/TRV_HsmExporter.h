// TRV_HsmExporter: writes an organizing preview report (TRV_HsmReport) as
// HTML (format 0), text (1) or CSV (2) on a thread of its own while the
// caller polls progress and status (the reporter job of every engine,
// TRV_HbkReporterJob; one export per exporter). Each writer
// (TRV_HsmExporterHtml, TRV_HsmExporterText, TRV_HsmExporterCsv) writes the
// report title and its "Results", then every planned action, selected or
// not, with its description and the file's path. The output is written to a
// temporary file that replaces the target only when complete: an export
// that fails or is stopped leaves the earlier file of that name as it was.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>

#include "engine/TRV_HbkReporterJob.h"
#include "organize/TRV_HsmReport.h"

constexpr const char* TRV_HSM_EXPORTER_TEXT_EXPORTING = "Export In Progress, Please Wait ...";

class TRV_HsmExporter : public TRV_HbkReporterJob<TRV_HsmExporter, TRV_HsmReport> {
    using Base = TRV_HbkReporterJob<TRV_HsmExporter, TRV_HsmReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        TRV_HSM_EXPORTER_TEXT_EXPORTING,
        "TRV_HsmExporter::StartExport",
        "TRV_HsmExporter::StartProcess",
        "TRV_HsmExporter::StartExport: export manager is already running.",
        "TRV_HsmExporter::StartProcess: export manager is already running.",
        "Cannot start update thread",
        "Cannot start update thread",
        "TRV_HsmExporter: invalid report type - %" PRIu32,
        "TRV_HsmExporter: no report database",
        TRV_REPORT_TYPE_ORGANIZING,
        1,
        0,
    };

    TRV_HsmExporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig) : Base(config, userConfig, nullptr) {}
    ~TRV_HsmExporter() override { StopAll(); }
    TRV_HsmExporter(const TRV_HsmExporter&) = delete;
    TRV_HsmExporter& operator=(const TRV_HsmExporter&) = delete;

    // Writes the report in the format (0 HTML, 1 text, 2 CSV) to the file.
    int StartExport(TRV_HsmReport* report, uint32_t format, const char* fileName)
    {
        return Base::StartExport(report, format, 0, fileName);
    }

    // Walks every action of the report in order, setting the progress after
    // each; 0 when the visitor fails or a stop was asked.
    int ForEachAction(const std::function<int(const tagTRV_HSM_PREVIEW_ACTION*, uint32_t index)>& visitor);
    // The action's description ("Copy To: %s", "Delete" ...) and its path.
    static std::string Description(const tagTRV_HSM_PREVIEW_ACTION* action);
    std::string SourcePath(const tagTRV_HSM_PREVIEW_ACTION* action) const;

protected:
    // The writer of the format.
    int DoProcess();
};
