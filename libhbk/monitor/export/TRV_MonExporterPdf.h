// TRV_MonExporterPdf: the compact (report mode 1) and detailed (mode 5) PDF
// document of a change monitor report: the page texts (the report title and
// today's date; the product and its web address), the "Property"/"Value"
// table of the "Results" fields with the "File Filter" row; when the
// reporter holds categories, a pie chart of the changed files of every
// category ("Changed Files Per <mode>"), a page break and, with the filter
// on, the table of the selected categories by size; then the "File System
// Changes" table of the listed changes (date, time, description, in the
// detailed mode size and owner - "NA" when unknown - and the full path).
// Saved only when complete, through a temporary file. Made on the
// reporter's thread for one export.
#pragma once

class TRV_MonReport;
class TRV_MonReporter;
class TRV_PdfDocument;

class TRV_MonExporterPdf {
public:
    explicit TRV_MonExporterPdf(TRV_MonReporter* reporter) : m_Reporter(reporter) {}

    int DoExport(TRV_MonReport* report, const char* path);

private:
    int ExportSummary(TRV_MonReport* report, TRV_PdfDocument* document);
    int ExportCategories(TRV_PdfDocument* document);
    int ExportSelectedCategories(TRV_PdfDocument* document);
    int ExportResultList(TRV_MonReport* report, TRV_PdfDocument* document);

    TRV_MonReporter* m_Reporter;
};
