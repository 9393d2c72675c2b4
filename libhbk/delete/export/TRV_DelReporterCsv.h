// TRV_DelReporterCsv: the delete report as CSV: the header block with "name,value" result lines (commas of a value turned into blanks), then "File Delete Errors:" and one "time, description, name" line per error item (fields quoted per RFC 4180 where they hold a comma or a quote).
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DelReport;
class TRV_DelReporter;

class TRV_DelReporterCsv : public TRV_Object {
public:
    explicit TRV_DelReporterCsv(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
