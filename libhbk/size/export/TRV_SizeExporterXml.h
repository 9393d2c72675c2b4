// TRV_SizeExporterXml: writes a disk space analysis report as an XML
// document: a "report" element with a "summary", then either nested "dir"
// elements that mirror the directory tree (tree layout, modes 1 and 5) or
// a flat "data" element with one "dir" or "file" element per exported entry
// (flat layout, modes 6 and 7), into a plain file or a ZIP archive. The
// size reporter builds one per run on its thread and destroys it
// afterwards; it reads the report and the reporter's settings and changes
// neither.
//
// The document is well-formed XML 1.0 whatever the report holds: every
// name, path, title, summary value, category and owner goes through
// TRV_FormatXmlString (markup characters as entities; characters XML 1.0
// cannot hold, such as control characters or bytes that are not UTF-8 in a
// file name, as U+FFFD), a summary field name that would not make an XML
// tag is mended (see SummaryTag), lines are never cut, and the "report"
// element is closed even when no directory level is exported.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_SizeReport;
class TRV_SizeReporter;

class TRV_SizeExporterXml : public TRV_Object {
public:
    explicit TRV_SizeExporterXml(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterXml() override;
    TRV_SizeExporterXml(const TRV_SizeExporterXml&) = delete;
    TRV_SizeExporterXml& operator=(const TRV_SizeExporterXml&) = delete;

    // Tree layout into a file (a ZIP archive when the reporter compresses).
    int DoExport(TRV_SizeReport* report, const char* path);
    // Flat layout into a file.
    int DoExportFlat(TRV_SizeReport* report, const char* path);

    int DoExportPlain(TRV_SizeReport* report, const char* path);
    int DoExportZip(TRV_SizeReport* report, const char* path);
    int DoExportFlatPlain(TRV_SizeReport* report, const char* path);
    int DoExportFlatZip(TRV_SizeReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line indented by a tab per level.
    int WriteFormatLevel(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // An entry time as "YYYY/MM/DD hh:mm:ss" (local time);
    // "0000/00/00 00:00:00" when it cannot be converted.
    static std::string BuildDateTimeString(uint64_t time);
    // The tag of a summary field: its name with A-Z in lower case and
    // blanks as "-" ("Total Files" -> "total-files"). Any other character an
    // XML name cannot hold also becomes "-", and a tag that would not start
    // with a letter or "_" gets a "_" in front.
    static std::string SummaryTag(const char* name);

protected:
    int ExportHeader(TRV_SizeReport* report);
    int ExportCategories(TRV_SizeReport* report);
    int ExportReport(TRV_SizeReport* report);
    int ExportReportFlat(TRV_SizeReport* report);

private:
    class Elements;

    TRV_ExportSink m_Sink;
    TRV_SizeReporter* m_Reporter;
};
