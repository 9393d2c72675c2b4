// TRV_FimReporterPdf: the PDF document of an integrity report: the page
// texts (the report title and today's date; the product and its web
// address), a "Property"/"Value" table of the "Results" fields, and a table
// of the listed changes ("Description", "File Name") under "First N File
// System Changes:" or "File System Changes:". The document is saved only
// when complete, through a temporary file: a failed or stopped export leaves
// an earlier file of that name as it was. Runs on the reporter's thread.
#pragma once

class TRV_FimReport;
class TRV_FimReporter;
class TRV_PdfDocument;

class TRV_FimReporterPdf {
public:
    explicit TRV_FimReporterPdf(TRV_FimReporter* reporter) : m_Reporter(reporter) {}

    int DoExport(TRV_FimReport* report, const char* path);

private:
    int ExportChangeList(TRV_PdfDocument* document, TRV_FimReport* report);

    TRV_FimReporter* m_Reporter;
};
