#include "search/export/TRV_SearchReporter.h"

#include <cinttypes>

#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExporterCsv.h"
#include "search/export/TRV_SearchExporterHtml.h"
#include "search/export/TRV_SearchExporterList.h"
#include "search/export/TRV_SearchExporterPdf.h"
#include "search/export/TRV_SearchExporterSmr.h"
#include "search/export/TRV_SearchExporterText.h"
#include "search/export/TRV_SearchExporterXls.h"
#include "search/export/TRV_SearchExporterXml.h"

int TRV_SearchReporter::RunWriter()
{
    using Self = TRV_SearchReporter;
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) { return TRV_HbkWriteNative(r, r->m_Report, r->m_StringList, r->m_FileName); }},
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_SearchExporterHtml>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_SearchExporterText>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_SearchExporterCsv>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_SearchExporterXml>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_FILE_LIST,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_SearchExporterList>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) {
             return TRV_HbkWriteFile<TRV_SearchExporterPdf>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* r) {
             return TRV_HbkWriteFile<TRV_SearchExporterXls>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
    };
    return TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this);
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
