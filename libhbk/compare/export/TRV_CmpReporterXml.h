// TRV_CmpReporterXml: the compare report as XML: the declaration and generator comment, "<report>", the summary (title and results, the element names from the field names), then every change (the max change does not apply) as "<change id='..' ctype='..' otype='..'>" with its escaped description and name, and "</report>".
// Made on the reporter's thread for one export; the output is written
// through a temporary file that replaces the target only when complete.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_CmpReport;
class TRV_CmpReporter;
class TRV_StringList;

class TRV_CmpReporterXml : public TRV_Object {
public:
    explicit TRV_CmpReporterXml(TRV_CmpReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_CmpReport* report, const char* path);
    // The lines into the list.
    int DoExport(TRV_CmpReport* report, TRV_StringList* list);

private:
    int WriteReport(TRV_CmpReport* report);

    TRV_CmpReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
