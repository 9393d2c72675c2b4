// TRV_SyncExporterText: the synchronization plan as plain text or CSV: the
// header block (the generator line, the title, "Summary:" and one line per
// "Results" field: "%-16s %s" in text, "name,value" in CSV), "File
// Synchronization Actions:", an empty line, then one line per listed
// action. Text: "Copy:" (padded to 16) with "<source> --> <destination>"
// (or "<--" for a copy back to the source), "Create:" with the directory
// created, "Delete:" with the destination path. CSV: "Copy,<source>,-->,
// <destination>", "Create,<directory>", "Delete,<path>", every field quoted
// per RFC 4180 (a leading formula character neutralised). A conflict is
// "Keep Both:" with both paths. An action's note ("Destination Is Newer",
// the name a conflict's older edit keeps) follows in brackets in text, as
// one more field in CSV. With the user's
// "Add UTF-8 Header to Text and CSV Reports" option the file starts with
// the UTF-8 mark. Made on the exporter's thread for one export.
#pragma once

#include <functional>
#include <string>

#include "engine/TRV_ExportSink.h"
#include "sync/export/TRV_SyncExporter.h"

class TRV_SyncExporter;
class TRV_SyncReport;

class TRV_SyncExporterText {
public:
    explicit TRV_SyncExporterText(TRV_SyncExporter* exporter, int csv = 0);
    TRV_SyncExporterText(const TRV_SyncExporterText&) = delete;
    TRV_SyncExporterText& operator=(const TRV_SyncExporterText&) = delete;

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_SyncReport* report, const char* path);
    // The text line of one action, the paths as they are (a console prints
    // it as it is; the file escapes them).
    static std::string TextLine(const TRV_SyncExporter::Entry& entry,
                                const std::function<std::string(const std::string&)>& field = {});

private:
    int WriteReport(TRV_SyncReport* report);
    std::string Field(const std::string& text) const;

    TRV_SyncExporter* m_Exporter;
    int m_Csv;
    const char* m_ClassName;
    TRV_ExportSink m_Sink;
};
