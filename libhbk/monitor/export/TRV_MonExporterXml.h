// TRV_MonExporterXml: the compact (report mode 1) and detailed (mode 5) XML
// document of a change monitor report: the declaration and generator
// comment, "<report>", the summary (the title, one element per "Results"
// field named after it - "Total Changes" is <total-changes> - and
// <file-filter>), the categories when the reporter holds them (name, disk
// space, files, files percent), then <changes> with one <change> per listed
// change: date (YYYY-MM-DD), time, the full path, type, and in the detailed
// mode the size in bytes ("NA" when unknown) and the owner ("NA" when
// none). Every text is XML-escaped. Into a file (plain or ZIP) or a string
// list. Made on the reporter's thread for one export.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_MonReport;
class TRV_MonReporter;
class TRV_StringList;

class TRV_MonExporterXml {
public:
    explicit TRV_MonExporterXml(TRV_MonReporter* reporter) : m_Reporter(reporter) {}
    TRV_MonExporterXml(const TRV_MonExporterXml&) = delete;
    TRV_MonExporterXml& operator=(const TRV_MonExporterXml&) = delete;

    int DoExport(TRV_MonReport* report, const char* path);
    int DoExport(TRV_MonReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_MonReport* report);
    int ExportSummary(TRV_MonReport* report);
    int ExportCategories();
    int ExportResultList(TRV_MonReport* report);

    TRV_MonReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
