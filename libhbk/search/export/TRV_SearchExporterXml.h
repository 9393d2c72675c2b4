// TRV_SearchExporterXml: writes a file search report as an XML document
// (format 5): a <summary> element (the title, one element per summary field
// named by its lower-cased, dash-joined name, the file filter) and a
// <results> element with one <result> per result (compact: type, size and
// modification time; detailed: also the other times, owner, attributes,
// rule and match data), the path as its text. Every text is XML-escaped in
// the document form (TRV_FormatXmlString); a report without results gives
// an empty <results> element.
#pragma once

#include "search/export/TRV_SearchExporter.h"

class TRV_SearchExporterXml : public TRV_SearchExporter {
public:
    explicit TRV_SearchExporterXml(TRV_SearchReporter* reporter);

protected:
    int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
};
