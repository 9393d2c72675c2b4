// TRV_PZipReporterCsv: the CSV document of a compression preview report: the
// header with the summary, the categories and one line per result (dates,
// the three sizes as plain numbers, the path), with the user's separator and
// RFC 4180 quoting where a field needs it.
// Written as a plain file or as the one member of a ZIP archive (the
// reporter's Compress). Made by the reporter for one export, on its thread.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_PZipReport;
class TRV_PZipReporter;

class TRV_PZipReporterCsv {
public:
    explicit TRV_PZipReporterCsv(TRV_PZipReporter* reporter) : m_Reporter(reporter) {}
    TRV_PZipReporterCsv(const TRV_PZipReporterCsv&) = delete;
    TRV_PZipReporterCsv& operator=(const TRV_PZipReporterCsv&) = delete;

    // 1 when the whole document was written to the file name.
    int DoExport(TRV_PZipReport* report, const char* fileName);

private:
    int WriteDocument(TRV_PZipReport* report);

    TRV_PZipReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
