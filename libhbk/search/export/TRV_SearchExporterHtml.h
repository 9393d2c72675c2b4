// TRV_SearchExporterHtml: writes a file search report as one HTML page
// (format 0): the header bar, the summary table with the file filter row,
// and the results table (compact: type, size, modification time, path;
// detailed: the three times and, when the report holds owner names, the
// owner), at most the user's "HtmlReportsMaxResults" rows. Every text taken
// from the report or the settings is HTML-escaped.
#pragma once

#include <cstdint>

#include "search/export/TRV_SearchExporter.h"

class TRV_HbkConfigUser;

class TRV_SearchExporterHtml : public TRV_SearchExporter {
public:
    explicit TRV_SearchExporterHtml(TRV_SearchReporter* reporter);
    uint32_t GetRowCount() const { return m_RowCount; }

protected:
    int Export(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int AddHtmlHeader(TRV_SearchReport* report, TRV_SearchExportFrame* frame);
    int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int AddHtmlTailer();

private:
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_RowCount;
};
