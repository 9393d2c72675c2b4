// TRV_SyncExporterHtml: the synchronization plan as an HTML page (the
// compact page of the report frame with the "actions" table): the title
// and its summary table, then "File Synchronization Actions" with one row
// per listed action - "Copy", "Create" or "Delete", the source, the
// direction ("-->" or "<--") and the destination - striped by the action's
// position in the list. Every text is HTML-escaped. Made on the exporter's
// thread for one export.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_SyncExporter;
class TRV_SyncReport;

class TRV_SyncExporterHtml {
public:
    explicit TRV_SyncExporterHtml(TRV_SyncExporter* exporter) : m_Exporter(exporter) {}
    TRV_SyncExporterHtml(const TRV_SyncExporterHtml&) = delete;
    TRV_SyncExporterHtml& operator=(const TRV_SyncExporterHtml&) = delete;

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_SyncReport* report, const char* path);

private:
    int WriteReport(TRV_SyncReport* report);

    TRV_SyncExporter* m_Exporter;
    TRV_ExportSink m_Sink;
};
