// TRV_PZipReporterXml: the XML document of a compression preview report: the
// summary (with the filter state), the categories and one <result> element
// per result; every text escaped, and a report without entries gives an
// empty <results> element.
// Written as a plain file or as the one member of a ZIP archive (the
// reporter's Compress). Made by the reporter for one export, on its thread.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_PZipReport;
class TRV_PZipReporter;

class TRV_PZipReporterXml {
public:
    explicit TRV_PZipReporterXml(TRV_PZipReporter* reporter) : m_Reporter(reporter) {}
    TRV_PZipReporterXml(const TRV_PZipReporterXml&) = delete;
    TRV_PZipReporterXml& operator=(const TRV_PZipReporterXml&) = delete;

    // 1 when the whole document was written to the file name.
    int DoExport(TRV_PZipReport* report, const char* fileName);

private:
    int WriteDocument(TRV_PZipReport* report);

    TRV_PZipReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
