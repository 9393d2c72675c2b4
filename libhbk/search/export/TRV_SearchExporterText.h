// TRV_SearchExporterText: writes a file search report as a text report
// (format 1): the summary block, the count caption and one line per result
// - compact: type, size, modification time and path; detailed: type, size,
// the three times, owner and path. Control characters in texts are spelled
// out (TRV_ExportHeader::Plain) so that every result stays one line.
#pragma once

#include "search/export/TRV_SearchExporter.h"

class TRV_SearchExporterText : public TRV_SearchExporter {
public:
    explicit TRV_SearchExporterText(TRV_SearchReporter* reporter);

protected:
    int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int AllowsUtf8Header() const override { return 1; }
};
