// TRV_SizeExporterText: writes a disk space analysis report as plain text
// with left-aligned, fixed-width fields, for a console, an editor or the
// body of an e-mail: the tree layout (modes 1 and 5: the category block,
// then one section per exported directory) or the flat layout (modes 6 and
// 7: one line per exported entry with its path), into a plain file, a ZIP
// archive or a string list. The size reporter builds one per run on its
// thread and destroys it afterwards; it reads the report and the
// reporter's settings and changes neither.
//
// Every report value keeps its line: a control character in a name, path
// or summary value (a Linux file name may hold a line feed) is written as
// "\n", "\r", "\t" or "\xNN", so one entry is always one line.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_StringList;

class TRV_SizeExporterText : public TRV_Object {
public:
    explicit TRV_SizeExporterText(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterText() override;
    TRV_SizeExporterText(const TRV_SizeExporterText&) = delete;
    TRV_SizeExporterText& operator=(const TRV_SizeExporterText&) = delete;

    // Tree layout into a file (a ZIP archive when the reporter compresses).
    int DoExport(TRV_SizeReport* report, const char* path);
    // Flat layout into a file.
    int DoExportFlat(TRV_SizeReport* report, const char* path);
    // The same into a string list, one string per line.
    int DoExport(TRV_SizeReport* report, TRV_StringList* list);
    int DoExportFlat(TRV_SizeReport* report, TRV_StringList* list);

    int DoExportPlain(TRV_SizeReport* report, const char* path);
    int DoExportZip(TRV_SizeReport* report, const char* path);
    int DoExportFlatPlain(TRV_SizeReport* report, const char* path);
    int DoExportFlatZip(TRV_SizeReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A report value as it is written: control characters spelled out as
    // "\n", "\r", "\t" or "\xHH", and a backslash doubled so that a name
    // holding the two characters "\n" stays apart from one holding a line
    // break. The one escape of the text report.
    static std::string Plain(const char* text);

protected:
    int ExportReport(TRV_SizeReport* report);
    int ExportReportFlat(TRV_SizeReport* report);
    int ExportHeader(TRV_SizeReport* report);
    int ExportCategories(TRV_SizeReport* report);

private:
    class Lines;

    int UseUtf8Header() const;
    int ExportLayout(TRV_SizeReport* report, int flat);

    TRV_ExportSink m_Sink;
    TRV_SizeReporter* m_Reporter;
};
