// TRV_HsmExporterCsv: the organizing preview report as CSV: the header block with "%s,%s" result lines, "File Organizing Actions:", an empty line, then one "description,path" line per action; every field passes through the CSV field form (RFC 4180 quotes where a field holds a comma, a quote or a line break; a leading formula character is neutralised).
// Made on the exporter's thread for one export.
#pragma once

#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_HsmExporter;
class TRV_HsmReport;

class TRV_HsmExporterCsv : public TRV_Object {
public:
    explicit TRV_HsmExporterCsv(TRV_HsmExporter* exporter) : m_Exporter(exporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_HsmReport* report, const char* path);

private:
    int WriteReport(TRV_HsmReport* report);

    TRV_HsmExporter* m_Exporter;
    TRV_ExportSink m_Sink;
};
