/*
 * Runs one export job for an integrity report. DoProcess sends it to the database when a manager
 * is set, else RunWriter looks the format up in a table and runs the matching writer, and the
 * result goes through Written.
 */
#include "integrity/export/TRV_FimReporter.h"

#include "core/TRV_Reporter.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporterCsv.h"
#include "integrity/export/TRV_FimReporterHtml.h"
#include "integrity/export/TRV_FimReporterPdf.h"
#include "integrity/export/TRV_FimReporterText.h"
#include "integrity/export/TRV_FimReporterXml.h"
#include "engine/TRV_HbkFormatWriters.h"

// A set string list takes precedence over the file name. The writer lives for this one call only.
template <class Writer>
int TRV_FimReporter::RunLineWriter()
{
    Writer writer(this);
    return m_StringList ? writer.DoExportList(m_Report, m_StringList) : writer.DoExport(m_Report, m_FileName);
}

int TRV_FimReporter::RunWriter()
{
    using Self = TRV_FimReporter;
    // A new format needs just a row here; a format without a row comes back negative, which
    // DoProcess tells apart from a writer's own failure, 0.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) { return TRV_HbkWriteNative(r, r->m_Report, r->m_StringList, r->m_FileName); }},
        {TRV_REPORT_FORMAT_TEXT, [](Self* r) { return r->RunLineWriter<TRV_FimReporterText>(); }},
        {TRV_REPORT_FORMAT_CSV, [](Self* r) { return r->RunLineWriter<TRV_FimReporterCsv>(); }},
        {TRV_REPORT_FORMAT_HTML, [](Self* r) { return r->RunLineWriter<TRV_FimReporterHtml>(); }},
        {TRV_REPORT_FORMAT_XML, [](Self* r) { return r->RunLineWriter<TRV_FimReporterXml>(); }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) { return TRV_HbkWriteFile<TRV_FimReporterPdf>(r, r->m_Report, r->m_StringList, r->m_FileName); }},
    };
    return TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this);
}

int TRV_FimReporter::DoProcess()
{
    // Checked before the report, so a database job does not need m_Report to be set at this point.
    if (m_SqlManager)
        return DoProcessSql();
    if (!m_Report)
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporter: invalid report type - %ld", static_cast<long>(m_ReportFormat));
        return 0;
    }
    return Written(result);
}

int TRV_FimReporter::SaveSql()
{
    if (!m_Report->Save(m_SqlManager, this))
        return 0;
    // Copied only after a successful save, so a failed one leaves m_ReportId as it was.
    m_ReportId = m_Report->GetReportId();
    return 1;
}
