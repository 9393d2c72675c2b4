// TRV_CmpReporterPdf: the compare report as a PDF document: the summary
// table (one "Property"/"Value" row per result) and the "File System
// Changes" table ("Description", "File Name"), at most the max change
// rows. Made on the reporter's thread for one export; the document is
// written to a temporary file that replaces the target only when complete.
#pragma once

#include "core/TRV_Object.h"

class TRV_CmpReport;
class TRV_CmpReporter;
class TRV_PdfDocument;

class TRV_CmpReporterPdf : public TRV_Object {
public:
    explicit TRV_CmpReporterPdf(TRV_CmpReporter* reporter) : m_Reporter(reporter) {}

    int DoExport(TRV_CmpReport* report, const char* path);

private:
    int WriteSummary(TRV_PdfDocument* document, TRV_CmpReport* report);
    int AddChangeList(TRV_PdfDocument* document, TRV_CmpReport* report);

    TRV_CmpReporter* m_Reporter;
};
