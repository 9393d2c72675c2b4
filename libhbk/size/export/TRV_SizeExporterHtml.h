// TRV_SizeExporterHtml: writes a disk space analysis report as one HTML
// document with an embedded style sheet: a header bar, a summary table,
// then either the category table and one table per exported directory
// (tree layout, modes 1 and 5) or one table of all exported entries (flat
// layout, modes 6 and 7), and a footer; into a plain file, a ZIP archive
// or a string list (an e-mail body). The size reporter builds one per run
// on its thread and destroys it afterwards; it reads the report and the
// reporter's settings and changes neither.
//
// Every text taken from the report, the tree, the owner list and the
// configuration is escaped with TRV_FormatHtmlString (markup characters
// and quotes as entities, what a document cannot hold as U+FFFD), in
// element text and attribute values alike, and lines are never cut. The
// entry rows of the whole document stop at the user's
// GetHtmlReportsMaxResults; a document cut short by that cap is still
// complete (its open table closed, the footer written).
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_HbkConfigUser;
class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_StringList;

class TRV_SizeExporterHtml : public TRV_Object {
public:
    explicit TRV_SizeExporterHtml(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterHtml() override;
    TRV_SizeExporterHtml(const TRV_SizeExporterHtml&) = delete;
    TRV_SizeExporterHtml& operator=(const TRV_SizeExporterHtml&) = delete;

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

protected:
    int ExportReport(TRV_SizeReport* report);
    int ExportReportFlat(TRV_SizeReport* report);
    int AddHtmlHeader(TRV_SizeReport* report);
    int ExportSummary(TRV_SizeReport* report);
    int ExportCategories(TRV_SizeReport* report);
    int AddHtmlTailer();

private:
    class Tables;
    uint32_t GetMaxResults() const;
    uint32_t GetDateFormat() const;

    TRV_ExportSink m_Sink;
    TRV_SizeReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    // Entry rows of the whole document (category rows do not count), and
    // the index of the next row in its table (even rows are shaded).
    uint32_t m_RowsWritten;
    uint32_t m_RowParity;
};
