// TRV_SyncExporterText: the synchronization plan as plain text or CSV: the
// header block (the generator line, the title, "Summary:" and one line per
// "Results" field: "%-16s %s" in text, "name,value" in CSV), "File
// Synchronization Actions:", an empty line, then one line per listed
// action. Text: "Copy:" (padded to 16) with "<source> --> <destination>"
// (or "<--" for a copy back to the source), "Create:" with the directory
// created, "Delete:" with the destination path. CSV: "Copy,<source>,-->,
// <destination>", "Create,<directory>", "Delete,<path>", every field quoted
// per RFC 4180 (a leading formula character neutralised). With the user's
// "Add UTF-8 Header to Text and CSV Reports" option the file starts with
// the UTF-8 mark. Made on the exporter's thread for one export.
#pragma once

#include <string>

#include "engine/TRV_ExportSink.h"

class TRV_SyncExporter;
class TRV_SyncReport;

class TRV_SyncExporterText {
public:
    explicit TRV_SyncExporterText(TRV_SyncExporter* exporter, int csv = 0);
    TRV_SyncExporterText(const TRV_SyncExporterText&) = delete;
    TRV_SyncExporterText& operator=(const TRV_SyncExporterText&) = delete;

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_SyncReport* report, const char* path);

private:
    int WriteReport(TRV_SyncReport* report);
    std::string Field(const std::string& text) const;

    TRV_SyncExporter* m_Exporter;
    int m_Csv;
    const char* m_ClassName;
    TRV_ExportSink m_Sink;
};
