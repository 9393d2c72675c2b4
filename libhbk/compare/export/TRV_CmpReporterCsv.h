// TRV_CmpReporterCsv: the compare report as CSV: the header block (the generator line, the title, "Summary:", "Command Name" and every result as a "name, value" line), then "File System Changes:" (or "First %lu File System Changes:" when the max change cuts the list) and one "id, type, object type, description, name" line per change; a field holding a comma, a quote or a line break is quoted (RFC 4180).
// Made on the reporter's thread for one export; the output is written
// through a temporary file that replaces the target only when complete.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_CmpReport;
class TRV_CmpReporter;
class TRV_StringList;

class TRV_CmpReporterCsv : public TRV_Object {
public:
    explicit TRV_CmpReporterCsv(TRV_CmpReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole file was written (and replaced the path).
    int DoExport(TRV_CmpReport* report, const char* path);
    // The lines into the list.
    int DoExport(TRV_CmpReport* report, TRV_StringList* list);

private:
    int WriteReport(TRV_CmpReport* report);

    TRV_CmpReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
