// TRV_DelReporterJson: the delete report as JSON: a "summary" object (title, generator and every result) and, when the log holds errors, an "errors" array of items (time, type, status, description, name); the comma after the summary follows the error items actually written.
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DelReport;
class TRV_DelReporter;

class TRV_DelReporterJson : public TRV_Object {
public:
    explicit TRV_DelReporterJson(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
