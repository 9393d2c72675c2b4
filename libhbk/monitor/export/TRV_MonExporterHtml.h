// TRV_MonExporterHtml: the compact (report mode 1) and detailed (mode 5)
// HTML page of a change monitor report ("Harbrook Disk Monitoring Report";
// the compact page of the report frame with the "changes" table and the
// markers c0 to c4 that colour a change by its type): the title with its
// summary table and "File Filter" row, the category table when the
// reporter holds categories (name, space, files, files percent and a bar),
// then "Last N File System Changes" (or "N File System Changes") with one
// row per listed change: marker, date, time, type, in the detailed mode
// size and owner, and the full path. Every text taken from the report is
// HTML-escaped. Into a file (plain or ZIP) or a string list (an e-mail
// body). Made on the reporter's thread for one export.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_MonReport;
class TRV_MonReporter;
class TRV_StringList;

class TRV_MonExporterHtml {
public:
    explicit TRV_MonExporterHtml(TRV_MonReporter* reporter) : m_Reporter(reporter) {}
    TRV_MonExporterHtml(const TRV_MonExporterHtml&) = delete;
    TRV_MonExporterHtml& operator=(const TRV_MonExporterHtml&) = delete;

    int DoExport(TRV_MonReport* report, const char* path);
    int DoExport(TRV_MonReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_MonReport* report);
    int AddHtmlHeader();
    int ExportSummary(TRV_MonReport* report);
    int ExportCategories();
    int ExportResultList(TRV_MonReport* report);

    TRV_MonReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
