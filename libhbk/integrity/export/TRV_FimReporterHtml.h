// TRV_FimReporterHtml: the HTML page of an integrity report (the compact
// page of the report frame, with the "changes" table and the markers c0 to
// c7 that colour a change by its type: red a missing file, orange changed
// contents and unexpected files, blue a changed owner, yellow the others):
// the title and the summary table (the command name, then every "Results"
// field), then "First N File System Changes" (or "File System Changes")
// with one row per listed change (marker, file name, description). Every
// text taken from the report is HTML-escaped. Into a file (plain or ZIP)
// or a string list (an e-mail body). Runs on the reporter's thread.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_FimReport;
class TRV_FimReporter;
class TRV_StringList;

class TRV_FimReporterHtml {
public:
    explicit TRV_FimReporterHtml(TRV_FimReporter* reporter) : m_Reporter(reporter) {}
    TRV_FimReporterHtml(const TRV_FimReporterHtml&) = delete;
    TRV_FimReporterHtml& operator=(const TRV_FimReporterHtml&) = delete;

    int DoExport(TRV_FimReport* report, const char* path);
    int DoExportList(TRV_FimReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_FimReport* report);
    int ExportHeader(TRV_FimReport* report);
    int ExportSummary(TRV_FimReport* report);
    int ExportChangeList(TRV_FimReport* report);

    TRV_FimReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
