// TRV_SearchExporter: the base of the line-oriented search report writers
// (TRV_SearchExporterText, ...Csv, ...List, ...Html, ...Xml): the three
// destinations (a plain file, the one entry of a ZIP archive, a string
// list) through one TRV_ExportSink, and the document as ExportSummary then
// ExportResults. The search reporter builds one writer per export on its
// thread; the writer reads the report and the reporter's settings and
// changes neither. File outputs are written atomically (a failed export
// leaves no file and an older one as it was).
#pragma once

#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_SearchExportFrame;
class TRV_SearchReport;
class TRV_SearchReporter;
class TRV_StringList;

class TRV_SearchExporter : public TRV_Object {
public:
    TRV_SearchExporter(TRV_SearchReporter* reporter, const char* className);
    ~TRV_SearchExporter() override;
    TRV_SearchExporter(const TRV_SearchExporter&) = delete;
    TRV_SearchExporter& operator=(const TRV_SearchExporter&) = delete;

    // Into the file (a ZIP archive when the reporter compresses); 1 or 0.
    int DoExport(TRV_SearchReport* report, const char* path);
    // Into a string list, one string per line.
    int DoExport(TRV_SearchReport* report, TRV_StringList* list);
    int DoExportPlain(TRV_SearchReport* report, const char* path);
    int DoExportZip(TRV_SearchReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

protected:
    // The whole document: ExportSummary, then ExportResults.
    virtual int Export(TRV_SearchReport* report, TRV_SearchExportFrame* frame);
    virtual int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) = 0;
    virtual int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) = 0;
    // Text and CSV plain files may start with the UTF-8 byte-order mark.
    virtual int AllowsUtf8Header() const { return 0; }

    TRV_ExportSink m_Sink;
    TRV_SearchReporter* m_Reporter;

private:
    int Run(TRV_SearchReport* report);

    const char* m_ClassName;
};
