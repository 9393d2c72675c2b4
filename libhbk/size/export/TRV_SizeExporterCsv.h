// TRV_SizeExporterCsv: writes a disk space analysis report as CSV, in the
// tree layout (modes 1 and 5: the category block, then one section per
// exported directory) or the flat layout (modes 6 and 7: one table of all
// exported entries with their paths), into a plain file, a ZIP archive or
// a string list. The size reporter builds one per run on its thread and
// destroys it afterwards; it reads the report and the reporter's settings
// and changes neither.
//
// Fields are joined by the user's CSV delimiter and quoted per RFC 4180
// (a field holding the delimiter, a quote, CR or LF is quoted with inner
// quotes doubled); text cells taken from the report (names, paths, owners,
// titles, summary values) that start with '=', '+', '-' or '@' get an
// apostrophe in front so that spreadsheets do not run them. The flat
// layout's column line is fixed text with commas.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_StringList;

constexpr const char* TRV_CSV_UTF8_OPTION = "Add UTF-8 Header to Text and CSV Reports";

class TRV_SizeExporterCsv : public TRV_Object {
public:
    explicit TRV_SizeExporterCsv(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterCsv() override;
    TRV_SizeExporterCsv(const TRV_SizeExporterCsv&) = delete;
    TRV_SizeExporterCsv& operator=(const TRV_SizeExporterCsv&) = delete;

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

    char GetDelimiter() const { return m_Delimiter; }

protected:
    int ExportReport(TRV_SizeReport* report);
    int ExportReportFlat(TRV_SizeReport* report);
    int ExportHeader(TRV_SizeReport* report);
    int ExportCategories(TRV_SizeReport* report);

private:
    class Rows;

    int UseUtf8Header() const;
    // A line of fields joined by the delimiter.
    std::string Join(std::initializer_list<std::string> fields) const;
    std::string Text(const char* text) const;

    TRV_ExportSink m_Sink;
    TRV_SizeReporter* m_Reporter;
    char m_Delimiter;
};
