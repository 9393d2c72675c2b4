// TRV_SearchExporterList: writes the plain file list of a file search
// report (format 7): one full path per line, directories included, with no
// header and no caption - a list other programs can read.
#pragma once

#include "search/export/TRV_SearchExporter.h"

class TRV_SearchExporterList : public TRV_SearchExporter {
public:
    explicit TRV_SearchExporterList(TRV_SearchReporter* reporter);

protected:
    int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
};
