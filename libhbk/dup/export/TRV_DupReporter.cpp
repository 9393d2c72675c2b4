#include "dup/export/TRV_DupReporter.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupExporterCsv.h"
#include "dup/export/TRV_DupExporterHtml.h"
#include "dup/export/TRV_DupExporterPdf.h"
#include "dup/export/TRV_DupExporterSmr.h"
#include "dup/export/TRV_DupExporterText.h"
#include "dup/export/TRV_DupExporterXls.h"
#include "dup/export/TRV_DupExporterXml.h"
#include "containers/TRV_StringList.h"

namespace {

// A writer with a file and a string-list output (HTML, text, CSV).
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_DupReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? writer.DoExport(report, list) : writer.DoExport(report, fileName);
}

// A writer with a file output only: -1 (no such writer) into a string list.
template <typename Writer>
int RunFileWriter(Writer& writer, TRV_DupReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? -1 : writer.DoExport(report, fileName);
}

}  // namespace

int TRV_DupReporter::RunWriter()
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        if (m_StringList)
            return -1;
        uint32_t error = 0;
        return m_Report->Save(m_FileName, this, nullptr, &error);
    }
    case TRV_REPORT_FORMAT_HTML: {
        TRV_DupExporterHtml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_DupExporterText writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_DupExporterCsv writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_DupExporterXml writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_PDF: {
        TRV_DupExporterPdf writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_DupExporterXls writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    default:
        return -1;
    }
}

int TRV_DupReporter::RunSummaryWriter()
{
    TRV_DupExporterSmr writer(this);
    if (m_StringList)
        return writer.DoExport(m_Report, m_ReportFormat, m_StringList);
    return writer.DoExport(m_Report, m_ReportFormat, m_FileName);
}

int TRV_DupReporter::DoProcessFull()
{
    if (!GetReport())
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        if (IsDocumentFormat(GetReportFormat()))
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: no writer for report format - %" PRIu32,
                       GetReportFormat());
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: invalid report format - %" PRIu32,
                       GetReportFormat());
        return 0;
    }
    return Written(result);
}

int TRV_DupReporter::DoProcessSummary()
{
    if (!GetReport())
        return 0;
    const int result = RunSummaryWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessSummary: no summary writer for report format - %" PRIu32,
                   GetReportFormat());
        return 0;
    }
    return Written(result);
}
