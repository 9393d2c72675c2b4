// TRV_DupExporterXml: writes a duplicate files report as an XML document
// (format 5): the summary element (title, one element per result field,
// file-filter), the categories element when the reporter holds categories,
// and the sets element (a set's "duplicates" are its files but the original,
// as the summary's "duplicate-files" counts them; "files" are all of them) -
// in the compact mode one set element per set
// holding the path of the file that stands for it, in the detailed mode one
// set element per set with one file element per file (original, cdate,
// mdate, adate and, for a known owner, owner). Into a plain file or a
// one-member ZIP archive. The duplicate reporter builds one per export on
// its thread.
//
// Every text and attribute value taken from the report (title, result
// values, names, paths, owners) is written through TRV_FormatXmlString, so
// the document stays well-formed whatever bytes a name holds; an element
// made from a result field's name keeps only name characters.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;

class TRV_DupExporterXml : public TRV_Object {
public:
    explicit TRV_DupExporterXml(TRV_DupReporter* reporter);
    ~TRV_DupExporterXml() override;
    TRV_DupExporterXml(const TRV_DupExporterXml&) = delete;
    TRV_DupExporterXml& operator=(const TRV_DupExporterXml&) = delete;

    int DoExport(TRV_DupReport* report, const char* path);
    int DoExportPlain(TRV_DupReport* report, const char* path);
    int DoExportZip(TRV_DupReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

    // An absolute time as "YYYY/MM/DD HH:MM:SS" (local time).
    static std::string FormatXmlDate(uint64_t absTime);
    // The element name of a result field: letters A to Z lowered, blanks
    // turned into hyphens, any other character that a name cannot hold
    // turned into a hyphen; "field" in front of a name that cannot start one.
    static std::string ElementName(const char* fieldName);

protected:
    int ExportReport(TRV_DupReport* report);
    int ExportHeader(TRV_DupReport* report);
    int ExportCategories(TRV_DupReport* report);
    int ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);

private:
    TRV_ExportSink m_Sink;
    TRV_DupReporter* m_Reporter;
};
