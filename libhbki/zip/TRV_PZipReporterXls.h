// TRV_PZipReporterXls: the XLSX workbook of a compression preview report:
// one sheet "Results" with the header, the summary (with the filter state)
// and the results in the short or long layout (dates as date-time cells,
// sizes as numbers), at most 100000 entries visited. Written through a
// temporary file that replaces the output only when complete. Made by the
// reporter for one export, on its thread.
#pragma once

class TRV_PZipReport;
class TRV_PZipReporter;

class TRV_PZipReporterXls {
public:
    explicit TRV_PZipReporterXls(TRV_PZipReporter* reporter) : m_Reporter(reporter) {}
    TRV_PZipReporterXls(const TRV_PZipReporterXls&) = delete;
    TRV_PZipReporterXls& operator=(const TRV_PZipReporterXls&) = delete;

    // 1 when the whole document was written to the file name.
    int DoExport(TRV_PZipReport* report, const char* fileName);

private:
    TRV_PZipReporter* m_Reporter;
};
