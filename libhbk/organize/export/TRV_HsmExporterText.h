// TRV_HsmExporterText: the organizing preview report as plain text: the header block ("GENERATOR: ...", the title, "Summary:", one "%-16s %s" line per result), "File Organizing Actions:", an empty line, then "%-40s %s" per action (its description and the file's path). Texts from the report have their control characters spelled out.
// Made on the exporter's thread for one export.
#pragma once

#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_HsmExporter;
class TRV_HsmReport;

class TRV_HsmExporterText : public TRV_Object {
public:
    explicit TRV_HsmExporterText(TRV_HsmExporter* exporter) : m_Exporter(exporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_HsmReport* report, const char* path);

private:
    int WriteReport(TRV_HsmReport* report);

    TRV_HsmExporter* m_Exporter;
    TRV_ExportSink m_Sink;
};
