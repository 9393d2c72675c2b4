// TRV_DelReporterPdf: the delete report as PDF: the status band ("status - command"), the summary table ("Property", "Value") and the "File Delete Errors" table ("Time", "Description", "Name").
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"

class TRV_DelReport;
class TRV_DelReporter;
class TRV_PdfDocument;

class TRV_DelReporterPdf : public TRV_Object {
public:
    explicit TRV_DelReporterPdf(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_PdfDocument* document, TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;

};
