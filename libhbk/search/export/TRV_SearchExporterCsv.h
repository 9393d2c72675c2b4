// TRV_SearchExporterCsv: writes a file search report as CSV (format 2):
// the summary block (name and value fields), the count caption, a column
// header and one line per result - compact: type, size in bytes,
// modification time, path; detailed: type, size, attributes, the three
// times, owner, rule, match data and path. Dates are "YYYY/MM/DD HH:MM:SS"
// whatever the user's date format.
//
// Fields are joined by the user's CSV delimiter and quoted per RFC 4180 (a
// field holding the delimiter, a quote, CR or LF is quoted with inner
// quotes doubled); texts taken from the report (paths, owners, rules, match
// data, summary values) that start with '=', '+', '-' or '@' get an
// apostrophe in front so that spreadsheets do not run them. No character
// of a text is replaced.
#pragma once

#include <initializer_list>
#include <string>

#include "search/export/TRV_SearchExporter.h"

class TRV_SearchExporterCsv : public TRV_SearchExporter {
public:
    explicit TRV_SearchExporterCsv(TRV_SearchReporter* reporter);
    char GetDelimiter() const { return m_Delimiter; }

protected:
    int ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame) override;
    int AllowsUtf8Header() const override { return 1; }

private:
    std::string Join(std::initializer_list<std::string> fields) const;
    std::string Text(const char* text) const;
    std::string Field(const std::string& text) const;

    char m_Delimiter;
};
