// TRV_PZipReporterPdf: the PDF document of a compression preview report: a
// summary table (with the filter state), a table of the categories and the
// results table in the short or long layout. Written through a temporary
// file that replaces the output only when complete. Made by the reporter for
// one export, on its thread.
#pragma once

class TRV_PZipReport;
class TRV_PZipReporter;

class TRV_PZipReporterPdf {
public:
    explicit TRV_PZipReporterPdf(TRV_PZipReporter* reporter) : m_Reporter(reporter) {}
    TRV_PZipReporterPdf(const TRV_PZipReporterPdf&) = delete;
    TRV_PZipReporterPdf& operator=(const TRV_PZipReporterPdf&) = delete;

    // 1 when the whole document was written to the file name.
    int DoExport(TRV_PZipReport* report, const char* fileName);

private:
    TRV_PZipReporter* m_Reporter;
};
