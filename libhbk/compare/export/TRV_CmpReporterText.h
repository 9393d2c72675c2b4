// TRV_CmpReporterText: the compare report as text: the header block with "%-20s %s" result lines, then the change lines "%.6lu %lu %lu - %s - %s" as TRV_CmpList::Show prints them.
// Made on the reporter's thread for one export; the output is written
// through a temporary file that replaces the target only when complete.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_CmpReport;
class TRV_CmpReporter;
class TRV_StringList;

class TRV_CmpReporterText : public TRV_Object {
public:
    explicit TRV_CmpReporterText(TRV_CmpReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_CmpReport* report, const char* path);
    // The lines into the list.
    int DoExport(TRV_CmpReport* report, TRV_StringList* list);

private:
    int WriteReport(TRV_CmpReport* report);

    TRV_CmpReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
