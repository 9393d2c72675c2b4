/*
 * Carries out one export by choosing the writer for the requested format and lending it the
 * helpers the formats share. DoProcess makes the writer for a single call; the writer calls back
 * into ForEachAction, which walks the report's list, updates the progress and ends early on a
 * stop.
 */
#include "organize/export/TRV_HsmExporter.h"

#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "organize/export/TRV_HsmExporterCsv.h"
#include "organize/export/TRV_HsmExporterHtml.h"
#include "organize/export/TRV_HsmExporterText.h"
#include "engine/TRV_HbkFormatWriters.h"

namespace {

// Capacity of an action's description.
constexpr uint32_t kDescrLength = 260;

}  // namespace

int TRV_HsmExporter::DoProcess()
{
    TRV_HsmReport* report = GetReport();
    if (!report)
        return 0;
    using Self = TRV_HsmExporter;
    // The lambdas capture nothing and get the exporter as an argument, so one static table serves
    // every exporter.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) { return TRV_HsmExporterHtml(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) { return TRV_HsmExporterText(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) { return TRV_HsmExporterCsv(r).DoExport(r->GetReport(), r->GetFileName()); }},
    };
    const int result = TRV_HbkRunFormatWriter(kWriters, GetReportFormat(), this);
    // A negative result means that no row has the format; 0 is a writer's own failure and is
    // passed on.
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmExporter: invalid report type - %ld",
                   static_cast<long>(GetReportFormat()));
        return 0;
    }
    return result;
}

int TRV_HsmExporter::ForEachAction(
    const std::function<int(const tagTRV_HSM_PREVIEW_ACTION*, uint32_t index)>& visitor)
{
    TRV_HsmReport* report = GetReport();
    const uint32_t count = report->GetActionList()->Count;
    uint32_t index = 0;
    for (const tagTRV_HSM_PREVIEW_ACTION* action = report->GetActionList()->Head; action; action = action->Next) {
        if (!visitor(action, index))
            return 0;
        ++index;
        // Multiplied in 64 bits, since index * 100 passes 32 bits from about 43 million actions
        // on. Action 3 of 8 gives 37.
        SetProgress(count ? static_cast<uint32_t>(static_cast<uint64_t>(index) * 100 / count) : 100);
        if (IsStopRequested())
            return 0;  // the earlier file stays
    }
    return 1;
}

std::string TRV_HsmExporter::Description(const tagTRV_HSM_PREVIEW_ACTION* action)
{
    char descr[kDescrLength] = {};
    TRV_BuildHsmActionDescr(action->ActionType, action->ActionValue ? action->ActionValue : "", descr, sizeof(descr));
    return descr;
}

std::string TRV_HsmExporter::SourcePath(const tagTRV_HSM_PREVIEW_ACTION* action) const
{
    return GetReport()->GetSourcePath(action);
}
