// TRV_DupExporterCsv: writes a duplicate files report as CSV (format 2) in
// the compact mode (one line per set: number, files, disk space, the file
// that stands for the set) or the detailed mode (a heading line per set and
// one line per file with its modification date and, when the report shows
// owners, its owner), after the summary block and the category block, into
// a plain file, a one-member ZIP archive or a string list. The duplicate
// reporter builds one per export on its thread; the writer reads the
// report and the reporter's settings and changes neither.
//
// Fields are joined by the user's CSV delimiter and quoted per RFC 4180 (a
// field holding the delimiter, a quote, CR or LF is quoted with inner
// quotes doubled); text cells taken from the report (paths, owners, titles,
// summary values, category names) that start with '=', '+', '-' or '@' get
// an apostrophe in front so that spreadsheets do not run them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_StringList;

class TRV_DupExporterCsv : public TRV_Object {
public:
    explicit TRV_DupExporterCsv(TRV_DupReporter* reporter);
    ~TRV_DupExporterCsv() override;
    TRV_DupExporterCsv(const TRV_DupExporterCsv&) = delete;
    TRV_DupExporterCsv& operator=(const TRV_DupExporterCsv&) = delete;

    // Into the file (a ZIP archive when the reporter compresses); 1 or 0,
    // and a failed export leaves no file and an older one as it was.
    int DoExport(TRV_DupReport* report, const char* path);
    // Into a string list, one string per line.
    int DoExport(TRV_DupReport* report, TRV_StringList* list);
    int DoExportPlain(TRV_DupReport* report, const char* path);
    int DoExportZip(TRV_DupReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

    char GetDelimiter() const { return m_Delimiter; }

protected:
    int ExportReport(TRV_DupReport* report);
    int ExportHeader(TRV_DupReport* report);
    int ExportCategories(TRV_DupReport* report);
    int ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);

private:
    std::string Join(std::initializer_list<std::string> fields) const;
    // A text cell taken from the report.
    std::string Text(const char* text) const;
    std::string Text(const std::string& text) const { return Text(text.c_str()); }
    // A field of the writer's own making (numbers, sizes, dates).
    std::string Field(const std::string& text) const;

    TRV_ExportSink m_Sink;
    TRV_DupReporter* m_Reporter;
    char m_Delimiter;
};
