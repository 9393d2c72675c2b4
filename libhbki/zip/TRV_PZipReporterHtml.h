// TRV_PZipReporterHtml: the HTML document of a compression preview report:
// the page head and header, the summary with the filter state, the
// categories, the results table (short or long layout) and the tail; every
// text escaped.
// Written as a plain file or as the one member of a ZIP archive (the
// reporter's Compress). Made by the reporter for one export, on its thread.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_PZipReport;
class TRV_PZipReporter;

class TRV_PZipReporterHtml {
public:
    explicit TRV_PZipReporterHtml(TRV_PZipReporter* reporter) : m_Reporter(reporter) {}
    TRV_PZipReporterHtml(const TRV_PZipReporterHtml&) = delete;
    TRV_PZipReporterHtml& operator=(const TRV_PZipReporterHtml&) = delete;

    // 1 when the whole document was written to the file name.
    int DoExport(TRV_PZipReport* report, const char* fileName);

private:
    int WriteDocument(TRV_PZipReport* report);

    TRV_PZipReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
