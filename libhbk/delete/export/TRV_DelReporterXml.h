// TRV_DelReporterXml: the delete report as XML: the declaration, the generator comment, "<report>", the summary, the error items as "<error type='..' time='..' status='..' description='..'>name</error>", "</report>"; every text escaped.
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_DelReport;
class TRV_DelReporter;

class TRV_DelReporterXml : public TRV_Object {
public:
    explicit TRV_DelReporterXml(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
