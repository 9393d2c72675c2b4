/*
 * Writes the full path of each result the frame passes on and leaves the summary step empty, so
 * the first line is already a path.
 */
#include "search/export/TRV_SearchExporterList.h"

#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"

TRV_SearchExporterList::TRV_SearchExporterList(TRV_SearchReporter* reporter)
    : TRV_SearchExporter(reporter, "TRV_SearchExporterList")
{
}

int TRV_SearchExporterList::ExportSummary(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* /*frame*/)
{
    // Must be 1: a 0 would make the base Export stop before the results.
    return 1;
}

int TRV_SearchExporterList::ExportResults(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* frame)
{
    return frame->ForEachResult(frame->GetMaxResult(), [&](const tagTRV_FILE_FIND_RESULT* r, uint32_t) {
        return WriteString(frame->FullPath(r));
    });
}
