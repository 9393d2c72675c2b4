// TRV_HsmExporterHtml: the organizing preview report as an HTML page (the compact page of the report frame): the title and its summary table, then the "actions" table with one row per action (description, path), every text escaped.
// Made on the exporter's thread for one export.
#pragma once

#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_HsmExporter;
class TRV_HsmReport;

class TRV_HsmExporterHtml : public TRV_Object {
public:
    explicit TRV_HsmExporterHtml(TRV_HsmExporter* exporter) : m_Exporter(exporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_HsmReport* report, const char* path);

private:
    int WriteReport(TRV_HsmReport* report);

    TRV_HsmExporter* m_Exporter;
    TRV_ExportSink m_Sink;
};
