// TRV_MonExporterText: the compact (report mode 1) and detailed (mode 5)
// text and CSV documents of a change monitor report: the generator line,
// the title, "Summary:" with one line per "Results" field and the "File
// Filter" line; the category block when the reporter holds categories (its
// caption, then per category its name, size, files and files percent; text
// marks a selected category with "* "); then "Last N File System Changes:"
// (or "N File System Changes:") and one line per listed change: date, time,
// type, in the detailed mode size ("NA" when unknown) and owner ("NA" when
// none), and the full path.
//
// Text: "%-16s %s" fields, rules of 90 '-', "%s %s %-12s" + "%-12s%-16s" +
// path per change, control characters spelled out. CSV: fields separated by
// the user's CSV delimiter (",", ";", ":" or a tab) and quoted per RFC 4180
// (a leading formula character neutralised); dates as YYYY/MM/DD. Into a
// file (plain or a ZIP archive) or a string list (an e-mail body). Made on
// the reporter's thread for one export.
#pragma once

#include <string>

#include "engine/TRV_ExportSink.h"

class TRV_MonReport;
class TRV_MonReporter;
class TRV_StringList;

class TRV_MonExporterText {
public:
    explicit TRV_MonExporterText(TRV_MonReporter* reporter, int csv = 0);
    TRV_MonExporterText(const TRV_MonExporterText&) = delete;
    TRV_MonExporterText& operator=(const TRV_MonExporterText&) = delete;

    int DoExport(TRV_MonReport* report, const char* path);
    int DoExport(TRV_MonReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_MonReport* report);
    int ExportSummary(TRV_MonReport* report);
    int ExportCategories();
    int ExportResultList(TRV_MonReport* report);
    std::string Field(const char* text) const;
    // Fields joined by the separator.
    std::string Join(std::initializer_list<std::string> fields) const;

    TRV_MonReporter* m_Reporter;
    int m_Csv;
    char m_Separator;
    const char* m_ClassName;
    TRV_ExportSink m_Sink;
};
