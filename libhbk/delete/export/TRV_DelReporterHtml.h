// TRV_DelReporterHtml: the delete report as the HTML status page: the status box ("command - status"), the ten-row summary table and the error table with alternating row classes; every text is escaped.
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DelReport;
class TRV_DelReporter;

class TRV_DelReporterHtml : public TRV_Object {
public:
    explicit TRV_DelReporterHtml(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
