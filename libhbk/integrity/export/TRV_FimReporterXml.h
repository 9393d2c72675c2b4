// TRV_FimReporterXml: the XML document of an integrity report: the
// declaration and generator comment, "<report>", the summary (the title,
// one element per "Results" field named after it - "Total Files" is
// <total-files> - and <file-filter> On or Off), then every change of the
// report (the reporter's max change does not cut this list) as
// "<change type='N'><file>..</file><description>..</description></change>".
// Every text is XML-escaped. Into a file (plain or ZIP) or a string list.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_FimReport;
class TRV_FimReporter;
class TRV_StringList;

class TRV_FimReporterXml {
public:
    explicit TRV_FimReporterXml(TRV_FimReporter* reporter) : m_Reporter(reporter) {}
    TRV_FimReporterXml(const TRV_FimReporterXml&) = delete;
    TRV_FimReporterXml& operator=(const TRV_FimReporterXml&) = delete;

    int DoExport(TRV_FimReport* report, const char* path);
    int DoExportList(TRV_FimReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_FimReport* report);
    int ExportHeader(TRV_FimReport* report);
    int ExportChangeList(TRV_FimReport* report);

    TRV_FimReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
