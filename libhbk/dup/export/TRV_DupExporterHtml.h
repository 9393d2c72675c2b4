// TRV_DupExporterHtml: writes a duplicate files report as one HTML page
// (format 0) with a fixed style sheet: the page head, the status table (or
// the result table when the report has no start or stop time), the category
// table when the reporter holds categories, the table of duplicate sets
// with bars and, in the detailed mode, one table per set listing its files
// (the set rows link to them by set id). A set row shows its files and
// their disk space (the original included) beside its duplicates and their
// space (the original left out), which is what the summary's "Duplicate
// Files" and "Duplicate Space" add up; the bar is a set's share of the
// latter. The user's HTML row limit counts
// the set rows and the file rows together. Into a plain file, a one-member
// ZIP archive or a string list; the duplicate reporter builds one per
// export on its thread.
//
// Every text taken from the report or the settings (titles, paths, names,
// result values, owners, addresses) is HTML-escaped; anchors are set ids.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_HbkConfigUser;
class TRV_StringList;

class TRV_DupExporterHtml : public TRV_Object {
public:
    explicit TRV_DupExporterHtml(TRV_DupReporter* reporter);
    ~TRV_DupExporterHtml() override;
    TRV_DupExporterHtml(const TRV_DupExporterHtml&) = delete;
    TRV_DupExporterHtml& operator=(const TRV_DupExporterHtml&) = delete;

    int DoExport(TRV_DupReport* report, const char* path);
    int DoExport(TRV_DupReport* report, TRV_StringList* list);
    int DoExportPlain(TRV_DupReport* report, const char* path);
    int DoExportZip(TRV_DupReport* report, const char* path);

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

protected:
    int ExportReport(TRV_DupReport* report);
    int AddHtmlHeader(TRV_DupReport* report);
    int ExportSummary(TRV_DupReport* report);
    int ExportStatus(TRV_DupReport* report);
    int ExportResults(TRV_DupReport* report);
    int ExportCategories(TRV_DupReport* report);
    int ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame);
    int AddHtmlTailer();

private:
    uint32_t GetMaxResults() const;
    uint32_t GetDateFormat() const;

    TRV_ExportSink m_Sink;
    TRV_DupReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_RowsWritten;
};
