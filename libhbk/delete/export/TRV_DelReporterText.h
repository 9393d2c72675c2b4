// TRV_DelReporterText: the delete report as text: the header block with "%-16s %s" result lines, then "File Delete Errors:" and one "%s %-40s %s" line per error item (time, description, name).
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DelReport;
class TRV_DelReporter;

class TRV_DelReporterText : public TRV_Object {
public:
    explicit TRV_DelReporterText(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
