// TRV_DupExporterText: writes a duplicate files report as a text document
// (format 1) in the compact mode (one line per set with the file that
// stands for it) or the detailed mode (a heading per set and one line per
// file), after the summary block and the category block, into a plain file,
// a one-member ZIP archive or a string list. The duplicate reporter builds
// one per export on its thread. Every text taken from the report is written
// in the text reports' escape (TRV_ExportHeader::Plain), so a name holding
// a line break stays on its line.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_StringList;

class TRV_DupExporterText : public TRV_Object {
public:
    explicit TRV_DupExporterText(TRV_DupReporter* reporter);
    ~TRV_DupExporterText() override;
    TRV_DupExporterText(const TRV_DupExporterText&) = delete;
    TRV_DupExporterText& operator=(const TRV_DupExporterText&) = delete;

    int DoExport(TRV_DupReport* report, const char* path);
    int DoExport(TRV_DupReport* report, TRV_StringList* list);
    int DoExportPlain(TRV_DupReport* report, const char* path);
    int DoExportZip(TRV_DupReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

protected:
    int ExportReport(TRV_DupReport* report);
    int ExportHeader(TRV_DupReport* report);
    int ExportCategories(TRV_DupReport* report);
    int ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);

private:
    int ExportListHead(TRV_DupReport* report, TRV_DupExportFrame* frame);

    TRV_ExportSink m_Sink;
    TRV_DupReporter* m_Reporter;
};
