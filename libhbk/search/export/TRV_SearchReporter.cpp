#include "search/export/TRV_SearchReporter.h"

#include <cinttypes>

#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExporterCsv.h"
#include "search/export/TRV_SearchExporterHtml.h"
#include "search/export/TRV_SearchExporterList.h"
#include "search/export/TRV_SearchExporterPdf.h"
#include "search/export/TRV_SearchExporterSmr.h"
#include "search/export/TRV_SearchExporterText.h"
#include "search/export/TRV_SearchExporterXls.h"
#include "search/export/TRV_SearchExporterXml.h"

namespace {

// A writer with a file and a string-list output.
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_SearchReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? writer.DoExport(report, list) : writer.DoExport(report, fileName);
}

}  // namespace

int TRV_SearchReporter::RunWriter()
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        if (m_StringList)
            return -1;
        uint32_t error = 0;
        return m_Report->Save(m_FileName, this, nullptr, &error);
    }
    case TRV_REPORT_FORMAT_HTML: {
        TRV_SearchExporterHtml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_SearchExporterText writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_SearchExporterCsv writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_SearchExporterXml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_FILE_LIST: {
        TRV_SearchExporterList writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_PDF:
        return m_StringList ? -1 : TRV_SearchExporterPdf(this).DoExport(m_Report, m_FileName);
    case TRV_REPORT_FORMAT_XLSX:
        return m_StringList ? -1 : TRV_SearchExporterXls(this).DoExport(m_Report, m_FileName);
    default:
        return -1;
    }
}

int TRV_SearchReporter::RunSummaryWriter()
{
    // HTML, text, CSV and XML into a file or a string list; PDF and XLSX
    // into a file. The writer refuses other formats itself.
    TRV_SearchExporterSmr writer(this);
    return m_StringList ? writer.DoExport(m_Report, m_ReportFormat, m_StringList)
                        : writer.DoExport(m_Report, m_ReportFormat, m_FileName);
}

int TRV_SearchReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        if ((IsDocumentFormat(m_ReportFormat) || m_ReportFormat == TRV_REPORT_FORMAT_FILE_LIST) && !m_StringList)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessFull: no writer for report format - %" PRIu32,
                       m_ReportFormat);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessFull: invalid report format - %" PRIu32,
                       m_ReportFormat);
        return 0;
    }
    return Written(result);
}

int TRV_SearchReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    const int result = RunSummaryWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessSummary: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    return Written(result);
}

int TRV_SearchReporter::SaveSql()
{
    uint32_t id = TRV_INFINITE;
    if (!m_Report->Save(m_SqlManager, this, &id))
        return 0;
    m_ReportId = id;
    return 1;
}
